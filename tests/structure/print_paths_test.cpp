// Every print path of the program has its row in print_paths.txt beside this
// file: a function that sends a job to the workstation's printer (a report
// printed at once or from its report window, a page of the printer object,
// a result printed through the report component), what the user is told
// when the print service takes no job, and what is released or marked
// then; the tests that make a real print service's queue refuse the job
// where the window prints it; and those that print it on a printer with
// margins and find every word of the job inside what the printer prints. The paths are found by reading the
// sources, so a new one without its row fails here, as does a row left
// behind, or one naming a test that does not exist or refuses nothing.
//
// The class it keeps: whichever path a job takes, it reaches the printer
// through one of two places, the report document's print and the printer
// object, and each asks the print service what became of the job
// (platform::PrintJobWatch); no other place paints on a printer.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace print_paths {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

// The calls that send a job to a printer at once.
const QRegularExpression Prints(QStringLiteral(
    "\\b(PrintOut|EndDoc|PrintReport|OpenAndPrintReport|PrintResultPages|PrintResult|PrintResultSP|"
    "OpenMainReport)\\s*\\("));
// ModFunc::ShowReport(viewerFlag, caption, directPrint, ...) prints at once
// unless its third argument is false.
const QRegularExpression ShowsReport(QStringLiteral("\\bShowReport\\s*\\("));

// The third argument of the call whose "(" stands at `open` in `code`.
QString thirdArgument(const QString &code, qsizetype open)
{
    int depth = 0, argument = 0;
    QString text;
    for (qsizetype i = open + 1; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('{')) ++depth;
        if (c == QLatin1Char(')') || c == QLatin1Char('}')) {
            if (depth == 0) break;
            --depth;
        }
        if (c == QLatin1Char(',') && depth == 0) {
            if (++argument == 3) break;
            continue;
        }
        if (argument == 2) text += c;
    }
    return text.trimmed();
}

// "src/common/reports.cpp ModFunc::ShowReport" for every function of the
// program (the platform's print mechanism aside) that sends a job to a
// printer.
QStringList pathsInSources()
{
    QStringList paths;
    QStringList files = sourcetree::Files(QStringLiteral("src"), {QStringLiteral("*.cpp")});
    files << sourcetree::Files(QStringLiteral("components"), {QStringLiteral("*.cpp")});
    for (const QString &path : files) {
        const QString relative = path.mid(SourceRoot.size() + 1);
        if (relative.startsWith(QLatin1String("src/platform/"))) continue;
        for (const sourcetree::Function &f : sourcetree::QualifiedFunctions(path)) {
            bool prints = Prints.match(f.body).hasMatch();
            for (auto it = ShowsReport.globalMatch(f.body); !prints && it.hasNext();) {
                const auto m = it.next();
                prints = thirdArgument(f.body, m.capturedEnd() - 1) != QLatin1String("false");
            }
            if (prints) paths << relative + QLatin1Char(' ') + f.name;
        }
    }
    paths.removeDuplicates();
    return paths;
}

TEST(PrintPaths, EveryPrintPathIsListedWithTheTestsThatMakeTheQueueRefuseIt)
{
    const QStringList paths = pathsInSources();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/print_paths.txt"), 4);
    ASSERT_GT(paths.size(), 15) << "the print paths were not found in the sources";
    static const QHash<QString, QString> texts = sourcetree::TestTexts();
    QStringList missing;
    for (const QString &path : paths) {
        if (!rows.contains(path)) {
            missing << path + QStringLiteral(" | told: ...; released: ... | ");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[path];
        if (row.how.startsWith(QLatin1String("none: "))) {
            EXPECT_EQ(row.tests, QStringLiteral("-")) << path.toStdString();
            continue;
        }
        EXPECT_TRUE(row.how.startsWith(QLatin1String("told: ")) &&
                    row.how.contains(QLatin1String("released: ")))
            << path.toStdString()
            << ": \"told: <what the user reads>; released: <what is released or marked>\", "
            << "or \"none: <why>\", not " << row.how.toStdString();
        sourcetree::ExpectNamedTests(path, row.tests, "makes the queue refuse it");
        // Each test makes a queue of a real print service refuse the job.
        for (const QString &test : row.tests.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            EXPECT_TRUE(texts.value(test).contains(QLatin1String("RefuseJobs(")))
                << path.toStdString() << ": the test " << test.toStdString()
                << " makes no queue refuse a job";
        // And tests that print it on a printer with margins and read the job
        // back against what the printer prints.
        EXPECT_TRUE(row.fourth.startsWith(QLatin1String("margins: ")))
            << path.toStdString() << ": \"margins: <tests>\", not " << row.fourth.toStdString();
        const QString onMargins = row.fourth.mid(int(qstrlen("margins: ")));
        if (onMargins.startsWith(QLatin1String("none: "))) continue;
        sourcetree::ExpectNamedTests(path, onMargins, "prints it on a printer with margins");
        for (const QString &test : onMargins.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            EXPECT_TRUE(texts.value(test).contains(QLatin1String("printedsheet::Outside(")))
                << path.toStdString() << ": the test " << test.toStdString()
                << " reads no job back against the printable area";
    }
    EXPECT_TRUE(missing.isEmpty()) << "print paths without their row in tests/structure/print_paths.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(paths.contains(it.key())) << "a row of no print path: " << it.key().toStdString();
}

// The two places every job reaches a printer through ask the print service
// what became of it, and nothing else paints on a printer.
TEST(PrintPaths, EveryJobReachesThePrinterWhereThePrintServiceIsAsked)
{
    QMap<QString, QString> bodies;
    for (const QString &file : {QStringLiteral("src/platform/report/report_export.cpp"),
                                QStringLiteral("src/platform/printer/printer.cpp")})
        for (const sourcetree::Function &f :
             sourcetree::QualifiedFunctions(SourceRoot + QLatin1Char('/') + file))
            bodies.insert(f.name, f.body);
    const struct {
        const char *function, *asks;
    } places[] = {
        {"platform::ReportDocument::print", "PrintJobWatch"},
        {"platform::ReportDocument::print", "Taken()"},
        {"platform::PrinterObject::begin", "watch.emplace"},
        {"platform::PrinterObject::EndDoc", "Taken()"},
    };
    for (const auto &p : places)
        EXPECT_TRUE(bodies.value(QLatin1String(p.function)).contains(QLatin1String(p.asks)))
            << p.function << " does not ask the print service (" << p.asks << ")";

    // A painter begun on a printer: only in those two files.
    static const QRegularExpression paints(QStringLiteral("\\.begin\\s*\\(\\s*&\\s*\\w*[Pp]rinter\\s*\\)"));
    QStringList elsewhere;
    QStringList files = sourcetree::Files(QStringLiteral("src"), {QStringLiteral("*.cpp")});
    files << sourcetree::Files(QStringLiteral("components"), {QStringLiteral("*.cpp")});
    for (const QString &path : files) {
        const QString relative = path.mid(SourceRoot.size() + 1);
        if (relative == QLatin1String("src/platform/report/report_export.cpp") ||
            relative == QLatin1String("src/platform/printer/printer.cpp"))
            continue;
        if (paints.match(sourcetree::CodeOf(sourcetree::Text(path))).hasMatch()) elsewhere << relative;
    }
    EXPECT_TRUE(elsewhere.isEmpty()) << "a printer painted on outside the print mechanism: "
                                     << elsewhere.join(QStringLiteral(", ")).toStdString();
}

} // namespace print_paths
