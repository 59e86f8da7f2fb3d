/*
 * Lets a test state a patient, an exam list and rates in memory, run the real pricing on them and
 * look at what it asked for. A test fills public fields, prices, then reads the recorded calls and
 * last-passed arguments. Patient and rate reads go through one helper that turns a named read into
 * a failure, while the code search has a single flag for that. Table tests build a new scene for
 * each case, so neither settings nor records carry over from one case to the next.
 */
#pragma once
// Ports of exam pricing answered from the test's own tables: an exam list of
// the code search, the patient's answers and the exam's rates. A read named
// in `failing` fails.

#include "platform/dialogs/dialogs.h"
#include "pricing/code_search_port.h"
#include "pricing/exam_pricer.h"
#include "pricing/exam_rates.h"
#include "pricing/patient_facts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace fakes {

using pricing::Answer;

// Rates A to O of 800, 900, 1000 (C), ... 2200 (O): RateB 900, RateF 1300,
// RateH 1500, RateI 1600.
inline pricing::ExamRecord Exam(const QString &code, const QString &name, const QString &classification = {})
{
    pricing::ExamRecord r{code, name, classification, {}};
    // Each letter gets its own amount, so a price tells which column it was read from: index 5 is
    // F, 800 + 500 = 1300.
    for (int i = 0; i < pricing::RateClasses; ++i)
        r.Rate[static_cast<size_t>(i)] = 800 + 100 * i;
    return r;
}

struct CodeSearch : pricing::CodeSearchPort {
    // List number, then typed code, to record. The key need not equal the record's own code, so
    // two typed codes can lead to one exam.
    std::map<int, std::map<QString, pricing::ExamRecord>> lists;
    bool failing = false;
    struct Call {
        int list;
        QString otherSection;
    };
    std::vector<Call> calls;

    Answer<std::optional<pricing::ExamRecord>> Search(const QString &criteria, int list,
                                                      const QString &otherSectionId) override
    {
        // Recorded before the failure check, so a search that fails is still counted.
        calls.push_back({list, otherSectionId});
        if (failing)
            return Answer<std::optional<pricing::ExamRecord>>::Failed("the exam search: no connection");
        // A list number that no test filled becomes an empty list here, and the search ends as not
        // found instead of throwing.
        const auto &entries = lists[list];
        auto it = entries.find(criteria);
        // Not found is a successful answer that holds nothing; Failed is kept for a search that
        // could not be made. The pricer treats the two differently.
        if (it == entries.end()) return Answer<std::optional<pricing::ExamRecord>>::Of(std::nullopt);
        return Answer<std::optional<pricing::ExamRecord>>::Of(it->second);
    }
    std::optional<pricing::CompanyRecord> SearchCompany(const QString &) override { return std::nullopt; }
    bool Cancelled() const override { return false; }
};

// Shared by the fake reads: a name found in `failing` wins over the value, which the caller has
// already worked out. The text becomes, for example, "hmo: broken", and tests look for that name
// in the refusal shown to the user.
template <class T> Answer<T> answer(const std::set<QString> &failing, const char *name, T value)
{
    if (failing.count(QLatin1String(name)))
        return Answer<T>::Failed(QLatin1String(name) + QStringLiteral(": broken"));
    return Answer<T>::Of(std::move(value));
}

// By default the patient is in room class C with no HMO, not ER, not foundation, not in intensive
// care and allowed every exam, so a test sets only what departs from that.
struct Facts : pricing::PatientFacts {
    QString hmoClass, businessClass, specialHmo, roomClass = QStringLiteral("C");
    bool er = false, foundation = false, icu = false, examAllowed = true;
    double nurseAmount = 0;
    std::set<QString> failing;
    // Short names of the reads in the order they were made, repeats included.
    std::vector<QString> asked;

    Answer<QString> HmoClass(const QString &) override { return note("hmo", hmoClass); }
    Answer<bool> IsERPatient(const QString &) override { return note("er", er); }
    Answer<bool> IsFoundationPatient(const QString &) override { return note("foundation", foundation); }
    Answer<bool> IsICUStation(const QString &) override { return note("icu", icu); }
    Answer<QString> BusinessClass(const QString &) override { return note("business", businessClass); }
    Answer<QString> SpecialHmo(const QString &) override { return note("special", specialHmo); }
    Answer<QString> RoomClass(const QString &) override { return note("room", roomClass); }
    Answer<platform::Currency> NurseAmount(const QString &, const QString &, const QString &) override
    {
        return note("nurse", platform::Currency::fromDouble(nurseAmount));
    }
    Answer<bool> ExamAllowedForPatient(const QString &, const QString &, const QString &) override
    {
        return note("cash", examAllowed);
    }

private:
    // Logs the read before answering, so a read set to fail also appears in `asked`.
    template <class T> Answer<T> note(const char *name, T value)
    {
        asked.push_back(QLatin1String(name));
        return answer(failing, name, std::move(value));
    }
};

struct Rates : pricing::ExamRates {
    // "<department>|<code>|<column>"; a missing key is no row.
    std::map<QString, double> listing, otherRevenue;
    // Empty stands for no row, which is not the same as a row that says false.
    std::optional<bool> openQuantity;
    // The third decimal is there to show rounding: 1234.567 must come out as 1234.57. The HMO
    // figures differ from it, so a price tells which read supplied it.
    double icuRate = 1234.567, hmoIcuRate = 2222, rateI = 1234.567, hmoRateByClass = 650;
    std::map<QString, double> specialRates; // "<code>|<section>|<hmo>"
    platform::Currency readerFee = platform::Currency::fromUnits(150),
                       hmoReaderFee = platform::Currency::fromUnits(90),
                       profFee = platform::Currency::fromUnits(300);
    bool fixRate = false, freeItem = false;
    std::set<QString> failing;
    // The arguments of the latest call, empty until the read is made; they let a test check a
    // class that the returned amount does not depend on.
    QString lastReaderClass, lastProfClass, lastHmoRateClass;
    bool lastReaderHmo = false;

    // Joins the parts in the order given and checks nothing, so a row must be stored in the same
    // order as the read looks it up. Tests also write such keys out by hand, as in
    // "XR|EX1|HMORateC".
    static QString key(const QString &a, const QString &b, const QString &c) { return a + '|' + b + '|' + c; }

    Answer<std::optional<double>> ListingRate(const QString &d, const QString &c,
                                              const QString &column) override
    {
        auto it = listing.find(key(d, c, column));
        return answer(failing, "listing", it == listing.end() ? std::optional<double>() : it->second);
    }
    Answer<std::optional<double>> OtherRevenueRate(const QString &s, const QString &c,
                                                   const QString &column) override
    {
        auto it = otherRevenue.find(key(s, c, column));
        return answer(failing, "other revenue",
                      it == otherRevenue.end() ? std::optional<double>() : it->second);
    }
    Answer<std::optional<bool>> OpenQuantity(const QString &, const QString &) override
    {
        return answer(failing, "open quantity", openQuantity);
    }
    // The only thing that picks the amount is the HMO class: "P" gets 2222, anything else
    // 1234.567. The exam code is ignored.
    Answer<double> ICURate(const QString &, const QString &hmoClass) override
    {
        return answer(failing, "icu rate", hmoClass == QLatin1String("P") ? hmoIcuRate : icuRate);
    }
    Answer<double> RateI(const QString &) override { return answer(failing, "rate i", rateI); }
    Answer<double> HmoRateByClass(const QString &, const QString &rateClass) override
    {
        lastHmoRateClass = rateClass;
        return answer(failing, "hmo rate", hmoRateByClass);
    }
    Answer<double> SpecialHmoRate(const QString &code, const QString &section, const QString &hmo) override
    {
        // Unlike the two listing reads, a missing row answers 0 here, because this port returns a
        // plain number with no way to say "no row".
        auto it = specialRates.find(key(code, section, hmo));
        return answer(failing, "special rate", it == specialRates.end() ? 0.0 : it->second);
    }
    Answer<platform::Currency> ReaderFee(const QString &, const QString &rateClass, bool hmo) override
    {
        lastReaderClass = rateClass;
        lastReaderHmo = hmo;
        return answer(failing, "reader fee", hmo ? hmoReaderFee : readerFee);
    }
    Answer<platform::Currency> ProfFee(const QString &, const QString &rateClass) override
    {
        lastProfClass = rateClass;
        return answer(failing, "prof fee", profFee);
    }
    Answer<bool> FixRate(const QString &, const QString &) override
    {
        return answer(failing, "fix rate", fixRate);
    }
    Answer<bool> FreeItem(const QString &, const QString &) override
    {
        return answer(failing, "free item", freeItem);
    }
};

// The three fakes as the pricing's ports.
struct Ports {
    CodeSearch search;
    Facts facts;
    Rates rates;
    // Must stay below the three fakes: members are initialised in the order they are declared, and
    // this one is built from them.
    pricing::PricingPorts ports{search, facts, rates};
};

// One case of a table of prices: what the scene is given, the price it
// must come to.
struct PriceCase {
    const char *name;
    // Runs after the scene's constructor, so it changes the defaults and does not have to repeat
    // them.
    std::function<void(pricing::PricingRequest &, Ports &)> given;
    double price;
};

// Each case priced in a fresh scene of its own.
template <class Scene, size_t N> void ExpectPrices(const PriceCase (&cases)[N])
{
    for (const PriceCase &c : cases) {
        // Adds the case's name to a failure message, which would otherwise show only this shared
        // line.
        SCOPED_TRACE(c.name);
        Scene fresh;
        c.given(fresh.request, fresh.f);
        const pricing::PricingResult result = fresh.price();
        // A refused case leaves the function at once, so the cases after it are not run; a wrong
        // price below is only noted and the table goes on.
        ASSERT_EQ(result.outcome, pricing::PriceOutcome::Priced) << result.refusal.text.toStdString();
        EXPECT_DOUBLE_EQ(result.exam.price, c.price);
    }
}

} // namespace fakes
