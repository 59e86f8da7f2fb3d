// The assessment status window on a department whose X-ray section holds
// 200,000 cash-assessment lines (three years of them, about 180 a day, in
// every status, a doctor's fee on some and a film filed under X-ray on
// others), beside 50,000 of the other sections: the X-ray clerk lists the
// day's lines (Enter with no name: the query, the grid filled, the widths
// and the revoked lines in red), then one patient's lines of every date.
// Goal: the day's list under 100 ms.

#include "support/bench_support.h"

#include "assessment/frmassessstatus.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "server/demo/demo_people.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "support/demo_patients.h"

#include <cstdio>
#include <random>

namespace {

using common::Prog;

constexpr int SectionLines = 200'000;
constexpr int OtherLines = 50'000;
constexpr int Days = 1100;

// Lines of the X-ray section and of the others, ending today.
void generate(server::EmbeddedConnection &db)
{
    std::fprintf(stderr, "Generating %d assessment lines...\n", SectionLines + OtherLines);
    server::Session &session = *db.session();
    const QStringList databases{QStringLiteral("BILLING"), QStringLiteral("PATIENT_DATA")};
    const std::vector<benchsupport::NamedPatient> patients = benchsupport::MasterFilePatients(session);
    auto insert = session.prepareNative(
        QStringLiteral("INSERT INTO BILLING.tbCashAssessment (RefNum, AssessNum, Gtype, Name, TransDate, "
                       "RevenueID, ItemID, Quantity, Amount, UserID, IDNum, HospNum, DoctorID, DepartmentID, "
                       "isDoctorFee, RecordStatus, ORNumber, DateEntered) "
                       "VALUES (?,?,'2',?,?,?,?,1,?,'2001','CASH',?,'D004',?,?,?,?,?)"),
        databases);
    std::mt19937 random(11);
    // Up to the end of today, so that the day's list is a whole day's.
    const QDateTime end(server::dialect::now().date(), QTime(23, 59, 59));
    const QDateTime start = end.addDays(-Days);
    const char *const statuses[] = {"", "", "1", "1", "1", "1", "R", "C", "X", "1"};
    int written = 0;
    int number = 100000;
    session.beginTransaction();
    for (int share = 0; share < 2; ++share) {
        const int lines = share == 0 ? SectionLines : OtherLines;
        for (int i = 0; i < lines; ++number) {
            const benchsupport::NamedPatient &p = patients[random() % patients.size()];
            const server::demo::Section &s =
                share == 0 ? server::demo::Sections[0] : server::demo::Sections[1 + random() % 6];
            const QString section = QString::fromLatin1(s.revenue);
            const QString ref = section + QString::number(number);
            const QString when =
                server::dialect::storageText(start.addSecs(qint64(i) * Days * 86400 / lines + random() % 60));
            const char *status = statuses[random() % 10];
            const QVariant receipt = QLatin1String(status) == QLatin1String("1")
                                         ? QVariant(QStringLiteral("OR%1").arg(number))
                                         : QVariant();
            // An exam, then a doctor's fee or a film now and then.
            const int extra = int(random() % 5);
            for (int k = 0; k < 2 && i < lines; ++k, ++i) {
                if (k == 1 && extra > 1) break;
                const bool doctor = k == 1 && extra == 0;
                const bool film = k == 1 && extra == 1;
                const int exam = int(random() % 3);
                insert->run({ref, ref, p.name, when,
                             doctor ? QStringLiteral("MD")
                             : film ? QStringLiteral("CX")
                                    : section,
                             doctor ? QStringLiteral("D004")
                             : film ? QStringLiteral("100204")
                                    : QString::fromLatin1(s.exams[exam]),
                             doctor ? 500.0
                             : film ? 180.0
                                    : s.prices[exam],
                             p.hosp, section, doctor ? QStringLiteral("1") : QStringLiteral("0"),
                             QString::fromLatin1(status), receipt, when});
                ++written;
            }
        }
    }
    session.commit();
    std::fprintf(stderr, "%d lines written.\n", written);
}

// The X-ray clerk's status window, open, on a department generated once.
frmAssessStatus &openWindow()
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        auto db = benchsupport::DemoConnection();
        generate(*db);
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        frmAssessStatus::Default().Show();
    }
    return frmAssessStatus::Default();
}

void pressEnter(frmAssessStatus &w)
{
    int key = platform::vbKeyReturn;
    w.txtLastname->KeyPress(key);
}

int linesListed(frmAssessStatus &w)
{
    int n = 0;
    for (int r = 1; r < w.grdTable->Rows(); ++r)
        n += !w.grdTable->TextMatrix(r, frmAssessStatus::colAssessNum).isEmpty();
    return n;
}

void dayList(benchmark::State &state)
{
    frmAssessStatus &w = openWindow();
    w.chkShowPrevious->SetValue(0);
    w.txtLastname->SetText(QString());
    for (auto _ : state) {
        w.grdTable->SetRows(1); // a list not shown before
        pressEnter(w);
    }
    state.counters["lines"] = double(linesListed(w));
}

// One of the day's patients, every date.
void patientEveryDate(benchmark::State &state)
{
    frmAssessStatus &w = openWindow();
    w.chkShowPrevious->SetValue(0);
    w.txtLastname->SetText(QString());
    pressEnter(w);
    const QString name =
        w.grdTable->Rows() > 1 ? w.grdTable->TextMatrix(1, frmAssessStatus::colPatientName) : QString();
    if (name.isEmpty()) {
        state.SkipWithError("the day has no assessments");
        return;
    }
    w.txtLastname->SetText(name);
    w.chkShowPrevious->SetValue(1); // lists at once
    for (auto _ : state) {
        w.grdTable->SetRows(1);
        pressEnter(w);
    }
    state.counters["lines"] = double(linesListed(w));
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("AssessmentStatus/DayList", dayList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AssessmentStatus/PatientEveryDate", patientEveryDate)
        ->Unit(benchmark::kMillisecond);
    return benchsupport::RunHeadless(argc, argv, [] {
        frmAssessStatus::Default().Unload();
        common::SetUserSession({});
        std::printf("\nGoal: AssessmentStatus/DayList < 100 ms.\n");
    });
}
