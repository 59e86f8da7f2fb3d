// What opening a request shows at the sites that ask for more (the forced
// manifest interpretation, the physical-examination findings), the exam date
// the picker keeps, the doctors panel carried about the window, and the
// request band that closes the versions list.

#include "result_entry_fixture.h"

#include "common/server_time.h"
#include "common/state.h"
#include "support/ui.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace platform;
using common::Prog;

namespace {

// The demo's normal template linked to the X-ray exams XR001 and XR002.
const QString ChestNormal =
    "The lungs are clear. The heart is not enlarged. The costophrenic angles are sharp.";

} // namespace

TEST_F(ResultEntryTest, AtASiteThatForcesTheManifestInterpretationANewResultStartsFromItsExamsTemplate)
{
    // Elsewhere a new result starts with the exam's name.
    {
        frmResultEntry *w = open("8200001");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(plainOf(w->txtInterpretation->TextRTF()), "Chest PA");
        w->Unload();
    }
    Prog.ClientSwitch2 = true;
    const QString drafted = storedText("8200002");
    ASSERT_FALSE(drafted.isEmpty());

    // A stored result is opened as it was saved, though its exam has a template.
    {
        frmResultEntry *w = open("8200002", "Y");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(plainOf(w->txtInterpretation->TextRTF()), drafted);
        w->Unload();
    }
    // Chest PA (XR001) has the chest template: the new result starts from it,
    // and a draft keeps it.
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(plainOf(w->txtInterpretation->TextRTF()), ChestNormal);
    ui::Press(w->txtInterpretation, vbKeyF5);
    EXPECT_EQ(storedText("8200001"), ChestNormal);
}

TEST_F(ResultEntryTest, AnExamWithoutATemplateKeepsItsNameAtTheManifestSite)
{
    Prog.ClientSwitch2 = true;
    // No template is linked to the chest exam any longer.
    exec("DELETE FROM RADIOLOGY..tbBuildInterpretExamCode WHERE ItemID = 'XR001'");
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(plainOf(w->txtInterpretation->TextRTF()), "Chest PA");
}

// The exam date shown when the window opens stays a date: the picker has no
// box left to clear it with.
TEST_F(ResultEntryTest, TheExamDateHeldAtOpeningCannotBeCleared)
{
    struct Case {
        const char *request, *status;
        QDate date;
    } cases[] = {
        // A new result: the server's day.
        {"8200001", "X", StoredProcs::GetServerToday().date()},
        // A drafted one: the exam date stored with it (12/11/2026 09:20).
        {"8200002", "Y", QDate(2026, 12, 11)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        frmResultEntry *w = open(c.request, c.status);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->dtpExamDate->CheckBox());
        EXPECT_EQ(w->dtpExamDate->Value().toDateTime().date(), c.date);
        EXPECT_EQ(w->dtpExamDate->CustomFormat(), "MM/dd/yyyy");
        w->Unload();
    }
}

// At the site that examines its clients, the findings label shows the
// admission's X-ray findings in their colour and the note in capitals.
TEST_F(ResultEntryTest, TheFindingsLabelTakesTheColourOfTheFindings)
{
    Prog.ClientCode = "TIW";
    struct Case {
        const char *name;
        const char *findings; // nullptr: no examination on record
        long back;
        bool plainText; // window text on the window's background
    } cases[] = {
        {"fit", "Fit", 0x80000002, false},
        {"unfit", "Unfit", 0xFF, false},
        {"with findings", "With Findings", 0x8080, false},
        {"pending", "Pending", 0xFF00, false},
        {"another status", "Cleared", 0x80000005, true},
        {"the wrong case", "fit", 0x80000005, true},
        {"no examination", nullptr, 0x80000005, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM REGISTER..tbPhysicalExamination WHERE IdNum = '003168OPD'");
        if (c.findings)
            exec(QString("INSERT INTO REGISTER..tbPhysicalExamination (IdNum, HospNum, XrayFindings, "
                         "XrayFindingsNote) VALUES ('003168OPD', 'H009504', '%1', '  old rib fracture  ')")
                     .arg(c.findings));
        frmResultEntry *w = open("8200001");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->lblStatusCalbrenta->isVisible());
        EXPECT_EQ(w->lblStatusCalbrenta->Caption(), c.findings ? c.findings : "");
        EXPECT_EQ(w->lblStatusCalbrenta->BackColor(), c.back);
        EXPECT_TRUE(w->lblStatusCalbrenta->autoFillBackground());
        if (c.plainText)
            EXPECT_EQ(w->lblStatusCalbrenta->ForeColor(), 0x80000008);
        else
            EXPECT_NE(w->lblStatusCalbrenta->ForeColor(), 0x80000008);
        EXPECT_EQ(w->txtGetRemarks->Text(), c.findings ? "OLD RIB FRACTURE" : "");
        EXPECT_TRUE(w->frmRemarks->isVisible());
        w->Unload();
    }
}

TEST_F(ResultEntryTest, TheDoctorsPanelIsCarriedToWhereItIsLetGoOnTheWindow)
{
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdRadCode);
    ASSERT_TRUE(w->pctDoctors->isVisible());
    const QPoint before = w->pctDoctors->pos();

    // A place on the window's own surface, clear of its controls.
    QWidget *surface = w->Client() ? w->Client() : w;
    QPoint bare(-1, -1);
    for (int y = surface->height() - 2; y > 0 && bare.x() < 0; y -= 4)
        for (int x = 2; x < surface->width(); x += 4)
            if (QApplication::widgetAt(surface->mapToGlobal(QPoint(x, y))) == surface) {
                bare = QPoint(x, y);
                break;
            }
    ASSERT_GE(bare.x(), 0) << "no bare surface";

    auto drag = [&](QPoint to, Qt::MouseButton button) {
        QTest::mousePress(w->pctDoctors, button, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseMove(surface, surface->mapFromGlobal(w->pctDoctors->mapToGlobal(QPoint(40, 40))));
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, button, Qt::NoModifier, to);
        ui::Flush();
    };
    // Let go on another control (the entry area): it stays where it was.
    drag(surface->mapFromGlobal(w->pctEntry->mapToGlobal(QPoint(30, 30))), Qt::LeftButton);
    EXPECT_EQ(w->pctDoctors->pos(), before);
    // Let go on the window: its corner is where the button came up.
    drag(bare, Qt::RightButton);
    EXPECT_EQ(w->pctDoctors->mapTo(surface, QPoint(0, 0)), bare);
    EXPECT_TRUE(w->pctDoctors->isVisible());
    // A double-click still closes it, and so does its close image.
    ui::DoubleClick(w->pctDoctors);
    EXPECT_FALSE(w->pctDoctors->isVisible());
    ui::Click(w->cmdRadCode);
    ASSERT_TRUE(w->pctDoctors->isVisible());
    ui::Click(w->Image7);
    EXPECT_FALSE(w->pctDoctors->isVisible());
}

TEST_F(ResultEntryTest, AClickOnTheRequestBandClosesTheVersionsList)
{
    frmResultEntry *w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdView);
    ASSERT_TRUE(w->pctPrevious->isVisible());
    ASSERT_EQ(w->cmdView->Caption(), "Hide Versions");
    ui::Click(w->Picture2);
    EXPECT_FALSE(w->pctPrevious->isVisible());
    EXPECT_EQ(w->cmdView->Caption(), "View Versions");
    EXPECT_EQ(w->SelectedVersion, "");
    EXPECT_TRUE(w->pctButtons->isEnabled());
}
