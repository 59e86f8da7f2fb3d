// A result window left open while another workstation withdraws its result
// in "Verified Result Cancellation": the window stores and prints nothing of
// the withdrawn result, says why each time, and the request is resulted
// again from a window opened anew.

#include "result_entry_fixture.h"

#include "app/frmfingerprintscan.h"
#include "app/hooks.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "results/frmrequestnumentry.h"
#include "support/fingerprint_virtual.h"
#include "support/ui.h"

#include <QPointer>

using namespace platform;
using common::Prog;

namespace {

const QString Withdrawn = QStringLiteral("This result was cancelled at another workstation after this window "
                                         "opened it.");

class WithdrawnMeanwhileTest : public ResultEntryTest {
protected:
    static void SetUpTestSuite()
    {
        fingerprint_test::VirtualReaderSocket();
        ResultEntryTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        ResultEntryTest::SetUp();
        app::InstallResultEntryServices();
        Recordset rs = db->OpenUpdatable("Select * from RADIOLOGY..tbFingerPrint where Empnum = '3001'");
        rs.AddNew();
        rs.SetValue("Empnum", QStringLiteral("3001"));
        rs.SetValue("Finger", QStringLiteral("RI"));
        rs.SetValue("FingerPrint", fingerprint_test::EnrolOnReader("santos-index").Export());
        rs.Update();
    }

    // Dr. Reyes (3002) at his own workstation, on his own connection.
    void atAnotherWorkstation(const std::function<void()> &steps)
    {
        auto other = another();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(other, QStringLiteral("3002")));
        steps();
        common::SetUserSession(session);
    }

    // The verified-result cancellation as its user works it.
    void cancelResult(const QString &request, const QString &reason)
    {
        dialogs.OnShow<frmRequestNumEntry>([&](frmRequestNumEntry &w) {
            ui::Type(w.txtRequestNum, request);
            ui::Type(w.txtHospNum, "H009504");
            ui::Click(w.cmdRetrieve);
            ui::Type(w.txtCancelReason, reason);
            dialogs.Answer("Proceed on Result Cancellation?", vbYes);
            dialogs.Answer("Request already updated. You can now enter new result.");
            ui::Click(w.cmdDelete);
        });
        frmRequestNumEntry::Default().Show(vbModal);
    }

    QString status(const QString &request)
    {
        return scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '" + request +
                      "'");
    }
    QString resultRows(const QString &request)
    {
        return scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '" + request + "'");
    }
    QString savesLogged()
    {
        return scalar(
            "SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE EmployeeID = '3001' AND (Activity LIKE "
            "'%EDITED RESULT%' OR Activity LIKE 'Click Save as Draft%')");
    }
    void scanSantos()
    {
        dialogs.OnShow<frmFingerPrintScan>([](frmFingerPrintScan &scan) {
            scan.txtUserid->SetText("3001");
            ASSERT_TRUE(fingerprint_test::SendToReader("SCAN santos-index"));
            ASSERT_TRUE(ui::WaitFor([&] { return !scan.IsLoaded(); }));
        });
    }
};

} // namespace

// The window keeps the withdrawn text and stores none of it, by any of the
// saving keys, however often pressed; the request stays pending until a
// window opened on it again stores the new result.
TEST_F(WithdrawnMeanwhileTest, AWithdrawnResultIsNotStoredAgainFromAWindowOpenedBefore)
{
    struct Case {
        const char *what, *request, *status;
        int key;
    } cases[] = {
        {"Verify (F3) of the verified result", "8200003", "V", vbKeyF3},
        {"Direct Print/Verify (F2) of the released result", "8200004", "Re", vbKeyF2},
        {"Draft (F5) of the drafted result", "8200002", "Y", vbKeyF5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<frmResultEntry> w = open(c.request, c.status);
        ASSERT_NE(w, nullptr);
        const QString logged = savesLogged();
        atAnotherWorkstation([&] { cancelResult(c.request, "Wrong patient's films"); });
        ASSERT_EQ(resultRows(c.request), "0");
        ASSERT_EQ(status(c.request), "X");

        const QString typed = w->txtInterpretation->Text() + "\nAddendum: no change since the last study.";
        w->txtInterpretation->SetText(typed);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE(attempt);
            if (c.key == vbKeyF2) scanSantos();
            dialogs.Answer(Withdrawn + " Nothing was saved.");
            ui::Press(w->txtInterpretation, c.key);
            ASSERT_FALSE(w.isNull());
            EXPECT_TRUE(w->IsLoaded());
            EXPECT_EQ(w->txtInterpretation->Text(), typed);
            EXPECT_EQ(resultRows(c.request), "0");
            EXPECT_EQ(status(c.request), "X");
            EXPECT_EQ(savesLogged(), logged);
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");
        EXPECT_EQ(dialogs.Messages().back().icon, MsgIcon::Exclamation);
        w->Unload();

        // Opened again, the request is a new result.
        QPointer<frmResultEntry> again = open(c.request);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->ResultStatus, "X");
        again->txtInterpretation->SetText("Read again after the cancellation.");
        ui::Press(again->txtInterpretation, vbKeyF5);
        EXPECT_EQ(storedText(c.request), "Read again after the cancellation.");
        EXPECT_EQ(status(c.request), "Y");
    }
}

// Withdrawn, then resulted anew at the other workstation: the window opened
// on the withdrawn result neither verifies its text over the new one nor
// prints it (preview or stored version), and is not asked whether to
// replace "a text saved at another workstation".
TEST_F(WithdrawnMeanwhileTest, AResultEnteredAnewAfterTheWithdrawalIsNotReplacedNorPrintedOver)
{
    QPointer<frmResultEntry> w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    atAnotherWorkstation([&] {
        cancelResult("8200003", "Entered on the wrong request");
        QPointer<frmResultEntry> other = open("8200003");
        ASSERT_NE(other, nullptr);
        other->txtInterpretation->SetText("Read at workstation B: normal lumbosacral spine.");
        ui::Press(other->txtInterpretation, vbKeyF5);
    });
    ASSERT_EQ(storedText("8200003"), "Read at workstation B: normal lumbosacral spine.");
    ASSERT_EQ(status("8200003"), "Y");

    w->txtInterpretation->SetText(w->txtInterpretation->Text() + "\nAddendum.");
    dialogs.Answer(Withdrawn + " Nothing was saved.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(storedText("8200003"), "Read at workstation B: normal lumbosacral spine.");
    EXPECT_EQ(status("8200003"), "Y");

    dialogs.Answer(Withdrawn + " Nothing was printed.");
    ui::Click(w->cmdPrint1);
    ui::Click(w->cmdView);
    int first = 0;
    for (int r = 1; r < w->grdVersions->Rows(); ++r)
        if (w->grdVersions->TextMatrix(r, 1) == "1") first = r;
    ASSERT_GT(first, 0);
    ui::DoubleClickCell(w->grdVersions, first, 1);
    ASSERT_EQ(w->SelectedVersion, "1");
    dialogs.Answer(Withdrawn + " Nothing was printed.");
    ui::Click(w->cmdPrintVersion);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult WHERE CTNum = '8200003'"), "0");
    EXPECT_EQ(scalar("SELECT ISNULL(isReleased, '') FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"),
              "");
}

// Saved at the other workstation without a withdrawal, the result is still
// the same result: the window is told of the other text and may replace it.
TEST_F(WithdrawnMeanwhileTest, AResultOnlySavedAgainElsewhereIsStillAskedAbout)
{
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    atAnotherWorkstation([&] {
        QPointer<frmResultEntry> other = open("8200002", "Y");
        ASSERT_NE(other, nullptr);
        other->txtInterpretation->SetText("Draft of workstation B.");
        ui::Press(other->txtInterpretation, vbKeyF5);
    });
    w->txtInterpretation->SetText("Draft of workstation A.");
    dialogs.Answer("This result was saved at another workstation after this window opened it.", vbYes);
    ui::Press(w->txtInterpretation, vbKeyF5);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(storedText("8200002"), "Draft of workstation A.");
}
