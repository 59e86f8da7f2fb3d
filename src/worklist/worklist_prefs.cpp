/*
 * Keeps the worklist's choices in the settings store as short texts and turns them back into typed
 * values. The column switches go through one table that ties each switch to its stored key, grid
 * columns, width and default; loading, saving and the grid layout all walk that table by the same
 * index. The search, order and colour preferences are loaded and saved as one structure, while a
 * few single boxes have a getter and a setter of their own. A text that is missing or not
 * understood falls back to a default, so the loading functions report no error.
 */
#include "worklist/worklist_prefs.h"

#include "platform/settings/settings.h"

using platform::GetSetting;
using platform::SaveSetting;

namespace worklist {

namespace {

// The column switches, the interpretation box and the pending-request box are stored under this
// application and section, apart from the other preferences, which use ListSettingsApp.
const QString ColumnsApp = QStringLiteral("RADIOLOGY");
const QString ColumnsSection = QStringLiteral("RADIOLOGYMONITORINGCOLUMNS");

// The position of an entry is its index in ColumnSwitches, so the order here must match every user
// of that array. The numbers are the grid column, a second column or -1 for none, and the width
// when ticked; the last value is the default. "Encoded By" drives columns 18 and 19 together. The
// stored key must keep its spelling, or the values already saved under it are no longer found.
const ColumnSwitchInfo Switches[ColumnSwitchCount] = {
    {"chkTransdate", "chkTransDate", "TransDate", 3, -1, 2400, true},
    {"chkRegNum", "chkRegNum", "Adm. #", 4, -1, 1200, true},
    {"chkHospNum", "chkHospNum", "Hosp #", 5, -1, 1200, true},
    {"chkPatient", "chkPatient", "Patient", 6, -1, 4100, true},
    {"chkProcedure", "chkProcedure", "Procedure", 8, -1, 4100, true},
    {"chkRoomID", "chkRoomID", "RoomID", 10, -1, 1000, false},
    {"chkAge", "chkAge", "Age", 13, -1, 600, true},
    {"chkSex", "chkSex", "Sex", 14, -1, 500, true},
    {"chkRefNum", "chkRefNum", "Reference Number", 15, -1, 1500, true},
    {"chkRequest", "chkRequest", "Request #", 16, -1, 1000, false},
    {"chkSection", "chkSection", "Section", 17, -1, 1500, false},
    {"chkRadtech", "chkRadtech", "Encoded By", 18, 19, 3000, true},
    {"chkVerfiedBy", "chkVerifiedBy", "Verified By", 20, -1, 3000, true},
    {"chkClassification", "chkClassification", "Classification", 22, -1, 1500, true},
    {"chkTimeVerified", "chkTimeVerfied", "Time Verified", 25, -1, 1500, false},
};

// The language's conversion of a stored text to a truth value.
bool asBoolean(const QString &text, bool absent)
{
    // Accepts the words in any case, or a number where everything but zero is true: "-1" gives
    // true, "0.0" gives false. Empty text and other words, "vbChecked" among them, give the
    // caller's default.
    const QString t = text.trimmed();
    if (t.isEmpty()) return absent;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v != 0 : absent;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// These words are what LoadListPreferences compares with for the search and grouping boxes. A "1"
// from flag() stored under one of those keys would read back as unticked.
QString checked(bool on)
{
    return on ? QStringLiteral("vbChecked") : QStringLiteral("vbUnchecked");
}

long colourOf(const QString &text, long absent)
{
    // Reads decimal digits only and accepts 0 to 16777215. A stored "16777216", a negative number
    // or an empty text gives the default colour.
    bool ok = false;
    const long v = text.trimmed().toLong(&ok);
    return ok && v >= 0 && v <= 0xFFFFFF ? v : absent;
}

// The window sets these boxes as it opens, from the file or the default,
// and setting a box runs the handler that saves it: the value a setting
// already reads as is not written. Each write of the settings file waits
// for the disk several times (its lock, its copy, the file put in place),
// and on a disk busy with other work one opening of the worklist waited
// 1.5 s for the two defaults a new workstation had not stored yet.
void saveUnlessItReadsSo(const QString &section, const QString &key, const QString &byDefault,
                         const QString &value)
{
    // A value equal to the default is never stored while the key is absent, so byDefault must be
    // the same default the matching getter uses. If the two differed, a skipped write would leave
    // the getter answering the opposite.
    if (GetSetting(ListSettingsApp, section, key, byDefault) == value) return;
    SaveSetting(ListSettingsApp, section, key, value);
}

} // namespace

// The index is not checked; it must lie from 0 to ColumnSwitchCount - 1.
const ColumnSwitchInfo &ColumnSwitchAt(int index)
{
    return Switches[index];
}

ColumnSwitches LoadColumnSettings()
{
    ColumnSwitches s{};
    for (int i = 0; i < ColumnSwitchCount; ++i)
        s[size_t(i)] = asBoolean(GetSetting(ColumnsApp, ColumnsSection, QLatin1String(Switches[i].key)),
                                 Switches[i].byDefault);
    return s;
}

// Writes every key each time, changed or not, so it suits a deliberate save better than a handler
// that runs while the window opens.
void SaveColumnSettings(const ColumnSwitches &switches, bool interpretation, bool pendingRequests)
{
    for (int i = 0; i < ColumnSwitchCount; ++i)
        SaveSetting(ColumnsApp, ColumnsSection, QLatin1String(Switches[i].key), flag(switches[size_t(i)]));
    SaveSetting(ColumnsApp, ColumnsSection, QStringLiteral("CheckByInterpretation"), flag(interpretation));
    SaveSetting(ColumnsApp, ColumnsSection, QStringLiteral("checkBoxPendingReq"), flag(pendingRequests));
}

// Only a stored "0" counts as unticked, so a workstation that has never saved the box starts with
// it ticked.
bool InterpretationSearchTicked()
{
    return GetSetting(ColumnsApp, ColumnsSection, QStringLiteral("CheckByInterpretation")) !=
           QLatin1String("0");
}

bool PendingRequestPollTicked()
{
    return GetSetting(ColumnsApp, ColumnsSection, QStringLiteral("checkBoxPendingReq")) != QLatin1String("0");
}

// Builds the layout from the switches alone, without reading settings. The array index is the grid
// column number, so the headers must stay in the order in which the grid is filled.
std::array<GridColumn, 30> GridLayout(const ColumnSwitches &switches)
{
    static const char *const headers[30] = {"",
                                            "Status",
                                            "Status",
                                            "Trans Date",
                                            "Adm No",
                                            "Hosp No",
                                            "Patient Name",
                                            "Item Code",
                                            "Procedure Name",
                                            "Transaction Date",
                                            "RoomID",
                                            "RequestDoctorCode",
                                            "Birthdate",
                                            "Age",
                                            "Sex",
                                            "RefNum",
                                            "Accession#",
                                            "Section",
                                            "Encoded By",
                                            "Edited By",
                                            "Verified By",
                                            "",
                                            "Classification",
                                            "Machine",
                                            "PROCEDURE DATE",
                                            "Time Verified",
                                            "Time Drafted",
                                            "Is Released",
                                            "SortingDate",
                                            "Is Request Email"};
    std::array<GridColumn, 30> layout;
    // Every column starts at width 0 except column 2, the shown status, which no switch controls.
    // Columns without a switch, such as Item Code (7) and Birthdate (12), therefore stay at width
    // 0 and still keep their place and header.
    for (int c = 0; c < 30; ++c)
        layout[size_t(c)] = {QLatin1String(headers[c]), c == 2 ? 2000 : 0};
    for (int i = 0; i < ColumnSwitchCount; ++i) {
        // With the Age switch on, column 13 gets 600; with it off, 0.
        const int width = switches[size_t(i)] ? Switches[i].width : 0;
        layout[size_t(Switches[i].column)].width = width;
        // The test keeps -1 from being cast to a huge array index.
        if (Switches[i].column2 >= 0) layout[size_t(Switches[i].column2)].width = width;
    }
    return layout;
}

ListPreferences LoadListPreferences()
{
    ListPreferences p;
    auto get = [](const char *key, const QString &absent = {}) {
        return GetSetting(ListSettingsApp, ListSettingsSection, QLatin1String(key), absent);
    };
    // An exact comparison: an absent key or any other text leaves the box unticked.
    p.searchByHospNum = get("SEARCHBYHOSPNUM3") == QLatin1String("vbChecked");
    p.searchByResident = get("SEARCHBYRESIDENT3") == QLatin1String("vbChecked");
    p.searchByAccession = get("SEARCHBYACCESSION3") == QLatin1String("vbChecked");
    p.groupBy = get("GROUPBY") == QLatin1String("vbChecked");
    // One reading: the panel shows the cap the list applies.
    const QString all = get("SELECTALL", QStringLiteral("C"));
    // In the list query "B" caps the rows at 50 and "C" at 100 when all dates are searched, and
    // "A" sets no cap. An unknown or empty text becomes "C", so damaged settings cannot lead to an
    // uncapped list.
    p.selectAll = all == QLatin1String("A") || all == QLatin1String("B") ? all : QStringLiteral("C");
    // Only "0" selects field 0; everything else, including an absent key, gives 1. The direction
    // below works alike: descending unless "0" is stored.
    p.orderField = get("ORDERFIELDS", QStringLiteral("1")).trimmed() == QLatin1String("0") ? 0 : 1;
    p.descending = get("ORDERBY", QStringLiteral("1")) != QLatin1String("0");
    p.emailColorCoding = asBoolean(get("EnableEmailColorCoding", QStringLiteral("0")), false);
    // The key is spelled this way in the save as well; both must change together or the chosen
    // colour is lost.
    p.emailColor = colourOf(get("EmaiColorCoding"), 12648447);
    p.imageColorCoding = asBoolean(get("EnableWithImageColorCoding", QStringLiteral("0")), false);
    p.imageColor = colourOf(get("WithImageColorCoding"), 12648447);
    p.searchByExam = asBoolean(get("SEARCHBYEXAM", QStringLiteral("0")), false);
    return p;
}

// Each text has to take the form LoadListPreferences tests for: checked() for the first four
// boxes, flag() for the switches read through asBoolean, decimal numbers for the colours. The cap
// letter is written as it stands and only corrected on loading.
void SaveListPreferences(const ListPreferences &p)
{
    auto put = [](const char *key, const QString &value) {
        SaveSetting(ListSettingsApp, ListSettingsSection, QLatin1String(key), value);
    };
    put("SEARCHBYHOSPNUM3", checked(p.searchByHospNum));
    put("SEARCHBYRESIDENT3", checked(p.searchByResident));
    put("SEARCHBYACCESSION3", checked(p.searchByAccession));
    put("GROUPBY", checked(p.groupBy));
    put("SELECTALL", p.selectAll);
    put("ORDERFIELDS", QString::number(p.orderField));
    put("ORDERBY", p.descending ? QStringLiteral("1") : QStringLiteral("0"));
    put("EnableEmailColorCoding", flag(p.emailColorCoding));
    put("EmaiColorCoding", QString::number(p.emailColor));
    put("EnableWithImageColorCoding", flag(p.imageColorCoding));
    put("WithImageColorCoding", QString::number(p.imageColor));
    put("SEARCHBYEXAM", flag(p.searchByExam));
}

// Ticked until "0" is saved. The default "1" is repeated in SaveExamByCode, and the two must
// agree.
bool ExamByCodeTicked()
{
    return GetSetting(ListSettingsApp, ListSettingsSection, QStringLiteral("SEARCHBYEXAM_CODE"),
                      QStringLiteral("1")) == QLatin1String("1");
}
void SaveExamByCode(bool ticked)
{
    saveUnlessItReadsSo(ListSettingsSection, QStringLiteral("SEARCHBYEXAM_CODE"), QStringLiteral("1"),
                        flag(ticked));
}
// Unticked by default, so unticking the box on a new workstation writes nothing.
bool MyPatientsTicked()
{
    return GetSetting(ListSettingsApp, ListSettingsSection, QStringLiteral("MYPATIENT"),
                      QStringLiteral("0")) == QLatin1String("1");
}
void SaveMyPatients(bool ticked)
{
    saveUnlessItReadsSo(ListSettingsSection, QStringLiteral("MYPATIENT"), QStringLiteral("0"), flag(ticked));
}
// Kept in a settings section of its own, and on by default.
bool AutoSearchOn()
{
    return GetSetting(ListSettingsApp, QStringLiteral("AUTOSEARCHING"), QStringLiteral("ISENABLED"),
                      QStringLiteral("1")) == QLatin1String("1");
}
void SaveAutoSearch(bool on)
{
    saveUnlessItReadsSo(QStringLiteral("AUTOSEARCHING"), QStringLiteral("ISENABLED"), QStringLiteral("1"),
                        flag(on));
}
// Returns the stored text without parsing it, so the caller has to cope with an empty or malformed
// date.
QString DefaultStartingDate()
{
    return GetSetting(ListSettingsApp, ListSettingsSection, QStringLiteral("DEFAULTSTARTINGDATE"));
}
void SaveDefaultStartingDate(const QString &text)
{
    SaveSetting(ListSettingsApp, ListSettingsSection, QStringLiteral("DEFAULTSTARTINGDATE"), text);
}

} // namespace worklist
