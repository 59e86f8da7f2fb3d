// Demo employees. Each log-in is listed in server/demo/README.md; the
// passwords are stored only as Argon2 hashes.

#include "server/demo/demo_people.h"

#include "server/engine/server.h"

#include <QStringList>

namespace server::demo {

namespace {

// One entry gives two rows: the log-in in tbPasswordMain and the rights in tbRadioUserRights,
// joined by code.
struct DemoEmployee {
    const char *code;
    // The password's Argon2id hash at the interactive cost, made once: hashing
    // at that cost takes most of the time the demo department is built in.
    // The passwords are in the demo's README.
    const char *passwordHash;
    const char *lastName;
    const char *firstName;
    const char *middleName;
    const char *initial;
    const char *position;
    const char *department;
    // Stored as UserRights in tbPasswordMain, apart from the numbered rights, which go to
    // tbRadioUserRights.
    const char *letterRights;
    const char *canSetup;
    // Null stands for the full list from allRights; an empty string would be stored as it is and
    // give no numbered right.
    const char *rights;  // numbered rights, each after a "|"
    const char *section; // radiology sections, each after a "|"
};

// Builds "|1|2|3" and so on up to "|51", with the bar before each number and none at the end, the
// same form as the lists written out below. A right numbered above 51 reaches the employee with
// the null list only if this bound is raised.
QString allRights()
{
    QString all;
    for (int i = 1; i <= 51; ++i)
        all += QLatin1Char('|') + QString::number(i);
    return all;
}

} // namespace

// Writes both rows of an employee in the same pass. Errors are not caught here; they reach
// loadDemoData, which rolls back when the transaction is its own.
void loadEmployees(Session &session)
{
    const QString everything = allRights();
    const DemoEmployee employees[] = {
        {"1001", // admin
         "$argon2id$v=19$m=65536,t=2,p=1$mW0X5KFqBbKa0Rn1MRKERQ$YFQDhIA0drjC9nbajCIYxKdB05JVLXYgGw8fpogfuAw",
         "Navarro", "Teresa", "Uy", "TUN", "Radiology Administrator", "IMG", "AS", "1", nullptr, "|XR"},
        {"2001", // clerk
         "$argon2id$v=19$m=65536,t=2,p=1$xQOXLT9b3bqn9vugxgpc2A$sqYh0y4wCQFzDNzmB9oKDmzVxCoCNYLFUDsAulfdkEU",
         "Dela Cruz", "Juan", "Santos", "JSD", "Radiology Clerk", "IMG", "", "0",
         "|1|2|3|7|9|11|12|15|18|19|20|21|22|23|25|26|27|28|29|30|32|37|40|42|44", "|XR"},
        {"3001", // radio
         "$argon2id$v=19$m=65536,t=2,p=1$kBrAmyLXGBQ96yvp73f3tg$ajl26TVmellOLkJ+vijothWuC29eg53m2a1H+WXcwkg",
         "Santos", "Maria", "Lopez", "MLS", "Radiologist", "IMG", "", "0",
         "|4|6|9|10|13|14|24|30|34|35|36|38|39|41|43|50", "|XR"},
        {"3002", // radio2
         "$argon2id$v=19$m=65536,t=2,p=1$uIE1268Eyi9HQlSYbMR+Dg$97V3q7e8nqeSyabVB0Fq9hEDlMz8xYQKvkRouBPrLdg",
         "Reyes", "Antonio", "Cruz", "ACR", "Radiologist", "IMG", "", "0", "|4|6|10|30|35|36|38|39|41",
         "|CT"},
        {"4001", // tech
         "$argon2id$v=19$m=65536,t=2,p=1$7hLhipysFR4SvE6Hw3Y03A$zWrSf4ReD8oYSLC+GNWT+Imj9eJ5pu9ASPbHn2pQN2A",
         "O'Brien", "Kevin", "Ross", "KRO", "Radiologic Technologist", "IMG", "", "0",
         "|4|7|11|16|17|30|36|38", "|XR"},
        {"9001", // itstaff
         "$argon2id$v=19$m=65536,t=2,p=1$Pk0rSjBNZYo51hpUeLPl5w$rL1nqdwFThoTG5g9gV2isKNLodir1u84C+ASMshIi0s",
         "Lim", "Grace", "Ong", "GOL", "IT Support", "00", "S", "1", "|24|30", ""},
    };
    // The ten placeholders are filled by position, so the columns and the values in run must be
    // changed together. Status is fixed at 'A' for each of them.
    auto employee = session.prepareNative(
        QStringLiteral(
            "INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Initial, "
            "Position, OriginalDepartment, Password, UserRights, CanSetup, Status) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,'A')"),
        {QStringLiteral("PASSWORD")});
    // The rows are active and carry 1001, the first employee in the list, as the one who updated
    // them.
    auto rights = session.prepareNative(
        QStringLiteral(
            "INSERT INTO RADIOLOGY.tbRadioUserRights (EmployeeID, RadioSectionID, EmployeeRights, isActive, "
            "UpdatedBy) VALUES (?,?,?,1,'1001')"),
        {QStringLiteral("RADIOLOGY")});
    for (const auto &e : employees) {
        employee->run({QString::fromLatin1(e.code), QString::fromLatin1(e.lastName),
                       QString::fromLatin1(e.firstName), QString::fromLatin1(e.middleName),
                       QString::fromLatin1(e.initial), QString::fromLatin1(e.position),
                       QString::fromLatin1(e.department), QString::fromLatin1(e.passwordHash),
                       QString::fromLatin1(e.letterRights), QString::fromLatin1(e.canSetup)});
        // The null test comes before the conversion, because fromLatin1 would turn a null pointer
        // into a null string and the full list would be lost.
        rights->run({QString::fromLatin1(e.code), QString::fromLatin1(e.section),
                     e.rights ? QString::fromLatin1(e.rights) : everything});
    }
    // The values are part of the SQL text here, not bound, so the apostrophe in a surname has to
    // be doubled. Six of the seven sections get a default radiologist; NU has no row.
    session.executeNative(
        QStringLiteral("RADIOLOGY"),
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadDefaultRadiologist (RevenueID, Code, LastName, FirstName, "
                       "MiddleName) VALUES "
                       "('XR','D001','Santos','Maria','Lopez'), ('CT','D002','Reyes','Antonio','Cruz'), "
                       "('US','D001','Santos','Maria','Lopez'), ('MR','D002','Reyes','Antonio','Cruz'), "
                       "('MM','D003','O''Neil','Patrick','James'), ('OB','D001','Santos','Maria','Lopez')"));
}

} // namespace server::demo
