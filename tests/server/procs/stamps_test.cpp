// Who saved and when, read back as stored, on either server: the server's
// clock set apart from the workstation's, a save across midnight read as one
// moment, a result verified on the day after its draft and verified again,
// stock postings in the first minutes of a year, the employee's code as
// stored whatever case was typed, and the request header's age on the
// server's day.
#include "procs_fixture.h"

#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "components/currentuser.h"
#include "components/galvet.h"
#include "platform/cipher/password_cipher.h"
#include "platform/services/services.h"
#include "results/statements.h"

#include "support/program_fixture.h"
#include "support/stored_employee.h"

#include <atomic>

using common::Prog;

namespace {

QDateTime at(int y, int m, int d, int h, int min, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

// The demo department as clerk 1001 works it in the X-ray section.
class Stamps : public procstest::DemoProcs {
protected:
    Stamps()
    {
        ResetProgram();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentGtype = QStringLiteral("2");
        Prog.CurrentSectionForm = QStringLiteral("XRAY");
    }
    ~Stamps() override
    {
        server::dialect::setClock({});
        platform::SetClock({});
        common::SetStockCardPoster({});
        ResetProgram();
    }
    void serverAt(const QDateTime &t)
    {
        server::dialect::setClock([t] { return t; });
    }
    // A date-time column as "yyyy-MM-dd HH:mm:ss.zzz", whatever form the
    // server hands it in.
    QString moment(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        if (rs.Eof()) return QStringLiteral("<no row>");
        const QVariant v = rs.Value(0);
        if (v.isNull()) return QStringLiteral("<null>");
        const auto parsed = server::dialect::parseDateTime(platform::valueText(v));
        const QDateTime t =
            v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parsed.value_or(QDateTime());
        return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }

    // The draft result entry writes for request 8200001 (Chest PA of
    // H009504), its result date as the window sends it.
    void draft(const QString &resultDate)
    {
        exec(results::sql::SaveResult({"2",
                                       "H009504",
                                       "003168OPD",
                                       "8200001",
                                       "XR001",
                                       "12/12/2026 08:10:00",
                                       resultDate,
                                       "D004",
                                       "D001",
                                       "{\\rtf1 Draft.\\par}",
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
                                       resultDate,
                                       "",
                                       "",
                                       "",
                                       "Equipment",
                                       "0|0|0|0|0|0|0",
                                       "4002",
                                       "Draft.",
                                       ""}));
    }
    // A verification as result entry sends it: the result rewritten with
    // the result date's day and the server's day, then the earlier text kept.
    void verify(const QString &verifier, const QString &day, const QString &text, const QString &before)
    {
        exec(results::sql::SaveRetrieve({"2", "8200001", "D001", "D004", text, "Remarks", "", day,
                                         "12/12/2026 08:10:00", verifier, verifier, day, "", "", "", "",
                                         "4002", text, ""}));
        exec(results::sql::SaveVersion({"2", "8200001", "D001", "D004", before, "Wording", "", day,
                                        "12/12/2026 08:10:00", verifier, verifier, day, "", "", "", "0|0|0|0",
                                        ""}));
    }
};

// Supplies posted at 00:20 of New Year's Day at a site eight hours east of
// Greenwich, the workstation's clock still on the old year: both postings
// are on 1 January's stock card, the reversal's posting time keeping the
// workstation's clock as it always has.
TEST_F(Stamps, StockPostingsAreOnTheServersDayOfTheSave)
{
    serverAt(at(2027, 1, 1, 0, 20));
    platform::SetClock([] { return at(2026, 12, 31, 16, 20); });
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    ModFunc::AppendStockCard("CS", "H009504", "003168OPD", "100204", "C-NY-1", 2, 360, "", "117", "");
    ModFunc::AppendStockCardReversal("CS", "H009504", "003168OPD", "100204", "C-NY-2", -1, -180, "", "117",
                                     "", "", 0);
    EXPECT_EQ(rows("SELECT Reference, PostingTime FROM INVENTORY..tbInvStockCard WHERE Reference LIKE "
                   "'C-NY-%' ORDER BY Reference"),
              "C-NY-1|01/01/2027 00:20;C-NY-2|12/31/2026 16:20");
    EXPECT_EQ(moment("SELECT MIN(PostedAt) FROM INVENTORY..tbInvStockCard WHERE Reference LIKE 'C-NY-%'"),
              "2027-01-01 00:20:00.000");
    EXPECT_EQ(moment("SELECT MAX(PostedAt) FROM INVENTORY..tbInvStockCard WHERE Reference LIKE 'C-NY-%'"),
              "2027-01-01 00:20:00.000");
    // As the stock reports choose 1 January's rows.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard k WHERE k.Reference LIKE 'C-NY-%' AND "
                   "k.PostedAt >= '01/01/2027' AND k.PostedAt < DATEADD(day, 1, '01/01/2027')"),
              "2");

    // A film used, through the server's film procedure.
    exec("sp_Inv_XRFilmStocks 'CS', 'H009504', '003168OPD', 'F1014', '', '', 'C-NY-3', '1', '0', '0', '0', "
         "'165', '1001'");
    EXPECT_EQ(moment("SELECT PostedAt FROM INVENTORY..tbInvStockCard WHERE Reference = 'C-NY-3'"),
              "2027-01-01 00:20:00.000");
}

// Drafted at 23:50, verified at 16:00 the next day: the result is timed
// at the verification, not at the next day's midnight; saved again that
// day it keeps that time, and a day picked that is neither stays a day.
TEST_F(Stamps, AResultVerifiedOnALaterDayIsTimedAtItsSave)
{
    serverAt(at(2026, 12, 14, 23, 50));
    draft("12/14/2026 23:50:00");
    EXPECT_EQ(moment("SELECT ResultDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
              "2026-12-14 23:50:00.000");

    serverAt(at(2026, 12, 15, 16, 0));
    verify("3001", "12/15/2026", "{\\rtf1 Verified.\\par}", "{\\rtf1 Draft.\\par}");
    EXPECT_EQ(moment("SELECT ResultDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
              "2026-12-15 16:00:00.000");
    EXPECT_EQ(moment("SELECT VerifyDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
              "2026-12-15 16:00:00.000");
    // The turnaround the reports measure, from the exam's 08:10 on 12
    // December to the verification at 16:00 on 15 December.
    EXPECT_EQ(rows("SELECT DATEDIFF(minute, '12/12/2026 08:10:00', ResultDate) FROM RADIOLOGY..tbXRResult "
                   "WHERE RequestNum = '8200001'"),
              QString::number(3 * 24 * 60 + 7 * 60 + 50));

    serverAt(at(2026, 12, 15, 17, 30));
    verify("3001", "12/15/2026", "{\\rtf1 Verified again.\\par}", "{\\rtf1 Verified.\\par}");
    EXPECT_EQ(moment("SELECT ResultDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
              "2026-12-15 16:00:00.000");

    // A day picked back in the result date's box is that day.
    verify("3001", "12/13/2026", "{\\rtf1 Third.\\par}", "{\\rtf1 Verified again.\\par}");
    EXPECT_EQ(moment("SELECT ResultDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
              "2026-12-13 00:00:00.000");
}

// Verified by 3001 on 15 December, verified again by 3002 on 16 December:
// the version kept of the text 3001 verified names 3001 and 15 December,
// the result 3002 and 16 December, and the replaced verification stays
// findable with who replaced it and when.
TEST_F(Stamps, VerifyingAgainKeepsTheReplacedVerification)
{
    serverAt(at(2026, 12, 14, 9, 0));
    draft("12/14/2026 09:00:00");
    serverAt(at(2026, 12, 15, 10, 0));
    verify("3001", "12/15/2026", "{\\rtf1 First.\\par}", "{\\rtf1 Draft.\\par}");
    serverAt(at(2026, 12, 16, 11, 0));
    verify("3002", "12/16/2026", "{\\rtf1 Second.\\par}", "{\\rtf1 First.\\par}");

    EXPECT_EQ(rows("SELECT VerifyByID FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"), "3002");
    EXPECT_EQ(moment("SELECT VerifyDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
              "2026-12-16 11:00:00.000");
    EXPECT_EQ(rows("SELECT Version, Interpretation, VerifybyID, EditedBy FROM RADIOLOGY..tbXrResultHistory "
                   "WHERE RequestNum = '8200001' ORDER BY Version"),
              "1|{\\rtf1 Draft.\\par}|3001|3001;2|{\\rtf1 First.\\par}|3001|3002");
    EXPECT_EQ(moment("SELECT VerifyDate FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200001' AND "
                     "Version = 2"),
              "2026-12-15 10:00:00.000");
    EXPECT_EQ(moment("SELECT EditDate FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200001' AND "
                     "Version = 2"),
              "2026-12-16 11:00:00.000");
    EXPECT_EQ(rows("SELECT ResultTable, VerifyByID, SupersededBy, Version FROM "
                   "RADIOLOGY..tbRadVerificationsSuperseded WHERE RequestNum = '8200001'"),
              "tbXRResult|3001|3002|2");
    EXPECT_EQ(moment("SELECT SupersededDate FROM RADIOLOGY..tbRadVerificationsSuperseded WHERE RequestNum = "
                     "'8200001'"),
              "2026-12-16 11:00:00.000");
}

// A save begun at 23:59:59.995 of New Year's Eve whose clock reads on past
// midnight as its statements run: every row of it is of the old year, the
// moment it began, on either server.
TEST_F(Stamps, OneSaveIsOneMoment)
{
    auto reads = std::make_shared<std::atomic<int>>(0);
    server::dialect::setClock([reads] { return at(2026, 12, 31, 23, 59, 59, 995).addMSecs(5 * (*reads)++); });
    db->BeginTrans();
    exec("INSERT INTO INVENTORY..tbInvStockCard (HospNum, ItemID, Reference, Quantity, PostedAt) VALUES "
         "('H009504', '100204', 'C-EVE-1', 1, GETDATE())");
    exec("INSERT INTO INVENTORY..tbInvStockCard (HospNum, ItemID, Reference, Quantity, PostedAt) VALUES "
         "('H009504', '100204', 'C-EVE-2', 1, GETDATE())");
    db->CommitTrans();
    EXPECT_EQ(moment("SELECT MIN(PostedAt) FROM INVENTORY..tbInvStockCard WHERE Reference LIKE 'C-EVE-%'"),
              "2026-12-31 23:59:59.995");
    EXPECT_EQ(moment("SELECT MAX(PostedAt) FROM INVENTORY..tbInvStockCard WHERE Reference LIKE 'C-EVE-%'"),
              "2026-12-31 23:59:59.995");

    // One procedure call is one save too: the result's date the procedure
    // works out from the clock and the verification date its statement
    // reads are one moment.
    serverAt(at(2026, 12, 30, 23, 0));
    draft("12/30/2026 23:00:00");
    reads->store(0);
    server::dialect::setClock([reads] { return at(2026, 12, 31, 23, 59, 59, 995).addMSecs(5 * (*reads)++); });
    exec(results::sql::SaveRetrieve({"2", "8200001", "D001", "D004", "{\\rtf1 V.\\par}", "Remarks", "",
                                     "12/31/2026", "12/12/2026 08:10:00", "3001", "3001", "12/31/2026", "",
                                     "", "", "", "4002", "V.", ""}));
    EXPECT_EQ(moment("SELECT ResultDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
              "2026-12-31 23:59:59.995");
    EXPECT_EQ(moment("SELECT VerifyDate FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"),
              "2026-12-31 23:59:59.995");
}

// QA01 types "qa01": the log-in and the password check both answer the
// code as stored, which every record of the session then carries.
TEST_F(Stamps, TheEmployeesCodeIsTheStoredOneWhateverCaseWasTyped)
{
    rows::addStoredEmployee(*db, "QA01", "Quinto", "Alma", "secret");
    const auto employee = KESTRA_User::CheckLogin(*db, "qa01", "secret", "IMG");
    ASSERT_TRUE(employee.has_value());
    EXPECT_EQ(employee->EmployeeID, "QA01");
    EXPECT_EQ(rows(QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify 'XR', 'qa01', %1")
                       .arg(platform::SqlLiteral(platform::cipher::encipher("secret")))),
              "QA01|Alma Quinto");
}

// The request header's age is the server's, on the server's day: the
// server on the patient's thirtieth birthday, the workstation still on the
// day before; a 29 February birthday counts on 1 March.
TEST_F(Stamps, TheHeadersAgeIsTheServersOnItsDay)
{
    const QDate serverDay = QDate::currentDate().addDays(1);
    serverAt(QDateTime(serverDay, QTime(9, 0)));
    platform::SetClock([] { return QDateTime::currentDateTime(); });
    const QDate born = serverDay.addYears(-30);
    const struct {
        QDate born;
        QDate on;
        QString age;
    } cases[] = {
        {born, serverDay, "30"},
        {QDate(1996, 2, 29), QDate(2027, 2, 28), "30"},
        {QDate(1996, 2, 29), QDate(2027, 3, 1), "31"},
    };
    for (const auto &c : cases) {
        serverAt(QDateTime(c.on, QTime(9, 0)));
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = '%1' WHERE HospNum = 'H009504'")
                 .arg(c.born.toString("MM/dd/yyyy")));
        Galvet::clsOutpatientSearch search;
        ASSERT_TRUE(search.FillUpProperty("003168OPD"));
        EXPECT_EQ(search.Age, c.age) << c.born.toString(Qt::ISODate).toStdString() << " on "
                                     << c.on.toString(Qt::ISODate).toStdString();
    }
}

} // namespace
