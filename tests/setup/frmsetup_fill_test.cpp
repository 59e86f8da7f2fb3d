// How the set-up window shows a stored row: each switch by its own test,
// the boxes' click reactions running as the fill sets them, a stored time
// that is none showing the server's clock; and the boxes' reactions and key
// filters as the user meets them.
#include "frmsetup_fixture.h"

#include "platform/session/server_clock.h"

using common::Prog;

namespace {
// Shows stored set-up rows in the window and checks what the boxes make of them. Most tests first
// change or delete a section's row, then open the window, where the fill reads the row and sets
// the boxes one after another. Setting a box runs the same reaction as a click, so a box set later
// can untick an earlier one, and a save then stores what is shown, not what was read. The
// remaining tests act as the user: clicks that switch other boxes, keys that the filters drop, and
// the notice for an account without a department.
class SetupFill : public SetupWindowTest {};
} // namespace

TEST_F(SetupFill, TheFillRunsTheBoxesReactionsInItsOrder)
{
    // The columns text goes straight into the SET part of an UPDATE, and check runs with the
    // window open on that row.
    struct Case {
        const char *name, *columns;
        std::function<void(frmSetup &)> check;
    } cases[] = {
        {"three result formats: the last read wins",
         "ResultFormatted = '1', MultipleFormat = '1', SelectFormat = '1'",
         [](frmSetup &w) {
             // The three boxes are read as the digits of one number: all ticked would give 111,
             // and 1 means that only Select Format is left.
             EXPECT_EQ(w.chkNarrative->Value() * 100 + w.chkFormatted->Value() * 10 +
                           w.chkSelectFormat->Value(),
                       1);
         }},
        {"both verifications: the password wins", "VerifyByFingerPrint = '1', VerifyByPassword = '1'",
         [](frmSetup &w) {
             // The reverse order of filling would leave the fingerprint ticked instead, so this
             // pins the order.
             EXPECT_EQ(w.chkThumbPrint->Value(), 0);
             EXPECT_EQ(w.chkPassword->Value(), 1);
         }},
        {"a stock card without films stays ticked", "Film = '0', FilmStockCard = '1'",
         [](frmSetup &w) { EXPECT_EQ(w.chkFilmStockCard->Value(), 1); }},
        {"unified sections turn the by-modality choice off", "UnifiedSections = '1'",
         [](frmSetup &w) {
             EXPECT_EQ(w.chkUnifiedSection->Value(), 1);
             EXPECT_EQ(w.chkByDepartment->Value(), 0);
             // The frame follows the box: with the choice off, its buttons cannot be used.
             EXPECT_FALSE(w.fraByDepartment->isEnabled());
         }},
        {"ward requests allowed: schedule per exam is locked", "AddNurseRequests = '1', SchedPerExam = 1",
         [](frmSetup &w) {
             // Locked does not mean cleared: the stored 1 is still shown, the user just cannot
             // change it.
             EXPECT_FALSE(w.ChkSchedPerExam->isEnabled());
             EXPECT_EQ(w.ChkSchedPerExam->Value(), 1);
             // Only the fill decides it.
             ui::Click(w.chkAddNurseRequests);
             EXPECT_FALSE(w.ChkSchedPerExam->isEnabled());
         }},
        {"no ward requests: schedule per exam is open", "AddNurseRequests = '0'",
         [](frmSetup &w) { EXPECT_TRUE(w.ChkSchedPerExam->isEnabled()); }},
        {"test B: Null, a word and 1.0", "ExStat = NULL, WalkIn = 'yes', ExER = '1.0', ItemPF = ' 1'",
         [](frmSetup &w) {
             // This test reads the value as a number: "1.0" and " 1" both count as 1 and tick the
             // box, while Null and "yes" do not.
             EXPECT_EQ(w.chkExStat->Value(), 0);
             EXPECT_EQ(w.chkWalkIn->Value(), 0);
             EXPECT_EQ(w.chkExER->Value(), 1);
             EXPECT_EQ(w.chkItemPF->Value(), 1);
         }},
        {"test A: only the text 1", "Bonzi = '1.0', Merlin = '1', Dictation = NULL",
         [](frmSetup &w) {
             // Compare with test B: here the same "1.0" leaves the box unticked, because the text
             // is compared and not its value.
             EXPECT_EQ(w.chkBonzi->Value(), 0);
             EXPECT_EQ(w.chkMerlin->Value(), 1);
             EXPECT_EQ(w.chkDictation->Value(), 0);
         }},
        {"a provider other than Kestra shows Siemens, an unknown company Rate H",
         "PACSProvider = '', company = '9', FileNoSetup = 0, CashBasis = '3'",
         [](frmSetup &w) {
             // Values outside the known choices still select a button, so no group is left without
             // one: an empty provider gives Siemens and company 9 gives Rate H.
             EXPECT_TRUE(w.optSiemens->Value());
             EXPECT_TRUE(w.rbtnRateH->Value());
             EXPECT_TRUE(w.optAll->Value());
             EXPECT_TRUE(w.rbtnSocRate->Value());
         }},
        {"a stored time that is no time, and an empty one, show the server's clock",
         "BeyondRegHrsFrom = 'late', BeyondRegHrsTo = NULL",
         [](frmSetup &w) {
             // The clock is read after the fill, so the two times differ a little; up to 120
             // seconds either way is accepted.
             const QDateTime now = platform::ServerNow();
             EXPECT_LE(std::abs(w.dtRegFrom->DateTime().secsTo(now)), 120);
             EXPECT_LE(std::abs(w.dtRegTo->DateTime().secsTo(now)), 120);
         }},
        {"a stored time shows as it is", "BeyondRegHrsFrom = '17:00:00'",
         [](frmSetup &w) { EXPECT_EQ(w.dtRegFrom->DateTime().time(), QTime(17, 0)); }},
        {"a result-edit count that is no number reads 0", "ResultEdit = 'many', HMOFileNum = 'HX'",
         [](frmSetup &w) {
             // Opening the window also sets the program's own values, so the 0 must appear in both
             // places. The file number beside it is plain text and passes unchanged.
             EXPECT_EQ(w.txtResultEdit->Text(), "0");
             EXPECT_EQ(Prog.SetupResultEdit, 0);
             EXPECT_EQ(w.txtHMOFileNum->Text(), "HX");
             EXPECT_EQ(Prog.SetupHMOFileNum, "HX");
         }},
    };
    // The window opens on the program's current section; the shared load
    // is not asked to read the odd values.
    StoredProcs::SelectSection(QStringLiteral("MM"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row is not put back between cases, so columns set by one case stay for the next. A
        // new case must set each column its check depends on, as the ward request cases do.
        exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET %1 WHERE Department = 'MM'").arg(c.columns));
        open([&](frmSetup &w) { c.check(w); });
    }
}

TEST_F(SetupFill, BoxesLaterInTheFillUntickEarlierOnesAndTheSaveKeepsWhatIsShown)
{
    exec(
        "UPDATE RADIOLOGY..tbRadioSetup SET ResultFormatted = '1', MultipleFormat = '1', SelectFormat = '1', "
        "VerifyByFingerPrint = '1', VerifyByPassword = '1' WHERE Department = 'OB'");
    open([&](frmSetup &w) {
        // No box is touched between the pick and the save, so any change in the row comes from the
        // fill alone.
        pick(w, "OB");
        save(w);
    });
    // Five columns are joined in this order: of the three formats the third stays, and of the two
    // verifications the second. The three values that lost are stored as 0 though the row held 1.
    EXPECT_EQ(stored("ResultFormatted", "OB") + stored("MultipleFormat", "OB") +
                  stored("SelectFormat", "OB") + stored("VerifyByFingerPrint", "OB") +
                  stored("VerifyByPassword", "OB"),
              "00101");
}

TEST_F(SetupFill, PickingAModalityMakesItTheProgramsSectionForGood)
{
    open([&](frmSetup &w) {
        // Until a modality is picked there is nothing to save.
        EXPECT_FALSE(w.SSTab1->isVisible());
        EXPECT_FALSE(w.Command1->isVisible());
        QStringList shown;
        // The buttons are numbered from 1, and those without a section are hidden; eight of the
        // twelve are in use here.
        for (int i = 1; i <= 12; ++i)
            if (w.optDepartment(i)->isVisible())
                shown << w.optDepartment(i)->Caption() + "/" + w.optDepartment(i)->toolTip();
        // The caption is the revenue code and the tool tip the section's form.
        EXPECT_EQ(shown.join(' '),
                  "CT/CTSCAN MM/MAMMO MR/MRI NU/NUCLEAR OB/OBULTRA RO/RADONCO US/ULTRA XR/XRAY");
        pick(w, "NU");
        EXPECT_TRUE(w.SSTab1->isVisible());
        EXPECT_TRUE(w.Command1->isVisible());
        EXPECT_EQ(w.SSTab1->Tab(), 0);
        EXPECT_EQ(w.txtMarkupRate->Text(), stored("Markup", "NU"));
    });
    // The window was closed without a save, and the picked section is still the program's current
    // one.
    EXPECT_EQ(Prog.CurrentRevenueID, "NU");
    EXPECT_EQ(Prog.CurrentSectionForm, "NUCLEAR");
}

TEST_F(SetupFill, ASectionWithoutARowShowsTheDefaults)
{
    // With the row gone the fill has nothing to read, and each value below is the window's own
    // default.
    exec("DELETE FROM RADIOLOGY..tbRadioSetup WHERE Department = 'MR'");
    open([&](frmSetup &w) {
        pick(w, "MR");
        EXPECT_TRUE(w.rbtnOPDRate->Value());
        EXPECT_EQ(w.txtMarkupRate->Text(), "0");
        EXPECT_TRUE(w.rbtnRateH->Value());
        EXPECT_TRUE(w.optAll->Value());
        EXPECT_EQ(w.txtPrefix->Text(), "");
        // No mark-up yet: every rate a number, so the save makes the row.
        for (platform::TextBox *rate :
             {w.txtCompanyMarkup.get(), w.txtMrkupRate.get(), w.txtBRegHrsRate.get(), w.txtMarkUpLimit.get(),
              w.txtHoliday.get(), w.txtERPatient.get()})
            EXPECT_FALSE(rate->Text().isEmpty()) << rate->objectName().toStdString();
        // An empty rate would be refused at the save, so the default has to be a real "0".
        EXPECT_EQ(w.txtCompanyMarkup->Text(), "0");
        save(w);
    });
    // stored() returns "<no row>" when the section has none, so this also shows that the save
    // created the row.
    EXPECT_EQ(stored("CompanyMarkUp", "MR"), "0");
    // The defaults are stored as codes: company 3 with Rate H shown, and cash basis 2 with the OPD
    // rate shown.
    EXPECT_EQ(stored("company", "MR"), "3");
    EXPECT_EQ(stored("CashBasis", "MR"), "2");
}

TEST_F(SetupFill, TheBoxesDependOnEachOtherAsTheUserClicks)
{
    open([&](frmSetup &w) {
        pick(w, "XR");
        ui::Click(w.chkByDepartment);
        EXPECT_TRUE(w.fraByDepartment->isEnabled());
        ui::Click(w.chkUnifiedSection);
        EXPECT_EQ(w.chkByDepartment->Value(), 0);
        EXPECT_FALSE(w.fraByDepartment->isEnabled());
        // The exclusion works in both directions: ticking either of the two unticks the other.
        ui::Click(w.chkByDepartment);
        EXPECT_EQ(w.chkUnifiedSection->Value(), 0);

        w.SSTab1->SetTab(3);
        ui::Click(w.chkFormatted);
        // The demo row may have the box ticked already, in which case the first click unticked it.
        // The second click makes sure it is on, so that Narrative has something to untick.
        if (w.chkFormatted->Value() == 0) ui::Click(w.chkFormatted);
        ui::Click(w.chkNarrative);
        EXPECT_EQ(w.chkFormatted->Value(), 0);
        ui::Click(w.chkThumbPrint);
        // The same precaution for the fingerprint: without a tick here the check after Password
        // would pass for nothing.
        if (w.chkThumbPrint->Value() == 0) ui::Click(w.chkThumbPrint);
        ui::Click(w.chkPassword);
        EXPECT_EQ(w.chkThumbPrint->Value(), 0);

        w.SSTab1->SetTab(2);
        // Film comes first, because the stock card is disabled without it. Both must be on before
        // Film is unticked.
        if (w.chkFilm->Value() == 0) ui::Click(w.chkFilm);
        if (w.chkFilmStockCard->Value() == 0) ui::Click(w.chkFilmStockCard);
        ui::Click(w.chkFilm);
        // A click by the user clears the stock card, whereas the fill leaves a stored tick alone
        // even when films are off.
        EXPECT_EQ(w.chkFilmStockCard->Value(), 0);
        EXPECT_FALSE(w.chkFilmStockCard->isEnabled());
        ui::Click(w.chkFilm);
        EXPECT_TRUE(w.chkFilmStockCard->isEnabled());
    });
}

TEST_F(SetupFill, RateBoxesTakeDigitsAndAPointAndOperatorBoxesTheFourSigns)
{
    struct Case {
        const char *name;
        platform::TextBox *(*box)(frmSetup &);
        // Each typed text mixes keys the box takes with keys it drops: "1a2.5+" in a rate box
        // keeps "12.5", and "1*a" in an operator box keeps "*". The last case has no filter and
        // keeps everything.
        const char *typed, *kept;
    } cases[] = {
        {"STAT rate", [](frmSetup &w) { return w.txtMarkupRate.get(); }, "1a2.5+", "12.5"},
        {"folder counter", [](frmSetup &w) { return w.txtFileNo.get(); }, "x40-", "40"},
        {"ER operator", [](frmSetup &w) { return w.txtEROperator.get(); }, "1*a", "*"},
        {"limit operator", [](frmSetup &w) { return w.txtMarkUpLimitOperator.get(); }, "+/-", "+/-"},
        {"result edits, unfiltered", [](frmSetup &w) { return w.txtResultEdit.get(); }, "3x", "3x"},
    };
    open([&](frmSetup &w) {
        pick(w, "XR");
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            platform::TextBox *box = c.box(w);
            // Finds the tab page holding the box and brings it to the front before typing.
            for (int t = 0; t < w.SSTab1->Tabs(); ++t)
                if (w.SSTab1->Page(t)->isAncestorOf(box)) w.SSTab1->SetTab(t);
            // The text must arrive as keys; setting it directly would pass by the filter being
            // tested.
            retype(box, QString::fromLatin1(c.typed));
            EXPECT_EQ(box->Text(), c.kept);
            // Backspace is a key press too, and a filter that let through digits alone would block
            // it. Here "12.5" becomes "12." and "*" becomes empty.
            ui::Press(box, platform::vbKeyBack);
            EXPECT_EQ(box->Text(), QString::fromLatin1(c.kept).chopped(1));
        }
        w.txtResultEdit->SetText("3");
    });
}

namespace {
// Grace Lim of IT: her department has no section of its own.
class SetupFillWithoutDepartment : public SetupWindowTest {
protected:
    // Only the employee differs; the base class still makes X-ray the current section.
    SetupFillWithoutDepartment() : SetupWindowTest(QStringLiteral("9001")) {}
};
} // namespace

TEST_F(SetupFillWithoutDepartment, TheDefaultDepartmentIsToldAtOpeningAndAtEveryModality)
{
    const QString notice =
        QStringLiteral("There is no department added to your account.\r\nPlease Contact IT Department to add "
                       "department.[UserManager]\r\n\r\nDefault department activated.");
    // One answer is prepared for the notice at opening. The second, inside the script, is for the
    // pick, which shows the notice again.
    dialogs.Answer(notice);
    open([&](frmSetup &w) {
        dialogs.Answer(notice);
        // The first button's own caption is used, so the test does not depend on which section
        // comes first.
        pick(w, w.optDepartment(1)->Caption());
        // Exactly two messages: one for the opening and one for the single modality picked.
        EXPECT_EQ(dialogs.Messages().size(), 2u);
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
    });
}

TEST_F(SetupFill, TheChosenByModalityButtonIsRememberedForTheUser)
{
    open([&](frmSetup &w) {
        pick(w, "XR");
        // None chosen: nothing is written.
        save(w);
        // The settings store is a new temporary folder for each test, so "<missing>" means that
        // the save wrote no key at all.
        EXPECT_EQ(setting("LOGINSETTINGS", "RadiologyDepartment"), "<missing>");
        // The buttons lie in the frame that this box enables, so it has to be ticked before one
        // can be chosen.
        if (w.chkByDepartment->Value() == 0) ui::Click(w.chkByDepartment);
        // What is remembered is the button's number, so choosing button 3 stores "3".
        ui::Click(w.optByDepartment(3));
        save(w);
        EXPECT_EQ(setting("LOGINSETTINGS", "RadiologyDepartment"), "3");
    });
}
