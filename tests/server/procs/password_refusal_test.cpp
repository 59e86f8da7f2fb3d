// A log-in, a verification or a password change refused takes the time of
// one password check whatever the code: an unknown code, an inactive
// employee and a wrong password each check the password against one hash of
// the cost the stored passwords have. Counted, never timed (the times are
// bench/password_refusals' figures).
#include "procs_fixture.h"

#include "platform/cipher/password_cipher.h"
#include "server/procs/password_hash.h"

#include <QStringList>

using procstest::ProcsFixture;

namespace {

// The cost of a password stored at the interactive cost, as libsodium's
// Argon2id hash states it: 64 MiB, two passes, one lane.
const QString StoredCost = QStringLiteral("m=65536,t=2,p=1");

class PasswordRefusals : public ProcsFixture {
protected:
    static void SetUpTestSuite() { storedHash = server::password::hash(QStringLiteral("s3cret")); }
    void SetUp() override
    {
        ProcsFixture::SetUp();
        exec(QStringLiteral(
                 "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, OriginalDepartment, "
                 "Password, Status) VALUES ('3001', 'O''Neil', 'Maria', 'IMG', %1, 'A'), "
                 "('3003', 'Gone', 'Ann', 'IMG', %1, 'I'), ('3004', 'Blank', 'Ben', 'IMG', '', 'A')")
                 .arg(platform::SqlLiteral(storedHash)));
        server::password::watchVerifications([this](const QString &cost) { checked << cost; });
    }
    void TearDown() override
    {
        server::password::watchVerifications({});
        ProcsFixture::TearDown();
    }
    // The rows a statement answers, the hashes it checked against noted.
    QString answer(const QString &statement)
    {
        checked.clear();
        return rows(statement);
    }
    static QString enciphered(const char *password)
    {
        return platform::SqlLiteral(platform::cipher::encipher(QString::fromLatin1(password)));
    }

    static inline QString storedHash;
    QStringList checked;
};

TEST_F(PasswordRefusals, EveryRefusalChecksOneHashOfTheStoredCost)
{
    // The stored password's own cost, read back from the row.
    EXPECT_EQ(server::password::costOf(rows(
                  QStringLiteral("SELECT Password FROM PASSWORD..tbPasswordMain WHERE EmployeeID = '3001'"))),
              StoredCost);
    const struct {
        const char *what;
        QString statement;
        QString answered; // what the refusal answers, as before
    } cases[] = {
        {"log-in, a known code, a wrong password",
         QStringLiteral("PASSWORD..spPass_CheckLogin '3001', %1, 'IMG'").arg(enciphered("wrong")), QString()},
        {"log-in, an unknown code",
         QStringLiteral("PASSWORD..spPass_CheckLogin '9999', %1, 'IMG'").arg(enciphered("s3cret")),
         QString()},
        {"log-in, an inactive employee",
         QStringLiteral("PASSWORD..spPass_CheckLogin '3003', %1, 'IMG'").arg(enciphered("s3cret")),
         QString()},
        {"log-in, another department's",
         QStringLiteral("PASSWORD..spPass_CheckLogin '3001', %1, 'LAB'").arg(enciphered("s3cret")),
         QString()},
        {"log-in, an employee without a password",
         QStringLiteral("PASSWORD..spPass_CheckLogin '3004', %1, 'IMG'").arg(enciphered("")), QString()},
        {"verification, a known code, a wrong password",
         QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify 'XR', '3001', %1").arg(enciphered("wrong")),
         QString()},
        {"verification, an unknown code",
         QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify 'XR', '9999', %1").arg(enciphered("s3cret")),
         QString()},
        {"verification, an inactive employee",
         QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify 'XR', '3003', %1").arg(enciphered("s3cret")),
         QString()},
        {"password change, an unknown code",
         QStringLiteral("PASSWORD..spPass_ChangePassword '9999', %1, %2")
             .arg(enciphered("s3cret"), enciphered("n3w")),
         QStringLiteral("0")},
        {"password change, a wrong old password",
         QStringLiteral("PASSWORD..spPass_ChangePassword '3001', %1, %2")
             .arg(enciphered("wrong"), enciphered("n3w")),
         QStringLiteral("0")},
        // Accepted, for comparison: one check of the same cost.
        {"verification accepted",
         QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify 'XR', '3001', %1").arg(enciphered("s3cret")),
         QStringLiteral("3001|Maria O'Neil")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answer(c.statement), c.answered);
        EXPECT_EQ(checked, QStringList{StoredCost});
    }
    // Nothing a refusal touched changed what is stored.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT EmployeeID, Password FROM PASSWORD..tbPasswordMain WHERE EmployeeID IN "
                            "('3001', '3003') ORDER BY EmployeeID")),
        QStringLiteral("3001|%1;3003|%1").arg(storedHash));
}

} // namespace
