/*
 * Runs the daily report window: a date, or a period for one client code, goes in, and Ok produces
 * the report that Prog.CurrentReportCode selects. Design places the controls, Form_Load then fits
 * dates and layout to the client and the code, and cmdOk_Click dispatches to one procedure per
 * report. Some procedures first run a statement on the database and then open the report; others
 * only open it. Reports go through the shared ModFunc calls with values by position, or through
 * openDirect with fields set by name. The account summary takes a second step: Ok shows a panel,
 * and choosing an option there prints.
 */
#include "reports/frmdaily.h"

#include "common/messages.h"
#include "common/reports.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "reports/daily_rules.h"
#include "reports/launcher_window.h"
#include "reports/statements.h"

using namespace platform;
using common::Prog;
namespace daily = reports::daily;

namespace {

// The client code that turns the window into a period window: second date box visible, and the
// census run from start to end date.
const QString dailyFUSK = QStringLiteral("FUSK");

// Gives an empty name when there is no current user, so a report can still be given its encoder
// value.
QString dailyEmployeeName()
{
    const auto &user = components::Program.CurrentUser;
    return user ? user->employeename() : QString();
}

// A ReportError carries its text in message(); the cast yields null for other exceptions, which
// then go through the platform's general wording.
QString dailyErrorText(const std::exception &e)
{
    if (auto *r = dynamic_cast<const ReportError *>(&e)) return r->message();
    return platform::ErrorText(e);
}

// A report that could not be produced says which, and the window stays open
// for another try.
void tellDailyReportFailed(const QString &report, const std::exception &e)
{
    MsgBox(QStringLiteral("The ") + report + QStringLiteral(" could not be produced. ") + dailyErrorText(e),
           vbCritical, common::ProgramTitle);
}

} // namespace

// Lays the window out for a single date. The heights and tops that depend on the client are set
// again in Form_Load, so a change to one of them has to be made in both places.
void frmDaily::Design()
{
    SetBorderStyle(3);
    SetCaption(QStringLiteral("Daily Report"));
    Move(0, 0, 3900, 3015);
    SetStartUpPosition(2);

    Label6->Move(0, 0, 3900, 435);
    Label6->SetCaption(QStringLiteral("Date Range Filter"));
    Label6->SetAlignment(vbCenter);
    Label6->SetBackStyle(1);
    Label6->SetBackColor(0x808080);
    Label6->SetForeColor(0xFFFFFF);
    Label6->SetFontBold(true);

    picture1->Move(120, 600, 3600, 495);
    // The second label lands at 420, level with mskRange2, which is below most of the 495-high
    // panel until Form_Load makes it 855.
    for (int i : {0, 1}) {
        Label1(i)->SetContainer(picture1);
        Label1(i)->Move(60, 60 + i * 360, 2040, 285);
    }
    Label1(0)->SetCaption(QStringLiteral("Enter Date (mm/dd/yyyy)"));
    Label1(1)->SetCaption(QStringLiteral("End Date (mm/dd/yyyy)"));
    for (MaskedEdit *box : {mskRange1.get(), mskRange2.get()}) {
        box->SetContainer(picture1);
        box->SetMask(QStringLiteral("##/##/####"));
    }
    mskRange1->Move(2160, 60, 1320, 315);
    mskRange2->Move(2160, 420, 1320, 315);
    // Enter moves on through the date boxes to Ok.
    mskRange1->KeyPress = [this](int &KeyAscii) {
        // Other keys pass untouched. Setting Enter to 0 through the reference swallows it, as in
        // Visual Basic, so the box does not handle it as well.
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        // The end date box is hidden for other clients, so the focus must skip it there.
        if (Prog.ClientCode == dailyFUSK)
            mskRange2->SetFocus();
        else
            cmdOk->SetFocus();
    };
    mskRange2->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        cmdOk->SetFocus();
    };

    Picture3->Move(120, 1320, 3600, 315);
    chkSection->SetContainer(Picture3);
    chkSection->Move(60, 0, 3400, 285);
    chkSection->SetCaption(QStringLiteral("Group by Exam Section"));
    // Nothing shows this panel, so "By Station/Doctor" always reads clear.
    Picture2->Move(120, 1650, 3600, 315);
    Picture2->SetVisible(false);
    chkGroup->SetContainer(Picture2);
    chkGroup->Move(60, 0, 3400, 285);
    chkGroup->SetCaption(QStringLiteral("By Station/Doctor"));

    cmdOk->SetCaption(QStringLiteral("&Ok"));
    cmdOk->Move(840, 1980, 1215, 435);
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdCancel->Move(2160, 1980, 1215, 435);
    cmdCancel->SetCancel(true);
    cmdCancel->Click = [this] { Unload(); };

    // The account options float over the window once Ok asked for them.
    pctPatientType->Move(270, 2500, 3375, 1575);
    pctPatientType->SetVisible(false);
    Label30->SetContainer(pctPatientType);
    Label30->Move(0, 0, 3375, 315);
    Label30->SetCaption(QStringLiteral("Account Options"));
    Label30->SetBackStyle(1);
    Label30->SetBackColor(0x808080);
    Label30->SetForeColor(0xFFFFFF);
    Image2->SetContainer(pctPatientType);
    Image2->Move(3060, 0, 315, 315);
    Image2->Click = [this] { pctPatientType->SetVisible(false); };
    // The position in this array is the Index given to daily::AccountTypeOfOption, so captions and
    // that mapping must keep the same order.
    const char *accounts[] = {"HMO", "PDAF", "Corporate Accounts"};
    for (int i = 0; i < 3; ++i) {
        OptionButton *option = optPatientType(i);
        option->SetContainer(pctPatientType);
        option->Move(240, 420 + i * 360, 2900, 315);
        option->SetCaption(QString::fromLatin1(accounts[i]));
        option->SetFontName(QStringLiteral("Tahoma"));
        option->SetFontBold(true);
    }
    optPatientType.Click = [this](int Index) {
        // Only a button that is now set prints, so a Click that comes with clearing the options
        // starts no report.
        if (!optPatientType(Index)->Value()) return;
        PrintDailySummaryPerPatientType(daily::AccountTypeOfOption(Index));
    };
}

void frmDaily::Form_Load()
{
    // The month's first and last day follow this machine's clock, while the single date on the
    // next lines is the server's.
    const QDate today = QDate::currentDate();
    mskRange2->SetText(reports::LastOfMonthText(today));
    mskRange1->SetText(StoredProcs::GetServerDate().date().toString(QStringLiteral("MM/dd/yyyy")));
    // Design left the panel at 2500; at 690 it lies over the date panel, which starts at 600.
    pctPatientType->Move(270, 690);
    Picture3->SetVisible(daily::ShowsSectionGrouping(Prog.CurrentReportCode));
    // The second date row makes the panel 360 higher (495 to 855), and what lies below moves down
    // by 390: the section box from 1320 to 1710, the buttons from 1980 to 2370. The other branch
    // sets the single-date positions again.
    if (Prog.ClientCode == dailyFUSK) {
        Label1(0)->SetCaption(QStringLiteral("Start Date (mm/dd/yyyy)"));
        mskRange1->SetText(reports::FirstOfMonthText(today));
        picture1->SetHeight(855);
        mskRange2->SetVisible(true);
        SetHeight(3300);
        Picture3->SetTop(1710);
        Picture2->SetTop(2040);
        cmdOk->SetTop(2370);
        cmdCancel->SetTop(2370);
    } else {
        SetHeight(3015);
        Label1(1)->SetVisible(false);
        // The panel's height cuts the end-date box off: hidden, not a sliver
        // of it under the start date.
        picture1->SetHeight(495);
        mskRange2->SetVisible(false);
        Picture3->SetTop(1320);
        Picture2->SetTop(1650);
        cmdOk->SetTop(1980);
        cmdCancel->SetTop(1980);
    }
}

// Each return to the window (a viewer closed over it) clears the account
// options, so that the same account can be chosen again.
void frmDaily::Form_Activate()
{
    for (int i = 0; i < 3; ++i)
        optPatientType(i)->SetValue(false);
}

// Only builds the path; whether the file exists is for the caller to test.
QString frmDaily::reportPath(const QString &fileName) const
{
    return ProgramFolder() + QStringLiteral("\\Reports\\") + fileName;
}

// Reads the first box afresh on each call. The end of a period is formatted separately, in
// runCensus.
QString frmDaily::dateFormatted()
{
    return daily::DateFormatted(mskRange1->Text());
}

QString frmDaily::dateTyped()
{
    return mskRange1->Text();
}

// Ok leaves the window open whatever the report. The switch has no default, so a value without a
// case does nothing.
void frmDaily::cmdOk_Click()
{
    const QString code = Prog.CurrentReportCode;
    switch (daily::ReportOfCode(code)) {
    case daily::DailyReport::FilmConsumption:
        PrintFilmConsumption();
        break;
    case daily::DailyReport::FilmWastage:
        PrintFilmWastage();
        break;
    case daily::DailyReport::Dips:
        PrintDipsReport();
        break;
    case daily::DailyReport::TwentyFourHours:
        print24Hours();
        break;
    case daily::DailyReport::AccountOptions:
        // Nothing is printed yet: the report follows from the Click of an account option. The
        // panel is raised because it covers controls that could otherwise be drawn over it.
        pctPatientType->SetVisible(true);
        pctPatientType->raise();
        break;
    case daily::DailyReport::ProfFees:
        PrintDailyProfFees();
        break;
    case daily::DailyReport::DischargePFMonitor:
        PrintDischargePFMonitor();
        break;
    case daily::DailyReport::DischargeList:
        PrintDailyDischargeList();
        break;
    case daily::DailyReport::DischargeNoticeList:
        PrintDischargeNoticeList();
        break;
    case daily::DailyReport::Census:
        // The code settles only the patient type; the client code decides between a single day and
        // a period.
        if (Prog.ClientCode == dailyFUSK)
            PrintMonthlyCensus(daily::CensusPatientType(code));
        else
            PrintDailyCensus(daily::CensusPatientType(code));
        break;
    }
}

// The one date goes twice, as the period's start and end; the shared opener
// takes a customised copy of the file when there is one.
void frmDaily::print24Hours()
{
    // Read once, so that both ends of the period are the same text.
    const QString date = dateFormatted();
    ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"), reportPath(QStringLiteral("RadioFilm.rpt")),
                               QStringLiteral("24 Hours Report"), false,
                               {Prog.HospitalName, Prog.HospitalAddress, dailyEmployeeName(), date, date});
}

// Reached from the account panel, not straight from Ok. The values go by position, and the title
// serves both as a report value and as the viewer's caption.
void frmDaily::PrintDailySummaryPerPatientType(const QString &accountType)
{
    const QString path = reportPath(QStringLiteral("DailySummaryPerPatientType.rpt"));
    if (!common::ReportFileThere(path)) return;
    const QString title = QStringLiteral("DAILY SUMMARY OF PATIENTS");
    ModFunc::LoadReport(path, QStringLiteral("RADIOLOGY"),
                        {Prog.HospitalName, Prog.HospitalAddress, title, dateFormatted(), accountType,
                         Prog.CurrentRevenueID});
    ModFunc::ShowReport(false, title, false, 1, QString(), QString(), QString(), QString(), QString());
}

// Opens the report, sets the log-on of its tables, fills the parameter fields by name and shows it
// modally. With no session the engine gets a null database, so Db() is not called. Exceptions are
// left to the callers, which both catch and tell them.
void frmDaily::openDirect(const QString &fileName, const QString &caption,
                          const std::vector<std::pair<QString, QString>> &fields)
{
    // Opened as it stands in the standard folder, untested, as the engine
    // finds it; the viewer has the report while it is on screen.
    std::unique_ptr<Report> report = ReportEngine(common::HasSession() ? &common::Db() : nullptr)
                                         .OpenReport(NativePath(reportPath(fileName)), 1);
    // Tables and parameter fields are numbered from 1, so the count itself is the last valid
    // index.
    for (int i = 1; i <= report->TableCount(); ++i)
        ModFunc::SetReportTableLogOn(report->Tables(i), QStringLiteral("RADIOLOGY"));
    for (int i = 1; i <= report->ParameterFieldCount(); ++i) {
        ParameterField &field = report->ParameterFields(i);
        // Only the report's name is put in upper case, so callers must write theirs that way:
        // "UserId" in the report matches "USERID", but a wanted "UserId" would match nothing. A
        // field that no pair names is left as it was.
        const QString name = field.Name().toUpper();
        for (const auto &[wanted, value] : fields)
            if (name == wanted) field.SetCurrentValue(value);
    }
    // Declared after the report so that it is destroyed first; the report must outlive the viewer
    // that shows it.
    std::unique_ptr<ReportWindow> viewer = NewReportWindow();
    viewer->Open(*report, {caption, QString(), false});
    viewer->SetViewerOption(253, false);
    viewer->ShowModal();
}

void frmDaily::PrintFilmConsumption()
{
    const QString date = dateFormatted();
    try {
        // The statement runs before the report opens, with the same employee code that the report
        // gets as USERID. If it throws, no report opens and the message below is shown.
        common::Run(reports::sql::FilmsUsedOfDay(date, common::UserEmployeeCode()));
        openDirect(QStringLiteral("RadioDaily.rpt"),
                   QStringLiteral("DAILY CENSUS REPORT ( ") + dateTyped() + ")",
                   {{QStringLiteral("STRCENSUS"), QStringLiteral("XRAY-FILM CONSUMPTION REPORTS")},
                    {QStringLiteral("STRASOF"), daily::AsOfDate(mskRange1->Text())},
                    {QStringLiteral("HOSPITAL"), Prog.HospitalName},
                    {QStringLiteral("ADDRESS"), Prog.HospitalAddress},
                    {QStringLiteral("USERID"), common::UserEmployeeCode()},
                    {QStringLiteral("ENCODER"), dailyEmployeeName()}});
    } catch (const std::exception &e) {
        tellDailyReportFailed(QStringLiteral("X-ray film consumption report"), e);
    }
}

// Uses the same report file as the film consumption, but through the shared loader, so the values
// go by position. Their order is that of the names listed there: title, as-of date, hospital,
// address, user code, encoder.
void frmDaily::PrintFilmWastage()
{
    try {
        common::Run(reports::sql::FilmsWasted(dateFormatted(), common::UserEmployeeCode()));
        const QString path = reportPath(QStringLiteral("RadioDaily.rpt"));
        // A missing file ends the procedure here, after the statement has already run.
        if (!common::ReportFileThere(path)) return;
        ModFunc::LoadReport(path, QStringLiteral("RADIOLOGY"),
                            {QStringLiteral("XRAY-FILM WASTAGE REPORT"), daily::AsOfDate(mskRange1->Text()),
                             Prog.HospitalName, Prog.HospitalAddress, common::UserEmployeeCode(),
                             dailyEmployeeName()});
        ModFunc::ShowReport(false, QStringLiteral("Daily Report"), false, 1, QString(), QString(), QString(),
                            QString(), QString());
    } catch (const std::exception &e) {
        tellDailyReportFailed(QStringLiteral("X-ray film wastage report"), e);
    }
}

// Runs no statement of its own. The one date is sent as both start and end, so the period is a
// single day, and it goes as typed, not through DateFormatted.
void frmDaily::PrintDipsReport()
{
    try {
        openDirect(QStringLiteral("RadioDailyDIPSReport.rpt"), QStringLiteral("DIPS REPORT"),
                   {{QStringLiteral("@STARTDATE"), dateTyped()},
                    {QStringLiteral("@ENDDATE"), dateTyped()},
                    {QStringLiteral("@REVENUEID"), Prog.CurrentRevenueID},
                    {QStringLiteral("HOSPITALNAME"), Prog.HospitalName},
                    {QStringLiteral("HOSPITALADDRESS"), Prog.HospitalAddress},
                    {QStringLiteral("PREPAREDBY"), dailyEmployeeName()}});
    } catch (const std::exception &e) {
        tellDailyReportFailed(QStringLiteral("DIPS report"), e);
    }
}

void frmDaily::PrintDailyCensus(const QString &patientType)
{
    runCensus(patientType, false);
}

void frmDaily::PrintMonthlyCensus(const QString &patientType)
{
    runCensus(patientType, true);
}

// Serves both census forms: runs the statement for the day or the period, picks the file by period
// and station grouping, and then shows it. The period flag must select statement, file and
// parameter list alike, since each differs between the two.
void frmDaily::runCensus(const QString &patientType, bool period)
{
    try {
        SetMousePointer(vbHourglass);
        const QString user = common::UserEmployeeCode();
        const QString from = dateFormatted();
        if (period)
            common::Run(reports::sql::PeriodCensus(patientType, Prog.CurrentGtype, from,
                                                   daily::DateFormatted(mskRange2->Text()), user));
        else
            common::Run(reports::sql::DailyCensus(patientType, Prog.CurrentGtype, from, user));
        const bool byStation = chkGroup->Value() == vbChecked;
        const QString file = period ? (byStation ? QStringLiteral("MonthlyCensusReport.rpt")
                                                 : QStringLiteral("MonthlyCensusUngroup.rpt"))
                                    : (byStation ? QStringLiteral("DailyReport.rpt")
                                                 : QStringLiteral("DailyReportUngroup.rpt"));
        // Put back before the file test, which can return early, and before the viewer opens. The
        // handler resets it too, as the statement may throw before this line.
        SetMousePointer(vbDefault);
        const QString path = reportPath(file);
        if (!common::ReportFileThere(path)) return;
        const QString grouping = daily::SectionGroupingValue(chkSection->Value() == vbChecked);
        // The end date goes in third place, for a period only, so the daily report gets seven
        // values and the period report eight. The dates here are as typed, while the statement got
        // the formatted ones.
        QVariantList params{Prog.CurrentGtype, dateTyped()};
        if (period) params << mskRange2->Text();
        params << user << patientType << Prog.HospitalName << Prog.HospitalAddress << grouping;
        ModFunc::LoadReport(path, QStringLiteral("RADIOLOGY"), params);
        ModFunc::ShowReport(true, QStringLiteral("Audit Report"), false, 1, QString(), QString(), QString(),
                            QString(), QString());
    } catch (const std::exception &e) {
        SetMousePointer(vbDefault);
        MsgBox(dailyErrorText(e), vbCritical, common::ProgramTitle);
    }
}

// No is the default button, so pressing Enter straight away gives "0"; anything but Yes does too.
QString frmDaily::includeRequestsAnswer()
{
    const int answer = MsgBox(QStringLiteral("Do you want to include patients exam requests?"),
                              vbYesNo + vbExclamation + vbDefaultButton2, common::ProgramTitle);
    return answer == vbYes ? QStringLiteral("1") : QStringLiteral("0");
}

// The question comes before the file test, so it is asked even when the file turns out to be
// missing. The answer goes last among the values.
void frmDaily::PrintDailyProfFees()
{
    const QString include = includeRequestsAnswer();
    const QString path = reportPath(QStringLiteral("DailyCensusProfFee.rpt"));
    if (!common::ReportFileThere(path)) return;
    ModFunc::OpenAndShowReport(
        QStringLiteral("RADIOLOGY"), path, QStringLiteral("Daily Summary of Professional Fees"), false,
        {Prog.HospitalName, Prog.HospitalAddress, common::UserEmployeeCode(), dateFormatted(), include});
}

// Follows the same steps and sends the same values as PrintDailyProfFees; only the file differs,
// and the viewer caption is the same.
void frmDaily::PrintDischargePFMonitor()
{
    const QString include = includeRequestsAnswer();
    const QString path = reportPath(QStringLiteral("DailyDischargePFMonitor.rpt"));
    if (!common::ReportFileThere(path)) return;
    ModFunc::OpenAndShowReport(
        QStringLiteral("RADIOLOGY"), path, QStringLiteral("Daily Summary of Professional Fees"), false,
        {Prog.HospitalName, Prog.HospitalAddress, common::UserEmployeeCode(), dateFormatted(), include});
}

// The statement has to succeed before the report is opened, so a failure is told and ends the
// procedure at once. The report is opened with PATIENT_DATA where the film and census reports use
// RADIOLOGY.
void frmDaily::PrintDailyDischargeList()
{
    try {
        common::Run(reports::sql::DailyDischarges(dateFormatted()));
    } catch (const std::exception &e) {
        tellDailyReportFailed(QStringLiteral("daily discharge list"), e);
        return;
    }
    const QString path = reportPath(QStringLiteral("DailyDischargeList.rpt"));
    if (!common::ReportFileThere(path)) return;
    ModFunc::OpenAndShowReport(QStringLiteral("PATIENT_DATA"), path, QStringLiteral("Daily Discharge List"),
                               false, {dateFormatted(), dailyEmployeeName()});
}

// Runs no statement first; the report gets the date as its one value and is opened with BILLING.
void frmDaily::PrintDischargeNoticeList()
{
    const QString path = reportPath(QStringLiteral("DischargeNoticeMonitoring.rpt"));
    if (!common::ReportFileThere(path)) return;
    ModFunc::OpenAndShowReport(QStringLiteral("BILLING"), path, QStringLiteral("List of Discharge Notices"),
                               false, {dateFormatted()});
}
