#include "common/sections.h"

#include "common/masters.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"

using common::Prog;
using platform::SqlLiteral;

namespace {

QString departmentQuery(bool activeOnly, bool forIndex)
{
    QString sql = forIndex ? QStringLiteral("Select Distinct a.* From Radiology..tbRadiologyRevenues a ")
                           : QStringLiteral("Select DISTINCT a.* From Radiology..tbRadiologyRevenues a ");
    sql += QStringLiteral(" left outer join Password..tbPasswordMain b ");
    sql += QStringLiteral(" on a.DeptNum = b.OriginalDepartment ");
    if (activeOnly)
        sql += QStringLiteral(" Where Active = '1' and b.EmployeeID = ");
    else
        sql += forIndex ? QStringLiteral(" Where b.EmployeeID = ") : QStringLiteral(" where b.EmployeeID = ");
    sql += SqlLiteral(common::UserEmployeeCode());
    return sql;
}

void storeEntry(int i, const platform::Recordset &rs, const QString &nameSuffix = {})
{
    Prog.SectionIDs[i] = rs.Text(QStringLiteral("RevenueID"));
    Prog.SectionRevenueIDs[i] = rs.Text(QStringLiteral("RevenueID"));
    Prog.SectionForms[i] = rs.Text(QStringLiteral("Form"));
    Prog.SectionGtypes[i] = rs.Text(QStringLiteral("Gtype"));
    Prog.SectionNames[i] = rs.Text(QStringLiteral("SectionName")) + nameSuffix;
    Prog.SectionRefNumSuffixes[i] = rs.Text(QStringLiteral("RefNumSuffix"));
    Prog.SectionRequestTables[i] = rs.Text(QStringLiteral("RequestTableName"));
    Prog.SectionResultTables[i] = rs.Text(QStringLiteral("resultTableName"));
    Prog.SectionHistoryTables[i] = rs.Text(QStringLiteral("HistoryTableName"));
}

} // namespace

namespace ModFunc {

void LoadUserSections(bool activeOnly)
{
    for (int i = 1; i <= common::MaxSections; ++i) {
        Prog.SectionRevenueIDs[i].clear();
        Prog.SectionForms[i].clear();
        Prog.SectionGtypes[i].clear();
        Prog.SectionNames[i].clear();
        Prog.SectionIDs[i].clear();
        Prog.SectionRefNumSuffixes[i].clear();
        Prog.SectionRequestTables[i].clear();
        Prog.SectionResultTables[i].clear();
        Prog.SectionHistoryTables[i].clear();
    }
    Prog.SqlText = departmentQuery(activeOnly, false);
    try {
        platform::Recordset rs = common::Open(Prog.SqlText);
        if (!rs.Eof()) {
            for (int i = 1; !rs.Eof() && i <= common::MaxSections; ++i, rs.MoveNext())
                storeEntry(i, rs);
            return;
        }
        platform::Recordset all = common::Open(QStringLiteral("Select DISTINCT * From Radiology..tbRadiologyRevenues"));
        if (!all.Eof()) storeEntry(1, all, QStringLiteral(" - [Default Department]"));
    } catch (const std::exception &) {
        // The list stays as far as it was filled; the caller goes on.
    }
}

int GetRevenuetype(const QString &revenueId, bool activeOnly)
{
    try {
        QString sql = QStringLiteral("Select Distinct * From Radiology..tbRadiologyRevenues ");
        sql += activeOnly ? QStringLiteral(" Where Active = '1' and revenueid = ")
                          : QStringLiteral(" where revenueid = ");
        sql += SqlLiteral(revenueId);
        platform::Recordset rs = common::Open(sql);
        if (rs.Eof()) return 0;
        return common::TextToInt(rs.Text(QStringLiteral("Gtype"))).value_or(0);
    } catch (const std::exception &) {
        platform::MsgBox(QStringLiteral("There was a problem loading sub. (ModFunc.GetRevenuetype)"));
        return 0;
    }
}

int GetUserSectionIndex(const QString &gtype, bool activeOnly)
{
    int result = 1;
    try {
        Prog.SqlText = departmentQuery(activeOnly, true);
        platform::Recordset rs = common::Open(Prog.SqlText);
        for (int position = 1; !rs.Eof(); ++position, rs.MoveNext())
            if (rs.Text(QStringLiteral("Gtype")) == gtype) result = position;
    } catch (const platform::DbError &e) {
        platform::MsgBox(e.Description());
    } catch (const std::exception &e) {
        platform::MsgBox(QString::fromUtf8(e.what()));
    }
    return result;
}

} // namespace ModFunc

namespace common {

void MakeSectionCurrent(int index)
{
    if (index < 1 || index > MaxSections) return;
    Prog.CurrentRevenueID = Prog.SectionRevenueIDs[index];
    Prog.CurrentGtype = Prog.SectionGtypes[index];
    Prog.CurrentSectionForm = Prog.SectionForms[index];
    Prog.CurrentSectionName = Prog.SectionNames[index];
    Prog.CurrentSectionID = Prog.SectionIDs[index];
    Prog.CurrentRefNumSuffix = Prog.SectionRefNumSuffixes[index];
    Prog.CurrentRequestTable = Prog.SectionRequestTables[index];
    Prog.CurrentResultTable = Prog.SectionResultTables[index];
    Prog.CurrentHistoryTable = Prog.SectionHistoryTables[index];
}

} // namespace common

namespace StoredProcs {

void SelectSection(const QString &revenueId)
{
    ModFunc::LoadUserSections(false);
    int g = ModFunc::GetRevenuetype(revenueId, true);
    if (g == 0) g = ModFunc::GetSupplyMedsRevType(revenueId);
    Prog.CurrentSectionIndex = ModFunc::GetUserSectionIndex(QString::number(g), false);
    // A section past the list's 20 entries is not switched to: the current
    // section stays (MakeSectionCurrent ignores positions beyond the list).
    if (g != 0) common::MakeSectionCurrent(Prog.CurrentSectionIndex);
}

} // namespace StoredProcs
