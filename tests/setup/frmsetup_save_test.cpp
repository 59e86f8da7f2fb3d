// The section set-up as an administrator saves it: a modality picked, boxes
// ticked and texts typed, SAVE, and the row read back as the program reads
// it, with the program's own values following at once.
#include "frmsetup_fixture.h"

#include "support/saving_rows.h"

#include "components/logindialog.h"

#include <QLocale>

using common::Prog;
using rows::FailAtStatement;
using SetupVars = common::SectionSetupState;

namespace {

// Saves the section set-up through the window and checks the outcome in three places: the stored
// row, the program's values in Prog and the user log. A test picks a modality, changes boxes and
// presses SAVE; the program then checks counts and rates, asks for a log-in if the section demands
// one, and writes the row with its follow-up updates. Prog follows only when all of that has
// succeeded. Where the statement itself matters, a FailAtStatement object serves as a recorder of
// the texts sent.
class SetupSave : public SetupWindowTest {};

// The save statement sent last.
QString lastSetupSaveStatement(const FailAtStatement &recorder)
{
    // The search runs from the newest statement back, so with several saves recorded the last one
    // is returned. The '2' marks a save; stored() calls the same procedure with '1' to read. With
    // nothing recorded the index starts at -1 and the loop is skipped.
    for (qsizetype i = recorder.texts.size() - 1; i >= 0; --i)
        if (recorder.texts[i].startsWith(QLatin1String("Radiology..Sp_RadioSetup '2'")))
            return recorder.texts[i];
    return {};
}

} // namespace

TEST_F(SetupSave, EachSwitchIsStoredAsItsBoxShowsAndTheProgramFollows)
{
    struct Case {
        const char *box, *column;
        // The pairing does not always follow the names: SetupSupplyNoPrice belongs to the
        // ZeroSupply column, and the SupplyNoPrice column has no program value to compare.
        bool SetupVars::*variable; // nullptr: the program keeps none
    } cases[] = {
        {"chkBonzi", "Bonzi", &SetupVars::SetupBonzi},    // test A
        {"chkExStat", "ExStat", &SetupVars::SetupExStat}, // test B
        {"chkWalkIn", "WalkIn", &SetupVars::SetupWalkIn}, // test B, on in the demo
        {"ChkCashBaseByPxType(2)", "EvaluCashBaseIPD", &SetupVars::SetupEvaluCashBaseIPD}, // an array element
        {"ChkSeparateCSforRF", "SeparateRFCS", &SetupVars::SetupSeparateRFCS},       // test C (a truth value)
        {"ChkSchedPerExam", "SchedPerExam", &SetupVars::SetupSchedPerExam},          // test C
        {"chkSuppliesZero", "ZeroSupply", &SetupVars::SetupSupplyNoPrice},           // the supplies switch
        {"chkSupplyNoPrice", "SupplyNoPrice", nullptr},                              // its own box only
        {"chkAllowZeroOnHand", "AllowZeroOnHand", &SetupVars::SetupAllowZeroOnHand}, // its own update
        {"chkSignature", "Signature", &SetupVars::SetupSignature},
    };
    open([&](frmSetup &w) {
        pick(w, "XR");
        ASSERT_TRUE(w.SSTab1->isVisible());
        for (const Case &c : cases) {
            SCOPED_TRACE(c.box);
            platform::CheckBox *box = nullptr;
            for (platform::ControlEvents *control : w.Controls()) {
                // A single control has a negative index and goes by its plain name. An element of
                // a control array gets its index added, which is how "ChkCashBaseByPxType(2)" is
                // found.
                const QString name =
                    control->Index() < 0
                        ? control->Name()
                        : QStringLiteral("%1(%2)").arg(control->Name()).arg(control->Index());
                if (name == QLatin1String(c.box)) box = dynamic_cast<platform::CheckBox *>(control);
            }
            // A mistyped name, or a control that is not a check box, ends the script here instead
            // of being clicked through a null pointer.
            ASSERT_NE(box, nullptr);
            // Two rounds click the box twice, so both the ticked and the unticked state are saved,
            // whichever one the demo row starts with.
            for (int round = 0; round < 2; ++round) {
                for (int t = 0; t < w.SSTab1->Tabs(); ++t)
                    if (w.SSTab1->Page(t)->isAncestorOf(box)) w.SSTab1->SetTab(t);
                ui::Click(box);
                // The state is read from the box after the click rather than assumed, since the
                // start differs from box to box.
                const bool on = box->Value() == 1;
                save(w);
                // These two columns hold a truth value and read back as "True" or "False", the
                // others as "1" or "0".
                const bool truthColumn = QLatin1String(c.column) == QLatin1String("SeparateRFCS") ||
                                         QLatin1String(c.column) == QLatin1String("SchedPerExam");
                EXPECT_EQ(stored(QString::fromLatin1(c.column)),
                          truthColumn ? (on ? "True" : "False") : (on ? "1" : "0"));
                if (c.variable) {
                    EXPECT_EQ(Prog.*(c.variable), on);
                }
            }
        }
    });
}

TEST_F(SetupSave, TheStatementCarriesTheFixedPlacesTheUserTimesAndFolderNumbering)
{
    // Another workstation's locale writes the same text.
    const QLocale before;
    // German writes a decimal comma, so a number formatted by the locale would change the text and
    // also upset the count of commas below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Given 0 the object makes no statement fail here; it just keeps the texts sent.
    FailAtStatement recorder(*db, 0);
    open([&](frmSetup &w) {
        pick(w, "CT");
        // 30 December 1899 is the zero date of the platform's date values, so this stands for a
        // time without a day and is stored as "18:30:00". The next value has a real date and keeps
        // it.
        w.dtRegFrom->SetValue(QDateTime(QDate(1899, 12, 30), QTime(18, 30)));
        w.dtRegTo->SetValue(QDateTime(QDate(2026, 12, 13), QTime(7, 15, 5)));
        ui::Click(w.optPerSection);
        retype(w.txtFileNo, "120");
        w.txtPrefix->SetText("CTF");
        ui::Click(w.optCancelStatusPending);
        ui::Click(w.optKestra);
        save(w);
    });
    // The default locale belongs to the whole process, so it is put back as soon as the window is
    // closed.
    QLocale::setDefault(before);
    const QString sent = lastSetupSaveStatement(recorder);
    // Position 2 the section, 3 its assessment rate, 4 always empty, 5 who
    // saves; 83 to 85 the bare numbers 1, 0, 0.
    EXPECT_TRUE(sent.startsWith("Radiology..Sp_RadioSetup '2', 'CT', '2', '', '1001', "))
        << sent.toStdString();
    EXPECT_TRUE(sent.contains("', 1, 0, 0,'")) << sent.toStdString();
    EXPECT_EQ(sent.count(QLatin1Char(',')), 86) << sent.toStdString(); // 87 values, no comma in them
    EXPECT_EQ(stored("BeyondRegHrsFrom", "CT"), "18:30:00");
    EXPECT_EQ(stored("BeyondRegHrsTo", "CT"), "2026-12-13 07:15:05");
    // The Per Section button is stored as a truth value, which the fill must recognise when the
    // window is opened again.
    EXPECT_EQ(stored("FileNoSetup", "CT"), "True");
    EXPECT_EQ(stored("FileNumber", "CT") + "|" + stored("FileNoPrefix", "CT"), "120|CTF");
    EXPECT_EQ(stored("CancelRequestByStatus", "CT") + "|" + stored("PACSProvider", "CT"), "1|KESTRA");
    EXPECT_EQ(stored("UpdatedBy", "CT"), "1001");
    EXPECT_EQ(Prog.SetupCancelRequestByStatus, "1");
    // scalar() returns the first row, and with the newest log first that is the entry of this
    // save.
    EXPECT_EQ(scalar("SELECT EmployeeID + '|' + Activity FROM BUILD_FILE..tbUserLog ORDER BY LogDate DESC"),
              "1001|SAVE SECTION SETUP; REVENUEID:CT");

    // Opened again, the stored choices show: "True" chooses Per Section.
    open([&](frmSetup &w) {
        pick(w, "CT");
        EXPECT_TRUE(w.optPerSection->Value());
        EXPECT_TRUE(w.optKestra->Value());
        // Only the time is compared, because the stored text has no date.
        EXPECT_EQ(w.dtRegFrom->DateTime().time(), QTime(18, 30));
        EXPECT_EQ(w.txtFileNo->Text(), "120");
    });
}

TEST_F(SetupSave, UnifiedSectionsIsOneSwitchForEverySectionAndZeroOnHandStaysPerSection)
{
    // All sections start with both switches off, so the single click on Unified Sections below is
    // sure to turn it on.
    exec("UPDATE RADIOLOGY..tbRadioSetup SET AllowZeroOnHand = '0', UnifiedSections = '0'");
    const QString zeroOnHandXR = stored("AllowZeroOnHand", "XR");
    open([&](frmSetup &w) {
        pick(w, "US");
        w.SSTab1->SetTab(0);
        ui::Click(w.chkUnifiedSection);
        w.SSTab1->SetTab(2);
        if (w.chkAllowZeroOnHand->Value() == 0) ui::Click(w.chkAllowZeroOnHand);
        save(w);
    });
    // Counting the rows that differ checks every section at once: 0 means that the save from US
    // reached them all.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioSetup WHERE UnifiedSections <> '1'"), "0");
    // The other switch was saved in the same step, yet XR keeps its own value.
    EXPECT_EQ(stored("AllowZeroOnHand", "XR"), zeroOnHandXR);
    EXPECT_EQ(stored("AllowZeroOnHand", "US"), "1");
    EXPECT_TRUE(Prog.SetupUnifiedSections);
    open([&](frmSetup &w) {
        pick(w, "MR");
        // MR shows the switch on although it was set from US. Turning it off from here shows that
        // any section can change it for all.
        EXPECT_EQ(w.chkUnifiedSection->Value(), 1);
        ui::Click(w.chkUnifiedSection);
        save(w);
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioSetup WHERE UnifiedSections <> '0'"), "0");
    EXPECT_EQ(stored("AllowZeroOnHand", "US"), "1");
    EXPECT_FALSE(Prog.SetupUnifiedSections);
}

TEST_F(SetupSave, ASaveFailingAtAFollowUpUpdateStoresNothing)
{
    const QString rowBefore = stored("Markup") + "|" + stored("Bonzi") + "|" + stored("UnifiedSections");
    const QString logsBefore = scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog");
    // Each text names one statement that belongs to a save: the unified switch, zero on hand and
    // the entry in the user log.
    for (const char *failing : {"set UnifiedSections", "set AllowZeroOnHand", "spBuild_LogUserUpdate"}) {
        SCOPED_TRACE(failing);
        // Made anew for each round, so that one round's failure is gone before the next begins.
        FailAtStatement fail(*db, QString::fromLatin1(failing));
        open([&](frmSetup &w) {
            pick(w, "XR");
            const bool bonziBefore = Prog.SetupBonzi;
            // The three changes touch the three columns compared afterwards, so a row stored in
            // part would show whichever piece got through.
            retype(w.txtMarkupRate, "7");
            ui::Click(w.chkBonzi);
            ui::Click(w.chkUnifiedSection);
            dialogs.Answer("The settings were not saved");
            ui::Click(w.Command1);
            // The box is changed but the program's value is not: Prog may follow only what has
            // really been stored.
            EXPECT_EQ(Prog.SetupBonzi, bonziBefore);
        });
        // The row is back as it was even when the failure comes as late as the log entry, so the
        // save and its follow-ups stand or fall together.
        EXPECT_EQ(stored("Markup") + "|" + stored("Bonzi") + "|" + stored("UnifiedSections"), rowBefore);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog"), logsBefore);
    }
}

TEST_F(SetupSave, BadCountsAndRatesAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char *name;
        std::function<void(frmSetup &)> enter;
        // The whole message, or just its beginning where another case of the same field already
        // gives it in full.
        const char *message;
    } cases[] = {
        {"a count too large", [](frmSetup &w) { w.txtResultEdit->SetText("32768"); },
         "The No. of Result Edits must be a whole number from -32768 to 32767; nothing was saved."},
        {"a count too small", [](frmSetup &w) { w.txtResultEdit->SetText("-32769"); },
         "The No. of Result Edits must be a whole number"},
        {"a count with a fraction", [](frmSetup &w) { w.txtResultEdit->SetText("2.5"); },
         "The No. of Result Edits must be a whole number"},
        {"a rate with two points", [](frmSetup &w) { w.txtMarkupRate->SetText("1.2.5"); },
         "The STAT mark-up rate must be a number with at most one point; nothing was saved."},
        {"a pasted letter in the company mark-up", [](frmSetup &w) { w.txtCompanyMarkup->SetText("1O"); },
         "The company mark-up must be a number with at most one point"},
        // Read back, an emptied rate or a lone point is no number at all.
        {"an emptied STAT rate", [](frmSetup &w) { retype(w.txtMarkupRate, ""); },
         "The STAT mark-up rate must be a number with at most one point; nothing was saved."},
        {"a lone point in the holiday rate", [](frmSetup &w) { retype(w.txtHoliday, "."); },
         "The holiday mark-up rate must be a number with at most one point"},
        // The film-folder counter counts on in whole numbers.
        {"a file number with a point", [](frmSetup &w) { retype(w.txtFileNo, "1200."); },
         "The file number must be a whole number (digits only); nothing was saved."},
        {"a file number with a fraction", [](frmSetup &w) { retype(w.txtFileNo, "12.5"); },
         "The file number must be a whole number"},
    };
    FailAtStatement recorder(*db, 0);
    open([&](frmSetup &w) {
        pick(w, "XR");
        // These values are kept so that each case can be undone; the rate and the company mark-up
        // are set to fixed numbers instead.
        const QString editBefore = w.txtResultEdit->Text();
        const QString holidayBefore = w.txtHoliday->Text();
        const QString fileNoBefore = w.txtFileNo->Text();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            c.enter(w);
            dialogs.Answer(QString::fromLatin1(c.message));
            ui::Click(w.Command1);
            // Every field is made good again, whichever one the case spoiled. Otherwise a leftover
            // bad count could be reported in place of the next case's own fault.
            w.txtResultEdit->SetText(editBefore);
            w.txtMarkupRate->SetText("0.5");
            w.txtCompanyMarkup->SetText("10");
            w.txtHoliday->SetText(holidayBefore);
            w.txtFileNo->SetText(fileNoBefore);
        }
        // The extreme counts themselves are taken.
        w.txtResultEdit->SetText("-32768");
        save(w);
        EXPECT_EQ(Prog.SetupResultEdit, -32768);
    });
    int saves = 0;
    for (const QString &text : recorder.texts)
        if (text.startsWith(QLatin1String("Radiology..Sp_RadioSetup '2'"))) ++saves;
    // One save for the nine refusals and the final good one: the refused ones never sent the
    // statement.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(stored("ResultEdit"), "-32768");
}

TEST_F(SetupSave, TheSaveNamesTheLoggedInUserUntilAnAdministratorPassesTheGate)
{
    // A clerk's session: the administrator 1001 re-identifies.
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001"), true));
    open([&](frmSetup &w) {
        pick(w, "XR");
        ASSERT_FALSE(Prog.SetupLoginID);
        // The switch ticked and saved: no gate yet, so no administrator to
        // name; the clerk is named, not nobody.
        ui::Click(w.chkLoginID);
        // The gate goes by the value the program holds when SAVE is pressed, which is still off.
        // This save turns it on for the next one.
        save(w);
        EXPECT_EQ(stored("UpdatedBy"), "2001");
        EXPECT_TRUE(Prog.SetupLoginID);

        // Now the gate asks: refused, nothing changes.
        retype(w.txtMarkupRate, "9");
        // The log-in window opens during the click on SAVE, so what the user does there must be
        // registered first.
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.Command1);
        // The rate typed was 9, and the row still has its 0.5.
        EXPECT_EQ(stored("Markup"), "0.5");

        // Passed by the administrator, who is named.
        dialogs.OnShow<KESTRA_User::frmUserLogin>([](KESTRA_User::frmUserLogin &login) {
            ui::Type(login.txtEmployeeCode, "1001");
            ui::Type(login.txtPassword, "admin");
            ui::Click(login.cmdOK);
        });
        // This click brings up the log-in first and the message of success after it.
        save(w);
        EXPECT_EQ(stored("Markup"), "9");
        // The administrator who passed the gate is named, although the session is still the
        // clerk's.
        EXPECT_EQ(stored("UpdatedBy"), "1001");
    });
    // One entry for each user: the clerk's save before the gate and the administrator's after it.
    // The refused attempt left none. The pattern ends in % because the section's code follows the
    // words.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE SECTION SETUP%' "
                     "AND EmployeeID = '2001'"),
              "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE SECTION SETUP%' "
                     "AND EmployeeID = '1001'"),
              "1");
}
