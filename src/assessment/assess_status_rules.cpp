#include "assessment/assess_status_rules.h"

#include "assessment/statements.h"

#include "common/session.h"

namespace assessment {

QString StatusSearchName(const QString &typed)
{
    // The apostrophe stays: the statement quotes it, and finds a name stored
    // with it or with its backtick.
    return typed;
}

StatusSearch OnEnter(const QString &typed, bool showPrevious)
{
    if (typed.trimmed().isEmpty() && showPrevious) return StatusSearch::RefuseByEnter;
    return StatusSearch::Load;
}

StatusSearch OnTick(const QString &typed)
{
    return typed.trimmed().isEmpty() ? StatusSearch::RefuseByTick : StatusSearch::Load;
}

bool AssessmentHasNoReceipt(const QString &assessmentNumber)
{
    platform::Recordset rs = common::Open(sql::AssessmentReceipts(assessmentNumber));
    const bool noReceipt = !rs.Eof() && rs.Text(QStringLiteral("ORnumber")).trimmed().isEmpty();
    rs.Close();
    return noReceipt;
}

} // namespace assessment
