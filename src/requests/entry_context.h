#pragma once
// What the exam grid's engine and its code entry work with: the opening's
// session, the window as host, the window's entry rules, and the ports to
// what lies outside request entry (pricing, mark-ups, totals, the drug and
// films components, the section's cash-basis flag).

#include "charges/markup_settings.h"

#include <QString>

#include <functional>

namespace common {
class SupplyComponents;
}

namespace requests {

class EntryHost;
class FilmsDialog;
class RequestSession;
using SupplyComponents = common::SupplyComponents;
struct EntryRules;

// A port left empty does nothing (validateExams then accepts no code).
struct RequestPorts {
    // The window's ValidateExams (pricing) for the current line.
    std::function<bool(const QString &code)> validateExams;
    // Every line's mark-ups re-applied.
    std::function<void()> reapplyMarkUps;
    std::function<void()> computeTotal;
    // The current section's mark-up settings into the window (boxes and
    // switches), and its mark-up option.
    std::function<void()> getMarkUps;
    // A line's department switched the current section: the window offers
    // the commands of its set-up.
    std::function<void()> sectionSwitched;
    std::function<void()> refreshMarkUpOption;
    // The current section's STAT mark-up (rate and operator) as the window
    // holds it.
    std::function<charges::MarkUp()> statMarkUp;
    // The patient's cash-basis flag column of a section ("" for a section
    // without one). Left empty, the section catalog names it.
    std::function<QString(const QString &section)> cashBasisFlagColumn;
    // Whether supplies are charged at their in-patient selling price; left
    // empty, the window's kind says.
    std::function<bool()> supplyPriceIn;
    // Stepping onto a new line after an exam of the current section, with
    // films taken from the stock card: the window's own default film of
    // that exam. Left empty, the exam's built-in supplies are taken anew.
    std::function<void()> loadDefaultFilm;
    SupplyComponents *drugs = nullptr;
    FilmsDialog *films = nullptr;
};

struct EntryContext {
    RequestSession &session;
    EntryHost &host;
    const EntryRules &rules;
    RequestPorts &ports;
};

} // namespace requests
