// The patient, radiographer and batch pick lists, driven as a user would.

#include "fixture.h"

#include "lookups/frmpatientlist.h"
#include "lookups/frmsearchradtech.h"
#include "lookups/frmselectexam.h"

#include "platform/settings/settings.h"

#include <QImage>

using common::Prog;

namespace {

class PatientListTest : public LookupsTest {
protected:
    PatientListTest()
    {
        platform::SetSettingsRoot(dir.filePath("settings"));
        addPatient("H1", "O'NEIL", "Ana");
        addPatient("H2", "OCAMPO", "Ben");
        addPatient("H3", "CRUZ", "Carlo");
        exec(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('100001', 'H1'), ('100002', 'H2')");
        // H1 may be charged in X-ray; H2 is on the cash basis there.
        exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay, OkeyCT) VALUES ('100001', 1, 1), "
             "('100002', 0, 1)");
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES ('000001OPD', 'H3', "
             "GETDATE())");
    }
    void show(int listOption)
    {
        auto &w = frmPatientList::Default();
        w.ListOption = listOption;
        w.SearchField = 3;
        w.Show(platform::vbModal);
    }
    static int rowOf(frmPatientList &w, const QString &id)
    {
        for (int r = 1; r < w.flexMSHList->Rows(); ++r)
            if (w.flexMSHList->TextMatrix(r, 0) == id) return r;
        return -1;
    }
    static void pickWithEnter(frmPatientList &w, const QString &id)
    {
        const int row = rowOf(w, id);
        ASSERT_GT(row, 0) << id.toStdString();
        w.flexMSHList->SetRow(row);
        ui::Press(w.flexMSHList, platform::vbKeyReturn);
    }
};

TEST_F(PatientListTest, TypingNarrowsEnterPicksAndCashBasisRefuses)
{
    dialogs.OnShow<frmPatientList>([](frmPatientList &w) {
        EXPECT_EQ(w.Label6->Caption(), "InPatient List  - (Currently Registered/Admitted) ");
        ui::Type(w.txtSearch, "o'");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_EQ(w.flexMSHList->Rows(), 2); // only O'NEIL: the apostrophe narrows too
        EXPECT_EQ(w.flexMSHList->TextMatrix(1, 2), "O'NEIL");
        w.txtSearch->SetText("");
        ui::Type(w.txtSearch, "o");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_EQ(w.flexMSHList->Rows(), 3);
        pickWithEnter(w, "100001"); // chargeable in X-ray: refused, stays open
        EXPECT_TRUE(w.IsLoaded());
        pickWithEnter(w, "100002"); // on the cash basis there
    });
    dialogs.Answer("Patient is not Under Cash Basis. Use Post Charges Option.");
    show(3);
    auto &w = frmPatientList::Default();
    EXPECT_EQ(w.HospNumber, "H2");
    EXPECT_EQ(w.Idnumber, "100002");
    EXPECT_EQ(w.SearchOption1, "3");
    EXPECT_TRUE(w.SearchNow);
    EXPECT_FALSE(w.isCancel);
}

// Closing without a pick leaves the previous pick in place; only isCancel
// tells the caller that nothing new was picked.
TEST_F(PatientListTest, OutPatientsAndACancelledPickKeepsThePreviousPick)
{
    dialogs.OnShow<frmPatientList>([](frmPatientList &w) {
        EXPECT_EQ(w.cmbPatientCode->Text(), "OPD/Regular Patients");
        ui::Click(w.cmdSearch);
        pickWithEnter(w, "000001OPD"); // registrations carry no cash-basis flag
    });
    show(4);
    EXPECT_EQ(frmPatientList::Default().Idnumber, "000001OPD");
    EXPECT_EQ(frmPatientList::Default().SearchOption1, "4");

    dialogs.OnShow<frmPatientList>([](frmPatientList &w) { ui::Press(w.txtSearch, platform::vbKeyEscape); });
    show(4);
    auto &w = frmPatientList::Default();
    EXPECT_TRUE(w.isCancel);
    EXPECT_EQ(w.HospNumber, "H3");
    EXPECT_EQ(w.Idnumber, "000001OPD");
    EXPECT_EQ(w.SearchOption1, "4");
    EXPECT_TRUE(w.SearchNow); // never cleared by the window
}

// A header click sorts the list with the program-wide pair every grid
// shares, and a second click on it reverses the order.
TEST_F(PatientListTest, HeaderClickSortsWithTheProgramWidePair)
{
    Prog.SortColumn = 30; // the last sort was in a wider grid elsewhere
    dialogs.OnShow<frmPatientList>([](frmPatientList &w) {
        ui::Click(w.cmdSearch);
        ASSERT_EQ(w.flexMSHList->Rows(), 3);
        ui::ClickCell(w.flexMSHList, 0, 2);
        EXPECT_EQ(Prog.SortColumn, 2);
        EXPECT_EQ(Prog.SortOrder, 1);
        EXPECT_TRUE(w.flexMSHList->TextMatrix(0, 2).startsWith("> "));
        EXPECT_EQ(w.flexMSHList->TextMatrix(1, 2), "O'NEIL");
        ui::ClickCell(w.flexMSHList, 0, 2);
        EXPECT_EQ(Prog.SortOrder, 2);
        EXPECT_EQ(w.flexMSHList->TextMatrix(1, 2), "OCAMPO");
        ui::Click(w.cmdCancel);
    });
    show(3);
    EXPECT_TRUE(dialogs.Messages().empty()); // no sorting failure
}

// The title band paints its design grey behind the white title.
TEST_F(PatientListTest, TitleBandShowsItsDesignColour)
{
    dialogs.OnShow<frmPatientList>([](frmPatientList &w) {
        const QImage band = w.Shape2->grab().toImage();
        EXPECT_EQ(band.pixel(4, band.height() / 2), qRgb(0x80, 0x80, 0x80));
        ui::Click(w.cmdCancel);
    });
    show(3);
}

TEST_F(PatientListTest, CurrentRegistrationIsRememberedAndTitlesFollow)
{
    dialogs.OnShow<frmPatientList>([](frmPatientList &w) {
        ui::Click(w.chkCurrentt);
        EXPECT_EQ(w.Label6->Caption(), "InPatient List ");
        ui::Click(w.cmdCancel);
    });
    show(5); // 5 selects the confined entry
    dialogs.OnShow<frmPatientList>([](frmPatientList &w) {
        EXPECT_EQ(w.chkCurrentt->Value(), 0);
        EXPECT_EQ(w.Label6->Caption(), "OutPatient List");
        ui::Click(w.cmdCancel);
    });
    show(1);
}

TEST_F(PatientListTest, AddWalkinHandsTheNewPatientBackAsThePick)
{
    Prog.SetupWalkIn = true;
    frmPatientList::ShowWalkInRegistration = [] {
        // The registration saves a new walk-in patient and writes it back.
        frmPatientList::Default().HospNumber = "W000001";
        frmPatientList::Default().Idnumber = "W000001";
    };
    dialogs.OnShow<frmPatientList>([](frmPatientList &w) {
        EXPECT_TRUE(w.cmdAddWalkIn->Enabled());
        ui::Click(w.cmdAddWalkIn);
    });
    show(1);
    auto &w = frmPatientList::Default();
    EXPECT_EQ(w.Idnumber, "W000001");
    EXPECT_EQ(w.SearchOption1, ""); // looked up as a walk-in by the caller
    EXPECT_TRUE(w.isCancel);
    frmPatientList::ShowWalkInRegistration = {};
}

class RadTechTest : public LookupsTest {
protected:
    RadTechTest()
    {
        exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Position, Status) VALUES "
            "('0123', 'REYES', 'Paolo', 'Radiologic Technologist', 'A'), ('0124', 'REYES', 'Camille', "
            "'Radiologic Technologist', 'A'), ('0200', 'Domingo', 'Rafael', 'Radiologic Technologist', 'A'), "
            "('9001', 'Lim', 'Grace', 'IT', 'A')");
        frmSearchRadTech::SetReceiver("", [this](const QString &c, const QString &n) { inventory = {c, n}; });
        frmSearchRadTech::SetReceiver("frmFilmsReleased", [this](const QString &c, const QString &n) {
            released = {c, n};
        });
    }
    std::pair<QString, QString> inventory, released;
};

TEST_F(RadTechTest, PickGoesIntoTheWindowNamedByTheTag)
{
    auto &w = frmSearchRadTech::Default();
    w.SetSearchText("0123"); // loads and searches before the showing
    EXPECT_EQ(w.lblTotal->Caption(), "Total Records Listed :  1");
    dialogs.OnShow<frmSearchRadTech>(
        [](frmSearchRadTech &f) { ui::Press(f.grdSelect, platform::vbKeyReturn); });
    w.Show(platform::vbModal);
    EXPECT_EQ(inventory, std::make_pair(QString("0123"), QString("REYES, Paolo")));

    w.SetSearchText("reyes");
    w.lblIndicator->SetCaption("frmFilmsReleased");
    dialogs.OnShow<frmSearchRadTech>([](frmSearchRadTech &f) {
        EXPECT_EQ(f.lblTotal->Caption(), "Total Records Listed :  2");
        ui::Press(f.txtSearch, platform::vbKeyEscape); // Esc leaves it open
        EXPECT_TRUE(f.IsLoaded());
        f.txtSearch->SetText("nobody");
        ui::Press(f.txtSearch, platform::vbKeyReturn); // nothing found: the list stays
        EXPECT_EQ(f.lblTotal->Caption(), "Total Records Listed :  2");
        f.grdSelect->SetRow(1); // REYES, Camille (names in order)
        ui::Click(f.cmdSelect);
    });
    w.Show(platform::vbModal);
    EXPECT_EQ(released.first, "0124");
    EXPECT_EQ(inventory.first, "0123"); // untouched

    // The next use starts without a tag, and Close writes nothing.
    w.SetSearchText("Domingo");
    EXPECT_EQ(w.lblIndicator->Caption(), "");
    dialogs.OnShow<frmSearchRadTech>([](frmSearchRadTech &f) { ui::Click(f.cmdClose); });
    w.Show(platform::vbModal);
    EXPECT_EQ(inventory.first, "0123");

    // Esc in the grid leaves the list open too; Close writes nothing.
    w.SetSearchText("Domingo");
    dialogs.OnShow<frmSearchRadTech>([](frmSearchRadTech &f) {
        EXPECT_EQ(f.lblTotal->Caption(), "Total Records Listed :  1");
        ui::Press(f.grdSelect, platform::vbKeyEscape);
        EXPECT_TRUE(f.IsLoaded());
        ui::Click(f.cmdClose);
    });
    w.Show(platform::vbModal);
    EXPECT_EQ(inventory.first, "0123");
}

namespace {
class SelectExamTest : public LookupsTest {};
} // namespace

TEST_F(SelectExamTest, BatchExamsTickedAndHandedBack)
{
    addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA");
    addRequest("R2", "C901X", "H1", "SANTOS", "XR002", "Chest PA and Lateral");
    addRequest("R3", "C901X", "H1", "SANTOS", "XR004", "Lumbosacral Spine");
    addRequest("R4", "C902X", "H1", "SANTOS", "XR004", "Lumbosacral Spine");
    auto &w = frmSelectExam::Default();
    w.RequestNum = " R2 ";
    dialogs.OnShow<frmSelectExam>([](frmSelectExam &f) {
        ASSERT_EQ(f.grdExams->Rows(), 4); // the slip's three exams
        ui::ClickCell(f.grdExams, 1, 3);
        ui::ClickCell(f.grdExams, 2, 3);
        ui::ClickCell(f.grdExams, 3, 3);
        ui::ClickCell(f.grdExams, 2, 3); // unticks
        ui::Click(f.cmdSelect);
    });
    w.Show(platform::vbModal);
    EXPECT_EQ(w.RequestNumbers, "R1|R3");

    dialogs.OnShow<frmSelectExam>([](frmSelectExam &f) {
        ui::Click(f.chkAll);
        ui::Click(f.chkAll); // cleared again: no tick left
        ui::Click(f.cmdSelect);
    });
    w.Show(platform::vbModal);
    EXPECT_EQ(w.RequestNumbers, "");

    // Esc closes without a pick, whatever is ticked.
    dialogs.OnShow<frmSelectExam>([](frmSelectExam &f) {
        ui::Click(f.chkAll);
        ui::Press(f.grdExams, platform::vbKeyEscape);
        EXPECT_FALSE(f.IsLoaded());
    });
    w.Show(platform::vbModal);
    EXPECT_EQ(w.RequestNumbers, "");
}

} // namespace
