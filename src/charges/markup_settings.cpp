/*
 * Reads a section's mark-up set-up from the database, converts it and keeps it in a cache.
 * MarkUpSettingsCache::For calls ReadMarkUpSettings when it has no entry for a section, and
 * RowReader converts the columns. A number or switch that does not convert raises SetupValueError,
 * which the cache turns into a message and remembers as a section without settings.
 * ApplySectionSwitches and EnabledBoxes derive the program-wide switches and the boxes to enable
 * from the result.
 */
#include "charges/markup_settings.h"

#include "charges/statements.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

#include <map>

namespace charges {

namespace {

// A set-up column that does not convert, as the user is told of it.
class SetupValueError : public platform::DbError {
public:
    SetupValueError(const QString &column, const QString &text, const QString &sql)
        : platform::DbError(13, QStringLiteral("Type mismatch (set-up column %1)").arg(column), sql),
          column_(column), text_(text)
    {
    }
    QString Told(const QString &section) const
    {
        static const std::map<QString, QString> captions = {
            {QStringLiteral("Markup"), QStringLiteral("STAT mark-up rate")},
            {QStringLiteral("PMarkUp"), QStringLiteral("portable mark-up rate")},
            {QStringLiteral("BeyondRegHrsMarkUp"), QStringLiteral("beyond regular hours mark-up rate")},
            {QStringLiteral("HighestMarkUpLimit"), QStringLiteral("mark-up limit rate")},
            {QStringLiteral("HolidayMarkUp"), QStringLiteral("holiday mark-up rate")},
            {QStringLiteral("ERPatientMarkUp"), QStringLiteral("ER mark-up rate")},
            {QStringLiteral("CompanyMarkUp"), QStringLiteral("company mark-up")},
            {QStringLiteral("company"), QStringLiteral("company mark-up setting")}};
        // A column without a caption, such as one of the switches, is named as it stands in the
        // set-up.
        const auto it = captions.find(column_);
        const QString caption = it == captions.end() ? column_ : it->second;
        // The three texts go in with one arg call, so a percent sign and digit inside the stored
        // value are not taken for a placeholder.
        return QStringLiteral("The set-up of section %1 holds \"%2\" as its %3, which is not a number: no "
                              "mark-up of the section is applied. Please provide setup for %1. Please "
                              "contact IT department for details.")
            .arg(section, text_, caption);
    }

private:
    QString column_, text_;
};

// Reads one set-up row's columns, converting each; the first that does not
// convert ends the read with its name.
class RowReader {
public:
    // Only references are kept, so the recordset and the statement text must outlive the reader.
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
    // The operator is not checked here; an unknown one is noticed when ComputeMarkUp returns
    // nothing.
    MarkUp Rate(const char *rate, const char *op) const { return {Number(rate), Text(op)}; }

private:
    // Being noreturn lets Number end in its catch without a value, and Switch dereference its
    // value after the test.
    [[noreturn]] void mismatch(const char *column) const
    {
        throw SetupValueError(QLatin1String(column), row_.Text(QLatin1String(column)), sql_);
    }

    const platform::Recordset &row_;
    const QString &sql_;
};

} // namespace

QTime SetupTimeOfDay(const QString &value)
{
    const QString text = value.trimmed();
    // The whole text must match a format, so "7:30" fails those with seconds and is taken by a
    // later one.
    for (const char *format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid()) return t;
    }
    // Takes text in other forms, such as a full date and time, of which only the time is kept.
    if (platform::vb::IsDate(text)) return platform::vb::CDate(text).time();
    return {};
}

// A missing row gives nothing, while a number or switch that does not convert throws, so no caller
// receives half-filled settings.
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
    // The exception switches are copied for program-wide use; reapplyLine takes them from the
    // line's own settings, which may belong to another section.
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
    // Values are matched to fields by position, so the order must follow BoxEnabling. A negative
    // rate enables its box as well.
    return {settings.stat.rate != 0, settings.portable.rate != 0, settings.er.rate != 0,
            settings.holiday.rate != 0};
}

const MarkUpSettings *MarkUpSettingsCache::For(const QString &section)
{
    auto it = sections_.find(section);
    if (it == sections_.end()) {
        std::optional<MarkUpSettings> read;
        try {
            read = ReadMarkUpSettings(section);
        } catch (const SetupValueError &e) {
            // Told once per opening, naming the value; the section then
            // counts as one without mark-ups.
            platform::MsgBox(e.Told(section), platform::vbInformation);
        }
        // A missing row and a bad value are both stored as empty, so later calls neither query nor
        // show the message again. Any other exception leaves before this line, and the next call
        // then reads afresh.
        it = sections_.emplace(section, std::move(read)).first;
    }
    // The pointer leads into the cache, so it must not be used after the cache is gone.
    return it->second ? &*it->second : nullptr;
}

std::optional<MarkUpOption> ReadMarkUpOption(const QString &department)
{
    platform::Recordset rs = common::Open(sql::MarkUpOption(department));
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    // A rate that is no number raises an error that passes to the caller, where the set-up row's
    // errors become a message in the cache.
    return MarkUpOption{platform::vb::CDbl(rs.Text(QStringLiteral("Markup"))),
                        rs.Text(QStringLiteral("Operator"))};
}

} // namespace charges
