#include "common/masters.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"

#include <cmath>

using common::Prog;
using platform::SqlLiteral;

namespace {
common::DrugSearch &drugSearchSlot()
{
    static common::DrugSearch search;
    return search;
}

QString firstText(const QString &sql, const QString &field)
{
    platform::Recordset rs = common::Open(sql);
    return rs.Eof() ? QString() : rs.Text(field);
}
} // namespace

void common::SetDrugSearch(DrugSearch search) { drugSearchSlot() = std::move(search); }

namespace ModFunc {

QString GetCivilStatus(const QString &code)
{
    platform::Recordset rs = common::Open(
        QStringLiteral("SELECT civilStatus FROM Build_File..tbCoCivilStatus WHERE civilStatusId = ") + SqlLiteral(code));
    return rs.Eof() ? QStringLiteral("Unknown") : rs.Text(QStringLiteral("CivilStatus"));
}

QString GetInterpretationEquipment(const QString &code, const QString &sectionCode)
{
    QString table;
    const QString &s = sectionCode;
    if (s == QLatin1String("US")) table = QStringLiteral("tbULInterpretation");
    else if (s == QLatin1String("XR")) table = QStringLiteral("tbXRInterpretation");
    else if (s == QLatin1String("CT")) table = QStringLiteral("tbCTInterpretation");
    else if (s == QLatin1String("MI") || s == QLatin1String("MS") || s == QLatin1String("RI") || s == QLatin1String("MR"))
        table = QStringLiteral("tbMRIInterpretation");
    else if (s == QLatin1String("MM") || s == QLatin1String("MG")) table = QStringLiteral("tbMMInterpretation");
    else if (s == QLatin1String("WC") || s == QLatin1String("PG") || s == QLatin1String("O1") || s == QLatin1String("WH"))
        table = QStringLiteral("tbOBInterpretation");
    else if (s == QLatin1String("NU")) table = QStringLiteral("tbNUInterpretation");
    const QString sql = table.isEmpty()
                            ? QStringLiteral("select Equipment from radiology..tbInterpretationTempMaster where code =") +
                                  SqlLiteral(code)
                            : QStringLiteral("SELECT equipment FROM radiology..%1 where code = ").arg(table) + SqlLiteral(code);
    return firstText(sql, QStringLiteral("Equipment"));
}

bool IsSectionHItem(const QString &itemCode)
{
    platform::Recordset rs = common::Open(QStringLiteral("Radiology..spRadio_CheckSectionID ") + SqlLiteral(itemCode));
    return !rs.Eof() && rs.Text(QStringLiteral("SectionID")) == QLatin1String("H");
}

QString SearchFileNumber(const QString &hospNum)
{
    return firstText(QStringLiteral("Radiology..spRadio_SearchFileNum ") + SqlLiteral(Prog.CurrentRevenueID) +
                         QStringLiteral(",'2',") + SqlLiteral(hospNum),
                     QStringLiteral("FileNum"));
}

int GetSupplyMedsRevType(const QString &revenueId)
{
    try {
        Prog.SqlText = QStringLiteral(" select Distinct ") + QStringLiteral(" DepartmentCode ") +
                       QStringLiteral(" from BUILD_FILE..tbCoRevenueCode r ") +
                       QStringLiteral(" where r.risactive = '1' ") + QStringLiteral(" and r.RecordStatus = 'A' ") +
                       QStringLiteral(" and r.revenueid = ") + SqlLiteral(revenueId) + QStringLiteral(" ");
        platform::Recordset rs = common::Open(Prog.SqlText);
        if (rs.Eof()) {
            platform::MsgBox(
                QStringLiteral("There is no assigned DepartmentCode for revenue '%1' at build.").arg(revenueId));
            return 0;
        }
        const QString department = rs.Text(QStringLiteral("DepartmentCode"));
        if (department.isEmpty()) return 0;
        platform::Recordset section = common::Open(
            QStringLiteral("Select Distinct * From Radiology..tbRadiologyRevenues  Where Active = '1' and revenueid =") +
            SqlLiteral(department));
        if (section.Eof()) return 0;
        return common::TextToInt(section.Text(QStringLiteral("Gtype"))).value_or(0);
    } catch (const platform::DbError &e) {
        platform::MsgBox(QStringLiteral("There was a problem loading sub. (ModFunc.GetSupplyMedsRevType) ") +
                                e.Description(),
                            platform::vbCritical, common::ProgramTitle);
        return 0;
    }
}

bool GetInventorySwitch89()
{
    platform::Recordset rs = common::Open(
        QStringLiteral("SELECT ISNULL(KeyValue, 0) AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'"));
    return !rs.Eof() && common::TextToDouble(rs.Text(QStringLiteral("KeyValue"))) != 0;
}

bool SearchDrugItem(const QVariant &itemCode, int kind, QString &admissionNumber)
{
    try {
        bool ok = false;
        const double value = itemCode.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value) || !drugSearchSlot()) return false;
        const long number = static_cast<long>(std::trunc(value));
        return drugSearchSlot()(number, kind, Prog.InventorySwitch89 ? &admissionNumber : nullptr);
    } catch (...) {
        return false;
    }
}

} // namespace ModFunc

namespace StoredProcs {

void GetItemOnHand(const QString &itemId, const QString &locationId)
{
    Prog.ItemOnHand = 0;
    platform::Recordset rs =
        common::Open(QStringLiteral("select isnull(OnHand,0)Onhand from INVENTORY..tbinvent where ItemID = ") +
                     SqlLiteral(itemId) + QStringLiteral(" and LocationID = ") + SqlLiteral(locationId));
    if (!rs.Eof()) Prog.ItemOnHand = common::TextToDouble(rs.Text(QStringLiteral("Onhand")));
}

namespace {
platform::Recordset account(const QString &idNum)
{
    return common::Open(QStringLiteral("Radiology..spRadio_SearchAccount ") + SqlLiteral(idNum));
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
