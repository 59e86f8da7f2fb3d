// A section's set-up row holding a mark-up rate that is no number (saved
// before the set-up refused such rates, or written by hand): the request
// window opened on it says once which set-up value is wrong, and prices the
// exam at its rate without the section's mark-ups.
#include "support/request_rows.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include "common/request_grid.h"

namespace {

class BadStoredSetUp : public RequestWindowSuite {
protected:
    void TearDown() override
    {
        db->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET Markup = '%1' WHERE Department = 'XR'")
                        .arg(statBefore));
        RequestWindowSuite::TearDown();
    }
    QString statBefore;
};

TEST_F(BadStoredSetUp, TheRequestWindowNamesTheBadValueOnce)
{
    struct Case {
        const char *name, *stored;
    };
    statBefore = scalar("SELECT Markup FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    for (const Case &c : {Case{"an emptied STAT rate", ""}, Case{"a lone point", "."}}) {
        SCOPED_TRACE(c.name);
        db->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET Markup = '%1' WHERE Department = 'XR'")
                        .arg(QLatin1String(c.stored)));
        const size_t before = dialogs.Messages().size();
        dialogs.Answer(QStringLiteral("The set-up of section XR holds \"%1\" as its STAT mark-up rate, which "
                                      "is not a number")
                           .arg(QLatin1String(c.stored)));
        openVisit("000016OPD", [&](frmOutPatient &w) {
            const common::GridColumns &cols = common::OutPatientColumns();
            requestingDoctor(w, "D004");
            // Chest PA at the visit's rate class, no mark-up added.
            typeExam(w, cols, 1, "XR001");
            EXPECT_EQ(w.grdTable->TextMatrix(1, cols.amount), w.grdTable->TextMatrix(1, cols.price));
            dialogs.Answer("Abandon current entry?", platform::vbYes);
            ui::Click(w.cmdClose);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
        // One message, and no run-time error box.
        QStringList told;
        for (size_t i = before; i < dialogs.Messages().size(); ++i)
            told << dialogs.Messages()[i].text;
        EXPECT_EQ(told.size(), 2) << told.join("\n").toStdString(); // the value, then the abandon question
        EXPECT_FALSE(told.join("\n").contains("Run-time error")) << told.join("\n").toStdString();
    }
}

// The in-patient window on the same row: the value is named once; without
// the section's set-up the window then gives its own refusal to charge
// (no regular hours to mark up by), and no run-time error is shown.
TEST_F(BadStoredSetUp, TheInPatientWindowNamesTheBadValueOnce)
{
    statBefore = scalar("SELECT Markup FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    db->Execute("UPDATE RADIOLOGY..tbRadioSetup SET Markup = '.' WHERE Department = 'XR'");
    const size_t before = dialogs.Messages().size();
    dialogs.Answer("The set-up of section XR holds \".\" as its STAT mark-up rate, which is not a number");
    dialogs.Answer("Please provide setup for XRAY.");
    QStringList told;
    openAdmission("100002", [&](frmInPatient &w) {
        EXPECT_FALSE(w.cmdSave->Enabled());
        for (size_t i = before; i < dialogs.Messages().size(); ++i)
            told << dialogs.Messages()[i].text;
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(told.size(), 2) << told.join("\n").toStdString();
    EXPECT_FALSE(told.join("\n").contains("Run-time error")) << told.join("\n").toStdString();
}

} // namespace
