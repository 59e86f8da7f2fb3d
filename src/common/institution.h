#pragma once
// The institution record, the numbered settings and the client switches,
// read once at start-up.

#include <QString>

namespace common {

// Reads the first row of the institution record. A failure shows
// "Institution Information not set. (...)" and leaves the values read so far.
void LoadHospitalInfo();

// Reads the numbered settings table into Prog.RisSettingIDs/Names/Values.
// Raises platform::DbError when the table cannot be read or holds a Null.
void ReadRisSettingsTable();
// The value of one numbered setting: the first row with that id; "0" for a
// missing or empty setting above 38, "" for one of 38 or below.
QString GetRisSetting(int id);
// Reads the table and fills RisSetting2 to RisSetting51. A value that does not
// convert leaves its variable as it was.
void LoadRisSettings();
// A numbered setting read as a switch (the menus switched by 39 to 42).
bool RisSettingSwitch(int id);
// Numbered setting 51, read as a number, is 1: the amounts of a ward's
// request stand as the ward sent them (its exams are not priced again).
bool WardAmountsStand();

// Reads the four client switches from the per-user settings
// (KESTRARADIOLOGY, section Settings); only the exact text "True" is on.
void LoadClientSwitches();

} // namespace common
