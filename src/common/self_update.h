#pragma once
// The self-update at exit: when the institution record announces an update,
// the command file tmpRISUpdate.Bat is written in the program folder from
// radiology..tblBatchLineCodes and started through the workstation's command
// shell (/bin/sh on Linux), without waiting, so that it can replace the
// program's files once the program has ended.

#include <QDate>
#include <QString>
#include <QStringList>

namespace ModFunc {

inline const QString RisUpdateFileName = QStringLiteral("tmpRISUpdate.Bat");

// Asks nothing and reports nothing: any failure ends it silently.
void RunRisUpdate();

// The file's lines for the table's line codes in order: a code ending in
// "{date}" becomes <code>_<date mark>.exe /c /i /q /h /r /k /y and a line "F".
QStringList RisUpdateLines(const QStringList &lineCodes, const QString &dateMark);
// The date in the workstation's short-date form with "/" written as ".".
QString RisUpdateDateMark(const QDate &date);

} // namespace ModFunc
