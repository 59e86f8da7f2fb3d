#pragma once
// The professional-fee statistics' lists: their columns, and the census
// cells the window words itself (the section's name, an unsettled date, the
// description with the doctor).

#include <QDate>
#include <QString>

#include <span>

namespace cashier {

struct FeeColumn {
    const char *header;
    double width; // twips
    const char *field;
};

// The census, the charges of a visit and its payments, in their column
// order (the manual bill reads the cells by these positions).
std::span<const FeeColumn> CensusColumns();
std::span<const FeeColumn> FeeChargeColumns();
std::span<const FeeColumn> FeePaymentColumns();

// Census column 10: "CT SCAN", "ULTRASOUND", "XRAY" for the exact codes
// "CT", "US", "XR"; any other code (or none) an empty cell.
QString CensusSectionName(const QString &sectionId);
// Census column 6: the settlement date, empty for "1/1/1900" (not settled).
QString CensusSettledText(const QString &text);
// A census row that takes a fee off (its charge, column 7, below zero): a
// payment is recorded against the fee's own row, never against it.
bool CensusRowTakesAFeeOff(const QString &chargeText);
// Census column 2: the description, " - " and the doctor's name.
QString CensusDescription(const QString &description, const QString &doctorsName);
// Charges and payments column 2.
inline constexpr const char *ProfessionalFeePrefix = "PROFESSIONAL FEE - ";
QString ProfessionalFeeDescription(const QString &doctorsName);

// The census call of a period and section, the days written "mm/dd/yyyy"
// and the criteria as typed.
QString CensusStatement(const QDate &start, const QDate &end, const QString &revenueId,
                        const QString &criteria);

} // namespace cashier
