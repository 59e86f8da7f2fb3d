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

} // namespace pricing::sql
