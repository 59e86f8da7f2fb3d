#pragma once
// The check of a priced code against the window's other lines, shared by
// the assessment and late-charge lines (each has a grid, its columns, the
// current cell and the window's hooks).

#include "common/messages.h"
#include "platform/dialogs/dialogs.h"
#include "pricing/exam_pricer.h"

#include <QString>

namespace pricing {

// True when another line already holds the code under the department (the
// line's own check where it has one): "Exam already selected." is said and
// the typed cell emptied, left and entered again as the window does.
template <class Line> bool RefusedAsSelected(Line &line, const QString &code, const QString &department)
{
    const bool duplicate = line.isExamAlreadySelected
                               ? line.isExamAlreadySelected(line.row, code, department)
                               : IsExamSelectedElsewhere(line.grid, line.cols, line.row, code, department);
    if (!duplicate) return false;
    platform::MsgBox(QStringLiteral("Exam already selected."), platform::vbExclamation, common::ProgramTitle);
    if (line.leaveCell) line.leaveCell();
    line.grid.SetText(line.row, line.col, QString());
    if (line.enterCell) line.enterCell();
    return true;
}

} // namespace pricing
