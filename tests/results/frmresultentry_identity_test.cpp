// Who verifies: the fingerprint on libfprint's virtual reader, the code and
// password check, the administrator's log-in, and the direct print (F2).

#include "result_entry_fixture.h"

#include "app/frmdeletepassword.h"
#include "app/frmfingerprintscan.h"
#include "app/hooks.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "support/fingerprint_virtual.h"
#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/ui.h"

#include <QPointer>
#include <QRegularExpression>

using namespace platform;
using common::Prog;
using fingerprint_test::EnrolOnReader;
using fingerprint_test::SendToReader;

namespace {

class ResultIdentityTest : public ResultEntryTest {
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
    }
    void enrol(const QString &empnum, const QString &finger)
    {
        Recordset rs =
            db->OpenUpdatable("Select * from RADIOLOGY..tbFingerPrint where Empnum = " + SqlLiteral(empnum));
        rs.AddNew();
        rs.SetValue("Empnum", empnum);
        rs.SetValue("Finger", QStringLiteral("RI"));
        rs.SetValue("FingerPrint", EnrolOnReader(finger).Export());
        rs.Update();
    }
    // Dr. Santos's reading of the lumbosacral spine printed and verified at
    // once (F2), her finger on the reader.
    void directPrintBySantos(frmResultEntry &w)
    {
        dialogs.OnShow<frmFingerPrintScan>([](frmFingerPrintScan &scan) {
            scan.txtUserid->SetText("3001");
            ASSERT_TRUE(SendToReader("SCAN santos-index"));
            ASSERT_TRUE(ui::WaitFor([&] { return !scan.IsLoaded(); }));
        });
        w.txtInterpretation->SetText("Moderate degenerative changes at L4-L5.");
        ui::Press(w.txtInterpretation, vbKeyF2);
    }
    QString verifier(const QString &request)
    {
        return scalar("SELECT ISNULL(VerifyByID, '') FROM RADIOLOGY..tbXRResult WHERE RequestNum = '" +
                      request + "'");
    }
};

} // namespace

TEST_F(ResultIdentityTest, AFingerprintNamesTheVerifier)
{
    enrol("3002", "reyes-index");
    Prog.SetupVerifyByFingerPrint = true;
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);

    // The fingerprint window closed without a scan: nothing verified, no message.
    dialogs.OnShow<frmFingerPrintScan>([](frmFingerPrintScan &scan) { scan.Unload(); });
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(verifier("8200002"), "");
    ASSERT_FALSE(w.isNull());

    // Dr. Reyes verifies at Dr. Santos's workstation: he is recorded.
    dialogs.OnShow<frmFingerPrintScan>([](frmFingerPrintScan &scan) {
        scan.txtUserid->SetText("3002");
        ASSERT_TRUE(SendToReader("SCAN reyes-index"));
        ASSERT_TRUE(ui::WaitFor([&] { return !scan.IsLoaded(); }));
    });
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(verifier("8200002"), "3002");
    EXPECT_TRUE(w.isNull() || !w->IsLoaded());
}

TEST_F(ResultIdentityTest, ThePasswordCheckLeavesTheLoggedInUserAlone)
{
    Prog.SetupVerifyByPassword = true;
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);

    // Another doctor's code, a wrong password, then the user's own.
    int attempt = 0;
    dialogs.OnShow<frmDeletePassword>([&attempt](frmDeletePassword &check) {
        const char *codes[] = {"3002", "3001", "3001"};
        const char *passwords[] = {"radio2", "wrong", "radio"};
        ui::Type(check.txtUserid, codes[attempt]);
        ui::Type(check.txtPassword, passwords[attempt]);
        ui::Click(check.cmdEnter);
        if (attempt == 1) check.Unload();
        ++attempt;
    });
    dialogs.Answer("ID Mismatched. Try Again?", vbYes);
    dialogs.Answer("User Name or Password may not be valid!");
    dialogs.Answer("Access Denied! Try Again?", vbYes);
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(verifier("8200002"), "3001");
    EXPECT_EQ(common::UserEmployeeCode(), "3001");
}

TEST_F(ResultIdentityTest, TheAdministratorsLogInGuardsAVerificationWithoutIdentitySwitch)
{
    Prog.SetupLoginID = true;
    results::Services().authorizeAdministrator = [] {
        Prog.AuthorizedEmployeeCode = "1001";
        return true;
    };
    frmResultEntry *w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(verifier("8200002"), "1001");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE EmployeeID = '1001' AND Activity LIKE "
                     "'%EDITED RESULT%'"),
              "2");
}

TEST_F(ResultIdentityTest, DirectPrintVerifiesByFingerprintAndLeavesTheWindowOpen)
{
    enrol("3001", "santos-index");
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdDirectPrintVerify->Enabled());
    // A result never verified has no verifier to ask the reader for.
    dialogs.Answer("Fingerprint is not accepted. Unable to continue verifying the result.");
    ui::Press(w->txtInterpretation, vbKeyF2);
    EXPECT_EQ(verifier("8200002"), "");

    // The stored verifier of a verified result is asked for.
    frmResultEntry *v = open("8200003", "V");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->cmdDirectPrintVerify->Enabled()); // F2 stays, the drafts go
    EXPECT_FALSE(v->cmdSave->Enabled());
    int printed = 0;
    class CountingPrinter : public results::ResultPrinter {
    public:
        explicit CountingPrinter(int &n) : n_(n) {}
        void PrintDraft(frmResultEntry &) override {}
        void PrintVerified(frmResultEntry &) override {}
        void PrintDirect(frmResultEntry &) override { ++n_; }
        int &n_;
    };
    results::SetResultPrinter(std::make_shared<CountingPrinter>(printed));
    dialogs.OnShow<frmFingerPrintScan>([](frmFingerPrintScan &scan) {
        scan.txtUserid->SetText("3001");
        ASSERT_TRUE(SendToReader("SCAN santos-index"));
        ASSERT_TRUE(ui::WaitFor([&] { return !scan.IsLoaded(); }));
    });
    v->txtInterpretation->SetText("Moderate degenerative changes at L4-L5.");
    ui::Press(v->txtInterpretation, vbKeyF2);
    EXPECT_EQ(printed, 1);
    EXPECT_TRUE(v->IsLoaded());
    EXPECT_EQ(v->ResultStatus, "V");
    EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"), "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003'"), "3");
}

// Direct Print/Verify prints the result report on paper with the patient's
// name, as the preview's print names him; the staged row also carries the
// requesting doctor and the date the request was made (12/10), not the
// result's date (12/12).
TEST_F(ResultIdentityTest, DirectPrintNamesThePatientOnThePaper)
{
    enrol("3001", "santos-index");
    exec("UPDATE RADIOLOGY..tbXRResult SET ResultDate = '2026-12-12 09:30:00' WHERE RequestNum = '8200003'");
    QPointer<frmResultEntry> w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    directPrintBySantos(*w);
    ASSERT_EQ(printed.size(), 1);
    const QString page = pdfText(printed.first());
    EXPECT_TRUE(page.contains(QRegularExpression("Patient:\\s+Miranda, Joy Tan\\s"))) << page.toStdString();
    EXPECT_TRUE(page.contains("Moderate degenerative changes at L4-L5.")) << page.toStdString();
    const QString staged = "SELECT %1 FROM RADIOLOGY..tbRadioResult WHERE UserID = '3001'";
    EXPECT_EQ(scalar(staged.arg("PatientName")), "Miranda, Joy Tan");
    EXPECT_EQ(scalar(staged.arg("RequestDoctor")), "Garcia, Elena Ramos, M.D.");
    EXPECT_EQ(scalar(staged.arg("CONVERT(VARCHAR(10), TransDate, 101)")), "12/10/2026");
}

// Direct Print/Verify on the workstation's default printer, a queue of a
// real print service (a CUPS scheduler of the test's own): a queue that
// takes the job prints the result; one that refuses jobs is told naming the
// printer, and nothing is printed. The verification stands either way.
TEST_F(ResultIdentityTest, DirectPrintOnAQueueThatRefusesIsToldNamingThePrinter)
{
    enrol("3001", "santos-index");
    Report::SetPrinterFactory({}); // the workstation's default printer
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refuses" : "takes");
        PrintService cups;
        ASSERT_TRUE(cups.Running());
        cups.AddPrinter("Reading-Room", /*makeDefault=*/true);
        if (refuses) {
            cups.RefuseJobs("Reading-Room", "jammed");
            dialogs.Answer(
                "The printer Reading-Room does not accept print jobs now (jammed): nothing was printed. "
                "Print on another printer, or have this one put back in service and print again.");
        }
        QPointer<frmResultEntry> w = open("8200003", "V");
        ASSERT_NE(w, nullptr);
        directPrintBySantos(*w);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(w->ResultStatus, "V");
        const QString page = cups.PrintedText("Reading-Room");
        if (refuses) {
            EXPECT_EQ(page, "");
            EXPECT_EQ(cups.Jobs("Reading-Room"), QStringList());
        } else {
            EXPECT_TRUE(page.contains("Moderate degenerative changes at L4-L5.")) << page.toStdString();
            EXPECT_EQ(printedsheet::Outside(cups, "Reading-Room"), QStringList());
        }
        w->Unload();
    }
}

TEST_F(ResultIdentityTest, OnlyTheReadingRadiologistVerifiesWhenTheSetUpSaysSo)
{
    Prog.SetupResultUpdateOnlyByRadiologist = true;
    Prog.SetupEditResultSameUser = false;
    // Dr. Reyes (D002) may not verify Dr. Santos's (D001) reading.
    logIn("3002");
    frmResultEntry *w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->txtRadioID->Text(), "D001");
    dialogs.Answer("'s findings. Unable to continue.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(verifier("8200002"), "");
    w->Unload();

    // Dr. Santos verifies her own.
    logIn("3001");
    QPointer<frmResultEntry> own = open("8200002", "Y");
    ASSERT_NE(own, nullptr);
    ui::Press(own->txtInterpretation, vbKeyF3);
    EXPECT_EQ(verifier("8200002"), "3001");
}

TEST_F(ResultIdentityTest, AWindowWritesToItsRequestsSectionWhateverSectionIsCurrent)
{
    frmResultEntry *w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    // The user switches the program to CT while the X-ray result is open.
    StoredProcs::SelectSection("CT");
    ASSERT_EQ(Prog.CurrentSectionForm, "CTSCAN");
    w->txtInterpretation->SetText("Moderate degenerative changes at L4-L5 and L5-S1.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"), "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003'"), "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbCTResultHistory"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Module = 'XRAY' AND Activity LIKE "
                     "'%EDITED RESULT%'"),
              "2");
}
