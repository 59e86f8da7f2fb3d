#pragma once
// The patient block of the patient ledger and the charge-slip reprint: the
// shared patient pick list finds a stay by last name (admitted in-patients,
// switchable to out-patients), and the stay's header fills the name,
// company, room and room rate.
//
//   cashier::PatientBlock block{txtSearch, txtLastName, txtHospNum, txtIDNum, txtCompany, txtRoom,
//   txtRoomRate}; block.PickPatient();      // the list's numbers, picked or not block.LoadDetails();      //
//   name, company, room, rate of those numbers

#include <QString>

namespace platform {
class TextBox;
}

namespace cashier {

// The header of a stay as the ledger and statement of account print it;
// every value empty when the server has no row.
struct PatientHeader {
    bool found = false;
    QString accountNum, patientName, address1, address2, company, hospNum;
    QString admDate, admTime, dcrDate, dcrTime, roomId, roomRate;
    bool address2Null = true;
    // Address1, a blank and Address2; Address1 alone when Address2 is Null.
    QString Address() const;
};

// The header of the hospital number (trimmed) and the stay number as typed.
PatientHeader ReadPatientHeader(const QString &hospNum, const QString &idNum, bool ledgerSpelling = false);

// 'I' when the stay number (as typed) ends in a digit (an admission), else 'O'.
QString PatientType(const QString &idNum);

struct PatientBlock {
    platform::TextBox *search = nullptr;
    platform::TextBox *name = nullptr;
    platform::TextBox *hospNum = nullptr;
    platform::TextBox *idNum = nullptr;
    platform::TextBox *company = nullptr;
    platform::TextBox *room = nullptr;
    platform::TextBox *roomRate = nullptr; // the ledger's only

    // Shows the shared patient list for the search text and takes the
    // numbers it holds afterwards, whether or not the user picked a row.
    void PickPatient();
    // Name, company, room (and rate) of the numbers shown; boxes keep their
    // texts when the server has no row.
    void LoadDetails();
};

} // namespace cashier
