// The assessment's exam grid as the clerk types into it: the entry box's
// keys (the department typed over, arrows, the quantity's filter), the
// walk from cell to cell and the new line, duplicates, supplies with their
// price and stock, doctor lines, readers and the default film.
#include "assess_entry_fixture.h"

#include "masters/frmfilms.h"
#include "platform/dialogs/dialogs.h"

#include "support/boxes_taking_activation.h"

#include <QApplication>

using common::Prog;

namespace {

class AssessEntryGrid : public AssessEntryTest {
protected:
    // The window with the out-patient found, for `user`.
    // The film cell is left out (the section counts films on the stock
    // card, not per exam line) unless `films`.
    void withPatient(const std::function<void(frmAssess &)> &user, bool films = false)
    {
        Prog.SetupFilm = films;
        const Patient p = outPatient();
        open([&](frmAssess &w) {
            findPatient(w, p.last);
            ASSERT_TRUE(w.fraExams->Enabled());
            user(w);
            leave(w);
        });
    }
};

TEST_F(AssessEntryGrid, ADepartmentTypedOverStartsItsLineAgainButKeysTypingNothingKeepIt)
{
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        typeExam(w, 1, "XR002");
        ASSERT_EQ(cell(w, 1, c.code), "XR002");
        ASSERT_TRUE(entryAt(w, 1, c.department));
        // Shift, the arrows across the box and Home type nothing: the line
        // stays whole.
        ui::PressQt(w.txtEntry, Qt::Key_Shift, Qt::ShiftModifier);
        ui::PressQt(w.txtEntry, Qt::Key_Left);
        ui::PressQt(w.txtEntry, Qt::Key_Home);
        EXPECT_EQ(cell(w, 1, c.code), "XR002");
        EXPECT_FALSE(cell(w, 1, c.price).isEmpty());
        // A letter typed over the department empties the rest of the line
        // but for the reader and the films.
        w.grdTable->SetTextMatrix(1, c.film1, "2");
        ui::Type(w.txtEntry, "C");
        for (int col : {c.code, c.exam, c.price, c.quantity, c.amount, c.regular, c.portable,
                        c.classification, c.location})
            EXPECT_EQ(cell(w, 1, col), "") << col;
        EXPECT_EQ(cell(w, 1, c.film1), "2");
        EXPECT_EQ(w.txtGross->Text(), "0.00");
        // Escape confirms the department as Enter would: the revenue
        // look-up finds no "CXR" (the C went in at Home), and the line stays
        // as typed.
        dialogs.Answer("Item does not exists.");
        ui::Press(w.txtEntry, platform::vbKeyEscape);
        EXPECT_EQ(cell(w, 1, c.department), "CXR");
        EXPECT_EQ(cell(w, 1, c.code), "");
    });
}

// A department the revenue look-up does not find: its message box takes the
// activation and gives it back, and nothing more happens. The clerk stays
// in the department cell, her next keys go there and not into the
// patient's surname, and the grid goes on taking the line.
TEST_F(AssessEntryGrid, AfterAnUnknownDepartmentsMessageTheClerkTypesOnInTheGrid)
{
    Prog.SetupFilm = false;
    const Patient p = outPatient();
    BoxesTakingActivation boxes;
    boxes.OnShow<frmAssess>([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        findPatient(w, p.last);
        ASSERT_TRUE(w.fraExams->Enabled());
        typeCell(w, 1, c.department, "XQ", false);
        boxes.Answer("Item does not exists.");
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_TRUE(w.txtEntry->hasFocus());
        EXPECT_EQ(w.grdTable->Row(), 1);
        EXPECT_EQ(w.grdTable->Col(), c.department);
        // The keys go where the focus is.
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        for (int i = 0; i < 2; ++i)
            ui::Press(focused, platform::vbKeyBack);
        ui::Type(focused, "XR");
        EXPECT_EQ(w.txtSname->Text(), p.last);
        EXPECT_TRUE(w.fraExams->Enabled());
        ui::Press(focused, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Col(), c.code);
        typeCell(w, 1, c.code, "XR002");
        EXPECT_EQ(cell(w, 1, c.price), money(rate("XR", "XR002", "A")));
        boxes.Answer(QStringLiteral("Abandon current entry?"), platform::vbYes);
        ui::Click(w.cmdClose);
    });
    frmAssess::Default().Show(platform::vbModal);
    EXPECT_EQ(boxes.Pending(), 0u);
}

// The grid reached again by Tab, not by a click (the clerk left the cell
// with Escape and went to the remarks): the entry box is over its current
// cell, and the clerk types into it at once.
TEST_F(AssessEntryGrid, TheGridReachedWithoutAClickTakesTypingAtOnce)
{
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        ASSERT_TRUE(entryAt(w, 1, c.department));
        ui::Press(w.txtEntry, platform::vbKeyEscape);
        ASSERT_FALSE(w.txtEntry->isVisible());
        ui::Focus(w.txtRemarks);
        ui::Focus(w.grdTable);
        ASSERT_TRUE(w.txtEntry->isVisible());
        EXPECT_TRUE(w.txtEntry->hasFocus());
        EXPECT_EQ(w.grdTable->Row(), 1);
        EXPECT_EQ(w.grdTable->Col(), c.department);
        EXPECT_EQ(w.txtEntry->Text(), "XR");
        ui::Press(QApplication::focusWidget(), platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Col(), c.code);
        ui::Type(QApplication::focusWidget(), "XR002");
        ui::Press(QApplication::focusWidget(), platform::vbKeyReturn);
        EXPECT_EQ(cell(w, 1, c.code), "XR002");
        EXPECT_EQ(cell(w, 1, c.price), money(rate("XR", "XR002", "A")));
    });
}

TEST_F(AssessEntryGrid, UpAndDownMoveBetweenLinesAndStopAtTheEnds)
{
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        typeExam(w, 1, "XR001");
        ASSERT_EQ(w.grdTable->Col(), c.quantity);
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Row(), 2);
        ASSERT_EQ(w.grdTable->Col(), c.department);
        ui::Press(w.txtEntry, platform::vbKeyDown); // the last line: nothing
        EXPECT_EQ(w.grdTable->Row(), 2);
        ui::Press(w.txtEntry, platform::vbKeyUp);
        EXPECT_EQ(w.grdTable->Row(), 1);
        EXPECT_EQ(w.grdTable->Col(), c.department);
        EXPECT_TRUE(w.txtEntry->isVisible());
        EXPECT_EQ(w.txtEntry->Text(), "XR");
        ui::Press(w.txtEntry, platform::vbKeyUp); // the first line: nothing
        EXPECT_EQ(w.grdTable->Row(), 1);
        EXPECT_EQ(cell(w, 1, c.code), "XR001"); // moving changed nothing
    });
}

TEST_F(AssessEntryGrid, TheQuantityTakesDigitsAndASignButNoLetters)
{
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        typeExam(w, 1, "XR002"); // its quantity is open
        ASSERT_EQ(w.grdTable->Col(), c.quantity);
        w.txtEntry->SetText(QString());
        ui::Type(w.txtEntry, "A-1");
        EXPECT_EQ(w.txtEntry->Text(), "-1");
        EXPECT_EQ(cell(w, 1, c.quantity), "-1");
        // The sign types, but no charge takes a quantity below 0: leaving
        // the cell refuses it and gives it back.
        dialogs.Answer("The quantity for Chest PA and Lateral must be a number from 0 to 32,767.");
        ui::Click(w.txtRemarks);
        EXPECT_EQ(cell(w, 1, c.quantity), "1");
    });
}

TEST_F(AssessEntryGrid, TheSameExamTwiceUnderOneDepartmentIsRefusedWithAWarning)
{
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        typeExam(w, 1, "XR001");
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity, 1
        dialogs.Answer("Exam already selected.");
        typeExam(w, 2, "XR001");
        ASSERT_FALSE(dialogs.Messages().empty());
        const platform::Message &m = dialogs.Messages().back();
        EXPECT_EQ(m.text, "Exam already selected.");
        EXPECT_EQ(m.title, "Ruzivodaru Rozadev Azariz");
        EXPECT_EQ(m.icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(cell(w, 2, c.code), "");
        EXPECT_EQ(cell(w, 2, c.amount), "");
        EXPECT_EQ(w.txtGross->Text(), sumOfAmounts(w));
    });
}

TEST_F(AssessEntryGrid, ASupplyLineIsPricedByThePatientType)
{
    struct Case {
        const char *name;
        bool confined;
        const char *price;
    };
    // Syringe 10 mL: 25.00 out, 26.25 in (the in-patient selling price).
    for (const Case &k : {Case{"out-patient", false, "25.00"}, Case{"confined", true, "26.25"}}) {
        SCOPED_TRACE(k.name);
        withPatient([&](frmAssess &w) {
            const common::GridColumns &c = cols();
            if (k.confined) w.optConfined->SetValue(true), w.fraExams->SetEnabled(true);
            typeCell(w, 1, c.department, "CX");
            EXPECT_EQ(cell(w, 1, c.department), "CX");
            EXPECT_EQ(cell(w, 1, c.exam), "X-Ray Supplies");
            EXPECT_EQ(cell(w, 1, c.location), "117");
            ASSERT_EQ(w.grdTable->Col(), c.code);
            typeCell(w, 1, c.code, "100203");
            EXPECT_EQ(cell(w, 1, c.exam), "Syringe 10 mL");
            EXPECT_EQ(cell(w, 1, c.price), k.price);
            EXPECT_EQ(w.grdTable->Col(), c.quantity);
            typeCell(w, 1, c.quantity, "4");
            EXPECT_EQ(cell(w, 1, c.amount), money(platform::vb::Val(k.price) * 4));
            EXPECT_EQ(w.txtGross->Text(), cell(w, 1, c.amount));
            // On to the next line's department.
            EXPECT_EQ(w.grdTable->Row(), 2);
            EXPECT_EQ(w.grdTable->Col(), c.department);
        });
    }
}

TEST_F(AssessEntryGrid, ASupplyAboveItsStockIsRefusedAndTheLineTypedAgain)
{
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        Prog.SetupAllowZeroOnHand = true;
        typeCell(w, 1, c.department, "CX");
        typeCell(w, 1, c.code, "100203"); // 500 on hand
        const QString stockBefore =
            scalar("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '100203' AND LocationID = '117'");
        // Told as the last digit is typed, then refused on Enter.
        typeCell(w, 1, c.quantity, "50", false);
        dialogs.Answer("No stock available for this code!").Answer("No stock available for this code!");
        ui::Type(w.txtEntry, "1");
        EXPECT_EQ(cell(w, 1, c.quantity), "501");
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        const platform::Message &m = dialogs.Messages().back();
        EXPECT_EQ(m.text, "No stock available for this code!");
        EXPECT_EQ(m.icon, platform::MsgIcon::None);
        EXPECT_EQ(m.title, "Radiology");
        for (int col : {c.code, c.exam, c.quantity})
            EXPECT_EQ(cell(w, 1, col), "") << col;
        // The line keeps its department and location, and the cursor is
        // back on its code; the stock was only read.
        EXPECT_EQ(cell(w, 1, c.location), "117");
        EXPECT_EQ(w.grdTable->Col(), c.code);
        EXPECT_TRUE(w.txtEntry->isVisible());
        EXPECT_EQ(
            scalar("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '100203' AND LocationID = '117'"),
            stockBefore);
        // Within the stock the quantity is taken.
        typeCell(w, 1, c.code, "100203");
        typeCell(w, 1, c.quantity, "500");
        EXPECT_EQ(cell(w, 1, c.amount), money(25.0 * 500));
    });
}

TEST_F(AssessEntryGrid, ADoctorLineTakesItsFeeAtThePriceAndAnUnknownDoctorIsRefused)
{
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        typeCell(w, 1, c.department, "MD");
        ASSERT_EQ(w.grdTable->Col(), c.code);
        dialogs.Answer("Invalid Code.");
        typeCell(w, 1, c.code, "NOSUCHDOCTOR");
        EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(w.grdTable->Col(), c.code);
        EXPECT_EQ(cell(w, 1, c.exam), "");

        typeCell(w, 1, c.code, "D004");
        EXPECT_EQ(cell(w, 1, c.code), "D004");
        EXPECT_EQ(cell(w, 1, c.exam), "PROF. FEE: DR. Garcia, Elena");
        EXPECT_EQ(cell(w, 1, c.canEdit), "Y");
        ASSERT_EQ(w.grdTable->Col(), c.price);
        typeCell(w, 1, c.price, "1500");
        EXPECT_EQ(cell(w, 1, c.quantity), "1");
        ASSERT_EQ(w.grdTable->Col(), c.quantity);
        typeCell(w, 1, c.quantity, "2");
        EXPECT_EQ(cell(w, 1, c.amount), "3000.00");
        EXPECT_EQ(w.txtGross->Text(), "3000.00");
        EXPECT_EQ(w.grdTable->Row(), 2);
    });
}

TEST_F(AssessEntryGrid, TheReaderIsTypedOnExamLinesAndZeroMeansNone)
{
    Prog.SetupEnableRadioPF = true;
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        EXPECT_GT(w.grdTable->ColWidth(c.reader), 0);
        typeExam(w, 1, "XR001");
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity, 1
        ASSERT_EQ(w.grdTable->Col(), c.reader);
        // Out-patients read at class A.
        const QString fee = platform::vb::CStr(platform::vb::Val(
            scalar("SELECT ReaderFeeA FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND ItemID = "
                   "'XR001'")));
        EXPECT_EQ(cell(w, 1, c.readerFee), fee);
        // The radiologists' look-up says it finds none, then the grid.
        dialogs.Answer("Item does not exists.").Answer("Invalid Code.");
        typeCell(w, 1, c.reader, "ZZ9");
        EXPECT_EQ(w.grdTable->Col(), c.reader);
        typeCell(w, 1, c.reader, "D001");
        EXPECT_EQ(cell(w, 1, c.reader), "D001");
        EXPECT_EQ(cell(w, 1, c.readerName), "DR. Santos, Maria");
        EXPECT_EQ(cell(w, 1, c.readerFee), fee);
        // The reader named, his fee is in the patient's total: the cashier
        // collects it.
        EXPECT_EQ(w.txtGross->Text(),
                  money(platform::vb::Val(cell(w, 1, c.amount)) + platform::vb::Val(fee)));
        typeCell(w, 1, c.reader, "0");
        EXPECT_EQ(cell(w, 1, c.reader), "0");
        EXPECT_EQ(cell(w, 1, c.readerName), "");
        EXPECT_EQ(cell(w, 1, c.readerFee), "0");
        EXPECT_EQ(w.txtGross->Text(), cell(w, 1, c.amount));
    });
}

TEST_F(AssessEntryGrid, WithFilmsFromTheStockCardAnExamBringsItsDefaultFilmOnTheNextLine)
{
    exec("UPDATE RADIOLOGY..tbRadioSetup SET FilmStockCard = '1' WHERE Department = 'XR'");
    enterSection("XR");
    withPatient([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        typeExam(w, 1, "XR001");
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity, 1: on to a new line
        ASSERT_EQ(w.grdTable->Rows(), 3);
        EXPECT_EQ(cell(w, 2, c.department), "CX");
        EXPECT_EQ(cell(w, 2, c.code), "100204");
        EXPECT_EQ(cell(w, 2, c.exam), "X-ray film 14x17");
        EXPECT_EQ(cell(w, 2, c.quantity), "1");
        EXPECT_EQ(cell(w, 2, c.price), "180.00");
        EXPECT_EQ(cell(w, 2, c.amount), "180.00");
        EXPECT_EQ(w.txtGross->Text(), sumOfAmounts(w));
        // An exam without a default film adds nothing.
        typeCell(w, 2, c.quantity, "1");
        ASSERT_EQ(w.grdTable->Row(), 3);
        typeExam(w, 3, "XR003");
        typeCell(w, 3, c.quantity, "1");
        EXPECT_EQ(w.grdTable->Row(), 4);
        EXPECT_EQ(cell(w, 4, c.code), "");
    });
    exec("UPDATE RADIOLOGY..tbRadioSetup SET FilmStockCard = '0' WHERE Department = 'XR'");
}

TEST_F(AssessEntryGrid, OnAnExamThatUsesFilmsTheFilmButtonFollowsTheQuantity)
{
    withPatient(
        [&](frmAssess &w) {
            const common::GridColumns &c = cols();
            EXPECT_GT(w.grdTable->ColWidth(c.film), 0);
            typeExam(w, 1, "XR001");
            ASSERT_EQ(cell(w, 1, c.classification), "A");
            ui::Press(w.txtEntry, platform::vbKeyReturn);
            EXPECT_EQ(w.grdTable->Col(), c.film);
            EXPECT_TRUE(w.cmdFilm->isVisible());
            EXPECT_FALSE(w.txtEntry->isVisible());
            // The films window closed unchanged: the counts stay, and the
            // cursor moves on to the next line.
            dialogs.OnShow<frmFilms>([](frmFilms &films) { ui::Click(films.cmdClose.get()); });
            ui::Click(w.cmdFilm);
            EXPECT_EQ(w.grdTable->Row(), 2);
            EXPECT_EQ(w.grdTable->Col(), c.department);
        },
        true);
}

} // namespace
