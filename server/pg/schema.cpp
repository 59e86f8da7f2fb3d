#include "server/pg/schema.h"

#include "platform/database/database.h"
#include "server/engine/server.h"
#include "server/pg/ddl.h"
#include "server/pg/demo_copy.h"
#include "server/schema/step_notices.h"
#include "server/schema/upgrade.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>
#include <memory>

namespace server::pg {

namespace {

using platform::DbError;

// The one advisory lock of a schema upgrade, the same in every copy of the
// program ("radschm" in ASCII).
constexpr qlonglong SchemaLock = 0x7261647363686d;

QByteArray readFile(const QString &path, bool optional = false)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (optional) return {};
        throw DbError(50000, QStringLiteral("Cannot read the server file %1.").arg(path));
    }
    return file.readAll();
}

QString quotedSchema(const QString &database)
{
    return QLatin1Char('"') + database + QLatin1Char('"');
}

// The program's own SQL, in the order it is installed: base.sql, then the
// functions the dialect's writer calls, then the fn_ functions, then the
// indexes only PostgreSQL has, then the numbers a save draws at its end;
// money.sql runs after the schema files, before the functions.
struct ProgramSql {
    QByteArray base, functions, fn, indexes, numbers, money;
    QString fingerprint() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(base);
        hash.addData("\n--\n");
        hash.addData(functions);
        hash.addData("\n--\n");
        hash.addData(fn);
        hash.addData("\n--\n");
        hash.addData(indexes);
        hash.addData("\n--\n");
        hash.addData(numbers);
        hash.addData("\n--\n");
        hash.addData(money);
        return QString::fromLatin1(hash.result().toHex());
    }
};

ProgramSql programSql()
{
    return {readFile(QStringLiteral(":/server/pg/base.sql")),
            readFile(QStringLiteral(":/server/pg/functions.sql"), true),
            readFile(QStringLiteral(":/server/pg/fn.sql"), true),
            readFile(QStringLiteral(":/server/pg/indexes.sql"), true),
            readFile(QStringLiteral(":/server/pg/numbers.sql"), true),
            readFile(QStringLiteral(":/server/pg/money.sql"), true)};
}

qlonglong versionIn(Link &link, const QString &database)
{
    const ResultSet rows =
        link.exec(QStringLiteral("SELECT version FROM rad.rad_schema WHERE name = $1"), {database});
    return rows.rows.empty() ? 0 : rows.rows.front().front().toLongLong();
}

bool hasEngineTables(Link &link)
{
    const ResultSet rows = link.exec(QStringLiteral("SELECT to_regclass('rad.rad_schema') IS NOT NULL "
                                                    "AND to_regclass('rad.rad_server') IS NOT NULL"));
    return !rows.rows.empty() && rows.rows.front().front().toBool();
}

// What the department database records of its schema: each database's
// version and the fingerprint of the program's functions installed.
struct Recorded {
    bool engineTables = false; // rad.rad_schema and rad.rad_server are there
    std::map<QString, qlonglong> versions;
    QString functions;
    qlonglong version(const QString &database) const
    {
        const auto it = versions.find(database);
        return it == versions.end() ? 0 : it->second;
    }
};

Recorded readRecorded(Link &link)
{
    Recorded recorded;
    recorded.engineTables = true;
    const ResultSet rows = link.exec(
        QStringLiteral("SELECT name, version::text FROM rad.rad_schema UNION ALL SELECT NULL, value FROM "
                       "rad.rad_server WHERE name = 'program functions'"));
    for (const auto &row : rows.rows) {
        if (row[0].isNull())
            recorded.functions = row[1].toString();
        else
            recorded.versions[row[0].toString()] = row[1].toLongLong();
    }
    return recorded;
}

// No round trip of its own on a connection just set up, the usual start
// (its set-up read the same), else one where nothing is to be done:
// outside a transaction a database without the engine's tables only fails
// the statement; inside one, the tables are looked for first.
Recorded recordedIn(Link &link)
{
    if (link.inTransaction()) {
        if (!hasEngineTables(link)) return {};
        return readRecorded(link);
    }
    if (const auto read = link.schemaReadAtConnect()) {
        Recorded recorded;
        recorded.engineTables = read->engineTables;
        recorded.functions = read->functions;
        recorded.versions.insert(read->versions.begin(), read->versions.end());
        return recorded;
    }
    try {
        return readRecorded(link);
    } catch (const DbError &e) {
        if (e.Number() != 208 || link.lost()) throw; // 208: no such table
        return {};
    }
}

// Runs a script, its errors naming `what`.
void run(Link &link, const QString &sql, const QString &what)
{
    try {
        link.execScript(sql);
    } catch (const DbError &e) {
        throw DbError(e.Number(), QStringLiteral("%1: %2").arg(what, e.Description()), e.Sql());
    }
}

} // namespace

QString sqlForEncoding(const QByteArray &sql, const QString &encoding)
{
    const QString text = QString::fromUtf8(sql);
    if (encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0) return text;
    enum class Block { Both, Utf8, Other } block = Block::Both;
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString bare = line.trimmed();
        if (bare == QLatin1String("-- @utf8")) {
            block = Block::Utf8;
            continue;
        }
        if (bare == QLatin1String("-- @otherwise")) {
            block = Block::Other;
            continue;
        }
        if (bare == QLatin1String("-- @end")) {
            block = Block::Both;
            continue;
        }
        if (block == Block::Utf8) continue;
        if (block == Block::Other) {
            // The other encodings' lines are written as comments, so that a
            // UTF8 database runs none of them.
            const qsizetype at = line.indexOf(QLatin1String("-- "));
            kept << (at < 0 ? line : line.left(at) + line.mid(at + 3));
            continue;
        }
        if (!bare.startsWith(QLatin1String("--"))) kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

qlonglong schemaVersion(Link &link, const QString &database)
{
    if (!hasEngineTables(link)) return 0;
    return versionIn(link, database);
}

schema::Level levelOf(const QString &schemaRoot)
{
    schema::Level level;
    for (const QString &name : databaseNames())
        level[name] = highestSchemaFile(name, schemaRoot);
    return level;
}

const schema::Level &programLevel()
{
    static const schema::Level level = levelOf({});
    return level;
}

namespace {

// A statement that waits longer than this for a lock another transaction
// holds gives up, so that the workstations queued behind the upgrade's own
// wait are held up no longer than this; the upgrade then waits, saying for
// whom, with nothing of it held, and starts again.
constexpr const char *UpgradeLockTimeout = "2s";

// Another connection to the department's database, as an upgrade names it.
struct Connected {
    int pid = 0;
    QString name; // its application name
    QString who;  // where from, which user, since when
    bool idle = false;
    bool inTransaction = false;
    QString transactionStart;
};

// Every other session of the department's database that may be a
// workstation's. A role sees what another role's session is doing only as
// its member (or granted pg_read_all_stats): of the others it reads the
// user and the program's name, and the rest (what kind of process, whether
// idle or in a transaction) reads NULL. Such a session is taken as a
// workstation at work, never as absent: the upgrade waits for it, the zone
// is not changed under it. A process of no role (the server's own, such as
// autovacuum) is no workstation.
std::vector<Connected> otherConnections(Link &link)
{
    const ResultSet rows = link.exec(QStringLiteral(
        "SELECT pid, COALESCE(application_name, ''), COALESCE(client_hostname, host(client_addr), "
        "'this machine'), COALESCE(usename::text, ''), to_char(backend_start, 'YYYY-MM-DD HH24:MI'), "
        "COALESCE(state, ''), xact_start IS NOT NULL, COALESCE(xact_start::text, ''), backend_type IS NULL, "
        "current_user::text FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
        "pg_backend_pid() AND (backend_type = 'client backend' OR (backend_type IS NULL AND usesysid IS "
        "NOT NULL)) ORDER BY backend_start, pid"));
    std::vector<Connected> found;
    for (const auto &row : rows.rows) {
        Connected c;
        c.pid = row[0].toInt();
        c.name = row[1].toString();
        const QString program = c.name.isEmpty() ? QStringLiteral("naming no program") : c.name;
        if (row[8].toBool()) {
            c.who = QStringLiteral("a connection of user %1 (%2) whose work %3 may not see (GRANT %1 TO %3 "
                                   "shows it)")
                        .arg(row[3].toString(), program, row[9].toString());
            // Whether it is idle is not known: it may be in a save.
            c.inTransaction = true;
        } else {
            c.who = QStringLiteral("%1 (%2, user %3, connected since %4)")
                        .arg(row[2].toString(), program, row[3].toString(), row[4].toString());
            c.idle = row[5].toString() == QLatin1String("idle");
            c.inTransaction = row[6].toBool();
            c.transactionStart = row[7].toString();
        }
        found.push_back(c);
    }
    return found;
}

// The workstations of an older release connected to the database, each as
// its user is to know it. One whose name says it checks the schema at its
// next act and that stands idle is let go of (its connection ended: it
// connects again at its next act and is refused in words); one at a save
// is waited for, as is one that names no release, which checks nothing.
QStringList olderWorkstations(Link &link, const schema::Level &level)
{
    QStringList older;
    for (const Connected &c : otherConnections(link)) {
        const schema::Release release = schema::releaseOf(c.name, level);
        if (release == schema::Release::Same || release == schema::Release::Newer) continue;
        if (release == schema::Release::Older && c.idle && !c.inTransaction) {
            try {
                if (link.exec(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {c.pid})
                        .rows.front()
                        .front()
                        .toBool())
                    continue;
            } catch (const DbError &) {
                // Not this user's to end: waited for like the others.
                if (link.lost()) throw;
            }
        }
        older << c.who;
    }
    return older;
}

struct Upgrade {
    Link &link;
    const schema::UpgradeOptions &options;
    QString database; // for the words: "the department's database host:5432/radiology"

    void tell(const QString &text) const
    {
        if (options.tellStep) options.tellStep(text);
    }

    void rollback() const
    {
        if (!link.lost() && link.inTransaction()) {
            try {
                link.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
            }
        }
    }

    // Waits until no workstation of an older release is connected, or
    // refuses, nothing changed.
    void waitForOlderWorkstations(const schema::Level &level) const
    {
        const QStringList older = schema::waitWhileHeld(
            [&] { return olderWorkstations(link, level); },
            [&](const QStringList &named) {
                return QStringLiteral("Waiting for %1 of an older release to close the program before %2 is "
                                      "upgraded (up to %3): %4.")
                    .arg(schema::counted(named.size(), "workstation", "workstations"), database,
                         schema::waitWords(options), named.join(QStringLiteral("; ")));
            },
            options);
        if (!older.isEmpty())
            throw DbError(50000,
                          QStringLiteral("%1 was not upgraded: %2 of an older release %3 still connected "
                                         "(%4). Nothing was changed. Close the program there (or end "
                                         "those connections), then start this one again.")
                              .arg(capitalised(database),
                                   schema::counted(older.size(), "workstation", "workstations"),
                                   older.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                   older.join(QStringLiteral("; "))));
    }

    // Takes the one lock of an upgrade inside the transaction begun: while
    // another workstation upgrades, says so and waits for it.
    void takeSchemaLock() const
    {
        QStringList holder;
        const auto taken = [&] {
            return link.exec(QStringLiteral("SELECT pg_try_advisory_xact_lock($1)"), {QVariant(SchemaLock)})
                .rows.front()
                .front()
                .toBool();
        };
        if (taken()) return;
        holder = schema::waitWhileHeld(
            [&]() -> QStringList {
                if (taken()) return {};
                QStringList who;
                const qlonglong lock = SchemaLock;
                for (const Connected &c : otherConnections(link)) {
                    const ResultSet holds = link.exec(
                        QStringLiteral("SELECT 1 FROM pg_locks WHERE pid = $1 AND locktype = 'advisory' AND "
                                       "granted AND classid::bigint = $2 AND objid::bigint = $3"),
                        {c.pid, lock >> 32, lock & 0xffffffffLL});
                    if (!holds.rows.empty()) who << c.who;
                }
                return who.isEmpty() ? QStringList{QStringLiteral("another workstation")} : who;
            },
            [&](const QStringList &who) {
                return QStringLiteral("Waiting for another workstation upgrading %1 (up to %2): %3.")
                    .arg(database, schema::waitWords(options), who.join(QStringLiteral("; ")));
            },
            options);
        if (!holder.isEmpty())
            throw DbError(50000,
                          QStringLiteral("%1 was not upgraded by this workstation: another one has been "
                                         "upgrading it for %2 (%3). Nothing was changed here. Start the "
                                         "program again once that upgrade is done.")
                              .arg(capitalised(database), schema::waitWords(options),
                                   holder.join(QStringLiteral("; "))));
    }

    // After a step gave up waiting for a lock, the upgrade rolled back:
    // waits for the transactions that were open then to end, saying whose,
    // or refuses when they stay open past the limit.
    void waitForTransactions(const QString &step) const
    {
        std::vector<Connected> open;
        for (const Connected &c : otherConnections(link))
            if (c.inTransaction) open.push_back(c);
        const QStringList stay = schema::waitWhileHeld(
            [&] {
                QStringList who;
                for (const Connected &now : otherConnections(link))
                    for (const Connected &then : open)
                        if (now.pid == then.pid && now.transactionStart == then.transactionStart)
                            who << now.who;
                return who;
            },
            [&](const QStringList &who) {
                return QStringLiteral(
                           "Waiting for %1 to end a transaction that holds what %2 changes, before "
                           "%3 is upgraded (up to %4): %5.")
                    .arg(schema::counted(who.size(), "workstation", "workstations"), step, database,
                         schema::waitWords(options), who.join(QStringLiteral("; ")));
            },
            options);
        if (!stay.isEmpty())
            throw DbError(50000, QStringLiteral("%1 was not upgraded: %2 kept a transaction open on what %3 "
                                                "changes for %4 (%5). Nothing was changed. Start the program "
                                                "again when that work is done.")
                                     .arg(capitalised(database),
                                          schema::counted(stay.size(), "workstation", "workstations"), step,
                                          schema::waitWords(options), stay.join(QStringLiteral("; "))));
    }

    static QString capitalised(QString text)
    {
        if (!text.isEmpty()) text[0] = text[0].toUpper();
        return text;
    }
};

// The role that owns the department's schema (that of rad, or the
// database's owner before there is one) upgrades it; a workstation's role
// has rights on the rows only and could take no step of an upgrade. One
// that may not act as the owner is refused before anything is tried, in
// words naming the owner, so that nobody reads an upgrade's failure in the
// middle of its steps as a fault of the release.
void refuseWhoMayNotUpgrade(Link &link, const QString &what)
{
    const ResultSet r = link.exec(QStringLiteral(
        "SELECT o.rolname::text, current_user::text, pg_has_role(o.oid, 'USAGE') FROM pg_roles "
        "o WHERE o.oid = COALESCE((SELECT nspowner FROM pg_namespace WHERE nspname = 'rad'), "
        "(SELECT datdba FROM pg_database WHERE datname = current_database()))"));
    if (r.rows.empty() || r.rows.front().at(2).toBool()) return;
    const QString owner = r.rows.front().at(0).toString(), user = r.rows.front().at(1).toString();
    throw DbError(50000,
                  QStringLiteral("The department's database %1 needs %2, which only the role that owns "
                                 "the schema, %3, may do, and this connection's role is %4. Nothing was "
                                 "changed. Run risql --department --user %3, then start again.")
                      .arg(link.settings().describe(), what, owner, user));
}

// The encoding the department's database keeps its text in, as the
// server names it ("UTF8", "LATIN1").
QString encodingOf(Link &link)
{
    return link.exec(QStringLiteral("SELECT current_setting('server_encoding')"))
        .rows.front()
        .front()
        .toString();
}

// A department is made only in a database that keeps its text in UTF8: in
// any other encoding a name or a reason holding a letter it has no place
// for is refused at its save. One made earlier in another goes on working,
// told at its upgrade how to move.
void refuseNewDepartmentIn(Link &link, const QString &encoding)
{
    if (encoding == QLatin1String("UTF8")) return;
    throw DbError(
        50000, QStringLiteral("No department was made in the database %1: it keeps its text in %2, not UTF8, "
                              "and a name or a reason holding a letter %2 has no place for (such as \"Ł\") "
                              "would be refused at its save. Nothing was changed. Make the department in a "
                              "database made with ENCODING 'UTF8' (risql --department makes a database "
                              "it does not find so).")
                   .arg(link.settings().describe(), encoding));
}

} // namespace

QString encodingWords(const QString &where, const QString &encoding)
{
    if (encoding == QLatin1String("UTF8")) return {};
    return QStringLiteral("The department's database %1 keeps its text in %2, not UTF8: a text holding a "
                          "character %2 has no place for (such as \"Ł\") is refused at its save. To move it "
                          "to UTF8, with every workstation's program closed: dump it (pg_dump -Fc), make a "
                          "database with ENCODING 'UTF8' and restore the dump into it (pg_restore), as "
                          "docs/department-server.md's \"Backing up and restoring\" tells.")
        .arg(where, encoding);
}

QString departmentZoneWords(const Link &link)
{
    const QString where = link.settings().describe();
    if (!link.departmentZone().isEmpty())
        return QStringLiteral("The department on %1 works in its time zone, %2.")
            .arg(where, link.departmentZone());
    return QStringLiteral("The department's database %1 has no time zone of its own: its day is that of the "
                          "server's zone, %2. Set the department's with risql --department and --time-zone "
                          "followed by the zone's name (Asia/Manila, for example).")
        .arg(where, link.sessionZone());
}

bool setDepartmentZone(Link &link, const QString &zone)
{
    const QString where = link.settings().describe();
    // Names only: the server would take an offset ("UTC+8", "+08") too, in
    // the POSIX sense, east and west the other way round.
    const ResultSet known = link.exec(QStringLiteral("SELECT name FROM pg_timezone_names WHERE lower(name) = "
                                                     "lower($1) ORDER BY name = $1 DESC, name LIMIT 1"),
                                      {zone.trimmed()});
    if (known.rows.empty())
        throw DbError(50000,
                      QStringLiteral("The department's time zone on %1 was not set: the server knows no "
                                     "time zone named \"%2\". Give a zone's name, such as Asia/Manila "
                                     "(SELECT name FROM pg_timezone_names lists them). Nothing was "
                                     "changed.")
                          .arg(where, zone));
    const QString name = known.rows.front().front().toString();
    const QString current = departmentZoneOf(link);
    if (name == current) return false;
    QStringList connected;
    for (const Connected &c : otherConnections(link))
        if (schema::releaseOf(c.name, programLevel()) != schema::Release::Silent) connected << c.who;
    if (!connected.isEmpty())
        throw DbError(50000,
                      QStringLiteral("The department's time zone on %1 was not set to %2: %3 of the program "
                                     "%4 connected (%5), and would go on in the zone %6 until it connects "
                                     "again. Close the program there, then set it. Nothing was changed.")
                          .arg(where, name, schema::counted(connected.size(), "workstation", "workstations"),
                               connected.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                               connected.join(QStringLiteral("; ")),
                               current.isEmpty() ? link.sessionZone() : current));
    const QString database =
        link.exec(QStringLiteral("SELECT current_database()")).rows.front().front().toString();
    link.exec(
        QStringLiteral("ALTER DATABASE %1 SET TimeZone TO '%2'")
            .arg(quotedIdentifier(database), QString(name).replace(QLatin1Char('\''), QLatin1String("''"))));
    return true;
}

void applySchema(Link &link, const QString &schemaRoot, const schema::UpgradeOptions &options)
{
    const schema::Level level = levelOf(schemaRoot);
    const auto highest = [&](const QString &name) { return level.at(name); };
    const ProgramSql program = programSql();
    const QString fingerprint = program.fingerprint();
    // Only the program's own databases, in the program's order.
    const auto refuseAhead = [&](const Recorded &recorded) {
        std::vector<std::pair<QString, qlonglong>> versions;
        for (const QString &name : databaseNames())
            versions.emplace_back(name, recorded.version(name));
        const QString ahead =
            schema::aheadOf(versions, level, QStringLiteral("the server %1").arg(link.settings().describe()));
        if (!ahead.isEmpty()) throw DbError(platform::ErrNewerRelease, ahead);
    };

    // Nothing to apply: every database at the files' version and the
    // program's functions the ones installed.
    const auto upToDate = [&] {
        const Recorded recorded = recordedIn(link);
        if (!recorded.engineTables) return false;
        refuseAhead(recorded);
        if (recorded.functions != fingerprint) return false;
        for (const QString &name : databaseNames())
            if (recorded.version(name) < highest(name)) return false;
        return true;
    };
    // Read first, writing nothing: a start with nothing to apply takes no
    // lock and never waits for another workstation.
    if (upToDate()) return;
    refuseWhoMayNotUpgrade(link, QStringLiteral("its schema brought up to this release's"));
    const QString encoding = encodingOf(link);
    if (encoding != QLatin1String("UTF8") && !recordedIn(link).engineTables)
        refuseNewDepartmentIn(link, encoding);

    if (link.inTransaction())
        throw DbError(50000, QStringLiteral("The schema of %1 is brought up to date outside a transaction.")
                                 .arg(link.settings().describe()));
    const Upgrade upgrade{link, options,
                          QStringLiteral("the department's database %1").arg(link.settings().describe())};
    // A database without a zone of its own works as it did: the upgrade
    // says so, and how to give it one.
    if (link.departmentZone().isEmpty()) upgrade.tell(departmentZoneWords(link));
    // A department working in another encoding works on, told how to move.
    if (const QString words = encodingWords(link.settings().describe(), encoding); !words.isEmpty())
        upgrade.tell(words);
    QString current = QStringLiteral("the upgrade");
    for (;;) {
        // A workstation of an older release would go on writing under the
        // new schema what its own release wrote: the upgrade waits for it,
        // and looks again before it commits, for one that came meanwhile.
        upgrade.waitForOlderWorkstations(level);
        link.exec(QStringLiteral("BEGIN"));
        try {
            link.exec(QStringLiteral("SET LOCAL lock_timeout = '%1'").arg(QLatin1String(UpgradeLockTimeout)));
            // Another workstation upgrading the same database holds it: this
            // one waits, saying so, then reads what that one did.
            upgrade.takeSchemaLock();
            if (upToDate()) {
                link.exec(QStringLiteral("COMMIT"));
                return;
            }
            const Recorded before = recordedIn(link);
            std::vector<std::pair<QString, ConvertedFile>> files;
            for (const QString &name : databaseNames()) {
                const qlonglong version = before.version(name);
                if (version >= highest(name)) continue;
                // Every file is converted, applied or not: a later file builds
                // on what the earlier ones made.
                for (ConvertedFile &file : convertedSchema(name, schemaRoot))
                    if (file.number > version) files.emplace_back(name, std::move(file));
            }
            // What steps changed that the administrator must know, told
            // once the upgrade is kept.
            QStringList changes;
            const int steps = int(files.size()) + 3;
            int step = 0;
            const auto tellStep = [&](const QString &what) {
                current = what;
                upgrade.tell(QStringLiteral("Upgrading %1: step %2 of %3, %4...")
                                 .arg(upgrade.database)
                                 .arg(++step)
                                 .arg(steps)
                                 .arg(what));
            };
            tellStep(QStringLiteral("the program's own objects"));
            run(link, sqlForEncoding(program.base, encoding), QStringLiteral("base.sql"));
            refuseAhead(recordedIn(link));
            for (const QString &name : databaseNames())
                run(link, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quotedSchema(name)), name);
            QString database;
            for (const auto &[name, file] : files) {
                if (name != database) {
                    database = name;
                    run(link,
                        QStringLiteral("SET LOCAL search_path TO %1, rad, public").arg(quotedSchema(name)),
                        name);
                }
                tellStep(file.name);
                // A step that changes what employees may do names them.
                const schema::StepNotice *notice =
                    schema::noticeOf(name, file.name.section(QLatin1Char('/'), -1));
                std::vector<QStringList> changed;
                if (notice &&
                    schema::noticeReadable(*notice, [&](const QString &db) { return before.version(db); }))
                    for (const auto &row :
                         link.exec(schema::placedNames(notice->whom,
                                                       [](const QString &db, const QString &table) {
                                                           return quotedSchema(db) + QLatin1Char('.') + table;
                                                       }))
                             .rows) {
                        QStringList cells;
                        for (const QVariant &v : row)
                            cells << v.toString();
                        changed.push_back(cells);
                    }
                run(link, file.sql, file.name);
                if (!changed.empty()) {
                    changes << schema::noticeWords(*notice, changed);
                    upgrade.tell(changes.back());
                }
            }
            for (const QString &name : databaseNames())
                if (before.version(name) < highest(name))
                    link.exec(QStringLiteral("INSERT INTO rad.rad_schema (name, version) VALUES ($1, $2) ON "
                                             "CONFLICT (name) DO UPDATE SET version = excluded.version"),
                              {name, qlonglong(highest(name))});
            run(link, QStringLiteral("SET LOCAL search_path TO \"RADIOLOGY\", rad, public"),
                QStringLiteral("functions"));
            // Money columns an earlier release made as plain numeric(19,4).
            tellStep(QStringLiteral("the money columns checked and converted"));
            if (!program.money.isEmpty())
                run(link, QString::fromUtf8(program.money), QStringLiteral("money.sql"));
            tellStep(QStringLiteral("the program's functions"));
            if (!program.functions.isEmpty())
                run(link, sqlForEncoding(program.functions, encoding), QStringLiteral("functions.sql"));
            if (!program.fn.isEmpty()) run(link, QString::fromUtf8(program.fn), QStringLiteral("fn.sql"));
            if (!program.indexes.isEmpty())
                run(link, QString::fromUtf8(program.indexes), QStringLiteral("indexes.sql"));
            if (!program.numbers.isEmpty())
                run(link, QString::fromUtf8(program.numbers), QStringLiteral("numbers.sql"));
            link.exec(
                QStringLiteral("INSERT INTO rad.rad_server (name, value) VALUES ('program functions', $1) "
                               "ON CONFLICT (name) DO UPDATE SET value = excluded.value"),
                {fingerprint});
            // A workstation of an older release that connected meanwhile:
            // all of this is undone, and the upgrade waits for it.
            if (!olderWorkstations(link, level).isEmpty()) {
                upgrade.rollback();
                continue;
            }
            link.exec(QStringLiteral("COMMIT"));
            upgrade.tell(QStringLiteral("Upgraded %1.").arg(upgrade.database));
            if (options.tellChange)
                for (const QString &change : changes)
                    options.tellChange(change);
            return;
        } catch (const DbError &e) {
            upgrade.rollback();
            // A step gave up waiting for a lock another transaction holds:
            // nothing of the upgrade is held while it waits for that one.
            if (e.Number() != 1222 || link.lost()) throw;
            upgrade.waitForTransactions(current);
        } catch (...) {
            upgrade.rollback();
            throw;
        }
    }
}

int createMissingIndexes(Link &link, const QString &schemaRoot)
{
    std::vector<std::pair<QString, QString>> missing; // database, statement
    for (const QString &name : databaseNames()) {
        QSet<QString> present;
        for (const auto &row :
             link.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = $1"), {name}).rows)
            present.insert(row.front().toString());
        for (const auto &index : standingIndexes(name, schemaRoot))
            if (!present.contains(index.name)) missing.emplace_back(name, index.sql);
    }
    if (missing.empty()) return 0;
    refuseWhoMayNotUpgrade(link, QStringLiteral("the indexes it lacks made"));
    if (link.inTransaction())
        throw DbError(50000, QStringLiteral("The indexes of %1 are made outside a transaction.")
                                 .arg(link.settings().describe()));
    link.exec(QStringLiteral("BEGIN"));
    try {
        // Made while no workstation upgrades the schema.
        link.exec(QStringLiteral("SELECT pg_advisory_xact_lock($1)"), {QVariant(SchemaLock)});
        for (const auto &[database, sql] : missing)
            run(link, sql, database);
        link.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (!link.lost() && link.inTransaction()) {
            try {
                link.exec(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
            }
        }
        throw;
    }
    return int(missing.size());
}

namespace {

bool databaseExists(Link &maintenance, const QString &name)
{
    return !maintenance.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {name})
                .rows.empty();
}

// True when no table of the program's schemas holds a row.
bool holdsNoRows(Link &link)
{
    QStringList schemas;
    for (const QString &name : databaseNames())
        schemas << name;
    const ResultSet tables = link.exec(
        QStringLiteral(
            "SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
            "AND table_schema = ANY (string_to_array($1, ','))"),
        {schemas.join(QLatin1Char(','))});
    for (const auto &row : tables.rows) {
        const ResultSet any =
            link.exec(QStringLiteral("SELECT 1 FROM %1.%2 LIMIT 1")
                          .arg(quotedIdentifier(row[0].toString()), quotedIdentifier(row[1].toString())));
        if (!any.rows.empty()) return false;
    }
    return true;
}

} // namespace

DepartmentCreated createDepartment(const Settings &settings, bool demo, const schema::UpgradeOptions &options,
                                   const QString &zone)
{
    DepartmentCreated created;
    if (settings.database.isEmpty() && settings.service.isEmpty())
        throw DbError(50000, QStringLiteral("Name the department's database (or a service that names it)."));
    std::unique_ptr<Link> link;
    try {
        link = std::make_unique<Link>(settings);
    } catch (const DbError &e) {
        // Only a database that is not there is made; any other refusal
        // (no server, a password refused) is the caller's to see.
        if (settings.database.isEmpty() || !e.Description().contains(QLatin1String("does not exist"))) throw;
        Settings maintenanceSettings = settings;
        maintenanceSettings.database = QStringLiteral("postgres");
        Link maintenance(maintenanceSettings);
        if (!databaseExists(maintenance, settings.database)) {
            try {
                maintenance.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                                "LC_COLLATE 'C' LC_CTYPE 'C'")
                                     .arg(quotedIdentifier(settings.database)));
                created.databaseCreated = true;
            } catch (const DbError &) {
                // Another workstation made it meanwhile.
                if (!databaseExists(maintenance, settings.database)) throw;
            }
        }
        link = std::make_unique<Link>(settings);
    }
    // Refused before anything is set on it.
    if (const QString encoding = encodingOf(*link);
        encoding != QLatin1String("UTF8") && !hasEngineTables(*link))
        refuseNewDepartmentIn(*link, encoding);
    // Set before the upgrade's session connects, so that it works in it.
    if (!zone.isEmpty() && setDepartmentZone(*link, zone)) link = std::make_unique<Link>(settings);
    created.zoneWords = departmentZoneWords(*link);
    if (options.tellStep) options.tellStep(created.zoneWords);
    const auto versions = [&link] {
        QStringList all;
        for (const QString &name : databaseNames())
            all << QString::number(schemaVersion(*link, name));
        return all;
    };
    const QStringList before = versions();
    applySchema(*link, {}, options);
    created.schemaApplied = versions() != before;
    created.indexesCreated = createMissingIndexes(*link);
    if (!demo) return created;
    const ResultSet state =
        link->exec(QStringLiteral("SELECT value FROM rad.rad_server WHERE name = 'demo'"));
    if (!state.rows.empty() && state.rows.front().front().toString() == QLatin1String("loaded")) {
        created.note = QStringLiteral("The demo department is already in %1.").arg(settings.describe());
        return created;
    }
    if (!holdsNoRows(*link)) {
        created.note = QStringLiteral("%1 holds rows already: the demo department was not loaded.")
                           .arg(settings.describe());
        return created;
    }
    copyDemoDepartment(*link);
    created.demoLoaded = true;
    return created;
}

} // namespace server::pg
