/*
 * Reads an exam's rates, fees and marks and hands each back as an Answer. Price-list,
 * other-revenue and special HMO rates share one path: a statement from sql is opened by rowRate,
 * and rateText turns the first row's column into a number. The remaining fees and marks, apart
 * from the open quantity, come from the shared StoredProcs and ModFunc look-ups. All DbExamRates
 * reads run inside Reading, under a label that says what was being read. The class holds no state,
 * so calls may come in any order.
 */
#include "pricing/exam_rates.h"

#include "common/classification.h"
#include "common/fees.h"
#include "common/session.h"
#include "common/textconv.h"
#include "lookups/clsloadexam.h"
#include "platform/vb/vb.h"
#include "pricing/statements.h"

namespace pricing {

namespace {

// A rate read as the rules read it: the column's text with its backticks
// turned back into apostrophes, converted strictly; empty is 0.
double rateText(const platform::Recordset &rs, const QString &column)
{
    const QString text = rs.Text(column).replace(QLatin1Char('`'), QLatin1Char('\''));
    // CDbl is strict, and in VB an empty string is a type mismatch, so blank text has to leave as
    // 0 before the conversion. A column of nothing but spaces counts as empty too.
    if (text.trimmed().isEmpty()) return 0;
    return platform::vb::CDbl(text);
}

// Keeps two cases apart for the callers: no row gives nothing, while a row whose column is blank
// gives 0. Only the first row is looked at.
std::optional<double> rowRate(const QString &statement, const QString &column)
{
    platform::Recordset rs = common::Open(statement);
    if (rs.Eof()) return std::nullopt;
    return rateText(rs, column);
}

} // namespace

// Built on the virtual rate reads, so a reader that overrides only those gets matching text.
// Because the value passes through a double, a column holding "150.00" comes back as "150", and an
// empty column as "0".
Answer<std::optional<QString>> ExamRates::RateText(bool otherRevenue, const QString &department,
                                                   const QString &code, const QString &column)
{
    const Answer<std::optional<double>> rate =
        otherRevenue ? OtherRevenueRate(department, code, column) : ListingRate(department, code, column);
    if (!rate.Ok()) return Answer<std::optional<QString>>::Failed(rate.error);
    // This tests whether there is a row, not whether the rate is zero: a rate of 0 goes on and
    // becomes "0".
    if (!*rate) return Answer<std::optional<QString>>::Of(std::nullopt);
    return Answer<std::optional<QString>>::Of(platform::vb::CStr(**rate));
}

// Unlike the base version this never converts to a number. "150.00" stays "150.00", an empty
// column stays "" instead of "0", backticks are left in place, and text that is no number is
// returned rather than failing.
Answer<std::optional<QString>> DbExamRates::RateText(bool otherRevenue, const QString &department,
                                                     const QString &code, const QString &column)
{
    return Reading<std::optional<QString>>(
        QStringLiteral("the rate column ") + column, [&]() -> std::optional<QString> {
            platform::Recordset rs = common::Open(otherRevenue ? sql::OtherRevenue(department, code)
                                                               : sql::ExamListing(department, code));
            if (rs.Eof()) return std::nullopt;
            return rs.Text(column);
        });
}

Answer<std::optional<double>> DbExamRates::ListingRate(const QString &department, const QString &code,
                                                       const QString &column)
{
    return Reading<std::optional<double>>(QStringLiteral("the price list's ") + column, [&] {
        return rowRate(sql::ExamListing(department, code), column);
    });
}

Answer<std::optional<double>> DbExamRates::OtherRevenueRate(const QString &otherSection, const QString &code,
                                                            const QString &column)
{
    return Reading<std::optional<double>>(QStringLiteral("the other-revenue master's ") + column, [&] {
        return rowRate(sql::OtherRevenue(otherSection, code), column);
    });
}

// Has three outcomes: no row is a good answer holding nothing, a readable flag is true or false,
// and unreadable text is an error.
Answer<std::optional<bool>> DbExamRates::OpenQuantity(const QString &code, const QString &section)
{
    return Reading<std::optional<bool>>(
        QStringLiteral("the exam's open quantity"), [&]() -> std::optional<bool> {
            platform::Recordset rs = common::Open(sql::OpenQuantity(code, section));
            if (rs.Eof()) return std::nullopt;
            const auto open = common::TextToBool(rs.Text(QStringLiteral("OpenQuantity")));
            // Text that is no truth value must not pass for false, so it is raised as VB's own
            // conversion error, inside Reading like the other errors of the read.
            if (!open)
                throw platform::VbError(platform::VbError::TypeMismatch, QStringLiteral("Type mismatch"));
            return *open;
        });
}

Answer<double> DbExamRates::ICURate(const QString &code, const QString &hmoClass)
{
    return Reading<double>(QStringLiteral("the exam's intensive-care rate"), [&] {
        return StoredProcs::GetExamICURate(code, QStringLiteral("ICURate"), hmoClass);
    });
}

Answer<double> DbExamRates::RateI(const QString &code)
{
    return Reading<double>(QStringLiteral("the exam's emergency rate"),
                           [&] { return StoredProcs::GetExamRateI(code, QStringLiteral("RateI")); });
}

Answer<double> DbExamRates::HmoRateByClass(const QString &code, const QString &rateClass)
{
    return Reading<double>(QStringLiteral("the exam's HMO rate"),
                           [&] { return ModFunc::GetHMORateByClass(code, rateClass).toDouble(); });
}

Answer<double> DbExamRates::SpecialHmoRate(const QString &code, const QString &section, const QString &hmo)
{
    // A Null rate is no special rate.
    return Reading<double>(QStringLiteral("the special HMO rate"), [&] {
        // Here a missing row and an empty column both become 0, because callers need only know
        // that there is no special rate; the special HMO rule steps aside on 0.
        return rowRate(sql::SpecialHmoRate(code, section, hmo), QStringLiteral("Rate")).value_or(0);
    });
}

Answer<platform::Currency> DbExamRates::ReaderFee(const QString &code, const QString &rateClass, bool hmo)
{
    return Reading<platform::Currency>(QStringLiteral("the reader's fee"), [&] {
        // The HMO mark goes to the look-up twice, as a flag and as 1 or 0; the two must always
        // agree.
        return ModFunc::GetReaderFeeByClass(code, rateClass, hmo, hmo ? 1 : 0);
    });
}

Answer<platform::Currency> DbExamRates::ProfFee(const QString &code, const QString &rateClass)
{
    return Reading<platform::Currency>(QStringLiteral("the professional fee"),
                                       [&] { return ModFunc::GetProfFeeByClass(code, rateClass); });
}

Answer<bool> DbExamRates::FixRate(const QString &code, const QString &section)
{
    return Reading<bool>(QStringLiteral("the exam's fixed-rate mark"),
                         [&] { return ModFunc::GetExamFixRate(code, section); });
}

Answer<bool> DbExamRates::FreeItem(const QString &department, const QString &code)
{
    return Reading<bool>(QStringLiteral("the exam's free-item mark"),
                         [&] { return StoredProcs::IsFreeItem(department, code); });
}

} // namespace pricing
