// The worklist window driven as a user drives it: it opens on today's
// requests, filters, sorts by a header, keeps its settings, opens a request
// for result entry through the program's hook, and shares a request between
// two users through the hold.
#include "worklist_fixture.h"

#include "common/messages.h"
#include "common/state.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "components/result_entry_window.h"
#include "platform/settings/settings.h"
#include "worklist/frmstatuspatientlist.h"
#include "worklist/result_entry_link.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDirIterator>

using common::Prog;

class WindowTest : public WorklistTest {
protected:
    WindowTest()
    {
        platform::SetSettingsRoot(store.path());
        exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment) "
             "VALUES "
             "('E001', 'Cruz', 'Ana', 'IMG'), ('E002', 'Uy', 'Ben', 'IMG')");
        Prog.Sections = {
            {"XR", "XRAY", "2", "X-Ray", "X", "tbXRRequest", "tbXRResult", "tbXrResultHistory"},
            {"CT", "CTSCAN", "1", "CT Scan", "S", "tbCTRequest", "tbCTResult", "tbCTResultHistory"}};
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentGtype = "2";
        Prog.CurrentRequestTable = "tbXRRequest";
        Prog.RightPreviousFiles = true;
        Prog.RightPrintWorklist = true;
        addSectionRequest({.requestNum = "X1", .section = "XR", .last = "SANTOS", .when = today("08:00:00")});
        addSectionRequest({.requestNum = "X2",
                           .section = "XR",
                           .last = "REYES",
                           .state = RequestState::Drafted,
                           .when = today("09:00:00")});
        addSectionRequest({.requestNum = "X3",
                           .section = "XR",
                           .last = "O`NEIL",
                           .state = RequestState::Released,
                           .when = today("07:00:00")});
        addSectionRequest({.requestNum = "X5",
                           .section = "XR",
                           .last = "LIM",
                           .state = RequestState::Cancelled,
                           .when = today("10:00:00")});
        addSectionRequest({.requestNum = "C1",
                           .section = "CT",
                           .last = "TAN",
                           .state = RequestState::Verified,
                           .when = today("11:00:00"),
                           .hospNum = "H9",
                           .item = "CT001"});
    }
    ~WindowTest() override { worklist::ResultEntryOpener() = nullptr; }

    frmStatusPatientList &open() { return ui::Open<frmStatusPatientList>(); }
    // The grid row of a request, -1 when it is not listed.
    int rowOf(frmStatusPatientList &w, const QString &request)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, worklist::ColAccession) == request) return r;
        return -1;
    }
    QStringList listed(frmStatusPatientList &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            out << w.grdRequest->TextMatrix(r, worklist::ColAccession);
        return out;
    }
    QString hold(const QString &table, const QString &request)
    {
        return scalar(QString("SELECT isnull(isResultOngoing, '') FROM RADIOLOGY..%1 WHERE RequestNum = '%2'")
                          .arg(table, request));
    }

    QTemporaryDir store;
};

TEST_F(WindowTest, OpensOnTodaysRequestsWithTextsColoursAndColumns)
{
    frmStatusPatientList &w = open();
    EXPECT_EQ(w.Caption(), "Patients Requests Monitoring ");
    // Auto-search is on by default and every status shows (the status box is
    // ticked as the window opens); newest first by name, descending.
    EXPECT_EQ(listed(w), QStringList({"X1", "X2", "X3", "X5"}));
    struct Expect {
        const char *request, *text;
        long colour;
    };
    for (const Expect &e :
         {Expect{"X1", "Pending", worklist::ColourPending}, Expect{"X2", "Draft", worklist::ColourDraft},
          Expect{"X3", "Released", worklist::ColourReleased},
          Expect{"X5", "Cancelled", worklist::ColourCancelled}}) {
        const int r = rowOf(w, e.request);
        ASSERT_GT(r, 0) << e.request;
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColStatusText), e.text);
        EXPECT_EQ(w.grdRequest->CellBackColor(r, worklist::ColStatusText), e.colour) << e.request;
    }
    const int x2 = rowOf(w, "X2");
    EXPECT_EQ(w.grdRequest->TextMatrix(x2, worklist::ColPatientName), "REYES, Ana M");
    EXPECT_EQ(w.grdRequest->TextMatrix(x2, worklist::ColAdmNo), " 100001");
    EXPECT_FALSE(w.grdRequest->TextMatrix(x2, worklist::ColAge).isEmpty());
    EXPECT_EQ(w.grdRequest->TextMatrix(x2, worklist::ColTransDate),
              QDate::currentDate().toString("yyyy/MM/dd") + " 09:00:00");
    // One default per column: hidden columns open with their boxes cleared.
    EXPECT_EQ(w.grdRequest->ColWidth(worklist::ColRoomID), 0);
    EXPECT_EQ(w.grdRequest->ColWidth(worklist::ColAccession), 0);
    EXPECT_EQ(w.grdRequest->ColWidth(worklist::ColRefNum), 1500);
    EXPECT_EQ(w.chkRoomID->Value(), 0);
    EXPECT_EQ(w.chkRefNum->Value(), 1);
    EXPECT_TRUE(w.mnuTop200->Value()); // "Top 100", the cap the list applies
    EXPECT_EQ(w.strSelectAll, "C");
    EXPECT_EQ(w.txtStatus->Text(), "All Status");
}

// The request's time as listed ("Dec  4 2026  9:05AM") and as the list
// sorts it (year, month, day, hours, minutes, seconds), at the turns of the
// clock: midnight, noon, a minute's last second, the day's last second.
TEST_F(WindowTest, EachRequestsTimeIsListedAndSortedAsTheServerFormatsIt)
{
    struct Case {
        const char *request, *time, *listed, *sorting;
    };
    const Case cases[] = {
        {"T1", "00:00:00", "12:00AM", "000000"},     {"T2", "00:05:09", "12:05AM", "000509"},
        {"T3", "11:59:59.997", "11:59AM", "115959"}, {"T4", "12:00:00", "12:00PM", "120000"},
        {"T5", "13:07:59.997", " 1:07PM", "130759"}, {"T6", "23:59:59", "11:59PM", "235959"},
    };
    for (const Case &c : cases)
        addSectionRequest({.requestNum = c.request, .section = "XR", .last = "HORA", .when = today(c.time)});
    const QDate d = QDate::currentDate();
    const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // "Dec 14 2026 " or "Dec  4 2026 ": the day right-aligned in two places.
    const QString day =
        QStringLiteral("%1 %2 %3 ").arg(QLatin1String(months[d.month() - 1])).arg(d.day(), 2).arg(d.year());
    const QString ymd = QStringLiteral("%1%2%3")
                            .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                            .arg(d.month(), 2, 10, QLatin1Char('0'))
                            .arg(d.day(), 2, 10, QLatin1Char('0'));
    frmStatusPatientList &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const int r = rowOf(w, c.request);
        ASSERT_GT(r, 0);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColTransactionDate), day + QLatin1String(c.listed));
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColSortingDate), ymd + QLatin1String(c.sorting));
        // As the server's own conversions give them.
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColTransactionDate),
                  scalar(QStringLiteral("SELECT convert(varchar, TransDate, 100) FROM RADIOLOGY..tbXRRequest "
                                        "WHERE RequestNum = '%1'")
                             .arg(QLatin1String(c.request))));
    }
}

// The birth date as listed ("05/31/1980") and the age in whole years on the
// request's day: a birthday on the day counts, one on the next day not yet;
// a birth time later in the day than the request changes nothing; a birth
// date after the request (a typing slip) is age 0; none lists nothing.
TEST_F(WindowTest, EachPatientsBirthDateAndAgeAreListedAsTheServerGivesThem)
{
    const QDate d = QDate::currentDate();
    struct Case {
        const char *request;
        QDateTime born; // invalid: none stored
        const char *age;
    };
    const Case cases[] = {
        {"B1", QDateTime(d.addYears(-40), QTime(0, 0)), "40"},
        {"B2", QDateTime(d.addYears(-40).addDays(1), QTime(0, 0)), "39"},
        {"B3", QDateTime(d.addYears(-40).addDays(-1), QTime(0, 0)), "40"},
        {"B4", QDateTime(d.addYears(-7), QTime(23, 30)), "7"},
        {"B5", QDateTime(d, QTime(0, 0)), "0"},
        {"B6", QDateTime(d.addDays(1), QTime(0, 0)), "0"},
        {"B7", QDateTime(), ""},
    };
    for (const Case &c : cases) {
        addSectionRequest(
            {.requestNum = c.request, .section = "XR", .last = "EDAD", .when = today("08:00:00")});
        exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET Birthdate = %1 WHERE RequestNum = '%2'")
                 .arg(c.born.isValid() ? platform::SqlLiteral(c.born.toString("yyyy-MM-dd HH:mm:ss"))
                                       : QStringLiteral("NULL"),
                      QLatin1String(c.request)));
    }
    frmStatusPatientList &w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const int r = rowOf(w, c.request);
        ASSERT_GT(r, 0);
        const QString listedBirth = c.born.isValid() ? c.born.date().toString("MM/dd/yyyy") : QString();
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColBirthdate), listedBirth);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColAge), QLatin1String(c.age));
        // As the server's conversion and age function give them.
        EXPECT_EQ(
            w.grdRequest->TextMatrix(r, worklist::ColBirthdate) + QLatin1Char('|') +
                w.grdRequest->TextMatrix(r, worklist::ColAge),
            scalar(QStringLiteral("SELECT ISNULL(convert(varchar, Birthdate, 101), '') + '|' + "
                                  "ISNULL(convert(varchar, Laboratory.dbo.fn_LabComputeAge("
                                  "convert(varchar, Birthdate, 101), convert(varchar, TransDate, 100))), '') "
                                  "FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '%1'")
                       .arg(QLatin1String(c.request))));
    }
}

TEST_F(WindowTest, FiltersSearchOnF5AndTypedApostrophesBecomeBackticks)
{
    frmStatusPatientList &w = open();
    ui::Click(w.chkAllExams);
    ui::Click(w.optDrafts);
    EXPECT_EQ(w.txtStatus->Text(), "Draft");
    EXPECT_EQ(listed(w).size(), 4); // nothing searches before F5
    ui::Press(w.grdRequest, platform::vbKeyF5);
    EXPECT_EQ(listed(w), QStringList({"X2"}));

    ui::Click(w.optDrafts);
    ui::Click(w.chkAllExams);
    ui::Type(w.txtSearch, "O'NEIL");
    EXPECT_EQ(w.txtSearch->Text(), "O`NEIL");
    ui::Press(w.txtSearch, platform::vbKeyReturn); // "Search (F5)" is the default button
    EXPECT_EQ(listed(w), QStringList({"X3"}));

    // A status box ticked by nobody: the pending requests.
    w.txtSearch->SetText("");
    ui::Click(w.chkAllExams);
    ui::Click(w.cmdSearchPatients);
    EXPECT_EQ(listed(w), QStringList({"X1"}));
    EXPECT_EQ(w.optPending->Value(), 1);
}

TEST_F(WindowTest, HeaderClickSortsTheDateColumnByItsMomentBothWays)
{
    frmStatusPatientList &w = open();
    ui::ClickCell(w.grdRequest, 0, worklist::ColTransDate);
    EXPECT_EQ(listed(w), QStringList({"X3", "X1", "X2", "X5"}));
    EXPECT_TRUE(w.grdRequest->TextMatrix(0, worklist::ColSortingDate).startsWith("> "));
    ui::ClickCell(w.grdRequest, 0, worklist::ColTransDate);
    EXPECT_EQ(listed(w), QStringList({"X5", "X2", "X1", "X3"}));
    EXPECT_TRUE(w.grdRequest->TextMatrix(0, worklist::ColSortingDate).startsWith("< "));
    ui::ClickCell(w.grdRequest, 2, worklist::ColPatientName); // a data row does not sort
    EXPECT_EQ(listed(w), QStringList({"X5", "X2", "X1", "X3"}));
}

TEST_F(WindowTest, SettingsAreSavedAndReadAtTheNextOpening)
{
    frmStatusPatientList &w = open();
    ui::Click(w.cmdSettings);
    ASSERT_TRUE(w.fraMonitoringSettings->Visible());
    ui::Click(w.chkRefNum);
    ui::Click(w.chkRoomID);
    EXPECT_EQ(w.chkRoomID->Value(), 1);
    ui::Click(w.mnuHospNum);
    ui::Click(w.mnuTop100);
    ui::Click(w.optOrderByFieldName(0));
    ui::Click(w.optOrderBy(0));
    EXPECT_EQ(w.grdRequest->ColWidth(worklist::ColRefNum), 1500); // nothing before "x"
    ui::Click(w.cmdOKSettings);
    EXPECT_FALSE(w.fraMonitoringSettings->Visible());
    EXPECT_EQ(w.grdRequest->ColWidth(worklist::ColRefNum), 0);
    EXPECT_GT(w.grdRequest->ColWidth(worklist::ColRoomID), 0);
    EXPECT_TRUE(w.txtHospNum->Visible());
    EXPECT_EQ(w.strSelectAll, "B");
    EXPECT_EQ(platform::GetSetting("RADIOLOGY", "RADIOLOGYMONITORINGCOLUMNS", "chkRefNum"), "0");
    EXPECT_EQ(platform::GetSetting("KESTRARADIOLOGY", "FRMSTATUSPATIENTLIST", "SEARCHBYHOSPNUM3"),
              "vbChecked");
    w.Unload();

    frmStatusPatientList &again = open();
    EXPECT_EQ(again.chkRefNum->Value(), 0);
    EXPECT_EQ(again.chkRoomID->Value(), 1);
    EXPECT_EQ(again.grdRequest->ColWidth(worklist::ColRefNum), 0);
    EXPECT_TRUE(again.txtHospNum->Visible());
    EXPECT_TRUE(again.mnuTop100->Value());
    // Date order, ascending.
    EXPECT_EQ(listed(again), QStringList({"X3", "X1", "X2", "X5"}));
}

// A workstation that has stored none of the window's settings opens it
// with their defaults and writes none of them: the boxes the window sets as
// it opens are not saved back (each write of the settings file waits for
// the disk, which another program's work may keep busy for a second). What
// the user ticks is saved, and read at the next opening.
TEST_F(WindowTest, OpeningWritesNoSettingsAndWhatTheUserTicksIsSaved)
{
    const auto files = [&] {
        QStringList out;
        for (QDirIterator it(store.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            out << QDir(store.path()).relativeFilePath(it.next());
        return out;
    };
    frmStatusPatientList &w = open();
    EXPECT_EQ(w.chkExamCode->Value(), 1);
    EXPECT_EQ(w.chkPatientListAutoSearch->Value(), 1);
    EXPECT_EQ(w.chkMyPatient->Value(), 0);
    EXPECT_EQ(files(), QStringList());

    ui::Click(w.chkPatientListAutoSearch);
    ui::Click(w.chkExamCode);
    EXPECT_EQ(platform::GetSetting("KESTRARADIOLOGY", "AUTOSEARCHING", "ISENABLED"), "0");
    EXPECT_EQ(platform::GetSetting("KESTRARADIOLOGY", "FRMSTATUSPATIENTLIST", "SEARCHBYEXAM_CODE"), "0");
    ui::Click(w.chkExamCode);
    EXPECT_EQ(platform::GetSetting("KESTRARADIOLOGY", "FRMSTATUSPATIENTLIST", "SEARCHBYEXAM_CODE"), "1");
    w.Unload();

    frmStatusPatientList &again = open();
    EXPECT_EQ(again.chkPatientListAutoSearch->Value(), 0);
    EXPECT_EQ(again.chkExamCode->Value(), 1);
    EXPECT_EQ(listed(again), QStringList()); // no search of its own
}

// The result-text search of a user without access to previous files: the
// current-files restriction and the joined result tables both have a
// TransDate.
TEST_F(WindowTest, TheResultTextIsSearchedUnderTheCurrentFilesRestriction)
{
    Prog.RightPreviousFiles = false;
    exec("UPDATE RADIOLOGY..tbXRResult SET Interpretation = 'Small nodule in the right lung.' WHERE "
         "RequestNum = 'X3'");
    frmStatusPatientList &w = open();
    ASSERT_TRUE(w.txtReportBody->Visible()); // "Interpretation" is ticked by default
    for (const auto &[text, expected] :
         {std::pair<QString, QStringList>{"nodule", {"X3"}}, std::pair<QString, QStringList>{"acute", {"X2"}},
          std::pair<QString, QStringList>{"fracture", {}}}) {
        SCOPED_TRACE(text.toStdString());
        w.txtReportBody->SetText(QString());
        ui::Type(w.txtReportBody, text);
        ui::Press(w.txtReportBody, platform::vbKeyF5); // a failed query would say "Query for result."
        EXPECT_EQ(listed(w), expected);
    }
}

// A search never leaves another patient under the radiologist's keys: the
// request chosen stays chosen while it is listed, else no row is.
TEST_F(WindowTest, ASearchKeepsTheChosenRequestOrChoosesNone)
{
    QStringList opened;
    worklist::ResultEntryOpener() = [&](const worklist::ResultEntryRequest &r) {
        opened << r.propRequestnum;
        return true;
    };
    frmStatusPatientList &w = open();
    dialogs.Answer("No data selected.");
    ui::Press(w.grdRequest, platform::vbKeyF6);
    EXPECT_TRUE(opened.isEmpty());

    ui::ClickCell(w.grdRequest, rowOf(w, "X2"), worklist::ColPatientName);
    // Another window's save searches again; a new patient now sorts first.
    addSectionRequest({.requestNum = "X9", .section = "XR", .last = "ZAMORA", .when = today("12:00:00")});
    worklist::ResultSaved();
    ASSERT_EQ(rowOf(w, "X9"), 1);
    EXPECT_EQ(w.grdRequest->RowSel(), rowOf(w, "X2"));
    ui::Press(w.grdRequest, platform::vbKeyF5);
    EXPECT_EQ(w.grdRequest->RowSel(), rowOf(w, "X2"));
    ui::Press(w.grdRequest, platform::vbKeyF6);
    EXPECT_EQ(opened, QStringList({"X2"}));

    // Filtered out of the list: nothing is chosen.
    ui::Click(w.chkAllExams);
    ui::Click(w.optPending);
    ui::Press(w.grdRequest, platform::vbKeyF5);
    ASSERT_EQ(rowOf(w, "X2"), -1);
    EXPECT_EQ(w.grdRequest->RowSel(), 0);
    dialogs.Answer("No data selected.");
    ui::Press(w.grdRequest, platform::vbKeyF6);
    EXPECT_EQ(opened, QStringList({"X2"}));
    EXPECT_EQ(Prog.CurrentRevenueID, "XR");
}

// A verified result e-mailed without an e-mail charge carries the mark '2':
// it is verified, never pending.
TEST_F(WindowTest, AVerifiedResultMailedWithoutAChargeIsListedVerified)
{
    addSectionRequest({.requestNum = "X6",
                       .section = "XR",
                       .last = "UY",
                       .state = RequestState::Verified,
                       .when = today("06:00:00")});
    exec("UPDATE RADIOLOGY..tbXRResult SET isReleased = '2' WHERE RequestNum = 'X6'");
    frmStatusPatientList &w = open();
    const int r = rowOf(w, "X6");
    ASSERT_GT(r, 0);
    EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColStatusText), "Verified");
    EXPECT_EQ(w.grdRequest->CellBackColor(r, worklist::ColStatusText), worklist::ColourVerified);

    ui::Click(w.chkAllExams);
    ui::Click(w.optPending);
    ui::Press(w.grdRequest, platform::vbKeyF5);
    EXPECT_EQ(listed(w), QStringList({"X1"}));
    ui::Click(w.optPending);
    ui::Click(w.optVerified);
    ui::Press(w.grdRequest, platform::vbKeyF5);
    EXPECT_EQ(listed(w), QStringList({"X6"}));
}

TEST_F(WindowTest, SelectWithoutResultEntryHoldsNothing)
{
    Prog.RisSetting22 = true;
    frmStatusPatientList &w = open();
    ui::ClickCell(w.grdRequest, rowOf(w, "X1"), worklist::ColPatientName);
    dialogs.Answer(common::NotAvailableText);
    ui::Press(w.grdRequest, platform::vbKeyF6);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(hold("tbXRRequest", "X1"), "");
}

TEST_F(WindowTest, SelectOpensResultEntryWithTheRowsPropertiesAndHoldsIt)
{
    Prog.RisSetting22 = true;
    std::vector<worklist::ResultEntryRequest> opened;
    bool accept = true;
    worklist::ResultEntryOpener() = [&](const worklist::ResultEntryRequest &r) {
        opened.push_back(r);
        return accept;
    };
    frmStatusPatientList &w = open();
    ui::DoubleClickCell(w.grdRequest, rowOf(w, "X2"), worklist::ColPatientName);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].propRequestnum, "X2");
    EXPECT_EQ(opened[0].propRevenueID, "XR");
    EXPECT_EQ(opened[0].propGType, "2");
    EXPECT_EQ(opened[0].PropHospNum, "H1");
    EXPECT_EQ(opened[0].PropRequestStatus, "Y");
    EXPECT_EQ(opened[0].heldBy, "E001");
    EXPECT_EQ(hold("tbXRRequest", "X2"), "E001");

    // A window that does not open leaves the request free.
    accept = false;
    ui::ClickCell(w.grdRequest, rowOf(w, "X1"), worklist::ColPatientName);
    ui::Click(w.cmdSelectPatient);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(hold("tbXRRequest", "X1"), "");
}

TEST_F(WindowTest, TwoUsersOnOneRequest)
{
    Prog.RisSetting22 = true;
    int opened = 0;
    worklist::ResultEntryOpener() = [&](const worklist::ResultEntryRequest &) { return ++opened, true; };
    exec("UPDATE RADIOLOGY..tbXRRequest SET isResultOngoing = 'E002' WHERE RequestNum = 'X1'");
    frmStatusPatientList &w = open();
    ui::ClickCell(w.grdRequest, rowOf(w, "X1"), worklist::ColPatientName);
    dialogs.Answer("This request is being resulted by E002 - Ben Uy.", platform::vbNo);
    ui::Click(w.cmdSelectPatient);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(hold("tbXRRequest", "X1"), "E002");
    dialogs.Answer("Overwrite?", platform::vbYes);
    ui::Click(w.cmdSelectPatient);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(hold("tbXRRequest", "X1"), "E001");
    // The user's own hold asks as well.
    dialogs.Answer("You have a current entry ongoing.", platform::vbNo);
    ui::Click(w.cmdSelectPatient);
    EXPECT_EQ(opened, 1);
}

TEST_F(WindowTest, RefusedRowsOpenNothingAndHoldNothing)
{
    Prog.RisSetting22 = true; // a cancelled request is refused under the hold setting too
    int opened = 0;
    worklist::ResultEntryOpener() = [&](const worklist::ResultEntryRequest &) { return ++opened, true; };
    frmStatusPatientList &w = open();
    ui::ClickCell(w.grdRequest, rowOf(w, "X5"), worklist::ColPatientName);
    EXPECT_EQ(w.grdRequest->TextMatrix(rowOf(w, "X5"), worklist::ColStatusText), "Cancelled");
    dialogs.Answer("This Request is Cancelled.");
    ui::Click(w.cmdSelectPatient);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(hold("tbXRRequest", "X5"), "");
}

TEST_F(WindowTest, RowOfAnotherSectionSwitchesTheSectionFirst)
{
    int opened = 0;
    worklist::ResultEntryOpener() = [&](const worklist::ResultEntryRequest &r) {
        EXPECT_EQ(r.propRevenueID, "CT");
        EXPECT_EQ(r.propGType, "1");
        return ++opened, true;
    };
    Prog.SetupUnifiedSections = true;
    frmStatusPatientList &w = open();
    // The user's sections, the current one ticked; CT is ticked besides.
    std::map<QString, platform::CheckBox *> boxes;
    for (int i = 1; i <= 11; ++i)
        if (w.chkRevenues(i)->Visible()) boxes[w.chkRevenues(i)->Caption()] = w.chkRevenues(i);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes["XR"]->Value(), 1);
    EXPECT_TRUE(boxes["XR"]->FontBold());
    ui::Click(boxes["CT"]);
    ui::Press(w.grdRequest, platform::vbKeyF5);
    EXPECT_TRUE(rowOf(w, "X1") > 0);
    const int c1 = rowOf(w, "C1");
    ASSERT_GT(c1, 0);
    ui::ClickCell(w.grdRequest, c1, worklist::ColPatientName);
    ui::Press(w.grdRequest, platform::vbKeyF6);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Prog.CurrentRevenueID, "CT");
}

TEST_F(WindowTest, EscClosesAndAResultSaveSearchesAgain)
{
    frmStatusPatientList &w = open();
    addSectionRequest({.requestNum = "X9", .section = "XR", .last = "NEW", .when = today("12:00:00")});
    worklist::ResultSaved();
    EXPECT_TRUE(listed(w).contains("X9"));
    platform::SaveSetting("KESTRARADIOLOGY", "AUTOSEARCHING", "ISENABLED", "0");
    addSectionRequest({.requestNum = "X10", .section = "XR", .last = "NEW", .when = today("12:00:00")});
    worklist::ResultSaved();
    EXPECT_FALSE(listed(w).contains("X10"));
    ui::PressQt(w.txtSearch, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(WindowTest, PollShowsAndBlinksTheButtonWhileWardRequestsWait)
{
    frmStatusPatientList &w = open();
    ASSERT_TRUE(w.Timer1->Enabled()); // "Pending Req" is ticked by default
    w.Timer1->fire();
    EXPECT_FALSE(w.cmdResultEntryPR->Visible());
    exec("INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, ItemID, Revenueid, "
         "RequestType) VALUES ('NR1', '100001', 'H1', 'XR001', 'XR', 'RX')");
    w.Timer1->fire();
    EXPECT_TRUE(w.cmdResultEntryPR->Visible());
    ASSERT_TRUE(w.Timer2->Enabled());
    w.Timer2->fire();
    EXPECT_EQ(w.cmdResultEntryPR->BackColor(), 0xFFC0C0);
    w.Timer2->fire();
    EXPECT_EQ(w.cmdResultEntryPR->BackColor(), 0xFF8080);
    dialogs.Answer(common::NotAvailableText); // the ward-request window
    ui::Click(w.cmdResultEntryPR);
    // A tick whose query fails is skipped: the button stays as it was.
    exec("DROP TABLE STATION..tbNurseCommunicationFile");
    w.Timer1->fire();
    EXPECT_TRUE(w.cmdResultEntryPR->Visible());
}

TEST_F(WindowTest, ExamWithAFormTypeOpensTheComponentsWindowWhichFreesTheHold)
{
    Prog.RisSetting22 = true;
    exec("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, FormType) VALUES ('XR', "
         "'XR001', 'Chest PA', 'F1')");
    int opened = 0;
    worklist::ResultEntryOpener() = [&](const worklist::ResultEntryRequest &) { return ++opened, true; };
    frmStatusPatientList &w = open();
    // Without the component (setting 36 off) the user is told and nothing
    // stays held.
    ui::ClickCell(w.grdRequest, rowOf(w, "X1"), worklist::ColPatientName);
    dialogs.Answer("not installed on this workstation");
    ui::Click(w.cmdSelectPatient);
    EXPECT_EQ(hold("tbXRRequest", "X1"), "");

    components::Program.ResultEntryDll = std::make_shared<Fasken::clsResultEntry>();
    Prog.DefaultRadiologistName = "Maria Santos";
    ui::Click(w.cmdSelectPatient);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(components::Program.ResultEntryDll->RequestNum, "X1");
    EXPECT_EQ(components::Program.ResultEntryDll->Gtype, "2");
    Fasken::frmFormattedResult *window = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *f = dynamic_cast<Fasken::frmFormattedResult *>(top); f && f->isVisible()) window = f;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lblPatient->Caption(), "Patient: SANTOS, Ana");
    EXPECT_EQ(hold("tbXRRequest", "X1"), "E001");
    ui::Click(window->cmdClose);
    EXPECT_EQ(hold("tbXRRequest", "X1"), "");
}

// The user's colour scheme: the back colour behind the filters and every
// department box, the text colour on the field labels, the date and status
// frames' captions, the boxes and the department boxes; the status boxes
// inside the frame keep their own text colour.
TEST_F(WindowTest, TheColourSchemeColoursTheLabelsAndTheDepartmentBoxes)
{
    const long back = 0xE0F0FF, other = 0x800000; // a cream, a navy
    platform::SaveSetting("KestraColor", "FormColor", "BackColor", QString::number(back));
    platform::SaveSetting("KestraColor", "FormColor", "OtherColor", QString::number(other));
    Prog.SetupColorScheme = true;
    frmStatusPatientList &w = open();
    EXPECT_EQ(w.BackColor(), back);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(w.chkRevenues(i)->BackColor(), back) << i;
        EXPECT_EQ(w.chkRevenues(i)->ForeColor(), other) << i;
    }
    for (int i : {0, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(w.Label4(i)->ForeColor(), other) << i;
    EXPECT_NE(w.Label4(9)->ForeColor(), other); // the co-radiologist's label is left as it is
    EXPECT_EQ(w.Label9->ForeColor(), other);
    for (platform::CheckBox *box : {w.chkAllDates.get(), w.chkAllExams.get(), w.chkForEmail.get()})
        EXPECT_EQ(box->ForeColor(), other) << box->objectName().toStdString();
    for (platform::Frame *frame : {w.fraDates.get(), w.fraExams.get()})
        EXPECT_EQ(frame->ForeColor(), other) << frame->objectName().toStdString();
    EXPECT_NE(w.optPending->ForeColor(), other);
    EXPECT_NE(w.dtSearchStartDate->editor()->palette().color(QPalette::Text), platform::ToQColor(other));
}

TEST_F(WindowTest, WithoutTheColourSchemeTheLabelsKeepTheirColours)
{
    platform::SaveSetting("KestraColor", "FormColor", "OtherColor", QString::number(0x800000));
    Prog.SetupColorScheme = false;
    frmStatusPatientList &w = open();
    EXPECT_NE(w.Label4(0)->ForeColor(), 0x800000);
    EXPECT_NE(w.chkRevenues(1)->ForeColor(), 0x800000);
}
