// The stand-ins behind the rights editors and the program access settings,
// with the statements those windows send.
#include "procs_fixture.h"

#include <algorithm>

#include "common/rights.h"
#include "setup/statements.h"

namespace {

class RightsProcs : public procstest::DemoProcs {};

TEST_F(RightsProcs, UserRightsAreWrittenOncePerEmployeeAndPutInForce)
{
    namespace sql = setup::sql;
    // The row is switched off first, so isActive True below shows that saving puts it in force
    // again.
    exec("UPDATE RADIOLOGY..tbRadioUserRights SET isActive = 0 WHERE EmployeeID = '2001'");
    exec(sql::SaveUserRights("2001", "|12|3|45", "|XR|CT", "1001"));
    exec(sql::SaveUserRights("7777", "", "", "1001"));
    // A stored list starts with a bar, which falls next to the column separator: 2001, then
    // |12|3|45, then |XR|CT. Empty lists are stored as blanks.
    EXPECT_EQ(rows("SELECT EmployeeID, EmployeeRights, RadioSectionID, isActive, UpdatedBy FROM "
                   "RADIOLOGY..tbRadioUserRights WHERE EmployeeID IN ('2001', '7777') ORDER BY EmployeeID"),
              "2001||12|3|45||XR|CT|True|1001;7777|||True|1001");
    // The work table the log-in reads holds the saved numbers.
    exec("RADIOLOGY..spRadio_GetSavedUserRights '2001'");
    // The saved list is split into one row per number. 12 coming before 3 shows that RightsID
    // sorts as text.
    EXPECT_EQ(rows("SELECT RightsID FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = '2001' "
                   "ORDER BY RightsID"),
              "12;3;45");
    EXPECT_NE(refusal("RADIOLOGY..spRadio_SaveUserRights '2001','|1','|XR'"), QString());
}

TEST_F(RightsProcs, VerificationAccessIsReadOnlyWithAUserRightsRow)
{
    namespace sql = setup::sql;
    exec(sql::SaveVerifyRights("2001", "|2|1", "1001"));
    // A second save replaces the list: |2|1 gives way to |1|3 and the two are not merged.
    exec(sql::SaveVerifyRights("2001", "|1|3", "1001"));
    exec(sql::SaveVerifyRights("7778", "|2", "1001"));
    EXPECT_EQ(rows("SELECT EmployeeId, Access, UpdatedBy FROM RADIOLOGY..tbVerifyRights WHERE EmployeeId IN "
                   "('2001', '7778') ORDER BY EmployeeId"),
              "2001||1|3|1001;7778||2|1001");
    EXPECT_EQ(rows(sql::SavedVerifyAccess("2001")), "2001||1|3");
    // No user-rights row: the verification row is not read.
    EXPECT_EQ(rows(sql::SavedVerifyAccess("7778")), "");
    // A user-rights row without a verification row reads no access.
    EXPECT_EQ(rows(sql::SavedVerifyAccess("9001")), "|");
}

// Mode A ignores the number passed and takes the highest plus one, 5 + 1 = 6. Mode B goes by the
// code, trimmed so that " 2 " finds 2, and adds an entry when the code is new, so 9 leaves a gap
// after 6. A code that isn't a number is refused.
TEST_F(RightsProcs, ProgramAccessEntriesAreAddedUnderTheNextNumberAndUpdatedByCode)
{
    namespace sql = setup::sql;
    EXPECT_EQ(rows(sql::ProgramAccess("")),
              "1|Result Entry|A;2|Charging|A;3|Previous Results|A;4|Film Inventory|A;5|Old Billing Link|I");
    exec(sql::SaveProgramSettings("A", "0", "Doctor's Fees", "A"));
    exec(sql::SaveProgramSettings("B", " 2 ", "Charging (cash)", "I"));
    exec(sql::SaveProgramSettings("B", "9", "Added by its number", "A"));
    EXPECT_EQ(rows(sql::ProgramAccess("")),
              "1|Result Entry|A;2|Charging (cash)|I;3|Previous Results|A;4|Film Inventory|A;5|Old Billing "
              "Link|I;6|Doctor's Fees|A;9|Added by its number|A");
    EXPECT_EQ(rows(sql::ProgramAccess("doc")), "6|Doctor's Fees|A");
    EXPECT_NE(refusal(sql::SaveProgramSettings("B", "(NEW)", "x", "A")), QString());
}

// The rights the editor offers on the demo department are those the
// program knows, by name.
TEST_F(RightsProcs, TheDemoRightsMasterHoldsEveryRightOfTheProgram)
{
    QStringList known;
    for (const common::RightGrant &grant : common::RightsVocabulary())
        known << QString::number(grant.right);
    QStringList offered;
    platform::Recordset rs = db->Execute(setup::sql::RightsMaster());
    QString previous;
    for (; !rs.Eof(); rs.MoveNext()) {
        offered << rs.Text(QStringLiteral("ItemID"));
        EXPECT_LE(previous.compare(rs.Text(QStringLiteral("Description")), Qt::CaseInsensitive), 0);
        previous = rs.Text(QStringLiteral("Description"));
    }
    // Sorted as numbers, since text order would put 12 before 3. The known list is not sorted, so
    // the vocabulary has to keep its rights in ascending number for the two to match.
    std::sort(offered.begin(), offered.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(offered, known);
    EXPECT_EQ(rows("SELECT RadioSectionID FROM RADIOLOGY..tbRadioSection WHERE Status = 'A' ORDER BY "
                   "RadioSectionID"),
              "CT;MM;MR;NU;US;XR");
}

} // namespace
