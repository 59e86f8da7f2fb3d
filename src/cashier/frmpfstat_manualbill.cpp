// The "PF Fees" frame of the professional-fee statistics: a doctor's fee
// paid by official receipt recorded, corrected or deleted.
#include "cashier/frmpfstat.h"

#include "cashier/manualbill_rules.h"
#include "cashier/pfstats_rules.h"

#include "charges/save_values.h"
#include "common/money_range.h"
#include "common/server_time.h"
#include "common/session.h"
#include "lookups/clsradiologist.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;

// Builds the entry frame and the small options frame, with labels serving as their buttons. The
// entry frame ends at 150 + 6600 = 6750 and the options begin at 7000, so both can be open side by
// side.
void frmPFStat::designManualBill()
{
    Place({{fraManualBill, nullptr, 150, 420, 6600, 3900},
           {lblPFFees, fraManualBill, 120, 240, 3000, 300, "PF Fees"},
           {lblName, fraManualBill, 120, 640, 1300, 255, "Name"},
           {txtName, fraManualBill, 1450, 600, 5000, 315},
           {lblIDNum, fraManualBill, 120, 1030, 1300, 255, "IDNum"},
           {txtIDNum, fraManualBill, 1450, 990, 1800, 315},
           {lblDoctorCaption, fraManualBill, 120, 1420, 1300, 255, "Doctor"},
           {txtDoctorID, fraManualBill, 1450, 1380, 900, 315},
           {lblDoctor, fraManualBill, 2400, 1400, 300, 255, "..."},
           {txtDoctorName, fraManualBill, 2750, 1380, 3700, 315},
           {lblEncoder, fraManualBill, 120, 1810, 1300, 255, "Encoded by"},
           {txtEncoder, fraManualBill, 1450, 1770, 5000, 315},
           {lblAmount, fraManualBill, 120, 2200, 1300, 255, "Amount Paid"},
           {txtAmount, fraManualBill, 1450, 2160, 1800, 315},
           {lblORNum, fraManualBill, 120, 2590, 1300, 255, "OR Number"},
           {txtORNum, fraManualBill, 1450, 2550, 1800, 315},
           {lblSettled, fraManualBill, 120, 2980, 1300, 255, "Date Settled"},
           {dtTransDate, fraManualBill, 1450, 2940, 2400, 315},
           {lblUpdatePF, fraManualBill, 4300, 3450, 900, 285, "Insert"},
           {Label2, fraManualBill, 5400, 3450, 900, 285, "Exit"},
           {fraOROptions, nullptr, 7000, 420, 3000, 700},
           {lblUpd, fraOROptions, 120, 300, 800, 285, "Update"},
           {lblDel, fraOROptions, 1050, 300, 800, 285, "Delete"},
           {lblEx, fraOROptions, 1980, 300, 800, 285, "Exit"}});
    txtAmount->SetText(QStringLiteral("0.00"));
    fraManualBill->SetVisible(false);
    fraOROptions->SetVisible(false);
    // The encoder is the employee logged in, filled in by the two load methods and not to be typed
    // over. The save takes the employee from the session, not from this box.
    txtEncoder->SetLocked(true);

    lblUpd->Click = [this] { lblUpd_Click(); };
    lblDel->Click = [this] { lblDel_Click(); };
    lblEx->Click = [this] { lblEx_Click(); };
    lblDoctor->Click = [this] { lblDoctor_Click(); };
    // Enter opens the same doctor search as the "..." label; the code typed so far is not handed
    // to it.
    txtDoctorID->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyReturn) lblDoctor_Click();
    };
    lblUpdatePF->Click = [this] { lblUpdatePF_Click(); };
    Label2->Click = [this] { Label2_Click(); };
}

void frmPFStat::cmdInsertOR_Click()
{
    // Cleared before anything else, so that an Update left open earlier cannot turn this new entry
    // into a correction of that payment.
    paymentChosen_ = false;
    // A fee taken off is a row of the day it was taken off: its date is not
    // the fee's, and nothing is owed on it.
    const int row = lvwRequest->SelectedItem();
    // Cell 7 is the item price of the census row. With no row chosen the test is skipped, and the
    // frame opens with its boxes as they were.
    if (row > 0 && cashier::CensusRowTakesAFeeOff(lvwRequest->SubItem(row, 7))) {
        MsgBox(QStringLiteral("This row is a fee taken off on %1, not a fee to be paid. Choose the fee's own "
                              "row to record its payment.")
                   .arg(lvwRequest->SubItem(row, 3)),
               vbInformation);
        return;
    }
    Load_fraManualBill();
    fraManualBill->SetVisible(true);
}

// Fills in what a census row can tell: the name, the visit and the date of the charge. The doctor,
// the amount and the receipt number are left for the cashier.
void frmPFStat::Load_fraManualBill()
{
    const int row = lvwRequest->SelectedItem();
    if (row <= 0) return;
    txtName->SetText(lvwRequest->SubItem(row, 0));
    txtIDNum->SetText(lvwRequest->SubItem(row, 1));
    dtTransDate->SetValue(StoredProcs::GetServerDate());
    txtEncoder->SetText(charges::LoggedInEmployeeName());
    // The date of the charge stays in the text form of the list and is saved beside the settlement
    // date, which the cashier can change in dtTransDate.
    SelectedTransDate = lvwRequest->SubItem(row, 3);
}

// Copies the chosen payment into the frame's boxes, for Update and Delete alike, since
// SaveManualBill reads its values from there. With no row chosen nothing changes, so both callers
// test for that first. The settlement date starts at the server's present time, not at the date in
// the row.
void frmPFStat::Load_PaymentInfo()
{
    const int row = lvwProfPayment->SelectedItem();
    if (row <= 0) return;
    ListView &list = *lvwProfPayment;
    // Identifies the payment for the check in lblUpdatePF_Click and for the save.
    PaymentSequence = list.SubItem(row, 7);
    txtName->SetText(list.SubItem(row, 0));
    txtIDNum->SetText(list.SubItem(row, 1));
    dtTransDate->SetValue(StoredProcs::GetServerDate());
    txtEncoder->SetText(charges::LoggedInEmployeeName());
    SelectedTransDate = list.SubItem(row, 3);
    txtDoctorID->SetText(list.SubItem(row, 8));
    // Undoes ProfessionalFeeDescription, which built this cell; the two must be changed together.
    txtDoctorName->SetText(cashier::DoctorOfFeeDescription(list.SubItem(row, 2)));
    txtAmount->SetText(list.SubItem(row, 5));
    txtORNum->SetText(list.SubItem(row, 4));
}

// Empties the boxes only. SelectedTransDate, PaymentSequence and the flags keep their values, and
// the callers reset paymentChosen_ themselves.
void frmPFStat::Clear_fraManualBill()
{
    txtAmount->SetText(QStringLiteral("0.00"));
    for (TextBox *box : {txtName.get(), txtIDNum.get(), txtORNum.get(), txtEncoder.get(), txtDoctorID.get(),
                         txtDoctorName.get()})
        box->SetText(QString());
}

void frmPFStat::lvwProfPayment_DblClick()
{
    // Only offers the choices; Update and Delete look up the selected row when they are clicked.
    fraOROptions->SetVisible(true);
}

void frmPFStat::lblEx_Click()
{
    fraOROptions->SetVisible(false);
}

// Update and Delete act on the payment row chosen; with none chosen they
// say so and change nothing.
void frmPFStat::lblUpd_Click()
{
    fraOROptions->SetVisible(false);
    if (lvwProfPayment->SelectedItem() <= 0) {
        MsgBox(QStringLiteral("Choose the payment to update."), vbInformation);
        return;
    }
    fraManualBill->SetVisible(true);
    Load_PaymentInfo();
    // From here on the save corrects this payment, and lblUpdatePF_Click first checks that it is
    // still on record.
    paymentChosen_ = true;
}

void frmPFStat::lblDel_Click()
{
    if (lvwProfPayment->SelectedItem() <= 0) {
        fraOROptions->SetVisible(false);
        MsgBox(QStringLiteral("Choose the payment to delete."), vbInformation);
        return;
    }
    // SaveManualBill learns that this is a deletion from this flag alone, so it must be set before
    // the call and put back after it; left at "1", it would make the next ordinary save a
    // deletion.
    DeleteFlag = QStringLiteral("1");
    Load_PaymentInfo();
    // The result is not needed: a failure has been shown by then, and the clean-up and the fresh
    // lists are the same either way.
    SaveManualBill();
    DeleteFlag = QStringLiteral("0");
    paymentChosen_ = false;
    fraOROptions->SetVisible(false);
    cmdRefresh_Click();
}

void frmPFStat::lblDoctor_Click()
{
    clsRadiologist doctor;
    // The search starts from an empty code. When it returns false, the doctor already in the boxes
    // stays.
    if (!doctor.Validate(QString())) return;
    txtDoctorID->SetText(doctor.DoctorID);
    txtDoctorName->SetText(doctor.FirstName + QLatin1Char(' ') + doctor.LastName);
}

// True when the code search finds a doctor for the code or the user picks
// one; the box then holds the code found, which is the code saved.
bool frmPFStat::ValidateDoctor(const QString &code)
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    if (!search.SearchListing(code, 1)) return false;
    const Sollen::DoctorFound &doctor = search.DoctorRecord();
    // The boxes are rewritten only when the code found differs from the one typed; for the same
    // code the name on show is left alone.
    if (doctor.ResultCode != txtDoctorID->Text()) {
        txtDoctorID->SetText(doctor.ResultCode);
        txtDoctorName->SetText(doctor.FirstName + QLatin1Char(' ') + doctor.LastName);
    }
    return true;
}

void frmPFStat::lblUpdatePF_Click()
{
    // Shows the reason and puts the cursor in the box to be corrected. It returns nothing, so
    // "return refuse(...)" also ends the handler, and only the first failing check is reported.
    auto refuse = [this](const QString &message, TextBox &box) {
        MsgBox(message);
        box.SetFocus();
    };
    if (txtDoctorID->Text().isEmpty())
        return refuse(QStringLiteral("Please specify data in doctor text field."), *txtDoctorID);
    if (!ValidateDoctor(txtDoctorID->Text()))
        return refuse(
            QStringLiteral("The DoctorID specified is not recognised in our database. Please try again."),
            *txtDoctorID);
    // Tested before the range, so that a text such as "abc" is reported as not numeric and not as
    // too large.
    if (!cashier::ManualBillAmountIsNumeric(txtAmount->Text()))
        return refuse(QStringLiteral("Amount Paid is not a numerical value."), *txtAmount);
    if (!common::AmountFitsMoney(txtAmount->Text()))
        return refuse(common::AmountBeyondMoneyMessage(QStringLiteral("Amount Paid")), *txtAmount);
    if (txtORNum->Text().isEmpty())
        return refuse(QStringLiteral("ORNum text field has no data. Please input ORNum."), *txtORNum);
    try {
        // A payment deleted at another workstation since it was chosen is
        // not written again as a new one.
        if (paymentChosen_ && !cashier::PaymentOnRecord(PaymentSequence, txtIDNum->Text()))
            return paymentDeletedElsewhere();
        // Kept beside the answer because InsertNewFlag holds its last value from one save to the
        // next: this tells the save whether the question was asked this time.
        duplicateAsked_ = cashier::ReceiptOnRecord(txtIDNum->Text(), txtORNum->Text());
        if (duplicateAsked_) askInsertNew();
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e));
        return;
    }
    // A refused entry stays in the frame; the lists have not changed.
    const bool saved = SaveManualBill();
    // Cleared after the save, whatever its result, because SaveManualBill may have set it itself
    // when it had to ask.
    duplicateAsked_ = false;
    if (saved) cmdRefresh_Click();
}

// Yes gives "1" and No gives "0". No does not cancel: the save goes on and carries the answer with
// it.
void frmPFStat::askInsertNew()
{
    InsertNewFlag = MsgBox(QStringLiteral("IDNum and ORNum exist in the database. Insert new?"),
                           vbYesNo + vbQuestion, QStringLiteral("Message")) == vbYes
                        ? QStringLiteral("1")
                        : QStringLiteral("0");
}

void frmPFStat::paymentDeletedElsewhere()
{
    MsgBox(QStringLiteral("This payment was deleted at another workstation after it was chosen. Nothing was "
                          "saved."),
           vbInformation);
    // The choice and the boxes are cleared along with the frame, so that a later entry does not
    // refer to the payment that is gone.
    paymentChosen_ = false;
    fraManualBill->SetVisible(false);
    Clear_fraManualBill();
    cmdRefresh_Click();
}

// Gathers the boxes and the window's flags into one bill and sends it, for new payments,
// corrections and deletions alike. The bill is built afresh at each call, which is what lets the
// repeated call below carry a new answer. Every failure caught here is shown here, so callers need
// only the result.
bool frmPFStat::SaveManualBill()
{
    cashier::ManualBill bill;
    bill.idNum = txtIDNum->Text();
    bill.doctorId = txtDoctorID->Text();
    bill.orNum = txtORNum->Text();
    bill.amount = txtAmount->Text();
    bill.chargeDate = SelectedTransDate;
    bill.settled = dtTransDate->DateTime();
    bill.employee = charges::LoggedInEmployee();
    bill.sequence = PaymentSequence;
    bill.insertNew = InsertNewFlag;
    bill.deleteFlag = DeleteFlag;
    // A deletion overrides a correction: if Update was left open and Delete is then clicked,
    // paymentChosen_ is still true but the flag is "1", and this becomes false.
    bill.correctsChosenPayment = paymentChosen_ && DeleteFlag != QLatin1String("1");
    bill.duplicateAsked = duplicateAsked_;
    try {
        cashier::SaveManualBill(bill);
    } catch (const cashier::ReceiptRecordedMeanwhile &) {
        // Recorded at another workstation since the look-up found nothing:
        // asked now as the look-up would have asked, then saved with the
        // answer.
        askInsertNew();
        // Set before the repeated call, which copies it and the new answer into its own bill.
        duplicateAsked_ = true;
        return SaveManualBill();
    } catch (const cashier::PaymentGone &) {
        // Deleted elsewhere while the cashier answered the questions.
        paymentDeletedElsewhere();
        // The lists have been refreshed already; false keeps lblUpdatePF_Click from reading them a
        // second time.
        return false;
    } catch (const DbError &e) {
        // The receipt may be on the server: it is not sent again.
        if (e.Number() == platform::ErrCommitEndNotKnown) lblUpdatePF->SetEnabled(false);
        MsgBox(DbErrorText(e));
        // The boxes keep what was typed, and on false lblUpdatePF_Click leaves the lists alone.
        return false;
    }
    MsgBox(QStringLiteral("Database updated."));
    return true;
}

// Leaves the entry without saving. Any answer but Yes keeps the frame and its contents; Yes also
// forgets the payment chosen for Update.
void frmPFStat::Label2_Click()
{
    if (MsgBox(QStringLiteral("Do you want to exit?"), vbYesNo + vbQuestion, QStringLiteral("Message")) !=
        vbYes)
        return;
    fraManualBill->SetVisible(false);
    Clear_fraManualBill();
    paymentChosen_ = false;
}
