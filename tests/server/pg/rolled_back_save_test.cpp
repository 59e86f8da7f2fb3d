// A save the department server rolls back to break a deadlock runs again
// after a pause, as often as it is rolled back up to five runs, and is stored
// once; one rolled back at every run is told in words, not in the server's
// text. The other workstation holds the table the save writes next
// and waits for the save's mark, as two workstations taking the same tables
// in the opposite order would: the server ends this save's transaction (it
// began waiting first, and the other workstation looks for a deadlock only
// long after, so the save's own check finds it first).

#include "platform/database/database.h"
#include "platform/database/save_runs.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "support/at_once.h"
#include "support/eventually.h"
#include "support/pg_test.h"
#include "support/request_rows.h"
#include "worklist/appointment_rules.h"

#include <gtest/gtest.h>

#include <QDate>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

class RolledBackSave : public ::testing::Test {
protected:
    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        return c;
    }

    // The other workstation, on a thread and a connection of its own: holds
    // `table`, waits until this workstation waits for it, then takes the save
    // marks' table, which this workstation's save holds.
    void meetInOppositeOrder(const QString &table)
    {
        std::atomic<bool> holding{false};
        others.emplace_back([this, table, &holding] {
            server::pg::Link there(database.settings());
            server::pg::Link watcher(database.settings());
            // This workstation looks for a deadlock long after the save
            // does: the server ends the save, however busy the machine.
            there.exec(QStringLiteral("SET deadlock_timeout = '60s'"));
            there.exec(QStringLiteral("BEGIN"));
            there.exec(QStringLiteral("LOCK TABLE \"RADIOLOGY\".%1 IN EXCLUSIVE MODE").arg(table));
            holding = true;
            testwait::Eventually([&] { return pgtest::detail::someoneWaits(watcher); });
            try {
                there.exec(QStringLiteral("LOCK TABLE \"RADIOLOGY\".tbradsavetokens IN SHARE MODE"));
                there.exec(QStringLiteral("COMMIT"));
                ++othersDone;
            } catch (const platform::DbError &e) {
                othersFailed = e.Description();
                there.exec(QStringLiteral("ROLLBACK"));
            }
            ++othersEnded;
        });
        testwait::Eventually([&] { return holding.load(); });
    }

    // Runs `save` on `here`; the other workstation meets it after its mark
    // in the first `times` tries.
    QString saveMeetingDeadlocks(platform::Connection &here, int times, const QString &table,
                                 const std::function<void()> &save)
    {
        bool afterMark = false;
        int met = 0;
        here.SetStatementHook([&](const QString &sql) {
            if (sql.contains(QLatin1String("tbRadSaveTokens"), Qt::CaseInsensitive)) {
                afterMark = true;
            } else if (afterMark) {
                afterMark = false;
                if (met < times) {
                    ++met;
                    meetInOppositeOrder(table);
                }
            }
        });
        QString told = QStringLiteral("saved");
        try {
            save();
        } catch (const platform::DbError &e) {
            // What the window shows of it; the error keeps the server's text
            // for the log.
            told = platform::ErrorText(e);
        }
        here.SetStatementHook({});
        for (std::thread &t : others)
            t.join();
        EXPECT_EQ(met, times);
        return told;
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::vector<std::thread> others;
    std::atomic<int> othersDone{0};
    QString othersFailed;            // read once the other ended
    std::atomic<int> othersEnded{0}; // stored or refused
};

const QString Appointments =
    QStringLiteral("SELECT PatientName, Recordedby FROM RADIOLOGY..tbUltraAppointment "
                   "WHERE PatientName = 'Rosa Mendoza'");

worklist::Appointment appointment()
{
    return {QStringLiteral("Rosa Mendoza"), QStringLiteral("Pelvic ultrasound"),
            QStringLiteral("D001"),         QDate::currentDate().addDays(3),
            QStringLiteral("09:00"),        QStringLiteral("0917 555 0101")};
}

} // namespace

TEST_F(RolledBackSave, ADeadlockOnceIsTriedAgainAndStoredOnce)
{
    auto here = connect();
    const QString told = saveMeetingDeadlocks(*here, 1, QStringLiteral("tbultraappointment"), [&] {
        worklist::SaveAppointment(*here, appointment(), QStringLiteral("2001"), QStringLiteral("US"));
    });
    EXPECT_EQ(told, "saved");
    EXPECT_EQ(othersDone, 1) << othersFailed.toStdString();
    EXPECT_EQ(::rows::allRows(*here, Appointments), "Rosa Mendoza|2001");
    EXPECT_EQ(::rows::allRows(*here, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadSaveTokens WHERE "
                                                    "RefNum = 'Rosa Mendoza'")),
              "1");
}

// Met again at its second run, the save runs a third time, after a longer
// pause, and is stored once: one run again is not all a save gets.
TEST_F(RolledBackSave, ADeadlockTwiceIsRunAgainAndStoredOnce)
{
    auto here = connect();
    const QString told = saveMeetingDeadlocks(*here, 2, QStringLiteral("tbultraappointment"), [&] {
        worklist::SaveAppointment(*here, appointment(), QStringLiteral("2001"), QStringLiteral("US"));
    });
    EXPECT_EQ(told, "saved");
    EXPECT_EQ(othersDone, 2) << othersFailed.toStdString();
    EXPECT_EQ(::rows::allRows(*here, Appointments), "Rosa Mendoza|2001");
    EXPECT_EQ(::rows::allRows(*here, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadSaveTokens WHERE "
                                                    "RefNum = 'Rosa Mendoza'")),
              "1");
}

TEST_F(RolledBackSave, ADeadlockAtEveryRunIsToldInWordsAndNothingIsStored)
{
    auto here = connect();
    const QString told =
        saveMeetingDeadlocks(*here, platform::RunsOfASave, QStringLiteral("tbultraappointment"), [&] {
            worklist::SaveAppointment(*here, appointment(), QStringLiteral("2001"), QStringLiteral("US"));
        });
    EXPECT_FALSE(told.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("Another workstation was saving at the same moment")) &&
                told.contains(QLatin1String("nothing of this save was kept")))
        << told.toStdString();
    EXPECT_EQ(othersDone, platform::RunsOfASave) << othersFailed.toStdString();
    EXPECT_EQ(::rows::allRows(*here, Appointments), "");
}

// The server ends this workstation's transaction to let the other's
// through: what this one held (its mark's table) goes with it at once, so
// the other's save is stored while this one has not yet heard of its own
// end, and this one's statements after it are refused in the same words
// until its caller rolls it back. (Held until this workstation's rollback,
// the other would wait for it, and a run again begun at once would take the
// same first hold again before the other woke.)
TEST_F(RolledBackSave, WhatTheEndedSaveHeldGoesAtOnce)
{
    auto here = connect();
    here->BeginTrans();
    here->Execute(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadSaveTokens (Token, RefNum) VALUES ('t-1', 'x')"));
    meetInOppositeOrder(QStringLiteral("tbultraappointment"));
    long number = 0;
    try {
        here->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbUltraAppointment (PatientName) VALUES ('x')"));
    } catch (const platform::DbError &e) {
        number = e.Number();
    }
    EXPECT_EQ(number, 1205);
    // Not rolled back by its caller yet: the other workstation is stored.
    testwait::Eventually([&] { return othersEnded > 0; });
    EXPECT_EQ(othersDone, 1) << othersFailed.toStdString();
    long refused = 0;
    try {
        here->Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadSaveTokens (Token, RefNum) VALUES ('t-2', 'y')"));
    } catch (const platform::DbError &e) {
        refused = e.Number();
    }
    EXPECT_EQ(refused, 1205);
    EXPECT_TRUE(here->InTransaction());
    here->RollbackTrans();
    EXPECT_FALSE(here->InTransaction());
    for (std::thread &t : others)
        t.join();
    others.clear();
    EXPECT_EQ(
        ::rows::allRows(*here, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadSaveTokens WHERE Token "
                                              "IN ('t-1', 't-2')")),
        "0");
}
