// What the windows write through the server's procedures, as their
// statements and rules send it, on either server: result entry's draft,
// verification and earlier version, a result cancelled or withdrawn, a
// result staged for printing through the server's template, an exam's
// start and end on the status board, a schedule booked, the cancellation of
// an in-patient's and a cashier's exam, and a request saved with the numbers
// it draws at its end.
#include "procs_fixture.h"

#include "charges/request_saver.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/stockcard.h"
#include "lookups/statements.h"
#include "resultprint/print_dispatch.h"
#include "resultprint/statements.h"
#include "results/periphery_statements.h"
#include "results/statements.h"
#include "unitrequests/cancellation.h"
#include "worklist/board_statements.h"
#include "worklist/schedule_statements.h"

#include "support/program_fixture.h"
#include "support/qt_print.h"
#include "support/saving_rows.h"

#include "server/dialect/dialect.h"

#include <QFile>

#include <sqlite3.h>

using common::Prog;

namespace {

// The demo department as clerk 1001 works it in the X-ray section, the
// server's clock at 10:00 on 14 December 2026.
class WindowSaves : public procstest::DemoProcs {
protected:
    WindowSaves()
    {
        ResetProgram();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentGtype = QStringLiteral("2");
        Prog.CurrentSectionForm = QStringLiteral("XRAY");
        server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
    }
    ~WindowSaves() override
    {
        server::dialect::setClock({});
        ResetProgram();
    }
    // The rows of the chosen columns, "|" between values and ";" between rows.
    QString read(const QString &statement, const QStringList &columns)
    {
        QStringList out;
        for (platform::Recordset rs = db->Execute(statement); !rs.Eof(); rs.MoveNext()) {
            QStringList values;
            for (const QString &column : columns)
                values << rs.Text(column);
            out << values.join('|');
        }
        return out.join(';');
    }
    QString patientsResults()
    {
        return read(
            lookups::sql::ResultFile("H009504", "XR", ""),
            {"Request #", "Examination", "Status", "File #", "Code", "Radiologist", "Edits", "Verified By"});
    }
};

// The 34 values result entry sends for a request's first result: X-ray
// request 8200001 (Chest PA of H009504 on slip C8201X), read by D001,
// requested by D004, typed by technologist 4001.
QStringList firstResult(const QString &rtf, const QString &plain)
{
    return {"2",
            "H009504",
            "003168OPD",
            "8200001",
            "XR001",
            "12/12/2026 08:10:00",
            "12/14/2026 10:00:00",
            "D004",
            "D001",
            rtf,
            "OPD",
            "4001",
            {},
            {},
            {},
            {},
            {},
            "",
            "C8201X",
            "D004",
            "Chest PA",
            "",
            "Remarks",
            "12/12/2026 08:10:00",
            "",
            "12/14/2026 10:00:00",
            "",
            "",
            "",
            "Equipment",
            "0|0|0|0|0|0|0",
            "4002",
            plain,
            ""};
}

TEST_F(WindowSaves, ResultEntryKeepsADraftThenItsVerificationWithTheEarlierText)
{
    const QString draft = "{\\rtf1 Draft: no active disease.\\par}";
    exec(results::sql::SaveResult(firstResult(draft, "Draft: no active disease.")));
    EXPECT_EQ(read(results::sql::InquiryInterpret("2", "8200001", "H009504"), {"Interpretation"}), draft);
    EXPECT_EQ(patientsResults().section(';', 0, 0), "8200001|Chest PA|DRAFT||XR001|Santos, Maria|0|");
    // The draft is kept among the drafts.
    EXPECT_EQ(
        read(results::sql::ResultHistory("XR", "H009504", "Draft", "8200001"), {"Section", "ItemCode", "By"}),
        "XR|XR001|4001");
    // A second save of the same request as a first is refused.
    EXPECT_EQ(refusal(results::sql::SaveResult(firstResult(draft, ""))),
              "spRadio_SaveResult: request 8200001 already has a result.");

    // Verified by 3001 with a new text: the earlier one is kept as version 1.
    const QString verified = "{\\rtf1 No active lung disease.\\par}";
    exec(results::sql::SaveRetrieve({"2", "8200001", "D001", "D004", verified, "Remarks", "", "12/14/2026",
                                     "12/12/2026 08:10:00", "3001", "3001", "12/14/2026", "", "", "", "",
                                     "4002", "No active lung disease.", ""}));
    exec(results::sql::SaveVersion({"2", "8200001", "D001", "D004", draft, "Corrected wording", "",
                                    "12/14/2026", "12/12/2026 08:10:00", "3001", "3001", "12/14/2026", "",
                                    "3001", "", "0|0|0|0", ""}));
    EXPECT_EQ(read(results::sql::InquiryInterpret("2", "8200001", "H009504"), {"Interpretation"}), verified);
    EXPECT_EQ(patientsResults().section(';', 0, 0), "8200001|Chest PA|VERIFIED||XR001|Santos, Maria|1|3001");
    EXPECT_EQ(rows("SELECT Version, Interpretation, Reason, EditedBy FROM RADIOLOGY..tbXrResultHistory WHERE "
                   "RequestNum = '8200001'"),
              "1|" + draft + "|Corrected wording|3001");

    // The film file number given at the save: the result's and the patient's.
    exec(results::sql::UpdateFileNumber("H009504", "XR-77", "2", "8200001"));
    EXPECT_EQ(rows("SELECT FileNum FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"), "XR-77");
    EXPECT_EQ(
        rows("SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE HospNum = 'H009504' AND RevenueID "
             "= 'XR'"),
        "XR-77");
}

// A day of result saves: each save's statement carries the result's text,
// and no statement of them comes again. What the server keeps of the
// statements it translated stays as it was over a thousand of them (each
// kept would hold its text twice, some 60 KB, 60 MB in all); a statement
// that does come again (the result's inquiry, sent once per save) is kept.
TEST_F(WindowSaves, AThousandResultSavesLeaveTheServerNoLarger)
{
    exec(results::sql::SaveResult(firstResult("{\\rtf1 Draft.\\par}", "Draft.")));
    const auto residentBytes = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly)) return qlonglong(-1);
        return statm.readAll().split(' ').value(1).toLongLong() * 4096;
    };
    // A page of a report: some 14,000 characters, under the length beyond
    // which a text was never kept.
    const QString page = QStringLiteral("Both lung fields are clear. ").repeated(500);
    const auto save = [&](int n) {
        exec(results::sql::SaveVersion({"2", "8200001", "D001", "D004",
                                        QStringLiteral("{\\rtf1 %1 %2\\par}").arg(n).arg(page),
                                        "Corrected wording", "", "12/14/2026", "12/12/2026 08:10:00", "3001",
                                        "3001", "12/14/2026", "", "3001", "", "0|0|0|0", ""}));
        read(results::sql::InquiryInterpret("2", "8200001", "H009504"), {"Interpretation"});
    };
    // The first saves settle what the process holds anyway.
    for (int n = 0; n < 20; ++n)
        save(n);
    const qlonglong cacheBefore = qlonglong(server::dialect::translationCacheBytes());
    const qlonglong residentBefore = residentBytes();
    const qlonglong sqliteBefore = sqlite3_memory_used();
    ASSERT_GT(residentBefore, 0);
    for (int n = 20; n < 1020; ++n)
        save(n);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200001'"), "1020");
    // What the cache holds of a statement seen once is its hash: a thousand
    // of them, and the inquiry's one translation.
    EXPECT_LT(qlonglong(server::dialect::translationCacheBytes()) - cacheBefore, 64 * 1024);
    // The session's page cache fills with the history's new pages up to its
    // bound (32 MB): that is SQLite's own memory, bounded, and not what this
    // test looks for; what else the process holds stays as it was.
    const qlonglong sqliteGrowth = sqlite3_memory_used() - sqliteBefore;
    EXPECT_LT(sqliteGrowth, qlonglong(40 * 1024 * 1024));
    EXPECT_LT(residentBytes() - residentBefore - sqliteGrowth, qlonglong(16 * 1024 * 1024));
}

// The result window's cancellation by request number, and the withdrawal
// of a verified result of its patient with the reason: the text goes into
// the section's history, the result leaves, the request waits for another.
TEST_F(WindowSaves, AResultCancelledOrWithdrawnLeavesItsTextInTheHistory)
{
    exec(results::sql::CancelResult("8200002", "XR"));
    exec(results::sql::DeleteWrongResult("8200004", "XR", "H009504", "3001", "Wrong side"));
    EXPECT_EQ(refusal(results::sql::DeleteWrongResult("8200003", "XR", "H000001", "3001", "Wrong patient")),
              "Radio_DeleteWrongResult: the result of request 8200003 is not of patient H000001.");
    EXPECT_EQ(patientsResults(), "8200003|Lumbosacral Spine|VERIFIED||XR004|Santos, Maria|2|3001");
    EXPECT_EQ(
        rows("SELECT RequestNum, EditedBy, Reason FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum IN "
             "('8200002', '8200004') ORDER BY RequestNum"),
        "8200002||CANCELLED: ;8200004|3001|CANCELLED: Wrong side");
    EXPECT_EQ(read(results::sql::GetRequest("8200004", "XR"), {"Description", "RefNum"}), "Chest PA|C8204X");
}

// A print staged as the preview command stages it, read back through the
// server's template and as the report reads the staged row.
TEST_F(WindowSaves, APrintIsStagedAndReadThroughTheServersTemplate)
{
    resultprint::ResultPrintState s;
    s.ReqRevenueID = "XR";
    s.ReqGType = "2";
    s.ReqRequestNum = "8200002";
    s.txtSname = "MIRANDA";
    s.txtFname = "JOY";
    s.txtMname = "TAN";
    s.txtHospNo = "H009504";
    s.txtAdmNo = "003168OPD";
    s.txtTransNo = "8200002";
    s.txtTransNum = "8200002";
    s.txtTransDate = "12/11/2026 9:00:00 AM";
    s.RequestDate = "12/11/2026 9:00:00 AM";
    s.txtRoomNo = "OPD";
    s.txtTest = "Chest PA and Lateral";
    s.txtAge = "31";
    s.txtDoctor = "Garcia, Elena";
    s.Male = false;
    s.ExamDate = QDateTime(QDate(2026, 12, 11), QTime(9, 20));
    s.txtRadio = "Maria Santos";
    s.txtRadioID = "D001";
    s.ResultRTF = "{\\rtf1 Resolving pneumonia.\\par}";
    resultprint::StageResult(s, resultprint::Staging::Preview, "1001");
    EXPECT_EQ(read(resultprint::sql::StagedRow("8200002", "H009504", "1001"),
                   {"ExDate", "TransaDate", "PatientName", "Sex", "Doctor", "RoomNo", "RevenueID",
                    "Interpretation"}),
              "2026-12-11 |Dec 11 2026 12:00AM|MIRANDA, JOY TAN|FEMALE|Garcia, Elena, M.D.|OPD|XR|"
              "{\\rtf1 Resolving pneumonia.\\par}");
    // The department's template (the section has none of its own) around
    // the staged text.
    platform::Recordset page =
        db->Execute(resultprint::sql::PrintTemplate("8200002", "H009504", "1001", false));
    ASSERT_FALSE(page.Eof());
    EXPECT_TRUE(page.Text("Header").contains("Quillmere Medical Center\\par"))
        << page.Text("Header").toStdString();
    EXPECT_TRUE(page.Text("Footer1").contains("-END OF REPORT-")) << page.Text("Footer1").toStdString();
    EXPECT_EQ(page.Text("Interpretation"), "{\\rtf1 Resolving pneumonia.\\par}");
}

// The status board's start and end of an exam, and the case number it
// proposes.
TEST_F(WindowSaves, TheBoardRecordsAnExamsStartAndEnd)
{
    namespace b = worklist::board_sql;
    exec(b::SaveProcedureExam("8200001", "2", "H009504", "1", "4001"));
    EXPECT_EQ(
        rows("SELECT StartDate, StartedBy FROM RADIOLOGY..tbRadioDateofProcedureDone WHERE RequestNum = "
             "'8200001'"),
        "12/14/2026 10:00:00 AM|4001");
    exec(b::SaveDateAndTimeOfProcedure("8200001", "2", "H009504", "12/14/2026 10:40 AM",
                                       "12/14/2026 10:15 AM"));
    EXPECT_EQ(
        rows("SELECT StartDate, DateandTime FROM RADIOLOGY..tbRadioDateofProcedureDone WHERE RequestNum = "
             "'8200001'"),
        "12/14/2026 10:15:00 AM|12/14/2026 10:40:00 AM");
    EXPECT_EQ(rows("SELECT ExamStart, ExamEnd FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8200001'"),
              "12/14/2026 10:15:00 AM|12/14/2026 10:40:00 AM");
    EXPECT_EQ(refusal(b::SaveDateAndTimeOfProcedure("8200001", "2", "H009504", "12/14/2026 10:00 AM",
                                                    "12/14/2026 10:15 AM")),
              "sp_saveDateandtimeofProcedure: the exam cannot end (12/14/2026 10:00 AM) before it started "
              "(12/14/2026 10:15 AM).");
    EXPECT_EQ(rows(b::ProposedCaseNumber("XR", "XR001")), "XR26-00001");
}

// A booking of the schedule window, listed for its day; the out-patient
// requests to print.
TEST_F(WindowSaves, AScheduledExamIsListedOnItsDay)
{
    exec(worklist::sql::SaveSchedule("12/21/2026", "09:30 AM", "H009504", "003168OPD", "XR004", "1001", "XR",
                                     "D004"));
    EXPECT_EQ(read(worklist::sql::GetSchedule("XR", "12/21/2026", "12/21/2026"),
                   {"Exam Date", "Exam Time", "Hosp. No.", "Adm/Reg No.", "Last Name", "Exam", "Code",
                    "Req. Doctor", "Gender"}),
              "12/21/2026|09:30 AM|H009504|003168OPD|Miranda|Lumbosacral Spine|XR004|Elena Garcia|Female");
    // Newest first: the demo's were made in the same second, in no order.
    QStringList toPrint =
        read(worklist::sql::OPDRequestPrinting("0", "XR", ""),
             {"Hosp. No.", "Adm. No.", "Patient Name", "Item Code", "Amount", "Printed", "Request Num"})
            .split(';');
    toPrint.sort();
    EXPECT_EQ(toPrint.join(';'), "H000060|000020OPD|Lopez, Kevin Del Rosario|XR001|350||OPR9001;"
                                 "H000060|000020OPD|Lopez, Kevin Del Rosario|XR004|650||OPR9001;"
                                 "H000063|000021OPD|Fernandez, Antonio Jimenez|XR002|420||OPR9002;"
                                 "H000066|000022OPD|Tan, Luis Aquino|XR001|350|Y|OPR9003");
}

// The cancellation window's posting of an in-patient's exam (its charge
// reversed on the admission's bill, its revoke record kept) and of an exam
// paid at the cashier.
TEST_F(WindowSaves, AnInPatientsAndACashiersExamAreCancelled)
{
    unitrequests::CancelSlip in;
    in.refNum = "C3101X";
    in.idNum = "100015";
    in.hospNum = "H000169";
    in.transNo = "8310001";
    in.reason = "Patient refused";
    const unitrequests::LinePosting inPosted =
        unitrequests::PostCancellation(in, {"XR001", "Chest PA", "385", "1", "XR", "8310001", "", ""});
    EXPECT_TRUE(inPosted.posted) << inPosted.error.toStdString();
    EXPECT_EQ(rows("SELECT swfin FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8310001'"), "C");
    EXPECT_EQ(
        rows("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C3101X' AND ItemID = 'XR001'"),
        "0");
    EXPECT_EQ(rows("SELECT RevenueID, RequestNum, EmployeeID, Reason, PatientKind FROM "
                   "RADIOLOGY..tbRadioRevokeCharges WHERE RequestNum = "
                   "'8310001'"),
              "XR|8310001|1001|Patient refused|I");

    unitrequests::CancelSlip cash;
    cash.refNum = "OR100201";
    cash.idNum = "000002OPD";
    cash.hospNum = "H000006";
    cash.transNo = "8000001";
    const unitrequests::LinePosting cashPosted =
        unitrequests::PostCancellation(cash, {"XR001", "Chest PA", "350", "1", "XR", "8000001", "", ""});
    EXPECT_TRUE(cashPosted.posted) << cashPosted.error.toStdString();
    EXPECT_EQ(rows("SELECT RequestNum, swfin FROM RADIOLOGY..tbXRRequest WHERE RefNum = 'OR100201' ORDER BY "
                   "RequestNum"),
              "8000001|C;8000002|X");
}

// The unpaid balance of a patient's earlier stays, as a new registration
// of his reads it: admission 100005 of H000049 left 13,422.00.
TEST_F(WindowSaves, ANewStayReadsTheBalanceOfTheEarlierOnes)
{
    EXPECT_EQ(rows(common::statements::OldAccounts("100005")), "");
    exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, OldBalance) VALUES ('009901OPD', "
         "'H000049', 0)");
    EXPECT_EQ(rows(common::statements::OldAccounts("009901OPD")), "13422");
    // Nothing owed on the others: no amount.
    EXPECT_EQ(rows(common::statements::OldAccounts("100005")), "");
}

// A request saved as the request windows save it: its slip and request
// numbers drawn at the end and stamped on its rows.
class WindowSaveNumbers : public ::testing::Test {
protected:
    WindowSaveNumbers() : place_(testbackend::Start::Schema), db(place_.connect())
    {
        ResetProgram();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
        common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
        Prog.CurrentEmployeeCode = QStringLiteral("E001");
        rows::addSavingDepartment(*db);
    }
    ~WindowSaveNumbers() override { ResetProgram(); }

    testbackend::Place place_;
    std::shared_ptr<platform::Connection> db;
};

TEST_F(WindowSaveNumbers, AnInPatientAndAnOutPatientRequestTakeTheNextSlips)
{
    rows::RecordingFund fund;
    charges::SavePorts ports;
    ports.fund = &fund;
    for (const bool inPatient : {true, false}) {
        rows::makeCurrent("XR");
        const charges::SaveOutcome saved =
            charges::SaveRequest(inPatient ? rows::inPatientRequest() : rows::outPatientRequest(), ports);
        EXPECT_TRUE(saved.saved) << saved.failedStep.toStdString() << ": " << saved.error.toStdString();
    }
    EXPECT_EQ(procstest::allText(db->Execute("SELECT RefNum, IdNum, Code, Amount FROM RADIOLOGY..tbXRRequest "
                                             "ORDER BY RefNum")),
              "C100X|100001|XR001|385;C101X|000001OPD|XR001|350");
    // No provisional number is left on any row.
    EXPECT_EQ(
        procstest::allText(db->Execute(
            "SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE RefNum LIKE '~%' OR RequestNum LIKE '~%'")),
        "0");
}

} // namespace
