#include "lookups/frmlistprevpatients.h"

#include "lookups/colorscheme.h"
#include "lookups/lookup_pattern.h"

#include "common/clsfunction.h"
#include "common/session.h"
#include "common/state.h"

using namespace platform;

void frmListPrevPatients::Design()
{
    SetCaption(QStringLiteral("List of Patients"));
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, 10200, 7400);

    Shape2->Move(0, 0, 10200, 700);
    Shape2->BackStyle = 1;
    Shape2->SetBackColor(0x808080); // the white title needs the grey band
    Label6->Move(120, 180, 2000, 375);
    Label6->SetCaption(QStringLiteral("Search List : "));
    Label6->SetForeColor(0xFFFFFF);
    Label6->SetFontBold(true);
    txtTextSearch->Move(2200, 180, 6500, 315);
    txtTextSearch->SetTabIndex(0);
    tlbbtnSearch->Move(8800, 150, 1200, 375);
    tlbbtnSearch->SetCaption(QStringLiteral("Search"));
    tlbbtnSearch->SetToolTipText(QStringLiteral("Search Patient"));
    Frame1->Move(120, 800, 9960, 5600);
    gridList->SetContainer(Frame1);
    gridList->Move(120, 240, 9720, 5200);
    gridList->SetFixedRows(1);
    gridList->SetFixedCols(1);
    gridList->SetSelectionMode(flexSelectionByRow);
    gridList->SetTabIndex(1);
    cmdSelect->Move(6600, 6550, 1600, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdCancel->Move(8400, 6550, 1600, 435);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));

    auto search = [this] { Load_Patient(Patient_Type, QString::number(POption), txtTextSearch->Text()); };
    tlbbtnSearch->Click = search;
    txtTextSearch->KeyPress = [search](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            search();
        }
    };
    txtTextSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode != vbKeyDown) return;
        gridList->SetFocus();
        gridList->SetCol(1);
        gridList->SetColSel(gridList->Cols() - 1);
        if (gridList->Row() >= 1) gridList->SetTopRow(gridList->Row());
    };
    auto select = [this] {
        const int row = gridList->Row();
        Idnumber = row >= 1 && gridList->Cols() > 2 ? gridList->TextMatrix(row, 2).trimmed() : QString();
        Unload();
    };
    cmdSelect->Click = select;
    gridList->DblClick = select;
    gridList->KeyPress = [select](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            select();
        }
    };
    cmdCancel->Click = [this] { Unload(); };
}

void frmListPrevPatients::Init_Table()
{
    gridList->SetCols(6);
    gridList->SetRows(2);
    gridList->SetFormatString(QStringLiteral(
        " |HospNum    |Idnum        |FullName                                                  "
        "|AdmDate                                   "));
}

void frmListPrevPatients::Form_Load()
{
    if (common::Prog.SetupColorScheme) {
        SetBackColor(lookups::SchemeBackColor());
        const long band = lookups::SchemeBandColor();
        Shape2->FillColor = band;
        Shape2->BorderColor = band;
        Shape2->FillStyle = 0;
        Label6->SetForeColor(lookups::SchemeOtherColor());
    }
    Init_Table();
    Idnumber.clear();
    SetCaption(Patient_Type == QLatin1String("I") ? QStringLiteral("Inpatient List")
                                                  : QStringLiteral("OutPatient/CashPatient List"));
    txtTextSearch->SetText(SearchString);
    Load_Patient(Patient_Type, QString::number(POption), SearchString);
}

void frmListPrevPatients::Load_Patient(const QString &strPType, const QString &strOption,
                                       const QString &strSearch)
{
    Recordset rs;
    try {
        rs = common::Open(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient ") +
                          SqlLiteral(common::Prog.CurrentRevenueID) + QStringLiteral(", ") +
                          SqlLiteral(strPType) + QStringLiteral(", ") + SqlLiteral(strOption) +
                          QStringLiteral(", ") + SqlLiteral(strSearch));
    } catch (const DbError &e) {
        MsgBox(e.Description(), vbExclamation, lookups::AppTitle);
        return;
    }
    // Nothing found leaves the earlier rows.
    if (rs.RecordCount() > 0) {
        gridList->SetDataSource(rs);
        gridList->SetRow(1);
    }
    rs.Close();
}

namespace lookups {

void InstallPreviousPatientPicker()
{
    clsFunction::SetPreviousPatientPicker([](const QString &type, int option, const QString &search) {
        auto &w = frmListPrevPatients::Default();
        w.Patient_Type = type;
        w.POption = option;
        w.SearchString = search;
        w.Show(platform::vbModal);
        return w.Idnumber;
    });
}

} // namespace lookups
