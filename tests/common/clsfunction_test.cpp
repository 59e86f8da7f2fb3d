// Audit remarks, remark rows, the request hold and the previous-patient search.

#include "support/program_fixture.h"

#include "common/clsfunction.h"

using common::Prog;

namespace {

// Each test gets its own fn, since gtest builds a new fixture for every TEST_F, so patient fields
// filled by one search do not leak into another test.
class FunctionTest : public ProgramTest {
protected:
    // Looks the row up by its logsequence, so a test can check the row that should change as well
    // as its neighbours that should not.
    QString remarksOf(int sequence)
    {
        return db
            ->Execute(QString("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence = %1")
                          .arg(sequence))
            .Text(0);
    }
    clsFunction fn;
};

TEST_F(FunctionTest, RemarksAppendToTheOpenLogInRow)
{
    // Only row 2 is both E001's and without a LogOutDate; row 1 is closed and row 3 belongs to
    // someone else.
    exec("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, Remarks, LogOutDate) VALUES "
         "(1, 'E001', 'old; ', '2026-12-01'), (2, 'E001', NULL, NULL), (3, 'E002', 'x; ', NULL)");
    fn.Update_LogFile("E001", "Open frmInPatient Form; ");
    EXPECT_EQ(remarksOf(2), "Open frmInPatient Form; "); // Null remarks: the remark alone
    // The apostrophe has to reach the table as typed, and the text is added behind the first
    // remark instead of replacing it.
    fn.Update_LogFile("E001", "Click Save for O'Neil; ");
    EXPECT_EQ(remarksOf(2), "Open frmInPatient Form; Click Save for O'Neil; ");
    EXPECT_EQ(remarksOf(1), "old; ");
    EXPECT_EQ(remarksOf(3), "x; ");

    fn.Update_LogFile("E009", "Open frmMain Form; "); // no open row: nothing written, nothing raised
    // Closed last, because remarksOf reads through the same connection.
    db->Close();
    fn.Update_LogFile("E001", "Click Print; "); // a broken connection never interrupts, nor asks
}

TEST_F(FunctionTest, RemarkRowsCarrySixValuesAndAnEmptySeventh)
{
    // By position the seventh argument would land in Remark6, yet that column is stored empty.
    common::FunctionLib().NewLog_Update_LogFile("E001", "NR-77", "", "", "", "", "ignored");
    platform::Recordset rs =
        db->Execute("SELECT EmployeeID, Remark1, Remark6 FROM RADIOLOGY..tbRadioLogRemarks");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text("EmployeeID"), "E001");
    EXPECT_EQ(rs.Text("Remark1"), "NR-77");
    EXPECT_EQ(rs.Text("Remark6"), "");
}

TEST_F(FunctionTest, RequestHoldMarksOnlyTheLoggedInUsersCode)
{
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, RequestTableName) VALUES "
         "('CT', 1, 'tbCTRequest'), ('XR', 2, 'tbXRRequest')");
    exec("INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, HospNum) VALUES ('R1', 'H1')");
    Prog.CurrentRevenueID = "XR"; // the request's own section table is used
    Prog.CurrentEmployeeCode = "E001";

    EXPECT_EQ(fn.isRequestOngoing("R1", "H1", "CT", "E001"), "N");
    // A variable, not a literal, because the call below may blank the caller's tag.
    QString tag = "E001";
    fn.UpdateRequestAsOngoingResult("R1", "H1", "CT", tag);
    EXPECT_EQ(fn.isRequestOngoing("R1", "H1", "CT", "E001"), "E001");
    EXPECT_EQ(fn.isRequestOngoing("R1", "H1", "CT", "E002"), "N"); // another user's mark reads as free

    tag = "E002"; // not the logged-in user: clears the mark
    fn.UpdateRequestAsOngoingResult("R1", "H1", "CT", tag);
    EXPECT_EQ(tag, "");
    EXPECT_EQ(db->Execute("SELECT isResultOngoing FROM RADIOLOGY..tbCTRequest").Value(0).toString(), "");
    // ZZ has no row in tbRadiologyRevenues, so no request table is known for it; the answer is
    // then "N", not an error.
    EXPECT_EQ(fn.isRequestOngoing("R1", "H1", "ZZ", "E001"), "N");
}

TEST_F(FunctionTest, PreviousPatientSearchFallsBackToThePickList)
{
    db->embeddedServer()->procedures().addProcedure(
        "Radiology.dbo.Radio_SearchPreviousPatient",
        [](server::ProcedureContext &ctx, const QVariantList &args) {
            const QString search = args.value(3).toString();
            ctx.returnResult(ctx.queryOne(QString("SELECT 'H1' AS HospNum, 'A1' AS AccountNum, '100' AS "
                                                  "IdNum, 'R1' AS RoomID, 'CRUZ, ANA' AS "
                                                  "FullName, 'CRUZ' AS LastName, 'ANA' AS FirstName, '' AS "
                                                  "MiddleName, 'D1' AS RequestDoctor, "
                                                  "'30' AS Age WHERE %1 = '100'")
                                              .arg(platform::SqlLiteral(search))));
        });
    QString search = "cruz";
    clsFunction::SetPreviousPatientPicker([](const QString &, int option, const QString &) {
        EXPECT_EQ(option, 1);
        return QStringLiteral("100");
    });
    EXPECT_TRUE(fn.GetPatient("IPD", search));
    EXPECT_EQ(search, "100");
    EXPECT_EQ(fn.FullName, "CRUZ, ANA");
    EXPECT_EQ(fn.Age, "30");
    EXPECT_EQ(fn.SRoomClass(), "");

    // An empty pick ends the search with False, and the fields of the patient found before stay
    // filled.
    clsFunction::SetPreviousPatientPicker([](const QString &, int, const QString &) { return QString(); });
    search = "nobody";
    EXPECT_FALSE(fn.GetPatient("IPD", search));
    EXPECT_EQ(fn.FullName, "CRUZ, ANA"); // unchanged
    // The picker is set on the class, not on fn, so it would otherwise outlast this test.
    clsFunction::SetPreviousPatientPicker({});
}

} // namespace
