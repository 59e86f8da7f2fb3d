// What the assessment grid shows is what the saved assessment charges: a
// cell left by Escape, a click or Save is confirmed as Enter confirms it, a
// quantity the charge rows cannot hold is refused at its cell, the total is
// what the cashier will collect with the readers' fees, and a STAT exam of
// radiation oncology is marked up on the department's scale. Each walk types
// into the window on the demo department, saves, and reads the stored lines
// back.
#include "assess_entry_fixture.h"

using common::Prog;
namespace vb = platform::vb;

namespace {

class AssessGridCharges : public AssessEntryTest {
protected:
    // Every stored line of the patient, "item|quantity|amount", in order.
    static QString linesOf(const QString &hosp)
    {
        QStringList lines;
        for (platform::Recordset rs = common::Db().Execute(
                 QStringLiteral(
                     "SELECT ItemID, Quantity, Amount FROM BILLING..tbCashAssessment WHERE HospNum = "
                     "'%1' ORDER BY AssessID")
                     .arg(hosp));
             !rs.Eof(); rs.MoveNext())
            lines << QStringList({rs.Text(0), rs.Text(1), money(rs.Text(2).toDouble())}).join('|');
        return lines.join(';');
    }
    static double storedSum(const QString &hosp)
    {
        return vb::Val(
            scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbCashAssessment WHERE HospNum = '%1'")
                       .arg(hosp)));
    }
    // The patient found, the requesting doctor his own, a reason.
    static void header(frmAssess &w, const Patient &p)
    {
        findPatient(w, p.last);
        ASSERT_TRUE(w.fraExams->Enabled());
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Follow-up");
    }
    // The out-patient price list's rate (class A) of an exam.
    static double price(const QString &section, const QString &item) { return rate(section, item, "A"); }
};

// Each slip was seen with Escape as the last key before Save: the amount
// typed over an open-rate exam was the charge, a doctor's fee went as 0.00,
// a retyped code kept the old exam's price, a quantity or a price typed was
// shown but not charged.
TEST_F(AssessGridCharges, ACellLeftWithEscapeIsChargedAsEnterWouldConfirmIt)
{
    const common::GridColumns &c = cols();
    const double xr002 = price("XR", "XR002"); // 520.00
    const double xr004 = price("XR", "XR004"); // 650.00
    ASSERT_GT(xr002, 0);
    ASSERT_GT(xr004, xr002);
    struct Case {
        const char *what, *surname;
        std::function<void(frmAssess &)> keys; // up to the Escape
        QString shownAmount, stored;
    };
    const Case cases[] = {
        {"an amount typed over an open-rate exam: price 800 x 1", "ABAYA",
         [&](frmAssess &w) {
             typeExam(w, 1, "XR002");
             typeCell(w, 1, c.price, "800"); // Enter: the price is for one
             typeCell(w, 1, c.amount, "100", false);
         },
         money(800), "XR002|1|" + money(800)},
        {"a price typed over an open-rate exam: 800 x 1", "BALTAZAR",
         [&](frmAssess &w) {
             typeExam(w, 1, "XR002");
             typeCell(w, 1, c.price, "800", false);
         },
         money(800), "XR002|1|" + money(800)},
        {"a quantity of 3: 520.00 x 3 = 1,560.00", "CABRERA",
         [&](frmAssess &w) {
             typeExam(w, 1, "XR002");
             typeCell(w, 1, c.quantity, "3", false);
         },
         money(xr002 * 3), "XR002|3|" + money(xr002 * 3)},
        {"a code retyped over a priced line: XR004 at its own 650.00", "DAVIDSON",
         [&](frmAssess &w) {
             typeExam(w, 1, "XR002");
             typeCell(w, 1, c.code, "XR004", false);
         },
         money(xr004), "XR004|1|" + money(xr004)},
        {"a doctor's fee of 1,500 typed at the price: 1,500.00 x 1", "ESPIRITU",
         [&](frmAssess &w) {
             typeCell(w, 1, c.department, "MD");
             typeCell(w, 1, c.code, "D004");
             ASSERT_EQ(w.grdTable->Col(), c.price);
             typeCell(w, 1, c.price, "1500", false);
         },
         money(1500), "D004|1|" + money(1500)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const Patient p = outPatient(k.surname);
        open([&](frmAssess &w) {
            header(w, p);
            k.keys(w);
            ASSERT_TRUE(w.txtEntry->isVisible());
            ui::Press(w.txtEntry, platform::vbKeyEscape);
            ASSERT_TRUE(w.IsLoaded());
            EXPECT_FALSE(w.txtEntry->isVisible());
            // What the line shows once left is what it charges.
            EXPECT_EQ(cell(w, 1, c.amount), k.shownAmount);
            EXPECT_EQ(w.txtGross->Text(), k.shownAmount);
            ui::Click(w.cmdSave);
        });
        EXPECT_FALSE(frmAssess::Default().IsLoaded());
        EXPECT_EQ(linesOf(p.hosp), k.stored);
    }
}

// The arrows leave a cell without Enter too: a quantity typed on the second
// line and left with Up was shown, and saved, for one.
TEST_F(AssessGridCharges, AQuantityLeftWithAnArrowIsChargedAsShown)
{
    Prog.SetupFilm = false; // Enter on the quantity ends the line
    const Patient p = outPatient("FAJARDO");
    const double xr004 = price("XR", "XR004"); // 650.00
    const double xr002 = price("XR", "XR002"); // 520.00
    open([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        header(w, p);
        typeExam(w, 1, "XR004");
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity, 1: on to line 2
        typeExam(w, 2, "XR002");
        typeCell(w, 2, c.quantity, "2", false);
        ui::Press(w.txtEntry, platform::vbKeyUp);
        EXPECT_EQ(w.grdTable->Row(), 1);
        EXPECT_EQ(cell(w, 2, c.amount), money(xr002 * 2)); // 520.00 x 2 = 1,040.00
        EXPECT_EQ(w.txtGross->Text(), money(xr004 + xr002 * 2));
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(linesOf(p.hosp), "XR004|1|" + money(xr004) + ";XR002|2|" + money(xr002 * 2));
}

// A code no exam holds, left with Escape over a priced line, kept the old
// exam's particular and price; the save reached the server, which refused
// the code, and the clerk was sent to the IT department.
TEST_F(AssessGridCharges, ACodeTheLookUpRefusesIsAskedForAgainBeforeSaving)
{
    Prog.SetupFilm = false; // Enter on the quantity ends the line
    const Patient p = outPatient("GUEVARRA");
    const double xr004 = price("XR", "XR004");
    open([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        header(w, p);
        typeExam(w, 1, "XR004");
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity, 1: on to line 2
        typeExam(w, 2, "XR002");
        typeCell(w, 2, c.code, "XR999", false);
        ui::Press(w.txtEntry, platform::vbKeyEscape);
        EXPECT_EQ(cell(w, 2, c.code), "XR999");
        for (int col : {c.exam, c.price, c.amount})
            EXPECT_EQ(cell(w, 2, col), "") << "column " << col;
        EXPECT_EQ(w.txtGross->Text(), money(xr004));
        dialogs.Answer("The code XR999 on line 2 was changed and not looked up again. Please enter the code "
                       "again.");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        leave(w);
    });
    EXPECT_EQ(linesOf(p.hosp), "");
}

// A quantity of -1 passed the grid and the save's checks, and the clerk was
// sent to the IT department by the server's refusal.
TEST_F(AssessGridCharges, ANegativeQuantityIsRefusedAtItsCell)
{
    const Patient p = outPatient("GALLARDO");
    const double xr002 = price("XR", "XR002");
    const QString refusal = "The quantity for Chest PA and Lateral must be a number from 0 to 32,767.";
    open([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        header(w, p);
        typeExam(w, 1, "XR002");
        ASSERT_EQ(w.grdTable->Col(), c.quantity);

        // Enter: told, and the box stays on the cell.
        dialogs.Answer(refusal);
        typeCell(w, 1, c.quantity, "-1");
        ASSERT_FALSE(dialogs.Messages().empty());
        EXPECT_EQ(dialogs.Messages().back().text, refusal);
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Exclamation);
        EXPECT_TRUE(w.txtEntry->isVisible());
        EXPECT_EQ(w.grdTable->Col(), c.quantity);
        EXPECT_EQ(cell(w, 1, c.amount), money(xr002));

        // Escape: told again, and the cell is given back as it was.
        dialogs.Answer(refusal);
        ui::Press(w.txtEntry, platform::vbKeyEscape);
        EXPECT_FALSE(w.txtEntry->isVisible());
        EXPECT_EQ(cell(w, 1, c.quantity), "1");
        EXPECT_EQ(cell(w, 1, c.amount), money(xr002));

        // A click away does the same.
        dialogs.Answer(refusal);
        typeCell(w, 1, c.quantity, "-2", false);
        ui::Click(w.txtRemarks);
        EXPECT_EQ(cell(w, 1, c.quantity), "1");
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(linesOf(p.hosp), "XR002|1|" + money(xr002));
}

// The total read to the patient left out the readers' fees the saved
// assessment charges (520.00 shown, 572.00 stored); a reader left at "0"
// charges nothing, and is no doctor for the server either.
TEST_F(AssessGridCharges, TheTotalIsWhatTheCashierWillCollect)
{
    Prog.SetupEnableRadioPF = true;
    Prog.SetupFilm = false; // the reader follows the quantity
    const Patient p = outPatient("HIZON");
    const double xr002 = price("XR", "XR002");
    const double xr004 = price("XR", "XR004");
    const auto readerFee = [](const QString &item) {
        return vb::Val(scalar(QStringLiteral("SELECT ReaderFeeA FROM RADIOLOGY..tbBillExamListing WHERE "
                                             "RevenueID = 'XR' AND ItemID = '%1'")
                                  .arg(item)));
    };
    const double fee002 = readerFee("XR002");
    ASSERT_GT(fee002, 0);
    ASSERT_GT(readerFee("XR004"), 0);
    QString shown;
    open([&](frmAssess &w) {
        const common::GridColumns &c = cols();
        header(w, p);
        typeExam(w, 1, "XR002");
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity, 1
        ASSERT_EQ(w.grdTable->Col(), c.reader);
        // No reader yet: the fee priced with the exam is not charged.
        EXPECT_EQ(w.txtGross->Text(), money(xr002));
        typeCell(w, 1, c.reader, "D001");
        EXPECT_EQ(w.txtGross->Text(), money(xr002 + fee002)); // 520.00 + 52.00
        ASSERT_EQ(w.grdTable->Col(), c.readerFee);
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the fee as priced: on to a new line
        ASSERT_EQ(w.grdTable->Row(), 2);

        // A second exam whose reader cell is passed by at "0".
        typeExam(w, 2, "XR004");
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Col(), c.reader);
        EXPECT_EQ(cell(w, 2, c.reader), "0");
        EXPECT_EQ(w.txtGross->Text(), money(xr002 + fee002 + xr004));
        shown = w.txtGross->Text();
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(linesOf(p.hosp),
              "XR002|1|" + money(xr002) + ";D001|1|" + money(fee002) + ";XR004|1|" + money(xr004));
    EXPECT_EQ(money(storedSum(p.hosp)), shown);
}

// The radiation-oncology set-up row kept the department's first whole-number
// figures: STAT 20 "*" made a STAT treatment 21 times its price.
TEST_F(AssessGridCharges, AStatTreatmentOfRadiationOncologyIsMarkedUpOnTheDepartmentsScale)
{
    // Every section marks up by a fraction of the price where it
    // multiplies: no "*" mark-up reaches the price itself.
    for (platform::Recordset rs = common::Db().Execute(
             "SELECT Department, Markup, MarkUpOperator, PMarkUp, Operator, HolidayMarkUp, HolidayOperator, "
             "ERPatientMarkUp, ERPatientOperator, BeyondRegHrsMarkUp, BeyondRegHrsMarkUpOperator, "
             "HighestMarkUpLimit, HMarkUpLimitOperator FROM RADIOLOGY..tbRadioSetup");
         !rs.Eof(); rs.MoveNext()) {
        for (int i = 1; i + 1 < 13; i += 2) {
            if (rs.Text(i + 1).trimmed() != "*") continue;
            EXPECT_LT(vb::Val(rs.Text(i)), 1) << rs.Text(0).toStdString() << " column " << i;
        }
    }

    // A STAT daily treatment: its price and a quarter (the STAT mark-up of
    // the sections that multiply by 0.25).
    enterSection("RO");
    const Patient p = outPatient("JOVELLANOS");
    const double ro001 = price("RO", "RO001"); // 3,500.00
    ASSERT_GT(ro001, 0);
    open([&](frmAssess &w) {
        header(w, p);
        ASSERT_TRUE(w.chkStat->isEnabled());
        ui::Click(w.chkStat);
        typeExam(w, 1, "RO001");
        EXPECT_EQ(cell(w, 1, cols().amount), money(ro001 * 1.25)); // 3,500.00 + 875.00
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(linesOf(p.hosp), "RO001|1|" + money(ro001 * 1.25));
}

} // namespace
