// The film loan and folder number procedures with the statements the
// borrowing window and the file numbers inquiry send, on the demo
// department: a request lent and brought back, a folder lent as one loan,
// the loans refused, and the numbers listed in each display.
#include "procs_fixture.h"

#include "masters/statements.h"

using procstest::allText;

namespace {

// Sends the loan and folder number statements of masters::sql and checks them through the
// procedures and through tbRadioFilmLoans itself. The tests lean on the demo's loans: 9000007 is
// out to a borrower, while 9000006 has been out and come back. A request can be lent only while
// its films are in, so the folder test returns 9000007 before it lends the whole folder. Refusals
// arrive as platform::DbError.
class FilmLoanProcs : public procstest::DemoProcs {
protected:
    // The X-ray requests of the patient of request 9000007, oldest last.
    QString folderOf9000007()
    {
        // The requests come back joined by semicolons, newest first, with the request number
        // settling equal dates. ISNULL keeps requests whose swfin is null, which a plain
        // comparison with 'C' would drop.
        return rows(
            "SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = 'XR' AND "
            "ISNULL(swfin, '') <> 'C' AND HospNum = (SELECT HospNum FROM RADIOLOGY..tbRadiologyRequests "
            "WHERE RequestNum = '9000007') ORDER BY TransDate DESC, RequestNum");
    }
};

TEST_F(FilmLoanProcs, ALoanIsReadBackUntilItsFilmsReturn)
{
    namespace sql = masters::sql;
    EXPECT_EQ(rows(sql::LoadBorrowedFilm("XR", "9000007")).section('|', 0, 1), "Dr. Patrick O`Neil|2W");
    EXPECT_EQ(rows(sql::LoadBorrowedFilm("XR", "9000006")), ""); // returned
    EXPECT_EQ(rows(sql::LoadBorrowedFilm("CT", "9000007")), ""); // another section's
    // The folder's exams: request, patient, exam, date, where the films
    // are, and the mark of the request asked about.
    platform::Recordset exams = db->Execute(sql::ExamsPerFolder("9000007", "XR"));
    // The callers read these six columns by position: 0 is the request, 4 says where the films
    // are, and 5 is the mark.
    EXPECT_EQ(exams.FieldCount(), 6);
    QStringList marked;
    for (; !exams.Eof(); exams.MoveNext())
        if (exams.Text(5) == "Y") marked << exams.Text(0) + " " + exams.Text(4);
    // Collecting every marked row, rather than looking for one, also proves that no other request
    // of the folder carries the mark.
    EXPECT_EQ(marked, QStringList({"9000007 ON LOAN"}));

    db->Execute(sql::SaveReturnedFilm("XR", "9000007", "Dr. Patrick O`Neil", "2001", "D003"));
    EXPECT_EQ(rows(sql::LoadBorrowedFilm("XR", "9000007")), "");
    // The last argument, D003, is stored as the returner, and 2001 as the employee who entered the
    // return.
    EXPECT_EQ(rows("SELECT ReturnerCode, ReturnEncoder FROM RADIOLOGY..tbRadioFilmLoans WHERE RequestNum = "
                   "'9000007' AND ReturnedDate IS NOT NULL"),
              "D003|2001");
    // Films not out cannot come back.
    EXPECT_THROW(db->Execute(sql::SaveReturnedFilm("XR", "9000007", "X", "2001", "")), platform::DbError);
}

TEST_F(FilmLoanProcs, AFolderGoesOutAsOneLoanAndComesBackTogether)
{
    namespace sql = masters::sql;
    const QStringList folder = folderOf9000007().split(';');
    // One request still out would have the whole folder refused, as the next test shows, so the
    // demo's loan is closed first.
    db->Execute(sql::SaveReturnedFilm("XR", "9000007", "", "2001", ""));
    // The loan is sent for the oldest request, with the whole folder joined by bars as the last
    // argument. The "1" before it marks a folder loan and is what ByFolder stores.
    db->Execute(
        sql::SaveBorrowedFilm("XR", folder.last(), "Nurse Cruz", "ICU", "2001", "", "1", folder.join('|')));
    // A folder loan is kept as one row for each request, so the open rows must equal the folder's
    // size.
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmLoans WHERE ReturnedDate IS NULL AND ByFolder = "
             "'1' AND BorrowedBy = 'Nurse Cruz'"),
        QString::number(folder.size()));
    // The loan was filed on the last request but is looked up and returned through the first, so
    // any request of the folder must lead to the whole loan.
    EXPECT_EQ(rows(sql::LoadBorrowedFilm("XR", folder.first())).section('|', 0, 1), "Nurse Cruz|ICU");
    db->Execute(sql::SaveReturnedFilm("XR", folder.first(), "Nurse Cruz", "2001", ""));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmLoans WHERE ReturnedDate IS NULL AND "
                   "BorrowedBy = 'Nurse Cruz'"),
              "0");
}

TEST_F(FilmLoanProcs, LoansThatCannotBeFiledAreRefusedWhole)
{
    namespace sql = masters::sql;
    const QString before = rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmLoans");
    struct Case {
        const char *name;
        QString statement;
    };
    // In the folder case 9000006 is free and only 9000007 is out, yet neither may be lent. The
    // unchanged row count after the loop shows that no part of the folder was filed.
    const Case cases[] = {
        {"no request", sql::SaveBorrowedFilm("XR", "", "A", "B", "2001", "", "0", "")},
        {"films already out", sql::SaveBorrowedFilm("XR", "9000007", "A", "B", "2001", "", "0", "")},
        {"another section's request", sql::SaveBorrowedFilm("CT", "9000006", "A", "B", "2001", "", "0", "")},
        {"a folder with one request out",
         sql::SaveBorrowedFilm("XR", "9000006", "A", "B", "2001", "", "1", "9000006|9000007")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each statement gets its own transaction, which ends with the pass, so one refusal cannot
        // affect the next case.
        platform::Transaction t(*db);
        EXPECT_THROW(db->Execute(c.statement), platform::DbError);
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmLoans"), before);
}

TEST_F(FilmLoanProcs, FolderNumbersAreListedInFourDisplays)
{
    namespace sql = masters::sql;
    EXPECT_EQ(rows(sql::LastFileNum("XR")),
              rows("SELECT FileNoPrefix + FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'"));
    // A section without a file number must give an empty text, not its prefix alone.
    db->Execute("UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = NULL WHERE Department = 'MR'");
    EXPECT_EQ(rows(sql::LastFileNum("MR")), "");
    // The folder list is asked for by the section's Gtype, while LastFileNum takes the section
    // code itself.
    const QString group = rows("SELECT Gtype FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'XR'");
    EXPECT_EQ(rows(sql::ListFileNum(group, "2", "RF-")).section(';', 0, 1).section('|', 0, 0), "RF-0001");
    platform::Recordset byNumber = db->Execute(sql::ListFileNum(group, "1", "RF-"));
    EXPECT_EQ(byNumber.FieldCount(), 3);
    EXPECT_EQ(byNumber.Text(0), "RF-0001");
    // In display 1 the second column is the patient's HospNum. It leads to the last name that
    // display 3 is searched by, which must find the same folder again.
    const QString owner = byNumber.Text(1);
    const QString last = rows("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = '" + owner + "'");
    EXPECT_TRUE(rows(sql::ListFileNum(group, "3", last)).contains("RF-0001|" + owner + "|"));
    EXPECT_FALSE(rows(sql::ListFileNum(group, "0", "")).isEmpty());
    // The displays run from 0 to 3, and another number is an error rather than an empty list.
    EXPECT_THROW(db->Execute(sql::ListFileNum(group, "7", "")), platform::DbError);
}

} // namespace
