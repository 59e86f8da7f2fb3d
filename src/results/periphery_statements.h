#pragma once
// The statements of the windows around result entry: the cancellations, the
// result history and the calcium scoring sheet. Every value is quoted by the
// one helper.

#include "common/statements.h"

#include <QString>

namespace results::sql {

// Withdraws a verified result of the patient, with who and why.
QString DeleteWrongResult(const QString &requestNum, const QString &section, const QString &hospNum,
                          const QString &employee, const QString &reason);
// Withdraws the result of a request.
QString CancelResult(const QString &requestNum, const QString &section);
// A request's TransDate, Description, PatientName and RefNum.
QString GetRequest(const QString &requestNum, const QString &section);
// The audit row of a cancellation by request number.
using common::statements::LogUserUpdate;
// The kept texts of a patient's result, and one of them.
QString ResultHistory(const QString &section, const QString &hospNum, const QString &kind,
                      const QString &requestNum);
QString ResultHistoryEntry(const QString &section, const QString &hospNum, const QString &requestNum,
                           const QString &entry);
// The request and its patient, as the calcium scoring sheet shows them.
QString LoadRequest(const QString &requestNum);

} // namespace results::sql
