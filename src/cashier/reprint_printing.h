#pragma once
// The duplicates the charge-slip reprint prints for a listed charge: the
// request windows' charge slip (marked as a reprint) and the request form
// in the layout the site's client code selects; and the look-ups of the
// requesting doctor and of an employee's name.

#include <QString>
#include <QVariantList>

namespace cashier {

// The charge slip's seven values: the request windows' own, with "1" in
// the last place (a reprint).
QVariantList DuplicateChargeSlipValues(const QString &slip, const QString &idNum);
// The charge slip of `slip` shown in a "CHARGESLIP" viewer, modal, with the
// "Click Print; " remark.
void ReprintChargeSlip(const QString &slip, const QString &idNum);
// The request form of the slip's item: ZORP's nurse request, else the
// charged consultation form (with the patient's photo under numbered
// setting 23, and ROX's two item subreports), shown modal as "Radiology
// Request Form".
void ReprintRequestForm(const QString &slip, const QString &itemCode, const QString &hospNum);

// What the cost-centre reprint of a listed charge prints besides the
// server's lines.
struct CostCenterReprint {
    QString slip;
    QString chargeDate; // "MM/dd/yyyy hh:mmAMPM"
    QString encoder;
    QString patient;
    QString admissionNumber;
    QString roomNumber;
    QString age;
    QString hospNum;
};
// The slip in the cost-centre layout, its values by name, with the audit
// row "REPRINT CHARGE SLIP; CSNUM:<slip>"; shown modal.
void ReprintCostCenterSlip(const CostCenterReprint &r);

// The doctor who requested a slip's exams; "" when the server names none.
QString GetRequestingDoctor(const QString &RefNum, const QString &PatientType);
// "Last, First" of the password master; "" for an unknown employee, a Null
// part read as empty.
QString GetEmployeeName(const QString &EmployeeID);

} // namespace cashier
