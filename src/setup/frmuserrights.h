#pragma once
// The rights editors: an administrator finds an employee ("..." or Enter in
// the ID box), picks him in the users grid and ticks what he holds.
// frmUserRights ticks the numbered rights (1 to 51, by name) and the
// radiology sections he belongs to; frmVerifyRights, its reduced twin, the
// department sections whose results he may verify. Save stores the ticked
// keys with a change-log row, applies the logged-in user's own rights again
// and closes. F2, F3, F10 and F12 in the ID box close the editor for the
// set-up window, the fingerprint registration, the result-form formats or
// the program access settings. Both are opened modal and hand nothing back:
//
//   frmUserRights::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"
#include "setup/rights_editor.h"

#include <QString>

#include <functional>
#include <vector>

// The controls and handlers both editors share; each editor gives its kind.
class frmRightsEditor : public platform::Form {
public:
    RAD_CONTROL(Frame, Frame1); // "1. Search User"
    RAD_CONTROL(TextBox, txtEmployeeID);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(TextBox, txtEmployee);
    RAD_CONTROL(Frame, fmeUsers);
    RAD_CONTROL(FlexGrid, grdUsers);
    RAD_CONTROL(Frame, Frame2); // "2. Select User Rights"
    RAD_CONTROL(CheckBox, chkSelectAll);
    RAD_CONTROL(ListBox, lstRights);
    RAD_CONTROL(CommandButton, cmdSave);

    void SearchUsers();
    // The employee of the users grid's current row.
    void PickUser();
    void LoadSavedRights();
    void cmdSave_Click();

protected:
    explicit frmRightsEditor(const QString &name) : platform::Form(name) {}
    // What the editor lists, reads and saves.
    virtual const setup::RightsEditorKind &kind() const = 0;
    void Design() override;
    void Form_Load() override;
    // The check-box lists in the order of the kind's lists.
    virtual std::vector<platform::ListBox *> tickedLists() { return {lstRights.get()}; }
    // F2, F3, F10 and F12 of the ID box; true when the key was one of them.
    bool functionKey(int KeyCode);

private:
    void fillLists();
    bool picked_ = false; // an employee was picked in this opening
    void openInstead(const std::function<void()> &show);
};

class frmUserRights : public frmRightsEditor {
    RAD_FORM_DERIVED(frmUserRights, frmRightsEditor)
public:
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Frame, Frame3); // "3. Search Section"
    RAD_CONTROL(ListBox, lstSection);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(Label, Label1); // "Shortcut keys"
    RAD_CONTROL(Label, Label5); // the keys, while the ID box has the focus

protected:
    const setup::RightsEditorKind &kind() const override { return setup::UserRightsKind(); }
    void Design() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Unload(int &Cancel) override;
    std::vector<platform::ListBox *> tickedLists() override { return {lstRights.get(), lstSection.get()}; }
};

class frmVerifyRights : public frmRightsEditor {
    RAD_FORM_DERIVED(frmVerifyRights, frmRightsEditor)
public:
    RAD_CONTROL(CommandButton, Command2); // "Cancel"

protected:
    const setup::RightsEditorKind &kind() const override { return setup::VerifyRightsKind(); }
    void Design() override;
};
