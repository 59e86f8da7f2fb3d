// The statements of the section master, the default radiologist, the doctor
// title window and the consignment lists.
#include "setup/statements.h"

#include "platform/database/database.h"

using platform::SqlLiteral;
using platform::SqlLiterals;

namespace setup::sql {

QString RevenueList()
{
    return QStringLiteral("Radiology..Radiology_GetRevenues ");
}

QString NextSectionType()
{
    // IsNull covers the empty table, where Max gives NULL: 0 + 1 makes the first number 1. With a
    // highest GType of 7 the result is 8. Gaps below the maximum are not reused.
    return QStringLiteral(
        "Select IsNull(Max(GType),'0') + 1 as CountMax From Radiology..tbRadiologyRevenues");
}

QString RevenueCodeSearch(const QString &text)
{
    // The literal carries its own quotes, so the wildcards are joined to it in SQL rather than
    // placed inside it. Searching for CT gives ItemName like '%' + 'CT' + '%', a match anywhere in
    // the name, but RevenueID like 'CT' + '%', a match at the start of the code. A single arg call
    // fills both %1 places.
    const QString t = SqlLiteral(text);
    return QStringLiteral("Select RevenueID, ItemName, LocationID From Build_File..tbcoRevenueCode where "
                          "RecordStatus = 'A' and (ItemName like '%' + %1 + '%' or RevenueID like %1 + '%')")
        .arg(t);
}

// The values carry no names, so the list must follow the order given at the declaration, from type
// to location.
QString SaveRevenue(const QStringList &values)
{
    return QStringLiteral("Radiology..Radiology_SaveRevenues ") + SqlLiterals(values, {2});
}

QString StampRevenueDepartmentCode(const QString &revenueId)
{
    // The same literal serves as the new value and as the filter: revenue code XR gets the
    // department code XR. A code that is not in the table changes nothing.
    const QString id = SqlLiteral(revenueId);
    return QStringLiteral(" update  Build_File..tbCoRevenueCode  set departmentcode = ") + id +
           QStringLiteral(" where RevenueID = ") + id;
}

QString DefaultRadiologistRow(const QString &revenueId)
{
    return QStringLiteral("SELECT * FROM RADIOLOGY..tbRadDefaultRadiologist where RevenueID = ") +
           SqlLiteral(revenueId);
}

// Changes nothing when the section has no row, so DefaultRadiologistRow has to tell the caller
// whether to use this or InsertDefaultRadiologist.
QString UpdateDefaultRadiologist(const QString &revenueId, const QString &code, const QString &lastName,
                                 const QString &firstName, const QString &middleName)
{
    return QStringLiteral(
               "UPDATE RADIOLOGY..tbRadDefaultRadiologist SET Code = %1, LastName = %2, FirstName = "
               "%3, MiddleName = %4 Where RevenueID = %5")
        .arg(SqlLiteral(code), SqlLiteral(lastName), SqlLiteral(firstName), SqlLiteral(middleName),
             SqlLiteral(revenueId));
}

QString InsertDefaultRadiologist(const QString &revenueId, const QString &code, const QString &lastName,
                                 const QString &firstName, const QString &middleName)
{
    // The value list must keep the order of the column list, revenue code first. This differs from
    // the update, where the revenue code comes last as the filter.
    return QStringLiteral(
               "INSERT INTO RADIOLOGY..tbRadDefaultRadiologist (RevenueID, Code, LastName, FirstName, "
               "MiddleName) VALUES (") +
           SqlLiterals({revenueId, code, lastName, firstName, middleName}) + QLatin1Char(')');
}

// The radiologist = 'Y' condition means a doctor who is not marked as a radiologist gives no row,
// even when the id exists.
QString RadiologistTitle(const QString &doctorId)
{
    return QStringLiteral(
               "SELECT Title,Position FROM build_file..tbcodoctor WHERE radiologist = 'Y' AND DoctorID = ") +
           SqlLiteral(doctorId);
}

// Repeats the filter of RadiologistTitle, so a doctor that query does not find is not changed here
// either. Position comes before title in the parameters, the reverse of the order in which they
// are selected.
QString UpdateRadiologistTitle(const QString &doctorId, const QString &position, const QString &title)
{
    return QStringLiteral(
               "UPDATE build_file..tbcodoctor set Position = %1 , Title = %2 WHERE radiologist = 'Y' "
               "AND DoctorID = %3")
        .arg(SqlLiteral(position), SqlLiteral(title), SqlLiteral(doctorId));
}

// An empty result means the item is not on the list, which a caller can check before
// AddConsignItem, as that statement inserts without looking for an existing row.
QString ConsignItem(const QString &itemCode)
{
    return QStringLiteral("SELECT * FROM Radiology..tbInvConsignList WHERE ItemCode = ") +
           SqlLiteral(itemCode);
}

QString AddConsignItem(const QString &itemCode, const QString &description)
{
    return QStringLiteral("Insert into Radiology..tbInvConsignList(ItemCode,Description) Values(") +
           SqlLiterals({itemCode, description}) + QLatin1Char(')');
}

QString ConsignList()
{
    return QStringLiteral("SELECT * FROM Radiology..tbInvConsignList");
}

QString CathLabConsignItem(const QString &itemCode)
{
    return QStringLiteral(
               "SELECT ItemCode,Supplier FROM Radiology..tbInvCathLabConsignList WHERE ItemCode = ") +
           SqlLiteral(itemCode);
}

// Unlike the general list, this one stores the supplier and the employee who added the item. No
// description is stored, since CathLabConsignList takes it from the inventory.
QString AddCathLabConsignItem(const QString &itemCode, const QString &supplier, const QString &employee)
{
    return QStringLiteral(
               "Insert into Radiology..tbInvCathLabConsignList(ItemCode,Supplier,Userid) Values(") +
           SqlLiterals({itemCode, supplier, employee}) + QLatin1Char(')');
}

QString CathLabConsignList()
{
    // The left join keeps consigned items that the inventory does not know; their Description is
    // NULL. Renaming ItemName to Description gives the result the same column name that the
    // general list uses.
    return QStringLiteral(
        "Select Itemcode, Supplier, ItemName as Description from "
        "Radiology..tbInvCathLabConsignList A Left Join Inventory..tbInvMaster B on A.Itemcode "
        "= B.ItemID");
}

} // namespace setup::sql
