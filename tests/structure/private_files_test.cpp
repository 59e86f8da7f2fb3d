// Every place of the program that makes a file or a folder has its row in
// private_files.txt beside this file: whether what it keeps holds a secret
// (a password) or a patient's data, and if so who may read it (its rights,
// whatever the umask) and the tests that show it. A secret or a patient's
// file the program keeps of its own accord is readable by its user alone; a
// file the user exports, prints to or saves on purpose ("exported") keeps
// the umask. The places are found by reading the
// sources for the calls that make files and folders, so a new one without
// its row fails here, as does a row left behind, a secret or a patient's
// row that names no rights or no test, or a row naming a test that does not
// exist.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace private_files {

// A file or folder made: through platform/files, by Qt, by the system, by
// SQLite asked to create, or a report exported to a file.
const QRegularExpression Makes(QStringLiteral(
    "\\bCheckedFile\\b|\\bWriteWholeFile\\s*\\(|\\bCopyWholeFile\\s*\\(|\\bMakePrivateFolder\\s*\\(|"
    "\\bQSaveFile\\b|\\bQTemporaryDir\\b|\\bQTemporaryFile\\b|\\bQLockFile\\b|\\bmkpath\\s*\\(|"
    "(?<![\\w>.])::mkdir\\s*\\(|\\bO_CREAT\\b|\\bSQLITE_OPEN_CREATE\\b|\\bDiskFileName\\s*=[^=]|"
    "QIODevice::(WriteOnly|Append|ReadWrite)\\b"));

// "src/common/result_email.cpp ModFunc::SendPatientResult" for every
// function that makes a file or a folder.
QStringList placesInSources()
{
    QStringList places;
    for (const char *folder : {"src", "components", "tools", "server"})
        for (const QString &path :
             sourcetree::Files(QString::fromLatin1(folder), {QStringLiteral("*.cpp")})) {
            const QString relative = path.mid(sourcetree::Root().size() + 1);
            for (const sourcetree::Function &f : sourcetree::QualifiedFunctions(path)) {
                // A buffer in memory opened for writing is no file.
                QString body = f.body;
                if (body.contains(QLatin1String("QBuffer")))
                    body.remove(QRegularExpression(QStringLiteral("QIODevice::(WriteOnly|ReadWrite)\\b")));
                const QString place = relative + QLatin1Char(' ') + f.name;
                if (Makes.match(body).hasMatch() && !places.contains(place)) places << place;
            }
        }
    return places;
}

TEST(PrivateFiles, EverySecretAndPatientsFileTheProgramWritesIsReadableByItsUserAlone)
{
    const QStringList found = placesInSources();
    ASSERT_GE(found.size(), 10) << "the places were not found in the sources";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/private_files.txt"));
    static const QRegularExpression rights(QStringLiteral("\\b0[0-7]00\\b"));
    QStringList missing;
    for (const QString &place : found) {
        if (!rows.contains(place)) {
            missing << place + QStringLiteral(" | neither: | -");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[place];
        const std::string where = place.toStdString();
        const bool kept =
            row.how.startsWith(QLatin1String("secret: ")) || row.how.startsWith(QLatin1String("patient: "));
        const bool exported = row.how.startsWith(QLatin1String("exported: "));
        EXPECT_TRUE(kept || exported || row.how.startsWith(QLatin1String("neither: ")))
            << where << ": \"secret: ...\", \"patient: ...\", \"exported: ...\" or \"neither: <what it "
            << "holds>\", not " << row.how.toStdString();
        if (kept) {
            EXPECT_TRUE(rights.match(row.how).hasMatch())
                << where << " keeps a secret or a patient's data: say its rights (0600, 0700)";
        }
        if (kept || exported) sourcetree::ExpectNamedTests(place, row.tests, "shows who may read it");
    }
    EXPECT_TRUE(missing.isEmpty()) << "places without their row in tests/structure/private_files.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no place: " << it.key().toStdString();
}

} // namespace private_files
