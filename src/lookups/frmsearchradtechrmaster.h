#pragma once
// The radiologist pick list behind the requests master file's doctor
// filter: lists radiologists by name as the user types and writes the pick
// (name, then code) straight into the master file's doctor boxes.

#include "lookups/picklist.h"

#include <QString>

#include <functional>

class frmSearchRadTechRMaster : public lookups::PickList {
    RAD_PICK_LIST(frmSearchRadTechRMaster)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(Frame, fraList);
    RAD_CONTROL(FlexGrid, grdSelect);
    RAD_CONTROL(Label, lblTotal);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    // Where a pick goes: the opener's writer of the radiologist's name and
    // code. Set before SetSearchText.
    std::function<void(const QString &name, const QString &code)> Receiver;

    // Stores the text and puts it into the search box, which loads the
    // window, and loading searches with it.
    void SetSearchText(const QString &text);
    const QString &SearchText() const { return searchText_; }
    void ListRadiologists() { RunList(); }

protected:
    void Design() override;
    void Form_Load() override;

private:
    QString searchText_;
};
