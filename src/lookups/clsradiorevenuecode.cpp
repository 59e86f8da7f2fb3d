/*
 * Keeps the record of one revenue code for the request windows. Validate runs a typed text through
 * the common look-up steps, where the user may pick from a list, while FillUpProperty reads one
 * code of the current section directly. Both assign only when a row is at hand. Callers of
 * RadioRevenueCode() share one object, so a fill by one of them changes what the others read.
 */
#include "lookups/clsradiorevenuecode.h"

#include "common/session.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

namespace {

// Null is false; "True" in any case and any number but 0 are true. So "-1" gives true, while "0"
// and a word such as "Yes", which reads as 0, give false.
bool asBool(const platform::Recordset &rs, const QString &column)
{
    const QVariant v = rs.Value(column);
    if (platform::valueIsNull(v)) return false;
    const QString t = platform::valueText(v).trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (t.toDouble() != 0);
}

} // namespace

QString clsRadioRevenueCode::SearchQuery() const
{
    return lookups::sql::RevenueCodes(QStringLiteral("0"), QStringLiteral("##"), false);
}

QString clsRadioRevenueCode::SearchCount() const
{
    return lookups::sql::RevenueCodes(QStringLiteral("2"), criteria_, false);
}

bool clsRadioRevenueCode::Validate(const QString &Criteria)
{
    using lookups::sql::RevenueCodes;
    // The exact and count statements take the text with its apostrophes replaced, X'RAY becoming
    // X`RAY, while the pick list gets it as typed.
    const QString typed = lookups::ApostrophesToBackticks(Criteria);
    lookups::LookupSteps steps;
    steps.exact = RevenueCodes(QStringLiteral("1"), typed, true);
    steps.count = RevenueCodes(QStringLiteral("2"), typed, true);
    steps.pick = {SearchCaption(), Criteria, RevenueCodes(QStringLiteral("0"), QStringLiteral("##"), true)};
    // A picked code is read with the same mode as a typed one, so both ways deliver the columns
    // copied below.
    steps.reread = [](const QString &code) { return RevenueCodes(QStringLiteral("1"), code, true); };
    const auto row = lookups::RunLookup(steps);
    if (!row) return false;
    revenueId_ = row->Text(QStringLiteral("RevenueID"));
    revenue_ = row->Text(QStringLiteral("Revenue"));
    withItems_ = row->Text(QStringLiteral("WithItems"));
    accountCode_ = row->Text(QStringLiteral("AccountCode"));
    groupCode_ = row->Text(QStringLiteral("GroupCode"));
    searchInventory_ = asBool(*row, QStringLiteral("SearchInventory"));
    locationId_ = row->Text(QStringLiteral("LocationID"));
    cashCommunication_ = asBool(*row, QStringLiteral("CashCommunication"));
    inventoryCode_ = row->Text(QStringLiteral("InvCode"));
    return true;
}

// Fills the same members as Validate except inventoryCode_, which is not read here and keeps the
// value of the last successful Validate.
void clsRadioRevenueCode::FillUpProperty(const QString &ItemID)
{
    platform::Recordset rs =
        common::Open(lookups::sql::CashRevenueCode(common::Prog.CurrentRevenueID, ItemID));
    // No such code: the record stays that of the code found last.
    if (!rs.IsOpen() || rs.Eof()) return;
    revenueId_ = rs.Text(QStringLiteral("RevenueID"));
    revenue_ = rs.Text(QStringLiteral("Revenue"));
    withItems_ = rs.Text(QStringLiteral("WithItems"));
    accountCode_ = rs.Text(QStringLiteral("AccountCode"));
    groupCode_ = rs.Text(QStringLiteral("GroupCode"));
    searchInventory_ = asBool(rs, QStringLiteral("SearchInventory"));
    locationId_ = rs.Text(QStringLiteral("LocationID"));
    cashCommunication_ = asBool(rs, QStringLiteral("CashCommunication"));
    rs.Close();
}

namespace lookups {
// The object is built at the first call and lives until the program ends, so references to it may
// be kept.
clsRadioRevenueCode &RadioRevenueCode()
{
    static clsRadioRevenueCode instance;
    return instance;
}
} // namespace lookups
