/*
 * Builds a search window and fills its list from one query. Design lays out the controls and sends
 * both the button and the Enter key to cmdSearch_Click; Form_Load sets the dates and runs the
 * first search. Each search rebuilds the list's columns and rows, with the ERColumns table giving
 * the headers, widths and result fields.
 */
#include "unitrequests/frmadmitteder.h"

#include "platform/vb/wall_clock.h"
#include "unitrequests/slip_rules.h"

#include "common/color_scheme.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace {

struct ERColumn {
    const char *header;
    double width;
    const char *field;
};
// A row's position here is its column number in the list, and cmdSearch_Click finds the amount by
// its position, 5, so a column inserted before it means changing that number too. The widths add
// up to 17,100 against a list width of 14,790, hence the sideways scrolling.
const ERColumn ERColumns[] = {
    {"Patient", 3000, "PatientName"},
    {"ID #", 900, "Admission #"},
    {"ER Number", 1500, "ERNum"},
    {"Description", 3000, "Itemdesc"},
    {"Req. Date", 2100, "DateRequest"},
    {"Amount", 900, "Amount"},
    {"Req. Doctor", 2000, "DRName"},
    {"Admission Date", 2100, "AdmDate"},
    {"Room", 750, "RoomID"},
    {"Stat", 850, "Stat"},
};

// A value as the list shows it: Null empty, dates in the workstation's
// date-and-time text.
QString listText(const QVariant &value)
{
    if (value.isNull() || !value.isValid()) return {};
    return vb::CStr(value);
}

// A picker's day as the workstation writes a date.
QString dayText(DatePicker &picker)
{
    // Taking the date alone drops any time the picker holds, so the search gets whole days.
    return vb::CStr(platform::WallClock(picker.DateTime().date()));
}

} // namespace

void frmAdmittedER::Design()
{
    // The list scrolls sideways: the window shows whole, frame and all, on a
    // screen of 1,024 by 768.
    FixedDialog(*this, QStringLiteral("Form1"), 15150, 7600);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Professional Fees"), 600,
                            common::TitleStyle(12, true, 0xFFFFFF));
    Place({{Image1, nullptr, 60, 60, 480, 480},
           {lblCriteria, nullptr, 120, 720, 5000, 255, "Search Criteria Format: Lastname, Firstname M."},
           {txtCriteria, nullptr, 120, 1000, 4200, 315},
           {lblStart, nullptr, 4500, 1030, 1000, 255, "Start Date : "},
           {dtStart, nullptr, 5500, 1000, 1700, 315},
           {lblEnd, nullptr, 7400, 1030, 1000, 255, "End Date : "},
           {dtEnd, nullptr, 8400, 1000, 1700, 315},
           {cmdSearch, nullptr, 10300, 960, 1400, 400, "SEARCH"},
           {Frame1, nullptr, 120, 1500, 14910, 5900},
           {lvwRequest, Frame1, 60, 120, 14790, 5700}});
    lvwRequest->SetFullRowSelect(true);

    cmdSearch->Click = [this] { cmdSearch_Click(); };
    // One handler serves the name box and both pickers; other keys pass through unchanged.
    auto enterSearches = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyReturn) cmdSearch_Click();
    };
    txtCriteria->KeyDown = enterSearches;
    dtStart->KeyDown = enterSearches;
    dtEnd->KeyDown = enterSearches;
}

void frmAdmittedER::Form_Load()
{
    // The labels outside the title band are coloured here, and keep their design colours when no
    // scheme is returned.
    if (const auto scheme = common::ApplyColorScheme({this, Shape2, Label6})) {
        for (Label *label : {lblCriteria.get(), lblStart.get(), lblEnd.get()}) {
            label->SetBackColor(scheme->back);
            label->SetForeColor(scheme->other);
        }
    }
    // Today by the server's clock, without a time.
    dtStart->SetValue(platform::WallClock(StoredProcs::GetServerDate().date()));
    dtEnd->SetValue(platform::WallClock(StoredProcs::GetServerDate().date()));
    // Must follow the two dates, because the search reads them from the pickers.
    cmdSearch_Click();
}

void frmAdmittedER::cmdSearch_Click()
{
    SetMousePointer(vbHourglass);
    Recordset rs = common::Open(unitrequests::AdmittedERStatement(txtCriteria->Text(), dayText(*dtStart),
                                                                  dayText(*dtEnd), Prog.SetupUnifiedSections,
                                                                  Prog.CurrentRevenueID));
    // The old columns go first, since each search adds the full set again.
    lvwRequest->ClearColumns();
    for (const ERColumn &c : ERColumns)
        lvwRequest->AddColumn(QString::fromLatin1(c.header), c.width);
    lvwRequest->Clear();
    // A recordset that is not open or has no rows leaves the list with its headers alone.
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        // The first column is the item itself; the index returned here ties the remaining columns,
        // from 1 up, to the same row.
        const int item = lvwRequest->AddItem(listText(rs.Value(QStringLiteral("PatientName"))));
        for (int sub = 1; sub < static_cast<int>(std::size(ERColumns)); ++sub) {
            const QVariant value = rs.Value(QString::fromLatin1(ERColumns[sub].field));
            // An amount of 12.5 shows as "12.50", while a Null amount takes the listText path and
            // stays empty instead of showing as zero.
            const bool amount = sub == 5;
            lvwRequest->SetSubItem(item, sub,
                                   amount && !value.isNull() ? vb::Format(value, QStringLiteral("0.00"))
                                                             : listText(value));
        }
    }
    rs.Close();
    SetMousePointer(vbDefault);
}
