// Letters of dead keys and input methods reach a window as a commit, never
// as key presses. Every kind of control of the forms runtime, and every
// place of the program that reads key events itself (an event filter, a
// key handler of a widget, a test of which events are input), has its row
// in committed_text.txt beside this file: how a commit is taken there, and
// the tests that commit text into it. The places are found by reading the
// sources, so a new control kind or a new reader of keys without its row
// fails here, as does a row left behind, a row naming a test that does not
// exist or commits nothing, and a place said to refuse or count commits
// whose code names none.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace committed_text_inventory {

using sourcetree::Files;
using sourcetree::Text;

struct Place {
    bool kind;    // a control kind, else a reader of keys
    QString body; // a reader's code
};

// "src/platform/forms/controls.h TextBox" for a control kind;
// "src/app/wait_note.cpp app::isInput" for a function that reads key events.
QMap<QString, Place> placesInSources()
{
    static const QRegularExpression control(
        QStringLiteral("class\\s+(\\w+)\\s*:\\s*public\\s+(?:platform::)?(?:Control|RangeControl)<"));
    // A test of an event's type (not a key event made to be sent).
    static const QRegularExpression readsKeys(
        QStringLiteral("case\\s+QEvent::(?:KeyPress|KeyRelease|ShortcutOverride)\\b|"
                       "[=!]=\\s*QEvent::(?:KeyPress|KeyRelease|ShortcutOverride)\\b"));
    const QString root = sourcetree::Root();
    QMap<QString, Place> found;
    QStringList files;
    for (const char *folder : {"src", "components"})
        files << Files(QString::fromLatin1(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    for (const QString &path : files) {
        const QString relative = path.mid(root.size() + 1);
        if (path.endsWith(QLatin1String(".h")))
            for (auto it = control.globalMatch(sourcetree::CodeOf(Text(path))); it.hasNext();)
                found.insert(relative + QLatin1Char(' ') + it.next().captured(1), {true, QString()});
        for (const sourcetree::Function &f : sourcetree::QualifiedFunctions(path)) {
            const QString last = f.name.section(QStringLiteral("::"), -1);
            if (last == QLatin1String("keyPressEvent") || last == QLatin1String("keyReleaseEvent") ||
                readsKeys.match(f.body).hasMatch())
                found.insert(relative + QLatin1Char(' ') + f.name, {false, f.body});
        }
    }
    return found;
}

TEST(CommittedTextInventory, EveryControlKindAndEveryReaderOfKeysSaysHowItTakesACommit)
{
    const QMap<QString, Place> found = placesInSources();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/committed_text.txt"));
    ASSERT_TRUE(found.contains(QStringLiteral("src/platform/forms/controls.h TextBox")))
        << "the control kinds were not found in the sources";
    ASSERT_TRUE(
        found.contains(QStringLiteral("src/platform/forms/control.cpp platform::KeyRouter::eventFilter")))
        << "the readers of keys were not found in the sources";
    const QHash<QString, QString> tests = sourcetree::TestTexts();
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | typed: | ");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        const QString how = row.how.section(QLatin1Char(':'), 0, 0);
        const QStringList known = {QStringLiteral("typed"), QStringLiteral("refused"),
                                   QStringLiteral("input"), QStringLiteral("none")};
        EXPECT_TRUE(known.contains(how) && row.how.contains(QLatin1String(": ")))
            << it.key().toStdString()
            << ": \"typed: ...\", \"refused: ...\", \"input: ...\" or \"none: <why>\", not "
            << row.how.toStdString();
        if (how == QLatin1String("none")) {
            EXPECT_EQ(row.tests, QStringLiteral("-")) << it.key().toStdString();
            continue;
        }
        // A place that refuses commits or counts them as input handles
        // them itself; one that types them is reached through the router.
        if (how == QLatin1String("refused") || how == QLatin1String("input")) {
            EXPECT_TRUE(it.value().body.contains(QLatin1String("QEvent::InputMethod")))
                << it.key().toStdString() << " is listed as " << how.toStdString() << " but names no commit";
        }
        sourcetree::ExpectNamedTests(it.key(), row.tests, "commits text into it");
        for (const QString &test : row.tests.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const QString text = tests.value(test);
            EXPECT_TRUE(text.isEmpty() || text.contains(QLatin1String("ui::Compose")) ||
                        text.contains(QLatin1String("QInputMethodEvent")))
                << it.key().toStdString() << " names " << test.toStdString() << ", which commits no text";
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "places without their row in tests/structure/committed_text.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no place: " << it.key().toStdString();
}

} // namespace committed_text_inventory
