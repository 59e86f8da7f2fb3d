// The code search's dosage list (16), as the pharmacy request's dosage step
// uses the component the program created at start-up, on the demo
// department's dosages.
#include "unit_small_fixture.h"

#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"

namespace {

class DosageListTest : public UnitSmallTest {};

TEST_F(DosageListTest, ATypedCodeIsTheDosageWithItsDailyDosesAndManyGoToThePickList)
{
    ASSERT_TRUE(start().IsLoaded());
    ASSERT_TRUE(components::Program.CodeSearch);
    Sollen::clsCodeSearch &codes = *components::Program.CodeSearch;
    const size_t messages = dialogs.Messages().size();

    ASSERT_TRUE(codes.SearchListing("BID", 16));
    EXPECT_EQ(codes.DosageRecord().ResultCode, "BID");
    EXPECT_EQ(codes.DosageRecord().Description, "Twice a day");
    EXPECT_EQ(codes.DosageRecord().Frequency, 2);
    ASSERT_TRUE(codes.SearchListing(" q6h ", 16));
    EXPECT_EQ(codes.DosageRecord().ResultCode, "Q6H");
    EXPECT_EQ(codes.DosageRecord().Frequency, 4);

    // "Q" begins three codes: the pick list, its first row picked by Enter.
    dialogs.OnShow<frmSearch>([](frmSearch &w) { ui::Press(w.txtSearchStr, platform::vbKeyReturn); });
    ASSERT_TRUE(codes.SearchListing("Q", 16));
    EXPECT_TRUE(codes.DosageRecord().ResultCode.startsWith("Q"));
    EXPECT_FALSE(codes.Cancelled);
    dialogs.OnShow<frmSearch>([](frmSearch &w) { ui::Click(w.cmdCancel); });
    EXPECT_FALSE(codes.SearchListing("Q", 16));
    EXPECT_TRUE(codes.Cancelled);

    // No such dosage: false, and nothing said (the caller says it).
    EXPECT_FALSE(codes.SearchListing("XYZ", 16));
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.Messages().size(), messages);
}

} // namespace
