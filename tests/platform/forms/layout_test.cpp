// The layout helpers as a window uses them in its Design().

#include "support/forms_fixture.h"

#include "platform/forms/layout.h"

using namespace platform;

namespace {

// Lays out one window with the layout helpers and reads the result back through the controls' own
// properties. Place() gives each control a parent (nullptr for the window itself), a left, top,
// width and height in twips and, where the row has one, a caption; ButtonRow() then sets the
// buttons. Positions are compared within 15 twips, one pixel, because a twip value may round to a
// whole pixel.
class frmLaidOut : public Form {
    RAD_FORM(frmLaidOut)
public:
    RAD_CONTROL(Frame, fraList);
    RAD_CONTROL(Label, lblCount);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(FlexGrid, grdList);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

protected:
    void Design() override
    {
        FixedDialog(*this, QStringLiteral("Laid Out"), 9000, 7000);
        Place({{fraList, nullptr, 120, 800, 8700, 5000, "Records List"},
               {grdList, fraList, 120, 240, 8460, 4200},
               {lblCount, fraList, 120, 4560, 4000, 255, "Total Records Listed :  0"},
               {txtSearch, nullptr, 120, 300, 5000, 315, "a text box has no caption"}});
        // 8820 is the row's right edge and 6000 its top: cmdClose, named last, ends at 8820, and
        // cmdSelect ends ButtonGap before cmdClose begins.
        ButtonRow(8820, 6000, {{cmdSelect, "&Select"}, {cmdClose, "&Close"}});
        grdList->SetCols(3);
    }
};

} // namespace

using LayoutTest = FormsTest;

TEST_F(LayoutTest, ControlsStandWhereTheTableSaysWithTheirCaptions)
{
    auto &w = frmLaidOut::Default();
    w.Load();
    EXPECT_EQ(w.Caption(), "Laid Out");
    EXPECT_EQ(w.BorderStyle(), 1);
    EXPECT_EQ(w.StartUpPosition(), 2);
    EXPECT_EQ(w.fraList->Caption(), "Records List");
    EXPECT_EQ(w.grdList->parentWidget(), static_cast<QWidget *>(w.fraList));
    EXPECT_EQ(w.lblCount->parentWidget(), static_cast<QWidget *>(w.fraList));
    EXPECT_NEAR(w.lblCount->Top(), 4560, 15);
    EXPECT_EQ(w.lblCount->Caption(), "Total Records Listed :  0");
    EXPECT_EQ(w.txtSearch->Text(), ""); // no caption to take
    // The buttons stand side by side, the last one ending at the right edge.
    EXPECT_EQ(w.cmdClose->Caption(), "&Close");
    EXPECT_NEAR(w.cmdClose->Left() + w.cmdClose->Width(), 8820, 15);
    EXPECT_NEAR(w.cmdSelect->Left() + w.cmdSelect->Width() + ButtonGap, w.cmdClose->Left(), 15);
    EXPECT_NEAR(w.cmdSelect->Top(), 6000, 15);
}

TEST_F(LayoutTest, GridColumnsTakeHeadingsAndWidthsAsFarAsTheGridGoes)
{
    auto &w = frmLaidOut::Default();
    w.Load();
    w.grdList->SetTextMatrix(0, 2, "Name");
    // Four entries meet a grid of three columns: the fourth is dropped and Cols() stays 3. A
    // nullptr heading sets only the width, so column 2 keeps "Name" and still becomes 3000 wide.
    SetGridColumns(*w.grdList, {{"", 200}, {"Code", 1000}, {nullptr, 3000}, {"No such column", 500}});
    EXPECT_EQ(w.grdList->Cols(), 3);
    EXPECT_EQ(w.grdList->TextMatrix(0, 1), "Code");
    EXPECT_EQ(w.grdList->TextMatrix(0, 2), "Name"); // kept
    EXPECT_NEAR(w.grdList->ColWidth(1), 1000, 15);
    EXPECT_NEAR(w.grdList->ColWidth(2), 3000, 15);
}
