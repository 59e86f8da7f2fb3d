// A code typed into either window's grid on the demo department, through
// the program's own code search, patient facts and rates: the priced line,
// its mark-ups and the request's total.
#include "pricing/validate_exams.h"

#include "charges/markup_apply.h"
#include "charges/special_rates.h"
#include "charges/totals.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/vb/vb.h"
#include "server/connection/embedded_connection.h"

#include "support/demo_suite.h"
#include "support/dialog_script.h"
#include "support/program_fixture.h"
#include "support/table_cells.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <memory>

using common::RequestKind;

namespace {

// type() prices one code on a new grid, and cell() and cols() read the result back through kind_
// and grid, so those two members always describe the line typed last.
class DemoPricingTest : public DemoSuite {
protected:
    void SetUp() override
    {
        DemoSuite::SetUp();
        components::Program.CodeSearch =
            components::CreateObject<Sollen::clsCodeSearch>(); // as the start-up does
        section("XR");
    }

    // The section has to be chosen before type() is called, because type() copies the program's
    // current revenue ID into the department cell.
    static void section(const QString &code)
    {
        StoredProcs::SelectSection(code);
        StoredProcs::LoadSectionSetup(code);
    }
    // Line 1 of a fresh grid of the window, of the current section.
    bool type(RequestKind kind, const QString &stay, const QString &code, const QString &room = "201")
    {
        // kind_ is set before any cell is written: cols() looks the columns up by it, and an old
        // value would put the texts in the other window's columns.
        kind_ = kind;
        // A new grid for each call keeps the price and fees of an earlier case out of the next
        // one.
        grid = std::make_unique<common::TableCells>(gridcells::Empty(kind, 2));
        grid->SetText(1, cols().department, common::Prog.CurrentRevenueID);
        grid->SetText(1, cols().code, code);
        pricing::ExamRowContext line(kind, *grid, cols(), nursing);
        line.row = 1;
        line.col = cols().code;
        line.stayNumber = stay;
        line.roomNumber = room;
        // No exam counts as already selected, so a line cannot be turned down as a duplicate and a
        // false result has another cause.
        line.isExamAlreadySelected = [](int, const QString &, const QString &) { return false; };
        return pricing::ValidateExams(line, code, pricing::ProgramPricingPorts());
    }
    const common::GridColumns &cols() const { return common::ColumnsOf(kind_); }
    QString cell(int col) const { return grid->Text(1, col); }
    // Gives the first column of the first row, or an empty string when the query finds no row.
    static QString text(const QString &sql)
    {
        platform::Recordset rs = common::Open(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    // Formats the amount with two decimals as the grid does, so that both can be compared as text;
    // 450 becomes "450.00". No row gives an empty string, which does not match a priced cell.
    static QString first(const QString &sql)
    {
        platform::Recordset rs = common::Open(sql);
        return rs.Eof() ? QString() : platform::vb::Format(rs.Value(0), "0.00");
    }

    ScriptedDialogs dialogs;
    RequestKind kind_ = RequestKind::InPatient;
    std::unique_ptr<common::TableCells> grid;
    bool nursing = false;
};

// The expected price is read from the price list at run time, so the test holds the choice of rate
// column and not an amount.
TEST_F(DemoPricingTest, AnInPatientPaysHisRoomClasssRate)
{
    for (const char *admission : {"100031", "100045"}) {
        SCOPED_TRACE(admission);
        const QString rateClass =
            text(QStringLiteral("SELECT r.RoomClassID FROM PATIENT_DATA..tbPatient p JOIN "
                                "BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE p.IDNum = '%1'")
                     .arg(admission));
        // The class completes the column name below: class C reads RateC. An empty one would ask
        // for a column called just "Rate", so the test stops here first.
        ASSERT_FALSE(rateClass.isEmpty());
        ASSERT_TRUE(type(RequestKind::InPatient, admission, "XR002"));
        EXPECT_EQ(cell(cols().price), first(QStringLiteral("SELECT Rate%1 FROM RADIOLOGY..tbBillExamListing "
                                                           "WHERE RevenueID = 'XR' AND ItemID = 'XR002'")
                                                .arg(rateClass)));
        EXPECT_EQ(cell(cols().regular), cell(cols().price));
        EXPECT_EQ(cell(cols().fixRate), "False");
    }
}

TEST_F(DemoPricingTest, OutPatientsPayClassAUnlessARuleSaysOtherwise)
{
    struct Case {
        const char *who, *client, *registration, *expected;
    };
    // The exam is XR001 throughout; only the client and the registration differ. Each expected
    // entry is a query, and its result is the price the line must show.
    const Case cases[] = {
        {"a plain registration", "", "000001OPD",
         "SELECT RateA FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND ItemID = 'XR001'"},
        {"the executive programme", "PENKO", "000008OPD",
         "SELECT RateH FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND ItemID = 'XR001'"},
        {"a special HMO", "", "000005OPD",
         "SELECT Rate FROM RADIOLOGY..tbRadioSpecialHMORates WHERE ItemID = 'XR001' AND HMO = 'H0002'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.who);
        // Set for each case before the line is typed, so the client of the second case does not
        // carry over into the third.
        common::Prog.ClientCode = c.client;
        ASSERT_TRUE(type(RequestKind::OutPatient, c.registration, "XR001"));
        EXPECT_EQ(cell(cols().price), first(c.expected));
        EXPECT_EQ(cell(cols().quantity), "1");
        EXPECT_EQ(cell(cols().amount), cell(cols().price));
    }
}

TEST_F(DemoPricingTest, TheSectionsMarkUpsAndTheTotalFollow)
{
    ASSERT_TRUE(type(RequestKind::OutPatient, "000001OPD", "XR001"));
    grid->SetText(1, cols().quantity, "2");
    // Taken before the mark-ups run, as the base for the expected amount.
    const double price = platform::vb::Val(cell(cols().price));
    charges::MarkUpState state;
    charges::MarkUpMessages quiet{[](const QString &) {}};
    // X-ray: STAT half the price again, per unit out-patient.
    charges::ReapplyAll(*grid, cols(), charges::Conditions{true}, state, charges::OutPatientMarkUps(), quiet);
    // Quantity and mark-up multiply: a price of 400.00 would give 400 x 2 x 1.5 = 1200.00.
    EXPECT_EQ(cell(cols().amount), platform::vb::Format(price * 2 * 1.5, "0.00"));
    // The fees priced count once their doctors are named.
    ASSERT_GT(platform::vb::Val(cell(cols().readerFee)), 0);
    EXPECT_EQ(platform::vb::Val(charges::ComputeTotals(*grid, cols()).total),
              platform::vb::Val(cell(cols().amount)));
    // Naming both doctors is the only change between the two totals, so the difference between
    // them must be exactly the reader's fee and the professional fee.
    grid->SetText(1, cols().reader, "D001");
    grid->SetText(1, cols().pf, "D002");
    EXPECT_EQ(platform::vb::Val(charges::ComputeTotals(*grid, cols()).total),
              platform::vb::Val(cell(cols().amount)) + platform::vb::Val(cell(cols().readerFee)) +
                  platform::vb::Val(cell(cols().pfFee)));
}

TEST_F(DemoPricingTest, AnExamPricedAtNothingIsRefused)
{
    // The answer is scripted before the code is typed, because the message comes up while type()
    // is still running.
    dialogs.Answer("Cannot process Zero Amount");
    EXPECT_FALSE(type(RequestKind::OutPatient, "000001OPD", "XR010"));
    // The refused line gets no price, while the department that type() wrote beforehand stays in
    // place.
    EXPECT_EQ(cell(cols().price), "");
    EXPECT_EQ(cell(cols().department), "XR");
}

TEST_F(DemoPricingTest, WardLinesOfASpecialHmoPatientTakeItsRatesSectionBySection)
{
    // This test fills its grid by hand without type(), so it must set kind_ itself before cols()
    // is used.
    kind_ = RequestKind::OutPatient;
    grid = std::make_unique<common::TableCells>(gridcells::Empty(kind_, 3));
    // The US line stands between two XR lines, so each row's rate has to be found by its own
    // department and not by that of the first row.
    const std::array<std::array<const char *, 3>, 3> lines{
        {{"XR", "XR001", "2"}, {"US", "US001", "1"}, {"XR", "XR002", "1"}}};
    for (int row = 1; row <= 3; ++row) {
        const auto &[department, code, quantity] = lines[static_cast<size_t>(row - 1)];
        grid->SetText(row, cols().department, department);
        grid->SetText(row, cols().code, code);
        // A starting price that differs from the special rates expected below: a row still showing
        // it afterwards was not repriced.
        grid->SetText(row, cols().price, "999.00");
        grid->SetText(row, cols().quantity, quantity);
    }
    charges::InitSpecializedRates(*grid, cols(), "000005OPD");
    charges::ApplyNursePortableFlag(*grid, cols());
    EXPECT_EQ(grid->Text(1, cols().price), "300.00");
    // The amount is worked out anew from the special rate and the quantity: 300.00 x 2 = 600.00.
    EXPECT_EQ(grid->Text(1, cols().amount), "600.00");
    EXPECT_EQ(grid->Text(2, cols().price), "1550.00");
    EXPECT_EQ(grid->Text(3, cols().price), "999.00"); // no special rate of it
    // The mark is expected on all three rows, also on the third, whose price did not change.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid->Text(row, cols().fixRate), "Y");
}

} // namespace
