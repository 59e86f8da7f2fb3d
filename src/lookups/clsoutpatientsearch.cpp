#include "lookups/clsoutpatientsearch.h"

#include "lookups/colorscheme.h"
#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"

#include "common/checks.h"
#include "common/session.h"
#include "common/state.h"

#include <QDateTime>

using namespace platform;

namespace lookups {

namespace {
QString exactStatement(const QString &number)
{
    return QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD '0','1', ") + SqlLiteral(number);
}
QString dateOf(const Recordset &rs, const QString &column)
{
    return rs.IsNull(column) ? QString()
                             : rs.Value(column).toDateTime().toString(QStringLiteral("MM/dd/yyyy"));
}
QString timeOf(const Recordset &rs, const QString &column)
{
    return rs.IsNull(column) ? QString() : rs.Value(column).toDateTime().toString(QStringLiteral("hh:mmAP"));
}
} // namespace

bool clsOutpatientSearch::ValidatePatient(const QString &AdmNum)
{
    Recordset rs = common::Open(exactStatement(AdmNum));
    if (rs.RecordCount() != 1) {
        rs.Close();
        auto &list = frmRegisteredOPD::Default();
        list.PatientRecord = AdmNum;
        list.Show(vbModal);
        if (!list.Valid) return false;
        rs = common::Open(exactStatement(list.ResultCode));
    }
    // A picked number that is not found again is no registration: the caller
    // must not take it as found.
    if (rs.Eof()) {
        rs.Close();
        return false;
    }
    Idnumber = rs.Text("IdNum");
    HospitalNumber = rs.Text("HospNum");
    LastName = rs.Text("LastName");
    FirstName = rs.Text("FirstName");
    MiddleName = rs.Text("MiddleName");
    AccountNum = rs.Text("AccountNum");
    company = rs.Text("company");
    AdmDate = dateOf(rs, QStringLiteral("AdmDate"));
    AdmTime = timeOf(rs, QStringLiteral("AdmDate"));
    DcrDate = dateOf(rs, QStringLiteral("DcrDate"));
    DcrTime = timeOf(rs, QStringLiteral("DcrDate"));
    BillingDate = dateOf(rs, QStringLiteral("BillingDate"));
    Sex = rs.Text("Sex");
    BirthDate = rs.Text("BirthDate");
    Age = rs.Text("Age");
    HouseStreet = rs.Text("HouseStreet");
    Barangay = rs.Text("Barangay");
    Town = rs.Text("Town");
    Province = rs.Text("Province");
    CivilStatus = rs.Text("CivilStatus");
    if (CivilStatus.isEmpty()) CivilStatus = QStringLiteral("1");
    rs.Close();
    return true;
}

} // namespace lookups

QString frmRegisteredOPD::spOutpatient(const QString &strCurrent, const QString &strType,
                                       const QString &strCriteria)
{
    return QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD ") + SqlLiteral(strCurrent) + QLatin1Char(',') +
           SqlLiteral(strType) + QStringLiteral(", ") + SqlLiteral(strCriteria);
}

void frmRegisteredOPD::Design()
{
    SetCaption(QStringLiteral("Registered Outpatients"));
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, 9200, 7600);

    Shape2->Move(0, 0, 9200, 700);
    Shape2->BackStyle = 1;
    Label6->Move(120, 150, 6000, 400);
    Label6->SetCaption(QStringLiteral("Registered Outpatients "));
    Label6->SetFontBold(true);
    Label6->SetFontSize(14);
    lblLabel->Move(120, 880, 800, 255);
    lblLabel->SetCaption(QStringLiteral("Search"));
    cmbSearch->Move(900, 840, 1800, 315);
    cmbSearch->SetStyle(2);
    cmbSearch->SetTabIndex(1);
    txtSearch->Move(2800, 840, 3400, 315);
    txtSearch->SetTabIndex(0);
    chkCurrent->Move(6400, 860, 2600, 285);
    chkCurrent->SetCaption(QStringLiteral("Current Registration Only"));
    fraList->Move(120, 1300, 8960, 5400);
    fraList->SetCaption(QStringLiteral("Patient List"));
    grdTable->SetContainer(fraList);
    grdTable->Move(120, 260, 8720, 5000);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);
    grdTable->SetTabIndex(2);
    cmdSelect->Move(5600, 6850, 1600, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdClose->Move(7400, 6850, 1600, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);

    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            LoadRegisteredOPD();
            return;
        }
        lookups::UpperCaseTyped(KeyAscii);
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode != vbKeyDown) return;
        if (grdTable->Rows() > 1) grdTable->SetRow(1);
        grdTable->SetFocus();
    };
    chkCurrent->Click = [this] { LoadRegisteredOPD(); };
    lookups::PickFromGrid(*grdTable, *cmdSelect, [this] { cmdSelect_Click(); });
    cmdClose->Click = [this] {
        Valid = false;
        Unload();
    };
}

void frmRegisteredOPD::Form_Load()
{
    if (common::Prog.SetupColorScheme) {
        SetBackColor(lookups::SchemeBackColor());
        const long band = lookups::SchemeBandColor();
        Shape2->FillColor = band;
        Shape2->BorderColor = band;
        Shape2->FillStyle = 0;
        Label6->SetForeColor(lookups::SchemeOtherColor());
    }
    ResultCode.clear();
    Valid = false;
    cmbSearch->Clear();
    cmbSearch->AddItem(QStringLiteral("Last Name"));
    cmbSearch->AddItem(QStringLiteral("Admission #"));
    cmbSearch->SetListIndex(0);
    chkCurrent->SetValue(1);
    txtSearch->SetText(PatientRecord);
    LoadRegisteredOPD();
}

void frmRegisteredOPD::Form_Activate()
{
    txtSearch->SetFocus();
}

void frmRegisteredOPD::InitRegisteredOPDGrid()
{
    static const int widths[] = {200, 1000, 2000, 2000, 2000, 1500};
    static const char *const heads[] = {"", "Adm #", "Last Name", "First Name", "Middle Name", "Adm. Date"};
    grdTable->SetCols(6);
    for (int c = 0; c < 6; ++c) {
        grdTable->SetColWidth(c, widths[c]);
        grdTable->SetTextMatrix(0, c, QString::fromLatin1(heads[c]));
    }
    cmdSelect->SetEnabled(false);
}

void frmRegisteredOPD::LoadRegisteredOPD()
{
    SetMousePointer(vbHourglass);
    const QString sql = spOutpatient(chkCurrent->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                                     QString::number(cmbSearch->ListIndex()), txtSearch->Text().trimmed());
    Recordset rs;
    try {
        rs = common::Open(sql);
    } catch (const DbError &e) {
        SetMousePointer(vbDefault);
        MsgBox(e.Description(), vbExclamation, lookups::AppTitle);
        return;
    }
    if (rs.RecordCount() == 0) {
        grdTable->Clear();
        grdTable->SetRows(2);
        InitRegisteredOPDGrid();
    } else {
        grdTable->SetRedraw(false);
        grdTable->SetDataSource(rs);
        InitRegisteredOPDGrid();
        grdTable->SetRedraw(true);
        grdTable->SetRow(1);
        cmdSelect->SetEnabled(true);
    }
    rs.Close();
    SetMousePointer(vbDefault);
}

void frmRegisteredOPD::cmdSelect_Click()
{
    Valid = true;
    ResultCode = grdTable->Row() >= 1 ? grdTable->TextMatrix(grdTable->Row(), 1) : QString();
    ModFunc::CheckOldAccounts(ResultCode);
    Unload();
}
