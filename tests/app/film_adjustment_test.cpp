// The technologist's film commands of the main window on the demo
// department: a request picked through the request inquiry, its films used
// corrected and stored, then seen again in the film inventory.
#include "startup_fixture.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "lookups/frmpatientfiles.h"
#include "lookups/frmrequestmaster.h"
#include "masters/frmfilminventory.h"
#include "masters/frmfilmsusedentry.h"
#include "masters/frmfilmswasteentry.h"
#include "support/request_rows.h"

namespace {

// A grid's first row (from 1) with a cell holding `text`, -1 when none.
int rowWith(platform::FlexGrid &grid, const QString &text)
{
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            if (grid.TextMatrix(r, c).contains(text, Qt::CaseInsensitive)) return r;
    return -1;
}

class FilmAdjustmentTest : public StartupTest {
protected:
    // Picks Pedro Daylo's chest X-ray RD980001 through the request inquiry.
    void picksPedrosChestXray()
    {
        dialogs.OnShow<frmRequestMaster>([](frmRequestMaster &w) {
            w.txtSearch->SetText(QString());
            ui::Type(w.txtSearch, "DAYLO");
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            const int row = rowWith(*w.grdTable, "PEDRO");
            ASSERT_GT(row, 0);
            ui::ClickCell(w.grdTable, row, 1);
            ui::Press(w.grdTable, platform::vbKeyReturn);
        });
        dialogs.OnShow<frmRequestFile>([](frmRequestFile &w) {
            const int row = rowWith(*w.grdTable, "RD980001");
            ASSERT_GT(row, 0);
            ui::ClickCell(w.grdTable, row, 1);
            ui::Click(w.cmdSelect);
        });
    }
    QString filmsUsed()
    {
        return rows::allRows(*db,
                             "SELECT Film1, Film2, Film3, Film8 FROM RADIOLOGY..tbRadioRequestDetails WHERE "
                             "RequestNum = 'RD980001'");
    }
};

TEST_F(FilmAdjustmentTest, FilmsUsedSavedThroughTheInquiryShowInTheFilmInventory)
{
    logInAs(QStringLiteral("4001"), QStringLiteral("tech"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // The technologist works in the X-ray section today.
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));

    picksPedrosChestXray();
    dialogs.Answer("Adjust Films Used?", platform::vbYes);
    dialogs.OnShow<frmFilmsUsedEntry>([](frmFilmsUsedEntry &w) {
        EXPECT_EQ(w.grdTable->TextMatrix(2, 2), "2");
        ui::ClickCell(w.grdTable, 3, 2);
        ui::Type(w.txtEntry, "1.5");
        ui::Click(w.cmdSave);
    });
    main.btnAdjust->Click();
    EXPECT_EQ(filmsUsed(), "1|2|2|0");

    picksPedrosChestXray();
    dialogs.OnShow<frmFilmInventory>([](frmFilmInventory &w) {
        EXPECT_EQ(w.grdTable->TextMatrix(3, 2), "2");
        EXPECT_EQ(w.grdTable->TextMatrix(2, 3), "1");
        ui::Press(w.grdTable, platform::vbKeyEscape);
    });
    main.btnWaste->Click();

    // No answers the question with the films wasted window.
    picksPedrosChestXray();
    dialogs.Answer("Adjust Films Used?", platform::vbNo);
    dialogs.OnShow<frmFilmsWasteEntry>([](frmFilmsWasteEntry &w) { ui::Click(w.cmdClose); });
    main.btnAdjust->Click();
    EXPECT_EQ(filmsUsed(), "1|2|2|0");
}

} // namespace
