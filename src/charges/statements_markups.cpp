// The mark-up half of the request charges' statements.
#include "charges/statements.h"

#include "platform/database/database.h"

namespace charges::sql {

QString SectionSetupRow(const QString &section)
{
    return QStringLiteral("Radiology..Sp_RadioSetup '1', ") + platform::SqlLiteral(section);
}

QString MarkUpOption(const QString &department)
{
    return QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioMarkUpOptions WHERE DepartmentID = ") +
           platform::SqlLiteral(department);
}

QString ServerTime()
{
    // The column is called Time but holds the full date and time, as Date does in ServerDate; a
    // caller that wants one part has to take it out.
    return QStringLiteral("select getdate() as Time");
}

QString ServerDate()
{
    return QStringLiteral("Select getdate() as Date");
}

QString ServerTimeOfDay()
{
    // Style 108 gives 24-hour text, so half past two in the afternoon reads "14:30:00".
    return QStringLiteral("select convert(varchar,getdate(),108) as Time");
}

QString FixedHolidays()
{
    return QStringLiteral("Select * from Build_File..tbcoHolidays where isFixed = '1' And Status = '1'");
}

QString WardCommunication(const QString &requestNum)
{
    // Trimmed because a leading blank inside the quotes would keep the number from matching.
    return QStringLiteral("Select * from Station..tbNurseCommunicationFile where requestnum = ") +
           platform::SqlLiteral(requestNum.trimmed());
}

} // namespace charges::sql
