// The X-ray slip counter reaching numbers whose slips the department
// already holds, on either server: a clerk saves three in-patient requests
// in the window one after another, and each goes through under a slip of
// its own, the counter stepping over the slips other patients' requests
// carry rather than refusing every save from there on.
#include "requests/frminpatient.h"

#include "support/either_server_windows.h"
#include "support/ui.h"

#include <gtest/gtest.h>

namespace {

class SlipCounterWindow : public EitherServerWindows {
protected:
    // Every row's first column, joined by commas.
    static QString column(const QString &sql)
    {
        QStringList values;
        for (platform::Recordset rs = common::Open(sql); !rs.Eof(); rs.MoveNext())
            values << rs.Text(0);
        return values.join(QLatin1Char(','));
    }
};

TEST_P(SlipCounterWindow, SavesStepOverTheSlipsOtherRequestsCarry)
{
    // The demo's X-ray requests carry C3101X (H000169) and C3102X (H000009):
    // the counter stands just below them.
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3100"));
    for (const char *exam : {"XR002", "XR003", "XR004"}) {
        SCOPED_TRACE(exam);
        openAdmission("100025", [&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall from bed");
            typeExam(w, c, 1, QString::fromLatin1(exam));
            ui::Click(w.cmdSave);
        });
        // Saved: the window closed, and nothing was said.
        EXPECT_FALSE(frmInPatient::Default().IsLoaded());
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().back().text.toStdString();
    }
    // 3100 was free; 3101 and 3102 are passed over; 3103 and 3104 follow.
    EXPECT_EQ(column("SELECT Code + ' ' + RefNum FROM RADIOLOGY..tbXRRequest WHERE IdNum = '100025' "
                     "ORDER BY RequestNum"),
              "XR002 C3100X,XR003 C3103X,XR004 C3104X");
    EXPECT_EQ(column("SELECT ItemID + ' ' + RefNum FROM BILLING..tbBillDailyBill WHERE IdNum = '100025' "
                     "AND RevenueID = 'XR' ORDER BY RequestNum"),
              "XR002 C3100X,XR003 C3103X,XR004 C3104X");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "3105");
    // The slips passed over are still their own patients' alone.
    EXPECT_EQ(column("SELECT DISTINCT RefNum + ' ' + HospNum FROM RADIOLOGY..tbXRRequest WHERE RefNum IN "
                     "('C3101X', 'C3102X') ORDER BY 1"),
              "C3101X H000169,C3102X H000009");
}

INSTANTIATE_TEST_SUITE_P(Servers, SlipCounterWindow, EitherServer(), ServerName);

} // namespace
