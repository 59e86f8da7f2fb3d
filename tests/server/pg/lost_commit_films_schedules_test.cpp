// Saves of the film windows, of the film-folder number and of the
// worklist's bookings whose connection to the department server ends at
// the commit (tests/support/commit_cutter.h): the server keeping the save
// and reached again, keeping nothing, or out of reach to tell. Each window
// must go on as after the save when the server kept it, say so when it kept
// nothing and let the clerk save again, and keep its Save disabled while
// the end is not known: films, numbers and bookings are stored once.

#include "app/hooks.h"
#include "common/section_setup.h"
#include "common/server_time.h"
#include "components/galvet.h"
#include "lookups/codesearch_component.h"
#include "masters/frmfilminventory.h"
#include "masters/frmfilmsreleased.h"
#include "masters/frmfilmswasteentry.h"
#include "platform/forms/keys.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "support/lost_commit_fixture.h"
#include "support/request_window_suite.h"
#include "worklist/frmappointment.h"
#include "worklist/frmrequeststatus.h"
#include "worklist/frmscheduling.h"

#include <QPointer>

using common::Prog;

namespace lost_commit_films_schedules_test {

const LostCommitTest::End EachEnd[] = {LostCommitTest::End::Kept, LostCommitTest::End::NotKept,
                                       LostCommitTest::End::NotKnown};

class PgLostFilmsSchedules : public LostCommitTest {
protected:
    void SetUp() override
    {
        LostCommitTest::SetUp();
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        Prog.SetupLoginID = false;
    }
    // Types a count into a film grid's cell as a technologist does.
    static void typeCount(platform::FlexGrid *grid, platform::TextBox *entry, int row, int col,
                          const QString &text)
    {
        ui::ClickCell(grid, row, col);
        ASSERT_TRUE(entry->Visible());
        ui::Type(entry, text);
    }
    // The window of a save that closes after it: kept, it has closed; not
    // kept, the second Save closed it; not known, it stays open (with Save
    // disabled), and Close closes it. (Touching a control of a window
    // closed would open it afresh.)
    template <class Window> void closedOrClose(Window &w, End end)
    {
        ASSERT_EQ(w.IsLoaded(), end == End::NotKnown);
        if (w.IsLoaded()) ui::Click(w.cmdClose);
    }
    QString audits(const QString &activity)
    {
        return rows("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity = '" + activity + "'");
    }
};

// Pedro Daylo's X-ray RD980001 (films 1 and 2 of codes 1 and 2 used, one
// 10x12 spoilt by 4001) opened in the film inventory by 3001, who types 4
// films of code 3 used and 2 of code 2 spoilt and saves as the network
// fails at the commit. However it ends, the record is stored once: 1|2|4
// used, one more 10x12 spoilt, by 3001, and one audit row.
TEST_F(PgLostFilmsSchedules, AFilmInventoryIsStoredOnceWhetherItsEndIsLearnedOrNot)
{
    for (const End end : EachEnd) {
        SCOPED_TRACE(nameOf(end));
        // The demo's record again.
        db->Execute("UPDATE RADIOLOGY..tbRadioRequestDetails SET Film3 = '0' WHERE RequestNum = 'RD980001'");
        db->Execute(
            "DELETE FROM RADIOLOGY..tbRadioFilmWaste WHERE RequestNum = 'RD980001' AND UserID = '3001'");
        db->Execute("DELETE FROM BUILD_FILE..tbUserLog WHERE Activity = 'FILM INVENTORY SAVED: RD980001'");
        dialogs.OnShow<frmFilmInventory>([&](frmFilmInventory &w) {
            ASSERT_EQ(w.grdTable->TextMatrix(2, 3), "1");
            typeCount(w.grdTable.get(), w.txtEntry.get(), 3, 2, "4");
            typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 3, "2");
            ui::Focus(w.txtRemarks.get());
            // The commit after the record's own audit row.
            saveThroughTheCut(w.cmdSave.get(), "FILM INVENTORY SAVED", end, "");
            closedOrClose(w, end);
        });
        masters::ShowFilmInventory(QStringLiteral("RD980001"));
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(rows("SELECT Film1, Film2, Film3, Film4, Film5, Film6, Film7, Film8 FROM "
                       "RADIOLOGY..tbRadioRequestDetails WHERE RequestNum = 'RD980001'"),
                  "1|2|4|0|0|0|0|0");
        EXPECT_EQ(
            rows("SELECT FilmCode, Quantity, UserID FROM RADIOLOGY..tbRadioFilmWaste WHERE RequestNum = "
                 "'RD980001' ORDER BY FilmCode, UserID"),
            "2|1|3001;2|1|4001");
        EXPECT_EQ(audits("FILM INVENTORY SAVED: RD980001"), "1");
        platform::DestroyAllForms();
    }
}

// At KEL the films wasted on RD980001 (slip C980001X of Pedro Daylo,
// H980002, visit 198002) go on the slip's stock card as new films at each
// save: 3 of code 2 typed and saved as the network fails at the commit.
// However it ends, the card holds them once: every code posted, 3 for code
// 2 and 0 for the others, and one audit row.
TEST_F(PgLostFilmsSchedules, WastedFilmsGoOnTheStockCardOnceWhetherTheEndIsLearnedOrNot)
{
    Prog.ClientCode = QStringLiteral("KEL");
    for (const End end : EachEnd) {
        SCOPED_TRACE(nameOf(end));
        db->Execute(
            "DELETE FROM INVENTORY..tbInvStockCard WHERE Reference = 'C980001X' AND TransType = 'CC'");
        db->Execute("DELETE FROM BUILD_FILE..tbUserLog WHERE Activity = 'FILMS WASTED ENTERED: RD980001'");
        dialogs.OnShow<frmFilmsWasteEntry>([&](frmFilmsWasteEntry &w) {
            typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 2, "3");
            // The commit after the waste's own audit row.
            saveThroughTheCut(w.cmdSave.get(), "FILMS WASTED ENTERED", end, "");
            closedOrClose(w, end);
        });
        frmFilmsWasteEntry::Default().RequestNum = QStringLiteral("RD980001");
        frmFilmsWasteEntry::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(
            rows("SELECT ItemID, Quantity, HospNum, IdNum FROM INVENTORY..tbInvStockCard WHERE Reference = "
                 "'C980001X' AND TransType = 'CC' ORDER BY StockCardID"),
            "1|0|H980002|198002;2|3|H980002|198002;3|0|H980002|198002;4|0|H980002|198002;"
            "5|0|H980002|198002;6|0|H980002|198002;7|0|H980002|198002;8|0|H980002|198002");
        EXPECT_EQ(audits("FILMS WASTED ENTERED: RD980001"), "1");
        platform::DestroyAllForms();
    }
}

// The films and result of RD980001 handed to "JUAN CUTTER" (films only)
// at 2:05:30 PM on 11 December 2026 by 4001, the technologist of its film
// record, recorded from result entry as the
// network fails at the commit: one release, as typed, however it ends.
TEST_F(PgLostFilmsSchedules, AFilmReleaseIsRecordedOnceWhetherItsEndIsLearnedOrNot)
{
    app::InstallResultEntryServices();
    const QString released = "SELECT CONVERT(varchar(19), FilmsReleased, 120), filmsusercode, "
                             "FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult FROM "
                             "RADIOLOGY..tbRadioFilmsReleased WHERE RequestNum = 'RD980001'";
    for (const End end : EachEnd) {
        SCOPED_TRACE(nameOf(end));
        db->Execute("DELETE FROM RADIOLOGY..tbRadioFilmsReleased WHERE RequestNum = 'RD980001'");
        dialogs.OnShow<frmFilmsReleased>([&](frmFilmsReleased &w) {
            w.dtFilmsDate->SetValue(QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
            w.dtFilmsTime->SetValue(QDateTime(QDate(2000, 1, 1), QTime(14, 5, 30)));
            ui::Type(w.txtReceivedBy, "JUAN CUTTER");
            ui::Click(w.chkFilmOnly);
            // The commit after the release's own receiver.
            saveThroughTheCut(w.cmdSave, "JUAN CUTTER", end, "");
            closedOrClose(w, end);
        });
        results::Services().showFilmsReleased(QStringLiteral("RD980001"));
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(rows(released), "2026-12-11 14:05:30|4001|JUAN CUTTER|1|0|0");
        platform::DestroyAllForms();
    }
}

// Joy Miranda's (H009504) film-folder number saved as the network fails at
// the commit, from result entry and from the out-patient window of her
// visit 003168OPD, in X-ray, whose counter stands at 1 and numbers folders
// "RF" + counter: a typed number moves the counter on by one, a number
// drawn by "*New" is the counter's next. However a save ends, the folder
// holds the number and the counter moved once.
TEST_F(PgLostFilmsSchedules, AFileNumberIsStoredAndCountedOnceWhetherItsEndIsLearnedOrNot)
{
    // Her visit billed to a company, not as an HMO: no prefix.
    db->Execute("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = NULL WHERE IDNum = '003168OPD'");
    // The start-up's settings and searches, and the request windows'
    // file-number frame shown.
    StartUpForTheClerk(QStringLiteral("XR"));
    Prog.RisSetting3 = true;
    struct Case {
        bool outPatient; // else result entry
        End end;
        const char *typed; // nullptr: drawn by "*New"
        const char *stored, *counter;
    };
    const Case cases[] = {
        {false, End::Kept, "RF-0601", "RF-0601", "2"},     {false, End::NotKept, "RF-0602", "RF-0602", "3"},
        {false, End::NotKnown, "RF-0603", "RF-0603", "4"}, {false, End::Kept, nullptr, "RF5", "5"},
        {false, End::NotKept, nullptr, "RF6", "6"},        {false, End::NotKnown, nullptr, "RF7", "7"},
        {true, End::Kept, "RF-0608", "RF-0608", "8"},      {true, End::NotKept, "RF-0609", "RF-0609", "9"},
        {true, End::NotKnown, "RF-0610", "RF-0610", "10"}, {true, End::Kept, nullptr, "RF11", "11"},
        {true, End::NotKept, nullptr, "RF12", "12"},       {true, End::NotKnown, nullptr, "RF13", "13"},
    };
    ASSERT_EQ(rows("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'"), "1");
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.outPatient ? "out-patient, " : "result entry, ") + nameOf(k.end) + ", " +
                     k.stored);
        // The number typed or drawn in `box`, and saved.
        const auto save = [&](platform::TextBox *box, QWidget *drawNew, QWidget *store) {
            if (k.typed) {
                box->SetText(QString::fromLatin1(k.typed));
            } else {
                ui::Click(drawNew);
                ASSERT_EQ(box->Text(), k.stored);
            }
            // The commit after the number's own mark.
            saveThroughTheCut(store, k.stored, k.end, "File Number Saved!");
        };
        if (k.outPatient) {
            Galvet::clsOutpatientSearch visit;
            ASSERT_TRUE(visit.FillUpProperty(QStringLiteral("003168OPD")));
            dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
                save(w.txtFileNumber, w.CmdNewFileNo, w.cmdSaveFileNum);
                w.Unload();
            });
            requests::OpenOutPatient(visit);
        } else {
            QPointer<frmResultEntry> w = openVerified();
            ASSERT_FALSE(w.isNull());
            save(w->txtFileNo, w->CmdNewFileNo, w->cmdOk);
        }
        EXPECT_EQ(
            rows("SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND HospNum = "
                 "'H009504'"),
            k.stored);
        EXPECT_EQ(rows("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'"), k.counter);
        platform::DestroyAllForms();
    }
}

// Ultrasound appointments entered as the network fails at the commit, one
// patient for each end: "New Record has been added" and the boxes emptied
// when the server kept it; told and saved on the second click when it kept
// nothing; Save disabled while the end is not known. One appointment each.
TEST_F(PgLostFilmsSchedules, AnAppointmentIsBookedOnceWhetherItsEndIsLearnedOrNot)
{
    for (const End end : EachEnd) {
        SCOPED_TRACE(nameOf(end));
        const QString name = QStringLiteral("CUTTER, %1").arg(QString::fromLatin1(nameOf(end)).toUpper());
        frmAppointment &w = ui::Open<frmAppointment>();
        ui::Click(w.cmdNew);
        w.dtpDate->SetValue(QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
        w.txtTime->SetText(QStringLiteral("10:30 AM"));
        ui::Type(w.txtPatientName, name);
        ui::Type(w.txtProcedure, "thyroid");
        ui::Type(w.txtDoctor, "d001");
        ui::Type(w.txtContact, "0918");
        // The commit after the appointment's own patient.
        saveThroughTheCut(w.cmdSave, name.toLatin1().constData(), end, "New Record has been added");
        if (end == End::NotKnown) {
            EXPECT_EQ(w.txtPatientName->Text(), name);
        } else {
            EXPECT_EQ(w.txtPatientName->Text(), "");
        }
        EXPECT_EQ(
            rows("SELECT [Procedure], Doctor, CONVERT(varchar(10), AppointmentDate, 120), Time, ContactNo, "
                 "Recordedby, RevenueID FROM RADIOLOGY..tbUltraAppointment WHERE PatientName = '" +
                 name + "'"),
            "THYROID|D001|2026-12-20|10:30 AM|0918|3001|XR");
        ui::Click(w.cmdCancel);
        platform::DestroyAllForms();
    }
}

// A patient registered in the last days (the demo's newest registration)
// booked for a chest PA and a skull AP/LAT today as the network fails at
// the commit: two bookings, once, however it ends; kept, "Record
// Successfully Saved." and the entry cleared.
TEST_F(PgLostFilmsSchedules, ASchedulesBookingsAreStoredOnceWhetherItsEndIsLearnedOrNot)
{
    components::Program.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    components::Program.CodeSearch->SearchMode = true;
    components::Program.CodeSearch->Initialize_Classes();
    const QStringList visit = rows("SELECT TOP 1 IDNum, HospNum FROM PATIENT_DATA..tbOutPatient ORDER BY "
                                   "RegDate DESC, IDNum")
                                  .split(QLatin1Char('|'));
    ASSERT_EQ(visit.size(), 2);
    const QString &idNum = visit[0], &hospNum = visit[1];
    const QString bookings =
        "SELECT ItemID, HospNum, UserID, RevenueID FROM RADIOLOGY..tbRadioSchedule WHERE "
        "IDNum = '" +
        idNum + "' AND ISNULL(Status, '') = '' ORDER BY ItemID";
    for (const End end : EachEnd) {
        SCOPED_TRACE(nameOf(end));
        db->Execute("DELETE FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = '" + idNum + "'");
        frmScheduling &w = ui::Open<frmScheduling>();
        ui::Type(w.txtIDNum, idNum);
        ui::Press(w.txtIDNum, platform::vbKeyReturn);
        ASSERT_EQ(w.txtHospNum->Text(), hospNum);
        for (const char *code : {"XR001", "XR002"}) {
            ui::Type(w.txtExamID, code);
            ui::Press(w.txtExamID, platform::vbKeyReturn);
            ui::Click(w.cmdAddGrid);
        }
        ASSERT_EQ(w.grdExams->TextMatrix(2, 0), "XR002");
        // The commit after the bookings' own visit.
        saveThroughTheCut(w.cmdSave, idNum.toLatin1().constData(), end, "Record Successfully Saved.");
        EXPECT_EQ(w.txtIDNum->Text(), end == End::NotKnown ? idNum : QString());
        EXPECT_EQ(rows(bookings), "XR001|" + hospNum + "|3001|XR;XR002|" + hospNum + "|3001|XR");
        platform::DestroyAllForms();
    }
}

// Case numbers given on the request board of the site that keeps them, to
// a request without one, as the network fails at the commit. Kept: the
// panel closes as after the save; not kept, told, and Save again gives it;
// not known, Save stays disabled. The request holds the number proposed,
// and no other request does.
TEST_F(PgLostFilmsSchedules, ACaseNumberIsGivenOnceWhetherItsEndIsLearnedOrNot)
{
    app::InstallProgramHooks();
    Prog.ClientCode = QStringLiteral("TALVUR");
    platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
    frmRequestStatus &w = ui::Open<frmRequestStatus>();
    w.dtStartDate->SetValue(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    w.DTEndDate->SetValue(StoredProcs::GetServerDate());
    for (const End end : EachEnd) {
        SCOPED_TRACE(nameOf(end));
        w.txtSearch->SetText(QString());
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        int row = 0;
        for (int r = 1; r < w.grdRequest->Rows() && !row; ++r)
            if (w.grdRequest->TextMatrix(r, frmRequestStatus::colStatus) != "R" &&
                w.grdRequest->TextMatrix(r, frmRequestStatus::colAccessNum).isEmpty())
                row = r;
        ASSERT_GT(row, 0);
        const QString request = w.grdRequest->TextMatrix(row, frmRequestStatus::colRequestNum);
        ui::ClickCell(w.grdRequest, row, 3);
        ui::DoubleClickCell(w.grdRequest, row, 3);
        ASSERT_TRUE(w.frmPInfo->isVisible());
        const QString proposed = w.txtCaseNum->Text().trimmed();
        ASSERT_FALSE(proposed.isEmpty());
        if (w.txtPeriod->isEnabled()) w.txtPeriod->SetText(QStringLiteral("LMP 11/20"));
        // The commit after the number's own mark.
        saveThroughTheCut(w.cmdSave, proposed.toLatin1().constData(), end, "");
        EXPECT_EQ(w.frmPInfo->isVisible(), end == End::NotKnown);
        for (const QString &told : dialogs.MessageTexts())
            EXPECT_FALSE(told.contains("already taken")) << told.toStdString();
        EXPECT_EQ(rows("SELECT RequestNum FROM RADIOLOGY..tbXRRequest WHERE AccessNum = '" + proposed + "'"),
                  request);
        if (end == End::NotKnown) w.frmPInfo->SetVisible(false);
    }
}

} // namespace lost_commit_films_schedules_test
