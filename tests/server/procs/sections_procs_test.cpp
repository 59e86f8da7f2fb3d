// The stand-ins and tables behind the section master, the default
// radiologist, the doctor title window and the consignment lists, with the
// statements those windows send.
#include "procs_fixture.h"

#include "setup/statements.h"

namespace {

namespace sql = setup::sql;

class SectionsProcs : public procstest::DemoProcs {
protected:
    // GType|Description|Form|RevenueID|DeptNum|SectionName|suffix|Active|Common|LocationID of the
    // section as the list gives it (its request table left out).
    QString listed(const QString &revenueId)
    {
        platform::Recordset rs = db->Execute(sql::RevenueList());
        for (; !rs.Eof(); rs.MoveNext())
            if (rs.Text(3) == revenueId) {
                QStringList cells;
                for (int col : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10})
                    cells << rs.Text(col);
                return cells.join('|');
            }
        return {};
    }
};

TEST_F(SectionsProcs, TheListGivesEverySectionInItsColumns)
{
    platform::Recordset rs = db->Execute(sql::RevenueList());
    ASSERT_EQ(rs.FieldCount(), 11);
    QStringList codes;
    for (; !rs.Eof(); rs.MoveNext())
        codes << rs.Text(3);
    EXPECT_EQ(codes.join(','), "CT,XR,US,MR,MM,OB,NU,P4,RO");
    EXPECT_EQ(listed("XR"), "2|X-Ray|XRAY|XR|IMG|X-Ray|X|1|1|1");
    EXPECT_EQ(listed("P4"), "8|PET Imaging|PET|P4|IMG|PET Imaging|P|0|0|1");
    EXPECT_EQ(rows(sql::NextSectionType()), "10");
}

TEST_F(SectionsProcs, ASavedSectionIsAddedOrChangedByItsRevenueCode)
{
    // A new section of a known form takes that form's tables; one of a form
    // no section has takes the general tables. Its slip counter starts at 1.
    exec(sql::SaveRevenue({"10", "Fluoroscopy", "FL", "XRAY", "IMG", "Fluoro Room", "F", "1", "0", "1"}));
    exec(sql::SaveRevenue({"11", "Dental X-Ray", "DX", "DENTAL", "", "Dental", "D", "0", "1", ""}));
    EXPECT_EQ(
        rows("SELECT RevenueID, RequestTableName, resultTableName, HistoryTableName, ChargeSlipNum FROM "
             "RADIOLOGY..tbRadiologyRevenues WHERE RevenueID IN ('FL', 'DX') ORDER BY Gtype"),
        "FL|tbXRRequest|tbXRResult|tbXrResultHistory|1;DX|tbRequestMaster|tbResultMaster|"
        "tbRadioResultHistory|1");
    EXPECT_EQ(listed("DX"), "11|Dental X-Ray|DENTAL|DX||Dental|D|0|1|");

    // The same call for a listed section changes it; its tables and counter
    // stay. An apostrophe is stored as typed.
    exec(sql::SaveRevenue(
        {"2", "X-Ray Main", "XR", "XRAY", "IMG2", "X-Ray O'Brien Wing", "X", "0", "0", "7"}));
    EXPECT_EQ(listed("XR"), "2|X-Ray Main|XRAY|XR|IMG2|X-Ray O'Brien Wing|X|0|0|7");
    EXPECT_EQ(
        rows("SELECT RequestTableName, ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = "
             "'XR'"),
        "tbXRRequest|5001");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRevenues"), "11");

    // The revenue code's department code stamped with the code itself.
    exec(sql::StampRevenueDepartmentCode("FL"));
    EXPECT_EQ(rows("SELECT DepartmentCode FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = 'FL'"), "FL");
}

TEST_F(SectionsProcs, ACallWithoutItsTenValuesIsRefused)
{
    EXPECT_NE(refusal("Radiology..Radiology_SaveRevenues '9', 'Fluoroscopy', 'FL'"), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'FL'"), "0");
}

TEST_F(SectionsProcs, TheRevenueCodeSearchFindsByNameOrCodeStart)
{
    struct Case {
        const char *text, *found;
    } cases[] = {{"fluoro", "FL|Fluoroscopy|1"}, {"CT", "CT|CT Scan|;CY|CT Supplies|22"}, {"O`Neil", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rows(sql::RevenueCodeSearch(c.text) + " ORDER BY RevenueID"), c.found);
    }
}

TEST_F(SectionsProcs, ADefaultRadiologistIsChangedOrAddedAndATitleChanged)
{
    // The demo's nuclear section has no row: the change finds none.
    long changed = -1;
    db->Execute(sql::UpdateDefaultRadiologist("NU", "D003", "O'Neil", "Patrick", "James"), &changed);
    EXPECT_EQ(changed, 0);
    exec(sql::InsertDefaultRadiologist("NU", "D003", "O'Neil", "Patrick", "James"));
    db->Execute(sql::UpdateDefaultRadiologist("XR", "D002", "Reyes", "Antonio", "Cruz"), &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(rows(sql::DefaultRadiologistRow("NU")), "NU|D003|O'Neil|Patrick|James");
    EXPECT_EQ(rows("SELECT Code FROM RADIOLOGY..tbRadDefaultRadiologist WHERE RevenueID = 'XR'"), "D002");

    exec(sql::UpdateRadiologistTitle("D002", "Head of `Imaging`", "M.D., FPCR"));
    EXPECT_EQ(rows(sql::RadiologistTitle("D002")), "M.D., FPCR|Head of `Imaging`");
    // A doctor who is not a radiologist is neither read nor changed.
    exec(sql::UpdateRadiologistTitle("D004", "Chief", "Ph.D."));
    EXPECT_EQ(rows(sql::RadiologistTitle("D004")), "");
    EXPECT_EQ(rows("SELECT Position FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D004'"),
              "Attending Physician");
}

TEST_F(SectionsProcs, EachConsignmentListHoldsACodeOnce)
{
    EXPECT_EQ(rows(sql::ConsignList() + " ORDER BY ItemCode"),
              "100201|Contrast medium, consigned by supplier;100203|Syringes on consignment");
    // The cath-lab list names its items from the inventory master; a code
    // the master lacks has no name.
    EXPECT_EQ(rows(sql::CathLabConsignList() + " ORDER BY A.Itemcode"),
              "100201|MEDISUPPLY INC.|Contrast medium 50 mL;CL9001|CARDIOLINE TRADING|");
    exec(sql::AddConsignItem("100204", "Films on consignment"));
    exec(sql::AddCathLabConsignItem("100204", "MEDISUPPLY INC.", "2001"));
    EXPECT_EQ(rows(sql::ConsignItem("100204")), "100204|Films on consignment");
    EXPECT_EQ(rows(sql::CathLabConsignItem("100204")), "100204|MEDISUPPLY INC.");
    EXPECT_EQ(rows("SELECT Userid FROM RADIOLOGY..tbInvCathLabConsignList WHERE ItemCode = '100204'"),
              "2001");
    // A second workstation adding the same code is refused by the server.
    EXPECT_NE(refusal(sql::AddConsignItem("100204", "again")), "");
    EXPECT_NE(refusal(sql::AddCathLabConsignItem("100204", "OTHER", "1001")), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbInvConsignList WHERE ItemCode = '100204'"), "1");
}

} // namespace
