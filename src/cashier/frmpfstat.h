#pragma once
// "Professional Fees": the professional-fee census of a period in the
// current section, and for the visit of a chosen census row its doctors'
// fees charged and paid. The same window records, corrects and deletes a
// doctor's fee paid by official receipt (the "PF Fees" frame). The main
// window's "Professional Fee Status" opens it after an identity check:
//
//   frmPFStat::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

namespace cashier {
struct FeeColumn;
}

class frmPFStat : public platform::Form {
    RAD_FORM(frmPFStat)
public:
    static constexpr double CollapsedHeight = 4695;
    static constexpr double ExpandedHeight = 9195;

    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(Label, lblStart);
    RAD_CONTROL(DatePicker, dtStart);
    RAD_CONTROL(Label, lblEnd);
    RAD_CONTROL(DatePicker, dtEnd);
    RAD_CONTROL(Label, lblCriteria);
    RAD_CONTROL(TextBox, txtCriteria);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(CommandButton, cmdRefresh);
    RAD_CONTROL(CommandButton, cmdInsertOR);
    RAD_CONTROL(CommandButton, cmdShowDetails);
    RAD_CONTROL(ListView, lvwRequest);
    RAD_CONTROL(Frame, fraCharges);
    RAD_CONTROL(ListView, lvwProfCharge);
    RAD_CONTROL(Frame, fraPayments);
    RAD_CONTROL(ListView, lvwProfPayment);

    // The "PF Fees" frame.
    RAD_CONTROL(Frame, fraManualBill);
    RAD_CONTROL(Label, lblPFFees);
    RAD_CONTROL(Label, lblName);
    RAD_CONTROL(TextBox, txtName);
    RAD_CONTROL(Label, lblIDNum);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(Label, lblDoctorCaption);
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(Label, lblDoctor);
    RAD_CONTROL(TextBox, txtDoctorName);
    RAD_CONTROL(Label, lblEncoder);
    RAD_CONTROL(TextBox, txtEncoder);
    RAD_CONTROL(Label, lblAmount);
    RAD_CONTROL(TextBox, txtAmount);
    RAD_CONTROL(Label, lblORNum);
    RAD_CONTROL(TextBox, txtORNum);
    RAD_CONTROL(Label, lblSettled);
    RAD_CONTROL(DatePicker, dtTransDate);
    RAD_CONTROL(Label, lblUpdatePF);
    RAD_CONTROL(Label, Label2);
    // The payment options.
    RAD_CONTROL(Frame, fraOROptions);
    RAD_CONTROL(Label, lblUpd);
    RAD_CONTROL(Label, lblDel);
    RAD_CONTROL(Label, lblEx);

    void Load_fraManualBill();
    void SearchList();
    void SearchPFCharges();
    void SearchPFPayments();
    QString IdNum() const { return {}; }
    bool Valid() const { return false; }
    void Clear_fraManualBill();
    void Load_PaymentInfo();
    // False when the server refused the entry (the refusal shown).
    bool SaveManualBill();

    void cmdSearch_Click();
    void cmdRefresh_Click();
    void cmdShowDetails_Click();
    void cmdInsertOR_Click();
    void lvwProfPayment_DblClick();
    void lblUpd_Click();
    void lblDel_Click();
    void lblEx_Click();
    void lblDoctor_Click();
    void lblUpdatePF_Click();
    void Label2_Click();

    // The manual entry's window-level texts: they live as long as the
    // window object, across closings.
    QString SelectedTransDate, PaymentSequence, InsertNewFlag, DeleteFlag;

protected:
    void Design() override;
    void Form_Load() override;

private:
    // The frame holds a payment chosen for Update (not a census row's new
    // payment).
    bool paymentChosen_ = false;
    // The save under way follows the duplicate question, asked by its
    // look-up or because the receipt was recorded elsewhere meanwhile.
    bool duplicateAsked_ = false;
    // The duplicate question; InsertNewFlag takes its answer.
    void askInsertNew();
    // Tells the cashier, closes the frame and shows the payments as they stand.
    void paymentDeletedElsewhere();
    void designManualBill();
    void showDetailFrames(bool on);
    void txtCriteria_KeyDown(int &KeyCode);
    bool ValidateDoctor(const QString &code);
    // The visit of the census row chosen (column 1), "" with none chosen.
    QString chosenVisit();
    void searchVisitList(platform::ListView &list, bool payments);
};
