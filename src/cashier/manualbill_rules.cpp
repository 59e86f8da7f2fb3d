/*
 * Checks and saves a doctor's fee paid by official receipt, and looks up receipts and payments
 * already on record. SaveManualBill does its checks and its write in one transaction: hold, look
 * again, then send the values built by ManualBillValues. The two refusals are thrown as types, so
 * the caller can tell them from a server error.
 */
#include "cashier/manualbill_rules.h"

#include "cashier/pfstats_rules.h"
#include "cashier/statements.h"

#include "common/save_mark.h"
#include "common/server_refusals.h"
#include "common/session.h"
#include "platform/vb/vb.h"

namespace cashier {

bool ManualBillAmountIsNumeric(const QString &typed)
{
    return platform::vb::IsNumeric(QVariant(typed.trimmed()));
}

QStringList ManualBillValues(const ManualBill &bill)
{
    // A text that is not numeric is sent as typed; " 1500.00 " goes out as "1500".
    QString amount = bill.amount;
    if (ManualBillAmountIsNumeric(bill.amount))
        amount = QString::number(platform::vb::CDbl(QVariant(bill.amount.trimmed())), 'g', 15);
    return {bill.idNum,      bill.doctorId,
            bill.orNum,      amount,
            bill.chargeDate, bill.settled.isValid() ? platform::vb::GeneralDate(bill.settled) : QString(),
            bill.employee,   bill.sequence,
            bill.insertNew,  bill.deleteFlag};
}

bool ReceiptOnRecord(const QString &idNum, const QString &orNum)
{
    return ReceiptOnRecord(common::Db(), idNum, orNum);
}

bool ReceiptOnRecord(platform::Connection &db, const QString &idNum, const QString &orNum)
{
    for (const QString &statement :
         {sql::ManualBillOfReceipt(idNum, orNum), sql::DailyBillOfReceipt(idNum, orNum),
          sql::OPDailyOutOfReceipt(idNum, orNum)}) {
        // Each look-up runs only if those before it found nothing.
        platform::Recordset rs = db.Execute(statement);
        if (!rs.Eof()) return true;
    }
    return false;
}

bool PaymentOnRecord(const QString &sequence, const QString &idNum)
{
    return !common::Open(sql::ManualBillPayment(sequence, idNum)).Eof();
}

void SaveManualBill(const ManualBill &bill)
{
    SaveManualBill(common::Db(), bill);
}

void SaveManualBill(platform::Connection &db, const ManualBill &bill)
{
    common::SaveMarked(QStringLiteral("manual receipt"), [&](common::SaveMark &mark) {
        platform::Transaction transaction(db);
        mark.Write(db, bill.orNum.trimmed());
        const bool deleting = bill.deleteFlag == QLatin1String("1");
        // The hold comes before the look-ups below: a check made first could be outdated by the
        // time of the write. Deleting skips it.
        if (!deleting) db.Execute(sql::HoldManualBillVisit(bill.idNum));
        if (bill.correctsChosenPayment) {
            db.Execute(sql::HoldManualBillPayment(bill.sequence, bill.idNum));
            // Both throws leave before Commit. A correction takes this branch even when it
            // deletes, and so never reaches the receipt look-up.
            if (db.Execute(sql::ManualBillPayment(bill.sequence, bill.idNum)).Eof()) throw PaymentGone{};
        } else if (!deleting && !bill.duplicateAsked && ReceiptOnRecord(db, bill.idNum, bill.orNum)) {
            throw ReceiptRecordedMeanwhile{};
        }
        db.Execute(sql::ManualInsertBill(ManualBillValues(bill)));
        transaction.Commit();
    });
}

QString DoctorOfFeeDescription(const QString &description)
{
    // remove() changes the string in place, hence the copy. The match is case-sensitive, so
    // "Professional Fee - " stays.
    QString name = description;
    return name.remove(QLatin1String(ProfessionalFeePrefix), Qt::CaseSensitive);
}

} // namespace cashier
