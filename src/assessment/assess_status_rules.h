#pragma once
// The assessment status window's rules, apart from the window: what a typed
// name becomes in the search, when a search may run, and whether an
// assessment may go to be revoked.

#include <QString>

namespace assessment {

// The name searched for: the typed text, an apostrophe included.
QString StatusSearchName(const QString &typed);

// What Enter in the name box or a change of "Show Previous Assessments"
// does: load the list, or refuse for want of a search text.
enum class StatusSearch { Load, RefuseByEnter, RefuseByTick };
// Enter: every date needs a name; today's lines may all be listed.
StatusSearch OnEnter(const QString &typed, bool showPrevious);
// The tick (either way) loads only with a name.
StatusSearch OnTick(const QString &typed);

// Reads the assessment's receipts: true when it has a line and the first
// line, in the order of the lines' status, carries no official receipt.
bool AssessmentHasNoReceipt(const QString &assessmentNumber);

} // namespace assessment
