// A clerk picks a demo patient's X-ray request through the request inquiry
// (the patient, then his requests in the section) and records the release
// of its films for it.
#include "support/demo_suite.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "lookups/frmpatientfiles.h"
#include "lookups/frmrequestmaster.h"
#include "lookups/inquiries.h"
#include "masters/frmfilmsreleased.h"

using common::Prog;

namespace {

// Drives two windows in sequence against the demo database: the inquiry, which yields a request
// number, and the release window, which takes that number and stores a row. The fixture logs the
// employee in, selects the section and reads the expected patient from the request's own row. Each
// window's script is registered before the call that shows the window, since the script runs while
// that call is still waiting.
class RequestInquiryDemo : public DemoSuite {
protected:
    RequestInquiryDemo() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection("XR");
        StoredProcs::LoadSectionSetup("XR");
        // With this flag true, saving a release first asks for an administrator's log-in, which
        // this test does not script.
        Prog.SetupLoginID = false;
        hosp = scalar("SELECT HospNum FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '9000005'");
        last = scalar("SELECT LastName FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '9000005'");
    }
    // The patient of 9000005 found by his last name and picked.
    void masterPicks()
    {
        dialogs.OnShow<frmRequestMaster>([this](frmRequestMaster &w) {
            ui::Type(w.txtSearch, last);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            // Row 0 holds the headings, so the search starts at 1. The number is looked for in
            // every column, which keeps the script independent of the column order.
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                for (int c = 0; c < w.grdTable->Cols(); ++c)
                    if (w.grdTable->TextMatrix(r, c) == hosp) w.grdTable->SetRow(r);
            ui::Press(w.grdTable, platform::vbKeyReturn);
        });
    }
    QString hosp, last;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(RequestInquiryDemo, APickedRequestGetsItsFilmsReleased)
{
    // ISNULL lets requests with a null swfin count; a bare comparison with NULL is not true and
    // would drop them.
    const QString requests =
        scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = 'XR' AND "
               "HospNum = '" +
               hosp + "' AND ISNULL(swfin, '') <> 'C'");
    masterPicks();
    dialogs.OnShow<frmRequestFile>([&](frmRequestFile &w) {
        EXPECT_EQ(w.Caption(), "Requests File");
        EXPECT_EQ(w.Frame1->Caption(), "Exams");
        EXPECT_TRUE(w.lblName->Caption().startsWith(last + ", "));
        ASSERT_EQ(QString::number(w.grdTable->Rows() - 1), requests);
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            if (w.grdTable->TextMatrix(r, 1) == "9000005") w.grdTable->SetRow(r);
        ui::Click(w.cmdSelect);
    });
    const QString picked = ModFunc::ShowRequestInquiry();
    ASSERT_EQ(picked, "9000005");

    // Closed this time: nothing picked, although the last use picked one.
    masterPicks();
    dialogs.OnShow<frmRequestFile>([](frmRequestFile &w) { ui::Click(w.cmdClose); });
    EXPECT_EQ(ModFunc::ShowRequestInquiry(), "");

    dialogs.OnShow<frmFilmsReleased>([&](frmFilmsReleased &w) {
        EXPECT_EQ(w.lblHospital->Caption(), hosp);
        EXPECT_EQ(w.lblLastName->Caption(), last);
        EXPECT_EQ(w.txtRadCode->Text(), "2001");
        ui::Type(w.txtReceivedBy, "The patient");
        ui::Click(w.chkResultOnly);
        ui::Click(w.cmdSave);
    });
    frmFilmsReleased &w = frmFilmsReleased::Default();
    // The number is set before Show because the script already expects the request's patient in
    // the header.
    w.RequestNum = picked;
    w.Show(platform::vbModal);
    // The three flags are joined without separators, so 010 means that ResultOnly alone is ticked.
    // A NULL in one of the columns would normally make the whole text NULL and fail the
    // comparison.
    EXPECT_EQ(
        scalar("SELECT FilmsReceivedBy + '|' + filmsusercode + '|' + FilmOnly + ResultOnly + FilmResult "
               "FROM RADIOLOGY..tbRadioFilmsReleased WHERE Gtype = '2' AND RequestNum = '9000005'"),
        "The patient|2001|010");
}
