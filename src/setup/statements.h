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

// --- Section master, default radiologist, doctors' titles, consignment lists

namespace setup::sql {

// The section master: its list, the next type number, the revenue codes a
// search finds, the save of a section and the revenue code's department code.
QString RevenueList();
QString NextSectionType();
QString RevenueCodeSearch(const QString &text);
// Type, description, revenue code, form, department code, section name,
// suffix, active, common, location.
QString SaveRevenue(const QStringList &values);
QString StampRevenueDepartmentCode(const QString &revenueId);

// A section's default radiologist: its row, the change of its row, and the
// row of a section that has none.
QString DefaultRadiologistRow(const QString &revenueId);
QString UpdateDefaultRadiologist(const QString &revenueId, const QString &code, const QString &lastName,
                                 const QString &firstName, const QString &middleName);
QString InsertDefaultRadiologist(const QString &revenueId, const QString &code, const QString &lastName,
                                 const QString &firstName, const QString &middleName);

// A radiologist's title and position.
QString RadiologistTitle(const QString &doctorId);
QString UpdateRadiologistTitle(const QString &doctorId, const QString &position, const QString &title);

// The consignment lists: the general list (with a description) and the
// cath-lab list (with its supplier, and the item's name from the inventory).
QString ConsignItem(const QString &itemCode);
QString AddConsignItem(const QString &itemCode, const QString &description);
QString ConsignList();
QString CathLabConsignItem(const QString &itemCode);
QString AddCathLabConsignItem(const QString &itemCode, const QString &supplier, const QString &employee);
QString CathLabConsignList();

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
