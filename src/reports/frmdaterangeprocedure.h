#pragma once
// The procedure report launcher of the radiation-oncology section: a period
// and a procedure group; Ok produces the in-patient, out-patient or
// statistical procedure report its code names.

#include "reports/launcher_window.h"

namespace reports {

class frmDateRangeProcedure : public ReportLauncher {
    RAD_FORM_DERIVED(frmDateRangeProcedure, ReportLauncher)
public:
    RAD_CONTROL(ComboBox, cmbSearch);

    const LauncherLayout &Layout() const override;
    QVariant Input(Tok tok) override;

protected:
    void Design() override;
    void Form_Load() override;
};

} // namespace reports
