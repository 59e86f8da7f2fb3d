#pragma once
// "Calcium Scoring": a coronary calcium score sheet for one request. It shows
// the request's patient and request header; the score table is for the
// reader to fill in and is not saved. Set RequestNum, then show.

#include "platform/forms/commoncontrols.h"
#include "platform/forms/forms.h"

#include <QString>

#include <optional>

namespace results {
// The civil-status option a stored status selects: empty or blank counts as
// Single (1); a value outside 0 to 5 selects none.
std::optional<int> CalciumCivilOption(const QString &civilStatus);
// The sex option: "M" Male (0), "F" Female (1), anything else none.
std::optional<int> CalciumSexOption(const QString &sex);
} // namespace results

class frmCalciumScoring : public platform::Form {
    RAD_FORM(frmCalciumScoring)
public:
    RAD_CONTROL(Frame, fraName);
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(TextBox, txtMname);
    RAD_CONTROL(Frame, fraHospital);
    RAD_CONTROL(TextBox, txtHospNo);
    RAD_CONTROL(TextBox, txtRoomNo);
    RAD_CONTROL(TextBox, txtTransNo);
    RAD_CONTROL(TextBox, txtAdmNo);
    RAD_CONTROL(TextBox, txtTransDate);
    RAD_CONTROL(TextBox, txtControlNum);
    RAD_CONTROL(TextBox, txtAdmDate);
    RAD_CONTROL(TextBox, txtBirth);
    RAD_CONTROL(TextBox, txtAge);
    RAD_CONTROL(Frame, fraSex);
    RAD_CONTROL_ARRAY(OptionButton, optSex);
    RAD_CONTROL(Frame, fraCivil);
    RAD_CONTROL_ARRAY(OptionButton, optCivil);
    RAD_CONTROL(Frame, fraFile);
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(CommandButton, cmdDoctor);
    RAD_CONTROL(TextBox, txtTest);
    RAD_CONTROL(TabControl, tabResult);
    RAD_CONTROL_ARRAY(TextBox, txtResult);
    RAD_CONTROL_ARRAY(Label, Label10);
    RAD_CONTROL_ARRAY(Label, lblField);

    QString RequestNum;

protected:
    void Design() override;
    void Form_Load() override;
};
