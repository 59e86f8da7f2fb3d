#pragma once
// The statements of saving and printing a late charge, one function per
// statement, every value through the quoting helper (the billing's closing
// update is among the window's statements, statements.h). Values go in as the
// window holds them; where a statement trims a value, the caller does.

#include <QString>
#include <QStringList>

namespace receivables::sql {

// An exam of the current section charged to an admission: 23 values.
QString SaveInCharge(const QStringList &values);
// The same charged to an out-patient registration: 21 values.
QString SaveOutCharge(const QStringList &values);
// A charged doctor line: source "I" or "O", then slip, stay, doctor,
// amount, employee and department.
QString DoctorCharge(const QString &source, const QStringList &values);
// A stock item's request row: 18 values, then "0" and "Routine".
QString SaveRequestOnly(const QStringList &values);
// The charge slips the slip check lists.
QString CheckChargeSlips();

} // namespace receivables::sql
