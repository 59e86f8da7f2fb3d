#pragma once
// The report catalogue: what each report code of a launcher produces. A row
// names the code (compared upper-cased), the client it is for (none: every
// other client), the report file under the program folder's "Reports", the
// values of the report's parameter fields in order, the viewer's title and
// marks for how it opens. One sequence (dispatch_sequence.h) runs every row.
//
//   {.code = "PATIENTCENSUS", .file = "PatientCensus.rpt",
//    .values = {From, To, HospitalName, HospitalAddress, Text("PATIENT CENSUS"), RevenueID},
//    .caption = "PATIENT CENSUS"}

#include <QString>

#include <vector>

namespace reports {

// Where a parameter value comes from.
enum class Tok {
    None,
    From,         // the beginning date's text as typed
    To,           // the ending date's text as typed
    FromAs,       // the beginning date formatted with `text` as pattern
    ToAs,         // the ending date formatted with `text`
    AsOfFrom,     // "As of " and the beginning date as "mmmm dd, yyyy"
    HospitalName, // the institution's name
    HospitalAddress,
    RevenueID,       // the current section's revenue code
    SectionName,     // the current section's name
    SectionForm,     // the current section's form code
    DepartmentLabel, // the prefix of some titles (nothing sets it: empty)
    SubCode,         // the launcher's ReportSubCode
    RevID,           // the launcher's RevID
    PatientType,     // the launcher's PatientType
    Title,           // the launcher's ReportTitle, as the row set it
    Month,           // the launcher's ReportMonth, as the row set it
    Selected,        // the launcher's SelectedCode, as the row set it
    UserCode,        // the user's employee code
    UserName,        // the user's name
    Text,            // the literal `text`
    False,           // the Boolean false
    True,            // the Boolean true
    Zero,            // the whole number 0
    CompanyCode,     // the company box's code
    ExamCode,        // the exam box's code
    ItemCode,        // the item box's code
    GroupBySection,  // "1" when "Group by Exam Section" is ticked, else "0"
    ProcedureGroup,  // the procedure group chosen
    DoctorID,        // the doctor code typed
};

struct Value {
    Tok tok = Tok::None;
    const char *text = nullptr;
};

// Marks of a row.
enum Mark : unsigned {
    AtOnce = 1u << 0,        // opened and shown by the one opener that does both
    ViewerOn = 1u << 1,      // the viewer's option passed on
    SilentMissing = 1u << 2, // a missing file ends the press without a word
    NoFileTest = 1u << 3,    // the opener (or the report component) finds the file
    ExportOffer = 1u << 4,   // offers to export to a workbook before showing
    // What the viewer window shows besides the report (by the openers' rules).
    ExportButton = 1u << 5,
    ConsignmentButton = 1u << 6,
};

// What a row does before its file is tested.
enum class Before {
    None,
    LogbookPatientType, // PatientType from the patient-type options
    SetTitle,           // ReportTitle := the row's title value and suffix
    SetMonth,           // ReportMonth := the ending date's full month name
    WasteStatement,     // runs the daily waste procedure for the period
    DoctorPick,         // the code-search doctor list; refused ends the press
    RadiologistPick,    // the radiologist list; refused leaves SelectedCode empty
    RequireRadiologist, // the radiologist box must hold a code; then the own report
    UserGroups,         // shows the user-group options; no report
    Own,                // the launcher's own report procedure; no file here
    Component,          // hands the file and values to the report component
};

struct Subreport {
    const char *name;
    std::vector<Value> values = {};
};

struct CatalogueRow {
    const char *code;
    const char *client = nullptr;
    const char *file = nullptr;
    std::vector<Value> values = {};
    const char *caption = nullptr;
    unsigned marks = 0;
    Before before = Before::None;
    Value title{};                   // SetTitle: the value ReportTitle begins with
    const char *titleText = nullptr; // ...and the text it ends with
    const char *database = nullptr;  // nullptr: "RADIOLOGY"
    std::vector<Subreport> subreports = {};
};

using Catalogue = std::vector<CatalogueRow>;

// The report launcher's codes, in the order they are compared.
const Catalogue &DateRangeCatalogue();
// The procedure report launcher's codes.
const Catalogue &ProcedureCatalogue();
// The doctor fee report launcher's code.
const Catalogue &DoctorFeeCatalogue();

// The first row a code (any case) selects for a client; nullptr when none.
const CatalogueRow *FindRow(const Catalogue &catalogue, const QString &code, const QString &client);

} // namespace reports
