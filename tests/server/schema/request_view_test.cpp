// The request view is written once, as a template with one arm per section
// (server/schema/templates/request_view.sql), and a schema file that makes
// it anew names the template. The schema files already applied in the
// departments' folders and databases keep writing it out as they did: the
// template gives the latest of them word for word, so a step naming it
// changes nothing on either server.
#include "support/qt_print.h"
#include "support/server_fixture.h"

#include "common/section_catalog.h"
#include "platform/database/database.h"
#include "server/dialect/catalogue.h"
#include "server/engine/server.h"
#include "server/pg/ddl.h"
#include "server/schema/templates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString ViewStart = QStringLiteral("CREATE VIEW tbRadiologyRequests");

// The statement that makes the view in a text: from its CREATE VIEW to the
// semicolon that ends it; empty when the text makes none.
QString viewStatement(const QString &text)
{
    const qsizetype at = text.indexOf(ViewStart, 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    const qsizetype end = text.indexOf(QLatin1Char(';'), at);
    return text.mid(at, end < 0 ? -1 : end - at);
}

// The text with every run of blanks one blank, and none beside a comma or a
// parenthesis or at either end.
QString blanksAside(QString text)
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    static const QRegularExpression beside(QStringLiteral(" ?([,()]) ?"));
    return text.replace(runs, QStringLiteral(" ")).replace(beside, QStringLiteral("\\1")).trimmed();
}

QString readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

struct WrittenOut {
    QString file;
    QString statement;
};

// The last RADIOLOGY schema file that writes the view out itself, and its
// statement.
WrittenOut latestWrittenOut()
{
    QStringList files =
        QDir(QStringLiteral(":/server/schema/RADIOLOGY")).entryList({QStringLiteral("*.sql")});
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char('_'), 0, 0).toInt() < b.section(QLatin1Char('_'), 0, 0).toInt();
    });
    WrittenOut latest;
    for (const QString &file : files) {
        const QString statement = viewStatement(readAll(QStringLiteral(":/server/schema/RADIOLOGY/") + file));
        if (!statement.isEmpty()) latest = {file, statement};
    }
    return latest;
}

QString generatedStatement()
{
    return viewStatement(QString::fromUtf8(server::schema::InstantiateTemplates(
        "DROP VIEW tbRadiologyRequests;\n-- @template request_view\n", QStringLiteral(":/server/schema"),
        QStringLiteral("RADIOLOGY/900_request_view.sql"))));
}

TEST(RequestViewTemplate, GivesTheLatestWrittenOutViewWordForWord)
{
    const WrittenOut latest = latestWrittenOut();
    ASSERT_FALSE(latest.statement.isEmpty()) << "no schema file writes the view out";
    EXPECT_EQ(blanksAside(generatedStatement()), blanksAside(latest.statement))
        << "against " << latest.file.toStdString();
}

// The files that wrote the view out before it was a template stay as they
// were applied; any other file makes it by naming the template.
TEST(RequestViewTemplate, OnlyTheFilesAppliedBeforeItWriteTheViewOut)
{
    QStringList writing;
    for (const QString &file : QDir(QStringLiteral(":/server/schema/RADIOLOGY"))
                                   .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (!viewStatement(readAll(QStringLiteral(":/server/schema/RADIOLOGY/") + file)).isEmpty())
            writing << file;
    EXPECT_EQ(writing, QStringList({"001_core.sql", "182_search_indexes.sql", "190_worklist.sql",
                                    "605_current_files.sql", "670_request_patient_name.sql",
                                    "797_requests_without_result.sql", "813_request_result_status.sql",
                                    "816_request_reader.sql"}))
        << "a schema file that makes the request view anew names its template: -- @template request_view";
}

TEST(RequestViewTemplate, HasOneArmForEachSectionOfTheCatalog)
{
    const QString statement = generatedStatement();
    const std::vector<QString> arms = server::dialect::Catalogue::unionAllParts(
        statement.mid(statement.indexOf(QLatin1String(" AS\n")) + 4));
    static const QRegularExpression form(QStringLiteral("'(\\w+)' AS SectionForm"));
    static const QRegularExpression tables(
        QStringLiteral("FROM (\\w+) q LEFT JOIN (\\w+) r ON r.RequestNum = q.RequestNum$"));
    QStringList found;
    for (const QString &arm : arms) {
        const QRegularExpressionMatch f = form.match(arm);
        const QRegularExpressionMatch t = tables.match(arm);
        EXPECT_TRUE(f.hasMatch() && t.hasMatch()) << arm.toStdString();
        found << QStringList{f.captured(1), t.captured(1), t.captured(2)}.join(QLatin1Char(' '));
    }
    QStringList expected;
    for (const common::SectionKind &kind : common::SectionCatalog())
        expected << QStringList{kind.Form, kind.RequestTable, kind.ResultTable}.join(QLatin1Char(' '));
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
}

// A new schema file making the view anew by the template: the embedded
// server stores the view as the last file that wrote it out made it, and the
// department server's DDL of it is that file's.
TEST(RequestViewTemplate, AStepNamingItMakesTheSameViewOnBothServers)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    servertest::copySchemaFilesUpTo(schema, 99999);
    const int next = server::pg::highestSchemaFile(QStringLiteral("RADIOLOGY"), schema) + 1;
    const QString newFile = QStringLiteral("RADIOLOGY/%1_request_view.sql").arg(next);
    servertest::writeFiles(schema, {{newFile, QStringLiteral("DROP VIEW tbRadiologyRequests;\n"
                                                             "-- @template request_view\n")}});
    const WrittenOut latest = latestWrittenOut();

    QString convertedLatest, convertedNew;
    for (const server::pg::ConvertedFile &file :
         server::pg::convertedSchema(QStringLiteral("RADIOLOGY"), schema)) {
        if (file.name == QStringLiteral("RADIOLOGY/") + latest.file) convertedLatest = file.sql;
        if (file.name == newFile) convertedNew = file.sql;
    }
    ASSERT_FALSE(convertedNew.isEmpty());
    static const QRegularExpression createView(QStringLiteral("CREATE VIEW [^;]*"));
    ASSERT_TRUE(createView.match(convertedLatest).hasMatch()) << latest.file.toStdString();
    EXPECT_EQ(blanksAside(createView.match(convertedNew).captured()),
              blanksAside(createView.match(convertedLatest).captured()));

    auto srv = server::Server::open(dir.path() + QStringLiteral("/data"), servertest::testOptions(schema));
    EXPECT_EQ(srv->schemaVersion(QStringLiteral("RADIOLOGY")), next);
    auto stmt = srv->openSession()->prepareNative(
        QStringLiteral("SELECT sql FROM RADIOLOGY.sqlite_master WHERE name = 'tbRadiologyRequests'"),
        {QStringLiteral("RADIOLOGY")});
    ASSERT_TRUE(stmt->step());
    EXPECT_EQ(blanksAside(stmt->value(0).toString()), blanksAside(latest.statement));
}

TEST(RequestViewTemplate, ABlockLeftOpenOrNeverOpenedIsRefusedNamingTheLine)
{
    const struct {
        const char *name;
        const char *templateText;
        const char *said;
    } cases[] = {
        {"left open", "SELECT 1\n-- @each section UNION ALL\nSELECT '{Form}'\n",
         "line 2: template arms begins a block it does not end"},
        {"never opened", "SELECT 1\n-- @end\n", "line 2: template arms ends a block it did not begin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        servertest::writeFiles(dir.path(),
                               {{QStringLiteral("templates/arms.sql"), QString::fromUtf8(c.templateText)}});
        try {
            server::schema::InstantiateTemplates("CREATE TABLE t (x INTEGER);\n-- @template arms\n",
                                                 dir.path(), QStringLiteral("001_base.sql"));
            ADD_FAILURE() << "instantiated";
        } catch (const platform::DbError &e) {
            EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.said))) << e.Description().toStdString();
        }
    }
}

} // namespace
