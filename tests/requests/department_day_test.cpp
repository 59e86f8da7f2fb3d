// The department's day is the hospital's on either server, whatever zone
// the department server runs in. The same day's work, driven through the
// windows as the clerk and the radiologist do it, on the embedded server
// (whose clock is the workstation's) and on a department server whose
// cluster runs in UTC while the workstations, and the department, are in
// Manila or in New York, at an hour when the two zones' dates or working
// hours differ: an out-patient's X-ray charged, its result verified from
// the worklist, the patient's age in the window's header and the
// worklist, the day's out-patient charges report. Every stored date, the
// charged amount, the ages and the reports of the day are the same on both
// servers and as written out below; with the department server read in its
// own zone they were not (the request dated the day before, a holiday's or
// the evening's mark-up missed or added, ages a day out).
//
// Written out from the demo's tables and the X-ray section's mark-up rules:
// the out-patient visit 000002OPD is priced at class A, where Chest PA and
// Lateral (XR002) is 520.00; the holiday mark-up is 30% of the price
// (156.00) and the one beyond regular hours 150.00, an out-patient's hours
// beyond running from 17:00 to 08:00, both included. A patient born forty
// years before the department's day is 40 on it; one born a day later, 39.
#include "lookups/frmpatientlistopd.h"
#include "reports/frmdaily.h"
#include "results/frmresultentry.h"
#include "worklist/frmstatuspatientlist.h"
#include "worklist/worklist_query.h"

#include "app/frmdeletepassword.h"
#include "common/request_grid.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/vb/vb.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "server/dialect/dialect.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"

#include "support/demo_on_server.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/report_text.h"
#include "support/request_window_suite.h"
#include "support/ui.h"
#include "support/workstation_zone.h"

#include <QApplication>
#include <QPointer>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>

using common::Prog;

namespace {

struct DayCase {
    const char *name;
    const char *zone;   // the workstations' and the department's
    QDate day;          // the department's day
    QTime time;         // of the charge; the result is verified 20 minutes later
    bool holiday;       // the department's day is on the calendar
    const char *amount; // the X-ray's line, due then
};

const DayCase Cases[] = {
    // 19:14 of the day before in UTC: the evening's mark-up, no holiday
    // (670.00).
    {"ManilaBeforeDawnOnAHoliday", "Asia/Manila", {2026, 12, 16}, {3, 14}, true, "826.00"},
    // 19:14 in UTC, beyond its regular hours (670.00).
    {"NewYorkAfternoon", "America/New_York", {2026, 12, 15}, {14, 14}, false, "520.00"},
    // 02:14 of the next day in UTC, no holiday then (670.00).
    {"NewYorkEveningOnAHoliday", "America/New_York", {2026, 12, 15}, {21, 14}, true, "826.00"},
};

void PrintTo(const DayCase &c, std::ostream *os)
{
    *os << c.name;
}

// What one server kept and showed of the day.
struct Day {
    QString headerAge, headerAgeTomorrow; // the window's header, born 40 years before the day and a day later
    QString amount, holidayBox;           // the line as the window priced it
    QStringList stored;                   // every date stored, "table.column yyyy-MM-dd HH:mm"
    QString charged;                      // the amount stored on the bill
    QStringList worklist;                 // the request's row in the worklist of today: its dates and age
    QString reportDay;                    // the day the daily report window proposes
    QStringList report;                   // the request's line in the day's out-patient report
};

QString minutes(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

class DepartmentDay : public RequestWindowSuite, public ::testing::WithParamInterface<DayCase> {
protected:
    DepartmentDay() : RequestWindowSuite(Clock::AsItIs) {}
    void SetUp() override
    {
        zone_.emplace(GetParam().zone);
        RequestWindowSuite::SetUp();
    }
    void TearDown() override
    {
        RequestWindowSuite::TearDown();
        department.reset();
        database_.reset();
        zone_.reset();
    }

    QDateTime charged() const { return QDateTime(GetParam().day, GetParam().time); }
    QDateTime verified() const { return charged().addSecs(20 * 60); }

    // The demo department on the server, as its administrator sets it up:
    // on the department server, the department's zone set on its database
    // (risql --department --time-zone) in a cluster that runs in another.
    void openDepartment(Server server)
    {
        if (server == Server::Embedded) {
            department = place_.open(Server::Embedded);
            return;
        }
        database_ = std::make_unique<pgtest::Database>(pgtest::Template::Demo, pgtest::Zone::None);
        server::pg::Link link(database_->settings());
        // The case is one the server's own zone gets wrong: its clock read
        // there is another hour of the day, or another day.
        const QDateTime there =
            link.exec(QStringLiteral("SELECT $1::timestamptz::timestamp"),
                      {charged().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss+00"))})
                .rows.front()
                .front()
                .toDateTime();
        ASSERT_NE(minutes(there), minutes(charged())) << "the cluster runs in the department's zone";
        server::pg::setDepartmentZone(link, QString::fromLatin1(GetParam().zone));
        auto c = std::make_shared<server::PgConnection>(database_->settings());
        c->Open();
        pgcalls::record(*c);
        department = c;
    }

    static void at(const QDateTime &moment)
    {
        server::dialect::setClock([moment] { return moment; });
    }

    QString hospNum()
    {
        return scalar("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000002OPD'");
    }
    void bornOn(const QDate &birth)
    {
        const QString date = platform::SqlLiteral(birth.toString(Qt::ISODate));
        department->Execute("UPDATE PATIENT_DATA..tbMaster SET BirthDate = " + date + " WHERE HospNum = '" +
                            hospNum() + "'");
        department->Execute("UPDATE RADIOLOGY..tbXRRequest SET Birthdate = " + date + " WHERE HospNum = '" +
                            hospNum() + "'");
    }
    // The visit's window opened and its header's age read, nothing charged.
    QString headerAge()
    {
        QString age;
        openVisit("000002OPD", [&](frmOutPatient &w) {
            age = w.txtAge->Text();
            dialogs.Answer("Abandon current entry?", platform::vbYes);
            ui::Click(w.cmdClose);
        });
        return age;
    }

    // Every date of the rows of `table` that `where` picks, in order:
    // "table.column yyyy-MM-dd HH:mm".
    QStringList datesOf(const QString &table, const QString &where)
    {
        QStringList dates;
        platform::Recordset rs = department->Execute("SELECT * FROM " + table + " WHERE " + where);
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i)
                if (const QVariant v = rs.Value(i); v.typeId() == QMetaType::QDateTime)
                    dates << table + QLatin1Char('.') + rs.Field(i).name.toLower() + QLatin1Char(' ') +
                                 minutes(v.toDateTime());
        dates.sort();
        return dates;
    }

    // The day's work on the server.
    Day dayOn(Server server)
    {
        Day day;
        openDepartment(server);
        if (HasFatalFailure()) return day;
        RequestWindowSuite::SetUp();
        const DayCase &c = GetParam();
        at(charged());
        department->Execute(QStringLiteral("DELETE FROM BUILD_FILE..tbcoHolidays"));
        if (c.holiday)
            department->Execute(
                QStringLiteral("INSERT INTO BUILD_FILE..tbcoHolidays (HolidayName, HolidayDate, "
                               "isFixed, Status) VALUES ('Founding Day', '%1', '1', '1')")
                    .arg(c.day.toString(Qt::ISODate)));

        // The clerk: the patient's age in the header, then the X-ray charged.
        bornOn(c.day.addDays(1).addYears(-40));
        day.headerAgeTomorrow = headerAge();
        bornOn(c.day.addYears(-40));
        day.headerAge = headerAge();
        openVisit("000002OPD", [&](frmOutPatient &w) {
            const common::GridColumns &cols = common::OutPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "cough");
            typeExam(w, cols, 1, "XR002");
            day.amount = w.grdTable->TextMatrix(1, cols.amount);
            day.holidayBox = QString::number(w.chkHoliday->Value());
            ui::Click(w.cmdSave);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
        const QString slip =
            scalar("SELECT RefNum FROM BILLING..tbBillOPDailyOut WHERE IDNum = '000002OPD' AND "
                   "ItemID = 'XR002'");
        const QString request =
            scalar("SELECT RequestNum FROM RADIOLOGY..tbXRRequest WHERE RefNum = '" + slip + "'");
        EXPECT_FALSE(request.isEmpty()) << "nothing saved";
        day.charged = scalar("SELECT Amount FROM BILLING..tbBillOPDailyOut WHERE RefNum = '" + slip + "'");

        // The radiologist, twenty minutes later: today's worklist, the
        // request opened with F6, its result verified with F3.
        at(verified());
        common::SetUserSession(
            std::make_shared<common::FixedUserSession>(department, QStringLiteral("3001")));
        Prog.CurrentEmployeeCode = QStringLiteral("3001");
        Prog.RightVerifyResult = true;
        frmStatusPatientList &list = ui::Open<frmStatusPatientList>();
        const auto rowOf = [&] {
            for (int r = 1; r < list.grdRequest->Rows(); ++r)
                if (list.grdRequest->TextMatrix(r, worklist::ColAccession) == request) return r;
            return -1;
        };
        const int row = rowOf();
        EXPECT_GT(row, 0) << "not in today's worklist";
        if (row > 0) {
            ui::ClickCell(list.grdRequest, row, worklist::ColPatientName);
            dialogs.OnShow<frmDeletePassword>([](frmDeletePassword &check) {
                ui::Type(check.txtUserid, "3001");
                ui::Type(check.txtPassword, "radio");
                ui::Click(check.cmdEnter);
            });
            ui::Press(list.grdRequest, platform::vbKeyF6);
            QPointer<frmResultEntry> w;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *window = dynamic_cast<frmResultEntry *>(top); window && window->IsLoaded())
                    w = window;
            EXPECT_FALSE(w.isNull()) << "the result window did not open";
            if (!w.isNull()) {
                w->txtInterpretation->SetText(QStringLiteral("The lungs are clear."));
                ui::Press(w->txtInterpretation, platform::vbKeyF3);
            }
            ui::Click(list.CmdToday);
            const int after = rowOf();
            for (int col : {worklist::ColStatusText, worklist::ColTransDate, worklist::ColAge,
                            worklist::ColTimeVerified})
                day.worklist << (after > 0 ? list.grdRequest->TextMatrix(after, col)
                                           : QStringLiteral("(gone)"));
        }
        list.Unload();

        // The day's out-patient charges, on the day the window proposes.
        reporttext::ShownReport shown;
        reporttext::ReadReports(dialogs, shown);
        Prog.CurrentReportCode = QStringLiteral("DAILYSUMMARY_OPD");
        dialogs.OnShow<frmDaily>([&](frmDaily &w) {
            day.reportDay = w.mskRange1->Text();
            ui::Click(w.cmdOk);
            if (w.IsLoaded()) ui::Click(w.cmdCancel);
        });
        frmDaily::Default().Show(platform::vbModal);
        for (const QString &line : shown.text.split(QLatin1Char('\n')))
            if (line.contains(request)) day.report << line.simplified();

        for (const auto &[table, key] :
             {std::pair{"RADIOLOGY..tbXRRequest", "RequestNum = '" + request + "'"},
              std::pair{"RADIOLOGY..tbXRResult", "RequestNum = '" + request + "'"},
              std::pair{"BILLING..tbBillOPDailyOut", "RefNum = '" + slip + "'"}})
            day.stored << datesOf(QString::fromLatin1(table), key);
        RequestWindowSuite::TearDown();
        department.reset();
        return day;
    }

private:
    std::optional<WorkstationZone> zone_;
    DemoOnServer place_;
    std::unique_ptr<pgtest::Database> database_;
};

TEST_P(DepartmentDay, BothServersKeepAndShowTheHospitalsDay)
{
    const DayCase &c = GetParam();
    const Day embedded = dayOn(Server::Embedded);
    ASSERT_FALSE(HasFatalFailure());
    const Day department = dayOn(Server::Department);
    ASSERT_FALSE(HasFatalFailure());
    const QString amount = QString::fromLatin1(c.amount);
    // The request and the bill dated when it was charged, the result when
    // it was verified, its exam on the day; the patient's birth date as the
    // test gave it.
    const QStringList stored{
        "RADIOLOGY..tbXRRequest.birthdate " + minutes(QDateTime(c.day.addYears(-40), QTime(0, 0))),
        "RADIOLOGY..tbXRRequest.transdate " + minutes(charged()),
        "RADIOLOGY..tbXRResult.examdate " + minutes(QDateTime(c.day, QTime(0, 0))),
        "RADIOLOGY..tbXRResult.resultdate " + minutes(verified()),
        "RADIOLOGY..tbXRResult.verifydate " + minutes(verified()),
        "BILLING..tbBillOPDailyOut.transdate " + minutes(charged()),
    };
    const QStringList listed{"Verified", charged().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), "40",
                             verified().toString(QStringLiteral("HH:mm:ss"))};
    for (const Day *d : {&embedded, &department}) {
        SCOPED_TRACE(d == &embedded ? "the embedded server" : "the department server");
        EXPECT_EQ(d->headerAge, "40");
        EXPECT_EQ(d->headerAgeTomorrow, "39");
        EXPECT_EQ(d->amount, amount);
        EXPECT_EQ(d->holidayBox, c.holiday ? "1" : "0");
        EXPECT_EQ(platform::vb::Format(platform::vb::Val(d->charged), "0.00"), amount);
        EXPECT_EQ(d->stored, stored);
        EXPECT_EQ(d->worklist, listed);
        EXPECT_EQ(d->reportDay, c.day.toString(QStringLiteral("MM/dd/yyyy")));
        ASSERT_EQ(d->report.size(), 1) << d->report.join('\n').toStdString();
        EXPECT_TRUE(d->report.front().contains(charged().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))))
            << d->report.front().toStdString();
        EXPECT_TRUE(d->report.front().endsWith(" " + amount)) << d->report.front().toStdString();
    }
    EXPECT_EQ(department.report, embedded.report);
}

INSTANTIATE_TEST_SUITE_P(Zones, DepartmentDay, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<DayCase> &info) { return info.param.name; });

} // namespace
