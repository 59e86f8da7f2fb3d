// A request saved by the program's own saver on the department server: the
// same calls the embedded server's saving tests make, and the rows they
// leave, read back from PostgreSQL.

#include "charges/request_saver.h"
#include "charges/send_payment.h"
#include "common/session.h"
#include "common/state.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "server/pg/session.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/saving_rows.h"
#include "unitrequests/ward_commands.h"

#include <gtest/gtest.h>

#include <functional>

using common::Prog;

namespace {

// The program logged in on a new department database with the schema and
// no rows but the saving tests' small department.
class DepartmentSave : public ::testing::Test {
protected:
    DepartmentSave()
    {
        ResetProgram();
        db = std::make_shared<server::PgConnection>(database.settings());
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
        Prog.CurrentEmployeeCode = QStringLiteral("E001");
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    ~DepartmentSave() override { ResetProgram(); }

    charges::SaveOutcome save(const charges::RequestSnapshot &request)
    {
        return rows::saveRequest(request, fund);
    }
    QString column(const QString &sql) { return rows::column(*db, sql); }

    pgtest::Database database{pgtest::Template::Schema};
    std::shared_ptr<server::PgConnection> db;
    rows::RecordingFund fund;
};

TEST_F(DepartmentSave, InPatientLinesAndFeesGoUnderOneSlip)
{
    Prog.SetupItemReader = true;
    Prog.SetupItemPF = true;
    charges::RequestSnapshot request = rows::inPatientRequest();
    request.lines[0].reader = "D001";
    request.lines[0].readerFee = "150";
    request.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));

    const charges::SaveOutcome outcome = save(request);

    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(outcome.slip, "C100X");
    EXPECT_EQ(
        column("SELECT ItemID FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = 'C100X' ORDER BY ItemID"),
        "D001,XR001,XR004");
    EXPECT_EQ(column("SELECT Amount FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = 'C100X' "
                     "ORDER BY ItemID"),
              "150,385,715");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "101");
}

// A save's rows go to the server with its next statement, their values
// written into their text: a name with an apostrophe and an amount are
// stored as given.
TEST_F(DepartmentSave, RowsSentWithTheNextStatementKeepTheirValues)
{
    charges::RequestSnapshot request = rows::inPatientRequest();
    request.lines.push_back(rows::examLine(2, "XR", "XR004", "O'Brien's Spine", "1", "715.75"));

    const charges::SaveOutcome outcome = save(request);

    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(column("SELECT Description FROM RADIOLOGY..tbXRRequest WHERE RefNum = 'C100X' ORDER BY Code"),
              "Chest PA,O'Brien's Spine");
    EXPECT_EQ(
        column("SELECT Amount * 10000 FROM RADIOLOGY..tbXRRequest WHERE RefNum = 'C100X' ORDER BY Code"),
        "3850000,7157500");
}

TEST_F(DepartmentSave, RefusedSaveWritesNothingAndDrawsNoNumber)
{
    charges::RequestSnapshot request = rows::inPatientRequest();
    request.doctorId = "D999";
    const charges::SaveOutcome outcome = save(request);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");
}

// A row refused by the server in the middle of a save (sent with the
// statement after it) fails the save whole: nothing is kept, no number is
// used up, and the workstation saves again at once.
TEST_F(DepartmentSave, ARowRefusedAmidTheSaveKeepsNothingAndTheNextSaveGoesThrough)
{
    db->session()->native("ALTER TABLE \"BILLING\".tbbilldailybill ADD CONSTRAINT rad_test_refused "
                          "CHECK (itemid <> 'XR004')");
    charges::RequestSnapshot request = rows::inPatientRequest();
    request.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));
    request.lines.push_back(rows::examLine(3, "XR", "XR001", "Chest PA", "1", "385.00"));

    const charges::SaveOutcome refused = save(request);

    EXPECT_FALSE(refused.saved);
    EXPECT_TRUE(refused.error.contains("rad_test_refused")) << refused.error.toStdString();
    EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");

    db->session()->native("ALTER TABLE \"BILLING\".tbbilldailybill DROP CONSTRAINT rad_test_refused");
    const charges::SaveOutcome saved = save(request);
    ASSERT_TRUE(saved.saved) << saved.error.toStdString();
    EXPECT_EQ(saved.slip, "C100X");
    EXPECT_EQ(column("SELECT ItemID FROM RADIOLOGY..tbRadiologyRequests ORDER BY ItemID"),
              "XR001,XR001,XR004");
    EXPECT_EQ(column("SELECT RequestNum FROM BILLING..tbBillDailyBill ORDER BY RequestNum"),
              "10000001,10000002,10000003");
}

// The save's own rows (a supply's stock card) go with a later statement too:
// one the server refuses fails the save whole, from wherever it surfaces.
TEST_F(DepartmentSave, AStockCardRefusedAmidTheSaveKeepsNothingAndUsesNoNumber)
{
    db->session()->native("ALTER TABLE \"INVENTORY\".tbinvstockcard ADD CONSTRAINT rad_test_refused "
                          "CHECK (quantity <> 2)");
    charges::RequestSnapshot request = rows::inPatientRequest();
    request.supplies = {{"XR", "SY01", "Syringe", "2", "CS1", "INV1", "XR001"}};

    const charges::SaveOutcome refused = save(request);

    EXPECT_FALSE(refused.saved);
    EXPECT_TRUE(refused.error.contains("rad_test_refused")) << refused.error.toStdString();
    EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");

    db->session()->native("ALTER TABLE \"INVENTORY\".tbinvstockcard DROP CONSTRAINT rad_test_refused");
    const charges::SaveOutcome saved = save(request);
    ASSERT_TRUE(saved.saved) << saved.error.toStdString();
    EXPECT_EQ(saved.slip, "C100X");
    EXPECT_EQ(column("SELECT Reference FROM INVENTORY..tbInvStockCard"), "C100X");
}

// While one workstation writes the lines of its save, another draws a
// charge slip and a request number at once: the save holds neither counter
// until its end, and then draws the numbers after the other's.
TEST_F(DepartmentSave, AnotherWorkstationDrawsNumbersWhileASaveWritesItsLines)
{
    charges::RequestSnapshot request = rows::inPatientRequest();
    request.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));
    request.lines.push_back(rows::examLine(3, "XR", "XR001", "Chest PA", "1", "385.00"));
    auto other = std::make_shared<server::PgConnection>(database.settings());
    other->Open();
    // A draw that waited for the save would give up at its time-out: the
    // save, on this thread, goes on only once the draw is done.
    QString otherSlip, otherRequest, otherError;
    int charges = 0;
    db->SetStatementHook([&](const QString &sql) {
        if (!sql.contains("spRadio_SaveInCharge") || ++charges != 2) return;
        try {
            otherSlip = other->Execute("RADIOLOGY..spRadio_DrawChargeSlip 'XRAY', 'XR', '1'").Text(0);
            other->BeginTrans();
            otherRequest =
                QString::number(other->session()->nextNumber(QStringLiteral("RequestNum"), 10000001));
            other->CommitTrans();
        } catch (const platform::DbError &e) {
            otherError = e.Description();
        }
    });

    const charges::SaveOutcome outcome = save(request);
    db->SetStatementHook({});

    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(otherError, "");
    // The counter stood at 100 and the request numbers start at 10000001:
    // the other workstation drew first, the save after it.
    EXPECT_EQ(otherSlip, "100");
    EXPECT_EQ(otherRequest, "10000001");
    EXPECT_EQ(outcome.slip, "C101X");
    EXPECT_EQ(column("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests ORDER BY RequestNum"),
              "10000002,10000003,10000004");
    EXPECT_EQ(column("SELECT DISTINCT RefNum FROM RADIOLOGY..tbRadiologyRequests"), "C101X");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "102");
}

// An older request in the way of the numbers a save draws at its end is
// stepped over, whoever's it is: a slip under it (the counter at 100 then
// ends at 102), or the first request number drawn.
TEST_F(DepartmentSave, AnOlderRequestInTheWayOfTheNumbersDrawn)
{
    const struct {
        const char *name, *requestNum, *slip, *hospNum;
        const char *slipDrawn, *counterAfter, *requestNumbers;
        qlonglong counter = 0; // the last number the request counter issued; 0: none yet
    } cases[] = {
        {"another patient's slip", "9000001", "C100X", "H9", "C101X", "102", "10000001,10000002"},
        {"the patient's own slip of an earlier save", "9000001", "C100X", "H1", "C101X", "102",
         "10000001,10000002"},
        {"the first request number", "10000001", "C7X", "H1", "C100X", "101", "10000002,10000003"},
        // A number of one digit more sorts before the numbers just below it.
        {"a request number of a ninth digit", "100000000", "C7X", "H1", "C100X", "101", "100000001,99999999",
         99999998},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db->session()->native("DELETE FROM \"RADIOLOGY\".tbxrrequest");
        db->session()->native("DELETE FROM \"RADIOLOGY\".tbradiorequestdetails");
        db->session()->native("DELETE FROM \"BILLING\".tbbilldailybill");
        db->session()->native("DELETE FROM rad.rad_counter");
        if (c.counter)
            db->session()->native("INSERT INTO rad.rad_counter (name, value) VALUES ('RequestNum', $1)",
                                  {c.counter});
        db->session()->native("UPDATE \"RADIOLOGY\".tbxropd SET cslip = 100");
        db->Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, "
                           "IdNum, Code, Description, TransDate, Quantity, Amount, UserID) VALUES "
                           "('%1', 'XR', '%2', '%3', '100009', 'XR001', 'Chest PA', GETDATE(), 1, "
                           "385, 'E001')")
                .arg(c.requestNum, c.slip, c.hospNum));
        charges::RequestSnapshot request = rows::inPatientRequest();
        request.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));

        const charges::SaveOutcome outcome = save(request);

        ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
        EXPECT_EQ(outcome.slip, c.slipDrawn);
        EXPECT_EQ(column("SELECT RefNum FROM BILLING..tbBillDailyBill ORDER BY RequestNum"),
                  QStringLiteral("%1,%1").arg(c.slipDrawn));
        EXPECT_EQ(column("SELECT RequestNum FROM BILLING..tbBillDailyBill ORDER BY RequestNum"),
                  c.requestNumbers);
        EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), c.counterAfter);
        EXPECT_EQ(column("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest"), "3");
    }
}

// The department server judges an in-patient save's patient, doctor and
// e-mail charge as the embedded one does, the first that fails refusing it
// with nothing written and no number drawn.
TEST_F(DepartmentSave, InPatientRefusalsInTheirOrder)
{
    const struct {
        const char *flag, *doctorId;
        bool emailCharge;
        const char *refusal;
    } cases[] = {
        {"0", "D999", true, "Patient has been placed under cash basis."},
        {"1", "D999", true, "Please enter patient's requesting doctor"},
        {"1", "D004", true, "Atleast 1 email address is required."},
    };
    Prog.RisSetting2 = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        db->session()->native("DELETE FROM \"PATIENT_DATA\".tbpatient2");
        db->Execute(
            QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('100001', %1)")
                .arg(c.flag));
        db->Execute(QStringLiteral("UPDATE RADIOLOGY..tbBillExamListing SET isEmailCharge = '%1' WHERE "
                                   "ItemID = 'XR001'")
                        .arg(c.emailCharge ? '1' : '0'));
        charges::RequestSnapshot request = rows::inPatientRequest();
        request.doctorId = c.doctorId;

        const charges::SaveOutcome outcome = save(request);

        EXPECT_FALSE(outcome.saved);
        ASSERT_TRUE(outcome.refusal) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.refusal->message.startsWith(c.refusal)) << outcome.refusal->message.toStdString();
        EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
        EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");
    }
}

// A request window opened on a ward's request or on the patient's booking,
// and the same request charged at another workstation (a connection of its
// own) while the window stayed open: the save and the send for payment
// charge nothing of it and say why; the next pending request of the same
// exam is charged once, and its row marked.
TEST_F(DepartmentSave, AWardRequestOrBookingChargedElsewhereIsNotChargedAgain)
{
    auto other = std::make_shared<server::PgConnection>(database.settings());
    other->Open();
    const QString chargedElsewhere =
        "was charged at another workstation after this window opened it. Nothing was saved: close this "
        "window and open the patient's requests again.";
    const struct {
        const char *name;
        std::function<void()> meanwhile; // the rows as the window found them, then the other workstation
        bool booking, sendForPayment;
        const char *ward;   // the line's ward request
        QString refusal;    // "" when the request is charged
        const char *counts; // the patient's XR001 requests | assessment lines
        const char *wardMarks, *bookingMarks;
    } steps[] = {
        {"ward request charged elsewhere",
         [&] {
             rows::addWardRequest(*db, {"100001", "XR", "XR001", "NR1"});
             other->Execute("RADIOLOGY..spRadio_InNurseUpdate 'H1','100001','XR001','XR','NR1'");
         },
         false, false, "NR1", "The ward request NR1 (XR001 Chest PA) " + chargedElsewhere, "0|0", "NR1:X",
         ""},
        {"the same, sent for payment", [] {}, false, true, "NR1",
         "The ward request NR1 (XR001 Chest PA) " + chargedElsewhere, "0|0", "NR1:X", ""},
        {"the next ward request, pending",
         [&] {
             rows::addWardRequest(*db, {"100001", "XR", "XR001", "NR2"});
         },
         false, false, "NR2", "", "1|0", "NR1:X,NR2:X", ""},
        {"booking charged elsewhere",
         [&] {
             rows::addSchedule(*db, "100001", "XR", "XR001");
             other->Execute("Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = '100001' and "
                            "RevenueID = 'XR'");
         },
         true, false, "",
         "This patient's bookings were charged or cancelled at another workstation after this window opened "
         "them. Nothing was saved: close this window and open the patient's requests again.",
         "1|0", "NR1:X,NR2:X", "X"},
        {"a new booking, open", [&] { rows::addSchedule(*db, "100001", "XR", "XR001"); }, true, false, "", "",
         "2|0", "NR1:X,NR2:X", "X,X"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.meanwhile();
        charges::RequestSnapshot request = rows::inPatientRequest();
        request.nursingRequest = !step.booking;
        request.schedRequest = step.booking;
        request.lines[0].lineRequestRef = QString::fromLatin1(step.ward);
        charges::SavePorts ports;
        ports.fund = &fund;
        const charges::SaveOutcome outcome =
            step.sendForPayment ? charges::SaveCashAssessment(request, ports) : save(request);

        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.saved, step.refusal.isEmpty());
        EXPECT_EQ(outcome.refusal ? outcome.refusal->message : QString(), step.refusal);
        EXPECT_EQ(column("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '100001' AND "
                         "ItemID = 'XR001'") +
                      "|" + column("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE IDNum = '100001'"),
                  step.counts);
        EXPECT_EQ(column("SELECT RequestNum + ':' + RecordStatus FROM STATION..tbNurseCommunicationFile "
                         "ORDER BY RequestNum"),
                  step.wardMarks);
        EXPECT_EQ(column("SELECT Status FROM RADIOLOGY..tbRadioSchedule ORDER BY SequenceNum"),
                  step.bookingMarks);
    }

    // An out-patient's window shows the booked exam as its line, known by
    // the booking's number: charged elsewhere, it is not charged again.
    rows::addSchedule(*db, "000001OPD", "XR", "XR001");
    const QString booking =
        column("SELECT SequenceNum FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = '000001OPD'");
    other->Execute(
        "Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = '000001OPD' and RevenueID = "
        "'XR'");
    charges::RequestSnapshot request = rows::outPatientRequest();
    request.schedRequest = true;
    request.lines[0].lineRequestRef = booking;
    const charges::SaveOutcome outcome = save(request);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(
        outcome.refusal ? outcome.refusal->message : outcome.error,
        "The booked exam XR001 Chest PA was charged at another workstation after this window opened it. "
        "Nothing was saved: close this window and open the patient's requests again.");
    EXPECT_EQ(column("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '000001OPD'"), "0");
}

// Two workstations save the same ward request, or the same patient's
// booking, at the same moment, each on a connection of its own: the first
// has read that the request is still open and its save is still going when
// the second saves. The second waits for the first (here it gives up after
// a second, one process running both) and charges nothing; the first
// charges the request once; the second, saving again, is told the request
// was charged meanwhile.
TEST_F(DepartmentSave, TwoWorkstationsSavingOneWardRequestOrBookingAtOnceChargeItOnce)
{
    auto other = std::make_shared<server::PgConnection>(database.settings());
    other->Open();
    const auto here = platform::CurrentSession();
    const auto there = std::make_shared<common::FixedUserSession>(other, QStringLiteral("E002"));
    const QString chargedElsewhere =
        "was charged at another workstation after this window opened it. Nothing was saved: close this "
        "window and open the patient's requests again.";
    const struct {
        const char *name;
        bool booking, secondSendsForPayment;
        const char *ward;
        const char *check; // the first's reading of where the request stands
        QString refusal;   // the second's, saving again
        const char *counts, *wardMarks, *bookingMarks;
    } cases[] = {
        {"a ward request saved at both", false, false, "NR1",
         "AS RecordStatus FROM STATION..tbNurseCommunicationFile",
         "The ward request NR1 (XR001 Chest PA) " + chargedElsewhere, "1|0", "NR1:X", ""},
        {"a ward request saved here and sent for payment there", false, true, "NR2",
         "AS RecordStatus FROM STATION..tbNurseCommunicationFile",
         "The ward request NR2 (XR001 Chest PA) " + chargedElsewhere, "2|0", "NR1:X,NR2:X", ""},
        {"the patient's booking saved at both", true, false, "", "AS Booked FROM RADIOLOGY..tbRadioSchedule",
         "This patient's bookings were charged or cancelled at another workstation after this window opened "
         "them. Nothing was saved: close this window and open the patient's requests again.",
         "3|0", "NR1:X,NR2:X", "X"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.booking)
            rows::addSchedule(*db, "100001", "XR", "XR001");
        else
            rows::addWardRequest(*db, {"100001", "XR", "XR001", c.ward});
        charges::RequestSnapshot request = rows::inPatientRequest();
        request.nursingRequest = !c.booking;
        request.schedRequest = c.booking;
        request.lines[0].lineRequestRef = QString::fromLatin1(c.ward);
        charges::SavePorts ports;
        ports.fund = &fund;
        auto second = [&] {
            common::SetUserSession(there);
            const charges::SaveOutcome out =
                c.secondSendsForPayment ? charges::SaveCashAssessment(request, ports) : save(request);
            common::SetUserSession(here);
            return out;
        };

        bool checked = false, secondSaved = false;
        charges::SaveOutcome meanwhile;
        db->SetStatementHook([&](const QString &sql) {
            if (sql.contains(QLatin1String(c.check), Qt::CaseInsensitive)) {
                checked = true;
                return;
            }
            if (!checked || secondSaved) return;
            secondSaved = true;
            meanwhile = second();
        });
        other->CommandTimeout = 1;
        const charges::SaveOutcome first = save(request);
        db->SetStatementHook({});
        other->CommandTimeout = 30;

        ASSERT_TRUE(secondSaved);
        EXPECT_TRUE(first.saved) << first.error.toStdString();
        EXPECT_FALSE(meanwhile.saved);
        EXPECT_EQ(meanwhile.failedStep, "reading the ward requests and bookings again");
        const charges::SaveOutcome again = second();
        EXPECT_FALSE(again.saved);
        EXPECT_EQ(again.refusal ? again.refusal->message : again.error, c.refusal);
        EXPECT_EQ(column("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '100001' AND "
                         "ItemID = 'XR001'") +
                      "|" + column("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE IDNum = '100001'"),
                  c.counts);
        EXPECT_EQ(column("SELECT RequestNum + ':' + RecordStatus FROM STATION..tbNurseCommunicationFile "
                         "ORDER BY RequestNum"),
                  c.wardMarks);
        EXPECT_EQ(column("SELECT Status FROM RADIOLOGY..tbRadioSchedule ORDER BY SequenceNum"),
                  c.bookingMarks);
    }
}

// The ward-request list's Cancel Request and Recognize Credit Memo, and a
// request window's save, on the same ward request at two workstations at
// once: the first has read that the request is pending and is still going
// when the second acts. The second waits for the first (here it gives up
// after a second, one process running both) and changes nothing; acting
// again, it is told what the first did. A credit memo is recognized once,
// and the patient's next request of the same exam stays pending.
TEST_F(DepartmentSave, TheWardListsCommandsAndASaveOfOneWardRequestTakeTurns)
{
    auto other = std::make_shared<server::PgConnection>(database.settings());
    other->Open();
    const auto here = platform::CurrentSession();
    const auto there = std::make_shared<common::FixedUserSession>(other, QStringLiteral("E002"));
    using unitrequests::WardCommand;
    // What each command did, as its user learns it.
    auto charge = [&](const char *ward) {
        return [this, ward] {
            charges::RequestSnapshot request = rows::inPatientRequest();
            request.nursingRequest = true;
            request.lines[0].lineRequestRef = QString::fromLatin1(ward);
            const charges::SaveOutcome out = save(request);
            if (out.saved) return QStringLiteral("charged");
            if (out.refusal) return out.refusal->message;
            return out.error.contains("timeout", Qt::CaseInsensitive) ? QStringLiteral("gave up waiting")
                                                                      : out.failedStep + ": " + out.error;
        };
    };
    auto command = [](WardCommand kind, const char *ward) {
        return [kind, ward] {
            const unitrequests::WardRequestItem item{QString::fromLatin1(ward), "100001", "XR001", "H1"};
            try {
                const unitrequests::WardRequestState state =
                    kind == WardCommand::Cancel ? unitrequests::CancelPendingWardRequest(item, "E001")
                                                : unitrequests::RecognizePendingCreditMemo(item, "XR");
                return state == unitrequests::WardRequestState::Pending
                           ? QStringLiteral("done")
                           : unitrequests::NotPendingMessage(state, kind);
            } catch (const platform::DbError &e) {
                return e.Description().contains("timeout", Qt::CaseInsensitive)
                           ? QStringLiteral("gave up waiting")
                           : e.Description();
            }
        };
    };
    const struct {
        const char *name;
        QStringList wards; // the patient's pending requests of XR001, the first acted on
        std::function<QString()> first, second;
        const char *check; // the first's reading of where the request stands
        QString second_again;
        const char *charges, *wardMarks;
    } cases[] = {
        {"cancelled here while charged there",
         {"NR3"},
         command(WardCommand::Cancel, "NR3"),
         charge("NR3"),
         "AS RecordStatus FROM STATION..tbNurseCommunicationFile",
         "The ward request NR3 (XR001 Chest PA) was cancelled after this window opened it. Nothing was "
         "saved: "
         "close this window and open the patient's requests again.",
         "0",
         "NR3:R"},
        {"charged here while cancelled there",
         {"NR4"},
         charge("NR4"),
         command(WardCommand::Cancel, "NR4"),
         "AS RecordStatus FROM STATION..tbNurseCommunicationFile",
         "This ward request has already been charged. It can no longer be cancelled here. The list is loaded "
         "again.",
         "1",
         "NR3:R,NR4:X"},
        {"a credit memo recognized at both",
         {"NR5", "NR6"},
         command(WardCommand::RecognizeCreditMemo, "NR5"),
         command(WardCommand::RecognizeCreditMemo, "NR5"),
         "AS RecordStatus FROM STATION..tbNurseCommunicationFile",
         "This credit memo has already been recognized. The list is loaded again.",
         "1",
         "NR3:R,NR4:X,NR5:X,NR6:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &ward : c.wards)
            rows::addWardRequest(*db, {"100001", "XR", "XR001", ward});
        auto atOther = [&] {
            common::SetUserSession(there);
            const QString out = c.second();
            common::SetUserSession(here);
            return out;
        };
        bool checked = false, secondActed = false;
        QString meanwhile;
        db->SetStatementHook([&](const QString &sql) {
            if (sql.contains(QLatin1String(c.check), Qt::CaseInsensitive)) {
                checked = true;
                return;
            }
            if (!checked || secondActed) return;
            secondActed = true;
            meanwhile = atOther();
        });
        other->CommandTimeout = 1;
        const QString first = c.first();
        db->SetStatementHook({});
        other->CommandTimeout = 30;

        ASSERT_TRUE(secondActed);
        EXPECT_TRUE(first == "done" || first == "charged") << first.toStdString();
        EXPECT_EQ(meanwhile, "gave up waiting");
        EXPECT_EQ(atOther(), c.second_again);
        EXPECT_EQ(column("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '100001' AND "
                         "ItemID = 'XR001'"),
                  c.charges);
        EXPECT_EQ(column("SELECT RequestNum + ':' + ISNULL(RecordStatus, '') FROM "
                         "STATION..tbNurseCommunicationFile ORDER BY RequestNum"),
                  c.wardMarks);
    }
}

// The department server describes an out-patient's exams from the
// section's price list, read with the section; a code the list does not
// hold fails the save with nothing kept.
TEST_F(DepartmentSave, ExamsAreDescribedFromTheSectionsPriceList)
{
    const struct {
        const char *code;
        bool saved;
        const char *descriptions, *error;
    } cases[] = {
        {"XR004", true, "Chest PA,Lumbosacral Spine", ""},
        // Nothing more kept than the first save's rows.
        {"XR999", false, "Chest PA,Lumbosacral Spine", "XR999 is no exam of the section XR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        charges::RequestSnapshot request = rows::outPatientRequest();
        request.lines.push_back(rows::examLine(2, "XR", c.code, "typed over", "1", "715.00"));

        const charges::SaveOutcome outcome = save(request);

        EXPECT_EQ(outcome.saved, c.saved) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.contains(c.error)) << outcome.error.toStdString();
        EXPECT_EQ(column("SELECT Description FROM RADIOLOGY..tbXRRequest ORDER BY Description"),
                  c.descriptions);
    }
}

// Every text value of every table of the department's database that holds a
// provisional number ("~"), as "<schema>.<table>.<column> = <value>".
QStringList provisionalValues(server::pg::Session &session)
{
    const server::ResultSet columns = session.native(
        "SELECT c.table_schema, c.table_name, c.column_name FROM information_schema.columns c "
        "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
        "WHERE t.table_type = 'BASE TABLE' AND c.data_type IN ('text', 'character varying', 'character') "
        "AND c.table_schema NOT IN ('pg_catalog', 'information_schema')");
    EXPECT_GT(columns.rows.size(), 100u);
    QStringList found;
    for (const auto &row : columns.rows) {
        const QString schema = server::pg::quotedIdentifier(row.at(0).toString());
        const QString table = server::pg::quotedIdentifier(row.at(1).toString());
        const QString column = server::pg::quotedIdentifier(row.at(2).toString());
        const server::ResultSet values =
            session.native(QStringLiteral("SELECT %1 FROM %2.%3 WHERE (%1 COLLATE \"C\") LIKE '%~%'")
                               .arg(column, schema, table));
        for (const auto &value : values.rows)
            found << row.at(0).toString() + "." + row.at(1).toString() + "." + row.at(2).toString() + " = " +
                         value.at(0).toString();
    }
    return found;
}

// On a department's network each round trip to the server costs a
// millisecond or more, paid with the department's counters held for the
// last one: a save's round trips are as many for ten exams with their
// readers' fees (each fee with its census row) as for one. Counted from the
// saver's first statement to its commit.
TEST_F(DepartmentSave, ASavesRoundTripsDoNotGrowWithItsExamsAndFees)
{
    Prog.SetupItemReader = true;
    const server::pg::Traffic &traffic = db->session()->link().traffic();
    auto roundTripsOf = [&](int exams) {
        charges::RequestSnapshot request = rows::inPatientRequest();
        request.lines.clear();
        for (int i = 1; i <= exams; ++i) {
            request.lines.push_back(rows::examLine(i, "XR", i % 2 ? "XR001" : "XR004",
                                                   i % 2 ? "Chest PA" : "Lumbosacral Spine", "1", "385.00"));
            request.lines.back().reader = "D001";
            request.lines.back().readerFee = "150";
        }
        const qint64 before = traffic.roundTrips;
        const charges::SaveOutcome outcome = save(request);
        EXPECT_TRUE(outcome.saved) << outcome.error.toStdString();
        return traffic.roundTrips - before;
    };
    // The connection's first save prepares what later ones reuse.
    roundTripsOf(1);

    const qint64 one = roundTripsOf(1);
    const qint64 ten = roundTripsOf(10);

    EXPECT_EQ(ten, one);
    // Each of the ten fees has its census row, under the slip drawn.
    EXPECT_EQ(column("SELECT COUNT(*) FROM RADIOLOGY..tbRadDailyCensusPF WHERE RefNum = 'C102X' AND "
                     "DoctorID = 'D001' AND SectionID = 'XR'"),
              "10");
}

class DepartmentSaveNumbers : public DepartmentSave, public ::testing::WithParamInterface<bool> {};

// Saved on the department server, a request that writes every table holding
// a charge slip or a request number leaves no provisional number anywhere,
// and its rows carry the numbers drawn (the X-ray counter at 100, request
// numbers from 10000001).
TEST_P(DepartmentSaveNumbers, NoProvisionalNumberIsKept)
{
    const bool inPatient = GetParam();
    const charges::SaveOutcome outcome = save(rows::everyNumberedTable(*db, inPatient));

    ASSERT_TRUE(outcome.saved) << outcome.failedStep.toStdString() << ": " << outcome.error.toStdString();
    EXPECT_EQ(provisionalValues(*db->session()), QStringList());
    EXPECT_EQ(outcome.slip, "C100X");
    // In-patient: XR001, XR004, US001, the doctor line and the reader's fee;
    // out-patient: XR001, XR004, the reader's fee (on its own slip) and the PF.
    EXPECT_EQ(column("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests ORDER BY RefNum"),
              inPatient ? "C100X,C100X,C100X,C100X,C100X" : "C100X,C100X,C100X,C101X");
    EXPECT_EQ(column("SELECT RequestNum FROM RADIOLOGY..tbRadioRequestDetails ORDER BY RequestNum"),
              inPatient ? "10000001,10000002,10000003,10000004,10000005"
                        : "10000001,10000002,10000003,10000004");
    EXPECT_EQ(column("SELECT Reference FROM INVENTORY..tbInvStockCard"), "C100X");
}

// The numbers a save draws at its end are drawn, stamped on its rows (the
// stock cards and the log-in row's remarks among them) and committed in one
// round trip: the counters are held only while the server runs it, whatever
// the workstation does meanwhile.
TEST_P(DepartmentSaveNumbers, TheNumbersAreDrawnStampedAndCommittedInOneRoundTrip)
{
    const bool inPatient = GetParam();
    const charges::RequestSnapshot request = rows::everyNumberedTable(*db, inPatient);
    // A company fund is posted to under the slip drawn, before the commit:
    // not in this save.
    Prog.HospitalPDAF.clear();
    const server::pg::Traffic &traffic = db->session()->link().traffic();
    qint64 before = -1;
    db->SetStatementHook([&](const QString &sql) {
        if (sql.contains("spRadio_StampNumbers")) before = traffic.roundTrips;
    });

    const charges::SaveOutcome outcome = save(request);
    db->SetStatementHook({});

    ASSERT_TRUE(outcome.saved) << outcome.failedStep.toStdString() << ": " << outcome.error.toStdString();
    ASSERT_GE(before, 0);
    EXPECT_EQ(traffic.roundTrips - before, 1);
    EXPECT_FALSE(db->InTransaction());
    // Committed: another workstation reads the rows under the slips drawn.
    auto other = std::make_shared<server::PgConnection>(database.settings());
    other->Open();
    EXPECT_EQ(rows::column(*other, "SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests ORDER BY RefNum"),
              inPatient ? "C100X,C100X,C100X,C100X,C100X" : "C100X,C100X,C100X,C101X");
    EXPECT_EQ(rows::column(*other, "SELECT Reference FROM INVENTORY..tbInvStockCard"), "C100X");
    if (inPatient) {
        EXPECT_EQ(rows::column(*other, "SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin"),
                  "In; Save supplies from In-Patient Request Entry Form: C100X and XR001; "
                  "Save supplies from In-Patient Request Entry Form: C100X and XR004; "
                  "Save supplies from In-Patient Request Entry Form: C100X and US001; "
                  "Save supplies from In-Patient Request Entry Form: C100X and D004; ");
    }
    EXPECT_EQ(rows::column(*other, "SELECT CSlip FROM RADIOLOGY..tbXROpd"), inPatient ? "101" : "102");
}

INSTANTIATE_TEST_SUITE_P(Requests, DepartmentSaveNumbers, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "InPatient" : "OutPatient");
                         });

} // namespace
