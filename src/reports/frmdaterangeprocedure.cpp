/*
 * Adds a drop-down of procedure groups to the common launcher and passes the chosen group on as
 * text through Input.
 */
#include "reports/frmdaterangeprocedure.h"

namespace reports {

namespace {

const LauncherLayout procedureLayout = {
    "Procedure Report", 6930, 3135, false, false, 420, 600, 2850, 2370, 4350, 2370, &ProcedureCatalogue,
};

// These captions are also the values Input returns, so rewording one changes what the report
// receives, not just the display.
const char *const procedureGroups[] = {"All Procedures",
                                       "Daily Treatment",
                                       "Treatment Planning",
                                       "CT Simulation",
                                       "2D Immobilization Devices",
                                       "3D Immobilization Devices",
                                       "IMRT Immobilization Devices"};

} // namespace

const LauncherLayout &frmDateRangeProcedure::Layout() const
{
    return procedureLayout;
}

void frmDateRangeProcedure::Design()
{
    ReportLauncher::Design();
    cmbSearch->Move(420, 1830, 5310, 360);
    cmbSearch->SetStyle(2); // a list to choose from
    cmbSearch->SetTabIndex(2);
}

void frmDateRangeProcedure::Form_Load()
{
    ReportLauncher::Form_Load();
    // Emptied first, so that a repeated load does not list the groups twice.
    cmbSearch->Clear();
    for (const char *group : procedureGroups)
        cmbSearch->AddItem(QString::fromLatin1(group));
    // Preselects "All Procedures", so a group is chosen even if the user never opens the list.
    cmbSearch->SetListIndex(0);
}

QVariant frmDateRangeProcedure::Input(Tok tok)
{
    if (tok == Tok::ProcedureGroup) return cmbSearch->Text();
    return ReportLauncher::Input(tok);
}

} // namespace reports
