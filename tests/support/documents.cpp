/*
 * Reads a whole document as UTF-8 from the source tree whose root is compiled in as
 * RAD_SOURCE_DIR, and throws when it cannot be opened.
 */
#include "support/documents.h"

#include <QFile>

#include <stdexcept>

namespace documents {

QString Text(const QString &name)
{
    QFile file(QStringLiteral(RAD_SOURCE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            (name + QStringLiteral(" cannot be read: ") + file.errorString()).toStdString());
    return QString::fromUtf8(file.readAll());
}

} // namespace documents
