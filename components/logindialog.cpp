/*
 * Asks for an employee code and password in a modal form and hands back the accepted employee. Ask
 * fills the shared default instance, blocks in Show until the form closes, then reads Valid and
 * Employee from that same object. Form_Load clears both, and cmdOK_Click sets them only when
 * CheckLogin returns an employee. Cancel and the third failure therefore both come back as
 * nullopt.
 */
#include "components/logindialog.h"

#include "platform/cipher/password_cipher.h"
#include "platform/dialogs/dialogs.h"

namespace KESTRA_User {

std::optional<EmployeeRecord> frmUserLogin::Ask(platform::Connection &connection, const QString &deptCode,
                                                const QString &title)
{
    frmUserLogin &dialog = Default();
    dialog.DeptCode = deptCode;
    dialog.Title = title;
    dialog.CheckConnection = &connection;
    dialog.Show(platform::vbModal);
    // A form left loaded is unloaded here, so that the next Ask goes through Form_Load and its
    // resets again.
    if (dialog.IsLoaded()) dialog.Unload();
    // The default instance outlives this call, so it must not keep a pointer to the caller's
    // connection.
    dialog.CheckConnection = nullptr;
    if (!dialog.Valid) return std::nullopt;
    return dialog.Employee;
}

void frmUserLogin::Design()
{
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 4500, 2200);
    lblEmployeeCode->SetCaption(QStringLiteral("Employee Code"));
    lblEmployeeCode->Move(240, 300, 1400, 285);
    txtEmployeeCode->Move(1700, 260, 2400, 315);
    txtEmployeeCode->SetMaxLength(20);
    lblPassword->SetCaption(QStringLiteral("Password"));
    lblPassword->Move(240, 760, 1400, 285);
    txtPassword->Move(1700, 720, 2400, 315);
    txtPassword->SetPasswordChar(QStringLiteral("*"));
    txtPassword->SetMaxLength(50);
    cmdOK->SetCaption(QStringLiteral("&OK"));
    cmdOK->Move(1700, 1260, 1150, 375);
    cmdOK->SetDefault(true);
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdCancel->Move(2950, 1260, 1150, 375);
    cmdCancel->SetCancel(true);
    cmdCancel->Click = [this] { Unload(); };
    txtEmployeeCode->SetTabIndex(0);
    txtPassword->SetTabIndex(1);
    cmdOK->SetTabIndex(2);
    cmdCancel->SetTabIndex(3);
}

void frmUserLogin::Form_Load()
{
    SetCaption(Title.isEmpty() ? QStringLiteral("Log In") : Title);
    // The instance is reused: without these resets, cancelling after an earlier success would
    // answer with the previous employee.
    Valid = false;
    Employee = {};
    Failures = 0;
}

void frmUserLogin::cmdOK_Click()
{
    // The code is trimmed, so blanks alone count as empty; the password is passed on exactly as
    // typed.
    const QString code = txtEmployeeCode->Text().trimmed();
    if (code.isEmpty()) {
        platform::MsgBox(QStringLiteral("Please enter your employee code."), platform::vbInformation,
                         platform::kAppTitle);
        txtEmployeeCode->SetFocus();
        return;
    }
    // A letter the cipher cannot carry would reach the server as "?": such
    // a password is said so, never checked, and is no failed attempt.
    if (!platform::cipher::carries(txtPassword->Text())) {
        platform::MsgBox(platform::cipher::NotCarriedMessage(), platform::vbExclamation, platform::kAppTitle);
        txtPassword->SetFocus();
        return;
    }
    if (!CheckConnection) return;
    std::optional<EmployeeRecord> employee;
    try {
        employee = CheckLogin(*CheckConnection, code, txtPassword->Text(), DeptCode);
    } catch (const platform::DbError &e) {
        // A database error is not a wrong password: Failures stays as it is and the dialog remains
        // open with both entries kept.
        platform::MsgBox(QStringLiteral("Cannot check the log-in. ") + platform::DbErrorText(e) +
                             QStringLiteral(" Please contact IT Department."),
                         platform::vbCritical, platform::kAppTitle);
        return;
    }
    if (employee) {
        Valid = true;
        Employee = *employee;
        Unload();
        return;
    }
    // With MaxAttempts at 3, failures 1 and 2 clear only the password and keep the code for
    // another try; failure 3 closes with Valid still false.
    ++Failures;
    if (Failures >= MaxAttempts) {
        platform::MsgBox(QStringLiteral("Invalid employee code or password. Log-in failed three times."),
                         platform::vbCritical, platform::kAppTitle);
        Unload();
        return;
    }
    platform::MsgBox(QStringLiteral("Invalid employee code or password."), platform::vbExclamation,
                     platform::kAppTitle);
    txtPassword->SetText(QString());
    txtPassword->SetFocus();
}

} // namespace KESTRA_User
