#pragma once
// The consignment items windows: an item code, a description or supplier,
// "ADD ITEM", and the whole list below. One window, two lists: the general
// list ("Inventory Add Consignment to Report" of the main window) and the
// cath-lab list ("Add Consignment (CathLab)", and the report viewer's "Add
// Consignment"):
//
//   frmCathLabCon::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

namespace setup {
struct ConsignList;
}

class frmConsignBase : public platform::Form {
public:
    RAD_CONTROL(Label, lblCode);
    RAD_CONTROL(TextBox, Text1);
    RAD_CONTROL(Label, lblSecond);
    RAD_CONTROL(TextBox, Text2);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(Label, lblList);
    RAD_CONTROL(FlexGrid, grdDetails);

    void cmdSave_Click();
    void LoadList();

protected:
    explicit frmConsignBase(const QString &name) : platform::Form(name) {}
    // What the window's list is.
    virtual const setup::ConsignList &List() const = 0;
    void Design() override;
    void Form_Load() override;
};

// The general consignment list.
class frmInvConsign : public frmConsignBase {
    RAD_FORM_DERIVED(frmInvConsign, frmConsignBase)
protected:
    const setup::ConsignList &List() const override;
};

// The cath-lab consignment list.
class frmCathLabCon : public frmConsignBase {
    RAD_FORM_DERIVED(frmCathLabCon, frmConsignBase)
protected:
    const setup::ConsignList &List() const override;
};
