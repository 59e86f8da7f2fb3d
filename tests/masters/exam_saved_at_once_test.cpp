// Two administrators saving two different exams from the exam master at the
// same moment on the department server: the window has written its first
// supply and is about to write its second when another workstation's whole
// save of another exam runs, listing supplies the other way round. Neither
// is refused, and each exam keeps the supplies it was saved with: two exams
// never wait for each other, and two new exams (both "NEW" until the save
// issues their codes) take turns for their codes, the second waiting at its
// first statement until the first is stored. (The supplies' turns used to
// be shared by hash and taken in the grid's order: the second of two such
// saves was told another workstation was saving at the same moment.)
#include "support/two_workstations.h"

#include "common/masters.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "masters/frmexambuild.h"
#include "masters/statements.h"
#include "platform/settings/settings.h"

#include "support/at_once.h"
#include "support/dialog_script.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

struct Supply {
    const char *department, *code, *name, *quantity;
};

class ExamSavedAtOnce : public TwoWorkstationsSuite {
protected:
    ExamSavedAtOnce() : TwoWorkstationsSuite(QStringLiteral("1001")) {}
    void SetUp() override
    {
        TwoWorkstationsSuite::SetUp();
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        auto &p = components::Program;
        p.ListDrugs = std::make_shared<Jurrow::clsListDrugs>();
        p.DrugInfo = std::make_shared<Nerrit::clsDrug>();
        common::SetDrugSearch([drug = p.DrugInfo](long number, int kind, QString *admission) {
            return drug->Drug().SearchDrug(number, kind, admission);
        });
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        rows::openLogin(*department, QStringLiteral("1001"));
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        Prog.SetupLoginID = false;
        // The workstation's switch that lets the exam master change prices.
        platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("UPDATEPROCPRICE"),
                              QStringLiteral("ISENABLED"), QStringLiteral("1"));
    }

    QString stored(const QString &sql) { return rows::allRows(*department, sql); }

    // A supply typed where the grid's entry box stands, as an administrator
    // types one: the section's stock department (Enter takes the one that
    // came by itself), the item and its quantity, Enter after each; the
    // box then stands on the next row.
    static void typeSupply(frmExamBuild &w, const QString &code, const QString &quantity)
    {
        ASSERT_TRUE(w.txtEntry->Visible());
        if (w.grdSupplies->Col() == 1) ui::Press(w.txtEntry, platform::vbKeyReturn);
        ASSERT_EQ(w.grdSupplies->Col(), 2);
        w.txtEntry->SetText(QString());
        ui::Type(w.txtEntry, code);
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        ASSERT_EQ(w.grdSupplies->Col(), 4) << code.toStdString() << " was not found";
        w.txtEntry->SetText(QString());
        ui::Type(w.txtEntry, quantity);
        ui::Press(w.txtEntry, platform::vbKeyReturn);
    }

    // The other workstation's whole save of `exam` ("NEW" for a new one),
    // as the exam master sends it: "saved", or what its window says.
    QString otherSaves(const QString &exam, const QString &name, const std::vector<Supply> &supplies)
    {
        try {
            platform::Transaction save(*other);
            other->Execute(masters::sql::DeleteExamSupplies(QStringLiteral("XR"), exam));
            for (const Supply &s : supplies)
                other->Execute(masters::sql::AddExamSupply(
                    {"XR", exam, s.department, s.code, s.name, s.quantity, "117", "CS"}));
            QStringList values{"XR", exam, name, "XR"};
            for (int i = 0; i < 14; ++i)
                values << QString::number(600 + i);
            values << "A"
                   << "A"
                   << ""
                   << "";
            other->Execute(masters::sql::SaveExamBuild(values));
            other->Execute(masters::sql::UpdateSectionExamFlags("XRAY", "XR", exam, "0", "1", "0"));
            other->Execute(masters::sql::UpdateListingOpenQuantity("XR", exam, "0"));
            other->Execute(masters::sql::BuildInvDefaultFilm({"", exam, "XR", "CX", "CS", "117"}));
            other->Execute(masters::sql::LogUserUpdate("1002", "XRAY", "SAVE/ADD/EDIT EXAM"));
            save.Commit();
        } catch (const platform::DbError &e) {
            return QStringLiteral("The exam was not saved: ") + platform::DbErrorText(e);
        }
        return QStringLiteral("saved");
    }

    // The administrator's Save, meeting the other workstation's save just
    // after the window wrote its first supply: what each was told.
    pgtest::AtOnceOutcome saveMeeting(frmExamBuild &w, const QString &firstSupply,
                                      const std::function<QString()> &otherSave)
    {
        return RunAtOnce(
            {QString(), firstSupply},
            [&] {
                const size_t before = dialogs.Messages().size();
                ui::Click(w.cmdSave);
                return dialogs.Messages().size() > before ? dialogs.Messages().back().text : QString();
            },
            otherSave);
    }

    ScriptedDialogs dialogs;
};

TEST_F(ExamSavedAtOnce, TwoNewExamsListingTwoSuppliesTheOtherWayRoundAreBothStored)
{
    frmExamBuild &w = ui::Open<frmExamBuild>();
    ui::Click(w.cmdNew);
    ASSERT_EQ(w.txtExamID->Text(), "NEW");
    ui::Type(w.txtExam, "Wrist Scaphoid Series");
    ui::Type(w.txtSectionID, "XR");
    ui::Click(w.chkQuantity);
    ui::Type(w.txtMaxQty, "2");
    w.tabBuild->SetTab(2);
    ui::ClickCell(w.grdSupplies.get(), 1, 1);
    typeSupply(w, "100201", "1");
    typeSupply(w, "100203", "2");
    if (HasFatalFailure()) return;
    dialogs.Answer("The entry has been saved.");
    const pgtest::AtOnceOutcome outcome = saveMeeting(w, QStringLiteral("100201"), [&] {
        return otherSaves(
            "NEW", "Elbow Series",
            {{"CX", "100203", "Syringe 10 mL", "3"}, {"CX", "100201", "Contrast medium 50 mL", "4"}});
    });
    ASSERT_TRUE(outcome.met) << "the other workstation never met the window's save";
    EXPECT_EQ(outcome.first, "The entry has been saved.");
    EXPECT_EQ(outcome.second, "saved");
    // Each new exam under a code of its own, with its own supplies.
    const QString here = stored("SELECT ItemID FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND "
                                "Description = 'Wrist Scaphoid Series'");
    const QString there = stored("SELECT ItemID FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND "
                                 "Description = 'Elbow Series'");
    ASSERT_TRUE(here.startsWith("XR") && there.startsWith("XR") && here != there)
        << here.toStdString() << " " << there.toStdString();
    const QString supplies =
        QStringLiteral("SELECT ItemID, CAST(Quantity AS INT) FROM RADIOLOGY..tbBuildSupplies "
                       "WHERE DepartmentID = 'XR' AND ExamCode = '%1' ORDER BY ItemID");
    EXPECT_EQ(stored(supplies.arg(here)), "100201|1;100203|2");
    EXPECT_EQ(stored(supplies.arg(there)), "100201|4;100203|3");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'NEW'"), "0");
}

// XR001's supplies 100201 and 100203 and XR002's 901002 and 903447 are
// keys that used to share two turns (by their hash), in the other order.
TEST_F(ExamSavedAtOnce, TwoExamsWhoseSuppliesOnceSharedTurnsAreBothStored)
{
    frmExamBuild &w = ui::Open<frmExamBuild>();
    ui::Type(w.txtSearch, QString());
    int row = -1;
    for (int r = 1; r < w.grdTable->Rows(); ++r)
        if (w.grdTable->TextMatrix(r, 1) == QLatin1String("XR001")) row = r;
    ASSERT_GT(row, 0);
    ui::ClickCell(w.grdTable.get(), row, 2);
    ui::Click(w.cmdEdit);
    ASSERT_EQ(w.txtExamID->Text(), "XR001");
    w.tabBuild->SetTab(2);
    // The stored supply (100204) is typed over, then a second one added.
    ASSERT_EQ(w.grdSupplies->TextMatrix(1, 2), "100204");
    ui::ClickCell(w.grdSupplies.get(), 1, 2);
    typeSupply(w, "100201", "1");
    typeSupply(w, "100203", "2");
    if (HasFatalFailure()) return;
    dialogs.Answer("The entry has been saved.");
    const pgtest::AtOnceOutcome outcome = saveMeeting(w, QStringLiteral("100201"), [&] {
        return otherSaves("XR002", "Chest PA and Lateral",
                          {{"CX", "901002", "Gauze pad", "1"}, {"CX", "903447", "Lead marker", "1"}});
    });
    ASSERT_TRUE(outcome.met) << "the other workstation never met the window's save";
    EXPECT_EQ(outcome.first, "The entry has been saved.");
    EXPECT_EQ(outcome.second, "saved");
    const QString supplies = QStringLiteral(
        "SELECT ItemID FROM RADIOLOGY..tbBuildSupplies WHERE DepartmentID = 'XR' AND ExamCode = '%1' "
        "ORDER BY ItemID");
    EXPECT_EQ(stored(supplies.arg("XR001")), "100201;100203");
    EXPECT_EQ(stored(supplies.arg("XR002")), "901002;903447");
}

} // namespace
