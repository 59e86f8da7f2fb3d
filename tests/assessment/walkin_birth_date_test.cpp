// A walk-in's birth date typed in the forms a clerk types, on either server:
// what the window takes for a date (and works out the age from) is what the
// save stores, and what it does not take it refuses itself, in words, before
// a number is drawn.
#include "assessment/frmwalkin.h"

#include "platform/forms/keys.h"
#include "platform/vb/vb.h"

#include "support/demo_on_server.h"
#include "support/request_window_suite.h"
#include "support/ui.h"
#include "support/workstation_zone.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class WalkInBirthDate : public RequestWindowSuite, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override
    {
        department = place_.open(GetParam());
        RequestWindowSuite::SetUp();
    }
    void TearDown() override
    {
        RequestWindowSuite::TearDown();
        department.reset();
    }
    // The registration as the cash-patient list opens it: the patient typed,
    // the birth date typed and Enter (the age), then Save.
    void registerWalkIn(const QString &birth, const std::function<void(frmWalkIn &)> &afterSave = {})
    {
        dialogs.OnShow<frmWalkIn>([&](frmWalkIn &w) {
            ui::Type(w.txtSname, "dela paz");
            ui::Type(w.txtFname, "rosa");
            ui::Type(w.txtBirth, birth);
            ui::Press(w.txtBirth, platform::vbKeyReturn);
            ui::Click(w.cmdSave);
            if (afterSave) afterSave(w);
        });
        frmWalkIn::Default().Show(platform::vbModal);
    }
    static QString stored(const QString &lastName)
    {
        const QString where =
            QStringLiteral(" FROM PATIENT_DATA..tbCashPatient WHERE LastName = '%1'").arg(lastName);
        return scalar(QStringLiteral("SELECT CONVERT(varchar(10), BirthDate, 120)") + where) +
               QLatin1Char('|') + scalar(QStringLiteral("SELECT Age") + where);
    }

    // The walk-in registered anew with `typed` for a birth date: the window
    // closes without a word, the day and the age (this year less the year
    // born, as the window works it out) stored.
    void expectRegistered(const QString &typed, const QString &day)
    {
        common::Run(
            QStringLiteral("DELETE FROM PATIENT_DATA..tbCashPatient WHERE LastName = '%1'").arg(Last));
        registerWalkIn(typed);
        EXPECT_FALSE(frmWalkIn::Default().IsLoaded());
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().back().text.toStdString();
        EXPECT_EQ(stored(Last), day + QLatin1Char('|') +
                                    QString::number(QDate::currentDate().year() - day.left(4).toInt()));
    }
    static inline const QString Last = QStringLiteral("DELA PAZ");

    DemoOnServer place_;
};

TEST_P(WalkInBirthDate, EveryFormTheWindowTakesIsTheDayStored)
{
    struct Case {
        const char *typed;
        const char *day;
    };
    // Month first as the workstation reads dates; a first number above 12
    // can only be the day; a two-digit year within the window's century.
    const Case cases[] = {
        {"05/12/80", "1980-05-12"},   {"May 12, 1980", "1980-05-12"}, {"12 May 1980", "1980-05-12"},
        {"13/05/1980", "1980-05-13"}, {"05.12.1980", "1980-05-12"},   {"1980-05-12", "1980-05-12"},
        {"5-12-1980", "1980-05-12"},  {"12/31/1979", "1979-12-31"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        expectRegistered(QString::fromLatin1(c.typed), QString::fromLatin1(c.day));
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A birth date on a day whose midnight the workstation's zone skipped (its
// clocks put forward at 00:00) is that day too: typed, stored, and read back
// by the program, on either server. The day was no date to the window
// before, and one read back from the server was lost.
TEST_P(WalkInBirthDate, ADayWhoseMidnightTheZoneSkippedIsTheDayStoredAndReadBack)
{
    const struct {
        const char *zone;
        const char *typed;
        const char *day;
    } cases[] = {
        {"Asia/Manila", "03/28/1977", "1977-03-28"},
        {"America/Santiago", "10/15/1972", "1972-10-15"},
        {"America/Havana", "04/30/1972", "1972-04-30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.typed);
        const WorkstationZone zone(c.zone);
        const QString day = QString::fromLatin1(c.day);
        expectRegistered(QString::fromLatin1(c.typed), day);
        // Read back as a value, written again as it was read, and found by
        // a search of that day from its first moment to its last.
        const QString where =
            QStringLiteral(" FROM PATIENT_DATA..tbCashPatient WHERE LastName = '%1'").arg(Last);
        const QVariant read = common::Open(QStringLiteral("SELECT BirthDate") + where).Value(0);
        EXPECT_EQ(platform::vb::Format(read, QStringLiteral("mm/dd/yyyy")), QString::fromLatin1(c.typed));
        common::Run(
            QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET BirthDate = %1 WHERE LastName = '%2'")
                .arg(platform::SqlDate(read.toDateTime()), Last));
        const QDate date = QDate::fromString(day, Qt::ISODate);
        EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar(10), BirthDate, 120)") + where +
                         QStringLiteral(" AND BirthDate BETWEEN %1 AND %2")
                             .arg(platform::SqlDate(
                                      platform::vb::DateSerial(date.year(), date.month(), date.day())),
                                  platform::SqlDate(platform::vb::CDate(QString::fromLatin1(c.typed) +
                                                                        QStringLiteral(" 11:59:59 PM"))))),
                  day);
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_P(WalkInBirthDate, WhatIsNoBirthDateIsRefusedInTheWindowAndDrawsNoNumber)
{
    const QString counter = scalar(QStringLiteral("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum"));
    for (const char *typed : {"13/45/1980", "14:30", "2 PM", "may the fourth", ""}) {
        SCOPED_TRACE(typed);
        dialogs.Answer("Pls enter a valid date to proceed..");
        registerWalkIn(QString::fromLatin1(typed), [](frmWalkIn &w) {
            EXPECT_TRUE(w.IsLoaded());
            ui::Click(w.cmdClose);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum")), counter);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE LastName = "
                                    "'DELA PAZ'")),
              "0");
}

INSTANTIATE_TEST_SUITE_P(Servers, WalkInBirthDate, EitherServer(), ServerName);

} // namespace
