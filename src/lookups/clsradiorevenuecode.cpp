#include "lookups/clsradiorevenuecode.h"

#include "common/session.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"

namespace {

QString sectionProcedure()
{
    return common::Prog.SetupUnifiedSections ? QStringLiteral("radiology..spRadio_SearchRevenueCodes_AllSecs")
                                             : QStringLiteral("radiology..spRadio_SearchRevenueCodes");
}

// The values of one call: section, mode, text and, for every section at
// once, the user whose sections they are.
QStringList callValues(const QString &mode, const QString &text, bool withEmployee)
{
    QStringList v{common::Prog.CurrentRevenueID, mode, text};
    if (withEmployee && common::Prog.SetupUnifiedSections) v << common::UserEmployeeCode();
    return v;
}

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
    return lookups::ProcCall(sectionProcedure(),
                             callValues(QStringLiteral("0"), QStringLiteral("##"), false));
}

QString clsRadioRevenueCode::SearchCount() const
{
    return lookups::ProcCall(sectionProcedure(), callValues(QStringLiteral("2"), criteria_, false));
}

bool clsRadioRevenueCode::Validate(const QString &Criteria)
{
    const QString proc = sectionProcedure();
    const QString typed = lookups::ApostrophesToBackticks(Criteria);
    lookups::LookupSteps steps;
    steps.exact = lookups::ProcCall(proc, callValues(QStringLiteral("1"), typed, true));
    steps.count = lookups::ProcCall(proc, callValues(QStringLiteral("2"), typed, true));
    steps.pick = {SearchCaption(), Criteria,
                  lookups::ProcCall(proc, callValues(QStringLiteral("0"), QStringLiteral("##"), true))};
    steps.reread = [proc](const QString &code) {
        return lookups::ProcCall(proc, callValues(QStringLiteral("1"), code, true));
    };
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

void clsRadioRevenueCode::FillUpProperty(const QString &ItemID)
{
    platform::Recordset rs =
        common::Open(lookups::ProcCall(QStringLiteral("radiology..spCash_SearchRevenueCodes"),
                                       {common::Prog.CurrentRevenueID, QStringLiteral("1"), ItemID}));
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
clsRadioRevenueCode &RadioRevenueCode()
{
    static clsRadioRevenueCode instance;
    return instance;
}
} // namespace lookups
