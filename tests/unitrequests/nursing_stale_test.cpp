// The list and its panel may still show a request that was cancelled a
// moment earlier (at this list or another one) or charged at another
// workstation. Print Requestform and Process read where the request stands
// when they run: such a request gets no form, no "P" mark and no hand-over;
// the clerk is told why, and the list is loaded again without it. The same
// holds for the request window the list handed a request to: its Save and
// its Send for Payment charge nothing of a request that left the pending
// ones while the window was open.
#include "nursing_fixture.h"

#include "platform/report/report.h"
#include "reports/frmreport.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"

#include "support/report_text.h"

#include <gtest/gtest.h>

using common::Prog;
using namespace unitrequests;

namespace {

// How the panel's request stopped being pending after it was picked.
enum class Meanwhile {
    CancelledHere,      // "Ca&ncel Request" of this list, answered Yes
    CancelledElsewhere, // another workstation's list cancelled it
    ChargedElsewhere,   // another workstation's request window charged it
};

struct StaleCase {
    const char *name;
    const char *requestNum;
    const char *idNum; // an admission (digits) or a registration
    Meanwhile meanwhile;
    const char *statusAfter; // RecordStatus: "R" cancelled, "X" charged
    const char *says;
};

const char *const CancelledText = "This ward request has been cancelled. It can no longer be processed or "
                                  "printed. The list is loaded again.";
const char *const ChargedText = "This ward request has already been charged. It can no longer be processed "
                                "or printed. The list is loaded again.";

class NursingStale : public NursingListTest, public ::testing::WithParamInterface<StaleCase> {
protected:
    // The request leaves the pending ones while the panel shows it.
    void leavePending(frmNursingRequest &w, const StaleCase &c)
    {
        const QString request = QString::fromLatin1(c.requestNum);
        const QString idNum = QString::fromLatin1(c.idNum);
        switch (c.meanwhile) {
        case Meanwhile::CancelledHere: {
            const int row = rowOf(w, request);
            dialogs.Answer("Do you want to cancel '" + w.grdRequest->TextMatrix(row, ward::ItemDesc) +
                               "' of patient '" + w.grdRequest->TextMatrix(row, ward::FirstName) + " " +
                               w.grdRequest->TextMatrix(row, ward::LastName) + "?'",
                           platform::vbYes);
            dialogs.Answer("Nurse Request Cancelled.");
            ui::Click(w.cmdCancelRequest);
            // The list no longer holds it; the panel still shows it.
            EXPECT_EQ(rowOf(w, request), -1);
            EXPECT_EQ(w.lblRequestNum->Caption(), request);
            break;
        }
        case Meanwhile::CancelledElsewhere:
            // The other list's two statements, as its Cancel Request sends them.
            common::Run("Update Station..tbNurseCommunicationFile Set RECORDSTATUS = 'R', Revoke_UserID = "
                        "'3001'  Where IDNum = '" +
                        idNum + "' and ItemID = 'XR004' and RequestNum = '" + request + "'");
            common::Run("Update Station..tbNurseLogBook Set ProcessBy =  '3001',RECORDSTATUS = 'R'  Where "
                        "IDNum = '" +
                        idNum + "' and ItemID = 'XR004' and RequestNum = '" + request + "'");
            break;
        case Meanwhile::ChargedElsewhere:
            // What the other workstation's request window sends when it saves
            // the ward's request.
            common::Run("RADIOLOGY..spRadio_InNurseUpdate '" + hospNumOf(idNum) + "','" + idNum +
                        "','XR004','XR','" + request + "'");
            break;
        }
        ASSERT_EQ(wardStatus(request), QString::fromLatin1(c.statusAfter));
    }
    static QString hospNumOf(const QString &idNum)
    {
        return scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '" + idNum +
                      "' UNION ALL SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '" + idNum +
                      "'");
    }
    static QString logBookStatus(const QString &request)
    {
        return scalar("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseLogbook WHERE RequestNum = '" +
                      request + "'");
    }
};

TEST_P(NursingStale, PrintRequestformNeitherPrintsNorMarksIt)
{
    const StaleCase &c = GetParam();
    const QString request = QString::fromLatin1(c.requestNum);
    sendWardRequest(request, c.idNum, "XR004", "Fall from a ladder");
    int forms = 0;
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, request);
        leavePending(w, c);
        reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &) { ++forms; });
        dialogs.Answer(QString::fromLatin1(c.says));
        ui::Click(w.cmdPrint);
        // Told, the panel emptied and the list loaded again, without it.
        EXPECT_EQ(w.lblRequestNum->Caption(), "");
        EXPECT_EQ(rowOf(w, request), -1);
        EXPECT_GT(rowOf(w, "XR9001"), 0);
        // A second click finds no request to print.
        dialogs.Answer("There is no found Nurse Request/Reference Number.");
        ui::Click(w.cmdPrint);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(forms, 0);
    // Not made pending again: nothing puts it back in the list or charges it.
    EXPECT_EQ(wardStatus(request), QString::fromLatin1(c.statusAfter));
    EXPECT_EQ(logBookStatus(request), QString::fromLatin1(c.statusAfter));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RequestNum = '" + request +
                     "' AND ISNULL(RecordStatus, '') IN ('', 'P')"),
              "0");
}

TEST_P(NursingStale, ProcessHandsNothingOver)
{
    const StaleCase &c = GetParam();
    const QString request = QString::fromLatin1(c.requestNum);
    // No reason needed: the request's state alone refuses it.
    Prog.RisSetting12 = false;
    sendWardRequest(request, c.idNum, "XR004", "Fall from a ladder");
    bool handedOver = false;
    dialogs.OnShow<frmInPatient>([&](frmInPatient &in) {
        handedOver = true;
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(in.cmdClose);
    });
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &out) {
        handedOver = true;
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(out.cmdClose);
    });
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, request);
        leavePending(w, c);
        dialogs.Answer(QString::fromLatin1(c.says));
        ui::Click(w.cmdProcess);
        // Still open, the panel emptied, the list loaded again without it.
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.lblRequestNum->Caption(), "");
        EXPECT_EQ(rowOf(w, request), -1);
        // Enter in the list (a second try) processes nothing either.
        dialogs.Answer("Reference number is missing.");
        ui::Press(w.grdRequest, platform::vbKeyReturn);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(wardStatus(request), QString::fromLatin1(c.statusAfter));
}

INSTANTIATE_TEST_SUITE_P(Requests, NursingStale,
                         ::testing::Values(StaleCase{"AdmissionCancelledAtThisList", "XR9140", "100029",
                                                     Meanwhile::CancelledHere, "R", CancelledText},
                                           StaleCase{"AdmissionCancelledAtAnotherList", "XR9141", "100030",
                                                     Meanwhile::CancelledElsewhere, "R", CancelledText},
                                           StaleCase{"AdmissionChargedAtAnotherWorkstation", "XR9142",
                                                     "100032", Meanwhile::ChargedElsewhere, "X", ChargedText},
                                           StaleCase{"OutPatientCancelledAtThisList", "XR9143", "000009OPD",
                                                     Meanwhile::CancelledHere, "R", CancelledText}),
                         [](const ::testing::TestParamInfo<StaleCase> &info) {
                             return std::string(info.param.name);
                         });

// How the request window's request stopped being pending while it was open.
enum class Elsewhere {
    Cancelled,      // another workstation's list cancelled it
    Charged,        // another workstation's request window charged it
    SentForPayment, // another workstation's request window sent it to the cashier
};

enum class Command { Save, SendForPayment };

struct WindowCase {
    const char *name;
    const char *requestNum;
    const char *idNum; // an admission (digits) or a registration
    Elsewhere elsewhere;
    Command command;
    const char *statusAfter; // RecordStatus of the ward's row (found by its stay and item)
    const char *says;
};

class NursingStaleWindow : public NursingListTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    static QString hospNumOf(const QString &idNum)
    {
        return scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '" + idNum +
                      "' UNION ALL SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '" + idNum +
                      "'");
    }
    // What the other workstation sends.
    static void actElsewhere(const WindowCase &c)
    {
        const QString request = QString::fromLatin1(c.requestNum);
        const QString idNum = QString::fromLatin1(c.idNum);
        switch (c.elsewhere) {
        case Elsewhere::Cancelled:
            common::Run("Update Station..tbNurseCommunicationFile Set RECORDSTATUS = 'R', Revoke_UserID = "
                        "'3001'  Where IDNum = '" +
                        idNum + "' and ItemID = 'XR004' and RequestNum = '" + request + "'");
            common::Run("Update Station..tbNurseLogBook Set ProcessBy =  '3001',RECORDSTATUS = 'R'  Where "
                        "IDNum = '" +
                        idNum + "' and ItemID = 'XR004' and RequestNum = '" + request + "'");
            break;
        case Elsewhere::Charged:
            common::Run("RADIOLOGY..spRadio_InNurseUpdate '" + hospNumOf(idNum) + "','" + idNum +
                        "','XR004','XR','" + request + "'");
            break;
        case Elsewhere::SentForPayment:
            common::Run("Update Station..tbNurseCommunicationFile Set RequestNum = 'XR1599',RECORDSTATUS = "
                        "'X', Revoke_UserID = '3001'  Where IDNum = '" +
                        idNum + "' and ItemID = 'XR004' and RequestNum = '" + request + "'");
            common::Run("Update Station..tbNurseLogBook Set RequestNum = 'XR1599', ProcessBy =  "
                        "'3001',RECORDSTATUS = 'X'  Where IDNum = '" +
                        idNum + "' and ItemID = 'XR004' and RequestNum = '" + request + "'");
            break;
        }
    }
};

TEST_P(NursingStaleWindow, TheRequestWindowChargesNothingOfIt)
{
    const WindowCase &c = GetParam();
    const QString request = QString::fromLatin1(c.requestNum);
    const QString idNum = QString::fromLatin1(c.idNum);
    const bool inPatient = idNum.back().isDigit();
    Prog.RisSetting12 = false;
    Prog.RisSetting35 = c.command == Command::SendForPayment;
    sendWardRequest(request, idNum, "XR004", "Fall from a ladder");
    bool shown = false;
    auto clerk = [&](requests::frmRequestWindow &w) {
        shown = true;
        const common::GridColumns &cols =
            inPatient ? common::InPatientColumns() : common::OutPatientColumns();
        ASSERT_EQ(w.grdTable->TextMatrix(1, cols.code), "XR004");
        ASSERT_EQ(w.grdTable->TextMatrix(1, cols.lineRequestRef).trimmed(), request);
        if (w.txtReason->Text().trimmed().isEmpty()) ui::Type(w.txtReason, "fall from a ladder");
        actElsewhere(c);
        if (c.command == Command::SendForPayment) {
            ASSERT_TRUE(w.cmdSendPayment->isVisibleTo(&w));
            dialogs.Answer("Payment will be made first in the cashier", platform::vbYes);
            dialogs.Answer(QString::fromLatin1(c.says));
            ui::Click(w.cmdSendPayment);
        } else {
            dialogs.Answer(QString::fromLatin1(c.says));
            ui::Click(w.cmdSave);
        }
        // Refused: the window stays with what it shows; the clerk leaves it.
        ASSERT_TRUE(w.IsLoaded());
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    };
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) { clerk(w); });
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) { clerk(w); });
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, request);
        ui::Click(w.cmdProcess);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // No request, no charge, no assessment for the patient's XR004; the
    // ward's row as the other workstation left it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '" + idNum +
                     "' AND ItemID = 'XR004'"),
              "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE IDNum = '" + idNum + "'"), "0");
    EXPECT_EQ(
        scalar("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile WHERE IDNum = '" +
               idNum + "' AND ItemID = 'XR004'"),
        QString::fromLatin1(c.statusAfter));
}

#define WARD_REQUEST(number) "The ward request " number " (XR004 Lumbosacral Spine) "
#define NOTHING_SAVED " Nothing was saved: close this window and open the patient's requests again."

INSTANTIATE_TEST_SUITE_P(
    Requests, NursingStaleWindow,
    ::testing::Values(
        WindowCase{"AdmissionCancelledElsewhereThenSaved", "XR9150", "100036", Elsewhere::Cancelled,
                   Command::Save, "R",
                   WARD_REQUEST("XR9150") "was cancelled after this window opened it." NOTHING_SAVED},
        WindowCase{"AdmissionChargedElsewhereThenSaved", "XR9151", "100037", Elsewhere::Charged,
                   Command::Save, "X",
                   WARD_REQUEST("XR9151") "was charged at another workstation after this window opened "
                                          "it." NOTHING_SAVED},
        WindowCase{"OutPatientCancelledElsewhereThenSaved", "XR9152", "000017OPD", Elsewhere::Cancelled,
                   Command::Save, "R",
                   WARD_REQUEST("XR9152") "was cancelled after this window opened it." NOTHING_SAVED},
        WindowCase{"OutPatientSentForPaymentElsewhereThenSentAgain", "XR9153", "000018OPD",
                   Elsewhere::SentForPayment, Command::SendForPayment, "X",
                   WARD_REQUEST("XR9153") "was sent for payment or withdrawn at another workstation after "
                                          "this window opened it." NOTHING_SAVED},
        WindowCase{"AdmissionChargedElsewhereThenSentForPayment", "XR9154", "100038", Elsewhere::Charged,
                   Command::SendForPayment, "X",
                   WARD_REQUEST("XR9154") "was charged at another workstation after this window opened "
                                          "it." NOTHING_SAVED}),
    [](const ::testing::TestParamInfo<WindowCase> &info) { return std::string(info.param.name); });

#undef WARD_REQUEST
#undef NOTHING_SAVED

// Cancel Request and Recognize Credit Memo read where the panel's request
// stands too. A request charged at another workstation is not marked
// cancelled under its charge; a credit memo recognized elsewhere is not
// recognized again, nor is the patient's next credit memo taken in its
// place.
TEST_F(NursingStale, CancelAndRecognizeLeaveARequestChargedElsewhereAsItStands)
{
    sendWardRequest("XR9160", "100041", "XR004", "Neck pain");
    sendWardRequest("XR9161", "100042", "00", "Credit for an unused film");
    sendWardRequest("XR9162", "100042", "00", "Credit for a second film");
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9160");
        common::Run("RADIOLOGY..spRadio_InNurseUpdate '" +
                    scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '100041'") +
                    "','100041','XR004','XR','XR9160'");
        dialogs.Answer("Do you want to cancel '", platform::vbYes);
        dialogs.Answer("This ward request has already been charged. It can no longer be cancelled here. The "
                       "list is loaded again.");
        ui::Click(w.cmdCancelRequest);
        EXPECT_EQ(rowOf(w, "XR9160"), -1);

        pick(w, "XR9161");
        ASSERT_TRUE(w.cmdAccept->isVisibleTo(&w));
        common::Run("RADIOLOGY..spRadio_InNurseUpdate '" +
                    scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '100042'") +
                    "','100042','00','XR','XR9161'");
        dialogs.Answer("This credit memo has already been recognized. The list is loaded again.");
        ui::Click(w.cmdAccept);
        EXPECT_EQ(rowOf(w, "XR9161"), -1);
        EXPECT_GT(rowOf(w, "XR9162"), 0);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(wardStatus("XR9160"), "X");
    EXPECT_EQ(
        scalar("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseLogbook WHERE RequestNum = 'XR9160'"),
        "X");
    EXPECT_EQ(wardStatus("XR9161"), "X");
    EXPECT_EQ(wardStatus("XR9162"), "");
}

// A pending request picked again still prints and is marked, by its number
// only: the printed mark does not spread to another request of the patient.
TEST_F(NursingStale, APendingRequestStillPrintsAndOnlyItIsMarked)
{
    sendWardRequest("XR9144", "100033", "XR004", "Wrist pain");
    sendWardRequest("XR9145", "100033", "XR005", "Knee pain");
    reporttext::ShownReport shown;
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9144");
        reporttext::ReadReports(dialogs, shown);
        ui::Click(w.cmdPrint);
        // Printing it a second time marks it again; it stays in the list.
        ui::Click(w.cmdPrint);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(shown.parameters.value(4), "XR9144");
    EXPECT_EQ(wardStatus("XR9144"), "P");
    EXPECT_EQ(wardStatus("XR9145"), "");
}

// At K7VA the mark waits for the report window's Print: a request
// cancelled at another list while its form is on screen stays cancelled.
TEST_F(NursingStale, AtK7VAAFormPrintedAfterTheRequestWasCancelledMarksNothing)
{
    Prog.ClientCode = "K7VA";
    sendWardRequest("XR9146", "100034", "XR004", "Hip pain");
    int printed = 0;
    reports::frmReport::SetPrintAction([&](platform::Report &) { ++printed; });
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9146");
        dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
            common::Run("Update Station..tbNurseCommunicationFile Set RECORDSTATUS = 'R', Revoke_UserID = "
                        "'3001'  Where IDNum = '100034' and ItemID = 'XR004' and RequestNum = 'XR9146'");
            ui::Click(viewer.cmdPrint);
            ui::Click(viewer.cmdClose);
        });
        ui::Click(w.cmdPrint);
        ui::Click(w.cmdClose);
    });
    reports::frmReport::SetPrintAction({});
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(wardStatus("XR9146"), "R");
    EXPECT_EQ(Prog.NurseCommRequestNum, "");
}

} // namespace
