// A save the department server rolls back to break a deadlock is tried once
// more and stored once; one rolled back twice is told in words, not in the
// server's text. The other workstation holds the table the save writes next
// and waits for the save's mark, as two workstations taking the same tables
// in the opposite order would: the server ends this save's transaction (it
// began waiting first, so its own check finds the deadlock first).

#include "platform/database/database.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "support/at_once.h"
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
            there.exec(QStringLiteral("BEGIN"));
            there.exec(QStringLiteral("LOCK TABLE \"RADIOLOGY\".%1 IN EXCLUSIVE MODE").arg(table));
            holding = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!pgtest::detail::someoneWaits(watcher) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            try {
                there.exec(QStringLiteral("LOCK TABLE \"RADIOLOGY\".tbradsavetokens IN SHARE MODE"));
                there.exec(QStringLiteral("COMMIT"));
                ++othersDone;
            } catch (const platform::DbError &e) {
                othersFailed = e.Description();
                there.exec(QStringLiteral("ROLLBACK"));
            }
        });
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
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
    QString othersFailed;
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

TEST_F(RolledBackSave, ADeadlockTwiceIsToldInWordsAndNothingIsStored)
{
    auto here = connect();
    const QString told = saveMeetingDeadlocks(*here, 2, QStringLiteral("tbultraappointment"), [&] {
        worklist::SaveAppointment(*here, appointment(), QStringLiteral("2001"), QStringLiteral("US"));
    });
    EXPECT_FALSE(told.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)) << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("Another workstation was saving at the same moment")) &&
                told.contains(QLatin1String("nothing of this save was kept")))
        << told.toStdString();
    EXPECT_EQ(othersDone, 2) << othersFailed.toStdString();
    EXPECT_EQ(::rows::allRows(*here, Appointments), "");
}
