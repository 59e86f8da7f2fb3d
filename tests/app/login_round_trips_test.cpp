// The log-in on the department server as a ward's workstation sees it: each
// round trip to the server costs the network's delay, so the start's round
// trips are counted, statement by statement of the program. The user's
// rights are written to the work table by the server in a fixed number of
// round trips, whether the user holds two rights or every one of them, at
// both of the start's grants; the whole start stays within its count.
#include "startup_fixture.h"

#include "common/state.h"
#include "components/currentuser.h"
#include "server/connection/pg_connection.h"
#include "server/pg/session.h"
#include "support/pg_test.h"

#include <ostream>

namespace {

struct User {
    const char *code, *password;
    int rights; // in the demo's rights row
};

void PrintTo(const User &user, std::ostream *os)
{
    *os << user.code;
}

class LogInRoundTrips : public StartupTest, public ::testing::WithParamInterface<User> {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (HasFatalFailure()) return;
        department_ = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
        const server::pg::Settings settings = department_->settings();
        // Every connection the program makes, with the round trips counted
        // up to each statement it sends.
        KESTRA_User::clsCurrentUser::SetConnectionFactory([this, settings] {
            auto c = std::make_shared<server::PgConnection>(settings);
            c->Open();
            server::PgConnection *raw = c.get();
            c->SetStatementHook([this, raw](const QString &sql) {
                sent_.push_back({sql, raw, tripsOf(*raw)});
            });
            connections_.push_back(c);
            return std::shared_ptr<platform::Connection>(c);
        });
        auto own = std::make_shared<server::PgConnection>(settings);
        own->Open();
        db = own;
    }
    void TearDown() override
    {
        StartupTest::TearDown();
        connections_.clear();
        department_.reset();
    }
    static qint64 tripsOf(server::PgConnection &c) { return c.session()->link().traffic().roundTrips; }
    // The round trips each statement sent took, up to the next one.
    std::vector<std::pair<QString, qint64>> tripsOfEach()
    {
        std::vector<std::pair<QString, qint64>> out;
        for (size_t i = 0; i < sent_.size(); ++i) {
            qint64 next = tripsOf(*sent_[i].connection);
            for (size_t j = i + 1; j < sent_.size(); ++j)
                if (sent_[j].connection == sent_[i].connection) {
                    next = sent_[j].trips;
                    break;
                }
            out.emplace_back(sent_[i].sql, next - sent_[i].trips);
        }
        return out;
    }
    qint64 allTrips()
    {
        qint64 all = 0;
        for (const auto &c : connections_)
            all += tripsOf(*c);
        return all;
    }

    struct Sent {
        QString sql;
        server::PgConnection *connection;
        qint64 trips;
    };
    std::vector<Sent> sent_;
    std::vector<std::shared_ptr<server::PgConnection>> connections_;
    std::unique_ptr<pgtest::Database> department_;
};

TEST_P(LogInRoundTrips, TheRightsCostTheSameRoundTripsHoweverMany)
{
    const User user = GetParam();
    ASSERT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID = '%1' "
                             "AND LEN(EmployeeRights) - LEN(REPLACE(EmployeeRights, '|', '')) = %2")
                  .arg(QLatin1String(user.code))
                  .arg(user.rights)),
        1);
    // Another workstation renames the institution just before: the start's
    // reads, gone to the server together, read what it committed.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = 'St. Lorenz Hospital'"));
    logInAs(QLatin1String(user.code), QLatin1String(user.password));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(common::Prog.LoginEmployeeCode, QLatin1String(user.code));
    EXPECT_EQ(common::Prog.HospitalName, QStringLiteral("St. Lorenz Hospital"));
    // Both grants wrote the user's rights, one row each.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = '%1'")
                  .arg(QLatin1String(user.code))),
        user.rights);

    int grants = 0;
    for (const auto &[sql, trips] : tripsOfEach()) {
        if (!sql.contains(QLatin1String("spRadio_GetSavedUserRights"))) continue;
        ++grants;
        // The rights row read, split and written as work rows by one
        // statement, sent with the clearing of the old rows at the call's
        // end (a refusal of them is the call's): one round trip.
        EXPECT_EQ(trips, 1) << sql.toStdString();
    }
    EXPECT_EQ(grants, 2);
    // The start's own statements, the connection's set-up and the server's
    // catalogue read once (the command's time-out sent with it), and the
    // server's day the holiday was checked on (the next day's first tick
    // checks it again). Reads that follow one another go together: the
    // user's sections with the log-in row's sequence; the workstation's
    // access with the rights row; the default radiologist with the user's
    // doctor; the rights set aside with the
    // institution and the numbered settings; the section's set-up with its
    // options; the server's day with its holiday; the first poll with the
    // inventory switch; and the work rows of the rights are read back with
    // their commit. While a right was a statement, a user of every right
    // took 144; while each read went alone, 39.
    EXPECT_LE(allTrips(), 22);
}

INSTANTIATE_TEST_SUITE_P(DemoUsers, LogInRoundTrips,
                         ::testing::Values(User{"1001", "admin", 51}, User{"3001", "radio", 16},
                                           User{"4001", "tech", 8}),
                         [](const ::testing::TestParamInfo<User> &info) {
                             return std::string("Employee") + info.param.code;
                         });

} // namespace
