#pragma once
// The generated parts of the demo department, one function per concern.

#include <QDateTime>

namespace server {
class Session;
}

namespace server::demo {

// The sections' request and result tables, charge-slip suffix and three of
// their exams, as the demo requests use them.
struct Section {
    const char *revenue;
    const char *requestTable;
    const char *resultTable;
    const char *suffix;
    const char *exams[3];
    const char *descriptions[3];
    double prices[3];
};
extern const Section Sections[7];

// Employees with hashed passwords, their rights and the default radiologists.
void loadEmployees(Session &session);
// Patients with admissions, out-patient registrations and cash-basis flags.
void loadPatients(Session &session, int patientCount);
// Requests of every section in every status, ward requests, dated around
// `today`.
void loadRequests(Session &session, const QDateTime &today);
// The request windows' patients and their ward requests, schedules,
// histories, receipts and saved requests (demo_road.cpp).
void loadRoadDemo(Session &session, const QDateTime &now);
// The spell-check dictionary from the word list beside the program.
void loadDictionary(Session &session);
// The status board's statuses and exam times on those requests
// (demo_board.cpp); after the rest.
void loadBoardDemo(Session &session);

} // namespace server::demo
