/*
 * Keeps the user's section list in Prog and copies one entry of it into the Current… values. A
 * switch refills the list, turns the revenue code into a group, turns the group into a list
 * position and copies that entry. The position comes from a separate query, so it fits the list
 * only if both were read with the same activeOnly and come back in the same order. The button
 * display relies on the same pairing.
 */
#include "common/sections.h"

#include "common/masters.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"
#include "platform/forms/forms.h"

using common::Prog;
namespace sql = common::statements;

namespace {

common::Section sectionOfRow(const platform::Recordset &rs)
{
    common::Section s;
    s.RevenueID = rs.Text(QStringLiteral("RevenueID"));
    s.Form = rs.Text(QStringLiteral("Form"));
    s.Gtype = rs.Text(QStringLiteral("Gtype"));
    s.Name = rs.Text(QStringLiteral("SectionName"));
    s.RefNumSuffix = rs.Text(QStringLiteral("RefNumSuffix"));
    s.RequestTable = rs.Text(QStringLiteral("RequestTableName"));
    s.ResultTable = rs.Text(QStringLiteral("resultTableName"));
    s.HistoryTable = rs.Text(QStringLiteral("HistoryTableName"));
    return s;
}

} // namespace

namespace ModFunc {

// The list is emptied before the read, so a failure at the first query leaves it empty rather than
// stale. The master is asked only when the department query gives no row at all; rows past
// MaxSections are dropped.
void LoadUserSections(bool activeOnly)
{
    Prog.Sections.clear();
    try {
        platform::Recordset rs =
            common::Open(sql::DepartmentSections(common::UserEmployeeCode(), activeOnly, sql::SectionList));
        if (!rs.Eof()) {
            for (; !rs.Eof() && Prog.Sections.size() < static_cast<std::size_t>(common::MaxSections);
                 rs.MoveNext())
                Prog.Sections.push_back(sectionOfRow(rs));
            return;
        }
        platform::Recordset all = common::Open(sql::AllSections());
        if (all.Eof()) return;
        common::Section first = sectionOfRow(all);
        first.Name += QStringLiteral(" - [Default Department]");
        Prog.Sections.push_back(first);
    } catch (const std::exception &) {
        // The list stays as far as it was filled; the caller goes on.
    }
}

// A result of 0 covers no row, a group that is not a number, and a failed read; only the last
// shows a message. SelectSection takes 0 as its cue to try the code as a supply or medicine.
int GetRevenuetype(const QString &revenueId, bool activeOnly)
{
    try {
        platform::Recordset rs = common::Open(sql::SectionOfCode(revenueId, activeOnly));
        if (rs.Eof()) return 0;
        return common::TextToInt(rs.Text(QStringLiteral("Gtype"))).value_or(0);
    } catch (const std::exception &) {
        platform::MsgBox(QStringLiteral("There was a problem loading sub. (ModFunc.GetRevenuetype)"));
        return 0;
    }
}

int GetUserSectionIndex(const QString &gtype, bool activeOnly)
{
    int result = 1;
    try {
        platform::Recordset rs =
            common::Open(sql::DepartmentSections(common::UserEmployeeCode(), activeOnly, sql::SectionIndex));
        // Runs to the end without a break, so the last match wins: groups 3, 5, 5 give position 3
        // for "5". Positions are not capped at MaxSections.
        for (int position = 1; !rs.Eof(); ++position, rs.MoveNext())
            if (rs.Text(QStringLiteral("Gtype")) == gtype) result = position;
    } catch (const std::exception &e) {
        platform::MsgBox(platform::ErrorText(e));
    }
    return result;
}

} // namespace ModFunc

namespace common {

void MakeSectionCurrent(int index)
{
    if (index < 1 || index > MaxSections) return;
    const Section &s = Prog.SectionAt(index);
    Prog.CurrentRevenueID = s.RevenueID;
    Prog.CurrentGtype = s.Gtype;
    Prog.CurrentSectionForm = s.Form;
    Prog.CurrentSectionName = s.Name;
    Prog.CurrentSectionID = s.RevenueID;
    Prog.CurrentRefNumSuffix = s.RefNumSuffix;
    Prog.CurrentRequestTable = s.RequestTable;
    Prog.CurrentResultTable = s.ResultTable;
    Prog.CurrentHistoryTable = s.HistoryTable;
}

} // namespace common

namespace StoredProcs {

// The list must be refilled first, because MakeSectionCurrent copies from it. The numeric group is
// turned back into text, since GetUserSectionIndex compares it with Gtype as text.
void SelectSection(const QString &revenueId)
{
    ModFunc::LoadUserSections(false);
    int g = ModFunc::GetRevenuetype(revenueId, true);
    if (g == 0) g = ModFunc::GetSupplyMedsRevType(revenueId);
    Prog.CurrentSectionIndex = ModFunc::GetUserSectionIndex(QString::number(g), false);
    // A section past the list's 20 entries is not switched to: the current
    // section stays (MakeSectionCurrent ignores positions beyond the list).
    if (g != 0) common::MakeSectionCurrent(Prog.CurrentSectionIndex);
}

} // namespace StoredProcs

namespace common {

void ShowSectionButtons(platform::CtlArray<platform::OptionButton> &buttons, int first, int last)
{
    ShowSectionButtons(buttons, first, last, SectionButtonStyle{});
}

void ShowSectionButtons(platform::CtlArray<platform::OptionButton> &buttons, int first, int last,
                        const SectionButtonStyle &style)
{
    ModFunc::LoadUserSections(true);
    for (int i = first; i <= last; ++i) {
        const QString code = Prog.SectionRevenueIDs(i);
        // Sections fill the list without gaps, so the first empty code is its end; later buttons
        // are not touched.
        if (code.isEmpty()) break;
        platform::OptionButton *button = buttons(i);
        button->SetCaption(code);
        button->SetToolTipText(style.tipIsForm ? Prog.SectionAt(i).Form : Prog.SectionNames(i));
        button->Tag = code;
        button->SetVisible(true);
    }
    if (!style.selectCurrent) return;
    const int index = ModFunc::GetUserSectionIndex(Prog.CurrentGtype, true);
    // The range test comes first so that no button outside the window's own is asked for: with
    // buttons 1 to 7, position 9 selects nothing.
    if (index >= first && index <= last && buttons(index)->Visible()) buttons(index)->SetValue(true);
}

} // namespace common
