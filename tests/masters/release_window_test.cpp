// The hand-over of a request's films and result as the clerk records it
// from result entry: the request's header, the release typed and saved, and
// read back from the table and the window.
#include "support/demo_suite.h"
#include "support/program_fixture.h"

#include "app/hooks.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "components/logindialog.h"
#include "masters/frmfilmsreleased.h"
#include "results/result_services.h"

using common::Prog;

namespace {

// Opens the release window through the service that result entry uses, acts as the clerk inside a
// scripted dialog, then checks the stored row and what a second opening shows. The fixture fills a
// section, an employee and one request, R1, and the tests vary the request number, the section
// form or the log-in flag around it. A second fixture runs the same window on the demo data
// instead. In both, the script must be registered before the window is shown.
class ReleaseWindow : public ProgramTest {
protected:
    ReleaseWindow()
    {
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentGtype = "2";
        Prog.CurrentSectionForm = "XRAY";
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RequestTableName, "
             "resultTableName) VALUES ('XR', 2, 'XRAY', 'tbXRRequest', 'tbXRResult')");
        addEmployee("E001", "secret", "IMG");
        addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA");
        // Installed before a test calls open, which reaches the window only through
        // results::Services().
        app::InstallResultEntryServices();
    }
    // Result entry's "Films Released" for the request, the window used by
    // `user`.
    void open(const QString &requestNum, std::function<void(frmFilmsReleased &)> user)
    {
        dialogs.OnShow<frmFilmsReleased>(user);
        results::Services().showFilmsReleased(requestNum);
    }
    // Moment|code|user|received by|film only|result only|film and result.
    QString stored(const QString &requestNum)
    {
        // Style 120 writes the moment as yyyy-mm-dd hh:mi:ss, exactly 19 characters, so it
        // compares as plain text. The Gtype in the condition is the one set in the constructor.
        return scalar(
            "SELECT convert(varchar(19), FilmsReleased, 120) + '|' + filmsusercode + '|' + filmsuser + "
            "'|' + FilmsReceivedBy + '|' + FilmOnly + '|' + ResultOnly + '|' + FilmResult FROM "
            "RADIOLOGY..tbRadioFilmsReleased WHERE Gtype = '2' AND RequestNum = '" +
            requestNum + "'");
    }
    static QString header(frmFilmsReleased &w)
    {
        return QStringList{w.lblHospital->Caption(),   w.lblRequest->Caption(),  w.lblAdmission->Caption(),
                           w.lblChargeSlip->Caption(), w.lblLastName->Caption(), w.lblFirstName->Caption()}
            .join('|');
    }
    static QString ticks(frmFilmsReleased &w)
    {
        // One digit per box in the order film only, result only, film and result: 101 means the
        // first and the last are ticked.
        return QString::number(w.chkFilmOnly->Value()) + QString::number(w.chkResultOnly->Value()) +
               QString::number(w.chkFilmResult->Value());
    }
};

} // namespace

TEST_F(ReleaseWindow, AReleaseSavedIsStoredAndShownWithItsMomentKept)
{
    QString moment;
    open("R1", [&](frmFilmsReleased &w) {
        EXPECT_EQ(w.Caption(), "Film Inventory ");
        EXPECT_EQ(header(w), "H1|R1|100001|C901X|SANTOS|Ana");
        // Nothing recorded yet: now, by the user logged in.
        EXPECT_TRUE(w.dtFilmsDate->isEnabled());
        EXPECT_EQ(w.txtRadCode->Text(), "E001");
        EXPECT_EQ(ticks(w), "000");
        // The date box and the time box each supply half of the moment. The midnight here and the
        // year 2000 on the next line are fillers: the stored value is 2026-12-11 14:05:30.
        w.dtFilmsDate->SetValue(QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
        w.dtFilmsTime->SetValue(QDateTime(QDate(2000, 1, 1), QTime(14, 5, 30)));
        ui::Type(w.txtReceivedBy, "Juan O'Brien");
        ui::Click(w.chkFilmOnly);
        ui::Click(w.chkFilmResult);
        ui::Click(w.cmdSave);
        // A successful save unloads the window by itself, so the script has no closing click.
        EXPECT_FALSE(w.IsLoaded());
    });
    // The apostrophe is kept as a backtick; the releaser named from the
    // employee master.
    EXPECT_EQ(stored("R1"), "2026-12-11 14:05:30|E001|Grace Lim|Juan O`Brien|1|0|1");
    // The result's own release mark is not this window's.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE isReleased = '1'"), "0");

    open("R1", [&](frmFilmsReleased &w) {
        EXPECT_EQ(w.txtReceivedBy->Text(), "Juan O`Brien");
        EXPECT_EQ(w.lblRadTech->Caption(), "Grace Lim");
        EXPECT_EQ(ticks(w), "101");
        // The recorded moment cannot be changed; the rest can.
        EXPECT_FALSE(w.dtFilmsDate->isEnabled());
        EXPECT_FALSE(w.dtFilmsTime->isEnabled());
        EXPECT_EQ(w.dtFilmsDate->DateTime().date(), QDate(2026, 12, 11));
        EXPECT_EQ(w.dtFilmsTime->DateTime().time(), QTime(14, 5, 30));
        // The box came back ticked, so this click clears it and the flags go from 1|0|1 to 0|0|1.
        // The code, names and moment must come through the second save unchanged.
        ui::Click(w.chkFilmOnly);
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(stored("R1"), "2026-12-11 14:05:30|E001|Grace Lim|Juan O`Brien|0|0|1");
}

TEST_F(ReleaseWindow, CloseAndEscapeLeaveNothing)
{
    // The first pass leaves by the Close button, the second by Escape. Both type a name first, so
    // there is input that could have been stored.
    for (int escape = 0; escape < 2; ++escape) {
        open("R1", [&](frmFilmsReleased &w) {
            ui::Type(w.txtReceivedBy, "Somebody");
            if (escape)
                ui::Press(w.txtReceivedBy, platform::vbKeyEscape);
            else
                ui::Click(w.cmdClose);
            EXPECT_FALSE(w.IsLoaded());
        });
    }
    // The count has no condition, so a row stored under some other request or group would also
    // fail the test.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmsReleased"), "0");
}

TEST_F(ReleaseWindow, RefusedReleasesStoreNothing)
{
    // A request this section's group does not have.
    open("NOPE", [&](frmFilmsReleased &w) {
        // These are the texts the header shows when no request was loaded. The user's code is
        // still filled in, so the header is what tells the two cases apart.
        EXPECT_EQ(header(w), "99999|99999|99999|99999|LAST NAME|FIRST NAME");
        EXPECT_EQ(w.txtRadCode->Text(), "E001");
        // The answer is queued before the click because the message appears while the click is
        // being handled.
        dialogs.Answer("Request NOPE was not found; nothing was recorded.");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        ui::Click(w.cmdClose);
    });
    // The administrator's log-in refused: the window stays with its input.
    Prog.SetupLoginID = true;
    open("R1", [&](frmFilmsReleased &w) {
        ui::Type(w.txtReceivedBy, "Pedro");
        // The two are scripted in the order they appear: the log-in is cancelled, then the refusal
        // is reported. The typed name must survive both so the clerk can try again.
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtReceivedBy->Text(), "Pedro");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmsReleased"), "0");
}

TEST_F(ReleaseWindow, ASectionOtherThanXrayOrCtShowsNoRecordedRelease)
{
    // A complete release for R1 is put in place, so the blank window below cannot be explained by
    // there being nothing to show.
    exec("INSERT INTO RADIOLOGY..tbRadioFilmsReleased (Gtype, RequestNum, FilmsReleased, filmsusercode, "
         "FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult) VALUES ('2', 'R1', '2026-12-10 08:00:00', "
         "'E001', "
         "'Maria', '1', '1', '1')");
    // Only the form changes; the revenue and group still match the inserted row. Unlike the
    // unknown request NOPE, this case leaves the user's code blank too.
    Prog.CurrentSectionForm = "MRI";
    open("R1", [&](frmFilmsReleased &w) {
        EXPECT_EQ(header(w), "99999|99999|99999|99999|LAST NAME|FIRST NAME");
        EXPECT_EQ(w.txtRadCode->Text(), "");
        EXPECT_EQ(w.txtReceivedBy->Text(), "");
        EXPECT_EQ(ticks(w), "000");
        EXPECT_TRUE(w.dtFilmsDate->isEnabled());
        ui::Click(w.cmdClose);
    });
}

namespace {

class ReleaseDemo : public DemoSuite {
protected:
    ReleaseDemo() : DemoSuite(QStringLiteral("2001")) {}
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ReleaseDemo, TheDemoReleaseOfAnXrayIsShown)
{
    ModFunc::LoadUserSections(true);
    StoredProcs::SelectSection("XR");
    // The setup is loaded for the section selected just above, so the selection comes first.
    StoredProcs::LoadSectionSetup("XR");
    Prog.SetupLoginID = false;
    dialogs.OnShow<frmFilmsReleased>([](frmFilmsReleased &w) {
        EXPECT_EQ(w.lblRequest->Caption(), "9000007");
        EXPECT_EQ(w.txtReceivedBy->Text(), "Daughter of the patient");
        EXPECT_EQ(w.txtRadCode->Text(), "2001");
        EXPECT_EQ(w.chkFilmResult->Value(), 1);
        EXPECT_EQ(w.dtFilmsTime->DateTime().time(), QTime(8, 15));
        // The date is locked because this request already has a recorded release, as on the second
        // opening of R1 above.
        EXPECT_FALSE(w.dtFilmsDate->isEnabled());
        ui::Click(w.cmdClose);
    });
    frmFilmsReleased &w = frmFilmsReleased::Default();
    w.RequestNum = "9000007";
    w.Show(platform::vbModal);
    // The checks inside the script run only if the window appears; without this line a window that
    // never opened could leave them all unrun.
    EXPECT_TRUE(dialogs.ShownModal().contains("frmFilmsReleased"));
}
