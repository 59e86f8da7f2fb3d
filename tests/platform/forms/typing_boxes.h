#pragma once
// A window with one control of every kind of the forms runtime that takes
// typing, for the tests of what typing does in each: a text box and a
// multi-line one, a masked edit, a combo's edit and a drop-down list, a
// flex grid, a rich text box, a date box, a list box and a list view; and
// the window's own chords (Alt+F opens the menu, Alt+V is the button's
// access key, Ctrl+W the menu item's shortcut), which note in Events.

#include "platform/forms/commoncontrols.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"
#include "platform/richtext/richtextbox.h"

#include <QStringList>

namespace typing_boxes {

using platform::ComboBox;
using platform::CommandButton;
using platform::Ctl;
using platform::DatePicker;
using platform::FlexGrid;
using platform::Form;
using platform::ListBox;
using platform::ListView;
using platform::MaskedEdit;
using platform::RichTextBox;
using platform::TextBox;

class frmBoxes : public Form {
    RAD_FORM(frmBoxes)
public:
    Ctl<TextBox> txtLine{this, "txtLine"};
    Ctl<TextBox> txtLines{this, "txtLines"};
    Ctl<MaskedEdit> mskCode{this, "mskCode"};
    Ctl<ComboBox> cboTyped{this, "cboTyped"};
    Ctl<ComboBox> cboList{this, "cboList"};
    Ctl<FlexGrid> grdCells{this, "grdCells"};
    Ctl<RichTextBox> rtfNote{this, "rtfNote"};
    Ctl<DatePicker> dtDay{this, "dtDay"};
    Ctl<ListBox> lstNames{this, "lstNames"};
    Ctl<ListView> lvwNames{this, "lvwNames"};
    Ctl<CommandButton> cmdSave{this, "cmdSave"};
    RAD_CONTROL(Menu, mnuFile);
    RAD_CONTROL(Menu, mnuSave);

    QStringList Events;

protected:
    void Design() override
    {
        Move(0, 0, 9000, 7000);
        txtLine->Move(120, 120, 2000, 315);
        txtLines->SetMultiLine(true);
        txtLines->Move(120, 480, 2000, 615);
        mskCode->Move(120, 1200, 2000, 315);
        cboTyped->SetStyle(0);
        cboTyped->Move(120, 1560, 2000, 315);
        cboList->SetStyle(2);
        cboList->Move(120, 1920, 2000, 315);
        for (ComboBox *combo : {cboTyped.get(), cboList.get()})
            for (const char *item : {"alpha", "sierra"})
                combo->AddItem(QString::fromLatin1(item));
        grdCells->Move(2400, 120, 3000, 1200);
        grdCells->SetRows(3);
        grdCells->SetCols(3);
        rtfNote->Move(2400, 1440, 3000, 800);
        dtDay->Move(5600, 120, 2000, 315);
        lstNames->Move(5600, 480, 2000, 1200);
        lvwNames->Move(5600, 1800, 3000, 1500);
        lvwNames->AddColumn("Name", 2000);
        for (const char *name : {"alpha", "sierra"}) {
            lstNames->AddItem(QString::fromLatin1(name));
            lvwNames->AddItem(QString::fromLatin1(name));
        }
        // The window's own chords: Alt+F opens the menu, Alt+V is the
        // button's access key, Ctrl+W the menu item's shortcut.
        cmdSave->Move(120, 2400, 1500, 375);
        cmdSave->SetCaption("Sa&ve");
        cmdSave->Click = [this] { Events << "save"; };
        mnuFile->SetCaption("&File");
        AddMenu(mnuFile);
        mnuSave->SetCaption("Save");
        mnuSave->SetShortcut(QKeySequence("Ctrl+W"));
        mnuSave->Click = [this] { Events << "menu"; };
        mnuFile->Add(mnuSave);
    }
};

} // namespace typing_boxes
