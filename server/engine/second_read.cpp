/*
 * Settles whether trouble met in the server's file is damage or the disk's fault, and words the
 * message for each. DamageReadAgain leads: it has ReadAgain check the file afresh, then passes the
 * outcome either to DiskFaultWords or to the caller's own words for damage. LogBeside decides
 * whether a message must warn of saves held in the log. The wording functions open nothing and can
 * be used alone.
 */
#include "server/engine/second_read.h"

#include "server/dialect/dialect.h"
#include "server/engine/whole_file_check.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace server {

// An open that fails is answered in SQLite's words too, so an empty answer comes only from a check
// that ran and named no fault.
QString ReadAgain(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sqlite3 *db = nullptr;
    QString said;
    // Nothing of the first read is kept: a connection of its own, its pages
    // read from the disk again.
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, CheckedFileLayer()) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 60000);
        sqlite3_extended_result_codes(db, 1);
        // A log there is read, never folded; without one, the empty log
        // this read makes is removed as it closes.
        if (QFileInfo::exists(path + QStringLiteral("-wal")))
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        dialect::registerSqlFunctions(db);
        // Its first line names the file's database, which the words around
        // it name already.
        static const QRegularExpression heading(QStringLiteral("^\\*\\*\\* in database \\w+ \\*\\*\\*\\n"));
        said = FirstFaultOf(db, "PRAGMA integrity_check(1)").remove(heading);
    } else {
        said = QString::fromUtf8(db ? sqlite3_errmsg(db) : "unable to open database file");
    }
    // SQLite may hand back a connection even when the open fails, so it is closed on both paths,
    // and only after its error message was copied. Closing a null one does nothing.
    sqlite3_close_v2(db);
    return said;
}

// A log of 0 bytes, as a truncating checkpoint leaves it, holds no saves and counts as none.
bool LogBeside(const QString &path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    return log.exists() && log.size() > 0;
}

// `whatBecame` is a whole sentence, and the log's warning brings its own leading space, so that
// leaving it out leaves no gap. The texts are filled in by one arg call, so a "%1" inside SQLite's
// words or a folder's name is not taken for a place to fill.
QString DiskFaultWords(const QString &folder, const QString &what, const QString &said,
                       const QString &whatBecame, bool logBeside)
{
    const QString file = QStringLiteral("server.db");
    const QString log =
        logBeside
            ? QStringLiteral(" Its write-ahead log %1-wal holds saves not yet written into %1, which are "
                             "lost if the folder is put back from a backup or the log is moved out of it: "
                             "leave the folder as it is.")
                  .arg(file)
            : QString();
    return QStringLiteral("The data folder %1 cannot be used now: %2 (%3). This is a fault of the disk, not "
                          "damage to the folder. %4%5 Start the program again once the disk is mended or has "
                          "room.")
        .arg(QDir::toNativeSeparators(folder), what, said, whatBecame, log);
}

QString RestoreAdvice(bool logBeside)
{
    const QString file = QStringLiteral("server.db");
    // The saves a log left beside the file holds are the department's
    // latest work: no advice loses them without saying so.
    if (logBeside)
        return QStringLiteral(
                   "Its write-ahead log %1-wal holds saves not yet written into %1, which are lost "
                   "when the log is moved out of the folder or the folder is put back from a "
                   "backup: keep a copy of the folder as it is, then restore %1 with %1-wal and "
                   "%1-shm from the latest backup of the folder before starting the program again.")
            .arg(file);
    return QStringLiteral(
               "Restore %1 from the latest backup of the folder before starting the program again.")
        .arg(file);
}

// Goes by SQLite's standard texts, since only the words reach here: "database is locked" gives
// "the system cannot lock its server.db". Words that match none of them are told as a refused
// read, so the caller first makes sure that they are a disk's refusal.
QString DiskFaultOf(const QString &said, const QString &file)
{
    if (said.contains(QLatin1String(sqlite3_errstr(SQLITE_FULL))))
        return QStringLiteral("the disk holding its %1 is full").arg(file);
    if (said.contains(QLatin1String(sqlite3_errstr(SQLITE_BUSY))) ||
        said.contains(QLatin1String(sqlite3_errstr(SQLITE_LOCKED))))
        return QStringLiteral("the system cannot lock its %1").arg(file);
    return QStringLiteral("the disk refused to read its %1").arg(file);
}

QString DamageReadAgain(const QString &folder, const QString &path, const QString &said,
                        const QString &whatBecame, const std::function<QString(const QString &)> &damaged)
{
    const QString file = QFileInfo(path).fileName();
    const QString again = ReadAgain(path);
    // The second read found the file sound, so the words shown are those of the first read, the
    // only one that met trouble.
    if (again.isEmpty())
        return DiskFaultWords(
            folder, QStringLiteral("the disk gave other pages of its %1 at a second read").arg(file), said,
            whatBecame, LogBeside(path));
    // Asked before damage is told: a refusal is also a text that is not empty, and would otherwise
    // reach `damaged` and bring advice to restore a backup.
    if (DiskRefusalIn(again))
        return DiskFaultWords(folder, DiskFaultOf(again, file), again, whatBecame, LogBeside(path));
    return damaged(again);
}

} // namespace server
