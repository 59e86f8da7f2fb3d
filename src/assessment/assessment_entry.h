#pragma once
// What the cash assessment window holds for a save, apart from the window:
// the patient, the requesting doctor, the reasons and the addresses (the
// header), and each grid line as its cells stand. The window's Entry()
// gives it; saving, printing and the quotation work from it.

#include <QString>
#include <QStringList>

#include <vector>

namespace assessment {

// The patient type chosen in the window's "Patient Type" frame.
enum class PatientType { WalkIn, OutPatient, Confined };

// The category the assessment patient look-up takes for a patient type:
// 1 walk-in, 4 registered out-patient, 3 admitted.
int PatientCategory(PatientType type);

struct AssessmentHeader {
    PatientType patientType = PatientType::OutPatient;
    QString idNum, hospNum, lastName, firstName, middleName, age;
    QString doctorId, doctorName;
    QString radTechId, radTechName;
    QString reason, history, remarks;
    QStringList emails; // the three e-mail boxes, first to last
    QString fileNumber;
    bool stat = false, erPatient = false, holiday = false, portable = false;
    QString total; // the total box, "0.00"
};

// One grid line, its cells as text (the window's grid columns).
struct AssessmentLine {
    int row = 0;
    QString department, code, particular, price, quantity, amount;
    QString regularPrice, portablePrice, classification, fixedPrice, location;
    QStringList films; // films 1 to 7
    QString limitMarkUp, beyondMarkUp, companyMarkUp, statMarkUp, erMarkUp, holidayMarkUp;
    QString readerId, readerName, readerFee;
    // The code was typed over and not looked up (or the look-up refused
    // it): the line holds nothing of it.
    bool unconfirmed = false;
};

struct AssessmentEntry {
    AssessmentHeader header;
    // Every line of the grid, the empty ones included, in grid order.
    std::vector<AssessmentLine> lines;
};

// The doctor lines' departments (professional fees): RD, MD, SN, RS.
bool IsDoctorLine(const AssessmentLine &line);

} // namespace assessment
