// Every place of the program that tells a user the text of an error it
// caught (a message box, a label, a status text, a note handed on to be
// shown) takes it from platform::ErrorText or platform::DbErrorText, so
// that a refusal met when another workstation saves at the same moment (a
// key that keeps a value once, a transaction rolled back to break a
// deadlock) is told in words and never in the server's text naming its
// tables and keys. The error itself keeps the server's number and text,
// for the log and for code that decides on them.
//
// error_words.txt beside this file lists, file by file, how many times the
// file takes an error's text through those two ("words") and how many times
// it reads an error's own text (Description() or what()) itself ("reads"),
// each read with the reason it is no shown text, and names the tests that
// show it. The places are counted in the sources: a new message box that
// shows e.Description() or e.what() makes its file's "reads" count differ
// and fails here, as does a row left behind or naming a test that does not
// exist.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace error_words {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

using sourcetree::Files;
using sourcetree::Text;

struct Count {
    int words = 0, reads = 0;
};

// The places of every file of src/ and components/, counted in its code (line comments left
// out): a call of ErrorText or DbErrorText (their declaration and
// definition left out), and a read of an error's own text.
QMap<QString, Count> placesInSources()
{
    static const QRegularExpression words(QStringLiteral("\\b(?:Db)?ErrorText\\s*\\("));
    static const QRegularExpression declared(QStringLiteral("^QString\\s+(?:Db)?ErrorText\\s*\\("));
    static const QRegularExpression reads(QStringLiteral("(?:\\.|->)(?:Description|what)\\s*\\(\\s*\\)"));
    QMap<QString, Count> places;
    QStringList paths;
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("components")})
        paths << Files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    for (const QString &path : paths) {
        const QString relative = path.mid(SourceRoot.size() + 1);
        Count count;
        for (const QString &line : Text(path).split(QLatin1Char('\n'))) {
            const QString code = line.trimmed();
            if (code.startsWith(QLatin1String("//"))) continue;
            if (!declared.match(code).hasMatch())
                for (auto it = words.globalMatch(code); it.hasNext(); it.next())
                    ++count.words;
            for (auto it = reads.globalMatch(code); it.hasNext(); it.next())
                ++count.reads;
        }
        if (count.words || count.reads) places.insert(relative, count);
    }
    return places;
}

struct Row {
    QString kind; // "words" or "reads"
    int count = 0;
    QString why, tests;
};

// "<file> | words <n> | <tests>" and "<file> | reads <n>: <why> | <tests>".
QMap<QString, Row> inventory()
{
    static const QRegularExpression cell(QStringLiteral("^(words|reads) (\\d+)(?::\\s*(.*))?$"));
    QMap<QString, Row> rows;
    const QString text = Text(SourceRoot + QStringLiteral("/tests/structure/error_words.txt"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cells = line.split(QStringLiteral(" | "));
        EXPECT_EQ(cells.size(), 3) << "a row of three cells: " << line.toStdString();
        if (cells.size() != 3) continue;
        const QRegularExpressionMatch m = cell.match(cells[1].trimmed());
        EXPECT_TRUE(m.hasMatch()) << "\"words <n>\" or \"reads <n>: <why>\", not " << line.toStdString();
        if (!m.hasMatch()) continue;
        const QString key = cells[0].trimmed() + QLatin1Char(' ') + m.captured(1);
        EXPECT_FALSE(rows.contains(key)) << "a second row of " << key.toStdString();
        rows.insert(key, {m.captured(1), m.captured(2).toInt(), m.captured(3).trimmed(), cells[2].trimmed()});
    }
    return rows;
}

TEST(ErrorWords, EveryErrorTextAUserReadsIsToldInWords)
{
    const QMap<QString, Count> places = placesInSources();
    const QMap<QString, Row> rows = inventory();
    const QSet<QString> tests = sourcetree::TestNames();
    int words = 0;
    QStringList missing;
    const auto check = [&](const QString &file, const QString &kind, int found) {
        if (!found) return;
        const QString key = file + QLatin1Char(' ') + kind;
        if (!rows.contains(key)) {
            missing << file + QStringLiteral(" | %1 %2%3 | ")
                                  .arg(kind)
                                  .arg(found)
                                  .arg(kind == QLatin1String("reads")
                                           ? QStringLiteral(": <why it is not shown>")
                                           : QString());
            return;
        }
        const Row &row = rows[key];
        EXPECT_EQ(row.count, found) << file.toStdString() << " " << kind.toStdString() << ": the file has "
                                    << found << ", its row says " << row.count
                                    << (kind == QLatin1String("reads")
                                            ? " (a text shown to the user goes through platform::ErrorText)"
                                            : "");
        if (kind == QLatin1String("reads")) {
            EXPECT_FALSE(row.why.isEmpty()) << file.toStdString() << ": a read says why it is no shown text";
        }
        EXPECT_FALSE(row.tests.isEmpty()) << file.toStdString() << " names no test";
        for (const QString &name : row.tests.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            EXPECT_TRUE(tests.contains(name))
                << file.toStdString() << " names no test " << name.toStdString();
    };
    for (auto it = places.begin(); it != places.end(); ++it) {
        check(it.key(), QStringLiteral("words"), it.value().words);
        check(it.key(), QStringLiteral("reads"), it.value().reads);
        words += it.value().words;
    }
    EXPECT_GT(words, 80) << "the places were not found in the sources";
    EXPECT_TRUE(missing.isEmpty()) << "places without their row in tests/structure/error_words.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        const QString file = it.key().section(QLatin1Char(' '), 0, 0);
        const Count found = places.value(file);
        EXPECT_TRUE(it.value().kind == QLatin1String("words") ? found.words : found.reads)
            << "a row of no place: " << it.key().toStdString();
    }
}

} // namespace error_words
