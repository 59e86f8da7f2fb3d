/*
 * Prices one charge line by a chain of server reads: the ID gives the hospital number, from which
 * come the discount type and the social-service class, and these with the section, item and
 * mark-up flag give the net, discount and price. Each amount getter runs the whole chain again, so
 * a changed input takes effect at the next call. The private members only keep the results of the
 * last refresh.
 */
#include "lookups/clscomputediscount.h"

#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/session.h"

namespace lookups {

namespace {

// A value already held as Currency is taken as it is; any other goes through its text, and text
// that does not parse gives 0 rather than an error.
platform::Currency moneyOf(const platform::Recordset &rs, const QString &name)
{
    const QVariant value = rs.Value(name);
    if (value.userType() == qMetaTypeId<platform::Currency>()) return value.value<platform::Currency>();
    return platform::Currency::parse(rs.Text(name)).value_or(platform::Currency());
}

} // namespace

// An ID ending in a digit is an admission; anything else (a letter, or an
// empty ID) a registration. An ID that neither table holds gives "".
QString clsComputeDiscount::GetHospNumOfIdNum() const
{
    // The empty test must come first, because back() may not be called on an empty string.
    const bool inPatient = !IdNum.isEmpty() && IdNum.back().isDigit();
    platform::Recordset rs = common::Open(sql::HospNumOfIdNum(IdNum.trimmed(), inPatient));
    QString hosp = rs.Eof() ? QString() : rs.Text("HospNum");
    rs.Close();
    return hosp;
}

void clsComputeDiscount::getDiscountType()
{
    hospNum_ = GetHospNumOfIdNum();
    platform::Recordset rs = common::Open(sql::DiscountType(hospNum_, IdNum));
    discountType_ = rs.Eof() ? QString() : rs.Text("DiscType");
    rs.Close();
}

void clsComputeDiscount::getMSSClassification()
{
    hospNum_ = GetHospNumOfIdNum();
    platform::Recordset rs = common::Open(sql::MSSClassification(hospNum_.trimmed()));
    mssClassification_ = rs.Eof() ? QString() : rs.Text("MSSClassification");
    rs.Close();
}

QString clsComputeDiscount::NameOfDiscountType(const QString &code)
{
    if (code == QLatin1String("SM")) return QStringLiteral("Senior Citizen");
    if (code == QLatin1String("QF")) return QStringLiteral("Med.Social Service Discount");
    if (code == QLatin1String("GE")) return QStringLiteral("Gov`t Employees Discount");
    if (code == QLatin1String("GD")) return QStringLiteral("Gov`t Employees Dependent Discount");
    if (code == QLatin1String("KE")) return QStringLiteral("ZORP Employees Discount");
    if (code == QLatin1String("KD")) return QStringLiteral("ZORP Employees Dependent Discount");
    return {};
}

// The type is refreshed before it is named; a code missing from the table gives "", just as no
// discount type does.
QString clsComputeDiscount::DiscountName()
{
    getDiscountType();
    return NameOfDiscountType(discountType_);
}

// Both refreshes must run before the statement is built, since it takes discountType_ and
// mssClassification_. One call costs five reads: the hospital number twice, the type, the class
// and the amounts; a caller that reads all three amounts therefore costs fifteen.
clsComputeDiscount::Amounts clsComputeDiscount::lineAmounts()
{
    getDiscountType();
    getMSSClassification();
    platform::Recordset rs =
        common::Open(sql::Discount(RevenueID, ItemCode, discountType_, mssClassification_, WithMarkUp));
    Amounts amounts;
    if (!rs.Eof()) {
        amounts.net = moneyOf(rs, QStringLiteral("NetAmount"));
        amounts.discount = moneyOf(rs, QStringLiteral("Discount"));
        amounts.price = moneyOf(rs, QStringLiteral("Price"));
    }
    rs.Close();
    return amounts;
}

platform::Currency clsComputeDiscount::NetAmount()
{
    return lineAmounts().net;
}
platform::Currency clsComputeDiscount::DiscountAmount()
{
    return lineAmounts().discount;
}
platform::Currency clsComputeDiscount::ItemPrice()
{
    return lineAmounts().price;
}

} // namespace lookups
