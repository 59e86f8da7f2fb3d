// Two workstations of the demo department working the same slip, request or
// booking, each through its own windows on a connection of its own. A
// cancellation of one charge slip at two workstations at the same moment,
// on the department server, where nothing but the program's own holds makes
// the second wait; and, on either server, a request form printed or a
// booking cancelled from a list loaded before another workstation revoked
// the request, or charged or cancelled the booking.

#include "common/institution.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "lookups/clsrequestsearch.h"
#include "lookups/frmsearchrequest.h"
#include "platform/report/report.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "server/engine/registry.h"
#include "server/pg/pg_server.h"
#include "unitrequests/frmcancellation.h"
#include "worklist/frmrequestprinting.h"
#include "worklist/frmscheduling.h"
#include "worklist/schedule_rules.h"
#include "worklist/schedule_statements.h"

#include "support/dialog_script.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/procedure_watch.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using common::Prog;

namespace {

enum class Server { Embedded, Department };

void PrintTo(Server server, std::ostream *os)
{
    *os << (server == Server::Embedded ? "the embedded server" : "the department server");
}

// The report window of the request form: notes its caption and, while it is
// on the screen, runs what the test gives.
class FormWindow : public platform::ReportWindow {
public:
    FormWindow(QStringList &captions, std::function<void()> &whileShown)
        : captions_(captions), whileShown_(whileShown)
    {
    }
    void Open(platform::Report &, const platform::ReportWindowSettings &settings) override
    {
        captions_ << settings.caption;
    }
    void SetViewerOption(int, bool) override {}
    void SetResult(const platform::ReportWindowResult &) override {}
    void ShowExportButton() override {}
    void ShowConsignmentButton() override {}
    void ShowModal() override
    {
        if (whileShown_) whileShown_();
    }
    void ShowModeless(std::unique_ptr<platform::Report>) override {}

private:
    QStringList &captions_;
    std::function<void()> &whileShown_;
};

class MeanwhileWindows : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
        other.reset();
        db.reset();
    }

    // The demo department on `server`, with the clerk `employee` at this
    // workstation in section `section`, and a second workstation's
    // connection.
    void start(Server server, const QString &section, const QString &employee)
    {
        ResetProgram();
        if (server == Server::Department) {
            database = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
            auto here = std::make_shared<server::PgConnection>(database->settings());
            here->Open();
            pgcalls::record(*here);
            auto there = std::make_shared<server::PgConnection>(database->settings());
            there->Open();
            db = here;
            other = there;
        } else {
            auto here = std::make_shared<server::EmbeddedConnection>(folder.path());
            here->Open();
            auto there = std::make_shared<server::EmbeddedConnection>(folder.path());
            there->Open();
            db = here;
            other = there;
        }
        logIn(db, employee);
        Prog.CurrentEmployeeCode = employee;
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
        common::LoadHospitalInfo();
        common::LoadRisSettings();
        StoredProcs::SelectSection(section);
        StoredProcs::LoadSectionSetup(section);
        ASSERT_EQ(Prog.CurrentRevenueID, section);
        platform::SetReportWindowFactory(
            [this] { return std::make_unique<FormWindow>(captions, whileShown); });
    }
    static void logIn(const std::shared_ptr<platform::Connection> &c, const QString &employee)
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(c, employee));
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }

    QTemporaryDir folder;
    QTemporaryDir settings;
    std::unique_ptr<pgtest::Database> database;
    std::shared_ptr<platform::Connection> db, other;
    ScriptedDialogs dialogs;
    QStringList captions;
    std::function<void()> whileShown;
};

// --- A charge slip cancelled at two workstations at once ---------------------------------------

class SlipCancelledAtOnce : public MeanwhileWindows {
protected:
    void SetUp() override { start(Server::Department, QStringLiteral("XR"), QStringLiteral("1001")); }

    // Runs `atTheWrite` once, inside the next call of `procedure` on this
    // workstation, just before it writes its first bill line: when it has
    // read where the request and its charge stand.
    void beforeItsFirstBillLine(const QString &procedure, std::function<void()> atTheWrite)
    {
        auto *pg = dynamic_cast<server::PgConnection *>(db.get());
        ASSERT_TRUE(pg && pg->departmentServer());
        watch.emplace(*pg->departmentServer(), procedure,
                      QStringLiteral("INSERT INTO BILLING..tbBillDailyBill"), std::move(atTheWrite),
                      pgtest::ProcedureWatch::At::BeforeStatementBeginningWith);
    }
    void TearDown() override
    {
        watch.reset();
        MeanwhileWindows::TearDown();
    }

    // The cancellation window of the slip, opened as the main window opens
    // it after the pick list: here the program's own instance, modal, at
    // the other workstation one of its own.
    void pickAndOpen(const std::function<void(frmCancellation &)> &clerk)
    {
        dialogs.OnShow<frmSearchRequest>([&](frmSearchRequest &w) {
            ui::Choose(w.cmbSearch, "ChargeSlip #");
            ui::Type(w.txtSearch, "C3101X");
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                if (w.grdTable->TextMatrix(r, frmSearchRequest::ColRequest) == "8310001")
                    ui::ClickCell(w.grdTable, r, frmSearchRequest::ColSlip);
            ui::Click(w.cmdSelect);
        });
        dialogs.OnShow<frmCancellation>(clerk);
        lookups::clsRequestSearch search;
        search.RevenueID = Prog.CurrentRevenueID;
        search.CancelMode = true;
        ASSERT_TRUE(search.Validate(QString()));
        frmCancellation::OpenFor(search.RequestNum(), search.RefNum(), search.IdNum(),
                                 frmSearchRequest::Default().RequestNumbers);
    }

    std::optional<pgtest::ProcedureWatch> watch;
};

// Maricel Cruz's slip C3101X (admission 100015: a chest PA 385.00, an
// abdomen 450.00, Dr. Garcia's fee 500.00 and syringes 60.00) is open for
// cancellation at two workstations, and both clerks press Proceed Cancel at
// the same moment: the second's chest line comes while the first's has read
// that the chest is still charged and is about to reverse it. The second
// waits for the first (here it gives up after a second: one process runs
// both workstations, the first paused where the second acts) and cancels
// nothing; the first cancels the slip. Proceed again at the second names
// the lines cancelled meanwhile and reverses none of them: every charge is
// reversed once, each exam has one revoke record.
TEST_F(SlipCancelledAtOnce, EachLineIsReversedOnce)
{
    ASSERT_TRUE(Prog.SetupCancelRequestBy);
    // The second clerk, Juan Dela Cruz (2001), opens the slip first.
    logIn(other, "2001");
    Prog.CancelRefNum = "C3101X";
    Prog.CancelRequestNumbers = "8310001";
    frmCancellation there;
    there.RequestNum = "8310001";
    there.chargeslip = "C3101X";
    there.RequestNums = "8310001";
    there.Show();
    ASSERT_EQ(there.ExamRowCount, 4);
    ASSERT_TRUE(there.cmdSave->Enabled());
    ui::Type(there.txtReason, "Charged twice");
    logIn(db, "1001");

    bool secondRan = false;
    beforeItsFirstBillLine("RADIOLOGY..spRadio_InCancellation3", [&] {
        secondRan = true;
        logIn(other, "2001");
        other->CommandTimeout = 1;
        ui::Click(there.cmdSave);
        other->CommandTimeout = 30;
        logIn(db, "1001");
    });
    bool shown = false;
    pickAndOpen([&](frmCancellation &w) {
        shown = true;
        ASSERT_EQ(w.ExamRowCount, 4);
        ui::Type(w.txtReason, "Requested for the wrong patient");
        // The second's Proceed comes first, amid this one's.
        dialogs.Answer("Query timeout expired\n\nLine 1 (XR001 Chest PA) was not cancelled.");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
    });
    ASSERT_TRUE(shown);
    ASSERT_TRUE(secondRan);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // 385.00 and 450.00 reversed once each, by the first clerk, and the
    // fee of 500.00 once: 0 left of each.
    const QString reversedOnce =
        "D004|500|2001;D004|-500|1001;XR001|385|2001;XR001|-385|1001;XR008|450|2001;XR008|-450|1001";
    const QString billLines = "SELECT ItemID, Amount, ISNULL(UserID, '') FROM BILLING..tbBillDailyBill WHERE "
                              "RefNum = 'C3101X' ORDER BY ItemID, ChargeID";
    EXPECT_EQ(rows(billLines), reversedOnce);
    EXPECT_EQ(rows("SELECT RequestNum, EmployeeID FROM RADIOLOGY..tbRadioRevokeCharges ORDER BY RequestNum"),
              "8310001|1001;8310002|1001");
    EXPECT_TRUE(there.IsLoaded());
    if (!there.IsLoaded()) return;

    // Proceed again at the second workstation, the slip as it handed it.
    logIn(other, "2001");
    Prog.CancelRefNum = "C3101X";
    dialogs.Answer(
        "Chest PA (XR001), Abdomen Supine/Upright (XR008), DR. Garcia, Elena Ramos (D004), Syringe "
        "(100203) of charge slip C3101X were cancelled at another workstation meanwhile; they were "
        "not cancelled again.");
    dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(there.cmdSave);
    logIn(db, "1001");
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(there.IsLoaded());

    // Nothing more reversed, no revoke record more.
    EXPECT_EQ(rows(billLines), reversedOnce);
    EXPECT_EQ(rows("SELECT RequestNum, EmployeeID, Reason FROM RADIOLOGY..tbRadioRevokeCharges ORDER BY "
                   "RequestNum"),
              "8310001|1001|Requested for the wrong patient;8310002|1001|Requested for the wrong patient");
    EXPECT_EQ(rows("SELECT RequestNum, swfin FROM RADIOLOGY..tbXRRequest WHERE RefNum = 'C3101X' ORDER BY "
                   "RequestNum"),
              "8310001|C;8310002|C;8310003|C;8310004|C");
    // The syringes: 2 issued for 60.00, 2 back, none left out of stock.
    EXPECT_EQ(rows("SELECT SUM(Quantity), SUM(Amount) FROM INVENTORY..tbInvStockCard WHERE Reference = "
                   "'C3101X' AND ItemID = '100203'"),
              "0|0");
}

// --- A list older than what another workstation did ------------------------------------------

class ListLoadedBefore : public MeanwhileWindows, public ::testing::WithParamInterface<Server> {};

INSTANTIATE_TEST_SUITE_P(BothServers, ListLoadedBefore,
                         ::testing::Values(Server::Embedded, Server::Department),
                         [](const ::testing::TestParamInfo<Server> &info) {
                             return info.param == Server::Embedded ? std::string("Embedded")
                                                                   : std::string("Department");
                         });

// The X-ray out-patient request OPR9001 (registration 000020OPD, a chest
// PA and a lumbosacral spine) is listed in "Printing of Request"; the clinic
// revokes it at another workstation before Print, or while its form is on
// the screen. Revoked before: no form, no mark, a message, and the list
// without it. Revoked while shown: the form was shown, but the request is
// not marked printed. A request printed before (OPR9003, listed with
// "Show Printed Request") prints and is marked again.
TEST_P(ListLoadedBefore, ARevokedRequestIsNeitherPrintedNorMarked)
{
    start(GetParam(), QStringLiteral("XR"), QStringLiteral("2001"));
    const QString revoke =
        "UPDATE PATIENT_DATA..tbOPDCommunicationFile SET RecordStatus = 'R' WHERE RequestNum = 'OPR9001'";
    auto printed = [&](const QString &request) {
        return rows("SELECT ItemID, ISNULL(Printed, ''), ISNULL(RecordStatus, '') FROM "
                    "PATIENT_DATA..tbOPDCommunicationFile WHERE RequestNum = '" +
                    request + "' ORDER BY ItemID");
    };
    auto rowOf = [](frmRequestPrinting &w, const QString &request) {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, 10) == request && w.grdRequest->RowHeight(r) > 0) return r;
        return 0;
    };
    frmRequestPrinting &w = ui::Open<frmRequestPrinting>();

    // Revoked before Print.
    int row = rowOf(w, "OPR9001");
    ASSERT_GT(row, 0);
    const QString patient = w.grdRequest->TextMatrix(row, 3).trimmed();
    ASSERT_FALSE(patient.isEmpty());
    ui::ClickCell(w.grdRequest, row, 3);
    other->Execute(revoke);
    dialogs.Answer(
        "The request OPR9001 (" + patient +
        ") was revoked at another workstation after this list was loaded. Its form was not printed.");
    ui::Click(w.cmdPrint);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(printed("OPR9001"), "XR001||R;XR004||R");
    EXPECT_EQ(rowOf(w, "OPR9001"), 0);
    EXPECT_GT(rowOf(w, "OPR9002"), 0);

    // Revoked while the form is on the screen.
    other->Execute("UPDATE PATIENT_DATA..tbOPDCommunicationFile SET RecordStatus = '' WHERE RequestNum = "
                   "'OPR9001'");
    ui::Click(w.chkShow);
    ui::Click(w.chkShow);
    row = rowOf(w, "OPR9001");
    ASSERT_GT(row, 0);
    ui::ClickCell(w.grdRequest, row, 3);
    whileShown = [&] { other->Execute(revoke); };
    dialogs.Answer(
        "The request OPR9001 (" + patient +
        ") was revoked at another workstation while its form was shown. It is not marked printed.");
    ui::Click(w.cmdPrint);
    whileShown = nullptr;
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(captions, QStringList{"Radiology Request Form"});
    EXPECT_EQ(printed("OPR9001"), "XR001||R;XR004||R");
    EXPECT_EQ(rowOf(w, "OPR9001"), 0);

    // A printed request, printed again.
    ui::Click(w.chkShow);
    row = rowOf(w, "OPR9003");
    ASSERT_GT(row, 0);
    ui::ClickCell(w.grdRequest, row, 3);
    ui::Click(w.cmdPrint);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(captions, (QStringList{"Radiology Request Form", "Radiology Request Form"}));
    EXPECT_EQ(printed("OPR9003"), "XR001|Y|");
    EXPECT_EQ(dialogs.Messages().size(), 2u);
}

// The CT bookings of today: admission 100020's head CT (CT001) and
// registration 000030OPD's CT002. The list is loaded; meanwhile another
// workstation charges the booking (the request window's mark) or cancels
// it. Cancel Exam then changes nothing, says so, and loads the list again
// without it; a booking still open is cancelled as before.
TEST_P(ListLoadedBefore, CancelExamCancelsOnlyABookingStillOpen)
{
    start(GetParam(), QStringLiteral("CT"), QStringLiteral("2001"));
    const struct {
        const char *name;
        const char *idNum;
        const char *elsewhere; // "" none, "X" charged, "C" cancelled
        const char *says;
        const char *status;
    } cases[] = {
        {"charged at another workstation", "100020", "X",
         "This booking was charged or cancelled at another workstation after the list was loaded. Nothing "
         "was "
         "changed.",
         "X"},
        {"cancelled at another workstation", "000030OPD", "C",
         "This booking was charged or cancelled at another workstation after the list was loaded. Nothing "
         "was "
         "changed.",
         "C"},
    };
    auto lineOf = [](frmScheduling &w, const QString &idNum) {
        for (int r = 1; r < w.grdSchedule->Rows(); ++r)
            if (w.grdSchedule->TextMatrix(r, worklist::ScheduleColumn::IdNum) == idNum) return r;
        return 0;
    };
    auto status = [&](const QString &idNum) {
        return rows("SELECT ISNULL(Status, '') FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = '" + idNum +
                    "'");
    };
    frmScheduling &w = ui::Open<frmScheduling>();
    w.SSTab1->SetTab(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int line = lineOf(w, c.idNum);
        ASSERT_GT(line, 0);
        ui::ClickCell(w.grdSchedule, line, 2);
        ASSERT_TRUE(w.cmdRevoke->isEnabled());
        const QString sequence =
            w.grdSchedule->TextMatrix(line, worklist::ScheduleColumn::SequenceNum).trimmed();
        if (QLatin1String(c.elsewhere) == QLatin1String("X"))
            other->Execute("Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = '" +
                           QString::fromLatin1(c.idNum) + "' and RevenueID = 'CT'");
        else
            other->Execute(worklist::sql::CancelSchedule(sequence, "CT"));
        dialogs.Answer(c.says);
        ui::Click(w.cmdRevoke);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(status(c.idNum), c.status);
        EXPECT_EQ(lineOf(w, c.idNum), 0);
        EXPECT_FALSE(w.cmdRevoke->isEnabled());
    }
    // A booking no one touched: the ultrasound's section is not listed, so
    // book one of CT for today and cancel it.
    other->Execute(
        worklist::sql::SaveSchedule(worklist::ScheduleDateText(StoredProcs::GetServerDate().date()),
                                    "03:00:00 PM", "H000229", "100020", "CT002", "2001", "CT", "D006"));
    ui::Click(w.cmdGo);
    const int line = lineOf(w, "100020");
    ASSERT_GT(line, 0);
    ui::ClickCell(w.grdSchedule, line, 2);
    dialogs.Answer("Record Successfully Cancelled.");
    ui::Click(w.cmdRevoke);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(rows("SELECT ItemID, ISNULL(Status, '') FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = '100020' "
                   "ORDER BY ItemID"),
              "CT001|X;CT002|C");
}

} // namespace
