#include "fixture.h"

#include "app/hooks.h"
#include "common/pickers.h"
#include "lookups/frmrequestmaster.h"
#include "support/ui.h"

namespace {

class HooksTest : public SharedUiTest {
protected:
    ~HooksTest() override
    {
        common::SetRequestMasterPicker({});
        common::SetResultsFilePicker({});
    }
};

} // namespace

// The result inquiry starts from the request master once the program has
// installed its hooks; closing that window ends the inquiry with no result.
TEST_F(HooksTest, ResultInquiryOpensTheRequestMaster)
{
    app::InstallProgramHooks();
    int listShown = 0;
    common::SetResultsFilePicker(
        [&](const QString &, const QString &, const QString &, const QString &) -> std::optional<QString> {
            ++listShown;
            return QStringLiteral("R-1");
        });
    int masterShown = 0;
    dialogs.OnShow<frmRequestMaster>([&](frmRequestMaster &w) {
        ++masterShown;
        EXPECT_EQ(w.Caption(), common::ResultInquiryTitle); // the caller's caption, not the design's
        ui::Click(w.cmdClose);
    });
    QString criteria;
    EXPECT_EQ(ModFunc::ShowResultInquiry(criteria), "");
    EXPECT_EQ(masterShown, 1);
    EXPECT_EQ(listShown, 0);
}
