#pragma once
// The discount of one charge line of a patient: the patient's discount type
// and social-service class, and the line's price, discount and net amount as
// the server computes them. One instance serves every line of a request: set
// the line's section, code and mark-up flag, then read the amounts.

#include "platform/vb/currency.h"

#include <QString>

namespace lookups {

class clsComputeDiscount {
public:
    // Inputs, read afresh by every operation.
    QString IdNum;     // admission (ends in a digit) or registration number
    QString RevenueID; // the line's section
    QString ItemCode;  // the line's exam code
    bool WithMarkUp = false;

    // Refresh DiscountType / MSSClassification from the server; a patient the
    // server has no row for has none ("").
    void getDiscountType();
    void getMSSClassification();
    const QString &DiscountType() const { return discountType_; }
    const QString &MSSClassification() const { return mssClassification_; }

    // The display name of the patient's discount type ("" for none).
    QString DiscountName();
    // The name of a discount type code (exact, case-sensitive codes).
    static QString NameOfDiscountType(const QString &code);

    // The line's amounts; 0 when the server has no price for the line.
    platform::Currency NetAmount();
    platform::Currency DiscountAmount();
    platform::Currency ItemPrice();

private:
    QString GetHospNumOfIdNum() const;
    struct Amounts {
        platform::Currency net, discount, price;
    };
    Amounts lineAmounts();

    QString hospNum_;
    QString discountType_;
    QString mssClassification_;
};

} // namespace lookups
