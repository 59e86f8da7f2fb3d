// Every wait a user may meet (a sleep, a look made again and again, a wait
// for another thread or process, a whole report laid out, printed or
// exported) and every question asked again (Retry)
// has its row in waits.txt beside this file: how the user is told, and the
// tests that show it. A wait of the program's windows says what it waits
// for and has a bound, or shows its progress; a question asked again has a
// way out that is not the same question. The places are found by reading
// the sources, so a new one without its row fails here, as does a row
// left behind, a "told" row whose file tells nothing, or a row naming a
// test that does not exist.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace waits {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

using sourcetree::Files;
using sourcetree::Text;

// "server/pg/link.cpp Link::Impl::settleLostCommit" for every function that waits or
// asks again (a wait of a helper of its own, such as the upgrade's
// waitWhileHeld, is found where that helper waits). A definition starts at
// the line's first column, or at the fifth inside a class or struct, as
// the formatter leaves them; a constructor's initializers are not one.
// A declaration (in a header) is no wait.
QMap<QString, QString> waitsInSources()
{
    static const QRegularExpression waits(QStringLiteral(
        "\\bsleep_for\\s*\\(|\\bsleep_until\\s*\\(|\\bQThread::u?m?sleep\\s*\\(|[^\\w.>]u?sleep\\s*\\(|"
        "\\bwaitFor(Started|Finished|ReadyRead|BytesWritten|Connected|Disconnected|NewConnection)\\s*\\(|"
        "\\.wait(_for|_until)?\\s*\\(|\\bvbRetryCancel\\b|"
        // A lock another process holds, waited for (a try that does not
        // wait is none).
        "\\btryLock\\s*\\(\\s*(?!0\\s*\\))[^)]|"
        "\\bvbAbortRetryIgnore\\b|\\bToldWait\\b|"
        // A whole report laid out, printed or exported; the rest of a long
        // report's rows read, a slice or all at once; an export of a
        // document made already.
        "\\bpaginateAll\\s*\\(|\\bdetailTable\\s*\\(|\\b(doc|document_)->print\\s*\\(|"
        "\\breadRows\\s*\\(|\\bwhile\\s*\\(\\s*!\\s*read(Some|Rows)\\s*\\(|"
        "\\bExportTo(Pdf|Spreadsheet)\\s*\\([^)]*,"));
    static const QRegularExpression definition(QStringLiteral(
        "^(?: {4})?(?!namespace|class|struct|static_assert|#|//|using|template|return|if\\b|"
        "for\\b|while\\b|switch\\b|case\\b|else\\b|catch\\b|do\\b|\\}|: |, )(?=[^\\s;{}=])[^;{}=]*?"
        "([\\w:~]+)\\s*\\("));
    // "void paginateAll();": a type, a name and its parameters, no body.
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*(?!return\\b)[\\w:<>*&]+(?:\\s+[\\w:<>*&]+)*\\s+[*&]?[\\w~]+\\s*\\([^;]*\\)\\s*"
                       "(?:const)?\\s*(?:override)?\\s*;\\s*$"));
    static const QRegularExpression qualifiedType(QStringLiteral("^(class|struct)\\s+([\\w:]+)"));
    QMap<QString, QString> found; // key, the file's text
    QStringList files;
    for (const char *folder : {"src", "server", "components", "tools"})
        files << Files(QString::fromLatin1(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    for (const QString &path : files) {
        const QString relative = path.mid(SourceRoot.size() + 1);
        // The interfaces that name the buttons and tell the waits.
        if (relative.startsWith(QLatin1String("src/platform/dialogs/dialogs.")) ||
            relative.startsWith(QLatin1String("src/platform/database/told_wait.")))
            continue;
        const QString text = Text(path);
        QString function, type;
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QLatin1String("//"))) continue;
            const QRegularExpressionMatch t = qualifiedType.match(line);
            if (t.hasMatch() && !line.trimmed().endsWith(QLatin1Char(';'))) type = t.captured(2);
            if (line.startsWith(QLatin1String("};"))) type.clear();
            const QRegularExpressionMatch m = definition.match(line);
            // Indented, a definition is a member's inside its class (a
            // variable made in a function's body is none).
            const bool member = line.startsWith(QLatin1String("    "));
            if (m.hasMatch() && !line.trimmed().endsWith(QLatin1Char(';')) && (!member || !type.isEmpty())) {
                function = m.captured(1);
                // A member defined inside its class is named with it.
                if (member && !function.contains(':')) function = type + QStringLiteral("::") + function;
            }
            // A declaration waits for nothing.
            if (function.isEmpty() || declaration.match(line).hasMatch() || !waits.match(line).hasMatch())
                continue;
            found.insert(relative + QLatin1Char(' ') + function, text);
        }
    }
    return found;
}

TEST(Waits, EveryWaitAUserMeetsIsToldAndEveryQuestionAskedAgainHasAWayOut)
{
    const QMap<QString, QString> found = waitsInSources();
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/waits.txt"));
    ASSERT_GE(found.size(), 5) << "the waits were not found in the sources";
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | told: | ");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        const bool told = row.how.startsWith(QLatin1String("told: "));
        const bool asked = row.how.startsWith(QLatin1String("asked: "));
        EXPECT_TRUE(told || asked || row.how.startsWith(QLatin1String("none: ")))
            << it.key().toStdString() << ": \"told: ...\", \"asked: ...\" or \"none: <why>\", not "
            << row.how.toStdString();
        // A wait handed to its owner (RowsWanted: the viewer reads the
        // rows on its timer, saying so) is told where the owner takes it.
        if (told) {
            EXPECT_TRUE(it.value().contains(QLatin1String("ToldWait")) ||
                        it.value().contains(QLatin1String("RowsWanted")) ||
                        it.value().contains(QLatin1String("progress(")) ||
                        it.value().contains(QLatin1String("tellStep(")) ||
                        it.value().contains(QLatin1String("ReportProgress")) ||
                        it.value().contains(QLatin1String("paginateAll(")))
                << it.key().toStdString() << " is listed as told but tells nothing";
        }
        if (told || asked) sourcetree::ExpectNamedTests(it.key(), row.tests, "shows it");
    }
    EXPECT_TRUE(missing.isEmpty()) << "waits without their row in tests/structure/waits.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no wait: " << it.key().toStdString();
}

} // namespace waits
