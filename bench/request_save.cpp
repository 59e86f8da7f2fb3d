// Saving a request of ten X-ray exams, each with a reader's fee, and a
// supply on the first, on an admitted patient of the demo department: the
// checks, the slip, every charge, fee, stock card and the audit row, commit
// included. Goal: under 50 ms.

#include "charges/request_saver.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"

#include "support/bench_support.h"

#include <memory>

namespace {

charges::RequestSnapshot tenExams()
{
    auto &db = *benchsupport::DemoConnection();
    const platform::Recordset patient = db.Execute(
        QStringLiteral("SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, ISNULL(p.RoomID, '') FROM "
                       "PATIENT_DATA..tbPatient p "
                       "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.IDNum = '100001'"));
    charges::RequestSnapshot r;
    r.kind = common::RequestKind::InPatient;
    r.stayNumber = patient.Text(0);
    r.hospNo = patient.Text(1);
    r.sname = patient.Text(2);
    r.fname = patient.Text(3);
    r.roomNo = patient.Text(4);
    r.doctorId = QStringLiteral("D004");
    r.doctor = QStringLiteral("Doctor");
    r.reason = QStringLiteral("Fall, pain of the back");
    const char *codes[] = {"XR002", "XR003", "XR004", "XR005", "XR006"};
    for (int row = 1; row <= 10; ++row) {
        charges::SaveLine line;
        line.row = row;
        line.department = QStringLiteral("XR");
        line.code = line.confirmedCode = QLatin1String(codes[row % 5]);
        line.confirmedDepartment = line.department;
        line.exam = QStringLiteral("Exam ") + line.code;
        line.quantity = QStringLiteral("1");
        line.amount = line.regularPrice = QStringLiteral("450.00");
        line.classification = QStringLiteral("A");
        line.type = QStringLiteral("Routine");
        line.reader = QStringLiteral("D001");
        line.readerFee = QStringLiteral("150.00");
        r.lines.push_back(line);
    }
    r.supplies = {{QStringLiteral("XR"), QStringLiteral("SY01"), QStringLiteral("Syringe"),
                   QStringLiteral("1"), QStringLiteral("CS1"), QString(), r.lines[0].code}};
    return r;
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
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("1001")));
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(common::Prog.CurrentRevenueID);
    common::Prog.SetupItemReader = true;
    return benchsupport::RunHeadless(argc, argv, [] {
        common::SetStockCardPoster({});
        common::SetUserSession({});
    });
}
