// The enrolment and verification windows on libfprint's virtual reader,
// and their messages for what that reader cannot produce, on a stand-in.

#include "support/fingerprint_virtual.h"
#include "support/last_release.h"
#include "support/program_fixture.h"

#include "app/frmfingerprintscan.h"
#include "app/frmregfingerprint.h"
#include "common/state.h"

#include "support/ui.h"

using namespace platform;
using fingerprint_test::EnrolOnReader;
using fingerprint_test::SendToReader;
namespace fp = platform::fingerprint;

namespace {

// Opens the verification and enrolment windows modally and plays the user from a callback
// registered beforehand with dialogs.OnShow; once Show returns, the checks read the outcome from
// the window's default instance or from tbFingerPrint. One fixture sends named scans to the
// virtual reader and waits on the event label between steps, since the windows follow that
// reader's events with a delay. The other puts its own device list in place and raises prepared
// samples, whose message is read at once. Templates reach the table through storeTemplate or
// through the enrolment window's own save.
void storeTemplate(Connection &db, const QString &empnum, const QString &finger, const QByteArray &bytes)
{
    // The query only supplies an updatable recordset on the table; the row is written by Update.
    // An earlier row for the same finger is neither looked for nor removed.
    Recordset rs =
        db.OpenUpdatable("Select * from RADIOLOGY..tbFingerPrint where Empnum = " + SqlLiteral(empnum));
    rs.AddNew();
    rs.SetValue("Empnum", empnum);
    rs.SetValue("Finger", finger);
    rs.SetValue("FingerPrint", bytes);
    rs.Update();
}

class FingerprintWindowsTest : public ProgramTest {
protected:
    // googletest runs this once, before the first fixture of the suite is constructed, so the
    // socket is asked for before a window here looks for a device.
    static void SetUpTestSuite() { fingerprint_test::VirtualReaderSocket(); }

    void store(const QString &empnum, const QString &finger, const QByteArray &bytes)
    {
        storeTemplate(*db, empnum, finger, bytes);
    }

    // Shows the verification window modal; `user` acts while it is open.
    void verify(const std::function<void(frmFingerPrintScan &)> &user)
    {
        // Registered first because Show(vbModal) returns only after the window has closed; `user`
        // must therefore end with the window closed.
        dialogs.OnShow<frmFingerPrintScan>(user);
        frmFingerPrintScan::Default().Show(vbModal);
    }

    // Captures a finger in the open enrolment window until it is done.
    static void capture(frmRegFingerPrint &w, const QString &id)
    {
        // A scan is sent only after the label reports the device, so that none goes out before the
        // window listens. A failed ASSERT here leaves this helper only; the calling callback goes
        // on.
        ui::Click(w.cmdNew);
        ASSERT_TRUE(ui::WaitFor([&] { return w.lblEvents->Caption() == "Device connected"; }));
        // Saving opens after four good samples, but the virtual reader hands over its template
        // only with the fifth, hence five scans and the wait for "Done".
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(SendToReader("SCAN " + id));
        ASSERT_TRUE(ui::WaitFor([&] { return w.lblEvents->Caption() == "Done"; }));
    }
};

TEST_F(FingerprintWindowsTest, EnrolledFingerIsAcceptedAndAnotherRefused)
{
    store("E001", "RI", EnrolOnReader("e001-right-index").Export());

    verify([](frmFingerPrintScan &w) {
        EXPECT_EQ(w.Caption(), "Biometric Verification");
        EXPECT_EQ(w.txtUserid->Text(), "E001"); // the logged-in user
        ASSERT_TRUE(SendToReader("SCAN someone-else"));
        ASSERT_TRUE(ui::WaitFor([&] {
            return w.lblEvents->Caption() ==
                   "Cannot continue to process your request. FINGERPRINT NOT ACCEPTED.";
        }));
        EXPECT_TRUE(w.IsLoaded());
        // The refusal left the window open and still listening, so a second finger can be tried
        // without reopening it; the match then closes the window by itself.
        ASSERT_TRUE(SendToReader("SCAN e001-right-index"));
        ASSERT_TRUE(ui::WaitFor([&] { return !w.IsLoaded(); }));
    });
    // The default instance keeps its results after unloading, which is how a caller learns the
    // outcome.
    EXPECT_TRUE(frmFingerPrintScan::Default().OkFingerPrint);
    EXPECT_EQ(frmFingerPrintScan::Default().Verifier, "E001");

    // A refused finger and the close box: not verified, while the code of
    // the last match stays.
    verify([](frmFingerPrintScan &w) {
        ASSERT_TRUE(SendToReader("SCAN someone-else"));
        ASSERT_TRUE(ui::WaitFor([&] { return w.lblEvents->Caption().startsWith("Cannot continue"); }));
        w.Unload();
    });
    // The first showing left this true, so false here proves that a new showing resets it.
    EXPECT_FALSE(frmFingerPrintScan::Default().OkFingerPrint);
    EXPECT_EQ(frmFingerPrintScan::Default().Verifier, "E001");
}

TEST_F(FingerprintWindowsTest, EnrolmentStoresOneTemplatePerFingerThatVerificationAccepts)
{
    exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Position) "
         "VALUES ('D100', 'CRUZ', 'ANA', 'Radiologist')");
    // One answer for each of the two saves below.
    dialogs.Answer("Finger Print successfully saved!").Answer("Finger Print successfully saved!");
    dialogs.OnShow<frmRegFingerPrint>([&](frmRegFingerPrint &w) {
        EXPECT_EQ(w.Caption(), "Finger Print Scanning");
        ui::Type(w.txtRadioID, "D100");
        ui::Press(w.txtRadioID, vbKeyReturn);
        // The search by code lists the person in row 1, with the code in column 1 and "LastName,
        // FirstName" in column 2.
        ASSERT_EQ(w.grdUsers->TextMatrix(1, 1), "D100");
        EXPECT_EQ(w.grdUsers->TextMatrix(1, 2), "CRUZ, ANA");
        w.grdUsers->SetRow(1);
        // Typing the code only fills the list; the double click on the current row is what chooses
        // the person and fills txtRadio.
        w.grdUsers->DblClick();
        EXPECT_EQ(w.txtRadio->Text(), "CRUZ, ANA");

        capture(w, "d100-first");
        EXPECT_TRUE(w.cmdSave->Enabled()); // four good samples
        // The option's index decides the finger code put in txtFinger: 6 gives "RI", and 0 gives
        // "LT" in a later test.
        ui::Click(w.optFinger(6));
        EXPECT_EQ(w.txtFinger->Text(), "RI");
        ui::Click(w.cmdSave);
        // Ready for the next finger, and the saved one is marked.
        EXPECT_EQ(w.txtRadioID->Text(), "D100");
        EXPECT_EQ(w.txtFinger->Text(), "");
        // Colour 255 marks a finger that has been saved; the neighbouring option must not have it.
        EXPECT_EQ(w.optFinger(6)->ForeColor(), 255);
        EXPECT_NE(w.optFinger(5)->ForeColor(), 255);

        // The same finger again: its template is replaced.
        ASSERT_TRUE(ui::WaitFor([&] { return w.lblEvents->Caption() == "Device connected"; }));
        // cmdNew is not clicked this time, so capture() does not fit: after a save the window
        // starts the next enrolment itself.
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(SendToReader("SCAN d100-second"));
        ASSERT_TRUE(ui::WaitFor([&] { return w.lblEvents->Caption() == "Done"; }));
        ui::Click(w.optFinger(6));
        ui::Click(w.cmdSave);
        ui::Click(w.cmdExit);
    });
    frmRegFingerPrint::Default().Show(vbModal);

    // Two saves of "RI" leave one row, so the second replaced the first instead of adding to it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbFingerPrint WHERE Empnum = 'D100'"), "1");
    EXPECT_EQ(scalar("SELECT Finger FROM RADIOLOGY..tbFingerPrint WHERE Empnum = 'D100'"), "RI");

    // The verification window starts with the logged-in user's code, so this makes it compare
    // scans with D100's template.
    logIn("D100");
    verify([](frmFingerPrintScan &w) {
        // The finger of the first save is now refused and that of the second accepted, which shows
        // which template survived.
        ASSERT_TRUE(SendToReader("SCAN d100-first"));
        ASSERT_TRUE(ui::WaitFor([&] { return w.lblEvents->Caption().startsWith("Cannot continue"); }));
        ASSERT_TRUE(SendToReader("SCAN d100-second"));
        ASSERT_TRUE(ui::WaitFor([&] { return !w.IsLoaded(); }));
    });
    EXPECT_TRUE(frmFingerPrintScan::Default().OkFingerPrint);
}

// The session's connection, refusing to write new rows when asked to.
class RefusingWrites : public Connection {
public:
    // Keeps only a reference, so the wrapped connection must outlive this object.
    explicit RefusingWrites(Connection &inner) : inner_(inner) {}
    void Open() override { inner_.Open(); }
    void Close() override { inner_.Close(); }
    int State() const override { return inner_.State(); }
    Recordset Execute(const QString &sql, long *n) override { return inner_.Execute(sql, n); }
    std::vector<Recordset> ExecuteAll(const QString &sql, long *n) override
    {
        return inner_.ExecuteAll(sql, n);
    }
    // The one call that can be refused. Execute and the transaction calls still reach the inner
    // connection, so a save can begin, fail at its new row and be rolled back for real.
    Recordset OpenUpdatable(const QString &sql) override
    {
        if (refuse) throw DbError(-2147467259, "The disk is full.", sql);
        return inner_.OpenUpdatable(sql);
    }
    void BeginTrans() override { inner_.BeginTrans(); }
    void CommitTrans() override { inner_.CommitTrans(); }
    void RollbackTrans() override { inner_.RollbackTrans(); }
    bool InTransaction() const override { return inner_.InTransaction(); }
    // Off at first; a test turns it on just before the save that has to fail.
    bool refuse = false;

private:
    Connection &inner_;
};

TEST_F(FingerprintWindowsTest, SaveChecksAndAFailedReplacementKeepsTheOldTemplate)
{
    // Written through the fixture's own connection, before the session is given the refusing one.
    store("E002", "LT", EnrolOnReader("e002-old").Export());
    auto refusing = std::make_shared<RefusingWrites>(*db);
    common::SetUserSession(std::make_shared<common::FixedUserSession>(refusing, "E001"));

    // Three messages for four saves with cmdSave: the one made before the template exists shows
    // none.
    dialogs.Answer("Empnum is empty.")
        .Answer("Please select finger to register.")
        .Answer("Problem encountered while saving data. Please contact IT department for details.");
    dialogs.OnShow<frmRegFingerPrint>([&](frmRegFingerPrint &w) {
        ui::Click(w.cmdNew);
        ASSERT_TRUE(ui::WaitFor([&] { return w.lblEvents->Caption() == "Device connected"; }));
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(SendToReader("SCAN e002-new"));
        // Four good samples open saving; this reader delivers its template
        // only after a fifth.
        ASSERT_TRUE(ui::WaitFor([&] { return w.cmdSave->Enabled(); }));
        // Neither a code nor a finger is set yet, and the message is about the code: it is checked
        // first. With E002 filled in, the next save gets as far as the finger check.
        ui::Click(w.cmdSave);
        w.txtRadioID->SetText("E002");
        ui::Click(w.cmdSave);
        ui::Click(w.optFinger(0));
        EXPECT_EQ(w.txtFinger->Text(), "LT");
        ui::Click(w.cmdSave); // no template yet: nothing, silently
        ASSERT_TRUE(SendToReader("SCAN e002-new"));
        ASSERT_TRUE(ui::WaitFor([&] { return w.lblEvents->Caption() == "Done"; }));
        // Turned on only when code, finger and template are all present, so the save passes its
        // checks and fails at the write itself.
        refusing->refuse = true;
        ui::Click(w.cmdSave);
        ui::Click(w.cmdExit);
    });
    frmRegFingerPrint::Default().Show(vbModal);
    // The delete before the failed write was undone with it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbFingerPrint WHERE Empnum = 'E002' AND Finger = 'LT'"),
              "1");
}

// A newer release upgrades the department's data while a finger is being
// enrolled: the save says, after its own words, that the data now needs that
// release, naming it, and the window keeps the finger for when it can be
// saved.
TEST_F(FingerprintWindowsTest, ASaveANewerReleaseRefusesIsToldNamingTheReleaseAndKeepsTheFinger)
{
    exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Position) "
         "VALUES ('D100', 'CRUZ', 'ANA', 'Radiologist')");
    dialogs.OnShow<frmRegFingerPrint>([&](frmRegFingerPrint &w) {
        ui::Type(w.txtRadioID, "D100");
        ui::Press(w.txtRadioID, vbKeyReturn);
        w.grdUsers->SetRow(1);
        w.grdUsers->DblClick();
        capture(w, "d100-first");
        ui::Click(w.optFinger(6));
        // The upgrade happens while this argument is evaluated: after the finger is captured and
        // just before the save. Moved above the enrolment, it would no longer test a release
        // arriving midway. The text it returns ends the expected message.
        dialogs.Answer(
            "Problem encountered while saving data. Please contact IT department for details.\n\n" +
            lastrelease::upgradeByNewerRelease(dir.path()));
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtRadio->Text(), "CRUZ, ANA");
        EXPECT_EQ(w.txtFinger->Text(), "RI");
        EXPECT_TRUE(w.cmdSave->Enabled());
        // The refused save leaves the window open, so the callback has to close it for Show to
        // return.
        w.Unload();
    });
    frmRegFingerPrint::Default().Show(vbModal);
    EXPECT_EQ(dialogs.MessageTexts().size(), 1);
}

// A reader that raises the samples a test asks for.
class StandInReader : public fp::Reader {
public:
    QString Name() const override { return "stand-in"; }
    // Matches nothing; it only notes how many templates each call was given, so a test can see
    // what the window looked up.
    void Verify(std::vector<fp::Template> registered) override { galleries.push_back(registered.size()); }
    void Cancel() override {}
    // Emitted directly, so afterSample reads the label straight after this returns, without
    // waiting.
    void raise(fp::Sample s) { emit SampleAcquired(s); }
    std::vector<size_t> galleries;
};

// A device list of one reader, or of none when the pointer is null. Items count from 1, so Item(0)
// gives null. Registration is not offered, so this list serves the verification window only.
class StandInDevices : public fp::Devices {
public:
    explicit StandInDevices(std::shared_ptr<StandInReader> r) : reader(std::move(r)) {}
    int Count() override { return reader ? 1 : 0; }
    std::shared_ptr<fp::Reader> Item(int i) override { return i == 1 ? reader : nullptr; }
    std::unique_ptr<fp::Registration> NewRegistration() override { return nullptr; }
    std::shared_ptr<StandInReader> reader;
};

class FingerprintScanMessagesTest : public ProgramTest {
protected:
    static void SetUpTestSuite() { fingerprint_test::VirtualReaderSocket(); }
    FingerprintScanMessagesTest()
    {
        // The lambda reads `reader` when it is called, not here, so a test can still reset the
        // pointer before showing the window.
        fp::SetDevicesFactory([this] { return std::make_shared<StandInDevices>(reader); });
    }
    // The factory holds `this`, so it must be gone before the fixture is.
    ~FingerprintScanMessagesTest() override { fp::SetDevicesFactory(nullptr); }

    // Shows the window, enters `code`, raises one sample and returns the label's text. The text is
    // copied before the window unloads.
    QString afterSample(const QString &code, fp::Sample sample)
    {
        QString shown;
        dialogs.OnShow<frmFingerPrintScan>([&](frmFingerPrintScan &w) {
            w.txtUserid->SetText(code);
            reader->raise(sample);
            shown = w.lblEvents->Caption();
            w.Unload();
        });
        frmFingerPrintScan::Default().Show(vbModal);
        return shown;
    }

    std::shared_ptr<StandInReader> reader = std::make_shared<StandInReader>();
};

TEST_F(FingerprintScanMessagesTest, SampleMessages)
{
    // A genuine template must come from the virtual reader, so the substitute list steps aside
    // while it is enrolled and is put back before the cases run.
    fp::SetDevicesFactory(nullptr);
    storeTemplate(*db, "E001", "LT", EnrolOnReader("e001-left-thumb").Export());
    fp::SetDevicesFactory([this] { return std::make_shared<StandInDevices>(reader); });
    storeTemplate(*db, "E003", "LT", "stored by something else");
    fp::Sample good;
    good.Converted = true;
    // Left as constructed, this serves as the sample whose conversion failed.
    fp::Sample failed;
    struct Case {
        const char *code;
        fp::Sample sample;
        const char *shown;
    };
    // The cases run in order, and " E001 " must stay last: the gallery check after the loop reads
    // the last Verify call.
    for (const Case &c :
         {Case{"  ", good, "Please input first the Doctor Code then scan fingerprint."},
          Case{"E404", good, "No registered fingerprint found!"},
          Case{"E001", failed, "Raw Sample Convert failed"},
          // An unreadable stored template ends the search without a word.
          Case{"E003", good, "Input your Employee Code then Scan your Finger Print to verify the result."},
          Case{" E001 ", good, "Cannot continue to process your request. FINGERPRINT NOT ACCEPTED."}})
        EXPECT_EQ(afterSample(c.code, c.sample), c.shown) << c.code;
    EXPECT_FALSE(frmFingerPrintScan::Default().OkFingerPrint);
    // The trimmed code found the one stored finger.
    EXPECT_EQ(reader->galleries.back(), 1u);
}

TEST_F(FingerprintScanMessagesTest, NoReaderLeavesOnlyClosing)
{
    // With a null pointer Count() returns 0, which the window sees as no device.
    reader.reset();
    dialogs.OnShow<frmFingerPrintScan>([](frmFingerPrintScan &w) {
        EXPECT_EQ(w.lblEvents->Caption(), "Device disconnected. Check connection.");
        ui::Press(w.txtUserid, vbKeyEscape);
        EXPECT_FALSE(w.IsLoaded());
    });
    frmFingerPrintScan::Default().Show(vbModal);
    EXPECT_FALSE(frmFingerPrintScan::Default().OkFingerPrint);
}

TEST_F(FingerprintScanMessagesTest, EnterClosesOnlyWithTheInstitutionPassword)
{
    exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, OPDPassword) VALUES ('DEMO', 'Opd1')");
    // Every Enter takes the logged-in user's verify right away, whatever was
    // typed: a wrong password as much as the right one.
    common::Prog.RightVerifyResult = true;
    dialogs.Answer("Invalid Password.");
    dialogs.OnShow<frmFingerPrintScan>([](frmFingerPrintScan &w) {
        // Differs from the stored "Opd1" only in its first letter's case, and is refused.
        w.txtUserid->SetText("opd1");
        ui::Press(w.txtUserid, vbKeyReturn);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(common::Prog.RightVerifyResult);
        // The first Enter used up the right, so it is given again to show that the correct
        // password takes it too.
        common::Prog.RightVerifyResult = true;
        w.txtUserid->SetText("Opd1");
        ui::Press(w.txtUserid, vbKeyReturn);
        EXPECT_FALSE(w.IsLoaded());
    });
    frmFingerPrintScan::Default().Show(vbModal);
    EXPECT_FALSE(common::Prog.RightVerifyResult);
    // The password closes the window but does not count as a verified finger.
    EXPECT_FALSE(frmFingerPrintScan::Default().OkFingerPrint);
}

} // namespace
