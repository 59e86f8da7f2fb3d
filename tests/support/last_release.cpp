/*
 * Builds databases as an earlier release would have left them, so that a test can open them with
 * the current program and follow the upgrade. Version maps limit which numbered schema files
 * copySchema takes; Embedded and Department each start from such a copy and replay the day's rows,
 * whose placeholders are rewritten for the server at hand. The asBefore functions instead take
 * later parts off a PostgreSQL database, and copyNewerRelease goes the other way, adding a step
 * past this build's. StepLines carries an upgrade's lines from its thread to the test's.
 */
#include "support/last_release.h"

#include "support/eventually.h"

#include "server/pg/schema.h"
#include "support/server_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace lastrelease {

const std::map<QString, int> &versions()
{
    // Read off the schema files of commit 22db5c9c, database by database.
    static const std::map<QString, int> atLastRelease = {
        {QStringLiteral("BILLING"), 690},      {QStringLiteral("BUILD_FILE"), 405},
        {QStringLiteral("DUROVIDL_AREA"), 1},  {QStringLiteral("INVENTORY"), 684},
        {QStringLiteral("LABORATORY"), 365},   {QStringLiteral("PASSWORD"), 1},
        {QStringLiteral("PATIENT_DATA"), 400}, {QStringLiteral("PREPAID"), 330},
        {QStringLiteral("RADIOLOGY"), 684},    {QStringLiteral("REGISTER"), 570},
        {QStringLiteral("STATION"), 365},
    };
    return atLastRelease;
}

const std::map<QString, int> &versionsBeforeLast()
{
    // Read off the schema files of commit b0df4763, database by database.
    static const std::map<QString, int> beforeLast = [] {
        // Starts from last release's map, so a database not set below has the same version in
        // both.
        std::map<QString, int> at = versions();
        at[QStringLiteral("BILLING")] = 395;
        at[QStringLiteral("INVENTORY")] = 580;
        at[QStringLiteral("RADIOLOGY")] = 670;
        return at;
    }();
    return beforeLast;
}

std::map<QString, int> versionsWith(const QString &database, int version)
{
    std::map<QString, int> changed = versions();
    // A name that versions() lacks is added as a new entry, not refused.
    changed[database] = version;
    return changed;
}

void copySchema(const QString &to, const std::map<QString, int> &upTo)
{
    const std::map<QString, int> &limits = upTo.empty() ? versions() : upTo;
    servertest::copySchemaFilesUpTo(to, [&limits](const QString &database) {
        const auto limit = limits.find(database);
        // A database without an entry gets -1, below every version listed in the maps above.
        return limit == limits.end() ? -1 : limit->second;
    });
}

QStringList dayRows()
{
    QFile file(QStringLiteral(RAD_SOURCE_DIR "/tests/support/last_release_day.sql"));
    // An unreadable file marks the test as failed but does not stop it: the caller goes on with no
    // rows.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    QStringList rows;
    // Each line is taken as one whole statement, so a statement in the file must not run over
    // several lines. A comment is skipped only when its dashes are the line's first characters.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("--")) || line.trimmed().isEmpty()) continue;
        rows << line;
    }
    return rows;
}

namespace {

const QRegularExpression &placeholder()
{
    // Matches capitals and underscores only, so {rad}. is left to the callers' own replacements.
    static const QRegularExpression braces(QStringLiteral("\\{([A-Z_]+)\\}\\."));
    return braces;
}

} // namespace

// {BILLING}.tbX becomes BILLING.tbX, while {RADIOLOGY}.tbX becomes plain tbX, as the statements
// run in a session on RADIOLOGY. That replacement has to come before the general pattern, which
// would otherwise leave the prefix in.
QString forEmbedded(const QString &statement)
{
    QString text = statement;
    text.replace(QLatin1String("{RADIOLOGY}."), QString());
    text.replace(QLatin1String("{rad}."), QString());
    return text.replace(placeholder(), QStringLiteral("\\1."));
}

// {BILLING}.tbX becomes "BILLING".tbX. The quotes keep the capitals, which PostgreSQL would
// otherwise fold to lower case.
QString forPostgres(const QString &statement)
{
    QString text = statement;
    text.replace(QLatin1String("{rad}."), QLatin1String("rad."));
    return text.replace(placeholder(), QStringLiteral("\"\\1\"."));
}

Embedded::Embedded(const QString &folder, const std::map<QString, int> &upTo, bool withDay) : folder_(folder)
{
    // Has to come first: earlierOptions() points the server at these files, and both branches
    // below open it with them.
    copySchema(schema_.path(), upTo);
    if (withDay)
        write(dayRows());
    else
        server::Server::open(folder_, earlierOptions());
}

server::ServerOptions Embedded::earlierOptions() const
{
    server::ServerOptions options;
    options.loadDemoData = false;
    options.durable = false;
    options.schemaRoot = schema_.path();
    return options;
}

void Embedded::write(const QStringList &statements) const
{
    auto earlier = server::Server::open(folder_, earlierOptions());
    auto session = earlier->openSession();
    // One transaction for the whole list: the rows are committed together after the last
    // statement.
    session->beginTransaction();
    for (const QString &statement : statements)
        session->executeNative(QStringLiteral("RADIOLOGY"), forEmbedded(statement));
    session->commit();
}

std::shared_ptr<server::Server> Embedded::open(server::ServerOptions options) const
{
    options.loadDemoData = false;
    options.durable = false;
    // Overrides whatever the caller passed, even options taken from earlierOptions(), so that the
    // earlier schema files are not used for the upgrade.
    options.schemaRoot.clear();
    return server::Server::open(folder_, options);
}

Department::Department(const std::map<QString, int> &upTo, bool withDay)
{
    copySchema(schema_.path(), upTo);
    link_ = std::make_unique<server::pg::Link>(database_.settings());
    // The tables must exist before write() fills them.
    server::pg::applySchema(*link_, schema_.path());
    if (withDay) write(dayRows());
}

// After the statements, a block sets the sequence of each identity column outside the schema rad
// to the column's highest value: after a row numbered 12 the next one gets 13. An empty table has
// no highest value, and its sequence is left alone.
void Department::write(const QStringList &statements)
{
    link_->exec(QStringLiteral("BEGIN"));
    for (const QString &statement : statements)
        link_->exec(forPostgres(statement));
    // Rows written with their numbers: each numbering goes on after them.
    link_->exec(QStringLiteral(
        "DO $$ DECLARE r record; top bigint; BEGIN FOR r IN SELECT n.nspname, c.relname, a.attname "
        "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = "
        "c.relnamespace WHERE a.attidentity <> '' AND n.nspname <> 'rad' LOOP "
        "EXECUTE format('SELECT max(%I) FROM %I.%I', r.attname, r.nspname, r.relname) INTO top; "
        "IF top IS NOT NULL THEN PERFORM setval(pg_get_serial_sequence(format('%I.%I', r.nspname, "
        "r.relname), r.attname), top); END IF; END LOOP; END $$"));
    link_->exec(QStringLiteral("COMMIT"));
}

QString copyNewerRelease(const QString &to, const QString &database, const QString &step)
{
    std::map<QString, int> all;
    for (const auto &[name, version] : server::pg::programLevel())
        all[name] = int(version);
    copySchema(to, all);
    // One above the highest version of all the databases, not just the one that gets the step:
    // with BILLING at 690 and RADIOLOGY at 684, a RADIOLOGY step is numbered 691.
    int next = 0;
    for (const auto &[name, version] : all)
        next = std::max(next, version + 1);
    const QString name = QStringLiteral("%1/%2_newer_release.sql").arg(database).arg(next);
    QDir().mkpath(to + QLatin1Char('/') + database);
    QFile file(to + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(step.toUtf8());
    return name;
}

QString upgradeByNewerRelease(const QString &folder)
{
    QTemporaryDir newer;
    const QString step = copyNewerRelease(newer.path(), QStringLiteral("RADIOLOGY"),
                                          QStringLiteral("CREATE TABLE tbNewerRelease (n INTEGER);"));
    server::ServerOptions options;
    options.loadDemoData = false;
    options.durable = false;
    options.schemaRoot = newer.path();
    // Opening the folder is what upgrades it; the returned server is not kept.
    server::Server::open(folder, options);
    // "RADIOLOGY/781_newer_release.sql": the newer release is 781.
    const qlonglong needs = step.section(QLatin1Char('/'), 1).section(QLatin1Char('_'), 0, 0).toLongLong();
    qlonglong has = 0;
    for (const auto &[database, version] : server::pg::programLevel())
        has = std::max(has, version);
    // The one value for %2 fills both its places: the schema the folder now has and the radiology
    // release it needs.
    return QStringLiteral(
               "The database RADIOLOGY of the data folder %1 was upgraded by a newer release of the "
               "program (schema %2; this program knows up to %3). Nothing was changed. Start the "
               "newer release (radiology %2 or later; this workstation has radiology %4), or "
               "install it on this workstation.")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()))
        .arg(needs)
        .arg(server::pg::programLevel().at(QStringLiteral("RADIOLOGY")))
        .arg(has);
}

void asBeforeTheMoneyDomain(server::pg::Link &link)
{
    QFile file(QStringLiteral(":/server/pg/money.sql"));
    // An ASSERT leaves this function only, so the calling test runs on after a failure.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString back = QString::fromUtf8(file.readAll());
    // The upgrade's own steps run the other way: from the domain to the
    // plain type, nothing checked.
    const std::pair<const char *, const char *> turned[] = {
        {"a.atttypid = 'numeric'::regtype AND a.atttypmod = money_typmod",
         "a.atttypid = 'rad.money'::regtype"},
        {"TYPE rad.money", "TYPE numeric(19,4)"},
        {"WHERE %I NOT BETWEEN", "WHERE false AND %I NOT BETWEEN"},
    };
    for (const auto &[from, to] : turned) {
        // Stops before the transaction begins if the wording of money.sql no longer matches, so
        // the database is not left half turned back.
        ASSERT_TRUE(back.contains(QLatin1String(from))) << from;
        back.replace(QLatin1String(from), QLatin1String(to));
    }
    link.exec(QStringLiteral("BEGIN"));
    // SET LOCAL ends with the transaction, so the link's own search path is back after the commit.
    link.exec(QStringLiteral("SET LOCAL search_path TO \"RADIOLOGY\", rad, public"));
    link.execScript(back);
    // Works only once the script has turned the columns back: PostgreSQL refuses to drop a domain
    // that a column still uses.
    link.exec(QStringLiteral("DROP DOMAIN rad.money"));
    link.exec(QStringLiteral("DROP FUNCTION rad.money_overflow(numeric)"));
    link.exec(QStringLiteral(
        "UPDATE rad.rad_server SET value = 'an earlier release' WHERE name = 'program functions'"));
    link.exec(QStringLiteral("COMMIT"));
}

// Finds the indexes and statistics by the ending "namestart" in the catalogues, so no list of
// sections is kept here.
void asBeforeTheNameStarts(server::pg::Link &link)
{
    link.exec(QStringLiteral("BEGIN"));
    link.exec(QStringLiteral(
        "DO $$ DECLARE r record; BEGIN "
        "FOR r IN SELECT indexname FROM pg_indexes WHERE schemaname = 'RADIOLOGY' AND indexname LIKE "
        "'%namestart' LOOP EXECUTE format('DROP INDEX \"RADIOLOGY\".%I', r.indexname); END LOOP; "
        "FOR r IN SELECT stxname FROM pg_statistic_ext WHERE stxnamespace = '\"RADIOLOGY\"'::regnamespace "
        "AND stxname LIKE '%namestart' LOOP EXECUTE format('DROP STATISTICS \"RADIOLOGY\".%I', r.stxname); "
        "END LOOP; END $$"));
    link.exec(QStringLiteral(
        "UPDATE rad.rad_server SET value = 'an earlier release' WHERE name = 'program functions'"));
    link.exec(QStringLiteral("COMMIT"));
}

// Held through a shared pointer by the StepLines object and by each teller, so a teller still
// running on the upgrade's thread can outlive the object.
struct StepLines::Shared {
    mutable QMutex mutex;
    QStringList lines;
};

StepLines::StepLines() : shared_(std::make_shared<Shared>()) {}

std::function<void(const QString &)> StepLines::teller()
{
    return [shared = shared_](const QString &line) {
        QMutexLocker lock(&shared->mutex);
        // Drops a line only when it repeats the one just before it: A, A, B, A is kept as A, B, A.
        if (shared->lines.isEmpty() || shared->lines.back() != line) shared->lines << line;
    };
}

QStringList StepLines::all() const
{
    // Returns a copy made under the lock, so the caller can read it while more lines arrive.
    QMutexLocker lock(&shared_->mutex);
    return shared_->lines;
}

QString StepLines::waitFor(const QString &words, const std::function<bool()> &running) const
{
    QDeadlineTimer patience(testwait::HangGuard);
    for (;;) {
        // Asked before the lines are read, not after. A line told just before the upgrade ended is
        // then still found in the last look; the other order could miss it.
        const bool more = running() && !patience.hasExpired();
        for (const QString &line : all())
            if (line.contains(words)) return line;
        if (!more) return {};
        QThread::msleep(20);
    }
}

} // namespace lastrelease
