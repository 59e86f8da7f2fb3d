// A new film type added at two workstations at the same moment on the
// department server: the clerk's window has looked the code up and found it
// free, and is about to add it when another workstation's whole save adds
// the same code. The table keeps a code once in its group, so the server
// refuses the clerk's; the clerk reads the refusal in words (never the
// server's text naming its key), the other workstation's film type stands
// alone, and the window keeps the entry with Save enabled.
#include "support/two_workstations.h"

#include "common/messages.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "masters/frmbuildfilms.h"
#include "masters/statements.h"

#include "support/dialog_script.h"
#include "support/meanwhile.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

class FilmTypeSavedAtOnce : public TwoWorkstationsSuite {
protected:
    FilmTypeSavedAtOnce() : TwoWorkstationsSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        TwoWorkstationsSuite::SetUp();
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        Prog.SetupLoginID = false;
    }

    ScriptedDialogs dialogs;
};

TEST_F(FilmTypeSavedAtOnce, TheClerkIsToldInWordsAndOnlyTheOtherWorkstationsFilmIsStored)
{
    frmBuildFilms &w = ui::Open<frmBuildFilms>();
    ui::Click(w.cmdAdd);
    const QString code = w.txtCode->Text();
    ASSERT_FALSE(code.isEmpty());
    ui::Type(w.txtDescription, "7 x 17 dry");
    ui::Click(w.chkActive);

    dialogs.Answer("");
    // The window found the code free and is about to add it when the other
    // workstation's save runs, adding the same code.
    const bool met = pgtest::RunBetween(
        *department, QStringLiteral("from RADIOLOGY..tbBuildFilms WHERE GType"),
        [&] {
            platform::Transaction save(*other);
            other->Execute(masters::sql::InsertFilmType(Prog.CurrentGtype, code, QStringLiteral("14 X 36"),
                                                        QStringLiteral("1"), QStringLiteral("XR")));
            save.Commit();
        },
        [&] { ui::Click(w.cmdSave); });

    ASSERT_TRUE(met) << "the other workstation's save never ran between the window's look-up and its insert";
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "Another workstation has stored the same entry at the same moment, and it is kept only once: "
              "nothing of this save was kept. Please look it up again.");
    EXPECT_EQ(dialogs.Messages()[0].title, common::ProgramTitle);
    // Nothing of the clerk's was kept: the other's film type stands alone.
    EXPECT_EQ(
        rows::allRows(*department, QStringLiteral("SELECT Description, Active FROM RADIOLOGY..tbBuildFilms "
                                                  "WHERE GType = '%1' AND Code = '%2'")
                                       .arg(Prog.CurrentGtype, code)),
        "14 X 36|1");
    // The entry stays for the clerk to look again.
    EXPECT_TRUE(w.cmdSave->Enabled());
    EXPECT_EQ(w.txtDescription->Text(), "7 X 17 DRY");
}

} // namespace
