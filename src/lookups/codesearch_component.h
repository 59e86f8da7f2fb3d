#pragma once
// The code-search component: lists and records of codes. The look-up and
// request windows use its doctor list (list number 1): a typed doctor code or
// name becomes one doctor of the doctor master, or the user picks one.
//
// The component's searches are the program's own look-up pattern and pick
// list, so it lives with the look-ups. It runs on the session's connection
// at each search.
//
//   if (CodeSearch.SearchListing(code, 1)) txtDoctorID = CodeSearch.DoctorRecord().ResultCode;

#include "components/program.h"
#include "components/registry.h"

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

namespace lookups {

// The code-search component the start-up created, which every window
// searches through. Raises ComponentError 91 when there is none (a start-up
// whose patient search could not take the connection creates none).
inline Sollen::clsCodeSearch &CodeSearchComponent()
{
    if (!components::Program.CodeSearch)
        throw components::ComponentError(91, QStringLiteral("Object variable or With block variable not set"));
    return *components::Program.CodeSearch;
}

} // namespace lookups
