#pragma once
// Small helpers shared by the stored-procedure stand-ins.

#include "server/procedure.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <vector>

namespace server::procs {

// Argument i as text: "" when it is missing or NULL; numbers in their plain
// text form.
QString argText(const QVariantList &args, int i);
// A quoted SQL literal (apostrophes doubled).
QString lit(const QString &value);
// A LIKE pattern that matches texts starting with `text`, quoted.
QString prefixLike(const QString &text);

// The first column of the first row as text ("" when there is no row or the
// value is NULL); `found` tells whether there was a row.
QString scalarText(ProcedureContext &context, const QString &tsql, bool *found = nullptr);
bool hasRow(ProcedureContext &context, const QString &tsql);
// Whether `table` (with its database) holds at least `most` rows meeting
// `condition`, `column` read of each: counted no further than that, so that
// a list can choose its way by how many rows a value has (an index's entries
// alone, where the index holds the column and the condition).
bool holdsAtLeast(ProcedureContext &context, int most, const QString &column, const QString &table,
                  const QString &condition);
// The first `cap` rows of several lists merged in `order` (" ORDER BY
// ..."): each list a query the server reads in that order as far as it
// goes (with a TOP and an ORDER BY of its own, or none), taken as a derived
// table, so that the merge stops at its last row. Joined by UNION, or by
// UNION ALL where no row can be in two of the lists.
enum class Overlap { Possible, None };
QString mergedLists(int cap, const QStringList &lists, const QString &order, Overlap overlap);
// Runs a query and hands its first result set to the caller.
void returnQuery(ProcedureContext &context, const QString &tsql);
// Runs a statement, adds its rows to the caller's count and returns them.
long execute(ProcedureContext &context, const QString &tsql);

// The condition on LastName of a search of a section's requests by the start
// of the last name that lists the newest first (section "" for every
// section). A few requests of the name (a whole name typed) are found through
// the name index and sorted; many (the first letters of a common name) by
// reading the section's requests newest first and testing the name on each,
// which stops as soon as the list is full, however many requests the
// hospital keeps. On the embedded server a start of three plain letters or
// more reads only the requests of names of its first three letters, newest
// first (ix<table>SectionNameStart): the condition then stands alone beside
// the section's, in no OR.
QString requestNameCondition(ProcedureContext &context, const QString &section, const QString &prefix);

// The same search as conditions no request meets two of, each of one form
// the name may be stored in (an apostrophe typed is stored as typed or as a
// backtick), where the embedded server reads each in the list's order and
// the list merges them: under one condition of both forms it sorted every
// request of the name. One condition where the name has one form, where
// both forms have one start in the index of the names' first letters (the
// index holds a backtick there as the apostrophe: one walk of the start
// newest first finds both, where a walk for each form passed over the
// other's requests), or where the server reads the list by its own plan.
QStringList requestNameConditions(ProcedureContext &context, const QString &section, const QString &prefix);

// A result set of text columns.
ResultSet textResult(const QStringList &columns, const std::vector<QStringList> &rows = {});

// Draws the number a counter column holds and advances it by one, safely
// against other sessions and processes: the write is a compare-and-swap
// (UPDATE ... WHERE column = <value read>) retried until it wins, so two
// writers can never issue the same value. `table` is written with its
// database ("RADIOLOGY..tbXROpd"); `where` is "" (the table's first row) or a
// condition without WHERE. A NULL counter counts as `nullValue` when given,
// else nothing is drawn. No row: nothing is drawn.
std::optional<qlonglong> drawCounter(ProcedureContext &context, const QString &table, const QString &column,
                                     const QString &where, std::optional<qlonglong> nullValue = std::nullopt);

// Makes the calls that work on the same shared rows take turns (`turn` names
// them: a report's work rows of one day): the first holds the turn until its
// transaction ends, and another call of the same turn waits for it before it
// clears or fills anything. On the department server a clearing does not
// see rows another workstation is still adding, and two calls that both
// cleared the rows would both fill them; the embedded server's writer lock
// makes them take turns anyway (ProcedureContext::takeTurns).
void takeTurn(ProcedureContext &context, const QString &turn);

// The turn of the writers of one key of a table (`table` with its database,
// the key's values in order), taken before a write that looks first: "update,
// and insert when nothing changed", "delete, then insert", "look, then
// insert". On the department server a look does not see a row another
// workstation has written and not yet committed, so two such writes at once
// would both insert (two rows, or the table's key refusing the second with
// the server's own words); taking the key's turn first, the second looks
// only once the first is committed, and finds its row. The turn is the
// key's own (no row of the table needs to be there to be held, and no other
// key waits for it), compared without regard to letter case or surrounding
// blanks; the turns do not grow with the keys.
void takeKeyTurn(ProcedureContext &context, const QString &table, const QStringList &key);

// The turn of a section's film file numbers: taken by every write of a
// patient's number and, before the counter's row, by every move of the
// section's counter, so that a save storing a number and moving the counter
// takes the two in one order whichever it writes first.
void takeFileNumbersTurn(ProcedureContext &context, const QString &section);

// Refuses a film file number the section already gave another patient:
// "<procedure>: the file number <number> of <section> is already <holder>'s."
// No row of the number exists yet to hold while it is checked, so the turn
// of the section's folder numbers is taken instead (the writes of a
// patient's number take it too, an empty number included, which checks
// nothing): a number typed for two patients at once is checked by the
// second only once the first is stored.
void refuseFileNumberOfAnother(ProcedureContext &context, const QString &procedure, const QString &section,
                               const QString &number, const QString &hospNum);

// True when the text is a whole number (only digits, at least one).
bool isDigits(const QString &text);

// True when a table name read from the set-up tables is a plain name
// (letters, digits and underscores, at least one), so that it may stand in a
// statement's text unquoted.
bool plainName(const QString &name);

// Refuses a call whose number of values is none of `counts` (ascending), as
// the server refuses it: too many values is error 8144, too few names the
// first parameter missing (error 201, parameters named @p1, @p2, ...).
void expectArgs(ProcedureContext &context, const QVariantList &args, const QString &procedure,
                std::initializer_list<int> counts);

} // namespace server::procs
