// Every limit of the program's text counts characters as both servers do
// (LEN, LEFT, CONVERT(varchar(n))), and every cut keeps whole ones: a
// letter beyond the Basic Multilingual Plane is two UTF-16 units of a
// QString and one character of a server, and half of it is stored as "?".
// Every box given a maximum length (a grid's entry box included), every
// function that cuts text to a width with platform::LeftCharacters, and
// every cut left in UTF-16 units (.left(n), truncate(n) with n of 3 or
// more) has its row in text_limits.txt beside this file, with the tests
// that put a supplementary letter across its limit, or why its cut counts
// units. The places are found by reading the sources, so a new box with a
// limit or a new cut without its row fails here, as does a row left behind.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace text_limits_inventory {

using sourcetree::Files;
using sourcetree::Text;

// "src/unitrequests/frmcancellation.cpp txtReason" for a box given a limit,
// "src/common/mail_service.cpp common::checkAddress" for a function that
// cuts text; the value: whether the place cuts in UTF-16 units.
QMap<QString, bool> placesInSources()
{
    static const QRegularExpression box(
        QStringLiteral("(\\w+)(?:\\(\\s*\\w*\\s*\\))?\\s*->\\s*SetMaxLength\\s*\\("));
    static const QRegularExpression units(
        QStringLiteral("\\.(?:left|truncate)\\(\\s*(?:[3-9]|\\d\\d+)\\s*\\)"));
    const QString root = sourcetree::Root();
    QMap<QString, bool> found;
    QStringList files;
    for (const char *folder : {"src", "components"})
        files << Files(QString::fromLatin1(folder), {QStringLiteral("*.cpp")});
    for (const QString &path : files) {
        const QString relative = path.mid(root.size() + 1);
        if (relative == QLatin1String("src/platform/vb/characters.cpp")) continue;
        for (auto it = box.globalMatch(sourcetree::CodeOf(Text(path))); it.hasNext();)
            found.insert(relative + QLatin1Char(' ') + it.next().captured(1), false);
        for (const sourcetree::Function &f : sourcetree::QualifiedFunctions(path)) {
            const QString code = sourcetree::CodeOf(f.body);
            if (code.contains(QLatin1String("LeftCharacters(")))
                found.insert(relative + QLatin1Char(' ') + f.name, false);
            else if (units.match(code).hasMatch())
                found.insert(relative + QLatin1Char(' ') + f.name, true);
        }
    }
    return found;
}

TEST(TextLimitsInventory, EveryLimitAndEveryCutCountsWholeCharacters)
{
    const QMap<QString, bool> found = placesInSources();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/text_limits.txt"));
    ASSERT_TRUE(found.contains(QStringLiteral("src/unitrequests/frmcancellation.cpp txtReason")))
        << "the boxes with a limit were not found in the sources";
    const QHash<QString, QString> tests = sourcetree::TestTexts();
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (!rows.contains(it.key())) {
            missing << it.key() + (it.value() ? QStringLiteral(" | units: | -")
                                              : QStringLiteral(" | characters: | "));
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        const QString how = row.how.section(QLatin1Char(':'), 0, 0);
        if (it.value()) {
            // A cut in UTF-16 units says why no character can be cut there.
            EXPECT_EQ(how, QStringLiteral("units")) << it.key().toStdString() << " cuts in UTF-16 units";
            EXPECT_TRUE(row.how.size() > 10) << it.key().toStdString() << ": why units?";
            EXPECT_EQ(row.tests, QStringLiteral("-")) << it.key().toStdString();
            continue;
        }
        EXPECT_EQ(how, QStringLiteral("characters")) << it.key().toStdString();
        sourcetree::ExpectNamedTests(it.key(), row.tests, "puts a supplementary letter across its limit");
        for (const QString &test : row.tests.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const QString text = tests.value(test);
            EXPECT_TRUE(text.isEmpty() || text.contains(QLatin1String("\\U000")) ||
                        text.contains(QLatin1String("Emoji")) || text.contains(QLatin1String("Cjk")))
                << it.key().toStdString() << " names " << test.toStdString()
                << ", which puts no letter beyond the Basic Multilingual Plane";
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "places without their row in tests/structure/text_limits.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no place: " << it.key().toStdString();
}

} // namespace text_limits_inventory
