/*
 * Runs two employee-rights windows on one shared base, which takes its lists, queries and save
 * statement from the editor's kind. A search fills the users grid, a pick copies the employee into
 * the ID box, and the saved row is then read back as ticks in the check-box lists. Saving turns
 * the ticks into one text per list, in the same order as the kind's lists, and closes the window.
 * The ID box carries the employee between these steps, and a flag records that a pick took place,
 * without which nothing is saved. The derived windows add their own layout, buttons and opening
 * state.
 */
#include "setup/frmuserrights.h"

#include "setup/frmprogsettings.h"
#include "setup/services.h"
#include "setup/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/forms/units.h"
#include "templates/frmbuildformformats.h"

using namespace platform;
using common::Prog;

namespace {

// Writes an audit remark under the current employee's code.
void remark(const QString &text)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, text);
}

const long IdBoxFocusColour = RGB(255, 255, 192);

} // namespace

// --- Shared by both editors ---------------------------------------------------

void frmRightsEditor::Design()
{
    // Frame2 and fmeUsers occupy the same rectangle on purpose: the users grid covers the rights
    // list during a search and uncovers it when it is hidden after a pick. Keep both positions
    // equal when moving either. The Save button is placed by each derived Design.
    Place({{Frame1, nullptr, 120, 120, 6700, 1100, "1. Search User"},
           {txtEmployeeID, Frame1, 120, 300, 1500, 315},
           {cmdSearch, Frame1, 1660, 290, 400, 335, "..."},
           {txtEmployee, Frame1, 120, 680, 6400, 315},
           {Frame2, nullptr, 120, 1320, 6700, 4500, "2. Select User Rights"},
           {chkSelectAll, Frame2, 120, 300, 2000, 255, "Select &All"},
           {lstRights, Frame2, 120, 620, 6460, 3760},
           {fmeUsers, nullptr, 120, 1320, 6700, 4500},
           {grdUsers, fmeUsers, 60, 120, 6580, 4320}});
    txtEmployee->SetLocked(true);
    // Style 1 gives each entry a check box, which is what Selected and SetSelected read and write
    // throughout the editor.
    lstRights->SetStyle(1);
    grdUsers->SetSelectionMode(1);

    cmdSearch->Click = [this] { SearchUsers(); };
    txtEmployeeID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        // Zeroing the key marks Enter as used, so the text box does not process it as well.
        KeyAscii = 0;
        SearchUsers();
    };
    txtEmployeeID->KeyDown = [this](int &KeyCode, int) {
        if (functionKey(KeyCode)) KeyCode = 0;
    };
    grdUsers->DblClick = [this] { PickUser(); };
    grdUsers->KeyPress = [this](int &KeyAscii) {
        // Enter picks only in the user-rights editor; in the verification editor a pick from the
        // grid takes a double click.
        if (KeyAscii != vbKeyReturn || !kind().userRights) return;
        KeyAscii = 0;
        PickUser();
    };
    chkSelectAll->Click = [this] {
        const bool on = chkSelectAll->Value() == vbChecked;
        for (int i = 0; i < lstRights->ListCount(); ++i)
            lstRights->SetSelected(i, on);
    };
    cmdSave->Click = [this] { cmdSave_Click(); };
}

void frmRightsEditor::Form_Load()
{
    // The lists are read again at every load, so changes to the rights or sections tables show up
    // at the next opening. The pick flag is reset here too, because a pick holds for one opening
    // only.
    fillLists();
    picked_ = false;
    fmeUsers->SetVisible(false);
    txtEmployeeID->SetText(QString());
    txtEmployee->SetText(QString());
    chkSelectAll->SetValue(vbUnchecked);
    grdUsers->Clear();
}

void frmRightsEditor::fillLists()
{
    const std::vector<ListBox *> lists = tickedLists();
    // Lists and kind entries are paired by position, so a window that returns another list from
    // tickedLists needs a matching entry at the same index in its kind; otherwise the index runs
    // past the end.
    for (size_t i = 0; i < lists.size(); ++i) {
        const setup::TickedList &kindOf = kind().lists[i];
        lists[i]->Clear();
        for (Recordset rs = common::Open(kindOf.statement()); !rs.Eof(); rs.MoveNext())
            lists[i]->AddItem(kindOf.entry(rs));
    }
}

void frmRightsEditor::SearchUsers()
{
    fmeUsers->SetVisible(true);
    Recordset rs =
        common::Open(setup::sql::RadiologyUsers(Prog.CurrentSectionID.trimmed(), txtEmployeeID->Text()));
    if (!rs.Eof()) {
        const long found = rs.RecordCount();
        grdUsers->Clear();
        grdUsers->SetDataSource(rs);
        // The column order matters to PickUser, which reads the employee code from column 1 and
        // the name from column 2; column 0 is only a narrow margin.
        SetGridColumns(
            *grdUsers,
            {{"", 80}, {" Employee Code ", 1400}, {" Employee Name ", 2600}, {" Position ", 2400}});
        grdUsers->SetEnabled(true);
        // A single match needs no choice: its row, the first below the header, is picked at once,
        // and PickUser hides the grid again.
        if (found == 1) {
            grdUsers->SetRow(1);
            PickUser();
            return;
        }
    }
    fmeUsers->SetEnabled(true);
    grdUsers->SetEnabled(true);
    grdUsers->SetCol(1);
    grdUsers->SetColSel(1);
}

void frmRightsEditor::PickUser()
{
    const int row = grdUsers->Row();
    // Ignores a double click or Enter while the current row is a header row or lies outside the
    // grid, as when the grid is empty.
    if (row < grdUsers->FixedRows() || row >= grdUsers->Rows()) return;
    // A second pick starts from nothing ticked, so that nothing of the
    // employee picked before is saved for this one.
    chkSelectAll->SetValue(vbUnchecked);
    for (ListBox *list : tickedLists())
        for (int i = 0; i < list->ListCount(); ++i)
            list->SetSelected(i, false);
    // The ID box must be filled before LoadSavedRights runs, since that method takes the employee
    // from the box and not from the grid.
    txtEmployeeID->SetText(grdUsers->TextMatrix(row, 1));
    txtEmployee->SetText(grdUsers->TextMatrix(row, 2));
    LoadSavedRights();
    picked_ = true;
    fmeUsers->SetVisible(false);
    // Undoes the lock that the user-rights editor sets at loading; the verification editor never
    // locks these two.
    Frame2->SetEnabled(true);
    cmdSave->SetEnabled(true);
}

void frmRightsEditor::LoadSavedRights()
{
    // Only adds ticks and never removes one, so it relies on PickUser having cleared the lists. An
    // employee without a saved row gets an empty text for each list and therefore no ticks.
    Recordset rs = common::Open(kind().savedRow(txtEmployeeID->Text().trimmed()));
    const std::vector<ListBox *> lists = tickedLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        const setup::TickedList &kindOf = kind().lists[i];
        const QString saved = rs.Eof() ? QString() : rs.Text(kindOf.savedColumn);
        QStringList entries;
        for (int e = 0; e < lists[i]->ListCount(); ++e)
            entries << lists[i]->List(e);
        const std::vector<bool> ticks = setup::TicksOf(entries, saved, kindOf.key);
        for (int e = 0; e < int(ticks.size()); ++e)
            if (ticks[e]) lists[i]->SetSelected(e, true);
    }
}

void frmRightsEditor::cmdSave_Click()
{
    // Without a pick the ID box holds a search text or nothing, and a row
    // would be written for an employee who does not exist.
    if (!picked_) {
        MsgBox(QStringLiteral("Pick an employee first; nothing was saved."), vbExclamation,
               common::ProgramTitle);
        return;
    }
    // Under a set-up login an administrator has to authorize the save first; a refusal leaves the
    // window open with its ticks, and nothing is written.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    QStringList texts;
    const std::vector<ListBox *> lists = tickedLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        QStringList entries;
        std::vector<bool> ticked;
        for (int e = 0; e < lists[i]->ListCount(); ++e) {
            entries << lists[i]->List(e);
            ticked.push_back(lists[i]->Selected(e));
        }
        // Texts are collected in list order, because the kind's save function tells them apart by
        // position alone.
        texts << setup::TickedText(entries, ticked, kind().lists[i].key);
    }
    // Under a set-up login the save is recorded under the authorized employee's code, otherwise
    // under the logged-in user's.
    const QString saver = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        setup::SaveRights(kind(), txtEmployeeID->Text(), texts, saver);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The rights were not saved: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        // A database error keeps the window open with the ticks in place, so the user can try
        // again. The remark, the message and the re-applied rights below follow only a save that
        // went through.
        return;
    }
    remark(QStringLiteral("Click Save and Exit User Rights Form; "));
    MsgBox(QStringLiteral("User Rights Updated"), vbInformation, QStringLiteral("Message"));
    ModFunc::ApplyUserRights();
    Unload();
}

// A true result tells the caller to zero the key code. A zeroed code matches no case here, so the
// text box and form handlers cannot both act on the same key press.
bool frmRightsEditor::functionKey(int KeyCode)
{
    switch (KeyCode) {
    case vbKeyF2:
        openInstead([] { setup::Services().showSetup(); });
        return true;
    case vbKeyF3:
        if (txtEmployeeID->Text().isEmpty()) {
            MsgBox(QStringLiteral("Please enter employee ID."), vbInformation, common::ProgramTitle);
            txtEmployeeID->SetFocus();
            // The key counts as used even though the registration is not opened, because the
            // message has already answered it.
            return true;
        }
        openInstead([] { setup::Services().showFingerprintRegistration(); });
        return true;
    case vbKeyF10:
        openInstead([] { frmBuildFormFormats::Default().Show(vbModal); });
        return true;
    case vbKeyF12:
        openInstead([] { frmProgSettings::Default().Show(vbModal); });
        return true;
    default:
        return false;
    }
}

// The editor makes way for another window and closes when that one does.
void frmRightsEditor::openInstead(const std::function<void()> &show)
{
    // The form is only hidden while the other window runs and is unloaded once show returns. Ticks
    // not saved by then are lost without a question.
    Hide();
    show();
    Unload();
}

// --- User rights ------------------------------------------------------------------

void frmUserRights::Design()
{
    FixedDialog(*this, QStringLiteral("Add/ Edit User Rights "), 11100, 7300);
    // The base layout comes first; this window then adds the section list to the right of it and
    // the buttons below.
    frmRightsEditor::Design();
    Place({{Shape1, nullptr, 0, 0, 11100, 80},
           {Frame3, nullptr, 6960, 120, 3960, 5700, "3. Search Section"},
           {lstSection, Frame3, 120, 300, 3720, 5260},
           {Label1, nullptr, 120, 6000, 1500, 255, "Shortcut keys"},
           {Label5, nullptr, 120, 6300, 7600, 255,
            "F12 - Add Rights  |   F2 - Setup  |   F10 - Build Form Formats   |  F3 - Register Finger Print"},
           {cmdSave, nullptr, 9100, 6000, 1800, 435, "&Save"},
           {cmdClose, nullptr, 9100, 6500, 1800, 435, "&Close"}});
    Shape1->SetFillStyle(0);
    lstSection->SetStyle(1);
    txtEmployeeID->GotFocus = [this] {
        txtEmployeeID->SetBackColor(IdBoxFocusColour);
        Label5->SetVisible(true);
    };
    txtEmployeeID->LostFocus = [this] {
        txtEmployeeID->SetBackColor(vbWhite);
        Label5->SetVisible(false);
    };
    cmdClose->Click = [this] {
        remark(QStringLiteral("Exit User Rights Form; "));
        Unload();
    };
}

void frmUserRights::Form_Load()
{
    common::ApplyColorScheme({this, Shape1.get(), nullptr});
    // The base load comes before the locking, and PickUser lifts the lock once an employee is
    // chosen.
    frmRightsEditor::Form_Load();
    remark(QStringLiteral("Open User Rights Form; "));
    Frame2->SetEnabled(false);
    cmdSave->SetEnabled(false);
    Label5->SetVisible(false);
}

void frmUserRights::Form_KeyDown(int &KeyCode, int)
{
    if (functionKey(KeyCode)) KeyCode = 0;
}

void frmUserRights::Form_Unload(int &)
{
    remark(QStringLiteral("Exit User Rights Form; "));
}

// --- Verification rights -------------------------------------------------------------

void frmVerifyRights::Design()
{
    // This window adds no loading step of its own, so Save is enabled from the start, and the pick
    // check in cmdSave_Click is what stops a save without an employee.
    FixedDialog(*this, QStringLiteral("Add/ Edit User Rights "), 7100, 6900);
    frmRightsEditor::Design();
    Place({{cmdSave, nullptr, 3300, 6000, 1600, 435, "Save"},
           {Command2, nullptr, 5100, 6000, 1600, 435, "Cancel"}});
    fmeUsers->SetCaption(QStringLiteral("User"));
    Command2->Click = [this] { Unload(); };
}
