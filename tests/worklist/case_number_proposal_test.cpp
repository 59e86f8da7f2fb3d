// The case number the request status board proposes is the next free one of
// the year by its running number, read as a number, on either server: after
// a clerk typed "XR27-2" by hand, and past the year's 99,999th case, the
// proposal is still a number no request holds, where the greatest number
// read as text proposed one already held ("This Case Number is already
// taken!") for the rest of the year.
#include "worklist/frmrequeststatus.h"

#include "app/hooks.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "server/dialect/dialect.h"

#include "support/demo_on_server.h"
#include "support/demo_suite.h"

using common::Prog;

namespace {

class CaseNumberProposal : public DemoSuite, public ::testing::WithParamInterface<Server> {
protected:
    CaseNumberProposal() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        department = place_.open(GetParam());
        DemoSuite::SetUp();
        // A morning of 2027: the year's numbers are "XR27-".
        server::dialect::setClock([] { return QDateTime(QDate(2027, 3, 10), QTime(10, 0)); });
        app::InstallProgramHooks();
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        Prog.ClientCode = QStringLiteral("TALVUR");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
        // The demo's X-ray requests, none of them with a case number yet.
        for (platform::Recordset rs = common::Open(
                 QStringLiteral("SELECT RequestNum FROM RADIOLOGY..tbXRRequest ORDER BY RequestNum"));
             !rs.Eof(); rs.MoveNext())
            requests_ << rs.Text(0);
        common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET AccessNum = NULL"));
    }
    void TearDown() override
    {
        server::dialect::setClock({});
        DemoSuite::TearDown();
        department.reset();
    }
    // Case numbers given earlier, each to a request of its own (none of the
    // board's rows below).
    void held(const QStringList &numbers)
    {
        for (const QString &number : numbers) {
            ASSERT_FALSE(requests_.isEmpty());
            common::Run(
                QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET AccessNum = '%1' WHERE RequestNum = '%2'")
                    .arg(number, requests_.takeLast()));
        }
    }
    // The board's number proposed for a row without one, opened by a
    // double-click as the clerk opens it; the panel left with Exit.
    QString proposedFor(frmRequestStatus &w)
    {
        w.txtSearch->SetText(QString());
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        int row = 0;
        for (int r = 1; r < w.grdRequest->Rows() && !row; ++r)
            if (w.grdRequest->TextMatrix(r, frmRequestStatus::colStatus) != "R" &&
                w.grdRequest->TextMatrix(r, frmRequestStatus::colAccessNum).isEmpty() &&
                !w.grdRequest->TextMatrix(r, frmRequestStatus::colRequestNum).isEmpty())
                row = r;
        if (row == 0) {
            ADD_FAILURE() << "no row without a case number";
            return {};
        }
        w.txtCaseNum->SetText(QString());
        ui::ClickCell(w.grdRequest, row, 3);
        ui::DoubleClickCell(w.grdRequest, row, 3);
        const QString proposed = w.txtCaseNum->Text();
        if (w.frmPInfo->isVisible()) ui::Click(w.cmdExit);
        return proposed;
    }

    DemoOnServer place_;
    QStringList requests_;
};

TEST_P(CaseNumberProposal, TheNextFreeNumberByItsRunningNumber)
{
    auto &w = ui::Open<frmRequestStatus>();
    w.dtStartDate->SetValue(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    w.DTEndDate->SetValue(QDateTime(QDate(2027, 3, 10), QTime(10, 0)));
    EXPECT_EQ(proposedFor(w), QStringLiteral("XR27-00001"));

    // The year's first three, and a fourth typed by hand as "XR27-2" (the
    // second of another sequence: no number of the running ones).
    held({QStringLiteral("XR27-00001"), QStringLiteral("XR27-00002"), QStringLiteral("XR27-00003"),
          QStringLiteral("XR27-2"), QStringLiteral("XR26-00007")});
    if (HasFatalFailure()) return;
    EXPECT_EQ(proposedFor(w), QStringLiteral("XR27-00004"));

    // Past the 99,999th: five digits are no longer all of it.
    held({QStringLiteral("XR27-99999"), QStringLiteral("XR27-100000")});
    if (HasFatalFailure()) return;
    EXPECT_EQ(proposedFor(w), QStringLiteral("XR27-100001"));
    w.Unload();
}

INSTANTIATE_TEST_SUITE_P(Servers, CaseNumberProposal, EitherServer(), ServerName);

} // namespace
