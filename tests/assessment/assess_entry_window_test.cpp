// The assessment window as the clerk opens and fills it: the opening's
// look, a patient found by surname, an exam typed and priced with its
// quantity, boxes and total, the patient types, and leaving.
#include "assess_entry_fixture.h"

#include "lookups/frmpatientlist.h"

using common::Prog;

namespace {

// Drives the assessment window through its own controls and reads back what they show. Each test
// hands open() a function that receives the window, and does its typing, clicking and checking
// there. Expected patients and prices come from the database through the fixture's helpers, and
// one test also compares the screen with Entry(). The site code and set-up flags sit in the global
// Prog, so a test sets them before it opens the window.
class AssessEntryWindow : public AssessEntryTest {};

TEST_F(AssessEntryWindow, OpensForAnOutPatientWithTheGridsHeadingsAndTheExamsClosed)
{
    open([&](frmAssess &w) {
        EXPECT_EQ(w.Label6->Caption(), "Assessment Entry");
        EXPECT_TRUE(w.optReg->Value());
        EXPECT_EQ(w.optReg->Caption(), "OUTPATIENT");
        EXPECT_EQ(w.optConfined->Caption(), "INPATIENT");
        EXPECT_EQ(w.optWalkin->Caption(), "WALK-IN");
        EXPECT_FALSE(w.fraExams->Enabled());
        EXPECT_EQ(w.grdTable->Cols(), 29);
        EXPECT_EQ(w.grdTable->Rows(), 2);
        const char *headers[] = {"", "Department", "Code", "Particular", "Price", "Quantity", "Amount"};
        // Column 0 is not checked; the empty first string only keeps each heading's index equal to
        // its column number.
        for (int c = 1; c <= 6; ++c) {
            EXPECT_EQ(cell(w, 0, c), headers[c]);
            EXPECT_GT(w.grdTable->ColWidth(c), 0);
        }
        // These columns exist in the grid but have no width, so the clerk never sees them.
        for (int c = 7; c <= 11; ++c)
            EXPECT_EQ(w.grdTable->ColWidth(c), 0) << c;
        EXPECT_EQ(w.txtDoctorID->Text(), "0");
        // Only the ZORP site quotes.
        EXPECT_FALSE(w.cmdRequestQuotation->isVisibleTo(&w));
        ui::Click(w.cmdClose);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
}

TEST_F(AssessEntryWindow, AnOutPatientFoundBySurnameIsPricedAtClassAWithQuantityAndTotal)
{
    const Patient p = outPatient();
    const double price = rate("XR", "XR002", "A");
    // A price of zero would let the doubled amount below pass without proving anything.
    ASSERT_GT(price, 0);
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        EXPECT_EQ(w.txtSname->Text(), p.last);
        EXPECT_EQ(w.txtFname->Text(), p.first);
        EXPECT_EQ(w.txtMname->Text(), p.middle);
        EXPECT_EQ(w.txtHospNum->Text(), p.hosp);
        EXPECT_EQ(w.txtIDNum->Text(), p.id);
        EXPECT_EQ(w.txtDoctorID->Text(), "D004");
        EXPECT_TRUE(w.fraExams->Enabled());

        typeExam(w, 1, "XR002");
        const common::GridColumns &c = cols();
        EXPECT_EQ(cell(w, 1, c.code), "XR002");
        // Both sides are trimmed so that padding around the description cannot fail the
        // comparison.
        EXPECT_EQ(
            cell(w, 1, c.exam).trimmed(),
            scalar("SELECT Description FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR002'").trimmed());
        EXPECT_EQ(cell(w, 1, c.price), money(price));
        EXPECT_EQ(cell(w, 1, c.quantity), "1");
        EXPECT_EQ(cell(w, 1, c.amount), money(price));
        EXPECT_EQ(w.txtGross->Text(), money(price));

        // The amount must follow the quantity: at 520.00, a quantity of 2 gives 1,040.00 in both
        // the line and the total.
        typeCell(w, 1, c.quantity, "2");
        EXPECT_EQ(cell(w, 1, c.amount), money(price * 2));
        EXPECT_EQ(w.txtGross->Text(), money(price * 2));

        // What a save reads: the patient and the line as they stand.
        const assessment::AssessmentEntry entry = w.Entry();
        EXPECT_EQ(entry.header.hospNum, p.hosp);
        EXPECT_EQ(entry.header.patientType, assessment::PatientType::OutPatient);
        // Guards the lines[0] reads below. A failed ASSERT returns from this function only, so
        // whatever follows open() still runs.
        ASSERT_GE(entry.lines.size(), 1u);
        EXPECT_EQ(entry.lines[0].code, "XR002");
        EXPECT_EQ(entry.lines[0].amount, money(price * 2));
        EXPECT_EQ(entry.header.total, money(price * 2));
        leave(w);
    });
}

TEST_F(AssessEntryWindow, EscapeInTheEmptySurnameClosesTheWindow)
{
    open([&](frmAssess &w) {
        // The Escape is tested on an empty box only; with a surname in it this test promises
        // nothing.
        ASSERT_TRUE(w.txtSname->Text().isEmpty());
        ui::Press(w.txtSname, platform::vbKeyEscape);
        EXPECT_FALSE(w.IsLoaded());
    });
}

TEST_F(AssessEntryWindow, AtSitesThatNameTheRadTechHeIsPickedFromTheList)
{
    struct Case {
        const char *site, *caption;
    };
    for (const Case &k : {Case{"VX", "RadTech"}, Case{"BEX", "Performed by"}}) {
        SCOPED_TRACE(k.site);
        Prog.ClientCode = QString::fromLatin1(k.site);
        open([&](frmAssess &w) {
            ASSERT_TRUE(w.frRad->isVisibleTo(&w));
            EXPECT_EQ(w.frRad->Caption(), k.caption);
            EXPECT_EQ(w.lblDoctors->Caption(), k.caption);
            ui::Click(w.cmdRadCode);
            ASSERT_TRUE(w.pctDoctors->isVisible());
            ASSERT_GT(w.grdDoctors->Rows(), 1) << "the demo has rad-techs";
            // Only the BEX pass shows a change here, from "Performed by"; for VX the caption was
            // already the same.
            EXPECT_EQ(w.lblDoctors->Caption(), "RadTech"); // the list names itself
            // Row 0 holds the headings, so row 1 is the first rad-tech. Both values are read
            // before the pick hides the list.
            const QString code = w.grdDoctors->TextMatrix(1, 1);
            const QString name = w.grdDoctors->TextMatrix(1, 2);
            // Rows() counts the heading: six rad-techs make 7 rows and one click picks, while
            // seven make 8 and a double click is used.
            if (w.grdDoctors->Rows() < 8)
                ui::ClickCell(w.grdDoctors, 1, 1);
            else
                ui::DoubleClickCell(w.grdDoctors, 1, 1);
            EXPECT_FALSE(w.pctDoctors->isVisible());
            EXPECT_EQ(w.txtRadTechID->Text(), code);
            EXPECT_EQ(w.txtRadTech->Text(), name);
            EXPECT_EQ(w.Entry().header.radTechId, code);
            ui::Click(w.cmdClose);
        });
    }
    // Prog outlives this test, so the last site's code must not stay in it.
    Prog.ClientCode.clear();
}

// An exam whose rate is open (its fixed-rate flag "N") has its price typed
// where the clerk clicks, though the walk passes the price by.
TEST_F(AssessEntryWindow, TheOpenRateOfAnExamIsTypedAtItsPrice)
{
    Prog.SetupFilm = false;
    const Patient p = outPatient();
    open([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        findPatient(w, p.last);
        typeExam(w, 1, "XR001");
        // The grid marks an open rate with "Y", the reverse of the exam's own "N" flag.
        ASSERT_EQ(cell(w, 1, c.canEdit), "Y");
        EXPECT_EQ(w.grdTable->Col(), c.quantity); // the walk passed the price by
        typeCell(w, 1, c.price, "400");
        // The price cell keeps the text as typed, while the amount is worked out and formatted:
        // 400 x 1 = 400.00.
        EXPECT_EQ(cell(w, 1, c.price), "400");
        EXPECT_EQ(cell(w, 1, c.quantity), "1");
        EXPECT_EQ(cell(w, 1, c.amount), "400.00");
        EXPECT_EQ(w.txtGross->Text(), "400.00");
        leave(w);
    });
}

} // namespace
