#pragma once
// "Request Cancellation": the charged exam requests of one patient, per
// charge slip (every line of the slip) or per item (the line clicked among
// the requests picked in the main window), as the section's set-up decides.
// It shows the patient, the lines and the supplies built into each exam,
// refuses billed or closed accounts and users without the cancellation
// right, takes a reason, and "&Proceed Cancel" posts the cancellation line
// by line (unitrequests/cancellation.h). Opened modal by the main window's
// request cancellation, which sets common::Prog.CancelRefNum and
// CancelRequestNumbers first.

#include "platform/forms/forms.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace unitrequests {
struct CancelLine;
}

class frmCancellation : public platform::Form {
    RAD_FORM(frmCancellation)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraPatient);
    RAD_CONTROL(Label, lblSname);
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(Label, lblFname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(Label, lblMname);
    RAD_CONTROL(TextBox, txtMname);
    RAD_CONTROL(Label, lblHospNo);
    RAD_CONTROL(TextBox, txtHospNo);
    RAD_CONTROL(Label, lblAdmNo);
    RAD_CONTROL(TextBox, txtAdmNo);
    RAD_CONTROL(Label, lblRoomNo);
    RAD_CONTROL(TextBox, txtRoomNo);
    RAD_CONTROL(Label, lblTransNo);
    RAD_CONTROL(TextBox, txtTransNo);
    RAD_CONTROL(Label, lblCSlip);
    RAD_CONTROL(TextBox, txtCSlip);
    RAD_CONTROL(Label, lblTransDate);
    RAD_CONTROL(TextBox, txtTransDate);
    RAD_CONTROL(Label, lblBirth);
    RAD_CONTROL(TextBox, txtBirth);
    RAD_CONTROL(Label, lblAge);
    RAD_CONTROL(TextBox, txtAge);
    RAD_CONTROL(Label, lblHouse);
    RAD_CONTROL(TextBox, txtHouse);
    RAD_CONTROL(Label, lblBarangay);
    RAD_CONTROL(TextBox, txtBarangay);
    RAD_CONTROL(Label, lblTown);
    RAD_CONTROL(TextBox, txtTown);
    platform::CtlArray<platform::OptionButton> optSex{this, "optSex"};
    RAD_CONTROL(Frame, fraCivil);
    platform::CtlArray<platform::OptionButton> optCivil{this, "optCivil"};
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(Image, Image2);
    RAD_CONTROL(FlexGrid, grdExams);
    RAD_CONTROL(Frame, fraSupplies);
    RAD_CONTROL(FlexGrid, grdSupplies);
    RAD_CONTROL(Label, lblReason);
    RAD_CONTROL(TextBox, txtReason);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdClose);

    // Set by the main window before it shows the window.
    QString RequestNum;  // the picked request: named when nothing is found
    QString chargeslip;  // kept
    QString RequestNums; // kept

    // Exam grid columns.
    static constexpr int ColCode = 1, ColDescription = 2, ColAmount = 3, ColFilms = 4, ColFilmCount = 5,
                         ColRevenue = 6, ColRequest = 7, ColLocation = 8, ColInventory = 9, ExamCols = 10;
    // Supplies grid columns.
    static constexpr int SupRevenue = 1, SupCode = 2, SupDescription = 3, SupQuantity = 4, SupLocation = 5,
                         SupInventory = 6, SupExamCode = 7, SupExamRow = 8, SupplyCols = 9;

    // The window's state after its load, for the posting.
    bool IsBilled = false;
    int ExamRowCount = 0;
    int SupplyRowCount = 0;
    QDateTime AccountBillingDate;

    static bool CanCancelBilled(const QString &strIdNum);
    // The main window's hand-over of a picked request: refused with a
    // message when the patient's charges can no longer be cancelled, else
    // the slip and the picked requests handed over and the window shown
    // modal.
    static void OpenFor(const QString &requestNum, const QString &refNum, const QString &idNum,
                        const QString &pickedNumbers);
    // The posting: the reason, the administrator gate, the billed question,
    // then every line (per charge slip) or the clicked one (per item).
    void ValidateCancellation();
    void CancelSelectedCharges();
    // The exam-grid rows this window has already cancelled: a run stopped
    // at a failed line leaves them posted, and the next Proceed goes on
    // with the rest instead of sending them again. Shown greyed in the grid.
    bool LinePosted(int row) const;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    void applyColours();
    void loadRequest();
    void fillHeader(platform::Recordset &rs);
    // The lines of the slip (or of the picked requests) not cancelled yet;
    // none is refused with a message unless `noneLeftIsAnAnswer`.
    bool loadLines(bool noneLeftIsAnAnswer = false);
    // Per item, another workstation cancelled the line after the load: says
    // so and shows the slip as it is now, or closes when nothing is left.
    // (Per charge slip such a line is named and the run goes on.)
    void showSlipAsItIsNow(const unitrequests::CancelLine &line);
    void InitSuppliesGrid();
    void LoadAllExamSupplies();
    void LoadExamSupplies(const QString &ExamCode, const QString &RevenueID, const QString &ExamRow);
    void CheckCancelRight();
    void txtSname_GotFocus();
    void cmdClose_Click();
    // Proceed stays off after a refusal of the load (nothing found, no
    // lines, a failed load), whatever the rights check finds.
    bool loadRefused_ = false;
    void markLinePosted(int row);
    std::vector<bool> linePosted_;
};
