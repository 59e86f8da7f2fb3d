// Every caller of the save dialog has its row in save_dialogs.txt beside
// this file: the types it offers, what decides the format it writes, and
// the tests that choose a type there and read the file written. The callers
// are found by reading the sources, so a new one without its row fails
// here, as does a row left behind, or one naming a test that does not
// exist or chooses nothing in a save dialog.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace save_dialogs {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

TEST(SaveDialogs, EveryCallerOfTheSaveDialogIsListedWithTheTestsThatChooseItsTypes)
{
    static const QRegularExpression asks(
        QStringLiteral("\\bCurrentDialogs\\s*\\(\\s*\\)\\s*\\.\\s*SaveFile\\s*\\("));
    QStringList callers;
    QStringList files = sourcetree::Files(QStringLiteral("src"), {QStringLiteral("*.cpp")});
    files << sourcetree::Files(QStringLiteral("components"), {QStringLiteral("*.cpp")});
    for (const QString &path : files)
        for (const sourcetree::Function &f : sourcetree::QualifiedFunctions(path))
            if (asks.match(f.body).hasMatch())
                callers << path.mid(SourceRoot.size() + 1) + QLatin1Char(' ') + f.name;
    ASSERT_GE(callers.size(), 4) << "the save dialog's callers were not found in the sources";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/save_dialogs.txt"));
    static const QHash<QString, QString> texts = sourcetree::TestTexts();
    QStringList missing;
    for (const QString &caller : callers) {
        if (!rows.contains(caller)) {
            missing << caller + QStringLiteral(" | <types; default; format> | ");
            continue;
        }
        const QString tests = rows[caller].tests;
        sourcetree::ExpectNamedTests(caller, tests, "chooses a type in its save dialog");
        bool chooses = false;
        for (const QString &test : tests.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            chooses = chooses || texts.value(test).contains(QLatin1String("AnswerSaveFile("));
        EXPECT_TRUE(chooses) << caller.toStdString() << ": no test named answers its save dialog";
    }
    EXPECT_TRUE(missing.isEmpty()) << "callers of the save dialog without their row in "
                                      "tests/structure/save_dialogs.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(callers.contains(it.key())) << "a row of no caller: " << it.key().toStdString();
}

} // namespace save_dialogs
