/*
 * Runs a report launcher whose visible rows depend on the report code, the search switch and the
 * site. Design places every row once; Form_Load then reveals the ones needed, with helpers that
 * resize the window and move the buttons to fit. The pickers write a chosen code into a text box,
 * and Input hands those codes out by token, leaving other tokens to ReportLauncher. The user group
 * options work differently: a click stores a letter in SelectedCode and runs the statistics report
 * at once.
 */
#include "reports/frmdaterange.h"

#include "common/state.h"
#include "lookups/clsradiologist.h"
#include "lookups/clsradiorevenuecode.h"
#include "lookups/codesearch_component.h"
#include "reports/launcher_own_reports.h"

#include <QPainter>

namespace reports {

using common::Prog;

namespace {

const LauncherLayout dateRangeLayout = {
    "Date Range Filter", 5895, 3255, false, true, 435, 585, 2880, 2195, 4350, 2190, &DateRangeCatalogue,
};

// The user groups of the per-user statistics and the letter each stands for.
struct UserGroup {
    const char *caption;
    const char *letter;
};
// The position is the option's index: Design captions option i from entry i, and a click reads the
// letter at the same place. The letters do not follow the positions (index 1 is "C", index 2 is
// "B"), so they cannot be computed from the index.
const UserGroup userGroups[] = {{"Consultant", "A"}, {"Technologist", "C"}, {"Resident", "B"},
                                {"Typist", "D"},     {"Receptionist", "E"}, {"Referrals", "F"}};

// The exam list of a section form, its record and, for the item picker,
// whether the section may search it.
struct ExamList {
    const char *form;
    const char *ownCode; // the section code that may search it ("" for none)
    int list;
};
const ExamList itemLists[] = {
    {"CTSCAN", "CT", 14}, {"XRAY", "XR", 29}, {"ULTRA", "US", 27}, {"NUCLEAR", "NU", 20}};
// Searched when the current section form matches no row of itemLists.
constexpr int otherRevenueList = 21;

// The search layouts, as data: the window and panel heights and the rows
// they bring into view.
constexpr double searchInnerHeight = 3915;
// Tall enough to uncover the company row, which ends at 1710 + 315 = 2025 within the panel.
constexpr double searchPanelHeight = 2355;
constexpr double searchButtonsTop = 3210;

// Draws two diagonals from 3 to 11 in a 14 pixel square, so a transparent margin stays around the
// cross.
QPixmap closeMark()
{
    QPixmap mark(14, 14);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(3, 3, 11, 11);
    p.drawLine(11, 3, 3, 11);
    return mark;
}

} // namespace

const LauncherLayout &frmDateRange::Layout() const
{
    return dateRangeLayout;
}

void frmDateRange::Design()
{
    // The base goes first: the code below relies on Picture1, Label1 and the buttons, which this
    // class uses but does not declare.
    ReportLauncher::Design();

    // Patient types and company, in the panel below its visible height.
    Line1->SetContainer(Picture1);
    Line1->Move(0, 1200, 5325, 30);
    Line1->SetPoints(0, 15, 5325, 15);
    const char *types[] = {"Inpatient", "Outpatient", "Both"};
    const double typeLeft[] = {990, 2280, 3720};
    for (int i = 0; i < 3; ++i) {
        optPxType(i)->SetContainer(Picture1);
        optPxType(i)->Move(typeLeft[i], 1320, 1300, 285);
        optPxType(i)->SetCaption(QString::fromLatin1(types[i]));
    }
    // "Both" is preset, so PatientTypeChosen gives "A" until the user picks another type, even
    // while the options are hidden.
    optPxType(2)->SetValue(true);
    // Below the panel's height: out of sight, and out of Tab's way, until a
    // search layout shows them.
    for (int i = 0; i < 3; ++i)
        optPxType(i)->SetVisible(false);
    Label1(2)->SetContainer(Picture1);
    Label1(2)->Move(0, 1740, 1380, 285);
    Label1(2)->SetCaption(QStringLiteral("Company"));
    Label1(2)->SetAlignment(platform::vbRightJustify);
    txtCompName->SetContainer(Picture1);
    txtCompName->Move(1440, 1710, 2985, 315);
    // Locked, so that the shown name changes only together with txtCompID, through a search or the
    // Backspace handler.
    txtCompName->SetLocked(true);
    txtCompName->KeyPress = [this](int &KeyAscii) { txtCompName_KeyPress(KeyAscii); };
    // Lies hidden under txtCompName and holds the bare company code for the report, while the
    // visible box shows code and name.
    txtCompID->SetContainer(Picture1);
    txtCompID->Move(1440, 1710, 2985, 315);
    txtCompID->SetVisible(false);
    txtCompID->SetEnabled(false);
    cmdSearchAccount->SetContainer(Picture1);
    cmdSearchAccount->Move(4440, 1710, 375, 315);
    cmdSearchAccount->SetCaption(QStringLiteral("..."));
    cmdSearchAccount->Click = [this] { cmdSearchAccount_Click(); };
    // The three controls are of different classes; the casts to their common base let one loop
    // hide them.
    for (platform::ControlEvents *c : {static_cast<platform::ControlEvents *>(Label1(2)),
                                       static_cast<platform::ControlEvents *>(txtCompName.get()),
                                       static_cast<platform::ControlEvents *>(cmdSearchAccount.get())})
        c->controlWidget()->setVisible(false);

    // The item row, hidden until the item layout shows it.
    Label1(3)->SetContainer(Picture1);
    Label1(3)->Move(225, 2175, 1155, 285);
    Label1(3)->SetCaption(QStringLiteral("Procedure"));
    Label1(3)->SetVisible(false);
    txtProcedure->SetContainer(Picture1);
    txtProcedure->Move(1440, 2100, 3000, 315);
    txtProcedure->SetVisible(false);
    // The user types a search text in txtProcedure, but the report gets this hidden box, which is
    // filled by a completed pick in cmdProcedure_Click.
    txtCode->SetContainer(Picture1);
    txtCode->Move(1440, 2100, 3000, 315);
    txtCode->SetLocked(true);
    txtCode->SetVisible(false);
    cmdProcedure->SetContainer(Picture1);
    cmdProcedure->Move(4485, 2085, 375, 315);
    cmdProcedure->SetCaption(QStringLiteral("..."));
    cmdProcedure->SetVisible(false);
    cmdProcedure->Click = [this] { cmdProcedure_Click(); };

    // The income report's grouping.
    Picture3->SetBorderStyle(0);
    // Overlaps the exam row's place on the form. Form_Load never shows both, since one needs the
    // exam site and the other needs any other site.
    Picture3->Move(420, 1820, 5325, 315);
    chkSection->SetContainer(Picture3);
    chkSection->Move(15, 0, 4000, 285);
    chkSection->SetCaption(QStringLiteral("Group by Exam Section"));

    // One site's exam row.
    txtExamID->Move(430, 1580, 400, 315);
    // Disabled: the exam code comes from the picker behind the IncomeReport button, not from
    // typing.
    txtExamID->SetEnabled(false);
    IncomeReport->Move(830, 1560, 375, 335);
    IncomeReport->SetCaption(QStringLiteral("..."));
    IncomeReport->Click = [this] { IncomeReport_Click(); };
    txtExamName->Move(1200, 1580, 4550, 315);
    txtExamName->SetEnabled(false);
    txtExamName->SetText(QStringLiteral("Exam/Item Name"));

    // The radiologist row, below the window until a code needs it.
    Label3->Move(330, 4230, 1860, 285);
    Label3->SetCaption(QStringLiteral("Select Radiologist :"));
    txtRadioID->Move(2220, 4200, 825, 315);
    // Return opens the picker. Setting KeyAscii to 0 swallows the key, so the box does not handle
    // it as well.
    txtRadioID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != platform::vbKeyReturn) return;
        KeyAscii = 0;
        cmdRadio_Click();
    };
    cmdRadio->Move(3060, 4200, 375, 315);
    cmdRadio->SetCaption(QStringLiteral("..."));
    cmdRadio->Click = [this] { cmdRadio_Click(); };
    txtRadio->Move(3450, 4200, 2295, 315);
    txtRadio->SetLocked(true);

    // The user groups of the per-user statistics.
    pctPatientType->SetBorderStyle(1);
    pctPatientType->Move(6600, 480, 4095, 1635);
    pctPatientType->SetVisible(false);
    lblOptions->SetContainer(pctPatientType);
    lblOptions->Move(120, 60, 2000, 285);
    lblOptions->SetCaption(QStringLiteral("Options"));
    lblOptions->SetFontBold(true);
    Image2->SetContainer(pctPatientType);
    Image2->Move(3720, 60, 240, 240);
    Image2->SetPicture(closeMark());
    // Closing the panel only hides it; no group is chosen and no report runs.
    Image2->Click = [this] { pctPatientType->SetVisible(false); };
    for (int i = 0; i < 6; ++i) {
        platform::OptionButton *option = optPatientType(i);
        option->SetContainer(pctPatientType);
        // Two columns of three: option 4 goes to the right column at 420 + 1 * 360 = 780.
        option->Move(i < 3 ? 240 : 2160, 420 + (i % 3) * 360, 1800, 315);
        option->SetCaption(QString::fromLatin1(userGroups[i].caption));
    }
    optPatientType.Click = [this](int Index) { optPatientType_Click(Index); };

    // Tab goes from the dates through whatever rows the code shows, then to
    // the buttons.
    platform::ControlEvents *order[] = {optPxType(0),     optPxType(1), optPxType(2), txtCompName,
                                        cmdSearchAccount, txtProcedure, cmdProcedure, chkSection,
                                        IncomeReport,     txtRadioID,   cmdRadio};
    // The eleven controls take indexes 2 to 12, after the date boxes.
    int index = 2;
    for (platform::ControlEvents *c : order)
        c->SetTabIndex(index++);
}

void frmDateRange::Form_Load()
{
    // The base loads first, then the rows are chosen. The search layouts come after the
    // radiologist row and set the height and button tops again, so the last layout called decides
    // them.
    ReportLauncher::Form_Load();
    pctPatientType->SetLeft(0);
    // Upper case lets the "INCOME" and "RADLOGBOOK" tests below match however the code was typed
    // by the caller.
    const QString code = ReportCode.toUpper();
    // The radiologist row lies below the window until a report needs it:
    // hidden, nothing of it shows cut at the window's edge.
    const bool radiologist = ReportCode == QLatin1String("PROFFEES");
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, txtRadioID, cmdRadio, txtRadio})
        w->setVisible(radiologist);
    if (radiologist) showRadiologistRow();
    if (SearchSwitch()) {
        ShowCompanySearch();
        // Must follow ShowCompanySearch, because it hides the company row and patient types that
        // call has just shown.
        if (ReportCode == QLatin1String("CENSUSPERITEM")) ShowItemCodeSearch();
    }
    const bool examSite = Prog.ClientCode == QLatin1String("BEX");
    const bool examCode = code == QLatin1String("INCOME") || code == QLatin1String("RADLOGBOOK");
    // For "INCOME" the exam site gets this row and no grouping box, and other sites get the
    // reverse. "RADLOGBOOK" gets the row at the exam site and neither elsewhere.
    const bool examRow = examSite && examCode;
    txtExamID->SetVisible(examRow);
    IncomeReport->SetVisible(examRow);
    txtExamName->SetVisible(examRow);
    Picture3->SetVisible(!examSite && code == QLatin1String("INCOME"));
    if (examSite) Line1->SetVisible(false);
}

// Clears the group options at each activation, so that no earlier choice stays marked and the same
// group can be picked again.
void frmDateRange::Form_Activate()
{
    for (int i = 0; i < 6; ++i)
        optPatientType(i)->SetValue(false);
}

void frmDateRange::showRadiologistRow()
{
    // The report needs a radiologist: the row comes into view above the
    // buttons, where the user sees it.
    const double top = 1850;
    Label3->Move(420, top + 30);
    txtRadioID->SetTop(top);
    cmdRadio->SetTop(top);
    txtRadio->SetTop(top);
    cmdOk->SetTop(top + 480);
    cmdCancel->SetTop(top + 480);
    // With top at 1850 the buttons start at 2330 and the height becomes 3065. Change these
    // together, or the buttons may be cut off.
    SetHeight(top + 480 + 585 + 150);
}

// Sets what is hidden as well as what is shown, so it gives the complete company layout even after
// ShowItemCodeSearch.
void frmDateRange::ShowCompanySearch()
{
    SetHeight(searchInnerHeight);
    Picture1->SetHeight(searchPanelHeight);
    for (int i = 0; i < 3; ++i)
        optPxType(i)->SetVisible(true);
    Label1(2)->SetVisible(true);
    cmdSearchAccount->SetVisible(true);
    txtCompName->SetVisible(true);
    Label1(3)->SetVisible(false);
    txtProcedure->SetVisible(false);
    cmdProcedure->SetVisible(false);
    cmdCancel->SetTop(searchButtonsTop);
    cmdOk->SetTop(searchButtonsTop);
}

void frmDateRange::ShowItemCodeSearch()
{
    SetHeight(searchInnerHeight);
    Picture1->SetHeight(searchPanelHeight);
    for (int i = 0; i < 3; ++i)
        optPxType(i)->SetVisible(false);
    Label1(2)->SetVisible(false);
    cmdSearchAccount->SetVisible(false);
    txtCompName->SetVisible(false);
    Label1(3)->SetVisible(true);
    // Moves the item row up from about 2100 into the place of the company row, which is hidden
    // above.
    Label1(3)->SetTop(1700);
    txtProcedure->SetVisible(true);
    txtProcedure->SetTop(1700);
    cmdProcedure->SetVisible(true);
    cmdProcedure->SetTop(1700);
    cmdCancel->SetTop(searchButtonsTop);
    cmdOk->SetTop(searchButtonsTop);
}

// Returns the codes the pickers stored, not the names on show. A code is empty if nothing was
// picked; no check is made here.
QVariant frmDateRange::Input(Tok tok)
{
    switch (tok) {
    case Tok::CompanyCode:
        return txtCompID->Text();
    case Tok::ExamCode:
        return txtExamID->Text();
    case Tok::ItemCode:
        return txtCode->Text();
    case Tok::GroupBySection:
        // Only a value of 1 counts as ticked; any other gives "0".
        return chkSection->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return ReportLauncher::Input(tok);
    }
}

QString frmDateRange::PatientTypeChosen()
{
    if (optPxType(0)->Value()) return QStringLiteral("I");
    if (optPxType(1)->Value()) return QStringLiteral("O");
    return QStringLiteral("A");
}

void frmDateRange::cmdSearchAccount_Click()
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    // List 3 opens with no search text. Without a pick the method ends here and the earlier
    // company stays.
    if (!search.SearchListing(QString(), 3)) return;
    txtCompID->SetText(search.CompanyRecord().ResultCode);
    txtCompName->SetText(search.CompanyRecord().ResultCode + QStringLiteral(" : ") +
                         search.CompanyRecord().CompanyName);
}

// Backspace empties code and name together, the way to drop a company from a locked box. Return
// opens the search.
void frmDateRange::txtCompName_KeyPress(int &KeyAscii)
{
    if (KeyAscii == platform::vbKeyReturn) {
        KeyAscii = 0;
        cmdSearchAccount_Click();
    } else if (KeyAscii == platform::vbKeyBack) {
        KeyAscii = 0;
        txtCompID->SetText(QString());
        txtCompName->SetText(QString());
    }
}

// The section form picks the list: "XRAY" searches list 29, but only if the current revenue code
// is "XR" or unified sections are set up; otherwise nothing opens. A form outside the table
// searches list 21 without that check.
void frmDateRange::cmdProcedure_Click()
{
    if (!lookups::RadioRevenueCode().Validate(Prog.CurrentRevenueID)) return;
    int list = otherRevenueList;
    for (const ExamList &l : itemLists)
        if (Prog.CurrentSectionForm == QLatin1String(l.form)) {
            if (Prog.CurrentRevenueID != QLatin1String(l.ownCode) && !Prog.SetupUnifiedSections) return;
            list = l.list;
        }
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    if (!search.SearchListing(txtProcedure->Text(), list)) return;
    // The record is read with the same list number that was searched, so keep the two calls in
    // step.
    const Sollen::ExamFound *found = search.ExamRecordOfList(list);
    txtCode->SetText(found->ResultCode);
    txtProcedure->SetText(found->Name);
}

void frmDateRange::IncomeReport_Click()
{
    int list = otherRevenueList;
    // Unlike cmdProcedure_Click, this checks no section code, and it passes over list 20, so
    // "NUCLEAR" searches list 21 here.
    for (const ExamList &l : itemLists)
        if (Prog.CurrentSectionForm == QLatin1String(l.form) && l.list != 20) list = l.list;
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    if (!search.SearchListing(txtExamID->Text().trimmed(), list)) return;
    const Sollen::ExamFound *found = search.ExamRecordOfList(list);
    txtExamID->SetText(found->ResultCode);
    txtExamName->SetText(found->Name);
}

void frmDateRange::cmdRadio_Click()
{
    // The list of every radiologist: what is typed in the box is not used.
    clsRadiologist doctor;
    // Without a pick the previous radiologist's code and name both stay.
    if (!doctor.Validate(QString())) return;
    txtRadioID->SetText(doctor.DoctorID);
    txtRadio->SetText(doctor.FirstName + QStringLiteral(" ") + doctor.LastName);
}

void frmDateRange::optPatientType_Click(int Index)
{
    // An option being cleared must not run a report, should Form_Activate's reset raise a click.
    if (!optPatientType(Index)->Value()) return;
    // Set before the run, because RunOwnReport is given only this launcher and the report's name.
    SelectedCode = QString::fromLatin1(userGroups[Index].letter);
    RunOwnReport(*this, QStringLiteral("STATISTICALPERUSER"));
}

} // namespace reports
