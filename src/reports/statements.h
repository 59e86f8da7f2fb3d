#pragma once
// Every statement of the report windows. Every value goes in through
// platform::SqlLiteral.

#include "common/statements.h"

#include <QString>

namespace reports::sql {

using common::statements::LogUserUpdate;

// The ward's request whose form the viewer printed, to be marked printed:
// its rows still to be charged only (a cancelled or charged row stays so).
QString WardRequestForUpdate(const QString &requestNum);

// --- The census report (statements_viewer.cpp) -------------------------------
// The census of the day `day` ("yyyy/mm/dd") prepared for its report:
// "Patient_Data..sp_adm_censusallpatient '<day>',''" and the same by station.
QString CensusAllPatients(const QString &day);
QString CensusByStation(const QString &day);

} // namespace reports::sql

// --- The daily and period reports: each procedure fills its report's work table.
namespace reports::sql {

QString FilmsUsedOfDay(const QString &date, const QString &employeeCode);
// The films wasted on a day (`to` empty: the daily window) or from..to (the
// launchers), filled into the daily waste work table for the user who asks.
QString FilmsWasted(const QString &from, const QString &employeeCode, const QString &to = QString());
// The census of in-patients ("I") or out-patients of a section group on a day.
QString DailyCensus(const QString &patientType, const QString &gtype, const QString &date,
                    const QString &employeeCode);
QString PeriodCensus(const QString &patientType, const QString &gtype, const QString &from, const QString &to,
                     const QString &employeeCode);
QString DailyDischarges(const QString &date);

} // namespace reports::sql
