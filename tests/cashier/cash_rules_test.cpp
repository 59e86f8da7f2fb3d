// The cash windows' rules apart from the windows: the surname the cash
// patient window searches, the group type a receipt's exams are asked for,
// the item list a receipt hands to the assessment window.
#include "cashier/cashpatient_rules.h"
#include "cashier/paidassess_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(CashRules, TheSurnameOfACashListName)
{
    struct Case {
        const char *name, *surname;
    } cases[] = {
        {"DELA CRUZ, JUAN", "DELA CRUZ"},
        {"JUAN DELA CRUZ", "JUAN"},
        {"MADONNA", "MADONNA"},
        {"", ""},
        {" SY, ANA", " SY"},
        {"O'BRIEN,CARLOS", "O'BRIEN"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cashier::SurnameOf(QString::fromLatin1(c.name)), QString::fromLatin1(c.surname)) << c.name;
}

TEST(CashRules, TheGroupTypeAsANumber)
{
    EXPECT_EQ(cashier::GroupTypeNumber("2"), 2);
    EXPECT_EQ(cashier::GroupTypeNumber(" 11 "), 11);
    EXPECT_EQ(cashier::GroupTypeNumber("X"), 0);
    EXPECT_EQ(cashier::GroupTypeNumber(""), 0);
}

// A receipt paying lines 2, 5 and 7 of the list, whichever is current.
TEST(CashRules, TheReceiptsItemsInTheListsOrder)
{
    const QStringList receipts{"OR1", "OR2 ", "OR1", "OR3", "OR1", "OR2", " OR2"};
    const QStringList items{"A", "XR001 ", "B", "C", "D", "XR003", "XR004"};
    EXPECT_EQ(cashier::ReceiptItemList(receipts, items, "OR2"), "|XR001|XR003|XR004");
    EXPECT_EQ(cashier::ReceiptItemList(receipts, items, "OR9"), "");
}

} // namespace
