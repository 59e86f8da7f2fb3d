// The assessment counter on the department server, shared by every
// cash-assessment workstation: one that stops in the middle of its save (a
// clerk's machine frozen, a slow line) holds up no other. The second
// workstation's whole assessment runs while the first, working the window,
// is between the number it drew and its commit; the second is given two
// seconds, as one process runs both. Each is saved under a number of its
// own, drawn in order.

#include "assessment/assess_entry_fixture.h"
#include "assessment/assess_saving.h"

#include "server/connection/pg_connection.h"

#include "support/pg_test.h"

#include <gtest/gtest.h>

namespace assessment_counter_test {

class PgAssessmentCounter : public AssessEntryTest {
protected:
    void SetUp() override
    {
        here = connect();
        department = here;
        AssessEntryTest::SetUp();
    }
    void TearDown() override
    {
        here->SetStatementHook({});
        AssessEntryTest::TearDown();
        department.reset();
    }
    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        return c;
    }
    // The assessment a second clerk saves at his own workstation: Chest PA
    // for `p`, requested by D004.
    static assessment::AssessmentEntry chestPa(const Patient &p)
    {
        assessment::AssessmentEntry f;
        f.header.patientType = assessment::PatientType::OutPatient;
        f.header.hospNum = p.hosp;
        f.header.idNum = p.id;
        f.header.lastName = p.last;
        f.header.firstName = p.first;
        f.header.middleName = p.middle;
        f.header.doctorId = QStringLiteral("D004");
        f.header.doctorName = QStringLiteral("Cruz, Jose");
        f.header.reason = QStringLiteral("Cough");
        f.header.emails = {QString(), QString(), QString()};
        assessment::AssessmentLine l;
        l.row = 1;
        l.department = QStringLiteral("XR");
        l.code = QStringLiteral("XR002");
        l.particular = QStringLiteral("Chest PA");
        l.quantity = QStringLiteral("1");
        l.amount = l.price = money(rate("XR", "XR002", "A"));
        f.lines.push_back(l);
        return f;
    }
    static QString numberOf(const QString &hosp)
    {
        return scalar(
            QStringLiteral("SELECT DISTINCT RefNum FROM BILLING..tbCashAssessment WHERE HospNum = '%1'")
                .arg(hosp));
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> here;
};

TEST_F(PgAssessmentCounter, AnAssessmentStoppedAmidItsSaveHoldsNoOtherUp)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    const Patient first = outPatient("UMALI"), second = outPatient("VALDEZ");
    // (Held up by the first, the second would wait until its time-out:
    // the first, on this thread, goes on only once the second is done.)
    auto there = connect();
    charges::SaveOutcome theirs;
    bool ran = false;
    // Between the first workstation's number and its first line, the second
    // saves its own assessment whole.
    here->SetStatementHook([&](const QString &sql) {
        if (ran || !sql.contains(QLatin1String("spRadio_AssessmentEntry"))) return;
        ran = true;
        common::SetUserSession(std::make_shared<common::FixedUserSession>(there, QStringLiteral("2002")));
        theirs = assessment::SaveCashAssessment(chestPa(second));
        common::SetUserSession(std::make_shared<common::FixedUserSession>(here, QStringLiteral("2001")));
    });
    open([&](frmAssess &w) {
        findPatient(w, first.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Chest pain");
        typeExam(w, 1, "XR002");
        ui::Click(w.cmdSave);
    });
    here->SetStatementHook({});
    ASSERT_TRUE(ran) << "the first workstation wrote no assessment line";
    EXPECT_TRUE(theirs.saved) << theirs.failedStep.toStdString() << ": " << theirs.error.toStdString();
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().back().text.toStdString();
    EXPECT_EQ(numberOf(first.hosp), "XR4100");
    EXPECT_EQ(numberOf(second.hosp), "XR4101");
    EXPECT_EQ(scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum"), "4102");
}

} // namespace assessment_counter_test
