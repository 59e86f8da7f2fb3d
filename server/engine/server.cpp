#include "server/engine/server.h"

#include "server/engine/file_pages.h"
#include "server/engine/folder_hold.h"
#include "server/engine/layout.h"
#include "server/engine/log_base.h"
#include "server/engine/moved_dates.h"
#include "server/engine/ready_folders.h"
#include "server/engine/second_read.h"
#include "server/engine/server_impl.h"
#include "server/engine/step_notice_rows.h"
#include "server/engine/stored_forms.h"
#include "server/engine/values.h"
#include "server/engine/whole_file_check.h"
#include "server/schema/templates.h"
#include "server/schema/upgrade.h"

#if __has_include("server/procs/all.h")
#include "server/procs/all.h"
#define RAD_HAVE_PROCEDURES 1
#endif
#if __has_include("server/demo/demo.h")
#include "server/demo/demo.h"
#define RAD_HAVE_DEMO_LOADER 1
#endif

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

static void initServerResources()
{
    Q_INIT_RESOURCE(server_files);
}

namespace server {

using platform::DbError;

const QStringList &databaseNames()
{
    return dialect::databaseNames();
}

QString canonicalDatabaseName(const QString &name)
{
    return dialect::canonicalDatabase(name);
}

QString defaultDataFolder()
{
    // One folder for the program and its tools, whatever the executable is
    // called: RADIOLOGY_DATA_DIR when set, else
    // <XDG_DATA_HOME or ~/.local/share>/radiology.
    const QString chosen = qEnvironmentVariable("RADIOLOGY_DATA_DIR");
    if (!chosen.isEmpty()) return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/radiology");
}

namespace {

struct NumberedFile {
    int number = 0;
    QString path;
};

// <root>/<DATABASE>/<NNN>_<name>.sql in order of NNN.
std::vector<NumberedFile> numberedFiles(const QString &root, const QString &database)
{
    std::vector<NumberedFile> files;
    QDir dir(root + QLatin1Char('/') + database);
    if (!dir.exists()) return files;
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString name = info.fileName();
        int digits = 0;
        while (digits < name.size() && name.at(digits).isDigit())
            ++digits;
        if (digits == 0) continue;
        files.push_back({name.left(digits).toInt(), info.filePath()});
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const NumberedFile &a, const NumberedFile &b) { return a.number < b.number; });
    return files;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(50000, QStringLiteral("Cannot read the server file %1.").arg(path));
    return file.readAll();
}

void execOn(sqlite3 *db, const QByteArray &sql, const QString &what)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        const auto error = engine::sqliteError(db, rc, QString::fromUtf8(sql));
        throw DbError(error.Number(), QStringLiteral("%1: %2").arg(what, text), QString::fromUtf8(sql));
    }
}

QString readText(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

bool hasTable(sqlite3 *db, const QString &table)
{
    sqlite3_stmt *stmt = nullptr;
    bool found = false;
    const QByteArray name = table.toUtf8();
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        found = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    return found;
}

// The tables a script creates ("CREATE TABLE IF NOT EXISTS name").
QStringList createdTables(const QByteArray &sql)
{
    static const QRegularExpression create(
        QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (auto it = create.globalMatch(QString::fromUtf8(sql)); it.hasNext();)
        tables << it.next().captured(1);
    return tables;
}

struct FileConnection {
    sqlite3 *db = nullptr;
    ~FileConnection() { sqlite3_close_v2(db); }
};

QString serverFileIn(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(ServerFileName));
}

// The server's file of a folder, opened alone (a build's last steps, a
// conversion); created when asked.
sqlite3 *openServerFile(const QString &path, int busyTimeoutMs, bool create)
{
    sqlite3 *db = nullptr;
    const QByteArray name = path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbError(50000, QStringLiteral("Cannot open database %1: %2").arg(path, message));
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Folders being built beside the data folder carry this and the builder's
// process id in their names; so do server files being converted.
constexpr const char *BuildingMarker = ".building-";
constexpr const char *ConvertingMarker = ".converting-";
// A copy of the program keeps a file of this name (with its process id and
// the time it started) beside the server's file while it has the folder
// open, and removes it when it ends in order: one found while no copy is at
// work (RunLock) tells that a run did not end properly.
constexpr const char *RunningMarker = ".running-";
// Where a converted folder keeps the files of one database each that it was
// made from.
constexpr const char *SeparateFilesFolder = "separate-database-files";

// What a data folder holds: the server's file, or the files of one database
// each that older releases kept.
struct FolderContents {
    bool hasFile = false;
    bool fileEmpty = false;
    bool logWithoutFile = false;            // commits whose file is gone
    QStringList separate, missing, emptied; // the older layout's files

    bool isNew() const { return !hasFile && !logWithoutFile && separate.isEmpty() && emptied.isEmpty(); }
    bool isSeparate() const { return !hasFile && !logWithoutFile && !isNew(); }

    void refuseWhenDamaged(const QString &folder) const
    {
        QStringList faults;
        if (hasFile && fileEmpty) faults << QStringLiteral("%1 is empty").arg(QLatin1String(ServerFileName));
        if (logWithoutFile)
            faults << QStringLiteral("%1 is missing beside its write-ahead log %1-wal")
                          .arg(QLatin1String(ServerFileName));
        if (isSeparate()) {
            for (const QString &name : missing)
                faults << QStringLiteral("%1.db is missing").arg(name);
            for (const QString &name : emptied)
                faults << QStringLiteral("%1.db is empty").arg(name);
        }
        if (faults.isEmpty()) return;
        // A log without its file holds saves made on that very file: put
        // back beside it they are kept, and a backup put back loses them.
        const QString logsSaves =
            logWithoutFile
                ? QStringLiteral(" Its write-ahead log %1-wal holds saves made on the missing %1, which are "
                                 "kept only by putting that %1 back beside it and lost when a backup is put "
                                 "back: keep a copy of the folder as it is first.")
                      .arg(QLatin1String(ServerFileName))
                : QString();
        throw DbError(
            50000, QStringLiteral("The data folder %1 is damaged: %2. Nothing was changed.%3 Restore "
                                  "the database files from the latest backup of the folder before "
                                  "starting the program again.")
                       .arg(QDir::toNativeSeparators(folder), faults.join(QStringLiteral(", ")), logsSaves));
    }
};

// A file with nothing in it and nothing in its write-ahead log.
bool emptyFile(const QFileInfo &file)
{
    const QFileInfo journal(file.filePath() + QStringLiteral("-wal"));
    return file.size() == 0 && (!journal.exists() || journal.size() == 0);
}

FolderContents inspectFolder(const QString &folder)
{
    FolderContents contents;
    const QFileInfo file(serverFileIn(folder));
    contents.hasFile = file.exists();
    contents.fileEmpty = contents.hasFile && emptyFile(file);
    const QFileInfo log(file.filePath() + QStringLiteral("-wal"));
    contents.logWithoutFile = !contents.hasFile && log.exists() && log.size() > 0;
    for (const QString &name : databaseNames()) {
        const QFileInfo separate(QDir(folder).filePath(name + QStringLiteral(".db")));
        if (!separate.exists())
            contents.missing << name;
        else if (emptyFile(separate))
            contents.emptied << name;
        else
            contents.separate << name;
    }
    return contents;
}

// When the process `pid` started (milliseconds since the epoch), as the
// system's process table says; none where it cannot be read.
std::optional<qint64> processStart(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return std::nullopt;
    // Past the command's name (in parentheses, which may hold anything), the
    // start is the 20th field: clock ticks after the machine started.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    bool ok = false, up = false;
    const qint64 ticks = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : 0;
    const double sinceBoot = uptime.readAll().split(' ').value(0).toDouble(&up);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (!ok || !up || perSecond <= 0) return std::nullopt;
    const double age = sinceBoot - double(ticks) / double(perSecond);
    return QDateTime::currentMSecsSinceEpoch() - qint64(age * 1000);
}

// Whether the process that made `entry` (its process id in the name after
// the prefix, then, for a conversion's file, the time it began) is gone: it
// ended, or its number belongs now to a process that started after the
// entry was made (another program, after the machine restarted).
bool makerGone(const QFileInfo &entry, const QString &prefix)
{
    const QStringList parts = entry.fileName().mid(prefix.size()).split(QLatin1Char('-'));
    bool ok = false;
    const pid_t maker = parts.value(0).toInt(&ok);
    if (!ok || maker <= 0 || maker == getpid()) return false;
    // A maker that ended in order removed its entry before it ended: an
    // entry gone by the time its maker is found gone was no such leftover
    // (another copy of the program ending just then), nor is one whose
    // time can no longer be read.
    const auto stillThere = [&] { return QFileInfo::exists(entry.filePath()); };
    if (::kill(maker, 0) != 0 && errno == ESRCH) return stillThere();
    // Made no later than its last change, and no later than the time its
    // name gives; a process started a while after that did not make it.
    const QDateTime changed = QFileInfo(entry.filePath()).lastModified();
    if (!changed.isValid()) return false;
    qint64 made = changed.toMSecsSinceEpoch();
    // (A building folder's name goes on with random letters, which may
    // happen to be digits: only a number of a time since 2001 is one.)
    const qint64 named = parts.value(1).toLongLong(&ok);
    if (ok && named >= 1'000'000'000'000) made = std::min(made, named);
    const std::optional<qint64> started = processStart(maker);
    return started && *started > made + 2000 && stillThere();
}

// Folders a build left behind when its process was stopped, and files of a
// conversion stopped half-way.
void removeAbandoned(const QString &parent, const QString &prefix, bool folders)
{
    const auto filter =
        folders ? QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden : QDir::Files | QDir::Hidden;
    for (const QFileInfo &entry : QDir(parent).entryInfoList({prefix + QLatin1Char('*')}, filter)) {
        if (!makerGone(entry, prefix)) continue;
        if (folders)
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// Puts a finished server file in its place without ever replacing one that
// is there: another copy of the program that got there first wins, and this
// one is dropped. False when one was there already.
bool linkIntoPlace(const QString &finished, const QString &place)
{
    const QByteArray from = QFile::encodeName(finished);
    const QByteArray to = QFile::encodeName(place);
    if (::link(from.constData(), to.constData()) != 0) {
        const int error = errno;
        if (error == EEXIST) return false;
        throw DbError(50000, QStringLiteral("Cannot move %1 into place at %2: %3")
                                 .arg(QDir::toNativeSeparators(finished), QDir::toNativeSeparators(place),
                                      QString::fromLocal8Bit(strerror(error))));
    }
    // The new name reaches the disk before anything relies on it.
    const int dir = ::open(QFile::encodeName(QFileInfo(place).absolutePath()).constData(), O_RDONLY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Moves a built folder to where it belongs: in one step when the place is
// free (or an empty folder), else its server file joins the folder's own
// files. Another copy of the program that built the same folder first wins;
// this build is dropped.
void moveIntoPlace(const QString &built, const QString &dataFolder)
{
    if (::rename(QFile::encodeName(built).constData(), QFile::encodeName(dataFolder).constData()) == 0)
        return;
    const int error = errno;
    if (!inspectFolder(dataFolder).isNew()) return;
    if (error != ENOTEMPTY && error != EEXIST)
        throw DbError(
            50000, QStringLiteral("Cannot move the new data folder into place at %1: %2")
                       .arg(QDir::toNativeSeparators(dataFolder), QString::fromLocal8Bit(strerror(error))));
    linkIntoPlace(serverFileIn(built), serverFileIn(dataFolder));
}

// The files of one database each, moved out of the way into a folder of
// their own once the server's file made of them is in place (kept: nothing
// of a user's is deleted).
// Returns what it says of them: which files went where ("" when none).
QString setSeparateFilesAside(const QString &folder)
{
    const QDir dir(folder);
    QStringList files;
    for (const QString &name : databaseNames())
        for (const char *suffix : {"", "-wal", "-shm"}) {
            const QString file = name + QStringLiteral(".db") + QLatin1String(suffix);
            if (dir.exists(file)) files << file;
        }
    if (files.isEmpty()) return {};
    const QString aside = dir.filePath(QLatin1String(SeparateFilesFolder));
    if (!QDir().mkpath(aside))
        throw DbError(50000, QStringLiteral("The data folder %1 was converted to one database file, but the "
                                            "files it was made from cannot be moved into %2. Give the "
                                            "program's user the right to write in the folder.")
                                 .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(aside)));
    QStringList moved;
    for (const QString &file : files) {
        QString target = QDir(aside).filePath(file);
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = QDir(aside).filePath(QStringLiteral("%1.%2").arg(file).arg(n));
        if (::rename(QFile::encodeName(dir.filePath(file)).constData(),
                     QFile::encodeName(target).constData()) == 0)
            moved << QFileInfo(target).fileName();
    }
    return QStringLiteral("The files of the older release the data folder %1 was converted from (%2) were "
                          "moved into %3; the program no longer reads them.")
        .arg(QDir::toNativeSeparators(folder), moved.join(QStringLiteral(", ")),
             QDir::toNativeSeparators(aside));
}

// What the files of the older layout in a folder are, as a conversion
// records them in the file it makes: each main file's name, size and time
// of last change. Files that still match are the ones the server's file was
// made of; any other (a backup restored beside it) is not.
QString separateFilesStamp(const QString &folder)
{
    QStringList parts;
    for (const QString &name : databaseNames()) {
        const QFileInfo file(QDir(folder).filePath(name + QStringLiteral(".db")));
        if (!file.exists()) continue;
        parts << QStringLiteral("%1 %2 %3")
                     .arg(file.fileName())
                     .arg(file.size())
                     .arg(file.lastModified().toMSecsSinceEpoch());
    }
    return parts.join(QLatin1Char(';'));
}

// The folder's path and, for a message, the folder named.
QString folderNamed(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

// Whether a copy of the program (this one included) has the server's file
// open: SQLite's connections to a file in WAL mode each hold a read lock on
// one byte of its shared-memory index (the "dead man's switch", byte 128)
// for as long as they are open. Asked from a child process: opening and
// closing the index here would drop the locks this process's own
// connections hold on it.
bool logInUse(const QString &file)
{
    const QByteArray index = QFile::encodeName(file + QStringLiteral("-shm"));
    if (!QFileInfo::exists(QString::fromLocal8Bit(index))) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only calls safe after a fork of a process with threads.
        const int fd = ::open(index.constData(), O_RDONLY);
        if (fd < 0) ::_exit(2);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 128;
        probe.l_len = 1;
        if (::fcntl(fd, F_GETLK, &probe) != 0) ::_exit(2);
        ::_exit(probe.l_type == F_UNLCK ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

// The tables of a file that are not SQLite's own, in order of name.
QStringList userTables(sqlite3 *db, int *rc)
{
    sqlite3_stmt *stmt = nullptr;
    QStringList tables;
    *rc = sqlite3_prepare_v2(db,
                             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                             "'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                             -1, &stmt, nullptr);
    if (*rc == SQLITE_OK)
        while ((*rc = sqlite3_step(stmt)) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
    sqlite3_finalize(stmt);
    return tables;
}

// The marks copies of the program left beside the server's file: a note of
// each copy that has the folder open, removed at its orderly end.
QStringList marksIn(const QString &folder)
{
    const QString prefix = QLatin1String(ServerFileName) + QLatin1String(RunningMarker);
    QStringList marks;
    for (const QFileInfo &entry :
         QDir(folder).entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        marks << entry.filePath();
    return marks;
}

// Whether the process `pid` holds a lock on `file`, as the system's table of
// locks says (the file known by its number on its disk, which the table
// gives as the system sees it whatever the file system stacked over it).
// SQLite holds one on a log's index for as long as a connection is open.
bool holdsLockOn(pid_t pid, const QString &file)
{
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0) return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    const QByteArray holder = QByteArray::number(qlonglong(pid));
    const QByteArray inode = ':' + QByteArray::number(qulonglong(info.st_ino));
    // "1: POSIX  ADVISORY  READ 4806 fe:00:10952756 128 128"; a lock waited
    // for reads "1: -> POSIX ..." and is held by no one yet.
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) == "->") continue;
        if (fields.at(4) == holder && fields.at(5).endsWith(inode)) return true;
    }
    return false;
}

// Tells the user what the start is doing while it holds the folder, and a
// start that waits for this one what it waits for. `doing` goes on from
// "Waiting for another copy of the program, which is ...".
void tellDoing(const ServerOptions &options, FolderHold &hold, const QString &doing)
{
    hold.tellWaiting(QStringLiteral("Waiting for another copy of the program, which is %1").arg(doing));
    if (options.tellStep) options.tellStep(doing.left(1).toUpper() + doing.mid(1));
}

// What a check of the server's file alone finds, the log beside it left
// aside (the file read as it lies on the disk): damage of the file's own,
// which is no disagreement of a log with it.
QString faultOfTheFileAlone(const QString &path, qlonglong radiologyVersion,
                            const std::function<void(int percent)> &progress)
{
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded(QUrl::FullyEncoded) + "?immutable=1";
    sqlite3 *db = nullptr;
    QString fault;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, CheckedFileLayer()) ==
        SQLITE_OK) {
        dialect::registerSqlFunctions(db);
        dialect::useTextOrderOf(db, radiologyVersion);
        fault = ReadWholeFile(
            db,
            [db] {
                // Its first line names the file's database, which the words
                // around it name already.
                static const QRegularExpression heading(
                    QStringLiteral("^\\*\\*\\* in database \\w+ \\*\\*\\*\\n"));
                return FirstFaultOf(db, "PRAGMA quick_check(1)").remove(heading);
            },
            progress);
    } else {
        fault = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot be read");
    }
    sqlite3_close_v2(db);
    return fault;
}

// A file's rights as a listing of the folder shows them ("rw-r--r--").
QString rightsOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return QStringLiteral("?");
    QString rights;
    for (const mode_t bit : {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH})
        rights += (info.st_mode & bit) ? QLatin1String("rwx").at(rights.size() % 3) : QLatin1Char('-');
    return rights;
}

// The server's file, its log and its index, each as this user may use it:
// one the user may only read (put back from a backup read-only) would be
// opened by SQLite to read only, leaving the log and index it makes with
// the file's rights, and every save would then fail. Refused before
// anything opens the file, naming the rights, as a folder the user may not
// write is refused by SQLite's own open.
void refuseUnwritable(const QString &folder)
{
    // `what` of the folder this user may not write, told with `path`'s
    // rights and owner and the system's words for `error`.
    const auto refuse = [&](const QString &what, const QString &path, int error) {
        const QString owner = QFileInfo(path).owner();
        throw DbError(50000,
                      QStringLiteral("The data folder %1 cannot be used: this user may not write %2 "
                                     "(%3, owner %4: %5). Nothing was changed. Give the program's user "
                                     "the right to read and write the folder and its files.")
                          .arg(folderNamed(folder), what, rightsOf(path),
                               owner.isEmpty() ? QStringLiteral("?") : owner,
                               QString::fromLocal8Bit(strerror(error))));
    };
    // A folder the user may only read opened, and refused every save: SQLite
    // can make no log there, nor this copy its run lock. Refused alike.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        refuse(QStringLiteral("in it"), folder, errno);
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QString path = serverFileIn(folder) + QLatin1String(suffix);
        const QByteArray name = QFile::encodeName(path);
        // As the system grants this user (its effective and file-system
        // user), not as the process started.
        if (::faccessat(AT_FDCWD, name.constData(), F_OK, AT_EACCESS) != 0) continue;
        if (::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) == 0) continue;
        refuse(QStringLiteral("its ") + QFileInfo(path).fileName(), path, errno);
    }
}

// The server's file of a folder read before anything in the folder is
// touched: a file that is no database, whose pages the start reads are
// damaged, that is another program's, or that disagrees with the log beside
// it is refused naming the folder and what to do, and left as it is. After
// a run that did not end properly the whole file is checked first (a read
// of every page, so only then: a clean start reads only what it needs).
// Asked while the start holds the folder: no other start's connection is
// open on the file then, and any that is belongs to a copy at work.
void checkServerFile(const QString &folder, const ServerOptions &options, FolderHold &hold)
{
    refuseUnwritable(folder);
    const QString path = serverFileIn(folder);
    const QByteArray name = QFile::encodeName(path);
    // A log left beside the file by a copy of the program no longer
    // running (killed, or the file put back from a backup under it) is
    // checked with the file before anything relies on it. (Asked before
    // this start opens the file itself.) Looked for again once no copy is
    // found at work: one that ended meanwhile removed its log before its
    // mark.
    const QString logPath = path + QStringLiteral("-wal");
    const auto logThere = [&] {
        const QFileInfo log(logPath);
        return log.exists() && log.size() > 0;
    };
    const bool logSeen = logThere();
    // A copy at work holds the folder's run lock, even while it has no
    // connection open (its log then stays its own); a copy of last release,
    // which takes none, holds the log's own lock while it has one open. A
    // folder copied elsewhere carries neither, whatever marks it holds.
    const bool copyAtWork = logInUse(path) || RunLock::heldIn(folder);
    const bool logLeft = logSeen && !copyAtWork && logThere();
    // A copy killed (or the machine stopped) while it had the folder open
    // may have left the file half-written even with no log beside it: its
    // mark stays. With no copy at work, every mark is of such a run; while
    // one is at work they wait for a start that finds none.
    const QStringList runsGone = copyAtWork ? QStringList() : marksIn(folder);
    const bool uncleanEnd = !runsGone.isEmpty() && !logLeft;
    const QString checking =
        QStringLiteral("checking the data folder after a run that did not end properly...");
    const bool checkedWhole = uncleanEnd || logLeft;
    sqlite3 *db = nullptr;
    int rc = SQLITE_OK;
    QStringList tables;
    QString fault;
    bool foreign = false;
    // The order the file's indexes were built in, by its RADIOLOGY version:
    // every check compares its texts in it (an index read in another order
    // would be called damaged).
    qlonglong radiologyVersion = 0;
    // The file's first pages: its tables, the versions applied and the
    // folder's marks, what the start goes by.
    const auto readFirstPages = [&] {
        sqlite3_close_v2(std::exchange(db, nullptr));
        tables.clear();
        foreign = false;
        // Opened, for the whole file's check, with the bytes it reads counted.
        rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE,
                             checkedWhole ? CheckedFileLayer() : nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 60000);
            sqlite3_extended_result_codes(db, 1);
            // A log that is not the file's own is never folded into it here.
            // Without one, the empty log this check makes is removed when it
            // closes (folding nothing), so a refusal leaves the folder as it was.
            if (QFileInfo::exists(logPath))
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            dialect::registerSqlFunctions(db);
            tables = userTables(db, &rc);
        }
        if (rc == SQLITE_OK && !tables.isEmpty()) {
            if (!tables.contains(QLatin1String("rad_schema"))) {
                foreign = true;
            } else {
                const std::pair<const char *, const char *> reads[] = {
                    {"rad_schema",
                     "SELECT COUNT(*), MAX(version), MAX(CASE WHEN name = 'RADIOLOGY' THEN version END) "
                     "FROM rad_schema"},
                    {"rad_server", "SELECT COUNT(*), MAX(value) FROM rad_server"}};
                const auto radiology = [](void *version, int columns, char **values, char **) {
                    if (columns == 3 && values[2])
                        *static_cast<qlonglong *>(version) = QByteArray(values[2]).toLongLong();
                    return 0;
                };
                for (const auto &[table, sql] : reads) {
                    if (!tables.contains(QLatin1String(table))) continue;
                    rc = sqlite3_exec(db, sql, radiology, &radiologyVersion, nullptr);
                    if (rc != SQLITE_OK) break;
                }
                if (rc == SQLITE_OK) dialect::useTextOrderOf(db, radiologyVersion);
            }
        }
    };
    readFirstPages();
    // A disk that gives a read short, or other bytes than it wrote, makes
    // sound pages look damaged: damage is told only once a second read, on
    // a connection of its own (nothing kept of the first), finds it too.
    // One that finds the file sound leaves the disk at fault.
    QString diskGaveOther;
    const auto damageLike = [](int code) {
        return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
    };
    if (damageLike(rc)) {
        const QString first = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        readFirstPages();
        if (rc == SQLITE_OK) diskGaveOther = first;
    }
    QString damage;
    bool againstIndexes = false;
    if (rc == SQLITE_OK && !foreign && checkedWhole && diskGaveOther.isEmpty()) {
        tellDoing(options, hold, checking);
        WholeFileCheck check;
        check.path = path;
        // A log left beside a file changed since the server last noted it
        // (put back from a backup, or folded into it by a folding cut
        // short) may not be the file's own: every index must then hold what
        // its table holds with the log laid over it.
        check.indexContents = againstIndexes = logLeft && !LogBaseUnchanged(path);
        check.prepare = [radiologyVersion](sqlite3 *c) {
            dialect::registerSqlFunctions(c);
            dialect::useTextOrderOf(c, radiologyVersion);
        };
        check.progress = [&](int percent) {
            tellDoing(options, hold, QStringLiteral("%1 %2% checked").arg(checking).arg(percent));
        };
        // A log known the file's own does not disagree with it: what is
        // found there is damage to the file.
        (check.indexContents ? fault : damage) = CheckWholeFile(db, check).fault;
        // Nor does a log that is not known the file's own where the file
        // read without it is damaged: that is damage of the file's own.
        if (!fault.isEmpty()) {
            damage = faultOfTheFileAlone(path, radiologyVersion, check.progress);
            if (!damage.isEmpty()) fault.clear();
        }
    }
    // A disk that refused a read is no damage; and what a check took for
    // damage is told so only once a second read finds it too.
    QString diskRefused;
    const auto confirmed = [&](const QString &said, const std::function<QString()> &readAgain) {
        if (said.isEmpty() || DiskRefusalIn(said)) return said;
        sqlite3_db_release_memory(db);
        return readAgain();
    };
    fault = confirmed(fault, [&] {
        return ReadWholeFile(db, [db] { return FirstFaultOf(db, "PRAGMA integrity_check(1)"); }, {});
    });
    damage = confirmed(damage, [&] {
        return againstIndexes
                   ? faultOfTheFileAlone(path, radiologyVersion, {})
                   : ReadWholeFile(db, [db] { return FirstFaultOf(db, "PRAGMA quick_check(1)"); }, {});
    });
    for (QString *said : {&fault, &damage})
        if (DiskRefusalIn(*said)) diskRefused = std::exchange(*said, QString());
    const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    const QString file = QLatin1String(ServerFileName);
    const QString restore = RestoreAdvice(false);
    const QString logHoldsSaves = RestoreAdvice(true);
    if (foreign) {
        QStringList named = tables.mid(0, 3);
        if (tables.size() > 3) named << QStringLiteral("...");
        throw DbError(
            50000, QStringLiteral("The data folder %1 cannot be used: its %2 is not this program's: it holds "
                                  "other tables (%3) and none of the department's. Nothing was changed. "
                                  "Move it out of the folder (with %2-wal and %2-shm, if there), or put the "
                                  "department's %2 back from the latest backup of the folder, before "
                                  "starting the program again.")
                       .arg(folderNamed(folder), file, named.join(QStringLiteral(", "))));
    }
    if (!fault.isEmpty())
        throw DbError(
            50000, QStringLiteral(
                       "The data folder %1 cannot be used: its %2 does not agree with its write-ahead log "
                       "%2-wal (%3), as when %2 is put back from a backup and the log of the newer file "
                       "stays beside it. Nothing was changed. %2-wal holds saves made on the %2 the backup "
                       "replaced, which are lost when the log is moved out of the folder or restored "
                       "over; to keep them, put that %2 back beside it. Otherwise stop every copy of the "
                       "program, then restore %2-wal and %2-shm from the same backup as %2, or move them "
                       "out of the folder if the backup has none; if the backup is not older than the "
                       "log, restore all three from the latest backup of the folder.")
                       .arg(folderNamed(folder), file, fault));
    if (!damage.isEmpty())
        throw DbError(50000, QStringLiteral("The data folder %1 cannot be used: its %2 is damaged (%3), as "
                                            "found when it was checked after a run of the program that did "
                                            "not end properly. Nothing was changed. %4")
                                 .arg(folderNamed(folder), file, damage, logLeft ? logHoldsSaves : restore));
    const int primary = rc & 0xff;
    // The disk's own failure is named as the disk's; the folder is sound
    // as far as anything read tells, and no advice loses its log's saves.
    const bool diskFailed = !diskRefused.isEmpty() || !diskGaveOther.isEmpty() || primary == SQLITE_IOERR ||
                            primary == SQLITE_FULL || primary == SQLITE_NOMEM || primary == SQLITE_BUSY ||
                            primary == SQLITE_LOCKED;
    if (diskFailed) {
        const QString said = !diskGaveOther.isEmpty() ? diskGaveOther
                             : diskRefused.isEmpty()  ? why
                                                      : diskRefused;
        const QString what =
            !diskGaveOther.isEmpty()
                ? QStringLiteral("the disk gave other pages of its %1 at a second read").arg(file)
            : primary == SQLITE_FULL || said.contains(QLatin1String(sqlite3_errstr(SQLITE_FULL)))
                ? QStringLiteral("the disk holding its %1 is full").arg(file)
            : primary == SQLITE_BUSY || primary == SQLITE_LOCKED
                ? QStringLiteral("the system cannot lock its %1").arg(file)
                : QStringLiteral("the disk refused to read its %1").arg(file);
        throw DbError(50000,
                      DiskFaultWords(folder, what, said, QStringLiteral("Nothing was changed."), logLeft));
    }
    if (rc == SQLITE_OK) {
        // Checked (or read with the log left): those runs are accounted for.
        for (const QString &mark : runsGone)
            QFile::remove(mark);
        return;
    }
    const bool rights = primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_READONLY;
    throw DbError(
        50000,
        QStringLiteral("The data folder %1 cannot be used: its %2 %3 (%4). Nothing was changed. %5")
            .arg(folderNamed(folder), file,
                 primary == SQLITE_CORRUPT ? QStringLiteral("is damaged") : QStringLiteral("cannot be read"),
                 why,
                 rights    ? QStringLiteral("Give the program's user the right to read and write "
                                               "the folder and its files.")
                 : logLeft ? logHoldsSaves
                           : restore));
}

// The files of the older layout beside a server's file: the ones it was
// made of (a start stopped before it set them aside) go aside; others (an
// older backup restored into the folder) are not set aside, nor used: the
// user says which to keep.
void refuseUnlessConvertedFrom(const QString &folder)
{
    QString recorded;
    {
        FileConnection c{openServerFile(serverFileIn(folder), 60000, false)};
        if (hasTable(c.db, QStringLiteral("rad_server")))
            recorded = readText(c.db, "SELECT value FROM rad_server WHERE name = 'converted from'");
    }
    // Each file still there as it was converted (some may be aside already).
    const QStringList made = recorded.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList there = separateFilesStamp(folder).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!there.isEmpty() &&
        std::all_of(there.cbegin(), there.cend(), [&](const QString &f) { return made.contains(f); }))
        return;
    QStringList files;
    for (const QString &name : databaseNames())
        if (QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".db"))))
            files << name + QStringLiteral(".db");
    throw DbError(
        50000,
        QStringLiteral("The data folder %1 holds both %2 and files of an older release of the program "
                       "(%3) that %2 was not made of, such as a backup restored into the folder. "
                       "Nothing was changed. To work with %2, move those files out of the folder; to "
                       "work with the older files, move %2 (with %2-wal and %2-shm) out of the folder "
                       "and they are converted at the next start.")
            .arg(folderNamed(folder), QLatin1String(ServerFileName), files.join(QStringLiteral(", "))));
}

// Whether a conversion's file is the whole of one: the last thing a
// conversion writes is what it was made of. Read as it lies on the disk,
// leaving no file of SQLite's beside it.
bool conversionComplete(const QString &file)
{
    sqlite3 *db = nullptr;
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded(QUrl::FullyEncoded) + "?immutable=1";
    bool complete = false;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        hasTable(db, QStringLiteral("rad_server")))
        complete = !readText(db, "SELECT value FROM rad_server WHERE name = 'converted from'").isEmpty();
    sqlite3_close_v2(db);
    return complete;
}

// A folder without the server's file or the older layout's files is new,
// unless it still holds a department's data elsewhere: files set aside by a
// conversion, or a conversion's second name of a server file deleted since.
void refuseDataElsewhere(const QString &folder)
{
    QStringList found, said;
    const QDir aside(QDir(folder).filePath(QLatin1String(SeparateFilesFolder)));
    const QStringList older = aside.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QString &file : older)
        found << QDir(QLatin1String(SeparateFilesFolder)).filePath(file);
    for (const QString &file : QDir(folder).entryList(
             {QLatin1String(ServerFileName) + QLatin1String(ConvertingMarker) + QLatin1Char('*')},
             QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo(path).size() == 0) continue;
        found << file;
        said << (conversionComplete(path)
                     ? QStringLiteral("%1 is the department's data as a conversion made it: rename it to %2 "
                                      "to work with it.")
                           .arg(file, QLatin1String(ServerFileName))
                     : QStringLiteral("%1 is what a conversion stopped half-way left: it is no whole "
                                      "department.")
                           .arg(file));
    }
    if (found.isEmpty()) return;
    QString restore = QStringLiteral("Restore %1 from the latest backup of the folder").arg(ServerFileName);
    if (!older.isEmpty())
        restore +=
            QStringLiteral(", or move the older files from %1 back into the folder to convert them again")
                .arg(QLatin1String(SeparateFilesFolder));
    said << restore + QStringLiteral("; to start a new department, move these files out of the folder.");
    throw DbError(50000,
                  QStringLiteral("The data folder %1 has no %2 but holds a department's data (%3). Nothing "
                                 "was created. %4")
                      .arg(folderNamed(folder), QLatin1String(ServerFileName),
                           found.join(QStringLiteral(", ")), said.join(QLatin1Char(' '))));
}

// An error of the server's file met while opening it, with the folder and
// what to do said: SQLite's own words name neither.
DbError explainedForFolder(const DbError &e, const QString &folder)
{
    const QString text = e.Description();
    if (text.startsWith(QLatin1String("The data folder "))) return e;
    const QString path = serverFileIn(folder);
    const QString nothing = QStringLiteral("Nothing was changed.");
    QString said;
    if (text.contains(QLatin1String("unable to open database file")) ||
        text.contains(QLatin1String("readonly database")) || text.contains(QLatin1String("read-only")))
        said =
            QStringLiteral("The data folder %1 cannot be used: %2. %3 Give the program's user the right to "
                           "read and write the folder and its files.")
                .arg(folderNamed(folder), text, nothing);
    else if (DiskRefusalIn(text))
        said = DiskFaultWords(folder, DiskFaultOf(text, QLatin1String(ServerFileName)), text, nothing,
                              LogBeside(path));
    else if (text.contains(QLatin1String("file is not a database")) ||
             text.contains(QLatin1String("malformed")))
        said = DamageReadAgain(folder, path, text, nothing, [&](const QString &found) {
            return QStringLiteral("The data folder %1 cannot be used: its %2 is damaged (%3). %4 %5")
                .arg(folderNamed(folder), QLatin1String(ServerFileName), found, nothing,
                     RestoreAdvice(LogBeside(path)));
        });
    else
        return e;
    return DbError(e.Number(), said, e.Sql());
}

// --- Ready folders -----------------------------------------------------------

QString readyKind(bool demo)
{
    return demo ? QStringLiteral("demo") : QStringLiteral("empty");
}

// What a folder built by this program is made of: every compiled-in server
// file, and the word list beside the program that the demo department's
// dictionary is read from.
QByteArray buildFingerprint()
{
    static const QByteArray fingerprint = [] {
        initServerResources();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QStringList paths;
        for (QDirIterator it(QStringLiteral(":/server"), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            paths << it.next();
        paths.sort();
        for (const QString &path : paths) {
            hash.addData(path.toUtf8());
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) hash.addData(file.readAll());
        }
        const QString programFolder =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        const QFileInfo words(QDir(programFolder).filePath(QStringLiteral("dictionaries/wl.txt")));
        hash.addData(QByteArray::number(!programFolder.isEmpty() && words.exists() ? words.size() : -1));
        return hash.result().toHex();
    }();
    return fingerprint;
}

// A ready folder's description: what it was built from and when.
struct ReadyStamp {
    QByteArray fingerprint;
    QDateTime built;

    static ReadyStamp read(const QString &path)
    {
        ReadyStamp stamp;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return stamp;
        const QList<QByteArray> lines = file.readAll().split('\n');
        if (lines.size() < 2) return stamp;
        stamp.fingerprint = lines.at(0).trimmed();
        stamp.built = QDateTime::fromString(QString::fromLatin1(lines.at(1).trimmed()), Qt::ISODateWithMs);
        return stamp;
    }
    QByteArray text() const
    {
        return fingerprint + '\n' + built.toString(Qt::ISODateWithMs).toLatin1() + '\n';
    }
    bool operator==(const ReadyStamp &other) const
    {
        return fingerprint == other.fingerprint && built == other.built;
    }
};

// Whether a ready folder described so may be copied for a new folder now.
bool readyFolderFits(const ReadyStamp &stamp, const QByteArray &fingerprint)
{
    return !stamp.fingerprint.isEmpty() && stamp.fingerprint == fingerprint && stamp.built.isValid();
}

// The days a copy of the demo department built at `built` moves by to be
// today's: its requests, appointments and admissions are dated around the
// moment it was built. None when it cannot serve: moved to today, the moment
// it was built would be later than now (built late yesterday and copied just
// after midnight, or later today on a clock set back), and its rows of the
// last hours would lie ahead.
std::optional<int> demoDaysToMove(const QDateTime &built)
{
    const QDateTime now = dialect::now();
    const int days = int(built.date().daysTo(now.date()));
    if (built.addDays(days).secsTo(now) < -60) return std::nullopt;
    return days;
}

// Copies every file of the ready folder of one kind into `target` (an empty
// folder being built): true when it fits and was copied whole. On false the
// target is left empty and the folder is built instead. A demo department
// built on another day has its dates moved to today's.
bool copyFromReadyFolder(bool demo, const QString &target)
{
    const QString root = readyFoldersRoot();
    if (root.isEmpty()) return false;
    const QString source = QDir(root).filePath(readyKind(demo));
    const QString stampPath = source + QStringLiteral(".ready");
    const ReadyStamp stamp = ReadyStamp::read(stampPath);
    if (!readyFolderFits(stamp, buildFingerprint())) return false;
    const std::optional<int> days = demo ? demoDaysToMove(stamp.built) : std::optional<int>(0);
    if (!days) return false;
    const auto clear = [&target] {
        for (const QFileInfo &f : QDir(target).entryInfoList(QDir::Files | QDir::Hidden))
            QFile::remove(f.filePath());
        return false;
    };
    const QFileInfoList files = QDir(source).entryInfoList(QDir::Files | QDir::Hidden);
    if (files.isEmpty()) return false;
    for (const QFileInfo &file : files) {
        // A mark of a run on the ready folder is that run's, not the copy's.
        if (file.fileName().contains(QLatin1String(RunningMarker))) continue;
        if (!QFile::copy(file.filePath(), QDir(target).filePath(file.fileName()))) return clear();
    }
    // Rebuilt while it was being copied: the copy may mix two builds.
    if (!(ReadyStamp::read(stampPath) == stamp)) return clear();
    if (*days != 0) {
        try {
            engine::moveDatesByDays(serverFileIn(target), *days);
        } catch (const DbError &) {
            return clear();
        }
    }
    return true;
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

qlonglong appliedVersion(sqlite3 *db, const QString &database)
{
    if (!hasTable(db, QStringLiteral("rad_schema"))) return 0;
    sqlite3_stmt *stmt = nullptr;
    qlonglong version = 0;
    const QByteArray name = database.toUtf8();
    if (sqlite3_prepare_v2(db, "SELECT version FROM rad_schema WHERE name = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) version = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return version;
}

void setSchemaVersion(sqlite3 *db, const QString &database, qlonglong version)
{
    execOn(db,
           QStringLiteral("INSERT OR REPLACE INTO rad_schema (name, version) VALUES ('%1', %2)")
               .arg(database)
               .arg(version)
               .toUtf8(),
           database);
}

constexpr const char *SchemaTable =
    "CREATE TABLE IF NOT EXISTS rad_schema (name TEXT PRIMARY KEY COLLATE NOCASE, version INTEGER NOT NULL)";

// Copies one database of the older layout (attached as "separate") into the
// server's file open as `db`: its tables with their rows, indexes, views and
// triggers under their stored names, its AUTOINCREMENT counters, its
// planner statistics and its schema version. The rules of the stored forms
// are made again for the whole file afterwards.
void copySeparateDatabase(sqlite3 *db, const QString &database)
{
    const QString what = QStringLiteral("%1.db").arg(database);
    // Reading a file that is no database fails here, named.
    const auto prepare = [&](const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            throw DbError(50000, QStringLiteral("%1: %2").arg(what, message));
        }
        return stmt;
    };
    const auto count = [&](const char *sql) {
        sqlite3_stmt *stmt = prepare(sql);
        const qlonglong n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        return n;
    };
    struct Object {
        QString type, name, sql;
    };
    std::vector<Object> objects;
    {
        sqlite3_stmt *stmt =
            prepare("SELECT type, name, sql FROM separate.sqlite_master WHERE sql IS NOT NULL "
                    "AND name NOT LIKE 'sqlite_%' ORDER BY CASE type WHEN 'table' THEN 0 WHEN "
                    "'index' THEN 1 WHEN 'view' THEN 2 ELSE 3 END, rowid");
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            objects.push_back({columnText(stmt, 0), columnText(stmt, 1), columnText(stmt, 2)});
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw DbError(50000, QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    QSet<QString> names;
    for (const Object &o : objects)
        names.insert(o.name.toLower());
    for (const Object &o : objects) {
        // Each database's lock table and stored-form rules were the older
        // layout's own; the one file has no use for the first and makes the
        // second again.
        if (o.name.compare(QLatin1String("rad_lock"), Qt::CaseInsensitive) == 0) continue;
        if (o.type == QLatin1String("trigger") && o.name.startsWith(QLatin1String("rad_dt_"))) continue;
        execOn(db, engine::storedNamesIn(o.sql, database, names).toUtf8(), what);
        if (o.type != QLatin1String("table")) continue;
        execOn(db,
               QStringLiteral("INSERT INTO main.%1 SELECT * FROM separate.%2")
                   .arg(dialect::storedNameSql(database, o.name, true), dialect::quotedName(o.name))
                   .toUtf8(),
               what);
    }
    if (hasTable(db, QStringLiteral("sqlite_sequence")) &&
        count("SELECT COUNT(*) FROM separate.sqlite_master WHERE name = 'sqlite_sequence'") > 0) {
        sqlite3_stmt *stmt = prepare("SELECT name, seq FROM separate.sqlite_sequence");
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString stored = dialect::storedName(database, columnText(stmt, 0));
            const qlonglong seq = sqlite3_column_int64(stmt, 1);
            execOn(db,
                   QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = '%1'; "
                                  "INSERT INTO main.sqlite_sequence (name, seq) VALUES ('%1', %2)")
                       .arg(QString(stored).replace(QLatin1Char('\''), QLatin1String("''")))
                       .arg(seq)
                       .toUtf8(),
                   what);
        }
        sqlite3_finalize(stmt);
    }
    if (count("SELECT COUNT(*) FROM separate.sqlite_master WHERE name = 'sqlite_stat1'") > 0) {
        if (!hasTable(db, QStringLiteral("sqlite_stat1"))) execOn(db, "ANALYZE sqlite_schema", what);
        sqlite3_stmt *stmt = prepare("SELECT tbl, idx, stat FROM separate.sqlite_stat1");
        sqlite3_stmt *insert = prepare("INSERT INTO main.sqlite_stat1 (tbl, idx, stat) VALUES (?1, ?2, ?3)");
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QByteArray table = dialect::storedName(database, columnText(stmt, 0)).toUtf8();
            sqlite3_bind_text(insert, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
            if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) {
                sqlite3_bind_null(insert, 2);
            } else {
                const QByteArray index = dialect::storedName(database, columnText(stmt, 1)).toUtf8();
                sqlite3_bind_text(insert, 2, index.constData(), int(index.size()), SQLITE_TRANSIENT);
            }
            const QByteArray stat = columnText(stmt, 2).toUtf8();
            sqlite3_bind_text(insert, 3, stat.constData(), int(stat.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_finalize(stmt);
    }
    setSchemaVersion(db, database, count("PRAGMA separate.user_version"));
}

// Makes the server's file of a folder of the older layout (one file per
// database) from its files: built whole under a name of its own beside
// them and put in place in one step, so that the folder is either as it was
// or converted. The files it was made from are then set aside, kept.
void convertSeparateFiles(const QString &folder)
{
    removeAbandoned(folder, QLatin1String(ServerFileName) + QLatin1String(ConvertingMarker), false);
    const QString converting = serverFileIn(folder) + QLatin1String(ConvertingMarker) +
                               QString::number(getpid()) + QStringLiteral("-") +
                               QString::number(QDateTime::currentMSecsSinceEpoch());
    const auto removeConverting = [&] {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(converting + QLatin1String(suffix));
    };
    removeConverting();
    try {
        {
            FileConnection c{openServerFile(converting, 60000, true)};
            dialect::registerSqlFunctions(c.db);
            // The files it reads stay exactly as they were.
            sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            // Built in one go; only the finished file counts.
            execOn(c.db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", QStringLiteral("conversion"));
            execOn(c.db, "BEGIN", QStringLiteral("conversion"));
            execOn(c.db, SchemaTable, QStringLiteral("conversion"));
            for (const QString &name : databaseNames()) {
                sqlite3_stmt *attach = nullptr;
                sqlite3_prepare_v2(c.db, "ATTACH DATABASE ?1 AS separate", -1, &attach, nullptr);
                const QByteArray file =
                    QUrl::fromLocalFile(QDir(folder).filePath(name + QStringLiteral(".db")))
                        .toEncoded(QUrl::FullyEncoded) +
                    "?mode=rw";
                sqlite3_bind_text(attach, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
                const int rc = sqlite3_step(attach);
                sqlite3_finalize(attach);
                if (rc != SQLITE_DONE)
                    throw DbError(50000, QStringLiteral("Cannot read %1.db: %2")
                                             .arg(name, QString::fromUtf8(sqlite3_errmsg(c.db))));
                try {
                    copySeparateDatabase(c.db, name);
                } catch (...) {
                    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
                    sqlite3_exec(c.db, "DETACH DATABASE separate", nullptr, nullptr, nullptr);
                    throw;
                }
                // Detached inside the transaction only once it has nothing
                // of the file pending.
                execOn(c.db, "COMMIT", name);
                execOn(c.db, "DETACH DATABASE separate", name);
                execOn(c.db, "BEGIN", name);
            }
            // What it was made of, for a later start to know these files
            // from others put beside it.
            execOn(c.db,
                   "CREATE TABLE IF NOT EXISTS rad_server (name TEXT PRIMARY KEY COLLATE NOCASE, value TEXT)",
                   QStringLiteral("conversion"));
            execOn(c.db,
                   QStringLiteral(
                       "INSERT OR REPLACE INTO rad_server (name, value) VALUES ('converted from', '%1')")
                       .arg(separateFilesStamp(folder).replace(QLatin1Char('\''), QLatin1String("''")))
                       .toUtf8(),
                   QStringLiteral("conversion"));
            execOn(c.db, "COMMIT", QStringLiteral("conversion"));
            execOn(c.db, "PRAGMA journal_mode = WAL", QStringLiteral("conversion"));
        }
        {
            // Everything on the disk before the file takes its place.
            const int fd = ::open(QFile::encodeName(converting).constData(), O_RDONLY);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
        }
        linkIntoPlace(converting, serverFileIn(folder));
    } catch (const DbError &e) {
        removeConverting();
        const QString why = e.Description();
        const bool unwritable = why.contains(QLatin1String("unable to open database file")) ||
                                why.contains(QLatin1String("readonly")) ||
                                why.contains(QLatin1String("read-only"));
        throw DbError(
            50000, QStringLiteral("The data folder %1 could not be converted to one database file; nothing "
                                  "was changed: %2%3")
                       .arg(QDir::toNativeSeparators(folder), why,
                            unwritable ? QStringLiteral(". Give the program's user the right to write in the "
                                                        "folder and to its files, then start the program "
                                                        "again.")
                                       : QString()));
    }
    removeConverting();
}

} // namespace

QString readyFoldersRoot()
{
    const QString chosen = qEnvironmentVariable("RADIOLOGY_READY_DIR");
    if (!chosen.isEmpty()) return chosen;
    if (!QCoreApplication::instance()) return {};
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("prebuilt"));
}

void buildReadyFolder(const QString &root, bool demo)
{
    if (!QDir().mkpath(root))
        throw DbError(50000,
                      QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(root)));
    const QString kind = readyKind(demo);
    const QString target = QDir(root).filePath(kind);
    const QString stampPath = target + QStringLiteral(".ready");
    // Gone first: a folder half replaced is never taken for ready.
    QFile::remove(stampPath);
    QTemporaryDir fresh(QDir(root).filePath(kind + QStringLiteral(".new-XXXXXX")));
    if (!fresh.isValid())
        throw DbError(50000, QStringLiteral("Cannot create a folder in %1: %2")
                                 .arg(QDir::toNativeSeparators(root), fresh.errorString()));
    ServerOptions options;
    options.loadDemoData = demo;
    options.durable = false;
    ReadyStamp stamp;
    stamp.fingerprint = buildFingerprint();
    stamp.built = dialect::now();
    const QString built = QDir(fresh.path()).filePath(QStringLiteral("data"));
    Server::Impl::buildNewFolder(built, options, false);
    if (QFileInfo::exists(target) && !QDir(target).removeRecursively())
        throw DbError(
            50000, QStringLiteral("Cannot remove the old folder %1.").arg(QDir::toNativeSeparators(target)));
    // A data folder is built its user's alone (0700); a ready folder is an
    // output of the build that every user of the build copies from, so its
    // files go into a folder made with the umask's rights, as any other
    // output's.
    if (::mkdir(QFile::encodeName(target).constData(), 0777) != 0)
        throw DbError(50000,
                      QStringLiteral("Cannot create the folder %1: %2")
                          .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(strerror(errno))));
    for (const QString &entry :
         QDir(built).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (::rename(QFile::encodeName(QDir(built).filePath(entry)).constData(),
                     QFile::encodeName(QDir(target).filePath(entry)).constData()) != 0)
            throw DbError(50000, QStringLiteral("Cannot move the new folder's %1 into place at %2: %3")
                                     .arg(entry, QDir::toNativeSeparators(target),
                                          QString::fromLocal8Bit(strerror(errno))));
    }
    QSaveFile file(stampPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(stamp.text()) < 0 || !file.commit())
        throw DbError(50000, QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(stampPath)));
}

QStringList dataFolderFiles()
{
    return {QLatin1String(ServerFileName)};
}

sqlite3 *Server::Impl::openFile(int busyTimeoutMs, bool create) const
{
    sqlite3 *db = openServerFile(serverFileIn(dataFolder), busyTimeoutMs, create);
    // These short-lived connections set up and upgrade the file: an
    // interrupted upgrade is redone at the next start, so they need not wait
    // for the disk after every step, nor fold the journal back on closing.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    dialect::registerSqlFunctions(db);
    return db;
}

namespace {

QString schemaRootOf(const ServerOptions &options)
{
    return options.schemaRoot.isEmpty() ? QStringLiteral(":/server/schema") : options.schemaRoot;
}

// What the schema files under `root` make of each database: its highest file.
schema::Level levelOf(const QString &root)
{
    schema::Level level;
    for (const QString &name : databaseNames()) {
        const auto files = numberedFiles(root, name);
        level[name] = files.empty() ? 0 : files.back().number;
    }
    return level;
}

// Each database's version as the file records it (none before its schema).
std::map<QString, qlonglong> appliedVersions(sqlite3 *db)
{
    std::map<QString, qlonglong> versions;
    if (!hasTable(db, QStringLiteral("rad_schema"))) return versions;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, version FROM rad_schema", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW)
            versions[canonicalDatabaseName(columnText(stmt, 0))] = sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
    return versions;
}

// Begins the upgrade's transaction once no other copy writes: a copy's save
// under way (or its own upgrade of the folder) is waited for, never cut, and
// the wait is told; refused in words when it lasts past the options' limit.
void beginUpgrade(sqlite3 *db, const QString &folder, const schema::UpgradeOptions &upgrade)
{
    sqlite3_busy_timeout(db, 0);
    int rc = SQLITE_BUSY;
    schema::waitWhileHeld(
        [&] {
            rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            return (rc & 0xff) == SQLITE_BUSY ? QStringList{QStringLiteral("busy")} : QStringList();
        },
        [&](const QStringList &) {
            return QStringLiteral("Waiting for another copy of the program to end its save (or its upgrade) "
                                  "before the data folder %1 is upgraded...")
                .arg(QDir::toNativeSeparators(folder));
        },
        upgrade);
    sqlite3_busy_timeout(db, 60000);
    if ((rc & 0xff) == SQLITE_BUSY)
        throw DbError(50000,
                      QStringLiteral("The data folder %1 was not upgraded: another copy of the program "
                                     "kept writing to it for %2. Nothing was changed. Start the "
                                     "program again when that copy is done.")
                          .arg(QDir::toNativeSeparators(folder), schema::waitWords(upgrade)));
    if (rc != SQLITE_OK) execOn(db, "BEGIN IMMEDIATE", QLatin1String(ServerFileName));
}

// A name as a statement writes it, without its quotes.
QString unquotedName(const QString &name)
{
    if (name.size() >= 2 && ((name.front() == QLatin1Char('"') && name.back() == QLatin1Char('"')) ||
                             (name.front() == QLatin1Char('[') && name.back() == QLatin1Char(']')) ||
                             (name.front() == QLatin1Char('`') && name.back() == QLatin1Char('`'))))
        return name.mid(1, name.size() - 2);
    return name;
}

// Where each part of a CREATE TABLE's column list starts and ends (between
// its parentheses, split at the commas of its own level), quotes and
// brackets read through.
std::vector<std::pair<qsizetype, qsizetype>> columnListParts(const QString &sql)
{
    std::vector<std::pair<qsizetype, qsizetype>> parts;
    int depth = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`') ||
            ch == QLatin1Char('[')) {
            const QChar close = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            i = sql.indexOf(close, i + 1);
            if (i < 0) break;
        } else if (ch == QLatin1Char('(')) {
            if (++depth == 1) start = i + 1;
        } else if (ch == QLatin1Char(')')) {
            if (--depth == 0) {
                parts.emplace_back(start, i);
                break;
            }
        } else if (ch == QLatin1Char(',') && depth == 1) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    return parts;
}

// The column definition without its DEFAULT clause (the same text when it
// has none).
QString withoutDefault(const QString &definition)
{
    static const QRegularExpression word(QStringLiteral("\\bDEFAULT\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < definition.size(); ++i) {
        const QChar ch = definition.at(i);
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`') ||
            ch == QLatin1Char('[')) {
            const qsizetype close = definition.indexOf(ch == QLatin1Char('[') ? QLatin1Char(']') : ch, i + 1);
            if (close < 0) break;
            i = close;
            continue;
        }
        const QRegularExpressionMatch m = word.match(definition, i, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) continue;
        // The value: a bracketed expression, a quoted text, or one signed word or number.
        qsizetype end = m.capturedEnd();
        while (end < definition.size() && definition.at(end).isSpace())
            ++end;
        if (end < definition.size() && definition.at(end) == QLatin1Char('(')) {
            int depth = 0;
            for (; end < definition.size(); ++end) {
                if (definition.at(end) == QLatin1Char('(')) ++depth;
                if (definition.at(end) == QLatin1Char(')') && --depth == 0) break;
            }
            ++end;
        } else if (end < definition.size() && definition.at(end) == QLatin1Char('\'')) {
            for (++end; end < definition.size(); ++end)
                if (definition.at(end) == QLatin1Char('\'')) {
                    if (end + 1 < definition.size() && definition.at(end + 1) == QLatin1Char('\'')) {
                        ++end;
                        continue;
                    }
                    break;
                }
            ++end;
        } else {
            if (end < definition.size() &&
                (definition.at(end) == QLatin1Char('-') || definition.at(end) == QLatin1Char('+')))
                ++end;
            while (end < definition.size() &&
                   (definition.at(end).isLetterOrNumber() || definition.at(end) == QLatin1Char('_') ||
                    definition.at(end) == QLatin1Char('.')))
                ++end;
        }
        qsizetype begin = m.capturedStart();
        while (begin > 0 && definition.at(begin - 1).isSpace())
            --begin;
        return definition.left(begin) + definition.mid(std::min(end, definition.size()));
    }
    return definition;
}

// ALTER TABLE t ALTER COLUMN c DROP DEFAULT, which SQLite lacks, done as
// its documentation allows for a change that leaves the stored rows as they
// are: the table's definition rewritten in place, inside the upgrade's
// transaction. The column, its rows, the indexes on it and the views over it
// stay as they are, as on the department server.
void dropColumnDefault(sqlite3 *db, const QString &table, const QString &column, const QString &what)
{
    sqlite3_stmt *stmt = nullptr;
    QString sql;
    const QByteArray name = table.toUtf8();
    if (sqlite3_prepare_v2(db,
                           "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) sql = columnText(stmt, 0);
    }
    sqlite3_finalize(stmt);
    if (sql.isEmpty()) throw DbError(50000, QStringLiteral("%1: no such table: %2").arg(what, table));
    QString changed;
    qsizetype copied = 0;
    bool found = false;
    for (const auto &[from, to] : columnListParts(sql)) {
        const QString part = sql.mid(from, to - from);
        const QString first = part.trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
        if (unquotedName(first).compare(column, Qt::CaseInsensitive) != 0) continue;
        found = true;
        changed += sql.mid(copied, from - copied) + withoutDefault(part);
        copied = to;
    }
    if (!found) throw DbError(50000, QStringLiteral("%1: no such column: %2.%3").arg(what, table, column));
    changed += sql.mid(copied);
    if (changed == sql) return;
    const int version = readText(db, "PRAGMA schema_version").toInt();
    execOn(db, "PRAGMA writable_schema = ON", what);
    sqlite3_prepare_v2(db,
                       "UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2 COLLATE NOCASE",
                       -1, &stmt, nullptr);
    const QByteArray text = changed.toUtf8();
    sqlite3_bind_text(stmt, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    execOn(db, "PRAGMA writable_schema = OFF", what);
    if (rc != SQLITE_DONE)
        throw DbError(50000, QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))));
    // Every connection reads the definition again.
    execOn(db, QStringLiteral("PRAGMA schema_version = %1").arg(version + 1).toUtf8(), what);
}

// A table a step replaces (DROP TABLE, another one renamed into its place)
// takes its indexes and triggers with it: one the department made on it
// (made by no schema file) stops the step naming it, as on the department
// server, rather than go without a word.
void refuseForeignIndexesOnDroppedTables(sqlite3 *db, const QString &text, const QSet<QString> &madeByFiles,
                                         const QString &what)
{
    static const QRegularExpression dropTable(
        QStringLiteral("\\bDROP\\s+TABLE\\s+(?:IF\\s+EXISTS\\s+)?(\"[^\"]+\"|\\[[^\\]]+\\]|[\\w.]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = dropTable.globalMatch(text); it.hasNext();) {
        const QByteArray table = unquotedName(it.next().captured(1)).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        QStringList foreign;
        sqlite3_prepare_v2(
            db,
            "SELECT name, type FROM sqlite_master WHERE type IN ('index', 'trigger') AND sql IS NOT "
            "NULL AND tbl_name = ?1 COLLATE NOCASE AND name NOT LIKE 'rad\\_%' ESCAPE '\\'",
            -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto [database, name] = dialect::splitStoredName(columnText(stmt, 0));
            if (!madeByFiles.contains(columnText(stmt, 0).toLower()))
                foreign << QStringLiteral("the %1 %2.%3").arg(columnText(stmt, 1), database, name);
        }
        sqlite3_finalize(stmt);
        if (!foreign.isEmpty())
            throw DbError(50000,
                          QStringLiteral("%1: the upgrade cannot keep %2 on the table %3, which it replaces. "
                                         "Nothing was changed. Keep its definition, drop it, start the "
                                         "upgrade again, then make it again on the new table.")
                              .arg(what, foreign.join(QStringLiteral(", ")), QString::fromUtf8(table)));
    }
    // A column dropped while an index still reads it: named in words, as on
    // the department server (SQLite would refuse it in its own).
    static const QRegularExpression dropColumn(
        QStringLiteral("\\bALTER\\s+TABLE\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|[\\w.]+)\\s+DROP\\s+(?:COLUMN\\s+)?"
                       "(\"[^\"]+\"|\\[[^\\]]+\\]|\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = dropColumn.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QByteArray table = unquotedName(m.captured(1)).toUtf8();
        const QString column = unquotedName(m.captured(2));
        QStringList indexes;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE", -1,
            &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            indexes << columnText(stmt, 0);
        sqlite3_finalize(stmt);
        QStringList reading;
        for (const QString &index : indexes) {
            sqlite3_stmt *info = nullptr;
            const QByteArray sql = "PRAGMA index_info(" + dialect::quotedName(index).toUtf8() + ")";
            sqlite3_prepare_v2(db, sql.constData(), -1, &info, nullptr);
            while (sqlite3_step(info) == SQLITE_ROW)
                if (columnText(info, 2).compare(column, Qt::CaseInsensitive) == 0) {
                    const auto [database, name] = dialect::splitStoredName(index);
                    reading << database + QLatin1Char('.') + name;
                }
            sqlite3_finalize(info);
        }
        if (!reading.isEmpty())
            throw DbError(50000,
                          QStringLiteral("%1: the upgrade cannot drop the column %2 of %3: the index %4 "
                                         "reads it. Nothing was changed. Keep its definition, drop it, "
                                         "start the upgrade again, then make it again without the column.")
                              .arg(what, column.toLower(), QString::fromUtf8(table),
                                   reading.join(QStringLiteral(", "))));
    }
}

// A view the department made (no schema file makes it), with its own
// INSTEAD OF triggers, as it was made.
struct DepartmentView {
    QString name, sql;
    QStringList triggers;
};

// A step that drops, renames or remakes what a department's view may stand
// over (DROP VIEW, DROP TABLE, RENAME, DROP COLUMN) runs with the
// department's views set aside, and they are made again over what the step
// made, as the department server does: SQLite would otherwise refuse the
// step over a view it no longer compiles, or keep one that no longer works.
std::vector<DepartmentView> setAsideDepartmentViews(sqlite3 *db, const QString &text,
                                                    const QSet<QString> &madeByFiles, const QString &what)
{
    static const QRegularExpression remakes(
        QStringLiteral("\\b(DROP\\s+(VIEW|TABLE)|RENAME|ALTER\\s+TABLE\\s+\\S+\\s+DROP)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<DepartmentView> aside;
    if (!remakes.match(text).hasMatch()) return aside;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'view' ORDER BY rowid", -1,
                       &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        if (!madeByFiles.contains(columnText(stmt, 0).toLower()))
            aside.push_back({columnText(stmt, 0), columnText(stmt, 1), {}});
    sqlite3_finalize(stmt);
    for (DepartmentView &view : aside) {
        const QByteArray name = view.name.toUtf8();
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1", -1,
                           &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            view.triggers << columnText(stmt, 0);
        sqlite3_finalize(stmt);
    }
    for (auto it = aside.rbegin(); it != aside.rend(); ++it)
        execOn(db, QStringLiteral("DROP VIEW %1").arg(dialect::quotedName(it->name)).toUtf8(), what);
    return aside;
}

// The department's views made again, a view over another once that one is;
// one that cannot be stops the upgrade naming it.
void remakeDepartmentViews(sqlite3 *db, std::vector<DepartmentView> aside)
{
    while (!aside.empty()) {
        QString lastError, lastName;
        const std::size_t before = aside.size();
        for (auto it = aside.begin(); it != aside.end();) {
            char *message = nullptr;
            if (sqlite3_exec(db, it->sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
                lastError = QString::fromUtf8(message ? message : "");
                lastName = it->name;
                sqlite3_free(message);
                ++it;
                continue;
            }
            for (const QString &trigger : it->triggers)
                execOn(db, trigger.toUtf8(), it->name);
            it = aside.erase(it);
        }
        if (aside.size() == before) {
            const auto [database, name] = dialect::splitStoredName(lastName);
            throw DbError(50000,
                          QStringLiteral("The view %1.%2, which stands over what the upgrade made again, "
                                         "cannot be made again over it: %3. Nothing was changed. Keep its "
                                         "definition, drop it, start the upgrade again, then make it "
                                         "again over the new tables.")
                              .arg(database, name, lastError));
        }
    }
}

// A schema file's text run on the server's file: SQLite's own statements as
// they stand, and each ALTER TABLE ... ALTER COLUMN ... DROP DEFAULT as
// dropColumnDefault does it.
void execSchemaText(sqlite3 *db, const QString &text, const QString &what)
{
    static const QRegularExpression dropDefault(
        QStringLiteral("\\bALTER\\s+TABLE\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|[\\w.]+)\\s+ALTER\\s+(?:COLUMN\\s+)?"
                       "(\"[^\"]+\"|\\[[^\\]]+\\]|\\w+)\\s+DROP\\s+DEFAULT\\s*(?:;|$)"),
        QRegularExpression::CaseInsensitiveOption);
    qsizetype from = 0;
    for (auto it = dropDefault.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        execOn(db, text.mid(from, m.capturedStart() - from).toUtf8(), what);
        dropColumnDefault(db, unquotedName(m.captured(1)), unquotedName(m.captured(2)), what);
        from = m.capturedEnd();
    }
    execOn(db, text.mid(from).toUtf8(), what);
}

// Two values of a column that keeps each value once (a key, a unique index)
// that were two in the text order of the release before and are one in the
// department server's (a full-width letter and its letter, a text and the
// same with a control the collator ignores): the indexes cannot be built
// again, and the upgrade stops naming the values, the table and its columns.
// Read with no index, whose order is the one being replaced.
void refuseValuesTheOrderMakesOne(sqlite3 *db, const QString &folder)
{
    std::vector<std::pair<QString, QString>> uniques;
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT m.name, l.name FROM sqlite_master m, pragma_index_list(m.name) l "
                           "WHERE m.type = 'table' AND l.\"unique\" = 1 ORDER BY m.name, l.name",
                           -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            uniques.emplace_back(columnText(stmt, 0), columnText(stmt, 1));
        sqlite3_finalize(stmt);
    }
    const auto quoted = [](const QString &name) {
        return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    };
    for (const auto &[table, index] : uniques) {
        QStringList columns, grouped;
        bool caseBlind = false, expression = false;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray info =
            QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(%1) WHERE key = 1 ORDER BY seqno")
                .arg(quoted(index).replace(QLatin1Char('"'), QLatin1Char('\'')))
                .toUtf8();
        sqlite3_prepare_v2(db, info.constData(), -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) expression = true;
            const QString column = columnText(stmt, 0), collation = columnText(stmt, 1);
            caseBlind = caseBlind || collation.compare(QLatin1String("RADCI"), Qt::CaseInsensitive) == 0;
            columns << column;
            grouped << quoted(column) + QStringLiteral(" COLLATE ") + quoted(collation);
        }
        sqlite3_finalize(stmt);
        if (!caseBlind || expression || columns.isEmpty()) continue;
        QStringList shown;
        for (const QString &column : columns)
            shown << QStringLiteral("quote(%1)").arg(quoted(column));
        const QByteArray find =
            QStringLiteral("SELECT group_concat(%1, ' and ') FROM %2 NOT INDEXED GROUP BY %3 "
                           "HAVING count(*) > 1 LIMIT 1")
                .arg(shown.join(QStringLiteral(" || ', ' || ")), quoted(table),
                     grouped.join(QStringLiteral(", ")))
                .toUtf8();
        sqlite3_stmt *dup = nullptr;
        QString values;
        if (sqlite3_prepare_v2(db, find.constData(), -1, &dup, nullptr) == SQLITE_OK &&
            sqlite3_step(dup) == SQLITE_ROW)
            values = columnText(dup, 0);
        sqlite3_finalize(dup);
        if (values.isEmpty()) continue;
        const auto [database, own] = dialect::splitStoredName(table);
        throw DbError(
            50000, QStringLiteral(
                       "The data folder %1 was not upgraded: this release compares text as the department "
                       "server does, and there the values %2 of %3.%4 (%5) are one value, which the table "
                       "keeps once. Nothing was changed. Change one of them with the program of the release "
                       "before, then start this one again.")
                       .arg(folder, values, database, own, columns.join(QStringLiteral(", "))));
    }
}

// Every view of the file compiles over the tables as the upgrade left them:
// one the department made over a column or view a step changed stops the
// upgrade naming it, as the department server stops, rather than stay to
// fail when read.
void refuseBrokenViews(sqlite3 *db)
{
    QStringList views;
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name", -1, &stmt,
                           nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            views << columnText(stmt, 0);
        sqlite3_finalize(stmt);
    }
    for (const QString &view : views) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = "SELECT * FROM " + dialect::quotedName(view).toUtf8() + " LIMIT 0";
        const int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) continue;
        const auto [database, name] = dialect::splitStoredName(view);
        throw DbError(50000,
                      QStringLiteral("The view %1.%2 no longer works over what the upgrade changes (%3). "
                                     "Nothing was changed. Make it again over the new tables once "
                                     "the upgrade is done: drop it, start the program, then create "
                                     "it again.")
                          .arg(database, name, why));
    }
}

} // namespace

void Server::Impl::refuseAhead(sqlite3 *db) const
{
    const std::map<QString, qlonglong> versions = appliedVersions(db);
    const QString ahead =
        schema::aheadOf({versions.begin(), versions.end()}, known,
                        QStringLiteral("the data folder %1").arg(QDir::toNativeSeparators(dataFolder)));
    if (!ahead.isEmpty()) throw DbError(platform::ErrNewerRelease, ahead);
}

QStringList Server::Impl::olderCopies() const
{
    const QString prefix = QLatin1String(ServerFileName) + QLatin1String(RunningMarker);
    QStringList older;
    for (const QFileInfo &entry :
         QDir(dataFolder)
             .entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name)) {
        if (entry.filePath() == runningMark) continue;
        QFile mark(entry.filePath());
        const QString release =
            mark.open(QIODevice::ReadOnly) ? QString::fromUtf8(mark.readAll()).trimmed() : QString();
        if (schema::releaseOf(release, known) != schema::Release::Silent) continue;
        const QString pid = entry.fileName().mid(prefix.size()).section(QLatin1Char('-'), 0, 0);
        // At work while its process has a connection open on this folder's
        // file: a mark copied with the folder, or left by a copy killed, names
        // a process that holds none here.
        const pid_t process = pid_t(pid.toInt());
        if (process <= 0 || !holdsLockOn(process, serverFileIn(dataFolder) + QStringLiteral("-shm")))
            continue;
        const QString user = QFileInfo(QStringLiteral("/proc/%1").arg(pid)).owner();
        const std::optional<qint64> started = processStart(process);
        older << QStringLiteral("process %1%2%3")
                     .arg(pid, user.isEmpty() ? QString() : QStringLiteral(" of ") + user,
                          started ? QStringLiteral(", running since %1")
                                        .arg(QDateTime::fromMSecsSinceEpoch(*started).toString(
                                            QStringLiteral("yyyy-MM-dd HH:mm")))
                                  : QString());
    }
    return older;
}

void Server::Impl::applySchema(bool create)
{
    FileConnection c{openFile(60000, create)};
    const QString root = schemaRootOf(options);
    std::map<QString, std::vector<NumberedFile>> files;
    for (const QString &name : databaseNames())
        files[name] = numberedFiles(root, name);
    const auto highest = [&](const QString &name) {
        const auto &f = files[name];
        return f.empty() ? 0 : f.back().number;
    };
    const QByteArray engineSql = readFile(QStringLiteral(":/server/engine/engine.sql"));

    // What is there is found by reading, which waits for no writer: a start
    // with nothing to apply writes nothing, so another workstation's long
    // write never holds the program back at start.
    const auto upToDate = [&] {
        QStringList tables{QStringLiteral("rad_schema")};
        tables << createdTables(engineSql);
        for (const QString &table : tables)
            if (!hasTable(c.db, table)) return false;
        for (const QString &name : databaseNames())
            if (appliedVersion(c.db, name) < highest(name)) return false;
        return engine::StoredForms(c.db).installed(c.db);
    };
    // A database a newer release upgraded is not opened: its tables may no
    // longer be what this program reads and writes.
    refuseAhead(c.db);
    if (upToDate()) return;

    const QString folder = QDir::toNativeSeparators(dataFolder);
    schema::UpgradeOptions upgrade;
    upgrade.tellStep = options.tellStep;
    upgrade.waitLimit = options.upgradeWaitLimit;
    const auto tell = [&](const QString &text) {
        if (upgrade.tellStep) upgrade.tellStep(text);
    };
    // Readers never wait for the writer. Set once, on a new file.
    if (readText(c.db, "PRAGMA journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        execOn(c.db, "PRAGMA journal_mode = WAL", QLatin1String(ServerFileName));
    // A copy of an older release that names none checks nothing: it would
    // go on writing under the new schema what its own release wrote, so the
    // upgrade waits for it to close (or refuses), and looks again before it
    // commits, for one started meanwhile.
    const auto waitForOlderCopies = [&] {
        const QStringList older = schema::waitWhileHeld(
            [this] { return olderCopies(); },
            [&](const QStringList &copies) {
                return QStringLiteral("Waiting for %1 of an older release to close before the data folder %2 "
                                      "is upgraded (up to %3): %4.")
                    .arg(schema::counted(copies.size(), "copy of the program", "copies of the program"),
                         folder, schema::waitWords(upgrade), copies.join(QStringLiteral("; ")));
            },
            upgrade);
        if (!older.isEmpty())
            throw DbError(
                50000, QStringLiteral("The data folder %1 was not upgraded: %2 of an older release still "
                                      "%3 it open (%4). Nothing was changed. Close the program there, then "
                                      "start this one again.")
                           .arg(folder,
                                schema::counted(older.size(), "copy of the program", "copies of the program"),
                                older.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"),
                                older.join(QStringLiteral("; "))));
    };
    for (;;) {
        waitForOlderCopies();
        beginUpgrade(c.db, dataFolder, upgrade);
        try {
            // Read again under the lock: another copy may have upgraded meanwhile.
            refuseAhead(c.db);
            if (upToDate()) {
                execOn(c.db, "COMMIT", QLatin1String(ServerFileName));
                return;
            }
            execOn(c.db, SchemaTable, QLatin1String(ServerFileName));
            execOn(c.db, engineSql, QStringLiteral("engine.sql"));
            std::vector<std::pair<QString, const NumberedFile *>> steps;
            for (const QString &name : databaseNames()) {
                const qlonglong version = appliedVersion(c.db, name);
                for (const auto &file : files[name])
                    if (file.number > version) steps.emplace_back(name, &file);
            }
            // The steps told: each file, the amounts checked, the stored forms.
            const int count = int(steps.size()) + (create ? 1 : 2);
            int step = 0;
            const auto stepWords = [&](const QString &what) {
                return QStringLiteral("Upgrading the data folder %1: step %2 of %3, %4...")
                    .arg(folder)
                    .arg(++step)
                    .arg(count)
                    .arg(what);
            };
            // The date rules are made again for the tables the files leave.
            engine::StoredForms::remove(c.db);
            // What the files of every database make, applied or not, by
            // stored name: the rest of what the file holds is the
            // department's own.
            QSet<QString> madeByFiles;
            if (!steps.empty())
                for (const QString &name : databaseNames())
                    for (const auto &made : files[name])
                        for (const QString &object :
                             engine::createdObjects(QString::fromUtf8(schema::InstantiateTemplates(
                                 readFile(made.path), root, QFileInfo(made.path).fileName()))))
                            madeByFiles.insert(dialect::storedName(name, object).toLower());
            QString database;
            QSet<QString> objects;
            const std::map<QString, qlonglong> versionsBefore = appliedVersions(c.db);
            // The file's indexes are in the order its RADIOLOGY version
            // built them in (a new file's too, whose steps build them before
            // the one that builds them again).
            const qlonglong radiologyBefore = appliedVersion(c.db, QStringLiteral("RADIOLOGY"));
            dialect::useTextOrderOf(c.db, radiologyBefore);
            bool textOrderBefore = radiologyBefore < dialect::IcuTextOrderStep;
            for (const auto &[name, file] : steps) {
                if (name != database) {
                    if (!database.isEmpty()) setSchemaVersion(c.db, database, highest(database));
                    database = name;
                    objects = engine::objectsOf(c.db, name);
                }
                const QString fileName = QFileInfo(file->path).fileName();
                tell(stepWords(name + QLatin1Char('/') + fileName));
                const QString text =
                    QString::fromUtf8(schema::InstantiateTemplates(readFile(file->path), root, fileName));
                objects.unite(engine::createdObjects(text));
                const QString stored = engine::storedNamesIn(text, name, objects);
                const QString what = name + QLatin1Char('/') + fileName;
                refuseForeignIndexesOnDroppedTables(c.db, stored, madeByFiles, what);
                std::vector<DepartmentView> aside = setAsideDepartmentViews(c.db, stored, madeByFiles, what);
                // A step that changes what employees may do names them.
                const schema::StepNotice *notice = schema::noticeOf(name, fileName);
                const std::vector<QStringList> changed =
                    notice && schema::noticeReadable(*notice,
                                                     [&](const QString &db) {
                                                         const auto it = versionsBefore.find(db);
                                                         return it == versionsBefore.end() ? 0 : it->second;
                                                     })
                        ? engine::noticeRows(c.db, *notice)
                        : std::vector<QStringList>{};
                // The steps before it wrote in the order the file's indexes
                // were built in; from the step that builds them again, text
                // is in the department server's order.
                const bool orderChanges = name == QLatin1String("RADIOLOGY") &&
                                          file->number >= dialect::IcuTextOrderStep &&
                                          std::exchange(textOrderBefore, false);
                if (orderChanges) dialect::useTextOrderOf(c.db, file->number);
                try {
                    execSchemaText(c.db, stored, what);
                } catch (const DbError &) {
                    if (orderChanges) refuseValuesTheOrderMakesOne(c.db, folder);
                    throw;
                }
                remakeDepartmentViews(c.db, std::move(aside));
                if (!changed.empty()) tell(schema::noticeWords(*notice, changed));
            }
            if (!database.isEmpty()) setSchemaVersion(c.db, database, highest(database));
            if (!steps.empty()) refuseBrokenViews(c.db);
            if (!create) {
                // An amount past money's range (another program's) would be
                // read as no amount at all: the upgrade stops naming where it
                // is, as the department server's does.
                const QString words = stepWords(QStringLiteral("the amounts checked against money's range"));
                tell(words);
                engine::refuseAmountsPastMoney(
                    c.db, [&](int percent) { tell(QStringLiteral("%1 %2% done").arg(words).arg(percent)); });
            }
            // Read again inside the transaction: the files may have added tables.
            const engine::StoredForms forms(c.db);
            if (!forms.installed(c.db)) {
                const QString words = stepWords(QStringLiteral("the stored form of dates and amounts"));
                tell(words);
                forms.install(
                    c.db, [&](int percent) { tell(QStringLiteral("%1 %2% done").arg(words).arg(percent)); });
            }
            // A copy of an older release started meanwhile would write under
            // what this upgrade made: all of it is undone, and the upgrade
            // waits for that copy as for the others.
            if (!olderCopies().isEmpty()) {
                sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
                continue;
            }
            execOn(c.db, "COMMIT", QLatin1String(ServerFileName));
            return;
        } catch (...) {
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

QByteArray Server::Impl::fileName() const
{
    return QUrl::fromLocalFile(serverFileIn(dataFolder)).toEncoded(QUrl::FullyEncoded) + "?mode=rw";
}

std::shared_ptr<const dialect::Catalogue> Server::Impl::catalogue(sqlite3 *through)
{
    QMutexLocker lock(&catalogueMutex_);
    if (catalogue_) return catalogue_;
    if (through) return catalogue_ = dialect::Catalogue::learn(through);
    // A connection of its own, read-write as the sessions open the file,
    // never creating one.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(fileName().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 60000);
    dialect::registerSqlFunctions(db);
    catalogue_ = dialect::Catalogue::learn(db);
    sqlite3_close_v2(db);
    return catalogue_;
}

void Server::Impl::schemaChanged()
{
    QMutexLocker lock(&catalogueMutex_);
    catalogue_.reset();
}

void Server::Impl::applyDemoFiles()
{
    const QString root = options.demoRoot.isEmpty() ? QStringLiteral(":/server/demo") : options.demoRoot;
    FileConnection c{openFile(60000)};
    execOn(c.db, "BEGIN IMMEDIATE", QStringLiteral("demo"));
    try {
        for (const QString &name : databaseNames()) {
            const auto files = numberedFiles(root, name);
            if (files.empty()) continue;
            const QSet<QString> objects = engine::objectsOf(c.db, name);
            for (const auto &file : files)
                execOn(c.db,
                       engine::storedNamesIn(QString::fromUtf8(readFile(file.path)), name, objects).toUtf8(),
                       name + QLatin1Char('/') + QFileInfo(file.path).fileName());
        }
        execOn(c.db, "COMMIT", QStringLiteral("demo"));
    } catch (...) {
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Server::Impl::buildNewFolder(const QString &dataFolder, const Options &options, bool copyReady)
{
    const QFileInfo target(dataFolder);
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        throw DbError(50000,
                      QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(parent)));
    removeAbandoned(parent, target.fileName() + QLatin1String(BuildingMarker), true);
    QTemporaryDir building(QDir(parent).filePath(
        QStringLiteral("%1%2%3-XXXXXX").arg(target.fileName(), QLatin1String(BuildingMarker)).arg(getpid())));
    if (!building.isValid())
        throw DbError(50000,
                      QStringLiteral("Cannot create a folder beside %1 to build the data folder in: %2")
                          .arg(QDir::toNativeSeparators(dataFolder), building.errorString()));
    // The demo department ready: the whole folder is a copy.
    if (options.loadDemoData && options.demoRoot.isEmpty() && options.registerProcedures &&
        options.schemaRoot.isEmpty() && copyReady && copyFromReadyFolder(true, building.path())) {
        moveIntoPlace(building.path(), dataFolder);
        return;
    }
    // The empty server ready: the schema is a copy, the demo rows go on it.
    const bool schemaCopied =
        options.schemaRoot.isEmpty() && copyReady && copyFromReadyFolder(false, building.path());
    if (schemaCopied && !options.loadDemoData) {
        moveIntoPlace(building.path(), dataFolder);
        return;
    }
    {
        std::shared_ptr<Server> builder(new Server);
        Impl &b = *builder->d_;
        b.dataFolder = building.path();
        b.options = options;
        b.known = levelOf(schemaRootOf(options));
#ifdef RAD_HAVE_PROCEDURES
        if (options.registerProcedures) registerAllProcedures(b.registry);
#endif
        if (!schemaCopied) b.applySchema(true);
        if (options.loadDemoData) {
            try {
                b.applyDemoFiles();
#ifdef RAD_HAVE_DEMO_LOADER
                // The generated part of the demo department goes with the
                // compiled-in files only (a folder of other demo files is a
                // test's own).
                if (options.demoRoot.isEmpty()) {
                    auto session = builder->openSession();
                    loadDemoData(*session);
                }
#endif
            } catch (const DbError &e) {
                throw DbError(50000, QStringLiteral("The demo department could not be loaded into %1: %2")
                                         .arg(QDir::toNativeSeparators(dataFolder), e.Description()));
            }
        }
        FileConnection c{b.openFile(60000)};
        execOn(c.db,
               options.loadDemoData
                   ? "INSERT OR REPLACE INTO rad_server (name, value) VALUES ('demo', 'loaded')"
                   : "INSERT OR REPLACE INTO rad_server (name, value) VALUES ('demo', 'skipped')",
               QStringLiteral("demo"));
    }
    // Every page in the file, so that it stands alone.
    {
        FileConnection c{openServerFile(serverFileIn(building.path()), 60000, false)};
        execOn(c.db, "PRAGMA wal_checkpoint(TRUNCATE)", QLatin1String(ServerFileName));
    }
    moveIntoPlace(building.path(), dataFolder);
}

void Server::Impl::checkFolderComplete() const
{
    FileConnection c{openFile(60000)};
    if (!hasTable(c.db, QStringLiteral("rad_server"))) return;
    // Marks an older release left while it loaded the demo department into
    // the folder in use.
    const QString state = readText(c.db, "SELECT value FROM rad_server WHERE name = 'demo'");
    if (state == QLatin1String("pending") || state == QLatin1String("loading") ||
        state == QLatin1String("failed"))
        throw DbError(50000,
                      QStringLiteral("The data folder %1 was not built completely: a start stopped while "
                                     "loading the demo department into it. Move the folder away (or "
                                     "delete it) to start again.")
                          .arg(QDir::toNativeSeparators(dataFolder)));
}

LogFolder::~LogFolder()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void LogFolder::setFile(const QByteArray &fileName, const QString &path, bool durable,
                        std::function<void(const QString &)> tellTrouble)
{
    std::lock_guard lock(mutex_);
    fileName_ = fileName;
    path_ = path;
    durable_ = durable;
    tellTrouble_ = std::move(tellTrouble);
}

void LogFolder::ask()
{
    {
        std::lock_guard lock(mutex_);
        if (fileName_.isEmpty() || stopping_) return;
        asked_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

int LogFolder::committed(void *folder, sqlite3 *, const char *, int pages)
{
    if (pages >= LongLog) static_cast<LogFolder *>(folder)->ask();
    return SQLITE_OK;
}

void LogFolder::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return asked_ || stopping_; });
        if (stopping_) return;
        if (closing_) {
            lock.unlock();
            if (meeting.foldWaits) meeting.foldWaits();
            lock.lock();
            wake_.wait(lock, [this] { return !closing_ || stopping_; });
            if (stopping_) return;
        }
        asked_ = false;
        folding_ = true;
        lock.unlock();
        fold();
        lock.lock();
        folding_ = false;
        quiet_.notify_all();
    }
}

void LogFolder::sessionOpened()
{
    std::lock_guard lock(mutex_);
    ++sessions_;
}

void LogFolder::closeSession(sqlite3 *db)
{
    std::unique_lock lock(mutex_);
    if (folding_ || closing_) {
        lock.unlock();
        if (meeting.closeWaits) meeting.closeWaits();
        lock.lock();
        quiet_.wait(lock, [this] { return !folding_ && !closing_; });
    }
    closing_ = true;
    const bool last = --sessions_ == 0;
    lock.unlock();
    if (meeting.closing) meeting.closing();
    // The last connection folds the log as it closes (unless another copy's
    // is open).
    if (last && !path_.isEmpty()) NoteFoldBegins(path_);
    sqlite3_close_v2(db);
    lock.lock();
    closing_ = false;
    lock.unlock();
    quiet_.notify_all();
    wake_.notify_all();
}

void LogFolder::fold()
{
    // A connection of its own for each folding: between them the folder
    // holds none, so the last session to close still folds and removes the
    // log as SQLite does (no session closes while this one is open:
    // closeSession).
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(fileName_.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        if (!durable_) sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        // A read opens the log, which a new connection has not looked at yet.
        sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        // A crash while it writes the file leaves the log known the file's
        // own.
        NoteFoldBegins(path_);
        // Passive: no session waits for it, nor it for a session; pages a
        // reader still needs are folded the next time.
        rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (meeting.folding) meeting.folding();
    }
    const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_FULL) {
        // The file is not as folded: its base stays as last noted, and the
        // disk's refusal is told, once, since every save still goes to the
        // log, which grows until the disk writes again.
        if (!std::exchange(troubleTold_, true) && tellTrouble_)
            tellTrouble_(
                QStringLiteral("The server could not write its log %1-wal into %1 (%2). Every save is "
                               "kept in the log, which grows until the disk writes again. Please "
                               "contact IT Department.")
                    .arg(QDir::toNativeSeparators(path_), why));
        return;
    }
    if (rc == SQLITE_OK) troubleTold_ = false;
    // The log goes on on top of the file as folded.
    NoteLogBase(path_);
}

Server::Server() : d_(std::make_unique<Impl>()) {}
Server::~Server()
{
    // Once the server's own work on the file has stopped: the mark first, so
    // that a start that finds the lock let go finds no mark of this run.
    const QString mark = d_ ? d_->runningMark : QString();
    std::unique_ptr<RunLock> lock = d_ ? std::move(d_->runLock) : nullptr;
    d_.reset();
    if (!mark.isEmpty()) QFile::remove(mark);
}

namespace {

// A log left beside the server's file by a run that did not end, whose
// header does not read (its salt or checksum damaged): SQLite would take it
// for an empty log and begin it again over the saves it may hold. It is
// kept aside under a name of its own instead, and the user told. Returns
// what the user is told ("" when the log reads, or none was left). Asked
// while the start holds the folder, once the file was checked (read without
// the log, as SQLite reads it), before anything writes it.
QString keepUnreadLogAside(const QString &folder)
{
    const QString path = serverFileIn(folder);
    const QString logPath = path + QStringLiteral("-wal");
    QFile log(logPath);
    // A log of its header alone holds no save.
    if (log.size() <= 32 || !log.open(QIODevice::ReadOnly)) return {};
    const QByteArray header = log.read(32);
    log.close();
    // A header the disk did not give is no damaged one: the start's own
    // reads meet the disk's failure and tell it.
    if (header.size() != 32 || LogHeaderReads(header)) return {};
    // A copy at work may be beginning its log again this moment.
    if (logInUse(path) || RunLock::heldIn(folder)) return {};
    const QString file = QLatin1String(ServerFileName);
    QString aside = logPath + QStringLiteral(".unread-") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = logPath + QStringLiteral(".unread-%1").arg(n);
    if (::rename(QFile::encodeName(logPath).constData(), QFile::encodeName(aside).constData()) != 0) {
        const int error = errno;
        throw DbError(
            50000, QStringLiteral("The data folder %1 cannot be used: the write-ahead log %2-wal left by a "
                                  "run of the program that did not end properly cannot be read (its header "
                                  "is damaged) and cannot be kept aside (%3). It may hold saves not yet "
                                  "written into %2. Nothing was changed. Give the program's user the right "
                                  "to write in the folder; keep a copy of the folder as it is and contact "
                                  "IT Department.")
                       .arg(folderNamed(folder), file, QString::fromLocal8Bit(strerror(error))));
    }
    return QStringLiteral(
               "The write-ahead log %1-wal left in the data folder %2 by a run of the program that "
               "did not end properly cannot be read (its header is damaged): it may hold saves not "
               "yet written into %1, which the program could not read and are not in the data. It "
               "was kept aside as %3. Keep it with a copy of the folder and contact IT Department.")
        .arg(file, folderNamed(folder), QFileInfo(aside).fileName());
}

// Readies the folder for this start while it holds it, going by what the
// folder holds now (another copy's start may have checked or converted it
// while this one waited): the server's file checked, an older release's
// files converted, and this copy's run lock taken, by which the start that
// holds the folder next knows a copy at work in it, with its mark beside.
void readyHeldFolder(Server::Impl &d, FolderHold &hold)
{
    FolderContents contents = inspectFolder(d.dataFolder);
    contents.refuseWhenDamaged(d.dataFolder);
    if (contents.hasFile) {
        // The server's file is read before anything of the folder is moved.
        checkServerFile(d.dataFolder, d.options, hold);
        if (const QString note = keepUnreadLogAside(d.dataFolder); !note.isEmpty()) d.notes << note;
        // A conversion killed after its file took its place leaves a second
        // name of that file behind, which nothing else would ever remove.
        removeAbandoned(d.dataFolder, QLatin1String(ServerFileName) + QLatin1String(ConvertingMarker), false);
    }
    if (contents.isSeparate()) {
        tellDoing(d.options, hold,
                  QStringLiteral("converting the data folder of an older release to one database file..."));
        convertSeparateFiles(d.dataFolder);
        contents = inspectFolder(d.dataFolder);
        contents.refuseWhenDamaged(d.dataFolder);
    }
    // The files a conversion was made from (a start stopped before it set
    // them aside leaves them beside the server's file).
    if (!contents.separate.isEmpty() || !contents.emptied.isEmpty()) {
        refuseUnlessConvertedFrom(d.dataFolder);
        d.notes << setSeparateFilesAside(d.dataFolder);
    }
    // Held while this server is open (an upgrade of the file at this start
    // included); the system lets it go when the process ends.
    d.runLock = std::make_unique<RunLock>(d.dataFolder);
    // The mark, kept as long and removed when it ends in order.
    static std::atomic<int> opened{0};
    const QString mark = QStringLiteral("%1%2%3-%4-%5")
                             .arg(serverFileIn(d.dataFolder), QLatin1String(RunningMarker))
                             .arg(getpid())
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(++opened);
    // The mark names the release: another copy's upgrade then knows this one
    // checks the schema at its every act (server/schema/upgrade.h).
    d.known = levelOf(schemaRootOf(d.options));
    QFile markFile(mark);
    if (markFile.open(QIODevice::WriteOnly)) {
        markFile.write(schema::releaseName(d.known).toUtf8());
        markFile.close();
        d.runningMark = mark;
    }
}

} // namespace

std::shared_ptr<Server> Server::open(const QString &dataFolder, const Options &options)
{
    initServerResources();
    std::shared_ptr<Server> server(new Server);
    Impl &d = *server->d_;
    d.dataFolder = QDir(dataFolder).absolutePath();
    d.options = options;
    if (inspectFolder(d.dataFolder).isNew()) {
        refuseDataElsewhere(d.dataFolder);
        Impl::buildNewFolder(d.dataFolder, options);
    }
    {
        // Waits while another copy's start checks or converts the folder.
        FolderHold hold(d.dataFolder, options.tellStep);
        readyHeldFolder(d, hold);
    }
#ifdef RAD_HAVE_PROCEDURES
    if (options.registerProcedures) registerAllProcedures(d.registry);
#endif
    try {
        d.applySchema();
        d.checkFolderComplete();
    } catch (const DbError &e) {
        throw explainedForFolder(e, d.dataFolder);
    }
    d.logFolder.setFile(d.fileName(), serverFileIn(d.dataFolder), options.durable, options.tellTrouble);
    return server;
}

std::shared_ptr<Server> Server::shared(const QString &dataFolder, const Options &options)
{
    static QMutex mutex;
    static std::map<QString, std::weak_ptr<Server>> servers;
    const QString key = QDir(dataFolder).absolutePath();
    QMutexLocker lock(&mutex);
    if (auto existing = servers[key].lock()) return existing;
    auto server = open(dataFolder, options);
    servers[key] = server;
    return server;
}

const QString &Server::dataFolder() const
{
    return d_->dataFolder;
}

const QStringList &Server::notes() const
{
    return d_->notes;
}

QString Server::databaseFile() const
{
    return serverFileIn(d_->dataFolder);
}

qlonglong Server::schemaVersion(const QString &canonicalName) const
{
    FileConnection c{d_->openFile(60000)};
    return appliedVersion(c.db, canonicalName);
}

ProcedureRegistry &Server::procedures()
{
    return d_->registry;
}

std::unique_ptr<Session> Server::openSession()
{
    sqlite3 *db = nullptr;
    // Read-write, never created (a file gone from the folder is an error, not
    // a new database).
    const QByteArray name = d_->fileName();
    const int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbError(50000, QStringLiteral("Cannot open a session on %1: %2")
                                 .arg(QDir::toNativeSeparators(databaseFile()), message));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 30000);
    dialect::registerSqlFunctions(db);
    // Every connection checks the schema's versions: a newer release may have
    // upgraded the folder since this server opened it.
    try {
        d_->refuseAhead(db);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    // What this session writes goes into the log on top of the file as it
    // is now.
    NoteLogBase(serverFileIn(d_->dataFolder));
    return std::unique_ptr<Session>(new Session(std::make_unique<Session::Impl>(*d_, db)));
}

} // namespace server
