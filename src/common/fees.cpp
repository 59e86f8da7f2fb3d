/*
 * Finds the fees and rates of exams and items, each from one row of a price list, an exam master
 * or a special-rate query. The rate class, the HMO status or the kind of patient then picks the
 * column to read. Most look-ups use Prog.CurrentRevenueID, so the section must be set before a
 * price is asked for. A missing row gives a default Currency or 0 rather than an error.
 */
#include "common/fees.h"

#include "common/section_catalog.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"

using common::Prog;
using platform::Currency;
namespace sql = common::statements;

namespace common {

QString RateClassColumn(const QString &family, const QString &rateClass)
{
    // The length is checked before the character is read, so an empty class is allowed. Family
    // "ReaderFee" with class "C" gives "ReaderFeeC"; "", "P", "c" and "AB" all give "ReaderFeeA".
    // Callers thus always get a column of the A to N range.
    const bool known =
        rateClass.size() == 1 && rateClass[0] >= QLatin1Char('A') && rateClass[0] <= QLatin1Char('N');
    return family + (known ? rateClass : QStringLiteral("A"));
}

} // namespace common

namespace {

Currency priceListAmount(const QString &itemId, const QString &family, const QString &rateClass)
{
    platform::Recordset rs = common::Open(sql::PriceListRow(itemId, Prog.CurrentRevenueID));
    if (rs.Eof()) return {};
    // The row is chosen by item and section only; the class matters just for the column, so a
    // family passed here needs its lettered columns in that row.
    return common::ValueToCurrency(rs.Value(common::RateClassColumn(family, rateClass)));
}

// The current section's exam master row of an exam.
platform::Recordset examMaster(const QString &itemId)
{
    const QString &rev = Prog.CurrentRevenueID;
    // All columns are fetched because the callers read different ones: HMORate by class, ICURate,
    // HMOICURate or RateI.
    return common::Open(
        sql::ExamMasterRow(common::ExamMasterOfSection(rev), QStringLiteral("*"), itemId, rev));
}

} // namespace

namespace ModFunc {

Currency GetReaderFeeByClass(const QString &itemId, const QString &rateClass, bool, int isHMO)
{
    return priceListAmount(itemId, isHMO != 0 ? QStringLiteral("HMOReaderFee") : QStringLiteral("ReaderFee"),
                           rateClass);
}

Currency GetProfFeeByClass(const QString &itemId, const QString &rateClass)
{
    return priceListAmount(itemId, QStringLiteral("ProfFee"), rateClass);
}

Currency GetHMORateByClass(const QString &itemId, const QString &rateClass)
{
    // For this client the HMO rates come from the exam master instead of the price list, under the
    // same column names. An exam missing there returns at once and is not looked up in the price
    // list.
    if (Prog.ClientCode == QLatin1String("VAD")) {
        platform::Recordset rs = examMaster(itemId);
        if (rs.Eof()) return {};
        return common::ValueToCurrency(
            rs.Value(common::RateClassColumn(QStringLiteral("HMORate"), rateClass)));
    }
    return priceListAmount(itemId, QStringLiteral("HMORate"), rateClass);
}

Currency GetSocializedPrice(const QVariant &itemId, const QString &locationId, const QString &idNum,
                            const QString &roomClassId)
{
    platform::Recordset rs = common::Open(sql::SocializedPrice(
        locationId.trimmed(), platform::valueText(itemId).trimmed(), roomClassId.trimmed()));
    if (rs.Eof()) return {};
    // The form of the number tells the kind of patient: numeric text takes the in-patient price,
    // anything else the out-patient price.
    return common::ValueToCurrency(rs.Value(
        common::IsNumericText(idNum) ? QStringLiteral("SellingPriceIn") : QStringLiteral("SellingPriceOut")));
}

Currency GetNurseCommunicationAmount(const QString &idNum, const QString &itemId, const QString &revenueId)
{
    // The section comes from the caller here, not from Prog.CurrentRevenueID.
    platform::Recordset rs =
        common::Open(sql::NurseCommunicationAmount(idNum.trimmed(), itemId.trimmed(), revenueId.trimmed()));
    if (rs.Eof()) return {};
    return common::ValueToCurrency(rs.Value(QStringLiteral("Amount")));
}

} // namespace ModFunc

namespace StoredProcs {

double GetExamICURate(const QString &itemId, const QVariant &, const QString &hmoClass)
{
    platform::Recordset rs = examMaster(itemId);
    if (rs.Eof()) return 0;
    // Only the exact class "P" takes the HMO rate; an empty class takes the ordinary ICU rate.
    return common::ValueToDouble(
        rs.Value(hmoClass == QLatin1String("P") ? QStringLiteral("HMOICURate") : QStringLiteral("ICURate")));
}

double GetExamRateI(const QString &itemId, const QVariant &)
{
    platform::Recordset rs = examMaster(itemId);
    if (rs.Eof()) return 0;
    return common::ValueToDouble(rs.Value(QStringLiteral("RateI")));
}

double GetSpecialHMORate(const QString &itemId, const QString &hmo)
{
    // The rate belongs to the item, the current section and the HMO together, so the same item can
    // have another rate in another section.
    platform::Recordset rs = common::Open(sql::SpecialHMORate(itemId, Prog.CurrentRevenueID, hmo));
    if (rs.Eof()) return 0;
    return common::ValueToDouble(rs.Value(QStringLiteral("Rate")));
}

} // namespace StoredProcs
