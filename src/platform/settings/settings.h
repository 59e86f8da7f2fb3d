#pragma once
// The per-user settings store the language offers: application, section,
// key, text value.
//
// Linux keeps one INI file per application in the user's configuration
// folder (~/.config/radiology/<application>.ini); Windows keeps them where
// the language always kept them (HKEY_CURRENT_USER\Software\VB and VBA
// Program Settings\<application>\<section>). Application, section and key
// names match without regard to case, as they do in the registry.

#include <QString>

#include <utility>
#include <vector>

namespace platform {

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue = {});
void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value);
// Without a key the whole section goes. Deleting what is not there does
// nothing.
void DeleteSetting(const QString &application, const QString &section, const QString &key = {});
// Every key of the section with its value, in the store's order.
std::vector<std::pair<QString, QString>> GetAllSettings(const QString &application, const QString &section);

// Points the store at a folder of INI files (on Windows too), for tests and
// for a portable set-up. Empty restores the default. The environment
// variable RADIOLOGY_SETTINGS_DIR, when set, is the default.
void SetSettingsRoot(const QString &folder);
QString SettingsRoot(); // empty on Windows when the registry is used

} // namespace platform
