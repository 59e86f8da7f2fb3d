// A code typed on a cash assessment line: its look-up by section and
// department, its price by patient type, cash basis and room class, what it
// writes into the line, and the same on the demo department.
#include "pricing_fakes.h"

#include "pricing/assess_pricer.h"
#include "pricing/assess_rules.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/vb/vb.h"

#include "support/demo_department.h"
#include "support/program_fixture.h"

#include <map>

using pricing::AssessLookUp;
using pricing::AssessPatient;

namespace {

// The price list's text of a column: "" stands for Null.
struct AssessRates : fakes::Rates {
    // Holds column texts that a numeric listing cannot, such as "n/a". An entry here wins over the
    // base class's answer for the same column.
    std::map<QString, QString> texts; // "<department>|<code>|<column>"
    // The qualified call runs the base version directly; an unqualified one would come straight
    // back here. The key leaves out otherRevenue, so an entry answers for both kinds of item.
    pricing::Answer<std::optional<QString>> RateText(bool otherRevenue, const QString &department,
                                                     const QString &code, const QString &column) override
    {
        auto it = texts.find(key(department, code, column));
        if (it != texts.end()) return pricing::Answer<std::optional<QString>>::Of(it->second);
        return ExamRates::RateText(otherRevenue, department, code, column);
    }
};

// The three fakes and the bundle of ports that the pricing functions take. Tests change the fakes
// after construction and the pricing sees the change, because the ports refer to them.
struct AssessPorts {
    fakes::CodeSearch search;
    fakes::Facts facts;
    AssessRates rates;
    // Declared last, since members are built in order and the fakes must exist before the ports
    // refer to them. A copied AssessPorts would still point at the fakes of its source.
    pricing::PricingPorts ports{search, facts, rates};
};

// An X-ray exam (rates A 800, B 900, C 1000, D 1100, F 1300, G 1400, I
// 1600) and an other-revenue item of department "CX", a walk-in patient.
struct AssessScene {
    // Sets up a request that prices at RateA, 800, so a case states just what it changes. The two
    // items sit in different lists, 29 and 21, which lets a test tell which list was searched.
    AssessScene()
    {
        f.search.lists[29]["XR001"] = fakes::Exam("XR001", "Chest PA", "B");
        f.search.lists[21]["CX01"] = fakes::Exam("CX01", "Film copy");
        request.code = "XR001";
        request.rowRevenueId = request.section = "XR";
        request.sectionForm = "XRAY";
        request.idNum = "T101";
        request.roomClass = "A";
        request.patient = AssessPatient::WalkIn;
    }
    // Prices from the current state at every call, so the request and the fakes may be changed up
    // to that moment.
    pricing::AssessPricingResult price() { return pricing::PriceAssessExam(request, f.ports); }

    AssessPorts f;
    pricing::AssessPricingRequest request;
};

// One row of a price table: given adjusts the fresh request and fakes, and price is the rate
// expected afterwards.
struct AssessCase {
    const char *name;
    std::function<void(pricing::AssessPricingRequest &, AssessPorts &)> given;
    double price;
};

// Builds a new scene for every case, so no switch or price leaks into the next one. An exam that
// is not found ends the whole table, because the fatal check returns from this function.
void expectAssessPrices(std::initializer_list<AssessCase> cases)
{
    for (const AssessCase &c : cases) {
        SCOPED_TRACE(c.name);
        AssessScene scene;
        c.given(scene.request, scene.f);
        const pricing::AssessPricingResult result = scene.price();
        ASSERT_TRUE(result.found);
        EXPECT_DOUBLE_EQ(result.exam.rate, c.price);
        // The portable price is half as much again as the rate that was finally chosen, not of
        // RateA: 1400 gives 2100.
        EXPECT_DOUBLE_EQ(result.exam.portable, c.price * 1.5);
    }
}

using R = pricing::AssessPricingRequest;
using P = AssessPorts;

// The cash basis counts when the switch for the patient's own type is on. Basis 1 or an empty
// basis then gives RateG, 1400, and basis 2 gives RateA, 800. With the switch off, the basis is
// ignored and RateA stays.
TEST(AssessPricing, ThePatientTypeSwitchesOpenTheCashBasis)
{
    expectAssessPrices({
        {"walk-in, switch off: RateA whatever the basis", [](R &r, P &) { r.setup.cashBasis = "1"; }, 800},
        {"walk-in, switch on, basis 1: RateG",
         [](R &r, P &) {
             r.setup.evaluWalkIn = true;
             r.setup.cashBasis = "1";
         },
         1400},
        {"walk-in, switch on, basis 2: RateA",
         [](R &r, P &) {
             r.setup.evaluWalkIn = true;
             r.setup.cashBasis = "2";
         },
         800},
        {"walk-in, switch on, empty basis counts as 1",
         [](R &r, P &) {
             r.setup.evaluWalkIn = true;
             r.setup.cashBasis = "";
         },
         1400},
        {"walk-in, another patient type's switch on: no cash basis",
         [](R &r, P &) {
             // The walk-in switch stays off, so the two others must not open the gate for this
             // patient.
             r.setup.evaluOPD = r.setup.evaluIPD = true;
             r.setup.cashBasis = "1";
         },
         800},
        {"out-patient, switch off",
         [](R &r, P &) {
             r.patient = AssessPatient::OutPatient;
             r.setup.cashBasis = "1";
         },
         800},
        {"out-patient, switch on, basis 1",
         [](R &r, P &) {
             r.patient = AssessPatient::OutPatient;
             r.setup.evaluOPD = true;
             r.setup.cashBasis = "1";
         },
         1400},
        {"confined, switch on, basis 1",
         [](R &r, P &) {
             r.patient = AssessPatient::Confined;
             r.setup.evaluIPD = true;
             r.setup.cashBasis = "1";
         },
         1400},
        {"no patient type chosen: no cash basis",
         [](R &r, P &) {
             r.patient = AssessPatient::None;
             // All three switches are on, yet none belongs to a patient without a type, so the
             // price stays at RateA.
             r.setup.evaluWalkIn = r.setup.evaluOPD = r.setup.evaluIPD = true;
             r.setup.cashBasis = "1";
         },
         800},
    });
}

// Basis 3 takes the price from the price list, in the column named "Rate" plus the upper-cased
// room class. Whenever that column gives no usable number, the RateA of the exam's own record,
// 800, remains.
TEST(AssessPricing, BasisThreeReadsTheRoomClasssColumnOfThePriceList)
{
    // Returns the setup step for one room class. The inner function captures the class by value
    // because it runs after this call has ended and its argument is gone.
    auto basis3 = [](const QString &roomClass) {
        return [roomClass](R &r, P &f) {
            r.patient = AssessPatient::Confined;
            r.setup.evaluIPD = true;
            r.setup.cashBasis = "3";
            r.roomClass = roomClass;
            // Both columns are always filled, with different prices, so the result shows which one
            // the room class picked.
            f.rates.listing[fakes::Rates::key("XR", "XR001", "RateD")] = 1234.5;
            f.rates.listing[fakes::Rates::key("XR", "XR001", "RateO")] = 2500;
        };
    };
    expectAssessPrices({
        {"class D", basis3("D"), 1234.5},
        {"class d, upper-cased", basis3("d"), 1234.5},
        {"class O, the last letter", basis3("O"), 2500},
        {"class P: no column, RateA stays", basis3("P"), 800},
        {"no room class", basis3(""), 800},
        {"class C: no row of the price list",
         [&](R &r, P &f) {
             // The common setup must come first: it fills the listing that is emptied next.
             basis3("C")(r, f);
             f.rates.listing.clear();
         },
         800},
        {"a Null column keeps RateA",
         [&](R &r, P &f) {
             basis3("D")(r, f);
             // This entry wins over the 1234.5 that the common setup put in the listing for the
             // same column.
             f.rates.texts[fakes::Rates::key("XR", "XR001", "RateD")] = "";
         },
         800},
        {"a column that is not a number keeps RateA",
         [&](R &r, P &f) {
             basis3("D")(r, f);
             f.rates.texts[fakes::Rates::key("XR", "XR001", "RateD")] = "n/a";
         },
         800},
        {"a failed read keeps RateA, without a message",
         [&](R &r, P &f) {
             basis3("D")(r, f);
             f.rates.failing = {"listing"};
         },
         800},
    });
}

// These three rules override the cash basis and do not depend on its switches. Setting 24 compares
// the room class exactly, so "g" is not "G", although basis 3 accepts lower case. The foundation
// rate needs its own switch; the emergency rate applies with the ER switch on or off.
TEST(AssessPricing, RoomClassGFoundationAndEmergencyReplaceThePrice)
{
    expectAssessPrices({
        {"setting 24, class G: RateG, the gate closed",
         [](R &r, P &) {
             r.setup.setting24 = true;
             r.roomClass = "G";
         },
         1400},
        {"setting 24, class g: not G",
         [](R &r, P &) {
             r.setup.setting24 = true;
             r.roomClass = "g";
         },
         800},
        {"class G without setting 24", [](R &r, P &) { r.roomClass = "G"; }, 800},
        {"foundation patient, cash switch on: RateF",
         [](R &r, P &f) {
             r.setup.merovinCash = true;
             f.facts.foundation = true;
         },
         1300},
        {"foundation patient, cash switch off", [](R &, P &f) { f.facts.foundation = true; }, 800},
        {"ER patient, ER switch on: RateI wins over RateB",
         [](R &r, P &f) {
             r.setup.erCash = true;
             f.facts.er = true;
         },
         1600},
        {"ER patient, ER switch off: RateI all the same", [](R &, P &f) { f.facts.er = true; }, 1600},
        {"ER check that fails: as no ER patient",
         [](R &, P &f) {
             f.facts.er = true;
             f.facts.failing = {"er"};
         },
         800},
        {"cash basis, then foundation over it",
         [](R &r, P &f) {
             // Basis 1 alone would give RateG, 1400. Getting 1300 shows that the foundation rate
             // is applied after it.
             r.setup.evaluWalkIn = r.setup.merovinCash = true;
             r.setup.cashBasis = "1";
             f.facts.foundation = true;
         },
         1300},
    });
}

// For these items the gate works the other way round from the exam lists: the basis runs with the
// patient-type switches off, and the out-patient with the switch on is the one left at RateA.
TEST(AssessPricing, OtherRevenueOfTheXRaySectionIsGatedByPatientTypeAlone)
{
    // Moves the line to department CX while the section stays XR, which sends the look-up to the
    // other-revenue list. Basis 1 is set for every case, so 1400 or 800 tells whether the gate was
    // open.
    auto item = [](AssessPatient patient) {
        return [patient](R &r, P &) {
            r.code = "CX01";
            r.rowRevenueId = "CX";
            r.patient = patient;
            r.setup.cashBasis = "1";
        };
    };
    expectAssessPrices({
        {"walk-in, switch off: the cash basis runs", item(AssessPatient::WalkIn), 1400},
        {"confined, switch off: the cash basis runs", item(AssessPatient::Confined), 1400},
        {"registered out-patient, switch on: it does not",
         [&](R &r, P &f) {
             item(AssessPatient::OutPatient)(r, f);
             r.setup.evaluOPD = true;
         },
         800},
    });
}

// The choice depends on the section's form and on whether the line's department is the section's
// own. CTSCAN and NUCLEAR keep their list for a foreign department, XRAY turns to other revenue,
// and ULTRA and MRI give no list at all. Departments are compared with case, so "xr" under XRAY
// counts as foreign.
TEST(AssessPricing, TheSectionFormAndLineDepartmentChooseTheList)
{
    struct Case {
        const char *form, *department, *current;
        // The list number handed to the code search; 0 means that the line is not looked up.
        int list;
        bool otherRevenue;
        AssessLookUp::Gate gate;
        AssessLookUp::Classification classification;
    };
    using G = AssessLookUp;
    const Case cases[] = {
        {"CTSCAN", "CT", "CT", 14, false, G::PatientTypeSwitches, G::ExamsOwn},
        {"CTSCAN", "XR", "CT", 14, false, G::PatientTypeSwitches, G::ExamsOwn},
        {"XRAY", "XR", "XR", 29, false, G::PatientTypeSwitches, G::ExamsOwn},
        {"XRAY", "CX", "XR", 21, true, G::NotRegisteredOutPatient, G::None},
        {"XRAY", "xr", "XR", 21, true, G::NotRegisteredOutPatient, G::None},
        {"ULTRA", "US", "US", 27, false, G::PatientTypeSwitches, G::ExamsOwn},
        {"ULTRA", "XR", "US", 0, false, G::PatientTypeSwitches, G::None},
        {"NUCLEAR", "ZZ", "NU", 20, false, G::PatientTypeSwitches, G::AlwaysA},
        {"MRI", "MR", "MR", 21, true, G::PatientTypeSwitches, G::AlwaysA},
        {"MAMMO", "MM", "MM", 21, true, G::PatientTypeSwitches, G::AlwaysA},
        {"MRI", "XR", "MR", 0, false, G::PatientTypeSwitches, G::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.department);
        const AssessLookUp l = pricing::ChooseAssessLookUp(c.form, c.department, c.current);
        EXPECT_EQ(l.list, c.list);
        // Without a list the remaining answers have no use, so the values in those rows are not
        // compared.
        if (!l.list) continue;
        EXPECT_EQ(l.otherRevenue, c.otherRevenue);
        EXPECT_EQ(l.gate, c.gate);
        EXPECT_EQ(l.classification, c.classification);
    }
}

// The ultrasound list is searched first, and a miss leads to a second search among other revenue
// for the same section.
TEST(AssessPricing, AnUltrasoundCodeOutsideItsListIsTriedAsOtherRevenue)
{
    AssessScene s;
    s.request.sectionForm = "ULTRA";
    s.request.section = s.request.rowRevenueId = "US";
    s.request.code = "USF1";
    // The record carries class B on purpose: the empty class expected below then shows that it was
    // dropped, not that it was missing.
    s.f.search.lists[21]["USF1"] = fakes::Exam("USF1", "Gel", "B");
    const auto result = s.price();
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.exam.name, "Gel");
    EXPECT_EQ(result.exam.classification, ""); // other revenue keeps none
    // Stops the test before the indexing below if fewer searches were made.
    ASSERT_EQ(s.f.search.calls.size(), 2u);
    EXPECT_EQ(s.f.search.calls[0].list, 27);
    EXPECT_EQ(s.f.search.calls[1].list, 21);
    EXPECT_EQ(s.f.search.calls[1].otherSection, "US");
}

// Unlike ultrasound, an X-ray code that misses its list is not tried as other revenue, hence
// exactly one search.
TEST(AssessPricing, AnXRayCodeOutsideItsListIsNotFound)
{
    AssessScene s;
    s.request.code = "XR999";
    EXPECT_FALSE(s.price().found);
    ASSERT_EQ(s.f.search.calls.size(), 1u);
    EXPECT_EQ(s.f.search.calls[0].list, 29);
    // A failed search finds nothing either, without a message.
    AssessScene broken;
    // The default code XR001 is in list 29 and would be found, so the failed search alone accounts
    // for the result.
    broken.f.search.failing = true;
    EXPECT_FALSE(broken.price().found);
}

// The code XR001 is held by the fake search, but an MRI section with an XR line has no list, so
// the line is turned away before any search is made.
TEST(AssessPricing, ALineOfAnotherDepartmentIsNotLookedUp)
{
    AssessScene s;
    s.request.sectionForm = "MRI";
    s.request.section = "MR";
    s.request.rowRevenueId = "XR";
    EXPECT_FALSE(s.price().found);
    EXPECT_TRUE(s.f.search.calls.empty());
}

// The class comes from the X-ray record, or is A when that is empty; the nuclear and MRI forms
// give A whatever the record says. A FixRate of N in either case opens the price, and Y or empty
// text keeps it closed.
TEST(AssessPricing, ClassificationOpenQuantityAndOpenPriceComeWithTheExam)
{
    struct Case {
        const char *name, *form, *section, *classification, *fixRate;
        // Three states: open, not open, or no answer from the price list. The result has to pass
        // the missing answer on rather than turn it into false.
        std::optional<bool> openQuantity;
        const char *expectedClass;
        bool openPrice;
    };
    const Case cases[] = {
        {"X-ray exam's own class", "XRAY", "XR", "B", "N", true, "B", true},
        {"X-ray exam without class", "XRAY", "XR", "", "Y", false, "A", false},
        {"nuclear: always A", "NUCLEAR", "NU", "B", "", std::nullopt, "A", false},
        {"another form: always A", "MRI", "MR", "", "n", true, "A", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssessScene s;
        s.request.sectionForm = c.form;
        s.request.section = s.request.rowRevenueId = c.section;
        pricing::ExamRecord record = fakes::Exam("XR001", "Exam", c.classification);
        record.FixRate = c.fixRate;
        // The same record goes into every list that a form may choose, so the cases need not know
        // the list numbers.
        for (int list : {14, 20, 21, 27, 29})
            s.f.search.lists[list]["XR001"] = record;
        s.f.rates.openQuantity = c.openQuantity;
        const auto result = s.price();
        ASSERT_TRUE(result.found);
        EXPECT_EQ(result.exam.classification, c.expectedClass);
        EXPECT_EQ(result.exam.openPrice, c.openPrice);
        EXPECT_EQ(result.exam.openQuantity, c.openQuantity);
    }
}

// The room class picks the ReaderFee column, so C gives 300. Class J and an empty class fall back
// to ReaderFeeA, 100. An ER patient gets ReaderFeeI, 900, whatever the room class.
TEST(AssessPricing, TheReaderFeeFollowsTheWindowsRoomClass)
{
    struct Case {
        const char *roomClass;
        bool er;
        double fee;
    };
    const Case cases[] = {{"C", false, 300}, {"I", false, 900}, {"J", false, 100},
                          {"", false, 100},  {"J", true, 900},  {"", true, 900}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.roomClass) + (c.er ? " ER" : ""));
        AssessPorts f;
        f.rates.listing[fakes::Rates::key("XR", "7", "ReaderFeeA")] = 100;
        f.rates.listing[fakes::Rates::key("XR", "7", "ReaderFeeC")] = 300;
        f.rates.listing[fakes::Rates::key("XR", "7", "ReaderFeeI")] = 900;
        f.facts.er = c.er;
        EXPECT_DOUBLE_EQ(pricing::AssessReaderFee("XR", "7", c.roomClass, "T101", f.ports), c.fee);
    }
    // With no fee in the price list at all the answer is 0, not an error.
    AssessPorts none;
    EXPECT_DOUBLE_EQ(pricing::AssessReaderFee("XR", "8", "A", "T101", none.ports), 0);
}

// ---- The line --------------------------------------------------------------

class AssessLineTest : public ProgramTest {
protected:
    // Row 1 belongs to department XR, the current section, so codes typed there go to list 29. The
    // fees are filed under the numbers 7 and 0, not under the full codes, because a line asks for
    // its fee by the number its code starts with.
    AssessLineTest() : grid(4, common::AssessmentColumns().count)
    {
        common::Prog.CurrentRevenueID = "XR";
        common::Prog.CurrentSectionForm = "XRAY";
        pricing::ExamRecord chest = fakes::Exam("XR001", "Chest PA", "B");
        chest.FixRate = "N";
        f.search.lists[29]["XR001"] = chest;
        f.search.lists[29]["007"] = fakes::Exam("007", "Skull", "");
        f.rates.listing[fakes::Rates::key("XR", "7", "ReaderFeeC")] = 275;
        f.rates.listing[fakes::Rates::key("XR", "0", "ReaderFeeC")] = 150;
        grid.SetText(1, c.department, "XR");
    }

    // Describes the line in row 1 as the window would. The callbacks hold a pointer to this
    // fixture, so the returned line must not outlive the test. The blanks around the patient's
    // number are deliberate, and room class C selects the ReaderFeeC prices.
    pricing::AssessLine line()
    {
        pricing::AssessLine l(grid, c);
        l.row = 1;
        l.col = c.code;
        l.patient = AssessPatient::WalkIn;
        l.idNum = " T101 ";
        l.patientRoomClass = "C";
        // Runs when the pricing changes the lock; until then quantityLocked stays without a value.
        l.setQuantityLocked = [this](bool locked) { quantityLocked = locked; };
        l.leaveCell = [this] { moves += "leave;"; };
        l.enterCell = [this] { moves += "enter;"; };
        return l;
    }
    // Puts the code into the cell before validating it, as typing would. That is why a test can
    // tell a code left standing from one that was cleared.
    bool type(pricing::AssessLine &l, const QString &code)
    {
        grid.SetText(l.row, c.code, code);
        return pricing::ValidateAssessExams(l, code, f.ports);
    }
    QString cell(int col) const { return grid.Text(1, col); }

    const common::GridColumns &c = common::AssessmentColumns();
    common::TableCells grid;
    AssessPorts f;
    // Without a value when the lock was never touched, which a plain bool could not tell from
    // unlocked.
    std::optional<bool> quantityLocked;
    // Collects the cell moves as text, so a comparison checks their order and number together.
    QString moves;
};

TEST_F(AssessLineTest, AFoundExamFillsTheLine)
{
    f.rates.openQuantity = true;
    pricing::AssessLine l = line();
    ASSERT_TRUE(type(l, "XR001"));
    EXPECT_EQ(cell(2), "XR001");
    EXPECT_EQ(cell(3), "Chest PA");
    EXPECT_EQ(cell(7), "800.00");
    EXPECT_EQ(cell(8), " 1200.00"); // with a leading blank
    EXPECT_EQ(cell(28), "150");     // XR001 has no leading number: the fee of code 0
    // Portable is not ticked, so the charged price in column 4 equals the regular price in column
    // 7.
    EXPECT_EQ(cell(4), "800.00");
    EXPECT_EQ(cell(9), "B");
    EXPECT_EQ(cell(10), "Y"); // FixRate "N": the price may be typed
    EXPECT_EQ(common::Prog.ItemRevenueID, "XR");
    EXPECT_EQ(common::Prog.ExamOpenQuantity, "1");
    EXPECT_EQ(quantityLocked, std::optional<bool>(false));
}

// Column 4 takes the portable price, 800 × 1.5 = 1200, while column 7 keeps the regular 800.
TEST_F(AssessLineTest, WithPortableTickedThePriceIsThePortablePrice)
{
    pricing::AssessLine l = line();
    l.portableTicked = true;
    ASSERT_TRUE(type(l, "XR001"));
    EXPECT_EQ(cell(4), "1200.00");
    EXPECT_EQ(cell(7), "800.00");
}

// The fee is looked up for the number 7, read from "007", and gives the 275 filed under "7". The
// exam itself is still searched by the code as typed, zeros included.
TEST_F(AssessLineTest, ACodeWithLeadingZerosAsksTheReadersFeeWithout)
{
    pricing::AssessLine l = line();
    ASSERT_TRUE(type(l, "007"));
    EXPECT_EQ(cell(28), "275");
    EXPECT_EQ(cell(10), "N");
    EXPECT_EQ(cell(9), "A");
    // No price-list row: the quantity stays locked as it was.
    EXPECT_EQ(common::Prog.ExamOpenQuantity, "0");
    // The callback was not called at all, which is different from being called with true.
    EXPECT_FALSE(quantityLocked.has_value());
}

TEST_F(AssessLineTest, TheSameCodeOnAnotherLineOfTheDepartmentIsRefused)
{
    grid.SetText(2, c.department, "XR");
    grid.SetText(2, c.code, "XR001");
    // Has to be prepared before the code is typed, because the message appears while the line is
    // being validated.
    dialogs.Answer("Exam already selected.");
    pricing::AssessLine l = line();
    EXPECT_FALSE(type(l, "XR001"));
    EXPECT_EQ(cell(2), ""); // the current cell emptied
    EXPECT_EQ(cell(3), "");
    EXPECT_EQ(cell(4), "");
    EXPECT_EQ(moves, "leave;enter;");
    // Under another department it is no duplicate.
    grid.SetText(2, c.department, "CT");
    // Department and code are compared together, so changing the other line's department is enough
    // to let the same code through.
    EXPECT_TRUE(type(l, "XR001"));
}

// In contrast to a duplicate, an unknown code stays in its cell and the columns after it remain
// empty.
TEST_F(AssessLineTest, ACodeNotFoundWritesNothingAndSaysNothing)
{
    pricing::AssessLine l = line();
    EXPECT_FALSE(type(l, "XR999"));
    EXPECT_EQ(cell(2), "XR999"); // as typed
    EXPECT_EQ(cell(3), "");
    EXPECT_EQ(cell(4), "");
}

// ---- The demo department ---------------------------------------------------

class DemoAssessPricingTest : public DemoDepartmentSuite<> {
protected:
    // Each test works on its own copy of the demo database, because tests change the section setup
    // in it. The old connection is dropped before the copy is made. The session is set before the
    // section is chosen, since choosing a section reads the database.
    void SetUp() override
    {
        ResetProgram();
        db.reset();
        copyDepartmentTo(own.path());
        db = std::make_shared<server::EmbeddedConnection>(own.path());
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
        components::Program.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
        section("XR");
    }
    // The session was given the same shared connection, so the program's state is cleared before
    // this last reference is let go.
    void TearDown() override
    {
        ResetProgram();
        db.reset();
    }
    // Has to be called again after the setup table is changed, so that the pricing works with the
    // new values.
    static void section(const QString &code)
    {
        StoredProcs::SelectSection(code);
        StoredProcs::LoadSectionSetup(code);
    }
    static void exec(const QString &sql) { db->Execute(sql); }
    // Formats the first column of the first row with two decimals, the form the price cells use.
    // No row, or a Null, gives empty text, which the caller must rule out before comparing.
    static QString money(const QString &sql)
    {
        platform::Recordset rs = common::Open(sql);
        return rs.Eof() ? QString() : platform::vb::Format(rs.Value(0), "0.00");
    }
    // Starts with a fresh grid each time, so an earlier line can never count as a duplicate. The
    // department comes from the current section, which must therefore be selected first.
    bool type(AssessPatient patient, const QString &idNum, const QString &code)
    {
        grid = std::make_unique<common::TableCells>(3, c.count);
        grid->SetText(1, c.department, common::Prog.CurrentRevenueID);
        pricing::AssessLine l(*grid, c);
        l.row = 1;
        l.col = c.code;
        l.patient = patient;
        l.idNum = idNum;
        l.patientRoomClass = "A";
        grid->SetText(1, c.code, code);
        return pricing::ValidateAssessExams(l, code, pricing::ProgramPricingPorts());
    }
    QString cell(int col) const { return grid->Text(1, col); }

    // The directory is deleted with the fixture, after TearDown has released the connection to the
    // files in it.
    QTemporaryDir own;
    const common::GridColumns &c = common::AssessmentColumns();
    std::unique_ptr<common::TableCells> grid;
};

TEST_F(DemoAssessPricingTest, PatientTypesAndTheSectionsCashBasisPriceTheDemosExams)
{
    // The setup field is the SET part of an UPDATE, and expected is a query for the price. Reading
    // the price from the same database keeps the test right when the demo's amounts change.
    struct Case {
        const char *name, *setup, *section;
        AssessPatient patient;
        const char *idNum, *code, *expected;
    };
    // The updates stay in the database from case to case, so a column that a case does not name
    // keeps what an earlier one wrote: the ER case runs with the basis 3 set just before it for
    // XR.
    const Case cases[] = {
        {"walk-in, switch off: the master's RateA", "EvaluCashBaseWalkIn = '0', CashBasis = '1'", "XR",
         AssessPatient::WalkIn, "T101", "XR002",
         "SELECT RateA FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR002'"},
        {"walk-in, switch on, basis 1: the master's RateG", "EvaluCashBaseWalkIn = '1', CashBasis = '1'",
         "XR", AssessPatient::WalkIn, "T101", "XR002",
         "SELECT RateG FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR002'"},
        {"confined in a class O room, basis 3: the price list's RateO",
         "EvaluCashBaseIPD = '1', CashBasis = '3'", "XR", AssessPatient::Confined, "100031", "XR002",
         "SELECT RateO FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND ItemID = 'XR002'"},
        {"registered out-patient through the ER: RateI", "EvaluCashBaseOPD = '0'", "XR",
         AssessPatient::OutPatient, "000009OPD", "XR002",
         "SELECT RateI FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR002'"},
        {"CT walk-in: the CT master's RateA", "EvaluCashBaseWalkIn = '0'", "CT", AssessPatient::WalkIn,
         "T102", "CT002", "SELECT RateA FROM BUILD_FILE..tbCoCTExam WHERE CTExamID = 'CT002'"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET %1 WHERE Department = '%2'")
                 .arg(k.setup, k.section));
        // Comes after the update and before the typing, since the price depends on the setup
        // loaded here.
        section(k.section);
        ASSERT_TRUE(type(k.patient, k.idNum, k.code));
        const QString expected = money(k.expected);
        // An empty query result would otherwise be compared with the cell and hide the real cause,
        // a missing demo row.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(cell(c.price), expected);
        // Portable is not ticked, so the charged and the regular price are the same.
        EXPECT_EQ(cell(c.regular), expected);
        EXPECT_EQ(cell(c.classification), "A");
    }
}

// The two codes differ on purpose: CT004 has an open quantity and a price that may be typed, CT001
// neither.
TEST_F(DemoAssessPricingTest, TheLineCarriesItsReadersFeeAndOpenQuantity)
{
    section("CT");
    ASSERT_TRUE(type(AssessPatient::WalkIn, "T101", "CT004"));
    EXPECT_EQ(common::Prog.ExamOpenQuantity, "1");
    // The fee is asked for the code's leading number: the demo's codes begin
    // with letters, so code 0, which the price list does not hold.
    EXPECT_EQ(cell(c.readerFee), "0");
    EXPECT_EQ(cell(c.canEdit), "Y");
    // Typed after CT004, so the "0" below also shows that the program-wide flag is written anew
    // and not left over from the previous line.
    ASSERT_TRUE(type(AssessPatient::WalkIn, "T101", "CT001"));
    EXPECT_EQ(common::Prog.ExamOpenQuantity, "0");
    EXPECT_EQ(cell(c.canEdit), "N"); // the demo's CT master fixes CT001's rate
}

} // namespace
