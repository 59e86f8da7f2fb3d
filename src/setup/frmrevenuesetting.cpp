/*
 * Lists the sections and edits one at a time. New, or a double-click on a listed section, starts
 * an entry and enables Save and Cancel. Enter in Description swaps the entry panel for a revenue
 * code search, and a double-click on a match brings its code, description and location back. Save
 * checks the required fields, looks for duplicates when the entry is new, stores the section and
 * reloads the list. IsNewEntry tells the two ways in apart, and both set it before they enable
 * Save.
 */
#include "setup/frmrevenuesetting.h"

#include "setup/frmrevenuesetting_rules.h"
#include "setup/statements.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/session.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;

namespace {

// The list's columns as the section list procedure gives them.
enum RevenueColumn {
    // Numbering starts at 1 because column 0 is the grid's fixed column. Column 7 is not read by
    // this window. The numbers must keep step with the order in which the list procedure returns
    // its columns, since cells are read by position.
    revColTypeID = 1,
    revColDescription = 2,
    revColForm = 3,
    revColRevenueID = 4,
    revColSysDeptID = 5,
    revColSectionName = 6,
    revColSuffix = 8,
    revColActive = 9,
    revColCommon = 10,
    revColLocationID = 11
};

} // namespace

void frmRevenueSetting::Design()
{
    FixedDialog(*this, QStringLiteral(" RIS Modality Setting Form"), 12000, 8400);
    Place({{grdRevenues, nullptr, 120, 120, 11700, 3700},
           {pctAddRevenues, nullptr, 120, 3960, 11700, 4000},
           {lblTypeID, pctAddRevenues, 120, 160, 1500, 255, "Type ID : "},
           {txtTypeID, pctAddRevenues, 1700, 120, 1200, 315},
           {lblDesc, pctAddRevenues, 120, 580, 1500, 255, "Description : "},
           {txtDescription, pctAddRevenues, 1700, 540, 3800, 315},
           {lblRevenueID, pctAddRevenues, 120, 1000, 1500, 255, "RevenueID : "},
           {txtRevenueID, pctAddRevenues, 1700, 960, 1200, 315},
           {lblForm, pctAddRevenues, 120, 1420, 1500, 255, "Form : "},
           {txtForm, pctAddRevenues, 1700, 1380, 1800, 315},
           {lblSysDeptID, pctAddRevenues, 120, 1840, 1500, 255, "U.M.DeptID : "},
           {txtSysDeptID, pctAddRevenues, 1700, 1800, 1200, 315},
           {lblSectionName, pctAddRevenues, 6000, 160, 1500, 255, "Section Name : "},
           {txtSectionName, pctAddRevenues, 7600, 120, 3800, 315},
           {lblSuffix, pctAddRevenues, 6000, 580, 1500, 255, "Suffix : "},
           {txtSuffix, pctAddRevenues, 7600, 540, 1200, 315},
           {lblLocationID, pctAddRevenues, 6000, 1000, 1500, 255, "Loc. ID :"},
           {txtLocationID, pctAddRevenues, 7600, 960, 1200, 315},
           {chkActive, pctAddRevenues, 7600, 1400, 1300, 285, "Active"},
           {chkCommon, pctAddRevenues, 9000, 1400, 1300, 285, "Common"},
           {chkDepartmenCode, pctAddRevenues, 120, 2400, 6600, 285,
            "Update tbcorevenuecode.DEPARTMENTCODE same as RevenueID"},
           {cmdAdd, pctAddRevenues},
           {cmdCancel, pctAddRevenues},
           {cmdSave, pctAddRevenues},
           {pctAddRevenueList, nullptr, 120, 3960, 11700, 4000},
           {lblDescription, pctAddRevenueList, 120, 120, 6000, 300},
           {txtRevenueSearch, pctAddRevenueList, 120, 480, 4000, 315},
           {grdAddRevenue, pctAddRevenueList, 120, 900, 11400, 2950}});
    ButtonRow(11400, 3300, {{cmdAdd, "New"}, {cmdCancel, "Cancel"}, {cmdSave, "Save"}}, 1400);
    // Both panels occupy the same place below the list, so one is hidden whenever the other is
    // shown.
    pctAddRevenueList->SetVisible(false);
    // These three are filled by code: the type number by New or a listed section, the revenue ID
    // and location by a picked revenue code or a listed section.
    for (TextBox *box : {txtTypeID.get(), txtRevenueID.get(), txtLocationID.get()})
        box->SetLocked(true);
    txtDescription->SetToolTipText(QStringLiteral("Startup Display"));
    txtSysDeptID->SetToolTipText(
        QStringLiteral("UserManager Department Code. Link for user's RIS department grant"));
    txtSectionName->SetToolTipText(QStringLiteral("For Title/Header Use."));
    txtSuffix->SetToolTipText(QStringLiteral("Suffix for Reference Number Generation."));
    chkCommon->SetToolTipText(QStringLiteral("Item/s to be displayed upon system start-up."));
    chkDepartmenCode->SetToolTipText(QStringLiteral("Grouping for RevenueIDs per DepartmenCode"));
    grdRevenues->SetToolTipText(QStringLiteral("Double click an item to edit."));
    // Each grid starts with its heading row alone, so the row handlers, which compare with
    // FixedRows, find nothing to pick before data arrives.
    for (FlexGrid *grid : {grdRevenues.get(), grdAddRevenue.get()}) {
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetRows(1);
    }
    // Twelve columns, 0 to 11, cover the highest column number read, revColLocationID.
    grdRevenues->SetCols(12);
    grdAddRevenue->SetCols(4);
    int tab = 0;
    for (ControlEvents *c : std::initializer_list<ControlEvents *>{
             txtTypeID.get(), txtDescription.get(), txtRevenueID.get(), txtForm.get(), txtSysDeptID.get(),
             txtSectionName.get(), txtSuffix.get(), txtLocationID.get(), chkActive.get(), chkCommon.get(),
             chkDepartmenCode.get(), cmdAdd.get(), cmdCancel.get(), cmdSave.get()})
        c->SetTabIndex(tab++);

    cmdAdd->Click = [this] { cmdAdd_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    chkActive->Click = [this] { chkActive_Click(); };
    txtDescription->KeyPress = [this](int &KeyAscii) { txtDescription_KeyPress(KeyAscii); };
    // The search runs again on each change of the text; Enter repeats it with the text unchanged,
    // for instance after a failed read.
    txtRevenueSearch->Change = [this] { SearchRevenueCodes(); };
    txtRevenueSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        SearchRevenueCodes();
    };
    // Down moves from the search text into the matches, where the arrow keys can then choose a
    // row.
    txtRevenueSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) grdAddRevenue->SetFocus();
    };
    grdAddRevenue->DblClick = [this] { grdAddRevenue_DblClick(); };
    grdRevenues->DblClick = [this] { grdRevenues_DblClick(); };
    // Enter moves on as Tab does; from Section Name back to Description.
    for (TextBox *box :
         {txtForm.get(), txtRevenueID.get(), txtSuffix.get(), txtSysDeptID.get(), txtTypeID.get()})
        box->KeyPress = [](int &KeyAscii) {
            if (KeyAscii != vbKeyReturn) return;
            KeyAscii = 0;
            SendKeys(QStringLiteral("{TAB}"));
        };
    // Focus is set directly, since a Tab from here would go on to Suffix.
    txtSectionName->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        txtDescription->SetFocus();
    };
    // Upper-casing waits until the box is left, so the text is not rewritten while it is being
    // typed. Save reads the boxes as they stand.
    for (TextBox *box : {txtForm.get(), txtRevenueID.get(), txtSuffix.get()})
        box->LostFocus = [box] { box->SetText(box->Text().toUpper()); };
}

void frmRevenueSetting::Form_Load()
{
    common::ApplyColorScheme({this, nullptr, nullptr});
    pctAddRevenueList->SetVisible(false);
    pctAddRevenues->SetVisible(true);
    ClearFields();
    // ClearFields does not touch the location, so it is emptied separately when the window loads.
    txtLocationID->SetText(QString());
    LoadRevenueList();
    SetRevenueGridWidths();
    // Nothing is being entered yet: New is enabled, while Save and Cancel wait for an entry to
    // start.
    IsNewEntry = false;
    setEntryState(false);
    chkDepartmenCode->SetValue(0);
}

// New is the opposite of Save and Cancel, so a second entry cannot be started with New before the
// first is saved or cancelled.
void frmRevenueSetting::setEntryState(bool entry)
{
    cmdSave->SetEnabled(entry);
    cmdCancel->SetEnabled(entry);
    cmdAdd->SetEnabled(!entry);
}

void frmRevenueSetting::LoadRevenueList()
{
    // This caption belongs to the search panel, not to the section list being loaded here.
    lblDescription->SetCaption(QStringLiteral("Add a Revenue Code"));
    SetRevenueGridWidths();
    // The old rows go before the read, so a failed or empty read leaves the heading row alone and
    // no outdated sections.
    grdRevenues->Clear();
    grdRevenues->SetRows(1);
    try {
        Recordset rs = common::Open(setup::sql::RevenueList());
        if (rs.IsOpen() && !rs.Eof()) grdRevenues->SetDataSource(rs);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The sections could not be read: ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
    }
    // Set again after the binding, so the widths apply to the columns the grid now has.
    SetRevenueGridWidths();
}

void frmRevenueSetting::SetRevenueGridWidths()
{
    // Wide enough for the longest section name and table name of the list.
    const double widths[] = {0, 700, 2600, 1000, 1100, 800, 2600, 1800, 1300, 800, 800, 1100};
    // Bounded by both the grid and the table of widths, so a grid with fewer columns is not
    // overrun and extra columns keep their own width. Column 0 gets width 0 and is hidden.
    for (int col = 0; col < grdRevenues->Cols() && col < 12; ++col)
        grdRevenues->SetColWidth(col, widths[col]);
}

void frmRevenueSetting::SetAddGridWidths()
{
    const double widths[] = {100, 1000, 3000, 1000};
    for (int col = 0; col < grdAddRevenue->Cols() && col < 4; ++col)
        grdAddRevenue->SetColWidth(col, widths[col]);
}

void frmRevenueSetting::SearchRevenueCodes()
{
    QString text = txtRevenueSearch->Text();
    // Apostrophes are searched as backquotes: O'NEIL is looked up as O`NEIL. Only this copy
    // changes; the box keeps what was typed.
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    grdAddRevenue->Clear();
    // Earlier matches are dropped before the query, so none can be picked if it fails.
    grdAddRevenue->SetRows(1);
    try {
        Recordset rs = common::Open(setup::sql::RevenueCodeSearch(text));
        grdAddRevenue->SetDataSource(rs);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The revenue codes could not be read: ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
    }
    SetAddGridWidths();
}

void frmRevenueSetting::ClearFields()
{
    for (TextBox *box : {txtDescription.get(), txtForm.get(), txtRevenueID.get(), txtSectionName.get(),
                         txtSuffix.get(), txtSysDeptID.get(), txtTypeID.get()})
        box->SetText(QString());
    // A blank entry starts as active and not common. The location is left alone: a new entry needs
    // a revenue ID, and picking one in the search sets the location with it.
    chkActive->SetValue(1);
    chkCommon->SetValue(0);
}

bool frmRevenueSetting::IsRevenueListed()
{
    QStringList listed;
    // Collects the revenue ID of each row below the heading; the comparison itself is left to the
    // rule in setup. The check covers what the list shows, so it depends on the last load.
    for (int row = grdRevenues->FixedRows(); row < grdRevenues->Rows(); ++row)
        listed << grdRevenues->TextMatrix(row, revColRevenueID);
    return setup::IsRevenueListed(listed, txtRevenueID->Text());
}

void frmRevenueSetting::chkActive_Click()
{
    const bool active = chkActive->Value() == 1;
    // The department code option is unticked on each click, whichever way Active went, and can be
    // ticked only while the section is active. It therefore has to be chosen anew after Active
    // changes.
    chkDepartmenCode->SetValue(0);
    chkDepartmenCode->SetEnabled(active);
}

void frmRevenueSetting::cmdAdd_Click()
{
    // The number stays 1 unless the query gives exactly one row, whose CountMax then replaces it.
    QString next = QStringLiteral("1");
    try {
        Recordset rs = common::Open(setup::sql::NextSectionType());
        if (rs.RecordCount() == 1) next = rs.Text(QStringLiteral("CountMax"));
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The next type number could not be read: ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
        // Without a type number no entry is started: IsNewEntry and the buttons stay as they were.
        return;
    }
    txtTypeID->SetText(next);
    IsNewEntry = true;
    txtDescription->SetFocus();
    setEntryState(true);
}

// Enter here opens the revenue code search with the description as its first text, where the other
// boxes just move on. Other keys are left alone.
void frmRevenueSetting::txtDescription_KeyPress(int &KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    SetAddGridWidths();
    pctAddRevenues->SetVisible(false);
    pctAddRevenueList->SetVisible(true);
    txtRevenueSearch->SetText(txtDescription->Text());
    // Called explicitly so that the matches are fresh even when the search box already held the
    // same text.
    SearchRevenueCodes();
    txtRevenueSearch->SetFocus();
}

void frmRevenueSetting::grdAddRevenue_DblClick()
{
    const int row = grdAddRevenue->Row();
    // Leaves the panel open on the heading or on a row without a code.
    if (row < grdAddRevenue->FixedRows() || grdAddRevenue->TextMatrix(row, 1).isEmpty()) return;
    // Matches hold the code in column 1, the description in 2 and the location in 3. The
    // description typed before is replaced by the one found; form, suffix and the other fields
    // keep their contents.
    txtDescription->SetText(grdAddRevenue->TextMatrix(row, 2));
    txtRevenueID->SetText(grdAddRevenue->TextMatrix(row, 1));
    txtLocationID->SetText(grdAddRevenue->TextMatrix(row, 3));
    pctAddRevenueList->SetVisible(false);
    pctAddRevenues->SetVisible(true);
}

void frmRevenueSetting::grdRevenues_DblClick()
{
    const int row = grdRevenues->Row();
    // The heading and rows without a revenue ID do not start an edit.
    if (row < grdRevenues->FixedRows() || grdRevenues->TextMatrix(row, revColRevenueID).isEmpty()) return;
    auto cell = [&](int col) { return grdRevenues->TextMatrix(row, col); };
    txtTypeID->SetText(cell(revColTypeID));
    txtDescription->SetText(cell(revColDescription));
    txtForm->SetText(cell(revColForm));
    txtRevenueID->SetText(cell(revColRevenueID));
    txtSysDeptID->SetText(cell(revColSysDeptID));
    txtSectionName->SetText(cell(revColSectionName));
    txtSuffix->SetText(cell(revColSuffix));
    // A cell holding exactly "1" ticks the box; other text, blank included, unticks it.
    chkActive->SetValue(cell(revColActive) == QLatin1String("1") ? 1 : 0);
    chkCommon->SetValue(cell(revColCommon) == QLatin1String("1") ? 1 : 0);
    txtLocationID->SetText(cell(revColLocationID));
    // Marks a change to a listed section, so Save skips the duplicate check that the section's own
    // row would otherwise trip.
    IsNewEntry = false;
    setEntryState(true);
}

void frmRevenueSetting::cmdSave_Click()
{
    setup::SectionEntry entry{txtTypeID->Text(),    txtDescription->Text(),  txtRevenueID->Text(),
                              txtForm->Text(),      txtSysDeptID->Text(),    txtSectionName->Text(),
                              txtSuffix->Text(),    chkActive->Value() == 1, chkCommon->Value() == 1,
                              txtLocationID->Text()};
    if (const auto missing = setup::FirstMissingSectionField(entry)) {
        MsgBox(QStringLiteral("Fields: Description, Revenue ID, Form, and Suffix are required to save data."),
               vbInformation, common::ProgramTitle);
        // The result is a position in this array, so the order here must match the rule's
        // numbering: 0 is Description, 1 Revenue ID, 2 Form and 3 Suffix. A result of 2 puts the
        // focus in Form.
        TextBox *boxes[] = {txtDescription.get(), txtRevenueID.get(), txtForm.get(), txtSuffix.get()};
        boxes[*missing]->SetFocus();
        return;
    }
    // The row count is tested first, so row 1 is read only if it exists. A blank type there counts
    // as an empty list.
    const bool listHasSections =
        grdRevenues->Rows() > 1 && !grdRevenues->TextMatrix(1, revColTypeID).isEmpty();
    if (listHasSections && IsNewEntry && IsRevenueListed()) {
        MsgBox(txtRevenueID->Text() + QStringLiteral(" is already added in the Revenue List."), vbInformation,
               common::ProgramTitle);
        return;
    }
    try {
        setup::SaveSection(entry, chkDepartmenCode->Value() == 1);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The section was not saved: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        // The entry stays open with its fields filled, so Save can be tried again.
        return;
    }
    ClearFields();
    SetRevenueGridWidths();
    // Reloading shows the section as stored and gives the next duplicate check a current list.
    LoadRevenueList();
    setEntryState(false);
}

void frmRevenueSetting::cmdCancel_Click()
{
    // IsNewEntry needs no reset here: Save is disabled until New or a double-click on a section
    // sets it afresh.
    ClearFields();
    setEntryState(false);
}
