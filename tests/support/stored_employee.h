#pragma once
// An active employee of the imaging department in the employee master, his
// password stored as the server's password procedure stores it.

#include "platform/cipher/password_cipher.h"
#include "platform/database/database.h"

namespace rows {

inline void addStoredEmployee(platform::Connection &db, const QString &code, const QString &last,
                              const QString &first, const QString &password)
{
    db.Execute(
        QStringLiteral("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Initial, "
                       "Position, OriginalDepartment, UserRights, CanSetup, Status) VALUES (%1, %2, %3, "
                       "'', 'Radiology Clerk', 'IMG', '', '0', 'A')")
            .arg(platform::SqlLiteral(code), platform::SqlLiteral(last), platform::SqlLiteral(first)));
    db.Execute(QStringLiteral("PASSWORD..spPass_ChangePassword %1, %2, %3")
                   .arg(platform::SqlLiteral(code), platform::SqlLiteral(platform::cipher::encipher("")),
                        platform::SqlLiteral(platform::cipher::encipher(password))));
}

} // namespace rows
