#pragma once
// Rows the request-window tests put on a fresh server (ProgramTest): an
// admission or a visit, ward requests, schedules, histories, an open log-in
// row for the audit remarks. Each builder takes the fixture's connection:
//
//   rows::addAdmission(*db, "100009", "H9", "201");
//   rows::addWardRequest(*db, {"100009", "XR", "XR001", "NR1"});

#include "platform/database/database.h"

#include <QString>

namespace rows {

// An admission in a room (the room given its class when it has one).
void addAdmission(platform::Connection &db, const QString &idNum, const QString &hospNum, const QString &room,
                  const QString &roomClass = QStringLiteral("A"), const QString &attendingDoctor = QString());
// An out-patient visit, registered four days before the server's day (the
// out-patient searches list the registrations of the last 30 days).
void addVisit(platform::Connection &db, const QString &idNum, const QString &hospNum,
              const QString &merovin = QStringLiteral("0"));

struct WardRequest {
    QString idNum, section, item, requestNum;
    QString quantity = QStringLiteral("1");
    QString amount;                         // the ward's own price, "" none
    QString stat = QStringLiteral("N");     // "Y" for STAT
    QString portable = QStringLiteral("0"); // "1" portable
    QString doctor = QStringLiteral("D001");
    QString reason;
    QString requestDate = QStringLiteral("2026-12-10 08:00:00");
    QString description;
};
void addWardRequest(platform::Connection &db, const WardRequest &request);

// A booked schedule.
void addSchedule(platform::Connection &db, const QString &idNum, const QString &section, const QString &item,
                 const QString &doctor = QStringLiteral("D001"),
                 const QString &portable = QStringLiteral("0"), const QString &status = QString());

// The history the stay was received with.
void addHistory(platform::Connection &db, const QString &idNum, const QString &chief,
                const QString &admDiagnosis, const QString &surgical = QString(),
                const QString &reason = QString());

// The employee's open log-in row, where the audit remarks go.
void openLogin(platform::Connection &db, const QString &employee);
QString loginRemarks(platform::Connection &db, const QString &employee);

// Every row a statement returns, as "a|b;c|d".
QString allRows(platform::Connection &db, const QString &sql);

// A doctor of the doctor master.
void addDoctor(platform::Connection &db, const QString &code, const QString &last, const QString &first,
               const QString &middle = QString());

// The section's set-up row (requests cannot be entered without one).
void addSectionSetup(platform::Connection &db, const QString &section);

} // namespace rows
