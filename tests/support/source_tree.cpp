#include "support/source_tree.h"

#include <QDirIterator>
#include <QFile>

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

} // namespace sourcetree
