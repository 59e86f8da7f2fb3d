// The set-up window's local options, workstation registration, numbered
// settings, background picture and result-cancellation button, as a user
// meets them.
#include "frmsetup_fixture.h"

#include "setup/services.h"
#include "support/full_disk.h"

#include <QFile>
#include <QImage>

#include <memory>

using common::Prog;

namespace {
// Drives the set-up window through its own controls and checks what reaches the settings file, the
// database and the running program's Prog values. Every test hands open() a lambda that plays the
// user while the window is up; checks placed after open() look at what is left once it has closed.
// An expected message is queued with dialogs.Answer before the click that raises it. setting()
// reads one key of the settings file, "<missing>" standing for a key never written, and scalar()
// reads one database value. The settings root and the services are shared by the program, so tests
// that replace them put them back.
class SetupStation : public SetupWindowTest {};
} // namespace

TEST_F(SetupStation, EachOptionBoxWritesItsKeyAtOnce)
{
    // The box is fetched through a function because the window exists only inside open(); a lambda
    // without captures converts to the plain pointer. ISENABLED stands under three sections, so a
    // key means nothing without its section. LINEBREAK and EXPORTENABLE store True and False, the
    // others 1 and 0.
    struct Case {
        platform::CheckBox *(*box)(frmSetup &);
        const char *section, *key, *ticked, *unticked;
    } cases[] = {
        {[](frmSetup &w) { return w.chkAllDateSearchRequest.get(); }, "FRMSTATUSPATIENTLIST", "SEARCHALLDATE",
         "1", "0"},
        {[](frmSetup &w) { return w.chkAutoClose.get(); }, "FRMRESULTENTRY", "AUTOCLOSEPACS", "1", "0"},
        {[](frmSetup &w) { return w.chkDisAbleNotice.get(); }, "DISABLENOTICEMERLINBONZI", "ISENABLED", "1",
         "0"},
        {[](frmSetup &w) { return w.chkEditProcPrice.get(); }, "UPDATEPROCPRICE", "ISENABLED", "1", "0"},
        {[](frmSetup &w) { return w.chkExcludeTaggedSupply.get(); }, "FRMSTATUSPATIENTLIST",
         "EXCLUDETAGGEDSUPPLY", "1", "0"},
        {[](frmSetup &w) { return w.chkLineBreak.get(); }, "RESULTENTRY", "LINEBREAK", "True", "False"},
        {[](frmSetup &w) { return w.chkPatientList.get(); }, "REPORTING", "EXPORTENABLE", "True", "False"},
        {[](frmSetup &w) { return w.chkPendingRequest.get(); }, "PENDINGNURSEREQUEST",
         "AUTOLOADPENDINGREQUEST", "1", "0"},
        {[](frmSetup &w) { return w.chkRequestStatus.get(); }, "ENABLEALLDATESEARCHREQUEST", "ISENABLED", "1",
         "0"},
        {[](frmSetup &w) { return w.chkResultDirectPrint.get(); }, "RESULTENTRY", "DIRECTRESULTPRINTING", "1",
         "0"},
        {[](frmSetup &w) { return w.chkServer.get(); }, "MAINFORM", "SHOWSERVERNAME", "1", "0"},
    };
    open([&](frmSetup &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.key);
            platform::CheckBox *box = c.box(w);
            // Brings forward the tab page that holds the box, so that the click meets a shown
            // control. Searching by ancestor keeps the table free of tab numbers.
            for (int t = 0; t < w.SSTab2->Tabs(); ++t)
                if (w.SSTab2->Page(t)->isAncestorOf(box)) w.SSTab2->SetTab(t);
            // Two clicks check both texts without knowing how the box opened. LINEBREAK opened
            // unticked gives True, then False; opened ticked, it gives False, then True. The box
            // ends as it began.
            for (int round = 0; round < 2; ++round) {
                ui::Click(box);
                EXPECT_EQ(setting(c.section, c.key), box->Value() == 1 ? c.ticked : c.unticked);
            }
        }
        // The running program follows three of them at once.
        ui::Click(w.chkAllDateSearchRequest);
        EXPECT_EQ(Prog.SearchAllDate, w.chkAllDateSearchRequest->Value() == 1);
        ui::Click(w.chkPendingRequest);
        EXPECT_EQ(Prog.AutoLoadPendingRequest, w.chkPendingRequest->Value() == 1);
        ui::Click(w.chkAutoClose);
        // AutoClosePacs holds the box's value as text, "1" or "0", whereas the two flags above are
        // compared as true or false.
        EXPECT_EQ(Prog.AutoClosePacs, QString::number(w.chkAutoClose->Value()));
        // The viewer box of the PACS tab is read only.
        pick(w, "XR");
        w.SSTab1->SetTab(4);
        ui::Click(w.chkAutoPacs);
        // The click must leave no trace: had the box taken it, a value would stand here in place
        // of the missing key.
        EXPECT_EQ(setting("KESTRASETUP", "AUTOSHOWPACS"), "<missing>");
    });
}

// The settings file takes no write while the window is open: the disk
// holding it is full, or a file stands where its folder was. A local
// option ticked is told, naming the file and the cause, and shows unticked
// again, as the next start would find it; Save says the section's set-up
// was saved and this workstation's department was not, never that all was
// saved.
TEST_F(SetupStation, AnOptionTheSettingsFileDoesNotTakeIsToldAndNotShownAsSaved)
{
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a file where the folder was");
        open([&](frmSetup &w) {
            // Declared outside the branch so that the disk stays full until the lambda ends,
            // through both the option's click and Save. In the second pass it stays null.
            std::unique_ptr<FullDisk> full;
            QString folder = settings.path();
            QString cause;
            if (fullDisk) {
                full = std::make_unique<FullDisk>(folder);
                cause = QStringLiteral("the disk holding %1 is full").arg(folder);
            } else {
                // Opening for writing creates an empty file called plain. The settings root is
                // then set to plain/settings, a folder that cannot exist because its parent is a
                // file.
                QFile plain(settings.filePath(QStringLiteral("plain")));
                ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
                plain.close();
                folder = settings.filePath(QStringLiteral("plain/settings"));
                platform::SetSettingsRoot(folder);
                cause = QStringLiteral("%1 is no folder: a file stands in its path").arg(folder);
            }
            // The same text is expected twice: alone when the option is clicked, and after a lead
            // sentence when Save fails. Both values go into one arg() call, so a percent sign in
            // the folder's path is not taken for a place marker.
            const QString told =
                QStringLiteral("The settings could not be saved in %1/KESTRARADIOLOGY.ini: %2. It "
                               "is not saved.")
                    .arg(folder, cause);
            for (int t = 0; t < w.SSTab2->Tabs(); ++t)
                if (w.SSTab2->Page(t)->isAncestorOf(w.chkResultDirectPrint.get())) w.SSTab2->SetTab(t);
            // The box must start unticked. Otherwise the click would untick it, and the 0 expected
            // afterwards would not show that a failed tick was taken back.
            ASSERT_EQ(w.chkResultDirectPrint->Value(), 0);
            dialogs.Answer(told);
            ui::Click(w.chkResultDirectPrint);
            EXPECT_EQ(w.chkResultDirectPrint->Value(), 0);

            pick(w, "XR");
            // This workstation keeps its own department.
            for (int t = 0; t < w.SSTab1->Tabs(); ++t)
                if (w.SSTab1->Page(t)->isAncestorOf(w.chkByDepartment.get())) w.SSTab1->SetTab(t);
            if (w.chkByDepartment->Value() != 1) ui::Click(w.chkByDepartment);
            platform::OptionButton *department = nullptr;
            // Takes the first department button on show. Exists() is asked before the index is
            // used, since the numbers 1 to 11 need not all have a button.
            for (int j = 1; j <= 11 && !department; ++j)
                if (w.optByDepartment.Exists(j) && w.optByDepartment(j)->isVisible())
                    department = w.optByDepartment(j);
            ASSERT_NE(department, nullptr);
            ui::Click(department);
            // Save needs a chosen department, or there would be nothing of this workstation's to
            // fail on.
            ASSERT_TRUE(department->Value());
            dialogs.Answer(
                QStringLiteral("The section's set-up was saved, but not this workstation's department: ") +
                told);
            ui::Click(w.Command1);
            EXPECT_EQ(dialogs.Pending(), 0u);
            // Looks through all messages so far, so a success message shown beside the failure is
            // caught too. The joined texts are printed if the check fails.
            EXPECT_FALSE(dialogs.MessageTexts().join(" | ").contains("successfully saved"))
                << dialogs.MessageTexts().join(" | ").toStdString();
            // The second pass moved the root below the plain file; it goes back here so that later
            // reads and windows use the test's own folder again.
            platform::SetSettingsRoot(settings.path());
        });
        EXPECT_EQ(setting("RESULTENTRY", "DIRECTRESULTPRINTING"), "<missing>");
        EXPECT_EQ(setting("LOGINSETTINGS", "RadiologyDepartment"), "<missing>");
    }
}

TEST_F(SetupStation, OpeningShowsEachOptionWithItsOwnDefaultAndWritesWhatItTicks)
{
    // Nothing stored yet: the window shows its own defaults; the pending
    // requests' default ticks the box, which writes the key and turns the
    // program's flag on. The other readers' defaults are left alone.
    Prog.AutoLoadPendingRequest = false;
    // The flag was set to false just before, so finding it true after this window closes shows
    // that the window turned it on.
    open([&](frmSetup &w) {
        EXPECT_EQ(w.chkPendingRequest->Value(), 1);
        EXPECT_EQ(w.chkResultDirectPrint->Value(), 0);
        EXPECT_EQ(w.txtTotalLineBreaks->Text(), "43");
        EXPECT_EQ(w.txtPrintCopies->Text(), "1");
        EXPECT_EQ(w.chkAutoClose->Value(), 0);
    });
    EXPECT_EQ(setting("PENDINGNURSEREQUEST", "AUTOLOADPENDINGREQUEST"), "1");
    EXPECT_TRUE(Prog.AutoLoadPendingRequest);
    EXPECT_EQ(setting("RESULTENTRY", "DIRECTRESULTPRINTING"), "<missing>");
    // The window showed 43, yet the key is still absent: showing a default does not store it. Only
    // the pending requests' default is written.
    EXPECT_EQ(setting("RESULTENTRY", "TOTALLINEBREAKSPERPAGE"), "<missing>");

    // Stored values show as stored; odd texts show unticked.
    struct Stored {
        // The values try the reading rules. LINEBREAK is stored as "true" although the box writes
        // "True", so case must not matter; AUTOCLOSEPACS holds "x", which must show unticked.
        // AUTOSHOWPACS is shown from the file even though a click does not write it.
        const char *section, *key, *value;
    } stored[] = {{"RESULTENTRY", "LINEBREAK", "true"},      {"RESULTENTRY", "DIRECTRESULTPRINTING", "1"},
                  {"FRMRESULTENTRY", "AUTOCLOSEPACS", "x"},  {"MAINFORM", "SHOWSERVERNAME", "1"},
                  {"RESULTENTRY", "RESULTPRINTCOPIES", "3"}, {"RESULTENTRY", "TOTALLINEBREAKSPERPAGE", "36"},
                  {"KESTRASETUP", "AUTOSHOWPACS", "1"}};
    for (const Stored &s : stored)
        platform::SaveSetting("KESTRARADIOLOGY", s.section, s.key, s.value);
    open([&](frmSetup &w) {
        EXPECT_EQ(w.chkLineBreak->Value(), 1);
        EXPECT_EQ(w.chkResultDirectPrint->Value(), 1);
        EXPECT_EQ(w.chkAutoClose->Value(), 0);
        EXPECT_EQ(w.chkServer->Value(), 1);
        EXPECT_EQ(w.chkAutoPacs->Value(), 1);
        EXPECT_EQ(w.txtPrintCopies->Text(), "3");
        EXPECT_EQ(w.txtTotalLineBreaks->Text(), "36");
    });
}

TEST_F(SetupStation, PrintCopiesMustBeANumberAndLinesPerPageAreStoredAsTyped)
{
    // Return stores a box's text with the outer blanks cut: " 2 " becomes "2" and " forty "
    // becomes "forty". Only the copies are checked as a number, so "two" is refused and the
    // earlier "2" stays stored.
    open([&](frmSetup &w) {
        retype(w.txtPrintCopies, " 2 ");
        ui::Press(w.txtPrintCopies, platform::vbKeyReturn);
        EXPECT_EQ(setting("RESULTENTRY", "RESULTPRINTCOPIES"), "2");
        retype(w.txtPrintCopies, "two");
        dialogs.Answer("Invalid Entry.");
        ui::Press(w.txtPrintCopies, platform::vbKeyReturn);
        EXPECT_EQ(setting("RESULTENTRY", "RESULTPRINTCOPIES"), "2");
        EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");
        retype(w.txtTotalLineBreaks, " forty ");
        ui::Press(w.txtTotalLineBreaks, platform::vbKeyReturn);
        EXPECT_EQ(setting("RESULTENTRY", "TOTALLINEBREAKSPERPAGE"), "forty");
        // The e-mail texts go together.
        w.SSTab2->SetTab(0);
        retype(w.txtDefaultSubject, "Your result");
        ui::Click(w.cmdSMSEmailUpdate);
        EXPECT_EQ(setting("SMSEMAIL", "DEFAULTSUBJECT"), "Your result");
        // Only the subject was retyped, so finding the sender's key as well shows that the one
        // button stores both texts.
        EXPECT_EQ(setting("SMSEMAIL", "EMAILSENDER"), w.txtSender->Text());
    });
}

TEST_F(SetupStation, TheWorkstationIsRegisteredAndTheProgramFollows)
{
    // The three boxes are folded into one number: result entry 1, charging 0 and previous results
    // 1 give 100 + 0 + 1 = 101. A wrong number tells which box is off.
    open([&](frmSetup &w) {
        // The demo's reading room may enter results and open previous ones.
        EXPECT_EQ(w.chkResultEntry->Value() * 100 + w.chkCharging->Value() * 10 + w.chkPrevResults->Value(),
                  101);
        w.SSTab2->SetTab(1);
        ui::Click(w.chkResultEntry);
        ui::Click(w.chkPrevResults);
        dialogs.Answer("Computer was registered to database.");
        ui::Click(w.cmdRegister);
    });
    // Registered with nothing allowed: a row of three "0", not no row.
    EXPECT_EQ(scalar("SELECT ResultEntry + Charging + PrevResults FROM RADIOLOGY..tbRadioAccess WHERE "
                     "WindowsUserName = 'READINGROOM'"),
              "000");
    // Registering also updates the running program's three flags, without a restart.
    EXPECT_FALSE(Prog.StationResultEntry || Prog.StationCharging || Prog.StationPrevResults);
    // A workstation without a row shows three unticked boxes.
    Prog.WindowsUserName = "NEWDESK";
    open([&](frmSetup &w) {
        EXPECT_EQ(w.chkResultEntry->Value() + w.chkCharging->Value() + w.chkPrevResults->Value(), 0);
    });
}

TEST_F(SetupStation, ANumberedSettingIsPickedChangedAndStored)
{
    open([&](frmSetup &w) {
        w.SSTab2->SetTab(1);
        EXPECT_EQ(w.grdFeatures->TextMatrix(0, 1), "SettingName");
        // The row is found by its SettingID in column 0, not by a fixed position. Row 0 is the
        // header, so the check for a row above 0 rules out both the header and a setting not
        // found.
        int row = -1;
        for (int r = 1; r < w.grdFeatures->Rows(); ++r)
            if (w.grdFeatures->TextMatrix(r, 0) == "6") row = r;
        ASSERT_GT(row, 0);
        ui::ClickCell(w.grdFeatures, row, 1);
        EXPECT_EQ(w.lblCaption->Caption(), "Manual posting button");
        EXPECT_EQ(w.txtSet->Text(), "1");
        // The apostrophe would end a quoted text in the SQL statement if it were not escaped. The
        // value must come back whole in the grid and from the table.
        retype(w.txtSet, "O'1");
        ui::Click(w.cmdSaveFeature);
        EXPECT_EQ(w.txtSet->Text(), "");
        EXPECT_EQ(w.lblCaption->Caption(), "");
        EXPECT_EQ(w.grdFeatures->TextMatrix(row, 2), "O'1");
    });
    EXPECT_EQ(scalar("SELECT SettingValue FROM RADIOLOGY..tbRisSettings WHERE SettingID = 6"), "O'1");
}

// Save before any setting was picked stores nothing, whatever the box
// holds (blank, it would have emptied the first setting), says so and keeps
// the text typed. A setting picked is the one stored, even after the list's
// selection moved on with an arrow key.
TEST_F(SetupStation, ASettingIsStoredOnlyWhenPicked)
{
    // Takes every setting as one text such as "2=1,3=1", ordered by number, so a single comparison
    // shows a change to any of them.
    auto settings = [&] {
        QStringList all;
        for (platform::Recordset rs = common::Open(
                 "SELECT SettingID, SettingValue FROM RADIOLOGY..tbRisSettings ORDER BY SettingID");
             !rs.Eof(); rs.MoveNext())
            all << rs.Text(0) + "=" + rs.Text(1);
        return all.join(",");
    };
    const QString before = settings();
    // The later checks rest on these values. Setting 2 holds 1, so a stray "0" or blank written to
    // the first setting would show; setting 7 holds 0, so a stray "1" there would show as well.
    ASSERT_TRUE(before.startsWith("2=1,3=1,4=0,5=0,6=1,7=0,")) << before.toStdString();
    open([&](frmSetup &w) {
        w.SSTab2->SetTab(1);
        for (const char *typed : {"0", ""}) {
            SCOPED_TRACE(typed);
            retype(w.txtSet, typed);
            dialogs.Answer("Please click the setting to change in the list first. Nothing was saved.");
            ui::Click(w.cmdSaveFeature);
            EXPECT_EQ(dialogs.Pending(), 0u);
            EXPECT_EQ(w.txtSet->Text(), typed);
            EXPECT_EQ(settings(), before);
        }

        int row = -1;
        for (int r = 1; r < w.grdFeatures->Rows(); ++r)
            if (w.grdFeatures->TextMatrix(r, 0) == "6") row = r;
        ASSERT_GT(row, 0);
        ui::ClickCell(w.grdFeatures, row, 1);
        // Moves the grid's current row to setting 7 while the caption still names setting 6, so
        // the selection and the picked setting now differ.
        ui::Press(w.grdFeatures, platform::vbKeyDown);
        EXPECT_EQ(w.grdFeatures->TextMatrix(w.grdFeatures->Row(), 0), "7");
        EXPECT_EQ(w.lblCaption->Caption(), "Manual posting button");
        retype(w.txtSet, "1");
        ui::Click(w.cmdSaveFeature);
        EXPECT_EQ(w.txtSet->Text(), "");
        // Saved once, the next Save needs a setting picked again.
        retype(w.txtSet, "1");
        dialogs.Answer("Please click the setting to change in the list first. Nothing was saved.");
        ui::Click(w.cmdSaveFeature);
    });
    EXPECT_EQ(scalar("SELECT SettingValue FROM RADIOLOGY..tbRisSettings WHERE SettingID = 6"), "1");
    // This is the telling check: setting 6 held 1 already, but had Save followed the selection,
    // the typed "1" would now stand in setting 7.
    EXPECT_EQ(scalar("SELECT SettingValue FROM RADIOLOGY..tbRisSettings WHERE SettingID = 7"), "0");
    EXPECT_EQ(scalar("SELECT SettingValue FROM RADIOLOGY..tbRisSettings WHERE SettingID = 2"), "1");
}

TEST_F(SetupStation, ThePictureIsStoredOnlyFromAFile)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = dir.filePath("background.jpg");
    ASSERT_TRUE(picture.save(path, "JPG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's own bytes are kept for comparison, because JPEG loses detail and encoding the
    // picture again need not give the same bytes. The stored picture must match them exactly.
    const QByteArray bytes = file.readAll();
    // Reads only the first row, with the picture in column 1 after the user's number; without a
    // row it gives an empty array. The separate counts show that there is no second row.
    auto storedPicture = [&] {
        platform::Recordset rs = common::Open("SELECT userid, BGImage FROM RADIOLOGY..tbRadBG");
        return rs.Eof() ? QByteArray() : rs.Value(1).toByteArray();
    };

    open([&](frmSetup &w) {
        pick(w, "XR");
        // Unticks the box if it opened ticked, so the next click is sure to be a tick and the
        // button is seen both disabled and enabled.
        if (w.chkBGImage->Value() == 1) ui::Click(w.chkBGImage);
        EXPECT_FALSE(w.cmdAddPicture->isEnabled());
        ui::Click(w.chkBGImage);
        ASSERT_TRUE(w.cmdAddPicture->isEnabled());
        w.SSTab2->SetTab(1);
        // No file chosen before any was: an empty preview, and nothing to store.
        dialogs.AnswerOpenFile(std::nullopt);
        ui::Click(w.cmdAddPicture);
        EXPECT_TRUE(w.pctPreview->isVisible());
        EXPECT_EQ(dialogs.FileRequests().back().filter, "JPEG Files (*.jpg)|*.jpg;|");
        dialogs.Answer("There is no picture file to store");
        ui::Click(w.Image1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadBG"), "0");

        dialogs.AnswerOpenFile(path);
        ui::Click(w.cmdAddPicture);
        EXPECT_FALSE(w.imgPhoto->Picture().isNull());
        ui::Click(w.Image1);
        EXPECT_EQ(storedPicture(), bytes);
        EXPECT_EQ(scalar("SELECT userid FROM RADIOLOGY..tbRadBG"), "1001");
        ui::Click(w.Image7);
        EXPECT_FALSE(w.pctPreview->isVisible());
    });
    // Another user's picture replaces the one row; its first owner stays.
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001"), true));
    QImage other(20, 20, QImage::Format_RGB32);
    other.fill(Qt::red);
    const QString otherPath = dir.filePath("other.jpg");
    ASSERT_TRUE(other.save(otherPath, "JPG"));
    open([&](frmSetup &w) {
        w.SSTab2->SetTab(1);
        dialogs.AnswerOpenFile(otherPath);
        // Enabled directly, because this time no section is picked and the background box is not
        // touched.
        w.cmdAddPicture->SetEnabled(true);
        ui::Click(w.cmdAddPicture);
        ui::Click(w.Image1);
    });
    QFile second(otherPath);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(storedPicture(), second.readAll());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadBG"), "1");
    EXPECT_EQ(scalar("SELECT userid FROM RADIOLOGY..tbRadBG"), "1001");
}

TEST_F(SetupStation, TheResultCancellationButtonWarnsThenOpensTheCancellationForAnyUser)
{
    // A clerk without the cancelling right: the button asks for none.
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001"), true));
    int opened = 0;
    // Stands in for the real cancellation window and only counts the calls.
    setup::Services().showResultCancellation = [&] { ++opened; };
    open([&](frmSetup &w) {
        w.SSTab2->SetTab(0);
        dialogs.Answer("You are about to cancel doctor's reading!");
        ui::Click(w.cmdDeleteResult);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(dialogs.Messages().back().title, "ADMINISTRATOR RIGHT!");
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
    });
    // The replaced service refers to the local counter, so it must be dropped before the test
    // returns; a later call would otherwise write to a variable that is gone.
    setup::ResetServices();
}
