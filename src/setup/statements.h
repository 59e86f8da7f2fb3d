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

// --- User rights, verification rights and program access ---------------------
namespace setup::sql {

using common::statements::RadiologyUsers;
using common::statements::UserRightsRow;

// The rights offered, by name; the radiology sections offered.
QString RightsMaster();
QString RadioSections();
// Every department section with its group type, as the server lists them.
QString VerifySections();
// The verification access of an employee who has a user-rights row.
QString SavedVerifyAccess(const QString &employee);
// Employee, rights list, sections list, saving employee.
QString SaveUserRights(const QString &employee, const QString &rights, const QString &sections,
                       const QString &saver);
// Employee, access list, saving employee.
QString SaveVerifyRights(const QString &employee, const QString &access, const QString &saver);
// The program access entries matching the text: code, description, status.
QString ProgramAccess(const QString &search);
// Mode "A" (add, code "0") or "B" (update the code), description, "A" or "I".
QString SaveProgramSettings(const QString &mode, const QString &code, const QString &description,
                            const QString &status);

} // namespace setup::sql
