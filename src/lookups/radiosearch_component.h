#pragma once
// The radiology search component the main window creates at start-up and
// every window searches through. It is the program's own radiology search
// under the component's name, so it lives with the look-ups; its searches
// run on the session's connection at each use.
//
//   Dunmer::clsRadioSearch search;
//   search.Initialize_Classes();
//   search.Hospital = common::Prog.HospitalName;
//   search.RevenueID = common::Prog.CurrentRevenueID;

#include "lookups/clsradiosearch.h"

namespace Dunmer {

class clsRadioSearch : public ::clsRadioSearch {
public:
    static constexpr const char *ProgID = "Dunmer.clsRadioSearch";
    void Initialize_Classes()
    {
        ::clsRadioSearch::Initialize_Classes();
        initialized_ = true;
    }
    bool initialized() const { return initialized_; }
    // The hospital's name, kept; nothing reads it.
    QString Hospital;

private:
    bool initialized_ = false;
};

// The search the main window created at start-up, or one of the look-ups' own
// while there is none (a window opened before start-up made it, a test).
clsRadioSearch &ProgramRadioSearch();

} // namespace Dunmer
