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
