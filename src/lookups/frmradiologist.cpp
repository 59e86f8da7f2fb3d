/*
 * Calls up a doctor by code, shows the stored tags and log-in ID, and writes the edited values
 * back. Enter in the code box runs searchDoctor, which fills the boxes; Update runs
 * cmdTagRad_Click, which reads the same boxes. The controls are the only state the two steps
 * share, so a save works from what stands on the window at that moment.
 */
#include "lookups/frmradiologist.h"

#include "lookups/codesearch_component.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/forms/layout.h"

#include <exception>

using namespace platform;
using common::Prog;

void frmRadiologist::Design()
{
    FixedDialog(*this, QStringLiteral("Tag Doctor as"), 6300, 3600, 1);

    lblDoctorID->Move(120, 240, 1700, 255);
    lblDoctorID->SetCaption(QStringLiteral("Doctor's Code : "));
    txtDoctorID->Move(1900, 200, 1500, 315);
    txtDoctorID->SetTabIndex(0);
    lblDoctorName->Move(120, 640, 1700, 255);
    lblDoctorName->SetCaption(QStringLiteral("Doctor's Name :"));
    txtDoctorName->Move(1900, 600, 4200, 315);
    lblEmployeeCode->Move(120, 1040, 1700, 255);
    lblEmployeeCode->SetCaption(QStringLiteral("LogIn ID : "));
    txtEmployeeCode->Move(1900, 1000, 1500, 315);
    chkRadiologist(0)->Move(1900, 1440, 3000, 285);
    chkRadiologist(0)->SetCaption(QStringLiteral("&Reader/Interventionist"));
    chkRadiologist(1)->Move(1900, 1780, 3000, 285);
    chkRadiologist(1)->SetCaption(QStringLiteral("R&esident/Typist"));
    cmdTagRad->Move(2700, 2500, 1600, 435);
    cmdTagRad->SetCaption(QStringLiteral("Update"));
    cmdCancel->Move(4500, 2500, 1600, 435);
    cmdCancel->SetCaption(QStringLiteral("Cancel"));

    // Enter is swallowed before the search starts. The search and the reading of the tags both run
    // inside this try, so an error in either ends in a message box and the window stays open.
    txtDoctorID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        try {
            searchDoctor();
        } catch (const std::exception &e) {
            MsgBox(ErrorText(e), vbOKOnly, lookups::AppTitle);
        }
    };
    cmdTagRad->Click = [this] { cmdTagRad_Click(); };
    cmdCancel->Click = [this] { Unload(); };
}

void frmRadiologist::Form_Activate()
{
    txtDoctorID->SetFocus();
}

void frmRadiologist::searchDoctor()
{
    Sollen::clsCodeSearch &codes = lookups::CodeSearchComponent();
    if (codes.SearchListing(txtDoctorID->Text(), 1)) {
        const auto &d = codes.DoctorRecord();
        // The picked doctor's own code replaces what was typed, so the tags are read, and later
        // saved, under that code.
        txtDoctorID->SetText(d.ResultCode);
        txtDoctorName->SetText(d.LastName + QStringLiteral(", ") + d.FirstName + QLatin1Char(' ') +
                               d.MiddleName);
        cmdTagRad->SetFocus();
    }
    // With either box blank there is no doctor to read tags for, and the remaining fields stay as
    // they are.
    if (txtDoctorID->Text().trimmed().isEmpty() || txtDoctorName->Text().trimmed().isEmpty()) return;
    Recordset rs = common::Open(lookups::sql::DoctorTags(txtDoctorID->Text()));
    if (!rs.Eof()) {
        txtEmployeeCode->SetText(rs.Text("UserID"));
        // The options exclude each other: a doctor with both flags shows as
        // resident, one with neither shows no option.
        chkRadiologist(0)->SetValue(rs.Text("Radiologist") == QLatin1String("Y"));
        chkRadiologist(1)->SetValue(rs.Text("resident") == QLatin1String("Y"));
    }
    rs.Close();
    // A doctor without a stored log-in ID is offered the current doctor's ID; it stands only in
    // the box until Update writes it.
    if (txtEmployeeCode->Text().isEmpty()) txtEmployeeCode->SetText(Prog.CurrentDoctorID);
}

void frmRadiologist::cmdTagRad_Click()
{
    const QString noDoctor =
        QStringLiteral("No doctor is selected. \nInput Doctor's Code in text area and press Enter "
                       "to search.");
    if (txtDoctorID->Text().trimmed().isEmpty()) {
        MsgBox(noDoctor, vbOKOnly, lookups::AppTitle);
        return;
    }
    // The log-in comes before the statement is built and run. Where no log-in function is
    // installed the save is refused with a message; one that returns false ends the save without a
    // further message.
    if (Prog.SetupLoginID) {
        if (!AuthorizeAdministrator) {
            MsgBox(QStringLiteral("Access denied!"), vbInformation, QStringLiteral("Unauthorized user"));
            return;
        }
        if (!AuthorizeAdministrator()) return;
    }
    const QString sql = lookups::sql::TagDoctor(txtDoctorID->Text(), chkRadiologist(0)->Value(),
                                                chkRadiologist(1)->Value(), txtEmployeeCode->Text());
    try {
        // A code that names no doctor saved nothing, and is not called saved.
        if (common::Run(sql) == 0) {
            MsgBox(noDoctor, vbOKOnly, lookups::AppTitle);
            return;
        }
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbExclamation, lookups::AppTitle);
        return;
    }
    MsgBox(QStringLiteral("Data successfully saved."), vbInformation, lookups::AppTitle);
}
