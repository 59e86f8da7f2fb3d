// The generic pick list as a user drives it: typing narrows, Enter picks,
// Esc cancels, and each showing starts without a pick.

#include "fixture.h"

#include "lookups/frmsearch.h"
#include "lookups/lookup_pattern.h"

namespace {

const QString kDoctorsList = QStringLiteral("radiology..spRadio_SearchRadiologists '0','##'");

std::optional<QString> showList(const QString &caption, const QString &criteria,
                                const QString &query = kDoctorsList)
{
    return lookups::GenericPickList({caption, criteria, query});
}

} // namespace

namespace {
class PickListTest : public ReferenceRowsTest {};
} // namespace

TEST_F(PickListTest, TypingNarrowsInUpperCaseAndEnterPicksTheTopRow)
{
    dialogs.OnShow<frmSearch>([](frmSearch &w) {
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("10")); // every doctor for an empty text
        EXPECT_EQ(w.lblSTitle->Caption(), QStringLiteral("Doctors"));
        EXPECT_EQ(w.grdDispWindow->Row(), 1);
        // The first row's name stands in the box, wholly selected: typing replaces it.
        EXPECT_EQ(w.txtSearchStr->Text(), w.grdDispWindow->TextMatrix(1, 1));
        ui::Type(w.txtSearchStr, QStringLiteral("re"));
        EXPECT_EQ(w.txtSearchStr->Text(), QStringLiteral("RE"));
        EXPECT_EQ(w.Criteria, QStringLiteral("RE"));
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("2"));
        EXPECT_NEAR(w.grdDispWindow->ColWidth(1), 4150, 20);
        ui::Press(w.txtSearchStr, platform::vbKeyReturn);
    });
    EXPECT_EQ(showList(QStringLiteral("Doctors"), QString()), std::optional<QString>(QStringLiteral("D002")));
}

TEST_F(PickListTest, ACancelledShowingNeverHandsBackAnEarlierPick)
{
    dialogs.OnShow<frmSearch>([](frmSearch &w) { ui::Press(w.grdDispWindow, platform::vbKeyReturn); });
    ASSERT_TRUE(showList(QStringLiteral("Doctors"), QStringLiteral("SANTOS")).has_value());

    dialogs.OnShow<frmSearch>([](frmSearch &w) {
        EXPECT_FALSE(w.Valid);
        EXPECT_TRUE(w.ResultCode.isEmpty());
        ui::Press(w.txtSearchStr, platform::vbKeyEscape);
    });
    EXPECT_FALSE(showList(QStringLiteral("Doctors"), QStringLiteral("SANTOS")).has_value());
    EXPECT_TRUE(frmSearch::Default().ResultCode.isEmpty());

    // The close box is a cancel too.
    dialogs.OnShow<frmSearch>([](frmSearch &w) { w.close(); });
    EXPECT_FALSE(showList(QStringLiteral("Doctors"), QStringLiteral("SANTOS")).has_value());
}

TEST_F(PickListTest, AnEmptyListCannotBePickedFrom)
{
    dialogs.OnShow<frmSearch>([](frmSearch &w) {
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("0"));
        EXPECT_FALSE(w.cmdSelect->Enabled());
        ui::Press(w.txtSearchStr, platform::vbKeyReturn); // nothing happens
        ui::Press(w.txtSearchStr, platform::vbKeyDown);   // nor here
        EXPECT_TRUE(w.IsLoaded());
        ui::Click(w.cmdCancel);
    });
    EXPECT_FALSE(showList(QStringLiteral("Resident Doctors"), QStringLiteral("QQQ")).has_value());
}

TEST_F(PickListTest, AnApostropheTypedInTheListIsSearchedNotExecuted)
{
    dialogs.OnShow<frmSearch>([](frmSearch &w) {
        ui::Type(w.txtSearchStr, QStringLiteral("o'"));
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("1"));
        EXPECT_NEAR(w.grdDispWindow->ColWidth(1), 1000, 20);
        ui::DoubleClickCell(w.grdDispWindow, 1, 1);
    });
    // Two placeholders both receive the text.
    EXPECT_EQ(showList(QStringLiteral("Resident Doctors"), QString(),
                       QStringLiteral(
                           "SELECT Lastname AS Name, DoctorID FROM BUILD_FILE..tbCoDoctor WHERE Lastname "
                           "LIKE '##%' OR DoctorID = '##'")),
              std::optional<QString>(QStringLiteral("D003")));
}

TEST_F(PickListTest, DownArrowMovesIntoTheListAndAClickFillsTheBoxWithoutRequery)
{
    dialogs.OnShow<frmSearch>([](frmSearch &w) {
        ui::Type(w.txtSearchStr, QStringLiteral("RE"));
        ui::Press(w.txtSearchStr, platform::vbKeyDown);
        ui::ClickCell(w.grdDispWindow, 2, 1);
        EXPECT_EQ(w.txtSearchStr->Text(), w.grdDispWindow->TextMatrix(2, 1));
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("2"));
        ui::Click(w.cmdSelect);
    });
    EXPECT_EQ(showList(QStringLiteral("Doctors"), QString()), std::optional<QString>(QStringLiteral("D011")));
}

// Letters that come from an input method (no key code) narrow the list as
// typed keys do: Enter then picks from the rows that match the text shown.
TEST_F(PickListTest, LettersFromAnInputMethodSearchAsTypedKeysDo)
{
    dialogs.OnShow<frmSearch>([](frmSearch &w) {
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("10"));
        w.txtSearchStr->SelectAll();
        ui::Compose(w.txtSearchStr, QStringLiteral("RE"));
        EXPECT_EQ(w.Criteria, QStringLiteral("RE"));
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("2"));
        ui::Compose(w.txtSearchStr, QStringLiteral("\u00d1")); // a letter no key of the layout gives
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("0"));
        ui::Press(w.txtSearchStr, platform::vbKeyBack);
        EXPECT_EQ(w.lblTotal->Caption(), QStringLiteral("2"));
        ui::Press(w.txtSearchStr, platform::vbKeyReturn);
    });
    EXPECT_EQ(showList(QStringLiteral("Doctors"), QString()), std::optional<QString>(QStringLiteral("D002")));
}
