#pragma once
// The radiology search component the main window creates at start-up and
// every window searches through: the radiology search with the connection
// the log-in hands it.
//
//   Dunmer::clsRadioSearch search;
//   search.Initialize_Classes();
//   search.InitConnection = &common::Db();
//   search.Hospital(common::Prog.HospitalName);
//   search.RevenueID = common::Prog.CurrentRevenueID;

#include "lookups/clsradiosearch.h"
#include "platform/database.h"

namespace Dunmer {

class clsRadioSearch : public ::clsRadioSearch {
public:
    // The connection of the log-in. Searches run on the current session's
    // connection, which a new log-in replaces; this keeps what was handed.
    platform::Connection *InitConnection = nullptr;
    void Hospital(const QString &name) { SetHospital(name); }
};

} // namespace Dunmer
