// A code typed on a late-charge line: the section's look-up, the rate ladder
// by branch, room class, HMO mode, intensive care and site, the refusals
// (a read that fails names it and takes no rule), what the line receives,
// and the same on the demo department's rows.
#include "pricing_fakes.h"

#include "pricing/receivable_pricer.h"
#include "pricing/receivable_rules.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/vb/vb.h"

#include "support/demo_suite.h"
#include "support/dialog_script.h"

#include <map>
#include <set>

using pricing::PriceOutcome;
using pricing::ReceivableBranch;

namespace {

// Answers the two reads that late-charge pricing needs beyond the common ports. It has a `failing`
// set of its own, so "admission type" and "rate f" must be named here and not in the facts or the
// rates.
struct RecvReads : pricing::ReceivableReads {
    bool type9 = false;
    std::map<ReceivableBranch, double> rateF; // a missing branch: no row
    std::set<QString> failing;
    pricing::Answer<bool> AdmissionType9(const QString &) override
    {
        return fakes::answer(failing, "admission type", type9);
    }
    pricing::Answer<std::optional<double>> MasterRateF(ReceivableBranch branch, const QString &,
                                                       const QString &) override
    {
        auto it = rateF.find(branch);
        return fakes::answer(failing, "rate f", it == rateF.end() ? std::optional<double>() : it->second);
    }
};

// Exams with rates A 800, B 900, C 1000 ... H 1500, I 1600 ... O 2200 in
// every list; an in-patient of room class C, not HMO, on the X-ray section.
struct RecvScene {
    // Puts the same exam code in the five lists the branches use, so a case can change branch by
    // changing section fields alone. Only the X-ray list gives the exam a classification.
    RecvScene()
    {
        for (int list : {14, 20, 21, 27, 29})
            f.search.lists[list]["EX1"] = fakes::Exam("EX1", "Exam one", list == 29 ? "B" : "");
        request.code = "EX1";
        request.department = request.selectedDepartment = request.section = "XR";
        request.sectionForm = "XRAY";
        // The number ends in a digit, which marks an admission; a registration such as "000005OPD"
        // is treated differently under mode 4.
        request.admNo = request.opdNo = "100031";
        request.roomClassId = "C";
        request.setting49 = "0";
    }
    void Nuclear()
    {
        request.department = request.selectedDepartment = request.section = "NU";
        request.sectionForm = "NUCLEAR";
    }
    // Keeps the nuclear section but puts the line in department CX, which sends the code to list
    // 21 instead of the nuclear list. Nuclear() has to run first, because it sets the department
    // too.
    void NuclearOther()
    {
        Nuclear();
        request.department = request.selectedDepartment = "CX";
    }
    void CT()
    {
        request.department = request.selectedDepartment = request.section = "CT";
        request.sectionForm = "CTSCAN";
    }
    // Sets the patient's class and the company mode together, because a mode changes nothing for a
    // patient who is not HMO.
    void Hmo(const char *mode)
    {
        f.facts.hmoClass = "P";
        request.companyRateMode = mode;
    }
    pricing::ReceivablePricingResult price() { return pricing::PriceReceivableExam(request, f.ports, reads); }

    fakes::Ports f;
    RecvReads reads;
    pricing::ReceivablePricingRequest request;
};

struct RecvCase {
    const char *name;
    // Takes the whole scene, not just request and ports, so that a case can call Nuclear(), CT()
    // or Hmo() and reach the extra reads.
    std::function<void(RecvScene &)> given;
    double price;
};

// Prices each case in a scene of its own. A refusal ends the table at that case with the refusal's
// text; a wrong price is noted and the next case runs.
void expectRecvPrices(std::initializer_list<RecvCase> cases)
{
    for (const RecvCase &c : cases) {
        SCOPED_TRACE(c.name);
        RecvScene scene;
        c.given(scene);
        const pricing::ReceivablePricingResult result = scene.price();
        ASSERT_EQ(result.outcome, PriceOutcome::Priced) << result.refusal.text.toStdString();
        EXPECT_DOUBLE_EQ(result.exam.price, c.price);
    }
}

// Checks the choice of list on its own, then once through a full pricing. For a nuclear form,
// department CX goes to list 20 when the section is unified and to list 21 when it is not; for
// MAMMO the unified switch makes no difference.
TEST(ReceivableLookUp, TheSectionFormChoosesTheListAndTheNuclearDepartmentItsPath)
{
    struct Case {
        const char *form, *department;
        bool unified;
        ReceivableBranch branch;
        int list;
        bool otherRevenue;
    };
    const Case cases[] = {
        {"CTSCAN", "CT", false, ReceivableBranch::CT, 14, false},
        {"XRAY", "XR", false, ReceivableBranch::XRay, 29, false},
        {"ULTRA", "US", false, ReceivableBranch::Ultrasound, 27, false},
        {"NUCLEAR", "NU", false, ReceivableBranch::NuclearList, 20, false},
        {"NUCLEAR", "CX", true, ReceivableBranch::NuclearList, 20, false},
        {"NUCLEAR", "CX", false, ReceivableBranch::NuclearOtherRevenue, 21, true},
        {"MRI", "MR", false, ReceivableBranch::OtherRevenue, 21, true},
        {"MAMMO", "MM", true, ReceivableBranch::OtherRevenue, 21, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        const auto l = pricing::ChooseReceivableLookUp(c.form, c.department, c.unified);
        EXPECT_EQ(l.branch, c.branch);
        EXPECT_EQ(l.list, c.list);
        EXPECT_EQ(l.otherRevenue, c.otherRevenue);
    }
    // List 21 is searched in the line's department.
    RecvScene scene;
    scene.NuclearOther();
    scene.price();
    // The search must have been made exactly once before its arguments are read.
    ASSERT_EQ(scene.f.search.calls.size(), 1u);
    EXPECT_EQ(scene.f.search.calls[0].list, 21);
    EXPECT_EQ(scene.f.search.calls[0].otherSection, "CX");
}

// Each branch has its own source for the room-class rate and its own set of letters. A letter the
// branch does not know, or a row that is missing, gives a price of 0 and not a refusal, so the
// zero has to be caught later.
TEST(ReceivableLadder, RoomClassRatesByBranchAndTheLettersEachKnows)
{
    expectRecvPrices({
        {"X-ray, class C: the record's RateC", [](RecvScene &) {}, 1000},
        {"class kept lower case is read upper", [](RecvScene &s) { s.request.roomClassId = "h"; }, 1500},
        {"X-ray, class I: no rate column", [](RecvScene &s) { s.request.roomClassId = "I"; }, 0},
        {"no class at all", [](RecvScene &s) { s.request.roomClassId = ""; }, 0},
        {"nuclear list, class C: the price list's RateC",
         [](RecvScene &s) {
             s.Nuclear();
             // Differs from the record's RateC of 1000, so 1111 proves that the nuclear list reads
             // the price list and not the found record.
             s.f.rates.listing["NU|EX1|RateC"] = 1111;
         },
         1111},
        {"nuclear list, class O",
         [](RecvScene &s) {
             s.Nuclear();
             s.request.roomClassId = "O";
             s.f.rates.listing["NU|EX1|RateO"] = 2323;
         },
         2323},
        {"nuclear list, no price-list row", [](RecvScene &s) { s.Nuclear(); }, 0},
        {"nuclear other revenue: the other-revenue master's RateK",
         [](RecvScene &s) {
             s.NuclearOther();
             s.request.roomClassId = "K";
             // The record's own RateK would be 1800; 1212 shows that the rate was read again from
             // the other-revenue master under the line's department.
             s.f.rates.otherRevenue["CX|EX1|RateK"] = 1212;
         },
         1212},
    });
}

// Covers what replaces the plain room-class rate. Intensive care comes before the HMO modes, the
// modes count only for an HMO patient, and the letters a mode accepts still depend on the branch.
TEST(ReceivableLadder, IntensiveCareHmoModesAndTheSiteERRate)
{
    expectRecvPrices({
        {"ICU station, switch on: the ICU rate to the cent",
         [](RecvScene &s) {
             s.request.allowICURate = true;
             s.f.facts.icu = true;
         },
         1234.57},
        {"ICU of an HMO patient, whatever the mode",
         [](RecvScene &s) {
             s.request.allowICURate = true;
             s.f.facts.icu = true;
             // Mode 1 would otherwise use the room-class rate with the mark-up; the ICU step goes
             // first and picks the HMO amount, 2222.
             s.Hmo("1");
         },
         2222},
        {"ICU station, switch off",
         [](RecvScene &s) {
             s.request.allowICURate = false;
             s.f.facts.icu = true;
         },
         1000},
        {"nuclear other revenue takes no ICU rate",
         [](RecvScene &s) {
             s.NuclearOther();
             s.request.allowICURate = true;
             s.f.facts.icu = true;
             // This row gives the branch a rate to fall back on: 1212 shows that the ICU switch
             // and station were passed over.
             s.f.rates.otherRevenue["CX|EX1|RateC"] = 1212;
         },
         1212},
        {"HMO, mode 1, mark-up 10 %, class B",
         [](RecvScene &s) {
             s.Hmo("1");
             // The mark-up is a percentage added to the room-class rate: RateB is 900, and 900 +
             // 10 % is 990.
             s.request.companyMarkUp = 10;
             s.request.roomClassId = "B";
         },
         990},
        {"HMO, mode 1, class I: none in X-ray",
         [](RecvScene &s) {
             s.Hmo("1");
             s.request.companyMarkUp = 10;
             s.request.roomClassId = "I";
         },
         0},
        {"HMO, mode 1, class I: RateI x 1.1 in nuclear",
         [](RecvScene &s) {
             s.Nuclear();
             s.Hmo("1");
             s.request.companyMarkUp = 10;
             // The nuclear list knows class I, X-ray does not. RateI of 1600 x 1.1 gives 1760,
             // while the X-ray case before it gives 0 with the same settings.
             s.request.roomClassId = "I";
         },
         1760},
        {"HMO, mode 3: RateH whatever the class",
         [](RecvScene &s) {
             s.Hmo("3");
             // RateK would be 1800, so 1500 shows that mode 3 does not look at the room class.
             s.request.roomClassId = "K";
         },
         1500},
        {"HMO, mode 5, class C: the price list's HMORateC",
         [](RecvScene &s) {
             s.Hmo("5");
             s.f.rates.listing["XR|EX1|HMORateC"] = 777;
         },
         777},
        {"HMO, mode 5, class K: none in X-ray",
         [](RecvScene &s) {
             s.Hmo("5");
             s.request.roomClassId = "K";
             // The row exists and is still not used: in X-ray the letter K is turned away before
             // the price list matters.
             s.f.rates.listing["XR|EX1|HMORateK"] = 555;
         },
         0},
        {"HMO, mode 5, class K: HMORateK in nuclear",
         [](RecvScene &s) {
             s.Nuclear();
             s.Hmo("5");
             s.request.roomClassId = "K";
             s.f.rates.listing["NU|EX1|HMORateK"] = 555;
         },
         555},
        {"HMO, mode 5, no price-list row", [](RecvScene &s) { s.Hmo("5"); }, 0},
        {"not HMO, mode 1: the plain rate",
         [](RecvScene &s) {
             s.request.companyRateMode = "1";
             // A mark-up applied by mistake would give 1100. Without an HMO class neither the mode
             // nor the mark-up touches the price.
             s.request.companyMarkUp = 10;
         },
         1000},
        {"BEX, an ER patient, nuclear list: RateI",
         [](RecvScene &s) {
             s.Nuclear();
             s.request.clientCode = "BEX";
             // No price-list row is set, so the room-class rate would be 0 here; 1600 is the RateI
             // of the found record, not the fake's separate 1234.567.
             s.f.facts.er = true;
         },
         1600},
        {"BEX, an ER patient, X-ray: no site ER rate",
         [](RecvScene &s) {
             s.request.clientCode = "BEX";
             s.f.facts.er = true;
         },
         1000},
    });
}

// These rules act after the ladder and replace its price. The cases give the ladder and the
// override different amounts, so the result shows which one was written last.
TEST(ReceivableLadder, SiteFoundationEmergencyAndHmoClassOverrides)
{
    expectRecvPrices({
        {"ROX, admission type 9, CT: the master's RateF plus 10 %",
         [](RecvScene &s) {
             s.CT();
             s.request.clientCode = "ROX";
             s.request.companyMarkUp = 10;
             s.reads.type9 = true;
             // RateF from the master is 2000, and on CT the company's mark-up goes on top: 2000 x
             // 1.1 = 2200.
             s.reads.rateF[ReceivableBranch::CT] = 2000;
         },
         2200},
        {"ROX, type 9, CT code missing from the master: the ladder price, still marked up",
         [](RecvScene &s) {
             s.CT();
             s.request.clientCode = "ROX";
             s.request.companyMarkUp = 10;
             // With no master row the ladder's price stays as the base: RateC 1000 x 1.1 = 1100.
             // The mark-up therefore does not depend on the row being found.
             s.reads.type9 = true;
         },
         1100},
        {"ROX, type 9, X-ray: the master's RateF alone",
         [](RecvScene &s) {
             s.request.clientCode = "ROX";
             s.request.companyMarkUp = 10;
             s.reads.type9 = true;
             // Same mark-up of 10 as on CT, but X-ray takes the 2000 as it is.
             s.reads.rateF[ReceivableBranch::XRay] = 2000;
         },
         2000},
        {"ROX, another admission type",
         [](RecvScene &s) {
             s.request.clientCode = "ROX";
             // The row is on offer, so 1000 shows that the admission type, and not the site alone,
             // opens this rule.
             s.reads.rateF[ReceivableBranch::XRay] = 2000;
         },
         1000},
        {"foundation patient, switch on: RateF",
         [](RecvScene &s) {
             s.request.merovinIn = true;
             s.f.facts.foundation = true;
         },
         1300},
        {"nuclear, ER switch and an ER patient: RateB over the ICU rate",
         [](RecvScene &s) {
             s.Nuclear();
             // Rate B, 900, replaces the ICU rate of 1234.57 that the ladder had already chosen.
             s.request.erIn = true;
             s.request.allowICURate = true;
             s.f.facts.icu = true;
             s.f.facts.er = true;
         },
         900},
        {"X-ray takes no ER rate",
         [](RecvScene &s) {
             s.request.erIn = true;
             s.f.facts.er = true;
         },
         1000},
        {"mode 4, an admission: the HMO rate of the room class",
         [](RecvScene &s) {
             s.Hmo("4");
             s.request.allowICURate = true;
             // The ICU step would give this HMO patient 2222; the class rate of mode 4 comes later
             // and puts 650 in its place.
             s.f.facts.icu = true;
         },
         650},
    });

    // The room class goes as stored, "A" for a registration not ending in a
    // digit.
    RecvScene admission;
    admission.Hmo("4");
    admission.request.roomClassId = "c";
    ASSERT_EQ(admission.price().outcome, PriceOutcome::Priced);
    // The ladder reads the letter in upper case, but this port receives it untouched, so "c" must
    // arrive as "c".
    EXPECT_EQ(admission.f.rates.lastHmoRateClass, "c");
    RecvScene registration;
    registration.Hmo("4");
    // Only opdNo changes; admNo still ends in a digit. The last character of opdNo decides whether
    // the room class or "A" is sent.
    registration.request.opdNo = "000005OPD";
    ASSERT_EQ(registration.price().outcome, PriceOutcome::Priced);
    EXPECT_EQ(registration.f.rates.lastHmoRateClass, "A");
}

// An exam without a classification becomes "A" on the CT and nuclear lists but stays empty when it
// comes from list 21. The fixed-rate mark is carried through on the other-revenue path as well.
TEST(ReceivablePricing, TheClassificationAndTheFixedRateMarkFollowTheBranch)
{
    RecvScene xray;
    EXPECT_EQ(xray.price().exam.classification, "B");
    RecvScene ct;
    ct.CT();
    EXPECT_EQ(ct.price().exam.classification, "A"); // none of its own
    RecvScene nuclear;
    nuclear.Nuclear();
    nuclear.f.rates.openQuantity = true;
    const auto n = nuclear.price();
    EXPECT_EQ(n.exam.classification, "A");
    EXPECT_EQ(n.exam.openQuantity, std::optional<bool>(true));
    RecvScene other;
    other.NuclearOther();
    other.f.rates.fixRate = true;
    const auto o = other.price();
    EXPECT_EQ(o.exam.classification, "");
    EXPECT_TRUE(o.exam.fixRate);
    EXPECT_FALSE(xray.price().exam.openQuantity); // asked on the nuclear paths only
}

// Breaks one read per case and expects a refusal instead of a price worked out without that
// answer. The setup in each case matters as much as the failure: a read is made only when its rule
// is in play, and an unmade read cannot fail.
TEST(ReceivablePricing, AReadThatFailsRefusesTheLineNamingItAndTakesNoRule)
{
    struct Case {
        const char *name;
        std::function<void(RecvScene &)> given;
        // Text that the refusal must contain. For the patient and rate reads it is the same name
        // that was put in `failing`; for the search it is the start of the fake's own message.
        const char *named;
    };
    const Case cases[] = {
        {"the search", [](RecvScene &s) { s.f.search.failing = true; }, "the exam search"},
        {"the HMO class under mode 1",
         [](RecvScene &s) {
             s.request.companyRateMode = "1";
             s.f.facts.failing = {"hmo"};
         },
         "hmo"},
        {"the ICU station",
         [](RecvScene &s) {
             s.request.allowICURate = true;
             s.f.facts.failing = {"icu"};
         },
         "icu"},
        {"the price list under mode 5",
         [](RecvScene &s) {
             s.Hmo("5");
             // Hmo("5") is what sends the X-ray branch to the price list; without it the plain
             // rate comes from the record.
             s.f.rates.failing = {"listing"};
         },
         "listing"},
        {"the site's admission type",
         [](RecvScene &s) {
             // The admission type belongs to this site's rule, so the client code has to be ROX
             // for the read to be made.
             s.request.clientCode = "ROX";
             s.reads.failing = {"admission type"};
         },
         "admission type"},
        {"the cash-basis flag",
         [](RecvScene &s) {
             s.Nuclear();
             // The cash-basis question needs both the nuclear section and setting 49; either one
             // missing would leave the failing read unasked.
             s.request.setting49 = "1";
             s.f.facts.failing = {"cash"};
         },
         "cash"},
        {"the fixed-rate mark", [](RecvScene &s) { s.f.rates.failing = {"fix rate"}; }, "fix rate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecvScene scene;
        c.given(scene);
        const auto result = scene.price();
        EXPECT_EQ(result.outcome, PriceOutcome::Refused);
        EXPECT_TRUE(result.refusal.text.startsWith("Unable to price ")) << result.refusal.text.toStdString();
        EXPECT_TRUE(result.refusal.text.contains(c.named)) << result.refusal.text.toStdString();
        EXPECT_TRUE(result.refusal.text.contains("Nothing was charged."));
    }
}

// A refusal needs three things at once: a nuclear section, setting 49 at "1" and an exam not
// allowed for the patient. The two later scenes each take away one of them and are priced.
TEST(ReceivablePricing, TheCashBasisRuleRefusesNuclearExamsOnlyWithSetting49)
{
    RecvScene refused;
    refused.Nuclear();
    refused.request.setting49 = "1";
    refused.f.facts.examAllowed = false;
    const auto r = refused.price();
    ASSERT_EQ(r.outcome, PriceOutcome::Refused);
    EXPECT_EQ(r.refusal.text,
              "Non-Emergency items cannot be charged for CASH-BASIS patient(s). Please proceed "
              "to Cash Assessment entry. ");
    EXPECT_EQ(r.refusal.style, platform::vbExclamation);

    RecvScene off;
    off.Nuclear();
    off.f.facts.examAllowed = false;
    // Priced here means only that nothing refused the exam. No price-list row is set, so the
    // amount itself is 0.
    EXPECT_EQ(off.price().outcome, PriceOutcome::Priced);
    RecvScene xray;
    xray.request.setting49 = "1";
    xray.f.facts.examAllowed = false;
    EXPECT_EQ(xray.price().outcome, PriceOutcome::Priced);
}

// PortablePrice takes the regular price, the option and the holiday box. "+" adds an amount and
// "*" adds a fraction of the price; with the box off the price comes back unchanged.
TEST(ReceivablePortable, TheMarkUpOptionAddsOnlyWithTheHolidayBox)
{
    using pricing::PortableOption;
    using pricing::PortablePrice;
    // With no sign given, half the price is added: 1000 + 500.
    EXPECT_DOUBLE_EQ(PortablePrice(1000, PortableOption{0, ""}, true), 1500);
    EXPECT_DOUBLE_EQ(PortablePrice(1000, PortableOption{250, "+"}, true), 1250);
    // The value is the share to add, not the factor to multiply by: 1000 + 1000 x 0.2 = 1200.
    EXPECT_DOUBLE_EQ(PortablePrice(1000, PortableOption{0.2, "*"}, true), 1200);
    // A sign it does not know falls back to the half, and the value 7 plays no part.
    EXPECT_DOUBLE_EQ(PortablePrice(1000, PortableOption{7, "x"}, true), 1500);
    EXPECT_DOUBLE_EQ(PortablePrice(1000, PortableOption{250, "+"}, false), 1000);
}

// ---- The line, written on the demo department -------------------------------------

class ReceivableLineTest : public DemoSuite {
protected:
    void SetUp() override
    {
        DemoSuite::SetUp();
        StoredProcs::SelectSection("XR");
        StoredProcs::LoadSectionSetup("XR");
        // The three rows get their department before any code is typed, because the check for a
        // repeated exam compares lines of the same department.
        grid.SetText(1, cols.department, "XR");
        grid.SetText(2, cols.department, "XR");
        grid.SetText(3, cols.department, "XR");
        f.search.lists[29]["XR901"] = fakes::Exam("XR901", "Test exam", "B");
        f.search.lists[29]["X901"] = fakes::Exam("XR901", "Test exam", "B"); // the code search's other match
        f.facts.roomClass = "C";
    }
    // Acts out typing a code: the text goes into the cell first and the validation then runs on
    // that row, as it may clear or replace what was typed. Returns whether the line was accepted.
    bool type(int row, const QString &code)
    {
        grid.SetText(row, cols.code, code);
        pricing::ReceivableLine line(grid, cols);
        line.row = row;
        line.col = cols.code;
        line.admNo = line.opdNo = "T100";
        line.roomClassId = roomClass;
        line.holidayTicked = holiday;
        line.portableTicked = portable;
        line.option = option;
        // Keeps the last lock state asked for each column in `locks`, so a test can check it
        // without a real grid.
        line.setColumnLocked = [this](int col, bool locked) { locks[col] = locked; };
        return pricing::ValidateReceivableExams(line, code, f.ports, reads);
    }
    QString cell(int row, int col) const { return grid.Text(row, col); }

    const common::GridColumns &cols = common::ReceivableColumns();
    common::TableCells grid{4, 34};
    fakes::Ports f;
    RecvReads reads;
    QString roomClass = "C";
    bool holiday = false, portable = false;
    pricing::PortableOption option;
    // Has an entry only for columns that the validation touched. Tests read it with at(), which
    // throws for a column that was never set instead of passing as unlocked.
    std::map<int, bool> locks;
    ScriptedDialogs dialogs;
};

// Room class C gives a regular price of 1000. With the holiday box and the option {250, "+"} the
// portable price is 1250, and both are written to the line whatever the Portable box says; that
// box only decides which of them becomes the line's price.
TEST_F(ReceivableLineTest, ThePricedExamFillsItsCellsThePortablePriceByTheHolidayBox)
{
    holiday = true;
    option = {250, "+"};
    ASSERT_TRUE(type(1, "XR901"));
    EXPECT_EQ(cell(1, cols.code), "XR901");
    EXPECT_EQ(cell(1, cols.exam), "Test exam");
    EXPECT_EQ(cell(1, cols.regular), "1000.00");
    EXPECT_EQ(cell(1, cols.portable), "1250.00");
    EXPECT_EQ(cell(1, cols.price), "1000.00"); // the Portable box is not ticked
    EXPECT_EQ(cell(1, cols.canEdit), "N");
    EXPECT_EQ(cell(1, cols.classification), "B");
    EXPECT_EQ(cell(1, cols.fixRate), "False");
    EXPECT_FALSE(locks.at(cols.price));
    EXPECT_FALSE(locks.at(cols.quantity));
    EXPECT_EQ(common::Prog.ItemRevenueID, "XR");

    // With the Portable box ticked the line takes the portable price.
    portable = true;
    // The check for a repeated exam compares the typed text, so X901 passes although row 1 already
    // holds the same exam as XR901.
    ASSERT_TRUE(type(2, "X901")); // another text, the same exam: not caught
    EXPECT_EQ(cell(2, cols.price), "1250.00");
}

TEST_F(ReceivableLineTest, AFixedRateExamOpensItsPriceAndLocksTheColumns)
{
    f.rates.fixRate = true;
    ASSERT_TRUE(type(1, "XR901"));
    EXPECT_EQ(cell(1, cols.canEdit), "Y");
    EXPECT_EQ(cell(1, cols.fixRate), "True");
    EXPECT_TRUE(locks.at(cols.price));
    EXPECT_TRUE(locks.at(cols.quantity));
}

// Goes through the refusals on one grid, in an order that matters: the XR901 accepted on row 1 is
// what makes the later duplicate fail, and is why the cases after it type X901.
TEST_F(ReceivableLineTest, RefusalsSayWhyAndLeaveNothingCharged)
{
    // Not found: nothing said, nothing written.
    EXPECT_FALSE(type(1, "NOPE"));
    EXPECT_EQ(cell(1, cols.exam), "");

    // The typed code already on another line of the department.
    ASSERT_TRUE(type(1, "XR901"));
    dialogs.Answer("Exam already selected.");
    EXPECT_FALSE(type(2, "XR901"));
    // The repeated code is taken out of its cell too, so the row is left empty for another try.
    EXPECT_EQ(cell(2, cols.code), "");
    EXPECT_EQ(cell(2, cols.exam), "");

    // A room class without a rate: the zero price is refused and taken back.
    roomClass = "K";
    // The X-ray branch has no rate for class K, so the price is 0. The message shows the exam's
    // name, which means the exam was found and priced before it was refused.
    dialogs.Answer("Cannot process Zero Amount.Test exam. Contact IT department for details.");
    EXPECT_FALSE(type(3, "X901"));
    EXPECT_EQ(cell(3, cols.regular), "");
    EXPECT_EQ(cell(3, cols.price), "");
    EXPECT_EQ(cell(3, cols.exam), "");
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::None);

    // A read that fails: named, nothing written.
    roomClass = "C";
    f.facts.failing = {"hmo"};
    // The validation takes the company mode from the program's global setup, not from the line.
    // Under mode 5 the HMO class is needed, so the failing read is reached.
    common::Prog.SetupCompanyRateMode = "5";
    grid.SetText(3, cols.code, QString());
    // The text names XR901, the code of the record that was found, although X901 was typed.
    dialogs.Answer("Unable to price XR901: hmo: broken.");
    EXPECT_FALSE(type(3, "X901"));
    EXPECT_EQ(cell(3, cols.exam), "");
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
}

// ---- The demo department's own rows ---------------------------------------------------

class ReceivableDemoPricingTest : public DemoSuite {
protected:
    // The demo tests use the program's own ports, and those need a real code search component in
    // place of the fake.
    void SetUp() override
    {
        DemoSuite::SetUp();
        components::Program.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    }
    static void section(const QString &code)
    {
        StoredProcs::SelectSection(code);
        StoredProcs::LoadSectionSetup(code);
    }
    // The price of a code for a patient, by the program's own ports.
    double priceOf(const QString &code, const QString &idNum, const QString &roomClass)
    {
        // Comes before the pricing so that this price does not rest on answers the facts may hold
        // from an earlier patient.
        pricing::ProgramPricingPorts().facts.Forget();
        const auto request = pricing::ReceivablePricingRequest::FromProgram(
            code, common::Prog.CurrentRevenueID, idNum, idNum, roomClass, 10);
        const auto result = pricing::PriceReceivableExam(request, pricing::ProgramPricingPorts());
        // An EXPECT and not an ASSERT, because an ASSERT cannot be used in a function that returns
        // a value; after a refusal the price is still returned and the test goes on.
        EXPECT_EQ(result.outcome, PriceOutcome::Priced) << result.refusal.text.toStdString();
        return result.exam.price;
    }
    static QString firstOf(const QString &sql) { return scalar(sql); }
};

TEST_F(ReceivableDemoPricingTest, AnInPatientPaysTheRoomClassRateOfTheExamMaster)
{
    section("XR");
    // Leaves out the intensive care stations so that the ICU rate cannot take the place of the
    // room-class rate under test.
    const QString admission = firstOf(
        "SELECT p.IDNum FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE r.RoomClassID = 'B' AND r.stationID NOT IN ('ICU', 'NUR', 'PICU') ORDER BY p.IDNum");
    ASSERT_FALSE(admission.isEmpty());
    EXPECT_DOUBLE_EQ(
        priceOf("XR001", admission, "B"),
        firstOf("SELECT RateB FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR001'").toDouble());
}

TEST_F(ReceivableDemoPricingTest, AnICUPatientPaysTheExamsICURateWhenTheSectionAllowsIt)
{
    section("XR");
    // Set after section(), since loading the section's setup could otherwise overwrite it.
    common::Prog.SetupAllowICURate = true;
    const QString admission = firstOf(
        "SELECT p.IDNum FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE r.stationID = 'ICU' ORDER BY p.IDNum");
    ASSERT_FALSE(admission.isEmpty());
    const QString hmo =
        firstOf("SELECT c.HMOClass FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoCompany c "
                "ON c.AccountNum = p.AccountNum WHERE p.IDNum = '" +
                admission + "'");
    // The exam has two ICU rates and the patient's HMO class picks one, so the expected column has
    // to be chosen the same way for whichever patient the query returned.
    const QString column = hmo == "P" ? "HMOICURate" : "ICURate";
    const double icu =
        firstOf("SELECT " + column + " FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'XR001'").toDouble();
    // A zero rate would make the comparison below pass for an exam that was never priced.
    ASSERT_NE(icu, 0);
    // The price is rounded to the cent, so the stored rate is put through a two-decimal format
    // before the comparison.
    EXPECT_DOUBLE_EQ(priceOf("XR001", admission, "C"),
                     platform::vb::Val(platform::vb::Format(icu, "#####.00")));
}

TEST_F(ReceivableDemoPricingTest, AnHmoPatientUnderModeFivePaysThePriceListsHmoRate)
{
    section("XR");
    common::Prog.SetupCompanyRateMode = "5";
    // Needs a patient who is HMO and not in intensive care: the first brings mode 5 into play, the
    // second keeps the ICU rate from going before it.
    const QString admission = firstOf(
        "SELECT p.IDNum FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = "
        "p.AccountNum JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE c.HMOClass = 'P' AND "
        "r.stationID NOT IN ('ICU', 'NUR', 'PICU') ORDER BY p.IDNum");
    ASSERT_FALSE(admission.isEmpty());
    EXPECT_DOUBLE_EQ(priceOf("XR001", admission, "B"),
                     firstOf("SELECT HMORateB FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND "
                             "ItemID = 'XR001'")
                         .toDouble());
}

TEST_F(ReceivableDemoPricingTest, TheSitesAdmissionTypeNineReadsTheOtherRevenueMasterUnderItsOldName)
{
    section("MR");
    common::Prog.ClientCode = "ROX";
    const QString admission = firstOf("SELECT IDNum FROM PATIENT_DATA..tbPatient ORDER BY IDNum");
    common::Run("UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = '9' WHERE IDNum = '" + admission +
                "'");
    // An UPDATE that matches no row raises no error, so this makes sure the patient really has one
    // row that now carries type 9.
    ASSERT_EQ(firstOf("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '" + admission + "'"),
              "1");
    const double rateF =
        firstOf("SELECT RateF FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherSectionID = 'MR' AND "
                "OtherRevenueID = 'MR001'")
            .toDouble();
    ASSERT_NE(rateF, 0);
    // No mark-up is added on this path, so the price equals the master's RateF. A mismatch is only
    // noted, which lets the test go on to clear the admission type it set.
    EXPECT_DOUBLE_EQ(priceOf("MR001", admission, "B"), rateF);
    common::Run("UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = NULL WHERE IDNum = '" + admission +
                "'");
}

} // namespace
