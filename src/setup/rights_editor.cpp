/*
 * Turns check-box entries into stored key lists and back, and writes the result to the database.
 * Each entry is display text with its key at one end, so the key can be read from the line itself
 * without a separate table. The two kinds bind a list's query, entry builder, key position and
 * saved column together, and these must agree with one another. Ticks become text on the way to a
 * save and text becomes ticks on loading, both through the same key reading.
 */
#include "setup/rights_editor.h"

#include "setup/statements.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

namespace setup {

namespace {

// What hides an entry's key from sight at the end of its line.
const QString KeyGap = QString(120, QLatin1Char(' '));

// The key goes last and is read back as two characters: an ItemID of 7 follows the blanks, so the
// last two are " 7", trimmed to "7".
QString rightEntry(const platform::Recordset &row)
{
    return row.Text(QStringLiteral("Description")) + KeyGap + row.Text(QStringLiteral("ItemID"));
}

// Here the key is read from the start, so "12: " and a name gives "12"; the departmentID at the
// end takes no part in the ticks.
QString sectionEntry(const platform::Recordset &row)
{
    return row.Text(QStringLiteral("RadioSectionID")) + QStringLiteral(": ") +
           row.Text(QStringLiteral("RadioSection")) + KeyGap + row.Text(QStringLiteral("departmentID"));
}

QString verifyEntry(const platform::Recordset &row)
{
    return row.Text(QStringLiteral("RevenueID")) + QLatin1Char('\t') +
           row.Text(QStringLiteral("Description")) + KeyGap + row.Text(QStringLiteral("GType"));
}

QString saveUserRights(const QString &employee, const QStringList &texts, const QString &saver)
{
    // value() yields an empty string for a missing position instead of failing.
    return sql::SaveUserRights(employee, texts.value(0), texts.value(1), saver);
}

QString saveVerifyRights(const QString &employee, const QStringList &texts, const QString &saver)
{
    return sql::SaveVerifyRights(employee, texts.value(0), saver);
}

} // namespace

QString JoinSeparated(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += QLatin1Char('|') + item;
    return text;
}

QStringList SplitSeparated(const QString &text)
{
    if (text.size() < 2) return {};
    QStringList items = text.split(QLatin1Char('|'));
    // Splitting "|12|3" gives an empty element, "12" and "3"; the empty one stands before the
    // leading bar and is dropped.
    items.removeFirst();
    return items;
}

QString EntryKey(const QString &entry, KeyAt at)
{
    return (at == KeyAt::Start ? entry.left(2) : entry.right(2)).trimmed();
}

const RightsEditorKind &UserRightsKind()
{
    // Built once, at the first call. The order of the lists must match the window's tickedLists
    // and the positions that saveUserRights reads.
    static const RightsEditorKind kind{
        {{sql::RightsMaster, rightEntry, KeyAt::End, QStringLiteral("EmployeeRights")},
         {sql::RadioSections, sectionEntry, KeyAt::Start, QStringLiteral("RadioSectionID")}},
        sql::UserRightsRow,
        saveUserRights,
        true};
    return kind;
}

const RightsEditorKind &VerifyRightsKind()
{
    static const RightsEditorKind kind{
        {{sql::VerifySections, verifyEntry, KeyAt::End, QStringLiteral("Access")}},
        sql::SavedVerifyAccess,
        saveVerifyRights,
        false};
    return kind;
}

QString TickedText(const QStringList &entries, const std::vector<bool> &ticked, KeyAt at)
{
    QStringList keys;
    // An entry beyond the end of the flags counts as unticked.
    for (int i = 0; i < entries.size(); ++i)
        if (i < int(ticked.size()) && ticked[i]) keys << EntryKey(entries[i], at);
    return JoinSeparated(keys);
}

std::vector<bool> TicksOf(const QStringList &entries, const QString &savedText, KeyAt at)
{
    std::vector<bool> ticks(entries.size(), false);
    for (const QString &item : SplitSeparated(savedText))
        for (int i = 0; i < entries.size(); ++i)
            if (EntryKey(entries[i], at) == item) {
                ticks[i] = true;
                // Stopping at the first match means that of two entries with the same key only the
                // upper one is ticked. For keys 3, 12, 12 the text "|12" ticks the second entry
                // alone.
                break;
            }
    return ticks;
}

QString RightsChangeLogText(const QString &employeeTyped)
{
    return QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:") + employeeTyped;
}

void SaveRights(const RightsEditorKind &kind, const QString &employeeTyped, const QStringList &texts,
                const QString &saver)
{
    // The transaction is opened inside the block, so each run starts a new one, and the block
    // changes no outside variable that a repeat would find altered.
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(kind.save(employeeTyped.trimmed(), texts, saver));
        common::Run(
            sql::LogUserUpdate(saver, common::Prog.CurrentSectionForm, RightsChangeLogText(employeeTyped)));
        transaction.Commit();
    });
}

} // namespace setup
