#pragma once
// The rules of the two rights editors (user rights, verification rights),
// apart from their windows. Both tick entries of check-box lists for one
// employee and store the ticked keys as separated lists: every item preceded
// by "|", nothing after the last ("|12|3|45"), empty for none, in the order
// of the list. The two editors differ only in what is listed, read and saved,
// which RightsEditorKind gives as data:
//
//   const setup::RightsEditorKind &kind = setup::UserRightsKind();
//   for (const setup::TickedList &list : kind.lists) ... list.statement() ...
//   setup::SaveRights(kind, typedId, {rightsText, sectionsText}, saver);

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Recordset;
}

namespace setup {

// "|a|b" of the items; "" for none.
QString JoinSeparated(const QStringList &items);
// The items of a separated list: the text split at "|" without its first
// element; a text shorter than two characters holds none.
QStringList SplitSeparated(const QString &text);

// Where a list entry keeps its key: its first or its last two characters.
enum class KeyAt { Start, End };
// The key read out of an entry (those two characters, blanks trimmed).
QString EntryKey(const QString &entry, KeyAt at);

// One check-box list of an editor.
struct TickedList {
    QString (*statement)();                           // its rows
    QString (*entry)(const platform::Recordset &row); // the entry of a row
    KeyAt key;
    QString savedColumn; // the column of the saved row holding its list
};

struct RightsEditorKind {
    std::vector<TickedList> lists; // the first is lstRights
    // The employee's saved row (the employee trimmed).
    QString (*savedRow)(const QString &employee);
    // The save: employee (trimmed), one list text per list, saving employee.
    QString (*save)(const QString &employee, const QStringList &texts, const QString &saver);
    // The user-rights editor: coloured by the scheme, audit remarks on
    // opening and closing, the rights list and Save locked until a pick, and
    // Enter in the users grid picks.
    bool userRights;
};

// Rights 1 to 51 by name, then the radiology sections.
const RightsEditorKind &UserRightsKind();
// The department sections by their group type.
const RightsEditorKind &VerifyRightsKind();

// The keys of the ticked entries of a list, top to bottom, as its text.
QString TickedText(const QStringList &entries, const std::vector<bool> &ticked, KeyAt at);
// Which entries a saved text ticks: for each item, the first entry whose key
// equals it exactly; items matching none are skipped.
std::vector<bool> TicksOf(const QStringList &entries, const QString &savedText, KeyAt at);

// The change-log text of a save, with the employee box as typed.
QString RightsChangeLogText(const QString &employeeTyped);

// Writes an employee's lists and the change-log row together, or nothing.
// Raises platform::DbError.
void SaveRights(const RightsEditorKind &kind, const QString &employeeTyped, const QStringList &texts,
                const QString &saver);

} // namespace setup
