/*
 * Builds the options window shared by both film-loan reports, sized and filled from the kind its
 * subclass returns. Design gives each arrangement an option button with the same index; View finds
 * the set button, turns its index into a sort code and has the kind's report printed.
 */
#include "reports/frmborrowreport.h"

#include "common/color_scheme.h"
#include "platform/forms/layout.h"

using namespace platform;

namespace reports {

void frmFilmLoanReport::Design()
{
    const FilmLoanReportKind &kind = Kind();
    const int orders = int(kind.orders.size());
    // Each arrangement adds a 330 row: seven make the frame 2730 high and the window 4430, ten
    // make them 3720 and 5420.
    const double frameHeight = 420 + 330.0 * orders;
    FixedDialog(*this, kind.title, 4800, 1700 + frameHeight);
    common::DesignTitleBand(*this, *Shape2, *Label6, kind.heading, 600);
    Place({{Frame1, nullptr, 240, 780, 4200, frameHeight, "Arrange report according to:"}});
    for (int i = 0; i < orders; ++i) {
        Place({{optSort(i), Frame1, 300, 330 + 330.0 * i, 3600, 285}});
        optSort(i)->SetCaption(kind.orders.at(i));
    }
    // One arrangement is set from the start, so View has a choice to read.
    optSort(0)->SetValue(true);
    ButtonRow(4440, 900 + frameHeight, {{cmdView.get(), "&View"}, {cmdClose.get(), "&Close"}});
    cmdView->SetDefault(true);
    cmdClose->SetCancel(true);
    cmdView->Click = [this] { cmdView_Click(); };
    cmdClose->Click = [this] { Unload(); };
}

void frmFilmLoanReport::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
}

void frmFilmLoanReport::cmdView_Click()
{
    int chosen = 0;
    for (int i = 0; i < int(Kind().orders.size()); ++i)
        if (optSort(i)->Value()) chosen = i;
    SetMousePointer(vbArrowHourglass);
    PrintFilmLoans(FilmLoanSortCode(chosen));
    SetMousePointer(vbDefault);
}

void frmFilmLoanReport::PrintFilmLoans(const QString &sortCode)
{
    // The namespace must be named: inside the class, plain PrintFilmLoans finds this member and
    // hides the free function with two arguments.
    reports::PrintFilmLoans(Kind(), sortCode);
}

} // namespace reports
