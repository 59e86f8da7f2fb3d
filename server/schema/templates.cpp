/*
 * Expands the template lines of a schema file into SQL before it is run. Each such line loads its
 * template, has the section blocks copied out first, then fills the line's own name=value pairs,
 * and last checks that no placeholder is left. The first problem throws, so a caller gets either
 * the complete text or none. The line number in an error is that of the template line in the
 * schema file, also when the trouble lies inside the template.
 */
#include "server/schema/templates.h"

#include "server/schema/sections.h"

#include "platform/database/database.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace server::schema {

namespace {

[[noreturn]] void refuse(const QString &fileName, int line, const QString &why)
{
    throw platform::DbError(50000, QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(why));
}

// The template's text with each block between "-- @each section [joint]"
// and "-- @end" written once per section of SchemaSections(), its {Form},
// {Requests}, {Results} and {Swfin} filled, the copies joined by the joint
// on a line of its own ("UNION ALL").
QString eachSection(const QString &text, const QString &name, const QString &fileName, int line)
{
    static const QRegularExpression begins(QStringLiteral("^--\\s*@each\\s+section\\b\\s*(.*?)\\s*$"));
    static const QRegularExpression ends(QStringLiteral("^--\\s*@end\\s*$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch each = begins.match(lines[i]);
        if (!each.hasMatch()) {
            if (ends.match(lines[i]).hasMatch())
                refuse(fileName, line, QStringLiteral("template %1 ends a block it did not begin").arg(name));
            out << lines[i];
            continue;
        }
        // Blocks do not nest: the search stops at the first end line, a second begin line on the
        // way is taken as block text, and the outer end line would then be refused as a stray one.
        qsizetype end = i + 1;
        while (end < lines.size() && !ends.match(lines[end]).hasMatch())
            ++end;
        if (end == lines.size())
            refuse(fileName, line, QStringLiteral("template %1 begins a block it does not end").arg(name));
        const QString block = lines.mid(i + 1, end - i - 1).join(QLatin1Char('\n'));
        QStringList copies;
        // replace() changes the string in place, so each section starts from a fresh copy of the
        // block.
        for (const SectionTables &section : SchemaSections())
            copies << QString(block)
                          .replace(QStringLiteral("{Form}"), section.form)
                          .replace(QStringLiteral("{Requests}"), section.requests)
                          .replace(QStringLiteral("{Results}"), section.results)
                          .replace(QStringLiteral("{Swfin}"), section.swfin);
        const QString joint = each.captured(1);
        // The joint stands between copies and not after the last: eight sections give seven "UNION
        // ALL" lines.
        out << copies.join(joint.isEmpty() ? QStringLiteral("\n")
                                           : QLatin1Char('\n') + joint + QLatin1Char('\n'));
        // The loop's own ++i then steps past the end line, which must not reach the check for
        // stray ends above.
        i = end;
    }
    return out.join(QLatin1Char('\n'));
}

QString instantiate(const QString &name, const QString &values, const QString &schemaRoot,
                    const QString &fileName, int line)
{
    QFile file(schemaRoot + QStringLiteral("/templates/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly)) refuse(fileName, line, QStringLiteral("no template %1").arg(name));
    // Sections come first, so a {Table} inside a block is filled in all its copies by the loop
    // below, and {Form} and its like inside a block are gone before the check for unfilled names.
    QString text = eachSection(QString::fromUtf8(file.readAll()), name, fileName, line);
    for (const QString &pair : values.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The first equals sign divides the pair, so a value may hold others: "Table=tbXRRequest"
        // turns {Table} into tbXRRequest.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString placeholder = QLatin1Char('{') + pair.left(equals) + QLatin1Char('}');
        if (!text.contains(placeholder))
            refuse(fileName, line, QStringLiteral("template %1 has no %2").arg(name, placeholder));
        text.replace(placeholder, pair.mid(equals + 1));
    }
    // This looks at the whole text, SQL comments included, so a template cannot mention a word in
    // braces that is not filled.
    static const QRegularExpression unfilled(QStringLiteral("\\{\\w+\\}"));
    const QRegularExpressionMatch left = unfilled.match(text);
    if (left.hasMatch())
        refuse(fileName, line, QStringLiteral("template %1 needs a value for %2").arg(name, left.captured()));
    return text;
}

} // namespace

QByteArray InstantiateTemplates(const QByteArray &text, const QString &schemaRoot, const QString &fileName)
{
    static const QRegularExpression templateLine(
        QStringLiteral("^--\\s*@template\\s+(\\w+)((?:\\s+\\w+=\\S+)*)\\s*$"));
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    QString out;
    bool any = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = templateLine.match(lines[i]);
        if (!m.hasMatch()) {
            out += lines[i];
            // split() took the line breaks away; they are put back except after the last piece, so
            // a file without a final line break does not gain one.
            if (i + 1 < lines.size()) out += QLatin1Char('\n');
            continue;
        }
        any = true;
        // No line break is added here: the template's own last one has to part its text from the
        // schema file's next line.
        out += instantiate(m.captured(1), m.captured(2), schemaRoot, fileName, i + 1);
    }
    // Without a template line the bytes go back as they came, not by way of a decoding and
    // encoding that could alter them.
    return any ? out.toUtf8() : text;
}

} // namespace server::schema
