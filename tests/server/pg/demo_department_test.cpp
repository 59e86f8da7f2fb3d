// The demo department on the department server: the log-ins, the section
// set-up and the searches the program's start and first windows send,
// answered as the embedded server answers them.

#include "components/currentuser.h"
#include "platform/cipher/password_cipher.h"
#include "platform/database/database.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "support/pg_demo_suite.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

class DemoOnDepartment : public pgtest::DemoSuite {
protected: // Every row in text form: "a|b;c|d".
    QString rows(const QString &sql)
    {
        QStringList all;
        for (platform::Recordset rs = db->Execute(sql); rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << rs.Text(i);
            all << cells.join(QLatin1Char('|'));
        }
        return all.join(QLatin1Char(';'));
    }
};

TEST_F(DemoOnDepartment, DemoLogInsAndRightsDiffer)
{
    struct Login {
        const char *code;
        const char *password;
        bool hasRight35;
    };
    for (const Login &l : {Login{"1001", "admin", true}, Login{"2001", "clerk", false},
                           Login{"3001", "radio", true}, Login{"4001", "tech", false}}) {
        const QString code = QString::fromLatin1(l.code);
        const auto employee =
            KESTRA_User::CheckLogin(*db, code, QString::fromLatin1(l.password), QStringLiteral("IMG"));
        ASSERT_TRUE(employee) << l.code;
        EXPECT_EQ(employee->EmployeeID, code);
        EXPECT_FALSE(KESTRA_User::CheckLogin(*db, code, QStringLiteral("wrong"), QStringLiteral("IMG")));
        const QString rights = rows(
            QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioUserRights  WHERE EmployeeID = '%1'").arg(code));
        EXPECT_EQ(rights.split(QLatin1Char('|')).contains(QStringLiteral("35")), l.hasRight35) << l.code;
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT DoctorID FROM Build_File..tbcoDoctor D  WHERE userid = '3001'")),
              QStringLiteral("D001"));
}

TEST_F(DemoOnDepartment, EveryActiveSectionHasOneSetupRowAndOptions)
{
    platform::Recordset sections =
        db->Execute(QStringLiteral("Select DISTINCT a.* From Radiology..tbRadiologyRevenues a  left outer "
                                   "join Password..tbPasswordMain b  on a.DeptNum = b.OriginalDepartment  "
                                   "Where Active = '1' and b.EmployeeID = '2001'"));
    ASSERT_GE(sections.RecordCount(), 7);
    for (; !sections.Eof(); sections.MoveNext()) {
        // The columns of * under the names the program reads them by.
        const QString revenue = sections.Text(QStringLiteral("RevenueID"));
        ASSERT_FALSE(revenue.isEmpty());
        platform::Recordset setup =
            db->Execute(QStringLiteral("Radiology..Sp_RadioSetup '1', '%1'").arg(revenue));
        ASSERT_EQ(setup.RecordCount(), 1) << revenue.toStdString();
        for (const char *column : {"Bonzi", "Merlin", "UnifiedSections", "LoginID", "ZeroSupply"})
            EXPECT_FALSE(setup.Text(QString::fromLatin1(column)).isEmpty())
                << revenue.toStdString() << column;
    }
}

TEST_F(DemoOnDepartment, PatientsAndRequestsOfTheDemo)
{
    // The 10,000 generated patients; the windows' own families (hospital
    // numbers from H9) come beside them.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbMaster WHERE HospNum < 'H9'")),
              QStringLiteral("10000"));
    EXPECT_NE(rows(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbMaster WHERE LastName = 'o''neil'")),
              QStringLiteral("0"));
    EXPECT_NE(rows(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbMaster WHERE LastName LIKE 'SAN%'")),
              QStringLiteral("0"));
    EXPECT_EQ(db->Execute(QStringLiteral("radiology..spRadio_SearchRadiologists '0','SAN'")).RecordCount(),
              1);
}

// The fingerprint registration's save: a recordset of the stored prints,
// a row added with the finger typed as text and the template's bytes.
TEST_F(DemoOnDepartment, UpdatableRecordsetStoresTypedValuesInTheirColumns)
{
    const QByteArray print("\x00\x01template\xff", 12);
    db->BeginTrans();
    db->Execute(QStringLiteral("DELETE FROM RADIOLOGY..tbFingerPrint WHERE Empnum = '4001'"));
    platform::Recordset rs =
        db->OpenUpdatable(QStringLiteral("Select * from RADIOLOGY..tbFingerPrint where Empnum = '4001'"));
    rs.AddNew();
    rs.SetValue(QStringLiteral("empnum"), QStringLiteral("4001"));
    rs.SetValue(QStringLiteral("fingerprint"), print);
    rs.SetValue(QStringLiteral("finger"), QStringLiteral("3"));
    rs.Update();
    rs.Close();
    db->CommitTrans();
    platform::Recordset stored = db->Execute(
        QStringLiteral("SELECT Finger, FingerPrint FROM RADIOLOGY..tbFingerPrint WHERE Empnum = '4001'"));
    ASSERT_EQ(stored.RecordCount(), 1);
    EXPECT_EQ(stored.Text(QStringLiteral("Finger")), QStringLiteral("3"));
    EXPECT_EQ(stored.Value(QStringLiteral("FingerPrint")).toByteArray(), print);
}

// A workstation of an older release meets a database a newer one upgraded:
// its connection is refused saying so, and the database is left as it is.
TEST(DepartmentSchema, DatabaseANewerReleaseUpgradedIsRefusedAtOpen)
{
    pgtest::Database database;
    {
        server::PgConnection first(database.settings());
        first.Open(); // brings the new database up to the program's schema
    }
    server::pg::Link link(database.settings());
    link.exec(QStringLiteral("UPDATE rad.rad_schema SET version = 99999 WHERE name = 'RADIOLOGY'"));
    server::PgConnection older(database.settings());
    try {
        older.Open();
        FAIL() << "a database ahead of the program was opened";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.Description().contains(QLatin1String("newer release"))) << e.what();
    }
    EXPECT_EQ(older.State(), 0);
    EXPECT_EQ(link.exec(QStringLiteral("SELECT version FROM rad.rad_schema WHERE name = 'RADIOLOGY'"))
                  .rows.at(0)
                  .at(0)
                  .toLongLong(),
              99999);
}

// The charge-slip procedure reads the counter and writes it back only
// where it still holds what was read: two workstations drawing at once on
// PostgreSQL get every number once, none skipped.
TEST(DepartmentSchema, TwoWorkstationsDrawingChargeSlipsGetEveryNumberOnce)
{
    pgtest::Database database(pgtest::Template::Schema);
    {
        server::PgConnection setup(database.settings());
        setup.Open();
        setup.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbXROpd (CSlip) VALUES (7)"));
    }
    constexpr int DrawsEach = 100;
    std::vector<qlonglong> drawn[2];
    std::atomic<int> failures{0};
    auto draw = [&](int who) {
        try {
            server::PgConnection own(database.settings());
            own.Open();
            for (int i = 0; i < DrawsEach; ++i)
                drawn[who].push_back(
                    own.Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip 'XRAY', 'XR', '0'"))
                        .Text(0)
                        .toLongLong());
        } catch (...) {
            ++failures;
        }
    };
    std::thread a(draw, 0), b(draw, 1);
    a.join();
    b.join();
    ASSERT_EQ(failures.load(), 0);
    std::set<qlonglong> all(drawn[0].begin(), drawn[0].end());
    all.insert(drawn[1].begin(), drawn[1].end());
    EXPECT_EQ(all.size(), size_t(2 * DrawsEach));
    EXPECT_EQ(*all.begin(), 7);
    EXPECT_EQ(*all.rbegin(), 7 + 2 * DrawsEach - 1);
}

} // namespace
