#pragma once
// The release before this one as a department has it: "last release" is the
// program at commit 22db5c9c, whose numbered schema files stop at the
// versions below. A test builds a database at those versions on either
// server (the numbered files up to them, with the templates), writes the
// rows last release's saves wrote on a day of the department's work
// (last_release_day.sql beside this file), and opens it with this release,
// which upgrades it to whatever this build's latest schema files are.
//
//   lastrelease::Embedded folder(dir.path());          // at last release, the day written
//   auto server = folder.open(options);                // upgraded by this release
//
//   lastrelease::Department department;                // the same on PostgreSQL
//   server::pg::applySchema(department.link(), {}, upgrade);

#include "server/engine/server.h"
#include "server/pg/link.h"
#include "support/pg_test.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

namespace lastrelease {

// Each database's highest schema file at last release, exactly.
const std::map<QString, int> &versions();
// The same at the release before last (commit b0df4763): before the fee
// census was written with the bills, and before last release's steps of the
// radiology and inventory databases.
const std::map<QString, int> &versionsBeforeLast();

// The compiled-in schema files of each database up to `versions` (last
// release's when empty), and every template, copied under `to`.
void copySchema(const QString &to, const std::map<QString, int> &upTo = {});

// The day's rows as last release's saves wrote them: INSERT statements, each
// naming its table as {DATABASE}.table, in the order they were written.
QStringList dayRows();
// A statement of the day (or any written the same way) for the embedded
// server's own dialect on its file, or for PostgreSQL.
QString forEmbedded(const QString &statement);
QString forPostgres(const QString &statement);

// A data folder of the embedded server at last release's schema (or at
// `upTo`), the day's rows in it (unless `withDay` is false), made when the
// object is.
class Embedded {
public:
    explicit Embedded(const QString &folder, const std::map<QString, int> &upTo = {}, bool withDay = true);
    const QString &folder() const { return folder_; }
    QString schema() const { return schema_.path(); }
    // Runs statements on the folder as last release would (its schema files,
    // its procedures' tables), each written as the day's are.
    void write(const QStringList &statements) const;
    // The folder opened by this release: upgraded.
    std::shared_ptr<server::Server> open(server::ServerOptions options = {}) const;
    // Options of a server that is last release's on this folder.
    server::ServerOptions earlierOptions() const;

private:
    QString folder_;
    QTemporaryDir schema_;
};

// A department database on the test cluster at last release's schema (or at
// `upTo`), the day's rows in it unless `withDay` is false.
class Department {
public:
    explicit Department(const std::map<QString, int> &upTo = {}, bool withDay = true);
    const server::pg::Settings &settings() const { return database_.settings(); }
    QString schema() const { return schema_.path(); }
    // A link of this program's on it (not upgraded by making it).
    server::pg::Link &link() { return *link_; }
    void write(const QStringList &statements);

private:
    pgtest::Database database_;
    QTemporaryDir schema_;
    std::unique_ptr<server::pg::Link> link_;
};

// The lines an upgrade tells through its step line, kept for a test that
// reads them while the upgrade runs on another thread.
class StepLines {
public:
    StepLines();
    std::function<void(const QString &)> teller();
    QStringList all() const;
    // The first line told that holds `words`, waiting for it while `running`
    // says the upgrade goes on (and at most two minutes, so that a test never
    // hangs); empty when none came.
    QString waitFor(const QString &words, const std::function<bool()> &running) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

// This build's schema files and one more after them, `step` in `database`:
// a newer release's files, for a test of this release meeting its upgrade.
// Returns the new file's name as an upgrade names it ("RADIOLOGY/721_...").
QString copyNewerRelease(const QString &to, const QString &database, const QString &step);

// A newer release started on the embedded server's `folder` while this one
// works in it: its schema files are this build's and one more in RADIOLOGY
// (copyNewerRelease), and it upgrades the folder. Answers the words this
// release is refused with from then on, at its next act: the database, the
// schema it now has and the one this program knows, and the releases by
// their highest schema files, the one it needs and this one.
QString upgradeByNewerRelease(const QString &folder);

// The department database as a release before money's domain left it (the
// releases before last): its money columns plain numeric(19,4), which keep
// amounts past money's range, no domain, and the program's functions to be
// installed again. The upgrade's own conversion (money.sql) run backwards.
void asBeforeTheMoneyDomain(server::pg::Link &link);

// The department database as last release left it before the index and
// statistic of the first three letters of each section's request names
// (server/pg/indexes.sql): neither there, and the program's functions to be
// installed again.
void asBeforeTheNameStarts(server::pg::Link &link);

// The versions of last release with one database's set otherwise (a folder
// made before a step of last release, for a test of that step).
std::map<QString, int> versionsWith(const QString &database, int version);

} // namespace lastrelease
