#include "charges/markup_settings.h"

#include "charges/statements.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/vb/vb.h"

namespace charges {

namespace {

// Reads one set-up row's columns, converting each; the first that does not
// convert ends the read with its name.
class RowReader {
public:
    RowReader(const platform::Recordset &row, const QString &sql) : row_(row), sql_(sql) {}

    double Number(const char *column) const
    {
        const QString text = row_.Text(QLatin1String(column));
        try {
            return platform::vb::CDbl(text);
        } catch (const platform::VbError &) {
            mismatch(column);
        }
    }
    QString Text(const char *column) const { return row_.Text(QLatin1String(column)); }
    bool Switch(const char *column) const
    {
        const auto value = common::TextToBool(row_.Text(QLatin1String(column)));
        if (!value) mismatch(column);
        return *value;
    }
    // A time of day as "hh:mm:ss"; none when the column holds no time.
    QTime Time(const char *column) const { return SetupTimeOfDay(row_.Text(QLatin1String(column))); }
    MarkUp Rate(const char *rate, const char *op) const { return {Number(rate), Text(op)}; }

private:
    [[noreturn]] void mismatch(const char *column) const
    {
        throw platform::DbError(
            13, QStringLiteral("Type mismatch (set-up column %1)").arg(QLatin1String(column)), sql_);
    }

    const platform::Recordset &row_;
    const QString &sql_;
};

} // namespace

QTime SetupTimeOfDay(const QString &value)
{
    const QString text = value.trimmed();
    for (const char *format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid()) return t;
    }
    if (platform::vb::IsDate(text)) return platform::vb::CDate(text).time();
    return {};
}

std::optional<MarkUpSettings> ReadMarkUpSettings(const QString &section)
{
    const QString sql = sql::SectionSetupRow(section);
    platform::Recordset rs = common::Open(sql);
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    const RowReader row(rs, sql);
    MarkUpSettings s;
    s.section = section;
    s.limit = row.Rate("HighestMarkUpLimit", "HMarkUpLimitOperator");
    s.beyond = row.Rate("BeyondRegHrsMarkUp", "BeyondRegHrsMarkUpOperator");
    s.beyondFrom = row.Time("BeyondRegHrsFrom");
    s.beyondTo = row.Time("BeyondRegHrsTo");
    s.stat = row.Rate("Markup", "MarkUpOperator");
    s.portable = row.Rate("PMarkUp", "Operator");
    s.er = row.Rate("ERPatientMarkUp", "ERPatientOperator");
    s.holiday = row.Rate("HolidayMarkUp", "HolidayOperator");
    s.companyMarkUp = row.Number("CompanyMarkUp");
    s.companyRateMode = row.Number("company");
    s.supplyNoPrice = row.Switch("SupplyNoPrice");
    s.allowZeroOnHand = row.Switch("AllowZeroOnHand");
    s.itemReader = row.Switch("ItemReader");
    s.itemPF = row.Switch("ItemPF");
    s.exStat = row.Switch("ExStat");
    s.exPortable = row.Switch("ExPortable");
    s.exBeyond = row.Switch("ExBeyond");
    s.exER = row.Switch("ExER");
    s.exHoliday = row.Switch("ExHoliday");
    return s;
}

void ApplySectionSwitches(const MarkUpSettings &settings)
{
    common::ProgramState &p = common::Prog;
    p.SetupSupplyNoPrice = settings.supplyNoPrice;
    p.SetupAllowZeroOnHand = settings.allowZeroOnHand;
    p.SetupItemReader = settings.itemReader;
    p.SetupItemPF = settings.itemPF;
    p.SetupExStat = settings.exStat;
    p.SetupExPortable = settings.exPortable;
    p.SetupExBeyond = settings.exBeyond;
    p.SetupExER = settings.exER;
    p.SetupExHoliday = settings.exHoliday;
}

BoxEnabling EnabledBoxes(const MarkUpSettings &settings)
{
    return {settings.stat.rate != 0, settings.portable.rate != 0, settings.er.rate != 0,
            settings.holiday.rate != 0};
}

const MarkUpSettings *MarkUpSettingsCache::For(const QString &section)
{
    auto it = sections_.find(section);
    if (it == sections_.end()) it = sections_.emplace(section, ReadMarkUpSettings(section)).first;
    return it->second ? &*it->second : nullptr;
}

std::optional<MarkUpOption> ReadMarkUpOption(const QString &department)
{
    platform::Recordset rs = common::Open(sql::MarkUpOption(department));
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    return MarkUpOption{platform::vb::CDbl(rs.Text(QStringLiteral("Markup"))),
                        rs.Text(QStringLiteral("Operator"))};
}

} // namespace charges
