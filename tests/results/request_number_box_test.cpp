// The verified-result cancellation opens in its request-number box, light
// yellow as any box the user enters, and white again once he moves on.
#include "periphery_fixture.h"

#include "results/frmrequestnumentry.h"

#include <QApplication>
#include <QTest>

namespace {

class RequestNumberBox : public PeripheryTest {};

TEST_F(RequestNumberBox, OpensLightYellowInTheRequestNumber)
{
    dialogs.OnShow<frmRequestNumEntry>([](frmRequestNumEntry &w) {
        EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.txtRequestNum));
        EXPECT_EQ(w.txtRequestNum->BackColor(), 0xC0FFFF);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.txtRequestNum->BackColor(), 0xFFFFFF);
        EXPECT_EQ(w.txtHospNum->BackColor(), 0xC0FFFF);
        ui::Click(w.cmdCancel);
    });
    frmRequestNumEntry::Default().Show(platform::vbModal);
}

} // namespace
