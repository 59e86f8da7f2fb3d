#pragma once
// The form-format and film pick list ("Search List"): the caller writes the
// list kind (Criteria: "FILMS" lists the films of the section form, any
// other value the section's form formats) and its current code and
// description, shows the list modal and writes FormatID and FormatName back
// into its boxes: the picked pair, or what it wrote when nothing was picked.
//
//   auto &list = frmSearchFormFormats::Default();
//   list.Criteria = "FORMATS"; list.FormatID = code; list.FormatName = name;
//   list.Show(platform::vbModal);
//   code = list.FormatID; name = list.FormatName;

#include "lookups/picklist.h"

#include <QString>

class frmSearchFormFormats : public lookups::PickList {
    RAD_PICK_LIST(frmSearchFormFormats)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, lblTitle);
    RAD_CONTROL(TextBox, txtSearchStr);
    RAD_CONTROL(Frame, fraDispWinFrame);
    RAD_CONTROL(FlexGrid, grdDispWindow);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdCancel);

    // Kept by the window across showings.
    QString Criteria;
    QString FormatID;
    QString FormatName;

protected:
    void Design() override;
    void Form_Load() override;
};
