// Saving a request of ten X-ray exams, each with a reader's fee, and a
// supply on the first, on an admitted patient of the demo department: the
// checks, the slip, every charge, fee, stock card and the audit row, commit
// included. Goal: under 50 ms.

#include "charges/request_saver.h"
#include "common/session.h"
#include "common/state.h"

#include "support/bench_support.h"
#include "support/ten_exams.h"
#include "support/xray_session.h"

#include <memory>

namespace {

charges::RequestSnapshot tenExams()
{
    auto &db = *benchsupport::DemoConnection();
    const platform::Recordset patient = db.Execute(
        QStringLiteral("SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, ISNULL(p.RoomID, '') FROM "
                       "PATIENT_DATA..tbPatient p "
                       "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.IDNum = '100001'"));
    return benchsupport::TenExams(patient);
}

void BM_SaveTenExams(benchmark::State &state)
{
    const charges::RequestSnapshot request = tenExams();
    charges::SavePorts ports;
    for (auto _ : state) {
        const charges::SaveOutcome outcome = charges::SaveRequest(request, ports);
        if (!outcome.saved) {
            state.SkipWithError((outcome.failedStep + QStringLiteral(": ") + outcome.error +
                                 (outcome.refusal ? outcome.refusal->message : QString()))
                                    .toStdString()
                                    .c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveTenExams)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchsupport::OpenXRaySession();
    common::Prog.SetupItemReader = true;
    return benchsupport::RunHeadless(argc, argv, benchsupport::CloseXRaySession);
}
