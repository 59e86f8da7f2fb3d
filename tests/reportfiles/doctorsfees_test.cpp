// The doctors' fee and contribution reports printed on the demo department
// as the clerk asks for them: the launcher, the daily window or the doctor
// fee launcher is shown with the command's code, its Ok pressed, and the
// department's own file opens through the program's report routines under
// the caller's database; the report is read back from its PDF: its title, a
// doctor and patient the department holds and the totals the tables give.
#include "support/demo_suite.h"
#include "support/report_text.h"

#include "app/hooks.h"
#include "common/state.h"
#include "lookups/frmsearch.h"
#include "platform/services/services.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "reports/frmdaterangewithid.h"
#include "reports/frmreport.h"
#include "support/ui.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using common::Prog;

namespace {

// A report window as the clerk saw it.
struct FeeReportSeen {
    QString caption;
    // The bare file name, without its folder, to compare with the file a command is expected to
    // open.
    QString file;
    QString text;
    bool exportButton = false;
};

// Runs report commands through their windows and keeps what each viewer showed. SetUp copies the
// report files into a temporary program folder and registers a handler that reads the report,
// stores it in shown and closes the viewer. A test then sets the global Prog fields, scripts the
// window and looks into shown. Tests that need no window open a file from the same folder with an
// engine of their own.
class DoctorsFeeFiles : public DemoSuite {
protected:
    DoctorsFeeFiles() : DemoSuite(QStringLiteral("2001")) {}
    // The report files have to be in place before a command opens one, and the viewer's handler
    // has to be registered before a viewer comes up.
    void SetUp() override
    {
        DemoSuite::SetUp();
        app::InstallProgramHooks();
        // The program folder holds the department's report files.
        reporttext::CopyDepartmentReports(program.path());
        platform::SetProgramFolder(program.path());
        // Prog is global state that the windows and report routines work from. The tests below
        // overwrite the section and the client for their cases, so these are only starting values.
        Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        Prog.HospitalAddress = QStringLiteral("12 River Road");
        Prog.CurrentGtype = QStringLiteral("1");
        Prog.ClientCode = QStringLiteral("DEMO");
        // Registered once here and relied on for each viewer a test brings up. It captures the
        // fixture, as it adds to shown.
        dialogs.OnShow<reports::frmReport>([this](reports::frmReport &viewer) {
            FeeReportSeen seen;
            seen.caption = viewer.Caption();
            platform::Report *report = viewer.crvReport->reportSource();
            seen.file = QFileInfo(report->FilePath()).fileName();
            // Read while the viewer is still open, because the report belongs to it; only the
            // copied text is kept. Ligatures are spelled out so that plain searches match.
            seen.text = reporttext::ReportText(*report)
                            .replace(QChar(0xFB01), QLatin1String("fi"))
                            .replace(QChar(0xFB02), QLatin1String("fl"));
            seen.exportButton = !viewer.cmdExport->isHidden();
            shown.push_back(seen);
            // Closing comes last, after all that is needed has been copied.
            ui::Click(viewer.cmdClose);
        });
    }
    // "7500" becomes "7,500.00", whatever the machine's locale; text that is no number counts as
    // 0.
    static QString money(const QString &sum)
    {
        return QLocale(QLocale::English).toString(sum.toDouble(), 'f', 2);
    }
    // Types a date as a clerk would, digits only and from the first position: 5 March 2027 is
    // typed as "03052027". Without the cursor set to the start the digits would begin wherever it
    // stood.
    static void typeDate(platform::MaskedEdit *box, const QDate &date)
    {
        ui::Focus(box);
        box->setCursorPosition(0);
        ui::Type(box, date.toString(QStringLiteral("MMddyyyy")));
    }

    // Stands in for the program folder during one test and is deleted with the fixture.
    QTemporaryDir program;
    ScriptedDialogs dialogs;
    // The loops clear it before each case and expect exactly one entry after it, so a report that
    // failed to open can't pass on the text of the one before.
    std::vector<FeeReportSeen> shown;
};

// Which window takes the command: frmDateRange, frmDaily or frmDateRangeWithID. It also decides
// the period, a month for the two launchers and one day for the daily window.
enum class Caller { Launcher, Daily, DoctorLauncher };

// A command, how the clerk answers its window, and the report expected from it. The trailing
// fields have defaults, so a case lists only as many as it needs to reach the last one it changes.
struct FeeCase {
    const char *code;
    Caller caller;
    const char *file;
    const char *title;
    // It may differ from the section whose fees are listed: US_COMMISSION is run from XR and its
    // condition still asks for US.
    const char *section;    // the current section
    const char *where;      // the fee lines, on RADIOLOGY..tbRadDailyCensusPF c (and p, the admission)
    const char *typed = ""; // the radiologist's or doctor's code the clerk types
    // Any value but 0 also makes the query select by discharge date instead of by the fee's own
    // date, as the discharge report needs.
    int days = 0;           // Daily: the day typed, counted from today
    bool exams = false;     // the exams' question answered Yes
    const char *client = "DEMO";
    const char *also = nullptr;   // another text the report shows
    // When false, the name must not appear in the text at all; it is not merely left unchecked.
    bool hospital = true;         // the hospital's name heads it (its caller gives it or its opener sets it)
    const char *absent = nullptr; // a text the report does not show
};

} // namespace

// Each fee report lists its doctors' fee lines and totals the fees, the
// paid and the unpaid amounts.
TEST_F(DoctorsFeeFiles, EachFeeReportListsItsDoctorsFeesAndTotalsThem)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // The day before the first of the next month, which gives the right end for any month: from 1
    // February 2027 it goes to 1 March and back to 28 February.
    const QDate last = first.addMonths(1).addDays(-1);
    // The launcher cases type no dates, so what is expected of them is the window's own period,
    // the whole current month.
    const FeeCase cases[] = {
        {"PF_REPORT", Caller::Launcher, "ReportRadioPF.rpt", "Professional Fee Report", "XR",
         "c.RevenueID = 'XR'"},
        {"PF_REPORT_MAMMO", Caller::Launcher, "ReportRadioPF_Mammo.rpt",
         "Mammography Professional Fee Report", "MM", "c.RevenueID = 'MM'"},
        {"PROFFEES", Caller::Launcher, "DailyProfessionalFeesRevenuePatient.rpt",
         "Daily Summary of Professional Fees", "XR", "c.DoctorID = 'D001'", "D001", 0, true, "DEMO",
         "Chest PA"},
        {"UNPROFFEES", Caller::Launcher, "DailyUnsettledProfFees.rpt",
         "Daily Summary of Unsettled Professional Fees", "CT",
         "c.RevenueID = 'CT' AND ISNULL(c.ORNum, '') = ''"},
        {"DIAGNOSTICLOG", Caller::Launcher, "DiagnosticLog.rpt", "Diagnostic Log", "CT", "c.RevenueID = 'CT'",
         "", 0, false, "DEMO", "CT Brain Plain"},
        {"US_COMMISSION", Caller::Launcher, "UltrasoundProfessionalFeeReport.rpt",
         "Ultrasound Professional Fees", "XR", "c.RevenueID = 'US'", "", 0, false, "DEMO",
         "RADIOLOGY DEPARTMENT"},
        {"US_PAIDCOMMISSION", Caller::Launcher, "UltrasoundProfessionalFeeReportPaid.rpt",
         "Ultrasound Professional Fees, Paid", "XR", "c.RevenueID = 'US' AND ISNULL(c.ORNum, '') <> ''"},
        {"US_UNPAIDCOMMISSION", Caller::Launcher, "UltrasoundProfessionalFeeReportUnpaid.rpt",
         "Ultrasound Professional Fees, Unpaid", "XR", "c.RevenueID = 'US' AND ISNULL(c.ORNum, '') = ''"},
        {"WOMEN_COMMISSION", Caller::Launcher, "UltrasoundProfessionalFeeReportWomenCentre.rpt",
         "Women's Centre Commission Report", "US", "c.RevenueID = 'US'"},
        {"COMMISSION_TD", Caller::Launcher, "DoctorsCommisionReport.rpt",
         "Monthly Commission Census of Doctors", "XR", "c.RevenueID = 'XR'"},
        {"COMMISSION_PD", Caller::Launcher, "DoctorsCommisionPaid.rpt",
         "Monthly Commission Census of Doctors, Paid", "MM",
         "c.RevenueID = 'MM' AND ISNULL(c.ORNum, '') <> ''"},
        {"OUTPATIENTLIST", Caller::Launcher, "RadioRadReport.rpt", "Professional Fee", "US",
         "c.RevenueID = 'US' AND c.DoctorID = 'D001'", "D001", 0, false, "TALVUR", nullptr, false},
        {"DOCTORPF", Caller::DoctorLauncher, "ProcedureReportPF.rpt", "Doctor's Professional Fee", "XR",
         "c.DoctorID = 'D001'", "D001"},
        {"DAILYPROFFEES", Caller::Daily, "DailyCensusProfFee.rpt", "Daily Census of Professional Fees", "XR",
         "1 = 1", "", 0, true, "DEMO", "Chest PA"},
        {"DAILYDISCHARGEPF", Caller::Daily, "DailyDischargePFMonitor.rpt",
         "Discharged Patients' Professional Fees", "XR", "p.DcrDate IS NOT NULL", "", -1, false, "DEMO",
         nullptr, true, "Chest PA"},
    };
    for (const FeeCase &c : cases) {
        SCOPED_TRACE(c.code);
        shown.clear();
        // The section and client have to be in place before the window is shown, since the command
        // runs inside Show.
        Prog.CurrentRevenueID = QString::fromLatin1(c.section);
        Prog.ClientCode = QString::fromLatin1(c.client);
        const QDate day = today.addDays(c.days);
        switch (c.caller) {
        case Caller::Launcher: {
            // The same default window serves each launcher case, so its code is set anew every
            // time.
            reports::frmDateRange &w = reports::frmDateRange::Default();
            w.ReportCode = QString::fromLatin1(c.code);
            // The answer is queued only for this command, as the test ends by requiring that
            // nothing scripted is still pending.
            if (QLatin1String(c.code) == QLatin1String("PROFFEES"))
                dialogs.Answer("Do you want to include patients exam requests?",
                               c.exams ? platform::vbYes : platform::vbNo);
            // If the command brings up the search list, the row holding the wanted code is picked
            // from it. OUTPATIENTLIST gets its doctor this way, as its code is not put into the
            // launcher's box.
            dialogs.OnShow<frmSearch>([&](frmSearch &list) {
                // The search starts at row 1 and looks through all the columns, so it does not
                // depend on which one holds the code.
                for (int r = 1; r < list.grdDispWindow->Rows(); ++r)
                    for (int col = 0; col < list.grdDispWindow->Cols(); ++col)
                        if (list.grdDispWindow->TextMatrix(r, col) == QLatin1String(c.typed)) {
                            ui::ClickCell(list.grdDispWindow, r, col);
                            ui::Click(list.cmdSelect);
                            // It leaves both loops at once, because the choice is made and Cancel
                            // must not be pressed after it.
                            return;
                        }
                // With no matching cell the list is cancelled instead of being left open.
                ui::Click(list.cmdCancel);
            });
            // Runs while the launcher is on the screen: the code is filled in for PROFFEES, then
            // Ok is pressed, which opens the report.
            dialogs.OnShow<reports::frmDateRange>([&](reports::frmDateRange &l) {
                if (QLatin1String(c.code) == QLatin1String("PROFFEES"))
                    l.txtRadioID->SetText(QString::fromLatin1(c.typed));
                ui::Click(l.cmdOk);
                // Some commands may leave the launcher open after the report. It then has to be
                // closed here, or the modal Show below would not return.
                if (l.IsLoaded() && l.Visible()) ui::Click(l.cmdCancel);
            });
            // This call blocks until the window closes, so the handlers have to be registered
            // before it.
            w.Show(platform::vbModal);
            break;
        }
        case Caller::DoctorLauncher: {
            reports::frmDateRangeWithID &w = reports::frmDateRangeWithID::Default();
            w.ReportCode = QString::fromLatin1(c.code);
            // Here the doctor's code is typed into the window's own box, so no search list is
            // scripted.
            dialogs.OnShow<reports::frmDateRangeWithID>([&](reports::frmDateRangeWithID &l) {
                ui::Type(l.txtDoctorID, QString::fromLatin1(c.typed));
                ui::Click(l.cmdOk);
                if (l.IsLoaded() && l.Visible()) ui::Click(l.cmdCancel);
            });
            w.Show(platform::vbModal);
            break;
        }
        case Caller::Daily: {
            // The daily window takes its command from the global state, where the two launchers
            // have a ReportCode of their own.
            Prog.CurrentReportCode = QString::fromLatin1(c.code);
            dialogs.Answer("Do you want to include patients exam requests?",
                           c.exams ? platform::vbYes : platform::vbNo);
            dialogs.OnShow<frmDaily>([&](frmDaily &l) {
                // Only the first date box is filled; the case covers that single day.
                typeDate(l.mskRange1, day);
                ui::Click(l.cmdOk);
                if (l.IsLoaded()) ui::Click(l.cmdCancel);
            });
            frmDaily::Default().Show(platform::vbModal);
            break;
        }
        }
        // None means that no report opened, two that one command opened more than it should. It
        // must hold before the first entry is used.
        ASSERT_EQ(shown.size(), 1u);
        const FeeReportSeen &seen = shown[0];
        EXPECT_EQ(seen.file, QLatin1String(c.file));
        const QString &text = seen.text;

        // Has to follow the period the window worked with: the typed day twice for the daily
        // window, first and last of the month for the launchers.
        const QDate from = c.caller == Caller::Daily ? day : first;
        const QDate to = c.caller == Caller::Daily ? day : last;
        // Among the cases only DAILYDISCHARGEPF has a day offset, and it lists patients by the day
        // they were discharged.
        const QString period = QLatin1String(c.days ? "p.DcrDate" : "c.TransDate");
        // The left joins keep a fee whose patient or doctor record is not found, so it still
        // counts in the totals. The period column stands in two places and both are filled from
        // the first argument.
        const QString where =
            QStringLiteral(
                " FROM RADIOLOGY..tbRadDailyCensusPF c LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = "
                "c.IDNum LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum LEFT JOIN "
                "BUILD_FILE..tbCoDoctor d ON d.DoctorID = c.DoctorID WHERE %1 >= '%2' AND %1 < "
                "DATEADD(day, 1, '%3') AND %4")
                .arg(period, from.toString(Qt::ISODate), to.toString(Qt::ISODate), QLatin1String(c.where));
        // A fee counts as paid when it has an ORNum; NULL and empty both mean that it has none.
        auto sums = common::Open(
            QStringLiteral("SELECT COUNT(*), SUM(c.ItemPrice), SUM(CASE WHEN ISNULL(c.ORNum, '') <> '' THEN "
                           "c.ProfFee ELSE 0 END)") +
            where);
        // Asserted, since the sample line read below needs at least one row.
        ASSERT_GT(sums.Text(0).toInt(), 0) << "the demo department has fees for it";
        // Unpaid is the rest of the total and is not queried. With fees of 600 and 400 in both
        // price columns and an ORNum on the first, the line reads 2, 1,000.00, 600.00 and 400.00.
        const double unpaid = sums.Text(1).toDouble() - sums.Text(2).toDouble();
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        // Compared with the flag, so the check works both ways: the name must be there when
        // expected and absent otherwise.
        EXPECT_EQ(text.contains(QLatin1String("Quillmere Medical Center")), c.hospital) << text.toStdString();
        // The four figures must stand in this order with only spaces between them: number of
        // lines, total, paid, unpaid. All are filled in by one call, so nothing inside a figure
        // can be taken for a placeholder.
        const QRegularExpression total(QStringLiteral("\\bTotal:\\s+%1\\s+%2\\s+%3\\s+%4\\s")
                                           .arg(sums.Text(0), QRegularExpression::escape(money(sums.Text(1))),
                                                QRegularExpression::escape(money(sums.Text(2))),
                                                QRegularExpression::escape(money(QString::number(unpaid)))));
        EXPECT_TRUE(text.contains(total)) << text.toStdString();
        // The fee with the lowest slip number gives the doctor, the patient and the slip to look
        // for.
        auto known =
            common::Open(QStringLiteral("SELECT d.Lastname + ', ' + d.Firstname, m.LastName + ', ' + "
                                        "m.FirstName, c.RefNum") +
                         where + QStringLiteral(" ORDER BY c.RefNum"));
        // The doctor's name is looked for within the subtotal that closes his group, which also
        // shows that the report groups by doctor.
        EXPECT_TRUE(text.contains(QStringLiteral("Total, ") + known.Text(0) + QLatin1Char(':')))
            << known.Text(0).toStdString();
        EXPECT_TRUE(text.contains(known.Text(1))) << known.Text(1).toStdString();
        EXPECT_TRUE(text.contains(known.Text(2))) << known.Text(2).toStdString();
        if (c.also) {
            EXPECT_TRUE(text.contains(QLatin1String(c.also))) << text.toStdString();
        }
        if (c.absent) {
            EXPECT_FALSE(text.contains(QLatin1String(c.absent))) << "the exams were not asked for";
        }
    }
    // Each scripted answer must have been used; one left over would mean that a question was not
    // asked.
    EXPECT_EQ(dialogs.Pending(), 0u);
}

namespace {

// A command with its title and two SQL expressions, which are put into the query below instead of
// being looked for as they stand. The query's result is then searched for in the report.
struct ContributionCase {
    const char *code;
    const char *title;
    const char *known;      // a text the report shows, on the requests r, their doctors d and accounts a
    // The expression '' gives an empty heading, and the check of the group's total is then
    // skipped.
    const char *group;      // the heading it stands under, likewise ("" none)
    bool beginOnly = false; // the caller passes the beginning date twice: the clerk types today
};

} // namespace

// Each contribution report counts the requests the doctors referred in the
// period and totals their amounts, by what the report groups them by.
TEST_F(DoctorsFeeFiles, EachContributionReportCountsTheDoctorsRequestsAndTotalsThem)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    // Falls back in steps: the doctor's name if the code is in the doctors' table, else the code
    // itself, else a fixed text when the request has no code. NULLIF makes an empty code count
    // like NULL.
    const char *doctor =
        "ISNULL(d.Lastname + ', ' + d.Firstname, ISNULL(NULLIF(r.RequestDoctorCode, ''), 'No "
        "doctor given'))";
    // A registration with a company fund account is the fund's (PDAF);
    // else its company's class tells the account type.
    const char *account =
        "CASE WHEN EXISTS (SELECT 1 FROM BILLING..tbParsCompany pc JOIN BILLING..tbPDAFAccount fa "
        "ON fa.AccountNum = pc.AccountNum WHERE pc.IDNum = r.IdNum) THEN 'PDAF' "
        "ELSE CASE a.HMOClass WHEN 'P' THEN 'HMO' WHEN 'C' THEN 'Corporate' WHEN 'S' THEN 'Social "
        "service' ELSE 'Personal' END END";
    const ContributionCase cases[] = {
        {"DOCCONTRIBUTION", "Doctors Contribution", "r.LastName + ', ' + r.FirstName", doctor},
        {"DOCCONTRIBUTIONBYPROC", "Doctors Contribution by Procedure", "r.Description", doctor},
        {"DOCCONTRIBUTIONBYGENDER", "Doctors Contribution by Gender",
         "CASE r.Sex WHEN 'M' THEN 'Male' WHEN 'F' THEN 'Female' ELSE 'Not given' END", doctor},
        {"DOCCONTRIBUTIONBYDATE", "Doctors Contribution by Date", "CONVERT(VARCHAR(10), r.TransDate, 101)",
         doctor},
        {"BYSPECIALTY", "Doctors Contribution by Specialty", doctor,
         "ISNULL(NULLIF(d.Specialization, ''), 'No specialty given')"},
        {"SUMMARY", "Doctors Contribution Summary", doctor, "''"},
        {"TOPDOCHMO", "Top Ten Doctors' Contribution by Account Type", doctor, account},
        {"DOCTORCONTRIBUTION", "Doctor's Contribution Report", doctor, "''", true},
    };
    // Set once, as all the cases run for X-ray; the query below has the same section written into
    // it.
    Prog.CurrentRevenueID = QStringLiteral("XR");
    Prog.CurrentSectionName = QStringLiteral("X-Ray");
    for (const ContributionCase &c : cases) {
        SCOPED_TRACE(c.code);
        shown.clear();
        reports::frmDateRange &w = reports::frmDateRange::Default();
        w.ReportCode = QString::fromLatin1(c.code);
        dialogs.OnShow<reports::frmDateRange>([&](reports::frmDateRange &l) {
            // Only the beginning date is typed. The expected period is then today alone, which
            // shows that the end follows the beginning.
            if (c.beginOnly) typeDate(l.mskRange1, today);
            ui::Click(l.cmdOk);
            if (l.IsLoaded() && l.Visible()) ui::Click(l.cmdCancel);
        });
        w.Show(platform::vbModal);
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;

        const QDate from = c.beginOnly ? today : first;
        const QDate to = c.beginOnly ? today : last;
        // Requests with 'C' in swfin are left out, and ISNULL keeps those where it is NULL. The
        // company comes from the in-patient record if there is one with an account, otherwise from
        // the out-patient record.
        const QString where =
            QStringLiteral(
                " FROM RADIOLOGY..tbRadiologyRequests r LEFT JOIN BUILD_FILE..tbCoDoctor d ON "
                "d.DoctorID = r.RequestDoctorCode LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = "
                "r.IdNum LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IDNum = r.IdNum LEFT JOIN "
                "BUILD_FILE..tbCoCompany a ON a.AccountNum = ISNULL(p.AccountNum, o.AccountNum) "
                "WHERE r.RevenueID = 'XR' AND ISNULL(r.swfin, '') <> 'C' AND r.TransDate >= '%1' AND "
                "r.TransDate < DATEADD(day, 1, '%2')")
                .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
        auto sums = common::Open(QStringLiteral("SELECT COUNT(*), SUM(r.Amount)") + where);
        ASSERT_GT(sums.Text(0).toInt(), 0) << "the demo department has requests for it";
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << text.toStdString();
        // DOCTORCONTRIBUTION, the only case with beginOnly set, must not show the hospital's name;
        // all the others must.
        EXPECT_EQ(text.contains(QLatin1String("Quillmere Medical Center")), !c.beginOnly)
            << text.toStdString();
        // Two figures here, the number of requests and their amount, against four in the fee
        // reports.
        const QRegularExpression total(
            QStringLiteral("\\bTotal:\\s+%1\\s+%2\\s")
                .arg(sums.Text(0), QRegularExpression::escape(money(sums.Text(1)))));
        EXPECT_TRUE(text.contains(total)) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("Unpaid"))) << "fees' columns only";
        // The first request by number supplies both the text to find and the group it belongs to.
        auto known =
            common::Open(QStringLiteral("SELECT %1, %2").arg(QLatin1String(c.known), QLatin1String(c.group)) +
                         where + QStringLiteral(" ORDER BY r.RequestNum"));
        EXPECT_TRUE(text.contains(known.Text(0))) << known.Text(0).toStdString();
        // The grouping expression is used again as a condition, with quotes in its value doubled:
        // a heading of O'Neil, Patrick would otherwise end the SQL string early.
        if (!known.Text(1).isEmpty()) {
            // The group's own total line, with the requests of that group.
            auto group =
                common::Open(QStringLiteral("SELECT COUNT(*), SUM(r.Amount)") + where +
                             QStringLiteral(" AND %1 = '%2'")
                                 .arg(QLatin1String(c.group), QString(known.Text(1)).replace('\'', "''")));
            // The heading is escaped because it may hold characters with a meaning in a pattern,
            // such as a point or a bracket.
            const QRegularExpression subtotal(QStringLiteral("Total, %1:\\s+%2\\s+%3\\s")
                                                  .arg(QRegularExpression::escape(known.Text(1)),
                                                       group.Text(0),
                                                       QRegularExpression::escape(money(group.Text(1)))));
            EXPECT_TRUE(text.contains(subtotal)) << known.Text(1).toStdString() << text.toStdString();
        }
        if (c.beginOnly) {
            EXPECT_TRUE(text.contains(QLatin1String("X-Ray"))) << text.toStdString();
        }
        // The order is checked through the first line only: the doctor with the largest sum within
        // the sample's account type must stand directly under that type's heading.
        if (QLatin1String(c.code) == QLatin1String("TOPDOCHMO")) {
            // The doctors of an account type come largest first.
            auto top = common::Open(QStringLiteral("SELECT %1").arg(QLatin1String(doctor)) + where +
                                    QStringLiteral(" AND %1 = '%2' GROUP BY %3 ORDER BY SUM(r.Amount) DESC")
                                        .arg(QLatin1String(account), known.Text(1), QLatin1String(doctor)));
            // The heading must fill its line, and the next line must begin with the doctor. A name
            // further down the list does not match.
            const QRegularExpression firstLine(
                QStringLiteral("\\n%1\\s*\\n\\s*%2\\s")
                    .arg(QRegularExpression::escape(known.Text(1)), QRegularExpression::escape(top.Text(0))));
            EXPECT_TRUE(text.contains(firstLine)) << top.Text(0).toStdString() << text.toStdString();
        }
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The radiologist's fee list, which its viewer offers to export, exports a
// row per fee line under its headings, the amounts as numbers.
TEST_F(DoctorsFeeFiles, TheFeeListExportsAFeeLinePerRowWithItsAmountsAsNumbers)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    platform::ReportEngine engine(db.get());
    auto report = engine.OpenReport(program.filePath(QStringLiteral("Reports/RadioRadReport.rpt")));
    // The first value is left empty, so no single doctor is asked for, and the query below
    // likewise has no condition on the doctor.
    const QStringList values = {"", first.toString(QStringLiteral("MM/dd/yyyy")),
                                today.toString(QStringLiteral("MM/dd/yyyy")), "XR"};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    QTemporaryDir out;
    report->ExportOptions().FormatType = platform::ExportFormat::Excel;
    report->ExportOptions().DiskFileName = out.filePath(QStringLiteral("fees.xlsx"));
    report->Export(false);

    // Prints one part of the workbook, which is a ZIP archive, through the unzip tool; a tool that
    // can't be started fails the check. The wait has no time limit.
    auto unzip = [&](const char *entry) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), out.filePath(QStringLiteral("fees.xlsx")),
                                          QString::fromLatin1(entry)});
        EXPECT_TRUE(p.waitForFinished(-1));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString strings = unzip("xl/sharedStrings.xml");
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    for (const char *heading : {"Date", "Slip", "Name", "Description", "Exams", "Amount", "Paid", "Unpaid"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(heading)))) << heading;
    // The same section and days as given to the report. The upper bound is the day after today,
    // excluded, so fees entered at any hour of today are counted.
    auto lines = common::Open(
        QStringLiteral(
            "SELECT COUNT(*), MAX(ItemPrice) FROM RADIOLOGY..tbRadDailyCensusPF WHERE RevenueID = 'XR' "
            "AND TransDate >= '%1' AND TransDate < DATEADD(day, 1, '%2')")
            .arg(first.toString(Qt::ISODate), today.toString(Qt::ISODate)));
    ASSERT_GT(lines.Text(0).toInt(), 0);
    // The headings' row and a row per fee line; the fees are numbers.
    EXPECT_EQ(sheet.count(QLatin1String("<row ")), lines.Text(0).toInt() + 1)
        << sheet.left(2000).toStdString();
    // A plain number is looked for, without separators: 1500.00 is written as "<v>1500</v>". The
    // thousands comma of the printed report would not match.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(lines.Text(1).toDouble())))
        << sheet.left(3000).toStdString();
    EXPECT_TRUE(strings.contains(QLatin1String("MAGSAYSAY, LORNA")));
}

// The commission census names the user who prints it; without a name no
// such line is printed.
TEST_F(DoctorsFeeFiles, TheCommissionCensusNamesTheUserWhoPrintsIt)
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // Two runs that differ only in the last parameter, a name and an empty string.
    for (const QString &user : {QStringLiteral("Juan Dela Cruz"), QString()}) {
        SCOPED_TRACE(user.toStdString());
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(program.filePath(QStringLiteral("Reports/DoctorsCommisionReport.rpt")));
        const QStringList values = {first.toString(QStringLiteral("MM/dd/yyyy")),
                                    today.toString(QStringLiteral("MM/dd/yyyy")),
                                    "XR",
                                    "Quillmere Medical Center",
                                    "12 River Road",
                                    user};
        for (int p = 0; p < values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(values[p]);
        const QString text = reporttext::ReportText(*report);
        // Checked in both runs, so that a blank report can't pass the second one merely by lacking
        // the "Prepared by:" line.
        EXPECT_TRUE(text.contains(QLatin1String("MAGSAYSAY, LORNA"))) << text.toStdString();
        EXPECT_EQ(text.contains(QLatin1String("Prepared by:")), !user.isEmpty()) << text.toStdString();
        if (!user.isEmpty()) {
            EXPECT_TRUE(text.contains(QLatin1String("Prepared by: Juan Dela Cruz")));
        }
    }
}

// With more doctors than the ten its account type shows, the ranking keeps
// the ten with the largest amounts, and its totals are theirs.
TEST_F(DoctorsFeeFiles, TheTopTenLeavesOutTheDoctorsWithTheSmallestAmounts)
{
    // The requests go into a private copy of the department, so they need no deleting afterwards
    // and don't change the sums of other tests. The folder is declared before the connection and
    // is therefore removed after it.
    QTemporaryDir own;
    copyDepartmentTo(own.path());
    // Opened only once the copy is in place.
    auto mine = std::make_shared<server::EmbeddedConnection>(own.path());
    mine->Open();
    // One date serves for the requests and for both ends of the report's period. Request 3 becomes
    // number 9690003 on slip C969003, for doctor D003 with an amount of 300.
    const QDate today = QDate::currentDate();
    // Twelve doctors' requests in a section of their own, D001's the smallest.
    for (int n = 1; n <= 12; ++n)
        mine->Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, "
                           "Code, Description, TransDate, RequestDoctorCode, LastName, FirstName, "
                           "Quantity, Amount, UserID) VALUES ('96900%1', 'ZZ', 'C9690%1', 'H960002', "
                           "'XR001', 'Chest PA', '%2 09:00:00', 'D0%1', 'PANGANIBAN', 'CONSUELO', 1, "
                           "%3, '2001')")
                .arg(n, 2, 10, QLatin1Char('0'))
                .arg(today.toString(Qt::ISODate))
                .arg(n * 100));
    // Built on the private connection; with the fixture's own, the twelve requests would not be
    // found.
    platform::ReportEngine engine(mine.get());
    auto report =
        engine.OpenReport(program.filePath(QStringLiteral("Reports/Report_DoctorsContribution_HMOType.rpt")));
    // Section ZZ is the one the twelve requests were entered under, which keeps the X-ray requests
    // of the copied department out of the ranking.
    const QStringList values = {today.toString(QStringLiteral("MM/dd/yyyy")),
                                today.toString(QStringLiteral("MM/dd/yyyy")), "ZZ",
                                "Quillmere Medical Center", "12 River Road"};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    const QString text = reporttext::ReportText(*report);
    EXPECT_TRUE(text.contains(QLatin1String("Personal"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Navarro, Luis"))) << "D012, the largest";
    EXPECT_TRUE(text.contains(QLatin1String("O'Neil, Patrick"))) << "D003, the tenth";
    // Twelve doctors for ten places leave out the amounts 100 and 200. A total over all twelve
    // would be 7,800.00, so the figure checked below also shows that those two were not added in.
    EXPECT_FALSE(text.contains(QLatin1String("Santos, Maria"))) << "D001, the smallest";
    EXPECT_FALSE(text.contains(QLatin1String("Reyes, Antonio"))) << "D002";
    // 300 + 400 + ... + 1,200.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\bTotal:\\s+10\\s+7,500.00\\s"))))
        << text.toStdString();
}
