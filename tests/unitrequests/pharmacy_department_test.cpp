// The pharmacy and supply windows on the department server: the clerk's
// session runs on a copy of the demo department on PostgreSQL, the windows
// are worked as on the embedded server, and every save keeps its lines
// under the time of the save. (Run on the test run's PostgreSQL cluster:
// tests/CMakeLists.txt.)
#include "pharmacy_suite.h"

#include "common/institution.h"
#include "common/session.h"
#include "server/connection/pg_connection.h"

#include "support/commit_cutter.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/ui.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PharmacyOnDepartmentServer : public PharmacySuite {
protected:
    static void SetUpTestSuite()
    {
        PharmacySuite::SetUpTestSuite();
        department = new pgtest::Database(pgtest::Template::Demo);
    }
    static void TearDownTestSuite()
    {
        delete department;
        department = nullptr;
        PharmacySuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        PharmacySuite::SetUp();
        // The clerk's start-up again, on the department server.
        pg = std::make_shared<server::PgConnection>(department->settings());
        pg->Open();
        pgcalls::record(*pg);
        common::SetUserSession(std::make_shared<common::FixedUserSession>(pg, QStringLiteral("2001")));
        common::LoadHospitalInfo();
        common::LoadRisSettings();
        enterSection(QStringLiteral("XR"));
    }
    void TearDown() override
    {
        PharmacySuite::TearDown();
        pg.reset();
    }

    static inline pgtest::Database *department = nullptr;
    std::shared_ptr<server::PgConnection> pg;
};

// The item remarks hold 30 characters, a letter beyond the Basic
// Multilingual Plane one of them: 29 letters and two emoji pasted keep the
// first emoji whole and refuse the second, and the log book stores what the
// cell held, letter for letter.
TEST_F(PharmacyOnDepartmentServer, RemarksHoldThirtyCharactersAndAreStoredWhole)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const QString letters(29, QLatin1Char('R'));
    const Remarks remarks = pasteRemarks("100020", letters + emoji + emoji);
    EXPECT_EQ(remarks.held, letters + emoji);
    EXPECT_EQ(remarks.stored, letters + emoji);
}

TEST_F(PharmacyOnDepartmentServer, APharmacyAndASupplySaveKeepTheirLines)
{
    const QString admission = "100009";
    const QString before = logBook(admission);
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, admission);
        ASSERT_EQ(w.txtIDNum->Text(), admission);
        enter(w, "20101");
        enter(w, "BID");
        ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity proposed
        enter(w, "don't crush");
        ui::Click(w.cmdMedOption(0));
        EXPECT_EQ(dialogs.Pending(), 0u);
    });
    const QString doctor = scalar("SELECT AttendingDR1 FROM PATIENT_DATA..tbPatient WHERE IDNum = '100009'");
    EXPECT_EQ(logBook(admission), (before.isEmpty() ? "" : before + "\n") + "20101|I|PH|2|5|BID|" + doctor +
                                      "|2001|DON`T CRUSH|PARACETAMOL 500MG TAB|XR|0");

    const QString visit = "000014OPD";
    const QString supplied = logBook(visit);
    openSupply([&](frmCSEntry &w) {
        pickVisit(w, visit);
        ASSERT_EQ(w.txtIDNum->Text(), visit);
        enter(w, "30101");
        enter(w, "10");
        enter(w, "");
        ui::Click(w.cmdMedOption(0));
        EXPECT_EQ(dialogs.Pending(), 0u);
    });
    const QString visitDoctor =
        scalar("SELECT DoctorID1 FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000014OPD'");
    EXPECT_EQ(logBook(visit), (supplied.isEmpty() ? "" : supplied + "\n") + "30101|O|CS|10|30||" +
                                  visitDoctor + "|2001||GAUZE PAD 4X4 STERILE|XR|0");
    // Both under the server's time of their saves (the suite's clock).
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM STATION..tbNurseLogbook WHERE Idnum IN ('100009', '000014OPD') AND "
               "RequestType IN ('PH', 'CS') AND RequestDate = GETDATE()"),
        "2");
}

// A pharmacy save whose connection ends at the commit, the server keeping
// the line or not. Kept: the window closes as after the save and the line
// is in the log book once. Not kept: the clerk is told so under the
// window's own message, the line stays with Save enabled, and the second
// Save stores it once.
TEST_F(PharmacyOnDepartmentServer, APharmacySaveCutAtItsCommitIsStoredOnce)
{
    CommitCutter relay(department->settings());
    auto cut = std::make_shared<server::PgConnection>(relay.settings());
    cut->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(cut, QStringLiteral("2001")));
    struct Case {
        const char *admission;
        CommitCutter::Cut cut;
        bool kept;
    };
    for (const Case &k : {Case{"100009", CommitCutter::Cut::AnswerLost, true},
                          Case{"100020", CommitCutter::Cut::CommitLost, false}}) {
        const QString admission = QString::fromLatin1(k.admission);
        SCOPED_TRACE(k.admission);
        const QString before = logBook(admission);
        if (!k.kept) dialogs.Answer("Error While Saving Pharmacy Requests  ");
        openPharmacy([&](frmPHEntry &w) {
            pickConfined(w, admission);
            ASSERT_EQ(w.txtIDNum->Text(), admission);
            enter(w, "20101");
            enter(w, "BID");
            ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity proposed
            enter(w, "after meals");
            // The commit after the save's own line.
            relay.cutAtCommit(k.cut, "after meals");
            ui::Click(w.cmdMedOption(0));
            EXPECT_TRUE(relay.cut()) << "the save's commit was not cut";
            EXPECT_EQ(dialogs.Pending(), 0u);
            if (k.kept) {
                EXPECT_FALSE(w.IsLoaded());
                return;
            }
            ASSERT_TRUE(w.IsLoaded());
            EXPECT_TRUE(dialogs.MessageTexts().last().contains("The server kept nothing of it."))
                << dialogs.MessageTexts().last().toStdString();
            EXPECT_EQ(logBook(admission), before);
            ASSERT_TRUE(w.cmdMedOption(0)->Enabled());
            ui::Click(w.cmdMedOption(0));
            EXPECT_FALSE(w.IsLoaded());
        });
        const QString after = logBook(admission);
        EXPECT_EQ(after.count("|AFTER MEALS|"), 1) << after.toStdString();
    }
}

} // namespace
