#pragma once
// The doctor fee report launcher: a period and a doctor code typed as it
// stands; Ok produces the doctor's professional-fee report.

#include "reports/launcher_window.h"

namespace reports {

class frmDateRangeWithID : public ReportLauncher {
    RAD_FORM_DERIVED(frmDateRangeWithID, ReportLauncher)
public:
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtDoctorID);

    const LauncherLayout &Layout() const override;
    QVariant Input(Tok tok) override;

protected:
    void Design() override;
};

} // namespace reports
