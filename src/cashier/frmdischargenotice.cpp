/*
 * Lists the current section's discharge notices and lets the user pick the admission to clear.
 * Each load empties the earlier pick, and a department button changes the program's section before
 * loading again. A selection is checked for pending work; one that passes sets valid_ and closes
 * the window, and the caller then reads Valid() and IdNum(). The two are plain members, so they
 * outlast the window.
 */
#include "cashier/frmdischargenotice.h"

#include "cashier/discharge_openers.h"
#include "cashier/discharge_rules.h"
#include "cashier/statements.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"

#include <QApplication>
#include <QStyle>

using namespace platform;
using common::Prog;

namespace {

// The list's columns as every load builds them (0: the list's own width).
struct NoticeColumn {
    const char *header;
    double width;
};
// The order fixes the subitem numbers: loadList fills them by position and cmdSelect_Click reads
// the admission number as subitem 2.
const NoticeColumn NoticeColumns[] = {
    {"Patient", 3000}, {"Room", 0}, {"Adm. #", 0}, {"Discharge Nurse", 0}, {"Notice Time", 2100},
};
// Stands in for a width of 0 in the table above.
constexpr double NoticeListDefaultWidth = 1440;

QPixmap noticeStatusPicture(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(16, 16);
}

} // namespace

// The department buttons are created hidden; Form_Load reveals them only with unified sections.
void frmDischargeNotice::Design()
{
    FixedDialog(*this, QStringLiteral("Discharge Notice"), 10560, 7050);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Discharge Notice"), 600);
    for (int i = 1; i <= LastDepartment; ++i) {
        // Buttons are 900 wide at steps of 920: the eleventh starts at 120 + 10 * 920 = 9320 and
        // ends at 10220, inside the window's 10560.
        Place({{optDepartment(i), nullptr, 120 + (i - 1) * 920.0, 720, 900, 315}});
        optDepartment(i)->SetVisible(false);
    }
    Place({{lvwRequest, nullptr, 120, 1140, 10320, 4500},
           {Label2, nullptr, 120, 5820, 800, 255, "Legend:"},
           {imgOpen, nullptr, 960, 5800, 255, 255},
           {Label4, nullptr, 1260, 5820, 1300, 255, "Not Cleared"},
           {imgClear, nullptr, 2640, 5800, 255, 255},
           {Label3, nullptr, 2940, 5820, 1100, 255, "Cleared"}});
    ButtonRow(10440, 6360, {{cmdSelect, "&Select"}, {cmdClose, "&Close"}});
    lvwRequest->SetFullRowSelect(true);
    // The keys "open" and "clear" must match the item tags set in loadList, which looks the
    // pictures up by tag.
    imlStatus->Add(noticeStatusPicture(QStyle::SP_DialogNoButton), QStringLiteral("open"));
    imlStatus->Add(noticeStatusPicture(QStyle::SP_DialogApplyButton), QStringLiteral("clear"));

    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
    lvwRequest->DblClick = [this] { cmdSelect_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmDischargeNotice::Form_Load()
{
    // Without a colour scheme the buttons keep their own background.
    if (const auto scheme = common::ApplyColorScheme({this, Shape2, Label6}))
        for (int i = 1; i <= LastDepartment; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
    // The current section's button is set on, which lists its notices.
    if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, LastDepartment);
    if (const auto &quiet = cashier::MainNotices().quiet) quiet(true);
    // Needed without unified sections, where no button is set on to load the list.
    loadList();
}

// Counterpart of the quiet call in Form_Load; it runs whether a patient was picked or the window
// was just closed.
void frmDischargeNotice::Form_Unload(int &)
{
    if (const auto &resume = cashier::MainNotices().resume) resume(false);
}

// The section must be selected first, because the setup and the list both go by
// Prog.CurrentRevenueID. The choice is program-wide and is not undone when the window closes.
void frmDischargeNotice::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    loadList();
}

// Rebuilds columns and rows from scratch, so it can run again for another section. The pick is
// dropped first, since it may not belong to the new list.
void frmDischargeNotice::loadList()
{
    idNum_.clear();
    valid_ = false;
    SetScreenMousePointer(vbHourglass);
    Recordset rs = common::Open(cashier::sql::LoadDischargeNotice(Prog.CurrentRevenueID));
    lvwRequest->ClearColumns();
    for (const NoticeColumn &c : NoticeColumns)
        lvwRequest->AddColumn(QString::fromLatin1(c.header), c.width > 0 ? c.width : NoticeListDefaultWidth);
    lvwRequest->Clear();
    // Null fields become empty text.
    auto text = [&](const char *field) {
        const QString name = QString::fromLatin1(field);
        return rs.IsNull(name) ? QString() : rs.Text(name);
    };
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        const int item = lvwRequest->AddItem(text("PatientName"));
        lvwRequest->SetSubItem(item, 1, text("RoomID"));
        lvwRequest->SetSubItem(item, 2, text("IdNum"));
        lvwRequest->SetSubItem(item, 3, text("DischargeNurse"));
        lvwRequest->SetSubItem(item, 4, cashier::NoticeDateText(rs.Value(QStringLiteral("NoticeDate"))));
        // A notice counts as cleared once it has a ClearDate; the tag then doubles as the
        // picture's key.
        const bool cleared = !rs.IsNull(QStringLiteral("ClearDate"));
        lvwRequest->SetItemTag(item, cleared ? QStringLiteral("clear") : QStringLiteral("open"));
        lvwRequest->SetItemSmallIcon(item, imlStatus->Picture(lvwRequest->ItemTag(item)));
    }
    if (rs.IsOpen()) rs.Close();
    SetScreenMousePointer(vbDefault);
    imgClear->SetPicture(imlStatus->Picture(QStringLiteral("clear")));
    imgOpen->SetPicture(imlStatus->Picture(QStringLiteral("open")));
}

bool frmDischargeNotice::CheckPending(const QString &IdNum)
{
    return cashier::LabReportsPending(IdNum, Prog.CurrentRevenueID);
}

bool frmDischargeNotice::CheckPendingCT(const QString &IdNum)
{
    return CheckPending(IdNum);
}

bool frmDischargeNotice::CheckPendingUL(const QString &IdNum)
{
    return CheckPending(IdNum);
}

// Does nothing without a selected row, reported as 0. Cleared notices can be picked too, as the
// status tag is not looked at here.
void frmDischargeNotice::cmdSelect_Click()
{
    const int row = lvwRequest->SelectedItem();
    if (row == 0) return;
    idNum_ = lvwRequest->SubItem(row, 2);
    if (CheckPending(idNum_) || CheckPendingCT(idNum_) || CheckPendingUL(idNum_)) {
        MsgBox(QStringLiteral("Sorry, but you cannot clear patient with pending requests.") +
                   QStringLiteral("\r\n") + QStringLiteral("Please process the request/s first."),
               vbInformation, QStringLiteral("With Pending"));
        // idNum_ keeps the refused admission, so a caller must test Valid() before using IdNum().
        valid_ = false;
        return;
    }
    valid_ = true;
    Unload();
}

// Empties the pick before unloading, so the caller finds Valid() false and no admission number.
void frmDischargeNotice::cmdClose_Click()
{
    idNum_.clear();
    valid_ = false;
    Unload();
}
