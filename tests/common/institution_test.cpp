// Institution record, numbered settings and client switches.

#include "support/program_fixture.h"

#include "common/institution.h"

#include "platform/settings/settings.h"

using common::Prog;

namespace {

using InstitutionTest = ProgramTest;

TEST_F(InstitutionTest, InstitutionRecordFillsTheSiteValues)
{
    // The two Nulls end differently: the walk-in entry becomes an empty text, while the idle lock
    // becomes "0". The '1' turns the slip switch on.
    exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, Company, Address1, IsAllowWalkInEntry, "
         "enableRISPrintCSlipCashOnRequest, RISIdleTimeLock, PDAF) VALUES ('PENKO', 'Larkmoor', 'Main St', "
         "NULL, "
         "'1', NULL, 'True')");
    common::LoadHospitalInfo();
    EXPECT_EQ(Prog.ClientCode, "PENKO");
    EXPECT_EQ(Prog.HospitalName, "Larkmoor");
    EXPECT_EQ(Prog.HospitalAddress, "Main St");
    EXPECT_EQ(Prog.AllowWalkInEntry, "");
    EXPECT_TRUE(Prog.PrintSlipCashOnRequest);
    EXPECT_EQ(Prog.RisIdleTimeLock, "0");
    EXPECT_EQ(Prog.HospitalPDAF, "True");
}

TEST_F(InstitutionTest, NullNameIsReportedAndLaterValuesKeepDefaults)
{
    // The company name is taken over before the Null ClientName stops the load. The idle lock
    // comes after it, so its 15 is never read and the value stays "0".
    exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, Company, Address1, RISIdleTimeLock) "
         "VALUES (NULL, 'Larkmoor', 'Main St', '15')");
    // Matches the start of the message; its end is checked separately below.
    dialogs.Answer("Institution Information not set. (");
    common::LoadHospitalInfo();
    EXPECT_EQ(Prog.HospitalName, "Larkmoor");
    EXPECT_EQ(Prog.ClientCode, "");
    EXPECT_EQ(Prog.RisIdleTimeLock, "0");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.Messages()[0].text.endsWith(" @hosp.info)"));
    EXPECT_EQ(dialogs.Messages()[0].icon, platform::MsgIcon::Critical);
}

TEST_F(InstitutionTest, NumberedSettingsConvertEachIdOnItsOwn)
{
    // Nine rows covering the odd cases: empty values, a text that is no number, and id 24 twice
    // with opposite values.
    exec("INSERT INTO RADIOLOGY..tbrissettings (SettingID, SettingName, SettingValue) VALUES "
         "(14, 'slip', '1'), (20, 'date', ''), (22, 'hold', 'abc'), (17, 'closing', ''), (49, 'cash', ''), "
         "(38, 'print', '3'), (24, 'icu', 'True'), (24, 'icu again', '0'), (2, 'mail', '5')");
    // Given a known value first, because "abc" leaves whatever was there before the load.
    Prog.RisSetting22 = false;
    common::LoadRisSettings();
    EXPECT_TRUE(Prog.RisSetting14);
    EXPECT_TRUE(Prog.RisSetting2);   // any other number is on
    EXPECT_FALSE(Prog.RisSetting20); // empty: left as it was
    EXPECT_FALSE(Prog.RisSetting22); // "abc": left as it was
    EXPECT_FALSE(Prog.RisSetting45); // missing
    EXPECT_EQ(Prog.RisSetting17, "");
    EXPECT_EQ(Prog.RisSetting49, "0"); // empty above 38
    EXPECT_EQ(Prog.RisSetting50, "0"); // missing above 38
    EXPECT_EQ(Prog.RisSetting38, 3);
    EXPECT_TRUE(Prog.RisSetting24); // the first row of an id wins
    EXPECT_EQ(Prog.QueueNumberDefault, "0");
    // Looks a switch up by its number; 40 has no row and reads as off.
    EXPECT_FALSE(common::RisSettingSwitch(40));
    // Counts rows, not distinct ids, so the second 24 is included.
    EXPECT_EQ(Prog.RisSettingIDs.size(), 9u);
}

TEST_F(InstitutionTest, ClientSwitchesAreOnOnlyForExactTrue)
{
    platform::SetSettingsRoot(dir.path() + "/settings");
    // Three values are saved for four switches: the exact "True" turns one on, while "true",
    // "False" and a missing key leave the others off.
    platform::SaveSetting("KESTRARADIOLOGY", "Settings", "Pelta", "True");
    platform::SaveSetting("KESTRARADIOLOGY", "Settings", "OKU", "true");
    platform::SaveSetting("KESTRARADIOLOGY", "Settings", "Vorsand", "False");
    common::LoadClientSwitches();
    // The switches are already held in Prog, so the root can be put back before the checks.
    platform::SetSettingsRoot({});
    EXPECT_TRUE(Prog.ClientSwitch1);
    EXPECT_FALSE(Prog.ClientSwitch2);
    EXPECT_FALSE(Prog.ClientSwitch3);
    EXPECT_FALSE(Prog.ClientSwitch4);
}

} // namespace
