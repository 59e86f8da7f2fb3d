// Lending films as the film room does: a request's films out to a doctor
// and back, a patient's whole folder out and back, what the loan reports
// then list, and the saves that are refused with nothing stored.
#include "loan_fixture.h"

#include "masters/frmborrow.h"
#include "masters/loan_rules.h"

#include "app/hooks.h"
#include "components/logindialog.h"
#include "lookups/frmsearchrequest.h"
#include "platform/forms/keys.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "reports/frmborrowreport.h"
#include "reports/frmreport.h"
#include "support/report_text.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// Lists every loan of the section with its state.
const char *loanReport = R"(parameter Section text
parameter Sort text
parameter Again text
table tbRadioFilmLoans RADIOLOGY.dbo.tbRadioFilmLoans
query
  SELECT RequestNum, BorrowedBy, Location, CASE WHEN ReturnedDate IS NULL THEN 'OUT' ELSE 'BACK' END AS State
  FROM {tbRadioFilmLoans} WHERE RevenueID = {?Section} ORDER BY RequestNum
end
section details height=6
  field w=150 = {RequestNum} & " " & {BorrowedBy} & " " & {Location} & " " & {State}
)";

// The patient is looked up rather than named, so expected texts are built from folderOwner and
// folder. The tests count on this patient having no loan at the start, since loans() reads by
// patient alone.
class BorrowTest : public FilmWindowTest {
protected:
    // The NOT EXISTS looks for loans by patient as well as by request, so one earlier loan of any
    // exam rules the patient out. If nobody qualifies, the split of an empty text still gives one
    // empty entry, which is why the tests check for three entries before they index the list.
    BorrowTest()
    {
        // A patient of the X-ray section with three exams or more, none lent.
        folderOwner =
            scalar("SELECT HospNum FROM RADIOLOGY..tbRadiologyRequests r WHERE RevenueID = 'XR' AND "
                   "ISNULL(swfin, '') <> 'C' AND NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioFilmLoans l "
                   "WHERE l.HospNum = r.HospNum OR l.RequestNum = r.RequestNum) GROUP BY HospNum "
                   "HAVING COUNT(*) >= 3 ORDER BY HospNum");
        // The order matters: newest first, ties by request number, is the order the window's grid
        // is expected to show, so folder.at(1) stands in grid row 2.
        folder = rowsOf("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = 'XR' AND "
                        "ISNULL(swfin, '') <> 'C' AND HospNum = '" +
                        folderOwner + "' ORDER BY TransDate DESC, RequestNum")
                     .split(';');
    }
    frmBorrow &open(const QString &request)
    {
        // The request goes to the default instance before the window opens, because the opening
        // settles which exams are shown and whether the window lends or takes back.
        frmBorrow::Default().SetRequestNum(request);
        return ui::Open<frmBorrow>();
    }
    QString loans()
    {
        // Fields are joined by a bar and loans by a semicolon. A film still out ends in "OUT|", as
        // its missing returner is read as empty text. Reading by patient also shows a loan wrongly
        // stored for another exam of the folder.
        return rowsOf("SELECT RequestNum, ByFolder, BorrowerCode, BorrowedBy, Location, BorrowEncoder, "
                      "CASE WHEN ReturnedDate IS NULL THEN 'OUT' ELSE 'BACK' END, ISNULL(ReturnedBy, '') "
                      "FROM RADIOLOGY..tbRadioFilmLoans WHERE HospNum = '" +
                      folderOwner + "' ORDER BY RequestNum");
    }
    QStringList marks(frmBorrow &w)
    {
        // Joins the two signs of a marked row: the text in column 6 and the picture in column 0. A
        // row with both gives "Y*" and one with neither gives "", so a row where they disagree
        // shows as "Y" or "*" and fails the comparison.
        QStringList out;
        for (int r = 1; r < w.grdExams->Rows(); ++r)
            out << w.grdExams->TextMatrix(r, 6) + (w.grdExams->CellPicture(r, 0).isNull() ? "" : "*");
        return out;
    }
    // The loan report's text, as the borrowed films report shows it.
    QString loanReportText()
    {
        // The folder and the report in it are deleted when this method returns, so the report has
        // to be viewed and its text copied out within the call.
        QTemporaryDir program;
        QDir(program.path()).mkpath("Reports/customised");
        platform::SetProgramFolder(program.path());
        QFile f(program.filePath("Reports/BorrowedFilms.rpt"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(loanReport);
        // Closing writes out what is still buffered, so the report is read whole.
        f.close();
        app::InstallProgramHooks();
        QString text;
        // Set up before View is clicked, since that click brings up the report window. The text is
        // taken before the window is closed and is held in a local that outlives it.
        dialogs.OnShow<reports::frmReport>([&](reports::frmReport &w) {
            text = reporttext::ReportText(*w.crvReport->reportSource());
            ui::Click(w.cmdClose);
        });
        reports::frmBorrowReport &options = ui::Open<reports::frmBorrowReport>();
        ui::Click(options.cmdView);
        ui::Click(options.cmdClose);
        return text;
    }

    QString folderOwner;
    // Request numbers of the patient's exams that are not marked 'C', newest first.
    QStringList folder;
};

// Opens the same request twice with nothing but the stored loan changed in between: the first
// opening must lend and the second must take back.
TEST_F(BorrowTest, ARequestsFilmsGoOutToADoctorAndComeBack)
{
    ASSERT_GE(folder.size(), 3);
    // The second exam, not the first, so that a window which simply marked its top row would fail.
    const QString request = folder.at(1);
    const QString idNum =
        scalar("SELECT IdNum FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '" + request + "'");
    frmBorrow &w = open(request);
    EXPECT_EQ(w.Caption(), "Borrowed Films");
    EXPECT_FALSE(w.ReturnMode());
    EXPECT_TRUE(w.fraBorrow->Enabled());
    EXPECT_FALSE(w.fraReturn->Enabled());
    EXPECT_EQ(w.txtRequestNum->Text(), request);
    EXPECT_EQ(w.txtIDNum->Text(), idNum);
    EXPECT_EQ(w.lblFileNum->Caption(), "XRAY Num.");
    EXPECT_FALSE(w.txtName->Text().isEmpty());
    EXPECT_EQ(w.txtBorrowedDate->Text(), QDate::currentDate().toString("MM/dd/yyyy"));
    // The folder's exams, the request itself marked by the server.
    ASSERT_EQ(w.grdExams->Rows(), folder.size() + 1);
    EXPECT_EQ(w.grdExams->TextMatrix(2, 1), request);
    EXPECT_EQ(w.grdExams->TextMatrix(2, 6), "Y");

    ui::Type(w.txtBorrowerCode, "D001");
    ui::Click(w.cmdSearchA);
    EXPECT_EQ(w.txtBorrowerCode->Text(), "D001");
    EXPECT_TRUE(w.txtBorrowedBy->Text().startsWith("DR. ")) << w.txtBorrowedBy->Text().toStdString();
    // Taken from the window, so the stored name is compared with what the code search filled in
    // and not with a fixed name.
    const QString borrower = w.txtBorrowedBy->Text();
    ui::Type(w.txtLocation, "2W");
    // The answer is queued before the click, because the message comes up while the save is still
    // running.
    dialogs.Answer("SAVING BORROWED FILM COMPLETED.");
    ui::Click(w.cmdSave);
    EXPECT_FALSE(w.IsLoaded());
    // ByFolder is 0 for a single request, 2001 is the clerk logged in, and the empty last field
    // says nobody has returned the films.
    EXPECT_EQ(loans(), request + "|0|D001|" + borrower + "|2W|2001|OUT|");
    EXPECT_EQ(
        rowsOf("SELECT Module, Activity FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE BORROWED%'"),
        "XRAY|SAVE BORROWED FILM; IDNUM:" + idNum);
    EXPECT_TRUE(remarks().contains("Open Borrowed Films; Click Save; Exit Borrowed Films; "));

    // Opened again: the films are out, so it takes them back.
    frmBorrow &back = open(request);
    EXPECT_TRUE(back.ReturnMode());
    EXPECT_FALSE(back.fraBorrow->Enabled());
    EXPECT_TRUE(back.fraReturn->Enabled());
    EXPECT_EQ(back.txtBorrowedBy->Text(), borrower);
    EXPECT_EQ(back.txtLocation->Text(), "2W");
    EXPECT_EQ(back.txtBorrowedDate->Text(), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_EQ(back.txtReturnDate->Text(), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_EQ(back.chkAll->Value(), 0);
    // A different doctor brings the films back, so a mix-up of borrower and returner would show in
    // the stored row.
    ui::Type(back.txtReturnedByCode, "D002");
    ui::Press(back.txtReturnedByCode, platform::vbKeyReturn);
    const QString returner = back.txtReturnedBy->Text();
    EXPECT_TRUE(returner.startsWith("DR. "));
    dialogs.Answer("SAVING RETURNED FILM COMPLETED.");
    ui::Click(back.cmdSave);
    // The return completes the same loan row: the borrower's fields stay as they were, and no
    // second row appears.
    EXPECT_EQ(loans(), request + "|0|D001|" + borrower + "|2W|2001|BACK|" + returner);
    EXPECT_EQ(scalar("SELECT ReturnerCode || '|' || ReturnEncoder FROM RADIOLOGY..tbRadioFilmLoans WHERE "
                     "RequestNum = '" +
                     request + "'"),
              "D002|2001");
}

// Follows one folder loan through marking, saving, the report and the return. The folder must
// travel as one statement, yet leave one loan row for each exam.
TEST_F(BorrowTest, AWholeFolderGoesOutAndComesBackTogether)
{
    ASSERT_GE(folder.size(), 3);
    frmBorrow &w = open(folder.at(0));
    ui::Click(w.chkAll);
    EXPECT_EQ(marks(w), QStringList(folder.size(), "Y*"));
    // A click on an unmarked row leaves it alone marked; on a marked one
    // it unmarks it.
    ui::Click(w.chkAll);
    EXPECT_EQ(marks(w), QStringList(folder.size(), ""));
    // Grid row 2 is entry 1 of the list, as the grid counts its heading as row 0.
    ui::ClickCell(w.grdExams, 2, 3);
    QStringList one(folder.size(), "");
    one[1] = "Y*";
    EXPECT_EQ(marks(w), one);
    ui::ClickCell(w.grdExams, 2, 3);
    EXPECT_EQ(marks(w), QStringList(folder.size(), ""));
    ui::Click(w.chkAll);

    // The name is typed without a code, so the code is expected empty below. Its apostrophe is
    // expected as a backtick in the statement and in the table.
    ui::Type(w.txtBorrowedBy, "Nurse O'Hara");
    ui::Type(w.txtLocation, "ICU");
    dialogs.Answer("SAVING BORROWED FILM COMPLETED.");
    ui::Click(w.cmdSave);
    // The last marked request is named; the list holds every one in order.
    const QStringList saves = sentWith("spRadio_SaveBorrowedFilm1");
    ASSERT_EQ(saves.size(), 1);
    // For a folder of A, B and C the statement ends in 'C','Nurse
    // O`Hara','ICU','2001','','1','A|B|C': the last request, the borrower, the place, the clerk,
    // no code, the folder flag and the full list.
    EXPECT_TRUE(saves[0].endsWith("'" + folder.last() + "','Nurse O`Hara','ICU','2001','','1','" +
                                  folder.join('|') + "'"))
        << saves[0].toStdString();
    QStringList out;
    QStringList sorted = folder;
    // loans() orders by request number while folder runs by date, so the expected rows are sorted
    // first.
    sorted.sort();
    for (const QString &r : sorted)
        out << r + "|1||Nurse O`Hara|ICU|2001|OUT|";
    EXPECT_EQ(loans(), out.join(';'));
    // The borrowed films report lists them.
    const QString listed = loanReportText();
    // The report may show the name with either form of the apostrophe; the request, place and
    // state must match exactly.
    for (const QString &r : folder)
        EXPECT_TRUE(listed.contains(r + " Nurse O'Hara ICU OUT") ||
                    listed.contains(r + " Nurse O`Hara ICU OUT"))
            << listed.toStdString();

    // Any exam of the folder opens the folder loan for its return.
    frmBorrow &back = open(folder.at(2));
    EXPECT_TRUE(back.ReturnMode());
    // The box comes up ticked because the loan was stored as a folder loan, so the return covers
    // every exam without another click.
    EXPECT_EQ(back.chkAll->Value(), 1);
    EXPECT_EQ(marks(back), QStringList(folder.size(), "Y*"));
    back.txtReturnedBy->SetText("Nurse Cruz");
    dialogs.Answer("SAVING RETURNED FILM COMPLETED.");
    ui::Click(back.cmdSave);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmLoans WHERE HospNum = '" + folderOwner +
                     "' AND ReturnedDate IS NOT NULL AND ReturnedBy = 'Nurse Cruz'"),
              QString::number(folder.size()));
}

// Two refusals, one for want of a request and one because the films are already out. Neither may
// add a loan or a line to the user log.
TEST_F(BorrowTest, SavesThatCannotBeFiledAreRefusedAndStoreNothing)
{
    ASSERT_GE(folder.size(), 3);
    // A request neither found nor picked: the window opens empty and lends
    // nothing.
    dialogs.OnShow<frmSearchRequest>([](frmSearchRequest &list) { ui::Click(list.cmdClose); });
    frmBorrow &w = open("NO-SUCH-REQUEST");
    EXPECT_EQ(w.txtRequestNum->Text(), "");
    // A borrower is filled in so that the missing request is the one thing left to refuse.
    w.txtBorrowedBy->SetText("DR. NOBODY");
    dialogs.Answer("No request is shown");
    ui::Click(w.cmdSave);
    EXPECT_TRUE(w.IsLoaded());
    ui::Click(w.cmdClose);

    // Films another workstation lent meanwhile are not lent twice.
    frmBorrow &again = open(folder.at(0));
    // Run after the window has opened, so the window still takes the films to be in and the
    // refusal has to come at the save.
    exec("RADIOLOGY..spRadio_SaveBorrowedFilm1 'XR','0','" + folder.at(0) +
         "','DR. FIRST','3E','2001','','0',''");
    again.txtBorrowedBy->SetText("DR. SECOND");
    dialogs.Answer("already out on loan");
    ui::Click(again.cmdSave);
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(again.IsLoaded());
    // A second loan would be joined on with a semicolon, so the single name proves that DR. SECOND
    // was not stored.
    EXPECT_EQ(
        rowsOf("SELECT BorrowedBy FROM RADIOLOGY..tbRadioFilmLoans WHERE HospNum = '" + folderOwner + "'"),
        "DR. FIRST");
    EXPECT_EQ(sentWith("SAVE BORROWED FILM").size(), 0);
}

// The same window is saved twice, first with the log-in cancelled and then with it passed, so a
// refusal must leave the entry ready for another try.
TEST_F(BorrowTest, TheAdministratorGateDecidesWhoLendsTheFilms)
{
    ASSERT_GE(folder.size(), 3);
    // The fixture turns the gate off; this test turns it on again.
    common::Prog.SetupLoginID = true;
    using KESTRA_User::frmUserLogin;
    frmBorrow &w = open(folder.at(0));
    w.txtBorrowedBy->SetText("DR. GATE");
    // Refused: nothing lent, the window stays.
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) { ui::Click(login.cmdCancel); });
    dialogs.Answer("Access denied!");
    ui::Click(w.cmdSave);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_EQ(loans(), "");
    // The administrator lets it through and is the one recorded.
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &login) {
        ui::Type(login.txtEmployeeCode, "1001");
        ui::Type(login.txtPassword, "admin");
        ui::Click(login.cmdOK);
    });
    dialogs.Answer("SAVING BORROWED FILM COMPLETED.");
    ui::Click(w.cmdSave);
    // The encoder is 1001, who passed the gate, and not the clerk 2001 whose session it is. Code
    // and location were left blank, hence the empty fields.
    EXPECT_EQ(loans(), folder.at(0) + "|0||DR. GATE||1001|OUT|");
    EXPECT_EQ(rowsOf("SELECT EmployeeID FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE BORROWED%'"),
              "1001");
}

TEST(LoanRequests, TheFolderBoxAndTheMarksNameTheRequestsLent)
{
    // R3's mark has blanks around it and must still count as a mark.
    const std::vector<masters::FolderRow> rows = {{"R1", "Y"}, {"R2", ""}, {"R3", " Y "}, {"R4", "Y"}};
    struct Case {
        const char *name;
        bool byFolder;
        std::vector<masters::FolderRow> rows;
        const char *request, *list;
    };
    // With the box ticked, the marks on R1, R3 and R4 give R4 as the request and "R1|R3|R4" as the
    // list. With no marks, or with the box clear, the window's own request stands and the list is
    // empty.
    const Case cases[] = {
        {"three marked: the last named, all listed", true, rows, "R4", "R1|R3|R4"},
        {"none marked: the window's request", true, {{"R1", ""}, {"R2", ""}}, "R0", ""},
        {"box clear: marks ignored", false, rows, "R0", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window's request is passed with blanks around it and is expected back trimmed, as
        // "R0".
        const masters::LoanRequests loan = masters::RequestsToLend(" R0 ", c.byFolder, c.rows);
        EXPECT_EQ(loan.requestNum, c.request);
        EXPECT_EQ(loan.requestList, c.list);
    }
}

} // namespace
