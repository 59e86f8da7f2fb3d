// The people of a result: picking from the doctors panel, the reader boxes'
// keys and emptying, the reason panel's category box, the hover panels of
// the long request texts, the image viewer and the draft history.

#include "result_entry_fixture.h"

#include "common/state.h"
#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"
#include "results/frmresulthistory.h"
#include "support/ui.h"

#include <QUrl>

using namespace platform;
using common::Prog;

namespace {

// The demo's technologists by employee number; O'Brien's apostrophe shows
// that a pick copies the text as the grid shows it.
const QString firstCode = "0123", firstName = "Valdez, Shaira";
// This is row 2 of the query in list(), the row both mouse gestures pick. It stays row 2 whether
// or not employee 4102 is left out, because 4102 sorts after 4001.
const QString secondCode = "4001", secondName = "O'Brien, Kevin";

enum class Gesture { Click, DoubleClick, Enter };

// One pick in the doctors panel: the site and list title it starts from, the gesture made, and the
// slot that must receive the person.
struct PickCase {
    const char *name;
    const char *title;
    const char *client;
    Gesture gesture;
    // Only 6 and 7 work: list() drops one employee for 6 and takes the demo's full seven
    // otherwise, then asserts the count.
    int people;       // data rows under the heading
    const char *slot; // "reader", "second", "tech", or "" for no pick
    bool panelStays;  // a click on a long list neither picks nor closes
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PickCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PickCase &c, std::ostream *out)
{
    *out << c.name;
}

// Holds the panel-filling helper without a parameter, so that plain TEST_F tests can use it as
// well as the PickCase table.
class DoctorsList : public ResultEntryTest {
protected:
    // Lists technologists into the panel as a picker does: title, rows, the
    // title's columns (a "Doctors" list has the name first), shown.
    void list(frmResultEntry &w, const QString &title, int people)
    {
        // The column order follows the title: a pick from "Doctors" finds the name in column 1 and
        // the code in column 2, other titles the reverse. The cases expect code and name in their
        // proper boxes either way.
        const QString columns = title == "Doctors"
                                    ? "LastName + ', ' + FirstName AS Name, EmployeeID AS Code"
                                    : "EmployeeID AS Code, LastName + ', ' + FirstName AS Name";
        w.lblDoctors->SetCaption(title);
        // For six people, 4102 is excluded from the demo's seven technologists. Sorting by
        // EmployeeID keeps the first two rows fixed, which firstCode and secondCode rely on.
        w.grdDoctors->SetDataSource(db->Execute(
            "SELECT " + columns + " FROM PASSWORD..tbPasswordMain WHERE Position LIKE '%Technologist%' " +
            (people == 6 ? "AND EmployeeID <> '4102' " : "") + "ORDER BY EmployeeID"));
        w.Init_DoctorsGrid();
        w.pctDoctors->SetVisible(true);
        // Row 0 is the heading, so six people make seven rows. A failure here leaves only list();
        // the calling test still runs on.
        ASSERT_EQ(w.grdDoctors->Rows(), people + 1);
    }
};

class DoctorsPanel : public DoctorsList, public ::testing::WithParamInterface<PickCase> {};

} // namespace

TEST_P(DoctorsPanel, APickGoesToTheSlotTheTitleNames)
{
    // All six boxes start as "kept", so one comparison of the whole list shows both that the right
    // pair was filled and that the other boxes were left alone.
    const PickCase &c = GetParam();
    Prog.ClientCode = c.client;
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    // Code and name alternate, one pair for each slot: the reader at 0 and 1, the second reader at
    // 2 and 3, the technologist at 4 and 5. The index worked out below depends on this order.
    TextBox *boxes[] = {w->txtRadioID, w->txtRadiologist, w->txtRadioID2,
                        w->txtRadio2,  w->txtRadTechID,   w->txtRadTech};
    for (TextBox *box : boxes)
        box->SetText("kept");
    list(*w, c.title, c.people);

    // A click or double-click picks the second person; Enter the first, the
    // row current when the panel opened.
    switch (c.gesture) {
    case Gesture::Click:
        ui::ClickCell(w->grdDoctors, 2, 1);
        break;
    case Gesture::DoubleClick:
        ui::DoubleClickCell(w->grdDoctors, 2, 1);
        break;
    case Gesture::Enter:
        ui::Press(w->grdDoctors, vbKeyReturn);
        break;
    }
    const bool enter = c.gesture == Gesture::Enter;
    QStringList expected(6, "kept");
    // Gives the index of the slot's code box, with the name one further on: "second" gives 2, so
    // entries 2 and 3 change. An empty slot also yields 4, but the next condition keeps it from
    // being used.
    const int at = QString(c.slot) == "reader" ? 0 : QString(c.slot) == "second" ? 2 : 4;
    // An empty string starts with its terminating zero, so a case without a pick skips this and
    // expects six times "kept".
    if (*c.slot) {
        expected[at] = enter ? firstCode : secondCode;
        expected[at + 1] = enter ? firstName : secondName;
    }
    QStringList shown;
    for (TextBox *box : boxes)
        shown << box->Text();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(w->pctDoctors->isVisible(), c.panelStays);
}

// The cases sit on both sides of the limit: a single click picks from six people, but seven need a
// double-click or Enter. "Quality Control" fills the second reader at PENKO and the technologist
// at VAD. GoogleTest needs the case names to be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    ResultEntry, DoctorsPanel,
    ::testing::Values(
        PickCase{"TechnologistsClickOnSix", "Technologists", "", Gesture::Click, 6, "tech", false},
        PickCase{"TechnologistsClickOnSevenNeedsMore", "Technologists", "", Gesture::Click, 7, "", true},
        PickCase{"TechnologistsDoubleClickOnSeven", "Technologists", "", Gesture::DoubleClick, 7, "tech",
                 false},
        PickCase{"TechnologistsEnterOnSeven", "Technologists", "", Gesture::Enter, 7, "tech", false},
        PickCase{"TechnologistsAtPenko", "Technologists", "PENKO", Gesture::DoubleClick, 6, "tech", false},
        PickCase{"DoctorsClickOnSix", "Doctors", "", Gesture::Click, 6, "reader", false},
        PickCase{"DoctorsEnterOnSeven", "Doctors", "PENKO", Gesture::Enter, 7, "reader", false},
        PickCase{"DoctorsDoubleClickOnSeven", "Doctors", "", Gesture::DoubleClick, 7, "reader", false},
        PickCase{"QualityControlAtPenkoDoubleClick", "Quality Control", "PENKO", Gesture::DoubleClick, 7,
                 "second", false},
        PickCase{"QualityControlAtPenkoEnter", "Quality Control", "PENKO", Gesture::Enter, 7, "second",
                 false},
        PickCase{"QualityControlAtPenkoClickOnSix", "Quality Control", "PENKO", Gesture::Click, 6, "second",
                 false},
        PickCase{"QualityControlElsewhereGoesToTheTechnologist", "Quality Control", "VAD", Gesture::Enter, 6,
                 "tech", false},
        PickCase{"AnesthesiaClickOnSevenNeedsMore", "Anesthesia", "", Gesture::Click, 7, "", true},
        PickCase{"NuclearMedicineEnterOnSix", "Nuclear Medicine Physician", "", Gesture::Enter, 6, "tech",
                 false}),
    [](const ::testing::TestParamInfo<PickCase> &info) { return std::string(info.param.name); });

TEST_F(DoctorsList, TheHeadingAndOtherKeysCloseThePanelWithoutAPick)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    w->txtRadTechID->SetText("kept");
    w->txtRadTech->SetText("kept");
    list(*w, "Technologists", 7);
    // Row 0 is the heading: even a double-click, which would pick from a list of seven, only
    // closes the panel here.
    ui::DoubleClickCell(w->grdDoctors, 0, 1);
    EXPECT_FALSE(w->pctDoctors->isVisible());
    EXPECT_EQ(w->txtRadTechID->Text(), "kept");

    // The heading closed the panel, so it is filled and shown again for the key. Down closes it
    // too, instead of moving to the next row.
    list(*w, "Technologists", 7);
    ui::Press(w->grdDoctors, vbKeyDown);
    EXPECT_FALSE(w->pctDoctors->isVisible());
    EXPECT_EQ(w->txtRadTech->Text(), "kept");
}

// The pickers themselves fill the panel: the technologists of the demo are
// seven, so one click is not enough; PENKO's second reader is quality control.
TEST_F(DoctorsList, ThePickersListIntoThePanel)
{
    Prog.ClientCode = "PENKO";
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdRadCode);
    EXPECT_EQ(w->lblDoctors->Caption(), "Technologists");
    // The heading and seven technologists, one more than a single click can pick from.
    ASSERT_EQ(w->grdDoctors->Rows(), 8);
    ui::ClickCell(w->grdDoctors, 3, 1);
    EXPECT_TRUE(w->pctDoctors->isVisible());
    ui::DoubleClickCell(w->grdDoctors, 3, 1);
    EXPECT_FALSE(w->pctDoctors->isVisible());
    // A technologists list has the name in column 2. The grid keeps its rows after the panel
    // closes, so the box can be compared with the row picked; the next check rules out two empty
    // texts matching.
    EXPECT_EQ(w->txtRadTech->Text(), w->grdDoctors->TextMatrix(3, 2));
    EXPECT_FALSE(w->txtRadTech->Text().isEmpty());

    w->txtRadioID2->SetText("R9");
    // The carriage return is the Enter that starts the look-up for the name typed.
    ui::Type(w->txtRadio2, "Reyes\r");
    EXPECT_EQ(w->lblDoctors->Caption(), "Quality Control");
    EXPECT_TRUE(w->pctDoctors->isVisible());
    EXPECT_EQ(w->txtRadioID2->Text(), "R9"); // kept until a row is picked
    ASSERT_GT(w->grdDoctors->Rows(), 1);
    EXPECT_TRUE(w->grdDoctors->TextMatrix(1, 2).startsWith("Reyes"));
    ui::Press(w->grdDoctors, vbKeyReturn);
    EXPECT_EQ(w->txtRadioID2->Text(), w->grdDoctors->TextMatrix(1, 1));
    EXPECT_EQ(w->txtRadio2->Text(), w->grdDoctors->TextMatrix(1, 2));
}

// --- Reader boxes -----------------------------------------------------------------------

TEST_F(ResultEntryTest, LeavingAnEmptiedNameEmptiesItsCodeExceptTheResidents)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    auto fill = [&](TextBox *name, TextBox *code, const QString &n, const QString &c) {
        name->SetText(n);
        code->SetText(c);
    };
    fill(w->txtRadiologist, w->txtRadioID, "Maria Santos", "D001");
    fill(w->txtRadio2, w->txtRadioID2, "Ana Cruz", "R01");
    fill(w->txtRadio3, w->txtRadioID3, "Jose Reyes", "D002");
    fill(w->txtRadio4, w->txtRadioID4, "   ", "D003");
    // Empties the box through real key events, then moves the focus away, since it is leaving the
    // box that empties the code.
    auto erase = [&](TextBox *name) {
        ui::Focus(name);
        name->SelectAll();
        ui::PressQt(name, Qt::Key_Backspace);
        ui::Focus(w->txtRadTech);
    };
    // The reader's box is locked: the name goes as a picker empties it.
    ui::Focus(w->txtRadiologist);
    w->txtRadiologist->SetText("");
    ui::Focus(w->txtRadTech);
    EXPECT_EQ(w->txtRadioID->Text(), "");
    erase(w->txtRadio2);
    EXPECT_EQ(w->txtRadio2->Text(), "");
    // This is the exception: the name is gone, yet its code stays.
    EXPECT_EQ(w->txtRadioID2->Text(), "R01");
    erase(w->txtRadio3);
    EXPECT_EQ(w->txtRadioID3->Text(), "");
    // Blanks are a name: leaving them keeps the code.
    ui::Focus(w->txtRadio4);
    ui::Focus(w->txtRadTech);
    EXPECT_EQ(w->txtRadioID4->Text(), "D003");
    EXPECT_EQ(w->txtRadio4->Text(), "   ");
    erase(w->txtRadio4);
    EXPECT_EQ(w->txtRadioID4->Text(), "");
}

TEST_F(ResultEntryTest, EnterInTheCoRadiologistCodesPicksAndMovesOnWhereItCan)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    // Where the focus is once the window is active again after the pick list.
    auto focus = [&] {
        ui::Activate(*w);
        return w->ActiveControl();
    };
    // Has to be called before the key is pressed: it registers what is done in the search window
    // once that shows. It is called anew for each look-up that should end in a pick.
    auto pickReyes = [&] {
        dialogs.OnShow<frmSearch>([](frmSearch &s) {
            ui::Type(s.txtSearchStr, "REYES");
            ui::Press(s.grdDispWindow, vbKeyReturn);
        });
    };
    pickReyes();
    ui::Press(w->txtRadioID3, vbKeyReturn);
    EXPECT_EQ(w->txtRadioID3->Text(), "D002");
    // The focus sits on the editing widget inside the box, not on the box itself, hence editor().
    EXPECT_EQ(focus(), w->txtRadioID4->editor());

    // A pick list closed without a pick leaves the focus where it was.
    dialogs.OnShow<frmSearch>([](frmSearch &s) { ui::Press(s.txtSearchStr, vbKeyEscape); });
    ui::Press(w->txtRadioID3, vbKeyReturn);
    // A look-up that ends without a pick leaves the name empty.
    EXPECT_EQ(w->txtRadio3->Text(), "");
    EXPECT_EQ(focus(), w->txtRadioID3->editor());

    // With the second co-radiologist's row hidden, the focus stays where the
    // look-up left it.
    for (QWidget *c :
         std::initializer_list<QWidget *>{w->Label9(4), w->txtRadio4, w->txtRadioID4, w->cmdRadio4})
        c->setVisible(false);
    pickReyes();
    ui::Press(w->txtRadioID3, vbKeyReturn);
    EXPECT_EQ(w->txtRadio3->Text().contains("Reyes"), true);
    // The date picker's focus is held by a widget inside it, so ancestry is checked, not equality.
    EXPECT_TRUE(w->dtpResultDate->isAncestorOf(focus()));
    for (QWidget *c :
         std::initializer_list<QWidget *>{w->Label9(4), w->txtRadio4, w->txtRadioID4, w->cmdRadio4})
        c->setVisible(true);

    // The second co-radiologist's code goes on to the result.
    pickReyes();
    ui::Press(w->txtRadioID4, vbKeyReturn);
    EXPECT_EQ(w->txtRadioID4->Text(), "D002");
    QWidget *now = focus();
    // Either the result text itself or a widget inside it may hold the focus.
    EXPECT_TRUE(now == w->txtInterpretation.get() || w->txtInterpretation->isAncestorOf(now));
}

TEST_F(ResultEntryTest, EnterInTheTechnologistBoxOpensThePanelExceptAtVad)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    // The site changes while the window is open, and the same window then behaves differently: the
    // key goes by the client code at the moment it is pressed.
    Prog.ClientCode = "VAD";
    ui::Press(w->txtRadTech, vbKeyReturn);
    EXPECT_FALSE(w->pctDoctors->isVisible());
    Prog.ClientCode = "";
    ui::Press(w->txtRadTech, vbKeyReturn);
    EXPECT_TRUE(w->pctDoctors->isVisible());
    EXPECT_EQ(w->lblDoctors->Caption(), "Technologists");
}

TEST_F(ResultEntryTest, TheReasonCategoryUnticksWhenLeftEmptyAndItsBoxesBringThePanelForward)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    w->pctReasonEdit->SetVisible(true);
    // Qt keeps sibling widgets in stacking order, and raising one moves it to the end of its
    // parent's children. The last direct child is therefore the topmost.
    auto onTop = [&] {
        const QList<QWidget *> siblings =
            w->pctReasonEdit->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        return siblings.last() == w->pctReasonEdit.get();
    };
    w->pctPrevious->SetVisible(true);
    // Puts another panel in front first; otherwise the click could not show that it raised the
    // reason panel.
    w->pctPrevious->ZOrder(0);
    ASSERT_FALSE(onTop());
    ui::Click(w->txtReasonEdit);
    EXPECT_TRUE(onTop());
    w->pctPrevious->ZOrder(0);

    ui::Click(w->chkOthers);
    // The box is enabled by the tick, and a disabled box would not react to the click that
    // follows.
    ASSERT_TRUE(w->txtOtherCategory->isEnabled());
    ui::Click(w->txtOtherCategory);
    EXPECT_TRUE(onTop());
    ui::Type(w->txtOtherCategory, "Wrong side");
    ui::Focus(w->txtReasonEdit);
    EXPECT_EQ(w->chkOthers->Value(), vbChecked); // a category typed stays

    ui::Focus(w->txtOtherCategory);
    w->txtOtherCategory->SelectAll();
    ui::PressQt(w->txtOtherCategory, Qt::Key_Backspace);
    ui::Focus(w->txtReasonEdit);
    EXPECT_EQ(w->chkOthers->Value(), vbUnchecked);
    EXPECT_FALSE(w->txtOtherCategory->isEnabled());
}

// --- Hover panels -------------------------------------------------------------------------

TEST_F(ResultEntryTest, LongRequestTextsShowInFullWhileTheMousePasses)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    ui::Activate(*w);
    // Both texts are exactly at their limits: 107 characters of diagnosis and 110 of surgical
    // history open no panel, while one character more, 108 or 111, does.
    const QString diagnosis(107, 'd'), surgical(110, 's');
    w->txtAdmDiagnosis->SetText(diagnosis);
    w->txtSurgical->SetText(surgical);
    ui::MoveMouse(w->txtAdmDiagnosis);
    ui::MoveMouse(w->txtSurgical);
    EXPECT_FALSE(w->pctDiagnosis->isVisible());
    EXPECT_FALSE(w->pctToolTip->isVisible());

    w->txtAdmDiagnosis->SetText(diagnosis + "x");
    ui::MoveMouse(w->txtAdmDiagnosis);
    EXPECT_TRUE(w->pctDiagnosis->isVisible());
    EXPECT_EQ(w->txtDiagnosis->Text(), diagnosis + "x");
    ui::MoveMouse(w->txtSurgical); // too short: the diagnosis stays
    EXPECT_TRUE(w->pctDiagnosis->isVisible());

    w->txtSurgical->SetText(surgical + "y");
    ui::MoveMouse(w->txtSurgical);
    EXPECT_TRUE(w->pctToolTip->isVisible());
    // The two panels take turns: opening the surgical history hides the diagnosis.
    EXPECT_FALSE(w->pctDiagnosis->isVisible());
    EXPECT_EQ(w->txtSurgicalToolTip->Text(), surgical + "y");

    // The header band and the entry area close the surgical history only.
    ui::MoveMouse(w->pctEntry, QPoint(TwipsToPixels(300), TwipsToPixels(1200)));
    EXPECT_FALSE(w->pctToolTip->isVisible());
    // Opens the surgical panel again, as the header band has just closed it, so that the entry
    // area has something to close.
    ui::MoveMouse(w->txtSurgical);
    ui::MoveMouse(w->pctEntry, QPoint(TwipsToPixels(12000), TwipsToPixels(8000)));
    EXPECT_FALSE(w->pctToolTip->isVisible());
    ui::MoveMouse(w->txtAdmDiagnosis);
    ui::MoveMouse(w->pctEntry, QPoint(TwipsToPixels(12000), TwipsToPixels(8000)));
    EXPECT_TRUE(w->pctDiagnosis->isVisible());

    // The result text closes both and moves the ruler's marker to the pointer.
    ui::MoveMouse(w->txtInterpretation, QPoint(80, 40));
    EXPECT_FALSE(w->pctDiagnosis->isVisible());
    EXPECT_FALSE(w->pctToolTip->isVisible());
    // The marker is kept in twips while the mouse moves in pixels. At 96 dots per inch a pixel is
    // 15 twips, so 80 pixels give 1200.
    EXPECT_DOUBLE_EQ(w->asRuler11->MarkerPosition(), PixelsToTwips(80));
}

// --- The viewer, the study date and the draft history ----------------------------------------

TEST_F(ResultEntryTest, PacsOpensTheRequestsStudyInTheViewer)
{
    QStringList opened;
    // Takes the place of the desktop's opener, so the address is recorded and no browser starts.
    // Returning true reports it as opened.
    platform::SetDesktopOpener([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    Prog.SetupPacs = true;
    Prog.SetupPACSProvider = "URL";
    // Stored before the window opens, so that the request already has its study when it is loaded.
    exec("UPDATE RADIOLOGY..tbXRRequest SET studyuid = '1.2.840.7' WHERE RequestNum = '8200001'");
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdViewImages);
    // The address joins three values of the request: its number as the accession, the hospital
    // number as the patient, and the study identifier stored above.
    EXPECT_EQ(opened, QStringList{"http://pacs.quillmere.local/viewer?action=OEM_LOAD&accession=8200001&"
                                  "patient=H009504&study=1.2.840.7"});
    platform::SetDesktopOpener({});
}

TEST_F(ResultEntryTest, TheStudyDateNoteCopiesTheArchivesDateIntoTheExamDate)
{
    Prog.RisSetting25 = true;
    // The request is filled in by hand because this test has to pass a procedure date along with
    // it.
    results::OpenRequest r;
    r.requestNum = "8200001";
    r.revenueId = "XR";
    r.gtype = "2";
    r.hospNum = "H009504";
    // Read month first: 12/05/2026 is 5 December, not 12 May, as the expected date below shows.
    r.procedureDate = "12/05/2026";
    frmResultEntry *w = results::OpenResultEntryWindow(r);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->imgNoteFromPacs->isVisible());
    // The second click shows that copying can be repeated: the date stays the same and the note
    // stays visible.
    for (int i = 0; i < 2; ++i) {
        ui::Click(w->imgNoteFromPacs);
        EXPECT_EQ(w->dtpExamDate->Value().toDateTime(), QDateTime(QDate(2026, 12, 5), QTime(0, 0)));
        EXPECT_TRUE(w->imgNoteFromPacs->isVisible());
    }
}

TEST_F(ResultEntryTest, DraftHistoryListsTheRequestsKeptTexts)
{
    Prog.RisSetting9 = true;
    frmResultEntry *w = open("8200003");
    ASSERT_NE(w, nullptr);
    // The checks on the history sit in a handler that runs only if the window appears. This flag
    // makes the test fail if it never does.
    bool shown = false;
    dialogs.OnShow<frmResultHistory>([&](frmResultHistory &h) {
        shown = true;
        EXPECT_EQ(h.Caption(), "Draft  Result History ( " + w->txtPatientName->Text() + " )");
        EXPECT_EQ(h.RequestNum, "8200003");
        EXPECT_EQ(h.HospNum, "H009504");
        ASSERT_EQ(h.grdList->Rows(), 2); // the demo's one draft, not its two verified versions
        // The double-click acts on the current row, so the draft below the heading is made current
        // first.
        h.grdList->SetRow(1);
        ui::DoubleClick(h.grdList);
        EXPECT_TRUE(h.txtInterpretation->Text().contains("Degenerative changes."));
        ui::Press(h.grdList, vbKeyEscape);
    });
    ui::Click(w->cmdDraftHistory);
    EXPECT_TRUE(shown);
    // Escape has to unload the shared instance, not merely hide it.
    EXPECT_FALSE(frmResultHistory::Default().IsLoaded());
}
