/*
 * Builds the SQL text for looking up, adding, counting and clearing dictionary words; nothing is
 * run here. Each word and code passes through SqlLiteral, which supplies the quoting, so the
 * templates carry no quotes around their markers.
 */
#include "resultprint/spell_statements.h"

#include "platform/database/database.h"

namespace resultprint::sql {

using platform::SqlLiteral;

QString DictionaryWord(const QString &word)
{
    return QStringLiteral("select * from Build_File..Dictionary with(NOLOCK) where word=%1")
        .arg(SqlLiteral(word));
}

QString WordsOfCode(const QString &code)
{
    return QStringLiteral("SELECT [word] from Build_File..Dictionary  WHERE Soundex = %1")
        .arg(SqlLiteral(code));
}

QString AddWordOnce(const QString &word, const QString &code)
{
    // Test and insert travel as one statement batch. Both values go into a single arg call, which
    // fills the markers in one pass, so a word containing "%2" is not filled in again.
    return QStringLiteral("IF NOT EXISTS(SELECT 1 FROM  build_file..Dictionary WHERE word=%1 )  BEGIN  "
                          "INSERT INTO build_file..Dictionary (word,Soundex)  VALUES(%1,%2 ) End  ")
        .arg(SqlLiteral(word), SqlLiteral(code));
}

QString ClearDictionary()
{
    return QStringLiteral("Delete from build_file..Dictionary ");
}

// Needs at least one word, and a code at the same index for each; SQL Server accepts at most 1000
// rows in one VALUES list.
QString InsertWords(const QStringList &words, const QStringList &codes)
{
    QString sql = QStringLiteral("INSERT INTO build_file..Dictionary (word,Soundex) VALUES ");
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i) sql += QLatin1Char(',');
        sql += QStringLiteral("(%1,%2)").arg(SqlLiteral(words.at(i)), SqlLiteral(codes.at(i)));
    }
    return sql;
}

QString WordRow(const QString &word)
{
    return QStringLiteral("select * from build_file..Dictionary WHERE word=%1  ").arg(SqlLiteral(word));
}

// Makes no test of its own for an existing row, unlike AddWordOnce.
QString InsertWord(const QString &word, const QString &code)
{
    return QStringLiteral("INSERT INTO build_file..Dictionary (word,Soundex) VALUES(%1,%2)")
        .arg(SqlLiteral(word), SqlLiteral(code));
}

QString CountWords()
{
    return QStringLiteral("SELECT COUNT(*) AS Words FROM build_file..Dictionary");
}

} // namespace resultprint::sql
