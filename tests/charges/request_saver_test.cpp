// Saving a request: every line under one slip, in one transaction with its
// fees, stock cards, ward marks, e-mail addresses and file number; the lines
// the cash-basis rule leaves out; what is refused before anything is written.
#include "charges/request_saver.h"

#include "charges/statements.h"
#include "common/state.h"
#include "server/dialect/dialect.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/saving_rows.h"
#include "support/statement_recorder.h"

#include <QRegularExpression>

using charges::RequestSnapshot;
using charges::SaveLine;
using common::Prog;

namespace {

class RequestSaverTest : public ProgramTest {
protected:
    RequestSaverTest()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    charges::SaveOutcome save(const RequestSnapshot &request)
    {
        last = rows::saveRequest(request, fund);
        return last;
    }
    // The first column of every row, joined by commas.
    QString column(const QString &sql) { return rows::column(*db, sql); }
    // The calls sent, under the slips the last save drew.
    QStringList sent(const StatementRecorder &recorder, const QString &procedure)
    {
        return recorder.stamped(procedure, {last.slip, last.readerFeeSlip});
    }
    charges::SaveOutcome last;
    rows::RecordingFund fund;
};

TEST_F(RequestSaverTest, InPatientLinesAndFeesGoUnderOneSlip)
{
    Prog.SetupItemReader = true;
    Prog.SetupItemPF = true;
    RequestSnapshot request = rows::inPatientRequest();
    request.lines[0].reader = "D001";
    request.lines[0].readerFee = "150";
    request.lines[0].pf = "D004";
    request.lines[0].pfFee = "0";
    request.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));
    request.lines[1].type = "+ 100";

    StatementRecorder recorder(*db);
    const charges::SaveOutcome outcome = save(request);

    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(outcome.slip, "C100X");
    const QStringList charges = sent(recorder, "spRadio_SaveInCharge");
    ASSERT_EQ(charges.size(), 2);
    EXPECT_TRUE(charges[0].startsWith("RADIOLOGY..spRadio_SaveInCharge '2','100001','XR001','Chest PA','1',"
                                      "'385.00','H1','D004','201','E001','C100X'"))
        << charges[0].toStdString();
    // The reader is charged; the PF doctor's fee of 0 charges nothing.
    EXPECT_EQ(sent(recorder, "spRadio_DoctorCharge "),
              QStringList{"RADIOLOGY..spRadio_DoctorCharge 'I','C100X','100001','D001','150','E001'"});
    EXPECT_EQ(
        sent(recorder, "spRadio_SaveRequestOnly"),
        QStringList{"RADIOLOGY..spRadio_SaveRequestOnly 'XR','H1','100001','D001','D004','1','150','201',"
                    "'C100X','MD','E001','0','0','-1'"});
    EXPECT_EQ(
        column("SELECT ItemID FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = 'C100X' ORDER BY ItemID"),
        "D001,XR001,XR004");
    EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "101");
}

TEST_F(RequestSaverTest, OutPatientLineWithReaderAndFundAllocation)
{
    Prog.HospitalPDAF = "True";
    RequestSnapshot request = rows::outPatientRequest();
    request.accountNum = "C0001";
    request.lines[0].reader = "D001";
    request.lines[0].readerFee = "200.00";

    StatementRecorder recorder(*db);
    const charges::SaveOutcome outcome = save(request);

    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(sent(recorder, "spRadio_SaveOutCharge").size(), 1);
    EXPECT_EQ(sent(recorder, "spRadio_DoctorCharge1"),
              QStringList{"RADIOLOGY..spRadio_DoctorCharge1 'O','" + outcome.slip +
                          "','000001OPD','D001','200.00','E001','H2', 'C0001'"});
    // The exam and the reader's fee each allocated against the fund.
    ASSERT_EQ(fund.postings.size(), 2u);
    EXPECT_EQ(fund.postings[0].itemId, "XR001");
    EXPECT_EQ(fund.postings[0].itemAmount, 350.0);
    EXPECT_EQ(fund.postings[1].deptId, "MD");
    EXPECT_EQ(fund.postings[1].itemAmount, 200.0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut"), "2");
}

TEST_F(RequestSaverTest, RefusalsWriteNothingAndDrawNoNumber)
{
    struct Case {
        const char *name;
        std::function<void(RequestSnapshot &)> change;
        const char *message;
    } cases[] = {
        {"no entries", [](RequestSnapshot &r) { r.lines.clear(); }, "There are no entries to be saved."},
        {"zero amount", [](RequestSnapshot &r) { r.lines[0].amount = "0.00"; },
         "Enter the quantity for Chest PA."},
        {"code typed over", [](RequestSnapshot &r) { r.lines[0].code = "XR004"; },
         "was changed and not looked up"},
        {"quantity too large", [](RequestSnapshot &r) { r.lines[0].quantity = "40000"; }, "from 0 to 32,767"},
        {"unknown doctor", [](RequestSnapshot &r) { r.doctorId = "D999"; },
         "Please enter patient's requesting doctor"},
        {"other department without location",
         [](RequestSnapshot &r) {
             r.lines.push_back(rows::examLine(2, "US", "US001", "Whole Abdomen Ultrasound", "1", "1980.00"));
         },
         "belongs to another department"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RequestSnapshot request = rows::inPatientRequest();
        c.change(request);
        const charges::SaveOutcome outcome = save(request);
        EXPECT_FALSE(outcome.saved);
        ASSERT_TRUE(outcome.refusal);
        EXPECT_TRUE(outcome.refusal->message.contains(c.message)) << outcome.refusal->message.toStdString();
        EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
        EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");
        EXPECT_TRUE(Prog.SlipNumXRay.isEmpty());
    }
}

TEST_F(RequestSaverTest, CashBasisLinesAreNamedAndTheRestSaved)
{
    Prog.RisSetting49 = "1";
    exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('100001', '0')");
    RequestSnapshot request = rows::inPatientRequest();

    // Every line of the request left out: refused, no number drawn.
    charges::SaveOutcome outcome = save(request);
    ASSERT_TRUE(outcome.refusal);
    EXPECT_TRUE(outcome.refusal->message.startsWith("None of the items can be charged"));
    EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");

    // A doctor line is no exam of the section: it is kept, the exam named.
    request.lines.push_back(rows::examLine(2, "MD", "D001", "Santos, Maria", "1", "500.00"));
    outcome = save(request);
    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(outcome.droppedLines, QStringList{"Chest PA"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE ItemID = 'XR001'"), "0");
}

TEST_F(RequestSaverTest, EmailAddressesAreReplacedOnlyWhenABoxHoldsOne)
{
    Prog.RisSetting2 = true;
    exec("INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress) VALUES ('H1', "
         "'old@example.org')");
    RequestSnapshot request = rows::inPatientRequest();
    ASSERT_TRUE(save(request).saved);
    EXPECT_EQ(column("SELECT EmailAddress FROM RADIOLOGY..tbRISPatientEmailAddresses"), "old@example.org");

    request.emails = {QString(), QString(), "o'neil@example.org"};
    StatementRecorder recorder(*db);
    ASSERT_TRUE(save(request).saved);
    EXPECT_EQ(sent(recorder, "EmailAddress"),
              (QStringList{"Delete From Radiology..tbRISPatientEmailAddresses Where HospNum = 'H1'",
                           "spRadio_SaveEmailAddresses 'H1','C101X','o''neil@example.org','2'"}));
}

TEST_F(RequestSaverTest, WardLinesMarkTheirOwnRequestAndSuppliesFollowTheirExam)
{
    RequestSnapshot request = rows::inPatientRequest();
    request.nursingRequest = true;
    request.lines[0].regularPrice = "385.00";
    request.lines[0].lineRequestRef = " NR1 ";
    // The ward's request the line came from, still pending.
    rows::addWardRequest(*db, {"100001", "XR", "XR001", "NR1"});
    request.supplies = {{"XR", "SY01", "Syringe", "2", "CS1", "", "XR001"},
                        {"XR", "", "No code", "1", "CS1", "INV2", "XR001"},
                        {"XR", "SY02", "Gloves", "1", "CS1", "INV3", "XR004"}};
    StatementRecorder recorder(*db);
    const charges::SaveOutcome outcome = save(request);
    ASSERT_TRUE(outcome.saved) << outcome.failedStep.toStdString() << ": " << outcome.error.toStdString();
    EXPECT_EQ(sent(recorder, "spRadio_InNurseUpdate"),
              QStringList{"RADIOLOGY..spRadio_InNurseUpdate 'H1','100001','XR001','XR','NR1'"});
    // Only the coded supply of the saved exam, under the location code "CS"
    // when it has no inventory code.
    EXPECT_EQ(column("SELECT Reference + ':' + InventoryCode + ':' + CAST(Quantity AS VARCHAR) FROM "
                     "INVENTORY..tbInvStockCard"),
              "C100X:CS:2.00");
}

// An in-patient's supplies are posted at the server's time, and named under
// the slip in the remarks of the clerk's open log-in row.
TEST_F(RequestSaverTest, InPatientSuppliesArePostedAtTheServersTimeAndNamedInTheLogInRow)
{
    server::dialect::setClock([] { return QDateTime(QDate(2026, 3, 3), QTime(14, 5, 40)); });
    exec("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, Remarks) VALUES "
         "(1, 'E001', '2026-03-03 08:00', 'In; ')");
    RequestSnapshot request = rows::inPatientRequest();
    request.supplies = {{"XR", "SY01", "Syringe", "2", "CS1", "", "XR001"}};

    const charges::SaveOutcome outcome = save(request);

    ASSERT_TRUE(outcome.saved) << outcome.failedStep.toStdString() << ": " << outcome.error.toStdString();
    EXPECT_EQ(column("SELECT PostingTime + '|' + Reference FROM INVENTORY..tbInvStockCard"),
              "03/03/2026 14:05|C100X");
    EXPECT_EQ(column("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = 'E001'"),
              "In; Save supplies from In-Patient Request Entry Form: C100X and XR001; ");
}

// One value of a call, 1-based, as the recorder saw it (values hold no
// "','" of their own here).
QString valueOf(const QString &statement, int n)
{
    const QString values = statement.mid(statement.indexOf('\'') + 1).chopped(1);
    return values.split(QRegularExpression("', ?'")).value(n - 1);
}

TEST_F(RequestSaverTest, OutPatientStatementVariants)
{
    // OR mode: the receipt is the slip, the cashier's lines posted before the
    // charge, no fee lines, the receipt marked charged after the lines.
    RequestSnapshot r = rows::outPatientRequest();
    r.orNumber = "OR5521";
    r.lines[0].reader = "D001";
    r.lines[0].readerFee = "150.00";
    {
        StatementRecorder recorder(*db);
        const charges::SaveOutcome outcome = save(r);
        ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
        EXPECT_EQ(outcome.slip, "OR5521");
        const QStringList writes =
            recorder.texts.filter(QRegularExpression("CashUpdate|SaveOutCharge|DoctorCharge|"
                                                     "UpdateCashCommunicationFile"));
        ASSERT_EQ(writes.size(), 3) << writes.join('\n').toStdString();
        EXPECT_EQ(writes[0], "RADIOLOGY..spRadio_CashUpdate 'OR5521','XR001','XR'");
        EXPECT_EQ(valueOf(writes[1], 9), "OR5521");
        EXPECT_EQ(valueOf(writes[1], 34), "D001"); // the reader still named
        EXPECT_EQ(writes[2], "RADIOLOGY..Radio_UpdateCashCommunicationFile 'OR5521','XR'");
        EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");
    }
    // Reader fees on a slip of their own; the PF under the first; a STAT
    // line's flag and type; films of an X-ray exam; the e-mail flag.
    Prog.SetupSeparateRFCS = true;
    Prog.RisSetting2 = true;
    exec("UPDATE RADIOLOGY..tbBillExamListing SET isEmailCharge = '1' WHERE ItemID = 'XR004'");
    r = rows::outPatientRequest();
    r.emails[0] = "ana@example.org";
    r.lines[0].reader = "D001";
    r.lines[0].readerFee = "150.00";
    r.lines[0].pf = "D004";
    r.lines[0].pfFee = "80.00";
    r.lines[0].type = "+ 100";
    r.lines[0].film = {"2", "1", "", "", "", "", ""};
    r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "650.00"));
    StatementRecorder recorder(*db);
    const charges::SaveOutcome outcome = save(r);
    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    EXPECT_EQ(outcome.slip, "C100X");
    EXPECT_EQ(outcome.readerFeeSlip, "C101X");
    const QStringList fees = sent(recorder, "spRadio_DoctorCharge1");
    ASSERT_EQ(fees.size(), 2);
    EXPECT_EQ(valueOf(fees[0], 2), "C101X");
    EXPECT_EQ(valueOf(fees[1], 2), "C100X");
    const QStringList requestOnly = sent(recorder, "spRadio_SaveRequestOnly");
    ASSERT_EQ(requestOnly.size(), 2);
    EXPECT_EQ(valueOf(requestOnly[0], 12), "1");
    EXPECT_EQ(valueOf(requestOnly[0], 13), "+ 100");
    const QStringList charges = sent(recorder, "spRadio_SaveOutCharge");
    ASSERT_EQ(charges.size(), 2);
    EXPECT_EQ(valueOf(charges[0], 11), "2");
    EXPECT_EQ(valueOf(charges[0], 12), "1");
    // Every exam row carries the request's e-mail flag.
    EXPECT_EQ(valueOf(charges[0], 36), "1");
    EXPECT_EQ(valueOf(charges[1], 36), "1");
}

TEST_F(RequestSaverTest, InPatientReasonFilmsDoctorLineAndSchedule)
{
    RequestSnapshot r = rows::inPatientRequest();
    r.schedRequest = true;
    // The patient's booking, still open.
    rows::addSchedule(*db, "100001", "XR", "XR001");
    r.reason = "Patient's cough";
    r.lines[0].film = {"2", "", "", "", "", "", ""};
    r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));
    r.lines[1].classification = "B";
    r.lines.push_back(rows::examLine(3, "MD", "D001", "Santos, Maria", "1", "500.00"));
    StatementRecorder recorder(*db);
    const charges::SaveOutcome outcome = save(r);
    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();

    const QStringList charges = sent(recorder, "spRadio_SaveInCharge");
    ASSERT_EQ(charges.size(), 2);
    // The saved reason carries a backtick; a scheduled request sends no films.
    EXPECT_EQ(valueOf(charges[0], 32), "Patient`s cough");
    EXPECT_EQ(valueOf(charges[0], 12), "");
    EXPECT_EQ(valueOf(charges[0], 19), "A"); // the classification of a scheduled line
    // The doctor line's request-only row sends the reason as typed, quoted.
    const QStringList doctorLine = sent(recorder, "spRadio_SaveRequestOnly");
    ASSERT_EQ(doctorLine.size(), 1);
    EXPECT_TRUE(doctorLine[0].contains("'Patient''s cough'"));
    EXPECT_EQ(recorder.containing("Update Radiology..tbRadioSchedule"),
              QStringList{
                  "Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = '100001' and RevenueID = "
                  "'XR'"});

    // A plain request sends the films of class A lines only.
    r.schedRequest = false;
    recorder.clear();
    ASSERT_TRUE(save(r).saved);
    const QStringList plain = sent(recorder, "spRadio_SaveInCharge");
    EXPECT_EQ(valueOf(plain[0], 12), "2");
    EXPECT_EQ(valueOf(plain[0], 19), "");
    r.lines[0].classification = "B";
    recorder.clear();
    ASSERT_TRUE(save(r).saved);
    EXPECT_EQ(valueOf(sent(recorder, "spRadio_SaveInCharge")[0], 12), "");
}

} // namespace
