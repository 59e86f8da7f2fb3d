/*
 * Prints or shows the reports of a late charge already saved, and finds the section a kind of slip
 * belongs to. PrintSavedRequest hands one slip to PrintRequestForm or, with unified sections,
 * walks a table of slip kinds and makes a section current for each number it finds. The functions
 * share Prog, whose set-up flags choose between printing and viewers, so a section must be
 * selected and its set-up loaded before its forms are made.
 */
#include "receivables/receivable_printing.h"

#include "charges/request_forms.h"
#include "charges/save_values.h"
#include "common/masters.h"
#include "common/reports.h"
#include "common/section_catalog.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/vb/vb.h"
#include "receivables/receivable_saving.h"
#include "receivables/saving_statements.h"

#include <array>

using common::Prog;
using platform::vb::Trim;

namespace receivables {

namespace {

const QString ReportDatabase = QStringLiteral("RADIOLOGY");

// The values go to the report by position, so their order must stay; the site form starts with the
// same five and adds two of its own.
QVariantList requestFormValues(const QString &slip)
{
    return {slip, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle};
}

void printOnce()
{
    ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), true, 1, QString(), QString(),
                        QString(), QString(), QString());
}

charges::RequestSnapshot snapshotOf(const LateCharge &r)
{
    charges::RequestSnapshot s;
    s.kind = common::RequestKind::OutPatient;
    s.stayNumber = r.idNum;
    s.hospNo = r.hospNum;
    s.roomNo = r.roomNo;
    s.sname = r.sname;
    s.fname = r.fname;
    s.mname = r.mname;
    s.age = r.age;
    s.doctorId = r.doctorId;
    s.doctor = r.doctor;
    return s;
}

// The unified print's sections in the order they print, by client.
struct PrintSlot {
    const char *form;
    // A pointer to the Prog member that keeps this kind's slip number, so one loop can read a
    // different member for each row.
    QString common::SharedValues::*slip;
    const char *geldan, *vad, *other;
};
const std::array<PrintSlot, 7> &printSlots()
{
    using S = common::SharedValues;
    // Rows print from top to bottom. The three codes are for GELDAN, VAD and everyone else: an
    // OBULTRA slip looks for section O1, PG or WC respectively.
    static const std::array<PrintSlot, 7> order = {{
        {"XRAY", &S::SlipNumXRay, "XR", "XR", "XR"},
        {"CTSCAN", &S::SlipNumCTScan, "CT", "CT", "CT"},
        {"ULTRA", &S::SlipNumUltrasound, "US", "US", "US"},
        {"MRI", &S::SlipNumMRI, "MS", "MI", "MI"},
        {"MAMMO", &S::SlipNumMammo, "MG", "MM", "MM"},
        {"OBULTRA", &S::SlipNumOBUltrasound, "O1", "PG", "WC"},
        {"NUCLEAR", &S::SlipNumNuclear, "NU", "NU", "NU"},
    }};
    return order;
}

} // namespace

void PrintRequestForm(const LateCharge &r, const QString &slip)
{
    // Each report is loaded and printed before the next is loaded, because printOnce takes no
    // report and works on the one loaded last.
    if (Prog.SetupAutoPrintForms) {
        ModFunc::LoadReport(charges::ReportFile(charges::ChargeSlipReport), ReportDatabase,
                            charges::ChargeSlipParameters(snapshotOf(r), slip));
        printOnce();
        if (Prog.SetupOPDRequestForm) {
            ModFunc::LoadReport(charges::ReportFile(charges::RequestFormReport), ReportDatabase,
                                requestFormValues(slip));
            // The photo band finds the patient by the hospital number it is
            // given.
            if (Prog.RisSetting23 && Prog.ReportLoading && common::CurrentReport())
                ModFunc::PrepareSubreport(QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"),
                                          {r.hospNum});
            printOnce();
        }
        return;
    }
    ModFunc::OpenAndShowReport(ReportDatabase, charges::ReportFile(charges::ChargeSlipReport),
                               QStringLiteral("CHARGESLIP"), false,
                               charges::ChargeSlipParameters(snapshotOf(r), slip));
    if (Prog.SetupOPDRequestForm)
        ModFunc::OpenAndShowReport(ReportDatabase, charges::ReportFile(charges::RequestFormReport),
                                   QStringLiteral("REQUESTFORM"), false, requestFormValues(slip));
}

void PrintSiteRequestForm(LateCharge &r, const QString &slip)
{
    if (Prog.ClientCode != QLatin1String("GELDAN")) return;
    // Comes before the request-form test, so a GELDAN section without request forms still gets its
    // cost-center slip.
    PrintCostCenterSlip(r, slip);
    if (!Prog.SetupOPDRequestForm) return;
    ModFunc::LoadReport(charges::ReportFile(charges::SiteRequestFormReport), ReportDatabase,
                        {slip, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress,
                         Prog.HospitalTitle, charges::LoggedInEmployeeName(), r.hospNum});
    ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), Prog.SetupAutoPrintForms, 1,
                        QString(), QString(), QString(), QString(), QString());
}

void PrintCostCenterSlip(LateCharge &r, const QString &costCenter)
{
    QString company = Trim(StoredProcs::SearchAccountText(Trim(r.idNum)));
    if (company.isEmpty()) company = Trim(r.hospNum);
    // Written back into the caller's request, which is why the request is not const here or in
    // PrintSiteRequestForm.
    r.account = company;
    charges::PrintCostCenterSlip(snapshotOf(r), costCenter,
                                 Prog.CurrentSectionForm + QStringLiteral(" COST CENTER SLIP"));
}

bool CheckChargeSlip(const QString &slip)
{
    const QString wanted = Trim(slip);
    platform::Recordset rs = common::Open(sql::CheckChargeSlips());
    for (; !rs.Eof(); rs.MoveNext())
        if (rs.Text(QStringLiteral("RefNum")) == wanted) return false;
    return true;
}

QString UnifiedPrintSection(const QString &sectionForm, const QString &clientCode)
{
    for (const PrintSlot &slot : printSlots()) {
        if (sectionForm != QLatin1String(slot.form)) continue;
        const QString code = QLatin1String(clientCode == QLatin1String("GELDAN") ? slot.geldan
                                           : clientCode == QLatin1String("VAD")  ? slot.vad
                                                                                 : slot.other);
        ModFunc::LoadUserSections(false);
        QString ofKind;
        for (const common::Section &section : Prog.Sections) {
            // The client's own code wins wherever it stands in the list, so the loop goes on after
            // noting the first section of the same form. For MRI at VAD, a listed MI is returned
            // even if another MRI section comes earlier.
            if (section.RevenueID == code) return code;
            if (ofKind.isEmpty() && section.Form == sectionForm) ofKind = section.RevenueID;
        }
        // A code the department does not use: the section that keeps this
        // kind of slip, so that its slip still prints.
        return ofKind;
    }
    return {};
}

void PrintSavedRequest(const LateCharge &r, const QString &slip)
{
    // Only this branch uses `slip`; with unified sections each number comes from Prog, and a kind
    // whose number is empty prints nothing.
    if (!Prog.SetupUnifiedSections) {
        PrintRequestForm(r, slip);
        return;
    }
    for (const PrintSlot &slot : printSlots()) {
        const QString number = Prog.*slot.slip;
        if (number.isEmpty()) continue;
        const QString section = UnifiedPrintSection(QLatin1String(slot.form), Prog.ClientCode);
        // Without a section of the kind in the list the slip still prints,
        // under the section current.
        if (!section.isEmpty()) StoredProcs::SelectSection(section);
        // Must follow the selection and precede the print: PrintRequestForm chooses printer or
        // viewer by the set-up flags, and the request form's values include the current revenue
        // ID.
        StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
        PrintRequestForm(r, number);
    }
}

} // namespace receivables
