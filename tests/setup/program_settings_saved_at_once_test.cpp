// Two administrators adding a program settings entry at the same moment on
// the department server: the window's save has read the next free number
// when another workstation's whole save adds its own entry. The entries'
// numbering turn, taken before the number is read, makes the second wait
// for the first: each entry is stored under a number of its own, and the
// administrator is told the entry was added. (The number was read without
// it, both saves drew one number, and the second was told another
// workstation had stored "the same entry", its own lost.)
#include "support/two_workstations.h"

#include "common/state.h"
#include "setup/frmprogsettings.h"
#include "setup/statements.h"

#include "support/at_once.h"
#include "support/dialog_script.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

class ProgramSettingsSavedAtOnce : public TwoWorkstationsSuite {
protected:
    ProgramSettingsSavedAtOnce() : TwoWorkstationsSuite(QStringLiteral("1001")) {}
    void SetUp() override
    {
        TwoWorkstationsSuite::SetUp();
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentSectionForm = QStringLiteral("XRAY");
        Prog.SetupLoginID = false;
        rows::openLogin(*department, QStringLiteral("1001"));
    }

    ScriptedDialogs dialogs;
};

TEST_F(ProgramSettingsSavedAtOnce, TwoEntriesAddedAtOnceAreBothStoredUnderNumbersOfTheirOwn)
{
    const QString before =
        rows::allRows(*department, "SELECT MAX(AccessID) FROM RADIOLOGY..tbRadioProgramAccess");
    bool met = false;
    QString there;
    dialogs.OnShow<frmProgSettings>([&](frmProgSettings &w) {
        ui::Click(w.cmdAdd);
        ASSERT_EQ(w.txtCode->Text(), "(NEW)");
        ui::Type(w.txtDescription, "Film Loans");
        dialogs.Answer("Record Successfully Added");
        const pgtest::AtOnceOutcome outcome = RunAtOnce(
            {QStringLiteral("RADIOLOGY..spRadio_SaveProgramSettings"), QStringLiteral("MAX(AccessID)")},
            [&] {
                ui::Click(w.cmdSave);
                return QString();
            },
            [&] {
                return pgtest::toldOf([&] {
                    platform::Transaction save(*other);
                    other->Execute(setup::sql::SaveProgramSettings("A", "0", "Dictation", "A"));
                    save.Commit();
                });
            });
        met = outcome.met;
        there = outcome.second;
        ui::Click(w.cmdClose);
    });
    frmProgSettings::Default().Show(platform::vbModal);

    ASSERT_TRUE(met) << "the other workstation never met the window's save";
    EXPECT_EQ(there, "saved");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text, "Record Successfully Added");
    // The window's entry first (it drew its number first), the other's
    // after it.
    const int last = before.toInt();
    EXPECT_EQ(rows::allRows(*department, QStringLiteral("SELECT AccessID, Description FROM "
                                                        "RADIOLOGY..tbRadioProgramAccess WHERE AccessID > %1 "
                                                        "ORDER BY AccessID")
                                             .arg(last)),
              QStringLiteral("%1|Film Loans;%2|Dictation").arg(last + 1).arg(last + 2));
}

} // namespace
