#pragma once
// The ways into the request windows. Each opener sets the window's
// properties, touches the window (which loads it with those properties),
// fills the header and shows the window modal; it returns when the window
// closes.
//
//   requests::OpenInPatient();                                   // F4
//   requests::OpenOutPatient(search.Outpatient());               // F5, after the visit was picked
//   requests::OpenInPatientForWardRequest({"100009", "XR002", "Nurse Ana", "urgent"});

#include <QString>

namespace Galvet {
class clsOutpatientSearch;
struct PatientFields;
} // namespace Galvet

namespace requests {

// A ward's request as the ward-request list hands it over.
struct WardRow {
    QString idNum;  // admission or registration number
    QString itemId; // the exam of the row opened
    QString requestingNurse;
    QString remarks;
    // The list's own rule on Send for Payment.
    bool showSendPayment = false;
};

// A schedule as the scheduling window hands it over.
struct ScheduleRow {
    QString idNum;
    QString itemId;
    QString requestingPerson;
    QString doctorId;
};

// The main window's in-patient command: a plain opening.
void OpenInPatient();
// The main window's out-patient command, for the visit it picked.
void OpenOutPatient(const Galvet::clsOutpatientSearch &visit);

void OpenInPatientForWardRequest(const WardRow &row);
void OpenOutPatientForWardRequest(const WardRow &row);
void OpenInPatientForSchedule(const ScheduleRow &row);
void OpenOutPatientForSchedule(const ScheduleRow &row);

} // namespace requests
