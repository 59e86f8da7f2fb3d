/*
 * Rewrites SQL by cutting it into pieces that remember where they stood, so that only chosen names
 * are replaced and the text between them is copied unchanged. The rewriting and the search for
 * created names both walk these pieces with blanks and comments left out, which lets a name be
 * judged by its neighbours alone. The names found in a script or in an open file are lower case,
 * the form in which the rewriting looks up a home database's objects.
 */
#include "server/engine/layout.h"

#include "server/dialect/dialect.h"

#include <sqlite3.h>

#include <vector>

namespace server::engine {

namespace {

// A stretch of the text from begin up to but not including end. Each piece begins where the one
// before it ended, so together they cover the whole text.
struct Piece {
    enum Kind { Word, Quoted, Dot, Other, Space } kind;
    qsizetype begin = 0, end = 0;
    QString name; // Word and Quoted: the name as SQLite reads it
};

// A digit starts no word, so 12 goes through as two Other pieces.
bool wordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// SQLite text cut into names, dots, blanks (comments among them) and the rest
// (strings among them).
std::vector<Piece> pieces(const QString &sql)
{
    std::vector<Piece> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // One character of kind Other unless a branch below says more; being at least one long,
        // the piece moves the loop forward whatever the character is.
        Piece p{Piece::Other, i, i + 1, {}};
        if (c.isSpace()) {
            while (p.end < n && sql.at(p.end).isSpace())
                ++p.end;
            p.kind = Piece::Space;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (p.end < n && sql.at(p.end) != QLatin1Char('\n'))
                ++p.end;
            p.kind = Piece::Space;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // A comment that is never closed runs to the end of the text.
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            p.end = close < 0 ? n : close + 2;
            p.kind = Piece::Space;
        } else if (c == QLatin1Char('\'')) {
            for (p.end = i + 1; p.end < n; ++p.end) {
                if (sql.at(p.end) != QLatin1Char('\'')) continue;
                // A doubled quote belongs to the string: 'it''s' is one piece, so words inside a
                // string are never taken for names.
                if (p.end + 1 < n && sql.at(p.end + 1) == QLatin1Char('\'')) {
                    ++p.end;
                    continue;
                }
                ++p.end;
                break;
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (p.end = i + 1; p.end < n; ++p.end) {
                if (sql.at(p.end) != close) {
                    p.name += sql.at(p.end);
                    continue;
                }
                // Inside double quotes or backticks a doubled mark stands for one, so "a""b" is
                // read as a"b; a bracketed name ends at its first closing bracket.
                if (close != QLatin1Char(']') && p.end + 1 < n && sql.at(p.end + 1) == close) {
                    p.name += close;
                    ++p.end;
                    continue;
                }
                ++p.end;
                break;
            }
            p.kind = Piece::Quoted;
        } else if (wordStart(c)) {
            while (p.end < n && wordChar(sql.at(p.end)))
                ++p.end;
            p.kind = Piece::Word;
            p.name = sql.mid(i, p.end - i);
        } else if (c == QLatin1Char('.')) {
            p.kind = Piece::Dot;
        }
        out.push_back(p);
        i = p.end;
    }
    return out;
}

bool isName(const Piece &p)
{
    return p.kind == Piece::Word || p.kind == Piece::Quoted;
}

// A quoted name never matches, since "table" in quotes is a name and not the keyword.
bool isWord(const Piece &p, const char *word)
{
    return p.kind == Piece::Word && p.name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Words after which a name is a table's, a view's, an index's or a trigger's.
bool namesObject(const std::vector<Piece> &all, qsizetype at)
{
    for (const char *w : {"TABLE", "INDEX", "VIEW", "TRIGGER", "EXISTS", "INTO", "UPDATE", "FROM", "JOIN",
                          "ON", "REFERENCES", "TO"})
        if (isWord(all[std::size_t(at)], w)) return true;
    return false;
}

} // namespace

QString storedNamesIn(const QString &sql, const QString &home, const QSet<QString> &homeObjects)
{
    const auto all = pieces(sql);
    const QString homeDatabase = dialect::canonicalDatabase(home);
    // The first database's objects are stored under their own names, so bare names need no change
    // when it is the home, nor when the home is not a known database.
    const bool homeRenamed = !homeDatabase.isEmpty() && homeDatabase != dialect::databaseNames().front();
    // The significant pieces' positions, blanks left out.
    std::vector<qsizetype> sig;
    for (qsizetype k = 0; k < qsizetype(all.size()); ++k)
        if (all[std::size_t(k)].kind != Piece::Space) sig.push_back(k);
    QString out;
    out.reserve(sql.size() + 64);
    qsizetype copied = 0;
    // Copies the text since the last replacement, then the new name, and skips the pieces
    // replaced. Calls must go from left to right, as copied only moves forward.
    const auto replace = [&](qsizetype from, qsizetype to, const QString &text) {
        out += QStringView(sql).mid(copied, all[std::size_t(from)].begin - copied);
        out += text;
        copied = all[std::size_t(to)].end;
    };
    for (std::size_t s = 0; s < sig.size(); ++s) {
        const Piece &p = all[std::size_t(sig[s])];
        if (!isName(p)) continue;
        const bool afterDot = s > 0 && all[std::size_t(sig[s - 1])].kind == Piece::Dot;
        // The second half of a dotted name, such as a column after its table, is never looked up
        // by itself.
        if (afterDot) continue;
        const bool beforeDot = s + 1 < sig.size() && all[std::size_t(sig[s + 1])].kind == Piece::Dot;
        // <DATABASE>.<name>
        if (p.kind == Piece::Word && beforeDot && s + 2 < sig.size() &&
            isName(all[std::size_t(sig[s + 2])])) {
            // A first half that is no database, such as a table before its column, falls through
            // to the check for home objects below.
            const QString database = dialect::canonicalDatabase(p.name);
            if (!database.isEmpty()) {
                const QString &object = all[std::size_t(sig[s + 2])].name;
                replace(sig[s], sig[s + 2], dialect::storedNameSql(database, object, true));
                // With the loop's own step this passes the dot and the object, which are already
                // replaced.
                s += 2;
                continue;
            }
        }
        if (!homeRenamed || !homeObjects.contains(p.name.toLower())) continue;
        // The position decides as well as the name: a column that shares its name with a home
        // object stays as written unless one of these words or a dot is beside it.
        if (beforeDot || (s > 0 && namesObject(all, sig[s - 1])))
            replace(sig[s], sig[s], dialect::storedNameSql(homeDatabase, p.name));
    }
    // The text after the last replacement, or all of it when nothing was replaced.
    out += QStringView(sql).mid(copied);
    return out;
}

QSet<QString> objectsOf(sqlite3 *db, const QString &database)
{
    QSet<QString> names;
    sqlite3_stmt *stmt = nullptr;
    // If the query cannot be prepared the set stays empty, and finalizing the null statement does
    // nothing.
    if (sqlite3_prepare_v2(db, "SELECT name FROM main.sqlite_master", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            const auto [owner, name] = dialect::splitStoredName(QString::fromUtf8(text ? text : ""));
            if (owner == database) names.insert(name.toLower());
        }
    sqlite3_finalize(stmt);
    return names;
}

QSet<QString> createdObjects(const QString &sql)
{
    QSet<QString> names;
    const auto all = pieces(sql);
    std::vector<const Piece *> sig;
    for (const Piece &p : all)
        if (p.kind != Piece::Space) sig.push_back(&p);
    for (std::size_t s = 0; s < sig.size(); ++s) {
        if (!isWord(*sig[s], "CREATE")) continue;
        // CREATE UNIQUE INDEX IF NOT EXISTS ixA ON tbB yields ixa: the words before the kind are
        // passed over, then the three of the condition, and the next name is taken.
        std::size_t k = s + 1;
        while (k < sig.size() && (isWord(*sig[k], "UNIQUE") || isWord(*sig[k], "TEMP") ||
                                  isWord(*sig[k], "TEMPORARY") || isWord(*sig[k], "VIRTUAL")))
            ++k;
        if (k >= sig.size() || !(isWord(*sig[k], "TABLE") || isWord(*sig[k], "INDEX") ||
                                 isWord(*sig[k], "VIEW") || isWord(*sig[k], "TRIGGER")))
            continue;
        ++k;
        if (k + 2 < sig.size() && isWord(*sig[k], "IF") && isWord(*sig[k + 1], "NOT") &&
            isWord(*sig[k + 2], "EXISTS"))
            k += 3;
        if (k < sig.size() && isName(*sig[k])) names.insert(sig[k]->name.toLower());
    }
    return names;
}

} // namespace server::engine
