// Every place that reads a clock has its row in clock_reads.txt beside this
// file. The server's clock is the department's one clock: GETDATE() and its
// kin in the program's T-SQL and in the procedures (a procedure's clock,
// ctx.now()), the department server's own functions and defaults
// (rad.getdate(), transaction_timestamp()) and the session's read of it;
// its row says the zone it is read in, the department's on either server
// (the embedded server's clock is the workstation's, in the workstation's
// zone; the department server's is read in the zone set on its database,
// server/pg/link.h), or another where that is meant (a row stamped in UTC).
// The workstation's clock is read only where the system asks for it: its
// row says why. The places are found by reading the sources, so a new
// place without its row fails here, as does a row of no place, a row
// whose clock is not the place's, or a row of the server's clock naming a
// test that does not exist.
//
// The demo department's SQL files (server/demo) are not here: they date its
// rows from the day the demo is built, on the embedded server that builds
// it, whose loader is listed.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

// Named, so that a unity batch can hold it beside another check of the
// sources with helpers of the same names.
namespace clock_reads {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

// The server's clock in the program's code: GETDATE() and its kin in the
// T-SQL it sends, the department server's clock functions, and a
// procedure's or session's clock.
const QRegularExpression ServerClock(QStringLiteral(
    "(?i:(?<![.>])\\b(getdate|sysdatetime|getutcdate|transaction_timestamp|statement_timestamp|"
    "clock_timestamp)\\s*\\(|\\brad\\.getdate\\s*\\()|\\bCURRENT_TIMESTAMP\\b|"
    "(?:->|\\.)now\\s*\\(\\s*\\)"));
// The workstation's clock: the C++ library's, Qt's, and the program's own
// (the language's Now, Date, Time and Timer; the dialect's, which is the
// embedded server's).
const QRegularExpression WorkstationClock(
    QStringLiteral("\\bQDateTime::currentDateTime(Utc)?\\s*\\(|\\bQDate::currentDate\\s*\\(|"
                   "\\bQTime::currentTime\\s*\\(|\\bcurrentM?SecsSinceEpoch\\s*\\(|\\bClockNow\\s*\\(|"
                   "\\bvb::(Now|Date|Time|Timer)\\s*\\(|\\bdialect::now\\s*\\(|\\bsystem_clock\\b|"
                   "(?<![\\w:.>])time\\s*\\(\\s*(nullptr|NULL|0)\\s*\\)"));
// The server's clock in the department server's SQL and the schema files.
const QRegularExpression SqlClock(
    QStringLiteral("\\b(getdate|transaction_timestamp|statement_timestamp|clock_timestamp|now|"
                   "timeofday)\\s*\\(|\\b(current_timestamp|current_date|current_time|localtimestamp|"
                   "localtime)\\b"),
    QRegularExpression::CaseInsensitiveOption);

// What a place reads: "server", "workstation" or "server and workstation".
QString readsOf(bool server, bool workstation)
{
    if (server && workstation) return QStringLiteral("server and workstation");
    return server ? QStringLiteral("server") : QStringLiteral("workstation");
}

// The clock reads of the code outside every function's body: `rest` is the
// file's code with the bodies taken out. A constant's first value (a
// statement's text kept at namespace level) is its place, named after the
// constant; a definition's or a declaration's own name (a function named
// getDate) reads nothing; any other read (a constructor's initializers) has
// no place, and its text is named in `outside`.
void readsOutsideFunctions(const QString &file, const QString &rest,
                           QMap<QString, std::pair<bool, bool>> &found, QStringList &outside)
{
    // A line holding only a type before the name: a definition's or a
    // declaration's head, no call and no text.
    static const QRegularExpression head(QStringLiteral("(^|\\n)[\\w:<>,&* ]*[\\w>&*] +$"));
    static const QRegularExpression constant(
        QStringLiteral("^(?:static\\s+|inline\\s+)*const\\s+(?:QString|char\\s*\\*\\s*const|char)\\s+(\\w+)(?"
                       ":\\[\\])?\\s*="),
        QRegularExpression::MultilineOption);
    for (const QRegularExpression *clock : {&ServerClock, &WorkstationClock}) {
        for (auto it = clock->globalMatch(rest); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString before = rest.left(m.capturedStart());
            if (head.match(before).hasMatch()) continue;
            QString name;
            for (auto c = constant.globalMatch(before); c.hasNext();)
                name = c.next().captured(1);
            if (name.isEmpty()) {
                outside << file + QStringLiteral(": ") + m.captured(0);
                continue;
            }
            auto &both = found[file + QLatin1Char(' ') + name];
            (clock == &ServerClock ? both.first : both.second) = true;
        }
    }
}

// "<file> <function>" of every C++ function that reads a clock, with what it
// reads (overloads of one name in a file are one place), and of every
// constant whose first value does.
void cppPlaces(QMap<QString, QString> &places, QStringList &outside)
{
    QStringList files;
    for (const char *folder : {"src", "server", "components", "tools"})
        files << sourcetree::Files(QString::fromLatin1(folder),
                                   {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    for (const QString &path : files) {
        const QString file = path.mid(SourceRoot.size() + 1);
        const QString code = sourcetree::CodeOf(sourcetree::Text(path), sourcetree::Literal::Keep);
        QMap<QString, std::pair<bool, bool>> found;
        QString rest = code;
        for (const sourcetree::Function &f : sourcetree::QualifiedFunctionsIn(code)) {
            if (const qsizetype at = rest.indexOf(f.body); at >= 0) rest.remove(at, f.body.size());
            const bool server = ServerClock.match(f.body).hasMatch();
            const bool workstation = WorkstationClock.match(f.body).hasMatch();
            if (!server && !workstation) continue;
            auto &both = found[file + QLatin1Char(' ') + f.name];
            both.first = both.first || server;
            both.second = both.second || workstation;
        }
        readsOutsideFunctions(file, rest, found, outside);
        for (auto it = found.begin(); it != found.end(); ++it)
            places.insert(it.key(), readsOf(it->first, it->second));
    }
}

// "<file> <object>" of every function, table or view of the SQL files that
// reads the server's clock: the department server's own SQL and the schema
// files (a column's default).
void sqlPlaces(QMap<QString, QString> &places)
{
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    static const QRegularExpression created(
        QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:FUNCTION|TABLE|VIEW|TRIGGER|PROCEDURE)\\s+"
                       "(?:IF\\s+NOT\\s+EXISTS\\s+)?([\\w.\"]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList files = sourcetree::Files(QStringLiteral("server/pg"), {QStringLiteral("*.sql")});
    files << sourcetree::Files(QStringLiteral("server/schema"), {QStringLiteral("*.sql")});
    for (const QString &path : files) {
        const QString file = path.mid(SourceRoot.size() + 1);
        QString text = sourcetree::Text(path);
        text.remove(comment);
        // Each object from its CREATE to the next one.
        QList<QRegularExpressionMatch> objects;
        for (auto it = created.globalMatch(text); it.hasNext();)
            objects << it.next();
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const qsizetype end = i + 1 < objects.size() ? objects[i + 1].capturedStart() : text.size();
            const QString body = text.mid(objects[i].capturedStart(), end - objects[i].capturedStart());
            if (SqlClock.match(body).hasMatch())
                places.insert(file + QLatin1Char(' ') + objects[i].captured(1).remove(QLatin1Char('"')),
                              QStringLiteral("server"));
        }
    }
}

QMap<QString, QString> placesInSources(QStringList &outside)
{
    QMap<QString, QString> places;
    cppPlaces(places, outside);
    sqlPlaces(places);
    return places;
}

TEST(ClockReads, EveryReadOfAClockSaysItsZoneOrWhyItIsTheWorkstations)
{
    QStringList outside;
    const QMap<QString, QString> places = placesInSources(outside);
    EXPECT_TRUE(outside.isEmpty())
        << "a clock read outside any function's body or constant, which no row can "
           "name: move it into a function\n"
        << outside.join(QLatin1Char('\n')).toStdString();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/clock_reads.txt"));
    ASSERT_GT(places.size(), 60) << "the clocks' reads were not found in the sources";
    QStringList missing;
    for (auto it = places.begin(); it != places.end(); ++it) {
        const std::string place = it.key().toStdString();
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | ") + it.value() + QStringLiteral(": | ");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        const QString reads = row.how.section(QLatin1Char(':'), 0, 0);
        const QString why = row.how.section(QLatin1Char(':'), 1).trimmed();
        EXPECT_EQ(reads, it.value()) << place << ": the row's clock is not the one the place reads";
        EXPECT_FALSE(why.isEmpty()) << place << " says neither the zone it reads in nor why";
        // The server's clock is read in the department's zone, or its row
        // says which other zone and why.
        if (it.value().startsWith(QLatin1String("server"))) {
            EXPECT_TRUE(why.startsWith(QLatin1String("in the department's zone")) ||
                        why.startsWith(QLatin1String("in UTC, ")))
                << place << ": \"in the department's zone ...\" or \"in UTC, <why>\", not "
                << why.toStdString();
        }
        if (it.value().startsWith(QLatin1String("server")) || row.tests != QLatin1String("-"))
            sourcetree::ExpectNamedTests(it.key(), row.tests, "shows it");
    }
    EXPECT_TRUE(missing.isEmpty()) << "clock reads without their row in tests/structure/clock_reads.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(places.contains(it.key())) << "a row of no clock read: " << it.key().toStdString();
}

// The finder itself, on texts no source holds.
TEST(ClockReads, TheFinderTellsTheServersClockFromTheWorkstations)
{
    const struct {
        const char *code;
        bool server, workstation;
    } cases[] = {
        {"Open(\"SELECT getdate() as Time\");", true, false},
        {"\"... WHERE d >= DATEADD(day, -1, GETDATE ())\"", true, false},
        {"\"INSERT ... VALUES (CURRENT_TIMESTAMP)\"", true, false},
        {"const QDate today = ctx.now().date();", true, false},
        {"session_.link().exec(\"SELECT rad.getdate()\");", true, false},
        {"const QDate today = QDate::currentDate();", false, true},
        {"platform::vb::Format(platform::vb::Now());", false, true},
        {"ClockNow().date()", false, true},
        {"dialect::now().addDays(-30)", false, true},
        {"std::chrono::steady_clock::now()", false, false},
        {"when.date().getDate(&year, &month, &day);", false, false},
        {"StoredProcs::GetServerDate()", false, false},
        {"\"current_date current_timestamp\"", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ServerClock.match(QString::fromLatin1(c.code)).hasMatch(), c.server) << c.code;
        EXPECT_EQ(WorkstationClock.match(QString::fromLatin1(c.code)).hasMatch(), c.workstation) << c.code;
    }
}

} // namespace clock_reads
