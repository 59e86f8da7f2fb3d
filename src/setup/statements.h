#pragma once
// Every statement of the set-up and administration windows: the section
// set-up row, the workstation and program settings, colours, user and
// verification rights, user logs, the section master, the default
// radiologist, doctors' titles and the consignment lists. Every value goes in
// through platform::SqlLiteral. Each window's statements are defined in a
// statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

#include <vector>

namespace setup::sql {

using common::statements::LogUserUpdate;

} // namespace setup::sql

// --- The set-up window: the section set-up row, the workstation, the
// --- numbered settings and the background picture ------------------------
namespace setup::sql {

using common::statements::SectionSetupRow;
// The save of a section's set-up row: `values` holds the texts of positions
// 2 to 87 by position (entries 0 and 1 unused; 83 to 85 are sent as the
// bare numbers 1, 0, 0 whatever they hold).
QString SaveSectionSetup(const std::vector<QString> &values);
// Unified sections is one switch kept in every section's row.
QString UpdateUnifiedSections(bool on);
QString UpdateAllowZeroOnHand(bool on, const QString &revenueId);
// The workstation's access row, and its registration ("1"/"0" each).
QString WorkstationAccess(const QString &windowsUser);
QString RegisterWorkstation(const QString &windowsUser, const QString &resultEntry, const QString &charging,
                            const QString &prevResults);
QString NumberedSettings();
QString SaveNumberedSetting(const QString &value, const QString &settingId);
// The background picture, one row for the installation (updatable).
QString BackgroundPictureRows();

} // namespace setup::sql
