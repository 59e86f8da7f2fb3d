#include "support/source_tree.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace sourcetree {

QString Root()
{
    return QStringLiteral(RAD_SOURCE_DIR);
}

QString Text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList Files(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    for (QDirIterator it(Root() + QLatin1Char('/') + folder, patterns, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    files.sort();
    return files;
}

std::vector<Function> Functions(const QString &text)
{
    static const QRegularExpression nameBeforeParen(QStringLiteral("([\\w:~]+)\\s*\\("));
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<Function> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i) != QLatin1String("{")) continue;
        // The head: the line above, and the lines it continues (indented).
        qsizetype head = i - 1;
        while (head > 0 && lines.at(head).startsWith(QLatin1Char(' ')))
            --head;
        if (head < 0) continue;
        const QString name =
            nameBeforeParen.match(lines.mid(head, i - head).join(QLatin1Char(' '))).captured(1);
        qsizetype end = i + 1;
        while (end < lines.size() && lines.at(end) != QLatin1String("}"))
            ++end;
        QStringList body;
        for (qsizetype k = i; k <= end && k < lines.size(); ++k)
            if (!lines.at(k).trimmed().startsWith(QLatin1String("//"))) body << lines.at(k);
        found.push_back({name, body.join(QLatin1Char('\n'))});
        i = end;
    }
    return found;
}

QString Literals(const QString &body)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList parts;
    for (auto it = literal.globalMatch(body); it.hasNext();)
        parts << it.next().captured(1);
    return parts.join(QLatin1Char(' '));
}

QSet<QString> TestNames()
{
    static const QRegularExpression test(
        QStringLiteral("\\bTEST(?:_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)"));
    QSet<QString> names;
    for (const QString &path : Files(QStringLiteral("tests"), {QStringLiteral("*.cpp")}))
        for (auto it = test.globalMatch(Text(path)); it.hasNext();) {
            const auto m = it.next();
            names.insert(m.captured(1) + QLatin1Char('.') + m.captured(2));
        }
    return names;
}

} // namespace sourcetree
