/*
 * Fills the spell checker's dictionary from a text file, storing each cleaned line with its sound
 * code. The whole file is read before the database is touched. A rebuild clears and refills the
 * table in batches inside one transaction, while an update looks up and inserts line by line with
 * no transaction around the loop, so words added before a stop or a failure are not undone by it.
 * Both test for Stop before each line and let window events run at each progress text.
 */
#include "resultprint/dictionary.h"

#include "common/session.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"
#include "platform/richtext/rtf_support.h"
#include "platform/services/services.h"
#include "resultprint/spell_statements.h"
#include "resultprint/word_codes.h"

#include <QDir>
#include <QFile>

namespace resultprint {

namespace {

// Rows per INSERT of the rebuild; a divisor of the 1000 between progress
// texts, so each progress text stands for words already written.
constexpr int kBatch = 250;

bool stopRequested(const UpkeepHooks &hooks)
{
    return hooks.stopRequested && hooks.stopRequested();
}

// The pump runs after the text is set, so the window can show it and take a click on Stop before
// the next line.
void report(const UpkeepHooks &hooks, const QString &text)
{
    if (hooks.status) hooks.status(text);
    if (hooks.pump) hooks.pump();
}

} // namespace

QString WordListPath()
{
    return QDir(platform::ProgramFolder()).filePath(QStringLiteral("dictionaries/wl.txt"));
}

QString UpdateListPath()
{
    return QDir(platform::ProgramFolder()).filePath(QStringLiteral("dictionaries/wlupdate.txt"));
}

QString CleanWordLine(const QString &line)
{
    QString word = line;
    // Apostrophes go first, so blanks they enclosed are trimmed too: "' cat'" gives "cat".
    word.remove(QLatin1Char('\''));
    // Blanks only: a tab stays, as the list's own character.
    qsizetype from = 0, to = word.size();
    while (from < to && word.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && word.at(to - 1) == QLatin1Char(' '))
        --to;
    return word.mid(from, to - from);
}

QStringList ReadWordList(const QString &path)
{
    QFile file(path);
    if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
        throw WordFileError("File not found: " + QDir::toNativeSeparators(path).toStdString());
    const QString text = platform::rtf::detail::decode(file.readAll(), 1252);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines << CleanWordLine(text.mid(start, i - start));
        // Skipping the line feed keeps a pair from counting as two endings. Blank lines are kept:
        // "a\n\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Takes a last line that has no ending; a file that ends with one gets no extra entry.
    if (start < n) lines << CleanWordLine(text.mid(start));
    return lines;
}

int RebuildDictionary(const QString &path, const UpkeepHooks &hooks)
{
    const QStringList lines = ReadWordList(path);
    int count = 0;
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(sql::ClearDictionary());
        QStringList words, codes;
        auto flush = [&] {
            if (words.isEmpty()) return;
            common::Run(sql::InsertWords(words, codes));
            words.clear();
            codes.clear();
        };
        // The body may run again after a rollback, so the count starts afresh each time.
        count = 0;
        for (const QString &line : lines) {
            // Stop still flushes and commits. Stopped after 1100 words, the dictionary holds just
            // those: four batches of 250 and a last one of 100.
            if (stopRequested(hooks)) break;
            words << line;
            codes << modSpellCheck::GetSoundex(line);
            ++count;
            if (words.size() == kBatch) flush();
            if (count % 1000 == 0) report(hooks, QStringLiteral("Added...%1 words.").arg(count));
        }
        flush();
        transaction.Commit();
    });
    if (hooks.status) hooks.status(QStringLiteral("Database created! %1 words were added.").arg(count));
    return count;
}

UpdateCounts UpdateDictionary(const QString &path, const UpkeepHooks &hooks)
{
    if (hooks.pump) hooks.pump();
    const QStringList lines = ReadWordList(path);
    UpdateCounts counts;
    for (const QString &line : lines) {
        if (stopRequested(hooks)) break;
        ++counts.lines;
        // Lines added earlier in this run are found as well, so a word repeated in the file is
        // added once and then counted as found.
        if (common::Open(sql::WordRow(line)).Eof()) {
            common::Run(sql::InsertWord(line, modSpellCheck::GetSoundex(line)));
            ++counts.added;
        } else {
            ++counts.found;
        }
        if (counts.lines % 1000 == 0)
            report(hooks,
                   QStringLiteral("checking... exists:%1.  new:%2").arg(counts.found).arg(counts.added));
    }
    if (hooks.status) hooks.status(QStringLiteral("Database Updated! "));
    return counts;
}

} // namespace resultprint
