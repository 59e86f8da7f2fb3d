// Every write that looks before it writes, tried by two workstations at the
// same moment on the department server, on a copy of the demo department:
// the first has read what its write builds on and is about to write when the
// second's whole save begins (support/at_once.h). Each row of the table is
// one path of one write: what the two workstations send (the statements
// their windows send, on a connection of their own), where they meet, what
// each is told and what is stored afterwards. The writes inventory cites a
// row as "AtOnce[<its name>]".
//
// Where the last save wins, the second waits for the first and overwrites
// it; where a thing is stored once, the second is told in the window's own
// words; where both stand, both are counted. No one hears a key violation or
// a deadlock.

#include "assessment/statements.h"
#include "cashier/manualbill_rules.h"
#include "charges/statements.h"
#include "common/request_grid.h"
#include "common/statements.h"
#include "components/hollin.h"
#include "masters/statements.h"
#include "platform/vb/vb.h"
#include "receivables/statements.h"
#include "server/connection/pg_connection.h"
#include "setup/consign_lists.h"
#include "setup/statements.h"
#include "support/at_once.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/request_rows.h"
#include "templates/statements.h"
#include "worklist/board_statements.h"
#include "worklist/schedule_statements.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

namespace {

using Act = std::function<QString(platform::Connection &)>;
using Prepare = std::function<void(platform::Connection &)>;

// Each row carries two acts that hold their statements ready but touch no database until meet()
// gives each one a connection. meet() runs `prepare` if there is one, lets the second act start at
// `moment` inside the first, then compares what both were told and what the `stored` query
// returns. The table is built once and shared by both test classes below, so a new row is run
// under the server's own isolation and under the two stronger ones. The acts return plain text, so
// a window's words and a server's refusal are checked in the same way.
struct AtOnceWrite {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires of parameter names.
    const char *name;      // the case's name, cited by the inventory
    // Used only as the message when the workstations do not meet or the stored rows differ;
    // nothing looks a write up by this text.
    const char *write;     // the write and its path
    // Two texts: a procedure's name, left empty in rows where the statement is named by itself,
    // and a piece of the statement at which to meet. Both are empty where the first act calls
    // pgtest::MeetHere() itself, as the ward request's print mark does.
    pgtest::Moment moment; // where the second meets the first
    Act first, second;
    // "saved" must match the whole text told. Other words need only be contained in it, so a row
    // can name the telling part of a longer server message.
    const char *firstTold, *secondTold; // "saved", or words the told text holds
    // `expected` is written as rows::allRows joins a result: columns by "|", rows by ";". A value
    // may hold a bar of its own: "|3||CT|1001" is the three columns "|3", "|CT" and "1001". A
    // query that can return several rows needs an ORDER BY, or the text could vary from run to
    // run.
    const char *stored, *expected;      // a query and its rows afterwards
    // Runs on the first workstation's connection before either act, to store what the row's path
    // needs, such as an earlier save that turns an insert into an update. Left out, it is an empty
    // function, which meet() skips.
    Prepare prepare = {};
};

// GoogleTest finds this by the argument's type and uses it when it prints a parameter, also inside
// the tuple of the isolation tests. Without it a failure would show the struct as raw bytes.
void PrintTo(const AtOnceWrite &write, std::ostream *os)
{
    *os << write.name;
}

// The statements of one save, in a transaction of their own: "saved", or
// what the server said when it refused.
Act save(const QStringList &statements)
{
    // The statements are captured by value because the act runs long after the list passed to
    // save() is gone.
    return [statements](platform::Connection &db) {
        return pgtest::toldOf([&] {
            // Opened inside toldOf, so a statement the server refuses throws past the Commit below
            // and its text becomes the result. The later statements of the list are then not sent.
            platform::Transaction transaction(db);
            for (const QString &sql : statements)
                db.Execute(sql);
            // Still inside toldOf, so a refusal that comes only at commit is told like one of a
            // statement.
            transaction.Commit();
        });
    };
}

// The first row of the table spells these words out again as what the second workstation is told,
// so the two texts must be changed together.
const QString InsertNew = QStringLiteral("IDNum and ORNum exist in the database. Insert new?");

// A doctor's fee paid by official receipt, as Professional Fee Status sends
// it for a census row of the visit.
cashier::ManualBill feePaid(const QString &idNum, const QString &doctor, const QString &orNum,
                            const QString &amount, const QString &employee)
{
    // Only the fields common to the payments tested here are filled. The sequence number, the
    // delete flag and the answer to the duplicate question are left to manualBill and
    // chosenPayment, which set them when their path needs them.
    cashier::ManualBill bill;
    bill.idNum = idNum;
    bill.doctorId = doctor;
    bill.orNum = orNum;
    bill.amount = amount;
    // Yesterday, counted from the day the test runs and written month first, so no fixed date in
    // the test can grow stale.
    bill.chargeDate = QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
    bill.settled = QDateTime::currentDateTime();
    bill.employee = employee;
    return bill;
}

// The cashier's Insert: the window's look-up of the receipt, its question
// when the look-up finds it (answered `answer`: "1" Yes, "0" No), the save;
// what the window says.
Act manualBill(cashier::ManualBill bill, const QString &answer = QString())
{
    // Captured by value since the caller's bill is a temporary, and `mutable` since the act writes
    // the cashier's answer into its own copy.
    return [=](platform::Connection &db) mutable {
        // Stays empty until the window has words of its own. A server error leaves it empty, and
        // the text caught by toldOf is returned instead.
        QString told;
        const QString failed = pgtest::toldOf([&] {
            // This look-up runs ahead of the save, so a receipt another workstation commits in
            // between is not seen here. The save itself reports that case with
            // ReceiptRecordedMeanwhile, caught below.
            if (cashier::ReceiptOnRecord(db, bill.idNum, bill.orNum)) {
                // No answer given means the act ends at the question: nothing is saved, and the
                // question is what the window says.
                if (answer.isEmpty()) {
                    told = InsertNew;
                    return;
                }
                // With an answer, the save goes on and is told both the choice and that the
                // question was put. In row ManualBillAnsweredNo both workstations answer "0" for
                // receipt OR940010: the first stores 210, the second then updates the same payment
                // to 220, and one row is left, under employee 1001.
                bill.insertNew = answer;
                bill.duplicateAsked = true;
            }
            // These two exceptions are caught inside toldOf so that they become the window's own
            // words; any other error passes on to toldOf and is told as it came.
            try {
                cashier::SaveManualBill(db, bill);
                // Set only after the save has returned, so a failed save cannot be reported as an
                // updated database.
                told = QStringLiteral("Database updated.");
            } catch (const cashier::ReceiptRecordedMeanwhile &) {
                // The same words as when the look-up finds the receipt: the cashier cannot tell
                // whether it was there before or came in during the save.
                told = InsertNew;
            } catch (const cashier::PaymentGone &) {
                told = QStringLiteral("deleted at another workstation");
            }
        });
        // The window's words come first. toldOf returns "saved" whenever nothing was thrown, even
        // when the act stopped at the question, so `failed` counts only when `told` is empty.
        return told.isEmpty() ? failed : told;
    };
}

// The cashier's Update (`delete` false) or Delete of the visit's payment of
// the receipt, chosen from the visit's payments.
Act chosenPayment(const QString &orNum, const QString &amount, const QString &employee, bool remove)
{
    // The visit and doctor are fixed here, so `orNum` must be a receipt of visit 940001; the rows
    // use OR940010.
    return [=](platform::Connection &db) {
        cashier::ManualBill bill = feePaid("940001", "D001", orNum, amount, employee);
        // Read when the act runs, as the number is not known while the table is built. The receipt
        // must have exactly one payment: allRows joins further rows with ";", and the result would
        // no longer be a single sequence number.
        bill.sequence = ::rows::allRows(
            db, QStringLiteral("SELECT SequenceNum FROM RADIOLOGY..tbRadManualBill WHERE RefNum = %1")
                    .arg(platform::SqlLiteral(orNum)));
        // The two flags always go opposite ways: a delete sends "1" and corrects nothing, an
        // update sends "0" and marks the bill as a correction of the payment chosen.
        bill.deleteFlag = remove ? QStringLiteral("1") : QStringLiteral("0");
        bill.correctsChosenPayment = !remove;
        // Assumes success and is replaced only by PaymentGone, the reverse of manualBill, where
        // success is set last. The return below therefore has to look at `failed` first, or a
        // server error would be hidden behind this text.
        QString told = QStringLiteral("Database updated.");
        const QString failed = pgtest::toldOf([&] {
            try {
                cashier::SaveManualBill(db, bill);
            } catch (const cashier::PaymentGone &) {
                told = QStringLiteral("deleted at another workstation");
            }
        });
        // "saved" means only that nothing escaped toldOf, so the window's words decide; any other
        // text is the error itself.
        return failed == QLatin1String("saved") ? told : failed;
    };
}

// The first box is the mark of the workstation, "here" or "there". It lands in FieldName1, which
// the row reads back to see whose save stands.
QStringList measurementBoxes(const QString &first)
{
    // Counting starts at 2 because `first` is box 1; the loop adds b2 to b41, which makes 41
    // values in all.
    QStringList boxes{first};
    for (int i = 2; i <= 41; ++i)
        boxes << QStringLiteral("b%1").arg(i);
    return boxes;
}

// Films of code 1 spoilt: `spoilt`.
QStringList waste(const QString &cause, const QString &employee, const QString &spoilt = QStringLiteral("0"))
{
    // The values go by position: the spoilt count is the fourth, the cause the eleventh and the
    // employee the twelfth. Adding or dropping one would shift all that follow into other columns.
    return {"2", "9000001", "",    spoilt,   "0", "0",    "0",          "0",
            "0", "0",       cause, employee, "F", "4001", "12/14/2026", "0"};
}

// X-ray's first template, as the template editor saves it edited.
Act templateEdited()
{
    // The template's code is looked up when the act runs. templateDeleted picks it by the same
    // query, the lowest X-ray code, so the edit and the delete meet on one template.
    return [](platform::Connection &db) {
        templates::TemplateFields t;
        t.revenueId = QStringLiteral("XR");
        t.code = ::rows::allRows(
            db,
            QStringLiteral("SELECT MIN(Code) FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR'"));
        t.description = QStringLiteral("Edited here");
        t.sectionId = QStringLiteral("XR");
        t.rtf = QStringLiteral("{\\rtf1 Edited.}");
        t.normal = QStringLiteral("1");
        t.gender = QStringLiteral("N");
        // save() only builds an act; the trailing (db) runs it at once on this connection. The
        // look-up above is thus outside the transaction, while the edit and its log line stand or
        // fall together.
        return save({templates::sql::UpdateInterpret(t),
                     templates::sql::LogUserUpdate("2001", "XRAY", "SAVE EDITED INTERPRETATION")})(db);
    };
}

// Second in its row, the delete comes through after the edit, so no template with the description
// "Edited here" is left and the count is 0. Both workstations are told "saved".
Act templateDeleted()
{
    return [](platform::Connection &db) {
        const QString code = ::rows::allRows(
            db,
            QStringLiteral("SELECT MIN(Code) FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR'"));
        return save({templates::sql::DeleteInterpret("XR", code)})(db);
    };
}

// Stay 100020's CT booking: charged by the request window's save, or
// cancelled from the worklist.
Act bookingCharged()
{
    // Needs no look-up first, unlike the cancelling below: the statement names the booking by stay
    // and section, so the act can be built along with the table.
    return save({charges::sql::ScheduleCharged("100020", "CT"),
                 common::statements::LogUserUpdate("2001", "CT SCAN", "SAVE CHARGES")});
}

// In its row the cancelling is the later write: both workstations are told "saved" and the booking
// ends with Status 'X'.
Act bookingCancelled()
{
    return [](platform::Connection &db) {
        // The stay must have a single CT booking, as several sequence numbers would come back
        // joined by ";" and name none of them.
        const QString booking = ::rows::allRows(
            db,
            QStringLiteral("SELECT SequenceNum FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = '100020' AND "
                           "RevenueID = 'CT'"));
        return save({worklist::sql::CancelSchedule(booking, "CT")})(db);
    };
}

// The request window's save storing the folder number it drew for X-ray,
// "RF2" (the demo's counter stands at 1): the counter moved on only while
// the number is still the next, then the patient's number; what it says.
Act drawnFolderNumber(const QString &hospNum)
{
    // Both workstations call this with the same RF2. The first moves the counter from 1 to 2 and
    // stores RF2 for H009504; for the second RF2 is no longer the next, so it stores nothing for
    // H000229. The row then reads "H009504|2".
    return [hospNum](platform::Connection &db) {
        QString told = QStringLiteral("saved");
        const QString failed = pgtest::toldOf([&] {
            platform::Transaction transaction(db);
            // The counter is tried before the patient's number is written. In the other order a
            // number already taken would be stored first and have to be undone.
            platform::Recordset taken =
                db.Execute(common::statements::AdvanceFileNoCounterIfNext("XR", "RF2"));
            // An answer other than "1" means the counter did not move. The act leaves before the
            // Commit, so this workstation's transaction is not completed and no patient gets the
            // number.
            if (taken.Text(QStringLiteral("Advanced")) != QLatin1String("1")) {
                told = QStringLiteral("taken meanwhile");
                return;
            }
            // In the same transaction as the counter, so that the counter cannot move on without
            // the number being stored, nor the number be stored with the counter left behind.
            db.Execute(common::statements::FileNumUpdate("XR", "RF2", hospNum, "", "", ""));
            transaction.Commit();
        });
        // Losing the number throws nothing, so toldOf says "saved" for it too; only `told` tells
        // the two outcomes apart.
        return failed == QLatin1String("saved") ? told : failed;
    };
}

// Ward request NR1 of stay 100001, X-ray's chest PA.
void addTheWardRequest(platform::Connection &db)
{
    // Order of the values: stay, section, exam, request number. Used as `prepare` by the three
    // ward request rows, each on its own copy of the database, so NR1 is added afresh each time.
    rows::addWardRequest(db, {"100001", "XR", "XR001", "NR1"});
}

// The request window's save charging NR1 for the stay's patient.
Act wardRequestCharged()
{
    // The patient's number is read from the stay rather than written into the test. The request
    // ends with RecordStatus 'X' once charged; where a revoking comes first, the charge is still
    // told "saved" but the status stays 'R'.
    return [](platform::Connection &db) {
        const QString patient = ::rows::allRows(
            db, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '100001'"));
        return save({QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate %1,'100001','XR001','XR','NR1'")
                         .arg(platform::SqlLiteral(patient))})(db);
    };
}

// NR1 marked printed as its form goes out: the row read while still pending
// or printed, written back; in a transaction of its own or none.
Act wardRequestMarkedPrinted(bool inATransaction)
{
    // One act serves two windows: frmNursingRequest marks the request without a transaction,
    // frmReport inside one. Both rows expect the same refusal, so the transaction must make no
    // difference to what is told.
    return [inATransaction](platform::Connection &db) {
        return pgtest::toldOf([&] {
            // Empty unless asked for, so without it each statement is committed by itself. It is
            // declared ahead of the recordset and so outlives it.
            std::optional<platform::Transaction> transaction;
            if (inATransaction) transaction.emplace(db);
            platform::Recordset rs = db.OpenUpdatable(
                QStringLiteral("SELECT * FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NR1' AND "
                               "ISNULL(RecordStatus, '') IN ('', 'P')"));
            // No row pending or printed means nothing to mark: the act ends without meeting or
            // writing, and meet() would fail on the missed meeting.
            if (rs.Eof()) return;
            // The meeting is placed by hand between the read and the write back, which is why
            // these rows leave both texts of their moment empty. The charge runs here, while this
            // workstation still holds the row as it was before.
            pgtest::MeetHere();
            rs.SetValue(QStringLiteral("RecordStatus"), QStringLiteral("P"));
            // Refused with "Row cannot be located for updating." once the charge has changed the
            // row that was read. Without that refusal the 'P' would overwrite the charge's 'X',
            // and the request would look uncharged.
            rs.Update();
            rs.Close();
            // Reached only if the update went through; a refusal throws past it.
            if (transaction) transaction->Commit();
        });
    };
}

// The consignment window's Save: its look, then the add; what it says.
Act consignItem(const setup::ConsignList &list, const QString &code, const QString &second)
{
    // The list is captured by reference while the two texts are copied, so the list passed in must
    // live as long as the act, which runs well after the table is built.
    return [&list, code, second](platform::Connection &db) {
        const QString listed = QStringLiteral("Format Already Exist.");
        QString told = QStringLiteral("Data Successfully Added.");
        const QString failed = pgtest::toldOf([&] {
            // The add is tried only if the look finds nothing, and its returning false gives the
            // same words, so a code taken between look and add sounds like one found at once. In
            // the CS-77 row the second workstation adds "Catheter" in that gap, and the first,
            // with "Guide wire", is told the format exists.
            if (!db.Execute(list.exists(code)).Eof() ||
                !setup::AddConsignItem(db, list, code, second, QStringLiteral("2001")))
                told = listed;
        });
        return failed == QLatin1String("saved") ? told : failed;
    };
}

// The set-up of a section as the set-up window sends it: every place "0".
QString sectionSetUp(const QString &section)
{
    // 88 values by position, with the section in the third place (index 2). Both workstations of
    // the row send the same text, so the row checks only that a single set-up is stored for P4.
    std::vector<QString> values(88, QStringLiteral("0"));
    values[2] = section;
    return setup::sql::SaveSectionSetup(values);
}

// An X-ray folder of two exams at least, lent whole: its first exam and
// another.
QString folderFirst, folderExam;

// Fills folderFirst and folderExam, which the two return acts read later, so it has to run as the
// row's `prepare`. It returns void because ASSERT_FALSE needs a function that does.
void lendTheFolder(platform::Connection &db)
{
    // The lowest patient number with two or more X-ray requests not marked 'C'. The HAVING is what
    // guarantees that exams.at(1) below exists.
    const QString patient = ::rows::allRows(
        db,
        QStringLiteral("SELECT TOP 1 HospNum FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = 'XR' AND "
                       "ISNULL(swfin, '') <> 'C' AND HospNum IS NOT NULL GROUP BY HospNum "
                       "HAVING COUNT(*) >= 2 ORDER BY HospNum"));
    // A failed ASSERT leaves only this function; meet() checks for it afterwards and stops before
    // the two acts run with empty exam numbers.
    ASSERT_FALSE(patient.isEmpty()) << "an X-ray patient of two exams";
    const QStringList exams =
        ::rows::allRows(
            db, QStringLiteral("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = "
                               "'XR' AND ISNULL(swfin, '') <> 'C' AND HospNum = %1 ORDER BY "
                               "RequestNum")
                    .arg(platform::SqlLiteral(patient)))
            .split(QLatin1Char(';'));
    // Films of the folder out on a loan of their own are brought back first.
    for (const QString &exam : exams)
        if (!db.Execute(masters::sql::LoadBorrowedFilm("XR", exam)).Eof())
            db.Execute(masters::sql::SaveReturnedFilm("XR", exam, "Dr. Patrick O`Neil", "2001", "D003"));
    // Two different exams of one folder: the folder is lent under the first with all its exam
    // numbers joined by "|", and each workstation then tries to return it from its own exam.
    folderFirst = exams.at(0);
    folderExam = exams.at(1);
    db.Execute(masters::sql::SaveBorrowedFilm("XR", folderFirst, "Dr. Maria Santos", "3E", "2001", "D001",
                                              "1", exams.join(QLatin1Char('|'))));
}

// Takes a function and not the number itself, since folderFirst and folderExam are still empty
// when the table is built; `prepare` fills them just before the acts run.
Act returnFromExam(const std::function<QString()> &exam, const QString &encoder)
{
    return [=](platform::Connection &db) {
        // Look and return go in one transaction. The first brings the whole folder back; the
        // second is told its films are not out on loan. The single "2001" the row expects shows
        // that no film of the folder is still 'OUT' and none was returned under 1001.
        return save({masters::sql::LoadBorrowedFilm("XR", exam()),
                     masters::sql::SaveReturnedFilm("XR", exam(), "Dr. Maria Santos", encoder, "D001")})(db);
    };
}

// An out-patient registered without a window, as the component registers
// one: "saved", or what the server said.
Act registered(const Hollin::NewPatient &patient)
{
    // No transaction is opened here: RegisterOutpatient gets the bare connection. Its row expects
    // two patient numbers and two visit numbers for the two people, so neither workstation may
    // reuse or lose a number.
    return [patient](platform::Connection &db) {
        return pgtest::toldOf([&] { Hollin::RegisterOutpatient(db, patient); });
    };
}

// Built when the tests are listed, after the program's statics.
const std::vector<AtOnceWrite> &writes()
{
    // Where a row stores an employee, 2001 is the first workstation's and 1001 the second's, so
    // the expected text shows whose save stands. In FirstTurnaroundTargetsOfAnExam the first sends
    // 3 hours 0 minutes and the second 5 hours 30; "5|30|1001" means that the second replaced the
    // first. Values follow the order of AtOnceWrite's fields, with `prepare` last.
    static const std::vector<AtOnceWrite> table{
        AtOnceWrite{"ManualBillOfAReceiptNotOnRecord",
                    "Radio_ManualInsertBill, insert path, the window's look-up found nothing",
                    {"RADIOLOGY..Radio_ManualInsertBill", "tbCoDoctor"},
                    manualBill(feePaid("940003OPD", "D003", "OR940020", "250", "2001")),
                    manualBill(feePaid("940003OPD", "D003", "OR940020", "250", "1001")),
                    "Database updated.",
                    "IDNum and ORNum exist in the database. Insert new?",
                    "SELECT IDNum, RefNum, CAST(Amount AS INT), UserID FROM RADIOLOGY..tbRadManualBill WHERE "
                    "RefNum = 'OR940020' ORDER BY SequenceNum",
                    "940003OPD|OR940020|250|2001"},
        AtOnceWrite{
            "ManualBillAnsweredNo",
            "Radio_ManualInsertBill, the cashier answered No: the same visit and receipt updated",
            {"RADIOLOGY..Radio_ManualInsertBill", "tbCoDoctor"},
            manualBill(feePaid("940001", "D001", "OR940010", "210", "2001"), "0"),
            manualBill(feePaid("940001", "D001", "OR940010", "220", "1001"), "0"),
            "Database updated.",
            "Database updated.",
            "SELECT RefNum, CAST(Amount AS INT), UserID FROM RADIOLOGY..tbRadManualBill WHERE IDNum = "
            "'940001' ORDER BY SequenceNum",
            "OR940010|220|1001"},
        AtOnceWrite{"ManualBillPaymentCorrectedWhileDeleted",
                    "Radio_ManualInsertBill, update of the payment chosen, deleted at the same moment",
                    {"RADIOLOGY..Radio_ManualInsertBill", "tbCoDoctor"},
                    chosenPayment("OR940010", "230", "2001", false),
                    chosenPayment("OR940010", "230", "1001", true),
                    "Database updated.",
                    "Database updated.",
                    "SELECT COUNT(*) FROM RADIOLOGY..tbRadManualBill WHERE IDNum = '940001'",
                    "0"},
        AtOnceWrite{
            "ManualBillPaymentDeletedTwice",
            "Radio_ManualInsertBill, delete",
            {"RADIOLOGY..Radio_ManualInsertBill", "SELECT SequenceNum FROM RADIOLOGY..tbRadManualBill"},
            chosenPayment("OR940010", "200", "2001", true),
            chosenPayment("OR940010", "200", "1001", true),
            "Database updated.",
            "Database updated.",
            "SELECT COUNT(*) FROM RADIOLOGY..tbRadManualBill WHERE IDNum = '940001'",
            "0"},
        AtOnceWrite{
            "FolderNumberTypedForTwoPatients",
            "spRadio_FileNumUpdate, a number typed, a section without its numbering row",
            {"RADIOLOGY..spRadio_FileNumUpdate", "AND HospNum <>"},
            save({common::statements::FileNumUpdate("P4", "P4-9000", "H009504", "Miranda", "Joy", ""),
                  common::statements::AdvanceFileNoCounter("P4")}),
            save({common::statements::FileNumUpdate("P4", "P4-9000", "H000229", "Santos", "Carlo", ""),
                  common::statements::AdvanceFileNoCounter("P4")}),
            "saved",
            "the file number P4-9000 of P4 is already H009504's",
            "SELECT HospNum, FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'P4' ORDER BY "
            "HospNum",
            "H009504|P4-9000"},
        AtOnceWrite{
            "FolderNumberOfOnePatientTypedTwice",
            "spRadio_FileNumUpdate, the patient's number replaced (delete, then insert)",
            {"RADIOLOGY..spRadio_FileNumUpdate", "AND HospNum <>"},
            save({common::statements::FileNumUpdate("P4", "P4-9001", "H009504", "Miranda", "Joy", "")}),
            save({common::statements::FileNumUpdate("P4", "P4-9002", "H009504", "Miranda", "Joy", "")}),
            "saved",
            "saved",
            "SELECT HospNum, FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'P4' ORDER BY "
            "HospNum",
            "H009504|P4-9002"},
        AtOnceWrite{
            "ResultFolderNumberTypedForTwoPatients",
            "spRadio_UpdateFileNumber, a number typed in the result window",
            {"Radiology..spRadio_UpdateFileNumber", "AND HospNum <>"},
            save({QStringLiteral("Radiology..spRadio_UpdateFileNumber 'H009504', 'P4-9100', '8', 'P4X1'")}),
            save({QStringLiteral("Radiology..spRadio_UpdateFileNumber 'H000229', 'P4-9100', '8', 'P4X2'")}),
            "saved",
            "the file number P4-9100 of P4 is already H009504's",
            "SELECT HospNum, FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'P4' ORDER BY "
            "HospNum",
            "H009504|P4-9100"},
        AtOnceWrite{
            "FirstLateChargesOfABill",
            "sp_Pars_UpdateReceivableOtherInfo, insert path (the bill's first late charge)",
            {"Billing..sp_Pars_UpdateReceivableOtherInfo", "UPDATE PATIENT_DATA..tbReceivableOtherInfo"},
            save({receivables::sql::UpdateReceivableOtherInfo("950001OPD")}),
            save({receivables::sql::UpdateReceivableOtherInfo("950001OPD")}),
            "saved",
            "saved",
            "SELECT LateCharges FROM PATIENT_DATA..tbReceivableOtherInfo WHERE IDNum = '950001OPD'",
            "2"},
        AtOnceWrite{"LaterLateChargesOfABill",
                    "sp_Pars_UpdateReceivableOtherInfo, update path (a later late charge)",
                    {"Billing..sp_Pars_UpdateReceivableOtherInfo", "tbOutPatient WHERE IDNum"},
                    save({receivables::sql::UpdateReceivableOtherInfo("950001OPD")}),
                    save({receivables::sql::UpdateReceivableOtherInfo("950001OPD")}),
                    "saved",
                    "saved",
                    "SELECT LateCharges FROM PATIENT_DATA..tbReceivableOtherInfo WHERE IDNum = '950001OPD'",
                    "3",
                    [](platform::Connection &db) {
                        // Stores the bill's first late charge, so both workstations meet on the
                        // update path. That one and their two make 3; the row before it, without
                        // this step, expects 2.
                        db.Execute(receivables::sql::UpdateReceivableOtherInfo("950001OPD"));
                    }},
        AtOnceWrite{
            "FirstFilmReleaseOfARequest",
            "spRadio_UpdateFilmsReleased, a request's first release",
            {"RADIOLOGY..spRadio_UpdateFilmsReleased", "tbPasswordMain"},
            save({masters::sql::UpdateFilmsReleased(
                {"2", "9000001", "2026-12-14 09:00:00", "2001", "Ana O`Neil", "1", "0", "0"})}),
            save({masters::sql::UpdateFilmsReleased(
                {"2", "9000001", "2026-12-14 09:00:05", "1001", "Ben Cruz", "0", "1", "0"})}),
            "saved",
            "saved",
            "SELECT filmsusercode, FilmsReceivedBy, ResultOnly FROM RADIOLOGY..tbRadioFilmsReleased WHERE "
            "RequestNum = '9000001'",
            "1001|Ben Cruz|1"},
        AtOnceWrite{
            "FilmReleaseSavedAgain",
            "spRadio_UpdateFilmsReleased, a release saved again",
            {"RADIOLOGY..spRadio_UpdateFilmsReleased", "tbPasswordMain"},
            save({masters::sql::UpdateFilmsReleased(
                {"2", "9000007", "2026-12-14 09:00:00", "2001", "Ana O`Neil", "1", "0", "0"})}),
            save({masters::sql::UpdateFilmsReleased(
                {"2", "9000007", "2026-12-14 09:00:05", "1001", "Ben Cruz", "0", "1", "0"})}),
            "saved",
            "saved",
            "SELECT filmsusercode, FilmsReceivedBy, ResultOnly FROM RADIOLOGY..tbRadioFilmsReleased WHERE "
            "RequestNum = '9000007'",
            "1001|Ben Cruz|1"},
        AtOnceWrite{
            "FirstTurnaroundTargetsOfAnExam",
            "Radio_Save_TAT, insert path (an exam's first targets)",
            {"Radiology..Radio_Save_TAT", "tbBuildTAT WHERE"},
            save({masters::sql::SaveTurnaroundTargets({"XR", "XR003", "3", "0", "1", "0", "1", "2001"})}),
            save({masters::sql::SaveTurnaroundTargets({"XR", "XR003", "5", "30", "2", "0", "1", "1001"})}),
            "saved",
            "saved",
            "SELECT InHours, InMinutes, EmployeeID FROM RADIOLOGY..tbBuildTAT WHERE revenueid = 'XR' AND "
            "itemid = 'XR003'",
            "5|30|1001"},
        AtOnceWrite{
            "TurnaroundTargetsSavedAgain",
            "Radio_Save_TAT, update path",
            {"Radiology..Radio_Save_TAT", "tbBuildTAT WHERE"},
            save({masters::sql::SaveTurnaroundTargets({"XR", "XR001", "3", "0", "1", "0", "1", "2001"})}),
            save({masters::sql::SaveTurnaroundTargets({"XR", "XR001", "5", "30", "2", "0", "1", "1001"})}),
            "saved",
            "saved",
            "SELECT InHours, InMinutes, EmployeeID FROM RADIOLOGY..tbBuildTAT WHERE revenueid = 'XR' AND "
            "itemid = 'XR001'",
            "5|30|1001"},
        AtOnceWrite{
            "FirstRightsOfAnEmployee",
            "spRadio_SaveUserRights, insert path",
            {"RADIOLOGY..spRadio_SaveUserRights", "tbRadioUserRights WHERE"},
            save({setup::sql::SaveUserRights("2002", "|1|2", "|XR", "2001")}),
            save({setup::sql::SaveUserRights("2002", "|3", "|CT", "1001")}),
            "saved",
            "saved",
            "SELECT EmployeeRights, RadioSectionID, UpdatedBy FROM RADIOLOGY..tbRadioUserRights WHERE "
            "EmployeeID = '2002'",
            "|3||CT|1001"},
        AtOnceWrite{"FirstVerifyRightsOfAnEmployee",
                    "spRadio_SaveVerify, insert path",
                    {"RADIOLOGY..spRadio_SaveVerify", "tbVerifyRights WHERE"},
                    save({setup::sql::SaveVerifyRights("2002", "|1|2", "2001")}),
                    save({setup::sql::SaveVerifyRights("2002", "|3", "1001")}),
                    "saved",
                    "saved",
                    "SELECT Access, UpdatedBy FROM RADIOLOGY..tbVerifyRights WHERE EmployeeId = '2002'",
                    "|3|1001"},
        AtOnceWrite{
            "FirstMeasurementTableOfATemplate",
            "Radio_InterpretationTable, mode 0, insert path",
            {"RADIOLOGY..Radio_InterpretationTable", "tbRadInterpretationTable WHERE"},
            save({templates::sql::WriteMeasurementTable("ZZ7", "US", measurementBoxes("here"))}),
            save({templates::sql::WriteMeasurementTable("ZZ7", "US", measurementBoxes("there"))}),
            "saved",
            "saved",
            "SELECT InterpretCode, FieldName1 FROM RADIOLOGY..tbRadInterpretationTable WHERE InterpretCode "
            "= 'ZZ7'",
            "ZZ7|there"},
        AtOnceWrite{"FirstWasteOfARequest",
                    "spRadio_UpdateFilmsUsed_Waste, the request's first film record",
                    {"RADIOLOGY..spRadio_UpdateFilmsUsed_Waste", "tbRadioFilmRecord WHERE"},
                    save({masters::sql::UpdateFilmsWaste(waste("PATIENT MOVED", "2001"))}),
                    save({masters::sql::UpdateFilmsWaste(waste("UNDEREXPOSED", "1001"))}),
                    "saved",
                    "saved",
                    "SELECT WastageCause, RecordedBy FROM RADIOLOGY..tbRadioFilmRecord WHERE RequestNum = "
                    "'9000001'",
                    "UNDEREXPOSED|1001"},
        AtOnceWrite{"WasteSavedAgain",
                    "spRadio_UpdateFilmsUsed_Waste, saved again: the waste rows brought to the counts typed",
                    {"RADIOLOGY..spRadio_UpdateFilmsUsed_Waste", "tbRadioFilmWaste WHERE"},
                    save({masters::sql::UpdateFilmsWaste(waste("PATIENT MOVED", "2001", "2"))}),
                    save({masters::sql::UpdateFilmsWaste(waste("UNDEREXPOSED", "1001", "3"))}),
                    "saved",
                    "saved",
                    "SELECT SUM(Quantity) FROM RADIOLOGY..tbRadioFilmWaste WHERE RequestNum = '9000001'",
                    "3",
                    [](platform::Connection &db) {
                        // One spoilt film is on record before the two meet. A save brings the
                        // waste rows to the count typed and does not add to it: 1 becomes 2, then
                        // 3, so the sum is 3 and not 6.
                        db.Execute(masters::sql::UpdateFilmsWaste(waste("PATIENT MOVED", "2001", "1")));
                    }},
        AtOnceWrite{
            "FirstFilmsUsedOfARequest",
            "spRadio_UpdateFilmsUsed, the request's first film counts",
            {"RADIOLOGY..spRadio_UpdateFilmsUsed", "tbRadioRequestDetails WHERE"},
            save({masters::sql::UpdateFilmsUsed("2", "9000002", {"1", "0", "0", "0", "0", "0", "0", "0"})}),
            save({masters::sql::UpdateFilmsUsed("2", "9000002", {"2", "0", "0", "0", "0", "0", "0", "0"})}),
            "saved",
            "saved",
            "SELECT Film1 FROM RADIOLOGY..tbRadioRequestDetails WHERE RequestNum = '9000002'",
            "2"},
        AtOnceWrite{
            "EmailAddressOfABox",
            "spRadio_SaveEmailAddresses (delete, then insert)",
            {"RADIOLOGY..spRadio_SaveEmailAddresses", "DELETE FROM RADIOLOGY..tbRISPatientEmailAddresses"},
            save({charges::sql::SaveEmailAddress(common::RequestKind::OutPatient, "H000229", "C100X",
                                                 "here@mail.example", 0)}),
            save({charges::sql::SaveEmailAddress(common::RequestKind::OutPatient, "H000229", "C101X",
                                                 "there@mail.example", 0)}),
            "saved",
            "saved",
            "SELECT EmailAddress, SortOrder FROM RADIOLOGY..tbRISPatientEmailAddresses WHERE HospNum = "
            "'H000229'",
            "there@mail.example|0"},
        AtOnceWrite{
            "FolderReturnedFromTwoOfItsExams",
            "spRadio_LoadBorrowedFilm and spRadio_SaveBorrowedFilm1 mode 1, a folder's loans",
            {"", "spRadio_LoadBorrowedFilm"},
            returnFromExam([] { return folderFirst; }, "2001"),
            returnFromExam([] { return folderExam; }, "1001"),
            "saved",
            "are not out on loan",
            "SELECT DISTINCT ISNULL(ReturnEncoder, 'OUT') FROM RADIOLOGY..tbRadioFilmLoans WHERE RevenueID "
            "= 'XR' AND ByFolder = '1'",
            "2001",
            lendTheFolder},
        AtOnceWrite{
            "ExamStartedAtTwoWorkstations",
            "sp_saveProcedureExam, the exam's first stamp (look, then insert)",
            {"Radiology..sp_saveProcedureExam", "tbRadioDateofProcedureDone WHERE"},
            save({worklist::board_sql::SaveProcedureExam("9000002", "2", "H000002", "1", "2001")}),
            save({worklist::board_sql::SaveProcedureExam("9000002", "2", "H000002", "1", "1001")}),
            "saved",
            "saved",
            "SELECT COUNT(*), MAX(StartedBy) FROM RADIOLOGY..tbRadioDateofProcedureDone WHERE RequestNum = "
            "'9000002'",
            "1|1001"},
        AtOnceWrite{"NewSectionSavedAtTwoWorkstations",
                    "Radiology_SaveRevenues, a new section (look, then insert)",
                    {"Radiology..Radiology_SaveRevenues", "tbRadiologyRevenues WHERE"},
                    save({setup::sql::SaveRevenue(
                        {"9", "Zed Imaging", "ZZ", "ZED", "IMG", "Zed Imaging", "Z", "1", "0", "1"})}),
                    save({setup::sql::SaveRevenue(
                        {"9", "Zed Scans", "ZZ", "ZED", "IMG", "Zed Scans", "Z", "1", "0", "1"})}),
                    "saved",
                    "saved",
                    "SELECT Description FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'ZZ'",
                    "Zed Scans"},
        AtOnceWrite{
            "FirstSetUpOfASection",
            "Sp_RadioSetup mode 2, a section's first set-up (update, and insert when nothing changed)",
            {"Radiology..Sp_RadioSetup", "UPDATE RADIOLOGY..tbRadioSetup"},
            save({sectionSetUp("P4")}),
            save({sectionSetUp("P4")}),
            "saved",
            "saved",
            "SELECT COUNT(*) FROM RADIOLOGY..tbRadioSetup WHERE Department = 'P4'",
            "1"},
        AtOnceWrite{
            "FirstAccessOfAWorkstationUser",
            "Sp_RadioAccess mode 1, a user's first access (update, and insert when nothing changed)",
            {"RAdiology..Sp_RadioAccess", "UPDATE RADIOLOGY..tbRadioAccess"},
            save({setup::sql::RegisterWorkstation("WSNEW", "1", "0", "1")}),
            save({setup::sql::RegisterWorkstation("WSNEW", "0", "1", "0")}),
            "saved",
            "saved",
            "SELECT ResultEntry, Charging, PrevResults FROM RADIOLOGY..tbRadioAccess WHERE WindowsUserName = "
            "'WSNEW'",
            "0|1|0"},
        AtOnceWrite{
            "TemplateEditedWhileDeleted",
            "spRadio_UpdateInterpret and spRadio_DeleteInterpret of one template at once",
            {"", "spRadio_UpdateInterpret"},
            templateEdited(),
            templateDeleted(),
            "saved",
            "saved",
            "SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR' AND Description = "
            "'Edited here'",
            "0"},
        AtOnceWrite{
            "BookingChargedWhileCancelled",
            "CancelSchedule of a booking charged at the same moment",
            {"", "tbRadioSchedule Set Status = 'X'"},
            bookingCharged(),
            bookingCancelled(),
            "saved",
            "saved",
            "SELECT Status FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = '100020' AND RevenueID = 'CT'",
            "X"},
        AtOnceWrite{"WalkInNumberRegisteredAtTwoWorkstations",
                    "spRadio_AddCashPatient (look, then insert)",
                    {"RADIOLOGY..spRadio_AddCashPatient", "tbCashPatient WHERE HospNum"},
                    save({assessment::sql::AddCashPatient({"W9000077", "DOE", "JANE", "", "1 Main St",
                                                           "Poblacion", "", "01/02/1990", "1", "36", "F"})}),
                    save({assessment::sql::AddCashPatient({"W9000077", "ROE", "RICHARD", "", "2 Side St",
                                                           "Poblacion", "", "03/04/1980", "1", "46", "M"})}),
                    "saved",
                    "The walk-in number W9000077 is already a patient's.",
                    "SELECT HospNum, LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W9000077'",
                    "W9000077|DOE"},
        AtOnceWrite{
            "RequestRevokedWhileItsFormIsPrinted",
            "MarkOPDRequestPrinted of a request revoked at the same moment",
            {"", "SET RecordStatus = 'R'"},
            // As the out-patient department's system revokes it.
            save({QStringLiteral("UPDATE PATIENT_DATA..tbOPDCommunicationFile SET RecordStatus = 'R' WHERE "
                                 "RequestNum = 'OPR9001'"),
                  common::statements::LogUserUpdate("2001", "XRAY", "REVOKED")}),
            save({worklist::sql::MarkOPDRequestPrinted("000020OPD", "OPR9001")}),
            "saved",
            "saved",
            "SELECT ItemID, ISNULL(Printed, ''), RecordStatus FROM PATIENT_DATA..tbOPDCommunicationFile "
            "WHERE "
            "RequestNum = 'OPR9001' ORDER BY ItemID",
            "XR001||R;XR004||R"},
        AtOnceWrite{
            "DrawnFolderNumberStoredAtTwoWorkstations",
            "Sp_RadioFileNoSetup with a number: the counter moved on while the number is the next",
            {"Radiology..Sp_RadioFileNoSetup", "FROM RADIOLOGY..tbRadioSetup WHERE"},
            drawnFolderNumber("H009504"),
            drawnFolderNumber("H000229"),
            // The second waits for the section's numbers' turn, which the
            // first took before it read the counter.
            "saved",
            "taken meanwhile",
            "SELECT f.HospNum, s.FileNumber FROM RADIOLOGY..tbRadioFileNumbers f, RADIOLOGY..tbRadioSetup s "
            "WHERE f.RevenueID = 'XR' AND f.FileNum = 'RF2' AND s.Department = 'XR'",
            "H009504|2"},
        AtOnceWrite{
            "WardRequestRevokedWhileCharged",
            "spRadio_RevokedStatusNurse of a ward request charged at the same moment",
            {"", "spRadio_RevokedStatusNurse"},
            save({QStringLiteral("Radiology..spRadio_RevokedStatusNurse 'XR', 'XR001', '100001'"),
                  common::statements::LogUserUpdate("2001", "XRAY", "REVOKED")}),
            wardRequestCharged(),
            "saved",
            "saved",
            "SELECT RequestNum, RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NR1'",
            "NR1|R",
            addTheWardRequest},
        AtOnceWrite{
            "WardRequestFormPrintedWhileCharged",
            "frmNursingRequest's print mark (a recordset) of a ward request charged at the same moment",
            {"", ""},
            wardRequestMarkedPrinted(false),
            wardRequestCharged(),
            "Row cannot be located for updating.",
            "saved",
            "SELECT RequestNum, RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NR1'",
            "NR1|X",
            addTheWardRequest},
        AtOnceWrite{
            "WardRequestReportPrintedWhileCharged",
            "frmReport's print mark (a recordset, in a transaction) of a ward request charged at once",
            {"", ""},
            wardRequestMarkedPrinted(true),
            wardRequestCharged(),
            "Row cannot be located for updating.",
            "saved",
            "SELECT RequestNum, RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NR1'",
            "NR1|X",
            addTheWardRequest},
        AtOnceWrite{"ConsignItemAddedAtTwoWorkstations",
                    "AddConsignItem (the window looks, then inserts)",
                    {"", "tbInvConsignList"},
                    consignItem(setup::GeneralConsignList(), "CS-77", "Guide wire"),
                    consignItem(setup::GeneralConsignList(), "CS-77", "Catheter"),
                    "Format Already Exist.",
                    "Data Successfully Added.",
                    "SELECT ItemCode, Description FROM RADIOLOGY..tbInvConsignList WHERE ItemCode = 'CS-77'",
                    "CS-77|Catheter"},
        AtOnceWrite{
            "CathLabConsignItemAddedAtTwoWorkstations",
            "AddCathLabConsignItem (the window looks, then inserts)",
            {"", "tbInvCathLabConsignList"},
            consignItem(setup::CathLabConsignList(), "CS-78", "Medsup"),
            consignItem(setup::CathLabConsignList(), "CS-78", "Cathco"),
            "Format Already Exist.",
            "Data Successfully Added.",
            "SELECT ItemCode, Supplier FROM RADIOLOGY..tbInvCathLabConsignList WHERE ItemCode = 'CS-78'",
            "CS-78|CATHCO"},
        AtOnceWrite{
            "OutPatientsRegisteredAtTwoWorkstations",
            "Hollin::RegisterOutpatient (the highest numbers read, then the next inserted)",
            {"", "tbOutPatient WHERE IDNum LIKE"},
            registered({"ZUBIRI", "ROSA", "", "F", "", "S", "1 Main St"}),
            registered({"YBANEZ", "LEO", "", "M", "", "S", "2 Side St"}),
            "saved",
            "saved",
            "SELECT COUNT(DISTINCT m.HospNum), COUNT(DISTINCT o.IDNum) FROM PATIENT_DATA..tbMaster m JOIN "
            "PATIENT_DATA..tbOutPatient o ON o.HospNum = m.HospNum WHERE m.LastName IN ('ZUBIRI', 'YBANEZ')",
            "2|2"},
        AtOnceWrite{
            "FormatCodeTakenAtAnotherWorkstation",
            "spRadio_BuildExamFormat (look, then insert)",
            {"RADIOLOGY..spRadio_BuildExamFormat", "tbRadioFormFormats WHERE FormType"},
            save({templates::sql::BuildExamFormat("ZZ91", "Spine levels", "XR", "1")}),
            save({templates::sql::BuildExamFormat("ZZ91", "Hand bones", "XR", "1")}),
            "saved",
            "The format ZZ91 already exists.",
            "SELECT FormType, FormDescription FROM RADIOLOGY..tbRadioFormFormats WHERE FormType = 'ZZ91'",
            "ZZ91|Spine levels"},
    };
    return table;
}

// The two workstations meet in `write`'s way on `database`, and each is told
// and the database holds what the row says.
void meet(const AtOnceWrite &write, const pgtest::Database &database)
{
    // Each workstation needs a connection of its own, because two transactions cannot be open side
    // by side on one.
    const auto connect = [&] {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        return c;
    };
    // "saved" is compared whole, so a refusal that merely contains the word cannot pass for
    // success. The checks are EXPECTs: a wrong text for one workstation still lets the other's and
    // the stored rows be reported.
    const auto expectTold = [](const QString &told, const char *expected, const char *who) {
        if (QLatin1String(expected) == QLatin1String("saved"))
            EXPECT_EQ(told, expected) << who;
        else
            EXPECT_TRUE(told.contains(QLatin1String(expected))) << who << ": " << told.toStdString();
    };
    // Opened here and not in the fixture's constructor, so in the isolation tests both sessions
    // start after SetUp has changed the database's setting, which reaches only sessions begun
    // later.
    auto here = connect();
    auto there = connect();
    pgcalls::record(*here);
    // On the first's connection and finished before the second act starts, so both workstations
    // begin from the same stored state.
    if (write.prepare) write.prepare(*here);
    // An ASSERT that fails inside `prepare` returns from that function alone; without this line
    // the acts would run on a database that was not made ready.
    if (::testing::Test::HasFatalFailure()) return;
    // The acts capture `write` and the connections by reference, which holds because the outcome
    // comes back before meet() ends. The first act runs on the connection that is watched for the
    // moment, so `here` must be the one passed along with it.
    const pgtest::AtOnceOutcome outcome = pgtest::RunAtOnce(
        database.settings(), *here->departmentServer(), *here, write.moment,
        [&] { return write.first(*here); }, [&] { return write.second(*there); });
    // If the first act never reaches the moment, for instance because a statement was reworded,
    // the saves did not overlap and their results would prove nothing. That is why this is an
    // ASSERT and comes before the other checks.
    ASSERT_TRUE(outcome.met) << write.write << ": the workstations did not meet";
    expectTold(outcome.first, write.firstTold, "here");
    expectTold(outcome.second, write.secondTold, "there");
    // Read after both acts have ended. For RequestRevokedWhileItsFormIsPrinted the text
    // "XR001||R;XR004||R" stands for two exams, each with an empty print mark and status 'R'.
    EXPECT_EQ(::rows::allRows(*here, QString::fromLatin1(write.stored)), QString::fromLatin1(write.expected))
        << write.write;
}

// GoogleTest makes a new object of this class for each row, and with it a new copy of the demo
// department.
class AtOnce : public ::testing::TestWithParam<AtOnceWrite> {
protected:
    // A copy for each test lets the rows use the same records, such as visit 940001 or section P4,
    // without one row's result changing the next one's start.
    pgtest::Database database{pgtest::Template::Demo};
};

// The same meetings on a database its administrator gave a stronger
// isolation (ALTER DATABASE ... SET default_transaction_isolation): the
// saves are written for read committed, which the connection keeps.
class AtOnceUnderIsolation : public ::testing::TestWithParam<std::tuple<AtOnceWrite, const char *>> {
protected:
    // Must finish before meet() opens its connections, as PostgreSQL applies a database's settings
    // when a session starts. A failed ASSERT in here keeps the test's body from running.
    void SetUp() override
    {
        // This session began before the change and keeps its old setting, so it cannot be used to
        // see whether the change took hold.
        server::pg::Link admin(database.settings());
        // The database's name goes in as a quoted identifier, the level as a text between
        // apostrophes, which "repeatable read" needs for its space.
        admin.execScript(
            QStringLiteral("ALTER DATABASE %1 SET default_transaction_isolation = '%2'")
                .arg(server::pg::quotedIdentifier(database.name()), QLatin1String(std::get<1>(GetParam()))));
        // What a connection of its own is given (the program's would pin its own).
        const QByteArray conninfo = database.settings().conninfo().toUtf8();
        // Opened through libpq directly, with PQfinish as the deleter so that a failing ASSERT
        // also closes it. PQconnectdb hands back an object even when the connection fails; the
        // status check on the result below catches that.
        const std::unique_ptr<PGconn, decltype(&PQfinish)> plain(PQconnectdb(conninfo.constData()),
                                                                 &PQfinish);
        const std::unique_ptr<PGresult, decltype(&PQclear)> shown(
            PQexec(plain.get(), "SHOW default_transaction_isolation"), &PQclear);
        // A query sent on a failed connection yields a null result, for which PQresultStatus
        // reports a fatal error, so this one check covers both the connection and the query.
        ASSERT_EQ(PQresultStatus(shown.get()), PGRES_TUPLES_OK) << PQerrorMessage(plain.get());
        // Without this check the tests would still pass if the ALTER had no effect, having only
        // repeated the AtOnce tests under the default level. ASSERT_STREQ compares the characters,
        // where a plain comparison would compare two pointers.
        ASSERT_STREQ(PQgetvalue(shown.get(), 0, 0), std::get<1>(GetParam()))
            << "the database's setting is what a connection is given";
    }
    // The changed setting belongs to this copy alone, so it does not reach the AtOnce tests or the
    // other level.
    pgtest::Database database{pgtest::Template::Demo};
};

} // namespace

// Defines the body once; the rows come from the INSTANTIATE below, which makes a test of each.
TEST_P(AtOnce, TheSecondWorkstationMeetsTheFirstsWrite)
{
    meet(GetParam(), database);
}

// ValuesIn copies the rows, so a test works on its own copy of the acts and not on the table.
INSTANTIATE_TEST_SUITE_P(Writes, AtOnce, ::testing::ValuesIn(writes()),
                         [](const ::testing::TestParamInfo<AtOnceWrite> &info) {
                             // Without this the tests would be numbered by position, and a row
                             // added in the middle would rename those after it and break the
                             // inventory's citations.
                             return std::string(info.param.name);
                         });

// Expects exactly the texts and rows of the plain run: a serialization failure at either level
// would appear as a told text other than the row's.
TEST_P(AtOnceUnderIsolation, TheSecondWorkstationMeetsTheFirstsWrite)
{
    // The level, the tuple's second part, has already been used by SetUp; meet() needs the row
    // alone.
    meet(std::get<0>(GetParam()), database);
}

// Combine pairs each row with each level, which gives two tests a row, each with a database copy
// of its own.
INSTANTIATE_TEST_SUITE_P(Writes, AtOnceUnderIsolation,
                         ::testing::Combine(::testing::ValuesIn(writes()),
                                            ::testing::Values("serializable", "repeatable read")),
                         [](const ::testing::TestParamInfo<std::tuple<AtOnceWrite, const char *>> &info) {
                             // A copy of the text, so that replacing the space below leaves the
                             // level SetUp sends to the server as it was.
                             std::string isolation = std::get<1>(info.param);
                             // GoogleTest refuses a space in a test's name.
                             std::replace(isolation.begin(), isolation.end(), ' ', '_');
                             // Row ManualBillAnsweredNo thus gives
                             // ManualBillAnsweredNo_serializable and
                             // ManualBillAnsweredNo_repeatable_read; the suffix keeps the two
                             // tests of a row apart.
                             return std::string(std::get<0>(info.param).name) + "_" + isolation;
                         });
