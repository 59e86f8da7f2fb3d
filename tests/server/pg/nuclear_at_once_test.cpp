// Reference rows of nuclear exams added at two workstations at the same
// moment on the department server, where each addition numbers its row one
// above the highest it sees and the table keeps each number once.

#include "common/institution.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmsearch.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "server/connection/pg_connection.h"
#include "support/dialog_script.h"
#include "support/eventually.h"
#include "support/lock_waits.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"
#include "templates/frmnucbuildresult.h"
#include "templates/statements.h"

#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using common::Prog;

namespace {

class NuclearAtOnce : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgram();
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        db = connect();
        other = connect();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        common::LoadHospitalInfo();
        StoredProcs::SelectSection(QStringLiteral("NU"));
        StoredProcs::LoadSectionSetup(QStringLiteral("NU"));
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
    }
    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        pgcalls::record(*c);
        return c;
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> db, other;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
};

} // namespace

// The demo's references are numbered 0 to 4. Another workstation has begun
// adding a row of the thyroid scan (NU001) and has not yet finished when the
// technologist here adds 7 - 8 to NU003: the addition here waits for the
// other, and then numbers its row after it. Both are added, 5 and 6, and
// neither is told anything but that its row was added.
TEST_F(NuclearAtOnce, TwoWorkstationsAddingAtOnceGetTwoNumbers)
{
    ASSERT_EQ(rows("SELECT MAX(NucCode) FROM RADIOLOGY..tbNucBuild"), "4");
    frmNucBuildResult &w = ui::Open<frmNucBuildResult>();
    dialogs.OnShow<frmSearch>([](frmSearch &list) {
        for (int r = 1; r < list.grdDispWindow->Rows(); ++r)
            if (list.grdDispWindow->TextMatrix(r, 2) == "NU003") list.grdDispWindow->SetRow(r);
        ui::Click(list.cmdSelect);
    });
    ui::Click(w.cmdSearchExam);
    ASSERT_EQ(w.txtExamID->Text(), "NU003");
    ui::Type(w.txtMinValue, "7");
    ui::Type(w.txtMaxValue, "8");
    ui::Type(w.txtNormalValue, "7 - 8");
    ui::Type(w.txtUnits, "%");
    ui::Type(w.txtGuide, "Uptake");

    std::atomic<bool> begun{false};
    QString there = "added";
    testwait::LockWaits waits(*db);
    std::thread workstation([&] {
        try {
            // What its window sends, up to the commit, which comes once the
            // addition here waits for it.
            other->BeginTrans();
            other->Execute(templates::sql::HoldHighestNucReference());
            other->Execute(templates::sql::AddNucReference("NU001", "1", "2", "other", "%", "", ""));
            begun = true;
            testwait::Eventually([&] { return waits.seen(); });
            other->CommitTrans();
        } catch (const platform::DbError &e) {
            there = e.Description();
            begun = true;
        }
    });
    testwait::Eventually([&] { return begun.load(); });
    dialogs.Answer("Data Successfully Added.");
    ui::Click(w.cmdAdd);
    workstation.join();
    EXPECT_EQ(there, "added");
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(
        rows("SELECT NucCode, ItemID, NormalValue FROM RADIOLOGY..tbNucBuild WHERE NucCode > 4 ORDER BY "
             "NucCode"),
        "5|NU001|other;6|NU003|7 - 8");
}
