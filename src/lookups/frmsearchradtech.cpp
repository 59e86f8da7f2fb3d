#include "lookups/frmsearchradtech.h"

#include "lookups/colorscheme.h"
#include "lookups/lookup_pattern.h"

#include "common/session.h"
#include "common/state.h"

using namespace platform;

std::map<QString, frmSearchRadTech::Receiver> &frmSearchRadTech::receivers()
{
    static std::map<QString, Receiver> r;
    return r;
}

void frmSearchRadTech::SetReceiver(const QString &tag, Receiver receiver)
{
    receivers()[tag] = std::move(receiver);
}

void frmSearchRadTech::SetSearchText(const QString &text)
{
    searchText_ = text;
    txtSearch->SetText(text);
}

void frmSearchRadTech::Design()
{
    SetCaption(QStringLiteral("Search Radiographer"));
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, 6600, 7200);

    Shape2->Move(0, 0, 6600, 700);
    Shape2->BackStyle = 1;
    Label6->Move(120, 180, 6000, 375);
    Label6->SetCaption(QStringLiteral("Search Radiographer (Rad.Tech.)  "));
    Label6->SetFontBold(true);
    Label6->SetFontSize(12);
    fraSearch->Move(120, 800, 6300, 750);
    fraSearch->SetCaption(QStringLiteral("Search"));
    txtSearch->SetContainer(fraSearch);
    txtSearch->Move(120, 300, 5200, 315);
    txtSearch->SetTabIndex(0);
    cmdSearch->SetContainer(fraSearch);
    cmdSearch->Move(5400, 270, 780, 375);
    cmdSearch->SetCaption(QStringLiteral("Go"));
    fraList->Move(120, 1650, 6300, 4500);
    fraList->SetCaption(QStringLiteral("Records List"));
    grdSelect->SetContainer(fraList);
    grdSelect->Move(120, 300, 6060, 3700);
    grdSelect->SetFixedRows(1);
    grdSelect->SetFixedCols(1);
    grdSelect->SetCols(2);
    grdSelect->SetRows(2);
    grdSelect->SetSelectionMode(flexSelectionByRow);
    grdSelect->SetTabIndex(1);
    lblTotal->SetContainer(fraList);
    lblTotal->Move(120, 4080, 4000, 255);
    lblTotal->SetCaption(QStringLiteral("Total Records Listed :  0"));
    cmdSelect->Move(3000, 6300, 1600, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdClose->Move(4800, 6300, 1600, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    lblIndicator->SetVisible(false);
    lblIndicator->SetCaption(QString());

    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            ListRadTechs();
        }
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) grdSelect->SetFocus();
    };
    cmdSearch->Click = [this] { ListRadTechs(); };
    grdSelect->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            cmdSelect_Click();
        }
    };
    grdSelect->DblClick = [this] { cmdSelect_Click(); };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
    cmdClose->Click = [this] { Unload(); };
}

void frmSearchRadTech::Form_Load()
{
    if (common::Prog.SetupColorScheme) {
        SetBackColor(lookups::SchemeBackColor());
        const long band = lookups::SchemeBandColor();
        Shape2->FillColor = band;
        Shape2->BorderColor = band;
        Shape2->FillStyle = 0;
        Label6->SetForeColor(lookups::SchemeOtherColor());
    }
    txtSearch->SetText(searchText_);
    ListRadTechs();
}

void frmSearchRadTech::ListRadTechs()
{
    Recordset rs;
    try {
        rs = common::Open(QStringLiteral("Radiology..spRadio_SelectRadTech ") +
                          SqlLiteral(txtSearch->Text().trimmed()));
    } catch (const DbError &e) {
        MsgBox(e.Description(), vbExclamation, lookups::AppTitle);
        return;
    }
    if (rs.RecordCount() > 0) {
        grdSelect->Clear();
        grdSelect->SetDataSource(rs);
        grdSelect->SetFormatString(QStringLiteral(" | Code | Name "));
        grdSelect->SetColWidth(0, 100);
        grdSelect->SetColWidth(1, 1000);
        grdSelect->SetColWidth(2, 3000);
        grdSelect->SetRow(1);
        lblTotal->SetCaption(QStringLiteral("Total Records Listed :  ") + QString::number(rs.RecordCount()));
    }
    rs.Close();
}

void frmSearchRadTech::cmdSelect_Click()
{
    const int row = grdSelect->Row();
    // An empty list has no technologist to hand over.
    if (row < 1 || grdSelect->Cols() < 3 || grdSelect->TextMatrix(row, 1).isEmpty()) {
        Unload();
        return;
    }
    const QString code = grdSelect->TextMatrix(row, 1);
    const QString name = grdSelect->TextMatrix(row, 2);
    const QString tag = lblIndicator->Caption();
    auto &all = receivers();
    auto it = all.find(tag);
    if (it == all.end() || !it->second) it = all.find(QString());
    if (it != all.end() && it->second) it->second(code, name);
    Unload();
}
