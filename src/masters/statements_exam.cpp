/*
 * Builds the SQL texts for exams, their rates, supplies and stock flags, and runs none of them.
 * Values pass through SqlLiteral or SqlLiterals, which quote them and double inner quotes, while
 * table and column names are spliced in as they stand. Procedure arguments are positional, so the
 * order of a value list is part of the contract with the server. One supplies procedure serves
 * three functions here, told apart by a fixed first argument of 0, 1 or 2.
 */
#include "masters/statements.h"

#include "platform/database/database.h"

using platform::SqlLiteral;
using platform::SqlLiterals;

namespace masters::sql {

namespace {

// "Rate" gives RateA,RateB and so on to RateN: fourteen names with no comma at either end, so
// callers put their own comma between two lists.
QString rateColumns(const QString &prefix)
{
    QStringList columns;
    for (char c = 'A'; c <= 'N'; ++c)
        columns << prefix + QLatin1Char(c);
    return columns.join(QLatin1Char(','));
}

// Starts with a blank so that it can follow a column list directly.
QString examCondition(const QString &revenueId, const QString &examId)
{
    return QStringLiteral(" from Radiology..tbBillExamListing where revenueid = ") + SqlLiteral(revenueId) +
           QStringLiteral(" and itemid = ") + SqlLiteral(examId);
}

} // namespace

QString ViewExams(const QString &revenueId, const QString &status, const QString &search)
{
    return QStringLiteral("RADIOLOGY..spRadio_ViewExams ") + SqlLiterals({revenueId, status, search});
}

QString BuildMachines()
{
    return QStringLiteral(
        "Select MachineID,MachineName from radiology..tbRadioBuildMachines order by MachineID asc");
}

// The blanks before values 2 and 3 change only the statement's text, as in 'XRAY', 'XR', '12', not
// the values.
QString ExamSub(const QString &sectionForm, const QString &revenueId, const QString &examId)
{
    return QStringLiteral("Radiology..spRadio_SearchExamSub ") +
           SqlLiterals({sectionForm, revenueId, examId}, {2, 3});
}

// Reads 56 columns in four blocks of fourteen. Code that reads by position finds RateA at 0,
// ReaderFeeA at 14, HMORateA at 28 and HMOReaderFeeA at 42, so a new block belongs at the end.
QString ExamRateSets(const QString &revenueId, const QString &examId)
{
    return QStringLiteral(" Select ") + rateColumns(QStringLiteral("Rate")) + QLatin1Char(',') +
           rateColumns(QStringLiteral("ReaderFee")) + QLatin1Char(',') +
           rateColumns(QStringLiteral("HMORate")) + QLatin1Char(',') +
           rateColumns(QStringLiteral("HMOReaderFee")) + examCondition(revenueId, examId);
}

QString ExamRates(const QString &revenueId, const QString &examId)
{
    return QStringLiteral(" Select ") + rateColumns(QStringLiteral("Rate")) +
           examCondition(revenueId, examId);
}

QString SaveExamBuild(const QStringList &values)
{
    return QStringLiteral("RADIOLOGY..spRadio_SaveExamBuild ") + SqlLiterals(values);
}

QString UpdateSectionExamFlags(const QString &sectionForm, const QString &revenueId, const QString &examId,
                               const QString &openQuantity, const QString &maxQty, const QString &isSupply)
{
    QString table, condition;
    // The comparison is case-sensitive, so "xray" would fall through to the last branch.
    if (sectionForm == QLatin1String("XRAY")) {
        table = QStringLiteral("tbcoXrayExam");
        condition = QStringLiteral("XRAYExamID = ") + SqlLiteral(examId);
    } else if (sectionForm == QLatin1String("CTSCAN")) {
        table = QStringLiteral("tbcoCTExam");
        condition = QStringLiteral("CTExamID = ") + SqlLiteral(examId);
    } else if (sectionForm == QLatin1String("ULTRA")) {
        table = QStringLiteral("tbcoUltraExam");
        condition = QStringLiteral("ULTRAExamID = ") + SqlLiteral(examId);
    } else if (sectionForm == QLatin1String("NUCLEAR")) {
        table = QStringLiteral("tbcoNucExam");
        condition = QStringLiteral("NucExamID = ") + SqlLiteral(examId);
    } else {
        // Here the section id is part of the key as well. The four named forms find the row by
        // exam id alone and leave revenueId unused.
        table = QStringLiteral("tbcoOtherRevenue");
        condition = QStringLiteral("OtherRevenueID = ") + SqlLiteral(examId) +
                    QStringLiteral(" and OtherSectionID = ") + SqlLiteral(revenueId);
    }
    return QStringLiteral("Update BUILD_FILE..") + table + QStringLiteral(" set OpenQuantity = ") +
           SqlLiteral(openQuantity) + QStringLiteral(", MaxQty = ") + SqlLiteral(maxQty) +
           QStringLiteral(", isSupply = ") + SqlLiteral(isSupply) + QStringLiteral(" where ") + condition;
}

// Covers the listing's OpenQuantity only; UpdateSectionExamFlags writes the column of that name in
// the section's own table.
QString UpdateListingOpenQuantity(const QString &revenueId, const QString &examId,
                                  const QString &openQuantity)
{
    return QStringLiteral("Update RADIOLOGY..tbBillExamListing set OpenQuantity = ") +
           SqlLiteral(openQuantity) + QStringLiteral(" where RevenueID = ") + SqlLiteral(revenueId) +
           QStringLiteral(" and ItemID = ") + SqlLiteral(examId);
}

QString BuildInvDefaultFilm(const QStringList &values)
{
    // The fixed "2" takes the first parameter, so the caller's values start at the second.
    return QStringLiteral("Radiology..Radiology_BuildInvDefaultFilm ") +
           SqlLiterals(QStringList{QStringLiteral("2")} + values);
}

QString ExamSupplies(const QString &revenueId, const QString &examId)
{
    return QStringLiteral("Radiology..Radio_SaveBuildSupplies ") +
           SqlLiterals({QStringLiteral("0"), revenueId, examId}, {3});
}

QString DeleteExamSupplies(const QString &revenueId, const QString &examId)
{
    // The exec lets the call stand after other statements; SQL Server accepts a bare procedure
    // name only at the start of a batch.
    return QStringLiteral("exec Radiology..Radio_SaveBuildSupplies ") +
           SqlLiterals({QStringLiteral("2"), revenueId, examId});
}

QString AddExamSupply(const QStringList &values)
{
    return QStringLiteral("exec Radiology..Radio_SaveBuildSupplies ") +
           SqlLiterals(QStringList{QStringLiteral("1")} + values);
}

QString StockDepartments(const QString &activeColumn)
{
    // The column comes from the window's own list of section forms.
    return QStringLiteral("Select isnull(RevenueID,'') RevenueID, isNull(ItemName,'') Revenue from "
                          "Build_file..tbcoRevenueCode where ") +
           activeColumn + QStringLiteral(" = 'Y' --and StockCardRevenueID in ('CS')");
}

} // namespace masters::sql
