/*
 * Supplies the column layouts of the fee lists and words the census cells that are not shown as
 * the server sends them. The functions keep no state: each turns its arguments into a text, a test
 * or a statement.
 */
#include "cashier/pfstats_rules.h"

#include "cashier/statements.h"

#include "platform/vb/vb.h"

namespace cashier {

namespace {

// Positions count from zero: Description is 2, Date Settled 6, Charge 7, Section 10. Inserting or
// moving a column shifts the cells that are read by position.
const FeeColumn censusColumns[] = {
    {"Patient", 3000, "Name"},
    {"IDNum", 1000, "IdNum"},
    {"Description", 4000, "Description"},
    {"Transaction Date", 2000, "TransDate"},
    {"RefNum", 1100, "RefNum"},
    {"ORNum", 1100, "ORNum"},
    {"Date Settled", 2000, "DateSettled"},
    {"Charge", 750, "ItemPrice"},
    {"Payment", 850, "ProfFee"},
    {"Payment Type", 1500, "PaymentType"},
    {"Section", 2000, "SectionID"},
};

const FeeColumn chargeColumns[] = {
    {"Patient", 3000, "Name"},
    {"IDNum", 1000, "IdNum"},
    {"Description", 4000, "DoctorsName"},
    {"Transaction Date", 2000, "TransDate"},
    {"RefNum", 1100, "RefNum"},
    {"Amount", 1100, "Amount"},
    {"Department", 1500, "DepartmentName"},
};

// The first seven columns match those of the charges, so a position up to 6 means the same in both
// lists; Sequence is 7 and Code 8.
const FeeColumn paymentColumns[] = {
    {"Patient", 3000, "Name"},
    {"IDNum", 1000, "IdNum"},
    {"Description", 4000, "DoctorsName"},
    {"Transaction Date", 2000, "TransDate"},
    {"RefNum", 1100, "RefNum"},
    {"Amount", 1100, "Amount"},
    {"Department", 1500, "DepartmentName"},
    {"Sequence", 500, "SequenceNum"},
    {"Code", 500, "ItemID"},
};

} // namespace

std::span<const FeeColumn> CensusColumns()
{
    // The span points at a static array, so it stays valid for the whole run.
    return censusColumns;
}

std::span<const FeeColumn> FeeChargeColumns()
{
    return chargeColumns;
}

std::span<const FeeColumn> FeePaymentColumns()
{
    return paymentColumns;
}

QString CensusSectionName(const QString &sectionId)
{
    if (sectionId == QLatin1String("CT")) return QStringLiteral("CT SCAN");
    if (sectionId == QLatin1String("US")) return QStringLiteral("ULTRASOUND");
    if (sectionId == QLatin1String("XR")) return QStringLiteral("XRAY");
    return {};
}

QString CensusSettledText(const QString &text)
{
    return text == QLatin1String("1/1/1900") ? QString() : text;
}

bool CensusRowTakesAFeeOff(const QString &chargeText)
{
    // Val reads the leading number and gives 0 for none: "-500.00" is a fee taken off, an empty
    // cell is not.
    return platform::vb::Val(chargeText) < 0;
}

QString CensusDescription(const QString &description, const QString &doctorsName)
{
    return description + QStringLiteral(" - ") + doctorsName;
}

QString ProfessionalFeeDescription(const QString &doctorsName)
{
    // DoctorOfFeeDescription takes this same prefix out again, so both must keep using the one
    // constant.
    return QLatin1String(ProfessionalFeePrefix) + doctorsName;
}

QString CensusStatement(const QDate &start, const QDate &end, const QString &revenueId,
                        const QString &criteria)
{
    // The pattern is fixed and does not follow the workstation's settings: 5 March 2024 becomes
    // "03/05/2024".
    const QString form = QStringLiteral("MM/dd/yyyy");
    return sql::DailyCensusPF(start.toString(form), end.toString(form), revenueId, criteria);
}

} // namespace cashier
