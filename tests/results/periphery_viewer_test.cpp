// The image viewer link: the address the server builds (with the request's
// study, or an empty one), the in-house bridge, and a bridge that is not
// installed.
#include "periphery_fixture.h"

#include "results/image_viewer_link.h"

#include "components/maplor.h"
#include "components/registry.h"
#include "platform/services/services.h"

namespace {

class ViewerLink : public PeripheryTest {
protected:
    // Addresses are collected in opened instead of reaching a browser, and returning true reports
    // each opening as successful.
    ViewerLink()
    {
        platform::SetDesktopOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    // The opener holds this, so it must be replaced before the fixture goes away, or a later call
    // would write to a destroyed list.
    ~ViewerLink() override { platform::SetDesktopOpener({}); }
    // The number fills the first two fields and the rest stay fixed, so two requests differ by
    // nothing else.
    results::ViewerRequest request(const QString &number)
    {
        return {number, number, "XR", "H1", "01/02/1980", "SANTOS, Ana", "Dr. Santos"};
    }
    QStringList opened;
};

} // namespace

TEST_F(ViewerLink, TheServersAddressOpensWithTheStudyWhenTheRequestHasOne)
{
    common::Prog.SetupPACSProvider = "URL";
    // Only R1 gets a study, so R2 shows the address without the study parameter.
    exec("UPDATE RADIOLOGY..tbXRRequest SET studyuid = '1.2.840.99' WHERE RequestNum = 'R1'");
    results::OpenImageViewer(request("R1"));
    results::OpenImageViewer(request("R2"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0],
              "http://pacs.quillmere.local/viewer?action=OEM_LOAD&accession=R1&patient=H1&study=1.2.840.99");
    EXPECT_EQ(opened[1], "http://pacs.quillmere.local/viewer?action=OEM_LOAD&accession=R2&patient=H1");
    // The empty second argument becomes the closing '' of the statement. The flag after the doctor
    // is '1' here and '2' when closing.
    EXPECT_TRUE(results::GenerateUrlStatement(request("R2"), "").endsWith("'Dr. Santos','1',''"));
    EXPECT_TRUE(results::CloseViewerStatement(request("R2")).contains("'OEM_UNLOAD'"));
    EXPECT_TRUE(results::CloseViewerStatement(request("R2")).endsWith("'Dr. Santos','2'"));

    // No provider: nothing opens.
    common::Prog.SetupPACSProvider = "";
    // The count stays at the 2 addresses opened above.
    results::OpenImageViewer(request("R1"));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(ViewerLink, TheBridgeShowsTheRequestOrSaysItIsNotInstalled)
{
    common::Prog.SetupPACSProvider = "KESTRA";
    results::OpenImageViewer(request("R1"));
    auto &viewer = Maplor::frmImageViewer::Default();
    EXPECT_TRUE(viewer.IsLoaded());
    EXPECT_TRUE(viewer.lblStudy->Caption().startsWith("Radiologist"));
    EXPECT_TRUE(viewer.lblStudy->Caption().endsWith("request R1"));
    // Unloaded here so that the last IsLoaded check speaks for the failed attempt and not for this
    // window.
    viewer.Unload();

    components::SetFault(Maplor::clsthisclass::ProgID, components::Fault::CreateFails);
    // The answer is queued before the call that raises the message, and Pending() at 0 afterwards
    // proves that the message appeared.
    dialogs.Answer("[KESTRA] Image Viewer is not installed (429)");
    results::OpenImageViewer(request("R1"));
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(viewer.IsLoaded());
    // With this provider neither attempt went through the desktop opener.
    EXPECT_TRUE(opened.isEmpty());
}
