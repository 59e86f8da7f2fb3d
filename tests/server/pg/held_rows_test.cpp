// Two workstations writing what builds on one row at the same moment on the
// department server, where a read does not wait for a save under way: the
// first has read what it builds on (a fund account's balance, what a
// registration's fund has paid, ...) and has not yet written when the
// second's whole save runs (here the second gives up after a second: one
// process runs both workstations, the first paused where the second acts).
// The first holds the row before reading it, so the second waits and
// stores nothing; what the first did stands, and the second, saving again,
// builds on it.

#include "cashier/statements.h"
#include "common/session.h"
#include "components/inventory_window.h"
#include "masters/statements.h"
#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/schema.h"
#include "support/meanwhile.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/procedure_watch.h"
#include "support/request_rows.h"
#include "support/server_fixture.h"
#include "worklist/case_numbers.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class HeldRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = connect();
        other = connect();
        other->CommandTimeout = 1;
    }

    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        pgcalls::record(*c);
        return c;
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }
    // A money column's figure as a number's text ("650", "-200", "0.5").
    QString money(const QString &sql) { return QString::number(rows(sql).toDouble()); }
    // The statements of one save on connection `c`, in a transaction as the
    // program sends them: what the server said of the first that failed,
    // or "saved".
    static QString save(platform::Connection &c, const QStringList &statements)
    {
        try {
            platform::Transaction transaction(c);
            for (const QString &sql : statements)
                c.Execute(sql);
            transaction.Commit();
        } catch (const platform::DbError &e) {
            return e.Description();
        }
        return QStringLiteral("saved");
    }
    QString saveThere(const QStringList &statements) { return save(*other, statements); }
    QString saveHere(const QStringList &statements) { return save(*db, statements); }
    server::pg::DepartmentServer &department() { return *db->departmentServer(); }
    // The user `employee` at the workstation of `c`.
    static void logIn(const std::shared_ptr<server::PgConnection> &c, const QString &employee)
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(c, employee));
    }
    // Runs `second` once, just before the first statement `first` sends on
    // this workstation after the one that contains `after`; true when it
    // ran.
    bool meanwhile(const QString &after, const std::function<void()> &second,
                   const std::function<void()> &first)
    {
        return pgtest::RunBetween(*db, after, second, first);
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> db, other;
};

// A charge of Isabel Salazar's (H910001, 910001OPD) paid from one of her
// fund accounts: the payment line and the registration's record of what the
// fund paid, as the charge save sends them.
QStringList fundPayment(const QString &account, const QString &sequence, const QString &amount,
                        const QString &slip, const QString &employee)
{
    return {cashier::sql::SaveCompanyPayment(
                {"910001OPD", "H910001", account, amount, slip, "C", "XR", sequence, employee, "XR001"}),
            cashier::sql::UpdateFundRegistration("H910001", "910001OPD")};
}

const QString AccountTwoLeft =
    "SELECT a.AllocatedFund - ISNULL((SELECT SUM(c.Amount) FROM BILLING..tbCompanyPayment c WHERE "
    "c.HospNum = a.HospNum AND c.SeqNum = a.SeqNum), 0) FROM BILLING..tbPDAFAccount a WHERE a.HospNum = "
    "'H910001' AND "
    "a.AccountNum = 'PDAF-0002'";

} // namespace

// Her second account has 500.00 left. Two clerks charge her at once, 400.00
// here and 300.00 there, both from it: the second waits for the first and
// pays nothing, so the account keeps 100.00 and is never overdrawn; paying
// again, the second is refused what the account no longer has.
TEST_F(HeldRows, TwoPaymentsFromOneFundAccountAtOnceNeverOverdrawIt)
{
    ASSERT_EQ(money(AccountTwoLeft), "500");
    QString second;
    {
        pgtest::ProcedureWatch watch(department(), "BILLING..sp_PARS_SaveCompanyPayment", "FundBalance", [&] {
            second = saveThere(fundPayment("PDAF-0002", "2", "300", "C9102X", "2002"));
        });
        EXPECT_EQ(saveHere(fundPayment("PDAF-0002", "2", "400", "C9101X", "2001")), "saved");
        ASSERT_TRUE(watch.ran());
    }
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_EQ(rows("SELECT RefNum FROM BILLING..tbCompanyPayment WHERE RefNum IN ('C9101X', 'C9102X')"),
              "C9101X");
    EXPECT_EQ(money(AccountTwoLeft), "100");

    other->CommandTimeout = 30;
    EXPECT_TRUE(
        saveThere(fundPayment("PDAF-0002", "2", "300", "C9102X", "2002")).contains("has 100.00 left"));
    EXPECT_EQ(money(AccountTwoLeft), "100");
}

// Her registration records 350.00 paid by the fund. While a charge of
// 100.00 from her first account records what the fund has paid, another
// clerk charges 200.00 from her second: the other's record waits for the
// first, and what the registration says was paid is always what its lines
// add up to (450.00, then 650.00 once the other saves again).
TEST_F(HeldRows, WhatARegistrationsFundPaidIsWhatItsLinesAddUpTo)
{
    const QString paid = "SELECT FundPaid FROM BILLING..tbParsCompany WHERE IDNum = '910001OPD'";
    const QString lines = "SELECT SUM(Amount) FROM BILLING..tbCompanyPayment WHERE IDNum = '910001OPD'";
    ASSERT_EQ(money(paid), "350");
    QString second;
    {
        pgtest::ProcedureWatch watch(
            department(), "BILLING..SP_PDAF_UpdateOPDRegistration", "SUM(Amount)",
            [&] { second = saveThere(fundPayment("PDAF-0002", "2", "200", "C9104X", "2002")); });
        EXPECT_EQ(saveHere(fundPayment("PDAF-0001", "1", "100", "C9103X", "2001")), "saved");
        ASSERT_TRUE(watch.ran());
    }
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_EQ(money(lines), "450");
    EXPECT_EQ(money(paid), "450");

    other->CommandTimeout = 30;
    EXPECT_EQ(saveThere(fundPayment("PDAF-0002", "2", "200", "C9104X", "2002")), "saved");
    EXPECT_EQ(money(lines), "650");
    EXPECT_EQ(money(paid), "650");
}

// X-ray's exam XR003 lists no supplies. Two clerks save its exam build at
// once, one listing 2 of 100202 (barium sulfate), the other 1 of 100201
// (contrast medium): the second's clearing waits for the first's list, so
// the exam never ends with both lists at once; saving again, the second's
// list replaces the first's.
TEST_F(HeldRows, TwoSavesOfOneExamsSuppliesAtOnceLeaveOneList)
{
    const QString supplies =
        "SELECT ItemID, Quantity FROM RADIOLOGY..tbBuildSupplies WHERE DepartmentID = 'XR' "
        "AND ExamCode = 'XR003' ORDER BY ItemID";
    ASSERT_EQ(rows(supplies), "");
    // What the exam build's Save sends for the supplies.
    const auto supplySave = [](const QString &item, const QString &name, const QString &quantity) {
        return QStringList{
            masters::sql::DeleteExamSupplies("XR", "XR003"),
            masters::sql::AddExamSupply({"XR", "XR003", "CX", item, name, quantity, "117", "CS"})};
    };
    QString second;
    ASSERT_TRUE(meanwhile(
        masters::sql::DeleteExamSupplies("XR", "XR003"),
        [&] { second = saveThere(supplySave("100201", "Contrast medium 50 mL", "1")); },
        [&] { EXPECT_EQ(saveHere(supplySave("100202", "Barium sulfate 200 g", "2")), "saved"); }));
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_EQ(rows(supplies).remove(".0000").remove(".00"), "100202|2");

    other->CommandTimeout = 30;
    EXPECT_EQ(saveThere(supplySave("100201", "Contrast medium 50 mL", "1")), "saved");
    EXPECT_EQ(rows(supplies).remove(".0000").remove(".00"), "100201|1");
}

// The census and the discharges of one day, prepared at two workstations at
// once into the work rows every user shares: the second waits for the first
// and prepares nothing, so no patient is listed twice; prepared again, the
// day's rows are replaced, not added to.
TEST_F(HeldRows, TwoPreparationsOfOneDaysCensusAtOnceListEachPatientOnce)
{
    // The day the most patients went home.
    const QString day =
        rows("SELECT TOP 1 CONVERT(VARCHAR(10), DcrDate, 101) FROM PATIENT_DATA..tbPatient WHERE "
             "DcrDate IS NOT NULL GROUP BY CONVERT(VARCHAR(10), DcrDate, 101) ORDER BY "
             "COUNT(*) DESC, MIN(DcrDate)");
    ASSERT_FALSE(day.isEmpty());
    const struct {
        const char *procedure, *call, *listed;
    } cases[] = {
        {"Patient_Data..sp_adm_censusallpatient", "Patient_Data..sp_adm_censusallpatient '%1', ''",
         "SELECT COUNT(*), COUNT(DISTINCT IDNum) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = 'A'"},
        {"Patient_Data..sp_adm_censusbystation", "Patient_Data..sp_adm_censusbystation '%1', ''",
         "SELECT COUNT(*), COUNT(DISTINCT IDNum) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = 'S'"},
        {"PATIENT_DATA..sp_Adm_DailyDischarges", "PATIENT_DATA..sp_Adm_DailyDischarges '%1'",
         "SELECT COUNT(*), COUNT(DISTINCT IDNum) FROM PATIENT_DATA..tbAdmDailyDischargeRep"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.procedure);
        const QString call = QString::fromLatin1(c.call).arg(day);
        other->CommandTimeout = 1;
        QString second;
        {
            pgtest::ProcedureWatch watch(department(), c.procedure, "DELETE FROM",
                                         [&] { second = saveThere({call}); });
            EXPECT_EQ(saveHere({call}), "saved");
            ASSERT_TRUE(watch.ran());
        }
        EXPECT_EQ(second, "Query timeout expired");
        const QString once = rows(c.listed);
        const QString patients = once.section('|', 0, 0);
        EXPECT_GT(patients.toInt(), 0);
        EXPECT_EQ(once, patients + "|" + patients);

        other->CommandTimeout = 30;
        EXPECT_EQ(saveThere({call}), "saved");
        EXPECT_EQ(rows(c.listed), once);
    }
}

// Item 100201 (contrast medium) has 40 on hand in the Radiology stock room
// (117). Two store-keepers post a physical count of 38 at once: the second
// waits for the first and posts nothing, so the card shows the 2 missing
// once and the stock on hand is what the card adds up to; posting again,
// the second finds nothing that differs.
TEST_F(HeldRows, TwoPhysicalCountsOfOneItemAtOncePostTheDifferenceOnce)
{
    const QString onHand =
        "SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '100201' AND LocationID = '117'";
    const QString posted =
        "SELECT EmployeeID, Quantity FROM INVENTORY..tbInvStockCard WHERE ItemID = '100201' "
        "AND LocationID = '117' AND Reference = 'COUNT 12-14' ORDER BY EmployeeID";
    ASSERT_EQ(money(onHand), "40");
    const std::vector<Lensik::CountedItem> counted{{"100201", 38}};
    const auto postThere = [&] {
        logIn(other, "1002");
        QString outcome;
        try {
            outcome = QString::number(Lensik::PostPhysicalCount("117", counted, "COUNT 12-14", "1002"));
        } catch (const platform::DbError &e) {
            outcome = e.Description();
        }
        logIn(db, "1001");
        return outcome;
    };
    logIn(db, "1001");
    QString second;
    int first = 0;
    ASSERT_TRUE(meanwhile(
        "SELECT ISNULL(OnHand,0)", [&] { second = postThere(); },
        [&] { first = Lensik::PostPhysicalCount("117", counted, "COUNT 12-14", "1001"); }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_EQ(money(onHand), "38");
    EXPECT_EQ(rows(posted).remove(".0000").remove(".00"), "1001|-2");

    other->CommandTimeout = 30;
    EXPECT_EQ(postThere(), "0");
    EXPECT_EQ(rows(posted).remove(".0000").remove(".00"), "1001|-2");
}

// Two workstations give case number XR26-90001 at the same moment, each to
// an X-ray request of its own: the one whose save ends first gets it, and
// the other, which found it free, is told it is taken; one request holds it.
TEST_F(HeldRows, TwoWorkstationsGivingOneCaseNumberAtOnceGiveItOnce)
{
    const QStringList requests =
        rows("SELECT TOP 2 RequestNum, Code FROM RADIOLOGY..tbXRRequest WHERE ISNULL(swfin, '') <> 'C' AND "
             "ISNULL(AccessNum, '') = '' ORDER BY RequestNum")
            .split(';');
    ASSERT_EQ(requests.size(), 2);
    const QString mine = requests[0].section('|', 0, 0), theirs = requests[1].section('|', 0, 0);
    const QString holders = "SELECT RequestNum FROM RADIOLOGY..tbXRRequest WHERE AccessNum = 'XR26-90001'";
    bool first = true, second = false;
    ASSERT_TRUE(meanwhile(
        "where AccessNum = 'XR26-90001'",
        [&] {
            second = worklist::StoreCaseNumber(*other, "tbXRRequest", "XR26-90001", "", theirs,
                                               requests[1].section('|', 1, 1));
        },
        [&] {
            first = worklist::StoreCaseNumber(*db, "tbXRRequest", "XR26-90001", "", mine,
                                              requests[0].section('|', 1, 1));
        }));
    EXPECT_TRUE(second);
    EXPECT_FALSE(first); // "This Case Number is already taken!" here
    EXPECT_EQ(rows(holders), theirs);
    EXPECT_EQ(
        rows("SELECT ISNULL(AccessNum, '') FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '" + mine + "'"),
        "");
}

namespace {

// X-ray requests an earlier release gave case numbers twice (once in
// another case of letters), with ones given once, none or empty, and a CT
// request with an X-ray request's number.
const char *const givenTwice[] = {
    "INSERT INTO tbXRRequest (RequestNum, AccessNum) VALUES ('9100001', 'XR26-00001')",
    "INSERT INTO tbXRRequest (RequestNum, AccessNum) VALUES ('9100002', 'XR26-00001')",
    "INSERT INTO tbXRRequest (RequestNum, AccessNum) VALUES ('9100003', 'xr26-00001')",
    "INSERT INTO tbXRRequest (RequestNum, AccessNum) VALUES ('9100004', 'XR26-00002')",
    "INSERT INTO tbXRRequest (RequestNum, AccessNum) VALUES ('9100005', '')",
    "INSERT INTO tbXRRequest (RequestNum, AccessNum) VALUES ('9100006', NULL)",
    "INSERT INTO tbXRRequest (RequestNum, AccessNum) VALUES ('9100007', '')",
    "INSERT INTO tbCTRequest (RequestNum, AccessNum) VALUES ('9100001', 'XR26-00002')",
};
const QString MarkedRequests =
    "SELECT 'XR', RequestNum, ISNULL(AccessNum, '-'), ISNULL(AccessNumRepeatOf, '') FROM "
    "RADIOLOGY..tbXRRequest "
    "UNION ALL SELECT 'CT', RequestNum, ISNULL(AccessNum, '-'), ISNULL(AccessNumRepeatOf, '') FROM "
    "RADIOLOGY..tbCTRequest ORDER BY 1 DESC, 2";
const char *const Marked =
    "XR|9100001|XR26-00001|;XR|9100002|XR26-00001|9100001;XR|9100003|xr26-00001|9100001;"
    "XR|9100004|XR26-00002|;XR|9100005||;XR|9100006|-|;XR|9100007||;CT|9100001|XR26-00002|";

} // namespace

// A department database where an earlier release let two requests of a
// section hold one case number is upgraded on both servers without failing:
// the later requests are marked with the first that holds their number,
// nothing is changed, and a number held once can be given to no other.
TEST(CaseNumbersUpgrade, NumbersGivenTwiceAreMarkedAndTheStartGoesOnOnBothServers)
{
    QTemporaryDir files;
    servertest::copySchemaFilesUpTo(files.path(), 664);
    const QString again =
        "UPDATE RADIOLOGY..tbXRRequest SET AccessNum = 'XR26-00002' WHERE RequestNum = '9100005'";
    const QString anotherEmpty =
        "UPDATE RADIOLOGY..tbXRRequest SET AccessNum = '' WHERE RequestNum = '9100006'";
    {
        SCOPED_TRACE("department server");
        pgtest::Database department;
        server::pg::Link link(department.settings());
        server::pg::applySchema(link, files.path());
        link.exec(QStringLiteral("SET search_path TO \"RADIOLOGY\""));
        for (const char *sql : givenTwice)
            link.exec(QString::fromLatin1(sql));
        server::pg::applySchema(link);
        server::PgConnection c(department.settings());
        c.Open();
        platform::Recordset rs = c.Execute(MarkedRequests);
        QStringList got;
        for (; !rs.Eof(); rs.MoveNext())
            got << rs.Text(0) + "|" + rs.Text(1) + "|" + rs.Text(2) + "|" + rs.Text(3);
        EXPECT_EQ(got.join(';'), Marked);
        c.Execute(anotherEmpty);
        try {
            c.Execute(again);
            ADD_FAILURE() << "a number given twice";
        } catch (const platform::DbError &e) {
            EXPECT_EQ(e.Number(), 2627);
        }
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/data");
        QStringList rowsBefore;
        for (const char *sql : givenTwice)
            rowsBefore << QString::fromLatin1(sql);
        const servertest::UpgradedServer upgraded =
            servertest::upgradedEmbeddedServer(folder, files.path(), rowsBefore);
        server::Session *session = upgraded.session.get();
        EXPECT_EQ(servertest::resultText(session->execute(MarkedRequests).front()), Marked);
        session->execute(anotherEmpty);
        try {
            session->execute(again);
            ADD_FAILURE() << "a number given twice";
        } catch (const platform::DbError &e) {
            EXPECT_EQ(e.Number(), 2627);
        }
    }
}
