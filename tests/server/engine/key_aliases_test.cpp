// A code a transaction issued, read in the client's later statements that
// still name the row by the name they gave it: only where the statement
// names the alias's table and compares the alias's column with the alias.
#include "server/engine/key_aliases.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyAliases, OnlyTheAliasedKeyOfTheAliasedTableIsRead)
{
    const std::vector<server::KeyAlias> aliases{
        {"tbBillExamListing", "ItemID", "NEW", "XR011"},
        {"tbcoXrayExam", "XrayExamID", "NEW", "XR011"},
    };
    struct Case {
        const char *name, *sent, *read;
    } cases[] = {
        {"the price list's open quantity",
         "Update RADIOLOGY..tbBillExamListing set OpenQuantity = '1' where RevenueID = 'XR' and ItemID = "
         "'NEW'",
         "Update RADIOLOGY..tbBillExamListing set OpenQuantity = '1' where RevenueID = 'XR' and ItemID = "
         "'XR011'"},
        {"the section master's flags, its column in other letters",
         "Update BUILD_FILE..tbcoXrayExam set MaxQty = '5' where XRAYExamID = 'NEW'",
         "Update BUILD_FILE..tbcoXrayExam set MaxQty = '5' where XRAYExamID = 'XR011'"},
        {"another table's column of the same name",
         "Update RADIOLOGY..tbInvDefaultFilm set FilmCode = 'F1' where ItemID = 'NEW'",
         "Update RADIOLOGY..tbInvDefaultFilm set FilmCode = 'F1' where ItemID = 'NEW'"},
        {"another value", "Update RADIOLOGY..tbBillExamListing set Status = 'A' where ItemID = 'NEWER'",
         "Update RADIOLOGY..tbBillExamListing set Status = 'A' where ItemID = 'NEWER'"},
        {"the alias as a value set, not compared",
         "Update RADIOLOGY..tbBillExamListing set Description = 'NEW' where ItemID = 'XR001'",
         "Update RADIOLOGY..tbBillExamListing set Description = 'NEW' where ItemID = 'XR001'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(server::withKeyAliases(QString::fromUtf8(c.sent), aliases).toStdString(), c.read);
    }
    EXPECT_EQ(server::withKeyAliases(QStringLiteral("SELECT 1 WHERE ItemID = 'NEW'"), {}).toStdString(),
              "SELECT 1 WHERE ItemID = 'NEW'");
}

} // namespace
