// The request status board on the demo department, used as a clerk would:
// search a section's day, read the statuses and colours against the
// worklist's status of the same requests, click, press keys, open the popup,
// record exam times, write a reason, print slips and request forms (read
// back as text) and, at the site that keeps them, case numbers.
#include "worklist/board_rules.h"
#include "worklist/case_numbers.h"
#include "worklist/frmrequeststatus.h"

#include "app/hooks.h"
#include "common/clsfunction.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/state.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"

#include "support/demo_suite.h"
#include "support/eventually.h"
#include "support/lock_waits.h"
#include "support/report_text.h"

#include "server/connection/embedded_connection.h"
#include "support/dying_vfs.h"

#include <sqlite3.h> // the disk's error codes

#include <QImage>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>

using common::Prog;

namespace {

class BoardTest : public DemoSuite {
protected:
    BoardTest() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        app::InstallProgramHooks();
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        section("XR");
        platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
    }
    static void section(const QString &revenueId)
    {
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(revenueId);
        StoredProcs::LoadSectionSetup(revenueId);
    }
    // The board open on the demo's last four days.
    frmRequestStatus &board()
    {
        // From the first of the requests the demo department's files date
        // themselves (Joy Miranda's X-rays and the cash receipts of 9 to 12
        // December 2026) to today: the board holds them and those of the
        // days the department was built around, whatever day the test runs.
        auto &w = ui::Open<frmRequestStatus>();
        const QDateTime today = StoredProcs::GetServerDate();
        w.dtStartDate->SetValue(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        w.DTEndDate->SetValue(today);
        return w;
    }
    static void search(frmRequestStatus &w, const QString &name = {})
    {
        w.txtSearch->SetText(QString());
        if (!name.isEmpty()) ui::Type(w.txtSearch, name);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }
    // The first row of a status charged on a slip (not a cash receipt); 0
    // when none.
    static int rowOf(frmRequestStatus &w, const QString &status)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, frmRequestStatus::colStatus) == status &&
                !w.grdRequest->TextMatrix(r, frmRequestStatus::colRefNum).startsWith("OR"))
                return r;
        return 0;
    }
    static QString at(frmRequestStatus &w, int row, int col) { return w.grdRequest->TextMatrix(row, col); }
    // The colours drawn in a row's exam, as the grid shows it.
    static QSet<QRgb> drawnIn(frmRequestStatus &w, int row)
    {
        platform::FlexGrid &grid = *w.grdRequest;
        const QModelIndex index = grid.model()->index(row - 1, frmRequestStatus::colDescription - 1);
        grid.scrollTo(index);
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(index).intersected(image.rect());
        QSet<QRgb> colours;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                colours << (image.pixel(x, y) | 0xFF000000u);
        return colours;
    }
    // The status colours of the board's rows; a row still to start keeps the
    // grid's black.
    static QRgb statusInk(const QString &status)
    {
        const std::map<QString, QRgb> ink = {{"X", qRgb(0, 0, 0xFF)},
                                             {"Y", qRgb(0xFF, 0, 0xFF)},
                                             {"V", qRgb(0, 0xC0, 0)},
                                             {"R", qRgb(0xFF, 0, 0)},
                                             {"S", qRgb(0, 0, 0)}};
        return ink.at(status);
    }
    ScriptedDialogs dialogs;
};

// The board on a copy of the department of the test's own, on a disk that
// refuses the sync of the server's log once asked to.
class BoardOnDisk : public BoardTest {
protected:
    void SetUp() override
    {
        db.reset();
        department = openCopyOnFailingDisk(own.path());
        BoardTest::SetUp();
    }
    void TearDown() override
    {
        servertest::stopFailingFileCalls();
        BoardTest::TearDown();
        platform::DestroyAllForms();
        common::SetUserSession(nullptr);
        department.reset();
    }
    QTemporaryDir own;
};

} // namespace

TEST_F(BoardTest, ASectionsDaysInTheirStatusesAndColoursAgreeWithTheWorklist)
{
    for (const char *revenue : {"XR", "CT", "US", "MR", "MM", "OB", "NU"}) {
        SCOPED_TRACE(revenue);
        section(revenue);
        auto &w = board();
        search(w);
        ASSERT_GT(w.grdRequest->Rows(), 1);
        QSet<QString> statuses;
        for (int r = 1; r < w.grdRequest->Rows(); ++r) {
            const QString status = at(w, r, frmRequestStatus::colStatus);
            statuses << status;
            EXPECT_EQ(at(w, r, frmRequestStatus::colRevenueID), revenue);
            const long colour = w.grdRequest->CellForeColor(r, frmRequestStatus::colPatientName);
            const std::map<QString, long> colours = {
                {"X", 0xFF0000}, {"Y", 0xFF00FF}, {"V", 0xC000}, {"R", 0xFF}};
            if (colours.count(status)) {
                EXPECT_EQ(colour, colours.at(status)) << status.toStdString();
            }
            // The worklist's status of the same request.
            const platform::Recordset rs = common::Open(
                QStringLiteral("SELECT Status, ISNULL(swfin, '') FROM RADIOLOGY..tbRadiologyRequests WHERE "
                               "RequestNum = %1")
                    .arg(platform::SqlLiteral(at(w, r, frmRequestStatus::colRequestNum))));
            const QString worklist = rs.Text(0), swfin = rs.Text(1);
            if (status == "R")
                EXPECT_EQ(swfin, "C");
            else if (status == "X" || status == "S")
                EXPECT_EQ(worklist, "X");
            else
                EXPECT_EQ(worklist, status);
        }
        EXPECT_EQ(statuses, QSet<QString>({"X", "Y", "V", "S", "R"}));
        EXPECT_EQ(w.Caption(), Prog.CurrentSectionName + " REQUESTS STATUS");
        w.Unload();
    }
}

// The row the user has selected reads in its status colour on the light
// selection, however it came to be selected: the search leaves the last row
// selected, an arrow key and a click move the selection.
TEST_F(BoardTest, TheSelectedRowReadsInItsStatusColour)
{
    auto &w = board();
    auto check = [&](const char *how) {
        const int row = w.grdRequest->Row();
        ASSERT_GE(row, 1) << how;
        const QString status = at(w, row, frmRequestStatus::colStatus);
        const QSet<QRgb> drawn = drawnIn(w, row);
        // The words' smoothed edges blend into the selection; their strokes
        // show the colour itself, or all but.
        const QRgb ink = statusInk(status);
        auto near = [](QRgb a, QRgb b, int by) {
            return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by &&
                   std::abs(qBlue(a) - qBlue(b)) <= by;
        };
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](QRgb c) { return near(c, ink, 48); }))
            << how << ": row " << row << " (" << status.toStdString() << ") is not drawn in its colour";
        EXPECT_FALSE(
            std::any_of(drawn.begin(), drawn.end(), [&](QRgb c) { return near(c, qRgb(255, 255, 255), 16); }))
            << how << ": light text on the selection";
    };
    search(w);
    // The search walks the rows to colour them and leaves the current cell
    // on the last row and column.
    ASSERT_GT(w.grdRequest->Rows(), 3);
    EXPECT_EQ(w.grdRequest->Row(), w.grdRequest->Rows() - 1);
    EXPECT_EQ(w.grdRequest->RowSel(), w.grdRequest->Rows() - 1);
    EXPECT_EQ(w.grdRequest->Col(), w.grdRequest->Cols() - 1);
    check("the search");
    ui::Press(w.grdRequest, platform::vbKeyUp);
    EXPECT_EQ(w.grdRequest->Row(), w.grdRequest->Rows() - 2);
    check("the Up arrow");
    for (const char *status : {"X", "Y", "V", "S", "R"}) {
        const int row = rowOf(w, status);
        ASSERT_GT(row, 0) << status;
        ui::ClickCell(w.grdRequest, row, frmRequestStatus::colPatientName);
        check(status);
    }
}

// Patient H009504 has no middle name: the board names her all the same.
TEST_F(BoardTest, APatientWithoutAMiddleNameIsListedByName)
{
    auto &w = board();
    search(w, "miranda");
    QStringList listed;
    for (int r = 1; r < w.grdRequest->Rows(); ++r)
        if (at(w, r, frmRequestStatus::colHospNum) == "H009504")
            listed << at(w, r, frmRequestStatus::colPatientName).trimmed();
    ASSERT_FALSE(listed.isEmpty());
    for (const QString &name : listed)
        EXPECT_EQ(name, "Miranda, Joy");
}

TEST_F(BoardTest, TheNameTheDatesAndAllDates)
{
    auto &w = board();
    // A name starts the last name; one with an apostrophe searches safely.
    const QString last = scalar("SELECT TOP 1 LastName FROM RADIOLOGY..tbXRRequest ORDER BY TransDate DESC");
    search(w, last.left(3).toLower());
    ASSERT_GT(w.grdRequest->Rows(), 1);
    for (int r = 1; r < w.grdRequest->Rows(); ++r)
        EXPECT_TRUE(at(w, r, frmRequestStatus::colPatientName).startsWith(last.left(3), Qt::CaseInsensitive));
    search(w, "O'");
    EXPECT_EQ(dialogs.Messages().size(), 0u);

    // Reversed dates find nothing: the grid empty and out of use, and no
    // row command left on.
    search(w);
    ui::ClickCell(w.grdRequest, rowOf(w, "X"), frmRequestStatus::colPatientName);
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    w.dtStartDate->SetValue(StoredProcs::GetServerDate().addDays(1));
    w.DTEndDate->SetValue(StoredProcs::GetServerDate().addDays(-1));
    search(w);
    EXPECT_FALSE(w.grdRequest->isEnabled());
    EXPECT_FALSE(w.cmdPrint->isEnabled());
    EXPECT_FALSE(w.CmdTime->isEnabled());
    EXPECT_FALSE(w.mnuDateandTime->Enabled());

    // All Dates: the dates are out of use, the name and Search are not; the
    // search ignores the dates; the box is remembered.
    ui::Click(w.chkAllDates);
    EXPECT_FALSE(w.Frame3->isEnabled());
    EXPECT_FALSE(w.CmdToday->isEnabled());
    EXPECT_TRUE(w.txtSearch->isEnabled());
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_TRUE(w.chkAllDates->isEnabled());
    ui::Click(w.Command1);
    EXPECT_GT(w.grdRequest->Rows(), 1);
    EXPECT_EQ(platform::GetSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0"), "1");
    w.Unload();
    auto &again = ui::Open<frmRequestStatus>();
    EXPECT_EQ(again.chkAllDates->Value(), 1);
    ui::Click(again.chkAllDates);
    EXPECT_TRUE(again.Frame3->isEnabled());

    // TODAY lists today's requests only.
    ui::Click(again.CmdToday);
    const QString today = StoredProcs::GetServerDate().toString("MM/dd/yyyy");
    for (int r = 1; r < again.grdRequest->Rows(); ++r)
        EXPECT_EQ(at(again, r, frmRequestStatus::colTransDate), today);
}

TEST_F(BoardTest, AClickFillsTheStripAndOffersTheRowsCommands)
{
    auto &w = board();
    search(w);
    struct Case {
        const char *status;
        bool print, time, edit;
    } cases[] = {{"X", true, true, true},
                 {"Y", true, false, false},
                 {"V", true, false, false},
                 {"S", true, false, false},
                 {"R", false, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        const int row = rowOf(w, c.status);
        ASSERT_GT(row, 0);
        ui::ClickCell(w.grdRequest, row, frmRequestStatus::colPatientName);
        EXPECT_EQ(w.lblPatientName->Caption(), at(w, row, frmRequestStatus::colPatientName));
        EXPECT_EQ(w.lblRefnum->Caption(), at(w, row, frmRequestStatus::colRefNum));
        EXPECT_EQ(w.lblRequestNum->Caption(), at(w, row, frmRequestStatus::colRequestNum));
        EXPECT_EQ(w.cmdPrint->isEnabled(), c.print);
        EXPECT_EQ(w.CmdTime->isEnabled(), c.time);
        EXPECT_EQ(w.cmdEditWOResult->isEnabled(), c.edit);
        EXPECT_EQ(w.MnuEditWOResult->Enabled(), c.edit);
        const QString doctor = at(w, row, frmRequestStatus::colDoctor);
        if (!doctor.isEmpty()) {
            EXPECT_TRUE(w.lblDoctor->Caption().startsWith("DR. ")) << w.lblDoctor->Caption().toStdString();
        }
    }
    // The arrow keys move the strip; the slip stays the clicked row's.
    ui::ClickCell(w.grdRequest, 1, frmRequestStatus::colPatientName);
    const QString slip = w.lblRefnum->Caption();
    ui::Press(w.grdRequest, platform::vbKeyDown);
    EXPECT_EQ(w.lblPatientName->Caption(), at(w, 2, frmRequestStatus::colPatientName));
    EXPECT_EQ(w.lblRefnum->Caption(), slip);

    // A header click sorts; a second one turns the order.
    ui::ClickCell(w.grdRequest, 0, frmRequestStatus::colPatientName);
    const QString first = at(w, 1, frmRequestStatus::colPatientName);
    for (int r = 2; r < w.grdRequest->Rows(); ++r)
        EXPECT_LE(first.compare(at(w, r, frmRequestStatus::colPatientName), Qt::CaseInsensitive), 0);
    // Esc closes.
    ui::Press(w.txtSearch, platform::vbKeyEscape);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(BoardTest, TheRightClickMenuByRow)
{
    auto &w = board();
    search(w);
    QStringList offered;
    auto collect = [&offered](platform::Menu &menu) {
        offered.clear();
        for (platform::Menu *item : menu.Items())
            if (item->Visible()) offered << item->Caption();
    };
    dialogs.OnPopup("mnuFile", collect);
    ui::ClickCell(w.grdRequest, rowOf(w, "X"), 3, Qt::RightButton);
    EXPECT_EQ(offered,
              QStringList({"Request Form Printing", "Chargeslip Printing",
                           "Entry of Date and time performed the procedure", "Edit Request Details"}));
    Prog.SetupSeparateRFCS = true;
    ui::ClickCell(w.grdRequest, rowOf(w, "V"), 3, Qt::RightButton);
    EXPECT_EQ(offered.first(), "Chargeslips");
    EXPECT_FALSE(offered.contains("Chargeslip Printing"));
    // No menu on a cancelled row, and its request form is not printed.
    offered.clear();
    ui::ClickCell(w.grdRequest, rowOf(w, "R"), 3, Qt::RightButton);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(w.cmdPrint->isEnabled());
}

TEST_F(BoardTest, ExamStartAndEndMarkedAtTheMoment)
{
    Prog.RisSetting46 = true;
    auto &w = board();
    search(w);
    // A processed request nobody started.
    int row = 0;
    for (int r = 1; r < w.grdRequest->Rows() && !row; ++r)
        if (at(w, r, frmRequestStatus::colStatus) == "X" &&
            scalar(QStringLiteral(
                       "SELECT COUNT(*) FROM RADIOLOGY..tbRadioDateofProcedureDone WHERE RequestNum = %1")
                       .arg(platform::SqlLiteral(at(w, r, frmRequestStatus::colRequestNum)))) == "0")
            row = r;
    ASSERT_GT(row, 0);
    const QString request = at(w, row, frmRequestStatus::colRequestNum);
    ui::ClickCell(w.grdRequest, row, 3);
    ui::Click(w.CmdTime);
    ASSERT_TRUE(w.frmDatetime->isVisible());
    EXPECT_EQ(w.txtStatus->Text(), "Not Started");
    EXPECT_TRUE(w.cmdStart->isEnabled());
    EXPECT_FALSE(w.cmdEnd->isEnabled());
    ui::Click(w.cmdStart);
    EXPECT_FALSE(w.frmDatetime->isVisible());
    EXPECT_NE(scalar("SELECT ExamStart FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '" + request + "'"),
              "");

    // The list was searched again: the same request, now under way.
    for (int r = 1; r < w.grdRequest->Rows(); ++r)
        if (at(w, r, frmRequestStatus::colRequestNum) == request) row = r;
    ui::ClickCell(w.grdRequest, row, 3);
    ui::Click(w.CmdTime);
    EXPECT_EQ(w.txtStatus->Text(), "Ongoing");
    EXPECT_FALSE(w.cmdStart->isEnabled());
    EXPECT_TRUE(w.cmdEnd->isEnabled());
    ui::Click(w.cmdEnd);
    ui::ClickCell(w.grdRequest, row, 3);
    ui::Click(w.CmdTime);
    EXPECT_EQ(w.txtStatus->Text(), "Done");
    EXPECT_FALSE(w.cmdEnd->isEnabled());
    EXPECT_NE(scalar("SELECT ExamEnd FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '" + request + "'"), "");
    ui::Click(w.cmdCancel);
    EXPECT_FALSE(w.frmDatetime->isVisible());
}

TEST_F(BoardTest, ExamTimesEnteredAndSavedAnEndBeforeItsStartRefused)
{
    Prog.RisSetting46 = false;
    auto &w = board();
    search(w);
    const int row = rowOf(w, "X");
    const QString request = at(w, row, frmRequestStatus::colRequestNum);
    ui::ClickCell(w.grdRequest, row, 3);
    ui::Click(w.CmdTime);
    ASSERT_TRUE(w.cmdOk->isVisible());
    EXPECT_FALSE(w.cmdStart->isVisible());
    const QDate day(2026, 12, 1);
    w.dtBeginDate->SetValue(QDateTime(day, QTime(14, 5)));
    w.dtBeginTime->SetValue(QDateTime(day, QTime(14, 5)));
    w.dtReportDate->SetValue(QDateTime(day, QTime(13, 0)));
    w.dtReportTime->SetValue(QDateTime(day, QTime(13, 0)));
    dialogs.Answer("The exam cannot end before it started. Please check the start and end times.");
    ui::Click(w.cmdOk);
    EXPECT_TRUE(w.frmDatetime->isVisible());
    w.dtReportTime->SetValue(QDateTime(day, QTime(15, 30)));
    ui::Click(w.cmdOk);
    EXPECT_FALSE(w.frmDatetime->isVisible());
    EXPECT_EQ(dialogs.Pending(), 0u);
    const platform::Recordset rs =
        common::Open("SELECT convert(varchar, StartDate, 120), convert(varchar, DateandTime, 120) FROM "
                     "RADIOLOGY..tbRadioDateofProcedureDone WHERE DeptID = 2 AND RequestNum = '" +
                     request + "'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text(0), "2026-12-01 14:05:00");
    EXPECT_EQ(rs.Text(1), "2026-12-01 15:30:00");
    // Read back on the next opening.
    ui::Click(w.CmdTime);
    EXPECT_EQ(w.dtBeginTime->DateTime().time(), QTime(14, 5));
    EXPECT_EQ(w.dtReportTime->DateTime().time(), QTime(15, 30));
}

TEST_F(BoardTest, ChargeSlipsPrintedFromTheRow)
{
    Prog.HospitalName = "Quillmere Medical Center";
    auto &w = board();
    search(w);
    const int row = rowOf(w, "V");
    const QString slip = at(w, row, frmRequestStatus::colRefNum);
    ui::ClickCell(w.grdRequest, row, 3);
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    w.PrintChargeSlipExams();
    EXPECT_EQ(shown.caption, "Exam Charge Slip");
    ASSERT_EQ(shown.parameters.size(), 7);
    EXPECT_EQ(shown.parameters[0], slip);
    EXPECT_EQ(shown.parameters[1], at(w, row, frmRequestStatus::colIdNum));
    EXPECT_EQ(shown.parameters[2], "XR");
    EXPECT_EQ(shown.parameters[6], "0");
    EXPECT_TRUE(shown.text.contains(slip)) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(at(w, row, frmRequestStatus::colDescription)));

    // The reader's-fee slip would be the next number, but this request has
    // none: the next number is another request's slip and is not printed.
    dialogs.Answer("There is no reader's fee slip for this request.");
    w.PrintChargeSlipRF();
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.ShownModal().filter("frmReport").size(), 1);

    // A double click on a request prints its slip too.
    reporttext::ShownReport twice;
    reporttext::ReadReports(dialogs, twice);
    ui::DoubleClickCell(w.grdRequest, row, 3);
    EXPECT_EQ(twice.caption, "Exam Charge Slip");
    EXPECT_EQ(twice.parameters.value(0), slip);

    // A cancelled row is refused, after its section became current; a cash
    // receipt unless the institution prints them on request.
    ui::ClickCell(w.grdRequest, rowOf(w, "R"), 3);
    dialogs.Answer("Can't print cancelled transaction!");
    w.PrintChargeSlipItems();
    EXPECT_EQ(dialogs.Pending(), 0u);
    int cash = 0;
    for (int r = 1; r < w.grdRequest->Rows() && !cash; ++r)
        if (at(w, r, frmRequestStatus::colRefNum).startsWith("OR") &&
            at(w, r, frmRequestStatus::colStatus) != "R")
            cash = r;
    ASSERT_GT(cash, 0);
    ui::ClickCell(w.grdRequest, cash, 3);
    Prog.PrintSlipCashOnRequest = false;
    dialogs.Answer("Can't print chargeslip for cash basis!");
    w.PrintChargeSlipExams();
    EXPECT_EQ(dialogs.Pending(), 0u);

    // Nothing listed: each command says so and prints nothing.
    w.dtStartDate->SetValue(StoredProcs::GetServerDate().addDays(1));
    w.DTEndDate->SetValue(StoredProcs::GetServerDate().addDays(1));
    search(w);
    dialogs.Answer("Please select a request from the list first.");
    w.PrintChargeSlipRF();
    dialogs.Answer("No Entry");
    w.mnuDateandTime_Click();
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(w.frmDatetime->isVisible());
}

TEST_F(BoardTest, RequestFormsOfTheCurrentRowBySite)
{
    auto &w = board();
    search(w);
    const int row = rowOf(w, "X");
    ui::ClickCell(w.grdRequest, row, 3);
    reporttext::ShownReport form;
    reporttext::ReadReports(dialogs, form);
    ui::Click(w.cmdPrint);
    EXPECT_EQ(form.caption, "Exam Request Form");
    ASSERT_EQ(form.parameters.size(), 8);
    EXPECT_EQ(form.parameters[0], at(w, row, frmRequestStatus::colRefNum));
    EXPECT_EQ(form.parameters[6], at(w, row, frmRequestStatus::colHospNum));
    EXPECT_EQ(form.parameters[7], ""); // the exam code only with setting 13
    EXPECT_TRUE(form.text.contains("RADIOLOGY REQUEST FORM")) << form.text.toStdString();

    // The nurse-request form, by the row's section, slip and exam.
    Prog.ClientCode = "ZORP";
    reporttext::ShownReport nurse;
    reporttext::ReadReports(dialogs, nurse);
    ui::Click(w.cmdPrint);
    EXPECT_EQ(nurse.parameters, QStringList({"XR", at(w, row, frmRequestStatus::colRefNum),
                                             at(w, row, frmRequestStatus::colItemCode)}));
    EXPECT_TRUE(nurse.text.contains("EXAM REQUEST FORM")) << nurse.text.toStdString();
    EXPECT_TRUE(nurse.text.contains(at(w, row, frmRequestStatus::colDescription)))
        << nurse.text.toStdString();
    EXPECT_TRUE(nurse.text.contains(at(w, row, frmRequestStatus::colRequestNum)));

    // By name, as the site's own procedure gives them.
    reporttext::ShownReport named;
    reporttext::ReadReports(dialogs, named);
    w.PrintRequestFormZORP(at(w, row, frmRequestStatus::colRefNum),
                           at(w, row, frmRequestStatus::colItemCode));
    EXPECT_EQ(named.parameters, nurse.parameters);
}

TEST_F(BoardTest, TheImagingReasonOfARequestWithoutResult)
{
    auto &w = board();
    search(w);
    const int row = rowOf(w, "X");
    const QString slip = at(w, row, frmRequestStatus::colRefNum);
    const QString code = at(w, row, frmRequestStatus::colItemCode);
    ui::ClickCell(w.grdRequest, row, 3);
    ui::Click(w.cmdEditWOResult);
    ASSERT_TRUE(w.fraNoResult->isVisible());
    EXPECT_EQ(w.txtRefNum->Text(), slip);
    EXPECT_FALSE(w.txtCancelReason->isEnabled());
    w.txtImaginReason->SetText("Patient's fever first");
    // Another row clicked meanwhile: the reason still goes to the request
    // the panel is for.
    ui::ClickCell(w.grdRequest, rowOf(w, "V"), 3);
    ui::Click(w.lblUpdateWoResult);
    EXPECT_FALSE(w.fraNoResult->isVisible());
    EXPECT_EQ(w.txtRefNum->Text(), "");
    EXPECT_EQ(scalar("SELECT ImagingReason FROM RADIOLOGY..tbXRRequest WHERE RefNum = '" + slip +
                     "' AND Code = '" + code + "'"),
              "Patient's fever first");
    // Opened again, the stored reason shows.
    w.txtImaginReason->SetText("");
    ui::ClickCell(w.grdRequest, row, 3);
    ui::Click(w.cmdEditWOResult);
    EXPECT_EQ(w.txtImaginReason->Text(), "Patient's fever first");
    ui::Click(w.lblCancelNoResult);
    EXPECT_FALSE(w.fraNoResult->isVisible());
    // Not offered on a resulted row.
    ui::ClickCell(w.grdRequest, rowOf(w, "Y"), 3);
    EXPECT_FALSE(w.cmdEditWOResult->isEnabled());
}

TEST_F(BoardTest, CaseNumbersAtTheSiteThatKeepsThem)
{
    Prog.ClientCode = "TALVUR";
    auto &w = board();
    search(w);
    EXPECT_EQ(w.grdRequest->ColWidth(frmRequestStatus::colHospNum), 0);
    EXPECT_GT(w.grdRequest->ColWidth(frmRequestStatus::colAccessNum), 0);
    int row = 0;
    for (int r = 1; r < w.grdRequest->Rows() && !row; ++r)
        if (at(w, r, frmRequestStatus::colStatus) != "R" &&
            at(w, r, frmRequestStatus::colAccessNum).isEmpty())
            row = r;
    ASSERT_GT(row, 0);
    const QString request = at(w, row, frmRequestStatus::colRequestNum);
    ui::ClickCell(w.grdRequest, row, 3);
    ui::DoubleClickCell(w.grdRequest, row, 3);
    ASSERT_TRUE(w.frmPInfo->isVisible());
    const QString proposed = w.txtCaseNum->Text();
    EXPECT_TRUE(proposed.startsWith("XR")) << proposed.toStdString();
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.txtPeriod->isEnabled(), at(w, row, frmRequestStatus::colSex) != "M");
    w.txtCaseNum->SetText("  " + proposed + " ");
    if (w.txtPeriod->isEnabled()) w.txtPeriod->SetText("LMP 11/20");
    ui::Click(w.cmdSave);
    EXPECT_FALSE(w.frmPInfo->isVisible());
    EXPECT_EQ(scalar("SELECT AccessNum FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '" + request + "'"),
              proposed);
    // The list shows it; a second request may not take the same number.
    int other = 0;
    for (int r = 1; r < w.grdRequest->Rows(); ++r) {
        if (at(w, r, frmRequestStatus::colRequestNum) == request)
            EXPECT_EQ(at(w, r, frmRequestStatus::colAccessNum), proposed);
        else if (!other && at(w, r, frmRequestStatus::colStatus) != "R" &&
                 at(w, r, frmRequestStatus::colAccessNum).isEmpty())
            other = r;
    }
    ASSERT_GT(other, 0);
    ui::ClickCell(w.grdRequest, other, 3);
    ui::DoubleClickCell(w.grdRequest, other, 3);
    EXPECT_NE(w.txtCaseNum->Text(), proposed); // the next one is proposed
    w.txtCaseNum->SetText(proposed);
    dialogs.Answer("This Case Number is already taken!");
    ui::Click(w.cmdSave);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE AccessNum = '" + proposed + "'"),
              "1");
    // A cancelled request gets none.
    ui::ClickCell(w.grdRequest, rowOf(w, "R"), 3);
    dialogs.Answer("Cannot Add Case Number if the Procedure was Revoke!");
    ui::DoubleClickCell(w.grdRequest, rowOf(w, "R"), 3);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Two workstations give the same case number at the same moment, each to a
// request of its own: the first to save gets it, the other is told it is
// taken. The other workstation saves on its own connection just as this
// board writes.
TEST_F(BoardTest, TwoWorkstationsCannotGiveOneCaseNumber)
{
    Prog.ClientCode = "TALVUR";
    auto &w = board();
    search(w);
    std::vector<int> free;
    for (int r = 1; r < w.grdRequest->Rows() && free.size() < 2; ++r)
        if (at(w, r, frmRequestStatus::colStatus) != "R" &&
            at(w, r, frmRequestStatus::colAccessNum).isEmpty() &&
            (free.empty() ||
             at(w, r, frmRequestStatus::colRequestNum) != at(w, free[0], frmRequestStatus::colRequestNum)))
            free.push_back(r);
    ASSERT_EQ(free.size(), 2u);
    const QString mine = at(w, free[0], frmRequestStatus::colRequestNum);
    const QString theirs = at(w, free[1], frmRequestStatus::colRequestNum);
    const QString theirCode = at(w, free[1], frmRequestStatus::colItemCode);
    ui::ClickCell(w.grdRequest, free[0], 3);
    ui::DoubleClickCell(w.grdRequest, free[0], 3);
    ASSERT_TRUE(w.frmPInfo->isVisible());
    const QString proposed = w.txtCaseNum->Text().trimmed();
    ASSERT_FALSE(proposed.isEmpty());

    server::EmbeddedConnection other(dir->path());
    other.Open();
    testwait::LockWaits othersWait(other);
    std::future<bool> otherSaved;
    db->SetStatementHook([&](const QString &sql) {
        if (otherSaved.valid() || !sql.startsWith("Update Radiology..tbXRRequest Set AccessNum")) return;
        otherSaved = std::async(std::launch::async, [&] {
            return worklist::StoreCaseNumber(other, "tbXRRequest", proposed, "", theirs, theirCode);
        });
        // The other waits for this board, which holds the number (were it
        // not held, the other would be done).
        testwait::Eventually([&] {
            return othersWait.seen() ||
                   otherSaved.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    });
    ui::Click(w.cmdSave);
    db->SetStatementHook({});
    ASSERT_TRUE(otherSaved.valid());
    EXPECT_FALSE(otherSaved.get()); // "This Case Number is already taken!" there
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE AccessNum = '" + proposed + "'"),
              "1");
    EXPECT_EQ(scalar("SELECT AccessNum FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '" + mine + "'"),
              proposed);
    EXPECT_EQ(scalar("SELECT ISNULL(AccessNum, '') FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '" +
                     theirs + "'"),
              "");
}

TEST_F(BoardTest, DepartmentButtonsAndTheSiteThatSearchesOnOpening)
{
    ASSERT_TRUE(Prog.SetupUnifiedSections); // every demo section unifies them
    auto &w = board();
    int us = 0;
    for (int i = 1; i <= 11; ++i)
        if (w.optDepartment(i)->Caption() == "US") us = i;
    ASSERT_GT(us, 0);
    EXPECT_TRUE(w.optDepartment(us)->isVisible());
    search(w);
    ASSERT_GT(w.grdRequest->Rows(), 1);
    ui::Click(w.optDepartment(us));
    EXPECT_EQ(Prog.CurrentRevenueID, "US");
    EXPECT_EQ(w.Caption(), Prog.CurrentSectionName + " REQUESTS STATUS");
    EXPECT_EQ(at(w, 1, frmRequestStatus::colRefNum), ""); // empty until the next search
    search(w);
    EXPECT_EQ(at(w, 1, frmRequestStatus::colRevenueID), "US");
    w.Unload();

    // Where the board searches as it opens, today's requests are listed.
    Prog.ClientSwitch4 = true;
    auto &druve = ui::Open<frmRequestStatus>();
    ASSERT_GT(druve.grdRequest->Rows(), 1);
    const QString today = StoredProcs::GetServerDate().toString("MM/dd/yyyy");
    EXPECT_EQ(at(druve, 1, frmRequestStatus::colTransDate), today);
}

// The site's own nurse-request procedure prints the standard form even where
// a customised copy stands beside it; the Print command takes the customised
// one.
TEST_F(BoardTest, TheNamedNurseRequestFormIsTheStandardOneEvenBesideACustomisedCopy)
{
    QTemporaryDir folder;
    reporttext::CopyDepartmentReports(folder.path());
    QFile standard(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/RadioNurseRequest.rpt"));
    ASSERT_TRUE(standard.open(QIODevice::ReadOnly));
    QString form = QString::fromUtf8(standard.readAll());
    ASSERT_TRUE(form.contains("\"EXAM REQUEST FORM\""));
    form.replace("\"EXAM REQUEST FORM\"", "\"OUR OWN NURSE REQUEST\"");
    QDir(folder.path()).mkpath("Reports/customised");
    QFile customised(folder.path() + "/Reports/customised/RadioNurseRequest.rpt");
    ASSERT_TRUE(customised.open(QIODevice::WriteOnly));
    customised.write(form.toUtf8());
    customised.close();
    platform::SetProgramFolder(folder.path());

    Prog.ClientCode = "ZORP";
    auto &w = board();
    search(w);
    const int row = rowOf(w, "X");
    ui::ClickCell(w.grdRequest, row, 3);
    reporttext::ShownReport printed;
    reporttext::ReadReports(dialogs, printed);
    ui::Click(w.cmdPrint);
    EXPECT_TRUE(printed.text.contains("OUR OWN NURSE REQUEST")) << printed.text.toStdString();

    reporttext::ShownReport named;
    reporttext::ReadReports(dialogs, named);
    w.PrintRequestFormZORP(at(w, row, frmRequestStatus::colRefNum),
                           at(w, row, frmRequestStatus::colItemCode));
    EXPECT_EQ(named.caption, "Exam Request Form");
    EXPECT_TRUE(named.text.contains("EXAM REQUEST FORM")) << named.text.toStdString();
    EXPECT_FALSE(named.text.contains("OUR OWN NURSE REQUEST"));
    EXPECT_TRUE(named.text.contains(at(w, row, frmRequestStatus::colDescription)));
    EXPECT_EQ(named.parameters, printed.parameters);
}

// Without its file the procedure says so and shows nothing.
TEST_F(BoardTest, TheNamedNurseRequestFormWithoutItsFileSaysSo)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("Reports/customised");
    QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/RadioNurseRequest.rpt"),
                folder.path() + "/Reports/customised/RadioNurseRequest.rpt");
    platform::SetProgramFolder(folder.path());
    Prog.ClientCode = "ZORP";
    auto &w = board();
    search(w);
    const int row = rowOf(w, "X");
    int shown = 0;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &) { ++shown; });
    dialogs.Answer("RadioNurseRequest.rpt not exists. Please contact IT Department.");
    w.PrintRequestFormZORP(at(w, row, frmRequestStatus::colRefNum),
                           at(w, row, frmRequestStatus::colItemCode));
    EXPECT_EQ(shown, 0);
}

// The reason is written by one statement outside a transaction, which
// commits by itself. The disk refusing every sync from that commit on, a
// restart may find the reason kept: the clerk is told that whether it was
// saved is not known, not the disk's bare words. Once the disk writes
// again, the server settles it (nothing was kept) and Update stores it.
TEST_F(BoardOnDisk, AReasonWhoseCommitTheDiskLeftOpenIsToldNotKnown)
{
    auto &w = board();
    search(w);
    const int row = rowOf(w, "X");
    const QString slip = at(w, row, frmRequestStatus::colRefNum);
    const QString code = at(w, row, frmRequestStatus::colItemCode);
    const QString stored = "SELECT ISNULL(ImagingReason, '') FROM RADIOLOGY..tbXRRequest WHERE RefNum = '" +
                           slip + "' AND Code = '" + code + "'";
    const QString before = scalar(stored);
    ui::ClickCell(w.grdRequest, row, 3);
    ui::Click(w.cmdEditWOResult);
    w.txtImaginReason->SetText("Patient's fever first");
    dialogs.Answer(
        "There was a problem saving the change (committing: disk I/O error). Whether it was saved "
        "is not known: do not save it again before looking it up once the disk works again. Please "
        "contact IT Department.");
    servertest::failFileCalls(servertest::FileCall::Sync, "server.db-wal", 1, 0, SQLITE_IOERR_FSYNC);
    ui::Click(w.lblUpdateWoResult);
    EXPECT_GE(servertest::fileCallsFailed(), 1);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The panel stays, with what was typed.
    EXPECT_TRUE(w.fraNoResult->isVisible());

    servertest::stopFailingFileCalls();
    EXPECT_EQ(scalar(stored), before);
    ui::Click(w.lblUpdateWoResult);
    EXPECT_EQ(scalar(stored), "Patient's fever first");
}
