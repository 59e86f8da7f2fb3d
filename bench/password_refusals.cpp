// The log-in and the verification refused, on the demo department: a known
// code with a wrong password, an unknown code, and an inactive employee.
// Goal: the three refusals of each take the same time (one password check
// at the stored passwords' cost), so that the time of a refusal does not
// tell which employee codes exist. On the department server with
// RADIOLOGY_PG_BENCH (support/backend.h).

#include "support/backend.h"
#include "support/bench_support.h"

#include "platform/cipher/password_cipher.h"

#include <cstdio>

namespace {

std::shared_ptr<platform::Connection> department()
{
    static std::shared_ptr<platform::Connection> db;
    if (!db) {
        auto embedded = benchsupport::DemoConnection();
        // An employee no longer active, with a password of the demo's cost.
        embedded->Execute(QStringLiteral(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment, "
            "Password, Status) SELECT '4999', 'Gone', 'Ann', 'IMG', Password, 'I' FROM "
            "PASSWORD..tbPasswordMain WHERE EmployeeID = '2001'"));
        db = benchsupport::OnChosenBackend(embedded, QStringLiteral("password_refusals"));
    }
    return db;
}

// The procedure's call for a code and a typed password.
using Call = QString (*)(const QString &code, const QString &password);

QString logIn(const QString &code, const QString &password)
{
    return QStringLiteral("PASSWORD..spPass_CheckLogin '%1', %2, 'IMG'")
        .arg(code, platform::SqlLiteral(platform::cipher::encipher(password)));
}

QString verification(const QString &code, const QString &password)
{
    return QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify 'XR', '%1', %2")
        .arg(code, platform::SqlLiteral(platform::cipher::encipher(password)));
}

void refused(benchmark::State &state, Call call, const char *code, const char *password)
{
    auto db = department();
    const QString statement = call(QString::fromLatin1(code), QString::fromLatin1(password));
    for (auto _ : state) {
        const platform::Recordset rs = db->Execute(statement);
        if (rs.RecordCount() != 0) state.SkipWithError("accepted");
    }
}

} // namespace

int main(int argc, char **argv)
{
    const struct {
        const char *name;
        Call call;
    } procedures[] = {{"LogIn", logIn}, {"Verification", verification}};
    const struct {
        const char *name, *code, *password;
    } cases[] = {
        {"KnownCodeWrongPassword", "2001", "wrong"},
        {"UnknownCode", "2999", "clerk"},
        {"InactiveEmployee", "4999", "clerk"},
    };
    for (const auto &p : procedures)
        for (const auto &c : cases)
            benchmark::RegisterBenchmark(
                QStringLiteral("Refused/%1/%2").arg(p.name, c.name).toStdString().c_str(),
                [call = p.call, c](benchmark::State &state) { refused(state, call, c.code, c.password); })
                ->Unit(benchmark::kMillisecond);
    return benchsupport::RunHeadless(argc, argv, [] {
        std::printf("\nGoal: the three refusals of each procedure take the same time.\n");
    });
}
