// What the clerk sees in the exam grid is what is charged: a ward line
// priced by the opener, a quantity left without Enter, Escape in the grid's
// editors, a code or department the look-ups refuse, and the total beside
// the lines at every step. Each walk types into the real windows on the demo
// department and reads back what was stored.
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/vb/vb.h"

#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

using common::Prog;
using namespace requests;
namespace vb = platform::vb;

namespace {

class GridEntryWalkthrough : public RequestWindowSuite {
protected:
    // What the patient's bill holds for the exam.
    static QString billed(const QString &stay, const QString &item)
    {
        const QString table = stay.endsWith("OPD") ? "BILLING..tbBillOPDailyOut" : "BILLING..tbBillDailyBill";
        return scalar(QStringLiteral("SELECT Amount FROM %1 WHERE IdNum = '%2' AND ItemID = '%3'")
                          .arg(table, stay, item));
    }
    static int requestsOf(const QString &stay)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '%1'")
                          .arg(stay))
            .toInt();
    }

    // The admission picked by its number, the doctor, the reason.
    static void inPatientHeader(frmInPatient &w, const QString &admission)
    {
        pickAdmission(w, admission);
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "fall from bed");
    }
    static double cell(frmRequestWindow &w, int row, int col)
    {
        return vb::Val(w.grdTable->TextMatrix(row, col));
    }
    // Enter from cell to cell until the cursor reaches the next line;
    // `eachStep` runs before every key.
    static void enterToNextLine(frmRequestWindow &w, const std::function<void()> &eachStep = {})
    {
        const int row = w.grdTable->Row();
        for (int step = 0; step < 20 && w.grdTable->Row() == row; ++step) {
            SCOPED_TRACE(step);
            if (eachStep) eachStep();
            if (w.cmbType->isVisible())
                ui::Press(w.cmbType, platform::vbKeyReturn);
            else if (w.txtEntry->isVisible())
                ui::Press(w.txtEntry, platform::vbKeyReturn);
            else
                break;
        }
        ASSERT_EQ(w.grdTable->Row(), row + 1);
    }
};

// The ward's own amount (6,000.00 for a CT chest of 14,625.00) and an ICU
// portable X-ray without its mark-up were billed as the ward sent them.
TEST_F(GridEntryWalkthrough, AWardLinePricedByTheOpenerIsChargedAtTheAmountItShows)
{
    struct Case {
        const char *what, *section, *request, *admission;
        double markUp; // the line's amount over its price
    };
    const Case cases[] = {
        {"a ward amount of its own", "CT", "NR8004", "100012", 1.0},
        {"an ICU portable X-ray: the portable mark-up on the ICU rate", "XR", "NR8005", "100061", 1.5},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        enterSection(k.section);
        const QString item = wardItem(k.request);
        ASSERT_FALSE(item.isEmpty());
        double shown = 0;
        dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            ASSERT_EQ(w.grdTable->TextMatrix(1, c.code), item);
            const double price = cell(w, 1, c.price);
            ASSERT_GT(price, 0);
            if (k.markUp == 1.0) {
                EXPECT_EQ(price, rate(k.section, item, roomClassOf(k.admission)));
            }
            EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * k.markUp));
            shown = cell(w, 1, c.amount);
            EXPECT_EQ(vb::Val(w.txtTotal->Text()), shown);
            // A chest X-ray carries the e-mail service fee: its address.
            w.txtEmailAdd(0)->SetText("ward@mail.example");
            ui::Click(w.cmdSave);
        });
        OpenInPatientForWardRequest({k.admission, item, "Nurse", ""});
        EXPECT_FALSE(frmInPatient::Default().IsLoaded());
        EXPECT_EQ(vb::Val(billed(k.admission, item)), shown);
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A quantity typed and left by a click elsewhere, or by Save itself, is
// charged at its own amount in both windows.
TEST_F(GridEntryWalkthrough, AQuantityLeftWithoutEnterIsChargedAtItsAmount)
{
    // In-patient: the reason box is clicked, then Save.
    const QString admission = "100025";
    const double inPrice = rate("XR", "XR004", roomClassOf(admission));
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        inPatientHeader(w, admission);
        typeExam(w, c, 1, "XR004");
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.amount), money(inPrice));
        typeInto(w, 1, c.quantity, "3");
        ui::Click(w.txtReason);
        EXPECT_FALSE(w.txtEntry->isVisible());
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.quantity), "3");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(inPrice * 3));
        EXPECT_EQ(vb::Val(w.txtTotal->Text()), inPrice * 3);
        ui::Click(w.cmdSave);
    });
    OpenInPatient();
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(vb::Val(billed(admission, "XR004")), inPrice * 3);

    // Out-patient: Save straight from the quantity cell.
    const double outPrice = rate("XR", "XR005", "A");
    openVisit("000002OPD", [&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "wrist pain");
        typeExam(w, c, 1, "XR005");
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.amount), money(outPrice));
        typeInto(w, 1, c.quantity, "3");
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    EXPECT_EQ(vb::Val(billed("000002OPD", "XR005")), outPrice * 3);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Escape then Enter used to answer Yes to "Abandon current entry?".
TEST_F(GridEntryWalkthrough, EscapeInTheGridLeavesTheCellAndKeepsTheRequest)
{
    const QString admission = "100018";
    const double price = rate("XR", "XR002", roomClassOf(admission));
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        inPatientHeader(w, admission);
        typeExam(w, c, 1, "XR002");
        typeInto(w, 1, c.quantity, "2");
        ui::Press(w.txtEntry, platform::vbKeyEscape);
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.txtEntry->isVisible());
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.quantity), "2");
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ui::Press(focus, platform::vbKeyReturn);
        ASSERT_TRUE(w.IsLoaded());

        // The type combo as well.
        ui::ClickCell(w.grdTable, 1, c.type);
        ASSERT_TRUE(w.cmbType->isVisible());
        ui::Press(w.cmbType, platform::vbKeyEscape);
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.cmbType->isVisible());

        // Outside the grid Escape still asks.
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbNo);
        ui::Press(w.txtReason, platform::vbKeyEscape);
        ASSERT_TRUE(w.IsLoaded());
        ui::Click(w.cmdSave);
    });
    OpenInPatient();
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(vb::Val(billed(admission, "XR002")), price * 2);
}

// A code the look-up does not find, typed over a priced line, stayed beside
// the old exam, price and amount; a department typed over and left with a
// click failed the save with a message for the IT department.
TEST_F(GridEntryWalkthrough, ARefusedCodeOrDepartmentTakesTheOldExamOffItsLine)
{
    enterSection("CT");
    const QString admission = "100033";
    const int before = requestsOf(admission);
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        inPatientHeader(w, admission);
        typeExam(w, c, 1, "CT003");
        enterToNextLine(w);
        typeExam(w, c, 2, "CT005");
        const double first = cell(w, 1, c.amount);
        ASSERT_GT(first, 0);
        ASSERT_GT(cell(w, 2, c.amount), 0);
        const auto expectEmptied = [&](const char *what) {
            SCOPED_TRACE(what);
            for (int col : {c.exam, c.price, c.amount, c.readerFee, c.pfFee})
                EXPECT_EQ(w.grdTable->TextMatrix(2, col), "") << "column " << col;
            EXPECT_EQ(vb::Val(w.txtTotal->Text()), first);
        };

        // A code not found, with Enter.
        typeCell(w, 2, c.code, "CT999");
        EXPECT_EQ(w.grdTable->TextMatrix(2, c.code), "CT999");
        expectEmptied("code");
        dialogs.Answer("The code CT999 on line 2 was changed and not looked up again.");
        ui::Click(w.cmdSave);
        ASSERT_TRUE(w.IsLoaded());

        // The line priced again, then its department typed over and left
        // with a click.
        typeCell(w, 2, c.code, "CT005");
        ASSERT_GT(cell(w, 2, c.amount), 0);
        typeInto(w, 2, c.department, "ZZ");
        dialogs.Answer("Item does not exists.");
        ui::Click(w.txtReason);
        EXPECT_EQ(w.grdTable->TextMatrix(2, c.department), "ZZ");
        expectEmptied("department");
        dialogs.Answer("The department ZZ on line 2 was changed and not looked up again.");
        ui::Click(w.cmdSave);
        ASSERT_TRUE(w.IsLoaded());

        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    OpenInPatient();
    EXPECT_EQ(dialogs.Pending(), 0u) << dialogs.MessageTexts().join("|").toStdString();
    EXPECT_EQ(requestsOf(admission), before);
}

// A department typed over and left with Escape is not looked up: the save
// asks for it again rather than failing on it.
TEST_F(GridEntryWalkthrough, ADepartmentTypedOverAndNotLookedUpIsAskedForAgain)
{
    const QString admission = "100034";
    const int before = requestsOf(admission);
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        inPatientHeader(w, admission);
        typeExam(w, c, 1, "XR003");
        typeInto(w, 1, c.department, "ZZ");
        ui::Press(w.txtEntry, platform::vbKeyEscape);
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.department), "ZZ");
        dialogs.Answer("The department ZZ on line 1 was changed and not looked up again.");
        ui::Click(w.cmdSave);
        ASSERT_TRUE(w.IsLoaded());
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    OpenInPatient();
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(requestsOf(admission), before);
}

// The total beside a CT line of its own amount read that amount with the
// reader's and professional fees of doctors not named, until Enter passed
// the type column.
TEST_F(GridEntryWalkthrough, TheTotalIsWhatTheLinesChargeAtEveryStep)
{
    enterSection("CT");
    ASSERT_TRUE(Prog.SetupItemReader);
    ASSERT_TRUE(Prog.SetupItemPF);
    const QString admission = "100018";
    double readerFee = 0, shown = 0;
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        inPatientHeader(w, admission);
        typeExam(w, c, 1, "CT005");
        const double amount = cell(w, 1, c.amount);
        ASSERT_GT(amount, 0);
        readerFee = cell(w, 1, c.readerFee);
        ASSERT_GT(readerFee, 0);
        ASSERT_GT(cell(w, 1, c.pfFee), 0);
        // Enter from cell to cell up to the next line: no doctor is named.
        enterToNextLine(
            w, [&] { EXPECT_EQ(vb::Val(w.txtTotal->Text()), amount) << "at column " << w.grdTable->Col(); });
        EXPECT_EQ(vb::Val(w.txtTotal->Text()), amount);

        // A reader named: the fee is charged, and totalled.
        typeCell(w, 1, c.reader, "D001");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.reader), "D001");
        readerFee = cell(w, 1, c.readerFee);
        EXPECT_EQ(vb::Val(w.txtTotal->Text()), amount + readerFee);
        shown = vb::Val(w.txtTotal->Text());
        ui::Click(w.cmdSave);
    });
    OpenInPatient();
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The bill holds what the total showed: the exam and its reader's fee.
    const QString slip = scalar(QStringLiteral("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests WHERE "
                                               "IdNum = '%1' AND ItemID = 'CT005'")
                                    .arg(admission));
    ASSERT_FALSE(slip.isEmpty());
    EXPECT_EQ(vb::Val(scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE "
                                            "IdNum = '%1' AND RefNum = '%2'")
                                 .arg(admission, slip))),
              shown);
}

// A department typed over a priced line and confirmed kept the line's code
// with the old department's price and fees; the save then failed on the
// server ("XR002 is no exam of the section US") and sent the clerk to the
// IT department.
TEST_F(GridEntryWalkthrough, ADepartmentChangedUnderAPricedCodeTakesTheCodeOff)
{
    struct Case {
        const char *what, *admission;
        bool enter;
    };
    const Case cases[] = {
        {"left with a click", "100014", false},
        {"confirmed with Enter", "100015", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        enterSection("XR");
        Prog.SetupFilm = false; // the walk to the next line passes no film button
        const double price = rate("XR", "XR003", roomClassOf(k.admission));
        ASSERT_GT(price, 0);
        double shown = 0;
        dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            inPatientHeader(w, k.admission);
            typeExam(w, c, 1, "XR003");
            enterToNextLine(w);
            typeExam(w, c, 2, "XR002");
            ASSERT_GT(cell(w, 2, c.amount), 0);

            // Ultrasound holds no XR002: the code goes with the refusal.
            dialogs.Answer("The code XR002 is not one of the department US. Please enter the code again.");
            if (k.enter) {
                typeCell(w, 2, c.department, "US");
            } else {
                typeInto(w, 2, c.department, "US");
                ui::Click(w.txtReason);
            }
            EXPECT_EQ(w.grdTable->TextMatrix(2, c.department), "US");
            for (int col : {c.code, c.exam, c.price, c.amount, c.readerFee, c.pfFee})
                EXPECT_EQ(w.grdTable->TextMatrix(2, col), "") << "column " << col;
            shown = vb::Val(w.txtTotal->Text());
            EXPECT_EQ(shown, cell(w, 1, c.amount));
            ui::Click(w.cmdSave);
        });
        OpenInPatient();
        EXPECT_FALSE(frmInPatient::Default().IsLoaded());
        EXPECT_EQ(dialogs.Pending(), 0u) << dialogs.MessageTexts().join("|").toStdString();
        EXPECT_EQ(vb::Val(billed(k.admission, "XR003")), price);
        EXPECT_EQ(vb::Val(billed(k.admission, "XR003")), shown);
        EXPECT_EQ(billed(k.admission, "XR002"), "");
    }
}

} // namespace
