#pragma once
// "Film Inventory ": a request's film record: films used and spoiled per
// film code, the cause of spoilage, where the films are, the technologist
// and when the exam was done. It loads the record when it opens and writes
// it on Save; the caller sets RequestNum and reads the values after a save.

#include "masters/film_record.h"

#include "platform/forms/forms.h"

#include <array>

class frmFilmInventory : public platform::Form {
    RAD_FORM(frmFilmInventory)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraPatient);
    RAD_CONTROL(Label, lblLastName);
    RAD_CONTROL(Label, lblFirstName);
    RAD_CONTROL(Label, lblMiddleName);
    RAD_CONTROL(Frame, fraFile);
    RAD_CONTROL(Label, lblRequest);
    RAD_CONTROL(Label, lblHospital);
    RAD_CONTROL(Label, lblAdmission);
    RAD_CONTROL(Label, lblExamID);
    RAD_CONTROL(Label, lblExam);
    RAD_CONTROL(Label, lblFileNum);
    RAD_CONTROL(Label, lblChargeSlip);
    RAD_CONTROL(Frame, fraFilms);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(Frame, fraCause);
    RAD_CONTROL(TextBox, txtRemarks);
    RAD_CONTROL(Frame, fraLocation);
    RAD_CONTROL_ARRAY(OptionButton, optLocation);
    RAD_CONTROL(Frame, fraRadTech);
    RAD_CONTROL(TextBox, txtRadCode);
    RAD_CONTROL(Label, lblRadTech);
    RAD_CONTROL(Frame, fraDateDone);
    RAD_CONTROL(DatePicker, dtDateDone);
    RAD_CONTROL(DatePicker, dtTimeDone);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    QString RequestNum;
    std::array<int, 8> Film{};
    std::array<int, 8> WasteFilm{};
    bool Valid = false;
    QString Remarks, Location, RadTech, XrayDateTime, Code;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void loadRequest();
    void cmdSave_Click();
    void cmdClose_Click();
    bool requestFound_ = false;
    bool hasCounts_ = false;
};

namespace masters {
// Opens the film inventory for a request (the callers' film adjustment).
void ShowFilmInventory(const QString &requestNum);
} // namespace masters
