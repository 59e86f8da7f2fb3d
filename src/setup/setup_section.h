#pragma once
// The section set-up row as the set-up window shows and saves it: how a
// stored switch reads as a tick, how a stored time becomes a picker's value
// and goes back as text, the checks before a save, and the save itself with
// its follow-up updates and audit row.

#include "common/state.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Recordset;
}

namespace setup {

// How a stored switch reads as a tick, fixed per column: A the text is
// exactly "1"; B the text reads as the number 1 (no number: unticked); C the
// column holds a truth value that is true.
enum class FlagTest { A, B, C };

// One switch of the set-up row: its place in the save (0: not sent there),
// its column, the window's check box, its test and the program-wide value
// the save refreshes (nullptr: none).
struct FlagColumn {
    int position;
    const char *column;
    const char *box;
    FlagTest test;
    bool common::SectionSetupState::*variable;
};

// Every switch the window edits, in the order the fill reads them: where
// boxes depend on each other the later one decides (the result formats,
// the two verification boxes, the films; unified sections last).
const std::vector<FlagColumn> &SectionFlagColumns();

bool FlagTicked(FlagTest test, const platform::Recordset &row, const QString &column);
// Whether the row numbers film folders per section: its FileNoSetup holds
// the truth value true (it reads "True"); anything else numbers them across
// all sections.
bool FileNumbersPerSection(const platform::Recordset &row);

// The picker's value for a stored time column: the stored time (on the
// zero day 12/30/1899 when it holds no date), or `serverNow` when the column
// is empty or holds no time.
QDateTime StoredTimeValue(const QString &text, const QDateTime &serverNow);
// The one form a picker's value is sent in, whatever the workstation's
// locale: "HH:mm:ss" for a time on the zero day, else "yyyy-MM-dd HH:mm:ss".
QString TimeText(const QDateTime &value);

// The result-edit count as the program keeps it; nothing when the text is
// not a whole number from -32768 to 32767.
std::optional<int> ResultEditCount(const QString &text);
// The refusal of a rate box's text (digits with at most one point; an empty
// box or a lone point is refused), named by its caption; nothing when every
// box may be saved.
std::optional<QString> BadRateBox(const std::vector<std::pair<QString, QString>> &captionsAndTexts);
// The refusal of a counter box's text (digits only; empty counts as 0),
// named by its caption; nothing when it may be saved.
std::optional<QString> BadCounterBox(const QString &caption, const QString &text);

// One save of a section's row: the texts of positions 2 to 87 by position,
// the two switches written by follow-up updates, and who saves.
struct SectionSave {
    std::vector<QString> values = std::vector<QString>(88);
    bool unifiedSections = false;
    bool allowZeroOnHand = false;
    QString revenueId;
    QString sectionForm;
    QString employee;
};

// Writes the row, the unified-sections switch of every row, the section's
// zero-on-hand switch and the audit row in one transaction: all or nothing.
// Raises platform::DbError.
void StoreSectionSetup(const SectionSave &save);

// Who a save names: the administrator who passed the gate in this run when
// the log-in switch is on, else (and when nobody passed it yet) the
// logged-in user.
QString SavingEmployee(bool loginIdOn);

} // namespace setup
