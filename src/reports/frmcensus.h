#pragma once
// "Inpatient Census": the hospital's current in-patient census, every
// patient by name or grouped by nursing station, prepared by the server for
// its day and shown in a report viewer window (census_report.h).

#include "platform/forms/forms.h"

namespace reports {

class frmCensus : public platform::Form {
    RAD_FORM(frmCensus)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL_ARRAY(OptionButton, optCensus);
    RAD_CONTROL(CommandButton, cmdView);
    RAD_CONTROL(CommandButton, cmdClose);

    void ShowCensusReport();

protected:
    void Design() override;
    void Form_Load() override;
};

} // namespace reports
