#pragma once
// The forms a saved request prints: the charge slip, the request form with
// the patient's photo, the push-contrast form and, at the site that uses
// them, the site request form with the cost-center slip. Each report reads
// the saved rows back by the number they were saved under (the charge slip,
// or the assessment number of a request sent for payment).

#include "charges/save_snapshot.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace charges {

// The request form and charge slip of the window's request (the in-patient
// window prints the request form first, and the push-contrast form at the
// sites that charge contrast pushes), printed at once or shown as the
// section's set-up and the user's rights say.
void PrintRequestForm(const RequestSnapshot &snapshot, const QString &number);
// The out-patient charge slip alone (the reader's fee slip).
void PrintChargeSlipNewFormat(const RequestSnapshot &snapshot, const QString &number);
// GELDAN's forms: the cost-center slip, then the site request form when the
// section prints out-patient request forms. Nothing elsewhere.
void PrintSiteRequestForm(const RequestSnapshot &snapshot, const QString &number);
// The cost-center slip, always shown in a viewer, under `title` (the late
// charges name the section in it). Also tells the requesting nurse's name it
// found (the window shows it in place of the code).
QString PrintCostCenterSlip(const RequestSnapshot &snapshot, const QString &number,
                            const QString &title = QStringLiteral(" COST CENTER SLIP"));

// The cost-center slip with its parameters by name (upper case), shown in
// its viewer, modal, captioned "Charge Slip <number>".
void ShowCostCenterSlip(const QMap<QString, QVariant> &values, const QString &number);

// A report file of the program folder's Reports folder.
QString ReportFile(const char *file);
// The charge slip's parameters: the slip number, the stay number, the
// revenue, the hospital and the user who prints it.
QVariantList ChargeSlipParameters(const RequestSnapshot &snapshot, const QString &number);

// The request form's parameters for a saved slip: the slip number, the
// section, the hospital, the user as the form names him and the patient's
// hospital number.
QVariantList RequestFormParameters(const QString &number, const QString &hospNo, const QString &user);
// The patient's photo on the request form just loaded, where the department
// shows it (numbered setting 23).
void PreparePatientPhoto(const QString &hospNo);

// The report files, as the program folder's Reports folder names them.
inline constexpr const char *ChargeSlipReport = "ChargeSlip_NewFormat.rpt";
inline constexpr const char *RequestFormReport = "RadioConsultationCharged.rpt";
inline constexpr const char *SiteRequestFormReport = "RadioConsultation_Version2.rpt";
inline constexpr const char *PushContrastReport = "PushContrast.rpt";
inline constexpr const char *CostCenterSlipReport = "ChargeSlip.rpt";

} // namespace charges
