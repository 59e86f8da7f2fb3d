#include "server/engine/log_base.h"

#include "server/engine/file_pages.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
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

// The note's lines: the file as noted, then (while a folding may be under
// way) "folding <the log's checkpoint number and salts in hex>".
QList<QByteArray> noteRead(const QString &serverFile)
{
    QFile note(noteOf(serverFile));
    if (!note.open(QIODevice::ReadOnly)) return {};
    return note.readAll().split('\n');
}

bool noteWritten(const QString &serverFile, const QByteArray &text)
{
    QSaveFile note(noteOf(serverFile));
    return note.open(QIODevice::WriteOnly) && note.write(text) == text.size() && note.commit();
}

uint32_t wordAt(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// The log beside the file as far as its base is concerned: which run of the
// log it is (the number of its foldings and its salts, 12 bytes), and the
// most bytes its commits made the file.
struct LogRead {
    QByteArray run;
    qint64 mostFileBytes = 0;
};

LogRead logBeside(const QString &serverFile, bool commits)
{
    QFile log(serverFile + QStringLiteral("-wal"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    const QByteArray header = log.read(32);
    if (!LogHeaderReads(header)) return {};
    LogRead read;
    read.run = header.mid(12, 12);
    if (!commits) return read;
    const QByteArray salts = header.mid(16, 8);
    const qint64 pageSize = wordAt(header.constData() + 8);
    // Each frame's header (its page, the file's pages after a commit, its
    // salts); a frame of another run of the log ends it.
    for (qint64 at = 32; log.seek(at); at += 24 + pageSize) {
        const QByteArray frame = log.read(24);
        if (frame.size() != 24 || frame.mid(8, 8) != salts) break;
        read.mostFileBytes = std::max(read.mostFileBytes, qint64(wordAt(frame.constData() + 4)) * pageSize);
    }
    return read;
}

// Whether the log's run `now` is the run `folded` or the one SQLite begins
// right after it (once a folding took every frame of a log, the next
// commit begins it again: its foldings counted one more, its first salt
// one more, its second drawn afresh).
bool runOfTheFolding(const QByteArray &folded, const QByteArray &now)
{
    if (folded.size() != 12 || now.size() != 12) return false;
    if (folded == now) return true;
    return wordAt(now.constData()) == wordAt(folded.constData()) + 1 &&
           wordAt(now.constData() + 4) == wordAt(folded.constData() + 4) + 1;
}

std::mutex noting;
// What this process last wrote in each note.
QHash<QString, QByteArray> noted;

} // namespace

void NoteLogBase(const QString &serverFile)
{
    // Looked at and written at once, so that the last note is of the file
    // as the last folding left it.
    std::lock_guard<std::mutex> lock(noting);
    const QByteArray identity = identityOf(serverFile);
    if (identity.isEmpty() || noted.value(serverFile) == identity) return;
    if (noteWritten(serverFile, identity)) noted.insert(serverFile, identity);
}

void NoteFoldBegins(const QString &serverFile)
{
    std::lock_guard<std::mutex> lock(noting);
    const QByteArray identity = identityOf(serverFile);
    const QList<QByteArray> lines = noteRead(serverFile);
    if (identity.isEmpty() || lines.value(0) != identity) return;
    const QByteArray run = logBeside(serverFile, false).run;
    if (run.isEmpty()) return;
    // Until the folding is noted after, the file as noted stays the log's
    // base, and the note's first line with it.
    const QByteArray text = identity + "\nfolding " + run.toHex();
    if (noted.value(serverFile) == text) return;
    if (noteWritten(serverFile, text)) noted.insert(serverFile, text);
}

bool LogBaseUnchanged(const QString &serverFile)
{
    const QList<QByteArray> lines = noteRead(serverFile);
    const QByteArray identity = identityOf(serverFile);
    if (lines.isEmpty() || identity.isEmpty()) return false;
    if (lines.value(0) == identity) return true;
    // Changed since: by the folding of the log beside it, where one was
    // noted, of the same file, no larger than that log's commits made it.
    const QList<QByteArray> was = lines.value(0).split(' ');
    const QList<QByteArray> now = identity.split(' ');
    const QList<QByteArray> folding = lines.value(1).split(' ');
    if (was.size() != 4 || folding.size() != 2 || folding.at(0) != "folding") return false;
    if (was.at(0) != now.at(0) || was.at(1) != now.at(1)) return false;
    const QByteArray folded = QByteArray::fromHex(folding.at(1));
    const LogRead log = logBeside(serverFile, true);
    if (!runOfTheFolding(folded, log.run)) return false;
    // (A log begun again holds none of the commits the folding wrote.)
    return log.run != folded || now.at(3).toLongLong() <= std::max(was.at(3).toLongLong(), log.mostFileBytes);
}

} // namespace server
