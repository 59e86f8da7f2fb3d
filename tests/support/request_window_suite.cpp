/*
 * Works the request windows through keystrokes and clicks, as a clerk would, against the demo
 * department's database. SetUp fixes the server's clock and then runs the start-up, which fills
 * the shared state in Prog and components::Program; TearDown takes the clock and the printer
 * factory away again. The open helpers hand the clerk's part to the scripted dialogs first and
 * open the window afterwards. The typing helpers build on one another, from a single cell up to a
 * whole exam line, and the table lookups give tests the figures to compare with.
 */
#include "support/request_window_suite.h"

#include "app/hooks.h"
#include "common/institution.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "components/galvet.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/radiosearch_component.h"
#include "platform/forms/keys.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"
#include "requests/openers.h"
#include "server/dialect/dialect.h"

#include "support/ui.h"

#include <QDateTime>

using common::Prog;

namespace {

// Only month and day are compared, so a holiday stored as 2020-12-25 matches 25 December of any
// year.
bool isFixedHoliday(const QDate &day)
{
    platform::Recordset rs = common::Open(QStringLiteral(
        "SELECT HolidayDate FROM Build_File..tbcoHolidays WHERE isFixed = '1' AND Status = '1'"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDate holiday = platform::vb::CDate(rs.Value(QStringLiteral("HolidayDate"))).date();
        if (holiday.month() == day.month() && holiday.day() == day.day()) return true;
    }
    return false;
}

// The cell's entry box up, the cell clicked unless it is up there already;
// false (and the test failed) when none comes up.
bool entryBoxAt(requests::frmRequestWindow &w, int row, int col)
{
    if (!(w.txtEntry->isVisible() && w.grdTable->Row() == row && w.grdTable->Col() == col))
        ui::ClickCell(w.grdTable, row, col);
    const bool shown = w.txtEntry->isVisible();
    // ASSERT_TRUE leaves the enclosing function with a bare return, which a bool function cannot
    // have. The lambda takes that return, so the failure is recorded and the caller still gets its
    // false.
    [&] { ASSERT_TRUE(shown) << "no entry box at " << row << ":" << col; }();
    return shown;
}

} // namespace

RequestWindowSuite::RequestWindowSuite(Clock clock) : DemoSuite(QStringLiteral("2001")), clock_(clock) {}

void RequestWindowSuite::SetUp()
{
    DemoSuite::SetUp();
    // Walks forward from today to the first day that is neither a Sunday nor a fixed holiday. If
    // 25 December is a fixed holiday and falls on a Saturday, the 26th is a Sunday and the clock
    // lands on Monday the 27th.
    if (clock_ == Clock::WorkingMorning) {
        QDate day = QDate::currentDate();
        while (day.dayOfWeek() == Qt::Sunday || isFixedHoliday(day))
            day = day.addDays(1);
        // The day is captured by value because the clock is still asked after SetUp has returned.
        // It answers 10:00 each time, so no time passes during a test.
        server::dialect::setClock([day] { return QDateTime(day, QTime(10, 0)); });
    }
    Prog.CurrentEmployeeCode = QStringLiteral("2001");
    StartUpForTheClerk(QStringLiteral("XR"));
}

void StartUpForTheClerk(const QString &revenueId)
{
    common::LoadHospitalInfo();
    common::LoadRisSettings();
    // Must come before the searches are made: RadioSearch takes its section from
    // Prog.CurrentRevenueID below.
    RequestWindowSuite::enterSection(revenueId);
    auto &P = components::Program;
    P.RadioSearch = components::CreateObject<Dunmer::clsRadioSearch>();
    P.RadioSearch->Initialize_Classes();
    P.RadioSearch->RevenueID = Prog.CurrentRevenueID;
    P.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    P.CodeSearch->SearchMode = true;
    P.CodeSearch->Initialize_Classes();
    // The forms' report files and the report viewer.
    app::InstallProgramHooks();
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
}

// Both settings live outside the fixture and would carry over into the next test of the same
// process.
void RequestWindowSuite::TearDown()
{
    platform::Report::SetPrinterFactory({});
    server::dialect::setClock({});
    DemoSuite::TearDown();
}

// A failed assertion returns from this function only, so the start-up goes on after it with the
// failure recorded.
void RequestWindowSuite::enterSection(const QString &revenueId)
{
    StoredProcs::SelectSection(revenueId);
    StoredProcs::LoadSectionSetup(revenueId);
    ASSERT_EQ(Prog.CurrentRevenueID, revenueId);
}

// The handler has to be registered before the window opens. An assertion that fails in
// pickAdmission ends only pickAdmission, so the number is checked again here to keep `user` from
// working a window without its patient.
void RequestWindowSuite::openAdmission(const QString &admission,
                                       const std::function<void(frmInPatient &)> &user)
{
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        pickAdmission(w, admission);
        if (w.txtAdmNo->Text() == admission) user(w);
    });
    requests::OpenInPatient();
}

void RequestWindowSuite::openVisit(const QString &registration,
                                   const std::function<void(frmOutPatient &)> &user)
{
    Galvet::clsOutpatientSearch visit;
    // An unknown registration ends the helper here: no window opens and `user` is not run.
    ASSERT_TRUE(visit.FillUpProperty(registration));
    dialogs.OnShow<frmOutPatient>(user);
    requests::OpenOutPatient(visit);
}

void RequestWindowSuite::openStay(bool inPatient, const QString &stay, const Clerk &user)
{
    if (inPatient)
        openAdmission(stay, [&](frmInPatient &w) { user(w, common::InPatientColumns()); });
    else
        openVisit(stay, [&](frmOutPatient &w) { user(w, common::OutPatientColumns()); });
}

void RequestWindowSuite::pickAdmission(frmInPatient &w, const QString &admission)
{
    ui::Type(w.txtSname, admission);
    ui::Press(w.txtSname, platform::vbKeyReturn);
    ASSERT_EQ(w.txtAdmNo->Text(), admission);
}

void RequestWindowSuite::requestingDoctor(requests::frmRequestWindow &w, const QString &code)
{
    w.txtDoctorID->SetText(QString());
    ui::Type(w.txtDoctorID, code);
    ui::Press(w.txtDoctorID, platform::vbKeyReturn);
}

void RequestWindowSuite::typeInto(requests::frmRequestWindow &w, int row, int col, const QString &text)
{
    if (!entryBoxAt(w, row, col)) return;
    w.txtEntry->SetText(QString());
    ui::Type(w.txtEntry, text);
}

void RequestWindowSuite::typeCell(requests::frmRequestWindow &w, int row, int col, const QString &text)
{
    if (!entryBoxAt(w, row, col)) return;
    w.txtEntry->SetText(QString());
    ui::Type(w.txtEntry, text);
    ui::Press(w.txtEntry, platform::vbKeyReturn);
}

void RequestWindowSuite::enterToNextLine(requests::frmRequestWindow &w, const common::GridColumns &c)
{
    const int next = w.grdTable->Row() + 1;
    for (int step = 0; step < 60; ++step) {
        if (w.grdTable->Row() == next && w.grdTable->Col() == c.department) return;
        if (w.cmbType->isVisible())
            ui::Press(w.cmbType, platform::vbKeyReturn);
        else if (w.txtEntry->isVisible())
            ui::Press(w.txtEntry, platform::vbKeyReturn);
        else if (w.cmdFilm->isVisible())
            ui::Click(w.cmdFilm);
        else
            ui::ClickCell(w.grdTable, w.grdTable->Row(), w.grdTable->Col());
    }
    FAIL() << "Enter never reached line " << next << "; at " << w.grdTable->Row() << ":" << w.grdTable->Col();
}

void RequestWindowSuite::typeExam(requests::frmRequestWindow &w, const common::GridColumns &c, int row,
                                  const QString &code)
{
    ui::ClickCell(w.grdTable, row, c.department);
    ASSERT_TRUE(w.txtEntry->isVisible());
    // Only an expectation: another section in the box fails the test, but the typing goes on.
    EXPECT_EQ(w.txtEntry->Text(), Prog.CurrentRevenueID);
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    // Enter on an accepted department moves the grid to the code column, so any other column means
    // it was refused.
    ASSERT_EQ(w.grdTable->Col(), c.code) << "the department was refused";
    typeCell(w, row, c.code, code);
}

QString RequestWindowSuite::money(double value)
{
    return platform::vb::Format(value, "0.00");
}

// The class becomes part of the column name, "B" reading RateB, so it must be one the price list
// has a column for. The result of roomClassOf can be passed straight in.
double RequestWindowSuite::rate(const QString &section, const QString &item, const QString &rateClass)
{
    return platform::vb::Val(scalar(QStringLiteral("SELECT Rate%1 FROM RADIOLOGY..tbBillExamListing WHERE "
                                                   "RevenueID = '%2' AND ItemID = '%3'")
                                        .arg(rateClass, section, item)));
}

QString RequestWindowSuite::roomClassOf(const QString &admission)
{
    return scalar(QStringLiteral("SELECT r.RoomClassID FROM PATIENT_DATA..tbPatient p JOIN "
                                 "BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE p.IDNum = '%1'")
                      .arg(admission));
}

QString RequestWindowSuite::wardItem(const QString &requestNum)
{
    return scalar(
        QStringLiteral("SELECT ItemID FROM STATION..tbNurseCommunicationFile WHERE RequestNum = '%1'")
            .arg(requestNum));
}
