// A request saved by the program's own saver on the department server: the
// same calls the embedded server's saving tests make, and the rows they
// leave, read back from PostgreSQL.

#include "charges/request_saver.h"
#include "common/session.h"
#include "common/state.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "server/pg/session.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include <gtest/gtest.h>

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
    // A draw that waits for the save gives up after a second.
    other->CommandTimeout = 1;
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
    if (inPatient)
        EXPECT_EQ(rows::column(*other, "SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin"),
                  "In; Save supplies from In-Patient Request Entry Form: C100X and XR001; "
                  "Save supplies from In-Patient Request Entry Form: C100X and XR004; "
                  "Save supplies from In-Patient Request Entry Form: C100X and US001; "
                  "Save supplies from In-Patient Request Entry Form: C100X and D004; ");
    EXPECT_EQ(rows::column(*other, "SELECT CSlip FROM RADIOLOGY..tbXROpd"), inPatient ? "101" : "102");
}

INSTANTIATE_TEST_SUITE_P(Requests, DepartmentSaveNumbers, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "InPatient" : "OutPatient");
                         });

} // namespace
