// The main window's commands for the census and the radiologic reports menu,
// and its procedures for the film-loan report options.
#include "startup_fixture.h"

#include "reports/frmborrowreport.h"
#include "reports/frmcensus.h"
#include "reports/frmmammorep.h"

TEST_F(StartupTest, TheCensusAndTheRadiologicReportsMenuOpenFromTheMainWindow)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());

    bool censusShown = false;
    dialogs.OnShow<reports::frmCensus>([&](reports::frmCensus &w) {
        censusShown = w.optCensus(0)->Value();
        ui::Click(w.cmdClose);
    });
    main.cmdCensus->Click(); // hidden until a site shows it
    EXPECT_TRUE(censusShown);

    // Beside the main window, one instance brought forward again.
    main.Command5->Click();
    reports::frmMammoRep &menu = reports::frmMammoRep::Default();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_FALSE(menu.IsShownModal());
    main.Command5->Click();
    EXPECT_TRUE(menu.isVisible());
    menu.Unload();

    for (bool borrowed : {true, false}) {
        QString title;
        auto read = [&](platform::Form &w) {
            title = w.Caption();
            w.Unload();
        };
        if (borrowed) {
            dialogs.OnShow<reports::frmBorrowReport>([&](reports::frmBorrowReport &w) { read(w); });
            main.ShowBorrowReport();
        } else {
            dialogs.OnShow<reports::frmReturnReport>([&](reports::frmReturnReport &w) { read(w); });
            main.ShowReturnReport();
        }
        EXPECT_EQ(title, borrowed ? "Borrowed Films Report Options" : "Returned Films Report Options");
    }
}
