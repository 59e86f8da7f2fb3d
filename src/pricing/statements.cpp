#include "pricing/statements.h"

#include "platform/database/database.h"

namespace pricing::sql {

namespace {
QString q(const QString &value)
{
    return platform::SqlLiteral(value);
}
} // namespace

QString OpenQuantity(const QString &code, const QString &section)
{
    return QStringLiteral("Select IsNull(OpenQuantity,'0') OpenQuantity, Classification from "
                          "Radiology..tbBillExamListing Where ItemID =  ") +
           q(code) + QStringLiteral(" and RevenueID = ") + q(section);
}

QString ExamListing(const QString &department, const QString &code)
{
    return QStringLiteral("SELECT * from RADIOLOGY..tbBillExamListing WHERE RevenueID = ") + q(department) +
           QStringLiteral(" and ItemID = ") + q(code);
}

QString OtherRevenue(const QString &otherSection, const QString &code)
{
    return QStringLiteral("SELECT * from Build_File..TbCoOtherRevenue WHERE OtherSectionID = ") +
           q(otherSection) + QStringLiteral(" and OtherRevenueID = ") + q(code);
}

QString BusinessClass(const QString &registration)
{
    return QStringLiteral("select RADIOLOGY.dbo.fn_GetBusinessClass(") + q(registration.trimmed()) +
           QStringLiteral(")[class]");
}

QString HmoClass(const QString &idNum)
{
    return QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO ") + q(idNum.trimmed());
}

QString SpecialHmoRate(const QString &code, const QString &section, const QString &hmo)
{
    return QStringLiteral("Radiology..Radio_SpecialHMORates ") + q(code) + QLatin1Char(',') + q(section) +
           QLatin1Char(',') + q(hmo);
}

} // namespace pricing::sql
