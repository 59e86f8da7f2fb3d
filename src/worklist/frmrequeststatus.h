#pragma once
// The request status board: the current section's requests of a period
// whose patient's last name starts with the typed text, one row per exam in
// its status colour. From a row the user records when the exam started and
// ended, the imaging or cancel reason of a request without a result and, at
// the site that keeps them, case numbers, and prints request forms and
// charge slips. Shown modal by the main window's "Request Status".
//
//   frmRequestStatus::Default().Show(platform::vbModal);

#include "platform/forms/forms.h"

#include <QString>

class frmRequestStatus : public platform::Form {
    RAD_FORM(frmRequestStatus)
public:
    // --- Search area ----------------------------------------------------------
    RAD_CONTROL(Frame, fraBGSearchFields);
    RAD_CONTROL(Frame, fraSearchFields);
    platform::CtlArray<platform::OptionButton> optDepartment{this, "optDepartment"};
    RAD_CONTROL(Label, lblTitle);
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(CommandButton, Command1);
    RAD_CONTROL(Frame, Frame3);
    RAD_CONTROL(Label, lblDateRange);
    RAD_CONTROL(DatePicker, dtStartDate);
    RAD_CONTROL(Label, lblTo);
    RAD_CONTROL(DatePicker, DTEndDate);
    RAD_CONTROL(Label, lblSearchPatient);
    RAD_CONTROL(Shape, Shape6);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdYesterday);
    RAD_CONTROL(CommandButton, CmdToday);
    RAD_CONTROL(CheckBox, chkAllDates);

    RAD_CONTROL(FlexGrid, grdRequest);

    // --- Patient strip ----------------------------------------------------------
    RAD_CONTROL(Frame, frmICD);
    RAD_CONTROL(Label, lblPatientName);
    RAD_CONTROL(Label, lblAdmNo);
    RAD_CONTROL(Label, lblHospnum);
    RAD_CONTROL(Label, lblRoom);
    RAD_CONTROL(TextBox, txtBdate);
    RAD_CONTROL(Label, lblAge);
    RAD_CONTROL(Label, lblGender);
    RAD_CONTROL(Label, lblProcedure);
    RAD_CONTROL(Label, lblRequestNum);
    RAD_CONTROL(Label, lblRefnum);
    RAD_CONTROL(Label, lblDoctor);

    // --- Bottom: commands and legend ---------------------------------------------
    RAD_CONTROL(Frame, fraBottom);
    RAD_CONTROL(CommandButton, cmdEditWOResult);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, CmdTime);
    platform::CtlArray<platform::Shape> shpLegend{this, "shpLegend"};
    platform::CtlArray<platform::Label> lblLegend{this, "lblLegend"};

    // --- Time of procedure ----------------------------------------------------------
    RAD_CONTROL(Frame, frmDatetime);
    RAD_CONTROL(TextBox, txtPname);
    RAD_CONTROL(TextBox, txtIdNum);
    RAD_CONTROL(TextBox, txtRef);
    RAD_CONTROL(TextBox, txtProc);
    RAD_CONTROL(Label, lblStatus);
    RAD_CONTROL(TextBox, txtStatus);
    RAD_CONTROL(DatePicker, dtBeginDate);
    RAD_CONTROL(DatePicker, dtBeginTime);
    RAD_CONTROL(DatePicker, dtReportDate);
    RAD_CONTROL(DatePicker, dtReportTime);
    RAD_CONTROL(CommandButton, cmdStart);
    RAD_CONTROL(CommandButton, cmdEnd);
    RAD_CONTROL(CommandButton, cmdOk);
    RAD_CONTROL(CommandButton, cmdCancel);

    // --- Examinations without result ------------------------------------------------
    RAD_CONTROL(Frame, fraNoResult);
    RAD_CONTROL(TextBox, txtPatientName);
    RAD_CONTROL(TextBox, txtAdmNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(TextBox, txtProcedure);
    RAD_CONTROL(TextBox, txtRoom);
    RAD_CONTROL(TextBox, txtRefNum);
    RAD_CONTROL(TextBox, txtImaginReason);
    RAD_CONTROL(Label, lblcancelreason);
    RAD_CONTROL(TextBox, txtCancelReason);
    RAD_CONTROL(Label, lblUpdateWoResult);
    RAD_CONTROL(Label, lblCancelNoResult);

    // --- Case numbers ------------------------------------------------------------------
    RAD_CONTROL(Frame, frmPInfo);
    RAD_CONTROL(TextBox, txtPatName);
    RAD_CONTROL(TextBox, txtIdNumB);
    RAD_CONTROL(TextBox, txtRefNumB);
    RAD_CONTROL(TextBox, txtRefNumberB);
    RAD_CONTROL(TextBox, txtCaseNum);
    RAD_CONTROL(TextBox, txtPeriod);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdExit);

    // --- Popup menu ----------------------------------------------------------------------
    RAD_CONTROL(Menu, mnuFile);
    RAD_CONTROL(Menu, mnuSplitChargeslipPrinting);
    RAD_CONTROL(Menu, mnuItemsChargeslipPrinting);
    RAD_CONTROL(Menu, mnuRFChargeslipPrinting);
    RAD_CONTROL(Menu, mnuRequestFormPrinting);
    RAD_CONTROL(Menu, mnuChargeslipPrinting);
    RAD_CONTROL(Menu, mnuDateandTime);
    RAD_CONTROL(Menu, MnuEditWOResult);

    // The captions beside the strip's and the panels' boxes.
    platform::CtlArray<platform::Label> lblCaption{this, "lblCaption"};

    // Window-level values (kept while the program runs).
    QString SelectedRequestNum; // the request whose exam times are saved
    QString SelectedRefNum;     // the slip being printed
    QString ClickedRefNum, ClickedItemID;
    QString ReadersFeeHospNum; // the row whose reader's-fee slip printed last

    // Grid columns by the search's order.
    enum Column {
        colHospNum = 1,
        colIdNum = 2,
        colPatientName = 3,
        colItemCode = 4,
        colDescription = 5,
        colTransDate = 6,
        colStatus = 7,
        colRoom = 8,
        colDoctor = 9,
        colBirthdate = 10,
        colAge = 11,
        colSex = 12,
        colRefNum = 13,
        colRequestNum = 14,
        colRevenueID = 15,
        colAccessNum = 16,
    };

    void Search_criteria();
    void optDepartment_Click(int Index);
    void cmdPrint_Click();
    void mnuDateandTime_Click();
    void PrintChargeSlipExams();
    void PrintChargeSlipItems();
    void PrintChargeSlipRF();
    void PrintRequestFormZORP(const QString &RefNum, const QString &ItemID);
    void LoadCancelReason(const QString &Status);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int &Cancel) override;

private:
    void designSearchArea();
    void designStrip();
    void designBottom();
    void designTimePanel();
    void designNoResultPanel();
    void designCaseNumberPanel();
    void designMenu();
    void caption(QWidget *container, const char *text, double left, double top, double width);
    int captions_ = 0;
    void wireEvents();

    void prepareEmptyGrid();
    void setColumnWidths();
    void colourRows();
    void setBothDates(const QDateTime &date);
    void chkAllDates_Click();
    QString cell(int row, int col) const;
    int currentRow() const;
    int selectedRow() const;

    // Row actions.
    void clearStrip();
    void fillStrip(int row, bool withSlip);
    void grdRequest_Click();
    void grdRequest_KeyUp();
    void grdRequest_MouseDown(int Button);
    void grdRequest_MouseUp();
    void grdRequest_DblClick();
    void cmdEditWOResult_Click();
    void placeOverGrid(platform::Frame &panel);

    // Time of procedure.
    void SaveProcedureExam(int flag);
    void cmdStartEnd_Click(int flag);
    void cmdOk_Click();

    // Examinations without result.
    void lblCancelNoResult_Click();
    void lblUpdateWoResult_Click();
    void clearNoResultPanel();

    // Case numbers.
    void openCaseNumber();
    void cmdSave_Click();

    // Printing.
    void printChargeSlip(int which);
    void switchToRowSection(int row);

    bool searching_ = false;
    // The request the examinations-without-result panel was opened for.
    QString noResultRef_, noResultItem_, noResultStatus_;
};
