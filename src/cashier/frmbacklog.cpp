/*
 * Drives the entry of a manual receipt from slip number to saved record. Leaving the slip box,
 * pressing Enter in it and the find button all end in lookUpAssessment, which fills the grid and
 * switches saving on. Saving packs both numbers, the audit user and the section's form into one
 * BackLogEntry for SaveBackLog, and only after that succeeds writes the log remark and unloads the
 * window. A database error is shown and leaves the window open.
 */
#include "cashier/frmbacklog.h"

#include "cashier/backlog_rules.h"
#include "cashier/statements.h"

#include "charges/save_values.h"
#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

#include <QApplication>

using namespace platform;
using common::Prog;

void frmBackLog::Design()
{
    FixedDialog(*this, QStringLiteral("Cash Assessment Back Log Entry - "), 9000, 4300);
    Place({{Label1, nullptr, 120, 180, 1700, 255, "Chargslip Number:"},
           {txtChargeSlip, nullptr, 1850, 140, 2400, 315},
           {cmdFind, nullptr, 4300, 100, 450, 400, "..."},
           {grdDetails, nullptr, 120, 660, 8700, 2000},
           {Label2, nullptr, 120, 2860, 1700, 255, "Manual OR Number:"},
           {txtORNum, nullptr, 1850, 2820, 2400, 315},
           {cmdSave, nullptr, 5400, 3500, 1800, 450, "Save Request(s)"},
           {cmdClose, nullptr, 7300, 3500, 1500, 450, "Cancel"}});
    cmdFind->SetToolTipText(QStringLiteral("Search Assessment Requests"));
    cmdSave->SetToolTipText(QStringLiteral("Proceed saving to request tables"));
    // Off until a look-up finds an assessment; lookUpAssessment turns it on.
    cmdSave->SetEnabled(false);
    grdDetails->SetFixedRows(1);
    grdDetails->SetFixedCols(1);

    // Leaving the box looks the slip up; leaving it for the find button
    // leaves the look-up to the button (which would repeat it), and for
    // Cancel looks nothing up.
    txtChargeSlip->Validate = [this](bool &) {
        // Relies on the focus having already moved when Validate runs, so that focusWidget gives
        // the control being entered.
        QWidget *next = QApplication::focusWidget();
        if (next == static_cast<QWidget *>(cmdFind.get()) || next == static_cast<QWidget *>(cmdClose.get()))
            return;
        lookUpAssessment();
    };
    cmdFind->Click = [this] { cmdFind_Click(); };
    // Enter accepts the slip number as the find button does.
    txtChargeSlip->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) lookUpAssessment();
    };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmBackLog::Form_Load()
{
    // Design leaves the caption ending in a dash; the employee's name is added here at loading.
    SetCaption(QStringLiteral("Cash Assessment Back Log Entry - ") + charges::LoggedInEmployeeName());
}

void frmBackLog::cmdFind_Click()
{
    lookUpAssessment();
}

void frmBackLog::lookUpAssessment()
{
    // A blank box is passed over without a message, so the user can tab through it. The trim
    // serves this test alone: the statement gets the text as typed.
    if (txtChargeSlip->Text().trimmed().isEmpty()) return;
    Recordset rs = common::Open(cashier::sql::BackLogAssessment(txtChargeSlip->Text()));
    if (rs.Eof()) {
        MsgBox(QStringLiteral("Reference Number ") + txtChargeSlip->Text() +
               QStringLiteral(" was not found in cash assessment file."));
        txtChargeSlip->SetFocus();
        return;
    }
    grdDetails->SetDataSource(rs);
    cmdSave->SetEnabled(true);
}

void frmBackLog::cmdSave_Click()
{
    if (txtORNum->Text().isEmpty()) {
        MsgBox(QStringLiteral("OR Number is required!"), vbInformation);
        return;
    }
    if (txtChargeSlip->Text().isEmpty()) {
        MsgBox(QStringLiteral("Charge slip number is required!"), vbInformation);
        return;
    }
    cashier::BackLogEntry entry;
    entry.chargeSlip = txtChargeSlip->Text();
    entry.orNumber = txtORNum->Text();
    // The audit user is chosen from these three values, whereas the log remark below goes under
    // Prog.CurrentEmployeeCode.
    entry.auditUser = cashier::BackLogAuditUser(Prog.SetupLoginID, Prog.AuthorizedEmployeeCode,
                                                charges::LoggedInEmployee());
    entry.sectionForm = Prog.CurrentSectionForm;
    try {
        cashier::SaveBackLog(entry);
    } catch (const DbError &e) {
        // The receipt may be on the assessment: it is not entered again.
        if (e.Number() == platform::ErrCommitEndNotKnown) cmdSave->SetEnabled(false);
        MsgBox(DbErrorText(e));
        // Returning here skips the log remark and the unload, so a failed save is not logged as
        // done and both numbers stay in their boxes.
        return;
    }
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, QStringLiteral("Chargeslipnumber ") +
                                                                       txtChargeSlip->Text() +
                                                                       QStringLiteral("; "));
    MsgBox(QStringLiteral("Done."), vbOKOnly, common::ProgramTitle);
    Unload();
}

void frmBackLog::cmdClose_Click()
{
    Unload();
}
