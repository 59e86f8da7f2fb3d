/*
 * Reads the schema's SQL files as plain text and works out which mixed-case spelling each column
 * name is declared in. Each *.sql file of each server database is instantiated, stripped of
 * comments and searched for CREATE TABLE bodies and ALTER TABLE additions, and the names found go
 * into one shared list. Repeats in that list matter: they are the votes counted once all files are
 * read, when the most frequent spelling of each lower-case name wins. Nothing is cached, so a call
 * reads the files afresh.
 */
#include "server/pg/declared_names.h"

#include "server/dialect/dialect.h"
#include "server/schema/templates.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace server::pg {

namespace {

QString bare(QString name)
{
    // [Name], "Name" and `Name` all give Name; the size test keeps a lone quote character from
    // counting as both ends.
    name = name.trimmed();
    if (name.size() >= 2 && ((name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']')) ||
                             (name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"')) ||
                             (name.front() == QLatin1Char('`') && name.back() == QLatin1Char('`'))))
        name = name.mid(1, name.size() - 2);
    return name;
}

bool isConstraint(const QString &word)
{
    // The word is compared with its delimiters still on, so a quoted column such as [Check] is not
    // taken for a constraint.
    for (const char *keyword : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The columns of a CREATE TABLE's parenthesised body: the first word of each
// part at depth 0 that is no table constraint.
void addColumns(const QString &body, QStringList &columns)
{
    int depth = 0;
    qsizetype start = 0;
    // Takes the part from start up to end. In "Amount DECIMAL(10,2), PRIMARY KEY (ID)" the comma
    // in (10,2) lies at depth 1 and splits nothing, so the parts give Amount and a skipped
    // constraint.
    auto take = [&](qsizetype end) {
        const QString part = body.mid(start, end - start).trimmed();
        static const QRegularExpression first(QStringLiteral(R"(^(\[[^\]]+\]|"[^"]+"|`[^`]+`|\w+))"));
        const auto m = first.match(part);
        if (m.hasMatch() && !isConstraint(m.captured(1))) columns << bare(m.captured(1));
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char('\'')) {
            // Commas and parentheses inside a string literal must not count. A doubled quote reads
            // as two literals side by side, which ends at the same place.
            const qsizetype close = body.indexOf(QLatin1Char('\''), i + 1);
            if (close < 0) break;
            i = close;
        } else if (c == QLatin1Char(',') && depth == 0) {
            take(i);
            start = i + 1;
        }
    }
    // No comma follows the last part, so it is taken here.
    take(body.size());
}

QString withoutComments(const QString &sql)
{
    static const QRegularExpression line(QStringLiteral("--[^\n]*"));
    static const QRegularExpression block(QStringLiteral(R"(/\*.*?\*/)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // Blocks go first: removing "--" to the line's end first could take a block's closing mark
    // with it.
    return QString(sql).remove(block).remove(line);
}

void addFile(const QString &sql, QStringList &columns)
{
    const QString text = withoutComments(sql);
    static const QRegularExpression create(
        QStringLiteral(R"(CREATE\s+(?:TEMP\w*\s+)?TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?[^\s(]+\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = create.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        int depth = 1;
        qsizetype i = m.capturedEnd();
        const qsizetype from = i;
        // The pattern has consumed the opening parenthesis, so depth starts at 1 and i stops one
        // past the matching one. For "CREATE TABLE t(a INT)" from is 15 and i ends at 21, so five
        // characters, "a INT", are passed on.
        for (; i < text.size() && depth > 0; ++i) {
            if (text.at(i) == QLatin1Char('(')) ++depth;
            if (text.at(i) == QLatin1Char(')')) --depth;
        }
        addColumns(text.mid(from, i - from - 1), columns);
    }
    static const QRegularExpression added(
        QStringLiteral(R"(ALTER\s+TABLE\s+\S+\s+ADD\s+(?:COLUMN\s+)?(\[[^\]]+\]|"[^"]+"|\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = added.globalMatch(text); it.hasNext();)
        columns << bare(it.next().captured(1));
}

} // namespace

QHash<QString, QString> declaredColumnNames(const QString &schemaRoot)
{
    const QString root = schemaRoot.isEmpty() ? QStringLiteral(":/server/schema") : schemaRoot;
    QStringList columns;
    for (const QString &database : dialect::databaseNames()) {
        const QDir dir(root + QLatin1Char('/') + database);
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly)) continue;
            try {
                addFile(
                    QString::fromUtf8(schema::InstantiateTemplates(file.readAll(), root, info.fileName())),
                    columns);
            } catch (const std::exception &) {
                // A file the schema cannot apply either: the upgrade says so.
            }
        }
    }
    // Where tables spell a name differently, the spelling most use.
    std::map<QString, QHash<QString, int>> counts;
    for (const QString &c : columns)
        ++counts[c.toLower()][c];
    QHash<QString, QString> declared;
    for (const auto &[lower, spellings] : counts) {
        QString best;
        int most = 0;
        // A QHash has no fixed order, so a tie goes to the spelling that sorts first: with three
        // votes each, PatientID beats PatientId on every run.
        for (auto it = spellings.cbegin(); it != spellings.cend(); ++it)
            if (it.value() > most || (it.value() == most && it.key() < best)) {
                best = it.key();
                most = it.value();
            }
        // Names whose winning spelling is all lower case are left out, so a name missing from the
        // map needs no change.
        if (best != lower) declared.insert(lower, best);
    }
    return declared;
}

} // namespace server::pg
