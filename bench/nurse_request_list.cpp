// The ward-request list on a department whose wards sent 100,000 requests
// (about 99 in 100 of them long charged or revoked, the others pending in
// every section): the X-ray clerk loads the section's pending requests,
// listed and coloured. Goal: under 100 ms.

#include "support/bench_support.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "unitrequests/frmnursingrequest.h"

#include <QDateTime>

#include <cstdio>
#include <random>

namespace {

using common::Prog;

// At one request a minute, this count also sets how far back the requests reach: 100,000 minutes,
// a little over 69 days.
constexpr int WardRequests = 100'000;

// The demo department with the wards' requests added, once per run.
void sendWardRequests()
{
    auto db = benchsupport::DemoConnection();
    auto session = db->session();
    const QStringList databases{QStringLiteral("STATION"), QStringLiteral("PATIENT_DATA")};
    std::vector<std::pair<QVariant, QVariant>> stays;
    // UNION ALL puts both patient tables into one list to draw from. It must yield at least one
    // row, because the modulo by stays.size() below is undefined for zero.
    auto read =
        session->prepareNative(QStringLiteral("SELECT IDNum, HospNum FROM PATIENT_DATA.tbPatient UNION ALL "
                                              "SELECT IDNum, HospNum FROM PATIENT_DATA.tbOutPatient"),
                               databases);
    while (read->step())
        stays.emplace_back(read->value(0), read->value(1));
    // The nine placeholders are filled by position, so the values given to run() must keep this
    // order. The request number goes in twice, as ReferenceNum and as RequestNum.
    auto insert = session->prepareNative(
        QStringLiteral(
            "INSERT INTO STATION.tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, ItemID, "
            "Revenueid, RequestType, RecordStatus, Quantity, RequestDate, Reason, StationID, UserID, "
            "RequestNum, Remarks, Stat, isportable, DoctorID, ItemDescription) "
            "VALUES (?,?,?,?,?,'RX',?,1,?,'Rule out fracture','2W','NURSE1',?,'',?,0,'D004','Exam')"),
        databases);
    const char *const sections[] = {"XR", "CT", "US", "MR", "MM", "OB", "NU"};
    // The fixed seed gives the same sequence in every run. Each request takes three draws (stay,
    // section, roll), so adding or removing one changes the requests that follow.
    std::mt19937 random(11);
    const QDateTime now = QDateTime::currentDateTime();
    session->beginTransaction();
    for (int i = 0; i < WardRequests; ++i) {
        const auto &stay = stays[size_t(random() % stays.size())];
        const QString section = QLatin1String(sections[random() % 7]);
        const int roll = int(random() % 1000);
        // One roll from 0 to 999 decides the status: 0 to 7 leave it empty, 8 and 9 give P, 10 to
        // 949 give X and the rest R. The first ten values make about 1,000 pending requests, some
        // 140 for each of the seven sections. The same roll also sets Stat, so among the pending
        // ones 0 and 5 get Y.
        const QString status = roll < 8     ? QString()
                               : roll < 10  ? QStringLiteral("P")
                               : roll < 950 ? QStringLiteral("X")
                                            : QStringLiteral("R");
        const QString number = section + QString::number(500000 + i);
        insert->run({number, stay.first, stay.second, section + QStringLiteral("002"), section, status,
                     server::dialect::storageText(now.addSecs(-60 * (WardRequests - i))), number,
                     roll % 5 == 0 ? QStringLiteral("Y") : QStringLiteral("N")});
    }
    session->commit();
}

frmNursingRequest &xrayList()
{
    static bool ready = false;
    // The benchmark library can call pendingList several times while it settles the iteration
    // count. Without this flag each call would insert the requests again under the same numbers.
    if (!ready) {
        ready = true;
        sendWardRequests();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(),
                                                                          QStringLiteral("2001")));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        // The session and employee code are set before the sections are loaded, and the form is
        // shown last, once section, setup and flag are in place.
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        Prog.AutoLoadPendingRequest = true; // Find loads without asking
        frmNursingRequest::Default().Show();
    }
    return frmNursingRequest::Default();
}

void pendingList(benchmark::State &state)
{
    frmNursingRequest &w = xrayList();
    for (auto _ : state)
        w.cmdFind_Click();
    // One row is taken off for the grid's heading.
    state.counters["rows"] = double(w.grdRequest->Rows() - 1);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("NurseRequestList/SectionPending", pendingList)
        ->Unit(benchmark::kMillisecond);
    return benchsupport::RunHeadless(argc, argv, [] {
        frmNursingRequest::Default().Unload();
        common::SetUserSession({});
        std::printf("\nGoal: NurseRequestList/SectionPending < 100 ms.\n");
    });
}
