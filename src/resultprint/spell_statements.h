#pragma once
// Every statement of the spell checker and its dictionary upkeep. Words come
// from documents and word files: each goes in through platform::SqlLiteral.

#include <QString>
#include <QStringList>

namespace resultprint::sql {

// The dictionary's row of a word, read without locks.
QString DictionaryWord(const QString &word);
// The words of a code, in the server's order.
QString WordsOfCode(const QString &code);
// Adds a word (already lower-cased) unless it is there.
QString AddWordOnce(const QString &word, const QString &code);
// The rebuild: every row goes, then the words of the file in batches.
QString ClearDictionary();
QString InsertWords(const QStringList &words, const QStringList &codes);
// The update's test of one line.
QString WordRow(const QString &word);
QString InsertWord(const QString &word, const QString &code);
// How many rows the dictionary holds.
QString CountWords();

} // namespace resultprint::sql
