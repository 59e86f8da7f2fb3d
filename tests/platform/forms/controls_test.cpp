/*
 * Exercises the forms runtime's controls through two test windows, checking their values, events,
 * painting and keyboard behaviour. Each window lays out its controls in Design() and hooks
 * handlers that append a line to Events; a test then acts on a control and compares the list or
 * reads the control back. Tests that send keys to controls take the window from ui::Open, while
 * many that only call methods take it from Default(). The expected lists hold one test's events
 * alone, so a test counts on starting with a fresh window. Positions and sizes are in twips,
 * fifteen to a pixel.
 */
#include "support/forms_fixture.h"

#include "platform/forms/forms.h"
#include "platform/vb/vb.h"
#include "support/workstation_zone.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest-spi.h>

using namespace platform;

namespace {

// Tests rely on the order in which Design adds things: toolbar buttons, menu items and tabs are
// reported or looked up by position, so inserting one shifts the numbers expected further down.
class frmGadgets : public Form {
    RAD_FORM(frmGadgets)
public:
    Ctl<DatePicker> dtFrom{this, "dtFrom"};
    Ctl<MaskedEdit> mskDate{this, "mskDate"};
    Ctl<TabControl> tabMain{this, "tabMain"};
    Ctl<TextBox> txtOnTab{this, "txtOnTab"};
    Ctl<ListView> lvwItems{this, "lvwItems"};
    Ctl<Toolbar> tbrMain{this, "tbrMain"};
    Ctl<StatusBar> sbrMain{this, "sbrMain"};
    Ctl<CommonDialog> dlgFile{this, "dlgFile"};
    Ctl<Menu> mnuPopup{this, "mnuPopup"};
    Ctl<Menu> mnuCopy{this, "mnuCopy"};
    Ctl<Menu> mnuWrap{this, "mnuWrap"};
    Ctl<Label> lblInfo{this, "lblInfo"};
    RAD_CONTROL(Menu, mnuTools);
    RAD_CONTROL(Menu, mnuReports);
    RAD_CONTROL(Menu, mnuDaily);

    // One line for each event, in the order raised. Tests mostly compare the whole list, so an
    // unexpected extra event fails them as surely as a lacking one.
    QStringList Events;

protected:
    void Design() override
    {
        Move(0, 0, 9000, 7000);
        dtFrom->Move(120, 120, 2000, 315);
        dtFrom->SetCheckBox(true);
        mskDate->Move(120, 480, 2000, 315);
        mskDate->SetMask("##/##/####");
        // mskDate is declared after dtFrom yet comes first in the tab order, so
        // TabIndexOrdersTheTabKey can tell the indexes from the order of creation.
        mskDate->SetTabIndex(0);
        dtFrom->SetTabIndex(1);
        tabMain->Move(120, 900, 5000, 2000);
        tabMain->SetTabs(2);
        // Pages count from 0, so this is the second tab, which is not the one in front at the
        // start.
        txtOnTab->SetContainer(tabMain->Page(1));
        lvwItems->Move(5400, 900, 3000, 2000);
        lvwItems->AddColumn("Code", 1000);
        lvwItems->AddColumn("Name", 2000);
        lblInfo->Move(120, 3000, 3000, 255);
        // The single ampersand makes N the access key; the doubled one shows as a plain ampersand.
        // The label therefore reads "Name & address" and answers Alt+N.
        lblInfo->SetCaption("&Name && address");
        // Buttons number from 1 as they are added: Save is 1 and Print is 2. ButtonClick reports
        // both the key and this number.
        tbrMain->AddButton("Save", "&Save");
        tbrMain->AddButton("Print", "&Print");
        sbrMain->AddPanel("Ready");
        sbrMain->AddPanel("", 2000);
        mnuPopup->SetCaption("Popup");
        // Although not visible as a menu of the window, it can still be shown by PopupMenu.
        mnuPopup->SetVisible(false);
        AddMenu(mnuPopup);
        mnuCopy->SetCaption("&Copy");
        mnuWrap->SetCaption("&Word wrap");
        // Starts checked so that the popup test can see whether a click changes the mark.
        mnuWrap->SetChecked(true);
        mnuPopup->Add(mnuCopy);
        mnuPopup->Add(mnuWrap);
        mnuTools->SetCaption("&Tools"); // three levels: Tools > Reports > Daily
        AddMenu(mnuTools);
        mnuReports->SetCaption("&Reports");
        mnuTools->Add(mnuReports);
        mnuDaily->SetCaption("&Daily census");
        mnuDaily->SetShortcut(QKeySequence("Ctrl+D"));
        mnuReports->Add(mnuDaily);
        mnuDaily->Click = [this] { Events << "daily"; };

        // By the time Click is raised, Tab() is already the new tab and PreviousTab() the one
        // left: going from the first to the second gives "tab 1 from 0".
        tabMain->Click = [this] {
            Events << QStringLiteral("tab %1 from %2").arg(tabMain->Tab()).arg(tabMain->PreviousTab());
        };
        tbrMain->ButtonClick = [this](const QString &Key, int Index) {
            Events << QStringLiteral("button %1 %2").arg(Key).arg(Index);
        };
        mnuCopy->Click = [this] { Events << "copy"; };
        mnuWrap->Click = [this] { Events << "wrap"; };
        lblInfo->Click = [this] { Events << "label"; };
    }
};

class Controls : public FormsTest {};

// A null variant stands for no date. The last step checks that a picker holding none takes a date
// again, given this time without a time of day.
TEST_F(Controls, DatePickerHoldsADateOrNone)
{
    frmGadgets &w = frmGadgets::Default();
    w.dtFrom->SetValue(QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
    EXPECT_EQ(w.dtFrom->Value().toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
    w.dtFrom->SetValue(QVariant());
    EXPECT_TRUE(w.dtFrom->Value().isNull());
    w.dtFrom->SetValue(QDate(2027, 1, 2));
    EXPECT_EQ(w.dtFrom->Value().toDateTime().date(), QDate(2027, 1, 2));
}

// A day whose midnight the workstation's zone skipped (Manila's clocks went
// from 00:00 to 01:00 on 28 March 1977): given as a date, as the date a
// value read from the server holds, or stepped to from the day before with
// the Up key, the box shows that day and gives it back at 00:00.
TEST_F(Controls, DatePickerKeepsADayWhoseMidnightTheZoneSkipped)
{
    // Declared before the window opens, so that the window and all the dates below work in this
    // zone.
    const WorkstationZone manila("Asia/Manila");
    frmGadgets &w = ui::Open<frmGadgets>();
    // Format 3 puts the custom format to use. Its fixed layout places the day at characters 3 and
    // 4 of the line, which the caret position used below depends on.
    w.dtFrom->SetFormat(3);
    w.dtFrom->SetCustomFormat("MM/dd/yyyy");
    auto *line = w.dtFrom->editor()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    const QDate day(1977, 3, 28);
    // Each way must end on the same day, so one set of checks serves all three.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"a date", [&] { w.dtFrom->SetValue(day); }},
        {"a stored date", [&] { w.dtFrom->SetValue(vb::CDate(QStringLiteral("03/28/1977"))); }},
        {"the day before, Up on its day",
         [&] {
             w.dtFrom->SetValue(day.addDays(-1));
             // Between the two digits of the day in "03/27/1977", so that Up steps the day to 28
             // and not the month or the year.
             line->setCursorPosition(4);
             ui::Press(line, vbKeyUp);
         }},
    };
    for (const auto &[how, give] : ways) {
        SCOPED_TRACE(how);
        give();
        EXPECT_EQ(line->text(), "03/28/1977");
        const QDateTime got = w.dtFrom->Value().toDateTime();
        EXPECT_EQ(got.date(), day);
        // That day has no 00:00 in the zone's local time, so a value tied to local time could come
        // back as 01:00. The picker must return the plain midnight regardless.
        EXPECT_EQ(got.time(), QTime(0, 0));
        EXPECT_EQ(vb::Format(got, QStringLiteral("mm/dd/yyyy hh:nn")), "03/28/1977 00:00");
    }
}

TEST_F(Controls, MaskedEditShowsPromptsAndClipsThem)
{
    frmGadgets &w = ui::Open<frmGadgets>();
    EXPECT_EQ(w.mskDate->Text(), "__/__/____");
    // Typing starts at the caret, so it is put before the first place of the mask.
    w.mskDate->setCursorPosition(0);
    // The eight digits fill the eight places and the slashes are passed over. The "x" fits no
    // digit place and is dropped without using one up, so 2026 still lands in the year.
    ui::Type(w.mskDate, "1201x2026");
    EXPECT_EQ(w.mskDate->Text(), "12/01/2026");
    // ClipText leaves out the mask's own slashes, and once the box is emptied it leaves out the
    // prompts too, giving an empty string.
    EXPECT_EQ(w.mskDate->ClipText(), "12012026");
    w.mskDate->SetText("");
    EXPECT_EQ(w.mskDate->ClipText(), "");
}

TEST_F(Controls, TabsHoldControlsAndReportThePreviousTab)
{
    frmGadgets &w = frmGadgets::Default();
    EXPECT_EQ(w.txtOnTab->parentWidget(), w.tabMain->Page(1));
    // Changing the tab from code raises Click just as the user's choice would.
    w.tabMain->SetTab(1);
    EXPECT_EQ(w.Events, QStringList{"tab 1 from 0"});
}

TEST_F(Controls, ListViewItemsCountFromOne)
{
    frmGadgets &w = frmGadgets::Default();
    const int i = w.lvwItems->AddItem("XR01", "k1");
    // Rows count from 1, but column 0 is the item's own text, so subitem 1 is the "Name" column.
    w.lvwItems->SetSubItem(i, 1, "CHEST PA");
    EXPECT_EQ(i, 1);
    EXPECT_EQ(w.lvwItems->SubItem(1, 1), "CHEST PA");
    EXPECT_EQ(w.lvwItems->Key(1), "k1");
    // Since rows start at 1, 0 means that no row is selected.
    EXPECT_EQ(w.lvwItems->SelectedItem(), 0);
    w.lvwItems->SetSelected(1, true);
    EXPECT_EQ(w.lvwItems->SelectedItem(), 1);
}

TEST_F(Controls, ToolbarStatusBarAndLabelCaption)
{
    frmGadgets &w = frmGadgets::Default();
    w.tbrMain->PressButton("Print");
    w.tbrMain->SetButtonEnabled("Save", false);
    // A disabled button raises nothing even when pressed from code, which leaves Print's line
    // alone in the list.
    w.tbrMain->PressButton("Save");
    EXPECT_EQ(w.Events, QStringList{"button Print 2"});
    w.sbrMain->SetPanelText(2, "XRAY");
    EXPECT_EQ(w.sbrMain->PanelText(2), "XRAY");
    // text() is what the label shows, with the ampersands resolved; Caption() gives back the
    // string exactly as it was set.
    EXPECT_EQ(w.lblInfo->text(), "Name & address");
    EXPECT_EQ(w.lblInfo->Caption(), "&Name && address");
}

TEST_F(Controls, ToolbarButtonsByIndexAsByKeyAndTheirGroups)
{
    frmGadgets &w = frmGadgets::Default();
    Toolbar &bar = *w.tbrMain;
    EXPECT_EQ(bar.AddButton("", "-"), 3); // separators count
    // After Save, Print and the separator these get 4, 5 and 6. AddButton returns the number,
    // which SetButtonStyle takes directly.
    for (const char *key : {"Left", "Center", "Right"})
        bar.SetButtonStyle(bar.AddButton(key, key), tbrButtonGroup);
    EXPECT_EQ(bar.ButtonKey(2), "Print");
    // Keys are found whatever their case: "right" finds "Right".
    EXPECT_EQ(bar.ButtonIndex("right"), 6);

    bar.SetButtonEnabled(2, false); // by index, read by key
    EXPECT_FALSE(bar.ButtonEnabled("Print"));
    bar.PressButton(2);
    bar.PressButton(1);
    bar.PressButton(3); // a separator presses nothing
    EXPECT_EQ(w.Events, QStringList{"button Save 1"});

    // Pressing one of a group releases the others.
    bar.PressButton("Center");
    bar.PressButton(6);
    EXPECT_FALSE(bar.ButtonValue(4));
    EXPECT_FALSE(bar.ButtonValue("Center"));
    EXPECT_TRUE(bar.ButtonValue("Right"));
    bar.SetButtonValue(4, true); // from code: the program's to keep consistent
    EXPECT_TRUE(bar.ButtonValue("Left"));
}

TEST_F(Controls, DatePickerCallbackFieldTakesItsKeys)
{
    frmGadgets &w = ui::Open<frmGadgets>();
    DatePicker &picker = *w.dtFrom;
    QStringList calls;
    // The picker calls this for the text of the XX field. The week is taken from the picker's
    // current date, so the field changes whenever the date does: 2 March 2026 lies in week 10 and
    // gives "W10".
    picker.Format = [&](const QString &CallbackField, QString &FormattedString) {
        FormattedString = QStringLiteral("W%1").arg(picker.DateTime().date().weekNumber());
        (void)CallbackField;
    };
    // Keys pressed inside the XX field come here. CallbackDate is passed by reference, and what
    // the handler leaves in it becomes the picker's date; Up adds seven days, one week.
    picker.CallbackKeyDown = [&](int KeyCode, int Shift, const QString &CallbackField,
                                 QDateTime &CallbackDate) {
        calls << QStringLiteral("%1 %2 %3").arg(KeyCode).arg(Shift).arg(CallbackField);
        if (KeyCode == vbKeyUp) CallbackDate = CallbackDate.addDays(7);
    };
    // Wide enough for the whole text, because clickAt can only find a position that lies within
    // the line's width.
    picker.SetWidth(5000);
    picker.SetValue(QDate(2026, 3, 2));
    picker.SetFormat(3);
    // The quoted part is literal text, XX is the callback field, and the picker fills in the rest
    // itself.
    picker.SetCustomFormat("'Week 'XX MM/dd/yyyy");
    auto *line = picker.editor()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Week W10 03/02/2026");

    // A click on the week puts the user in that field.
    auto clickAt = [&](int position) {
        // Where a character falls depends on the font, so the line is searched pixel by pixel for
        // the first point that maps to the wanted caret position. If there is none the test fails
        // instead of clicking elsewhere.
        for (int x = 0; x < line->width(); ++x)
            if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == position) {
                QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
                return;
            }
        ADD_FAILURE() << "no place for position " << position;
    };
    ui::Focus(w.dtFrom);
    // "Week " takes positions 0 to 4, so 6 lies just after the W of "W10", inside the callback
    // field.
    clickAt(6);
    ui::Press(w.dtFrom, vbKeyUp);
    // The handler heard key code 38, which is Up, no Shift, Ctrl or Alt, and the name of the
    // field.
    EXPECT_EQ(calls, QStringList{"38 0 XX"});
    EXPECT_EQ(picker.DateTime().date(), QDate(2026, 3, 9));
    EXPECT_EQ(line->text(), "Week W11 03/09/2026"); // the field follows the date

    // One before the end is ahead of the year's last digit. Up there moves 2026 to 2027 and the
    // callback is not called again.
    clickAt(line->text().size() - 1); // in the year: the picker's own key
    ui::Press(w.dtFrom, vbKeyUp);
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(picker.DateTime().date(), QDate(2027, 3, 9));
}

// The two styles number in opposite directions: backStyle 1 paints the back colour and 0 does not,
// while fillStyle 0 paints the fill colour and 1 does not. Where both paint, the fill covers the
// back.
struct ShapeCase {
    const char *name;
    int backStyle, fillStyle;
    long backColor, fillColor;
    long painted; // -1: the window's own background shows through
};

class ShapePaint : public FormsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapePaint, ColoursSetFromCodePaint)
{
    const ShapeCase &c = GetParam();
    frmGadgets &w = ui::Open<frmGadgets>();
    // Green is none of the colours in the cases, so seeing it at the centre can only mean that the
    // shape painted nothing there.
    w.SetBackColor(0x00FF00);
    // A child widget on the stack: its destructor takes it out of the client area when the test
    // ends, so the window does not delete it as well.
    Shape band(w.Client());
    band.Move(600, 4200, 3000, 600);
    band.SetBackStyle(c.backStyle);
    band.SetFillStyle(c.fillStyle);
    band.SetBackColor(c.backColor);
    band.SetFillColor(c.fillColor);
    band.SetBorderStyle(0);
    band.show();
    EXPECT_EQ(band.BackColor(), c.backColor);
    // The client area is grabbed, not the shape, so that a transparent shape shows the window
    // behind it.
    const QImage image = w.Client()->grab(band.geometry()).toImage();
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_EQ(centre, ToQColor(c.painted < 0 ? 0x00FF00 : c.painted)) << centre.name().toStdString();
}

// Colours hold red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. The name becomes the
// end of the test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, ShapePaint,
                         ::testing::Values(ShapeCase{"OpaqueBack", 1, 1, 0x808080, 0x0000FF, 0x808080},
                                           ShapeCase{"SolidFillOverBack", 1, 0, 0x808080, 0x0000FF, 0x0000FF},
                                           ShapeCase{"SolidFillAlone", 0, 0, 0x808080, 0xFF0000, 0xFF0000},
                                           ShapeCase{"Transparent", 0, 1, 0x808080, 0x0000FF, -1}),
                         [](const auto &info) { return std::string(info.param.name); });

class frmPreviewBits : public Form {
    RAD_FORM(frmPreviewBits)
public:
    RAD_CONTROL(VScrollBar, vscPreview);
    RAD_CONTROL(Slider, Slider1);
    RAD_CONTROL(ImageList, imlStatus);
    RAD_CONTROL(ListView, lvwRequest);
    QStringList Events;

protected:
    void Design() override
    {
        Move(0, 0, 9000, 7000);
        vscPreview->Move(8000, 0, 255, 5000);
        // An arrow key moves the bar by this amount, which takes it from 700 to 1200 in the test
        // below.
        vscPreview->SetSmallChange(500);
        Slider1->Move(120, 5200, 3000, 400);
        Slider1->SetMin(1);
        Slider1->SetValue(1); // design values raise nothing
        lvwRequest->Move(120, 120, 7000, 4000);
        lvwRequest->AddColumn("Request");
        lvwRequest->AddColumn("Patient");
        vscPreview->Change = [this] {
            Events << QStringLiteral("scroll change %1").arg(vscPreview->Value());
        };
        Slider1->Change = [this] { Events << QStringLiteral("slider change %1").arg(Slider1->Value()); };
        Slider1->Scroll = [this] { Events << QStringLiteral("slider scroll %1").arg(Slider1->Value()); };
    }
};

TEST_F(Controls, ScrollBarsAndSliderRaiseChangeAndScroll)
{
    frmPreviewBits &w = ui::Open<frmPreviewBits>();
    EXPECT_TRUE(w.Events.isEmpty());
    // The maximum is set first so that both 700 and 1200 lie within the range.
    w.vscPreview->SetMax(2000);
    w.vscPreview->SetValue(700);
    ui::Press(w.vscPreview, vbKeyDown); // one small change
    EXPECT_EQ(w.vscPreview->Value(), 1200);
    w.Slider1->SetMax(4);
    // While the thumb is held, a new value raises Scroll; letting go raises one Change with the
    // final value. That gives "slider scroll 3" and then "slider change 3".
    w.Slider1->setSliderDown(true); // the user holds the thumb
    w.Slider1->SetValue(3);
    w.Slider1->setSliderDown(false);
    EXPECT_EQ(w.Events,
              (QStringList{"scroll change 700", "scroll change 1200", "slider scroll 3", "slider change 3"}));
}

TEST_F(Controls, ImageListPicturesByKeyAndIndexAndListViewSorting)
{
    frmPreviewBits &w = frmPreviewBits::Default();
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    EXPECT_EQ(w.imlStatus->Add(red, "Pending"), 1);
    EXPECT_EQ(w.imlStatus->Add(blue, "Done"), 2);
    // Pictures number from 1 and their keys ignore case, so "done" finds "Done". An unknown key
    // gives a null picture, not an error.
    EXPECT_EQ(w.imlStatus->Picture("done").toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(w.imlStatus->Picture(1).toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(w.imlStatus->Picture("None").isNull());

    ListView &lvw = *w.lvwRequest;
    // The names mix upper and lower case on purpose: compared by character code, "abad" would come
    // first in descending order, but the list must put it last.
    for (const char *row : {"R3|ZAMORA", "R1|abad", "R2|Mendoza"}) {
        const QStringList parts = QString(row).split('|');
        const int i = lvw.AddItem(parts[0]);
        lvw.SetSubItem(i, 1, parts[1]);
        lvw.SetItemSmallIcon(i, w.imlStatus->Picture("Pending"));
    }
    // topLevelItem is Qt's own call and counts from 0, unlike the list view's rows, so this is row
    // 1.
    EXPECT_FALSE(lvw.topLevelItem(0)->icon(0).isNull());
    // Sort keys count columns from 0, so 1 is the patient's name. Key and order alone move no row;
    // the rows are put in order once SetSorted turns sorting on.
    lvw.SetSortKey(1); // as a header click sets it
    lvw.SetSortOrder(lvwDescending);
    EXPECT_EQ(lvw.Text(1), "R3"); // not sorted yet
    lvw.SetSorted(true);
    EXPECT_EQ((QStringList{lvw.SubItem(1, 1), lvw.SubItem(2, 1), lvw.SubItem(3, 1)}),
              (QStringList{"ZAMORA", "Mendoza", "abad"}));
    lvw.SetSortKey(0);
    lvw.SetSortOrder(lvwAscending);
    // Codes compare as text, so "R15" falls between "R1" and "R2". It takes row 2 and pushes "R2"
    // down to row 3.
    EXPECT_EQ(lvw.AddItem("R15"), 2); // a sorted list places what it adds
    EXPECT_EQ(lvw.Text(3), "R2");
}

TEST_F(Controls, APictureBoxKeepsWhatIsDrawnOnIt)
{
    frmPreviewBits &w = frmPreviewBits::Default();
    PictureBox page(w.Client());
    page.SetBorderStyle(0);
    page.Move(0, 0, 3000, 3000);
    page.SetBackColor(0xFFFFFF);
    QPixmap logo(20, 20);
    logo.fill(Qt::blue);
    // 1500 twips is pixel 100, so the logo covers pixels 100 to 119 each way and the point 105,
    // 105 read below lies inside it.
    page.PaintPicture(logo, 1500, 1500);
    page.Line(0, 0, 2985, 0, 0x0000FF); // red along the top; the line's end is the current point
    EXPECT_EQ(page.CurrentX, 2985);
    page.CurrentX = 0;
    // 600 twips is pixel 40, the top of the band searched for text below. Print starts at the
    // current point, then returns CurrentX to 0 and moves CurrentY down past the line.
    page.CurrentY = 600;
    page.Print("Page 1");
    EXPECT_EQ(page.CurrentX, 0);
    EXPECT_GT(page.CurrentY, 600);
    // This painter works in pixels, not twips, and draws on the same picture that Image() returns.
    page.hDC()->fillRect(0, 190, 10, 10, Qt::green); // a renderer's own drawing

    QImage drawn = page.Image().toImage();
    EXPECT_EQ(drawn.pixelColor(105, 105), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(50, 0), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(5, 195), QColor(Qt::green));
    EXPECT_EQ(drawn.pixelColor(150, 180), QColor(Qt::white));
    bool text = false;
    // Which pixels the letters darken depends on the font, so any pixel that is not white counts
    // as text.
    for (int x = 0; x < 100 && !text; ++x)
        for (int y = 40; y < 60 && !text; ++y)
            text = drawn.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(text);

    // Clearing brings back the back colour everywhere and returns the current point to the top.
    page.Cls();
    drawn = page.Image().toImage();
    EXPECT_EQ(drawn.pixelColor(105, 105), QColor(Qt::white));
    EXPECT_EQ(page.CurrentY, 0);
}

TEST_F(Controls, LabelAccessKeyFocusesTheNextControl)
{
    frmGadgets &w = ui::Open<frmGadgets>();
    // Parented to the client area, which deletes it with the window.
    auto *box = new TextBox(w.Client()); // after the label in the tab order
    box->show();
    ui::Focus(w.mskDate);
    ui::PressQt(w.mskDate, Qt::Key_N, Qt::AltModifier);
    // The focus sits in the text box's inner editor, so that is the widget to compare with, not
    // the box.
    EXPECT_EQ(w.ActiveControl(), box->editor());
}

TEST_F(Controls, TabIndexOrdersTheTabKey)
{
    frmGadgets &w = ui::Open<frmGadgets>();
    EXPECT_EQ(w.mskDate->TabIndex(), 0); // set in Design: mskDate, then dtFrom
    ui::Focus(w.mskDate);
    ui::PressQt(w.mskDate, Qt::Key_Tab);
    EXPECT_EQ(w.ActiveControl(), static_cast<QWidget *>(w.dtFrom->editor()));
}

TEST_F(Controls, PopupMenusAreChosenByScriptAndChecksStayTheProgramsToSet)
{
    frmGadgets &w = frmGadgets::Default();
    // The script must be in place before PopupMenu runs, as it makes the choice in the user's
    // stead. Items count from 0, so item 1 is mnuWrap.
    dialogs.OnPopup("mnuPopup", [](Menu &m) { ui::Click(static_cast<Menu *>(m.Items()[1])); });
    w.PopupMenu(w.mnuPopup);
    EXPECT_EQ(w.Events, QStringList{"wrap"});
    EXPECT_TRUE(w.mnuWrap->Checked()); // the click did not toggle it
}

TEST_F(Controls, ThirdLevelMenuItemAnswersItsAccelerator)
{
    frmGadgets &w = ui::Open<frmGadgets>();
    EXPECT_EQ(w.mnuTools->Items().at(0)->Items().at(0), w.mnuDaily.get());
    // The key goes to a label and not to a menu, so it is the window that has to find the item,
    // two submenus down.
    ui::PressQt(w.lblInfo, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.Events, QStringList{"daily"});
    w.mnuDaily->SetVisible(false); // hidden items take no keys
    ui::PressQt(w.lblInfo, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.Events.size(), 1);
}

TEST_F(Controls, CommonDialogAsksThroughTheDialogs)
{
    frmGadgets &w = frmGadgets::Default();
    // Answers are queued, and each dialog shown uses up one of its kind. std::nullopt is a cancel;
    // there are two because ShowSave runs twice.
    dialogs.AnswerOpenFile(QString("/tmp/result.rtf"))
        .AnswerSaveFile(std::nullopt)
        .AnswerSaveFile(std::nullopt);
    w.dlgFile->DialogTitle = "Open result";
    w.dlgFile->Filter = "Rich text (*.rtf)|*.rtf";
    EXPECT_TRUE(w.dlgFile->ShowOpen());
    EXPECT_EQ(w.dlgFile->FileName, "/tmp/result.rtf");
    EXPECT_EQ(w.dlgFile->FileTitle(), "result.rtf");
    EXPECT_EQ(dialogs.FileRequests().at(0).title, "Open result");

    EXPECT_FALSE(w.dlgFile->ShowSave());
    EXPECT_EQ(w.dlgFile->FileName, "/tmp/result.rtf"); // a cancel leaves the name
    w.dlgFile->CancelError = true;
    // With CancelError set, the same cancel that returned false above is thrown as an exception.
    EXPECT_THROW(w.dlgFile->ShowSave(), CancelError);
}

TEST_F(Controls, LabelClickAndWindowPointer)
{
    frmGadgets &w = ui::Open<frmGadgets>();
    ui::Click(w.lblInfo);
    EXPECT_EQ(w.Events, QStringList{"label"});
    w.SetMousePointer(vbHourglass);
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    w.SetMousePointer(vbDefault);
    EXPECT_EQ(w.MousePointer(), vbDefault);

    // A label's own pointer, a picture of the program's.
    QPixmap hand(16, 16);
    hand.fill(Qt::black);
    // vbCustom shows the picture held as the mouse icon, so the icon is given first.
    w.lblInfo->SetMouseIcon(hand);
    w.lblInfo->SetMousePointer(vbCustom);
    EXPECT_EQ(w.lblInfo->cursor().shape(), Qt::BitmapCursor);
    w.lblInfo->SetMousePointer(vbDefault);
    EXPECT_EQ(w.lblInfo->MousePointer(), vbDefault);
    // Going back to the default removes the label's cursor altogether instead of setting an arrow;
    // Qt then shows the pointer of the window around it.
    EXPECT_FALSE(w.lblInfo->testAttribute(Qt::WA_SetCursor));
}

TEST_F(Controls, GeometryInTwips)
{
    frmGadgets &w = frmGadgets::Default();
    w.lblInfo->Move(150, 300, 1500, 255);
    // At fifteen twips to a pixel, 150, 300, 1500 and 255 become 10, 20, 100 and 17. All divide
    // evenly, so reading them back in twips loses nothing.
    EXPECT_EQ(w.lblInfo->geometry(), QRect(10, 20, 100, 17));
    EXPECT_EQ(w.lblInfo->Left(), 150);
    EXPECT_EQ(w.lblInfo->Width(), 1500);
    w.lblInfo->SetBackColor(vbYellow);
    EXPECT_EQ(w.lblInfo->BackColor(), vbYellow);
    EXPECT_EQ(w.lblInfo->palette().color(QPalette::Window), QColor(255, 255, 0));
}

} // namespace

namespace {

// The colour a button is painted in, sampled away from its caption and border.
QColor PaintedFace(QWidget &button)
{
    // For the button below, 100 by 30 pixels, the sample falls at 12, 15: inside the left border
    // and well short of the centred caption.
    const QImage image = button.grab().toImage();
    return image.pixelColor(image.width() / 8, image.height() / 2);
}

TEST_F(Controls, CommandButtonIsPaintedInItsBackColour)
{
    // Timers blink a button by switching its back colour; the style must show it.
    frmGadgets &w = ui::Open<frmGadgets>();
    CommandButton button(&w);
    button.SetCaption("Stat");
    button.Move(120, 6000, 1500, 450);
    button.show();
    button.SetBackColor(vbRed);
    const QColor red = PaintedFace(button);
    // The style may shade the face, so the test asks for a clear lead of red over the other two
    // channels, not for the exact colour.
    EXPECT_GT(red.red(), red.green() + 80) << red.name().toStdString();
    EXPECT_GT(red.red(), red.blue() + 80) << red.name().toStdString();
    // The second colour shows that a button already painted takes on a later change, as blinking
    // needs.
    button.SetBackColor(vbBlue);
    const QColor blue = PaintedFace(button);
    EXPECT_GT(blue.blue(), blue.red() + 80) << blue.name().toStdString();
    EXPECT_GT(blue.blue(), blue.green() + 80) << blue.name().toStdString();
}

} // namespace
