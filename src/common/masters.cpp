/*
 * Looks up single values with statements built in common::statements, opened through common::Open,
 * each function having its own answer for a missing row. GetSupplyMedsRevType and SearchDrugItem
 * turn failures into 0 or false; the other look-ups let errors reach the caller. Shared state is
 * common::Prog, which supplies the current revenue and the inventory switch and receives the
 * quantity on hand. SearchDrugItem asks no database here: it calls the function SetDrugSearch
 * installed, and answers false until there is one.
 */
#include "common/masters.h"

#include "common/messages.h"
#include "common/section_catalog.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"

#include <cmath>

using common::Prog;
namespace sql = common::statements;

namespace {
common::DrugSearch &drugSearchSlot()
{
    // Built on first use, so it exists however early SetDrugSearch is called; it starts as an
    // empty function.
    static common::DrugSearch search;
    return search;
}
} // namespace

void common::SetDrugSearch(DrugSearch search)
{
    drugSearchSlot() = std::move(search);
}

namespace ModFunc {

QString GetCivilStatus(const QString &code)
{
    platform::Recordset rs = common::Open(sql::CivilStatus(code));
    return rs.Eof() ? QStringLiteral("Unknown") : rs.Text(QStringLiteral("CivilStatus"));
}

QString GetInterpretationEquipment(const QString &code, const QString &sectionCode)
{
    // A section of a form outside the catalog reads the general
    // interpretation master.
    const common::SectionKind &kind = common::SectionKindOfSection(sectionCode);
    // The kinds are compared by address, so the catalog must return the one OtherSectionKind
    // object and not a copy of it.
    const QString table = &kind == &common::OtherSectionKind() ? QString() : kind.InterpretationTable;
    return common::FirstText(sql::InterpretationEquipment(table, code), QStringLiteral("Equipment"));
}

bool IsSectionHItem(const QString &itemCode)
{
    platform::Recordset rs = common::Open(sql::SectionIDOfItem(itemCode));
    return !rs.Eof() && rs.Text(QStringLiteral("SectionID")) == QLatin1String("H");
}

QString SearchFileNumber(const QString &hospNum)
{
    return common::FirstText(sql::SearchFileNumber(Prog.CurrentRevenueID, hospNum),
                             QStringLiteral("FileNum"));
}

// Goes from revenue to department code to active section to Gtype. A missing revenue row and a
// database error each show a message; an empty department code or no active section gives 0
// silently.
int GetSupplyMedsRevType(const QString &revenueId)
{
    try {
        platform::Recordset rs = common::Open(sql::SupplyDepartmentOfRevenue(revenueId));
        if (rs.Eof()) {
            platform::MsgBox(QStringLiteral("There is no assigned DepartmentCode for revenue '%1' at build.")
                                 .arg(revenueId));
            return 0;
        }
        const QString department = rs.Text(QStringLiteral("DepartmentCode"));
        if (department.isEmpty()) return 0;
        platform::Recordset section = common::Open(sql::ActiveSectionOfCode(department));
        if (section.Eof()) return 0;
        return common::TextToInt(section.Text(QStringLiteral("Gtype"))).value_or(0);
    } catch (const platform::DbError &e) {
        platform::MsgBox(QStringLiteral("There was a problem loading sub. (ModFunc.GetSupplyMedsRevType) ") +
                             platform::DbErrorText(e),
                         platform::vbCritical, common::ProgramTitle);
        return 0;
    }
}

bool GetInventorySwitch89()
{
    platform::Recordset rs = common::Open(sql::InventorySwitch89());
    return !rs.Eof() && common::TextToDouble(rs.Text(QStringLiteral("KeyValue"))) != 0;
}

bool SearchDrugItem(const QVariant &itemCode, int kind, QString &admissionNumber)
{
    try {
        bool ok = false;
        const double value = itemCode.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value) || !drugSearchSlot()) return false;
        // The fraction is dropped towards zero: "12.9" asks for item 12.
        const long number = static_cast<long>(std::trunc(value));
        // With the switch off the search gets a null pointer, so admissionNumber keeps what the
        // caller had in it.
        return drugSearchSlot()(number, kind, Prog.InventorySwitch89 ? &admissionNumber : nullptr);
    } catch (...) {
        return false;
    }
}

} // namespace ModFunc

namespace StoredProcs {

void GetItemOnHand(const QString &itemId, const QString &locationId)
{
    // Cleared before the query, so that a missing row or a failed query does not leave the
    // previous item's quantity behind.
    Prog.ItemOnHand = 0;
    platform::Recordset rs = common::Open(sql::ItemOnHand(itemId, locationId));
    if (!rs.Eof()) Prog.ItemOnHand = common::TextToDouble(rs.Text(QStringLiteral("Onhand")));
}

namespace {
platform::Recordset account(const QString &idNum)
{
    return common::Open(sql::SearchAccount(idNum));
}
} // namespace

QString SearchAccountText(const QString &idNum)
{
    platform::Recordset rs = account(idNum);
    if (rs.Eof()) return {};
    return rs.Text(QStringLiteral("AccountNum")) + QStringLiteral(" - ") + rs.Text(QStringLiteral("company"));
}

QString SearchAccountNumber(const QString &idNum)
{
    platform::Recordset rs = account(idNum);
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("AccountNum"));
}

QString SearchAccountCompany(const QString &idNum)
{
    platform::Recordset rs = account(idNum);
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("company"));
}

} // namespace StoredProcs
