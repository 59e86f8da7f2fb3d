#pragma once
// What pricing reads of an exam's rates: the price list's rates by class,
// the other-revenue master's, the exam master's intensive-care rate and
// rate I, HMO and special HMO rates, reader's and professional fees, the
// open-quantity, fixed-rate and free-item marks. Each answer is a value or
// the failure of its read.

#include "pricing/answer.h"

#include "platform/vb/currency.h"

#include <QString>

#include <optional>

namespace pricing {

class ExamRates {
public:
    virtual ~ExamRates() = default;
    // A rate column ("RateC", "HMORateI") of the exam's price-list row of the
    // department; nothing when the department's list has no such exam; 0 for
    // an empty column.
    virtual Answer<std::optional<double>> ListingRate(const QString &department, const QString &code,
                                                      const QString &column) = 0;
    // A rate column of the other-revenue master's row of the section's item.
    virtual Answer<std::optional<double>> OtherRevenueRate(const QString &otherSection, const QString &code,
                                                           const QString &column) = 0;
    // Whether the exam's quantity may be changed; nothing when the section's
    // price list has no row of it.
    virtual Answer<std::optional<bool>> OpenQuantity(const QString &code, const QString &section) = 0;
    // Of the current section's exam master.
    virtual Answer<double> ICURate(const QString &code, const QString &hmoClass) = 0;
    virtual Answer<double> RateI(const QString &code) = 0;
    virtual Answer<double> HmoRateByClass(const QString &code, const QString &rateClass) = 0;
    // The special HMO's rate of the exam in a section; 0 when it has none.
    virtual Answer<double> SpecialHmoRate(const QString &code, const QString &section,
                                          const QString &hmo) = 0;
    virtual Answer<platform::Currency> ReaderFee(const QString &code, const QString &rateClass, bool hmo) = 0;
    virtual Answer<platform::Currency> ProfFee(const QString &code, const QString &rateClass) = 0;
    virtual Answer<bool> FixRate(const QString &code, const QString &section) = 0;
    virtual Answer<bool> FreeItem(const QString &department, const QString &code) = 0;
    // A column's text as the row holds it (Null as ""): of the price list's
    // row of the department, or of the other-revenue master's row of the
    // section; nothing without a row. Unless a reader says otherwise, the
    // number the rate reads above give, as text.
    virtual Answer<std::optional<QString>> RateText(bool otherRevenue, const QString &department,
                                                    const QString &code, const QString &column);
};

// Over the database and the shared fee look-ups.
class DbExamRates : public ExamRates {
public:
    Answer<std::optional<double>> ListingRate(const QString &department, const QString &code,
                                              const QString &column) override;
    Answer<std::optional<double>> OtherRevenueRate(const QString &otherSection, const QString &code,
                                                   const QString &column) override;
    Answer<std::optional<bool>> OpenQuantity(const QString &code, const QString &section) override;
    Answer<double> ICURate(const QString &code, const QString &hmoClass) override;
    Answer<double> RateI(const QString &code) override;
    Answer<double> HmoRateByClass(const QString &code, const QString &rateClass) override;
    Answer<double> SpecialHmoRate(const QString &code, const QString &section, const QString &hmo) override;
    Answer<platform::Currency> ReaderFee(const QString &code, const QString &rateClass, bool hmo) override;
    Answer<platform::Currency> ProfFee(const QString &code, const QString &rateClass) override;
    Answer<bool> FixRate(const QString &code, const QString &section) override;
    Answer<bool> FreeItem(const QString &department, const QString &code) override;
    Answer<std::optional<QString>> RateText(bool otherRevenue, const QString &department, const QString &code,
                                            const QString &column) override;
};

} // namespace pricing
