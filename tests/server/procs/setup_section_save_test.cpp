// The section set-up save on either server: the row stored through the
// set-up procedure with its follow-up updates, and read back as the set-up
// window reads it.
#include "procs_fixture.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "setup/setup_section.h"

namespace {

class SetupSectionSave : public procstest::DemoProcs {
protected:
    SetupSectionSave() { common::SetUserSession(std::make_shared<common::FixedUserSession>(db, "1001")); }
    ~SetupSectionSave() override { common::SetUserSession(nullptr); }

    // CT's row saved with every switch off, folder numbering and the two
    // truth-value switches as given.
    void saveCT(const QString &fileNoSetup, const QString &separateRF)
    {
        setup::SectionSave save;
        for (QString &v : save.values)
            v = QStringLiteral("0");
        save.values[2] = "CT";
        save.values[4] = QString();
        save.values[5] = "1001";
        save.values[12] = fileNoSetup;
        save.values[22] = "18:30:00";
        save.values[23] = "2026-12-13 07:15:05";
        save.values[86] = separateRF;
        save.revenueId = "CT";
        save.sectionForm = "CTSCAN";
        save.employee = "1001";
        save.unifiedSections = true;
        setup::StoreSectionSetup(save);
    }
    platform::Recordset ctRow() { return db->Execute("Radiology..Sp_RadioSetup '1', 'CT'"); }
};

} // namespace

TEST_F(SetupSectionSave, FolderNumberingAndTruthSwitchesReadBackAsSaved)
{
    struct Case {
        const char *fileNoSetup, *separateRF;
        bool perSection, separate;
    } cases[] = {{"1", "1", true, true}, {"0", "0", false, false}, {"", "0", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileNoSetup);
        saveCT(c.fileNoSetup, c.separateRF);
        platform::Recordset row = ctRow();
        ASSERT_FALSE(row.Eof());
        EXPECT_EQ(setup::FileNumbersPerSection(row), c.perSection);
        EXPECT_EQ(setup::FlagTicked(setup::FlagTest::C, row, "SeparateRFCS"), c.separate);
        EXPECT_EQ(row.Text("BeyondRegHrsFrom"), "18:30:00");
        EXPECT_EQ(row.Text("BeyondRegHrsTo"), "2026-12-13 07:15:05");
    }
    // Unified sections reach every row; the audit row names the saver.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioSetup WHERE UnifiedSections <> '1'"), "0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE EmployeeID = '1001' AND Activity = "
                   "'SAVE SECTION SETUP; REVENUEID:CT'"),
              "3");
}
