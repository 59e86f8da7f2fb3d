#include "platform/settings/settings.h"

#include "platform/vb/vb.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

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
    return std::make_unique<QSettings>(storePath(root, application), QSettings::IniFormat);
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
} // namespace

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
    return textOf(store->value(name));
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
    bool changed = false;
    for (const auto &[key, value] : values) {
        QString name = matching(keys, key);
        // Each write of the file waits for the disk (a lock file and the
        // file itself, both flushed): a value as it stands is not written.
        if (!name.isEmpty() && textOf(store->value(name)) == value) continue;
        if (name.isEmpty()) name = key;
        store->setValue(name, value);
        changed = true;
    }
    store->endGroup();
    if (changed) store->sync();
}

void DeleteSetting(const QString &application, const QString &section, const QString &key)
{
    auto store = openStore(application);
    const QString group = matching(store->childGroups(), section);
    if (group.isEmpty()) return;
    if (key.isEmpty()) {
        store->remove(group);
    } else {
        store->beginGroup(group);
        const QString name = matching(store->childKeys(), key);
        if (!name.isEmpty()) store->remove(name);
        store->endGroup();
    }
    store->sync();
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
