#pragma once
// "NEW CHARGESLIP NUMBER": the clerk types the number of the charge slip in
// hand; a blank or used number is refused, any other is stored for the
// current section and becomes the program's ChargeSlipNumber. The window has
// no close box: it leaves by a save or by its picture button.
//
//   frmChargeSlip::Default().Show(platform::vbModal);
//   if (!common::Prog.ChargeSlipNumber.isEmpty()) ...

#include "platform/forms/forms.h"
#include "platform/forms/imagelist.h"

class frmChargeSlip : public platform::Form {
    RAD_FORM(frmChargeSlip)
public:
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label3); // "  NEW CHARGESLIP NUMBER"
    RAD_CONTROL(Label, Label1); // "CHARGESLIP"
    RAD_CONTROL(TextBox, txtNewCSlip);
    RAD_CONTROL(Label, Label4); // the hint's shadow
    RAD_CONTROL(Label, Label2); // the hint
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(Image, imgControl); // the close button
    RAD_CONTROL(ImageList, ImageList1);
    RAD_CONTROL(Image, Image1);
    RAD_CONTROL(Image, Image2);

    void cmdSave_Click();
    void cmdClose_Click();

protected:
    void Design() override;
    void Form_Load() override;

private:
    bool CheckChargeSlip(const QString &number);
    void refuse(const QString &message, int style, const QString &title);
    bool saved_ = false; // a successful save closes the window instead
};
