// The department's own report files printed on the demo department through
// the window a user runs them from (the report launcher or the daily report
// window), read back from their PDF: the figures a manager acts on, each
// computed here from the tables with the department's states and patient
// classes written out, for every choice the window offers.
#include "support/demo_suite.h"

#include "app/hooks.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmsearch.h"
#include "platform/services/services.h"
#include "reports/frmborrowreport.h"
#include "reports/frmcensus.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "reports/frmreport.h"
#include "support/report_text.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

using common::Prog;
using reports::frmDateRange;

namespace {

// The department's rules, written out once for the expectations below.
// A request is an in-patient's when its registration number ends in a digit
// (an admission), an out-patient's when it ends in letters.
const QString kInPatient =
    QStringLiteral("RIGHT(ISNULL(r.IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')");
// A cancelled request carries "C" in swfin; any other request counts.
const QString kCancelled = QStringLiteral("ISNULL(r.swfin, '') = 'C'");
// The company a request's registration is charged to.
const QString kCompany = QStringLiteral(
    "ISNULL((SELECT MAX(p.AccountNum) FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = r.IdNum), "
    "(SELECT MAX(o.AccountNum) FROM PATIENT_DATA..tbOutPatient o WHERE o.IDNum = r.IdNum))");
// The account type: a registration with a company fund account is the
// fund's (PDAF); else an HMO's company is of class "P", a corporate account's
// of class "C", social services' of class "S".
QString accountType()
{
    // CASE takes the first branch that holds, so the fund test must stay first: a registration
    // with a fund account whose company is of class "P" gives 'PDAF', not 'HMO'. ELSE also takes a
    // registration with no company or no class, so the result is never NULL. One arg() fills all
    // three %1. The text is a bare expression and works only inside a query that names the request
    // table r.
    return QStringLiteral(
               "CASE WHEN EXISTS (SELECT 1 FROM BILLING..tbParsCompany pc JOIN BILLING..tbPDAFAccount "
               "fa ON fa.AccountNum = pc.AccountNum WHERE pc.IDNum = r.IdNum) THEN 'PDAF' "
               "WHEN (SELECT c.HMOClass FROM BUILD_FILE..tbCoCompany c WHERE c.AccountNum = %1) = 'P' "
               "THEN 'HMO' "
               "WHEN (SELECT c.HMOClass FROM BUILD_FILE..tbCoCompany c WHERE c.AccountNum = %1) = 'C' "
               "THEN 'Corporate' "
               "WHEN (SELECT c.HMOClass FROM BUILD_FILE..tbCoCompany c WHERE c.AccountNum = %1) = 'S' "
               "THEN 'Social service' ELSE 'Personal' END")
        .arg(kCompany);
}

// Each test works out its expected figures with SQL on the demo tables, runs the report through
// its window with withLauncher or withDaily, and then looks for those figures in the text gathered
// in `shown`. The period in `from` and `to` feeds both sides, the dates typed and the SQL, so the
// two cannot drift apart.
class ReportFigures : public DemoSuite {
protected:
    ReportFigures() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        // The base sets the demo up first; the lines below replace or add to what it leaves.
        DemoSuite::SetUp();
        reporttext::UseDemoXRayReports();
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        // Each report shown through the scripted dialogs is appended to `shown` with its text and
        // parameters. Tests clear the list before a run, so a size of 1 afterwards proves that
        // this run showed exactly one report.
        reporttext::ReadReports(dialogs, [this](const reporttext::ShownReport &r) { shown.push_back(r); });
        // The default period is 31 days with both ends counted: for 31 March it starts on 1 March.
        // A test that needs fixed dates overwrites both members before it opens a window.
        to = QDate::currentDate();
        from = to.addDays(-30);
    }

    static void typeDate(platform::MaskedEdit *box, const QDate &date)
    {
        // The box has a mask that supplies the slashes, so only the eight digits are typed, from
        // the first position: 1 March 2020 goes in as "03012020". Without moving the cursor to 0,
        // typing could start in the middle of the date already there.
        ui::Focus(box);
        box->setCursorPosition(0);
        ui::Type(box, date.toString(QStringLiteral("MMddyyyy")));
    }
    // Shows the launcher with `code` (and a sub-code) as the report commands
    // do, types the period and lets `user` finish; closes it after.
    void withLauncher(const QString &code, const QString &subCode,
                      const std::function<void(frmDateRange &)> &user, bool companySearch = false)
    {
        // The codes are set on the shared default window before it is shown, because they decide
        // what its Ok button runs.
        frmDateRange &w = frmDateRange::Default();
        w.ReportCode = code;
        w.ReportSubCode = subCode;
        if (companySearch) w.enableSearchingByCompany(true);
        // The script must be registered before Show, as a modal Show returns only once the window
        // has closed. That is also why the lambda may hold `user` and the period by reference.
        dialogs.OnShow<frmDateRange>([&](frmDateRange &l) {
            typeDate(l.mskRange1, from);
            typeDate(l.mskRange2, to);
            user(l);
            // Some reports close the launcher themselves, so Cancel is clicked only while it is
            // still loaded and visible; otherwise the modal Show would have nobody to end it.
            if (l.IsLoaded() && l.Visible()) ui::Click(l.cmdCancel);
        });
        w.Show(platform::vbModal);
    }
    void withDaily(const QString &code, const QDate &day, const std::function<void(frmDaily &)> &user)
    {
        // Unlike the launcher, which takes its code in a member, the daily window gets it through
        // the shared program state, so it must be set before the window is shown.
        Prog.CurrentReportCode = code;
        dialogs.OnShow<frmDaily>([&](frmDaily &w) {
            ui::Focus(w.mskRange1);
            // Home puts the cursor on the first digit, so that the eight digits replace the whole
            // date.
            ui::PressQt(w.mskRange1, Qt::Key_Home);
            ui::Type(w.mskRange1, day.toString(QStringLiteral("MMddyyyy")));
            user(w);
            if (w.IsLoaded()) ui::Click(w.cmdCancel);
        });
        frmDaily::Default().Show(platform::vbModal);
    }
    // The company pick list: the row holding `code`.
    void pickInList(const QString &code)
    {
        // This only arms the script; the list opens later, when the caller clicks the search
        // button, so call it before that click. The code is captured by value because the caller's
        // string may be gone by then. Row 0 is skipped as the heading row, and the first cell
        // equal to the code ends the search.
        dialogs.OnShow<frmSearch>([code](frmSearch &list) {
            for (int r = 1; r < list.grdDispWindow->Rows(); ++r)
                for (int c = 0; c < list.grdDispWindow->Cols(); ++c)
                    if (list.grdDispWindow->TextMatrix(r, c) == code) {
                        ui::ClickCell(list.grdDispWindow, r, c);
                        ui::Click(list.cmdSelect);
                        return;
                    }
            // A missing code is recorded as a failure, and the list is still cancelled, so the
            // test ends with a message rather than waiting on an open modal window.
            ADD_FAILURE() << "no row " << code.toStdString();
            ui::Click(list.cmdCancel);
        });
    }

    QString period() const
    {
        // The upper bound is the midnight after the last day and is exclusive, so requests at any
        // time on that day count. For 1 to 31 March 2020 the bounds are 2020-03-01 and 2020-04-01.
        // The condition names the request table r, so the query using it must do so too.
        return QStringLiteral("r.TransDate >= '%1 00:00:00.000' AND r.TransDate < '%2 00:00:00.000'")
            .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate));
    }
    static QStringList row(const QString &sql)
    {
        // Gives the first record's columns as text, or an empty list when the query finds none.
        // Callers that read it with value(0) then get an empty string instead of an index failure.
        platform::Recordset rs = common::Open(sql);
        QStringList values;
        if (!rs.Eof())
            for (int i = 0; i < rs.FieldCount(); ++i)
                values << rs.Text(i);
        return values;
    }
    static QList<QStringList> rows(const QString &sql)
    {
        // Gives one list of texts per record, in the order of the query. Unlike row(), it reads to
        // the end; no records give an empty list.
        platform::Recordset rs = common::Open(sql);
        QList<QStringList> all;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs.FieldCount(); ++i)
                values << rs.Text(i);
            all << values;
        }
        return all;
    }
    static QString money(const QString &amount)
    {
        // Formats as the reports print amounts, whatever the machine's own locale: "1234.5"
        // becomes "1,234.50".
        return QLocale(QLocale::English).toString(amount.toDouble(), 'f', 2);
    }
    // Whether the text holds the words in order, blanks between them.
    static bool hasLine(const QString &text, const QStringList &words)
    {
        // Each word is escaped, so the dots of an amount or the brackets in a name match
        // literally. The words are joined by \s+, so {"Total", "12"} is found however many blanks
        // the PDF text puts between the columns; \s also matches a line break.
        QStringList escaped;
        for (const QString &w : words)
            escaped << QRegularExpression::escape(w);
        return text.contains(QRegularExpression(escaped.join(QStringLiteral("\\s+"))));
    }
    // Whether the text shows the word on its own (a request number, not part
    // of a longer one).
    static bool hasWord(const QString &text, const QString &word)
    {
        // The number must have a blank or an end of the text on both sides: 9000007 is not found
        // inside 19000007. Use this, not contains(), when the absence of a request number is being
        // checked.
        return text.contains(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(word) +
                                                QStringLiteral("(\\s|$)")));
    }
    // The counts each grouping of the period's X-ray requests gives, from
    // the tables: requests, verified, pending, cancelled.
    QList<QStringList> expectedCounts(const QString &grouping, const QString &where = QStringLiteral("1 = 1"))
    {
        // The inner query gives one record per request with its group, status and a cancelled flag
        // of 1 or 0; the outer one adds them up by group. A cancelled request counts in the first
        // and last columns only, whatever its status: five requests, three verified, one pending
        // and one cancelled give 5, 3, 1, 1. `grouping` and `where` are SQL written against r.
        return rows(
            QStringLiteral("SELECT g, COUNT(*), SUM(CASE WHEN Status = 'V' AND Cancelled = 0 THEN 1 ELSE 0 "
                           "END), SUM(CASE WHEN Status <> 'V' AND Cancelled = 0 THEN 1 ELSE 0 END), "
                           "SUM(Cancelled) FROM (SELECT %1 AS g, r.Status, CASE WHEN %2 THEN 1 ELSE 0 END "
                           "AS Cancelled FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'XR' "
                           "AND %3 AND %4) k GROUP BY g ORDER BY g")
                .arg(grouping, kCancelled, period(), where));
    }
    // Each expected row printed, and the total of requests.
    void expectCountsPrinted(const QString &text, const QList<QStringList> &expected)
    {
        // An empty expectation would let the loop pass without checking anything, hence the
        // assertion. It ends this helper only; the calling test carries on.
        ASSERT_FALSE(expected.isEmpty()) << "the demo holds rows for this grouping";
        int total = 0;
        for (const QStringList &e : expected) {
            EXPECT_TRUE(hasLine(text, e)) << e.join(QStringLiteral(" | ")).toStdString() << "\n"
                                          << text.toStdString();
            // Column 1 is the group's number of requests, cancelled ones included, so the printed
            // total is expected to include them too.
            total += e.at(1).toInt();
        }
        EXPECT_TRUE(hasLine(text, {QStringLiteral("Total"), QString::number(total)})) << text.toStdString();
    }

    ScriptedDialogs dialogs;
    // The reports shown since the last clear(), in order. Clear it before each run within a loop,
    // or the size checks count earlier runs as well.
    std::vector<reporttext::ShownReport> shown;
    // First and last day of the period, both included. SetUp gives them values relative to today;
    // they are typed into the windows and used by period().
    QDate from, to;
};

} // namespace

TEST_F(ReportFigures, TheDailyCensusLeavesCancelledRequestsOut)
{
    // The day is fixed because the demo's requests for this census are looked up on it; the SQL
    // below spells out the same day and the next, so all three must change together.
    const QDate day(2026, 12, 11);
    for (const QString &code : {QStringLiteral("OUT"), QStringLiteral("IN")}) {
        SCOPED_TRACE(code.toStdString());
        // One query serves both codes by putting NOT before the patient condition for "OUT". That
        // works because the condition turns a missing registration number into '' first: '' does
        // not end in a digit, so the request is an out-patient's. Left as NULL, it would drop out
        // of both halves.
        const bool in = code == QLatin1String("IN");
        // The requests of the sections of group 2 on the day, of the patient
        // class, not cancelled: how many and their amount.
        const QStringList e = row(
            QStringLiteral("SELECT COUNT(*), ISNULL(SUM(r.Amount), 0) FROM RADIOLOGY..tbRadiologyRequests r "
                           "JOIN RADIOLOGY..tbRadiologyRevenues s ON s.RevenueID = r.RevenueID "
                           "WHERE CAST(s.Gtype AS TEXT) = '2' AND r.TransDate >= '2026-12-11 00:00:00.000' "
                           "AND r.TransDate < '2026-12-12 00:00:00.000' AND %1 (%2) AND NOT (%3)")
                .arg(in ? QString() : QStringLiteral("NOT"), kInPatient, kCancelled));
        // The list still holds the previous code's report, which would break the count of one
        // below.
        shown.clear();
        withDaily(code, day, [](frmDaily &w) { ui::Click(w.cmdOk); });
        ASSERT_EQ(shown.size(), 1u);
        // The count and the amount must stand next to each other, which ties both figures to the
        // same total line of the report.
        EXPECT_TRUE(hasLine(shown[0].text, {QStringLiteral("Total patients: ") + e.at(0), money(e.at(1))}))
            << e.join(' ').toStdString() << "\n"
            << shown[0].text.toStdString();
    }
}

TEST_F(ReportFigures, TheDailyFilmConsumptionCountsEveryFilmCodeAndLeavesCancelledRequestsOut)
{
    // Builds one SQL sum over the columns Film1 to Film8. Each is stored as text, so a blank is
    // turned into NULL and then '0' before the cast. Without that step a single empty column would
    // make the whole sum of a request NULL and lose its other films.
    QString films;
    for (int i = 1; i <= 8; ++i)
        films += QStringLiteral("%1CAST(ISNULL(NULLIF(d.Film%2, ''), '0') AS INTEGER)")
                     .arg(i > 1 ? QStringLiteral(" + ") : QString())
                     .arg(i);
    // A day on which a cancelled request used films, and one on which a
    // request used films of code 8.
    struct Case {
        const char *name;
        QString where;
    };
    const Case cases[] = {
        {"a cancelled request's films",
         kCancelled + QStringLiteral(" AND ISNULL(d.Film1, '') NOT IN ('', '0')")},
        {"films of code 8", QStringLiteral("ISNULL(d.Film8, '') NOT IN ('', '0')")},
    };
    // Count the days on which the X-ray and waste comparisons really ran, since both are skipped
    // on days without such films.
    int xrayDays = 0, wasteDays = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Picks the latest day that has a request of the kind wanted. The first ten characters of
        // the stored time are the ISO date, whose text order is also date order, so MAX gives the
        // latest one.
        const QString dayText =
            row(QStringLiteral("SELECT MAX(substr(r.TransDate, 1, 10)) FROM RADIOLOGY..tbRadiologyRequests r "
                               "JOIN RADIOLOGY..tbRadioRequestDetails d ON d.RequestNum = r.RequestNum "
                               "WHERE %1")
                    .arg(c.where))
                .value(0);
        ASSERT_FALSE(dayText.isEmpty()) << "the demo has such a request";
        const QDate day = QDate::fromString(dayText, Qt::ISODate);
        // The films of film codes 1 to 8 the day's requests used, cancelled
        // ones left out, in the sections of every group (the work table
        // keeps them all).
        const QString used =
            row(QStringLiteral("SELECT ISNULL(SUM(%1), 0) FROM RADIOLOGY..tbRadiologyRequests r "
                               "JOIN RADIOLOGY..tbRadioRequestDetails d ON d.RequestNum = r.RequestNum "
                               "WHERE r.TransDate >= '%2 00:00:00.000' AND r.TransDate < '%3 "
                               "00:00:00.000' AND NOT (%4)")
                    .arg(films, day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate), kCancelled))
                .value(0);
        // The X-ray films of the day for in-patients and out-patients (the
        // 24 hours report), and the films spoilt that day in every section,
        // also on a request no longer on file (an out-patient's then).
        const QString dayWhere =
            QStringLiteral("%2 >= '%1 00:00:00.000' AND %2 < '%3 00:00:00.000'")
                .arg(day.toString(Qt::ISODate), QStringLiteral("%1"), day.addDays(1).toString(Qt::ISODate));
        // `dayWhere` still has a %1 where the column name belongs, because its own %2 was filled
        // with the text "%1". Here it becomes r.TransDate and for the waste table x.TransDate,
        // with the same two bounds. The three sums are in-patients, out-patients and both, in the
        // order the report's total line is read.
        const QStringList xray =
            row(QStringLiteral(
                    "SELECT ISNULL(SUM(CASE WHEN %1 THEN %2 ELSE 0 END), 0), ISNULL(SUM(CASE WHEN %1 "
                    "THEN 0 ELSE %2 END), 0), ISNULL(SUM(%2), 0) FROM RADIOLOGY..tbRadiologyRequests r "
                    "JOIN RADIOLOGY..tbRadioRequestDetails d ON d.RequestNum = r.RequestNum "
                    "WHERE r.RevenueID = 'XR' AND %3 AND NOT (%4)")
                    .arg(kInPatient, films, dayWhere.arg(QStringLiteral("r.TransDate")), kCancelled));
        // A waste record has no patient of its own, so the registration number is looked up
        // through its request. When the request no longer exists the lookup gives NULL, then '',
        // which does not end in a digit, and the film falls to the out-patients.
        const QString wasteIn = QStringLiteral(
            "RIGHT(ISNULL((SELECT r.IdNum FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RequestNum = "
            "x.RequestNum), ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')");
        // The same three sums for the spoilt films, in the same order, so the list compares
        // directly with the three numbers read from the report. No section is named: waste of all
        // sections counts.
        const QStringList wasted = row(
            QStringLiteral("SELECT ISNULL(SUM(CASE WHEN %1 THEN x.Quantity ELSE 0 END), 0), "
                           "ISNULL(SUM(CASE WHEN %1 THEN 0 ELSE x.Quantity END), 0), ISNULL(SUM(x.Quantity), "
                           "0) FROM RADIOLOGY..tbRadioFilmWaste x WHERE %2")
                .arg(wasteIn, dayWhere.arg(QStringLiteral("x.TransDate"))));
        // Reads the last three numbers of the total line. The multiline option lets $ match at the
        // end of a line; without it the total would be found only at the very end of the text.
        const QRegularExpression total(QStringLiteral("Total:\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*$"),
                                       QRegularExpression::MultilineOption);
        // Runs one daily report for the day and returns its three totals. mid(1) drops the whole
        // match and keeps the captured numbers. The checks are EXPECT because ASSERT cannot be
        // used in a lambda that returns a value; on a failure the list is empty or short, and the
        // comparison at the call fails as well.
        const auto totalOf = [&](const QString &code) {
            shown.clear();
            withDaily(code, day, [](frmDaily &w) { ui::Click(w.cmdOk); });
            EXPECT_EQ(shown.size(), 1u);
            if (shown.empty()) return QStringList();
            const QRegularExpressionMatch m = total.match(shown[0].text);
            EXPECT_TRUE(m.hasMatch()) << shown[0].text.toStdString();
            return m.capturedTexts().mid(1);
        };
        // The third number is the total of both patient classes, which is what `used` sums: it has
        // no split by class and no condition on the section.
        EXPECT_EQ(totalOf(QStringLiteral("XRAY-FILM")).value(2), used);
        // A day without X-ray films has nothing to compare for this report, so it is passed over.
        // Both days come from the demo's data, and either may lack them.
        if (xray.at(2) != QLatin1String("0")) {
            EXPECT_EQ(totalOf(QStringLiteral("24HOURS")), xray);
            ++xrayDays;
        }
        if (wasted.at(2) != QLatin1String("0")) {
            EXPECT_EQ(totalOf(QStringLiteral("XRAY-WASTE")), wasted);
            ++wasteDays;
        }
    }
    // Without these two checks the test could pass although neither comparison had run on any day.
    EXPECT_GE(xrayDays, 1) << "the demo holds X-ray films on one of the days";
    EXPECT_GE(wasteDays, 1) << "the demo holds films spoilt on one of the days";
}

TEST_F(ReportFigures, TheUnpaidAssessmentsAreTheUnpaidOnes)
{
    // Unpaid: no status at all; "1" paid, "R" revoked, "C" cancelled and "X"
    // expired are not. The section's lines are its own and those filed under
    // it (its films and supplies, its readers' fees).
    const QString unpaid =
        row(QStringLiteral(
                "SELECT ISNULL(SUM(a.Amount), 0) FROM BILLING..tbCashAssessment a WHERE (a.RevenueID = 'XR' "
                "OR a.DepartmentID = 'XR') "
                "AND ISNULL(a.RecordStatus, '') = '' AND a.TransDate >= '%1 00:00:00.000' "
                "AND a.TransDate < '%2 00:00:00.000'")
                .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)))
            .value(0);
    // Shows that the period holds at least one expired line. If the demo had none, the unpaid
    // total could come out right even from a report that did not look at that status.
    const QString expired =
        row(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment a WHERE a.RevenueID = 'XR' "
                           "AND a.RecordStatus = 'X' AND a.TransDate >= '%1 00:00:00.000'")
                .arg(from.toString(Qt::ISODate)))
            .value(0);
    EXPECT_NE(expired, "0") << "the demo has an expired assessment in the period";
    // The launcher is filled with the same `from` and `to` that the SQL above used, so the printed
    // total and `unpaid` cover the same days.
    withLauncher(QStringLiteral("UNPAIDASSESSMENT"), QString(), [](frmDateRange &w) { ui::Click(w.cmdOk); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(hasLine(shown[0].text, {QStringLiteral("Total:"), money(unpaid)}))
        << unpaid.toStdString() << "\n"
        << shown[0].text.toStdString();
}

TEST_F(ReportFigures, TheLogbookListsThePatientClassAndTheCompanyChosen)
{
    struct Case {
        const char *name;
        int option;          // the patient type option: 0 in-patients, 1 out-patients, 2 both
        const char *company; // the company picked ("" none)
        QString where;
    };
    const Case cases[] = {
        {"in-patients", 0, "", kInPatient},
        {"out-patients", 1, "", QStringLiteral("NOT (%1)").arg(kInPatient)},
        {"both", 2, "", QStringLiteral("1 = 1")},
        {"company H0001", 2, "H0001", QStringLiteral("%1 = 'H0001'").arg(kCompany)},
        {"company C0001, out-patients", 1, "C0001",
         QStringLiteral("%1 = 'C0001' AND NOT (%2)").arg(kCompany, kInPatient)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // What the report must list: the section's requests in the period that meet the case's
        // condition, cancelled ones included, since nothing here leaves them out.
        const QList<QStringList> expected =
            rows(QStringLiteral(
                     "SELECT r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'XR' "
                     "AND %1 AND %2 ORDER BY r.RequestNum")
                     .arg(period(), c.where));
        // The same section and period with the condition turned round, so these numbers must be
        // absent. A request with no company makes the test for H0001 NULL, and NOT leaves it NULL,
        // so it appears in neither list; the printed total still has to match without it.
        const QList<QStringList> others =
            rows(QStringLiteral(
                     "SELECT r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'XR' "
                     "AND %1 AND NOT (%2) ORDER BY r.RequestNum")
                     .arg(period(), c.where));
        ASSERT_FALSE(expected.isEmpty());
        shown.clear();
        withLauncher(
            QStringLiteral("RADLOGBOOK"), QString(),
            [&](frmDateRange &w) {
                // The pick is armed first, because clicking the search button opens the list that
                // it answers. An empty company skips both steps and leaves the report open to all
                // companies.
                if (*c.company) {
                    pickInList(QString::fromLatin1(c.company));
                    ui::Click(w.cmdSearchAccount);
                }
                ui::Click(w.optPxType(c.option));
                ui::Click(w.cmdOk);
            },
            true);
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        // The total is compared with the number of expected requests, so a request listed in
        // excess shows up here even if its number is in neither list.
        EXPECT_TRUE(hasLine(text, {QStringLiteral("Total requests: ") + QString::number(expected.size())}))
            << text.toStdString();
        for (const QStringList &r : expected)
            EXPECT_TRUE(hasWord(text, r.at(0))) << r.at(0).toStdString();
        for (const QStringList &r : others)
            EXPECT_FALSE(hasWord(text, r.at(0))) << r.at(0).toStdString();
    }
}

TEST_F(ReportFigures, TheLogbookOfAMonthCountsEachDayAndTheMonthWithAndWithoutACompany)
{
    // March 2020, which the demo leaves empty: six X-ray requests on three
    // days, charged to an HMO (H0001), a corporate account (C0001) or to no
    // company; one either side of the month that it must leave out.
    from = QDate(2020, 3, 1);
    // Both members are changed before the launcher opens, so March is typed into it rather than
    // the last 31 days set up by the fixture.
    to = QDate(2020, 3, 31);
    // The last character of the registration decides the class: T900001 ends in a digit and is an
    // admission, T900003OPD ends in a letter and is an out-patient's. Each therefore goes into the
    // table of its class, where its company is looked up. T900004OPD has no account and stands for
    // a request charged to nobody.
    for (const char *sql : {
             "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum) VALUES ('T900001', 'T9001', "
             "'H0001')",
             "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum) VALUES ('T900002', 'T9002', "
             "'H0001')",
             "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum) VALUES ('T900003OPD', "
             "'T9003', 'C0001')",
             "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum) VALUES ('T900004OPD', "
             "'T9004', NULL)",
             "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum) VALUES ('T900005OPD', "
             "'T9005', 'H0001')",
         }) {
        common::Run(QString::fromLatin1(sql));
    }
    // March holds two requests on the 2nd, three on the 3rd and one on the 31st. The last two
    // records lie just outside: midnight of 1 April, and 23:59 on 29 February. T2003004 is
    // cancelled, yet is expected in the lists and counts.
    const struct {
        const char *number, *id, *when, *mark;
    } requests[] = {
        {"T2003001", "T900001", "2020-03-02 08:15:00", ""},
        {"T2003002", "T900003OPD", "2020-03-02 10:40:00", ""},
        {"T2003003", "T900004OPD", "2020-03-03 09:00:00", ""},
        {"T2003004", "T900002", "2020-03-03 11:30:00", "C"},
        {"T2003005", "T900003OPD", "2020-03-03 14:00:00", ""},
        {"T2003006", "T900005OPD", "2020-03-31 16:45:00", ""},
        {"T2003007", "T900001", "2020-04-01 00:00:00", ""},
        {"T2002001", "T900005OPD", "2020-02-29 23:59:00", ""},
    };
    // The mark is put in with its quotes or as a bare NULL, since a quoted NULL would be stored as
    // text. All records go in as X-ray requests, the section the report is run for.
    for (const auto &r : requests)
        common::Run(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, IdNum, "
                           "Code, Description, TransDate, LastName, FirstName, swfin) VALUES ('%1', "
                           "'XR', 'T9', '%2', 'XR001', 'Chest PA', '%3', 'Tester', 'Month', %4)")
                .arg(QLatin1String(r.number), QLatin1String(r.id), QLatin1String(r.when),
                     *r.mark ? QStringLiteral("'C'") : QStringLiteral("NULL")));
    struct Case {
        const char *company;         // the company picked ("" none)
        QStringList perDay;          // "Requests of the day" of each day printed, in order
        const char *total;           // the month's
        QStringList shown, notShown; // request numbers
    };
    // With H0001 the requests are 001 on the 2nd, 004 on the 3rd and 006 on the 31st, so each day
    // shows 1 and the month 3. C0001 has 002 and 005 on the first two days only; a day without a
    // request prints no count, which is why its list has two entries, not three.
    const Case cases[] = {
        {"",
         {"2", "3", "1"},
         "6",
         {"T2003001", "T2003002", "T2003003", "T2003004", "T2003005", "T2003006"},
         {"T2003007", "T2002001"}},
        {"H0001",
         {"1", "1", "1"},
         "3",
         {"T2003001", "T2003004", "T2003006"},
         {"T2003002", "T2003003", "T2003005"}},
        {"C0001",
         {"1", "1"},
         "2",
         {"T2003002", "T2003005"},
         {"T2003001", "T2003003", "T2003004", "T2003006"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(*c.company ? c.company : "no company");
        shown.clear();
        withLauncher(
            QStringLiteral("RADLOGBOOK"), QString(),
            [&](frmDateRange &w) {
                if (*c.company) {
                    // As in the other logbook test, the answer to the list has to be waiting
                    // before the search button opens it.
                    pickInList(QString::fromLatin1(c.company));
                    ui::Click(w.cmdSearchAccount);
                }
                // Option 2 takes both patient classes, so the company alone narrows the list; the
                // data mixes admissions and out-patients under H0001.
                ui::Click(w.optPxType(2));
                ui::Click(w.cmdOk);
            },
            true);
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        QStringList perDay;
        // Collects the daily counts in the order they are printed. Comparing the whole list checks
        // the number of days and their sequence as well as the figures.
        for (const auto &m :
             QRegularExpression(QStringLiteral("Requests of the day: (\\d+)")).globalMatch(text))
            perDay << m.captured(1);
        EXPECT_EQ(perDay, c.perDay) << text.toStdString();
        EXPECT_TRUE(hasLine(text, {QStringLiteral("Total requests: ") + QLatin1String(c.total)}))
            << text.toStdString();
        for (const QString &number : c.shown)
            EXPECT_TRUE(hasWord(text, number)) << number.toStdString();
        for (const QString &number : c.notShown)
            EXPECT_FALSE(hasWord(text, number)) << number.toStdString();
    }
}

TEST_F(ReportFigures, EachSubCodeOfTheStatisticalReportsCountsByItsOwnGrouping)
{
    // The branches are tried in order: out-patients are settled first, so the admission type is
    // looked up for admissions only. A type other than 'ER', or none at all, ends as a regular
    // admission.
    const QString admission =
        QStringLiteral(
            "CASE WHEN NOT (%1) THEN 'Out-patient' WHEN (SELECT p.AdmissionType FROM "
            "PATIENT_DATA..tbPatient p WHERE p.IDNum = r.IdNum) = 'ER' THEN 'In-patient, through the ER' "
            "ELSE 'In-patient, regular admission' END")
            .arg(kInPatient);
    // The class is looked up in the admissions first and, when that gives NULL, in the
    // out-patients. Only 'S' means service; a missing class counts as private.
    const QString classification = QStringLiteral(
        "CASE WHEN ISNULL((SELECT p.PatientClass FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = "
        "r.IdNum), (SELECT o.PatientClass FROM PATIENT_DATA..tbOutPatient o WHERE o.IDNum = "
        "r.IdNum)) = 'S' THEN 'Service' ELSE 'Private' END");
    struct Case {
        // `heading` is the caption of the report's first column, `grouping` the SQL whose values
        // are its rows. `where` may be left out of a row in the table below; it is then empty, and
        // an always-true condition takes its place.
        const char *code, *subCode, *heading;
        QString grouping, where;
    };
    // The title each sub-code's report is headed with.
    const std::map<QString, QString> titles = {
        {"STATISCALREPORTS 1", "Statistical Report by Admission Type"},
        {"STATISCALREPORTS 2", "Statistical Report by Patient Classification"},
        {"STATISCALREPORTS 3", "Statistical Report by Account Type"},
        {"STATISCALREPORTS ", "Statistical Report"},
        {"OTHERSTATISCALREPORTS 1", "Statistical Report per Receptionist"},
        {"OTHERSTATISCALREPORTS 2", "Statistical Report per Technologist"},
        {"OTHERSTATISCALREPORTS 3", "Statistical Report per Resident"},
        {"OTHERSTATISCALREPORTS 4", "Statistical Report per Consultant"},
        {"OTHERSTATISCALREPORTS ", "Statistical Report per Patient Class"},
    };
    // Groupings by a person who may not be set carry a `where` that drops requests without one, as
    // the reports are expected to print no row for them. The receptionist and the patient class
    // need none.
    const Case cases[] = {
        {"STATISCALREPORTS", "1", "Admission", admission},
        {"STATISCALREPORTS", "2", "Patient classification", classification},
        {"STATISCALREPORTS", "3", "Account type", accountType()},
        {"STATISCALREPORTS", "", "Examination", QStringLiteral("ISNULL(r.Description, r.ItemID)")},
        {"OTHERSTATISCALREPORTS", "1", "Entered by", QStringLiteral("r.UserID")},
        {"OTHERSTATISCALREPORTS", "2", "Technologist",
         QStringLiteral(
             "(SELECT t.RadTech FROM RADIOLOGY..tbRadioFilmRecord t WHERE t.RequestNum = r.RequestNum)"),
         QStringLiteral(
             "EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioFilmRecord t WHERE t.RequestNum = r.RequestNum "
             "AND ISNULL(t.RadTech, '') <> '')")},
        {"OTHERSTATISCALREPORTS", "3", "Resident", QStringLiteral("r.resident"),
         QStringLiteral("ISNULL(r.resident, '') <> ''")},
        {"OTHERSTATISCALREPORTS", "4", "Verified by", QStringLiteral("ISNULL(r.verifiedby, r.VerifyByID)"),
         QStringLiteral("ISNULL(r.verifiedby, ISNULL(r.VerifyByID, '')) <> ''")},
        {"OTHERSTATISCALREPORTS", "", "Patient class",
         QStringLiteral("CASE WHEN %1 THEN 'In-patient' ELSE 'Out-patient' END").arg(kInPatient)},
    };
    // Holds the part of each report already seen, to show that no two sub-codes print the same
    // content.
    QStringList bodies;
    for (const Case &c : cases) {
        SCOPED_TRACE((QString::fromLatin1(c.code) + QStringLiteral(" ") + QString::fromLatin1(c.subCode))
                         .toStdString());
        shown.clear();
        withLauncher(QString::fromLatin1(c.code), QString::fromLatin1(c.subCode),
                     [](frmDateRange &w) { ui::Click(w.cmdOk); });
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        EXPECT_TRUE(hasLine(text, {QString::fromLatin1(c.heading), QStringLiteral("Requests")}))
            << text.toStdString();
        // The key is the code, a blank and the sub-code, so the case without a sub-code has a key
        // that ends in a blank. at() throws for a key that is not in the map, so a new case needs
        // its title there too.
        const QString title =
            titles.at(QString::fromLatin1(c.code) + QLatin1Char(' ') + QString::fromLatin1(c.subCode));
        // The title must fill a line by itself. A plain contains() would find "Statistical Report"
        // inside "Statistical Report per Resident" and accept the wrong report for an empty
        // sub-code.
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("\\n *") + QRegularExpression::escape(title) + QStringLiteral(" *\\n"))))
            << title.toStdString() << "\n"
            << text.toStdString();
        expectCountsPrinted(
            text, expectedCounts(c.grouping, c.where.isEmpty() ? QStringLiteral("1 = 1") : c.where));
        // Takes the text after the first occurrence of the heading, which leaves out what stands
        // before it. Two reports that differ only in those opening lines would thus still be
        // caught as the same.
        const QString body = text.section(QString::fromLatin1(c.heading), 1);
        EXPECT_FALSE(bodies.contains(body)) << "a report of its own";
        bodies << body;
    }
}

TEST_F(ReportFigures, TheStatisticsPerUserCountTheUsersOfTheGroupPicked)
{
    struct Case {
        // The index of the option button in the launcher's group panel; each row pairs it with the
        // column heading and the SQL grouping that its report must show.
        int option;
        const char *group, *heading;
        QString grouping, where;
    };
    // The consultant is the one who verified, taken from the second column when the first is NULL.
    // For referrals the doctor's name is looked up by code and the code itself stands in when no
    // name is found, so no request is dropped.
    const Case cases[] = {
        {0, "Consultant", "Verified by", QStringLiteral("ISNULL(r.verifiedby, r.VerifyByID)"),
         QStringLiteral("ISNULL(r.verifiedby, ISNULL(r.VerifyByID, '')) <> ''")},
        {1, "Technologist", "Technologist",
         QStringLiteral(
             "(SELECT t.RadTech FROM RADIOLOGY..tbRadioFilmRecord t WHERE t.RequestNum = r.RequestNum)"),
         QStringLiteral(
             "EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioFilmRecord t WHERE t.RequestNum = r.RequestNum "
             "AND ISNULL(t.RadTech, '') <> '')")},
        {2, "Resident", "Resident", QStringLiteral("r.resident"),
         QStringLiteral("ISNULL(r.resident, '') <> ''")},
        {3, "Typist", "Typist", QStringLiteral("r.transcribedby"),
         QStringLiteral("ISNULL(r.transcribedby, '') <> ''")},
        {4, "Receptionist", "Entered by", QStringLiteral("r.UserID"), QStringLiteral("1 = 1")},
        {5, "Referrals", "Requesting doctor",
         QStringLiteral("ISNULL((SELECT d.Lastname + ', ' + d.Firstname FROM BUILD_FILE..tbCoDoctor d WHERE "
                        "d.DoctorID = r.RequestDoctorCode), ISNULL(r.RequestDoctorCode, ''))"),
         QStringLiteral("1 = 1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group);
        shown.clear();
        // Ok does not run this report at once: it brings up the panel of groups, and the click on
        // an option runs it. The visibility check in between makes a missing panel fail there,
        // before the option is clicked.
        withLauncher(QStringLiteral("STATISTICALPERUSER"), QString(), [&](frmDateRange &w) {
            ui::Click(w.cmdOk);
            ASSERT_TRUE(w.pctPatientType->isVisibleTo(&w));
            ui::Click(w.optPatientType(c.option));
        });
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        EXPECT_TRUE(hasLine(text, {QString::fromLatin1(c.heading), QStringLiteral("Requests")}))
            << text.toStdString();
        // The per-user statistics count every section's requests.
        const QList<QStringList> expected =
            rows(QStringLiteral(
                     "SELECT g, COUNT(*), SUM(CASE WHEN Status = 'V' AND Cancelled = 0 THEN 1 ELSE 0 END), "
                     "SUM(CASE WHEN Status <> 'V' AND Cancelled = 0 THEN 1 ELSE 0 END), SUM(Cancelled) "
                     "FROM (SELECT %1 AS g, r.Status, CASE WHEN %2 THEN 1 ELSE 0 END AS Cancelled "
                     "FROM RADIOLOGY..tbRadiologyRequests r WHERE %3 AND %4) k GROUP BY g ORDER BY g")
                     .arg(c.grouping, kCancelled, period(), c.where));
        expectCountsPrinted(text, expected);
    }
}

TEST_F(ReportFigures, TheDailySummaryListsTheRequestsOfTheAccountTypeChosen)
{
    // The daily window is run for today and the SQL uses the same day, bounded by today's midnight
    // and tomorrow's.
    const QDate day = QDate::currentDate();
    const QString dayWhere =
        QStringLiteral("r.TransDate >= '%1 00:00:00.000' AND r.TransDate < '%2 00:00:00.000'")
            .arg(day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate));
    // The position in this array is the index of the option clicked below, and the text is the
    // value accountType() gives, so the order must follow the window's buttons.
    const char *types[] = {"HMO", "PDAF", "Corporate"};
    for (int option = 0; option < 3; ++option) {
        SCOPED_TRACE(types[option]);
        const QList<QStringList> expected =
            rows(QStringLiteral(
                     "SELECT r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'XR' "
                     "AND %1 AND %2 = '%3' ORDER BY r.RequestNum")
                     .arg(dayWhere, accountType(), QString::fromLatin1(types[option])));
        // accountType() always gives a value, so = and <> divide the day's X-ray requests into two
        // lists with nothing left over.
        const QList<QStringList> others =
            rows(QStringLiteral(
                     "SELECT r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'XR' "
                     "AND %1 AND %2 <> '%3' ORDER BY r.RequestNum")
                     .arg(dayWhere, accountType(), QString::fromLatin1(types[option])));
        // Makes sure there is something the report has to leave out. The expected list itself may
        // be empty; the total to be printed is then 0.
        EXPECT_FALSE(others.isEmpty());
        shown.clear();
        // Ok first, then the account type, as with the groups of the per-user statistics: the
        // option click is what runs the report.
        withDaily(QStringLiteral("DailySummaryPatientType"), day, [&](frmDaily &w) {
            ui::Click(w.cmdOk);
            ui::Click(w.optPatientType(option));
        });
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        EXPECT_TRUE(hasLine(text, {QStringLiteral("Total requests: ") + QString::number(expected.size())}))
            << text.toStdString();
        for (const QStringList &r : expected)
            EXPECT_TRUE(hasWord(text, r.at(0))) << r.at(0).toStdString();
        for (const QStringList &r : others)
            EXPECT_FALSE(hasWord(text, r.at(0))) << r.at(0).toStdString();
    }
}

// The audit and income reports the launcher prepares itself, run from the
// launcher for the section current at the time (and at the site whose
// income report takes one exam, for each exam): the total is the net of the
// lines both bills hold for the section (a line crediting a charge, "C",
// takes its amount off), and each exam's subtotal when the lines are
// grouped by exam.
TEST_F(ReportFigures, TheLaunchersOwnAuditAndIncomeReportsTotalTheNetOfTheSectionsBills)
{
    // Both bills' lines, a credit taken off whichever sign it was stored with.
    const QString lines = QStringLiteral(
        "(SELECT '1' AS Bill, b.TransDate, b.RevenueID, b.ItemID, ISNULL(b.Description, b.ItemID) AS Exam, "
        "CASE WHEN ISNULL(b.DrCr, 'D') = 'C' AND b.Amount > 0 THEN -b.Amount ELSE b.Amount END AS Net "
        "FROM BILLING..tbBillDailyBill b UNION ALL SELECT '2', o.TransDate, o.RevenueID, o.ItemID, "
        "ISNULL(o.Description, o.ItemID), CASE WHEN ISNULL(o.DrCr, 'D') = 'C' AND o.Amount > 0 THEN "
        "-o.Amount "
        "ELSE o.Amount END FROM BILLING..tbBillOPDailyOut o) c");
    // Hides the fixture's period() in this test, because the lines are read under the name c
    // rather than r. The bounds are worked out in the same way.
    const QString period =
        QStringLiteral("c.TransDate >= '%1 00:00:00.000' AND c.TransDate < '%2 00:00:00.000'")
            .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate));
    struct Case {
        // `section` is the current section when the report is run, `lines` the section whose bills
        // it must total. They differ where a report has a fixed section: the bone densitometry
        // audit is run from "XR" and totals "BM".
        const char *name, *code, *client, *section, *sectionName;
        const char *lines; // the section the report totals
        bool grouped = false;
        const char *exam = "";
    };
    const Case cases[] = {
        {"audit, X-ray", "AUDITZORP", "DEMO", "XR", "X-Ray", "XR"},
        {"audit, CT", "AUDITZORP", "DEMO", "CT", "CT Scan", "CT"},
        {"mammography audit", "AUDIT_MAMMO", "DEMO", "MM", "Mammography", "MM"},
        // Bone densitometry's and mammography's whatever the current section.
        {"bone densitometry audit", "BMDAUDIT", "DEMO", "XR", "X-Ray", "BM"},
        {"mammography audit of the mammography file", "MAMMO", "DEMO", "XR", "X-Ray", "MM"},
        {"income, X-ray", "INCOMEZORP", "DEMO", "XR", "X-Ray", "XR"},
        {"income, CT", "INCOMEZORP", "DEMO", "CT", "CT Scan", "CT"},
        {"income", "INCOME", "DEMO", "XR", "X-Ray", "XR"},
        {"income grouped by exam", "INCOME", "DEMO", "XR", "X-Ray", "XR", true},
        {"income at the site of one exam, every exam", "INCOME", "BEX", "XR", "X-Ray", "XR"},
        {"income at the site of one exam, Chest PA", "INCOME", "BEX", "XR", "X-Ray", "XR", false, "XR001"},
        {"income at the site of one exam, CT Brain", "INCOME", "BEX", "CT", "CT Scan", "CT", false, "CT001"},
    };
    std::map<QString, QString> totals; // case -> total
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The site, section and section name are program-wide state that the report is run under,
        // so they are set anew for each case before the launcher opens; otherwise a value from the
        // previous case would carry over.
        Prog.ClientCode = QString::fromLatin1(c.client);
        Prog.CurrentRevenueID = QString::fromLatin1(c.section);
        Prog.CurrentSectionName = QString::fromLatin1(c.sectionName);
        QString where = QStringLiteral("%1 AND c.RevenueID = '%2'").arg(period, QString::fromLatin1(c.lines));
        if (*c.exam) where += QStringLiteral(" AND c.ItemID = '%1'").arg(QString::fromLatin1(c.exam));
        // A charge of 250.00 and a credit of 100.00 net 150.00, whether the credit was stored as
        // 100.00 or -100.00, as only a positive credit is negated. The two bills are joined with
        // UNION ALL, which keeps lines that happen to be equal; UNION would merge them and lower
        // the total.
        const QStringList sum =
            row(QStringLiteral("SELECT COUNT(*), ISNULL(SUM(c.Net), 0) FROM %1 WHERE %2").arg(lines, where));
        // With no lines the sum would be 0.00, and a report that found nothing would match it.
        ASSERT_NE(sum.value(0), "0") << "the demo holds lines for it";
        shown.clear();
        withLauncher(QString::fromLatin1(c.code), QString(), [&](frmDateRange &w) {
            // Ticked before Ok, since it decides how the lines are grouped in the report that Ok
            // runs.
            if (c.grouped) ui::Click(w.chkSection);
            if (*c.exam) w.txtExamID->SetText(QString::fromLatin1(c.exam)); // as the exam look-up fills it
            ui::Click(w.cmdOk);
        });
        // The launcher's own named reports stay on screen in a viewer of
        // their own; the others are shown as every report is.
        for (platform::Form *form : platform::LoadedForms()) {
            // Picks the report viewers among all loaded forms; the cast gives null for any other
            // kind of window.
            auto *viewer = dynamic_cast<reports::frmReport *>(form);
            if (!viewer || !viewer->isVisible()) continue;
            // Brings these reports into the same list as the modal ones, so the checks below need
            // not know which way a report was shown. The parameter list stays empty, as it is not
            // looked at here.
            shown.push_back(
                {viewer->Caption(), {}, reporttext::ReportText(*viewer->crvReport->reportSource())});
            // Closed at once, or the next case would find this viewer still on screen and count
            // two reports.
            ui::Click(viewer->cmdClose);
        }
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        EXPECT_TRUE(hasLine(text, {QStringLiteral("Total:"), money(sum.at(1))}))
            << sum.join(' ').toStdString() << "\n"
            << text.toStdString();
        totals[QString::fromLatin1(c.name)] = sum.at(1);
        if (c.grouped) {
            // Grouped by bill as well as exam: an exam that occurs on both bills is expected to
            // have a subtotal for each, not one for the two together.
            const QList<QStringList> exams = rows(
                QStringLiteral("SELECT c.Bill, c.Exam, SUM(c.Net) FROM %1 WHERE %2 GROUP BY c.Bill, c.Exam")
                    .arg(lines, where));
            // At least two groups are needed for the subtotals to show more than the grand total
            // does.
            ASSERT_GE(exams.size(), 2);
            for (const QStringList &e : exams)
                EXPECT_TRUE(hasLine(
                    text, {QStringLiteral("Subtotal, ") + e.at(1) + QLatin1Char(':'), money(e.at(2))}))
                    << e.join(QStringLiteral(" | ")).toStdString() << "\n"
                    << text.toStdString();
        }
    }
    // The demo tells the sections and an exam from its section's other exams.
    EXPECT_NE(totals.at("audit, X-ray"), totals.at("audit, CT"));
    // The keys are the names in the table of cases; at() throws when a case is renamed there and
    // not here.
    EXPECT_NE(totals.at("income at the site of one exam, every exam"),
              totals.at("income at the site of one exam, Chest PA"));
}

// The borrowed and returned films lists run from their options window for
// each section that lent films and each order offered: they list the
// section's loans still out (no return date) or brought back, each once,
// and count them; the order changes where a loan stands, never which loans
// are listed, and a borrower stored with a backtick is named with the
// apostrophe it stands for.
TEST_F(ReportFigures, TheFilmLoanListsListTheSectionsLoansOutOrBackInEveryOrder)
{
    struct Kind {
        // Both windows are handled through their common base, so a single loop can sort, view and
        // close either one.
        reports::frmFilmLoanReport *window;
        // How many sort options the window has; the loop below clicks each, from 0 up to this
        // number less one.
        int orders;
        const char *where, *total;
    };
    const Kind kinds[] = {
        {&reports::frmBorrowReport::Default(), 7, "l.ReturnedDate IS NULL", "Films out: "},
        {&reports::frmReturnReport::Default(), 10, "l.ReturnedDate IS NOT NULL", "Films returned: "},
    };
    int withLoans = 0;
    for (const Kind &k : kinds) {
        for (const char *section : {"XR", "CT"}) {
            Prog.CurrentRevenueID = QString::fromLatin1(section);
            // The loans that must be listed for this window and section. The order is left open,
            // since the checks look for each number wherever it stands.
            const QList<QStringList> loans = rows(
                QStringLiteral("SELECT l.RequestNum FROM RADIOLOGY..tbRadioFilmLoans l WHERE l.RevenueID = "
                               "'%1' AND %2")
                    .arg(QString::fromLatin1(section), QString::fromLatin1(k.where)));
            // All remaining loans: those of other sections, and this section's loans in the
            // opposite state. The same request number can be in here and in `loans`, for instance
            // after being lent twice.
            const QList<QStringList> others =
                rows(QStringLiteral("SELECT l.RequestNum FROM RADIOLOGY..tbRadioFilmLoans l WHERE NOT "
                                    "(l.RevenueID = '%1' AND %2)")
                         .arg(QString::fromLatin1(section), QString::fromLatin1(k.where)));
            // Counts the combinations of window and section that have loans, out of four. An empty
            // one is still run and must print a count of 0.
            if (!loans.isEmpty()) ++withLoans;
            for (int order = 0; order < k.orders; ++order) {
                SCOPED_TRACE((QString::fromLatin1(k.total) + QString::fromLatin1(section) +
                              QStringLiteral(", order %1").arg(order))
                                 .toStdString());
                shown.clear();
                // Registered by window name because the type at hand is the common base. The name
                // belongs to the window shown below, which is what makes the static_cast valid.
                dialogs.OnShow(k.window->Name(), [&](platform::Form &form) {
                    auto &w = static_cast<reports::frmFilmLoanReport &>(form);
                    ui::Click(w.optSort(order));
                    ui::Click(w.cmdView);
                    // The list may or may not close the window, so Close is clicked only while it
                    // is still loaded; the modal Show then returns.
                    if (w.IsLoaded()) ui::Click(w.cmdClose);
                });
                k.window->Show(platform::vbModal);
                ASSERT_EQ(shown.size(), 1u);
                const QString &text = shown[0].text;
                EXPECT_TRUE(text.contains(QString::fromLatin1(k.total) + QString::number(loans.size())))
                    << text.toStdString();
                // Exactly one occurrence is required, so a loan that a join printed twice fails.
                // The blanks around the number are only looked at and not consumed, which lets two
                // numbers with a single blank between them both count.
                for (const QStringList &l : loans)
                    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("(?<!\\S)") + l.at(0) +
                                                            QStringLiteral("(?!\\S)"))),
                              1)
                        << l.at(0).toStdString() << "\n"
                        << text.toStdString();
                for (const QStringList &l : others)
                    if (!loans.contains(l)) {
                        // Checked only for numbers that are not also expected: a request lent,
                        // returned and lent again is rightly on the list although one of its loans
                        // is not.
                        EXPECT_FALSE(hasWord(text, l.at(0))) << l.at(0).toStdString();
                    }
                // The borrower the borrowing window stored with a backtick
                // for the apostrophe ("Dr. Patrick O`Neil", X-ray's loan
                // still out) is named with the apostrophe.
                EXPECT_FALSE(text.contains(QLatin1Char('`'))) << text.toStdString();
                // The loan concerned is X-ray's and still out, so its borrower can be looked for
                // only in this window and section; it must be there in each of the orders.
                if (k.window == &reports::frmBorrowReport::Default() && QLatin1String(section) == "XR") {
                    EXPECT_TRUE(text.contains("Dr. Patrick O'Neil")) << text.toStdString();
                }
            }
        }
    }
    EXPECT_GE(withLoans, 3) << "the demo holds loans out and back in more than one section";
}

// Each section numbers its requests on its own, so CT may hold a request
// numbered as one of X-ray's: CT's loan of it is listed once, naming CT's
// patient, exam and result, and X-ray's list names X-ray's own. (A suite of
// its own: it renumbers the demo's CT request 9000015, lent with its
// patient's whole folder, as X-ray's 9000007, lent to Dr. Patrick O'Neil.)
class FilmLoanSections : public ReportFigures {};

// Gives both sections a request with the same number, but with different patients, exams and
// result dates, then runs the borrowed films list for each. A lookup by number alone would mix the
// two or list the loan twice.
TEST_F(FilmLoanSections, ALoanNamesTheRequestOfItsOwnSection)
{
    // The order matters. The CT request is renumbered first, as the later insert copies its
    // patient and exam by the new number. Old results for the numbers are deleted before new ones
    // go in, so each section has one result, dated 3 December for CT and 20 November for X-ray.
    for (
        const char *sql : {
            "UPDATE RADIOLOGY..tbCTRequest SET RequestNum = '9000007', LastName = 'VILLAROSA', FirstName = "
            "'Corazon', MiddleName = 'Dizon', Description = 'CT Brain Plain' WHERE RequestNum = '9000015'",
            "UPDATE RADIOLOGY..tbRadioFilmLoans SET RequestNum = '9000007' WHERE RevenueID = 'CT' AND "
            "RequestNum = '9000015'",
            "DELETE FROM RADIOLOGY..tbCTResult WHERE RequestNum IN ('9000007', '9000015')",
            "DELETE FROM RADIOLOGY..tbXRResult WHERE RequestNum = '9000007'",
            "INSERT INTO RADIOLOGY..tbCTResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, ResultDate, "
            "RadCode, UserID, ExamDate, Examination, EditCount) SELECT RequestNum, 'CT', HospNum, IdNum, "
            "Code, "
            "'2026-12-03 10:00:00.000', 'D001', '4001', '2026-12-03 09:00:00.000', Description, 0 FROM "
            "RADIOLOGY..tbCTRequest WHERE RequestNum = '9000007'",
            "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, ResultDate, "
            "RadCode, UserID, ExamDate, Examination, EditCount) SELECT RequestNum, 'XR', HospNum, IdNum, "
            "Code, "
            "'2026-11-20 09:00:00.000', 'D001', '4001', '2026-11-20 08:00:00.000', Description, 0 FROM "
            "RADIOLOGY..tbXRRequest WHERE RequestNum = '9000007'",
        })
        db->Execute(QString::fromLatin1(sql));
    // X-ray's own patient and exam are read from the table instead of being written out, so the
    // test follows the demo's data.
    const QStringList xray = row(QStringLiteral(
        "SELECT LastName, Description FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '9000007'"));
    ASSERT_EQ(xray.size(), 2);
    // If both requests had the same patient name, the report could take the wrong section's and
    // still pass.
    ASSERT_NE(xray.at(0), QStringLiteral("VILLAROSA"));
    const struct {
        const char *section;
        QString patient, exam, resultDate, other;
    } cases[] = {
        {"CT", QStringLiteral("VILLAROSA, Corazon Dizon"), QStringLiteral("CT Brain Plain (Whole folder)"),
         QStringLiteral("12/03/2026"), xray.at(0)},
        {"XR", xray.at(0), xray.at(1), QStringLiteral("11/20/2026"), QStringLiteral("VILLAROSA")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section);
        // The window lists the loans of the current section, so this is what switches between the
        // two lists.
        Prog.CurrentRevenueID = QString::fromLatin1(c.section);
        shown.clear();
        dialogs.OnShow(reports::frmBorrowReport::Default().Name(), [&](platform::Form &form) {
            auto &w = static_cast<reports::frmFilmLoanReport &>(form);
            ui::Click(w.optSort(0));
            ui::Click(w.cmdView);
            if (w.IsLoaded()) ui::Click(w.cmdClose);
        });
        reports::frmBorrowReport::Default().Show(platform::vbModal);
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        // Keeps just the lines that hold the shared number. Exactly one must remain, and the
        // patient, exam and result date are then looked for in that line, which proves that they
        // belong to the same loan.
        const QStringList lines = text.split(QLatin1Char('\n')).filter(QStringLiteral("9000007"));
        ASSERT_EQ(lines.size(), 1) << text.toStdString();
        EXPECT_TRUE(lines[0].contains(c.patient)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(c.exam)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(c.resultDate)) << lines[0].toStdString();
        EXPECT_FALSE(hasWord(text, c.other)) << text.toStdString();
    }
}

// The lists a procedure prepares before they open, run from their windows on
// the demo department: the in-patient census (the patients in the hospital
// at the end of the day: admitted before the next day, not discharged
// before it), the day's discharges, the day's discharge notices, and the
// period census of the section group's requests of each patient class (not
// cancelled) at the site that takes a period: each lists its rows once and
// counts them.
TEST_F(ReportFigures, TheWorkTableListsListAndCountTheRowsTheTablesGive)
{
    const QDate today = QDate::currentDate();
    const QString day = today.toString(Qt::ISODate), next = today.addDays(1).toString(Qt::ISODate);
    // Checks a list in two ways: the printed count equals the number of records, and the first
    // column of each record is in the text. The queries passed in must therefore select the
    // identifying number first.
    const auto expectListed = [this](const QString &text, const QString &label,
                                     const QList<QStringList> &listed) {
        EXPECT_TRUE(hasLine(text, {label + QString::number(listed.size())})) << text.toStdString();
        for (const QStringList &r : listed)
            EXPECT_TRUE(hasWord(text, r.at(0))) << r.at(0).toStdString() << "\n" << text.toStdString();
    };
    // The census, both arrangements.
    const QList<QStringList> inHospital = rows(
        QStringLiteral("SELECT p.IDNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON "
                       "m.HospNum = p.HospNum WHERE p.AdmDate < '%1 00:00:00.000' AND (p.DcrDate IS NULL "
                       "OR p.DcrDate >= '%1 00:00:00.000')")
            .arg(next));
    // A patient discharged today has a discharge time before `next` and so is not in this list,
    // but in the one of today's discharges further down. One admitted late today is in it.
    ASSERT_FALSE(inHospital.isEmpty());
    // Both arrangements are checked against the same patients, as the option may change the order
    // but not who is listed.
    for (int option : {0, 1}) {
        SCOPED_TRACE(option ? "census by station" : "census by name");
        shown.clear();
        reports::frmCensus &w = ui::Open<reports::frmCensus>();
        ui::Click(w.optCensus(option));
        ui::Click(w.cmdView);
        // The census window stays open after View, so it is closed here without asking; otherwise
        // it would still be open when the second arrangement is run.
        ui::Click(w.cmdClose);
        ASSERT_EQ(shown.size(), 1u);
        expectListed(shown[0].text, QStringLiteral("Total patients: "), inHospital);
    }
    // The admissions discharged today.
    const QList<QStringList> discharged =
        rows(QStringLiteral(
                 "SELECT p.IDNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate >= '%1 00:00:00.000' AND "
                 "p.DcrDate < '%2 00:00:00.000'")
                 .arg(day, next));
    // An empty list would reduce the check to a printed count of 0, so the demo must have a
    // discharge today.
    ASSERT_FALSE(discharged.isEmpty());
    shown.clear();
    withDaily(QStringLiteral("DAILYDISCHARGE"), today, [](frmDaily &w) { ui::Click(w.cmdOk); });
    ASSERT_EQ(shown.size(), 1u);
    expectListed(shown[0].text, QStringLiteral("Total patients: "), discharged);
    // The discharge notices raised today.
    const QList<QStringList> notices =
        rows(QStringLiteral("SELECT n.idnum FROM STATION..tbnursedischargenotice n WHERE n.NoticeDate >= '%1 "
                            "00:00:00.000' AND n.NoticeDate < '%2 00:00:00.000'")
                 .arg(day, next));
    ASSERT_FALSE(notices.isEmpty());
    shown.clear();
    withDaily(QStringLiteral("DISCHARGENOTICE"), today, [](frmDaily &w) { ui::Click(w.cmdOk); });
    ASSERT_EQ(shown.size(), 1u);
    expectListed(shown[0].text, QStringLiteral("Total notices: "), notices);
    // The period census of the X-ray group at the site that takes a period.
    Prog.ClientCode = QStringLiteral("FUSK");
    // Run for the 31 days of the fixture. The site code set above makes the daily window ask for a
    // period, so it has a second date to fill.
    for (const QString &code : {QStringLiteral("IN"), QStringLiteral("OUT")}) {
        SCOPED_TRACE(code.toStdString());
        const bool in = code == QLatin1String("IN");
        // The same rules as for the one-day census, with the fixture's period in place of a fixed
        // day. The amount is fetched as a second column, which the check of the list ignores and
        // the loop below adds up.
        const QList<QStringList> requests =
            rows(QStringLiteral("SELECT r.RequestNum, r.Amount FROM RADIOLOGY..tbRadiologyRequests r JOIN "
                                "RADIOLOGY..tbRadiologyRevenues s ON s.RevenueID = r.RevenueID WHERE "
                                "CAST(s.Gtype AS TEXT) = '2' AND %1 AND %2 (%3) AND NOT (%4)")
                     .arg(period(), in ? QString() : QStringLiteral("NOT"), kInPatient, kCancelled));
        ASSERT_FALSE(requests.isEmpty());
        double amount = 0;
        for (const QStringList &r : requests)
            amount += r.at(1).toDouble();
        shown.clear();
        Prog.CurrentReportCode = code;
        // withDaily() types a single date, so the window is scripted here by hand to fill both.
        // The report code has to be set before it is shown, just as there.
        dialogs.OnShow<frmDaily>([&](frmDaily &w) {
            typeDate(w.mskRange1, from);
            typeDate(w.mskRange2, to);
            ui::Click(w.cmdOk);
            if (w.IsLoaded()) ui::Click(w.cmdCancel);
        });
        frmDaily::Default().Show(platform::vbModal);
        ASSERT_EQ(shown.size(), 1u);
        expectListed(shown[0].text, QStringLiteral("Total patients: "), requests);
        // The sum is first written with two decimals and then given the thousands separators, so
        // 12345.6 is looked for as "12,345.60" beside the count.
        EXPECT_TRUE(
            hasLine(shown[0].text, {QStringLiteral("Total patients: ") + QString::number(requests.size()),
                                    money(QString::number(amount, 'f', 2))}))
            << shown[0].text.toStdString();
    }
}

// The sites whose logbook command gives six values (the period, the section,
// the hospital's name and address, the title) with the logbook file the
// department makes for them installed as their customised copy: the logbook
// lists every request of the section in the period, cancelled ones with
// them, and counts them; with the standard file it would list none.
TEST_F(ReportFigures, TheSixValueLogbookOfItsSitesListsEveryRequestOfTheSection)
{
    // The reports are run from a program folder of the test's own, so that a customised file can
    // be added without touching the real ones. It is removed when the test ends.
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // Must come before the copy below: QFile::copy creates no folders and will not overwrite a
    // file, so the customised folder has to be there by then.
    reporttext::CopyDepartmentReports(program.path());
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/sites/customised/LogbookReport.rpt"),
                    program.filePath(QStringLiteral("Reports/customised/LogbookReport.rpt"))));
    // Set once the files are in place; the launcher then finds its reports under the temporary
    // folder.
    platform::SetProgramFolder(program.path());
    // No condition on cancelled requests or on the patient class, because this logbook lists them
    // all.
    const QList<QStringList> expected = rows(
        QStringLiteral("SELECT r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'XR' "
                       "AND %1 ORDER BY r.RequestNum")
            .arg(period()));
    // Requests of the other sections in the same days, which show whether the section value
    // reached the report's query.
    const QList<QStringList> others = rows(
        QStringLiteral("SELECT r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID <> 'XR' "
                       "AND %1 ORDER BY r.RequestNum")
            .arg(period()));
    ASSERT_FALSE(expected.isEmpty());
    // A count that starts with 0 can only be zero. The period must hold a cancelled request, or
    // the rule that they are listed would go untested.
    ASSERT_FALSE(
        row(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = "
                           "'XR' AND %1 AND %2")
                .arg(period(), kCancelled))
            .value(0)
            .startsWith('0'))
        << "the demo has a cancelled X-ray in the period";
    for (const char *site : {"GELDAN", "ROX"}) {
        SCOPED_TRACE(site);
        Prog.ClientCode = QString::fromLatin1(site);
        shown.clear();
        withLauncher(
            QStringLiteral("RADLOGBOOK"), QString(),
            [&](frmDateRange &w) {
                // In-patients are picked on purpose: the expected list holds both classes, so a
                // report that obeyed the option would miss the out-patients.
                ui::Click(w.optPxType(0)); // the sites' logbook takes no patient type
                ui::Click(w.cmdOk);
            },
            true);
        ASSERT_EQ(shown.size(), 1u);
        const QString &text = shown[0].text;
        // Positions 3 and 4, after the two dates and the section, hold the hospital's name and
        // address. The values go in by position, so a change in their order would show here.
        EXPECT_EQ(shown[0].parameters.mid(3, 2), (QStringList{Prog.HospitalName, Prog.HospitalAddress}));
        EXPECT_TRUE(hasLine(text, {QStringLiteral("Total requests: ") + QString::number(expected.size())}))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("XRAY Logbook Report"))) << text.toStdString();
        // Together with the total, this proves that the list is complete and the loop after it
        // that nothing of another section has slipped in.
        for (const QStringList &r : expected)
            EXPECT_TRUE(hasWord(text, r.at(0))) << r.at(0).toStdString();
        for (const QStringList &r : others)
            EXPECT_FALSE(hasWord(text, r.at(0))) << r.at(0).toStdString();
    }
}
