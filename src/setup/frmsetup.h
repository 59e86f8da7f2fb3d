#pragma once
// "Settings": the set-up window of the department. Its section part edits
// the set-up row of the section picked on its modality strip (mark-ups,
// assessment rates, file numbering and switches); its other part keeps the
// user's local options, the workstation's registration, the numbered
// settings and the main window's background picture. The main window's
// "Radiology Setup" (F12) and its start-up for a section without a set-up
// row open it:
//
//   frmSetup::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

#include <functional>
#include <map>

class frmSetup : public platform::Form {
    RAD_FORM(frmSetup)
public:
    // The modality strip.
    RAD_CONTROL(Frame, Frame15);
    RAD_CONTROL(Label, Label30);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment); // 1 to 12

    // The section tabs.
    RAD_CONTROL(TabControl, SSTab1);
    // General.
    RAD_CONTROL(CheckBox, chkBGImage);
    RAD_CONTROL(CheckBox, chkLoginID);
    RAD_CONTROL(CheckBox, chkColorScheme);
    RAD_CONTROL(Frame, fraAssessRate);
    RAD_CONTROL(OptionButton, rbtnCashRate);
    RAD_CONTROL(OptionButton, rbtnOPDRate);
    RAD_CONTROL(OptionButton, rbtnSocRate);
    RAD_CONTROL(Frame, fraCashBase);
    RAD_CONTROL_ARRAY(CheckBox, ChkCashBaseByPxType); // 0 to 2
    RAD_CONTROL(Frame, fraAgent);
    RAD_CONTROL(CheckBox, chkBonzi);
    RAD_CONTROL(CheckBox, chkMerlin);
    RAD_CONTROL(CheckBox, chkDictation);
    RAD_CONTROL(Frame, fraFileNo);
    RAD_CONTROL(OptionButton, optPerSection);
    RAD_CONTROL(OptionButton, optAll);
    RAD_CONTROL(Label, lblFileNo);
    RAD_CONTROL(TextBox, txtFileNo);
    RAD_CONTROL(Label, lblPrefix);
    RAD_CONTROL(TextBox, txtPrefix);
    RAD_CONTROL(Label, lblHMOFileNum);
    RAD_CONTROL(TextBox, txtHMOFileNum);
    RAD_CONTROL(Label, lblCashFileNum);
    RAD_CONTROL(TextBox, txtCashFileNum);
    RAD_CONTROL(Label, lblMerovinFileNum);
    RAD_CONTROL(TextBox, txtMerovinFileNum);
    RAD_CONTROL(Frame, fraCompany);
    RAD_CONTROL(OptionButton, rbtnCompanyEnabled);
    RAD_CONTROL(OptionButton, rbtnCompanyDisabled);
    RAD_CONTROL(OptionButton, rbtnRateH);
    RAD_CONTROL(OptionButton, rbtnSocialized);
    RAD_CONTROL(OptionButton, optHmoRates);
    RAD_CONTROL(Label, lblCompanyMarkup);
    RAD_CONTROL(TextBox, txtCompanyMarkup);
    RAD_CONTROL(CheckBox, chkUnifiedSection);
    RAD_CONTROL(CheckBox, chkByDepartment);
    RAD_CONTROL(Frame, fraByDepartment);
    RAD_CONTROL_ARRAY(OptionButton, optByDepartment); // 1 to 11
    // Markups.
    RAD_CONTROL(Frame, fraStat);
    RAD_CONTROL(TextBox, txtMarkupRate);
    RAD_CONTROL(TextBox, txtStatOperator);
    RAD_CONTROL(CheckBox, chkExStat);
    RAD_CONTROL(Frame, fraPortable);
    RAD_CONTROL(TextBox, txtMrkupRate);
    RAD_CONTROL(TextBox, txtOperator);
    RAD_CONTROL(CheckBox, chkExPortable);
    RAD_CONTROL(Frame, fraBeyond);
    RAD_CONTROL(TextBox, txtBRegHrsRate);
    RAD_CONTROL(TextBox, txtBRegHrsOperator);
    RAD_CONTROL(Label, lblRegFrom);
    RAD_CONTROL(DatePicker, dtRegFrom);
    RAD_CONTROL(Label, lblRegTo);
    RAD_CONTROL(DatePicker, dtRegTo);
    RAD_CONTROL(CheckBox, chkExBeyond);
    RAD_CONTROL(Frame, fraLimit);
    RAD_CONTROL(TextBox, txtMarkUpLimit);
    RAD_CONTROL(TextBox, txtMarkUpLimitOperator);
    RAD_CONTROL(Frame, fraHoliday);
    RAD_CONTROL(TextBox, txtHoliday);
    RAD_CONTROL(TextBox, txtHolidayOperator);
    RAD_CONTROL(CheckBox, chkExHoliday);
    RAD_CONTROL(Frame, fraER);
    RAD_CONTROL(TextBox, txtERPatient);
    RAD_CONTROL(TextBox, txtEROperator);
    RAD_CONTROL(CheckBox, chkExER);
    RAD_CONTROL_ARRAY(Label, lblRate); // "Rate" / "Operator" of each frame
    RAD_CONTROL_ARRAY(Label, lblOperator);
    RAD_CONTROL(Label, lblZeroRate);
    // Requests.
    RAD_CONTROL(Frame, fraRequests);
    RAD_CONTROL(CheckBox, chkReason);
    RAD_CONTROL(CheckBox, chkAddNurseRequests);
    RAD_CONTROL(CheckBox, chkCompanyRates);
    RAD_CONTROL(CheckBox, chkOPDRequestForm);
    RAD_CONTROL(CheckBox, chkCashRequestForm);
    RAD_CONTROL(CheckBox, chkIPDRequestForm);
    RAD_CONTROL(CheckBox, chkAutoPrintForms);
    RAD_CONTROL(CheckBox, chkFilm);
    RAD_CONTROL(CheckBox, chkFilmStockCard);
    RAD_CONTROL(CheckBox, chkOutsideDoctors);
    RAD_CONTROL(CheckBox, chkSupplyNoPrice);
    RAD_CONTROL(CheckBox, chkSuppliesZero);
    RAD_CONTROL(CheckBox, chkAllowZeroOnHand);
    RAD_CONTROL(CheckBox, chkWalkIn);
    RAD_CONTROL(CheckBox, chkClientForm);
    RAD_CONTROL(CheckBox, chkItemPF);
    RAD_CONTROL(CheckBox, chkItemReaderFee);
    RAD_CONTROL(CheckBox, chkCancelRequestBy);
    RAD_CONTROL(CheckBox, chkOPDRequesting);
    RAD_CONTROL(CheckBox, chkPrepaidRequests);
    RAD_CONTROL(CheckBox, ChkSeparateCSforRF);
    RAD_CONTROL(CheckBox, ChkSchedPerExam);
    RAD_CONTROL(Frame, fraMerovin);
    RAD_CONTROL(CheckBox, chkMerovinIn);
    RAD_CONTROL(CheckBox, chkMerovinOut);
    RAD_CONTROL(CheckBox, chkMerovinCash);
    RAD_CONTROL(Frame, fraERRate);
    RAD_CONTROL(CheckBox, chkERIn);
    RAD_CONTROL(CheckBox, chkEROut);
    RAD_CONTROL(CheckBox, chkERCash);
    RAD_CONTROL(Frame, fraCancel);
    RAD_CONTROL(OptionButton, optCancelStatusPending);
    RAD_CONTROL(OptionButton, optCancelStatusDraft);
    // Result.
    RAD_CONTROL(Frame, fraResults);
    RAD_CONTROL(CheckBox, chkResultsUpdateByRad);
    RAD_CONTROL(CheckBox, chkThumbPrint);
    RAD_CONTROL(CheckBox, chkPassword);
    RAD_CONTROL(CheckBox, chkResultDLL);
    RAD_CONTROL(CheckBox, chkNarrative);
    RAD_CONTROL(CheckBox, chkFormatted);
    RAD_CONTROL(CheckBox, chkSelectFormat);
    RAD_CONTROL(CheckBox, chkSignature);
    RAD_CONTROL(CheckBox, chkReasonEdit);
    RAD_CONTROL(CheckBox, chkEditSameUser);
    RAD_CONTROL(CheckBox, chkDraftBySameUser);
    RAD_CONTROL(Label, lblResultEdit);
    RAD_CONTROL(TextBox, txtResultEdit);
    // PACS Settings.
    RAD_CONTROL(CheckBox, chkEnablePACS);
    RAD_CONTROL(OptionButton, optKestra);
    RAD_CONTROL(OptionButton, optSiemens);
    RAD_CONTROL(CheckBox, chkAutoPacs);
    // Reports Enablities.
    RAD_CONTROL(Frame, fraReportClass);
    RAD_CONTROL(FlexGrid, grdReportClass);

    // The save controls and the section master.
    RAD_CONTROL(CommandButton, Command1); // "SAVE"
    RAD_CONTROL(Image, imgSave);
    RAD_CONTROL(Label, lblAutoSave);
    RAD_CONTROL(CommandButton, chkAddRevenue);
    RAD_CONTROL(CommandButton, Command2); // "CLOSE"

    // The local options, the workstation and the numbered settings.
    RAD_CONTROL(TabControl, SSTab2);
    RAD_CONTROL(Frame, fraEmail);
    RAD_CONTROL(Label, lblSender);
    RAD_CONTROL(TextBox, txtSender);
    RAD_CONTROL(Label, lblSubject);
    RAD_CONTROL(TextBox, txtDefaultSubject);
    RAD_CONTROL(Label, lblMessage);
    RAD_CONTROL(TextBox, txtDefaultMessage);
    RAD_CONTROL(CommandButton, cmdSMSEmailUpdate);
    RAD_CONTROL(CheckBox, chkRequestStatus);
    RAD_CONTROL(CheckBox, chkEditProcPrice);
    RAD_CONTROL(Frame, fraForResult);
    RAD_CONTROL(CheckBox, chkAllDateSearchRequest);
    RAD_CONTROL(CheckBox, chkExcludeTaggedSupply);
    RAD_CONTROL(Frame, fraPending);
    RAD_CONTROL(CheckBox, chkPendingRequest);
    RAD_CONTROL(Frame, fraResultForm);
    RAD_CONTROL(CommandButton, cmdDeleteResult);
    RAD_CONTROL(CheckBox, chkLineBreak);
    RAD_CONTROL(CheckBox, chkResultDirectPrint);
    RAD_CONTROL(Label, lblPrintCopies);
    RAD_CONTROL(TextBox, txtPrintCopies);
    RAD_CONTROL(Label, lblTotalLineBreaks);
    RAD_CONTROL(TextBox, txtTotalLineBreaks);
    RAD_CONTROL(CheckBox, chkAutoClose);
    RAD_CONTROL(Frame, fraMainForm);
    RAD_CONTROL(CheckBox, chkPatientList);
    RAD_CONTROL(CheckBox, chkServer);
    RAD_CONTROL(CheckBox, chkDisAbleNotice);
    RAD_CONTROL(CommandButton, cmdAddPicture);
    RAD_CONTROL(Label, lblIdleTime);
    RAD_CONTROL(TextBox, txtIdleTime);
    RAD_CONTROL(Frame, fraStation);
    RAD_CONTROL(CheckBox, chkResultEntry);
    RAD_CONTROL(CheckBox, chkCharging);
    RAD_CONTROL(CheckBox, chkPrevResults);
    RAD_CONTROL(CommandButton, cmdRegister);
    RAD_CONTROL(Frame, fraFeatures);
    RAD_CONTROL(FlexGrid, grdFeatures);
    RAD_CONTROL(Label, lblCaption);
    RAD_CONTROL(Label, lblSetValue);
    RAD_CONTROL(TextBox, txtSet);
    RAD_CONTROL(CommandButton, cmdSaveFeature);
    // The picture preview.
    RAD_CONTROL(PictureBox, pctPreview);
    RAD_CONTROL(Label, lblPreview);
    RAD_CONTROL(Image, imgPhoto);
    RAD_CONTROL(Image, Image1); // stores the picture
    RAD_CONTROL(Image, Image7); // hides the preview

    // Fills the window for the program's current section.
    void FillSetupWindow();
    // Saves the current section's set-up row from the boxes.
    void SaveSectionSetup();
    // Stores the previewed picture as the main window's background.
    void SavePhoto();

    void optDepartment_Click(int Index);
    void cmdAddPicture_Click();
    void cmdRegister_Click();
    void cmdSaveFeature_Click();
    void grdFeatures_Click();
    void cmdDeleteResult_Click();

protected:
    void Design() override;
    void Form_Load() override;

private:
    // Runs a write of this workstation's settings; a write the settings
    // file did not take is told (after `before`) and answers false.
    static bool keptLocally(const std::function<void()> &write, const QString &before = QString());
    bool undoingOption_ = false;
    void designSectionTabs();
    void designLocalOptions();
    void wireDependencies();
    void showSectionRow();
    void showLocalOptions();
    void loadFeatureGrid();
    // A check box of the window by its name ("ChkCashBaseByPxType(1)").
    platform::CheckBox *box(const char *name);
    std::map<QString, platform::CheckBox *> boxes_;
    // The picture file chosen last.
    QString picturePath_;
    // The numbered setting the user picked in the list ("" until one is):
    // the one whose name the window shows is the one Save writes, wherever
    // the list's own selection has moved since.
    QString pickedSetting_;
};
