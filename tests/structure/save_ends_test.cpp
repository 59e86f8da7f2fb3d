// Every save (a function of the program that opens a transaction and
// commits it) has its row in save_ends.txt beside this file: how the window
// learns the save's end when the answer to its COMMIT is lost, and the
// tests that cut such a commit. A save that writes results, money, films or
// requests writes its mark in its transaction (common::SaveMark, or the
// request saves' token), so that a second Save never stores it twice; a
// save that writes none of these says why it needs none. The saves are
// found by reading the sources, so a new save without its row fails here,
// as does a row left behind, a "mark" row whose file writes no mark, or a
// row naming a test that does not exist.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace save_ends {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

using sourcetree::Files;
using sourcetree::Text;

// "src/results/frmresultentry_save.cpp frmResultEntry::trySave" for every
// function that opens a transaction (a platform::Transaction made, the
// request saves' WriteInOneTransaction, a BeginTrans). A definition starts
// at the line's first column, as the formatter leaves every one.
QMap<QString, QString> savesInSources()
{
    static const QRegularExpression opens(QStringLiteral(
        "\\bTransaction\\s+\\w+\\s*\\(|\\bWriteInOneTransaction\\s*\\(|\\bBeginTrans\\s*\\(\\s*\\)"));
    QMap<QString, QString> saves; // key, the file's text
    for (const QString &path : Files(QStringLiteral("src"), {QStringLiteral("*.cpp")})) {
        const QString relative = path.mid(SourceRoot.size() + 1);
        if (relative.startsWith(QLatin1String("src/platform/"))) continue;
        // The code without its line comments: a mark written only in a
        // comment is none.
        QStringList code;
        for (const QString &line : Text(path).split(QLatin1Char('\n')))
            code << (line.trimmed().startsWith(QLatin1String("//")) ? QString() : line);
        const QString text = code.join(QLatin1Char('\n'));
        QString function;
        for (const QString &line : code) {
            if (const QString name = sourcetree::DefinedName(line); !name.isEmpty()) function = name;
            if (line.trimmed().startsWith(QLatin1String("//")) || !opens.match(line).hasMatch()) continue;
            if (!function.isEmpty()) saves.insert(relative + QLatin1Char(' ') + function, text);
        }
    }
    return saves;
}

// The functions of a source file, by name, with their text: from the line
// that defines each to the line that defines the next.
QMap<QString, QString> functionTexts(const QString &text)
{
    QMap<QString, QString> functions;
    QString function;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const QString name = sourcetree::DefinedName(line); !name.isEmpty()) function = name;
        if (!function.isEmpty()) functions[function] += line + QLatin1Char('\n');
    }
    return functions;
}

TEST(SaveEnds, EverySaveSaysHowItsEndIsLearnedWhenItsCommitsAnswerIsLost)
{
    const QMap<QString, QString> saves = savesInSources();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/save_ends.txt"), 4);
    ASSERT_GT(saves.size(), 40) << "the saves were not found in the sources";
    QStringList missing;
    for (auto it = saves.begin(); it != saves.end(); ++it) {
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | mark: | ");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        if (row.how.startsWith(QLatin1String("mark"))) {
            // The save writes its mark in its transaction.
            EXPECT_TRUE(it.value().contains(QLatin1String("mark.Write(")) ||
                        it.value().contains(QLatin1String("WriteSaveToken(")))
                << it.key().toStdString() << " is listed with a mark but writes none";
            // And a test cuts its commit where the window makes it.
            sourcetree::ExpectNamedTests(it.key(), row.tests, "cuts its commit");
        } else {
            EXPECT_TRUE(row.how.startsWith(QLatin1String("none: ")))
                << it.key().toStdString() << ": \"mark: ...\" or \"none: <why>\", not "
                << row.how.toStdString();
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "saves without their row in tests/structure/save_ends.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(saves.contains(it.key())) << "a row of no save: " << it.key().toStdString();
}

// A save the server rolls back (a deadlock's victim, or one it could not
// serialize with another workstation's) kept nothing, and runs again after
// a pause (platform::SaveRuns): every save is run by one of the runners,
// in its own text or in the text of the function of its file that calls it
// (the request saves' one run, writeOnce, is WriteInOneTransaction's), or
// its row says why it runs once ("once: <why>" in a fourth cell).
TEST(SaveEnds, EverySaveRunsAgainWhenTheServerRollsItBack)
{
    static const QRegularExpression runner(
        QStringLiteral("\\b(SaveRuns|RunAgainWhenRolledBack|SaveMarked|WriteInOneTransaction)\\b"));
    const QMap<QString, QString> saves = savesInSources();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/save_ends.txt"), 4);
    ASSERT_GT(saves.size(), 40) << "the saves were not found in the sources";
    QStringList once;
    for (auto it = saves.begin(); it != saves.end(); ++it) {
        const QString name = it.key().section(QLatin1Char(' '), 1);
        const QMap<QString, QString> functions = functionTexts(it.value());
        bool runs = runner.match(functions.value(name)).hasMatch();
        const QRegularExpression called(
            QStringLiteral("\\b%1\\s*\\(")
                .arg(QRegularExpression::escape(name.section(QStringLiteral("::"), -1))));
        for (auto f = functions.begin(); !runs && f != functions.end(); ++f)
            runs =
                f.key() != name && called.match(f.value()).hasMatch() && runner.match(f.value()).hasMatch();
        const QString exempt = rows.value(it.key()).fourth;
        if (!exempt.isEmpty()) {
            EXPECT_TRUE(exempt.startsWith(QLatin1String("once: ")) && exempt.size() > 6)
                << it.key().toStdString() << ": a fourth cell says \"once: <why>\", not "
                << exempt.toStdString();
            EXPECT_FALSE(runs) << it.key().toStdString() << " runs again, and its row says it runs once";
        } else if (!runs) {
            once << it.key();
        }
    }
    EXPECT_TRUE(once.isEmpty()) << "saves that run once when the server rolls them back (run them through "
                                   "platform::SaveRuns, or say why in a fourth cell \"once: <why>\"):\n"
                                << once.join(QLatin1Char('\n')).toStdString();
}

} // namespace save_ends
