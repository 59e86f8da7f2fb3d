/*
 * Runs the server's census statement for the chosen arrangement and then opens the matching
 * report. The option number indexes the CensusKinds table, whose row supplies the statement
 * builder, report file, database and caption. The statement has to finish before the report opens,
 * so a failure in it ends the call.
 */
#include "reports/census_report.h"

#include "common/messages.h"
#include "common/reports.h"
#include "common/server_time.h"
#include "common/session.h"
#include "platform/forms/forms.h"
#include "platform/services/services.h"
#include "reports/statements.h"

namespace reports {

const std::vector<CensusKind> &CensusKinds()
{
    // Row order is the option number, so a row put in front would shift what 0 and 1 mean.
    static const std::vector<CensusKind> kinds = {
        {QStringLiteral("All patients arranged alphabetically"), &sql::CensusAllPatients,
         QStringLiteral("GrandCensus_ZUP.RPT"), QStringLiteral("Patient_Data"),
         QStringLiteral("InPatient Census"), false},
        {QStringLiteral("All patients grouped by station"), &sql::CensusByStation,
         QStringLiteral("CensusStation.RPT"), QStringLiteral("patient_data"), QStringLiteral("Census Report"),
         true},
    };
    return kinds;
}

namespace {
QString censusDay()
{
    // In this Qt pattern MM is the month; lower-case mm would give minutes.
    return StoredProcs::GetServerDate().toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

void ShowCensusReport(int option)
{
    const std::vector<CensusKind> &kinds = CensusKinds();
    // An option outside the table, such as -1 or 2, ends quietly before the size_t cast below
    // could turn it into a wrong index.
    if (option < 0 || option >= int(kinds.size())) return;
    const CensusKind &kind = kinds[size_t(option)];
    try {
        common::Run(kind.statement(censusDay()));
    } catch (const std::exception &e) {
        // Without its census the report would show another day's, or none.
        platform::MsgBox(QStringLiteral("The census for the ") + kind.caption +
                             QStringLiteral(" could not be prepared. ") + platform::ErrorText(e) +
                             QStringLiteral(" Please contact IT Department."),
                         platform::vbCritical, common::ProgramTitle);
        return;
    }
    if (kind.letEventsRun) platform::DoEvents();
    ModFunc::OpenAndShowReport(kind.database,
                               platform::ProgramFolder() + QStringLiteral("\\Reports\\") + kind.file,
                               kind.caption, false, {censusDay()});
    if (kind.letEventsRun) platform::DoEvents();
}

} // namespace reports
