/*
 * Searches patients by one of three fields, lists them and hands the chosen one's numbers to the
 * caller. Form_Load turns the caller's ListOption and SearchField into control states; runSearch
 * goes the other way and writes both back from the controls before PatientList queries through the
 * shared AssessInfo object. selectCurrent checks the chosen row against the cash-basis flags and
 * then fills HospNumber, Idnumber, SearchNow and SearchOption1. isCancel tells the caller a pick
 * from a plain close, and the current-registration tick is kept in the settings from one showing
 * to the next.
 */
#include "lookups/frmpatientlist.h"

#include "lookups/clsassessinfo.h"
#include "lookups/grid_support.h"
#include "lookups/statements.h"

#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

using namespace platform;
using common::Prog;

namespace {
// Settings are filed under this name; saving and reading must use the same name, section and key,
// or Form_Load falls back to its default.
const QString App = QStringLiteral("KESTRARADIOLOGY");

// Twips rounded to the nearest whole, halves to even, from single precision.
double roundTwips(float value)
{
    // For example 1433.33 becomes 1433, 2.5 becomes 2 and 3.5 becomes 4. The float parameter is
    // what brings the value down to single precision before it is rounded.
    return std::nearbyint(value);
}

// The cash-basis flag column of a section form, "" when the form has none.
QString flagColumnOf(const QString &form)
{
    // The match is exact, case included. For a form not listed here selectCurrent skips the flag
    // and refuses nobody, so a section with its own flag column needs a line here.
    if (form == QLatin1String("XRAY")) return QStringLiteral("OkeyXRay");
    if (form == QLatin1String("CTSCAN")) return QStringLiteral("OkeyCT");
    if (form == QLatin1String("ULTRA")) return QStringLiteral("OkeyUltra");
    if (form == QLatin1String("MRI")) return QStringLiteral("OkeyMRI");
    if (form == QLatin1String("MAMMO")) return QStringLiteral("OkeyMammo");
    if (form == QLatin1String("OBULTRA")) return QStringLiteral("OkeyOB");
    if (form == QLatin1String("NUCLEAR")) return QStringLiteral("OkeyNu");
    return {};
}
} // namespace

void frmPatientList::Design()
{
    SetCaption(QStringLiteral("Patient List"));
    SetStartUpPosition(2);
    Move(0, 0, 15285, 9300);
    SetKeyPreview(true);

    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Patient List"), 800,
                            {20.25, false, 0xFFFFFF, QStringLiteral("Arial")});
    Label6->Move(240, 120, 12000, 555);

    fraSearch(0)->Move(120, 900, 4200, 7600);
    fraSearch(1)->Move(4440, 900, 10700, 7600);
    fraSearch(1)->SetCaption(QStringLiteral("Select A Patient from the grid then click SELECT button."));
    QWidget *left = fraSearch(0);
    Label1->SetContainer(left);
    Label1->Move(120, 300, 3900, 255);
    Label1->SetCaption(QStringLiteral("1. Select Patient Type:").leftJustified(35));
    cmbPatientCode->SetContainer(left);
    cmbPatientCode->Move(120, 600, 3900, 315);
    cmbPatientCode->SetStyle(2);
    // The order of the two items is a rule: setTitle, runSearch and selectCurrent take index 0 as
    // confined patients and everything else as out-patients.
    cmbPatientCode->AddItem(QStringLiteral("Confined Patients"));
    cmbPatientCode->AddItem(QStringLiteral("OPD/Regular Patients"));
    chkCurrentt->SetContainer(left);
    chkCurrentt->Move(120, 1020, 3900, 315);
    chkCurrentt->SetCaption(QStringLiteral("CURRENT REGISTRATION"));
    // This tick and the option below are set before the Click handlers are assigned, so the design
    // values are not written to the settings.
    chkCurrentt->SetValue(1);
    Label2->SetContainer(left);
    Label2->Move(120, 1440, 3900, 255);
    Label2->SetCaption(QStringLiteral("2. Select Search Option:").leftJustified(33));
    Frame3->SetContainer(left);
    Frame3->Move(120, 1740, 3900, 500);
    optHosp->SetContainer(Frame3);
    optHosp->Move(120, 160, 1200, 285);
    optHosp->SetCaption(QStringLiteral("&HospNo."));
    optAdm->SetContainer(Frame3);
    optAdm->Move(1320, 160, 1200, 285);
    optAdm->SetCaption(QStringLiteral("&AdmNo."));
    optLastName->SetContainer(Frame3);
    optLastName->Move(2520, 160, 1300, 285);
    optLastName->SetCaption(QStringLiteral("&Lastname"));
    optLastName->SetValue(true);
    txtSearch->SetContainer(left);
    txtSearch->Move(120, 2400, 3900, 315);
    txtSearch->SetBackColor(0xC0FFFF);
    txtSearch->SetMaxLength(20);
    txtSearch->SetTabIndex(0);
    cmdSearch->SetContainer(left);
    cmdSearch->Move(120, 2820, 3900, 435);
    cmdSearch->SetCaption(QStringLiteral("Search"));
    cmdOK->SetContainer(left);
    cmdOK->Move(120, 3400, 1900, 435);
    cmdOK->SetCaption(QStringLiteral("&Select"));
    cmdOK->SetToolTipText(QStringLiteral("Ok"));
    cmdCancel->SetContainer(left);
    cmdCancel->Move(2120, 3400, 1900, 435);
    cmdCancel->SetCaption(QStringLiteral("&Close"));
    cmdCancel->SetToolTipText(QStringLiteral("Close Window"));
    cmdCancel->SetCancel(true);
    cmdAddWalkIn->SetContainer(left);
    cmdAddWalkIn->Move(120, 3960, 3900, 435);
    cmdAddWalkIn->SetCaption(QStringLiteral("Add Walkin"));

    flexMSHList->SetContainer(fraSearch(1));
    flexMSHList->Move(120, 300, 10400, 7100);
    flexMSHList->SetFixedRows(1);
    flexMSHList->SetFixedCols(0);
    flexMSHList->SetSelectionMode(flexSelectionByRow);
    flexMSHList->SetCols(5);
    // Row 0 is the heading, so one row means an empty list; the handlers below test for more than
    // one row before they move to or sort the data.
    flexMSHList->SetRows(1);
    const char *const heads[] = {"Admission No.", "Hospital No.", "Last Name", "First Name", "Middle Name"};
    for (int c = 0; c < 5; ++c)
        flexMSHList->SetTextMatrix(0, c, QString::fromLatin1(heads[c]));
    flexMSHList->SetToolTipText(QStringLiteral("Click Header to Sort |      Double click to select"));

    cmbPatientCode->Click = [this] { setTitle(); };
    // The tick is saved at each click and not at closing, so it is kept even when the user leaves
    // without a pick.
    chkCurrentt->Click = [this] {
        SaveSetting(App, QStringLiteral("CURRENTREGSETTINGS"), QStringLiteral("ISENABLED"),
                    chkCurrentt->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        setTitle();
    };
    // The stored number is the option's SearchField number: 2 for the admission number here, 3 for
    // the last name below.
    optAdm->Click = [this] {
        SaveSetting(App, QStringLiteral("OPTIONSETTINGS"), QStringLiteral("HOSP/IDNUM/LASTNAME"),
                    QStringLiteral("2"));
    };
    optLastName->Click = [this] {
        SaveSetting(App, QStringLiteral("OPTIONSETTINGS"), QStringLiteral("HOSP/IDNUM/LASTNAME"),
                    QStringLiteral("3"));
        // Form_Load also sets this option, at a time when the window is not yet on screen and the
        // box cannot take the focus.
        if (txtSearch->Visible()) txtSearch->SetFocus();
    };
    cmdSearch->Click = [this] { runSearch(); };
    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            // Zeroing the key swallows Enter, so the text box does not handle it as well.
            KeyAscii = 0;
            runSearch();
            return;
        }
        lookups::UpperCaseTyped(KeyAscii);
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown && flexMSHList->Enabled()) {
            // Starts at the first data row, so that Enter in the grid can select it at once; with
            // just the heading the row is left alone.
            if (flexMSHList->Rows() > 1) flexMSHList->SetRow(1);
            flexMSHList->SetFocus();
        }
    };
    cmdOK->Click = [this] { selectCurrent(); };
    cmdCancel->Click = [this] { closeWithoutPick(); };
    // The cancel state is set before the list closes, and the list closes before registration
    // opens, so the two windows do not overlap. The function is tested first because calling an
    // empty std::function throws.
    cmdAddWalkIn->Click = [this] {
        isCancel = true;
        DrugID.clear();
        Unload();
        if (ShowWalkInRegistration) ShowWalkInRegistration();
    };
    flexMSHList->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            selectCurrent();
        }
    };
    lookups::WireTopRowEscape(*flexMSHList, *txtSearch, topRowCounter_,
                              [this](bool on) { Emphasize(*flexMSHList, on); });
    flexMSHList->DblClick = [this] {
        const int row = flexMSHList->Row();
        // A double click counts on a data row whose hospital number has at least two characters,
        // so the heading and blank rows do nothing.
        if (row >= 1 && flexMSHList->Cols() > 1 && flexMSHList->TextMatrix(row, 1).size() >= 2)
            selectCurrent();
    };
    flexMSHList->MouseUp = [this](int, int, double, double) {
        // Releasing the button over the heading sorts by the column under the mouse; on other rows
        // it does nothing.
        if (flexMSHList->MouseRow() == 0 && flexMSHList->Rows() > 1)
            ModFunc::SortGridColumn(flexMSHList->MouseCol(), *flexMSHList);
    };
}

// Puts the caller's inputs into the controls and resets isCancel and DrugID, but leaves the
// numbers of the last pick. No search runs here; the grid is filled by Search or Enter.
void frmPatientList::Form_Load()
{
    isCancel = true;
    topRowCounter_ = 0;

    // Hiding the box does not take it out of play: runSearch, setTitle and selectCurrent still
    // read its value, which comes from the settings below.
    chkCurrentt->SetVisible(Prog.RisSetting34);
    common::ApplyColorScheme({nullptr, Shape2, Label6});
    DrugID.clear();
    // An empty SearchString leaves the box's text as it is.
    if (!SearchString.isEmpty()) txtSearch->SetText(SearchString);
    cmdAddWalkIn->SetEnabled(ListOption == 1);
    // Options 4 and 1 start on out-patients, all others on confined patients. Option 1 also
    // enables Add Walkin.
    cmbPatientCode->SetListIndex(ListOption == 4 || ListOption == 1 ? 1 : 0);
    cmbPatientCode->SetEnabled(ComboBoxEnable);
    if (SearchField == 1)
        optHosp->SetValue(true);
    else if (SearchField == 2)
        optAdm->SetValue(true);
    else
        optLastName->SetValue(true);
    cmdAddWalkIn->SetVisible(Prog.SetupWalkIn);
    // With nothing saved yet the default "1" ticks the box.
    const bool current = GetSetting(App, QStringLiteral("CURRENTREGSETTINGS"), QStringLiteral("ISENABLED"),
                                    QStringLiteral("1")) == QLatin1String("1");
    chkCurrentt->SetValue(current ? 1 : 0);
    // Comes last because the title is made from the combo and the tick set above.
    setTitle();
}

void frmPatientList::Form_Resize()
{
    if (WindowState() == vbMinimized) return;
    const double h = ScaleHeight(), w = ScaleWidth(), band = Shape2->Height();
    // 1300 and 1200 are the largest amounts taken off below, so past this test each height and
    // width is above zero. With a window 15285 wide and a left frame of 4200, the right frame
    // becomes 10585 and the grid 9885.
    if (h - band - 1300 <= 0 || w - fraSearch(0)->Width() - 1200 <= 0) return;
    fraSearch(0)->SetHeight(h - band - 800);
    fraSearch(1)->SetHeight(h - band - 800);
    flexMSHList->SetHeight(h - band - 1300);
    Shape2->SetWidth(w);
    fraSearch(1)->SetWidth(w - fraSearch(0)->Width() - 500);
    flexMSHList->SetWidth(w - fraSearch(0)->Width() - 1200);
}

void frmPatientList::Form_QueryUnload(int &, int UnloadMode)
{
    // Closing from the window's own menu or for the next user counts as a cancel. Unload called
    // from code comes with another mode, so the False that selectCurrent set survives. The close
    // itself is not stopped.
    if (UnloadMode == vbFormControlMenu || UnloadMode == UnloadForNextUser) {
        isCancel = true;
        DrugID.clear();
    }
}

void frmPatientList::setTitle()
{
    QString title = cmbPatientCode->ListIndex() == 0 ? QStringLiteral("InPatient List ")
                                                     : QStringLiteral("OutPatient List");
    if (chkCurrentt->Value() == 1) title += QStringLiteral(" - (Currently Registered/Admitted) ");
    Label6->SetCaption(title);
}

void frmPatientList::runSearch()
{
    const bool out = cmbPatientCode->ListIndex() != 0;
    const bool current = chkCurrentt->Value() == 1;
    // Current out-patients give 4, all out-patients 5, current confined ones 3 and all confined
    // ones 6. This overwrites the caller's value: a window opened with option 1 holds 4 or 5 after
    // an out-patient search.
    ListOption = out ? (current ? 4 : 5) : (current ? 3 : 6);
    SearchField = optHosp->Value() ? 1 : optAdm->Value() ? 2 : 3;
    SearchString = txtSearch->Text();
    PatientList(SearchString, ListOption, SearchField);
}

void frmPatientList::PatientList(const QString &strSearch, int intOption, int intOption2)
{
    SetMousePointer(vbHourglass);
    flexMSHList->SetRedraw(false);
    // The old rows go before the query runs, so a search that brings nothing back does not leave
    // the previous patients to be picked.
    flexMSHList->Clear();
    flexMSHList->SetRows(1);
    lookups::clsAssessInfo &info = lookups::AssessInfo();
    if (auto rs = info.PatientList(intOption, intOption2, strSearch)) {
        flexMSHList->SetDataSource(*rs);
        rs->Close();
        // At the design width of 10400 this is 10400 / 6 - 300 = 1433.33, so 1433, and column 1
        // gets 833. Columns 8 to 11 get 0 and are hidden, 12 to 16 get 900, and later ones keep
        // the width they have.
        const double w0 = roundTwips(float(flexMSHList->Width()) / 6.0f - 300.0f);
        for (int c = 0; c < flexMSHList->Cols(); ++c) {
            double width = w0;
            if (c == 1)
                width = w0 - 600;
            else if (c >= 8 && c <= 11)
                width = 0;
            else if (c >= 12 && c <= 16)
                width = 900;
            else if (c > 16)
                continue;
            flexMSHList->SetColWidth(c, width);
        }
        // Must follow the loop, because it knows hidden columns by their width of 0.
        widenToTexts();
    }
    flexMSHList->SetRedraw(true);
    SetMousePointer(vbDefault);
}

void frmPatientList::widenToTexts()
{
    // A shown column is at least as wide as its heading and its longest
    // text, with the cell's own margin.
    FlexGrid &grid = *flexMSHList;
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) <= 0) continue;
        const int needs = grid.TextWidthNeeded(c);
        if (needs == 0) continue;
        // The need is in pixels and the width in twips. At 96 dots per inch a pixel is 15 twips,
        // so a text of 100 pixels needs 108 * 15 = 1620 and widens a column of 1433, while one of
        // 80 needs 1320 and changes nothing.
        const double twips = PixelsToTwips(needs + 8);
        if (grid.ColWidth(c) < twips) grid.SetColWidth(c, twips);
    }
}

void frmPatientList::Emphasize(FlexGrid &msflexVar, bool lHigh)
{
    lookups::EmphasizeCell(msflexVar, *this, lHigh);
}

void frmPatientList::selectCurrent()
{
    // Goes False before the checks, so it stays False while the window remains open after a
    // refusal; Close, Add Walkin and the window's own menu set it back to True.
    isCancel = false;
    const int r = flexMSHList->Row();
    if (r < 1 || flexMSHList->Cols() < 2) return;
    const QString id = flexMSHList->TextMatrix(r, 0);
    // A row with CASH in place of an admission number has no flags to look up, so the hospital
    // number serves as both numbers.
    if (id == QLatin1String("CASH")) {
        HospNumber = flexMSHList->TextMatrix(r, 1);
        Idnumber = HospNumber;
    } else {
        Recordset rs = common::Open(lookups::sql::PatientCashBasisFlags(id));
        if (!rs.Eof()) {
            const QString column = flagColumnOf(Prog.CurrentSectionForm);
            // Only an admission's own flag can bar the pick: the registration
            // half of the statement carries a constant, never the flag.
            const QString found = rs.Text("IDNum");
            // A number that ends in a digit is taken as an admission, one that ends in a letter is
            // not, and an empty one is tested first because back() needs a character.
            const bool admission = !found.isEmpty() && found.back().isDigit();
            bool charged = false;
            if (admission && !column.isEmpty() && !rs.IsNull(column)) {
                const QVariant flag = rs.Value(column);
                // The flag can arrive as a Boolean or as a number, where True is -1; a number of 1
                // does not count as set.
                charged = flag.typeId() == QMetaType::Bool ? flag.toBool() : flag.toInt() == -1;
            }
            // Closed before the message, so the recordset is not held open while the box waits for
            // the user.
            rs.Close();
            if (charged) {
                MsgBox(QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option."),
                       vbInformation, QStringLiteral("Message Alert"));
                // The window stays open with the earlier numbers untouched, and the user can
                // choose another patient.
                return;
            }
            HospNumber = flexMSHList->TextMatrix(r, 1);
            Idnumber = id;
        }
    }
    SearchNow = true;
    const bool out = cmbPatientCode->ListIndex() != 0;
    const bool current = chkCurrentt->Value() == 1;
    // Uses the same numbers as runSearch, but as text and from the controls as they stand now,
    // which may have changed since the list was filled.
    SearchOption1 = out ? (current ? QStringLiteral("4") : QStringLiteral("5"))
                        : (current ? QStringLiteral("3") : QStringLiteral("6"));
    Unload();
}

void frmPatientList::closeWithoutPick()
{
    isCancel = true;
    DrugID.clear();
    Unload();
}
