/*
 * Builds the date-range window from its layout, fills in the current month and, on Ok, hands the
 * window to RunReport with the layout's catalogue. Design reads the virtual Layout(), so a derived
 * launcher changes positions, checks and catalogue without touching this code. The date boxes
 * check themselves when left, while DatesAreValid tests both in one call.
 */
#include "reports/launcher_window.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/state.h"
#include "platform/vb/vb.h"
#include "reports/dispatch_sequence.h"

#include <QApplication>

namespace reports {

using common::Prog;

QString FirstOfMonthText(const QDate &today)
{
    // In a Qt date pattern the month is capital MM (mm would be minutes). Two-digit month and day
    // with a four-digit year fill the boxes' ##/##/#### mask exactly.
    return QDate(today.year(), today.month(), 1).toString(QStringLiteral("MM/dd/yyyy"));
}

QString LastOfMonthText(const QDate &today)
{
    const QDate first(today.year(), today.month(), 1);
    // A month forward and a day back finds the month's length without a table: for February 2024,
    // 03/01/2024 less a day gives 02/29/2024. December goes through January of the next year and
    // comes back to 12/31.
    return first.addMonths(1).addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
}

QVariant ReportLauncher::Input(Tok tok)
{
    (void)tok;
    return QString();
}

void ReportLauncher::Design()
{
    const LauncherLayout &l = Layout();
    SetCaption(QString::fromLatin1(l.caption));
    SetBorderStyle(l.sizable ? 2 : 1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, l.innerWidth, l.innerHeight);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Date Range Filter"), 465,
                            common::TitleStyle(10, true, 0xFFFFFF));

    Picture1->SetBorderStyle(0);
    Picture1->Move(l.panelLeft, l.panelTop, 5325, 1185);
    const struct {
        int index;
        platform::MaskedEdit *box;
        double top;
        const char *caption;
    } dates[] = {{0, mskRange1, 120, "Beginning Date:"}, {1, mskRange2, 600, "Ending Date:"}};
    for (const auto &d : dates) {
        platform::Label *label = Label1(d.index);
        // The container is set before the move because the coordinates count from the panel's
        // corner, not the window's.
        label->SetContainer(Picture1);
        label->Move(120, d.top + 30, 3300, 285);
        label->SetCaption(QString::fromLatin1(d.caption));
        label->SetFontBold(true);
        d.box->SetContainer(Picture1);
        d.box->Move(3720, d.top, 1215, 315);
        d.box->SetMask(QStringLiteral("##/##/####"));
        // The row's index, 0 or 1, is also its tab position, so the dates come before Ok (20) and
        // Cancel (21).
        d.box->SetTabIndex(d.index);
        // Enter moves on, as Tab does.
        d.box->KeyPress = [](int &KeyAscii) {
            if (KeyAscii != platform::vbKeyReturn) return;
            // Clearing the key swallows the Return, so the box does not handle it as well as
            // moving on.
            KeyAscii = 0;
            platform::SendKeys(QStringLiteral("{TAB}"));
        };
    }
    mskRange1->Validate = [this](bool &Cancel) { checkDateBox(*mskRange1, Cancel); };
    // Without this flag no check is attached here, and a wrong ending date goes unnoticed when the
    // box is left.
    if (l.endingDateChecked) mskRange2->Validate = [this](bool &Cancel) { checkDateBox(*mskRange2, Cancel); };

    cmdOk->Move(l.okLeft, l.okTop, 1395, 585);
    cmdOk->SetCaption(QStringLiteral("&Ok"));
    cmdOk->SetTabIndex(20);
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdCancel->Move(l.cancelLeft, l.cancelTop, 1395, 585);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdCancel->SetCancel(true);
    cmdCancel->SetTabIndex(21);
    cmdCancel->Click = [this] { cmdCancel_Click(); };
}

void ReportLauncher::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
    // The day is read once so that both boxes get the same month even if midnight passes between
    // them.
    const QDate today = platform::vb::Date().date();
    mskRange1->SetText(FirstOfMonthText(today));
    mskRange2->SetText(LastOfMonthText(today));
}

void ReportLauncher::Form_Unload(int &Cancel)
{
    (void)Cancel;
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Exit Verification of Result; "));
    searchSwitch_ = false;
}

void ReportLauncher::checkDateBox(platform::MaskedEdit &box, bool &Cancel)
{
    // Leaving for Cancel closes the window without a word about the date.
    if (QApplication::focusWidget() == cmdCancel.get()) return;
    if (platform::vb::IsDate(box.Text())) return;
    platform::MsgBox(QStringLiteral("Invalid date ") + box.Text() + QStringLiteral("."), platform::vbCritical,
                     common::ProgramTitle);
    Cancel = true;
}

// Stops at the first wrong box, so with both wrong only the beginning date is told. Unlike
// checkDateBox it must move the focus itself, since the box in question may not have it.
bool ReportLauncher::DatesAreValid()
{
    for (platform::MaskedEdit *box : {mskRange1.get(), mskRange2.get()}) {
        if (platform::vb::IsDate(box->Text())) continue;
        platform::MsgBox(QStringLiteral("Invalid date ") + box->Text() + QStringLiteral("."),
                         platform::vbCritical, common::ProgramTitle);
        box->SetFocus();
        return false;
    }
    return true;
}

void ReportLauncher::cmdOk_Click()
{
    // Nothing is unloaded here; a report procedure that needs the launcher closed does that
    // itself.
    RunReport(*this, Layout().catalogue());
}

} // namespace reports
