#pragma once
// An upgrade of the schema as a department meets it, alike on the embedded
// server and on the department's PostgreSQL server: other workstations at
// work, a large database, and a user waiting at the start.
//
// Each workstation names the release it is (its connections on the
// department server, its running copy's mark in an embedded data folder),
// by the schema files it knows: releaseName(). An upgrade that changes the
// schema waits until no workstation of an older release is connected,
// telling how many are and which, and refuses in words when they stay; it
// never cuts a save in progress. A workstation whose name says it is of
// this release or later checks the schema's versions at every connect and
// act, so an upgrade by a newer release may let it be: its next act is
// refused in words (server/schema/versions.h). One that names no release,
// or names it otherwise, is taken as older.
//
// Every step of the upgrade and every wait is told through the start's
// step line (UpgradeOptions::tellStep), with its progress where it can be
// measured.

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace server::schema {

// What a program knows of the schema: each database's highest schema file.
using Level = std::map<QString, qlonglong>;

// The name the connections and running copies of a program at `level` go
// by: "radiology 720-1a2b3c4d", its highest schema file, then a digest of
// every database's.
QString releaseName(const Level &level);

// The words refusing a database a newer release upgraded
// (schema::aheadMessage, `where` naming the folder or the server): the first
// of `recorded`, each database's version as it records it, in the order
// given, that is past what `known` knows of it (a database `known` does not
// name, nothing), names compared without regard to letter case, with the
// release the database needs (its highest version recorded) and this one.
// Empty when the program knows every version recorded. The refusal that
// carries them is platform::ErrNewerRelease.
QString aheadOf(const std::vector<std::pair<QString, qlonglong>> &recorded, const Level &known,
                const QString &where);

// What a connection's or copy's name says of its program, as an upgrade to
// `level` sees it.
enum class Release {
    Same,   // this release
    Newer,  // a release that knows more files than `level`
    Older,  // an earlier release of this kind: it checks the schema at its next act
    Silent, // a release that names none (or names it otherwise): taken as older, it checks nothing
};
Release releaseOf(const QString &name, const Level &level);

// What an upgrade tells and how long it waits for others.
struct UpgradeOptions {
    // Told each step and each wait, as the start's step line shows it. It
    // only shows the text; it asks nothing.
    std::function<void(const QString &)> tellStep;
    // Told, once the upgrade is kept, what a step changed that the
    // department's administrator must know: whom it gave rights
    // (step_notices.h). Each was told through tellStep as its step ran. The
    // department server's upgrade tells it; the embedded server's tells the
    // step line alone.
    std::function<void(const QString &)> tellChange;
    // How long an upgrade waits for workstations of an older release to
    // close the program, or for a transaction that holds what it must
    // change, before it refuses; zero: it refuses at once.
    std::chrono::milliseconds waitLimit{std::chrono::minutes(5)};
};

// Waits while `holding()` names anything (workstations, transactions),
// telling `waitingWords(named)` at every look; looks again every quarter of
// a second until nothing is named or the options' limit has passed.
// Returns what was named last: empty when nothing holds the upgrade up.
QStringList waitWhileHeld(const std::function<QStringList()> &holding,
                          const std::function<QString(const QStringList &)> &waitingWords,
                          const UpgradeOptions &options);

// "1 workstation" or "3 workstations".
QString counted(qsizetype n, const char *one, const char *many);
// "3 minutes", "45 seconds": how long an upgrade waits, for its words.
QString waitWords(const UpgradeOptions &options);

} // namespace server::schema
