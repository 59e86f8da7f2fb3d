// What the seven pick lists share: the title band, and what a search that
// finds nobody leaves in each list.

#include "fixture.h"

#include "lookups/frmlistprevpatients.h"
#include "lookups/frmpatientlistopd.h"
#include "lookups/frmregisteredopd.h"
#include "lookups/frmsearch.h"
#include "lookups/frmsearchradtech.h"
#include "lookups/frmsearchradtechrmaster.h"
#include "lookups/frmselectexam.h"

#include "platform/settings/settings.h"

#include <QImage>

#include <functional>

using common::Prog;
using platform::Form;
using platform::Shape;

namespace {

// Seeds one outpatient, one technologist and one request, so the searches for DELA and REYES and
// the request number R1 each have something to find before a test looks for nobody.
class PickListsTest : public ReferenceRowsTest {
protected:
    PickListsTest()
    {
        // Settings go to the temporary folder, so the band colour saved by a test does not land in
        // the settings of whoever runs it.
        platform::SetSettingsRoot(dir.filePath("settings"));
        addPatient("H1", "DELA CRUZ", "Ana");
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
             "('000123OPD', 'H1', GETDATE())");
        exec(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Position, Status) VALUES "
            "('0123', 'REYES', 'Paolo', 'Radiologic Technologist', 'A')");
        addRequest("R1", "C901X", "H1", "DELA CRUZ", "XR001", "Chest PA");
        // Ties the request to the registration inserted above; the previous-patients check expects
        // this id. There is no WHERE, so the statement must follow addRequest and changes each
        // request already in the table.
        exec("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '000123OPD'");
    }
    // Runs before the base class removes the temporary folder, so the settings root does not keep
    // pointing at it.
    ~PickListsTest() override { platform::SetSettingsRoot(QString()); }

    // The band's colour where the title does not cover it.
    static QRgb bandColour(Shape &band)
    {
        // Samples four pixels in from the right edge at half height: a band of 200 by 20 is read
        // at (196, 10). The image must be at least four pixels wide.
        const QImage image = band.grab().toImage();
        return image.pixel(image.width() - 4, image.height() / 2);
    }
};

// How each list is opened for the user (its caller's members set first),
// and its title band.
struct ListCase {
    // The name serves as the key for the dialog script and for the lookup by name in the second
    // test, so it must match the form's own name exactly.
    const char *window;
    std::function<void()> show;
    // A function rather than a reference, so building the table touches no window; the shape is
    // fetched while the form is showing.
    std::function<Shape &()> band;
};

// Default() hands out a shared form that keeps its members between uses, so each entry sets its
// inputs again before showing. Show is modal and returns when the window closes, so a script that
// closes it must be registered before show is called.
std::vector<ListCase> lists()
{
    return {
        {"frmSearch",
         [] {
             auto &w = frmSearch::Default();
             w.SearchCaption = "Doctors";
             w.Criteria = "";
             w.Query = "radiology..spRadio_SearchRadiologists '0','##'";
             w.Show(platform::vbModal);
         },
         []() -> Shape & { return *frmSearch::Default().Shape2; }},
        {"frmSearchRadTech",
         [] {
             auto &w = frmSearchRadTech::Default();
             // SetSearchText already runs the search, so the rows are there before the window
             // shows.
             w.SetSearchText("REYES");
             w.Show(platform::vbModal);
         },
         []() -> Shape & { return *frmSearchRadTech::Default().Shape2; }},
        {"frmSearchRadTechRMaster",
         [] {
             auto &w = frmSearchRadTechRMaster::Default();
             w.SetSearchText("");
             w.Show(platform::vbModal);
         },
         []() -> Shape & { return *frmSearchRadTechRMaster::Default().Shape2; }},
        {"frmListPrevPatients",
         [] {
             auto &w = frmListPrevPatients::Default();
             w.Patient_Type = "O";
             w.POption = 1;
             w.SearchString = "DELA";
             w.Show(platform::vbModal);
         },
         []() -> Shape & { return *frmListPrevPatients::Default().Shape2; }},
        {"frmRegisteredOPD",
         [] {
             auto &w = frmRegisteredOPD::Default();
             w.PatientRecord = "";
             w.Show(platform::vbModal);
         },
         []() -> Shape & { return *frmRegisteredOPD::Default().Shape2; }},
        {"frmSelectExam",
         [] {
             auto &w = frmSelectExam::Default();
             w.RequestNum = "R1";
             w.Show(platform::vbModal);
         },
         []() -> Shape & { return *frmSelectExam::Default().Shape2; }},
        {"frmPatientListOPD",
         [] {
             auto &w = frmPatientListOPD::Default();
             w.ListCaption = "Registered Outpatients";
             w.CurrentCaption = "";
             w.PatientRecord = "";
             w.PatientQuery = "RADIOLOGY..spGlobal_RegisteredOPD '#1','#2', '#3'";
             w.Show(platform::vbModal);
         },
         []() -> Shape & { return *frmPatientListOPD::Default().Shape2; }},
    };
}

} // namespace

// The band is grey as designed; the user's band colour takes its place when
// the section uses the colour scheme.
TEST_F(PickListsTest, TitleBandsShowTheirDesignGreyOrTheSchemesBandColour)
{
    // The three channels are equal, so the colour reads the same whichever end red is stored at.
    // It is saved before both passes, so the pass without the scheme also proves that a stored
    // colour is ignored while the flag is off.
    platform::SaveSetting("KestraColor", "FormColor", "BandColor", "4210752"); // &H404040
    for (const bool scheme : {false, true}) {
        Prog.SetupColorScheme = scheme;
        const QRgb expected = scheme ? qRgb(0x40, 0x40, 0x40) : qRgb(0x80, 0x80, 0x80);
        for (const ListCase &list : lists()) {
            SCOPED_TRACE(list.window);
            // Zero can match neither expected colour, because qRgb sets the alpha byte to 0xff. If
            // the script never runs, the comparison therefore fails.
            QRgb shown = 0;
            dialogs.OnShow(list.window, [&](Form &w) {
                shown = bandColour(list.band());
                // Closing the window ends the modal Show, so list.show() can return and the next
                // list can open.
                w.Unload();
            });
            list.show();
            EXPECT_EQ(shown, expected) << (scheme ? "with the scheme" : "as designed");
        }
    }
}

// A search that finds nobody: each list keeps, empties or clears its rows as
// its own rules say, and Select follows.
TEST_F(PickListsTest, ASearchThatFindsNobodyLeavesWhatEachListShows)
{
    // One list's scenario: show opens it with rows, searchNobody drives the search as a user
    // would, and check looks at what is left. The last two cast the Form to the window's concrete
    // class, so the name and the cast types must agree.
    struct Case {
        const char *window;
        std::function<void()> show;
        std::function<void(Form &)> searchNobody;
        std::function<void(Form &)> check;
    };
    const std::vector<ListCase> all = lists();
    // Reuses the opening steps from lists(). A name that is not in the table yields an empty
    // function, which throws std::bad_function_call when the case is run.
    auto showOf = [&](const char *name) {
        for (const ListCase &c : all)
            if (QLatin1String(c.window) == QLatin1String(name)) return c.show;
        return std::function<void()>();
    };
    const Case cases[] = {
        {"frmSearchRadTech", showOf("frmSearchRadTech"),
         [](Form &f) {
             auto &w = static_cast<frmSearchRadTech &>(f);
             // Setting the text is not enough here; Return starts the search.
             w.txtSearch->SetText("NOBODY");
             ui::Press(w.txtSearch, platform::vbKeyReturn);
         },
         [](Form &f) { // the earlier list stays, with its count
             auto &w = static_cast<frmSearchRadTech &>(f);
             // Row 0 holds the headings, so row 1 is the first technologist, the one the fixture
             // inserted.
             EXPECT_EQ(w.grdSelect->TextMatrix(1, 1), "0123");
             EXPECT_EQ(w.lblTotal->Caption(), "Total Records Listed :  1");
         }},
        {"frmSearchRadTechRMaster", showOf("frmSearchRadTechRMaster"),
         [](Form &f) {
             auto &w = static_cast<frmSearchRadTechRMaster &>(f);
             // No Return follows: in this window typing alone has to trigger the search.
             ui::Type(w.txtSearch, "QQ");
         },
         [](Form &f) { // the rows stay, emptied; the count keeps its text
             auto &w = static_cast<frmSearchRadTechRMaster &>(f);
             // More than two rows means the headings and at least two list rows, so the grid has
             // not shrunk to a single blank line.
             EXPECT_GT(w.grdSelect->Rows(), 2);
             EXPECT_EQ(w.grdSelect->TextMatrix(1, 2), "");
             // The trailing space is part of the heading text and the comparison is exact.
             EXPECT_EQ(w.grdSelect->TextMatrix(0, 1), "Code ");
             // Only a count of zero is ruled out, so the check does not depend on how many
             // technologists the reference rows hold.
             EXPECT_NE(w.lblTotal->Caption(), "Total Records Listed :  0");
         }},
        {"frmListPrevPatients", showOf("frmListPrevPatients"),
         [](Form &f) {
             auto &w = static_cast<frmListPrevPatients &>(f);
             w.txtTextSearch->SetText("NOBODY");
             ui::Press(w.txtTextSearch, platform::vbKeyReturn);
         },
         [](Form &f) { // the earlier rows stay
             auto &w = static_cast<frmListPrevPatients &>(f);
             // The id sits in column 2 of this grid and is the one the fixture's UPDATE wrote to
             // the request.
             EXPECT_EQ(w.gridList->TextMatrix(1, 2), "000123OPD");
         }},
        {"frmRegisteredOPD", showOf("frmRegisteredOPD"),
         [](Form &f) {
             auto &w = static_cast<frmRegisteredOPD &>(f);
             ui::Type(w.txtSearch, "NOBODY");
             ui::Press(w.txtSearch, platform::vbKeyReturn);
         },
         [](Form &f) { // one empty row under the list's headings, nothing to select
             auto &w = static_cast<frmRegisteredOPD &>(f);
             // Two rows are the headings plus one blank line, unlike frmSearch below, which keeps
             // its headings alone. Select has to be disabled because the blank line could
             // otherwise still be chosen.
             EXPECT_EQ(w.grdTable->Rows(), 2);
             EXPECT_EQ(w.grdTable->Cols(), 6);
             EXPECT_EQ(w.grdTable->TextMatrix(0, 1), "Adm #");
             EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "");
             EXPECT_FALSE(w.cmdSelect->Enabled());
         }},
        {"frmSearch", showOf("frmSearch"),
         [](Form &f) { ui::Type(static_cast<frmSearch &>(f).txtSearchStr, "QQ"); },
         [](Form &f) { // no row, a count of 0, nothing to select
             auto &w = static_cast<frmSearch &>(f);
             EXPECT_EQ(w.grdDispWindow->Rows(), 1);
             // This window's count is the bare number, without the "Total Records Listed" text of
             // the technologist lists.
             EXPECT_EQ(w.lblTotal->Caption(), "0");
             EXPECT_FALSE(w.cmdSelect->Enabled());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        // The script is registered before c.show() because that call blocks until the window
        // closes. Search and check share one handler so that the rows are examined before Unload;
        // the captured references stay valid because the handler runs inside the same loop pass.
        dialogs.OnShow(c.window, [&](Form &w) {
            c.searchNobody(w);
            c.check(w);
            w.Unload();
        });
        c.show();
    }
}
