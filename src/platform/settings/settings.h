#pragma once
// The per-user settings store the language offers: application, section,
// key, text value.
//
// Linux keeps one INI file per application in the user's configuration
// folder (~/.config/radiology/<application>.ini); Windows keeps them where
// the language always kept them (HKEY_CURRENT_USER\Software\VB and VBA
// Program Settings\<application>\<section>). Application, section and key
// names match without regard to case, as they do in the registry.
//
// A file that is there but cannot be read (this user may not, a folder by
// its name, text the store cannot parse such as the same lines saved as
// UTF-16) is never taken for an empty one: every reading and writing of
// it raises SettingsError naming the file, so that the program does not go
// on as if the workstation had no settings (above all, never on a local
// department instead of the department's server). A write that does not
// reach the disk raises SettingsError too, naming the file and the cause;
// nothing is shown as saved that was not.
//
// Two copies of the program saving at once (one user at two workstations
// with a network home folder) each keep every key they save: a write takes
// the lock Qt's store takes ("<file>.lock") and changes only its own keys
// in the file as it stands then. A file holding a secret (a key whose name
// holds "Password", such as RIS.ini's SmtpPassword) is written readable by
// its user alone (0600) whatever the umask; a secret read from a file the
// user owns and others may read is told once a run, and read all the same.

#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

namespace platform {

class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString &message);
    // "The settings file <path> cannot be read: <cause>" or "The settings
    // could not be saved in <path>: <cause>" (no full stop).
    QString message() const { return QString::fromStdString(what()); }
};

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue = {});
void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value);
// Several keys of one section written together, the file once; a key whose
// stored text is the value already is left as it is, and with nothing to
// change the file is not written at all.
void SaveSettings(const QString &application, const QString &section,
                  const std::vector<std::pair<QString, QString>> &values);
// Without a key the whole section goes. Deleting what is not there does
// nothing.
void DeleteSetting(const QString &application, const QString &section, const QString &key = {});
// Every key of the section with its value, in the store's order.
std::vector<std::pair<QString, QString>> GetAllSettings(const QString &application, const QString &section);

// A setting read as a number, the language's Val of the stored text (text
// with no number reads 0, as ever). A value that does not convert at all (a
// number too large for any variable) reads as `defaultValue`, as a missing
// key does: one unreadable value in the user's file does not stop the program.
double GetSettingNumber(const QString &application, const QString &section, const QString &key,
                        double defaultValue);
// A setting read as a truth: "True" or "False" in any case, else a number
// (not 0 is true) read as GetSettingNumber reads it.
bool GetSettingBoolean(const QString &application, const QString &section, const QString &key,
                       bool defaultValue);

// Points the store at a folder of INI files (on Windows too), for tests and
// for a portable set-up. Empty restores the default. The environment
// variable RADIOLOGY_SETTINGS_DIR, when set, is the default.
void SetSettingsRoot(const QString &folder);
QString SettingsRoot(); // empty on Windows when the registry is used

} // namespace platform
