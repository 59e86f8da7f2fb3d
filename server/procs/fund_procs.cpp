// Stand-ins of the company funds: a patient's fund accounts in the order
// charges draw on them (the account his company registration names first),
// the balances, the company-payment lines of a charge, the registration's
// record of what the fund paid, and the remaining hospital bill.
//
// An account's balance is what it allocated less the sum of its payment
// lines (tbCompanyPayment by sequence number); a cancelling line (negative)
// gives back what it cancels. A payment line is refused when the account is
// not the patient's, when the amount is not above 0, or when it is more than
// the account has left: two workstations posting against one account at
// once cannot overdraw it.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/vb/currency.h"
#include "platform/vb/vb.h"

namespace server {

using namespace procs;
using platform::Currency;

namespace {

// The balance of fund account `a` (a row of tbPDAFAccount).
const QString FundAccountBalance =
    QStringLiteral("(a.AllocatedFund - ISNULL((SELECT SUM(c.Amount) FROM BILLING..tbCompanyPayment c "
                   "WHERE c.HospNum = a.HospNum AND c.SeqNum = a.SeqNum), 0))");

// The accounts that pay charges of the department: its own and those of
// every department.
QString coversDepartment(const QString &department)
{
    return QStringLiteral("(ISNULL(a.RevenueID, '') = '' OR a.RevenueID = %1)").arg(lit(department));
}

// BILLING..sp_PDAF_GetAllocation hospital number, department: every fund
// account of the patient for the department, the account of his newest
// company registration first, then in drawing order.
void getAllocation(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("sp_PDAF_GetAllocation"), {2});
    const QString hospNum = argText(args, 0).trimmed();
    const QString registered = scalarText(
        ctx,
        QStringLiteral("SELECT p.AccountNum FROM BILLING..tbParsCompany p JOIN PATIENT_DATA..tbOutPatient o "
                       "ON o.IDNum = p.IDNum WHERE o.HospNum = %1 ORDER BY o.RegDate DESC, p.IDNum DESC")
            .arg(lit(hospNum)));
    returnQuery(ctx, QStringLiteral("SELECT a.AccountNum, %1 AS FundBalance, a.CompanyID, a.SeqNum FROM "
                                    "BILLING..tbPDAFAccount a WHERE a.HospNum = %2 AND %3 ORDER BY CASE WHEN "
                                    "a.AccountNum = %4 THEN 0 ELSE 1 END, a.DrawOrder, a.SeqNum")
                         .arg(FundAccountBalance, lit(hospNum), coversDepartment(argText(args, 1).trimmed()),
                              lit(registered)));
}

// BILLING..sp_PDAF_GetAllocation_RegAccount hospital number, registration,
// department: the balance of the account the registration names, when it
// is the patient's and pays the department's charges.
void getRegisteredAccount(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("sp_PDAF_GetAllocation_RegAccount"), {3});
    returnQuery(ctx,
                QStringLiteral("SELECT %1 AS FundBalance FROM BILLING..tbPDAFAccount a JOIN "
                               "BILLING..tbParsCompany p ON p.AccountNum = a.AccountNum WHERE p.IDNum = %2 "
                               "AND a.HospNum = %3 AND %4")
                    .arg(FundAccountBalance, lit(argText(args, 1).trimmed()), lit(argText(args, 0).trimmed()),
                         coversDepartment(argText(args, 2).trimmed())));
}

// BILLING..sp_PARS_SaveCompanyPayment registration, hospital number,
// account, amount, slip, DrCr, department, sequence, employee, item: one
// payment line of a charge from a fund account.
void saveCompanyPayment(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("sp_PARS_SaveCompanyPayment");
    expectArgs(ctx, args, procedure, {10});
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the registration"), argText(args, 0));
    const QString hospNum =
        requireText(ctx, procedure, QStringLiteral("the hospital number"), argText(args, 1));
    const QString account = requireText(ctx, procedure, QStringLiteral("the fund account"), argText(args, 2));
    const Currency amount = moneyValue(ctx, procedure, QStringLiteral("the amount"), argText(args, 3));
    const QString sequence = argText(args, 7).trimmed();
    if (amount <= Currency())
        ctx.raise(QStringLiteral("%1: the amount paid from the fund must be above 0, not %2.")
                      .arg(procedure, moneyText(amount)));
    // The account's row, of the table `alias` names ("" or "a.").
    const auto theAccount = [&](const QString &alias) {
        return QStringLiteral("%1HospNum = %2 AND %1AccountNum = %3 AND %1SeqNum = %4")
            .arg(alias, lit(hospNum), lit(account), lit(sequence));
    };
    // The account is held before its balance is read: on the department
    // server a read does not wait for a payment under way at another
    // workstation, and two payments that both found the balance would
    // overdraw it. One begun meanwhile waits for the commit and then reads
    // the balance this one leaves. The stay's registration, which the
    // client's next call writes, is held first: a save paying an item from
    // two accounts and one paying another item from the second alone take
    // the registration and the accounts in one order.
    ctx.query(QStringLiteral("UPDATE BILLING..tbParsCompany SET FundPaid = FundPaid WHERE IDNum = %1")
                  .arg(lit(idNum)));
    ctx.query(QStringLiteral("UPDATE BILLING..tbPDAFAccount SET AllocatedFund = AllocatedFund WHERE ") +
              theAccount(QString()));
    const ResultSet found = ctx.queryOne(
        QStringLiteral("SELECT a.CompanyID, %1 AS FundBalance FROM BILLING..tbPDAFAccount a WHERE %2")
            .arg(FundAccountBalance, theAccount(QStringLiteral("a."))));
    if (found.rows.empty())
        ctx.raise(QStringLiteral("%1: patient %2 has no fund account %3 (sequence %4).")
                      .arg(procedure, hospNum, account, sequence));
    const QString company = found.rows[0][0].toString();
    const QVariant balance = found.rows[0][1];
    const Currency left = balance.isNull() ? Currency() : platform::vb::CCur(balance);
    if (amount > left)
        ctx.raise(QStringLiteral("%1: the fund account %2 of patient %3 has %4 left, not the %5 to be paid.")
                      .arg(procedure, account, hospNum, moneyText(left), moneyText(amount)));
    ctx.query(QStringLiteral(
                  "INSERT INTO BILLING..tbCompanyPayment (IDNum, HospNum, CompanyID, AccountNum, Amount, "
                  "RefNum, DrCr, RevenueID, SeqNum, UserID, ItemID, TransDate) VALUES (%1, %2, %3, %4, "
                  "%5, %6, %7, %8, %9, %10, %11, GETDATE())")
                  .arg(lit(idNum), lit(hospNum), lit(company), lit(account), moneyLiteral(amount),
                       lit(argText(args, 4).trimmed()), lit(argText(args, 5).trimmed()),
                       lit(argText(args, 6).trimmed()), lit(sequence))
                  .arg(lit(argText(args, 8).trimmed()), lit(argText(args, 9).trimmed())));
    ctx.addRowsAffected(1);
}

// BILLING..SP_PDAF_UpdateOPDRegistration hospital number, registration: the
// company registration records what the fund has paid of it so far.
void updateRegistration(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("SP_PDAF_UpdateOPDRegistration"), {2});
    const QString idNum = lit(argText(args, 1).trimmed());
    // The registration is held before its payment lines are added up: a
    // payment saved meanwhile at another workstation records its total after
    // this one, counting this one's line, rather than before it with a sum
    // that misses it (the last record would then leave a line out).
    ctx.query(
        QStringLiteral("UPDATE BILLING..tbParsCompany SET FundPaid = FundPaid WHERE IDNum = %1").arg(idNum));
    const QString paid = scalarText(
        ctx, QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbCompanyPayment WHERE IDNum = %1").arg(idNum));
    execute(ctx, QStringLiteral("UPDATE BILLING..tbParsCompany SET FundPaid = %1, LastPosted = GETDATE() "
                                "WHERE IDNum = %2")
                     .arg(moneyLiteral(Currency::parse(paid).value_or(Currency())), idNum));
}

// BILLING..sp_PDAF_GetBalance hospital number, department: the patient's
// funds for the department (no row when he has none): what is left, what
// was paid and what was allocated.
void getBalance(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("sp_PDAF_GetBalance"), {2});
    returnQuery(ctx,
                QStringLiteral("SELECT SUM(%1) AS FundBalance, SUM(a.AllocatedFund - %1) AS UtilizedFund, "
                               "SUM(a.AllocatedFund) AS AllocatedFund FROM BILLING..tbPDAFAccount a WHERE "
                               "a.HospNum = %2 AND %3 GROUP BY a.HospNum")
                    .arg(FundAccountBalance, lit(argText(args, 0).trimmed()),
                         coversDepartment(argText(args, 1).trimmed())));
}

// BILLING..sp_PDAF_GetRemBill registration, department: the registration's
// charges in the department at their net (HospBill: a cancelled charge is
// no charge, whatever sign its cancelling line was stored with) and what is
// left of them once what the stay paid is taken off (Amount: receipts and
// fund payments, less what credit memos gave back); both NULL without
// charges.
void getRemainingBill(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("sp_PDAF_GetRemBill"), {2});
    const QString idNum = lit(argText(args, 0).trimmed());
    const QString department = lit(argText(args, 1).trimmed());
    returnQuery(
        ctx, QStringLiteral("SELECT SUM(RADIOLOGY.dbo.fn_RadChargeNet(b.DrCr, b.Amount)) - ISNULL((SELECT "
                            "SUM(p.Credit - p.Debit) FROM RADIOLOGY.dbo.fn_RadStayPayments(%1, %2) p), 0) AS "
                            "Amount, SUM(RADIOLOGY.dbo.fn_RadChargeNet(b.DrCr, b.Amount)) AS HospBill "
                            "FROM BILLING..tbBillOPDailyOut b WHERE b.IDNum = %1 AND b.RevenueID = %2")
                 .arg(idNum, department));
}

} // namespace

void registerFundProcedures(ProcedureRegistry &registry)
{
    // Reading only.
    registry.addProcedure(QStringLiteral("BILLING..sp_PDAF_GetAllocation"), getAllocation);
    registry.addProcedure(QStringLiteral("BILLING..sp_PDAF_GetAllocation_RegAccount"), getRegisteredAccount);
    registry.addProcedure(QStringLiteral("BILLING..sp_PDAF_GetBalance"), getBalance);
    registry.addProcedure(QStringLiteral("BILLING..sp_PDAF_GetRemBill"), getRemainingBill);
    // Writing.
    registry.addProcedure(QStringLiteral("BILLING..sp_PARS_SaveCompanyPayment"), saveCompanyPayment);
    registry.addProcedure(QStringLiteral("BILLING..SP_PDAF_UpdateOPDRegistration"), updateRegistration);
}

} // namespace server
