// Every report file that prints a person's name or a total has its row in
// printed_rows.txt beside this file, naming the tests that print an odd row
// through it (a name stored with the backtick the entry windows put for an
// apostrophe; a line cancelled, revoked or reversed since it was charged)
// and read its words back. The files are found by reading them, never from
// a list kept by hand:
// - a file that imports a family prints what the family prints, and the
//   family's row stands for it;
// - a file prints a name when a field or rich text of it reads a column or
//   formula named for a person (a patient, a doctor, a borrower, a user...);
// - it prints a total when an object sums or counts, or it keeps a running
//   total.
// A file without its row, a row whose kinds are not what its file prints,
// a row of no file, and a row naming a test that does not exist, prints no
// odd row or reads no words back each fail.
//
// The class it keeps: what a page says was charged or who it names is what
// the stored rows say, a cancelled line never counted and a stored
// backtick printed as the apostrophe it stands for.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace printed_rows {

const QString Reports = QStringLiteral("runtime/Reports");

// A column or formula named for a person, read by a field or rich text.
const QRegularExpression NameRead(
    QStringLiteral("\\{(?![?#])@?[\\w.]*(name|patient|doctor|physician|radiologist|borrow|returnedby|"
                   "consultant|nurse|tech|encoder|reader|resident|verifier|receivedby|issuer)[\\w.]*\\}"),
    QRegularExpression::CaseInsensitiveOption);
// A sum, a count or an average of the rows, or a running total read.
const QRegularExpression TotalRead(QStringLiteral("\\b(Sum|Count|Average)\\s*\\(|\\{#"));
// An object that prints an expression: what follows its lone "=".
const QRegularExpression PrintingObject(QStringLiteral("^\\s*(field|richtext)\\b.*?\\s=\\s(.*)$"));
const QRegularExpression RunningTotal(QStringLiteral("^\\s*running\\b"));
const QRegularExpression ImportsFamily(QStringLiteral("^import report\\s"),
                                       QRegularExpression::MultilineOption);

// What a report file's text prints: "name", "total", both, or nothing.
QString kindsOf(const QString &text)
{
    if (ImportsFamily.match(text).hasMatch()) return {};
    bool name = false, total = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch object = PrintingObject.match(line);
        if (object.hasMatch()) {
            name = name || NameRead.match(object.captured(2)).hasMatch();
            total = total || TotalRead.match(object.captured(2)).hasMatch();
        }
        total = total || RunningTotal.match(line).hasMatch();
    }
    QStringList kinds;
    if (name) kinds << QStringLiteral("name");
    if (total) kinds << QStringLiteral("total");
    return kinds.join(QStringLiteral(", "));
}

// A test prints an odd row when it makes or reads one (a backtick, a
// cancelled, revoked or reversed line, swfin's mark).
const QRegularExpression OddRow(QStringLiteral("`|backtick|cancel|revok|revers|swfin"),
                                QRegularExpression::CaseInsensitiveOption);
// It reads the words back when it reads the page it printed: PdfText,
// ReportText or a helper of its own named so, the report windows' texts, a
// PDF's words.
const QRegularExpression ReadsWords(
    QStringLiteral("\\w*Text\\s*\\(|\\bprinted\\s*\\(|\\b(PdfWords|ReadReports|readPdf)\\b|\\.text\\b"));

// The report files under runtime/Reports that print a name or a total, by
// their path there.
QMap<QString, QString> printingFiles()
{
    QMap<QString, QString> files;
    const QString root = sourcetree::Root() + QLatin1Char('/') + Reports + QLatin1Char('/');
    for (const QString &path :
         sourcetree::Files(Reports, {QStringLiteral("*.rpt"), QStringLiteral("*.RPT")})) {
        const QString kinds = kindsOf(sourcetree::Text(path));
        if (!kinds.isEmpty()) files.insert(path.mid(root.size()), kinds);
    }
    return files;
}

TEST(PrintedRowsInventory, EveryFileThatPrintsANameOrATotalNamesATestThatPrintsAnOddRowThroughIt)
{
    const QMap<QString, QString> files = printingFiles();
    ASSERT_GT(files.size(), 25) << "the report files were not found";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/printed_rows.txt"), 4);
    const QHash<QString, QString> tests = sourcetree::TestTexts();
    QStringList missing;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const std::string file = it.key().toStdString();
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | ") + it.value() + QStringLiteral(" | | ");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        EXPECT_EQ(row.how, it.value()) << file << ": the row's kinds are not what the file prints";
        EXPECT_FALSE(row.fourth.isEmpty()) << file << " does not say which odd rows its tests print";
        sourcetree::ExpectNamedTests(it.key(), row.tests, "prints an odd row through it");
        for (const QString &name : row.tests.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            if (!tests.contains(name)) continue;
            EXPECT_TRUE(OddRow.match(tests[name]).hasMatch())
                << file << ": the test " << name.toStdString() << " prints no odd row";
            EXPECT_TRUE(ReadsWords.match(tests[name]).hasMatch())
                << file << ": the test " << name.toStdString() << " reads no printed words back";
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "report files without their row in tests/structure/printed_rows.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(files.contains(it.key()))
            << "a row of no report file that prints a name or a total: " << it.key().toStdString();
}

// The finder itself, on texts no report file holds.
TEST(PrintedRowsInventory, TheFinderKnowsWhatAFilePrints)
{
    const struct {
        const char *text, *kinds;
    } cases[] = {
        {"section details height=5\n  field x=0 w=40 = {Patient}\n", "name"},
        {"section details height=5\n  field x=0 w=40 = {PatientName} & \" \" & {HospNum}\n", "name"},
        {"section details height=5\n  field = {@DoctorName}\n", "name"},
        {"section report-footer height=5\n  field x=0 w=40 format=currency = Sum({Amount})\n", "total"},
        {"running Balance sum = {Net}\nsection details height=5\n  field = {#Balance}\n", "total"},
        {"section report-footer height=5\n  field = \"Films out: \" & ToText(Count({LoanID}))\n", "total"},
        {"section details height=5\n  field = {Doctor}\nsection report-footer\n  field = Count({X})\n",
         "name, total"},
        // A name the program passes, a text, a code: no name of the rows.
        {"section report-header height=5\n  field = {?PATIENT}\n  text \"Patient:\"\n  field = {ItemID}\n",
         ""},
        {"report \"Borrowed\"\nparameter X text\nimport report families/FilmLoans.rpt\n", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kindsOf(QString::fromLatin1(c.text)).toStdString(), c.kinds) << c.text;
}

} // namespace printed_rows
