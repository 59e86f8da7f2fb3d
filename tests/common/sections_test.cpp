// The user's section list and switching the current section.

#include "support/program_fixture.h"
#include "support/statement_recorder.h"

#include "common/sections.h"

using common::Prog;

namespace {

// Seeds employees and revenue sections in the test database, loads them through
// ModFunc::LoadUserSections or StoredProcs::SelectSection, and checks the shared Prog state that
// results. The constructor stores only the employees, so a test adds its sections before it loads
// them. The list is read back from Prog by index and the current section from Prog's Current
// fields. The logged-in user's department decides what is listed, so a test that needs another
// user calls logIn first.
class SectionsTest : public ProgramTest {
protected:
    SectionsTest()
    {
        // Departments decide the lists below: E001 and O'NEIL share 12, E002 has 99. The doubled
        // apostrophe is SQL quoting and stores O'NEIL with one.
        exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, OriginalDepartment) VALUES "
             "('E001', 'CRUZ', '12'), ('E002', 'REYES', '99'), ('O''NEIL', 'ONEIL', '12')");
    }
    void section(const QString &id, int gtype, const QString &form, const QString &dept,
                 const QString &active, const QString &suffix = "X")
    {
        // %1 stands in several places, so one id also makes the names: CT gives "CT section",
        // tbCTRequest, tbCTResult and tbCTHistory. The suffix (%6) comes before active (%5) in the
        // column order.
        exec(QString(
                 "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, DeptNum, SectionName, "
                 "RefNumSuffix, Active, RequestTableName, resultTableName, HistoryTableName) VALUES "
                 "('%1', %2, '%3', '%4', '%1 section', '%6', '%5', 'tb%1Request', 'tb%1Result', "
                 "'tb%1History')")
                 .arg(id)
                 .arg(gtype)
                 .arg(form, dept, active, suffix));
    }
    QStringList listed() const
    {
        QStringList ids;
        // Entries count from 1 and the first empty id ends the list. The bound is tested first, so
        // a full list ends without a read past MaxSections.
        for (int i = 1; i <= common::MaxSections && !Prog.SectionRevenueIDs(i).isEmpty(); ++i)
            ids << Prog.SectionRevenueIDs(i);
        return ids;
    }
};

TEST_F(SectionsTest, LogInListHoldsActiveSectionsOfTheDepartmentAndSwitchingListsAll)
{
    section("XR", 2, "XRAY", "12", "1");
    section("CT", 1, "CTSCAN", "12", "1", "S");
    section("MR", 4, "MRI", "12", "0", "N");
    section("US", 3, "ULTRA", "99", "1", "U");

    // With true, only active sections of the user's department are loaded: MR drops out as
    // inactive, US because it belongs to department 99.
    ModFunc::LoadUserSections(true);
    QStringList ids = listed();
    // The query has no ORDER BY, so both sides are compared sorted.
    ids.sort();
    EXPECT_EQ(ids, QStringList({"CT", "XR"}));

    // Selecting reloads the list without the active filter: MR now appears, while US of department
    // 99 still does not.
    StoredProcs::SelectSection("CT");
    ids = listed();
    ids.sort();
    EXPECT_EQ(ids, QStringList({"CT", "MR", "XR"}));
    // The index is read, not written as a number, because CT's place in the unsorted list is not
    // fixed.
    const int i = Prog.CurrentSectionIndex;
    EXPECT_EQ(Prog.SectionRevenueIDs(i), "CT");
    EXPECT_EQ(Prog.CurrentRevenueID, "CT");
    EXPECT_EQ(Prog.CurrentSectionID, "CT");
    EXPECT_EQ(Prog.CurrentGtype, "1");
    EXPECT_EQ(Prog.CurrentSectionForm, "CTSCAN");
    EXPECT_EQ(Prog.CurrentSectionName, "CT section");
    EXPECT_EQ(Prog.CurrentRefNumSuffix, "S");
    EXPECT_EQ(Prog.CurrentRequestTable, "tbCTRequest");
    EXPECT_EQ(Prog.CurrentResultTable, "tbCTResult");
    EXPECT_EQ(Prog.CurrentHistoryTable, "tbCTHistory");
}

TEST_F(SectionsTest, UserWithoutSectionsGetsTheFirstSectionAsDefaultDepartment)
{
    section("MR", 4, "MRI", "12", "0");
    logIn("E002"); // department 99 has no section

    ModFunc::LoadUserSections(true);
    EXPECT_EQ(listed(), QStringList({"MR"})); // even though inactive
    EXPECT_EQ(Prog.SectionNames(1), "MR section - [Default Department]");
    // No section has group 7 (MR has 4), yet the index given is 1, the default entry.
    EXPECT_EQ(ModFunc::GetUserSectionIndex("7", true), 1);

    // Without any section there is nothing to fall back on, and the reload must also clear the MR
    // entry left from before.
    exec("DELETE FROM RADIOLOGY..tbRadiologyRevenues");
    ModFunc::LoadUserSections(true);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(SectionsTest, InactiveCodeWithoutSupplyMappingLeavesCurrentSection)
{
    section("XR", 2, "XRAY", "12", "1");
    section("MR", 4, "MRI", "12", "0");
    // A current section is needed first, so that the refused switch has something to leave in
    // place.
    StoredProcs::SelectSection("XR");
    ASSERT_EQ(Prog.CurrentRevenueID, "XR");

    // Set before the call, because the message comes up while SelectSection runs.
    dialogs.Answer("There is no assigned DepartmentCode for revenue 'MR' at build.");
    StoredProcs::SelectSection("MR");
    EXPECT_EQ(Prog.CurrentRevenueID, "XR");
    EXPECT_EQ(Prog.CurrentSectionIndex, 1);
}

TEST_F(SectionsTest, SupplyRevenueCodeSwitchesToItsDepartmentsSection)
{
    section("XR", 2, "XRAY", "12", "1");
    section("CT", 1, "CTSCAN", "12", "1");
    // CX is no section itself; its DepartmentCode names the section CT. CY has a row too, but with
    // a blank department.
    exec("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, DepartmentCode, risactive, RecordStatus) "
         "VALUES ('CX', 'CT', '1', 'A'), ('CY', '', '1', 'A')");
    StoredProcs::SelectSection("XR");

    StoredProcs::SelectSection("CX");
    EXPECT_EQ(Prog.CurrentRevenueID, "CT");

    StoredProcs::SelectSection("CY"); // blank department: silently no switch
    EXPECT_EQ(Prog.CurrentRevenueID, "CT");
}

// Both sections have group 2, and the current section ends up as the last of that group in the
// list, even though XR was asked for by its id. The index looked up for group 2 is likewise 2, not
// 1.
TEST_F(SectionsTest, TwoSectionsOfOneGroupSelectTheLaterInTheList)
{
    section("XR", 2, "XRAY", "12", "1");
    section("XS", 2, "XRAY", "12", "1");
    StoredProcs::SelectSection("XR");
    const QStringList ids = listed();
    EXPECT_EQ(Prog.CurrentRevenueID, ids.last());
    EXPECT_EQ(ModFunc::GetUserSectionIndex("2", true), 2);
}

TEST_F(SectionsTest, NullColumnsAreEmptyAndTheListStopsAtTwenty)
{
    // Makes S00 to S20 with groups 100 to 120: 21 rows, one more than the list holds.
    for (int i = 0; i < 21; ++i)
        section(QString("S%1").arg(i, 2, 10, QChar('0')), 100 + i, "OTHER", "12", "1");
    // Without a WHERE the NULLs reach all 21 rows, so it does not matter which twenty are kept.
    exec("UPDATE RADIOLOGY..tbRadiologyRevenues SET RefNumSuffix = NULL, HistoryTableName = NULL");
    ModFunc::LoadUserSections(true);
    EXPECT_EQ(listed().size(), 20);
    EXPECT_EQ(Prog.SectionRevenueIDs(21), ""); // past the list: an empty entry
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(Prog.SectionAt(i).RefNumSuffix, "");
        EXPECT_EQ(Prog.SectionAt(i).HistoryTable, "");
        // Form was not set to NULL, so its text proves the entry was loaded; an unfilled entry
        // would pass the two checks above as well.
        EXPECT_FALSE(Prog.SectionAt(i).Form.isEmpty());
    }
}

TEST_F(SectionsTest, EmployeeCodeWithApostropheIsQuoted)
{
    section("XR", 2, "XRAY", "12", "1");
    logIn("O'NEIL");
    // Created after the section insert and the log-in, so that only the statements of the three
    // calls below are compared.
    StatementRecorder sent(*db);
    ModFunc::LoadUserSections(true);
    EXPECT_EQ(listed(), QStringList({"XR"}));
    EXPECT_EQ(ModFunc::GetRevenuetype("X'R", true), 0);
    // The list and the index read the same rows, each in its own wording.
    EXPECT_EQ(ModFunc::GetUserSectionIndex("2", false), 1);
    // The texts must match to the letter, double spaces and case included. Each apostrophe arrives
    // doubled, and the index lookup called with false has no Active condition.
    EXPECT_EQ(
        sent.texts,
        QStringList({"Select DISTINCT a.* From Radiology..tbRadiologyRevenues a  left outer join "
                     "Password..tbPasswordMain b  on a.DeptNum = b.OriginalDepartment  Where Active = '1' "
                     "and b.EmployeeID = 'O''NEIL'",
                     "Select Distinct * From Radiology..tbRadiologyRevenues  Where Active = '1' and "
                     "revenueid = 'X''R'",
                     "Select Distinct a.* From Radiology..tbRadiologyRevenues a  left outer join "
                     "Password..tbPasswordMain b  on a.DeptNum = b.OriginalDepartment  Where "
                     "b.EmployeeID = 'O''NEIL'"}));
}

} // namespace
