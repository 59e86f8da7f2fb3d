#pragma once
// The ways into the request windows. Each opener sets the window's
// properties, touches the window (which loads it with those properties),
// fills the header and shows the window modal; it returns when the window
// closes.
//
//   requests::OpenInPatient();                                   // F4
//   requests::OpenOutPatient(search.Outpatient());               // F5, after the visit was picked
//   requests::OpenInPatientForWardRequest({"100009", "XR002", "Nurse Ana", "urgent"});
//   requests::OpenOutPatientForCashRequest(row);                // a receipt paid at the cashier

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Galvet {
class clsOutpatientSearch;
struct PatientFields;
} // namespace Galvet

namespace requests {

// The patient's header as a row of the ward-request list carries it: the
// window shows these texts, not the patient's records.
struct WardHeader {
    QString hospNum;
    QString lastName, firstName, middleName;
    QString house, barangay, town;
    QString sex;         // "M" is male, anything else female
    QString civilStatus; // the name of the row's civil-status code
    QString birthDate, age;
    QString admDate, room;        // admissions
    QString roomClass;            // the room's rate class
    QString doctorId, doctorName; // registrations: the requesting doctor
};

// A ward's request as the ward-request list hands it over.
struct WardRow {
    QString idNum;  // admission or registration number
    QString itemId; // the exam of the row opened
    QString requestingNurse;
    QString remarks;
    // The list's own rule on Send for Payment; none leaves the button as the
    // window loaded it.
    std::optional<bool> showSendPayment;
    // The list row's header; without one the header is the patient's own
    // admission or registration.
    std::optional<WardHeader> header;
    // Runs after the window is filled, right before it shows (the list
    // closes there).
    std::function<void()> beforeShow;
};

// A schedule as the scheduling window hands it over.
struct ScheduleRow {
    QString idNum;
    QString itemId;
    QString requestingPerson;
    QString doctorId;
};

// One exam a receipt paid for, as the request's line shows it.
struct CashExamLine {
    QString code, description;
    double price = 0, amount = 0;
    QString quantity;
    QString classification;
};

// A patient whose exams were paid at the cashier, as the cash patient
// window hands it over: from its walk-in list, or picked from the registered
// out-patients or the admitted patients.
struct CashRow {
    enum class Source { WalkIn, OutPatient, InPatient };
    Source source = Source::WalkIn;
    QString idNum, hospNum;
    QString lastName, firstName, middleName;
    QString room;      // admitted patients; the others are "OPD"
    QString birthDate; // as the header shows it
    QString age;
    QString sex;         // "M" is male, anything else female
    QString civilStatus; // the code 0 to 5; empty: no status
    QString house, barangay, town;
    QString attendingDr, attendingDrId; // admitted patients
    QString orNumber;
    // The exams the receipt paid for; asked once the header is filled, and
    // only for a receipt.
    std::function<std::vector<CashExamLine>(const QString &orNumber)> examLines;
    // Runs after the window is filled, right before it shows (the cash
    // patient window closes there).
    std::function<void()> beforeShow;
};

// The main window's in-patient command: a plain opening.
void OpenInPatient();
// The main window's out-patient command, for the visit it picked.
void OpenOutPatient(const Galvet::clsOutpatientSearch &visit);

// A ward request: with the list row's header, the account is looked up and
// the in-patient's exam priced unless numbered setting 51 is 1. A failing
// look-up raises before the window is shown.
void OpenInPatientForWardRequest(const WardRow &row);
void OpenOutPatientForWardRequest(const WardRow &row);
void OpenInPatientForSchedule(const ScheduleRow &row);
void OpenOutPatientForSchedule(const ScheduleRow &row);
// A cash request for the receipt's exams. A walk-in's receipt that lists no
// exam opens nothing: false, and the window is not left loaded. A failing
// look-up unloads the window before it rises.
bool OpenOutPatientForCashRequest(const CashRow &row);

} // namespace requests
