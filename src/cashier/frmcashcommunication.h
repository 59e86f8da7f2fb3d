#pragma once
// The paid-assessment list: the paid cash-assessment lines of the current
// section whose patient or receipt starts with the search text. Process (or
// a double-click) hands the lines of the current line's receipt to the cash
// assessment window and shows it with the patient's name.

#include "lookups/picklist.h"

#include <QString>

class frmCashCommunication : public lookups::PickList {
    RAD_PICK_LIST(frmCashCommunication)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraSearch); // "Search Patient"
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdSearch);
    RAD_CONTROL(Frame, fraListing); // "Listing"
    RAD_CONTROL(FlexGrid, grdListing);
    RAD_CONTROL(CommandButton, cmdProcess);
    RAD_CONTROL(CommandButton, cmdClose);

    static constexpr int colPatientName = 2, colORNumber = 3, colItemID = 4;

    // The receipt of the line processed last.
    const QString &OrNumber() const { return orNumber_; }

    // The section's paid lines for the text.
    void LoadPaidAssessments() { RunList(); }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;
    void listed(bool found) override;
    void closing() override;

private:
    void InitListingGrid();
    QString orNumber_;
    // The grid holds the lines of a search.
    bool listedRows_ = false;
};
