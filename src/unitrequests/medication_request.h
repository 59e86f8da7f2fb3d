#pragma once
// The pharmacy and the central-supply request: what tells the two windows
// apart, when a grid line is complete, how its amount is figured, and the
// saving of the complete lines to the nursing log book in one transaction.
//
//   const MedicationKind &kind = PharmacyRequestKind();
//   MedicationSave save = SaveMedicationRequest(kind, patient, lines);
//   if (!save.saved) MsgBox(kind.saveErrorPrefix + save.error);

#include <QString>
#include <QStringList>

#include <vector>

namespace unitrequests {

// The request grid's columns.
namespace medcol {
enum : int {
    Number = 0,
    Code = 1,
    Description = 2,
    Freq = 3,
    Quantity = 4,
    Amount = 5,
    Remarks = 6,
    Generic = 7,
    UnitPrice = 8,
    Count = 9,
};
} // namespace medcol

// What differs between the pharmacy and the central-supply request windows;
// everything else they do alike.
struct MedicationKind {
    bool supply = false; // the central-supply window's own rules
    QString caption;     // the window's caption
    QString requestType; // "PH" or "CS": the log book's request type
    QString openRemark;  // audit remarks
    QString exitRemark;
    QString location;  // the stock location
    QString listTitle; // the title of the drug list
    QString duplicateMessage;
    std::vector<int> exemptAfterCode; // columns a code entered makes exempt
};
const MedicationKind &PharmacyRequestKind();
const MedicationKind &SupplyRequestKind();

// The audit remark of the Delete button and of a save, for the patient named.
QString DeleteRemark(const MedicationKind &kind, const QString &patientName);
QString SaveRemark(const MedicationKind &kind, const QString &patientName);

// A grid line has every cell the log book needs: code, quantity and amount,
// and for medicines the dosage. `cells` are the line's cells by column.
bool LineComplete(const MedicationKind &kind, const QStringList &cells);

// A number as the request grid shows an amount figured from a quantity: no
// fixed decimals, no trailing zeros (25, 6.75).
QString PlainAmount(double value);

// The patient and who asks, for every line of one save.
struct MedicationPatient {
    QString hospNum;
    QString idNum;
    bool outPatient = false;
    QString doctor;   // the patient's attending doctor
    QString employee; // who requests
    QString section;  // the department's RevenueID
};

// The log book's values 1 to 21 of one complete line, requested at the
// given time ("MM/dd/yyyy hh:mm:ss AP"). Typed apostrophes go as backticks.
QStringList LogBookValues(const MedicationKind &kind, const MedicationPatient &patient,
                          const QString &requestTime, const QStringList &cells);

struct MedicationSave {
    bool saved = false;
    int lines = 0;
    QString error; // the database's description when not saved
    // The commit's answer was lost and whether the server kept the lines
    // could not be learned: nothing may be sent again.
    bool endNotKnown = false;
};

// Saves every complete line in one transaction on the session's connection,
// at the server's time (left in Prog.ServerDateTime), with the save's audit
// remark: all lines or, when any fails, none.
MedicationSave SaveMedicationRequest(const MedicationKind &kind, const MedicationPatient &patient,
                                     const std::vector<QStringList> &lines, const QString &patientName);

} // namespace unitrequests
