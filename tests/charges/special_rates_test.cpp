// The rates a ward or scheduled request's lines take when the out-patient
// window takes it over: the patient's special HMO rates, then every line a
// fixed-rate line at the price it came with.
#include "charges/special_rates.h"

#include "support/program_fixture.h"
#include "support/table_cells.h"

#include "platform/vb/vb.h"

#include <QStringList>

#include <memory>

using common::RequestKind;

namespace {

// Reprices an out-patient grid of four lines held in memory and compares its cells before and
// after. The constructor seeds two patients, one under an HMO with special rates and one without,
// and fills the grid with lines whose amounts already agree with their prices. Tests then change a
// setting or a cell, call one of the two functions under test, and read the result through
// prices() or cell by cell. Both functions change the grid in place.
class SpecialRatesTest : public ProgramTest {
protected:
    SpecialRatesTest()
    {
        common::Prog.CurrentRevenueID = "XR";
        common::Prog.SetupCompanyRates = true;
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum) VALUES ('000001OPD', 'H1', "
             "'HMO01')");
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum) VALUES ('000002OPD', 'H2', "
             "'CASH')");
        // Three cases in one insert: a real rate for XR001, a zero rate for XR002, and a rate kept
        // under US while the current section is XR. XR003 has no row at all.
        exec("INSERT INTO RADIOLOGY..tbRadioSpecialHMORates (ItemID, RevenueID, HMO, Rate) VALUES "
             "('XR001', 'XR', 'HMO01', 250), ('XR002', 'XR', 'HMO01', 0), ('US001', 'US', 'HMO01', 400)");
        grid = std::make_unique<common::TableCells>(gridcells::Empty(RequestKind::OutPatient, 4));
        line(1, "XR", "XR001", "600.00", "2");
        line(2, "XR", "XR002", "700.00", "1");
        line(3, "XR", "XR003", "800.00", "1");
        line(4, "US", "US001", "900.00", "1");
    }
    // Writes the amount as price times quantity, 600.00 × 2 = 1200.00 for the first line, so a
    // later difference shows that the code recomputed it.
    void line(int row, const char *department, const char *code, const char *price, const char *quantity)
    {
        grid->SetText(row, c.department, department);
        grid->SetText(row, c.code, code);
        grid->SetText(row, c.price, price);
        grid->SetText(row, c.quantity, quantity);
        grid->SetText(row, c.amount,
                      platform::vb::Format(platform::vb::Val(price) * platform::vb::Val(quantity), "0.00"));
    }
    // Gives each line as "price/amount". It starts at row 1 because row 0 is the heading.
    QStringList prices() const
    {
        QStringList p;
        for (int row = 1; row < grid->Rows(); ++row)
            p << grid->Text(row, c.price) + "/" + grid->Text(row, c.amount);
        return p;
    }

    const common::GridColumns &c = common::OutPatientColumns();
    std::unique_ptr<common::TableCells> grid;
};

TEST_F(SpecialRatesTest, TheSpecialHmosRateReplacesThePriceWhereItHasOne)
{
    charges::InitSpecializedRates(*grid, c, " 000001OPD ");
    EXPECT_EQ(prices(), (QStringList{"250.00/500.00", "700.00/700.00", "800.00/800.00", "400.00/400.00"}));
}

TEST_F(SpecialRatesTest, NoSpecialHmoOrCompanyRatesOffChangesNothing)
{
    const QStringList before = prices();
    charges::InitSpecializedRates(*grid, c, "000002OPD");
    EXPECT_EQ(prices(), before);
    // This patient does have special rates, so only the switch can explain why the prices stay.
    common::Prog.SetupCompanyRates = false;
    charges::InitSpecializedRates(*grid, c, "000001OPD");
    EXPECT_EQ(prices(), before);
}

TEST_F(SpecialRatesTest, AQuantityThatIsNoNumberStopsAtItsLine)
{
    // An empty quantity makes the call throw instead of counting as zero, and the old amount stays
    // in the cell.
    grid->SetText(1, c.quantity, "");
    EXPECT_ANY_THROW(charges::InitSpecializedRates(*grid, c, "000001OPD"));
    EXPECT_EQ(grid->Text(1, c.amount), "1200.00"); // not recomputed
}

TEST_F(SpecialRatesTest, WardLinesBecomeFixedRateLinesAtTheirPrice)
{
    for (int row = 1; row <= 3; ++row) {
        // These cells are filled first so that the clearing checked below can be seen.
        grid->SetText(row, c.film, "Y");
        grid->SetText(row, c.canEdit, "Y");
        grid->SetText(row, c.location, "XR");
        grid->SetText(row, c.inventoryCode, "INV1");
    }
    // A price without decimals shows that the regular price is written in two-decimal form: "700"
    // becomes "700.00".
    grid->SetText(2, c.price, "700");
    charges::ApplyNursePortableFlag(*grid, c);
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid->Text(row, c.fixRate), "Y");
        EXPECT_EQ(grid->Text(row, c.film), "");
        EXPECT_EQ(grid->Text(row, c.canEdit), "");
        EXPECT_EQ(grid->Text(row, c.location), "");
        EXPECT_EQ(grid->Text(row, c.inventoryCode), "");
        EXPECT_EQ(grid->Text(row, c.portable), "Portable");
    }
    EXPECT_EQ(grid->Text(1, c.regular), "600.00");
    EXPECT_EQ(grid->Text(2, c.regular), "700.00");
}

TEST_F(SpecialRatesTest, AnEmptyGridIsLeftAsItIs)
{
    // A grid of no lines still has its heading row, so Rows() is 1 and a loop from row 1 has
    // nothing to do.
    common::TableCells empty = gridcells::Empty(RequestKind::OutPatient, 0);
    charges::InitSpecializedRates(empty, c, "000001OPD");
    charges::ApplyNursePortableFlag(empty, c);
    EXPECT_EQ(empty.Rows(), 1);
}

} // namespace
