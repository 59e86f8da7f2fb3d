#pragma once
// The code-search component: lists and records of codes. The look-up and
// request windows use its doctor list (list number 1): a typed doctor code or
// name becomes one doctor of the doctor master, or the user picks one.
//
//   if (CodeSearch.SearchListing(code, 1)) txtDoctorID = CodeSearch.DoctorRecord().ResultCode;

#include "platform/database/database.h"

#include <QString>

namespace Sollen {

struct DoctorFound {
    QString ResultCode;
    QString LastName;
    QString FirstName;
    QString MiddleName;
};

class clsCodeSearch {
public:
    // Start-up settings handed over by the main window.
    static constexpr const char *ProgID = "Sollen.clsCodeSearch";
    QString MTS_Server;
    bool SearchMode = false;
    QString CompanyName;
    // Recorded; the searches run on the current session's connection, which
    // a new log-in replaces.
    platform::Connection *Connection = nullptr;
    void Initialize_Classes() { initialized_ = true; }
    bool initialized() const { return initialized_; }

    // List 1 (doctors): true when the text names one doctor or the user
    // picks one; false otherwise, silently. Other lists answer false.
    bool SearchListing(const QString &criteria, int listNumber);
    // The doctor found by the last successful search; emptied by a failed one.
    const DoctorFound &DoctorRecord() const { return doctor_; }

private:
    DoctorFound doctor_;
    bool initialized_ = false;
};

} // namespace Sollen
