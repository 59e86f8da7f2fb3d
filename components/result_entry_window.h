#pragma once
// The alternative result-entry component's window (Fasken::clsResultEntry::
// ShowResultEntry): the request it was given, with its patient and exam, and
// the formatted result the component keeps for it.

#include "platform/forms/forms.h"

#include <QString>

#include <functional>

namespace Fasken {

class frmFormattedResult : public platform::Form {
    RAD_FORM(frmFormattedResult)
public:
    RAD_CONTROL(Label, lblHospital);
    RAD_CONTROL(Label, lblRequest);
    RAD_CONTROL(Label, lblPatient);
    RAD_CONTROL(Label, lblExam);
    RAD_CONTROL(TextBox, txtResult);
    RAD_CONTROL(CommandButton, cmdClose);

    QString RequestNum, RevenueID, Gtype, HospitalName, DefaultRadio;
    std::function<void()> Closed;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;
};

} // namespace Fasken
