/*
 * Offers the census kinds as option buttons and shows the chosen one. The buttons are made from
 * CensusKinds() in its order, and View passes only the index of the set button on, so the list's
 * order links the caption to the report.
 */
#include "reports/frmcensus.h"

#include "common/color_scheme.h"
#include "platform/forms/layout.h"
#include "reports/census_report.h"

using namespace platform;

namespace reports {

void frmCensus::Design()
{
    FixedDialog(*this, QStringLiteral("Inpatient Census"), 5400, 3450);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Inpatient Census"), 600);
    Place({{Frame1, nullptr, 240, 780, 4800, 1260}});
    const std::vector<CensusKind> &kinds = CensusKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int index = int(i);
        // Rows are 420 apart from 300, so the 1260-high frame has room for two: they end at 615
        // and 1035.
        Place({{optCensus(index), Frame1, 240, 300 + 420.0 * index, 4300, 315}});
        optCensus(index)->SetCaption(kinds[i].choice);
    }
    optCensus(0)->SetValue(true);
    ButtonRow(5040, 2280, {{cmdView.get(), "&View"}, {cmdClose.get(), "&Close"}});
    cmdView->SetDefault(true);
    cmdClose->SetCancel(true);
    cmdView->Click = [this] { ShowCensusReport(); };
    cmdClose->Click = [this] { Unload(); };
}

void frmCensus::Form_Load()
{
    // The band and the heading take the scheme; the window keeps its colour.
    common::ApplyColorScheme({nullptr, Shape2, Label6});
}

void frmCensus::ShowCensusReport()
{
    // Falls back to the first kind if no button is set.
    int chosen = 0;
    for (int i = 0; i < int(CensusKinds().size()); ++i)
        if (optCensus(i)->Value()) chosen = i;
    SetMousePointer(vbHourglass);
    // Qualified to reach the free function; the bare name would find this method, which takes no
    // argument.
    reports::ShowCensusReport(chosen);
    SetMousePointer(vbDefault);
}

} // namespace reports
