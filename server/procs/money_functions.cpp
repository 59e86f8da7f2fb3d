// The readings of money that every report and inquiry sums the same way:
// a charge line's net, and what a stay has paid. The department server has
// the same two in server/pg/fn.sql; the bills themselves are the hospital's
// and are read, never rewritten.
#include "server/procs/functions.h"

#include "platform/vb/currency.h"
#include "server/procs/proc_support.h"

#include <QRegularExpression>

namespace server::functions {

using platform::Currency;

// fn_RadChargeNet(DrCr, amount): what a bill line adds to the bill. A
// cancelling line ('C') takes its amount off whatever sign it was stored
// with (other modules store some positive); every other line counts as
// stored. NULL for a NULL amount. An amount money cannot hold (another
// program's, past its range) is the server's overflow error, never read as
// no amount: a total that left it out would be another figure.
QVariant chargeNet(ProcedureContext &ctx, const QVariantList &args)
{
    if (args.size() < 2 || platform::valueIsNull(args.at(1))) return QVariant();
    const QString text = procs::argText(args, 1);
    const std::optional<Currency> amount = Currency::parse(text);
    if (!amount) {
        static const QRegularExpression number(
            QStringLiteral("^\\s*[-+]?[\\d,]*\\.?\\d+(?:[eE][-+]?\\d+)?\\s*$"));
        if (number.match(text).hasMatch())
            ctx.raise(QStringLiteral("Arithmetic overflow error converting expression to data type money. "
                                     "(a charge line's amount of %1)")
                          .arg(text.trimmed()),
                      8115);
        return QVariant();
    }
    const bool cancelling =
        procs::argText(args, 0).trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    return QVariant::fromValue(cancelling && *amount > Currency() ? -*amount : *amount);
}

// fn_RadStayPayments(stay, section): what a stay has paid, a row per
// payment: the receipts of the cashier, the company-fund payments (a fund
// payment's reversal is negative) and the credit memos that gave paid money
// back, each with its date, reference, section, item and words, a
// receipt's or fund's amount as a credit and a credit memo's as a debit;
// Kind 1, 2, 3 in that order. Section "" for every section.
ResultSet stayPayments(ProcedureContext &ctx, const QVariantList &args)
{
    const QString idNum = procs::lit(procs::argText(args, 0).trimmed());
    const QString section = procs::lit(procs::argText(args, 1).trimmed());
    return ctx.queryOne(
        QStringLiteral(
            "SELECT p.ChargedDate AS TransDate, p.ORNumber AS RefNum, p.RevenueID, CAST('' AS varchar(20)) "
            "AS "
            "ItemID, 'PAYMENT OR# ' + p.ORNumber AS Description, CAST(0 AS money) AS Debit, "
            "CAST(p.Amount AS money) AS Credit, 1 AS Kind FROM BILLING..tbCashCommunication p "
            "WHERE p.IDNum = %1 AND (%2 = '' OR p.RevenueID = %2) "
            "UNION ALL SELECT c.TransDate, c.RefNum, c.RevenueID, c.ItemID, "
            "'FUND PAYMENT ' + ISNULL(c.AccountNum, ''), CAST(0 AS money), CAST(c.Amount AS money), 2 "
            "FROM BILLING..tbCompanyPayment c WHERE c.IDNum = %1 AND (%2 = '' OR c.RevenueID = %2) "
            "UNION ALL SELECT a.TransDate, a.AdviseNo, a.RevenueID, a.ItemID, "
            "'CREDIT MEMO ' + a.AdviseNo + ' (OR# ' + a.ORNumber + ')', CAST(a.Amount AS money), "
            "CAST(0 AS money), 3 FROM BILLING..tbCashCreditAdvise a "
            "WHERE a.IDNum = %1 AND (%2 = '' OR a.RevenueID = %2)")
            .arg(idNum, section));
}

} // namespace server::functions
