// The results file of a patient with 1,000 X-ray results on the demo
// department (half of them edited once, twice or three times): the list query,
// binding the rows and colouring them by their edits, as the window's load
// does. Goal: under 100 ms.
#include "lookups/frmpatientfiles.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"

#include "support/bench_support.h"

namespace {

const QString Patient = QStringLiteral("HBENCH01");

// Runs once per database: a single request found for the patient counts as the whole set being
// there. To change the generated rows, the old ones must be removed first.
void addResults(platform::Connection &db)
{
    if (!db.Execute(QStringLiteral("SELECT 1 FROM RADIOLOGY..tbXRRequest WHERE HospNum = '%1'").arg(Patient))
             .Eof())
        return;
    // One transaction spares a commit per statement and makes the rows visible together, which the
    // check above relies on.
    db.BeginTrans();
    for (int i = 0; i < 1000; ++i) {
        const QString number = QStringLiteral("BX%1").arg(i, 6, 10, QLatin1Char('0'));
        // One request a day, from 2020-01-01 for i = 0 to 2022-09-26 for i = 999, so no two share
        // a date.
        const QString day = QDate(2020, 1, 1).addDays(i).toString(Qt::ISODate);
        db.Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, IdNum, Code, "
                           "Description, TransDate, LastName, FirstName, RequestDoctorCode) VALUES "
                           "('%1', 'XR', '%2', '000001OPD', 'XR001', 'CHEST PA', '%3 08:00:00', "
                           "'BENCH', 'PATIENT', 'D004')")
                .arg(number, Patient, day));
        db.Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, ResultDate, "
                           "VerifyDate, VerifyByID, RadCode, Interpretation) VALUES "
                           "('%1', 'XR', '%2', '%3 10:00:00', '%3 11:00:00', 'D001', 'D001', 'Clear "
                           "lungs.')")
                .arg(number, Patient, day));
        // The remainder of i by 6 is the number of edits, but 4 and 5 fail the second test and
        // give none. So i = 9 gets three drafts, i = 10 none; in all 501 results are edited, with
        // 1,002 history rows.
        for (int edit = 0; edit < i % 6 && i % 6 <= 3; ++edit)
            db.Execute(
                QStringLiteral("INSERT INTO RADIOLOGY..tbXrResultHistory (RequestNum, RevenueID, HospNum, "
                               "Interpretation, EditedBy, EditDate) VALUES ('%1', 'XR', '%2', 'Draft.', "
                               "'D001', '%3 09:00:00')")
                    .arg(number, Patient, day));
    }
    db.CommitTrans();
}

void BM_ResultsFile(benchmark::State &state)
{
    auto db = benchsupport::DemoConnection();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
    addResults(*db);
    common::Prog.CurrentRevenueID = QStringLiteral("XR");
    common::Prog.CurrentSectionForm = QStringLiteral("XRAY");
    auto &w = frmResultsFile::Default();
    // The patient is set before Show, and the window is shown before the loop, so its first
    // opening stays out of the timing.
    w.HospNum = Patient;
    w.PatientName = QStringLiteral("BENCH, PATIENT");
    w.Show();
    for (auto _ : state) {
        w.LoadList();
        // Events posted by the load are handled within the pass, so their cost is counted and does
        // not pile up for later passes.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.grdTable->Rows());
    }
    // One row is taken off for the grid's heading; a complete set reads 1000 results.
    state.SetLabel(QStringLiteral("%1 results").arg(w.grdTable->Rows() - 1).toStdString());
    w.Unload();
}
BENCHMARK(BM_ResultsFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The session shares ownership of the demo connection, so it is replaced by an empty one at
    // the end.
    return benchsupport::RunHeadless(argc, argv, [] { common::SetUserSession({}); });
}
