#pragma once
// The worklist's per-user preferences, read and written apart from the
// window: the column switches (application "RADIOLOGY", section
// "RADIOLOGYMONITORINGCOLUMNS") and the filters, sort and colours
// ("KESTRARADIOLOGY" / "FRMSTATUSPATIENTLIST", "AUTOSEARCHING"). The stored
// keys keep the spellings users' settings already carry ("chkVerfiedBy",
// "EmaiColorCoding").
//
// Each preference has one default, the one the list applies when nothing is
// stored, and the settings panel shows that same default.

#include <QString>

#include <array>

namespace worklist {

// Where the patient list keeps its settings: the program's key and the
// list's section.
inline const QString ListSettingsApp = QStringLiteral("KESTRARADIOLOGY");
inline const QString ListSettingsSection = QStringLiteral("FRMSTATUSPATIENTLIST");

// --- Column switches ---------------------------------------------------------

enum ColumnSwitch {
    ShowColumnTransDate,
    ShowColumnAdmission,
    ShowColumnHospital,
    ShowColumnLastName,
    ShowColumnProcedure,
    ShowColumnRoomID,
    ShowColumnAge,
    ShowColumnSex,
    ShowRefnum,
    ShowColumnrequestnum,
    ShowColumnSection,
    ShowColumnRadTech,
    ShowColumnVerifiedby,
    ShowClassification,
    ShowColumnTimeVerified,
    ColumnSwitchCount
};

struct ColumnSwitchInfo {
    const char *key;     // the stored key
    const char *box;     // the panel box
    const char *caption; // the box's caption
    int column, column2; // the grid column(s) it governs (-1 none)
    int width;           // twips when shown
    bool byDefault;
};
const ColumnSwitchInfo &ColumnSwitchAt(int index);

using ColumnSwitches = std::array<bool, ColumnSwitchCount>;
ColumnSwitches LoadColumnSettings();
void SaveColumnSettings(const ColumnSwitches &switches, bool interpretation, bool pendingRequests);
// The search-field ticks kept with the column switches (absent: ticked).
bool InterpretationSearchTicked();
bool PendingRequestPollTicked();

// The grid's headers and widths for the switches.
struct GridColumn {
    QString header;
    int width;
};
std::array<GridColumn, 30> GridLayout(const ColumnSwitches &switches);

// --- The list's preferences --------------------------------------------------

struct ListPreferences {
    bool searchByHospNum = false, searchByResident = false, searchByAccession = false, groupBy = false;
    QString selectAll = QStringLiteral("C"); // "A" all, "B" top 50, "C" top 100
    int orderField = 1;                      // 0 transaction date, 1 patient name
    bool descending = true;
    bool emailColorCoding = false;
    long emailColor = 12648447;
    bool imageColorCoding = false;
    long imageColor = 12648447;
    bool searchByExam = false;
};
ListPreferences LoadListPreferences();
void SaveListPreferences(const ListPreferences &prefs);

// Preferences stored the moment their box changes.
bool ExamByCodeTicked();
void SaveExamByCode(bool ticked);
bool MyPatientsTicked();
void SaveMyPatients(bool ticked);
bool AutoSearchOn();
void SaveAutoSearch(bool on);
// The start date kept from the last opening, "" when none.
QString DefaultStartingDate();
void SaveDefaultStartingDate(const QString &text);

} // namespace worklist
