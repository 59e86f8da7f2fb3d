// The in-patient price of an exam: the rule chains of each look-up, the
// overrides, the HMO class override, the fees and the refusals before
// anything is written.
#include "pricing_fakes.h"

#include "pricing/section_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using pricing::PriceOutcome;
using pricing::PricingRequest;

namespace {

// The patient, the section and the exams of one case.
struct InPatientScene {
    // The default case is a class C in-patient with a chest film in the X-ray section, and the
    // tests change only what their rule needs. Each source of rates gets amounts of its own, so a
    // price shows which source it came from; keep them apart when adding one.
    InPatientScene()
    {
        // The number is the search list that the look-up must ask for, and the last argument is
        // the classification held there. Three of the exams are left without one on purpose.
        f.search.lists[29]["XR001"] = fakes::Exam("XR001", "Chest PA", "B");
        f.search.lists[14]["CT001"] = fakes::Exam("CT001", "CT Brain", "A");
        f.search.lists[27]["US001"] = fakes::Exam("US001", "Whole Abdomen");
        f.search.lists[20]["NU001"] = fakes::Exam("NU001", "Bone Scan", "C");
        f.search.lists[21]["MR001"] = fakes::Exam("MR001", "MRI Brain");
        f.search.lists[21]["XS001"] = fakes::Exam("XS001", "Film Copy");
        // Class C is i = 2, which gives the amounts expected further down: 520 for X-ray, 4020 for
        // CT, 702 for MR001 and 62 for XS001 in other revenue, 302 and 352 as HMO rates.
        for (int i = 0; i < pricing::RateClasses; ++i) {
            const QString c(QChar('A' + i));
            // The first two letters of the code are its section, so "US001" is stored under "US".
            for (const char *code : {"XR001", "US001", "NU001"})
                f.rates.listing[key(QString(code).left(2), code, "Rate" + c)] = 500 + 10 * i;
            f.rates.listing[key("XR", "XR001", "HMORate" + c)] = 300 + i;
            f.rates.listing[key("CT", "CT001", "Rate" + c)] = 4000 + 10 * i;
            f.rates.listing[key("MR", "MR001", "HMORate" + c)] = 350 + i;
            // The plain rates of MR001 are only in this master while its HMO rates are only in the
            // price list, so a look-up in the wrong one cannot give the right price.
            f.rates.otherRevenue[key("MR", "MR001", "Rate" + c)] = 700 + i;
            f.rates.otherRevenue[key("XS", "XS001", "Rate" + c)] = 60 + i;
        }
        request.kind = common::RequestKind::InPatient;
        request.code = "XR001";
        // Equal values make the line one of the section's own. A test that changes only
        // rowRevenueId gets a line of another department.
        request.rowRevenueId = request.section = "XR";
        request.sectionForm = "XRAY";
        request.stayNumber = "100001";
        request.roomClass = "C";
        request.clientCode = "DEMO";
        // Both numbered settings start switched off, so the cash-basis rule and the ward's amount
        // apply only where a test turns them on.
        request.setting49 = request.setting50 = "0";
    }
    static QString key(const QString &a, const QString &b, const QString &c)
    {
        return fakes::Rates::key(a, b, c);
    }

    // A section of another form than the four with a master of their own.
    void inSection(const char *section, const char *form, const char *code)
    {
        request.section = request.rowRevenueId = section;
        request.sectionForm = form;
        request.code = code;
    }
    // Prices the request as it stands at the call, so a test can change the request or the fakes
    // and simply price again.
    pricing::PricingResult price() { return pricing::PriceExam(request, f.ports); }

    fakes::Ports f;
    PricingRequest request;
};

using Case = fakes::PriceCase;

// The cases fix the order of the rules as well as their amounts: where several conditions hold at
// once, the expected price shows which rule wins. A new rule should get a case alone and one
// together with its neighbours.
TEST(InPatientPricing, TheFirstRuleThatHoldsSetsThePriceAndTheOverridesFollow)
{
    using R = PricingRequest;
    using P = fakes::Ports;
    // A class read for the patient is what makes him an HMO patient here; without it the company
    // modes leave the price alone.
    auto hmo = [](P &f, const char *) { f.facts.hmoClass = "P"; };
    const Case cases[] = {
        {"room class C from the price list", [](R &, P &) {}, 520},
        {"ward amount with setting 50",
         [](R &r, P &f) { r.setting50 = "1", r.nursingRequest = true, f.facts.nurseAmount = 777.5; }, 777.5},
        {"setting 50 without a ward request",
         [](R &r, P &f) { r.setting50 = "1", f.facts.nurseAmount = 777.5; }, 520},
        {"the ward's amount stands in an ICU room",
         [](R &r, P &f) {
             // Both the ward's amount and the ICU rate could apply. 777.50 and not 1234.57 shows
             // that the ward's amount is settled first.
             r.setting50 = "1", r.nursingRequest = true, f.facts.nurseAmount = 777.5;
             // Sets the section's switch and the patient's fact together, as the ICU rate needs
             // both; the case with the fact alone stays at 520.
             r.setup.allowICURate = f.facts.icu = true;
         },
         777.5},
        {"ICU rate rounded to the cent", [](R &r, P &f) { r.setup.allowICURate = f.facts.icu = true; },
         1234.57},
        {"ICU room without the ICU switch", [](R &, P &f) { f.facts.icu = true; }, 520},
        {"HMO patient in ICU: the HMO ICU rate",
         [&](R &r, P &f) {
             // With a company mode on, the ICU price of an HMO patient is 2222 and not the general
             // 1234.57.
             r.setup.allowICURate = f.facts.icu = true, r.setup.companyRateMode = "1", hmo(f, "");
         },
         2222},
        {"HMO ICU patient under mode 4: the HMO class override",
         [&](R &r, P &f) {
             // Mode 4 works as an override after the price is chosen, so its 650 replaces even an
             // ICU rate.
             r.setup.allowICURate = f.facts.icu = true, r.setup.companyRateMode = "4", hmo(f, "");
         },
         650},
        {"ER patient at BEX: the exam's rate I", [](R &r, P &f) { r.clientCode = "BEX", f.facts.er = true; },
         1600},
        {"ER patient elsewhere without the ER switch", [](R &, P &f) { f.facts.er = true; }, 520},
        {"HMO mode 1, 10 per cent on class C 1,000.00",
         [&](R &r, P &f) { r.setup.companyRateMode = "1", r.setup.companyMarkUp = "10", hmo(f, ""); }, 1100},
        {"HMO mode 5: the price list's HMO rate of the class",
         [&](R &r, P &f) { r.setup.companyRateMode = "5", hmo(f, ""); }, 302},
        {"HMO mode 3: the fixed HMO rate", [&](R &r, P &f) { r.setup.companyRateMode = "3", hmo(f, ""); },
         1500},
        {"HMO mode 4: the HMO rate by class replaces the room rate",
         [&](R &r, P &f) { r.setup.companyRateMode = "4", hmo(f, ""); }, 650},
        {"HMO mode 4 at ROX: no override",
         [&](R &r, P &f) { r.setup.companyRateMode = "4", r.clientCode = "ROX", hmo(f, ""); }, 520},
        {"a company mode without an HMO patient", [](R &r, P &) { r.setup.companyRateMode = "3"; }, 520},
        {"ER switch: rate B", [](R &r, P &f) { r.setup.erIn = f.facts.er = true; }, 900},
        {"foundation switch: rate F", [](R &r, P &f) { r.setup.merovinIn = f.facts.foundation = true; },
         1300},
        {"ER and foundation, both switches: rate B",
         [](R &r, P &f) { r.setup.erIn = f.facts.er = r.setup.merovinIn = f.facts.foundation = true; }, 900},
        {"the ER rate replaces the ward's amount",
         [](R &r, P &f) {
             // Unlike the ICU rate, the ER switch is an override: it comes after the ward's 777.50
             // and replaces it with rate B, 900.
             r.setting50 = "1", r.nursingRequest = true, f.facts.nurseAmount = 777.5;
             r.setup.erIn = f.facts.er = true;
         },
         900},
        {"CT under mode 1: the price list's rate, unmarked",
         [&](R &r, P &f) {
             // The mark-up of mode 1 does not reach CT: the price is 4000 + 10 x 2 = 4020 for
             // class C, with no 10 per cent added.
             r.code = "CT001", r.section = r.rowRevenueId = "CT", r.sectionForm = "CTSCAN";
             r.setup.companyRateMode = "1", r.setup.companyMarkUp = "10", hmo(f, "");
         },
         4020},
        {"CT at BEX, ER HMO patient under mode 3: the fixed HMO rate first",
         [&](R &r, P &f) {
             r.code = "CT001", r.section = r.rowRevenueId = "CT", r.sectionForm = "CTSCAN";
             r.clientCode = "BEX", f.facts.er = true, r.setup.companyRateMode = "3", hmo(f, "");
         },
         1500},
        {"X-ray at BEX, ER HMO patient under mode 3: rate I first",
         [&](R &r, P &f) {
             r.clientCode = "BEX", f.facts.er = true, r.setup.companyRateMode = "3", hmo(f, "");
         },
         1600},
        {"CT at BEX, ER HMO patient under mode 3 with the ER switch: rate B",
         [&](R &r, P &f) {
             // The ER switch overrides whatever the section's own chain chose, so 900 replaces the
             // 1500 of the case without the switch.
             r.code = "CT001", r.section = r.rowRevenueId = "CT", r.sectionForm = "CTSCAN";
             r.clientCode = "BEX", f.facts.er = r.setup.erIn = true, r.setup.companyRateMode = "3",
             hmo(f, "");
         },
         900},
        {"another form: the other-revenue master's room rate",
         [](R &r, P &) { r.section = r.rowRevenueId = "MR", r.sectionForm = "MRI", r.code = "MR001"; }, 702},
        {"another form under mode 5: the price list's HMO rate",
         [&](R &r, P &f) {
             // Mode 5 leaves the other-revenue master and reads the price list, where class C of
             // MR001 has the HMO rate 350 + 2 = 352.
             r.section = r.rowRevenueId = "MR", r.sectionForm = "MRI", r.code = "MR001";
             r.setup.companyRateMode = "5", hmo(f, "");
         },
         352},
        {"another form under mode 1: the item's rate and 10 per cent",
         [&](R &r, P &f) {
             // The 10 per cent is added to the item's rate of 1,000.00 and not to the master's
             // 702, hence 1100.
             r.section = r.rowRevenueId = "MR", r.sectionForm = "MRI", r.code = "MR001";
             r.setup.companyRateMode = "1", r.setup.companyMarkUp = "10", hmo(f, "");
         },
         1100},
        {"a line of another department: the other-revenue room rate",
         [](R &r, P &) { r.rowRevenueId = "XS", r.code = "XS001"; }, 62},
        {"a line of another department, HMO mode 3: no HMO rate",
         [&](R &r, P &f) {
             // Only the row's department differs from the section. Such a line skips the HMO rules
             // of the first choice and keeps its room rate, 60 + 2 = 62.
             r.rowRevenueId = "XS", r.code = "XS001", r.setup.companyRateMode = "3", hmo(f, "");
         },
         62},
        {"a line of another department, HMO mode 4: the override",
         [&](R &r, P &f) {
             // The overrides still reach a line of another department, so mode 4 replaces its 62
             // with 650 where mode 3 did nothing.
             r.rowRevenueId = "XS", r.code = "XS001", r.setup.companyRateMode = "4", hmo(f, "");
         },
         650},
        {"a line of another department with the ER switch: the item's rate B",
         [](R &r, P &f) { r.rowRevenueId = "XS", r.code = "XS001", r.setup.erIn = f.facts.er = true; }, 900},
    };
    fakes::ExpectPrices<InPatientScene>(cases);
}

// A class with no rate does not fail the pricing itself. The result is Priced at 0, and the
// separate zero check is what turns the line down.
TEST(InPatientPricing, EveryRoomClassAToOHasItsRateAndAnyOtherClassNone)
{
    InPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    // Holds the scene by reference, so each call sees the changes made to the request and the
    // fakes since the last one.
    auto price = [&s] { return s.price(); };
    for (int i = 0; i < pricing::RateClasses; ++i) {
        request.roomClass = QString(QChar('A' + i));
        // The rates rise by 10 a class from 500 for A, so a class read from a neighbour's column
        // shows at once; D must give 530.
        EXPECT_DOUBLE_EQ(price().exam.price, 500 + 10 * i) << request.roomClass.toStdString();
    }
    // "AA" guards against using just the first letter, which would give class A's 500, and the
    // empty class against falling back to a default.
    for (const char *outside : {"P", "AA", ""}) {
        request.roomClass = outside;
        const pricing::PricingResult result = price();
        EXPECT_EQ(result.outcome, PriceOutcome::Priced);
        EXPECT_EQ(result.exam.price, 0) << outside;
        EXPECT_TRUE(pricing::ZeroPriceRefusal(request.kind, result.exam).has_value());
    }
    // The HMO mark-up of a class outside A to O is nothing too.
    request.roomClass = "P";
    request.setup.companyRateMode = "1";
    request.setup.companyMarkUp = "10";
    f.facts.hmoClass = "P";
    EXPECT_EQ(price().exam.price, 0);
}

TEST(InPatientPricing, EachLookUpSearchesItsListAndShowsItsClassification)
{
    // An empty classification means two things: with unified set, the code must not be found;
    // without it, the exam is priced but shows no classification. otherSection is filled only when
    // the other-revenue list is searched.
    struct Look {
        const char *form, *section, *department, *code;
        bool unified;
        int list;
        const char *otherSection, *classification;
    };
    const Look looks[] = {
        {"XRAY", "XR", "XR", "XR001", false, 29, "", "B"},
        {"CTSCAN", "CT", "CT", "CT001", false, 14, "", "A"},
        {"ULTRA", "US", "US", "US001", false, 27, "", "A"},   // none in the master: "A"
        {"NUCLEAR", "NU", "NU", "NU001", false, 20, "", "A"}, // the master's "C" is not read
        {"MRI", "MR", "MR", "MR001", false, 21, "MR", "A"},
        {"XRAY", "XR", "XS", "XS001", false, 21, "XS", ""}, // sent to the other-revenue list
        {"MRI", "MR", "XS", "XS001", false, 21, "XS", ""},
        {"XRAY", "XR", "XS", "XS001", true, 29, "", ""}, // kept in the section: not in its list
        {"XRAY", "XR", "", "XR001", true, 29, "", "B"},  // unified: searched with no department
    };
    for (const Look &l : looks) {
        SCOPED_TRACE(std::string(l.form) + " " + l.department);
        // A new scene for each row starts the record of searches empty, so the count below covers
        // this row's look-up alone.
        InPatientScene t;
        t.request.sectionForm = l.form;
        t.request.section = l.section;
        t.request.rowRevenueId = l.department;
        t.request.code = l.code;
        t.request.setup.unified = l.unified;
        const pricing::PricingResult result = t.price();
        // Exactly one search is allowed, also for a code that is not found, so a second try in
        // another list would fail here.
        ASSERT_EQ(t.f.search.calls.size(), 1u);
        EXPECT_EQ(t.f.search.calls[0].list, l.list);
        EXPECT_EQ(t.f.search.calls[0].otherSection, QString(l.otherSection));
        if (QString(l.classification).isEmpty() && l.unified) {
            EXPECT_EQ(result.outcome, PriceOutcome::NotFound); // not looked for in list 21 instead
            // A code that was not found has no exam to check, so the row ends before the Priced
            // assertion.
            continue;
        }
        ASSERT_EQ(result.outcome, PriceOutcome::Priced);
        EXPECT_EQ(result.exam.classification, QString(l.classification));
    }
}

TEST(InPatientPricing, TheCashBasisRuleRefusesTheSectionsExamsOnly)
{
    InPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    // The refusal needs both the setting at "1" and the fact that the exam is not allowed.
    request.setting49 = "1";
    f.facts.examAllowed = false;
    const pricing::PricingResult refused = price();
    ASSERT_EQ(refused.outcome, PriceOutcome::Refused);
    EXPECT_EQ(refused.refusal.text,
              "Non-Emergency items cannot be charged for CASH-BASIS patient(s). Please proceed "
              "to Cash Assessment entry. ");
    EXPECT_EQ(refused.refusal.style, platform::vbExclamation);

    // The exam is still not allowed at this point, so being priced again depends on the setting
    // alone.
    request.setting49 = "0"; // the rule is off
    EXPECT_EQ(price().outcome, PriceOutcome::Priced);

    InPatientScene otherRevenue; // an other-revenue item is not asked about
    otherRevenue.request.setting49 = "1";
    otherRevenue.f.facts.examAllowed = false;
    otherRevenue.request.rowRevenueId = "XS";
    otherRevenue.request.code = "XS001";
    EXPECT_EQ(otherRevenue.price().outcome, PriceOutcome::Priced);
    // Being priced would also follow from a question asked and ignored; the count shows that it
    // was never put.
    EXPECT_EQ(std::count(otherRevenue.f.facts.asked.begin(), otherRevenue.f.facts.asked.end(), "cash"), 0);
}

// A failed read or a setting that is no number must stop the line instead of counting as zero or
// as no rule, since either would charge a wrong price without a word.
TEST(InPatientPricing, AReadThatFailsRefusesTheLineNamingIt)
{
    InPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    // Mode 1 makes the pricing ask for the HMO class, which is the read set to fail on the next
    // line.
    request.setup.companyRateMode = "1";
    f.facts.failing = {"hmo"};
    pricing::PricingResult result = price();
    ASSERT_EQ(result.outcome, PriceOutcome::Refused);
    // The text names the code, the read and its error. Only the beginning and the end are
    // compared, which leaves the wording between them free.
    EXPECT_TRUE(result.refusal.text.startsWith("Unable to price XR001: hmo: broken."));
    EXPECT_TRUE(result.refusal.text.endsWith("Nothing was charged. Please contact IT Department."));
    EXPECT_EQ(result.refusal.style, platform::vbCritical);

    // No rule needs the HMO class without a company mode: the read is not made.
    request.setup.companyRateMode = "";
    // The HMO read is still set to fail, so a priced result proves that it was not attempted.
    EXPECT_EQ(price().outcome, PriceOutcome::Priced);

    InPatientScene badSetting;
    // "one" is not a number. The ward request below brings setting 50 into play, and the message
    // has to name that setting.
    badSetting.request.setting50 = "one";
    badSetting.request.nursingRequest = true;
    result = badSetting.price();
    ASSERT_EQ(result.outcome, PriceOutcome::Refused);
    EXPECT_TRUE(result.refusal.text.contains("numbered setting 50"));

    InPatientScene badMarkUp;
    badMarkUp.request.setup.companyRateMode = "1";
    // A mark-up that cannot be read refuses the line; taking it as 0 per cent would charge the HMO
    // patient the unmarked rate.
    badMarkUp.request.setup.companyMarkUp = "ten";
    badMarkUp.f.facts.hmoClass = "P";
    EXPECT_EQ(badMarkUp.price().outcome, PriceOutcome::Refused);

    // The default X-ray exam makes all four reads without further settings, so failing each in
    // turn covers them one by one.
    for (const char *read : {"listing", "fix rate", "reader fee", "open quantity"}) {
        InPatientScene broken;
        broken.f.rates.failing = {read};
        EXPECT_EQ(broken.price().outcome, PriceOutcome::Refused) << read;
    }
    InPatientScene noSearch;
    // A search that breaks is Refused and not NotFound, so a fault is not taken for a mistyped
    // code.
    noSearch.f.search.failing = true;
    EXPECT_EQ(noSearch.price().outcome, PriceOutcome::Refused);
}

// The fakes keep the arguments of the last fee and HMO rate reads, so the test checks what was
// asked for as well as the fees that came back.
TEST(InPatientPricing, FeesFollowTheRoomClassAndTheHmoOverride)
{
    InPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    request.roomClass = "O";
    pricing::PricingResult result = price();
    EXPECT_EQ(f.rates.lastReaderClass, "O"); // the price list reads class A's fees for it
    EXPECT_FALSE(f.rates.lastReaderHmo);
    EXPECT_EQ(result.exam.readerFee, platform::Currency::fromUnits(150));
    EXPECT_EQ(result.exam.profFee, platform::Currency::fromUnits(300));
    EXPECT_FALSE(result.exam.hmoFlag);

    request.roomClass = "C";
    // Mode 4 with an HMO patient sets the flag, and the flag goes along with the reader's fee: 90
    // now instead of the 150 above. The HMO rate is asked for by the room class C, not by the
    // patient's HMO class P.
    request.setup.companyRateMode = "4";
    f.facts.hmoClass = "P";
    result = price();
    EXPECT_TRUE(result.exam.hmoFlag);
    EXPECT_EQ(f.rates.lastHmoRateClass, "C");
    EXPECT_TRUE(f.rates.lastReaderHmo);
    EXPECT_EQ(result.exam.readerFee, platform::Currency::fromUnits(90));

    // Mode 4 and the HMO class are still set, so the client code alone turns off both the override
    // and the HMO fee.
    request.clientCode = "ROX"; // neither the override nor the HMO reader's fee
    result = price();
    EXPECT_FALSE(result.exam.hmoFlag);
    EXPECT_FALSE(f.rates.lastReaderHmo);
}

TEST(InPatientPricing, AFixedRateMakesThePriceUneditableAndTheOpenQuantityIsPassedOn)
{
    InPatientScene s;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    pricing::PricingResult result = price();
    EXPECT_FALSE(result.exam.fixRate);
    // canEdit is expected to go with fixRate: both are false here and both true once the fake
    // reports a fixed rate.
    EXPECT_FALSE(result.exam.canEdit);
    // With nothing recorded the value stays empty, which is different from a recorded false;
    // callers have to keep the two apart.
    EXPECT_FALSE(result.exam.openQuantity.has_value());
    f.rates.fixRate = true;
    f.rates.openQuantity = true;
    result = price();
    EXPECT_TRUE(result.exam.fixRate);
    EXPECT_TRUE(result.exam.canEdit);
    EXPECT_EQ(result.exam.openQuantity, std::optional<bool>(true));
}

TEST(InPatientPricing, ACodeTheListDoesNotHoldIsNotFound)
{
    InPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    request.code = "XR999";
    EXPECT_EQ(price().outcome, PriceOutcome::NotFound);
    // One search only: a code missing from the section's list is not looked up in another.
    EXPECT_EQ(f.search.calls.size(), 1u);
}

// The check goes by the amount rounded to the two decimals the line shows: 0.004 becomes 0.00 and
// is refused, while 0.005 becomes 0.01 and passes.
TEST(InPatientPricing, ZeroIsRefusedAsTheLineShowsIt)
{
    pricing::PricedExam exam;
    exam.name = "Outside Film Reading";
    exam.price = 0.004; // shows "0.00"
    const auto refusal = pricing::ZeroPriceRefusal(common::RequestKind::InPatient, exam);
    // Stops the test when there is no refusal, because the lines below read its text and style.
    ASSERT_TRUE(refusal);
    // The exam's name is set straight after the first full stop with no space, and the comparison
    // is exact.
    EXPECT_EQ(refusal->text,
              "Cannot process Zero Amount.Outside Film Reading. Please Contact IT department for details.");
    EXPECT_EQ(refusal->style, platform::vbOKOnly);
    exam.price = 0.005;
    EXPECT_FALSE(pricing::ZeroPriceRefusal(common::RequestKind::InPatient, exam));
}

} // namespace
