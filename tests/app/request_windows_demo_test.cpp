// The request windows on the demo department, as the clerk meets them: the
// ward requests and schedules the demo holds come into the windows with
// their lines, doctors and marks.
#include "startup_fixture.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "support/ui.h"

namespace {

class RequestDemoTest : public StartupTest {
protected:
    QString itemOf(const QString &requestNum)
    {
        auto rs = db->Execute(QStringLiteral("SELECT ItemID FROM STATION..tbNurseCommunicationFile WHERE "
                                             "RequestNum = '%1'")
                                  .arg(requestNum));
        return rs.Eof() ? QString() : rs.Text(0);
    }
};

TEST_F(RequestDemoTest, TheDemoWardRequestsOpenInBothWindows)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());

    // A STAT X-ray from the emergency room, for an admission.
    const QString statItem = itemOf("NR8001");
    ASSERT_FALSE(statItem.isEmpty());
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.code), statItem);
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.statFlag), "Y");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.lineRequestRef), "NR8001");
        EXPECT_FALSE(w.txtSname->Text().isEmpty());
        EXPECT_FALSE(w.txtDoctor->Text().isEmpty());
        w.Unload();
    });
    requests::OpenInPatientForWardRequest({"100009", statItem, "Nurse", ""});

    // A portable request of an out-patient.
    const QString portableItem = itemOf("NR8102");
    ASSERT_FALSE(portableItem.isEmpty());
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        EXPECT_EQ(w.grdTable->TextMatrix(1, common::OutPatientColumns().code), portableItem);
        EXPECT_EQ(w.chkPortable->Value(), 1);
        EXPECT_EQ(w.txtOPDNo->Text(), "000012OPD");
        w.Unload();
    });
    requests::OpenOutPatientForWardRequest({"000012OPD", portableItem, "Nurse", ""});
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
