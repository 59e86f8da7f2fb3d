// Where the client keeps no charges after a patient is cleared for
// discharge in a department (ZORP), the in-patient window asks whether the
// patient is cleared as the clerk moves in the grid, and asks again when the
// request is saved: Rosario Valenzuela (920001, a discharge notice from 2W)
// cleared in X-ray at another workstation while the clerk types her exam is
// charged nothing. On the department server a clearance and a save at the
// same moment take turns.
#include "cashier/discharge_rules.h"
#include "common/section_catalog.h"
#include "common/session.h"
#include "common/state.h"
#include "requests/frminpatient.h"

#include "server/connection/pg_connection.h"

#include "support/demo_on_server.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <gtest/gtest.h>

#include <optional>

using common::Prog;

namespace {

class ClearedWhileTyping : public RequestWindowSuite, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override
    {
        department = connect();
        RequestWindowSuite::SetUp();
    }
    void TearDown() override
    {
        RequestWindowSuite::TearDown();
        department.reset();
    }

    // A workstation's connection to a copy of the demo department of the
    // test's own.
    std::shared_ptr<platform::Connection> connect() { return place_.open(GetParam()); }

    // The cashier's clerk 1001 clears the patient in the section at the
    // workstation of `other`, as the clearance window saves it; the error
    // its save ended with, "" when it went through.
    QString clearElsewhere(const std::shared_ptr<platform::Connection> &other, const QString &section)
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(other, QStringLiteral("1001")));
        QString error;
        try {
            cashier::ClearForDischarge(
                {"920001", section, "1001", "Cleared at the front desk.", common::SectionFormOf(section)});
        } catch (const platform::DbError &e) {
            error = e.Description();
        }
        common::SetUserSession(
            std::make_shared<common::FixedUserSession>(department, QStringLiteral("2001")));
        return error;
    }

    // Rosario Valenzuela's exams charged, and how many X-ray bill lines she
    // has.
    static QString charged()
    {
        QStringList out;
        for (platform::Recordset rs = common::Open(
                 "SELECT ItemID FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '920001' ORDER BY ItemID");
             !rs.Eof(); rs.MoveNext())
            out << rs.Text(0);
        return out.join(',');
    }
    static QString billed()
    {
        return scalar(
            "SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IdNum = '920001' AND RevenueID = 'XR'");
    }

    // The window opened on her, the doctor, a reason and Skull AP/Lateral typed (the
    // grid found her not cleared as the clerk moved on); `meanwhile` runs
    // before Save is clicked, and `says` is what the clerk is told then
    // ("" nothing: the window saves and closes).
    void saveAfter(const std::function<void()> &meanwhile, const QString &says)
    {
        bool typed = false;
        openAdmission("920001", [&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall from bed");
            typeExam(w, c, 1, "XR003");
            ASSERT_TRUE(w.cmdSave->Enabled());
            typed = true;
            meanwhile();
            if (says.isEmpty()) {
                ui::Click(w.cmdSave);
                EXPECT_FALSE(w.IsLoaded());
                return;
            }
            dialogs.Answer(says);
            ui::Click(w.cmdSave);
            ASSERT_TRUE(w.IsLoaded());
            dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
            ui::Click(w.cmdClose);
        });
        EXPECT_TRUE(typed);
        EXPECT_EQ(dialogs.Pending(), 0u);
    }

    DemoOnServer place_;
};

TEST_P(ClearedWhileTyping, ClearedInXRayAtZorpIsChargedNothing)
{
    Prog.ClientCode = "ZORP";
    auto other = connect();
    saveAfter([&] { EXPECT_EQ(clearElsewhere(other, "XR"), ""); }, "XR is already cleared!");
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");
    EXPECT_EQ(charged(), "");
    EXPECT_EQ(billed(), "0");
    EXPECT_EQ(scalar("SELECT ClearedBy FROM RADIOLOGY..tbRadioClearance WHERE IDNum = '920001' AND RevenueID "
                     "= 'XR'"),
              "1001");
}

TEST_P(ClearedWhileTyping, ClearedInUltrasoundAtZorpStillGetsHerXRay)
{
    Prog.ClientCode = "ZORP";
    auto other = connect();
    saveAfter([&] { EXPECT_EQ(clearElsewhere(other, "US"), ""); }, "");
    EXPECT_EQ(charged(), "XR003");
    EXPECT_EQ(billed(), "1");
}

TEST_P(ClearedWhileTyping, ElsewhereThanZorpTheClearanceIsNotAsked)
{
    Prog.ClientCode = "";
    auto other = connect();
    saveAfter([&] { EXPECT_EQ(clearElsewhere(other, "XR"), ""); }, "");
    EXPECT_EQ(charged(), "XR003");
    EXPECT_EQ(billed(), "1");
}

INSTANTIATE_TEST_SUITE_P(Servers, ClearedWhileTyping, EitherServer(), ServerName);

// A clearance at the same moment as the save on the department server: the
// clearance's whole save runs while the save is under way, after it has
// read the clearance and before it writes a charge. The clearance waits
// (here it gives up after a second: one process runs both workstations)
// and clears nothing; the exam is charged, and the patient can be cleared
// once the save is done.
class ClearedAtOnce : public ClearedWhileTyping {};

TEST_P(ClearedAtOnce, AClearanceAtTheMomentOfTheSaveWaitsForIt)
{
    Prog.ClientCode = "ZORP";
    auto other = connect();
    auto *pg = dynamic_cast<server::PgConnection *>(other.get());
    ASSERT_NE(pg, nullptr);
    std::optional<QString> clearance;
    bool numbered = false;
    saveAfter(
        [&] {
            department->SetStatementHook([&](const QString &sql) {
                if (sql.contains("spRadio_NumbersAtEnd", Qt::CaseInsensitive)) {
                    numbered = true;
                    return;
                }
                if (!numbered || clearance) return;
                pg->CommandTimeout = 1;
                clearance = clearElsewhere(other, "XR");
                pg->CommandTimeout = 30;
            });
        },
        "");
    department->SetStatementHook({});
    ASSERT_TRUE(clearance.has_value());
    EXPECT_EQ(*clearance, "Query timeout expired");
    EXPECT_EQ(charged(), "XR003");
    EXPECT_EQ(billed(), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioClearance WHERE IDNum = '920001'"), "0");
    EXPECT_EQ(clearElsewhere(other, "XR"), "");
    EXPECT_EQ(scalar("SELECT ClearedBy FROM RADIOLOGY..tbRadioClearance WHERE IDNum = '920001' AND RevenueID "
                     "= 'XR'"),
              "1001");
}

INSTANTIATE_TEST_SUITE_P(Servers, ClearedAtOnce, ::testing::Values(Server::Department), ServerName);

} // namespace
