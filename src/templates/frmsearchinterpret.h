#pragma once
// "Coded Interpretation": the current section's coded templates, narrowed by
// a search text, an exam, a radiologist and a gender, with the highlighted
// template's text previewed. When its indicator says so ("frmRetrieve"),
// Select appends the chosen template's text to the open result-entry window.

#include "lookups/picklist.h"

#include <QString>

class frmSearchInterpret : public lookups::PickList {
    RAD_PICK_LIST(frmSearchInterpret)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Image, imgTitle);
    RAD_CONTROL(Label, lblHospital);
    RAD_CONTROL(Label, lblSTitle);
    RAD_CONTROL(Label, lblTitle);
    RAD_CONTROL(TextBox, txtSearchStr);
    RAD_CONTROL(CheckBox, chkViewAll);
    RAD_CONTROL(CheckBox, chkAutoSearch);
    RAD_CONTROL(Label, Label9);
    RAD_CONTROL(TextBox, txtRadioID);
    RAD_CONTROL(TextBox, txtRadio);
    RAD_CONTROL(CommandButton, cmdRadio);
    RAD_CONTROL(Label, lblExamID);
    RAD_CONTROL(Label, lblGender);
    RAD_CONTROL(Label, lblIndicator);
    RAD_CONTROL(Frame, fraDispWinFrame);
    RAD_CONTROL(FlexGrid, grdDispWindow);
    RAD_CONTROL(Label, lblTotalCap);
    RAD_CONTROL(Label, lblTotal);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(Label, lblPrevInter);
    RAD_CONTROL(Label, lblHelpTip);
    RAD_CONTROL(Image, imgHelpTip);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdCancel);

    // The pick-list properties. Query and Criteria read back empty, and
    // nothing sets ResultCode or Valid to a pick.
    QString SearchCaption;
    void SetQuery(const QString &query) { query_ = query; }
    QString Query() const { return {}; }
    void SetCriteria(const QString &criteria) { criteria_ = criteria; }
    QString Criteria() const { return {}; }
    QString ResultCode() const { return {}; }
    bool Valid() const { return valid_; }

    void SearchInterpretations();
    void ShowInterpretationPreview();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void closing() override { valid_ = false; }

private:
    void cmdRadio_Click();
    QString query_, criteria_;
    bool valid_ = false;
    bool autoSearch_ = false;
    bool typed_ = false;
};
