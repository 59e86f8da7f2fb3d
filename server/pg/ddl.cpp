/*
 * Turns the text of SQLite schema files into PostgreSQL statements, and refuses with an error
 * naming the file whatever it has no faithful form for. The text is cut into tokens and
 * statements, and each statement is read by a small parser of its own that writes the PostgreSQL
 * text. These parsers share the converter's record of tables, indexes, companions and triggers as
 * the statements so far have left them, so the files of one database must go through one converter
 * in the order of their numbers. The functions at the end find those files, fill in their
 * templates and run them through such a converter, for the converted text or for the indexes that
 * stand after the last file.
 */
#include "server/pg/ddl.h"

#include "platform/database/database.h"
#include "server/dialect/dialect.h"
#include "server/schema/templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <utility>

namespace server::pg {

namespace {

// Words PostgreSQL reserves, or lets a column be named only in some places
// (pg_get_keywords() of PostgreSQL 15, categories R, T and C): a name that is
// one of them goes in double quotes.
const QSet<QString> &pgKeywords()
{
    // Adjacent literals join with nothing between them, so each piece but the last must end in a
    // blank: without it "column " and "constraint" would become one word, and neither would be
    // quoted as a name. The words are in lower case, as pgName() looks them up.
    static const QSet<QString> words = [] {
        const char *list =
            // reserved
            "all analyse analyze and any array as asc asymmetric both case cast check collate column "
            "constraint create current_catalog current_date current_role current_time current_timestamp "
            "current_user default deferrable desc distinct do else end except false fetch for foreign from "
            "grant group having in initially intersect into lateral leading limit localtime localtimestamp "
            "not null offset on only or order placing primary references returning select session_user some "
            "symmetric table then to trailing true union unique user using variadic when where window with "
            // type and function names
            "authorization binary collation concurrently cross current_schema freeze full ilike inner is "
            "isnull join left like natural notnull outer overlaps right similar tablesample verbose "
            // column names
            "between bigint bit boolean char character coalesce dec decimal exists extract float greatest "
            "grouping inout int integer interval least national nchar none normalize nullif numeric out "
            "overlay position precision real row setof smallint substring time timestamp treat trim values "
            "varchar xmlattributes xmlconcat xmlelement xmlexists xmlforest xmlnamespaces xmlparse xmlpi "
            "xmlroot xmlserialize xmltable";
        QSet<QString> s;
        for (const QString &w : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            s.insert(w);
        return s;
    }();
    return words;
}

// Words of the SQL the schema files write in expressions and queries, which
// pass as they are; any other bare word there is a name.
const QSet<QString> &sqlWords()
{
    // expression() writes a bare word of this list in upper case and unquoted, before it would
    // take it for a name. A column called by one of these words must therefore be quoted in the
    // schema file, or stand after a dot, to come out as a name.
    static const QSet<QString> words = [] {
        const char *list = "select from where join left right inner outer cross full natural on using as "
                           "case when then else end and or not null in exists union all distinct group "
                           "by order having limit offset asc desc between values is escape except "
                           "intersect true false current_timestamp current_date";
        QSet<QString> s;
        for (const QString &w : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            s.insert(w);
        return s;
    }();
    return words;
}

// Functions written alike on both servers, with the same meaning; IFNULL is
// PostgreSQL's COALESCE.
const QSet<QString> &sameFunctions()
{
    // Looked up by a token's lower-case text. A name put here passes with its arguments as they
    // stand, so it must take the same arguments in the same order on both servers; MIN, MAX and
    // CAST need more care, which expression() gives them.
    static const QSet<QString> words = {
        QStringLiteral("coalesce"), QStringLiteral("nullif"),  QStringLiteral("upper"),
        QStringLiteral("lower"),    QStringLiteral("length"),  QStringLiteral("substr"),
        QStringLiteral("trim"),     QStringLiteral("ltrim"),   QStringLiteral("rtrim"),
        QStringLiteral("abs"),      QStringLiteral("replace"), QStringLiteral("count"),
        QStringLiteral("sum"),      QStringLiteral("avg"),     QStringLiteral("min"),
        QStringLiteral("max"),      QStringLiteral("cast"),
    };
    return words;
}

// A Word is a bare identifier or keyword, a Name one that stood in quotes or brackets. The parser
// looks for keywords among Words alone, so a column written [check] is not mistaken for the
// constraint.
enum class TokenKind { Word, Name, String, Number, Blob, Punct, Parameter };

// A String keeps its quotes and a Blob its x and quotes, so that a string can be written out as it
// stands; whoever unpacks a blob takes off two characters in front and one behind.
struct Token {
    TokenKind kind;
    QString text;  // as written; a Name's without its quotes
    QString lower; // a word's or name's text in lower case
};

// Splits SQLite text into statements of tokens; comments and blanks go.
std::vector<std::vector<Token>> statementsOf(const QString &sql, const QString &fileName)
{
    // One empty statement stands there from the start, so that statements.back() exists for the
    // first token; an empty one left at the end is taken off again before the return.
    std::vector<std::vector<Token>> statements(1);
    // A trigger's body holds statements of its own: its semicolons end them,
    // not the CREATE TRIGGER, which ends at the END of its BEGIN (an END
    // closes a CASE first).
    bool inTriggerBody = false;
    int openCases = 0;
    // Asked when the word BEGIN has been read: the statement's own first tokens tell whether it is
    // CREATE TRIGGER or CREATE TEMP TRIGGER. A BEGIN in another statement opens no body, and the
    // next semicolon ends that statement as usual.
    const auto isTrigger = [&statements] {
        const auto &t = statements.back();
        std::size_t k = 1;
        if (t.empty() || t[0].lower != QLatin1String("create")) return false;
        if (k < t.size() && (t[k].lower == QLatin1String("temp") || t[k].lower == QLatin1String("temporary")))
            ++k;
        return k < t.size() && t[k].kind == TokenKind::Word && t[k].lower == QLatin1String("trigger");
    };
    // Throws, so the code after a call may count on the condition just tested: the end of a
    // comment was found, and the index into a string or a quoted name lies within the text.
    const auto refuse = [&](const QString &what) {
        throw platform::DbError(50000, QStringLiteral("%1: %2").arg(fileName, what));
    };
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto push = [&](TokenKind kind, const QString &text) {
        statements.back().push_back({kind, text, text.toLower()});
    };
    // Each round takes one token or blank and leaves i just past it. The order of the branches
    // matters: comments come before the single characters - and /, and x'..' before the words, or
    // a blob's x would be read as a name followed by a string.
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) refuse(QStringLiteral("a comment is not closed"));
            i = end + 2;
        } else if (c == QLatin1Char('\'') || ((c == QLatin1Char('x') || c == QLatin1Char('X')) && i + 1 < n &&
                                              sql.at(i + 1) == QLatin1Char('\''))) {
            const bool blob = c != QLatin1Char('\'');
            // j starts on the first character after the opening quote, which for x'..' stands one
            // place later than for a plain string.
            qsizetype j = blob ? i + 2 : i + 1;
            for (;;) {
                if (j >= n) refuse(QStringLiteral("a string is not closed"));
                if (sql.at(j) == QLatin1Char('\'')) {
                    // Two quotes in a row are one quote within the string: 'it''s' is a single
                    // token, and both quotes stay in its text because PostgreSQL reads them the
                    // same way.
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            push(blob ? TokenKind::Blob : TokenKind::String, sql.mid(i, j + 1 - i));
            i = j + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            // A name in brackets ends at the first ], which has no doubled form. In double quotes
            // or backticks a doubled mark stands for itself, so "a""b" becomes the name a"b; the
            // text kept is without its quotes, and pgName() puts quotes on again.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString name;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n) refuse(QStringLiteral("a quoted name is not closed"));
                if (sql.at(j) == close) {
                    if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                        name += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += sql.at(j++);
            }
            push(TokenKind::Name, name);
            i = j + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            // A $ may stand within a word but not begin it: at the start it opens a parameter,
            // which has its own branch below.
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_') ||
                             sql.at(j) == QLatin1Char('$')))
                ++j;
            push(TokenKind::Word, sql.mid(i, j - i));
            i = j;
            const QString &word = statements.back().back().lower;
            if (word == QLatin1String("begin") && !inTriggerBody && isTrigger()) {
                inTriggerBody = true;
                openCases = 0;
            } else if (inTriggerBody && word == QLatin1String("case")) {
                // An example: BEGIN UPDATE t SET a = CASE WHEN b THEN 1 ELSE 2 END; END. The CASE
                // raises the count to 1, the first END brings it back to 0, and the second finds 0
                // and closes the body. Without the count the first END would close it, and the
                // semicolon after it would cut the trigger in two.
                ++openCases;
            } else if (inTriggerBody && word == QLatin1String("end")) {
                if (openCases > 0)
                    --openCases;
                else
                    inTriggerBody = false;
            }
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql.at(i + 1).isDigit())) {
            qsizetype j = i;
            // A sign belongs to the number just after an e or E: 1.5e-3 is one token, while 1-3 is
            // three. The look at j - 1 stays within the token, since its first character is a
            // digit or a dot and not a sign.
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('.') ||
                             ((sql.at(j) == QLatin1Char('+') || sql.at(j) == QLatin1Char('-')) &&
                              (sql.at(j - 1) == QLatin1Char('e') || sql.at(j - 1) == QLatin1Char('E')))))
                ++j;
            push(TokenKind::Number, sql.mid(i, j - i));
            i = j;
        } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') ||
                   c == QLatin1Char('$')) {
            qsizetype j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            push(TokenKind::Parameter, sql.mid(i, j - i));
            i = j;
        } else if (c == QLatin1Char(';')) {
            // Within a trigger's body the semicolon is kept as a token, because createTrigger()
            // splits the body at it. Outside one it starts a new statement if the current one
            // holds something, so ;; adds no empty statement.
            if (inTriggerBody)
                push(TokenKind::Punct, QStringLiteral(";"));
            else if (!statements.back().empty())
                statements.emplace_back();
            ++i;
        } else {
            // Two characters are tried before one, or <= would come out as < and = with a blank
            // between them, which PostgreSQL does not read as one operator.
            static const QStringList pairs = {
                QStringLiteral("||"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                QStringLiteral("!="), QStringLiteral("=="), QStringLiteral("<<"), QStringLiteral(">>")};
            const QString two = sql.mid(i, 2);
            if (pairs.contains(two)) {
                push(TokenKind::Punct, two);
                i += 2;
            } else {
                push(TokenKind::Punct, QString(c));
                ++i;
            }
        }
    }
    // A body still open at the end of the text has swallowed the statements after it; refusing
    // here names the cause, where a later error would point to the wrong place.
    if (inTriggerBody) refuse(QStringLiteral("a trigger's BEGIN has no END"));
    if (statements.back().empty()) statements.pop_back();
    return statements;
}

// One key column of an index: indexColumns() fills it from an index's own list, createTable() from
// a key, and companions() reads it. A column with `text` set gets a companion index.
struct IndexColumn {
    QString sql;  // as PostgreSQL writes it, with its order
    QString name; // lower case
    bool text = false;
};

} // namespace

// Brings the spellings of a name to one PostgreSQL name. PostgreSQL folds a bare name to lower
// case, so a bare name may stay as written, and a quoted one must be lowered here to mean the
// same: PatientName stays PatientName, [PatientName] becomes "patientname", and both name one
// column. A keyword goes in quotes too: User becomes "user".
QString pgName(const QString &name, bool wasQuoted)
{
    bool plain = !name.isEmpty() && (name.at(0).isLetter() || name.at(0) == QLatin1Char('_'));
    // Quotes are needed for a blank, a sign, a first character that is a digit, or a letter beyond
    // ASCII. An empty name is not plain either and comes out as a pair of quotes.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127) plain = false;
    const QString lower = name.toLower();
    if (!wasQuoted && plain && !pgKeywords().contains(lower)) return name;
    QString inner = lower;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// The parser of one statement. It walks its own tokens with the cursor p_, and each method takes
// the tokens it has understood and returns PostgreSQL text without a closing semicolon. What it
// learns of tables, indexes and triggers goes into the converter it refers to, which must outlive
// it and which its slices share.
class SchemaConverter::Impl {
public:
    Impl(SchemaConverter &state, std::vector<Token> tokens, QString fileName)
        : s_(state), t_(std::move(tokens)), file_(std::move(fileName))
    {
    }

    QString statement();

private:
    SchemaConverter &s_;
    std::vector<Token> t_;
    QString file_;
    std::size_t p_ = 0;

    // Does not return, so a method that gives back a value may end in it, and a case of a switch
    // that calls it does not fall into the next.
    [[noreturn]] void refuse(const QString &construct) const
    {
        throw platform::DbError(
            50000, QStringLiteral("%1: %2 cannot be converted for PostgreSQL.").arg(file_, construct));
    }
    bool atEnd() const { return p_ >= t_.size(); }
    const Token &peek(std::size_t ahead = 0) const
    {
        // Past the end there is an empty token that equals no keyword and no sign, so callers may
        // look ahead without testing for the end first.
        static const Token none{TokenKind::Punct, QString(), QString()};
        return p_ + ahead < t_.size() ? t_[p_ + ahead] : none;
    }
    bool isWord(const char *word, std::size_t ahead = 0) const
    {
        // The word is to be given in lower case. A quoted Name does not match, whatever its text.
        const Token &t = peek(ahead);
        return t.kind == TokenKind::Word && t.lower == QLatin1String(word);
    }
    bool isPunct(const char *punct, std::size_t ahead = 0) const
    {
        const Token &t = peek(ahead);
        return t.kind == TokenKind::Punct && t.text == QLatin1String(punct);
    }
    bool accept(const char *word)
    {
        // The cursor moves only on a match, so alternatives can be tried one after another;
        // expect() is for a word that must come.
        if (!isWord(word)) return false;
        ++p_;
        return true;
    }
    bool acceptPunct(const char *punct)
    {
        if (!isPunct(punct)) return false;
        ++p_;
        return true;
    }
    void expect(const char *word)
    {
        if (!accept(word))
            refuse(QStringLiteral("\"%1\" where %2 was expected").arg(near(), QLatin1String(word)));
    }
    void expectPunct(const char *punct)
    {
        if (!acceptPunct(punct))
            refuse(QStringLiteral("\"%1\" where \"%2\" was expected").arg(near(), QLatin1String(punct)));
    }
    QString near() const { return atEnd() ? QStringLiteral("the end of a statement") : peek().text; }
    bool ifNotExists()
    {
        // Once IF is read the rest must follow: IF EXISTS in a CREATE is an error here rather than
        // a name.
        if (!isWord("if")) return false;
        ++p_;
        expect("not");
        expect("exists");
        return true;
    }
    bool ifExists()
    {
        if (!isWord("if")) return false;
        ++p_;
        expect("exists");
        return true;
    }

    // Keywords are Words too, so this says yes to FROM or CHECK as well. A caller for which a
    // keyword means something else must test for it before it calls name().
    bool atName() const { return peek().kind == TokenKind::Word || peek().kind == TokenKind::Name; }
    // The tokens from..to of this statement, as a statement of their own.
    Impl slice(std::size_t from, std::size_t to) const
    {
        // The slice holds copies of the tokens, without the one at `to`, and a cursor of its own
        // at 0. Its "end of the statement" is thus the end of the part, and reading it does not
        // move this parser.
        return Impl(s_,
                    std::vector<Token>(t_.begin() + std::ptrdiff_t(from), t_.begin() + std::ptrdiff_t(to)),
                    file_);
    }

    // A name token: its PostgreSQL text and its lower-case own name.
    std::pair<QString, QString> name()
    {
        // The reference stays good after the cursor moves, because t_ is not changed while it is
        // being read.
        const Token &t = peek();
        if (!atName()) refuse(QStringLiteral("\"%1\" as a name").arg(near()));
        ++p_;
        return {pgName(t.text, t.kind == TokenKind::Name), t.lower};
    }
    QString schema() const { return QLatin1Char('"') + s_.database_ + QLatin1Char('"'); }
    // An object the statement creates, alters or drops: the home database's
    // (written bare or DB.name), as "<DATABASE>".name; its lower-case name.
    // Passes a DB. before a name, which must be the home database.
    void homePrefix()
    {
        // The token after the current one tells: in DB.name a dot follows. canonicalDatabase()
        // brings the prefix to the spelling database_ is in before the two are compared, and the
        // cursor then passes both the prefix and the dot.
        if (!isPunct(".", 1)) return;
        const QString database = dialect::canonicalDatabase(peek().text);
        if (database != s_.database_)
            refuse(QStringLiteral("an object of %1 named in a schema file of %2")
                       .arg(peek().text, s_.database_));
        p_ += 2;
    }
    std::pair<QString, QString> object()
    {
        // The first text returned carries the schema and goes into the statement; the second is
        // the bare lower-case name, under which the converter's records are kept.
        homePrefix();
        auto [sql, lower] = name();
        return {schema() + QLatin1Char('.') + sql, lower};
    }

    QString createTable();
    QString createIndex(bool unique);
    QString createView();
    QString createTrigger();
    QString ownRowAssignments(std::size_t from, std::size_t to, const QString &table);
    QString alterTable();
    QString drop();
    QString insert();
    QString updateOrDelete(bool update);

    // A column definition; true in *primaryKey / *unique when it says so.
    QString columnDefinition(Column &column, bool &primaryKey, bool &unique);
    QString type(QString &upper, bool &text);
    QString defaultValue();
    QStringList indexColumns(const QString &table, std::vector<IndexColumn> &columns);
    QStringList companions(const QString &base, const QString &table, const std::vector<IndexColumn> &columns,
                           const QString &where, bool ifNotExists);
    // Expression or query text up to the end of the statement, or up to a
    // ',' or ')' at its own level when `inList`.
    QString expression(bool inList = false);
    const Table &table(const QString &lower) const
    {
        // The reference points into the converter's table record: use it before tables are added
        // or removed there. createTrigger() calls this for the refusal alone.
        const auto it = s_.tables_.constFind(lower);
        if (it == s_.tables_.constEnd())
            refuse(QStringLiteral("a statement on %1, which no file creates").arg(lower));
        return *it;
    }
};

// Picks the method by the first words, which accept() takes on the way, so each method begins
// after them. For REINDEX and ANALYZE an SQL comment is returned and the rest of the tokens is
// left unread, which is fine since each statement has a parser of its own.
QString SchemaConverter::Impl::statement()
{
    if (accept("create")) {
        if (accept("table")) return createTable();
        if (accept("unique")) {
            expect("index");
            return createIndex(true);
        }
        if (accept("index")) return createIndex(false);
        if (accept("view")) return createView();
        if (accept("trigger")) return createTrigger();
        refuse(QStringLiteral("CREATE %1").arg(near().toUpper()));
    }
    if (accept("alter")) return alterTable();
    if (accept("drop")) return drop();
    if (accept("insert")) return insert();
    if (accept("update")) return updateOrDelete(true);
    if (accept("delete")) return updateOrDelete(false);
    if (accept("reindex")) {
        // Indexes built under an earlier order of the embedded server's
        // collation: the department server's order is ICU's own throughout.
        return QStringLiteral("-- REINDEX: the department server's collation has not changed");
    }
    if (accept("analyze")) {
        // ANALYZE of SQLite's own schema table or of anything else: the
        // planner statistics PostgreSQL gathers itself.
        return QStringLiteral("-- ANALYZE: PostgreSQL gathers its planner statistics itself");
    }
    refuse(QStringLiteral("the statement %1").arg(near().toUpper()));
}

// Reads a type and returns PostgreSQL's. `upper` receives the words as the file has them, in upper
// case, for rules that depend on the SQLite type (INTEGER as a rowid, an error's wording), and
// `text` tells whether the column is text, which decides about its collation and companions.
QString SchemaConverter::Impl::type(QString &upper, bool &text)
{
    QStringList words;
    static const QSet<QString> stops = {
        QStringLiteral("constraint"), QStringLiteral("primary"), QStringLiteral("not"),
        QStringLiteral("null"),       QStringLiteral("unique"),  QStringLiteral("check"),
        QStringLiteral("default"),    QStringLiteral("collate"), QStringLiteral("references"),
        QStringLiteral("generated"),  QStringLiteral("as"),
    };
    // A type may have several words, as DOUBLE PRECISION, so words are taken until one begins a
    // constraint or something else than a word comes. A new constraint word that may follow a type
    // directly belongs in `stops`, or it would be read as part of the type.
    while (peek().kind == TokenKind::Word && !stops.contains(peek().lower))
        words << t_[p_++].text.toUpper();
    // The sizes are used for NUMERIC and DECIMAL alone. VARCHAR(50) becomes text without a limit,
    // as SQLite does not enforce that length either.
    QStringList sizes;
    if (acceptPunct("(")) {
        while (!atEnd() && !isPunct(")")) {
            if (peek().kind == TokenKind::Number)
                sizes << peek().text;
            else if (!isPunct(","))
                refuse(QStringLiteral("the type size \"%1\"").arg(near()));
            ++p_;
        }
        expectPunct(")");
    }
    upper = words.join(QLatin1Char(' '));
    text = false;
    static const QSet<QString> texts = {QStringLiteral("TEXT"),     QStringLiteral("VARCHAR"),
                                        QStringLiteral("NVARCHAR"), QStringLiteral("CHAR"),
                                        QStringLiteral("NCHAR"),    QStringLiteral("CLOB"),
                                        QStringLiteral("NTEXT")};
    if (upper.isEmpty()) refuse(QStringLiteral("a column without a type"));
    if (texts.contains(upper)) {
        text = true;
        return QStringLiteral("text COLLATE rad.radci");
    }
    // Whatever has INT in its name, from TINYINT to BIGINT, becomes bigint, because SQLite goes by
    // the same letters and holds up to 64 bits in each.
    if (upper.contains(QLatin1String("INT"))) return QStringLiteral("bigint");
    if (upper == QLatin1String("FLOAT") || upper == QLatin1String("REAL") ||
        upper == QLatin1String("DOUBLE") || upper == QLatin1String("DOUBLE PRECISION"))
        return QStringLiteral("double precision");
    // Money's own domain (base.sql): numeric(19,4) refusing what money
    // cannot hold, as the embedded server refuses it.
    if (upper == QLatin1String("MONEY") || upper == QLatin1String("SMALLMONEY"))
        return QStringLiteral("rad.money");
    if (upper == QLatin1String("DATETIME") || upper == QLatin1String("DATE") ||
        upper == QLatin1String("SMALLDATETIME") || upper == QLatin1String("DATETIME2") ||
        upper == QLatin1String("TIMESTAMP"))
        return QStringLiteral("timestamp(3) without time zone");
    // Not boolean: the files and statements treat a bit as the number 0 or 1, and PostgreSQL
    // accepts neither DEFAULT 0 nor a comparison with 1 on a boolean column.
    if (upper == QLatin1String("BIT")) return QStringLiteral("smallint");
    if (upper == QLatin1String("IMAGE") || upper == QLatin1String("BLOB") ||
        upper == QLatin1String("VARBINARY"))
        return QStringLiteral("bytea");
    if (upper == QLatin1String("NUMERIC") || upper == QLatin1String("DECIMAL")) {
        // DECIMAL(10,2) gives the sizes 10 and 2 and so numeric(10,2); without sizes the type
        // keeps what digits it is given.
        if (sizes.isEmpty()) return QStringLiteral("numeric");
        return QStringLiteral("numeric(%1)").arg(sizes.join(QLatin1Char(',')));
    }
    refuse(QStringLiteral("the column type %1").arg(upper));
}

QString SchemaConverter::Impl::defaultValue()
{
    // A copy and not a reference to peek(): the token is still named in the refusal at the end,
    // after the cursor has moved on.
    const Token t = peek();
    if (t.kind == TokenKind::String || t.kind == TokenKind::Number) {
        ++p_;
        return t.text;
    }
    if (t.kind == TokenKind::Blob) {
        ++p_;
        // Takes off x' in front and the quote behind: x'0AFF' has 7 characters, of which the 4
        // from the third on are kept, giving '\x0AFF'::bytea.
        return QStringLiteral("'\\x%1'::bytea").arg(t.text.mid(2, t.text.size() - 3));
    }
    // The sign is a token of its own, since statementsOf() joins a sign to a number only within an
    // exponent. -1 is therefore put together from two tokens.
    if (t.kind == TokenKind::Punct && (t.text == QLatin1String("-") || t.text == QLatin1String("+")) &&
        peek(1).kind == TokenKind::Number) {
        const QString number = peek(1).text;
        p_ += 2;
        return t.text + number;
    }
    if (t.kind == TokenKind::Punct && t.text == QLatin1String("(")) {
        ++p_;
        // expression(true) stops in front of the parenthesis that closes this one and leaves it,
        // so it must be taken here.
        const QString inner = expression(true);
        expectPunct(")");
        return QLatin1Char('(') + inner + QLatin1Char(')');
    }
    if (t.kind == TokenKind::Word) {
        // A word other than the three below falls through to the refusal, so a default such as
        // TRUE stops the conversion instead of passing unread.
        ++p_;
        if (t.lower == QLatin1String("null")) return QStringLiteral("NULL");
        // SQLite's clock in a default is UTC, to the second.
        if (t.lower == QLatin1String("current_timestamp"))
            return QStringLiteral("date_trunc('second', CURRENT_TIMESTAMP AT TIME ZONE 'UTC')");
        if (t.lower == QLatin1String("current_date"))
            return QStringLiteral("date_trunc('day', CURRENT_TIMESTAMP AT TIME ZONE 'UTC')");
    }
    refuse(QStringLiteral("the default %1").arg(t.text));
}

// Reads one column up to the comma or parenthesis after it, which it leaves to the caller, and
// returns its whole PostgreSQL definition. `column` is filled for the converter's record, and the
// two flags tell the caller of a key, whose text column needs a companion index that the
// definition itself cannot hold.
QString SchemaConverter::Impl::columnDefinition(Column &column, bool &primaryKey, bool &unique)
{
    const auto [sqlName, lower] = name();
    column.name = lower;
    QString upper;
    QString sqlType = type(upper, column.text);
    // Judged by the PostgreSQL type, so that DATE, DATETIME and their kin all count as dates for
    // COLLATE RADDATE below.
    const bool date = sqlType.startsWith(QLatin1String("timestamp"));
    QStringList constraints;
    bool autoincrement = false, descending = false;
    primaryKey = unique = false;
    while (!atEnd() && !isPunct(",") && !isPunct(")")) {
        if (accept("constraint")) {
            // The name is a piece of its own in front of the constraint that comes next round, so
            // joining the pieces gives CONSTRAINT name CHECK (...).
            constraints << QStringLiteral("CONSTRAINT ") + name().first;
        } else if (accept("primary")) {
            expect("key");
            primaryKey = true;
            // The order is not written, as PostgreSQL's PRIMARY KEY takes none. It is remembered
            // because INTEGER PRIMARY KEY DESC is, in SQLite, an ordinary column and not the
            // rowid, and so must not become an identity below.
            if (accept("desc"))
                descending = true;
            else
                accept("asc");
            if (isWord("on")) refuse(QStringLiteral("ON CONFLICT"));
            // Recorded here and judged after the loop: on a rowid column the identity already
            // numbers the rows, and elsewhere there is nothing to number. BY DEFAULT in that
            // identity lets a row bring its own number, as SQLite does.
            if (accept("autoincrement")) autoincrement = true;
            constraints << QStringLiteral("PRIMARY KEY");
        } else if (accept("not")) {
            expect("null");
            if (isWord("on")) refuse(QStringLiteral("ON CONFLICT"));
            constraints << QStringLiteral("NOT NULL");
        } else if (accept("null")) {
            constraints << QStringLiteral("NULL");
        } else if (accept("unique")) {
            if (isWord("on")) refuse(QStringLiteral("ON CONFLICT"));
            unique = true;
            constraints << QStringLiteral("UNIQUE");
        } else if (accept("default")) {
            constraints << QStringLiteral("DEFAULT ") + defaultValue();
        } else if (accept("collate")) {
            const auto collation = name().second;
            // Text is always under rad.radci; a date column's RADDATE is what
            // timestamp compares by itself.
            const bool fits = (column.text && (collation == QLatin1String("radci") ||
                                               collation == QLatin1String("nocase"))) ||
                              (date && collation == QLatin1String("raddate"));
            if (!fits) refuse(QStringLiteral("COLLATE %1 on a %2 column").arg(collation.toUpper(), upper));
        } else if (accept("check")) {
            expectPunct("(");
            constraints << QStringLiteral("CHECK (") + expression(true) + QLatin1Char(')');
            expectPunct(")");
        } else {
            refuse(QStringLiteral("the column constraint %1").arg(near().toUpper()));
        }
    }
    // A rowid column: SQLite numbers it when a row leaves it out.
    if (primaryKey && upper == QLatin1String("INTEGER") && !descending)
        sqlType = QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY");
    else if (autoincrement)
        refuse(QStringLiteral("AUTOINCREMENT on a %1 column").arg(upper));
    // The type is settled only now, since a PRIMARY KEY read among the constraints may have
    // changed it. So type and name are put in front last, the name after the type, to stand as
    // name, type, constraints.
    constraints.prepend(sqlType);
    constraints.prepend(sqlName);
    return constraints.join(QLatin1Char(' '));
}

// Reads the bracketed column list of CREATE INDEX. `columns` and the returned list get one entry
// per column in the same order, and createIndex() relies on that when it shortens both to the same
// length.
QStringList SchemaConverter::Impl::indexColumns(const QString &table, std::vector<IndexColumn> &columns)
{
    // The parameter hides the method of the same name, hence this->. A table the converter does
    // not know is refused here, before its columns are looked through.
    const Table &known = this->table(table);
    QStringList sql;
    expectPunct("(");
    do {
        // A name with a parenthesis behind it is a function call, so lower(name) is refused as an
        // expression and not read as a column called lower.
        if (!atName() || isPunct("(", 1))
            refuse(QStringLiteral("an index on an expression (\"%1\")").arg(near()));
        IndexColumn c;
        const auto [columnSql, lower] = name();
        c.name = lower;
        bool found = false;
        for (const Column &k : known.columns)
            if (k.name == lower) {
                found = true;
                c.text = k.text;
            }
        if (!found)
            refuse(QStringLiteral("an index on the column %1, which %2 does not have").arg(lower, table));
        c.sql = columnSql;
        if (accept("collate")) {
            const QString collation = name().second;
            // The collation is checked and then left out, because a text column already has
            // rad.radci by its type and its index takes it over. Another collation would change
            // the order and is refused.
            if (!(c.text && (collation == QLatin1String("radci") || collation == QLatin1String("nocase"))))
                refuse(QStringLiteral("COLLATE %1 in an index").arg(collation.toUpper()));
        }
        // NULLs sort first, as on the hospital's server (and as the
        // statements' ORDER BY says): an index in that order serves a sorted
        // list read to its first rows.
        if (accept("desc"))
            c.sql += QStringLiteral(" DESC NULLS LAST");
        else if (accept("asc"))
            c.sql += QStringLiteral(" ASC NULLS FIRST");
        else
            c.sql += QStringLiteral(" NULLS FIRST");
        columns.push_back(c);
        sql << c.sql;
    } while (acceptPunct(","));
    expectPunct(")");
    return sql;
}

// Makes the further indexes that let a search compare the start of a text column without regard to
// case. For each text column it writes the columns before it as the index has them, then the
// column folded. An index ixp on (Id, LastName) with a bigint Id gives one, ixp_f2, on Id NULLS
// FIRST, (rad.fold(lastname)). The table must already be in the converter's record, since the
// lookup below would otherwise add an empty one.
QStringList SchemaConverter::Impl::companions(const QString &base, const QString &table,
                                              const std::vector<IndexColumn> &columns, const QString &where,
                                              bool ifNotExists)
{
    QStringList statements;
    auto &known = s_.tables_[table].companions;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (!columns[k].text) continue;
        QStringList parts;
        for (std::size_t j = 0; j < k; ++j)
            parts << columns[j].sql;
        parts << QStringLiteral("(rad.fold(%1)) COLLATE \"C\" text_pattern_ops").arg(pgName(columns[k].name));
        // All that makes the index what it is, from after the opening parenthesis to the WHERE.
        // Equal signatures mean equal indexes, so two indexes of a table that would need the same
        // companion share one.
        const QString signature = parts.join(QLatin1String(", ")) + QLatin1Char(')') + where;
        const auto same = std::find_if(known.begin(), known.end(),
                                       [&signature](const Companion &c) { return c.signature == signature; });
        if (same != known.end()) {
            // Each index that relies on the companion is written down as an owner, so that
            // dropping one of them leaves it in place for the others; drop() removes it with the
            // last.
            if (!same->owners.contains(base)) same->owners << base;
            continue;
        }
        // The number is the column's place in its index, counted from 1, not a running count:
        // where the second of two columns is the one text column, the name ends in _f2.
        const QString name = QStringLiteral("%1_f%2").arg(base).arg(k + 1);
        known.push_back({signature, name, {base}});
        // Recorded among the indexes as well, so that standingIndexes() lists it beside the index
        // it was made for.
        s_.indexes_[name] = {table, false, pgName(name), QLatin1Char('(') + signature};
        statements << QStringLiteral("CREATE INDEX %1%2 ON %3.%4 (%5")
                          .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), pgName(name),
                               schema(), pgName(table), signature);
    }
    // Noted even when no companion came of it: CREATE INDEX IF NOT EXISTS looks here for whether
    // the index is known, and drop() for what belongs to the table.
    s_.indexTable_[base] = table;
    return statements;
}

// Reads the columns and constraints into `parts` as PostgreSQL text, and the keys into `keys`. The
// companions of the keys come last, when the column list is complete and the table is recorded:
// they need to know which key columns are text.
QString SchemaConverter::Impl::createTable()
{
    const bool quietly = ifNotExists();
    const auto [sql, lower] = object();
    if (accept("as")) refuse(QStringLiteral("CREATE TABLE ... AS SELECT"));
    // Asked before the table is recorded below, after which the answer would be yes for a new
    // table too.
    const bool existed = s_.tables_.contains(lower);
    Table table;
    QStringList parts, after;
    // A primary key or a UNIQUE, with the name its companions are called after, such as tborder_pk
    // or tborder_uq1, and its columns in lower case.
    struct Key {
        QString base;
        QStringList names;
    };
    std::vector<Key> keys;
    expectPunct("(");
    do {
        // These words are tested before a column is tried, because columnDefinition() would take
        // any of them as a column's name. A column really called check has to be quoted in the
        // file, which makes it a Name and passes this test.
        if (isWord("constraint") || isWord("primary") || isWord("unique") || isWord("check") ||
            isWord("foreign")) {
            QString prefix;
            if (accept("constraint"))
                prefix = QStringLiteral("CONSTRAINT ") + name().first + QLatin1Char(' ');
            if (accept("check")) {
                expectPunct("(");
                parts << prefix + QStringLiteral("CHECK (") + expression(true) + QLatin1Char(')');
                expectPunct(")");
                // In a do loop, continue goes on to the condition at its foot, so the comma after
                // the CHECK is still taken and the loop ends properly at the last entry.
                continue;
            }
            bool primary = false;
            if (accept("primary")) {
                expect("key");
                primary = true;
            } else if (!accept("unique")) {
                // Reached by FOREIGN KEY, with or without a constraint name: a table constraint
                // must be a CHECK, a PRIMARY KEY or a UNIQUE to be converted.
                refuse(QStringLiteral("the table constraint %1").arg(near().toUpper()));
            }
            Key key;
            // UNIQUE columns and UNIQUE constraints share the count, in the order the file has
            // them, and it stays with the table: after _uq1 and _uq2 here, a unique column added
            // by ALTER TABLE gets _uq3.
            key.base = primary ? lower + QStringLiteral("_pk")
                               : QStringLiteral("%1_uq%2").arg(lower).arg(++table.uniques);
            expectPunct("(");
            QStringList names;
            do {
                const auto column = name();
                key.names << column.second;
                // Collation and order may follow a key's column in SQLite but not in a PostgreSQL
                // constraint, so they are read past and left out.
                if (accept("collate")) name();
                if (!accept("asc")) accept("desc");
                names << column.first;
            } while (acceptPunct(","));
            expectPunct(")");
            if (isWord("on")) refuse(QStringLiteral("ON CONFLICT"));
            parts << prefix + (primary ? QStringLiteral("PRIMARY KEY (") : QStringLiteral("UNIQUE (")) +
                         names.join(QLatin1String(", ")) + QLatin1Char(')');
            keys.push_back(key);
        } else {
            Column column;
            bool primary = false, unique = false;
            parts << columnDefinition(column, primary, unique);
            table.columns.push_back(column);
            if (primary) keys.push_back({lower + QStringLiteral("_pk"), {column.name}});
            if (unique)
                keys.push_back({QStringLiteral("%1_uq%2").arg(lower).arg(++table.uniques), {column.name}});
        }
    } while (acceptPunct(","));
    expectPunct(")");
    if (accept("without")) expect("rowid"); // PostgreSQL's tables have no rowid
    if (!atEnd()) refuse(QStringLiteral("\"%1\" after a table's columns").arg(near()));
    QString statement = QStringLiteral("CREATE TABLE %1%2 (\n    %3\n)")
                            .arg(quietly ? QStringLiteral("IF NOT EXISTS ") : QString(), sql,
                                 parts.join(QLatin1String(",\n    ")));
    // The record is left as it is, since the standing table may have been altered since it was
    // made and the columns in this statement may be the older ones.
    if (quietly && existed) return statement; // nothing of it is new
    s_.tables_[lower] = table;
    QStringList out{statement};
    for (const Key &key : keys) {
        std::vector<IndexColumn> columns;
        for (const QString &c : key.names) {
            IndexColumn ic;
            // A key's column has no order written, because the index PostgreSQL makes for a
            // constraint has its default order; columns of CREATE INDEX carry NULLS FIRST instead.
            ic.name = c;
            ic.sql = pgName(c);
            for (const Column &k : table.columns)
                if (k.name == c) ic.text = k.text;
            columns.push_back(ic);
        }
        out << companions(key.base, lower, columns, QString(), quietly);
    }
    return out.join(QLatin1String(";\n"));
}

// Writes the index, perhaps with fewer columns than the file has, records it, and adds its
// companions. Both tables of exceptions below go by the index's lower-case name, so an index
// renamed in the schema files needs its new name there, or it is made at full width again.
QString SchemaConverter::Impl::createIndex(bool unique)
{
    const bool quietly = ifNotExists();
    homePrefix();
    // The index's name is written without a schema: PostgreSQL puts an index in its table's schema
    // and accepts no schema before the name. That is why homePrefix() and name() are called here
    // instead of object().
    const auto [indexSql, index] = name();
    expect("on");
    homePrefix();
    const auto [tableSql, table] = name();
    // Indexes the embedded server widens with the columns its lists show,
    // so that a list reads them from the index in its order: SQLite holds
    // such columns only as keys. The department server holds them beside
    // the keys of an index of its own (indexes.sql), and keeps these
    // indexes to their keys: as written, each would be a wider index with
    // a companion for each of its text columns to write at every save. A
    // section's results' status index (a result's number and verification,
    // which the request view's status is read from) is the embedded
    // server's alone: the department server finds a result by its key. So
    // are a section's indexes of its requests, of its charged lines and of
    // its requests with no result by the first letters of the name (on an
    // expression, which this converter does not write): the department
    // server's searches by a name read indexes of their own.
    static const QHash<QString, qsizetype> keysOnTheDepartmentServer = [] {
        // The value is how many columns from the left are kept, and 0 means that the index is not
        // made. ixMasterName written with six columns, say, comes out with its first three.
        QHash<QString, qsizetype> keys = {{QStringLiteral("ixmastername"), 3},
                                          {QStringLiteral("ixoutpatienthosp"), 2},
                                          {QStringLiteral("ixoutpatientnamelist"), 5},
                                          {QStringLiteral("ixpatientnamelist"), 4}};
        for (const char *table : {"tbxrrequest", "tbctrequest", "tbulrequest", "tbmrirequest",
                                  "tbmammomaster", "tbobulrequest", "tbnucmaster", "tbrequestmaster"}) {
            // The names are put together from the table and the ending: tbxrrequest and
            // sectiondate give ixtbxrrequestsectiondate, cut to five columns.
            for (const char *order : {"sectiondate", "sectionname"})
                keys.insert(QStringLiteral("ix%1%2").arg(QLatin1String(table), QLatin1String(order)), 5);
            for (const char *byStart : {"sectionnamestart", "chargednamestart", "cancellablenamestart"})
                keys.insert(QStringLiteral("ix%1%2").arg(QLatin1String(table), QLatin1String(byStart)), 0);
        }
        for (const char *table : {"tbxrresult", "tbctresult", "tbulresult", "tbmriresult", "tbmammoresult",
                                  "tbobulresult", "tbnuclogbook", "tbresultmaster"})
            keys.insert(QStringLiteral("ix%1status").arg(QLatin1String(table)), 0);
        return keys;
    }();
    // A companion folds a text column for the searches that compare it
    // without regard to case by its start (equality the column's own index
    // serves), which reach it only through columns they compare for
    // equality before it. Each is written for every request a save writes
    // and again when the save's end renumbers it, while the section's
    // counters are held: an index whose columns no search compares by a
    // start keeps only those that some search does. A section's list orders
    // reach their date by a range or in their order, so that no search
    // reaches a folded column after it; a file number and a radiologist are
    // looked up whole.
    static const QHash<QString, qsizetype> foldedOnTheDepartmentServer = [] {
        // The value is how many columns from the left may get a companion; 0 means none. It does
        // not shorten the index itself: ixtbxrrequestsectionname keeps up to five columns by the
        // table above, and companions are made for the text columns among its first three.
        QHash<QString, qsizetype> folded;
        for (const char *table : {"tbxrrequest", "tbctrequest", "tbulrequest", "tbmrirequest",
                                  "tbmammomaster", "tbobulrequest", "tbnucmaster", "tbrequestmaster"}) {
            folded.insert(QStringLiteral("ix%1sectiondate").arg(QLatin1String(table)), 1);
            folded.insert(QStringLiteral("ix%1sectionname").arg(QLatin1String(table)), 3);
            folded.insert(QStringLiteral("ix%1sectionreader").arg(QLatin1String(table)), 1);
            folded.insert(QStringLiteral("ix%1filenum").arg(QLatin1String(table)), 0);
        }
        return folded;
    }();
    const auto keys = keysOnTheDepartmentServer.constFind(index);
    // Returns before the columns are read, since they may be an expression, which indexColumns()
    // refuses. The index is not recorded, so standingIndexes() does not ask for it either.
    if (keys != keysOnTheDepartmentServer.constEnd() && *keys == 0) {
        p_ = t_.size();
        return QStringLiteral("-- %1: the embedded server's alone").arg(indexSql);
    }
    std::vector<IndexColumn> columns;
    QStringList columnSql = indexColumns(table, columns);
    if (keys != keysOnTheDepartmentServer.constEnd() && columnSql.size() > *keys) {
        // The text and the column records are shortened together; otherwise a companion would be
        // made for a column the index no longer has.
        columnSql = columnSql.mid(0, *keys);
        columns.resize(std::size_t(*keys));
    }
    QString where;
    if (accept("where")) where = QStringLiteral(" WHERE ") + expression();
    if (!atEnd()) refuse(QStringLiteral("\"%1\" after an index's columns").arg(near()));
    QStringList out{QStringLiteral("CREATE %1INDEX %2%3 ON %4.%5 (%6)%7")
                        .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                             quietly ? QStringLiteral("IF NOT EXISTS ") : QString(), indexSql, schema(),
                             tableSql, columnSql.join(QLatin1String(", ")), where)};
    // The statement is still written, for PostgreSQL to pass over, but the record keeps the
    // definition of the index that stands, and its companions are already there.
    if (quietly && s_.indexTable_.contains(index)) return out.join(QLatin1String(";\n"));
    // Recorded with its kept columns in full, before the next step shortens the list for the
    // companions.
    s_.indexes_[index] = {table, unique, indexSql,
                          QLatin1Char('(') + columnSql.join(QLatin1String(", ")) + QLatin1Char(')') + where};
    const auto folded = foldedOnTheDepartmentServer.constFind(index);
    if (folded != foldedOnTheDepartmentServer.constEnd() && qsizetype(columns.size()) > *folded)
        columns.resize(std::size_t(*folded));
    // Called even when no column is left, because it also notes which table the index belongs to.
    out << companions(index, table, columns, where, quietly);
    return out.join(QLatin1String(";\n"));
}

// The view's own name gets the schema, while bare table names in its query stay bare and are found
// by the search path in force when the statement runs. Views are not recorded; the query goes
// through expression() to the end of the statement.
QString SchemaConverter::Impl::createView()
{
    if (isWord("if")) refuse(QStringLiteral("CREATE VIEW IF NOT EXISTS"));
    const QString sql = object().first;
    QString columns;
    if (acceptPunct("(")) {
        QStringList names;
        do
            names << name().first;
        while (acceptPunct(","));
        expectPunct(")");
        columns = QStringLiteral(" (") + names.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    expect("as");
    return QStringLiteral("CREATE VIEW %1%2 AS\n%3").arg(sql, columns, expression());
}

// CREATE TRIGGER name AFTER INSERT | DELETE | UPDATE [OF columns] ON table
// [FOR EACH ROW] [WHEN condition] BEGIN statements END: a row trigger whose
// body (data statements) becomes a PL/pgSQL function of the same name. The
// function keeps the search path of the file that made it, so that the
// tables its statements name bare are the database's whoever fires it.
QString SchemaConverter::Impl::createTrigger()
{
    if (isWord("if")) refuse(QStringLiteral("CREATE TRIGGER IF NOT EXISTS"));
    homePrefix();
    const auto [nameSql, lower] = name();
    // BEFORE and INSTEAD OF are refused, since a body written for them would see the table in
    // another state than the AFTER trigger made here.
    if (!accept("after")) refuse(QStringLiteral("a trigger %1 its statement").arg(near().toUpper()));
    QString event;
    if (accept("insert")) {
        event = QStringLiteral("INSERT");
    } else if (accept("delete")) {
        event = QStringLiteral("DELETE");
    } else if (accept("update")) {
        event = QStringLiteral("UPDATE");
        if (accept("of")) {
            QStringList columns;
            do
                columns << name().first;
            while (acceptPunct(","));
            event += QStringLiteral(" OF ") + columns.join(QLatin1String(", "));
        }
    } else {
        refuse(QStringLiteral("a trigger on %1").arg(near().toUpper()));
    }
    expect("on");
    const auto [tableSql, tableLower] = object();
    // Called for its refusal alone: the trigger's table must be one that a file created.
    table(tableLower);
    if (accept("for")) {
        expect("each");
        expect("row");
    }
    // The condition and each statement of the body, converted on their own.
    const auto convertPart = [this](std::size_t from, std::size_t to, bool condition) {
        // A part has its own cursor and end, so expression() and statement() stop where the part
        // does and need not know of the semicolons around it.
        Impl part = slice(from, to);
        if (condition) return part.expression();
        if (!(part.isWord("insert") || part.isWord("update") || part.isWord("delete")))
            part.refuse(QStringLiteral("the statement %1 in a trigger").arg(part.near().toUpper()));
        return part.statement();
    };
    QString when;
    if (accept("when")) {
        const std::size_t from = p_;
        // The condition has no closing mark of its own, so it reaches to the BEGIN. The
        // parentheses PostgreSQL demands around it are added below.
        while (!atEnd() && !isWord("begin"))
            ++p_;
        when = QStringLiteral(" WHEN (%1)").arg(convertPart(from, p_, true));
    }
    expect("begin");
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    std::size_t from = p_;
    // The body's END is told from the END of a CASE by being the statement's last token. In UPDATE
    // ...; END the semicolon closes one part and moves `from` on to the END, so nothing is left
    // over for the line after the loop; without that semicolon the line after it adds the last
    // part.
    for (; !atEnd() && !(isWord("end") && p_ + 1 == t_.size()); ++p_) {
        if (!isPunct(";")) continue;
        if (p_ > from) parts.emplace_back(from, p_);
        from = p_ + 1;
    }
    if (p_ > from) parts.emplace_back(from, p_);
    QStringList body;
    for (const auto &[start, end] : parts)
        body << convertPart(start, end, false);
    expect("end");
    if (body.isEmpty()) refuse(QStringLiteral("a trigger without statements"));
    // Kept because DROP TRIGGER needs the table in PostgreSQL, and SQLite's statement does not
    // name it.
    s_.triggers_[lower] = {nameSql, tableSql};
    const QString function = schema() + QLatin1Char('.') + nameSql;
    // A trigger that only sets columns of the row it fires for (an UPDATE of
    // its own table keyed by the row's own key) sets them as the row is
    // written, before it: the same row results without writing it twice,
    // which on a table of many indexes costs more than the statement that
    // fired it.
    if (event != QLatin1String("DELETE") && parts.size() == 1) {
        // A DELETE has no new row to set, and a body of several statements may depend on their
        // order, so neither gets here. The function made for this form returns NEW, because what a
        // BEFORE trigger returns is the row that gets written: returning NULL would drop the row
        // without a word.
        const QString own = ownRowAssignments(parts[0].first, parts[0].second, tableLower);
        if (!own.isEmpty())
            return QStringLiteral(
                       "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                       "SET search_path FROM CURRENT AS $trigger$\nBEGIN\n    %2;\n    RETURN NEW;\n"
                       "END\n$trigger$;\nCREATE OR REPLACE TRIGGER %3 BEFORE %4 ON %5 FOR EACH ROW%6 "
                       "EXECUTE FUNCTION %1()")
                .arg(function, own, nameSql, event, tableSql, when);
    }
    // PostgreSQL ignores what an AFTER row trigger returns, hence NULL. The pieces go in by one
    // call of arg(), which fills the places in a single pass: with a chain of calls, a %3 within
    // the body's own text would be taken for a place to fill.
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                          "SET search_path FROM CURRENT AS $trigger$\nBEGIN\n    %2;\n    RETURN NULL;\nEND\n"
                          "$trigger$;\nCREATE OR REPLACE TRIGGER %3 AFTER %4 ON %5 FOR EACH ROW%6 EXECUTE "
                          "FUNCTION %1()")
        .arg(function, body.join(QLatin1String(";\n    ")), nameSql, event, tableSql, when);
}

// The statement "UPDATE table SET column = expression, ... WHERE key =
// new.key [AND condition]" of a trigger on that table, as one PL/pgSQL
// statement setting the firing row's columns: each expression (and the
// condition) reads the row's columns as the UPDATE would have read them
// (the row as written). Empty for any other statement.
QString SchemaConverter::Impl::ownRowAssignments(std::size_t from, std::size_t to, const QString &table)
{
    // Works on a copy of the tokens. Returning empty is no error: it tells createTrigger() to use
    // the AFTER form, whose text it has already converted.
    Impl part = slice(from, to);
    if (!part.accept("update")) return {};
    // Tested before homePrefix(), which would throw for another database, where an empty answer is
    // wanted here.
    if (part.isPunct(".", 1) && dialect::canonicalDatabase(part.peek().text) != s_.database_) return {};
    part.homePrefix();
    if (!part.atName() || part.name().second != table || !part.accept("set")) return {};
    QStringList columns, values;
    for (;;) {
        if (!part.atName()) return {};
        columns << QStringLiteral("NEW.") + part.name().first;
        if (!part.acceptPunct("=")) return {};
        // The expression runs to a comma or the WHERE outside any brackets.
        const std::size_t start = part.p_;
        // Counting brackets keeps what is inside them together: in a = coalesce(b, 0), c = 1 the
        // first comma stands at depth 1 and belongs to the call, and the second, at depth 0, ends
        // the value. The WHERE of a subquery in brackets is passed over the same way.
        int depth = 0;
        while (!part.atEnd() && !(depth == 0 && (part.isPunct(",") || part.isWord("where")))) {
            if (part.isPunct("(")) ++depth;
            if (part.isPunct(")")) --depth;
            ++part.p_;
        }
        if (part.p_ == start) return {};
        values << part.slice(start, part.p_).expression();
        if (!part.acceptPunct(",")) break;
    }
    if (!part.accept("where") || !part.atName()) return {};
    const QString key = part.name().second;
    if (!part.acceptPunct("=") || !part.accept("new") || !part.acceptPunct(".") || !part.atName()) return {};
    // Both sides must name one column: WHERE id = new.id goes on, while WHERE id = new.parent
    // speaks of another row and leaves the trigger in its AFTER form.
    if (part.name().second != key) return {};
    // The subquery offers the new row's columns under their bare names, which is how the
    // expressions write them. The values are worked out together before one is assigned, so SET a
    // = b, b = a swaps the two as the UPDATE would.
    if (part.atEnd())
        return QStringLiteral("SELECT %1 INTO %2 FROM (SELECT NEW.*) AS written")
            .arg(values.join(QLatin1String(", ")), columns.join(QLatin1String(", ")));
    // "... AND condition": the row takes the values only where the condition
    // holds, and keeps its own otherwise. The condition must be the whole
    // rest (no OR of its own outside brackets, which would reach other rows)
    // and read no row of the table itself, which does not hold the row yet
    // when it is tested before it.
    if (!part.accept("and") || part.atEnd()) return {};
    int depth = 0;
    for (std::size_t k = part.p_; k < part.t_.size(); ++k) {
        const Token &token = part.t_[k];
        if (token.kind == TokenKind::Punct && token.text == QLatin1String("(")) ++depth;
        if (token.kind == TokenKind::Punct && token.text == QLatin1String(")")) --depth;
        // AND binds tighter than OR: id = new.id AND a = 1 OR b = 2 also reaches rows of other
        // keys where b is 2, which setting the new row cannot do.
        if (depth == 0 && token.kind == TokenKind::Word && token.lower == QLatin1String("or")) return {};
        if ((token.kind == TokenKind::Word || token.kind == TokenKind::Name) && token.lower == table)
            return {};
    }
    const QString condition = part.slice(part.p_, part.t_.size()).expression();
    // The condition is repeated for each column, with the column's own new value as the ELSE. A
    // condition that comes out NULL takes the ELSE too, as an UPDATE leaves a row whose WHERE is
    // NULL.
    QStringList chosen;
    for (qsizetype k = 0; k < values.size(); ++k)
        chosen << QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(condition, values[k], columns[k]);
    return QStringLiteral("SELECT %1 INTO %2 FROM (SELECT NEW.*) AS written")
        .arg(chosen.join(QLatin1String(", ")), columns.join(QLatin1String(", ")));
}

// Each form writes its statement and makes the same change in the converter's record, because the
// statements and files that follow are converted against the table as it is after this one.
QString SchemaConverter::Impl::alterTable()
{
    expect("table");
    const auto [sql, lower] = object();
    if (!s_.tables_.contains(lower))
        refuse(QStringLiteral("ALTER TABLE of %1, which no file creates").arg(lower));
    QString out;
    if (accept("add")) {
        accept("column");
        Column column;
        bool primary = false, unique = false;
        const QString definition = columnDefinition(column, primary, unique);
        // SQLite cannot add a primary key column to a standing table either, so such a statement
        // is a mistake in the file.
        if (primary) refuse(QStringLiteral("ALTER TABLE ADD COLUMN ... PRIMARY KEY"));
        out = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(sql, definition);
        s_.tables_[lower].columns.push_back(column);
        // The column's UNIQUE is part of its definition and makes its own index; this adds the
        // companion, which exists if the column is text. The count goes on from the table's
        // earlier unique keys.
        if (unique) {
            Table &t = s_.tables_[lower];
            IndexColumn ic{pgName(column.name), column.name, column.text};
            const QStringList more = companions(QStringLiteral("%1_uq%2").arg(lower).arg(++t.uniques), lower,
                                                {ic}, QString(), false);
            if (!more.isEmpty()) out += QStringLiteral(";\n") + more.join(QLatin1String(";\n"));
        }
    } else if (accept("rename")) {
        if (accept("to")) {
            // name() and not object(): PostgreSQL takes the new name without a schema, the table
            // staying in the one it is in.
            const auto [newSql, newLower] = name();
            out = QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sql, newSql);
            Table moved = s_.tables_.take(lower);
            s_.tables_[newLower] = moved;
            // The indexes follow to the new table name but keep their own names, as PostgreSQL
            // leaves them on a rename. A key's companions are thus still called after the table's
            // old name.
            for (auto it = s_.indexTable_.begin(); it != s_.indexTable_.end(); ++it)
                if (it.value() == lower) it.value() = newLower;
            for (auto &[index, definition] : s_.indexes_)
                if (definition.table == lower) definition.table = newLower;
        } else {
            accept("column");
            const auto [fromSql, from] = name();
            expect("to");
            const auto [toSql, to] = name();
            out = QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(sql, fromSql, toSql);
            for (Column &c : s_.tables_[lower].columns)
                if (c.name == from) c.name = to;
            // The column as an index wrote it: quoted or not, in any letter case.
            const QRegularExpression old(
                QStringLiteral("(?<![\\w\"])(\"?)%1\\1(?![\\w\"])").arg(QRegularExpression::escape(from)),
                QRegularExpression::CaseInsensitiveOption);
            // The recorded definition is text, so the name is replaced in it: with lastname
            // renamed to surname, (LastName NULLS FIRST) becomes (surname NULLS FIRST). The
            // pattern asks that no word character or quote touch the name, so a column lastname2
            // stays as it is.
            for (auto &[index, definition] : s_.indexes_)
                if (definition.table == lower) definition.columns.replace(old, toSql);
        }
    } else if (accept("alter")) {
        // A default dropped as such: the column, its rows, indexes and the
        // views over it stay as they are (the embedded server does the same).
        accept("column");
        const auto [columnSql, column] = name();
        expect("drop");
        expect("default");
        if (std::none_of(s_.tables_[lower].columns.begin(), s_.tables_[lower].columns.end(),
                         [&column](const Column &c) { return c.name == column; }))
            refuse(QStringLiteral("ALTER COLUMN of %1, which %2 does not have").arg(column, lower));
        out = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(sql, columnSql);
    } else if (accept("drop")) {
        accept("column");
        const auto [columnSql, column] = name();
        // An index still reading the column (the department's own) stops
        // the step naming it, as the embedded server refuses to drop an
        // indexed column, instead of going with the column.
        out = QStringLiteral(
                  "SELECT rad.refuse_indexed_column(%1::regclass, %2);\nALTER TABLE %3 DROP COLUMN %4")
                  .arg(platform::SqlLiteral(sql), platform::SqlLiteral(column), sql, columnSql);
        // Taken from the record too, so that a later index on the column is refused by
        // indexColumns() with the file's name.
        auto &columns = s_.tables_[lower].columns;
        columns.erase(std::remove_if(columns.begin(), columns.end(),
                                     [&column](const Column &c) { return c.name == column; }),
                      columns.end());
    } else {
        refuse(QStringLiteral("ALTER TABLE ... %1").arg(near().toUpper()));
    }
    if (!atEnd()) refuse(QStringLiteral("\"%1\" at the end of ALTER TABLE").arg(near()));
    return out;
}

// Writes the DROP with what PostgreSQL needs around it, and forgets the object and what goes with
// it. The order of the statements counts: the checks and the setting aside look at the object and
// so must come before the DROP, the companions' own drops after it.
QString SchemaConverter::Impl::drop()
{
    QString what;
    if (accept("table"))
        what = QStringLiteral("TABLE");
    else if (accept("index"))
        what = QStringLiteral("INDEX");
    else if (accept("view"))
        what = QStringLiteral("VIEW");
    else if (accept("trigger"))
        what = QStringLiteral("TRIGGER");
    else
        refuse(QStringLiteral("DROP %1").arg(near().toUpper()));
    const bool quietly = ifExists();
    const auto [sql, lower] = object();
    if (what == QLatin1String("TRIGGER")) {
        if (!atEnd()) refuse(QStringLiteral("\"%1\" after DROP TRIGGER").arg(near()));
        // A trigger goes with its function; one no file made is there to drop
        // only when IF EXISTS says it may be missing.
        const auto it = s_.triggers_.find(lower);
        if (it == s_.triggers_.end()) {
            if (quietly) return QStringLiteral("-- DROP TRIGGER IF EXISTS %1: no file made it").arg(lower);
            refuse(QStringLiteral("DROP TRIGGER of %1, which no file creates").arg(lower));
        }
        // The trigger is named without a schema, as PostgreSQL finds it through its table; the
        // function has the same name within the schema and would stay behind if it were not
        // dropped as well.
        const QString out =
            QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2;\nDROP FUNCTION IF EXISTS %3.%1()")
                .arg(it->name, it->table, schema());
        s_.triggers_.erase(it);
        return out;
    }
    if (!atEnd()) refuse(QStringLiteral("\"%1\" after DROP %2").arg(near(), what));
    QStringList out;
    // What the department made over a view or table the file replaces is
    // set aside with all that makes it what it is, and made again at the
    // end of the file (base.sql); never dropped with it.
    if (what == QLatin1String("VIEW") || what == QLatin1String("TABLE")) {
        // A table's own indexes and triggers go with it: one no file made
        // (the department's) stops the step naming it instead.
        if (what == QLatin1String("TABLE") && s_.tables_.contains(lower)) {
            // The names that the files' own statements account for. They are cut at 63, the length
            // PostgreSQL keeps of a name, or a longer one would not be recognised among the names
            // the server holds.
            QStringList made;
            for (auto it = s_.indexTable_.cbegin(); it != s_.indexTable_.cend(); ++it)
                if (it.value() == lower) made << platform::SqlLiteral(it.key().left(63));
            for (const Companion &companion : s_.tables_[lower].companions)
                made << platform::SqlLiteral(companion.name.toLower().left(63));
            for (const Trigger &trigger : s_.triggers_)
                if (trigger.table == sql) made << platform::SqlLiteral(trigger.name.toLower());
            // The cast to text[] is needed when the list is empty, since PostgreSQL cannot tell
            // the type of a bare ARRAY[]. to_regclass() gives NULL for a table that is not there
            // instead of an error, which DROP TABLE IF EXISTS relies on.
            out << QStringLiteral("SELECT rad.refuse_foreign_indexes(to_regclass(%1), ARRAY[%2]::text[])")
                       .arg(platform::SqlLiteral(sql), made.join(QLatin1String(", ")));
        }
        out << QStringLiteral(
                   "SELECT rad.set_aside_dependants(ARRAY(SELECT c.oid FROM pg_class c WHERE c.oid = "
                   "to_regclass(%1)), true)")
                   .arg(platform::SqlLiteral(sql));
        // Tells convert() to add the statement that makes the dependants again at the end of the
        // file, when the new view or table is there for them.
        s_.setAside_ = true;
    }
    out << QStringLiteral("DROP %1 %2%3").arg(what, quietly ? QStringLiteral("IF EXISTS ") : QString(), sql);
    // Takes the index out of the owners of its table's companions and drops those left without
    // one. Say ixa and ixb share the companion ixa_f1: dropping ixa leaves it, since ixb still
    // owns it, and dropping ixb later drops ixa_f1, though it is called after the other.
    const auto forgetIndex = [this, &out](const QString &index) {
        const QString table = s_.indexTable_.take(index);
        if (!s_.tables_.contains(table)) return;
        auto &known = s_.tables_[table].companions;
        for (auto it = known.begin(); it != known.end();) {
            it->owners.removeAll(index);
            if (it->owners.isEmpty()) {
                out << QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(schema(), pgName(it->name));
                s_.indexes_.erase(it->name);
                it = known.erase(it);
            } else {
                ++it;
            }
        }
    };
    if (what == QLatin1String("INDEX")) {
        forgetIndex(lower);
        s_.indexes_.erase(lower);
    } else if (what == QLatin1String("TABLE")) {
        s_.tables_.remove(lower);
        // Its indexes and keys go with it.
        QStringList gone;
        for (auto it = s_.indexTable_.cbegin(); it != s_.indexTable_.cend(); ++it)
            if (it.value() == lower) gone << it.key();
        for (const QString &index : gone)
            s_.indexTable_.remove(index);
        // The companions are recorded under the same table and are forgotten here too. No DROP
        // INDEX is written for them, as PostgreSQL drops a table's indexes with it.
        std::erase_if(s_.indexes_, [&lower](const auto &entry) { return entry.second.table == lower; });
    }
    return out.join(QLatin1String(";\n"));
}

QString SchemaConverter::Impl::insert()
{
    if (accept("or")) refuse(QStringLiteral("INSERT OR %1").arg(near().toUpper()));
    expect("into");
    if (isWord("sqlite_stat1") || isWord("sqlite_stat4"))
        return QStringLiteral("-- SQLite's planner statistics: PostgreSQL gathers its own");
    // An upgrade may fill a table of a database upgraded before this one
    // from this database's rows: DB.name, written "DB".name.
    if (isPunct(".", 1)) {
        const QString database = dialect::canonicalDatabase(peek().text);
        // An empty answer means that the prefix is no database known to the dialect. It goes on to
        // object(), which refuses it with the file's name.
        if (!database.isEmpty() && database != s_.database_) {
            p_ += 2;
            const QString table = name().first;
            return QStringLiteral("INSERT INTO \"%1\".%2 %3").arg(database, table, expression());
        }
    }
    const QString sql = object().first;
    // expression() reads the column list and the VALUES or SELECT alike, to the end of the
    // statement: (a, b) VALUES (1, 2) comes out as it went in.
    return QStringLiteral("INSERT INTO %1 %2").arg(sql, expression());
}

QString SchemaConverter::Impl::updateOrDelete(bool update)
{
    if (update && accept("or")) refuse(QStringLiteral("UPDATE OR %1").arg(near().toUpper()));
    if (!update) expect("from");
    // An upgrade may correct the rows of a table of a database upgraded
    // before this one from this database's rows, as it may fill one:
    // DB.name, written "DB".name.
    if (update && isPunct(".", 1)) {
        const QString database = dialect::canonicalDatabase(peek().text);
        // This way is open to UPDATE alone. A DELETE in another database goes on to object() and
        // is refused there.
        if (!database.isEmpty() && database != s_.database_) {
            p_ += 2;
            const QString table = name().first;
            expect("set");
            return QStringLiteral("UPDATE \"%1\".%2 SET %3").arg(database, table, expression());
        }
    }
    if (isWord("sqlite_stat1") || isWord("sqlite_stat4")) {
        p_ = t_.size();
        return QStringLiteral("-- SQLite's planner statistics: PostgreSQL gathers its own");
    }
    const QString sql = object().first;
    if (update) {
        expect("set");
        return QStringLiteral("UPDATE %1 SET %2").arg(sql, expression());
    }
    if (atEnd()) return QStringLiteral("DELETE FROM %1").arg(sql);
    expect("where");
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(sql, expression());
}

// Converts expression or query text token by token into `out`, then joins the pieces with blanks.
// It does not build a tree: a construct is known by its word and its neighbours. With inList it
// stops in front of a comma or closing parenthesis outside its own brackets and leaves that token
// to the caller.
QString SchemaConverter::Impl::expression(bool inList)
{
    QStringList out;
    int depth = 0;
    // The depth of each open CAST( whose AS names a type.
    std::vector<int> casts;
    // Set by the AS of a CAST. In CAST(a AS TEXT) the call raises the depth to 1 and pushes 1, the
    // AS at depth 1 sets this, and the next round reads TEXT as a type; the closing parenthesis
    // pops the entry.
    bool typeNext = false;
    while (!atEnd()) {
        const Token &t = peek();
        if (t.kind == TokenKind::Punct) {
            if (inList && depth == 0 && (t.text == QLatin1String(",") || t.text == QLatin1String(")"))) break;
            if (t.text == QLatin1String("(")) ++depth;
            if (t.text == QLatin1String(")")) {
                // Compared before the depth goes down, as the entry holds the depth inside the
                // CAST's brackets.
                if (!casts.empty() && casts.back() == depth) casts.pop_back();
                --depth;
            }
            out << (t.text == QLatin1String("==") ? QStringLiteral("=") : t.text);
            ++p_;
            continue;
        }
        if (typeNext) {
            typeNext = false;
            QString upper;
            bool text = false;
            QString sqlType = type(upper, text);
            // type() returns text with its collation, as a column needs it; the type in a CAST
            // cannot carry a COLLATE.
            if (text) sqlType = QStringLiteral("text");
            out << sqlType;
            continue;
        }
        switch (t.kind) {
        case TokenKind::String:
        case TokenKind::Number:
            out << t.text;
            break;
        case TokenKind::Blob:
            out << QStringLiteral("'\\x%1'::bytea").arg(t.text.mid(2, t.text.size() - 3));
            break;
        case TokenKind::Parameter:
            refuse(QStringLiteral("the parameter %1").arg(t.text));
        case TokenKind::Name:
            out << pgName(t.text, true);
            break;
        case TokenKind::Word: {
            // Judged by the tokens on both sides. The test for a dot before the word comes first,
            // so that a column named like a keyword is still a column: new.order becomes
            // new."order", and not the keyword ORDER.
            const bool afterDot = !out.isEmpty() && out.back() == QLatin1String(".");
            const bool beforeDot = isPunct(".", 1);
            const bool call = isPunct("(", 1);
            if (afterDot) {
                out << pgName(t.text);
            } else if (beforeDot && !dialect::canonicalDatabase(t.text).isEmpty()) {
                // A database in front of a name becomes the quoted schema of that database, so a
                // query may read the tables of another one.
                out << QLatin1Char('"') + dialect::canonicalDatabase(t.text) + QLatin1Char('"');
            } else if (beforeDot && (t.lower == QLatin1String("main") || t.lower == QLatin1String("temp") ||
                                     t.lower.startsWith(QLatin1String("sqlite_")))) {
                refuse(QStringLiteral("the name %1.%2").arg(t.text, peek(2).text));
            } else if (t.lower.startsWith(QLatin1String("sqlite_"))) {
                refuse(QStringLiteral("SQLite's own table %1").arg(t.text));
            } else if (t.lower == QLatin1String("collate")) {
                // Moves to the collation's name, which the step at the foot of the loop then
                // passes. RADDATE writes nothing, since a timestamp compares in that order by
                // itself.
                ++p_;
                const QString collation = peek().lower;
                if (collation == QLatin1String("radci") || collation == QLatin1String("nocase"))
                    out << QStringLiteral("COLLATE rad.radci");
                else if (collation == QLatin1String("binary"))
                    out << QStringLiteral("COLLATE \"C\"");
                else if (collation != QLatin1String("raddate"))
                    refuse(QStringLiteral("COLLATE %1").arg(peek().text.toUpper()));
            } else if (t.lower == QLatin1String("like") || t.lower == QLatin1String("glob") ||
                       t.lower == QLatin1String("regexp") || t.lower == QLatin1String("match")) {
                // PostgreSQL refuses LIKE under rad.radci; a pattern search
                // belongs to the statements the program sends, through the
                // dialect's writer.
                refuse(t.text.toUpper());
            } else if (t.lower == QLatin1String("indexed")) {
                refuse(QStringLiteral("INDEXED BY"));
            } else if (t.lower == QLatin1String("is")) {
                // SQLite's IS compares any two values, NULL alike.
                const bool negated = isWord("not", 1);
                // Looks past a NOT to what is compared. a IS NOT NULL writes IS here and its NOT
                // in the next round; a IS NOT b becomes a IS DISTINCT FROM b and its NOT is
                // skipped; a IS b becomes a IS NOT DISTINCT FROM b.
                const std::size_t next = negated ? 2 : 1;
                if (isWord("null", next) || isWord("true", next) || isWord("false", next) ||
                    isWord("distinct", next)) {
                    out << QStringLiteral("IS");
                } else {
                    out << (negated ? QStringLiteral("IS DISTINCT FROM")
                                    : QStringLiteral("IS NOT DISTINCT FROM"));
                    if (negated) ++p_;
                }
            } else if (call) {
                if (t.lower == QLatin1String("ifnull")) {
                    // The parenthesis is written as part of this piece and its token skipped, so
                    // the branch that counts parentheses does not see it and the depth must be
                    // raised here. The closing one is counted there as usual.
                    ++depth;
                    out << QStringLiteral("COALESCE(");
                    ++p_;
                } else if (sqlWords().contains(t.lower)) {
                    out << t.text.toUpper(); // IN (, EXISTS (, VALUES (, AS (
                } else if (sameFunctions().contains(t.lower)) {
                    if (t.lower == QLatin1String("min") || t.lower == QLatin1String("max")) {
                        // SQLite's min(a, b) is a scalar function of its own.
                        int d = 0;
                        // Walks from the call's parenthesis to the one that closes it. MAX(a, b)
                        // has a comma at depth 1 and is refused; in MAX(coalesce(a, 0)) the comma
                        // stands at depth 2 and belongs to the inner call.
                        for (std::size_t k = p_ + 1; k < t_.size(); ++k) {
                            if (t_[k].kind != TokenKind::Punct) continue;
                            if (t_[k].text == QLatin1String("("))
                                ++d;
                            else if (t_[k].text == QLatin1String(")") && --d == 0)
                                break;
                            else if (t_[k].text == QLatin1String(",") && d == 1)
                                refuse(QStringLiteral("the function %1 of several values")
                                           .arg(t.text.toUpper()));
                        }
                    }
                    // Written against its parenthesis, as a call reads.
                    ++depth;
                    if (t.lower == QLatin1String("cast")) casts.push_back(depth);
                    out << t.text.toUpper() + QLatin1Char('(');
                    ++p_;
                } else {
                    // A function not listed stops the conversion instead of passing: it might be
                    // missing in PostgreSQL or mean something else there. To let one through, add
                    // it to sameFunctions() if it is alike on both servers, or give it a branch
                    // here.
                    refuse(QStringLiteral("the function %1").arg(t.text.toUpper()));
                }
            } else if (t.lower == QLatin1String("as") && !casts.empty() && casts.back() == depth) {
                // The depth tells this AS from one that names a column or table in a subquery
                // inside the CAST, which stands deeper and passes as an ordinary word.
                out << QStringLiteral("AS");
                typeNext = true;
            } else if (sqlWords().contains(t.lower)) {
                out << t.text.toUpper();
            } else {
                // Whatever is not known as a word of SQL is taken for a name of a table, column or
                // alias. Whether it exists is not looked up here; PostgreSQL says so when the
                // statement runs.
                out << pgName(t.text);
            }
            break;
        }
        case TokenKind::Punct:
            break;
        }
        ++p_;
    }
    // Spaced as written, less the blanks around dots and inside parentheses.
    QString text;
    // A piece is joined without a blank in front of a dot, comma or closing parenthesis, and after
    // a dot or a piece ending in an opening one. The pieces t . a , COALESCE( b , 0 ) become t.a,
    // COALESCE(b, 0).
    for (int i = 0; i < out.size(); ++i) {
        const QString &piece = out[i];
        const bool glued = i == 0 || piece == QLatin1String(".") || piece == QLatin1String(",") ||
                           piece == QLatin1String(")") || out[i - 1] == QLatin1String(".") ||
                           out[i - 1].endsWith(QLatin1Char('('));
        if (!glued) text += QLatin1Char(' ');
        text += piece;
    }
    return text;
}

// The name must be in the spelling dialect::canonicalDatabase() gives: homePrefix() compares the
// two, and the quoted schema is written from it, where letter case counts.
SchemaConverter::SchemaConverter(QString database) : database_(std::move(database)) {}

// Converts one file's statements in order. The record of tables and indexes stays for the next
// call, so the files of a database go through one converter from the lowest number up. When a
// statement is refused, what the ones before it recorded remains.
QString SchemaConverter::convert(const QString &sqliteText, const QString &fileName)
{
    QStringList out;
    setAside_ = false;
    for (auto &tokens : statementsOf(sqliteText, fileName)) {
        Impl statement(*this, std::move(tokens), fileName);
        out << statement.statement();
    }
    if (setAside_) out << QStringLiteral("SELECT rad.remake_set_aside()");
    // The line break in the separator is needed: a statement replaced by an SQL comment hides the
    // semicolon behind it, and without the break it would hide the next statement as well. A file
    // without statements gives empty text and no lone semicolon.
    return out.join(QLatin1String(";\n")) + (out.isEmpty() ? QString() : QStringLiteral(";\n"));
}

// Writes the CREATE INDEX of what is recorded now, for the indexes the files name and the
// companions. The indexes PostgreSQL makes for a PRIMARY KEY or UNIQUE are not among them, as they
// come with their constraints. IF NOT EXISTS lets the statements run where the indexes already
// stand.
std::vector<SchemaConverter::StandingIndex> SchemaConverter::standingIndexes() const
{
    std::vector<StandingIndex> out;
    const QString schema = QLatin1Char('"') + database_ + QLatin1Char('"');
    for (const auto &[index, d] : indexes_)
        out.push_back({index.left(63), QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3.%4 %5")
                                           .arg(d.unique ? QStringLiteral("UNIQUE ") : QString(), d.nameSql,
                                                schema, pgName(d.table), d.columns)});
    return out;
}

namespace {

QString schemaRootOr(const QString &schemaRoot)
{
    // The :/ path is Qt's resource system: with no root given, the schema files built into the
    // program are read.
    return schemaRoot.isEmpty() ? QStringLiteral(":/server/schema") : schemaRoot;
}

// A schema file with the number its name begins with, which gives its place in the order.
struct NumberedFile {
    int number;
    QString path;
};

std::vector<NumberedFile> numberedFiles(const QString &root, const QString &database)
{
    std::vector<NumberedFile> files;
    const QDir dir(root + QLatin1Char('/') + database);
    // A database without a directory has no files, which is not an error: the conversion comes out
    // empty and the highest number is 0.
    if (!dir.exists()) return files;
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString name = info.fileName();
        int digits = 0;
        while (digits < name.size() && name.at(digits).isDigit())
            ++digits;
        // A file whose name does not begin with a digit is no step of the schema and is left out.
        if (digits == 0) continue;
        files.push_back({name.left(digits).toInt(), info.filePath()});
    }
    // By number and not by name, since 10_x.sql would sort before 9_x.sql as text. The sort is
    // stable, so files with the same number stay in the order of their names.
    std::stable_sort(files.begin(), files.end(),
                     [](const NumberedFile &a, const NumberedFile &b) { return a.number < b.number; });
    return files;
}

QByteArray readSchemaFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened stops the whole conversion: going on without it would convert
    // the later files against tables they do not match.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::DbError(50000, QStringLiteral("Cannot read the server file %1.").arg(path));
    return file.readAll();
}

} // namespace

// Converts the files of a database in order with one converter, so that a later file may alter or
// index what an earlier one created. The templates are filled in before the text is decoded and
// converted, as the converter reads plain SQL alone.
std::vector<ConvertedFile> convertedSchema(const QString &database, const QString &schemaRoot)
{
    const QString root = schemaRootOr(schemaRoot);
    SchemaConverter converter(database);
    std::vector<ConvertedFile> files;
    for (const NumberedFile &file : numberedFiles(root, database)) {
        const QString name = database + QLatin1Char('/') + QFileInfo(file.path).fileName();
        const QString text = QString::fromUtf8(
            schema::InstantiateTemplates(readSchemaFile(file.path), root, QFileInfo(file.path).fileName()));
        files.push_back({file.number, name, converter.convert(text, name)});
    }
    return files;
}

// Runs the same conversion for the record it leaves and drops the text. The files must be gone
// through from the first to the last, because an index that stands at the end may have been
// renamed in its table, cut or made again on the way.
std::vector<SchemaConverter::StandingIndex> standingIndexes(const QString &database,
                                                            const QString &schemaRoot)
{
    const QString root = schemaRootOr(schemaRoot);
    SchemaConverter converter(database);
    for (const NumberedFile &file : numberedFiles(root, database)) {
        const QString name = database + QLatin1Char('/') + QFileInfo(file.path).fileName();
        converter.convert(QString::fromUtf8(schema::InstantiateTemplates(readSchemaFile(file.path), root,
                                                                         QFileInfo(file.path).fileName())),
                          name);
    }
    return converter.standingIndexes();
}

// The list is sorted by number, so the last file has the highest; 0 stands for a database without
// files.
int highestSchemaFile(const QString &database, const QString &schemaRoot)
{
    const auto files = numberedFiles(schemaRootOr(schemaRoot), database);
    return files.empty() ? 0 : files.back().number;
}

} // namespace server::pg
