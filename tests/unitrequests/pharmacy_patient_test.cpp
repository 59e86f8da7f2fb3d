// The lines of a pharmacy or supply request belong to the patient they were
// entered for. Picking another patient in the same window while lines stand
// asks "Abandon current entry?" first: No keeps the lines and their
// patient; Yes drops the lines, and the next patient starts with an empty
// grid. The log book is read back for both patients.
#include "pharmacy_suite.h"

#include "common/state.h"

#include "support/ui.h"

#include <gtest/gtest.h>

using namespace unitrequests;

namespace {

struct SwitchCase {
    const char *name;
    bool supply;
    int answer; // to "Abandon current entry?"
};

class PharmacyPatientSwitch : public PharmacySuite, public ::testing::WithParamInterface<SwitchCase> {
protected:
    static QString doctorOf(const QString &admission)
    {
        return scalar("SELECT AttendingDR1 FROM PATIENT_DATA..tbPatient WHERE IDNum = '" + admission + "'");
    }
    static QString withBefore(const QString &before, const QString &added)
    {
        return before.isEmpty() ? added : before + "\n" + added;
    }
};

TEST_P(PharmacyPatientSwitch, TheLinesAreSavedForTheirOwnPatientOrNotAtAll)
{
    const SwitchCase &c = GetParam();
    const QString first = "100020", second = "100028";
    const QString firstBefore = logBook(first), secondBefore = logBook(second);
    QString firstName;
    const auto user = [&](frmMedEntry &w) {
        pickConfined(w, first);
        ASSERT_EQ(w.txtIDNum->Text(), first);
        firstName = w.txtPname->Text();
        // One line for the first patient: paracetamol, TID, 4 (or gauze pads, 5).
        if (c.supply) {
            enter(w, "30101");
            enter(w, "5");
            enter(w, "");
        } else {
            enter(w, "20101");
            enter(w, "TID");
            enter(w, "4");
            enter(w, "after meals");
        }
        ASSERT_TRUE(w.CompleteRow(1));

        // The next patient typed in the name box, Enter.
        dialogs.Answer("Abandon current entry?", c.answer);
        pickConfined(w, second);
        ASSERT_FALSE(dialogs.Messages().empty());
        EXPECT_EQ(dialogs.Messages().back().text, "Abandon current entry?");
        EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");

        if (c.answer == platform::vbNo) {
            // Nothing changed: the first patient and his line.
            EXPECT_EQ(w.txtIDNum->Text(), first);
            EXPECT_EQ(w.txtPname->Text(), firstName);
            EXPECT_TRUE(w.CompleteRow(1));
        } else {
            // The second patient, with an empty grid; his own line follows.
            ASSERT_EQ(w.txtIDNum->Text(), second);
            EXPECT_EQ(w.mshflexEntry->Rows(), 2);
            EXPECT_EQ(line(w, 1), "|||||||");
            EXPECT_FALSE(w.CompleteRow(1));
            ASSERT_TRUE(editing(w, 1, medcol::Code));
            if (c.supply) {
                enter(w, "30101");
                enter(w, "2");
                enter(w, "");
            } else {
                enter(w, "20102");
                enter(w, "BID");
                ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity proposed
                enter(w, "");
            }
        }
        ui::Click(w.cmdMedOption(0));
    };
    if (c.supply)
        openSupply([&](frmCSEntry &w) { user(w); });
    else
        openPharmacy([&](frmPHEntry &w) { user(w); });
    EXPECT_EQ(dialogs.Pending(), 0u);

    const QString clerk = "|2001|";
    if (c.answer == platform::vbNo) {
        // Paracetamol 4 x 2.50 = 10; gauze pads at the in-patient price,
        // 5 x 3.50 = 17.5.
        const QString saved =
            c.supply
                ? "30101|I|CS|5|17.5||" + doctorOf(first) + clerk + "|GAUZE PAD 4X4 STERILE|XR|0"
                : "20101|I|PH|4|10|TID|" + doctorOf(first) + clerk + "AFTER MEALS|PARACETAMOL 500MG TAB|XR|0";
        EXPECT_EQ(logBook(first), withBefore(firstBefore, saved));
        EXPECT_EQ(logBook(second), secondBefore);
    } else {
        // Amoxicillin BID, 2 proposed, 2 x 9.25 = 18.5; gauze pads 2 x 3.50 = 7.
        const QString saved =
            c.supply ? "30101|I|CS|2|7||" + doctorOf(second) + clerk + "|GAUZE PAD 4X4 STERILE|XR|0"
                     : "20102|I|PH|2|18.5|BID|" + doctorOf(second) + clerk + "|AMOXICILLIN 500MG CAP|XR|0";
        EXPECT_EQ(logBook(second), withBefore(secondBefore, saved));
        EXPECT_EQ(logBook(first), firstBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PharmacyPatientSwitch,
    ::testing::Values(SwitchCase{"PharmacyNoKeepsTheFirstPatientsLine", false, platform::vbNo},
                      SwitchCase{"PharmacyYesDropsItForTheNextPatient", false, platform::vbYes},
                      SwitchCase{"SupplyNoKeepsTheFirstPatientsLine", true, platform::vbNo},
                      SwitchCase{"SupplyYesDropsItForTheNextPatient", true, platform::vbYes}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) { return std::string(info.param.name); });

class PharmacyPatient : public PharmacySuite {};

// A patient picked before any line is entered is taken at once.
TEST_F(PharmacyPatient, WithoutLinesAnotherPatientIsTakenWithoutAQuestion)
{
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, "100020");
        pickConfined(w, "100028");
        EXPECT_EQ(w.txtIDNum->Text(), "100028");
        ui::Click(w.cmdMedOption(1));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(dialogs.MessageTexts().filter("Abandon").isEmpty());
}

} // namespace
