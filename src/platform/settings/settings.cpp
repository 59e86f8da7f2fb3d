#include "platform/settings/settings.h"

#include "platform/vb/vb.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <memory>
#include <mutex>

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
    QDir dir(root);
    dir.mkpath(QStringLiteral("."));
    QString file = fileNameFor(application);
    // The registry ignores case; so does the choice of file.
    const QStringList existing = dir.entryList({QStringLiteral("*.ini")}, QDir::Files);
    for (const QString &name : existing) {
        if (name.compare(file, Qt::CaseInsensitive) == 0) {
            file = name;
            break;
        }
    }
    return std::make_unique<QSettings>(dir.filePath(file), QSettings::IniFormat);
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
