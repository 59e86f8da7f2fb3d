#include "server/schema/templates.h"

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

QString instantiate(const QString &name, const QString &values, const QString &schemaRoot,
                    const QString &fileName, int line)
{
    QFile file(schemaRoot + QStringLiteral("/templates/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly)) refuse(fileName, line, QStringLiteral("no template %1").arg(name));
    QString text = QString::fromUtf8(file.readAll());
    for (const QString &pair : values.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString placeholder = QLatin1Char('{') + pair.left(equals) + QLatin1Char('}');
        if (!text.contains(placeholder))
            refuse(fileName, line, QStringLiteral("template %1 has no %2").arg(name, placeholder));
        text.replace(placeholder, pair.mid(equals + 1));
    }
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
            if (i + 1 < lines.size()) out += QLatin1Char('\n');
            continue;
        }
        any = true;
        out += instantiate(m.captured(1), m.captured(2), schemaRoot, fileName, i + 1);
    }
    return any ? out.toUtf8() : text;
}

} // namespace server::schema
