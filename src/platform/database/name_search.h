#pragma once
// The search of a name by its start, as a clerk types it into a search box.
//
// A name's apostrophe is stored in two forms: as typed (the hospital's
// masters, request rows copied from them, walk-ins), and as a backtick
// (texts saved through the entry windows, which turn every apostrophe into
// one). Whichever the box shows, the search finds both: each form of the
// typed start is a prefix of its own, joined by OR, so that the column's
// index serves each of them.
//
//   SqlNameStarts("LastName", "O`Br")
//     -> "(LastName like 'O''Br%' or LastName like 'O`Br%')"
//   SqlNameStarts("LastName", "Santos") -> "LastName like 'Santos%'"
//   SqlNameIs("LastName", "O'Day") -> "(LastName = 'O''Day' or LastName = 'O`Day')"

#include <QString>
#include <QStringList>

namespace platform {

// The typed start in each form a stored name may hold it: the text with
// every apostrophe and backtick an apostrophe, then a backtick; the text
// alone when it holds neither.
QStringList NameForms(const QString &typed);
// The condition that `column` starts with the typed text in any of its forms
// (the text is a pattern: a typed % or _ keeps its meaning).
QString SqlNameStarts(const QString &column, const QString &typed);
// The same for a name that holds the typed text anywhere.
QString SqlNameContains(const QString &column, const QString &typed);
// The condition that `column` is the typed name itself, in any of its forms
// (a look-up that takes a whole surname typed for exactly one record).
QString SqlNameIs(const QString &column, const QString &typed);
// Whether a name's first three characters are plain: letters of A to Z in
// either case and the marks a name holds between them (an apostrophe in
// either stored form, a blank, a hyphen, a period). Each compares alike
// under the server's collation and under LIKE, so that every name starting
// with them in some letter case is found by them in the index of the
// requests by those three: a letter beyond ASCII may be told apart from its
// plain form by one and not by the other.
bool IsPlainNameStart(const QString &start);
// The first three characters of a typed name as the server's indexes of the
// names' starts hold them: in capitals, a backtick read as the apostrophe,
// so that a name's two stored forms have one start.
QString NameStartKey(const QString &typed);

} // namespace platform
