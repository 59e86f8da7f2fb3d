#pragma once
// A window test on a copy of the demo department of its own: the employee
// given logged in, with an open log-in row for the audit remarks, the
// section given current with its set-up, and every statement sent on the
// connection recorded. The program is put back as it starts before and
// after (ResetProgram).
//
//   class FilmTest : public DemoWindowTest {
//   protected:
//       FilmTest() : DemoWindowTest(QStringLiteral("4001")) {}
//   };
//   TEST_F(FilmTest, ...) { exec("UPDATE ..."); EXPECT_EQ(rowsOf("SELECT ..."), "1|2;3|4"); }

#include "support/dialog_script.h"

#include "server/connection/embedded_connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class DemoWindowTest : public ::testing::Test {
protected:
    explicit DemoWindowTest(QString employee, const QString &revenueId = QStringLiteral("XR"));
    ~DemoWindowTest() override;

    // Makes the section current with the user's sections and its set-up.
    void section(const QString &revenueId);
    // The code-search component, as the start-up makes it.
    static void useCodeSearch();

    void exec(const QString &sql);
    // The first column of the first row ("" when no row comes back).
    QString scalar(const QString &sql);
    // Every row as "a|b;c|d".
    QString rowsOf(const QString &sql);
    // The statements sent whose text holds `fragment`.
    QStringList sentWith(const QString &fragment) const;
    // The remarks of the employee's log-in row.
    QString remarks();

    const QString employee;
    QTemporaryDir dir;
    std::shared_ptr<server::EmbeddedConnection> db;
    ScriptedDialogs dialogs;
    QStringList sent;
};
