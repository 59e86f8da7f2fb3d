#pragma once
// The cash patient window: finds the patient of a cash-list line as a
// walk-in patient (its own list), a registered out-patient or an admitted
// patient (the radiology search's pick lists), and opens the out-patient
// request window as a cash request for that patient with the exams the
// receipt paid for. A new walk-in patient can be registered from here.

#include "lookups/clsloadexam.h"
#include "platform/forms/forms.h"

#include <QString>

#include <memory>

namespace requests {
struct CashRow;
}

class frmCashPatient : public platform::Form {
    RAD_FORM(frmCashPatient)
public:
    ~frmCashPatient() override;

    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, lblSearchBy);
    RAD_CONTROL(ComboBox, cboSearchBy);
    RAD_CONTROL(TextBox, txtName);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(Label, lblPatientName);
    RAD_CONTROL(FlexGrid, grdOutPatient);
    RAD_CONTROL(CommandButton, cmdAddNew);
    RAD_CONTROL(CommandButton, cmdDisplay);
    RAD_CONTROL(CommandButton, cmdClose);
    // The receipt of the cash-list line; never seen by the user.
    RAD_CONTROL(TextBox, txtAssessNum);

    // The patient's name of the cash-list line, set before the window loads:
    // shown, and its surname searched.
    void SetPatientName(const QString &name) { patientName_ = name; }

    // The walk-in list's columns.
    static constexpr int colHospNum = 1, colIdNum = 2, colLastName = 3, colFirstName = 4, colMiddleName = 5,
                         colHouse = 6, colBarangay = 7, colTown = 8, colBirthDate = 9, colAge = 10,
                         colCivilStatus = 11, colSex = 12;

    void cmdSearch_Click();
    void cmdAddNew_Click();
    void cmdDisplay_Click();
    void cmdClose_Click();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void cboSearchBy_Click();
    void SearchWalkIn();
    // The search component's picked visit or admission as a cash request.
    void FillOutPatientCashRequest();
    void FillInPatientCashRequest();
    // Opens the request window for the row; false when the receipt lists no
    // exam of a walk-in.
    bool HandOver(requests::CashRow &row);
    clsLoadExam &ExamLoader();

    QString patientName_;
    std::unique_ptr<clsLoadExam> examLoader_;
};
