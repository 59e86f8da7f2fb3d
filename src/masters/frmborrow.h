#pragma once
// "Borrowed Films": the films of one exam request (or, with "Borrow by
// Folder", the marked exams of the patient's film folder in the section)
// lent to a borrower, and later brought back. The opener sets RequestNum and
// shows it modal; it opens in return mode when the request's films are out
// on loan, in borrow mode otherwise, and closes itself after a save.

#include "masters/loan_rules.h"
#include "platform/forms/forms.h"

#include <QDateTime>
#include <QString>

class frmBorrow : public platform::Form {
    RAD_FORM(frmBorrow)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    // The patient.
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(Label, lblFileNum);
    RAD_CONTROL(TextBox, txtFileNum);
    RAD_CONTROL(TextBox, txtName);
    RAD_CONTROL(TextBox, txtAge);
    RAD_CONTROL(TextBox, txtSex);
    RAD_CONTROL(TextBox, txtBirthDate);
    // The captions of the patient's boxes and of the loan's dates and
    // returner.
    platform::CtlArray<platform::Label> lblCaption{this, "lblCaption"};
    // The request.
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtExam);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(TextBox, txtRequestDate);
    RAD_CONTROL(TextBox, txtRequestTime);
    RAD_CONTROL(Label, Label4);
    RAD_CONTROL(TextBox, txtRequestNum);
    // The loan.
    RAD_CONTROL(Frame, fraBorrow);
    RAD_CONTROL(TextBox, txtBorrowerCode);
    RAD_CONTROL(CommandButton, cmdSearchA);
    RAD_CONTROL(Label, Label5);
    RAD_CONTROL(TextBox, txtBorrowedBy);
    RAD_CONTROL(Label, Label7);
    RAD_CONTROL(TextBox, txtLocation);
    RAD_CONTROL(TextBox, txtBorrowedDate);
    RAD_CONTROL(TextBox, txtBorrowedTime);
    // The return.
    RAD_CONTROL(Frame, fraReturn);
    RAD_CONTROL(TextBox, txtReturnedByCode);
    RAD_CONTROL(CommandButton, cmdSearchB);
    RAD_CONTROL(TextBox, txtReturnedBy);
    RAD_CONTROL(TextBox, txtReturnDate);
    RAD_CONTROL(TextBox, txtReturnTime);
    // The folder's exams.
    RAD_CONTROL(Frame, Frame3);
    RAD_CONTROL(CheckBox, chkAll);
    RAD_CONTROL(FlexGrid, grdExams);
    RAD_CONTROL(StatusBar, sbar);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    void SetRequestNum(const QString &requestNum) { requestNum_ = requestNum; }
    bool ReturnMode() const { return returnMode_; }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    void LoadRequest();
    void LoadExamsPerFolder();
    void InitExamGrid();
    void MarkAllExams();
    void grdExams_Click();
    void drawMark(int row, bool marked);
    bool SetBorrowerDoctor(const QString &code);
    bool SetReturnerDoctor(const QString &code);
    void pickName(platform::TextBox &box, int keyCode);
    void cmdSave_Click();
    // The request's open loan as it stands now.
    masters::OpenLoan readOpenLoan(bool &found);

    QString requestNum_;
    bool returnMode_ = false;
    int firstActivation_ = 0;
    QString pickedDoctor_;
    QDateTime openedAt_;
    // In return mode: the loan the window shows, which Save takes back.
    masters::OpenLoan shownLoan_;
};
