// The server's side of the windows around result entry: a patient's results
// file with its edit counts, a request's details, and the one withdrawal both
// cancellations share (the text kept in the history, the request pending
// again, all or nothing).
#include "periphery_fixture.h"

#include "platform/database/database.h"

namespace {

class PeripheryProcs : public PeripheryTest {};

} // namespace

TEST_F(PeripheryProcs, TheResultsFileListsThirteenColumnsWithTheEditCountInTheEleventh)
{
    platform::Recordset rs = common::Open("RADIOLOGY..spRadio_ResultFile 'H1','XR',''");
    ASSERT_EQ(rs.RecordCount(), 2); // R3 has no result
    EXPECT_EQ(rs.FieldCount(), 13);
    EXPECT_EQ(rs.Text(0), "R2"); // newest first
    EXPECT_EQ(rs.Text(10), "0");
    rs.MoveNext();
    EXPECT_EQ(rs.Text(0), "R1");
    EXPECT_EQ(rs.Text(10), "2");
    EXPECT_EQ(common::Open("RADIOLOGY..spRadio_ResultFile 'H1','XR','D002'").RecordCount(), 1);
}

TEST_F(PeripheryProcs, ACancelledResultLeavesItsTableKeepsItsTextAndTheRequestIsPendingAgain)
{
    ASSERT_EQ(status("R1"), "V");
    common::Run("Radiology..Radio_DeleteWrongResult 'R1','XR','H1','3001','wrong patient'");
    EXPECT_EQ(status("R1"), "X");
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = 'R1' AND "
               "Interpretation = 'Clear lungs.' AND EditedBy = '3001' AND Reason LIKE '%wrong patient%'"),
        "1");
    common::Run("RADIOLOGY..spRadio_CancelResult 'R2','XR'");
    EXPECT_EQ(status("R2"), "X");
    EXPECT_EQ(counts(), "0/4");
}

TEST_F(PeripheryProcs, AWithdrawalThatCannotBeDoneChangesNothing)
{
    const QString before = counts();
    for (const char *call :
         {"Radiology..Radio_DeleteWrongResult 'R1','XR','H2','3001','x'", // another patient
          "Radiology..Radio_DeleteWrongResult 'R3','XR','H1','3001','x'", // no result
          "RADIOLOGY..spRadio_CancelResult '','XR'", "RADIOLOGY..spRadio_CancelResult 'R9','XR'",
          "RADIOLOGY..spRadio_CancelResult 'R1','ZZ'"}) {
        EXPECT_THROW(common::Run(call), platform::DbError) << call;
        EXPECT_EQ(counts(), before) << call;
    }
    EXPECT_EQ(status("R1"), "V");
}

TEST_F(PeripheryProcs, ARequestsDetailsAndItsKeptTexts)
{
    platform::Recordset rs = common::Open("RADIOLOGY..spRadio_GetRequest 'R1','XR'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text("Description"), "Chest PA");
    EXPECT_EQ(rs.Text("RefNum"), "C901X");
    EXPECT_TRUE(common::Open("RADIOLOGY..spRadio_GetRequest 'R1','CT'").Eof());

    // The verified versions and withdrawn texts; the drafts by themselves.
    rs = common::Open("Radiology..spRadio_ResultHistory 'XR','H1','Verified ','R1'");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_GE(rs.FieldCount(), 18);
    QString entry = rs.Text(1);
    EXPECT_EQ(rs.Text(11), "R1");
    rs = common::Open("Radiology..spRadio_ResultHistory 'XR','H1', 'N','R1','" + entry + "'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text("Interpretation"), "Second text.");

    EXPECT_EQ(common::Open("Radiology..spRadio_ResultHistory 'XR','H1','Draft ','R1'").RecordCount(), 0);
    exec("INSERT INTO RADIOLOGY..tbRadioDraftHistory (ResultTable, RequestNum, HospNum, Interpretation) "
         "VALUES ('tbXRResult', 'R1', 'H1', 'A draft.')");
    rs = common::Open("Radiology..spRadio_ResultHistory 'XR','H1','Draft ','R1'");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_GE(rs.FieldCount(), 18);
    entry = rs.Text(1);
    EXPECT_TRUE(entry.startsWith('D'));
    EXPECT_EQ(common::Open("Radiology..spRadio_ResultHistory 'XR','H1', 'N','R1','" + entry + "'")
                  .Text("Interpretation"),
              "A draft.");
    // Another patient's draft is not shown by its number.
    EXPECT_TRUE(common::Open("Radiology..spRadio_ResultHistory 'XR','H2', 'N','R1','" + entry + "'").Eof());
}
