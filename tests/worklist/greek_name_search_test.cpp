// A patient whose surname is written in Greek is found on the request status
// board by the first letters of it, on either server: "ΟΔΟΣ" lists
// ΟΔΟΣΑΚΗΣ and ΟΔΟΣ alike. The department server once folded the last
// capital sigma of the search, and of ΟΔΟΣ, as the final ς and the sigma
// inside ΟΔΟΣΑΚΗΣ as σ, and listed ΟΔΟΣ alone.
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

class GreekNameSearch : public DemoSuite, public ::testing::WithParamInterface<Server> {
protected:
    GreekNameSearch() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        department = place_.open(GetParam());
        DemoSuite::SetUp();
        server::dialect::setClock([] { return QDateTime(QDate(2027, 3, 10), QTime(10, 0)); });
        app::InstallProgramHooks();
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        Prog.ClientCode = QStringLiteral("TALVUR");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
    }
    void TearDown() override
    {
        server::dialect::setClock({});
        DemoSuite::TearDown();
        department.reset();
    }

    DemoOnServer place_;
};

TEST_P(GreekNameSearch, TheBoardFindsASurnameByItsFirstLetters)
{
    auto &w = ui::Open<frmRequestStatus>();
    w.dtStartDate->SetValue(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    w.DTEndDate->SetValue(QDateTime(QDate(2027, 3, 10), QTime(10, 0)));
    const auto search = [&w](const QString &typed) {
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, typed);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    };
    // Two requests the board lists, their patients' surnames written in
    // Greek.
    search(QString());
    QStringList requests;
    for (int r = 1; r < w.grdRequest->Rows() && requests.size() < 2; ++r) {
        const QString request = w.grdRequest->TextMatrix(r, frmRequestStatus::colRequestNum);
        if (!request.isEmpty() && !requests.contains(request)) requests << request;
    }
    ASSERT_EQ(requests.size(), 2);
    const QStringList names{QString::fromUtf8("ΟΔΟΣΑΚΗΣ"), QString::fromUtf8("ΟΔΟΣ")};
    for (int i = 0; i < 2; ++i)
        common::Run(
            QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET LastName = '%1' WHERE RequestNum = '%2'")
                .arg(names[i], requests[i]));

    search(QString::fromUtf8("ΟΔΟΣ"));
    QStringList listed;
    for (int r = 1; r < w.grdRequest->Rows(); ++r) {
        const QString name =
            w.grdRequest->TextMatrix(r, frmRequestStatus::colPatientName).section(QLatin1Char(','), 0, 0);
        if (!listed.contains(name)) listed << name;
    }
    listed.sort();
    EXPECT_EQ(listed, QStringList({QString::fromUtf8("ΟΔΟΣ"), QString::fromUtf8("ΟΔΟΣΑΚΗΣ")}));
    w.Unload();
}

INSTANTIATE_TEST_SUITE_P(Servers, GreekNameSearch, EitherServer(), ServerName);

} // namespace
