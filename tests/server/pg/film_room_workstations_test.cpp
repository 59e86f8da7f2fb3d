// Two film-room workstations acting on the same films at the same moment on
// the department server, through the program's own windows on a copy of the
// demo department: the first has read where the films or the stock card
// stand and is still saving when the second saves (here the second gives up
// after a second: one process runs both workstations, the first paused
// where the second acts). What the first did stands, once. And a department
// database an earlier release let hold two open loans of one request is
// upgraded on both servers without failing, the loans marked, not changed.

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "masters/frmborrow.h"
#include "masters/frmfilmsusedentry.h"
#include "masters/statements.h"
#include "platform/forms/keys.h"
#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/schema.h"
#include "support/dialog_script.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/server_fixture.h"
#include "support/ui.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using common::Prog;

namespace {

class FilmRoomWorkstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgram();
        db = connect();
        logIn(db);
        rows::openLogin(*db, QStringLiteral("2001"));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        Prog.SetupLoginID = false;
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        other = connect();
        other->CommandTimeout = 1;
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
    }

    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        pgcalls::record(*c);
        return c;
    }
    static void logIn(const std::shared_ptr<server::PgConnection> &c,
                      const QString &employee = QStringLiteral("2001"))
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(c, employee));
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }
    // Runs `second` once, just before the first statement `first` sends on
    // `db` that contains `before`; true when it ran.
    bool justBefore(const QString &before, const std::function<void()> &second,
                    const std::function<void()> &first)
    {
        bool ran = false;
        db->SetStatementHook([&](const QString &sql) {
            if (ran || !sql.contains(before, Qt::CaseInsensitive)) return;
            ran = true;
            second();
        });
        first();
        db->SetStatementHook({});
        return ran;
    }
    // The statements of the other workstation (employee 2002), each group in
    // a transaction of its own as its window sends them; what the server
    // said of the first that failed, or "saved".
    QString there(const QList<QStringList> &saves)
    {
        logIn(other, QStringLiteral("2002"));
        QString outcome = QStringLiteral("saved");
        try {
            for (const QStringList &save : saves) {
                platform::Transaction transaction(*other);
                for (const QString &sql : save)
                    other->Execute(sql);
                transaction.Commit();
            }
        } catch (const platform::DbError &e) {
            outcome = e.Description();
        }
        logIn(db);
        return outcome;
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> db, other;
    ScriptedDialogs dialogs;
};

// What the other workstation's Borrowed Films sends to take 9000005's films
// back (its re-reading of the loan first) and to lend them to D003.
QStringList returnThere()
{
    return {masters::sql::LoadBorrowedFilm("XR", "9000005"),
            masters::sql::SaveReturnedFilm("XR", "9000005", "DR. REYES, ANTONIO", "2002", "D002"),
            masters::sql::LogUserUpdate("2002", "XRAY", "SAVE RETURNED FILM; IDNUM:")};
}
QStringList lendThere(const QString &request)
{
    return {
        masters::sql::SaveBorrowedFilm("XR", request, "DR. O`NEIL, PATRICK", "2W", "2002", "D003", "0", ""),
        masters::sql::LogUserUpdate("2002", "XRAY", "SAVE BORROWED FILM; IDNUM:")};
}

} // namespace

// 9000005's films are out to Dr. Maria Santos (D001, 3E). The film room
// takes them back; at the moment it saves, another workstation takes them
// back too and lends them to D003. The other waits (and gives up here): the
// return closes D001's loan, once, and no loan to D003 is made over it.
TEST_F(FilmRoomWorkstations, AReturnAndAReturnAndNewLoanAtOnceCloseTheLoanShownOnce)
{
    const QString loans =
        "SELECT BorrowerCode, CASE WHEN ReturnedDate IS NULL THEN 'OUT' ELSE 'BACK' END, "
        "ISNULL(ReturnerCode, ''), ISNULL(ReturnEncoder, '') FROM RADIOLOGY..tbRadioFilmLoans "
        "WHERE RequestNum = '9000005' ORDER BY LoanID";
    ASSERT_EQ(rows(loans), "D001|OUT||");
    frmBorrow::Default().SetRequestNum("9000005");
    frmBorrow &w = ui::Open<frmBorrow>();
    ASSERT_TRUE(w.ReturnMode());
    ui::Type(w.txtReturnedByCode, "D004");
    ui::Press(w.txtReturnedByCode, platform::vbKeyReturn);
    QString second;
    dialogs.Answer("SAVING RETURNED FILM COMPLETED.");
    ASSERT_TRUE(justBefore(
        "spRadio_SaveBorrowedFilm1",
        [&] {
            second = there({returnThere(), lendThere("9000005")});
        },
        [&] { ui::Click(w.cmdSave); }));
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(rows(loans), "D001|BACK|D004|2001");

    // Its Borrowed Films, saved again now, finds the films back: its window
    // re-reads no loan and says so; a loan to D003 is then made as usual.
    other->CommandTimeout = 30;
    {
        platform::Recordset open = other->Execute(masters::sql::LoadBorrowedFilm("XR", "9000005"));
        EXPECT_TRUE(open.Eof());
    }
    EXPECT_EQ(there({lendThere("9000005")}), "saved");
    EXPECT_EQ(rows(loans), "D001|BACK|D004|2001;D003|OUT||");
}

// The other workstation took the films back and lent them to D003 while the
// film room's window stood open on D001's loan: its Save takes nothing back,
// says so and closes.
TEST_F(FilmRoomWorkstations, AReturnAfterTheFilmsWereTakenBackAndLentAgainTakesNothingBack)
{
    const QString loans = "SELECT BorrowerCode, CASE WHEN ReturnedDate IS NULL THEN 'OUT' ELSE 'BACK' END, "
                          "ISNULL(ReturnerCode, '') FROM RADIOLOGY..tbRadioFilmLoans WHERE RequestNum = "
                          "'9000005' ORDER BY LoanID";
    frmBorrow::Default().SetRequestNum("9000005");
    frmBorrow &w = ui::Open<frmBorrow>();
    ASSERT_TRUE(w.ReturnMode());
    ui::Type(w.txtReturnedByCode, "D004");
    ui::Press(w.txtReturnedByCode, platform::vbKeyReturn);
    other->CommandTimeout = 30;
    ASSERT_EQ(there({returnThere(), lendThere("9000005")}), "saved");
    const QString said =
        "The films of request 9000005 were taken back and lent again (to DR. O`NEIL, PATRICK, "
        "2W) at another workstation after this window opened them. Nothing was saved.";
    dialogs.Answer(said);
    ui::Click(w.cmdSave);
    EXPECT_EQ(dialogs.Messages().back().text, said);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(rows(loans), "D001|BACK|D002;D003|OUT|");
}

// Two workstations lend the films of one request at the same moment: the
// second waits for the first's loan and does not lend them again.
TEST_F(FilmRoomWorkstations, TwoLoansOfOneRequestAtOnceLendItsFilmsOnce)
{
    const QString request =
        rows("SELECT TOP 1 r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = 'XR' AND "
             "ISNULL(r.swfin, '') <> 'C' AND NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioFilmLoans l WHERE "
             "l.RequestNum = r.RequestNum) ORDER BY r.RequestNum");
    ASSERT_FALSE(request.isEmpty());
    const QString loans =
        "SELECT BorrowerCode, BorrowedBy, Location, CASE WHEN ReturnedDate IS NULL THEN 'OUT' "
        "ELSE 'BACK' END FROM RADIOLOGY..tbRadioFilmLoans WHERE RequestNum = '" +
        request + "' ORDER BY LoanID";
    frmBorrow::Default().SetRequestNum(request);
    frmBorrow &w = ui::Open<frmBorrow>();
    ASSERT_FALSE(w.ReturnMode());
    ui::Type(w.txtBorrowerCode, "D001");
    ui::Click(w.cmdSearchA);
    const QString borrower = w.txtBorrowedBy->Text();
    ASSERT_TRUE(borrower.startsWith("DR. "));
    ui::Type(w.txtLocation, "3E");
    QString second;
    dialogs.Answer("SAVING BORROWED FILM COMPLETED.");
    // The other lends them while this loan is written and not yet committed.
    ASSERT_TRUE(justBefore(
        "SAVE BORROWED FILM", [&] { second = there({lendThere(request)}); }, [&] { ui::Click(w.cmdSave); }));
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(rows(loans), "D001|" + borrower + "|3E|OUT");

    // Saved again, it is told the films are out.
    other->CommandTimeout = 30;
    EXPECT_EQ(there({lendThere(request)}), "The films of request " + request + " are already out on loan.");
    EXPECT_EQ(rows(loans), "D001|" + borrower + "|3E|OUT");
}

// At KEL, RD980001 (Pedro Daylo, slip C980001X) used 1 film of code 1 and 2
// of code 2, none on the card yet. Two technologists save its films used at
// the same moment: the films leave the stock once, 1 + 2.
TEST_F(FilmRoomWorkstations, FilmsUsedSavedAtOnceLeaveTheStockOnce)
{
    Prog.ClientCode = "KEL";
    const QString card = "SELECT ItemID, SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE Reference = "
                         "'C980001X' AND TransType = 'CS' GROUP BY ItemID HAVING SUM(Quantity) <> 0 ORDER BY "
                         "ItemID";
    ASSERT_EQ(rows(card), "");
    // The other's films used window, as it sends its save: the slip's
    // requests held, the card and the slip's other requests read, each code
    // posted with what the card lacks, the counts, the audit row.
    const auto usedThere = [&] {
        QList<QString> save{masters::sql::HoldSlipRequests("tbXRRequest", "C980001X", "H980002")};
        logIn(other, "2002");
        double onCard[8] = {};
        try {
            platform::Transaction transaction(*other);
            for (const QString &sql : save)
                other->Execute(sql);
            for (platform::Recordset rs =
                     other->Execute(masters::sql::FilmsIssuedOnSlip("C980001X", "H980002"));
                 !rs.Eof(); rs.MoveNext())
                onCard[rs.Text(0).toInt() - 1] += rs.Text(1).toDouble();
            other->Execute(masters::sql::FilmsOfSlipsOtherRequests("C980001X", "H980002", "RD980001"));
            const int counts[8] = {1, 2, 0, 0, 0, 0, 0, 0};
            QStringList texts;
            for (int code = 1; code <= 8; ++code) {
                other->Execute(masters::sql::PostFilmStock(
                    "CS", "H980002", "198002", QString::number(code), "12/14/2026 9:00:00 AM", "C980001X",
                    QString::number(counts[code - 1] - onCard[code - 1]), "2002"));
                texts << QString::number(counts[code - 1]);
            }
            other->Execute(masters::sql::UpdateFilmsUsed("2", "RD980001", texts));
            other->Execute(masters::sql::LogUserUpdate("2002", "XRAY", "FILMS USED EDITED: RD980001"));
            transaction.Commit();
        } catch (const platform::DbError &e) {
            logIn(db);
            return e.Description();
        }
        logIn(db);
        return QStringLiteral("saved");
    };
    QString second;
    dialogs.OnShow<frmFilmsUsedEntry>([&](frmFilmsUsedEntry &w) {
        EXPECT_EQ(w.grdTable->TextMatrix(1, 2), "1");
        EXPECT_EQ(w.grdTable->TextMatrix(2, 2), "2");
        // The other saves once this one has read the card and before it
        // posts.
        EXPECT_TRUE(justBefore(
            "sp_Inv_XRFilmStocks", [&] { second = usedThere(); }, [&] { ui::Click(w.cmdSave.get()); }));
    });
    frmFilmsUsedEntry::Default().RequestNum = "RD980001";
    frmFilmsUsedEntry::Default().Show(platform::vbModal);
    EXPECT_TRUE(frmFilmsUsedEntry::Default().Valid);
    EXPECT_EQ(second, "Query timeout expired");
    EXPECT_EQ(rows(card), "1|1;2|2");

    // Saved again by the other now, it moves nothing.
    other->CommandTimeout = 30;
    EXPECT_EQ(usedThere(), "saved");
    EXPECT_EQ(rows(card), "1|1;2|2");
    EXPECT_EQ(rows("SELECT Film1, Film2 FROM RADIOLOGY..tbRadioRequestDetails WHERE RequestNum = 'RD980001'"),
              "1|2");
}

namespace {

// Two open loans of 9000007 and two of 9000008 (one of them the same films
// in another case of letters), a returned one, and a loan of each in
// another section: the loans as the upgrade leaves them.
const char *const twiceLent[] = {
    "INSERT INTO tbRadioFilmLoans (LoanID, RevenueID, RequestNum, BorrowedBy) VALUES (1, 'XR', '9000007', "
    "'FIRST')",
    "INSERT INTO tbRadioFilmLoans (LoanID, RevenueID, RequestNum, BorrowedBy) VALUES (2, 'XR', '9000007', "
    "'SECOND')",
    "INSERT INTO tbRadioFilmLoans (LoanID, RevenueID, RequestNum, BorrowedBy, ReturnedDate) VALUES (3, 'XR', "
    "'9000008', 'BACK', '2026-12-01 10:00:00')",
    "INSERT INTO tbRadioFilmLoans (LoanID, RevenueID, RequestNum, BorrowedBy) VALUES (4, 'XR', '9000008', "
    "'THIRD')",
    "INSERT INTO tbRadioFilmLoans (LoanID, RevenueID, RequestNum, BorrowedBy) VALUES (5, 'xr', '9000008', "
    "'FOURTH')",
    "INSERT INTO tbRadioFilmLoans (LoanID, RevenueID, RequestNum, BorrowedBy) VALUES (6, 'XR', '9000007', "
    "'FIFTH')",
    "INSERT INTO tbRadioFilmLoans (LoanID, RevenueID, RequestNum, BorrowedBy) VALUES (7, 'CT', '9000007', "
    "'OTHER SECTION')",
};
const char *const markedLoans =
    "1|XR|9000007|FIRST|;2|XR|9000007|SECOND|1;3|XR|9000008|BACK|;4|XR|9000008|THIRD|;"
    "5|xr|9000008|FOURTH|4;6|XR|9000007|FIFTH|1;7|CT|9000007|OTHER SECTION|";

} // namespace

TEST(OpenFilmLoansUpgrade, LoansLentTwiceAreMarkedAndTheStartGoesOnOnBothServers)
{
    QTemporaryDir files;
    servertest::copySchemaFilesUpTo(files.path(), 591);
    const QString loans = "SELECT LoanID, RevenueID, RequestNum, BorrowedBy, "
                          "CAST(DuplicateOf AS VARCHAR(10)) FROM RADIOLOGY..tbRadioFilmLoans ORDER BY LoanID";
    {
        SCOPED_TRACE("department server");
        pgtest::Database department;
        server::pg::Link link(department.settings());
        server::pg::applySchema(link, files.path());
        link.exec(QStringLiteral("SET search_path TO \"RADIOLOGY\""));
        for (const char *sql : twiceLent)
            link.exec(QString::fromLatin1(sql));
        server::pg::applySchema(link);
        server::PgConnection c(department.settings());
        c.Open();
        platform::Recordset rs = c.Execute(loans);
        QStringList got;
        for (; !rs.Eof(); rs.MoveNext())
            got << rs.Text(0) + "|" + rs.Text(1) + "|" + rs.Text(2) + "|" + rs.Text(3) + "|" + rs.Text(4);
        EXPECT_EQ(got.join(';'), markedLoans);
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/data");
        QStringList rowsBefore;
        for (const char *sql : twiceLent)
            rowsBefore << QString::fromLatin1(sql);
        const servertest::UpgradedServer upgraded =
            servertest::upgradedEmbeddedServer(folder, files.path(), rowsBefore);
        server::Session *session = upgraded.session.get();
        QStringList got;
        const std::vector<server::ResultSet> read = session->execute(loans);
        for (const auto &row : read.front().rows) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << platform::valueText(v);
            got << fields.join('|');
        }
        EXPECT_EQ(got.join(';'), markedLoans);
    }
}
