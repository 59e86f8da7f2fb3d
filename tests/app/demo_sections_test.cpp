// Every section of the demo department works through result entry, as the
// docs/windows.md presents them: the radiologist 3001 logs in, opens the worklist
// from the main window, ticks the section alone with "All Date", picks a
// pending request of it, opens it with F6, writes the result and verifies it
// with F3 and his password. The result is stored verified by him in the
// section's own result table, and the worklist lists the request as
// verified. On either server.
//
// The demo's verify rights list the sections' groups: 1 CT, 2 X-ray,
// 3 ultrasound, 4 MRI, 5 mammography, 6 OB ultrasound, 7 nuclear medicine,
// 9 radiation oncology (8 is the inactive PET section). Without group 9 the
// radiation oncology result window opened with Save and Verify disabled.
#include "startup_fixture.h"

#include "app/frmdeletepassword.h"
#include "app/hooks.h"
#include "platform/forms/keys.h"
#include "results/frmresultentry.h"
#include "support/demo_on_server.h"
#include "worklist/frmstatuspatientlist.h"
#include "worklist/worklist_query.h"

#include <QApplication>
#include <QPointer>

namespace {

struct SectionCase {
    const char *section;     // the modality ticked in the worklist
    const char *resultTable; // where its results are kept
};

const SectionCase Sections[] = {
    {"XR", "tbXRResult"},    {"CT", "tbCTResult"},   {"US", "tbULResult"},   {"MR", "tbMRIResult"},
    {"MM", "tbMammoResult"}, {"OB", "tbOBULResult"}, {"NU", "tbNucLogBook"}, {"RO", "tbResultMaster"},
};

class DemoSections : public StartupTest,
                     public ::testing::WithParamInterface<std::tuple<SectionCase, Server>> {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        if (HasFatalFailure()) return;
        if (std::get<1>(GetParam()) == Server::Department) useDepartmentServer();
    }
    QString scalar(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
};

TEST_P(DemoSections, TheRadiologistVerifiesAPendingRequestOfTheSection)
{
    const SectionCase &c = std::get<0>(GetParam());
    const QString section = QString::fromLatin1(c.section);
    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();
    ui::Click(main.cmdMain(0));
    frmStatusPatientList &list = frmStatusPatientList::Default();
    ASSERT_TRUE(list.isVisible());

    // The section alone, every date.
    bool found = false;
    for (int i = 1; i <= 11; ++i) {
        if (!list.chkRevenues(i)->Visible()) continue;
        const bool wanted = list.chkRevenues(i)->Tag == section;
        found = found || wanted;
        if ((list.chkRevenues(i)->Value() == 1) != wanted) ui::Click(list.chkRevenues(i));
    }
    ASSERT_TRUE(found) << "no modality " << c.section << " in the worklist";
    if (list.chkAllDates->Value() != 1) ui::Click(list.chkAllDates);
    ui::Click(list.cmdSearchPatients);
    int row = -1;
    for (int r = 1; r < list.grdRequest->Rows() && row < 0; ++r)
        if (list.grdRequest->TextMatrix(r, worklist::ColStatusText) == QLatin1String("Pending")) row = r;
    ASSERT_GT(row, 0) << "no pending request of " << c.section;
    const QString request = list.grdRequest->TextMatrix(row, worklist::ColAccession);
    ui::ClickCell(list.grdRequest, row, worklist::ColPatientName);
    ui::Press(list.grdRequest, platform::vbKeyF6);

    QPointer<frmResultEntry> result;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *w = dynamic_cast<frmResultEntry *>(top); w && w->IsLoaded() && w->ReqRequestNum == request)
            result = w;
    ASSERT_FALSE(result.isNull()) << "the result window of " << request.toStdString() << " did not open";
    EXPECT_TRUE(result->cmdSave->Enabled());
    EXPECT_TRUE(result->cmdSaveVerify->Enabled());
    result->txtInterpretation->SetText(QStringLiteral("Done as planned; no complication."));
    dialogs.OnShow<frmDeletePassword>([](frmDeletePassword &check) {
        ui::Type(check.txtUserid, "3001");
        ui::Type(check.txtPassword, "radio");
        ui::Click(check.cmdEnter);
    });
    ui::Press(result->txtInterpretation, platform::vbKeyF3);

    EXPECT_EQ(scalar(QStringLiteral("SELECT VerifyByID FROM RADIOLOGY..%1 WHERE RequestNum = '%2' AND "
                                    "VerifyDate IS NOT NULL")
                         .arg(QLatin1String(c.resultTable), request)),
              QStringLiteral("3001"));
    ui::Click(list.cmdSearchPatients);
    QString listed;
    for (int r = 1; r < list.grdRequest->Rows(); ++r)
        if (list.grdRequest->TextMatrix(r, worklist::ColAccession) == request)
            listed = list.grdRequest->TextMatrix(r, worklist::ColStatusText);
    EXPECT_EQ(listed, QStringLiteral("Verified"));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoSections,
                         ::testing::Combine(::testing::ValuesIn(Sections), EitherServer()),
                         [](const ::testing::TestParamInfo<std::tuple<SectionCase, Server>> &info) {
                             return std::string(std::get<0>(info.param).section) +
                                    (std::get<1>(info.param) == Server::Embedded ? "Embedded" : "Department");
                         });

} // namespace
