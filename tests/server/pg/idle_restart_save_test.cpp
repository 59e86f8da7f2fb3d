// A cash-assessment workstation left idle while the department server
// restarts: the clerk's next Save, whose first statement after the restart
// opens a transaction (no doctor to look up: "0", and no e-mailed result to
// check), goes through the first time. Nothing of that transaction had reached the
// server, so it begins on a new connection. (It restarts the run's cluster:
// the suite's name puts it among the tests CTest runs alone.)

#include "assessment/assess_entry_fixture.h"

#include "server/connection/pg_connection.h"

#include "support/pg_test.h"

#include <gtest/gtest.h>

namespace idle_restart_save_test {

class PgRestartIdle : public AssessEntryTest {
protected:
    void SetUp() override
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        department = c;
        AssessEntryTest::SetUp();
        // The department e-mails no results, so Save reads nothing before its
        // transaction; X-ray takes requests of outside doctors (code "0").
        common::Prog.RisSetting2 = false;
        common::Run(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET OutsideDoctors = '1'"));
        enterSection(QStringLiteral("XR"));
        ASSERT_TRUE(common::Prog.SetupOutsideDoctors);
    }
    void TearDown() override
    {
        AssessEntryTest::TearDown();
        department.reset();
    }
    pgtest::Database database{pgtest::Template::Demo};
};

TEST_F(PgRestartIdle, AnAssessmentWithDoctorZeroSavesTheFirstTimeAfterARestart)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    const Patient p = outPatient("WAGANDT");
    bool restarted = false;
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Type(w.txtReason, "Chest pain");
        typeExam(w, 1, "XR002");
        w.txtDoctorID->SetText(QString());
        ui::Type(w.txtDoctorID, "0");
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        w.txtDoctor->SetText(QString());
        ui::Type(w.txtDoctor, "Santos, Maria");
        // The server restarts while the workstation stands idle after the
        // reads Save makes, just before the save's transaction sends its
        // first statement.
        department->SetStatementHook([&](const QString &) {
            if (restarted || !department->InTransaction()) return;
            restarted = true;
            pgtest::restartCluster();
        });
        ui::Click(w.cmdSave);
        department->SetStatementHook({});
    });
    EXPECT_TRUE(restarted);
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().back().text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DISTINCT RefNum + ' ' + ItemID + ' ' + DoctorID FROM "
                                    "BILLING..tbCashAssessment WHERE HospNum = '%1'")
                         .arg(p.hosp)),
              "XR4100 XR002 0");
}

} // namespace idle_restart_save_test
