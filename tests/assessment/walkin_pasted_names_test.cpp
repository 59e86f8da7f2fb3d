// A walk-in's name pasted with its accents as marks apart (JOSE and a
// combining acute, as some programs copy it) is stored as the letter a key
// gives (É), on either server, so that the name typed finds it.
#include "assessment/frmwalkin.h"

#include "platform/forms/keys.h"

#include "support/demo_on_server.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

namespace {

class WalkInPastedNames : public RequestWindowSuite, public ::testing::WithParamInterface<Server> {
protected:
    void SetUp() override
    {
        department = place_.open(GetParam());
        RequestWindowSuite::SetUp();
    }
    void TearDown() override
    {
        RequestWindowSuite::TearDown();
        department.reset();
    }
    DemoOnServer place_;
};

TEST_P(WalkInPastedNames, ANamePastedWithItsMarksApartIsStoredAsTheTypedLetters)
{
    dialogs.OnShow<frmWalkIn>([&](frmWalkIn &w) {
        QApplication::clipboard()->setText(QStringLiteral("PEN\u0303A"));
        ui::Chord(w.txtSname, Qt::Key_V, Qt::ControlModifier, "v");
        EXPECT_EQ(w.txtSname->Text(), QStringLiteral("PE\u00d1A"));
        QApplication::clipboard()->setText(QStringLiteral("JOSE\u0301"));
        ui::Chord(w.txtFname, Qt::Key_V, Qt::ControlModifier, "v");
        ui::Type(w.txtBirth, "05/12/1980");
        ui::Press(w.txtBirth, platform::vbKeyReturn);
        ui::Click(w.cmdSave);
    });
    frmWalkIn::Default().Show(platform::vbModal);
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().back().text.toStdString();
    // Found by the name as a keyboard types it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FirstName FROM PATIENT_DATA..tbCashPatient WHERE LastName = "
                                    "'PE\u00d1A'")),
              QStringLiteral("JOS\u00c9"));
}

INSTANTIATE_TEST_SUITE_P(Servers, WalkInPastedNames, EitherServer(), ServerName);

} // namespace
