// A ward request picked in the list and processed: the detail panel with its
// look-ups, the refusals (no reference, no reason, cash basis), and the
// hand-over into the in-patient and out-patient request windows, which
// show the patient as the list row gives it and charge the ward's request.
#include "nursing_fixture.h"

#include "common/checks.h"
#include "common/classification.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"

#include <gtest/gtest.h>

using common::Prog;
using namespace unitrequests;

namespace {

// Drives the ward list from picking a request to the window that charges it. The windows open
// inside the click that raises them, so each test queues its answers and window handlers before
// that click. A closing check that nothing is pending then proves that every expected dialog
// really came up.
class NursingProcess : public NursingListTest {
protected:
    // Leaves a request window without saving.
    void abandon(requests::frmRequestWindow &w)
    {
        // Queued before the click, because the question is asked while the close is still running.
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    }
    // Finds the row by request number on each call, so it stays right after a reload has moved
    // rows. The request must be in the list, since rowOf gives -1 for one that is not.
    static QString listCell(frmNursingRequest &w, const QString &request, int column)
    {
        return w.grdRequest->TextMatrix(rowOf(w, request), column);
    }
};

// The panel joins values of several sources: the row's own cells, the history looked up by
// admission number and the patient's class. The second pick, of a request without an
// emergency-room number, shows that nothing of the first one's suffix stays behind.
TEST_F(NursingProcess, AnEmergencyRoomAdmissionShowsItsNumbersAndItsReasonInThePanel)
{
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9001");
        EXPECT_EQ(w.lblAdmNo->Caption(), "100007 / ER100007");
        EXPECT_EQ(w.lblERNum->Caption(), " / ER100007");
        EXPECT_EQ(w.lblItemID->Caption(), "XR002");
        // The room takes the bare suffix " / ER", while the admission number takes the whole
        // emergency-room number.
        EXPECT_EQ(w.lblRoom->Caption(), listCell(w, "XR9001", ward::Room) + " / ER");
        EXPECT_EQ(w.lblProcedure->Caption(), listCell(w, "XR9001", ward::ItemDesc));
        // Keyed by the admission number, not by the panel's text with the
        // emergency-room number after it.
        EXPECT_EQ(w.lblReasonRequest->Caption(), "Blunt chest trauma");
        EXPECT_EQ(w.lblChiefComplaint->Caption(),
                  scalar("SELECT ChiefComplaint FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '100007'"));
        // Two empty texts would also be equal above, so the complaint must be shown to exist.
        EXPECT_FALSE(w.lblChiefComplaint->Caption().isEmpty());
        EXPECT_EQ(w.txtPxClassification->Text(),
                  ModFunc::GetPatientClass("100007") == "P" ? QString("PAY") : QString("SERVICE"));
        // Only the length is checked, which keeps the test independent of the request's actual
        // date.
        EXPECT_EQ(w.txtRequestDate->Text().size(), 10);
        // Without an emergency-room number the admission number stands alone.
        pick(w, "XR9003");
        EXPECT_EQ(w.lblAdmNo->Caption(), "100015");
        EXPECT_EQ(w.lblERNum->Caption(), "");
        // A click on the header row leaves the panel.
        ui::ClickCell(w.grdRequest, 0, ward::LastName);
        EXPECT_EQ(w.lblRequestNum->Caption(), "XR9003");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingProcess, AnAdmissionsRequestOpensTheInPatientWindowWithTheRowsHeaderAndItsExamPriced)
{
    // Filled while the list is open and compared inside the request window's handler, when the
    // list's grid can no longer be read.
    QString last, room;
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9001");
        last = listCell(w, "XR9001", ward::LastName);
        room = listCell(w, "XR9001", ward::Room);
        // The handler runs within the click on Process further down and has to close the window
        // itself for that click to return.
        dialogs.OnShow<frmInPatient>([&](frmInPatient &in) {
            // The list is gone while the request window is up.
            EXPECT_FALSE(frmNursingRequest::Default().IsLoaded());
            const common::GridColumns &c = common::InPatientColumns();
            EXPECT_EQ(in.txtAdmNo->Text(), "100007");
            EXPECT_EQ(in.txtSname->Text(), last);
            EXPECT_EQ(in.txtRoomNo->Text(), room);
            EXPECT_EQ(in.lblItemID->Caption(), "XR002");
            EXPECT_EQ(in.txtPReason->Text(), "For STAT reading, please.");
            // The patient's identity comes from the ward's request, so these boxes are locked
            // against editing.
            for (platform::TextBox *box : {in.txtHospNo.get(), in.txtAdmNo.get(), in.txtSname.get(),
                                           in.txtRoomNo.get(), in.txtTown.get()})
                EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
            // Row 0 is the header; the handed-over exam is already the first line of the grid,
            // without any typing.
            EXPECT_EQ(in.grdTable->TextMatrix(1, c.code), "XR002");
            EXPECT_EQ(in.chkStat->Value(), 1);
            EXPECT_TRUE(in.cmdSave->isEnabled());
            EXPECT_EQ(Prog.PendingRequestRevenueID, "XR");
            abandon(in);
        });
        // No click on Close follows, because processing has already unloaded the list.
        ui::Click(w.cmdProcess);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmNursingRequest::Default().IsLoaded());
    // Abandoning charges nothing and leaves the status empty, so the request stays open for the
    // ward.
    EXPECT_EQ(wardStatus("XR9001"), "");
}

TEST_F(NursingProcess, AnOutPatientsRequestOpensTheOutPatientWindowWithTheRowsDoctor)
{
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        const int row = rowOf(w, "NR8101");
        // Age and doctor are read before the double-click, since the list does not outlive it.
        const QString age = w.grdRequest->TextMatrix(row, ward::Age);
        const QString doctor = w.grdRequest->TextMatrix(row, ward::DoctorName);
        dialogs.OnShow<frmOutPatient>([&](frmOutPatient &out) {
            EXPECT_EQ(out.txtOPDNo->Text(), "000011OPD");
            EXPECT_EQ(out.txtRoomNo->Text(), "OPD");
            EXPECT_EQ(out.txtDoctorID->Text(), "D010");
            EXPECT_EQ(out.txtDoctor->Text(), doctor);
            // The age is the list row's, while the sex is compared with the window's own gender
            // box.
            EXPECT_EQ(out.txtAgeSex->Text(), age + "/" + out.txtGender->Text());
            EXPECT_EQ(out.txtAddress->Text(),
                      out.txtHouse->Text() + " " + out.txtBarangay->Text() + " " + out.txtTown->Text());
            EXPECT_FALSE(out.txtOPDNo->isEnabled());
            abandon(out);
        });
        // A double-click on the row processes it.
        ui::DoubleClickCell(w.grdRequest, row, ward::LastName);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The list was reloaded after the request was picked: the panel's request
// is processed, not the grid's current row.
TEST_F(NursingProcess, ProcessTakesThePanelsRequestAfterAReload)
{
    // Its emergency-room number does not hide its reason either.
    Prog.RisSetting12 = true;
    // XR9002 is an out-patient's request and is picked first; XR9111 then becomes the grid's
    // current row through the reload. The window that opens therefore tells which of the two was
    // taken.
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9002");
        sendWardRequest("XR9111", "100026", "XR005", "Fever");
        loadAll(w);
        // Without this precondition the test could pass even if Process followed the grid's row.
        ASSERT_EQ(w.grdRequest->TextMatrix(w.grdRequest->Row(), ward::RequestNum), "XR9111");
        dialogs.OnShow<frmOutPatient>([&](frmOutPatient &out) {
            EXPECT_EQ(out.txtOPDNo->Text(), "000009OPD");
            abandon(out);
        });
        // Return on the grid starts the same processing as the button and the double-click.
        ui::Press(w.grdRequest, platform::vbKeyReturn);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.ShownModal().filter("frmInPatient").size(), 0);
}

TEST_F(NursingProcess, ARequestWithoutAReasonIsHeldWhileNumberedSetting12IsOn)
{
    struct Case {
        const char *request, *reason;
        bool refused;
    };
    // The limit lies between one and two characters: an empty reason and "x" are held, "ok" goes
    // through.
    const Case cases[] = {{"XR9112", "", true}, {"XR9115", "x", true}, {"XR9116", "ok", false}};
    Prog.RisSetting12 = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        sendWardRequest(c.request, "100027", "XR005", c.reason);
        openList([&](frmNursingRequest &w) {
            loadAll(w);
            pick(w, c.request);
            // Queued only for the accepted case; in a refused one it would never be used and the
            // final pending check would fail.
            if (!c.refused) dialogs.OnShow<frmInPatient>([&](frmInPatient &in) { abandon(in); });
            ui::Click(w.cmdProcess);
            // An accepted request has already closed the list, so the rest applies to the refusal
            // alone.
            if (!c.refused) return;
            // The refusal is a frame within the list window, not a dialog, so nothing is queued
            // for it. The grid and both buttons stay disabled until OK is clicked. isVisibleTo
            // asks about the frame relative to its window, whether or not that window is on
            // screen.
            EXPECT_TRUE(w.fraMsg->isVisibleTo(&w));
            EXPECT_FALSE(w.grdRequest->isEnabled());
            EXPECT_FALSE(w.cmdProcess->isEnabled());
            EXPECT_FALSE(w.cmdCancelRequest->isEnabled());
            ui::Click(w.cmdOK);
            EXPECT_FALSE(w.fraMsg->isVisibleTo(&w));
            EXPECT_TRUE(w.grdRequest->isEnabled());
            EXPECT_TRUE(w.cmdProcess->isEnabled());
            EXPECT_TRUE(w.cmdCancelRequest->isEnabled());
            ui::Click(w.cmdClose);
        });
        // The sent request is charged, cancelled or left; the next case sends its own.
        common::Run(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R' WHERE "
                                   "RequestNum = '%1'")
                        .arg(c.request));
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingProcess, ACashBasisAdmissionIsRefusedAndNothingIsLeftOnTheRequestWindow)
{
    Prog.RisSetting49 = "1";
    // An X-ray exam the cash-basis patient may not be charged on account.
    QString item;
    // Takes the first exam that the check denies for admission 100003, so the test does not depend
    // on one fixed code being refused.
    for (const char *code : {"XR002", "XR003", "XR004", "XR005", "XR006"}) {
        QString section = "XR";
        if (!ModFunc::IsExamAllowedForPatient(section, code, "100003")) {
            item = code;
            break;
        }
    }
    // If every code were allowed there would be no refusal to test.
    ASSERT_FALSE(item.isEmpty());
    sendWardRequest("XR9113", "100003", item, "Chest pain");
    // The default window is shared between tests; clearing its opening values makes sure that what
    // is checked at the end was not left by an earlier one.
    frmInPatient::Default().Opening = {};
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9113");
        dialogs.Answer(
            "Non-Emergency items cannot be charged for CASH-BASIS patient(s). Please proceed to Cash "
            "Assessment entry. ");
        ui::Click(w.cmdProcess);
        // A refusal keeps the list open, so the test has to close it.
        EXPECT_TRUE(w.Visible());
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Guards the index used on the next line.
    ASSERT_GE(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].title, "Ruzivodaru Rozadev Azariz");
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    // The refusal must come before anything is handed over, or the next opening of the window
    // would start with this request's values.
    EXPECT_FALSE(frmInPatient::Default().Opening.NursingRequest);
    EXPECT_NE(frmInPatient::Default().Opening.ItemID, item);
}

TEST_F(NursingProcess, ProcessingWithNoRequestShownSaysTheReferenceIsMissing)
{
    // Loading fills the grid but not the panel, and Process goes by the panel; without a pick
    // there is no reference.
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        dialogs.Answer("Reference number is missing.");
        ui::Click(w.cmdProcess);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A request whose form was printed is still to be charged, as one not
// printed yet.
TEST_F(NursingProcess, AWardRequestProcessedFromTheListIsChargedAndLeavesTheList)
{
    struct Case {
        const char *request, *admission, *status;
    };
    // Each case has its own admission, because the charge is later looked up by admission and
    // exam; with a shared one, the first case's charge could satisfy the second.
    for (const Case &c : {Case{"XR9114", "100028", ""}, Case{"XR9117", "100035", "P"}}) {
        SCOPED_TRACE(c.request);
        sendWardRequest(c.request, c.admission, "XR003", "Fall from bed");
        common::Run(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = '%1' WHERE "
                                   "RequestNum = '%2'")
                        .arg(c.status, c.request));
        openList([&](frmNursingRequest &w) {
            loadAll(w);
            pick(w, c.request);
            dialogs.OnShow<frmInPatient>([&](frmInPatient &in) {
                const common::GridColumns &cols = common::InPatientColumns();
                ASSERT_EQ(in.grdTable->TextMatrix(1, cols.code), "XR003");
                // Typed only when the box is blank, so a reason that was handed over is kept.
                if (in.txtReason->Text().trimmed().isEmpty()) ui::Type(in.txtReason, "fall from bed");
                ui::Click(in.cmdSave);
            });
            ui::Click(w.cmdProcess);
        });
        // Both starting states, empty and "P", end as "X" once the charge is saved.
        EXPECT_EQ(wardStatus(c.request), "X");
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '%1' AND "
                                  "ItemID = 'XR003'")
                       .arg(c.admission)),
            "X");
        // Processing closed the list, so it is opened afresh; -1 means that the charged request is
        // no longer offered.
        openList([&](frmNursingRequest &w) {
            loadAll(w);
            EXPECT_EQ(rowOf(w, c.request), -1);
            ui::Click(w.cmdClose);
        });
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
