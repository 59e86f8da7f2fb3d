// Every save the program makes on the department server, made on a
// department as busy as one some months into its use (pgtest::Template::
// Busy), with the server telling the plan of each statement it runs for
// the save, those its functions run included (PlanWatch): no statement may
// read a table that grows with the department's work whole, nor be costed
// for JIT compilation; and a table a save writes rows to is one the
// inventory counts as growing. The plans are the server's own choice: no
// setting of the session or of a function forces them (the last test).
//
// The saves are those tests/structure/save_ends.txt lists as writing
// results, money, films or requests (its "mark:" rows, which its structure
// test keeps complete). Each has its row in Saves below: the case of this
// suite that makes it, or "LACKS-case: <why>" while it has none. A save the
// file lists with no row, or a row naming no case of this suite, fails the
// inventory.

#include "app/hooks.h"
#include "cashier/backlog_rules.h"
#include "cashier/creditmemo_issue.h"
#include "cashier/discharge_rules.h"
#include "cashier/manualbill_rules.h"
#include "charges/request_saver.h"
#include "common/file_numbers.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "masters/release_rules.h"
#include "platform/forms/keys.h"
#include "results/frmresultentry.h"
#include "server/pg/session.h"
#include "worklist/appointment_rules.h"
#include "worklist/case_numbers.h"
#include "worklist/schedule_rules.h"

#include "support/growing_tables.h"
#include "support/lost_commit_fixture.h"
#include "support/plan_watch.h"
#include "support/saving_rows.h"
#include "support/ui.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using common::Prog;

namespace save_plans_test {

// Each save of save_ends.txt that writes results, money, films or
// requests, and the case below that makes it (or why none does yet).
const std::map<QString, QString> Saves = {
    {"src/charges/request_saver.cpp WriteInOneTransaction",
     "AnInPatientRequestOfTenExamsWithTheirReadersFees"},
    {"src/charges/request_saver.cpp writeOnce", "AnInPatientRequestOfTenExamsWithTheirReadersFees"},
    {"src/charges/request_saver.cpp SaveRequest", "AnInPatientRequestOfTenExamsWithTheirReadersFees"},
    {"src/charges/send_payment.cpp SaveCashAssessment",
     "LACKS-case: the ward request sent for payment is not made here yet"},
    {"src/assessment/assess_saving.cpp SaveCashAssessment",
     "LACKS-case: the cash assessment window's entry is not made here yet"},
    {"src/receivables/receivable_saving.cpp SaveReceivable",
     "LACKS-case: the late charge's entry is not made here yet"},
    {"src/results/frmresultentry_save.cpp frmResultEntry::trySave", "AVerifiedResultReadAgainAndVerified"},
    {"src/results/result_withdrawal.cpp WithdrawVerifiedResult",
     "LACKS-case: the withdrawal is not made here yet"},
    {"src/results/result_withdrawal.cpp CancelResultByRequest",
     "LACKS-case: the withdrawal is not made here yet"},
    {"src/results/supplies_grid.cpp PostSupplyLines", "LACKS-case: the supplies grid is not made here yet"},
    {"src/unitrequests/medication_request.cpp SaveMedicationRequest",
     "LACKS-case: the pharmacy request is not made here yet"},
    {"src/unitrequests/cancellation.cpp PostCancellation",
     "LACKS-case: the cancellation is not made here yet"},
    {"src/unitrequests/ward_commands.cpp changeWhilePending",
     "LACKS-case: the ward request's change is not made here yet"},
    {"src/cashier/creditmemo_issue.cpp issueInOneTransaction", "ACreditMemoOfTwoCancelledExams"},
    {"src/cashier/manualbill_rules.cpp SaveManualBill", "ADoctorsFeePaidByReceipt"},
    {"src/cashier/backlog_rules.cpp SaveBackLog", "AReceiptRecordedAgainstAnAssessment"},
    {"src/cashier/discharge_rules.cpp ClearForDischarge", "AnAdmissionClearedForDischarge"},
    {"src/assessment/frmassessstatus.cpp frmAssessStatus::cmdRevoke_Click",
     "LACKS-case: the revocation is not made here yet"},
    {"src/assessment/frmwalkin.cpp frmWalkIn::cmdSave_Click",
     "LACKS-case: the walk-in's registration is not made here yet"},
    {"src/masters/frmborrow.cpp frmBorrow::cmdSave_Click", "LACKS-case: the film loan is not made here yet"},
    {"src/masters/frmfilminventory.cpp frmFilmInventory::cmdSave_Click",
     "LACKS-case: the film inventory is not made here yet"},
    {"src/masters/film_count_window.cpp FilmCountWindow::save",
     "LACKS-case: the films wasted are not made here yet"},
    {"src/masters/release_rules.cpp RecordFilmRelease", "AFilmReleaseRecorded"},
    {"src/common/file_numbers.cpp StoreFileNumber", "FileNumbersTypedAndDrawn"},
    {"src/common/file_numbers.cpp StoreDrawnFileNumber", "FileNumbersTypedAndDrawn"},
    {"src/worklist/appointment_rules.cpp SaveAppointment", "AnAppointmentBooked"},
    {"src/worklist/schedule_rules.cpp SaveSchedules", "AVisitsExamsScheduled"},
    {"src/worklist/case_numbers.cpp StoreCaseNumber", "ACaseNumberGiven"},
};

class SavePlans : public LostCommitTest {
protected:
    SavePlans()
    {
        // The busy department in place of the demo, before the workstation
        // connects to it.
        database.emplace(pgtest::Template::Busy);
    }
    void SetUp() override
    {
        LostCommitTest::SetUp();
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    }
    void TearDown() override
    {
        watch.reset();
        common::SetStockCardPoster({});
        LostCommitTest::TearDown();
    }

    // From here on the workstation's statements' plans are read: the
    // save's, not what the case did to set it up.
    void watchTheSave()
    {
        logIn(common::Prog.CurrentEmployeeCode.isEmpty() ? QStringLiteral("3001")
                                                         : common::Prog.CurrentEmployeeCode);
        watch = std::make_unique<PlanWatch>(db->session()->link());
    }

    // The plans of what ran since: each fault, and a table the save wrote
    // rows to that the inventory does not count as growing with the
    // department's work.
    void expectClerksPlans()
    {
        ASSERT_TRUE(watch);
        EXPECT_GT(watch->plans().size(), 0u) << "no plan was read";
        EXPECT_EQ(watch->faults(), QStringList());
        for (const QString &table : watch->tablesInsertedInto())
            EXPECT_TRUE(growingTables().contains(table)) << "the save writes rows to " << table.toStdString()
                                                         << ", which growing_tables.cpp does not list";
        watch.reset();
    }

    // The first row's columns of a query of the demo's own rows.
    QStringList firstRow(const QString &sql) { return rows(sql).section(QLatin1Char(';'), 0, 0).split('|'); }

    std::unique_ptr<PlanWatch> watch;
};

// The cashier's and the film room's saves: a suite of their own, run beside
// the others rather than after them.
class MoneyAndFilmSavePlans : public SavePlans {};

// Ten X-ray exams for the demo's admission 100025 (Busy Patient of room
// 305), each with its reader's fee, and a syringe: the request the
// department server's benchmark saves.
charges::RequestSnapshot tenExams()
{
    charges::RequestSnapshot r;
    r.kind = common::RequestKind::InPatient;
    r.stayNumber = QStringLiteral("100025");
    r.hospNo = QStringLiteral("H000289");
    r.sname = QStringLiteral("Patient");
    r.fname = QStringLiteral("Busy");
    r.roomNo = QStringLiteral("305");
    r.doctorId = QStringLiteral("D004");
    r.reason = QStringLiteral("Fall, pain of the back");
    for (int row = 1; row <= 10; ++row) {
        const QString code = QStringLiteral("XR00%1").arg(2 + row % 5);
        r.lines.push_back(rows::examLine(row, QStringLiteral("XR"), code, QStringLiteral("Exam ") + code,
                                         QStringLiteral("1"), QStringLiteral("450.00")));
        r.lines.back().reader = QStringLiteral("D001");
        r.lines.back().readerFee = QStringLiteral("150.00");
    }
    r.supplies = {{QStringLiteral("XR"), QStringLiteral("SY01"), QStringLiteral("Syringe"),
                   QStringLiteral("1"), QStringLiteral("CS1"), QString(), r.lines[0].code}};
    return r;
}

TEST_F(SavePlans, AnInPatientRequestOfTenExamsWithTheirReadersFees)
{
    logIn(QStringLiteral("1001"));
    Prog.SetupItemReader = true;
    watchTheSave();
    charges::SavePorts ports;
    const charges::SaveOutcome outcome = charges::SaveRequest(tenExams(), ports);
    ASSERT_TRUE(outcome.saved) << outcome.failedStep.toStdString() << ": " << outcome.error.toStdString();
    expectClerksPlans();
}

// Joy Miranda's verified X-ray 8200003 read again and verified (F3).
TEST_F(SavePlans, AVerifiedResultReadAgainAndVerified)
{
    // Verified without the radiologist's password asked again.
    Prog.SetupVerifyByPassword = Prog.SetupVerifyByFingerPrint = Prog.SetupLoginID = false;
    QPointer<frmResultEntry> w = openVerified();
    ASSERT_FALSE(w.isNull());
    w->txtInterpretation->SetText(QStringLiteral("Read again: mild changes at L4-L5."));
    watchTheSave();
    ui::Press(w->txtInterpretation, platform::vbKeyF3);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003' AND "
                   "Interpretation LIKE '%L4-L5%'"),
              "1");
    expectClerksPlans();
}

// Paz Ledesma's chest PA 350.00 and CT brain 2,500.00 of OR930001, both
// cancelled, credited.
TEST_F(MoneyAndFilmSavePlans, ACreditMemoOfTwoCancelledExams)
{
    logIn(QStringLiteral("2001"));
    const cashier::CreditMemoIssue memo{"OR930001",
                                        "LEDESMA, PAZ VILLA",
                                        {{"OR930001", "1", "XR001", "350", "Chest PA", "XR"},
                                         {"OR930001", "1", "CT001", "2500", "CT Brain Plain", "CT"}}};
    watchTheSave();
    EXPECT_EQ(cashier::IssueCreditMemo(memo).status, cashier::CreditMemoResult::Issued);
    expectClerksPlans();
}

// A doctor's fee of admission 940001 paid by receipt OR950999.
TEST_F(MoneyAndFilmSavePlans, ADoctorsFeePaidByReceipt)
{
    logIn(QStringLiteral("2001"));
    cashier::ManualBill bill;
    bill.idNum = QStringLiteral("940001");
    bill.doctorId = QStringLiteral("D001");
    bill.orNum = QStringLiteral("OR950999");
    bill.amount = QStringLiteral("500");
    bill.chargeDate = QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
    bill.settled = QDateTime::currentDateTime();
    bill.employee = QStringLiteral("2001");
    watchTheSave();
    cashier::SaveManualBill(*db, bill);
    expectClerksPlans();
}

// Receipt OR300001 recorded against Maria Aquino's assessment XR1501.
TEST_F(MoneyAndFilmSavePlans, AReceiptRecordedAgainstAnAssessment)
{
    logIn(QStringLiteral("2001"));
    watchTheSave();
    cashier::SaveBackLog({"XR1501", "OR300001", "2001", "XR"});
    expectClerksPlans();
}

// Rosario Valenzuela (920001) cleared in X-ray.
TEST_F(MoneyAndFilmSavePlans, AnAdmissionClearedForDischarge)
{
    logIn(QStringLiteral("2001"));
    watchTheSave();
    EXPECT_FALSE(cashier::ClearForDischarge({"920001", "XR", "2001", "Films returned to the ward.", "XRAY"})
                     .has_value());
    expectClerksPlans();
}

// RD980001's films handed to Juan Cutter.
TEST_F(MoneyAndFilmSavePlans, AFilmReleaseRecorded)
{
    logIn(QStringLiteral("4001"));
    watchTheSave();
    masters::RecordFilmRelease(QStringLiteral("2"),
                               {QStringLiteral("RD980001"), QDateTime(QDate(2026, 12, 11), QTime(14, 5, 30)),
                                QStringLiteral("4001"), QStringLiteral("JUAN CUTTER"), true, false, false});
    expectClerksPlans();
}

// Folder number RF-9000 typed for Joy Miranda (H009504), and the next
// number of X-ray's counter drawn for her.
TEST_F(SavePlans, FileNumbersTypedAndDrawn)
{
    logIn(QStringLiteral("2001"));
    const common::FileNumberPatient joy{"H009504", "Miranda", "Joy", ""};
    watchTheSave();
    common::StoreFileNumber(QStringLiteral("XR"), QStringLiteral("RF-9000"), joy);
    expectClerksPlans();
    const int counter =
        rows("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'").toInt();
    watchTheSave();
    EXPECT_EQ(
        common::StoreDrawnFileNumber(QStringLiteral("XR"), QStringLiteral("RF%1").arg(counter + 1), joy),
        common::DrawnNumber::Stored);
    expectClerksPlans();
}

TEST_F(SavePlans, AnAppointmentBooked)
{
    logIn(QStringLiteral("2001"));
    watchTheSave();
    EXPECT_TRUE(worklist::SaveAppointment(
        *db,
        {QStringLiteral("Rosa Mendoza"), QStringLiteral("Pelvic ultrasound"), QStringLiteral("D001"),
         QDate::currentDate().addDays(3), QStringLiteral("09:00"), QStringLiteral("0917 555 0101")},
        QStringLiteral("2001"), QStringLiteral("US")));
    expectClerksPlans();
}

// Two X-ray exams booked for the newest registration.
TEST_F(SavePlans, AVisitsExamsScheduled)
{
    logIn(QStringLiteral("2001"));
    const QStringList visit =
        firstRow("SELECT TOP 1 IDNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum "
                 "LIKE '0%' ORDER BY RegDate DESC, IDNum");
    ASSERT_EQ(visit.size(), 2);
    const QString when = QDate::currentDate().addDays(1).toString(QStringLiteral("MM/dd/yyyy"));
    watchTheSave();
    worklist::SaveSchedules(
        *db, {visit[1], visit[0], QStringLiteral("D001")},
        {{QStringLiteral("XR001"), QStringLiteral("Chest PA"), when, QStringLiteral("09:00")},
         {QStringLiteral("XR002"), QStringLiteral("Skull"), when, QStringLiteral("09:30")}},
        QStringLiteral("2001"), QStringLiteral("XR"));
    expectClerksPlans();
}

TEST_F(SavePlans, ACaseNumberGiven)
{
    logIn(QStringLiteral("2001"));
    const QStringList request = firstRow("SELECT TOP 1 RequestNum, Code FROM RADIOLOGY..tbXRRequest WHERE "
                                         "ISNULL(swfin, '') <> 'C' AND ISNULL(AccessNum, '') = '' AND "
                                         "RequestNum LIKE '[0-9]%' ORDER BY RequestNum");
    ASSERT_EQ(request.size(), 2);
    watchTheSave();
    EXPECT_TRUE(worklist::StoreCaseNumber(*db, QStringLiteral("tbXRRequest"), QStringLiteral("XR26-90001"),
                                          QString(), request[0], request[1]));
    expectClerksPlans();
}

// No setting of the program's functions forces a plan or the server's
// compiling of a statement (as one stamping a save's numbers once told the
// planner not to read a table whole): each function plans as the session
// does.
TEST_F(SavePlans, NoFunctionOfTheDepartmentSetsHowItsStatementsArePlanned)
{
    const server::ResultSet set = db->session()->native(
        "SELECT n.nspname || '.' || p.proname || ': ' || array_to_string(p.proconfig, ', ') FROM pg_proc p "
        "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE p.proconfig IS NOT NULL AND EXISTS (SELECT 1 "
        "FROM unnest(p.proconfig) c WHERE c LIKE 'enable\\_%' OR c LIKE 'jit%' OR c LIKE '%\\_cost=%' OR c "
        "LIKE 'random\\_page%' OR c LIKE 'seq\\_page%')");
    QStringList forcing;
    for (const auto &row : set.rows)
        forcing << row.at(0).toString();
    EXPECT_EQ(forcing, QStringList());
}

// The inventory: every save of save_ends.txt that writes results, money,
// films or requests has its row, and every row names a case of this suite
// or says why it has none.
TEST(SavePlansInventory, EverySaveOfTheirKindHasItsRowAndEachRowItsCase)
{
    QFile file(QStringLiteral(RAD_SOURCE_DIR "/tests/structure/save_ends.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> marked;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('|'))) continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() >= 2 && cells[1].trimmed().startsWith(QLatin1String("mark:")))
            marked.insert(cells[0].trimmed());
    }
    EXPECT_GT(marked.size(), 20);
    QSet<QString> cases;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(s);
        if (QLatin1String(suite.name()) != QLatin1String("SavePlans") &&
            QLatin1String(suite.name()) != QLatin1String("MoneyAndFilmSavePlans"))
            continue;
        for (int t = 0; t < suite.total_test_count(); ++t)
            cases.insert(QString::fromLatin1(suite.GetTestInfo(t)->name()));
    }
    QStringList lacking;
    for (const QString &save : marked) {
        const auto it = Saves.find(save);
        if (it == Saves.end()) {
            ADD_FAILURE() << "no row for the save " << save.toStdString();
            continue;
        }
        if (it->second.startsWith(QLatin1String("LACKS-case:")))
            lacking << save;
        else
            EXPECT_TRUE(cases.contains(it->second))
                << save.toStdString()
                << " names no case of SavePlans or MoneyAndFilmSavePlans: " << it->second.toStdString();
    }
    for (const auto &[save, entry] : Saves)
        EXPECT_TRUE(marked.contains(save)) << "a row for no save of its kind: " << save.toStdString();
    // Told, not failed: the saves whose plans no case reads yet.
    if (!lacking.isEmpty())
        std::printf("Saves without their plans' case yet (%lld): %s\n",
                    static_cast<long long>(lacking.size()), qPrintable(lacking.join(QStringLiteral("; "))));
}

} // namespace save_plans_test
