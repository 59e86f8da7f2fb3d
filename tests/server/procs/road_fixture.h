#pragma once
// A small department for the request-entry, pricing and saving procedures:
// three sections, a few exams, two patients with an admission and a
// registration each, two doctors. Tests add the rows their case needs.

#include "procs_fixture.h"

#include <QStringList>

namespace procstest {

class RoadFixture : public ProcsFixture {
protected:
    void SetUp() override;
    // The first value of the first row, as text.
    QString value(const QString &tsql);
    // The error number a statement is refused with (0 when it runs).
    long refusal(const QString &tsql, QString *message = nullptr);
    // Quotes every value and joins them as a procedure call's values.
    static QString call(const QString &procedure, const QStringList &values);
};

// The 36 values of an in-patient exam charge of admission 100001 (patient
// H1) for X-ray exam XR001, slip C100X: each test changes what it needs.
QStringList inChargeValues();
// The 37 values of an out-patient exam charge of registration 000001OPD
// (patient H2) for XR001, slip C200X.
QStringList outChargeValues();

} // namespace procstest
