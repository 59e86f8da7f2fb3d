/*
 * Replaces the requesting doctor on a charge slip or receipt found by its number within the
 * current section. A search fills the patient details and records in lookedUp_ which slip was
 * found; Save works from that record and not from the search box. The new doctor comes from the
 * code search or from the typed fields. Save is enabled only while a found slip is recorded, and a
 * successful change closes the window.
 */
#include "unitrequests/frmchangerequestdoc.h"

#include "unitrequests/slip_rules.h"

#include "common/messages.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

void frmChangeRequestDoc::Design()
{
    FixedDialog(*this, QStringLiteral("Modify Requesting Doctor"), 9400, 4300);
    for (int i = 1; i <= LastDepartment; ++i) {
        // The buttons stand 760 apart, so the first is at 120 and the third at 1640. They start
        // hidden, and InitDepartmentOptions sets them up at load.
        Place({{optDepartment(i), nullptr, 120 + (i - 1) * 760.0, 120, 740, 315}});
        optDepartment(i)->SetVisible(false);
    }
    Place({{Frame1, nullptr, 120, 600, 4400, 900, "Chargeslip Number / OR Number"},
           {Text1, Frame1, 120, 360, 2700, 315},
           {cmdSearch, Frame1, 2950, 320, 1300, 400, "Search"},
           {Frame2, nullptr, 120, 1600, 4400, 1900, "Patient Details"},
           {Label1, Frame2, 120, 360, 1300, 285, "Patient name"},
           {Text2, Frame2, 1450, 330, 2800, 315},
           {Label2, Frame2, 120, 800, 1300, 285, "TransDate"},
           {Text3, Frame2, 1450, 770, 2800, 315},
           {Label3, Frame2, 120, 1240, 1300, 285, "Doctor Name"},
           {Text4, Frame2, 1450, 1210, 2800, 315},
           {Frame8, nullptr, 4700, 600, 4560, 1600, "Change Requesting Doctor"},
           {txtDoctorID, Frame8, 120, 360, 900, 315},
           {cmdDoctor, Frame8, 1050, 340, 400, 360, "..."},
           {txtDoctor, Frame8, 1500, 360, 2900, 315},
           {cmbSave, Frame8, 2900, 900, 1500, 450, "Save"}});
    for (TextBox *box : {Text2.get(), Text3.get(), Text4.get()})
        box->SetLocked(true);
    // Zero is the code for a doctor given by name only; cmbSave_Click then passes the typed name
    // along.
    txtDoctorID->SetText(QStringLiteral("0"));

    optDepartment.Click = [this](int index) { optDepartment_Click(index); };
    cmdSearch->Click = [this] { cmdSearch_Click(); };
    cmdDoctor->Click = [this] { cmdDoctor_Click(); };
    cmbSave->Click = [this] { cmbSave_Click(); };
}

void frmChangeRequestDoc::Form_Load()
{
    lookedUp_ = {};
    InitDepartmentOptions();
    cmbSave->SetEnabled(false);
}

// The user's first eleven sections, the current one chosen (which makes it
// current again through its button).
void frmChangeRequestDoc::InitDepartmentOptions()
{
    common::ShowSectionButtons(optDepartment, 1, LastDepartment);
}

void frmChangeRequestDoc::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
}

void frmChangeRequestDoc::cmdSearch_Click()
{
    const auto slip = unitrequests::FindSlipDoctor(Text1->Text(), Prog.CurrentRevenueID);
    if (!slip) {
        // A failed search forgets the slip found before, so Save cannot change a slip the user is
        // no longer looking for.
        lookedUp_ = {};
        cmbSave->SetEnabled(false);
        return;
    }
    Text2->SetText(slip->patientName);
    Text3->SetText(slip->transDate);
    Text4->SetText(slip->doctorName);
    // The number and section are fixed at the moment of the search. Editing the number or choosing
    // another section afterwards does not redirect the change.
    lookedUp_ = {Text1->Text(), Prog.CurrentRevenueID, Prog.CurrentSectionForm};
    cmbSave->SetEnabled(true);
}

void frmChangeRequestDoc::cmdDoctor_Click()
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    // If the search returns without a doctor, the code and name already entered stay.
    if (!search.SearchListing(txtDoctorID->Text().trimmed(), 1)) return;
    const Sollen::DoctorFound &doctor = search.DoctorRecord();
    txtDoctorID->SetText(doctor.ResultCode);
    txtDoctor->SetText(doctor.LastName + QStringLiteral(", ") + doctor.FirstName + QLatin1Char(' ') +
                       doctor.MiddleName);
}

void frmChangeRequestDoc::cmbSave_Click()
{
    const QString doctorId = txtDoctorID->Text().trimmed();
    if (doctorId.isEmpty()) return;
    if (lookedUp_.number.isEmpty()) return; // nothing found to change
    unitrequests::DoctorChange change;
    change.number = lookedUp_.number;
    change.revenueId = lookedUp_.revenueId;
    change.sectionForm = lookedUp_.sectionForm;
    change.doctorId = doctorId;
    // The name is sent only with a zero code; for any other code it stays empty and the code alone
    // identifies the doctor.
    change.doctorName = unitrequests::DoctorCodeIsZero(doctorId) ? txtDoctor->Text().trimmed() : QString();
    // Where the set-up requires a login, the change is recorded under the employee who authorized
    // it, otherwise under the current user.
    change.auditUser = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    // Text4 still shows the doctor found by the search, so the audit text names both the old and
    // the new one.
    change.auditText = QStringLiteral("Change Requesting Doctor ") + lookedUp_.number +
                       QStringLiteral(" From ") + Text4->Text() + QStringLiteral(" To ") + txtDoctor->Text();
    try {
        unitrequests::ChangeDoctor(change);
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbOKOnly, common::ProgramTitle);
        // After a database error the window stays open with its entries, so the user can press
        // Save again.
        return;
    }
    MsgBox(QStringLiteral("Done."), vbOKOnly, common::ProgramTitle);
    Unload();
}
