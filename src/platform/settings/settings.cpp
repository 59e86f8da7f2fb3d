#include "platform/settings/settings.h"

#include "platform/dialogs/dialogs.h"
#include "platform/files/checked_file.h"
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
std::mutex rootMutex;
QString rootOverride;

QString fileNameFor(const QString &application)
{
    QString name;
    for (QChar c : application)
        name +=
            (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) ? QLatin1Char('_') : c;
    return name + QStringLiteral(".ini");
}

// Where each application's file was found, so that reading a setting does
// not list the folder each time (a window reads several as it opens). The
// folder is listed again once it changed: a file made, removed or renamed
// there changes its time. A listing is trusted only when made two seconds
// or more after the folder's last change, beyond what a file system's
// coarse clock could hide.
struct FoundFile {
    QString root, application, path;
    QDateTime folderChanged, listedAt;
};
std::mutex foundMutex;
std::vector<FoundFile> foundFiles;

QString storePath(const QString &root, const QString &application)
{
    QFileInfo folder(root);
    if (!folder.isDir()) {
        QDir(root).mkpath(QStringLiteral("."));
        folder = QFileInfo(root);
    }
    const QDateTime changed = folder.lastModified();
    {
        std::lock_guard guard(foundMutex);
        for (const FoundFile &f : foundFiles)
            if (f.root == root && f.application == application && f.folderChanged == changed &&
                f.listedAt >= changed.addSecs(2))
                return f.path;
    }
    const QDateTime listedAt = QDateTime::currentDateTime();
    const QDir dir(root);
    QString file = fileNameFor(application);
    // The registry ignores case; so does the choice of file.
    const QStringList existing = dir.entryList(QDir::Files);
    for (const QString &name : existing) {
        if (name.compare(file, Qt::CaseInsensitive) == 0) {
            file = name;
            break;
        }
    }
    const QString path = dir.filePath(file);
    std::lock_guard guard(foundMutex);
    auto at = std::find_if(foundFiles.begin(), foundFiles.end(), [&](const FoundFile &f) {
        return f.root == root && f.application == application;
    });
    if (at == foundFiles.end())
        at = foundFiles.insert(foundFiles.end(), FoundFile{root, application, {}, {}, {}});
    at->path = path;
    at->folderChanged = changed;
    at->listedAt = listedAt;
    return path;
}

// Why the file the store could not read is unreadable.
QString readFailure(const QString &path, QSettings::Status status)
{
    const QFileInfo file(path);
    QString cause;
    if (status == QSettings::FormatError)
        cause =
            QStringLiteral("it is not written as the program writes its settings (text saved as UTF-16, or "
                           "damaged)");
    else if (file.isDir())
        cause = QStringLiteral("a folder stands in its place");
    else if (!file.isReadable())
        cause = QStringLiteral("this user may not read it");
    else
        cause = QStringLiteral("it could not be read");
    return QStringLiteral("The settings file %1 cannot be read: %2")
        .arg(QDir::toNativeSeparators(path), cause);
}

QString saveFailure(const QString &path, const QString &cause)
{
    return QStringLiteral("The settings could not be saved in %1: %2")
        .arg(QDir::toNativeSeparators(path), cause);
}

// Why the store could not write `path`: the store itself does not say.
QString writeFailure(const QString &path)
{
    const QFileInfo file(path);
    QString cause;
    if (file.exists() && !file.isDir() && !file.isWritable())
        cause = QStringLiteral("this user may not write it");
    else
        cause = WhyFolderRefusesWrites(file.absolutePath());
    if (cause.isEmpty()) cause = QStringLiteral("the file could not be written");
    return saveFailure(path, cause);
}

// Whether the file holds text the store can read at all: Qt's reading of
// it takes the same lines saved as UTF-16 (a byte of zero in every other
// place) for a file of odd keys, or for none, and says nothing. Looked at
// again only when the file changed.
bool isText(const QString &path)
{
    struct Seen {
        QString path;
        qint64 size;
        QDateTime modified;
        bool text;
    };
    static std::mutex mutex;
    static std::vector<Seen> seen;
    const QFileInfo info(path);
    if (!info.isFile()) return true;
    std::lock_guard guard(mutex);
    for (const Seen &s : seen)
        if (s.path == path && s.size == info.size() && s.modified == info.lastModified()) return s.text;
    QFile file(path);
    const bool text = !file.open(QIODevice::ReadOnly) || !file.readAll().contains('\0');
    std::erase_if(seen, [&](const Seen &s) { return s.path == path; });
    seen.push_back({path, info.size(), info.lastModified(), text});
    return text;
}

// The store of an application, read: raises SettingsError when its file is
// there but was not read.
std::unique_ptr<QSettings> openStore(const QString &application)
{
    const QString root = SettingsRoot();
#ifdef Q_OS_WIN
    if (root.isEmpty()) {
        return std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") + application,
            QSettings::NativeFormat);
    }
#endif
    auto store = std::make_unique<QSettings>(storePath(root, application), QSettings::IniFormat);
    if (store->status() != QSettings::NoError)
        throw SettingsError(readFailure(store->fileName(), store->status()));
    if (!isText(store->fileName()))
        throw SettingsError(readFailure(store->fileName(), QSettings::FormatError));
    return store;
}

QString matching(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
    return {};
}

QString textOf(const QVariant &v)
{
    // A hand-edited file may hold an unquoted list ("a, b").
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

// Whether a key holds a secret (RIS.ini's SmtpPassword, any password a
// department keeps in the settings): its file is then written readable by
// its user alone.
bool isSecret(const QString &key)
{
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

bool holdsSecret(const QSettings &store)
{
    const QStringList keys = store.allKeys();
    return std::any_of(keys.begin(), keys.end(), [&](const QString &key) {
        return isSecret(key.section(QLatin1Char('/'), -1)) && !textOf(store.value(key)).isEmpty();
    });
}

// Another copy of the program holds the file's lock while it writes a file
// of a few kilobytes: a lock held longer than this is told, not waited for.
constexpr int LockWaitMs = 10000;

// Makes `change` to the store of `store`'s file, whole or not at all:
// raises SettingsError naming the file and the cause when the change did
// not reach it. Qt's store keeps a change it could not write in a cache
// of the process, read back as if saved and written again at every later
// reading (which then fails too): the change is made in a copy of the file
// in the temporary folder, and the copy takes the file's place through
// platform/files. The registry (Windows) is written as it always was.
//
// What Qt's store guaranteed, kept (SettingsStore's tests):
// - Another copy's change is never lost: the copy is made, changed and put
//   in place under the lock Qt's store takes for its own writes (QLockFile
//   on "<file>.lock", taken over once the kernel let its holder's flock go),
//   from the file as it stands under the lock, with this write's keys alone
//   changed.
//   A lock that cannot be made (a folder this user may not write in) is
//   gone without, as Qt's store goes; one held past LockWaitMs is told.
// - A write that failed is told (status() of the store; here the words of
//   platform/files), and nothing of it is read back as saved.
// - The file keeps its rights; one that holds a secret is made readable by
//   its user alone, whatever the umask.
void changeStore(QSettings &store, const std::function<void(QSettings &)> &change)
{
    const QString path = store.fileName();
    if (store.format() != QSettings::IniFormat) {
        change(store);
        store.sync();
        if (store.status() != QSettings::NoError) throw SettingsError(writeFailure(path));
        return;
    }
    const auto failed = [&](const QString &cause) { return SettingsError(saveFailure(path, cause)); };
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs) && lock.error() == QLockFile::LockFailedError)
        throw failed(QStringLiteral("another copy of the program has held its lock %1 for %2 seconds")
                         .arg(QDir::toNativeSeparators(lock.fileName()))
                         .arg(LockWaitMs / 1000));
    const QString noCopy = QStringLiteral("no copy of it can be made in the temporary folder: ");
    QTemporaryDir work(QDir(TemporaryFolder()).filePath(QStringLiteral("radiology-settings-XXXXXX")));
    if (!work.isValid()) throw failed(noCopy + WhyFolderRefusesWrites(TemporaryFolder()));
    const QString copy = work.filePath(QStringLiteral("settings.ini"));
    if (QFileInfo(path).isFile() && !QFile::copy(path, copy))
        throw SettingsError(readFailure(path, QSettings::AccessError));
    bool secret = false;
    {
        QSettings copied(copy, QSettings::IniFormat);
        change(copied);
        copied.sync();
        if (copied.status() != QSettings::NoError) throw failed(noCopy + WhyFolderRefusesWrites(work.path()));
        secret = holdsSecret(copied);
    }
    const QDateTime before = QFileInfo(path).lastModified();
    try {
        CopyWholeFile(copy, path, secret ? Readers::OwnerAlone : Readers::AsUsual);
    } catch (const FileWriteError &e) {
        throw failed(e.cause());
    }
    // The store reads a file again when its size or time changed: a file
    // of the same size written within the clock's step would not be.
#ifndef Q_OS_WIN
    const QDateTime after = QFileInfo(path).lastModified();
    if (before.isValid() && after <= before) {
        const qint64 ms = before.toMSecsSinceEpoch() + 1;
        const struct timespec times[2] = {{0, UTIME_OMIT}, {ms / 1000, (ms % 1000) * 1000000}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    }
#endif
}

// A secret read from a file that other users may read is told, once a run
// for each file, where this user owns the file and can mend it (as libpq
// tells of a password file others may read); the value is read all the
// same.
void tellWhereOthersMayRead(const QString &path, const QString &key)
{
#ifndef Q_OS_WIN
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != ::geteuid() ||
        !(st.st_mode & (S_IRWXG | S_IRWXO)))
        return;
    static std::mutex mutex;
    static QSet<QString> told;
    {
        std::lock_guard guard(mutex);
        if (told.contains(path)) return;
        told.insert(path);
    }
    const QString file = QDir::toNativeSeparators(path);
    MsgBox(QStringLiteral("The settings file %1 holds a password (%2) that other users of this computer may "
                          "read. Make it readable by you alone: chmod 600 %1")
               .arg(file, key),
           vbExclamation);
#else
    Q_UNUSED(path);
    Q_UNUSED(key);
#endif
}

} // namespace

SettingsError::SettingsError(const QString &message) : std::runtime_error(message.toStdString()) {}

void SetSettingsRoot(const QString &folder)
{
    std::lock_guard guard(rootMutex);
    rootOverride = folder;
}

QString SettingsRoot()
{
    {
        std::lock_guard guard(rootMutex);
        if (!rootOverride.isEmpty()) return rootOverride;
    }
    const QString fromEnvironment = qEnvironmentVariable("RADIOLOGY_SETTINGS_DIR");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
#ifdef Q_OS_WIN
    return {};
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("radiology"));
#endif
}

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    auto store = openStore(application);
    const QString group = matching(store->childGroups(), section);
    if (group.isEmpty()) return defaultValue;
    store->beginGroup(group);
    const QString name = matching(store->childKeys(), key);
    if (name.isEmpty()) return defaultValue;
    const QString value = textOf(store->value(name));
    if (isSecret(name) && !value.isEmpty()) tellWhereOthersMayRead(store->fileName(), name);
    return value;
}

void SaveSetting(const QString &application, const QString &section, const QString &key, const QString &value)
{
    SaveSettings(application, section, {{key, value}});
}

void SaveSettings(const QString &application, const QString &section,
                  const std::vector<std::pair<QString, QString>> &values)
{
    auto store = openStore(application);
    QString group = matching(store->childGroups(), section);
    if (group.isEmpty()) group = section;
    store->beginGroup(group);
    const QStringList keys = store->childKeys();
    std::vector<std::pair<QString, QString>> changes;
    for (const auto &[key, value] : values) {
        QString name = matching(keys, key);
        // Each write of the file waits for the disk: a value as it stands
        // is not written.
        if (!name.isEmpty() && textOf(store->value(name)) == value) continue;
        if (name.isEmpty()) name = key;
        changes.emplace_back(name, value);
    }
    store->endGroup();
    if (changes.empty()) return;
    changeStore(*store, [&](QSettings &s) {
        s.beginGroup(group);
        for (const auto &[name, value] : changes)
            s.setValue(name, value);
        s.endGroup();
    });
}

void DeleteSetting(const QString &application, const QString &section, const QString &key)
{
    auto store = openStore(application);
    const QString group = matching(store->childGroups(), section);
    if (group.isEmpty()) return;
    QString name;
    if (!key.isEmpty()) {
        store->beginGroup(group);
        name = matching(store->childKeys(), key);
        store->endGroup();
        if (name.isEmpty()) return;
    }
    changeStore(*store,
                [&](QSettings &s) { s.remove(key.isEmpty() ? group : group + QLatin1Char('/') + name); });
}

double GetSettingNumber(const QString &application, const QString &section, const QString &key,
                        double defaultValue)
{
    const QString text = GetSetting(application, section, key, QString::number(defaultValue, 'g', 17));
    try {
        return vb::Val(text);
    } catch (const VbError &) {
        return defaultValue;
    }
}

bool GetSettingBoolean(const QString &application, const QString &section, const QString &key,
                       bool defaultValue)
{
    const QString text = GetSetting(application, section, key,
                                    defaultValue ? QStringLiteral("True") : QStringLiteral("False"));
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    try {
        return vb::Val(text) != 0;
    } catch (const VbError &) {
        return defaultValue;
    }
}

std::vector<std::pair<QString, QString>> GetAllSettings(const QString &application, const QString &section)
{
    std::vector<std::pair<QString, QString>> all;
    auto store = openStore(application);
    const QString group = matching(store->childGroups(), section);
    if (group.isEmpty()) return all;
    store->beginGroup(group);
    for (const QString &name : store->childKeys())
        all.emplace_back(name, textOf(store->value(name)));
    return all;
}

} // namespace platform
