#include "lookups/frmrequestmaster.h"

#include "lookups/colorscheme.h"
#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"

#include "common/grid_sort.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"

#include <QApplication>

#include <algorithm>

using namespace platform;
using common::Prog;

namespace {
constexpr int LastDepartment = 10;
long systemColour(QPalette::ColorRole role)
{
    const QColor c = QApplication::palette().color(role);
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}
} // namespace

void frmRequestMaster::Design()
{
    SetCaption(QStringLiteral("Requests Master File"));
    // Placed by the window itself: centred, then where the user last left it
    // (restored at load), which a centring at every showing would undo.
    SetStartUpPosition(0);
    Move(std::max(0.0, (ScreenWidth() - 11000) / 2), std::max(0.0, (ScreenHeight() - 9000) / 2), 11000, 9000);

    Frame5->Move(250, 60, 10500, 500);
    for (int i = 1; i <= LastDepartment; ++i) {
        optDepartment(i)->SetContainer(Frame5);
        optDepartment(i)->Move(120 + (i - 1) * 1000, 150, 950, 285);
        optDepartment(i)->SetVisible(false);
    }
    optDepartment.Click = [](int Index) {
        StoredProcs::SelectSection(frmRequestMaster::Default().optDepartment(Index)->Tag);
        StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    };

    Frame3->Move(250, 600, 10500, 1300);
    QWidget *f3 = Frame3;
    Label1->SetContainer(f3);
    Label1->Move(120, 240, 1300, 255);
    Label1->SetCaption(QStringLiteral("Search Doctor"));
    txtRadsCode->SetContainer(f3);
    txtRadsCode->Move(1450, 200, 1200, 315);
    cmdSearchRad->SetContainer(f3);
    cmdSearchRad->Move(2700, 190, 400, 335);
    cmdSearchRad->SetCaption(QStringLiteral("..."));
    txtRadsName->SetContainer(f3);
    txtRadsName->Move(3150, 200, 3600, 315);
    chkAll->SetContainer(f3);
    chkAll->Move(7000, 200, 2400, 285);
    chkAll->SetCaption(QStringLiteral("Show All Doctors"));
    chkVerified->SetContainer(f3);
    chkVerified->Move(7000, 520, 2400, 285);
    chkVerified->SetCaption(QStringLiteral("Show Verified Results"));
    rbInOutpatients->SetContainer(f3);
    rbInOutpatients->Move(120, 880, 1800, 285);
    rbInOutpatients->SetCaption(QStringLiteral("All Patients"));
    rbInpatients->SetContainer(f3);
    rbInpatients->Move(2000, 880, 1800, 285);
    rbInpatients->SetCaption(QStringLiteral("Inpatients"));
    rbChargePatients->SetContainer(f3);
    rbChargePatients->Move(3880, 880, 1800, 285);
    rbChargePatients->SetCaption(QStringLiteral("Charge Patients"));
    rbCashPatients->SetContainer(f3);
    rbCashPatients->Move(5760, 880, 1800, 285);
    rbCashPatients->SetCaption(QStringLiteral("Cash Patients"));
    rbCashPatients->SetVisible(false);

    Frame2->Move(250, 1950, 10500, 800);
    Frame6->SetContainer(Frame2);
    Frame6->Move(1500, 120, 7500, 600);
    lblLabel->SetContainer(Frame6);
    lblLabel->Move(120, 220, 2800, 255);
    lblLabel->SetCaption(QStringLiteral("Search by HospNum or  LastName"));
    txtSearch->SetContainer(Frame6);
    txtSearch->Move(3000, 180, 4300, 315);
    txtSearch->SetTabIndex(0);

    Frame1->Move(250, 2800, 10500, 5000);
    Frame1->SetCaption(QStringLiteral("Patient List"));
    grdTable->SetContainer(Frame1);
    grdTable->Move(150, 300, 10200, 4400);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);
    grdTable->SetCols(6);
    grdTable->SetRows(2);
    grdTable->SetFormatString(QStringLiteral("  |Code |Last Name |First Name |Middle Name |Request Number"));
    Frame4->Move(250, 7800, 10500, 700);
    cmdSelect->SetContainer(Frame4);
    cmdSelect->Move(6900, 150, 1600, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdClose->SetContainer(Frame4);
    cmdClose->Move(8700, 150, 1600, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);

    // Designed state of the filters, restored at every showing.
    chkAll->SetValue(1);
    rbInOutpatients->SetValue(true);
    txtRadsCode->SetEnabled(false);
    txtRadsName->SetEnabled(false);
    txtRadsCode->SetBackColor(0xFFFFFF);

    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            LoadRequestMaster();
            return;
        }
        lookups::UpperCaseTyped(KeyAscii);
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode != vbKeyDown) return;
        if (grdTable->Rows() > 1) grdTable->SetRow(1);
        grdTable->SetFocus();
    };
    txtRadsCode->Change = [this] {
        if (txtRadsCode->Text().isEmpty())
            txtRadsName->SetText(QString());
        else
            LoadRequestMaster();
    };
    txtRadsCode->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            SearchRadTech(txtRadsCode->Text().trimmed());
        }
    };
    txtRadsCode->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) grdTable->SetFocus();
    };
    cmdSearchRad->Click = [this] { SearchRadTech(txtRadsName->Text().trimmed()); };
    chkAll->Click = [this] { chkAll_Click(); };
    chkVerified->Click = [this] { LoadRequestMaster(); };
    for (auto *rb : {&rbInOutpatients, &rbInpatients, &rbChargePatients, &rbCashPatients})
        (*rb)->Click = [this] { LoadRequestMaster(); };
    lookups::PickFromGrid(*grdTable, *cmdSelect, [this] { cmdSelect_Click(); });
    cmdClose->Click = [this] {
        Valid = false;
        Unload();
    };
}

void frmRequestMaster::Form_Load()
{
    ModFunc::RestoreFormPosition(*this, QStringLiteral("frmRequestMaster"));
    SetMousePointer(vbDefault);
    if (Prog.SetupUnifiedSections) {
        ModFunc::LoadUserSections(true);
        for (int i = 1; i <= LastDepartment; ++i) {
            const QString code = Prog.SectionRevenueIDs(i);
            if (code.isEmpty()) break;
            optDepartment(i)->SetCaption(code);
            optDepartment(i)->SetToolTipText(Prog.SectionNames(i));
            optDepartment(i)->Tag = code;
            optDepartment(i)->SetVisible(true);
        }
        const int index = ModFunc::GetUserSectionIndex(Prog.CurrentGtype, true);
        if (index >= 1 && index <= LastDepartment && optDepartment(index)->Visible())
            optDepartment(index)->SetValue(true);
    }
    quietFlag_ = 2;
    txtSearch->SetText(SearchCriteria);
    ResultCode.clear();
    Valid = false;
}

void frmRequestMaster::Form_Activate()
{
    if (Prog.SetupColorScheme) {
        const long back = lookups::SchemeBackColor();
        SetBackColor(back);
        chkAll->SetBackColor(back);
        chkVerified->SetBackColor(back);
        for (auto *rb : {&rbInOutpatients, &rbInpatients, &rbChargePatients, &rbCashPatients})
            (*rb)->SetBackColor(back);
        Label1->SetBackColor(back);
    }
    setWidths();
    txtSearch->SetFocus();
}

void frmRequestMaster::Form_Unload(int &)
{
    ModFunc::SaveFormPosition(*this, QStringLiteral("frmRequestMaster"));
}

void frmRequestMaster::Form_Resize()
{
    const double w = ScaleWidth(), h = ScaleHeight();
    for (auto *frame : {&Frame6, &Frame5, &Frame3})
        if ((*frame)->Width() < w) (*frame)->SetLeft(w / 2 - (*frame)->Width() / 2);
    if (w <= 600) return;
    for (auto *frame : {&Frame2, &Frame1, &Frame4})
        (*frame)->SetWidth(w - 500);
    const double listHeight = h - Frame2->Height() - Frame3->Height() - Frame4->Height() - 1700;
    if (listHeight > 700) Frame1->SetHeight(listHeight);
    if (Frame1->Width() > 300) grdTable->SetWidth(Frame1->Width() - 300);
    if (Frame1->Height() > 600) grdTable->SetHeight(Frame1->Height() - 600);
    Frame4->SetTop(Frame1->Top() + Frame1->Height());
}

void frmRequestMaster::setWidths()
{
    static const int widths[] = {200, 1000, 2000, 2000, 2000, 1200};
    for (int c = 0; c < 6 && c < grdTable->Cols(); ++c)
        grdTable->SetColWidth(c, widths[c]);
}

void frmRequestMaster::LoadRequestMaster()
{
    SetMousePointer(vbHourglass);
    grdTable->setVisible(false);
    const QString verified = chkVerified->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    const QString type = rbInpatients->Value()       ? QStringLiteral("1")
                         : rbChargePatients->Value() ? QStringLiteral("2")
                         : rbCashPatients->Value()   ? QStringLiteral("3")
                                                     : QString();
    if (chkAll->Value() != 0) {
        txtRadsCode->SetText(QString());
        txtRadsName->SetText(QString());
        txtRadsCode->SetEnabled(false);
        txtRadsCode->SetBackColor(systemColour(QPalette::Button));
        txtRadsName->SetBackColor(systemColour(QPalette::Button));
    } else {
        txtRadsCode->SetEnabled(true);
        txtRadsCode->SetBackColor(systemColour(QPalette::HighlightedText));
        txtRadsName->SetBackColor(systemColour(QPalette::HighlightedText));
    }
    Recordset rs;
    try {
        rs = common::Open(lookups::ProcCall(
            QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"),
            {Prog.CurrentRevenueID, txtSearch->Text().trimmed(), txtRadsCode->Text(), verified, type}));
    } catch (const DbError &e) {
        grdTable->setVisible(true);
        SetMousePointer(vbDefault);
        MsgBox(e.Description(), vbExclamation, lookups::AppTitle);
        return;
    }
    if (rs.RecordCount() == 0) {
        grdTable->setVisible(true);
        for (int r = 1; r < grdTable->Rows(); ++r)
            for (int c = 0; c < grdTable->Cols(); ++c)
                grdTable->SetTextMatrix(r, c, QString());
        grdTable->SetFormatString(
            QStringLiteral(" | Code | Lastname | Firstname | Middlename | Request Number"));
        setWidths();
    } else {
        grdTable->SetRedraw(false);
        grdTable->SetDataSource(rs);
        grdTable->setVisible(true);
        grdTable->SetRedraw(true);
        grdTable->SetRow(1);
        cmdSelect->SetEnabled(true);
        setWidths();
    }
    rs.Close();
    SetMousePointer(vbDefault);
}

void frmRequestMaster::FilterByLoggedRadiologist()
{
    Recordset rs = common::Open(
        QStringLiteral(
            "select b.* from build_file..tbcodoctor b left outer join password..tbpasswordmain p on "
            "b.userid = p.employeeid where b.radiologist = 'Y' and p.employeeid = ") +
        SqlLiteral(common::UserEmployeeCode()));
    if (rs.Eof()) {
        rs.Close();
        if (quietFlag_ == 1) {
            MsgBox(QStringLiteral(
                       "No Logged In Radiologist detected. Kindly select a Radiologist to further filter "
                       "search"),
                   vbInformation, lookups::AppTitle);
            txtRadsCode->SetFocus();
        }
        txtRadsCode->SetText(QString());
        txtRadsName->SetText(QString());
        quietFlag_ = 1;
        return;
    }
    const QString id = rs.Text("DoctorID"), last = rs.Text("LastName"), first = rs.Text("FirstName");
    rs.Close();
    txtRadsCode->SetText(id);
    txtRadsName->SetText(last.isEmpty() && first.isEmpty() ? QString() : last + QStringLiteral(", ") + first);
    chkAll->SetValue(0);
}

void frmRequestMaster::chkAll_Click()
{
    if (chkAll->Value() != 0) {
        txtRadsCode->SetEnabled(false);
        txtRadsName->SetEnabled(false);
        txtRadsName->SetText(QString());
        txtRadsCode->SetText(QString());
    } else {
        txtRadsCode->SetEnabled(true);
        txtRadsName->SetEnabled(true);
        FilterByLoggedRadiologist();
    }
    LoadRequestMaster();
}

void frmRequestMaster::SearchRadTech(const QString &text)
{
    auto &list = frmSearchRadTechRMaster::Default();
    list.SetSearchText(text);
    list.Show(vbModal);
}

void frmRequestMaster::cmdSelect_Click()
{
    const int r = grdTable->Row();
    auto cell = [&](int c) {
        return r >= 1 && c < grdTable->Cols() ? grdTable->TextMatrix(r, c) : QString();
    };
    Valid = true;
    ResultCode = cell(1);
    RecordName = cell(2) + QStringLiteral(", ") + cell(3) + QLatin1Char(' ') + cell(4);
    while (RecordName.endsWith(QLatin1Char(' ')))
        RecordName.chop(1);
    RequestCode = cell(5).trimmed();
    RadCode = txtRadsCode->Text();
    Unload();
}

void frmSearchRadTechRMaster::SetSearchText(const QString &text)
{
    searchText_ = text;
    putSearchText(text);
}

void frmSearchRadTechRMaster::putSearchText(const QString &text)
{
    settingText_ = true;
    txtSearch->SetText(text);
    settingText_ = false;
}

void frmSearchRadTechRMaster::Design()
{
    SetCaption(QString());
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, 6600, 7200);
    Shape2->Move(0, 0, 6600, 700);
    Shape2->BackStyle = 1;
    Label6->Move(120, 180, 6000, 375);
    Label6->SetCaption(QStringLiteral("Search Radiologist    "));
    Label6->SetFontBold(true);
    Label6->SetFontSize(12);
    fraSearch->Move(120, 800, 6300, 750);
    fraSearch->SetCaption(QStringLiteral("Search"));
    txtSearch->SetContainer(fraSearch);
    txtSearch->Move(120, 300, 5200, 315);
    cmdSearch->SetContainer(fraSearch);
    cmdSearch->Move(5400, 270, 780, 375);
    cmdSearch->SetCaption(QStringLiteral("Go"));
    fraList->Move(120, 1650, 6300, 4500);
    fraList->SetCaption(QStringLiteral("Records List"));
    grdSelect->SetContainer(fraList);
    grdSelect->Move(120, 300, 6060, 3700);
    grdSelect->SetFixedRows(1);
    grdSelect->SetFixedCols(1);
    grdSelect->SetCols(3);
    grdSelect->SetRows(2);
    grdSelect->SetSelectionMode(flexSelectionByRow);
    lblTotal->SetContainer(fraList);
    lblTotal->Move(120, 4080, 4000, 255);
    lblTotal->SetCaption(QStringLiteral("Total Records Listed :  0"));
    cmdSelect->Move(3000, 6300, 1600, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdClose->Move(4800, 6300, 1600, 435);
    cmdClose->SetCaption(QStringLiteral("&Close")); // not the cancel button: Esc does not close the list

    // The list follows what is typed: each change the user makes (keys,
    // letters an input method gives without a key, a paste) searches with the
    // text as it now stands in the box; Enter searches again.
    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            ListRadiologists(txtSearch->Text());
        }
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) grdSelect->SetFocus();
    };
    txtSearch->Change = [this] {
        if (!settingText_) ListRadiologists(txtSearch->Text());
    };
    cmdSearch->Click = [this] { ListRadiologists(txtSearch->Text()); };
    grdSelect->DblClick = [this] { cmdSelect_Click(); };
    grdSelect->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            cmdSelect_Click();
        }
    };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
    cmdClose->Click = [this] { Unload(); };
}

void frmSearchRadTechRMaster::Form_Load()
{
    if (Prog.SetupColorScheme) {
        SetBackColor(lookups::SchemeBackColor());
        const long band = lookups::SchemeBandColor();
        Shape2->FillColor = band;
        Shape2->BorderColor = band;
        Shape2->FillStyle = 0;
        Label6->SetForeColor(lookups::SchemeOtherColor());
    }
    putSearchText(searchText_);
    ListRadiologists(searchText_);
}

void frmSearchRadTechRMaster::ListRadiologists(const QString &text)
{
    Recordset rs = common::Open(lookups::ProcCall(QStringLiteral("Radiology..spRadio_SearchRadiologists"),
                                                  {QStringLiteral("3"), text.trimmed()}));
    if (rs.RecordCount() == 0) {
        rs.Close();
        for (int r = 1; r < grdSelect->Rows(); ++r)
            for (int c = 0; c < grdSelect->Cols(); ++c)
                grdSelect->SetTextMatrix(r, c, QString());
        grdSelect->SetFormatString(QStringLiteral(" |Code | Name "));
    } else {
        grdSelect->Clear();
        grdSelect->SetDataSource(rs);
        grdSelect->SetRow(1);
        lblTotal->SetCaption(QStringLiteral("Total Records Listed :  ") + QString::number(rs.RecordCount()));
        rs.Close();
    }
    grdSelect->SetColWidth(0, 100);
    grdSelect->SetColWidth(1, 3000);
    grdSelect->SetColWidth(2, 1000);
}

void frmSearchRadTechRMaster::cmdSelect_Click()
{
    const int r = grdSelect->Row();
    auto &master = frmRequestMaster::Default();
    if (r >= 1 && grdSelect->Cols() >= 3) {
        master.txtRadsName->SetText(grdSelect->TextMatrix(r, 1));
        master.txtRadsCode->SetText(grdSelect->TextMatrix(r, 2));
    }
    Unload();
}
