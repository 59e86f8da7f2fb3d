#pragma once
// One stored form for the values of DATETIME and MONEY columns, whatever
// form a client, a procedure or a loader wrote them in: date-times as
// 'YYYY-MM-DD HH:MM:SS.SSS' (so that comparing and sorting the text agrees
// with comparing the dates), money to four decimals (so that comparing
// amounts is exact).
//
// The rule is a pair of triggers per table. When the triggers a database
// holds are not the ones its tables call for (a new program, a new table),
// the database is upgraded: old triggers out, every row still in another
// form rewritten in place, the new triggers in. Values that are no date or
// no amount at all are kept as they are, so an upgrade loses nothing.

#include <QString>

#include <functional>
#include <map>

struct sqlite3;

namespace server::engine {

class StoredForms {
public:
    // The rules for the tables `db` holds now.
    explicit StoredForms(sqlite3 *db);

    // True when the database's triggers are exactly these rules.
    bool installed(sqlite3 *db) const;
    // Replaces the database's rules with these and rewrites the rows they
    // find in another form (a large file's rows take a while: `progress`,
    // when given, hears the share of the tables done, in percent). Run
    // inside the upgrade's transaction; raises platform::DbError.
    void install(sqlite3 *db, const std::function<void(int)> &progress = {}) const;
    // Takes every such rule away (an upgrade's files then find none on a
    // column they drop or rename; install puts them back after the files).
    static void remove(sqlite3 *db);

private:
    std::map<QString, QString> triggers_; // name -> CREATE TRIGGER text
    std::map<QString, QString> rewrites_; // table -> UPDATE bringing its rows to the form
};

// Stops an upgrade at an amount past money's range in a MONEY column of the
// file (another program's: the rules refuse one the program writes), which
// every reading would take for no amount at all: raises platform::DbError
// 8115 naming the column, "Arithmetic overflow error converting expression
// to data type money. BILLING.tbBillOPDailyOut.Amount holds an amount
// beyond money's range; correct it, then start the upgrade again.", as the
// department server's upgrade says it. `progress` hears the share of the
// tables read, in percent.
void refuseAmountsPastMoney(sqlite3 *db, const std::function<void(int)> &progress = {});

} // namespace server::engine
