#pragma once
// Every statement of the set-up and administration windows: the section
// set-up row, the workstation and program settings, colours, user and
// verification rights, user logs, the section master, the default
// radiologist, doctors' titles and the consignment lists. Every value goes in
// through platform::SqlLiteral. Each window's statements are defined in a
// statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

namespace setup::sql {

using common::statements::LogUserUpdate;

} // namespace setup::sql

// The user-log viewer (statements_logs.cpp): its list and the check of one
// listed row, both through Radiology..sp_Radiology_Search_User. Department:
// a section's code, "" for every section, "COMMU_MOD" for the communication
// module's log; the dates as the date boxes show them.
namespace setup::sql {

QString SearchUserLogs(const QString &search, const QString &startDate, const QString &endDate,
                       const QString &department);
QString CheckUserLogRow(const QString &userId, const QString &startDate, const QString &endDate,
                        const QString &code, const QString &department);

} // namespace setup::sql
