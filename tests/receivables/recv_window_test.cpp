// The billed-patient search and the late-charge window on the demo
// department, worked as the clerk works them: a name typed and Enter, a row
// picked, the window read back (header, room class, account), codes and
// quantities typed into its grid, closed back to the search. The ILUSTRE
// family of the demo: Rosa (admission 195001, room 301 of class A), Marco
// (visit 950001OPD, paying for himself), baby Lucia (visit 950002OPD of the
// Bayview HMO, no age of her own), Daniel (admission 195002, ICU1) and Nora
// (admission 195003, a room the room list no longer has, no account).
#include "masters/frmfilms.h"
#include "receivables/frmreceivableentry.h"
#include "receivables/frmreceivablesearch.h"

#include "common/messages.h"
#include "common/request_grid.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/vb/vb.h"

#include "support/request_window_suite.h"
#include "support/ui.h"

using common::Prog;

namespace {

class ReceivableWindowTest : public RequestWindowSuite {
protected:
    // The search shown as the main window shows it, the clerk's `user`
    // working it, then closed.
    void withSearch(const std::function<void(frmReceivableSearch &)> &user)
    {
        bool shown = false;
        dialogs.OnShow<frmReceivableSearch>([&](frmReceivableSearch &s) {
            shown = true;
            user(s);
            if (s.IsLoaded()) ui::Click(s.cmdClose);
        });
        frmReceivableSearch::Default().Show(platform::vbModal);
        EXPECT_TRUE(shown);
    }
    static void search(frmReceivableSearch &s, const QString &text)
    {
        s.txtSearch->SetText(QString());
        ui::Type(s.txtSearch, text);
        ui::Press(s.txtSearch, platform::vbKeyReturn);
    }
    static int rowOf(frmReceivableSearch &s, const QString &registration)
    {
        for (int row = 1; row < s.grdTable->Rows(); ++row)
            if (s.grdTable->TextMatrix(row, 2) == registration) return row;
        return -1;
    }
    // The registration picked from the "ILUSTRE" list with Select; `user`
    // works the late-charge window, which is then closed (Yes to leaving).
    void openBilled(frmReceivableSearch &s, const QString &registration,
                    const std::function<void(frmReceivableEntry &)> &user)
    {
        const int row = rowOf(s, registration);
        ASSERT_GT(row, 0) << registration.toStdString() << " is not listed";
        bool shown = false;
        dialogs.OnShow<frmReceivableEntry>([&](frmReceivableEntry &w) {
            shown = true;
            user(w);
            if (w.IsLoaded()) {
                dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
                ui::Click(w.cmdClose);
            }
        });
        ui::ClickCell(s.grdTable, row, 3);
        ui::Click(s.cmdSelect);
        EXPECT_TRUE(shown);
    }
    void openFromList(const QString &registration, const std::function<void(frmReceivableEntry &)> &user)
    {
        withSearch([&](frmReceivableSearch &s) {
            search(s, "ILUSTRE");
            openBilled(s, registration, user);
        });
    }
    // The clerk's log-in remarks.
    static QString remarks()
    {
        return scalar("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = '2001' AND "
                      "LogOutDate IS NULL");
    }
    static int checkedOption(platform::CtlArray<platform::OptionButton> &options, int count)
    {
        for (int i = 0; i < count; ++i)
            if (options(i)->Value()) return i;
        return -1;
    }
};

TEST_F(ReceivableWindowTest, ANameListsTheBilledRegistrationsAndNoMatchLeavesOneEmptyRowWithoutMessage)
{
    withSearch([&](frmReceivableSearch &s) {
        // Before any search Select picks nothing and opens no window.
        ui::Click(s.cmdSelect);
        EXPECT_FALSE(frmReceivableEntry::Default().IsLoaded());

        // Letters are typed in upper case.
        search(s, "ilustre");
        EXPECT_EQ(s.txtSearch->Text(), "ILUSTRE");
        EXPECT_EQ(s.grdTable->Cols(), 20);
        ASSERT_EQ(s.grdTable->Rows(), 6); // the heading and the five
        const char *headings[] = {"Hosp. #",     "Adm. #", "Last Name", "First Name",
                                  "Middle Name", "Room #", "Adm. Date", "Dcr. Date"};
        for (int c = 1; c <= 8; ++c)
            EXPECT_EQ(s.grdTable->TextMatrix(0, c), headings[c - 1]);
        for (int c = 9; c <= 19; ++c)
            EXPECT_EQ(s.grdTable->ColWidth(c), 0) << c;
        const int rosa = rowOf(s, "195001");
        ASSERT_GT(rosa, 0);
        EXPECT_EQ(s.grdTable->TextMatrix(rosa, 1), "H900001");
        EXPECT_EQ(s.grdTable->TextMatrix(rosa, 4), "ROSA");
        EXPECT_EQ(s.grdTable->TextMatrix(rosa, 6), "301");
        EXPECT_FALSE(s.grdTable->TextMatrix(rosa, 8).isEmpty()); // discharged
        EXPECT_GT(rowOf(s, "950002OPD"), 0);
        EXPECT_TRUE(s.cmdSelect->Enabled());

        // By registration number too.
        search(s, "950001OPD");
        ASSERT_EQ(s.grdTable->Rows(), 2);
        EXPECT_EQ(s.grdTable->TextMatrix(1, 4), "MARCO");

        search(s, "ZZNOBODY");
        EXPECT_EQ(s.grdTable->Rows(), 2);
        EXPECT_EQ(s.grdTable->TextMatrix(1, 2), "");
        EXPECT_FALSE(s.cmdSelect->Enabled());
        EXPECT_EQ(dialogs.Pending(), 0u);

        // An apostrophe is searched as typed, not cut into the statement.
        search(s, "O'");
        EXPECT_GE(s.grdTable->Rows(), 2);
    });
}

TEST_F(ReceivableWindowTest, AVisitOpensWithItsHeaderAccountAndRoomClassAndReturnsToTheList)
{
    withSearch([&](frmReceivableSearch &s) {
        search(s, "ILUSTRE");
        const int listed = s.grdTable->Rows();
        openBilled(s, "950001OPD", [&](frmReceivableEntry &w) {
            EXPECT_EQ(w.lblRequestCaption->Caption(), "Receivable Request Entry");
            EXPECT_EQ(w.txtHospNo->Text(), "H900002");
            EXPECT_EQ(w.txtOPDNo->Text(), "950001OPD");
            EXPECT_EQ(w.txtAdmNo->Text(), "950001OPD");
            EXPECT_EQ(w.txtSname->Text(), "ILUSTRE");
            EXPECT_EQ(w.txtFname->Text(), "MARCO");
            EXPECT_EQ(w.txtMname->Text(), "ROSALES");
            EXPECT_EQ(w.txtBirth->Text(), "08/19/1990");
            EXPECT_GT(w.txtAge->Text().toInt(), 30);
            EXPECT_EQ(w.txtTown->Text(), "QUILLMERE, ALDER");
            EXPECT_EQ(w.txtHouse->Text(), "14 ACACIA STREET");
            EXPECT_EQ(checkedOption(w.optSex, 2), 0);   // "M"
            EXPECT_EQ(checkedOption(w.optCivil, 6), 1); // "0": Single
            EXPECT_EQ(w.optCivil(1)->Caption(), "Single");
            EXPECT_EQ(w.txtDoctorID->Text(), "");
            EXPECT_EQ(w.Account(), "H900002");
            // He pays for himself: room class A.
            EXPECT_EQ(w.RoomClassID(), "A");
            EXPECT_FALSE(w.lblChargeType->Caption().isEmpty());
            EXPECT_EQ(w.chkHoliday->Caption(), "&Holiday/Sunday");
            EXPECT_EQ(w.cmdPrint->Caption(), "Save/&Print");
        });
        // The list is as it was and the search box has the focus.
        EXPECT_EQ(s.grdTable->Rows(), listed);
        EXPECT_GT(rowOf(s, "950002OPD"), 0);

        // A double-click opens a row as Select does; Close asks, and No
        // keeps the window.
        common::Db().Execute(
            "UPDATE RADIOLOGY..tbRadiology_UserLogin SET LogOutDate = getdate() WHERE EmployeeID = '2001'");
        common::Db().Execute(
            "INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, "
            "Remarks) SELECT ISNULL(MAX(logsequence), 0) + 1, '2001', getdate(), '' FROM "
            "RADIOLOGY..tbRadiology_UserLogin");
        bool opened = false;
        dialogs.OnShow<frmReceivableEntry>([&](frmReceivableEntry &w) {
            opened = true;
            EXPECT_EQ(w.txtOPDNo->Text(), "950002OPD");
            dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbNo);
            ui::Click(w.cmdClose);
            EXPECT_TRUE(w.IsLoaded());
            dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
            ui::Click(w.cmdClose);
            EXPECT_FALSE(w.IsLoaded());
        });
        ui::DoubleClickCell(s.grdTable, rowOf(s, "950002OPD"), 3);
        EXPECT_TRUE(opened);
        // Closing with Close leaves the exit remark twice: by Yes and by the
        // unloading; the opening remark once.
        EXPECT_EQ(remarks(), "Open Out-Patient Request Entry Form; Exit Receivable Request Entry Form; Exit "
                             "Receivable Request Entry Form; ");
    });
}

TEST_F(ReceivableWindowTest, AnHmoBabyTakesTheAgeOfHerBirthDateSingleAndFemale)
{
    openFromList("950002OPD", [&](frmReceivableEntry &w) {
        EXPECT_EQ(w.txtAge->Text(), "0");
        EXPECT_EQ(checkedOption(w.optSex, 2), 1);
        EXPECT_EQ(checkedOption(w.optCivil, 6), 1); // no civil status: Single
        EXPECT_EQ(w.txtTown->Text(), ", ");         // blank town and province
        EXPECT_EQ(w.Account(), "H0002");
        EXPECT_EQ(w.CompanyClassID(), "P");
        EXPECT_EQ(w.RoomClassID(), "H"); // the HMO pays
    });
}

TEST_F(ReceivableWindowTest, AnAdmissionIsReadAgainWithItsRoomClassAttendingDoctorAndAccount)
{
    openFromList("195002", [&](frmReceivableEntry &w) {
        EXPECT_EQ(w.txtRoomNo->Text(), "ICU1");
        EXPECT_EQ(w.RoomClassID(),
                  scalar("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = 'ICU1'"));
        EXPECT_EQ(w.txtDoctorID->Text(), "D005");
        EXPECT_FALSE(w.txtDoctor->Text().isEmpty());
        EXPECT_TRUE(w.Account().startsWith("C0001 "));
        EXPECT_EQ(checkedOption(w.optCivil, 6), 3); // "3": Widow/er
    });
}

// A room no longer on the room list and an admission without an account
// read as empty: the window opens, and nothing of the patient before (Rosa's
// class A) prices this one.
TEST_F(ReceivableWindowTest, AMissingRoomAndANullAccountReadAsEmptyAndNothingCarriesOver)
{
    withSearch([&](frmReceivableSearch &s) {
        search(s, "ILUSTRE");
        openBilled(s, "195001", [&](frmReceivableEntry &w) {
            EXPECT_EQ(w.RoomClassID(), "A");
            EXPECT_EQ(w.txtDoctorID->Text(), "D004");
            EXPECT_EQ(w.Account(), " ");
        });
        openBilled(s, "195003", [&](frmReceivableEntry &w) {
            EXPECT_EQ(w.txtRoomNo->Text(), "OLD12");
            EXPECT_EQ(w.RoomClassID(), "");
            EXPECT_EQ(w.Account(), " ");
            // No attending doctor: a doctor from outside.
            EXPECT_EQ(w.txtDoctorID->Text(), "0");
        });
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(ReceivableWindowTest, ExamsTypedIntoTheGridArePricedCountedAndReadBackForASave)
{
    const common::GridColumns &c = common::ReceivableColumns();
    openFromList("950001OPD", [&](frmReceivableEntry &w) {
        // The out-patient grid's first 34 columns, at their places.
        EXPECT_EQ(w.grdTable->Cols(), 34);
        EXPECT_EQ(w.grdTable->TextMatrix(0, 7), "Classifiction");
        EXPECT_EQ(w.grdTable->TextMatrix(0, 23), "Highest Mark-up Limit");
        EXPECT_EQ(w.grdTable->TextMatrix(0, 28), "Holiday");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR001");
        const double price = platform::vb::Val(w.grdTable->TextMatrix(1, c.price));
        EXPECT_GT(price, 0);
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.quantity), "1");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price));
        EXPECT_FALSE(w.grdTable->TextMatrix(1, c.exam).isEmpty());

        // The quantity of a line stays open to the clerk.
        typeCell(w, 1, c.quantity, "2");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 2));
        EXPECT_EQ(platform::vb::Val(w.txtTotal->Text()), price * 2);

        // An X-ray exam is a film exam: the walk stops on its film cell,
        // which shows the film button; past it a new line starts.
        EXPECT_EQ(w.grdTable->Col(), c.film);
        ASSERT_TRUE(w.cmdFilm->isVisible());
        dialogs.OnShow<frmFilms>(
            [](frmFilms &films) { ui::Click(films.cmdClose.get()); }); // the films window, closed unchanged
        ui::Click(w.cmdFilm);
        EXPECT_EQ(w.grdTable->Rows(), 3);
        EXPECT_EQ(w.grdTable->Row(), 2);
        EXPECT_EQ(w.grdTable->Col(), c.department);
        typeExam(w, c, 2, "XR002");
        const double second = platform::vb::Val(w.grdTable->TextMatrix(2, c.amount));
        EXPECT_GT(second, 0);
        EXPECT_EQ(platform::vb::Val(w.txtTotal->Text()), price * 2 + second);

        // A box ticked folds its mark-up into every line, times the
        // quantity; unticked, the lines are back at price times quantity.
        if (w.chkStat->Visible()) {
            ui::Click(w.chkStat.get());
            // X-ray's mark-ups of a STAT line meet and the section's
            // highest limit takes their place: half of each unit.
            EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 2 * 1.5));
            EXPECT_EQ(platform::vb::Val(w.txtTotal->Text()),
                      platform::vb::Val(w.grdTable->TextMatrix(1, c.amount)) +
                          platform::vb::Val(w.grdTable->TextMatrix(2, c.amount)));
            ui::Click(w.chkStat.get());
            EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 2));
        }

        // Letters are swallowed in the quantity.
        typeInto(w, 1, c.quantity, "3x");
        EXPECT_EQ(w.txtEntry->Text(), "3");

        const receivables::ReceivableRequest r = w.Request();
        EXPECT_EQ(r.idNum, "950001OPD");
        EXPECT_EQ(r.doctorId, "D004");
        EXPECT_EQ(r.roomClassId, "A");
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_EQ(r.lines[0].at(c.code), "XR001");
        EXPECT_EQ(r.lines[1].at(c.code), "XR002");
        EXPECT_EQ(r.lines[0].size(), 34);
    });
}

// With the imaging reason required, leaving the surgical history with a box
// empty asks for it and puts the focus back there; the request stays open
// for the clerk to fill it and go on.
TEST_F(ReceivableWindowTest, AnEmptyReasonOrSurgicalHistoryTakesTheFocusBackWithoutShuttingTheRequest)
{
    Prog.SetupImagingReason = true;
    openFromList("950001OPD", [&](frmReceivableEntry &w) {
        ui::Focus(w.txtSurgical);
        dialogs.Answer(
            "No chief complaint or purpose of request is indicated.  Interpretations can be entered "
            "only after this information is provided in the request.");
        ui::Focus(w.txtDoctorID);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_TRUE(w.txtReason->hasFocus());
        EXPECT_TRUE(w.Frame2->Enabled());
        EXPECT_TRUE(w.Frame5->Enabled());

        ui::Type(w.txtReason, "fall");
        ui::Focus(w.txtSurgical);
        dialogs.Answer(
            "No surgical history of the patient is indicated.  Interpretations can be entered only "
            "after this information is provided in the request. If no surgical history, type-in "
            "NONE.");
        ui::Focus(w.txtDoctorID);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_TRUE(w.txtSurgical->hasFocus());
        EXPECT_TRUE(w.Frame2->Enabled());

        // An apostrophe typed becomes a backtick.
        ui::Type(w.txtSurgical, "O'NONE");
        EXPECT_EQ(w.txtSurgical->Text(), "O`NONE");
        ui::Focus(w.txtDoctorID);
        EXPECT_EQ(dialogs.Pending(), 0u);
    });
}

} // namespace

namespace {

class ReceivableSuppliesTest : public ReceivableWindowTest {};

// With film stock cards the film column is passed by, and leaving an exam's
// line lists the supplies built into the exam, tied to its line.
TEST_F(ReceivableSuppliesTest, AnExamLeftListsItsBuiltInSuppliesTiedToItsLine)
{
    Prog.SetupFilmStockCard = true;
    const common::GridColumns &c = common::ReceivableColumns();
    openFromList("950001OPD", [&](frmReceivableEntry &w) {
        EXPECT_EQ(w.grdTable->ColWidth(c.film), 0);
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR008");
        // Past the locked price and quantity: the next line's department.
        EXPECT_EQ(w.grdTable->Row(), 2);
        EXPECT_EQ(w.grdTable->Col(), c.department);
        ASSERT_EQ(w.grdSupplies->Rows(), 3);
        const char *headings[] = {"Revenue ID", "Code",           "Description", "Quantity",
                                  "Location",   "Inventory Code", "Exam Code",   "Exam Row"};
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(w.grdSupplies->TextMatrix(0, col), headings[col - 1]);
        QStringList items;
        for (int row = 1; row <= 2; ++row) {
            items << w.grdSupplies->TextMatrix(row, 2);
            EXPECT_EQ(w.grdSupplies->TextMatrix(row, 7), "XR008");
            EXPECT_EQ(w.grdSupplies->TextMatrix(row, 8), "1");
            EXPECT_EQ(w.grdSupplies->TextMatrix(row, 1), "CX");
        }
        items.sort();
        EXPECT_EQ(items, QStringList({"100202", "100203"}));
    });
}

// "*New" draws the section's next file number: the HMO prefix before it for
// the HMO's patient, none for a patient who pays for himself, the
// foundation's before both for a sponsored patient; nothing is stored until
// Save.
TEST_F(ReceivableSuppliesTest, ANewFileNumberCarriesTheHmoPrefixOfAnHmoPatient)
{
    Prog.RisSetting3 = true;
    const QString counter = scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    openFromList("950002OPD", [&](frmReceivableEntry &w) {
        ASSERT_TRUE(w.Frame9->Visible());
        ui::Click(w.CmdNewFileNo);
        EXPECT_TRUE(w.txtFileNumber->Text().startsWith("HRF")) << w.txtFileNumber->Text().toStdString();
    });
    openFromList("950001OPD", [&](frmReceivableEntry &w) {
        ui::Click(w.CmdNewFileNo);
        EXPECT_TRUE(w.txtFileNumber->Text().startsWith("RF")) << w.txtFileNumber->Text().toStdString();
    });
    // A foundation-sponsored HMO patient: the foundation's prefix first.
    Prog.FoundationCheckEnabled = true;
    common::Db().Execute("UPDATE PATIENT_DATA..tbOutPatient SET Merovin = 1 WHERE IDNum = '950002OPD'");
    openFromList("950002OPD", [&](frmReceivableEntry &w) {
        ui::Click(w.CmdNewFileNo);
        EXPECT_TRUE(w.txtFileNumber->Text().startsWith("FHRF")) << w.txtFileNumber->Text().toStdString();
    });
    EXPECT_EQ(scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'"), counter);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
