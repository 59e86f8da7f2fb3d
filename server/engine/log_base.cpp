#include "server/engine/log_base.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <mutex>

#include <sys/stat.h>

namespace server {

namespace {

// What changes whenever anything is written to the file, or another file
// takes its name: no program can set a file's change time back.
QByteArray identityOf(const QString &serverFile)
{
    struct stat st {};
    if (::stat(QFile::encodeName(serverFile).constData(), &st) != 0) return {};
    return QByteArray::number(qulonglong(st.st_dev)) + ' ' + QByteArray::number(qulonglong(st.st_ino)) + ' ' +
           QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(st.st_ctim.tv_nsec)) + ' ' +
           QByteArray::number(qlonglong(st.st_size));
}

QString noteOf(const QString &serverFile)
{
    return serverFile + QStringLiteral(".logbase");
}

std::mutex noting;
QHash<QString, QByteArray> noted;

} // namespace

void NoteLogBase(const QString &serverFile)
{
    // Looked at and written at once, so that the last note is of the file
    // as the last folding left it.
    std::lock_guard<std::mutex> lock(noting);
    const QByteArray identity = identityOf(serverFile);
    if (identity.isEmpty() || noted.value(serverFile) == identity) return;
    QSaveFile note(noteOf(serverFile));
    if (!note.open(QIODevice::WriteOnly) || note.write(identity) != identity.size() || !note.commit()) return;
    noted.insert(serverFile, identity);
}

bool LogBaseUnchanged(const QString &serverFile)
{
    QFile note(noteOf(serverFile));
    if (!note.open(QIODevice::ReadOnly)) return false;
    const QByteArray identity = identityOf(serverFile);
    return !identity.isEmpty() && note.readAll() == identity;
}

} // namespace server
