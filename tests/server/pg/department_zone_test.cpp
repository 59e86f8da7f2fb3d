// The department's day on the department server: every session of every
// workstation works in the time zone set on the department's database,
// whatever zone the server runs in (the test cluster's, UTC) and whatever
// the workstation's own zone (here New York), its environment (PGTZ,
// PGOPTIONS) or its role say, from its first statement and again after a
// lost connection. The server's clock, read by GETDATE() in a statement and
// by a procedure, is that zone's local time, at a moment a test fixes as at
// the server's own. A database without one works in the server's zone, as
// before. The zone is set by its name, once, and refused in words for a
// name the server does not know or while a workstation is connected.
#include "platform/database/database.h"
#include "server/connection/pg_connection.h"
#include "server/dialect/dialect.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"
#include "support/pg_test.h"
#include "support/workstation_zone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using platform::DbError;
using server::pg::Link;

// 19:14 UTC on 15 December 2026: 03:14 on the 16th in Manila, 14:14 on the
// 15th in New York.
const QDateTime Moment(QDate(2026, 12, 15), QTime(19, 14), QTimeZone::utc());

struct FixedClock {
    explicit FixedClock(const QDateTime &at)
    {
        server::dialect::setClock([at] { return at; });
    }
    ~FixedClock() { server::dialect::setClock({}); }
};

// A variable of the process's environment for a while (libpq reads PGTZ and
// PGOPTIONS as it connects).
struct Environment {
    Environment(const char *name, const QByteArray &value) : name(name), had(qEnvironmentVariableIsSet(name))
    {
        before = qgetenv(name);
        qputenv(name, value);
    }
    ~Environment()
    {
        if (had)
            qputenv(name, before);
        else
            qunsetenv(name);
    }
    const char *name;
    bool had;
    QByteArray before;
};

QString minutes(const QVariant &v)
{
    return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// What a workstation's session reads of the server's clock: GETDATE() in a
// statement, as the server writes it in a date's text, and as a procedure's
// clock stamps a log-in row.
QStringList clockReadOn(platform::Connection &db, const QString &employee)
{
    db.Execute(QStringLiteral("EXEC Radiology..SP_Radiology_UserLogin '0', '%1', 'zone', ''").arg(employee));
    return {minutes(db.Execute(QStringLiteral("SELECT GETDATE()")).Value(0)),
            db.Execute(QStringLiteral("SELECT CONVERT(varchar, GETDATE(), 101)")).Text(0),
            minutes(db.Execute(QStringLiteral("SELECT LogInDate FROM RADIOLOGY..tbRadiology_UserLogin WHERE "
                                              "EmployeeID = '%1'")
                                   .arg(employee))
                        .Value(0))};
}

QString storedZone(Link &link)
{
    const auto rows =
        link.exec(QStringLiteral("SELECT s FROM pg_db_role_setting r CROSS JOIN unnest(r.setconfig) s "
                                 "WHERE r.setdatabase = (SELECT oid FROM pg_database WHERE datname = "
                                 "current_database()) AND r.setrole = 0 AND s LIKE 'TimeZone=%'"));
    return rows.rows.empty() ? QString() : rows.rows.front().front().toString();
}

TEST(PgDepartmentZone, EverySessionWorksInTheDepartmentsZoneWhateverElseNamesAnother)
{
    const WorkstationZone newYork("America/New_York");
    pgtest::Database database(pgtest::Template::Schema, pgtest::Zone::None);
    {
        Link link(database.settings());
        ASSERT_TRUE(server::pg::setDepartmentZone(link, QStringLiteral("asia/manila")));
    }
    const QStringList inManila{"2026-12-16 03:14", "12/16/2026", "2026-12-16 03:14"};
    const struct {
        const char *what;
        const char *variable; // of the workstation's environment, with its value
        const char *value;
        const char *role; // the zone a setting of the role in the database names
    } cases[] = {
        {"a workstation naming nothing", nullptr, nullptr, nullptr},
        {"PGTZ naming the workstation's zone", "PGTZ", "America/New_York", nullptr},
        {"PGOPTIONS naming UTC", "PGOPTIONS", "-c TimeZone=UTC", nullptr},
        {"the role's setting in the database", nullptr, nullptr, "Europe/Paris"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Link admin(pgtest::clusterSettings());
        if (c.role)
            admin.exec(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET TimeZone TO '%2'")
                           .arg(server::pg::quotedIdentifier(database.name()), QLatin1String(c.role)));
        {
            std::optional<Environment> env;
            if (c.variable) env.emplace(c.variable, c.value);
            const FixedClock clock(Moment);
            Link link(database.settings());
            EXPECT_EQ(link.departmentZone(), QStringLiteral("Asia/Manila"));
            EXPECT_EQ(link.sessionZone(), QStringLiteral("Asia/Manila"));
            EXPECT_EQ(link.exec(QStringLiteral("SHOW TimeZone")).rows.front().front().toString(),
                      QStringLiteral("Asia/Manila"));
            server::PgConnection db(database.settings());
            db.Open();
            EXPECT_EQ(clockReadOn(db, QStringLiteral("Z%1").arg(++n)), inManila);
            // The connection ended under it: the link says so at most once
            // (a statement it sent on the dying connection) and connects
            // again, in the department's zone again.
            admin.exec(
                QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                               "$1 AND pid <> pg_backend_pid()"),
                {database.name()});
            const auto zoneNow = [&link] {
                return link.exec(QStringLiteral("SHOW TimeZone")).rows.front().front().toString();
            };
            QString again;
            try {
                again = zoneNow();
            } catch (const DbError &e) {
                EXPECT_EQ(e.Number(), platform::ErrConnectionLost) << e.Description().toStdString();
                again = zoneNow();
            }
            EXPECT_EQ(again, QStringLiteral("Asia/Manila"));
            EXPECT_EQ(link.sessionZone(), QStringLiteral("Asia/Manila"));
        }
        if (c.role)
            admin.exec(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 RESET TimeZone")
                           .arg(server::pg::quotedIdentifier(database.name())));
    }
    // The server's own clock, not fixed: Manila's time now.
    server::PgConnection db(database.settings());
    db.Open();
    const QDateTime manilaNow = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Manila"));
    const QDateTime read = db.Execute(QStringLiteral("SELECT GETDATE()")).Value(0).toDateTime();
    const QDateTime asManila(read.date(), read.time(), QTimeZone("Asia/Manila"));
    EXPECT_LT(std::abs(asManila.secsTo(manilaNow)), 120) << qPrintable(read.toString(Qt::ISODate));
}

// The server's clock is the program's to fix (for its tests) and no one
// else's: a clock setting the workstation's PGOPTIONS, the role or the
// database gives the session leaves GETDATE() the server's own time.
TEST(PgDepartmentZone, TheServersClockIsItsOwnWhateverClockTheSessionWasGiven)
{
    pgtest::Database database(pgtest::Template::Schema);
    const struct {
        const char *what;
        const char *options;  // the workstation's PGOPTIONS
        const char *database; // the database's setting
    } cases[] = {
        {"PGOPTIONS", "-c rad.clock=2001-01-01T00:00:00+00", nullptr},
        {"the database's setting", nullptr, "2001-01-01 00:00:00+00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Link admin(pgtest::clusterSettings());
        if (c.database)
            admin.exec(QStringLiteral("ALTER DATABASE %1 SET rad.clock = '%2'")
                           .arg(server::pg::quotedIdentifier(database.name()), QLatin1String(c.database)));
        std::optional<Environment> env;
        if (c.options) env.emplace("PGOPTIONS", c.options);
        server::PgConnection db(database.settings());
        db.Open();
        const QDateTime read = db.Execute(QStringLiteral("SELECT GETDATE()")).Value(0).toDateTime();
        // The database's zone is the test's own.
        const QDateTime asHere(read.date(), read.time(), QTimeZone::systemTimeZone());
        EXPECT_LT(std::abs(asHere.secsTo(QDateTime::currentDateTime())), 120)
            << qPrintable(read.toString(Qt::ISODate));
        if (c.database)
            admin.exec(QStringLiteral("ALTER DATABASE %1 RESET rad.clock")
                           .arg(server::pg::quotedIdentifier(database.name())));
    }
}

// The out-patients' registrations of the last 30 days count back from the
// department's clock, not from the workstation's: with the workstation in
// New York (14:14 on 15 December) and the department in Manila (03:14 on
// the 16th), a visit registered at 20:00 on 15 November, Manila's time, is
// older than 30 days and is not listed; one of 04:00 on the 16th is.
TEST(PgDepartmentZone, TheLastThirtyDaysCountFromTheDepartmentsClock)
{
    const WorkstationZone newYork("America/New_York");
    pgtest::Database database(pgtest::Template::Schema, pgtest::Zone::None);
    {
        Link link(database.settings());
        server::pg::setDepartmentZone(link, QStringLiteral("Asia/Manila"));
    }
    server::PgConnection db(database.settings());
    db.Open();
    db.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                              "('H1', 'SANTOS', 'Ana'), ('H2', 'SANTOS', 'Ben')"));
    db.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
                              "('000001OPD', 'H1', '11/15/2026 8:00 PM'), ('000002OPD', 'H2', "
                              "'11/16/2026 4:00 AM')"));
    const FixedClock clock(Moment);
    for (const char *list : {"RADIOLOGY..spGlobal_RegisteredOPD '1','0','SAN'",
                             "RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 4, 3, SAN"}) {
        QStringList listed;
        for (platform::Recordset rs = db.Execute(QString::fromLatin1(list)); !rs.Eof(); rs.MoveNext())
            listed << rs.Text(0).trimmed();
        EXPECT_EQ(listed, QStringList{QStringLiteral("000002OPD")}) << list;
    }
}

// A database without a zone of its own keeps working in the server's, as
// every department server did before it could be given one.
TEST(PgDepartmentZone, ADatabaseWithoutOneWorksInTheServersZone)
{
    const WorkstationZone newYork("America/New_York");
    pgtest::Database database(pgtest::Template::Schema, pgtest::Zone::None);
    Link link(database.settings());
    EXPECT_TRUE(link.departmentZone().isEmpty());
    const QString serverZone = link.exec(QStringLiteral("SHOW TimeZone")).rows.front().front().toString();
    EXPECT_EQ(link.sessionZone(), serverZone);
    const QDateTime there = Moment.toTimeZone(QTimeZone(serverZone.toUtf8()));
    const FixedClock clock(Moment);
    server::PgConnection db(database.settings());
    db.Open();
    EXPECT_EQ(clockReadOn(db, QStringLiteral("Z1")),
              (QStringList{there.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                           there.toString(QStringLiteral("MM/dd/yyyy")),
                           there.toString(QStringLiteral("yyyy-MM-dd HH:mm"))}));
}

TEST(PgDepartmentZone, TheZoneIsSetByItsNameAndNotUnderAConnectedWorkstation)
{
    pgtest::Database database(pgtest::Template::Schema, pgtest::Zone::None);
    Link link(database.settings());
    // A name in any letter case, kept as the server spells it; set once.
    EXPECT_TRUE(server::pg::setDepartmentZone(link, QStringLiteral("asia/manila")));
    EXPECT_EQ(storedZone(link), QStringLiteral("TimeZone=Asia/Manila"));
    EXPECT_FALSE(server::pg::setDepartmentZone(link, QStringLiteral("Asia/Manila")));
    // Offsets the server would read the other way round, and what it knows
    // by no name, are refused, naming what was given.
    for (const char *refused : {"UTC+8", "+08", "Nowhere/Else", "Manila"}) {
        SCOPED_TRACE(refused);
        try {
            server::pg::setDepartmentZone(link, QString::fromLatin1(refused));
            ADD_FAILURE() << "taken";
        } catch (const DbError &e) {
            EXPECT_TRUE(
                e.Description().contains(QStringLiteral("knows no time zone named \"%1\"").arg(refused)))
                << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QLatin1String("Nothing was changed.")))
                << e.Description().toStdString();
        }
        EXPECT_EQ(storedZone(link), QStringLiteral("TimeZone=Asia/Manila"));
    }
    // Changed while no workstation is connected: the next connection works
    // in the new zone.
    EXPECT_TRUE(server::pg::setDepartmentZone(link, QStringLiteral("America/New_York")));
    server::PgConnection workstation(database.settings());
    workstation.Open();
    {
        const FixedClock clock(Moment);
        EXPECT_EQ(minutes(workstation.Execute(QStringLiteral("SELECT GETDATE()")).Value(0)),
                  QStringLiteral("2026-12-15 14:14"));
    }
    // While it is connected, a change is refused: it would go on in New
    // York's day until it connected again.
    try {
        server::pg::setDepartmentZone(link, QStringLiteral("Asia/Manila"));
        ADD_FAILURE() << "changed under a connected workstation";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.Description().contains(QLatin1String("1 workstation of the program is connected")))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QLatin1String("America/New_York")))
            << e.Description().toStdString();
    }
    EXPECT_EQ(storedZone(link), QStringLiteral("TimeZone=America/New_York"));
}

// An upgrade of a database without a zone says, on its step line, that its
// day is the server's zone's and how to set the department's.
TEST(PgDepartmentZone, AnUpgradeOfADatabaseWithoutOneSaysSoAndHowToSetIt)
{
    pgtest::Database database(pgtest::Template::Schema, pgtest::Zone::None);
    Link link(database.settings());
    // An earlier release's functions: the upgrade installs the program's.
    link.exec(QStringLiteral("UPDATE rad.rad_server SET value = 'earlier' WHERE name = 'program functions'"));
    QStringList told;
    server::schema::UpgradeOptions options;
    options.tellStep = [&told](const QString &step) { told << step; };
    server::pg::applySchema(link, {}, options);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.front().contains(QLatin1String("has no time zone of its own: its day is that of the "
                                                    "server's zone, ")))
        << told.join('\n').toStdString();
    EXPECT_TRUE(told.front().contains(QLatin1String("risql --department and --time-zone")))
        << told.join('\n').toStdString();
    EXPECT_TRUE(told.back().startsWith(QLatin1String("Upgraded "))) << told.join('\n').toStdString();
}

} // namespace
