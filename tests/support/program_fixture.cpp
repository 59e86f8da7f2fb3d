/*
 * Builds the program and data a test runs against, and takes both down again. The constructor
 * first empties program-wide state, then opens an embedded server on the fixture's temporary
 * folder and hands the program a session on that connection, so the code under test and the row
 * builders work on the same data. The employee code is held twice, in the session and in
 * common::Prog, and is written to both together. Teardown has two steps: windows go in TearDown,
 * while a derived test's members still live, and the destructor resets the rest before the
 * connection and folder are destroyed.
 */
#include "support/program_fixture.h"

#include "app/frmmain.h"
#include "app/frmregfingerprint.h"
#include "app/timer_logic.h"
#include "assessment/walkin_rules.h"
#include "common/checks.h"
#include "common/clsfunction.h"
#include "common/masters.h"
#include "common/reports.h"
#include "common/rights.h"
#include "common/section_setup.h"
#include "common/stockcard.h"
#include "components/agent.h"
#include "components/currentuser.h"
#include "components/program.h"
#include "components/registry.h"
#include "editor/dictation.h"
#include "editor/table_insert.h"
#include "lookups/frmpatientlist.h"
#include "lookups/frmradiologist.h"
#include "platform/devices/fingerprint.h"
#include "platform/forms/forms.h"
#include "platform/report/report.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "reports/frmreport.h"
#include "reports/viewer_hooks.h"
#include "requests/films.h"
#include "results/result_services.h"
#include "server/dialect/dialect.h"
#include "server/procs/password_hash.h"
#include "setup/services.h"
#include "templates/result_entry_link.h"
#include "worklist/result_entry_link.h"

void ResetProgram()
{
    // Windows go first, so that the session, state and hooks cleared below are still in place for
    // whatever their destruction runs.
    platform::DestroyAllForms();
    common::ReleaseCurrentReport();
    common::SetUserSession({});
    common::ResetProgramState();
    common::ResetRightsRegistry();

    components::ReleaseComponents();
    components::ClearFaults();
    components::ClearAgentFilesMissing();
    components::SetSpeechOutput({});
    KESTRA_User::clsCurrentUser::SetConnectionFactory({});

    // The hooks the program installs at start-up, and those tests install.
    frmRegFingerPrint::AuthorizeAdministrator = {};
    frmRadiologist::AuthorizeAdministrator = {};
    frmPatientList::ShowWalkInRegistration = {};
    assessment::AssessmentHandBack() = {};
    clsFunction::SetPreviousPatientPicker({});
    common::SetStockCardPoster({});
    common::SetDrugSearch({});
    common::SetSectionSetupLoadedHook({});
    app::SetIdleSource({});
    reports::frmReport::SetPrintAction({});
    reports::ResetViewerHooks();
    platform::SetReportWindowFactory({});
    platform::Report::SetPrinterFactory({});
    platform::fingerprint::SetDevicesFactory({});
    platform::SetDesktopOpener({});
    platform::SetClock({});
    // reporttext::UseDemoXRayReports points this at the source's runtime folder; emptying it keeps
    // that choice from reaching the next test.
    platform::SetProgramFolder({});
    platform::SetSettingsRoot({});
    worklist::ResultEntryOpener() = {};
    worklist::NursingRequestWindow() = {};
    requests::SetProgramFilmsDialog(nullptr);
    common::AfterResultReleased() = {};
    frmMain::SetProgramEnd({});
    results::ResetResultEntryHooks();
    editor::SetTableBuilder({});
    templates::AppendToResultEntry() = {};
    editor::SetRecognizerFactory({});
    // The server's dialect has a clock of its own, apart from platform::SetClock above. Emptying
    // only one would let a test's fixed time leak into the next test through the other.
    server::dialect::setClock({});
    setup::ResetServices();
}

// Shared by the constructor and openAnother, so a second connection on the same folder does not
// ask for demo rows either.
server::ServerOptions EmptyServer()
{
    server::ServerOptions options;
    options.loadDemoData = false;
    return options;
}

ProgramTest::ProgramTest(const QString &employeeCode)
{
    // Needed here as well as in the destructor: a test in the same process that does not use this
    // fixture may have left hooks or state behind.
    ResetProgram();
    db = std::make_shared<server::EmbeddedConnection>(dir.path(), EmptyServer());
    db->Open();
    session = std::make_shared<common::FixedUserSession>(db, employeeCode);
    // Must follow ResetProgram, which sets an empty session.
    common::SetUserSession(session);
    common::Prog.CurrentEmployeeCode = employeeCode;
}

ProgramTest::~ProgramTest()
{
    // The fixture's own members still exist here, so the connection and its folder outlive
    // everything the reset releases.
    ResetProgram();
}

// A derived class that overrides this must call it too, or its windows last until the destructor,
// when the members they may refer to are gone.
void ProgramTest::TearDown()
{
    platform::DestroyAllForms();
}

void ProgramTest::exec(const QString &sql)
{
    db->Execute(sql);
}

QString ProgramTest::scalar(const QString &sql)
{
    return db->Execute(sql).Text(0);
}

// The folder is removed with the fixture, so the caller should let the connection go before the
// test ends.
std::shared_ptr<server::EmbeddedConnection> ProgramTest::openAnother()
{
    auto other = std::make_shared<server::EmbeddedConnection>(dir.path(), EmptyServer());
    other->Open();
    return other;
}

void ProgramTest::logIn(const QString &code)
{
    // Changes the session object in place, so whoever already holds it sees the new employee.
    session->setEmployeeCode(code);
    common::Prog.CurrentEmployeeCode = code;
}

void ProgramTest::addEmployee(const QString &code, const QString &password, const QString &department)
{
    // The table holds a hash, not the password itself. Each employee gets the same fixed names, so
    // tests tell them apart by code.
    exec(QStringLiteral(
             "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment, "
             "Password, Status) VALUES (%1, 'Lim', 'Grace', %2, %3, 'A')")
             .arg(platform::SqlLiteral(code), platform::SqlLiteral(department),
                  platform::SqlLiteral(server::password::hash(password, server::password::Cost::Minimal))));
}

void ProgramTest::addPatient(const QString &hosp, const QString &last, const QString &first,
                             const QString &birth, const QString &mss)
{
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, "
                        "BirthDate, MSSClassification, Town, Province) VALUES (%1, %2, %3, 'M', %4, %5, "
                        "'quillmere', 'alder')")
             .arg(platform::SqlLiteral(hosp), platform::SqlLiteral(last), platform::SqlLiteral(first),
                  platform::SqlLiteral(birth), platform::SqlLiteral(mss)));
}

void ProgramTest::addRequest(const QString &request, const QString &slip, const QString &hosp,
                             const QString &last, const QString &code, const QString &exam,
                             const QString &when)
{
    // Section XR, visit 100001 and doctor D001 are fixed, so requests of different patients share
    // one visit number. The values are filled in by a single arg call, which does not search
    // inserted text again: an exam name containing "%2" stays as it is.
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, "
                        "Code, Description, TransDate, LastName, FirstName, RequestDoctorCode) VALUES (%1, "
                        "'XR', %2, %3, '100001', %4, %5, %6, %7, 'Ana', 'D001')")
             .arg(platform::SqlLiteral(request), platform::SqlLiteral(slip), platform::SqlLiteral(hosp),
                  platform::SqlLiteral(code), platform::SqlLiteral(exam), platform::SqlLiteral(when),
                  platform::SqlLiteral(last)));
}

void ProgramTest::addExam(const QString &revenueId, const QString &itemId, const QString &description,
                          double rate)
{
    const QString r = platform::SqlNumber(rate);
    // %1 fills both RevenueID and SectionID, and %4 fills RateA to RateI: a rate of 350 becomes
    // the price in all nine columns.
    exec(
        QStringLiteral("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, SectionID, "
                       "RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, Status) VALUES "
                       "(%1, %2, %3, %1, %4, %4, %4, %4, %4, %4, %4, %4, %4, 'A')")
            .arg(platform::SqlLiteral(revenueId), platform::SqlLiteral(itemId),
                 platform::SqlLiteral(description), r));
}
