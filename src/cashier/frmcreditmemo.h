#pragma once
// The credit memo: the clerk types an official receipt's number; the
// cancelled exams paid under it are listed with their patient; "Issue
// &Credit Memo" credits every listed exam under one memo number, prints the
// refund form and closes; "Reprint" prints the form again for a receipt
// that has memo rows. Opened modal by the main window's "Credit Memo".
//
//   frmCreditMemo::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

class frmCreditMemo : public platform::Form {
    RAD_FORM(frmCreditMemo)
public:
    RAD_CONTROL(Label, lblBanner);
    RAD_CONTROL(Frame, fraHospital);
    RAD_CONTROL(Label, lblCSlip);
    RAD_CONTROL(TextBox, txtCSlip);
    RAD_CONTROL(Label, lblHospNo);
    RAD_CONTROL(TextBox, txtHospNo);
    RAD_CONTROL(Label, lblAdmNo);
    RAD_CONTROL(TextBox, txtAdmNo);
    RAD_CONTROL(Frame, fraName);
    RAD_CONTROL(Label, lblSname);
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(Label, lblFname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(Label, lblMname);
    RAD_CONTROL(TextBox, txtMname);
    RAD_CONTROL(Frame, fraRequests);
    RAD_CONTROL(FlexGrid, grdExams);
    RAD_CONTROL(Label, lblHint);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdReprint);
    RAD_CONTROL(CommandButton, cmdClose);

    // The list's columns as the receipt's cancelled exams give them.
    enum Column {
        colMark = 0,
        colSlip = 1,
        colQuantity = 7,
        colItem = 8,
        colAmount = 9,
        colDescription = 10,
        colRevenue = 13
    };

    // Kept by the window (the receipt look-up fills the first two).
    QString IdNum;
    QString HospNum;
    QString RefNum;
    QString RoomID;
    QString TransDate;

    void LoadCancelledRequests();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void txtCSlip_KeyPress(int &KeyAscii);
    void grdExams_DblClick();
    void cmdSave_Click();
    void cmdReprint_Click();
    void cmdClose_Click();
    // "Last, First Middle" of the name boxes, trimmed.
    QString patientName();
    void printReport(const QString &memoNumber, const QString &orNumber);
    int dataRows();

    QString orNumber_;     // the receipt being worked
    QString adviseNumber_; // the receipt's advice, for a reprint
};
