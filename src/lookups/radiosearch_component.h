#pragma once
// The radiology search component the main window creates at start-up and
// every window searches through: the radiology search with the connection
// the log-in hands it.
//
//   Dunmer::clsRadioSearch search;
//   search.Initialize_Classes();
//   search.InitConnection = &common::Db();
//   search.Hospital = common::Prog.HospitalName;
//   search.RevenueID = common::Prog.CurrentRevenueID;

#include "lookups/clsradiosearch.h"
#include "platform/database/database.h"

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
    // The connection of the log-in. Searches run on the current session's
    // connection, which a new log-in replaces; this keeps what was handed.
    platform::Connection *InitConnection = nullptr;
    // The hospital's name, kept; nothing reads it.
    QString Hospital;

private:
    bool initialized_ = false;
};

} // namespace Dunmer
