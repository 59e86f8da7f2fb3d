// The password hashes at rest.
#include "server/procs/password_hash.h"

#include <gtest/gtest.h>

using namespace server;

TEST(PasswordHash, SaltedAndVerified)
{
    const QString a = password::hash(QStringLiteral("O'Neil 1"), password::Cost::Minimal);
    const QString b = password::hash(QStringLiteral("O'Neil 1"), password::Cost::Minimal);
    EXPECT_NE(a, b); // salted: the same password never hashes alike
    EXPECT_FALSE(a.contains(QStringLiteral("O'Neil")));
    EXPECT_TRUE(password::verify(a, QStringLiteral("O'Neil 1")));
    EXPECT_TRUE(password::verify(b, QStringLiteral("O'Neil 1")));
    EXPECT_FALSE(password::verify(a, QStringLiteral("o'neil 1")));
    // A column holding a plain password or nothing never matches.
    EXPECT_FALSE(password::verify(QStringLiteral("secret"), QStringLiteral("secret")));
    EXPECT_FALSE(password::verify(QString(), QString()));
}
