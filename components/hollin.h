#pragma once
// The out-patient registration component: a window that registers a new
// patient (hospital number and an out-patient registration) into the patient
// tables. Pick lists hand it the connection and the text the user searched
// for, then call initsetup, which shows the window modal.
//
//   auto &reg = Hollin::Registration();            // the program-wide variable
//   reg = std::make_unique<Hollin::InitDLL>();
//   reg->InitDLLConnection = &common::Db();
//   reg->UserID = "";
//   reg->SearchCriteria = typedText;
//   reg->initsetup();
//   if (reg->Saved) ... reg->HospitalNumber, reg->IdNumber

#include "platform/database/database.h"

#include <QString>

#include <memory>

namespace Hollin {

class InitDLL {
public:
    // The connection the registration writes through; initsetup refuses to
    // run without one.
    platform::Connection *InitDLLConnection = nullptr;
    QString UserID;
    // Pre-fills the last name of the new patient.
    QString SearchCriteria;

    // Shows the registration window modal.
    void initsetup();

    // After initsetup: whether a patient was registered, and its numbers.
    bool Saved = false;
    QString HospitalNumber;
    QString IdNumber;
};

// The program-wide variable that holds the component while it is in use.
std::unique_ptr<InitDLL> &Registration();

// Registers a patient without a window: a new hospital number in
// PATIENT_DATA..tbMaster and a new registration in PATIENT_DATA..tbOutPatient.
// Gives the two numbers. Numbers another workstation stored at the same
// moment are drawn again after its own. Raises platform::DbError.
struct NewPatient {
    QString LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, Address;
};
struct Registered {
    QString HospitalNumber;
    QString IdNumber;
};
Registered RegisterOutpatient(platform::Connection &connection, const NewPatient &patient);

} // namespace Hollin
