// Send for Payment: a ward request goes to the cashier as an unpaid cash
// assessment under the next free assessment number, each line marking its
// own ward request; asked first, refused when there is nothing to send,
// all or nothing.
#include "charges/assessment_number.h"
#include "charges/send_payment.h"

#include "common/state.h"

#include "support/program_fixture.h"
#include "support/saving_rows.h"
#include "support/statement_recorder.h"

using charges::RequestSnapshot;
using common::Prog;

namespace {

// Runs SendForPayment against the test database and checks the rows it leaves behind. The fixture
// seeds ward requests NR1 and NR2 in the ward's two tables, and wardRequest() builds the two-line
// snapshot that points back at them. Answers to the dialogs are queued before each send, because
// the questions come up while the send is running. The remaining tests call the number drawing and
// the button rule directly, without a request.
const QString Question =
    "Payment will be made first in the cashier before the patient will undergo this exam or "
    "procedure. Do you want to proceed?";

class SendPayment : public ProgramTest {
protected:
    SendPayment()
    {
        // The first number expected below is XR1520 although no counter is set in this
        // constructor, so the start value comes from the shared set-up. A change there shifts the
        // numbers in these tests.
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
        // Both rows start with an empty RecordStatus and their own request number, so the later X
        // and the shared number can only come from the send.
        exec("INSERT INTO STATION..tbNurseCommunicationFile (idnum, HospNum, ItemID, Revenueid, RequestNum, "
             "RecordStatus) VALUES ('100001', 'H1', 'XR001', 'XR', 'NR1', ''), "
             "('100001', 'H1', 'XR004', 'XR', 'NR2', '')");
        exec("INSERT INTO STATION..tbNurseLogbook (Idnum, Revenueid, ItemID, RequestNum) VALUES "
             "('100001', 'XR', 'XR001', 'NR1'), ('100001', 'XR', 'XR004', 'NR2')");
    }
    // A ward request of two exams of two ward requests, one with a reader.
    RequestSnapshot wardRequest()
    {
        RequestSnapshot r = rows::inPatientRequest();
        r.nursingRequest = true;
        r.lines[0].lineRequestRef = "NR1";
        // The reader's fee becomes an assessment row of its own, with the doctor's code as its
        // ItemID.
        r.lines[0].reader = "D001";
        r.lines[0].readerFee = "150.00";
        r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));
        r.lines[1].lineRequestRef = "NR2";
        // A reader of "0" names no doctor, so this line adds no fee row: two exams and one fee
        // make three rows, not four.
        r.lines[1].reader = "0";
        r.lines[1].readerFee = "0";
        return r;
    }
    charges::CommandOutcome send(const RequestSnapshot &r)
    {
        charges::SavePorts ports;
        return charges::SendForPayment(r, ports);
    }
    // Joins the first column of every row with commas. The query needs an ORDER BY, or the joined
    // text would depend on the server's row order.
    QString column(const QString &sql)
    {
        QStringList values;
        for (platform::Recordset rs = db->Execute(sql); !rs.Eof(); rs.MoveNext())
            values << rs.Text(0);
        return values.join(QLatin1Char(','));
    }
};

TEST_F(SendPayment, EachLineGoesToTheCashierAndMarksItsOwnWardRequest)
{
    dialogs.Answer(Question, platform::vbYes);
    dialogs.Answer("not exists"); // the charge slip's file is not installed here
    const charges::CommandOutcome outcome = send(wardRequest());

    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.closeWindow);
    EXPECT_EQ(outcome.number, "XR1520");
    // In AssessID order the reader's fee follows directly after the exam it belongs to and before
    // the next exam.
    EXPECT_EQ(column("SELECT ItemID + ':' + CAST(Amount AS VARCHAR) FROM BILLING..tbCashAssessment WHERE "
                     "RefNum = 'XR1520' ORDER BY AssessID"),
              "XR001:385.00,D001:150.00,XR004:715.00");
    // One number is drawn for the whole request: NR1 and NR2 are both overwritten by XR1520.
    EXPECT_EQ(
        column("SELECT RequestNum + ':' + RecordStatus FROM STATION..tbNurseCommunicationFile ORDER BY ID"),
        "XR1520:X,XR1520:X");
    EXPECT_EQ(column("SELECT RequestNum + ':' + RecordStatus FROM STATION..tbNurseLogbook ORDER BY ID"),
              "XR1520:X,XR1520:X");
    // The counter holds the next number to try, so it stands at 1521 once 1520 is drawn.
    EXPECT_EQ(scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), "1521");
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity = 'ASSESSMENT ENTRY; HOSPNUM:H1'"),
        "1");
}

TEST_F(SendPayment, NoAnswerEmptyGridOrFailureSendNothing)
{
    dialogs.Answer(Question, platform::vbNo);
    EXPECT_FALSE(send(wardRequest()).saved);

    RequestSnapshot empty = wardRequest();
    // The two lines stay in the snapshot and only lose their codes, so emptiness is judged by code
    // and not by the number of lines.
    for (auto &line : empty.lines)
        line.code.clear();
    dialogs.Answer(Question, platform::vbYes);
    dialogs.Answer("There are no entries to be sent for payment.");
    EXPECT_FALSE(send(empty).closeWindow);

    {
        // Breaks the send at the log book, and the checks below find neither an assessment nor a
        // changed ward row. The block ends the failure's reach before those checks query the
        // database.
        rows::FailAtStatement failing(*db, "tbNurseLogBook");
        dialogs.Answer(Question, platform::vbYes);
        dialogs.Answer("There was a problem sending the request for payment");
        EXPECT_FALSE(send(wardRequest()).closeWindow);
    }
    // Covers all three refusals at once, so a row left by any of them fails here.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbCashAssessment"), "0");
    EXPECT_EQ(column("SELECT RequestNum FROM STATION..tbNurseCommunicationFile ORDER BY ID"), "NR1,NR2");
    // The failed send had drawn its number before its transaction: spent.
    EXPECT_EQ(scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), "1521");
}

TEST_F(SendPayment, AssessmentNumbersSkipTheOnesAlreadyUsed)
{
    // The numbers belong to another patient, H9, yet still count as used: 1520 and 1521 are passed
    // over and 1522 is drawn.
    exec("INSERT INTO BILLING..tbCashAssessment (RefNum, HospNum) VALUES ('XR1520', 'H9'), ('XR1521', 'H9')");
    platform::Transaction transaction(*db);
    EXPECT_EQ(charges::DrawAssessmentNumber(*db, "XR"), "XR1522");
    EXPECT_EQ(charges::DrawAssessmentNumber(*db, "XR"), "XR1523");
    transaction.Commit();
    EXPECT_EQ(scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), "1524");

    // Two workstations never draw the same number.
    auto other = openAnother();
    // These two draws run one after the other on separate connections, outside the transaction
    // committed above.
    const QString mine = charges::DrawAssessmentNumber(*db, "XR");
    const QString theirs = charges::DrawAssessmentNumber(*other, "XR");
    EXPECT_NE(mine, theirs);
}

TEST_F(SendPayment, TheButtonIsShownByTheHmoClassWhileSetting35IsOn)
{
    // With the setting off the answer is no value at all, which differs from a plain false.
    EXPECT_FALSE(charges::SendForPaymentShown("100001").has_value());
    Prog.RisSetting35 = true;
    EXPECT_EQ(charges::SendForPaymentShown("100001"), std::optional<bool>(true));
}

} // namespace
