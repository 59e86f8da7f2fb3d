// The out-patient price of an exam: class A rates, the ER exam rate, the
// business class, HMO rates by company mode, special HMO rates, the closing
// rules, the other-revenue branches and what the line may edit.
#include "pricing_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using pricing::PriceOutcome;
using pricing::PricingRequest;

namespace {

// The patient, the section and the exams of one case.
struct OutPatientScene {
    // Sets up a plain class A X-ray case that prices at 800; a test then changes just the fields
    // its rule needs. XR001 has its own classification B while US001, C2001 and MR001 have none,
    // which shows where a classification comes from.
    OutPatientScene()
    {
        f.search.lists[29]["XR001"] = fakes::Exam("XR001", "Chest PA", "B");
        f.search.lists[27]["US001"] = fakes::Exam("US001", "Whole Abdomen");
        f.search.lists[21]["C2001"] = fakes::Exam("C2001", "CT Guided Biopsy");
        f.search.lists[21]["MR001"] = fakes::Exam("MR001", "MRI Brain");
        f.rates.listing[fakes::Rates::key("XR", "XR001", "HMORateA")] = 410;
        f.rates.listing[fakes::Rates::key("XR", "XR001", "HMORateI")] = 490;
        request.kind = common::RequestKind::OutPatient;
        request.code = "XR001";
        request.rowRevenueId = request.section = "XR";
        request.sectionForm = "XRAY";
        request.stayNumber = "000001OPD";
        request.clientCode = "DEMO";
        request.setting49 = request.setting50 = "0";
    }
    pricing::PricingResult price() { return pricing::PriceExam(request, f.ports); }

    // Holds the fakes that price() hands over, so a change to f made after construction still
    // counts in the next price.
    fakes::Ports f;
    PricingRequest request;
};

using Case = fakes::PriceCase;

// Walks the price through its steps by giving each step an amount of its own. A case starts from
// the 800 scene and switches on one rule, or two that compete, and the amount shows which one won.
// The fake rates are 800 + 100 per letter, so 900 is rate B, 1300 rate F and 1500 rate H.
TEST(OutPatientPricing, TheFirstStepThatHoldsSetsThePriceAndTheClosingRulesReplaceIt)
{
    using R = PricingRequest;
    using P = fakes::Ports;
    const Case cases[] = {
        {"class A rate", [](R &, P &) {}, 800},
        {"ward amount with setting 50",
         [](R &r, P &f) { r.setting50 = "1", r.nursingRequest = true, f.facts.nurseAmount = 640.25; },
         640.25},
        {"ER exam rate, rounded to the cent", [](R &r, P &f) { r.setup.allowERRate = f.facts.er = true; },
         1234.57},
        {"ER exam rate switch off", [](R &, P &f) { f.facts.er = true; }, 800},
        {"ER HMO patient: the HMO steps instead",
         [](R &r, P &f) { r.setup.allowERRate = f.facts.er = true, f.facts.hmoClass = "P"; }, 1500},
        {"business class AA at PENKO: rate H",
         [](R &r, P &f) { r.clientCode = "PENKO", f.facts.businessClass = "AA"; }, 1500},
        {"business class AA elsewhere", [](R &, P &f) { f.facts.businessClass = "AA"; }, 800},
        {"business class AA at PENKO after the ER exam rate",
         [](R &r, P &f) {
             // Both steps hold here. The business class alone would give rate H, 1500, but the ER
             // exam rate comes first and ends the choice: 1234.567 becomes 1234.57.
             r.clientCode = "PENKO", f.facts.businessClass = "AA", r.setup.allowERRate = f.facts.er = true;
         },
         1234.57},
        {"HMO mode 5, ER patient: the price list's HMO rate I",
         [](R &r, P &f) { r.setup.companyRateMode = "5", f.facts.hmoClass = "P", f.facts.er = true; }, 490},
        {"HMO mode 5: the price list's HMO rate A",
         [](R &r, P &f) { r.setup.companyRateMode = "5", f.facts.hmoClass = "P"; }, 410},
        {"HMO mode 3: rate H", [](R &r, P &f) { r.setup.companyRateMode = "3", f.facts.hmoClass = "P"; },
         1500},
        {"HMO without a company mode: rate H", [](R &, P &f) { f.facts.hmoClass = "P"; }, 1500},
        {"HMO mode 4: rate H, then the class-A HMO rate",
         [](R &r, P &f) { r.setup.companyRateMode = "4", f.facts.hmoClass = "P"; }, 650},
        {"HMO mode 4 at ROX: rate H",
         [](R &r, P &f) { r.setup.companyRateMode = "4", r.clientCode = "ROX", f.facts.hmoClass = "P"; },
         1500},
        {"special HMO rate",
         [](R &r, P &f) {
             r.setup.companyRates = true, f.facts.specialHmo = "H0002";
             // The key runs code, section, HMO, unlike the price list's section, code, column.
             // Turned round, the row would not be found, the fake would answer 0 and the price
             // would stay at 800.
             f.rates.specialRates[fakes::Rates::key("XR001", "XR", "H0002")] = 250;
         },
         250},
        {"special HMO rate of 0: the price stands",
         [](R &r, P &f) {
             r.setup.companyRates = true, f.facts.specialHmo = "H0002";
             // The fake answers 0 for a missing row too, so this case also stands for an HMO
             // without a special rate: 0 means no rate, not a free exam.
             f.rates.specialRates[fakes::Rates::key("XR001", "XR", "H0002")] = 0;
         },
         800},
        {"special HMO rate with the company rates off",
         [](R &, P &f) {
             f.facts.specialHmo = "H0002";
             // The row is there on purpose: with 250 on offer, a price of 800 shows that the
             // switch was off, not that the rate was missing.
             f.rates.specialRates[fakes::Rates::key("XR001", "XR", "H0002")] = 250;
         },
         800},
        {"ER switch: rate B", [](R &r, P &f) { r.setup.erOut = f.facts.er = true; }, 900},
        {"ER and foundation, both switches: rate F",
         [](R &r, P &f) { r.setup.erOut = f.facts.er = r.setup.merovinOut = f.facts.foundation = true; },
         1300},
        {"the ER rate replaces the ward's amount",
         [](R &r, P &f) {
             r.setting50 = "1", r.nursingRequest = true, f.facts.nurseAmount = 640.25;
             // The ward's 640.25 is set first and the closing ER rule then writes rate B, 900,
             // over it. In another department the order is the other way round, as a later case
             // shows.
             r.setup.erOut = f.facts.er = true;
         },
         900},
        {"another department in an X-ray section: the item's rate A",
         [](R &r, P &) { r.rowRevenueId = "C2", r.code = "C2001"; }, 800},
        {"another department, HMO: the item's rate H",
         [](R &r, P &f) { r.rowRevenueId = "C2", r.code = "C2001", f.facts.hmoClass = "P"; }, 1500},
        {"another department: the ward's amount last, over the ER rate",
         [](R &r, P &f) {
             r.rowRevenueId = "C2", r.code = "C2001";
             r.setting50 = "1", r.nursingRequest = true, f.facts.nurseAmount = 640.25;
             // Same switches as in the X-ray case above, opposite result: on the other-revenue
             // path the ward's amount is applied after the ER rate, so 640.25 replaces 900.
             r.setup.erOut = f.facts.er = true;
         },
         640.25},
        {"another department, ER switch: the item's rate B",
         [](R &r, P &f) { r.rowRevenueId = "C2", r.code = "C2001", r.setup.erOut = f.facts.er = true; }, 900},
        {"another form: the item's class-A rate, no master read",
         [](R &r, P &) { r.section = r.rowRevenueId = "MR", r.sectionForm = "MRI", r.code = "MR001"; }, 800},
    };
    fakes::ExpectPrices<OutPatientScene>(cases);
}

// Reads back the rate class that the pricer passed to each port. A wrong letter would not show in
// the price, because the fake returns the same amounts whatever class it is asked for.
TEST(OutPatientPricing, EveryRateAndFeeIsOfClassA)
{
    OutPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    f.facts.hmoClass = "P";
    // Mode 4 together with HMO class P is what brings in the HMO rate by class; lastHmoRateClass
    // stays empty until that rate is asked for.
    request.setup.companyRateMode = "4";
    const pricing::PricingResult result = price();
    EXPECT_EQ(result.exam.rateClass, "A");
    EXPECT_EQ(f.rates.lastHmoRateClass, "A");
    EXPECT_EQ(f.rates.lastReaderClass, "A");
    EXPECT_EQ(f.rates.lastProfClass, "A");
    EXPECT_TRUE(f.rates.lastReaderHmo);
}

// The HMO fee needs both an HMO patient and mode 4. ROX is the case to watch: under mode 4 its
// exam price stays at rate H, 1500, yet its reader fee is still the HMO one.
TEST(OutPatientPricing, TheHmoReaderFeeFollowsTheCompanyModeAlsoAtRox)
{
    struct Fee {
        const char *client, *mode, *hmoClass;
        bool hmoFee;
    };
    for (const Fee &fee : {Fee{"ROX", "4", "P", true}, Fee{"DEMO", "4", "P", true},
                           Fee{"DEMO", "3", "P", false}, Fee{"DEMO", "4", "", false}}) {
        OutPatientScene t;
        t.request.clientCode = fee.client;
        t.request.setup.companyRateMode = fee.mode;
        t.f.facts.hmoClass = fee.hmoClass;
        t.price();
        EXPECT_EQ(t.f.rates.lastReaderHmo, fee.hmoFee) << fee.client << fee.mode << fee.hmoClass;
    }
}

// The line's department decides whether list 21 is searched; neither the unified switch nor the
// section's form changes that. An exam found there with no classification keeps an empty one,
// where an ultrasound exam would get "A".
TEST(OutPatientPricing, TheDepartmentAloneSendsACodeToTheOtherRevenueList)
{
    OutPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    request.setup.unified = true; // plays no part out-patient
    request.rowRevenueId = "C2";
    request.code = "C2001";
    const pricing::PricingResult result = price();
    // Stops the test here if no search was made, since the next lines read calls[0].
    ASSERT_EQ(f.search.calls.size(), 1u);
    EXPECT_EQ(f.search.calls[0].list, 21);
    EXPECT_EQ(f.search.calls[0].otherSection, "C2");
    EXPECT_EQ(result.exam.classification, "");

    OutPatientScene ctSection; // a CT form whose code is not "CT"
    ctSection.request.section = ctSection.request.rowRevenueId = "C2";
    ctSection.request.sectionForm = "CTSCAN";
    ctSection.request.code = "C2001";
    ctSection.request.setup.unified = true;
    EXPECT_EQ(ctSection.price().outcome, PriceOutcome::Priced);
    EXPECT_EQ(ctSection.f.search.calls[0].list, 21);

    OutPatientScene caseMatters; // "xr" is not "XR"
    // The code is still XR001, which the scene does not put in list 21, so the exam is not found;
    // only the list that was searched matters here.
    caseMatters.request.rowRevenueId = "xr";
    caseMatters.price();
    EXPECT_EQ(caseMatters.f.search.calls[0].list, 21);
}

// Compares three exams: an X-ray of classification B is closed to editing, an ultrasound exam
// without a classification becomes "A" and is open, and a fixed-rate mark opens the same X-ray
// exam that was closed before.
TEST(OutPatientPricing, WhatTheLineMayEdit)
{
    OutPatientScene s;
    auto price = [&s] { return s.price(); };
    pricing::PricingResult result = price();
    EXPECT_FALSE(result.exam.canEdit);
    EXPECT_EQ(result.exam.classification, "B");

    OutPatientScene ultrasound;
    ultrasound.request.section = ultrasound.request.rowRevenueId = "US";
    ultrasound.request.sectionForm = "ULTRA";
    ultrasound.request.code = "US001";
    result = ultrasound.price();
    EXPECT_TRUE(result.exam.canEdit);
    EXPECT_EQ(result.exam.classification, "A");

    OutPatientScene fixedRate;
    fixedRate.f.rates.fixRate = true;
    result = fixedRate.price();
    EXPECT_TRUE(result.exam.canEdit);
    EXPECT_TRUE(result.exam.fixRate);
}

// Pricing and refusing are two steps: PriceExam reports a zero price as Priced, and the caller
// then has to ask ZeroPriceRefusal whether the line may stand. Only the free-item mark lets a zero
// through.
TEST(OutPatientPricing, NothingIsRefusedUnlessTheItemIsFree)
{
    OutPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    // Clears the rates of the stored record, so whichever column is chosen comes to 0.
    f.search.lists[29]["XR001"].Rate.fill(0);
    pricing::PricingResult result = price();
    ASSERT_EQ(result.outcome, PriceOutcome::Priced);
    EXPECT_TRUE(result.exam.canEdit);
    auto refusal = pricing::ZeroPriceRefusal(request.kind, result.exam);
    // The refusal is dereferenced below, so the test must stop here when there is none.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, "Cannot process Zero Amount. Contact IT department for details.");
    EXPECT_EQ(refusal->style, platform::vbCritical);
    EXPECT_EQ(refusal->title, "Ruzivodaru Rozadev Azariz");

    f.rates.freeItem = true;
    result = price();
    EXPECT_TRUE(result.exam.freeItem);
    EXPECT_FALSE(pricing::ZeroPriceRefusal(request.kind, result.exam));

    // HMO mode 5 without a price-list row: nothing, refused unless a closing
    // rule prices it.
    OutPatientScene noRow;
    noRow.request.setup.companyRateMode = "5";
    noRow.f.facts.hmoClass = "P";
    // The scene's constructor adds HMO rows for XR001; they have to go for mode 5 to find nothing.
    noRow.f.rates.listing.clear();
    result = noRow.price();
    EXPECT_EQ(result.exam.price, 0);
    EXPECT_TRUE(pricing::ZeroPriceRefusal(noRow.request.kind, result.exam));
    // The closing ER rule takes rate B from the exam record, not from the price list, so the price
    // becomes 900 although the list is still empty.
    noRow.request.setup.erOut = noRow.f.facts.er = true;
    EXPECT_EQ(noRow.price().exam.price, 900);
}

// Sets up what would stop a patient under the cash-basis rule, then checks that the question was
// never put. The outcome alone could not tell a read that was skipped from one whose answer was
// ignored.
TEST(OutPatientPricing, NoCashBasisRuleAndNoRoomClassOutPatient)
{
    OutPatientScene s;
    PricingRequest &request = s.request;
    fakes::Ports &f = s.f;
    auto price = [&s] { return s.price(); };
    request.setting49 = "1";
    f.facts.examAllowed = false;
    f.facts.roomClass = "";
    EXPECT_EQ(price().outcome, PriceOutcome::Priced);
    // The log in `asked` holds the short name of each patient read, so a count of 0 means the port
    // was not called.
    EXPECT_EQ(std::count(f.facts.asked.begin(), f.facts.asked.end(), "cash"), 0);
    EXPECT_EQ(std::count(f.facts.asked.begin(), f.facts.asked.end(), "room"), 0);
}

} // namespace
