// Every place of the program that writes a file or reaches something outside
// it (a PDF, a print or an export; a workbook; the settings store; a lock or
// a temporary file; a file read from the disk; mail; the fingerprint reader;
// speech; the dictionary's word list; a command or the desktop's handler;
// the department server's connection) has its row in outside_inventory.txt
// beside this file: what the user is told when that outside fails, what is
// then stored or marked, and the tests that make it fail there. The places
// are found by reading the sources, so a new place without its row fails
// here, as does a row left behind, a row whose kinds are not the place's,
// or a row naming a test that does not exist or makes nothing fail.
//
// The class it keeps: a file is written only through platform/files (beside
// under another name, every write, the flush and the close checked, renamed
// into place), so no place of the program opens a file for writing itself;
// a library that writes only to a path of its own (the workbook) writes in
// the temporary folder and the file is copied whole to its place.
//
// The embedded server's own files (server/) are not here: their writes go
// through its own checks (the whole-file check at start, the dying file
// system of the tests).

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <map>

// Named, so that a unity batch can hold it beside another check of the
// sources with helpers of the same names.
namespace outside_inventory {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

// What a place reaches, by the calls that reach it.
struct Kind {
    const char *name;
    const char *calls;
};
const Kind Kinds[] = {
    {"file", "\\bCheckedFile\\b|\\bWriteWholeFile\\s*\\(|\\bCopyWholeFile\\s*\\(|\\bQSaveFile\\b|"
             "QIODevice::(WriteOnly|ReadWrite|Append)\\b|\\bworkbook_new\\w*\\s*\\(|\\bQPdfWriter\\b|"
             "QFile::(remove|copy|rename|link)\\s*\\(|\\bmkpath\\s*\\(|(?<![\\w>])::(open|write|rename|"
             "unlink)\\s*\\(|"
             "\\bSaveToFile\\s*\\(|(\\.|->)SaveFile\\s*\\(\\s*\\*?\\w+\\s*,"},
    {"read", "QIODevice::ReadOnly\\b|\\bLoadFromFile\\s*\\(|(\\.|->)LoadFile\\s*\\("},
    {"print", "\\bEndDoc\\s*\\(|\\bPrintOut\\s*\\(|\\bPrintReport\\s*\\(|\\.begin\\s*\\(\\s*(&\\s*printer|"
              "target)\\s*\\)"},
    {"export", "(\\.|->)Export\\s*\\(\\s*(false|true)\\s*\\)|\\bExportToPdf\\s*\\(|\\bExportToSpreadsheet\\s*"
               "\\(|\\bExportReport\\s*\\("},
    {"settings", "\\b(GetSetting|GetSettingNumber|GetSettingBoolean|GetAllSettings|SaveSetting|SaveSettings|"
                 "DeleteSetting)\\s*\\(|\\bQSettings\\b"},
    {"lock", "\\bQLockFile\\b|\\bSingleInstance\\b"},
    {"temporary", "\\bQTemporaryDir\\b|\\bQTemporaryFile\\b"},
    {"mail", "\\bcurl_easy_perform\\s*\\(|(\\.|->)EMAIL\\s*\\("},
    {"fingerprint", "\\bfp_(device|context)_\\w+\\s*\\("},
    {"speech", "\\bSpeak\\s*\\("},
    {"dictionary", "\\bReadWordList\\s*\\("},
    {"command", "\\bQProcess\\b|\\bQDesktopServices\\b|\\bRunCommandFile\\s*\\("},
    {"server", "\\bPQconnect\\w*\\s*\\("},
};

// Opening a file for writing other than through platform/files.
const QRegularExpression RawWrite(
    QStringLiteral("\\bQSaveFile\\b|\\bfopen\\s*\\(|\\bofstream\\b|QPdfWriter\\s+\\w+\\s*\\(\\s*\\w+\\s*\\)|"
                   "\\bQFile\\b[^;]*;(?:(?!\\bQBuffer\\b).)*QIODevice::(WriteOnly|ReadWrite|Append)\\b"),
    QRegularExpression::DotMatchesEverythingOption);

// The ways a test makes the outside fail: one of them must be in each test
// a row names.
const QRegularExpression MakesFail(QStringLiteral(
    "\\bFullDisk\\b|/dev/full|SmtpBehaviour::|PasswordAsker|\\bplain\\b|UTF-16|QLockFile|"
    "SetPrinterFactory|SetAgentFileMissing|RADIOLOGY_SILENT|FingerprintNoReader|Unplug|ReaderError|"
    "SetDesktopOpener|SetSpeechOutput|SetFault|no such folder|\\b[Mm]issing\\b|File not found|No microphone|"
    "Cannot open the report|not exists|not a picture|no picture|Offer::NoTls|not writable|\\.kill\\s*\\(|"
    "RefuseJobs"));

// The source files whose places are listed, relative to the root.
QStringList sourceFiles()
{
    QStringList files;
    for (const char *folder : {"src", "components"})
        for (const QString &path : sourcetree::Files(QString::fromLatin1(folder), {QStringLiteral("*.cpp")}))
            files << path.mid(SourceRoot.size() + 1);
    files << QStringLiteral("server/pg/link.cpp");
    return files;
}

struct Place {
    QStringList kinds;
    bool rawWrite = false;
    bool workbookCopied = true;
};

// "src/platform/printer/printer.cpp platform::PrinterObject::EndDoc" for every
// function that reaches outside, with the kinds it reaches.
QMap<QString, Place> placesInSources()
{
    std::vector<QRegularExpression> kinds;
    for (const Kind &k : Kinds)
        kinds.emplace_back(QString::fromLatin1(k.calls));
    static const QRegularExpression workbook(QStringLiteral("\\bworkbook_new\\w*\\s*\\("));
    static const QRegularExpression buffered(QStringLiteral("QIODevice::(WriteOnly|ReadOnly|ReadWrite)\\b"));
    QMap<QString, Place> places;
    for (const QString &file : sourceFiles()) {
        for (const sourcetree::Function &f :
             sourcetree::QualifiedFunctions(SourceRoot + QLatin1Char('/') + file)) {
            // A buffer in memory opened for writing or reading is no file.
            QString body = f.body;
            if (body.contains(QLatin1String("QBuffer"))) body.remove(buffered);
            Place place;
            for (size_t k = 0; k < kinds.size(); ++k)
                if (kinds[k].match(body).hasMatch()) place.kinds << QString::fromLatin1(Kinds[k].name);
            if (place.kinds.isEmpty()) continue;
            place.rawWrite = RawWrite.match(f.body).hasMatch();
            place.workbookCopied =
                !workbook.match(f.body).hasMatch() || f.body.contains(QLatin1String("CopyWholeFile"));
            const QString key = file + QLatin1Char(' ') + f.name;
            // Two definitions of one name in a file (overloads) are one place.
            if (places.contains(key)) {
                Place &both = places[key];
                for (const QString &k : place.kinds)
                    if (!both.kinds.contains(k)) both.kinds << k;
                both.rawWrite = both.rawWrite || place.rawWrite;
                both.workbookCopied = both.workbookCopied && place.workbookCopied;
                continue;
            }
            places.insert(key, place);
        }
    }
    for (Place &p : places) {
        QStringList ordered;
        for (const Kind &k : Kinds)
            if (p.kinds.contains(QString::fromLatin1(k.name))) ordered << QString::fromLatin1(k.name);
        p.kinds = ordered;
    }
    return places;
}

struct Row {
    QStringList kinds;
    QString how;
    QStringList tests;
};

QMap<QString, Row> inventory()
{
    QMap<QString, Row> rows;
    const QString text =
        sourcetree::Text(SourceRoot + QStringLiteral("/tests/structure/outside_inventory.txt"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cells = line.split(QStringLiteral(" | "));
        EXPECT_EQ(cells.size(), 4) << "a row of four cells: " << line.toStdString();
        if (cells.size() != 4) continue;
        EXPECT_FALSE(rows.contains(cells[0].trimmed())) << "two rows of " << cells[0].toStdString();
        rows.insert(cells[0].trimmed(),
                    {cells[1].trimmed().split(QStringLiteral(", "), Qt::SkipEmptyParts), cells[2].trimmed(),
                     cells[3].trimmed().split(QStringLiteral(", "), Qt::SkipEmptyParts)});
    }
    return rows;
}

TEST(OutsideInventory, EveryPlaceThatReachesOutsideSaysHowItsFailureIsToldAndNamesATestThatMakesItFail)
{
    const QMap<QString, Place> places = placesInSources();
    const QMap<QString, Row> rows = inventory();
    ASSERT_GT(places.size(), 60) << "the places were not found in the sources";
    const QHash<QString, QString> tests = sourcetree::TestTexts();
    QStringList missing;
    for (auto it = places.begin(); it != places.end(); ++it) {
        const std::string place = it.key().toStdString();
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | ") + it->kinds.join(QStringLiteral(", ")) +
                           QStringLiteral(" | | ");
            continue;
        }
        const Row &row = rows[it.key()];
        EXPECT_EQ(row.kinds, it->kinds) << place << ": the row's kinds are not what the place reaches";
        EXPECT_FALSE(row.how.isEmpty()) << place << " does not say how its failure is told";
        EXPECT_FALSE(row.tests.isEmpty()) << place << " names no test that makes it fail";
        for (const QString &name : row.tests) {
            if (!tests.contains(name)) {
                ADD_FAILURE() << place << " names no test " << name.toStdString();
                continue;
            }
            EXPECT_TRUE(MakesFail.match(tests[name]).hasMatch())
                << place << ": the test " << name.toStdString() << " makes nothing outside fail";
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "places without their row in tests/structure/outside_inventory.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(places.contains(it.key())) << "a row of no place: " << it.key().toStdString();
}

TEST(OutsideInventory, AFileIsWrittenOnlyThroughTheCheckedWayOfWritingOne)
{
    const QMap<QString, Place> places = placesInSources();
    for (auto it = places.begin(); it != places.end(); ++it) {
        if (it.key().startsWith(QLatin1String("src/platform/files/"))) continue;
        EXPECT_FALSE(it->rawWrite) << it.key().toStdString()
                                   << " opens a file for writing itself: write it through platform/files "
                                      "(CheckedFile, WriteWholeFile), which checks every write and the close";
        EXPECT_TRUE(it->workbookCopied) << it.key().toStdString()
                                        << " makes a workbook where it is to be: make it in the temporary "
                                           "folder and copy it whole to its place (CopyWholeFile)";
    }
}

// The finder itself, on a text no source holds.
TEST(OutsideInventory, TheFinderKnowsARawWriteFromACheckedOne)
{
    const struct {
        const char *code;
        bool raw;
    } cases[] = {
        {"QFile f(path); f.open(QIODevice::WriteOnly); f.write(x);", true},
        {"QSaveFile f(path);", true},
        {"QPdfWriter writer(path);", true},
        {"QPdfWriter writer(&file);", false},
        {"QBuffer b; b.open(QIODevice::WriteOnly);", false},
        {"platform::WriteWholeFile(path, bytes);", false},
        {"QFile f(path); f.open(QIODevice::ReadOnly);", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RawWrite.match(QString::fromLatin1(c.code)).hasMatch(), c.raw) << c.code;
}

} // namespace outside_inventory
