// The template editor's layout, its resizing and the wiring of its handlers.
#include "templates/frminterpretbuild.h"

#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "editor/editor_tools.h"
#include "editor/table_insert.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;

// Builds the window from the outside in: title band, command frame, tab control, then the controls
// on each tab page. The measurement frame comes after the pages because it has to be raised over
// the tabs, and the handlers are wired last, when the controls and the objects they use have been
// set up.
void frmInterpretBuild::Design()
{
    SetCaption(QStringLiteral("Interpretation Maintenance"));
    // The larger of a fixed size and the screen is taken before maximizing, so the layout starts
    // from at least 15360 by 11520: a screen 12000 wide still gives 15360.
    Move(0, 0, std::max(15360.0, ScreenWidth()), std::max(11520.0, ScreenHeight()));
    SetWindowState(vbMaximized);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral(" Interpretation Maintenance"), 1100);
    Label6->SetTop(60);
    // The section buttons sit in the band, under the title; only 1 to 11 are
    // ever shown.
    for (int i = 0; i < 12; ++i) {
        // Each button is 780 wide on a step of 800, which leaves a gap of 20: button 1 starts at
        // 1040 and button 11 at 9040.
        optDepartment(i)->Move(240 + i * 800, 600, 780, 405);
        optDepartment(i)->SetVisible(false);
    }

    Place({{Frame1, nullptr, 120, 1200, 1900, 9000, "Commands"},
           {cmdNew, Frame1, 150, 360, 1600, 435, "&New"},
           {cmdEdit, Frame1, 150, 900, 1600, 435, "&Edit"},
           {cmdRefresh, Frame1, 150, 1440, 1600, 435, "&Refresh"},
           {cmdResultTable, Frame1, 150, 1980, 1600, 435, "Result Table"},
           {Command1, Frame1, 150, 2520, 1600, 435, "ResultEntry"},
           {cmdClose, Frame1, 150, 8200, 1600, 435, "&Close"}});
    cmdClose->SetCancel(true);
    cmdResultTable->SetVisible(false);
    Command1->SetVisible(false);

    // The tabs start 80 to the right of the command frame, which ends at 120 + 1900 = 2020.
    // Form_Resize changes their size but not this corner.
    tabBuild->Move(2100, 1200, 13000, 9000);
    tabBuild->SetTabs(2);
    tabBuild->SetTabCaption(0, QStringLiteral("Listing"));
    tabBuild->SetTabCaption(1, QStringLiteral("Add / Edit"));

    QWidget *listing = tabBuild->Page(0);
    Place({{Label2, listing, 120, 180, 900, 285, "Search"},
           {txtSearch, listing, 1050, 150, 4000, 315},
           {grdTable, listing, 120, 600, 11500, 7500}});
    // The one fixed row is the heading, so the first template is row 1. The key handlers in
    // wireHandlers count on that.
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);

    QWidget *entry = tabBuild->Page(1);
    designHeaderFields(entry);
    designTextArea(entry);
    designResultTable();
    wireHandlers();
}

// Fills the upper part of the "Add / Edit" page. A frame is listed before the controls placed in
// it, and those are positioned from the frame's own corner. The sex buttons sit in Frame10, apart
// from the classification buttons in Frame8, so that choosing in one group leaves the other as it
// is.
void frmInterpretBuild::designHeaderFields(QWidget *page)
{
    Place({{Frame3, page, 120, 60, 11000, 1900},
           {lblField(0), Frame3, 120, 240, 1400, 285, "Exam: "},
           {txtExamID, Frame3, 1550, 210, 1300, 315},
           {txtExamName, Frame3, 2900, 210, 3800, 315},
           {cmdExam, Frame3, 6750, 210, 400, 315, "..."},
           {Frame10, Frame3, 7300, 120, 3600, 600, "Sex"},
           {optMale, Frame10, 120, 240, 1000, 285, "Male"},
           {optFemale, Frame10, 1200, 240, 1100, 285, "Female"},
           {optNoData, Frame10, 2400, 240, 1100, 285, "No Data"},
           {lblField(1), Frame3, 120, 620, 1400, 285, "Equipment Used : "},
           {txtEquipment, Frame3, 1550, 590, 5600, 315},
           {Label62, Frame3, 7300, 830, 1300, 285, " Radiologist : "},
           {txtRadioID, Frame3, 8650, 800, 900, 315},
           {cmdRadio, Frame3, 9600, 800, 400, 315, "..."},
           {txtRadio, Frame3, 7300, 1180, 3600, 315},
           {lblField(2), Frame3, 120, 1000, 1400, 285, " Code : "},
           {txtCode, Frame3, 1550, 970, 1100, 315},
           {lblField(3), Frame3, 2750, 1000, 1300, 285, "Description : "},
           {txtDescription, Frame3, 4100, 970, 3050, 315},
           {lblField(4), Frame3, 120, 1380, 1400, 285, "Section : "},
           {txtSectionID, Frame3, 1550, 1350, 900, 315},
           {txtSection, Frame3, 2500, 1350, 4200, 315},
           {cmdSection, Frame3, 6750, 1350, 400, 315, "..."},
           {cmdSaveExam, Frame3, 10050, 800, 450, 315, "Save"},
           {cmdExamDel, Frame3, 10500, 800, 450, 315, "Del"}});
    txtCode->SetMaxLength(4);
    txtCode->SetBackColor(vbInfoBackground);
    // Filled by the look-ups and by loading a template.
    for (TextBox *shown : {txtExamName.get(), txtSection.get(), txtRadio.get()})
        shown->SetLocked(true);
    // The equipment is shown with a loaded template and never saved: the
    // box takes no typing that would be lost.
    txtEquipment->SetLocked(true);
    cmdSaveExam->SetVisible(false);
    cmdExamDel->SetVisible(false);

    Place({{Frame8, page, 120, 2060, 4000, 480},
           {Label13, Frame8, 120, 150, 1300, 285, "Classification"},
           {optClassification(0), Frame8, 1450, 150, 1100, 285, "Normal "},
           {optClassification(1), Frame8, 2600, 150, 1300, 285, "Complicated"}});
    // One classification is chosen from the start, so the pair does not begin with neither set.
    optClassification(0)->SetValue(true);
}

// Places the text box and its commands first, since the editor tools are then built on that box.
// The toolbar gets its buttons before it is attached to the tools.
void frmInterpretBuild::designTextArea(QWidget *page)
{
    Place({{tbrFormatting, page, 5120, 2060, 6000, 420},
           {lblPageNum, page, 11200, 2100, 500, 285, "1"},
           {lblLineBreaks, page, 11750, 2100, 600, 285, "1"},
           {txtInterpretation, page, 120, 2640, 11000, 4300},
           {cmdInsert, page, 120, 7000, 1600, 435, "&Insert Table"},
           {Frame5, page, 120, 7500, 11000, 700},
           {open, Frame5, 120, 200, 1400, 435, "Open File"},
           {mnuSaveas, Frame5, 1600, 200, 1400, 435, "Save File"},
           {cmdDelete, Frame5, 3080, 200, 1400, 435, "&Delete File"},
           {cmdPrint, Frame5, 4560, 200, 1400, 435, "&Print"},
           {cmdSave, Frame5, 7800, 200, 1400, 435, "&Save"},
           {cmdCancel, Frame5, 9300, 200, 1400, 435, "Ca&ncel"}});
    cmdInsert->SetVisible(false);

    editor::EditorToolsOptions options;
    options.defaultLinesPerPage = 43;
    options.saveAsName = [] { return QString(); };
    options.imageButton = false;
    // Each run of Design makes new tools for the box and drops those held before, so a pointer
    // obtained from Tools() must not be kept across a reload.
    tools_ = std::make_unique<editor::EditorTools>(txtInterpretation, options);
    editor::EditorTools::BuildToolbar(tbrFormatting);
    tools_->AttachToolbar(tbrFormatting);
    tools_->AttachIndicator(lblPageNum, lblLineBreaks);
}

// emplace discards the table of an earlier load before making the new one. The result boxes are
// handed over by address: txtResultGrid is declared before table in the class and therefore
// outlives it.
void frmInterpretBuild::designResultTable()
{
    // Made here, with the boxes of this load: touching them sooner would
    // load the window.
    table.emplace(templates::MeasurementControls{
        fraResultTable,
        Label22,
        lblUpdate,
        lblCancelNoResult,
        {txtHead1, txtHead2},
        {txtSubHead1, txtSubHead2, txtSubHead3, txtSubHead4},
        {txtFieldRow1, txtFieldRow2, txtFieldRow3, txtFieldRow4, txtFieldRow5, txtFieldRow6, txtFieldRow7},
        &txtResultGrid});
    table->Design();
    // Over the tabs when shown.
    fraResultTable->ZOrder(0);
}

// Connects the controls to the methods that do the work. The lambdas hold the form's pointer, so
// they must not be called once the form is gone.
void frmInterpretBuild::wireHandlers()
{
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    tabBuild->Click = [this] { tabBuild_Click(); };
    cmdNew->Click = [this] { cmdNew_Click(); };
    cmdEdit->Click = [this] { cmdEdit_Click(); };
    cmdRefresh->Click = [this] { cmdRefresh_Click(); };
    cmdClose->Click = [this] { Unload(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdExam->Click = [this] { cmdExam_Click(); };
    cmdRadio->Click = [this] { cmdRadio_Click(); };
    cmdSection->Click = [this] { cmdSection_Click(); };
    open->Click = [this] {
        if (tools_) tools_->Open();
    };
    mnuSaveas->Click = [this] {
        if (tools_) tools_->SaveAs();
    };
    cmdInsert->Click = [this] { editor::InsertTableCommand(*txtInterpretation); };
    Command1->Click = [this] { Command1_Click(); };
    cmdSaveExam->Click = [this] { cmdSaveExam_Click(); };
    cmdExamDel->Click = [this] { cmdExamDel_Click(); };
    cmdResultTable->Click = [this] { cmdResultTable_Click(); };
    lblUpdate->Click = [this] { lblUpdate_Click(); };
    lblCancelNoResult->Click = [this] { lblCancelNoResult_Click(); };

    txtCode->GotFocus = [this] { txtCode->SelectAll(); };
    txtCode->LostFocus = [this] { txtCode_LostFocus(); };
    txtExamID->KeyDown = [this](int &KeyCode, int) {
        // Enter searches the X-ray list whatever the section.
        if (KeyCode == vbKeyReturn) searchExam(29);
    };
    // Enter is cleared before the look-up runs, so the box does not handle the key as well. The
    // section box below works the same way.
    txtRadioID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        cmdRadio_Click();
    };
    txtSectionID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        cmdSection_Click();
    };
    // Save follows the text: emptying the box disables it and the first character enables it
    // again. This runs on a change only, so it does not set the button's state when the window
    // opens.
    txtInterpretation->Change = [this] { cmdSave->SetEnabled(!txtInterpretation->Text().isEmpty()); };

    // Only typing reloads the list. A key press sets SearchChanged and the Change handler below
    // then loads, so typing "a" puts "A" in the box and lists once, while text set by code finds
    // the flag down and loads nothing.
    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            // Moves the selection to the first row in view, so that a second Enter, now in the
            // grid, edits that template. With the heading alone there is no row to select.
            if (grdTable->Rows() > grdTable->FixedRows()) grdTable->SetRow(grdTable->TopRow());
            grdTable->SetFocus();
            return;
        }
        KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
        SearchChanged = true;
    };
    txtSearch->Change = [this] {
        if (!SearchChanged) return;
        LoadInterpretationList();
        SearchChanged = false;
    };
    // Enter opens the current row for editing, as a double-click does. Up on row 1, the first
    // template, goes back to the search box, and the key is cleared so that the grid does not act
    // on it too.
    grdTable->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyReturn) {
            cmdEdit_Click();
        } else if (KeyCode == vbKeyUp && grdTable->Row() == 1) {
            KeyCode = 0;
            txtSearch->SetFocus();
        }
    };
    grdTable->DblClick = [this] { cmdEdit_Click(); };
}

// Fits the layout to the window. The order of the steps matters: the tabs are sized from the
// window, the list and text box from the tabs, and the frames and buttons from the text box, so a
// step moved up would work with the sizes of the previous resize.
void frmInterpretBuild::Form_Resize()
{
    // Each rule on its own: a window made too small for one leaves the others.
    auto step = [](const auto &rule) {
        try {
            rule();
        } catch (...) {
        }
    };
    step([&] { Shape2->SetWidth(ScaleWidth()); });
    step([&] {
        const double height = ScaleHeight() - Shape2->Height() - 1000;
        if (height <= 0) return;
        Frame1->SetHeight(height);
        tabBuild->SetHeight(height);
    });
    step([&] {
        // A window 15360 wide gives 15360 - 1900 - 500 = 12960. Starting at 2100 the tabs then end
        // at 15060, which leaves 300 at the right.
        const double width = ScaleWidth() - Frame1->Width() - 500;
        if (width > 0) tabBuild->SetWidth(width);
    });
    step([&] {
        if (tabBuild->Width() > 1500) grdTable->SetWidth(tabBuild->Width() - 1500);
        const double height = tabBuild->Height() - txtSearch->Height() - 1000;
        if (height > 0) grdTable->SetHeight(height);
    });
    step([&] { cmdClose->SetTop(Frame1->Height() - 800); });
    step([&] {
        // The text box takes what the three frames leave. Tabs 9420 high give 9420 - 1900 - 480 -
        // 700 - 900 = 5440, and the 900 covers the gaps and the tab strip.
        const double height =
            tabBuild->Height() - Frame3->Height() - Frame8->Height() - Frame5->Height() - 900;
        if (height > 0) txtInterpretation->SetHeight(height);
        if (tabBuild->Width() > 500) txtInterpretation->SetWidth(tabBuild->Width() - 500);
    });
    // Centres the header on the text box's width: 12460 gives 6230 - 5500 = 730. A text box
    // narrower than the 11000 of the frame would give a negative left, so 0 is the lowest.
    step([&] { Frame3->SetLeft(std::max(0.0, txtInterpretation->Width() / 2 - Frame3->Width() / 2)); });
    step([&] {
        Frame5->SetTop(txtInterpretation->Top() + txtInterpretation->Height() + 100);
        Frame5->SetWidth(txtInterpretation->Width());
    });
    // With the header at its designed place this gives 60 + 1900 + 100 = 2060, the same top as in
    // designTextArea, and the toolbar's left comes to 120 + 4000 + 1000 = 5120.
    step([&] {
        Frame8->SetTop(Frame3->Top() + Frame3->Height() + 100);
        tbrFormatting->SetTop(Frame8->Top());
        tbrFormatting->SetLeft(Frame8->Left() + Frame8->Width() + 1000);
        lblPageNum->SetTop(Frame8->Top());
        lblLineBreaks->SetTop(Frame8->Top());
    });
    // Cancel is placed first because Save is set against its left edge. In a frame 12460 wide
    // Cancel goes to 10960 and Save to 9560; both are 1400 wide, so they touch.
    step([&] {
        cmdCancel->SetLeft(Frame5->Width() - cmdCancel->Width() - 100);
        cmdSave->SetLeft(cmdCancel->Left() - cmdCancel->Width());
    });
}
