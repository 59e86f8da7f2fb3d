/*
 * Looks up a doctor, shows the stored position and title, and saves the edited texts. The look-up
 * keeps the values it read in oldPosition_ and oldTitle_, and the save passes them on beside the
 * new ones so that the audit remark can name both. Saving is therefore disabled on load and
 * enabled by a look-up that finds a record.
 */
#include "setup/frmchangetitle.h"

#include "setup/frmchangetitle_rules.h"
#include "setup/statements.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

void frmChangeTitle::Design()
{
    FixedDialog(*this, QStringLiteral("Doctor's Title and Position"), 6600, 4300);
    Place({{fraDoctor, nullptr, 120, 120, 6300, 1300, "Search Doctor"},
           {txtDoctorID, fraDoctor, 120, 300, 1500, 315},
           {cmdDoctor, fraDoctor, 1680, 290, 400, 340, "..."},
           {txtDoctor, fraDoctor, 120, 780, 6000, 315},
           {fraTitle, nullptr, 120, 1560, 6300, 800, "DOCTOR TITLE"},
           {txtTitle, fraTitle, 120, 320, 6000, 315},
           {fraExtension, nullptr, 120, 2500, 6300, 800, "DOCTOR EXTENSION"},
           {Text1, fraExtension, 120, 320, 6000, 315}});
    ButtonRow(6420, 3480, {{cmbSave, "&Save"}}, 1400);
    // The name comes from the code search alone and goes into the audit remark, so it cannot be
    // typed over.
    txtDoctor->SetLocked(true);
    int tab = 0;
    for (ControlEvents *c : std::initializer_list<ControlEvents *>{
             txtDoctorID.get(), cmdDoctor.get(), txtTitle.get(), Text1.get(), cmbSave.get()})
        c->SetTabIndex(tab++);

    cmdDoctor->Click = [this] { cmdDoctor_Click(); };
    // Enter starts the same look-up as the button. Setting KeyAscii to 0 uses up the key, so the
    // text box does not process it as well.
    txtDoctorID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        cmdDoctor_Click();
    };
    cmbSave->Click = [this] { cmbSave_Click(); };
}

void frmChangeTitle::Form_Load()
{
    common::ApplyColorScheme({this, nullptr, nullptr});
    for (TextBox *box : {txtDoctorID.get(), txtDoctor.get(), txtTitle.get(), Text1.get()})
        box->SetText(QString());
    oldPosition_.clear();
    oldTitle_.clear();
    // No record has been read yet, so there are no old values to save against.
    cmbSave->SetEnabled(false);
}

void frmChangeTitle::cmdDoctor_Click()
{
    try {
        Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
        if (search.SearchListing(txtDoctorID->Text().trimmed(), 1)) {
            const Sollen::DoctorFound &d = search.DoctorRecord();
            txtDoctorID->SetText(d.ResultCode);
            txtDoctor->SetText(d.LastName + QStringLiteral(", ") + d.FirstName + QLatin1Char(' ') +
                               d.MiddleName);
        }
        // Reads the box again, not the search result: after a hit it holds ResultCode, otherwise
        // the text as typed, so a code is still tried when the search returns false.
        Recordset rs = common::Open(setup::sql::RadiologistTitle(txtDoctorID->Text()));
        if (rs.Eof()) {
            cmbSave->SetEnabled(false);
            return;
        }
        // Stored texts carry backticks in place of apostrophes. This turns them back for display,
        // so "Int`l" is shown as "Int'l", and the save converts them again.
        auto shown = [&](const char *field) {
            return rs.Text(QString::fromLatin1(field)).replace(QLatin1Char('`'), QLatin1Char('\''));
        };
        // In this window "Position" belongs to txtTitle and "Title" to Text1. The old values must
        // stay paired the same way when cmbSave_Click builds the change.
        oldPosition_ = shown("Position");
        oldTitle_ = shown("Title");
        txtTitle->SetText(oldPosition_);
        Text1->SetText(oldTitle_);
        cmbSave->SetEnabled(true);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The doctor could not be read: ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
    }
}

void frmChangeTitle::cmbSave_Click()
{
    // The fields are filled by position: code, name, old and new position, old and new title.
    // Swapping two would compile, since all are QString, but would store or log the wrong text.
    const setup::TitleChange change{txtDoctorID->Text(), txtDoctor->Text(), oldPosition_,
                                    txtTitle->Text(),    oldTitle_,         Text1->Text()};
    // Under a setup login the audit row names the authorized employee instead of the signed-in
    // user.
    const QString employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        setup::SaveTitleChange(change, employee, Prog.CurrentSectionForm);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The title was not saved: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        // Leaving here keeps the boxes and the old values, so the same change can be tried again.
        return;
    }
    MsgBox(QStringLiteral("Done."), vbOKOnly, common::ProgramTitle);
    for (TextBox *box : {txtDoctorID.get(), txtDoctor.get(), txtTitle.get(), Text1.get()})
        box->SetText(QString());
    oldPosition_.clear();
    oldTitle_.clear();
}
