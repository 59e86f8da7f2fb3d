#pragma once
// The look-up pattern every look-up class follows: turn what a user typed into
// one record of the database, falling back to a pick list.
//
//   1. the exact statement: exactly one row is the record;
//   2. otherwise the count statement (its first row's RecCount), when the
//      class has one: a count above 0 opens the pick list, none shows
//      "Item does not exists." (unless the class is silent);
//      without a count statement the pick list opens at once;
//   3. the pick list gives back a code, and the re-read statement of that code
//      gives the record; a cancelled list gives nothing, silently.
//
// Typed text only reaches SQL as a quoted literal: build statements with
// ProcCall (every value through platform::SqlLiteral), and give pick lists a
// list statement in which the placeholder stands inside a quoted value
// (ProcCall(proc, {"0", "##"}) gives "proc '0','##'"); the pick list puts the
// text in with InsertSearchText, which doubles its apostrophes.
//
// Example, a doctor by code or name:
//
//   lookups::LookupSteps steps;
//   steps.exact = lookups::ProcCall("radiology..spRadio_SearchRadiologists", {"1", typed});
//   steps.count = lookups::ProcCall("radiology..spRadio_SearchRadiologists", {"2", typed});
//   steps.pick = {"Doctors", typed,
//                 lookups::ProcCall("radiology..spRadio_SearchRadiologists", {"0", "##"})};
//   steps.reread = [](const QString &code) {
//       return lookups::ProcCall("radiology..spRadio_SearchRadiologists", {"1", code});
//   };
//   if (auto row = lookups::RunLookup(steps)) DoctorID = row->Text("DoctorID");
//
// Classes keep their record in plain members and overwrite them only from a
// found row: a failed look-up (nothing found, the list cancelled) leaves the
// record of the last successful one, which some callers read on purpose.
// Callers test the look-up's answer before they take the record as new.

#include "platform/database/database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lookups {

// The title of this subsystem's message boxes that name none of their own.
inline const QString AppTitle = QStringLiteral("Radiology");

// "<procedure> '<v1>','<v2>'": the procedure's name, a blank, then every value
// as a quoted literal (apostrophes doubled), joined by `separator`.
QString ProcCall(const QString &procedure, const QStringList &values,
                 const QString &separator = QStringLiteral(","));

// Puts `text` for every `placeholder` of `query`, with the text's apostrophes
// doubled: the placeholder must stand inside a quoted value of the statement.
// A column matched by the text's start ("Lastname LIKE '##%'") becomes the
// name search of platform::SqlNameStarts, which finds either apostrophe.
QString InsertSearchText(const QString &query, const QString &placeholder, const QString &text);

// What a pick list needs: its title, the initial search text and the list
// statement ("##" for the text the user types).
struct PickRequest {
    QString caption;
    QString criteria;
    QString query;
};

// Shows a pick list modal and gives back the picked code, nothing when the
// user closed it without a pick.
using Picker = std::function<std::optional<QString>(const PickRequest &)>;

// The generic pick list (frmSearch): the default picker.
std::optional<QString> GenericPickList(const PickRequest &request);

// Apostrophes turned into backticks, as the revenue-code and out-patient
// look-ups send typed text.
QString ApostrophesToBackticks(const QString &text);

struct LookupSteps {
    QString exact;    // statement for the typed text
    QString count;    // "" when the class has no count step
    PickRequest pick; // the pick list's title, text and list statement
    // The statement that reads the picked code's record.
    std::function<QString(const QString &pickedCode)> reread;
    // "Item does not exists." when the count is not above 0.
    bool messageWhenNone = true;
    // The exact statement's rows decide: by default exactly one row is the
    // record; a class may accept more (e.g. "at least one").
    std::function<bool(long rowCount)> accept;
    Picker picker; // empty: the generic pick list
};

// Runs the pattern. Gives the record (the recordset on its row) or nothing:
// nothing found, the list cancelled, or a picked code whose re-read found no
// row. Database errors rise to the caller as platform::DbError.
std::optional<platform::Recordset> RunLookup(const LookupSteps &steps);

// The count of a count statement: RecCount of its first row; 0 without a row
// or with a Null or non-numeric value.
long RunCount(const QString &countStatement);

// Text of a column of the current row with Null as "" (shorthand for callers).
inline QString Col(const platform::Recordset &row, const QString &name)
{
    return row.Text(name);
}

} // namespace lookups
