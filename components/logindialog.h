#pragma once
// The log-in dialog of the current-user and administrator log-in components:
// employee code and password, OK and Cancel (Esc). A wrong password is told
// and the dialog stays for another try; the third failure closes it.

#include "components/currentuser.h"
#include "platform/forms/forms.h"

namespace KESTRA_User {

class frmUserLogin : public platform::Form {
    RAD_FORM(frmUserLogin)
public:
    RAD_CONTROL(Label, lblEmployeeCode);
    RAD_CONTROL(TextBox, txtEmployeeCode);
    RAD_CONTROL(Label, lblPassword);
    RAD_CONTROL(TextBox, txtPassword);
    RAD_CONTROL(CommandButton, cmdOK);
    RAD_CONTROL(CommandButton, cmdCancel);

    static constexpr int MaxAttempts = 3;

    // Set before showing.
    QString DeptCode;
    QString Title;
    platform::Connection *CheckConnection = nullptr;

    // Read after it closed.
    bool Valid = false;
    EmployeeRecord Employee;
    int Failures = 0;

    // Shows the dialog modal on `connection` and answers the accepted employee.
    static std::optional<EmployeeRecord> Ask(platform::Connection &connection, const QString &deptCode,
                                             const QString &title);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void cmdOK_Click();
};

} // namespace KESTRA_User
