// A number the clerk types in the twin charging windows (in-patient,
// out-patient, cash assessment, late charge) is checked against the range
// the charge rows hold before anything turns it into money or a whole
// number: a quantity of two trillion, or a fee past money's end, is refused
// in words at Save, and the running total shows it as typed instead of
// failing with "Run-time error '6' ... Overflow" while the clerk types.
//
// The places are found by reading the sources of the windows and of the
// rules they share, never from a list kept by hand: a conversion to money or
// to a whole number (Currency::fromDouble, Currency::parse, CCur, CInt,
// CLng, ValueToCurrency) is listed below with the test that shows it given
// such a number, or why no typed number reaches it; and each window's save
// check and total are listed with the test that drives that window. A
// conversion the table does not list, and a row whose place is gone, fail.
#include "support/source_tree.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace typed_numbers_inventory {

const char *const Folders[] = {"src/charges", "src/requests", "src/assessment", "src/receivables",
                               "src/pricing"};

struct Row {
    const char *file;    // relative to the source root
    const char *written; // what the file holds there
    const char *verdict; // the test showing it ("Suite.Name"), or "not typed: ..."
};

const Row Conversions[] = {
    // The running total of every window (ComputeTotals, SumTotal,
    // SumAssessAmounts and the late charge's total all add through it).
    {"src/charges/totals.cpp", "Currency::fromDouble(",
     "QuantityPastRange.IsRefusedInWordsAtSaveAndNothingIsCharged"},
};

const Row Places[] = {
    // The save's check of a line, shared by the windows.
    {"src/charges/save_checks.cpp", "ChargeLineOutOfRange(",
     "SaveChecks.NumbersTheChargeRowsCannotHoldAreRefusedBySaveAndBySendForPayment"},
    // In-patient and out-patient Save, Save&Print and Send for Payment.
    {"src/charges/save_checks.cpp", "lineOutOfRange(s, line)",
     "QuantityPastRange.IsRefusedInWordsAtSaveAndNothingIsCharged"},
    {"src/charges/save_checks.cpp", "lineOutOfRange(snapshot, line)",
     "SaveChecks.NumbersTheChargeRowsCannotHoldAreRefusedBySaveAndBySendForPayment"},
    // The cash assessment's Save.
    {"src/assessment/assess_saving.cpp", "charges::ChargeLineOutOfRange(",
     "MoneyRangeWindow.AFeePastMoneysEndIsRefusedAndNothingIsStored"},
    // The late charge's Save.
    {"src/receivables/receivable_saving.cpp", "charges::ChargeLineOutOfRange(",
     "QuantityPastRange.IsRefusedInWordsAtSaveAndNothingIsCharged"},
    // The totals the windows show, each through the running total.
    {"src/requests/frmrequestwindow.cpp", "charges::ComputeTotals(",
     "QuantityPastRange.IsRefusedInWordsAtSaveAndNothingIsCharged"},
    {"src/charges/receivable_markups.cpp", "ComputeTotals(grid, cols).total",
     "QuantityPastRange.IsRefusedInWordsAtSaveAndNothingIsCharged"},
    {"src/charges/assess_amounts.cpp", "RunningTotal total;",
     "MoneyRangeWindow.AFeePastMoneysEndIsRefusedAndNothingIsStored"},
};

} // namespace typed_numbers_inventory

TEST(TypedNumbersInventory, EveryConversionOfATypedNumberFollowsItsRangeCheck)
{
    static const QRegularExpression conversion(
        QStringLiteral("(Currency::fromDouble\\(|Currency::parse\\(|\\bCCur\\(|\\bCInt\\(|\\bCLng\\(|"
                       "ValueToCurrency\\()"));
    const QString root = sourcetree::Root() + QLatin1Char('/');
    QStringList found;
    for (const char *folder : typed_numbers_inventory::Folders)
        for (const QString &path :
             sourcetree::Files(QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
            const QString relative = QString(path).remove(0, root.size());
            for (auto it = conversion.globalMatch(sourcetree::Text(path)); it.hasNext();)
                found << relative + QStringLiteral(": ") + it.next().captured(1);
        }
    QStringList listed;
    for (const typed_numbers_inventory::Row &row : typed_numbers_inventory::Conversions)
        listed << QString::fromLatin1(row.file) + QStringLiteral(": ") + QString::fromLatin1(row.written);
    for (const QString &place : found)
        EXPECT_TRUE(listed.contains(place)) << place.toStdString() << " converts a number and is not listed";
    for (const QString &row : listed)
        EXPECT_TRUE(found.contains(row)) << row.toStdString() << " is listed and gone";

    const QSet<QString> tests = sourcetree::TestNames();
    for (const typed_numbers_inventory::Row &row : typed_numbers_inventory::Places) {
        SCOPED_TRACE(std::string(row.file) + " " + row.written);
        EXPECT_TRUE(sourcetree::Text(root + QLatin1String(row.file)).contains(QLatin1String(row.written)))
            << "the place is gone";
    }
    for (const typed_numbers_inventory::Row &row : typed_numbers_inventory::Conversions)
        EXPECT_TRUE(QString(row.verdict).startsWith("not typed: ") || tests.contains(row.verdict))
            << row.verdict;
    for (const typed_numbers_inventory::Row &row : typed_numbers_inventory::Places)
        EXPECT_TRUE(tests.contains(row.verdict)) << row.verdict;
}
