#include "lookups/frmsearch.h"

#include "lookups/grid_support.h"

#include "common/session.h"
#include "common/state.h"
#include "components/hollin.h"
#include "lookups/colorscheme.h"
#include "lookups/lookup_pattern.h"

using namespace platform;

void frmSearch::Design()
{
    SetCaption(QStringLiteral("Search List"));
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, 9330, 6900);

    Shape2->Move(0, 0, 9330, 900);
    Shape2->SetBackStyle(1);
    imgTitle->Move(120, 120, 660, 660);
    lblSTitle->Move(900, 120, 6000, 375);
    lblSTitle->SetCaption(QStringLiteral("Products"));
    lblSTitle->SetFontName(QStringLiteral("Tahoma"));
    lblSTitle->SetFontBold(true);
    lblSTitle->SetFontSize(12);
    lblHospital->Move(900, 500, 6000, 285);
    lblHospital->SetCaption(QStringLiteral("#Hospital#"));

    txtSearchStr->Move(120, 1020, 7080, 315);
    txtSearchStr->SetFontName(QStringLiteral("Arial"));
    txtSearchStr->SetTabIndex(0);

    fraDispWinFrame->Move(120, 1440, 7080, 4800);
    fraDispWinFrame->SetCaption(QStringLiteral("Records List"));
    grdDispWindow->SetContainer(fraDispWinFrame);
    grdDispWindow->Move(120, 240, 6840, 4140);
    grdDispWindow->SetFixedRows(1);
    grdDispWindow->SetFixedCols(1);
    grdDispWindow->SetSelectionMode(flexSelectionByRow);
    grdDispWindow->SetTabIndex(1);
    lblTotalCap->SetContainer(fraDispWinFrame);
    lblTotalCap->Move(120, 4440, 1300, 255);
    lblTotalCap->SetCaption(QStringLiteral("Total Records:"));
    lblTotal->SetContainer(fraDispWinFrame);
    lblTotal->Move(1440, 4440, 1200, 255);
    lblTotal->SetCaption(QStringLiteral("0"));

    cmdSelect->Move(7320, 1440, 1815, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdSelect->SetTabIndex(2);
    cmdCancel->Move(7320, 1950, 1815, 435);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdCancel->SetCancel(true);
    cmdCancel->SetTabIndex(3);
    cmdRegister->Move(7320, 2460, 1815, 435);
    cmdRegister->SetCaption(QStringLiteral("Register New Patient"));
    cmdRegister->SetVisible(false);
    chkAutoSearch->Move(7320, 5400, 1815, 255);
    chkAutoSearch->SetCaption(QStringLiteral("AutoSearch"));
    imgHelpTip->Move(120, 6300, 240, 240);
    lblHelpTip->Move(420, 6300, 6000, 255);
    lblHelpTip->SetCaption(QStringLiteral("Help Tip"));

    txtSearchStr->KeyPress = [this](int &KeyAscii) {
        // The search text is upper case, whatever the keyboard gives.
        lookups::UpperCaseTyped(KeyAscii);
    };
    txtSearchStr->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) {
            if (grdDispWindow->Rows() > 1) {
                grdDispWindow->SetRow(grdDispWindow->TopRow());
                grdDispWindow->SetFocus();
            }
        } else if (KeyCode == vbKeyReturn) {
            if (grdDispWindow->Rows() > 1) {
                grdDispWindow->SetRow(grdDispWindow->TopRow());
                SelectCurrent();
            }
        }
    };
    // Every change of the text but the list's own is the user's typing: keys,
    // letters an input method gives without a key, a paste.
    txtSearchStr->Change = [this] {
        if (settingText_) return;
        Criteria = txtSearchStr->Text();
        RunCodeSearch();
    };
    txtSearchStr->GotFocus = [this] { txtSearchStr->SelectAll(); };

    grdDispWindow->RowColChange = [this] {
        const int row = grdDispWindow->Row();
        if (row < 1 || row >= grdDispWindow->Rows() || grdDispWindow->Cols() < 2) return;
        settingText_ = true;
        txtSearchStr->SetText(grdDispWindow->TextMatrix(row, 1));
        settingText_ = false;
    };
    grdDispWindow->DblClick = [this] {
        if (cmdSelect->Enabled()) SelectCurrent();
    };
    grdDispWindow->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyReturn && cmdSelect->Enabled()) {
            KeyCode = 0;
            SelectCurrent();
        }
    };
    cmdSelect->Click = [this] { SelectCurrent(); };
    cmdCancel->Click = [this] {
        Valid = false;
        Unload();
    };
    cmdRegister->Click = [this] { cmdRegister_Click(); };
}

void frmSearch::Form_Load()
{
    // Each showing starts with no pick: a cancelled list never hands back
    // the code picked at an earlier showing.
    Valid = false;
    ResultCode.clear();

    if (common::Prog.SetupColorScheme) {
        SetBackColor(lookups::SchemeBackColor());
        const long band = lookups::SchemeBandColor();
        Shape2->SetFillStyle(0);
        Shape2->SetFillColor(band);
        Shape2->SetBorderColor(band);
        Shape2->SetBackColor(band);
    }
    lblHospital->SetCaption(common::Prog.HospitalName);
    lblSTitle->SetCaption(SearchCaption);
    if (lblSTitle->Caption() == QLatin1String("Coded Interpretation")) cmdRegister->SetVisible(false);

    RunCodeSearch();

    for (int c = 1; c < grdDispWindow->Cols(); ++c)
        grdDispWindow->SetCellFontBold(0, c, true);
    if (grdDispWindow->Rows() > 1) grdDispWindow->SetRow(1);
    if (grdDispWindow->Cols() > 1) grdDispWindow->SetCol(1);
    setColumnWidths();
    // The current row's text stands in the search box, as when the user
    // moves in the list.
    if (grdDispWindow->Rows() > 1 && grdDispWindow->Cols() > 1) {
        settingText_ = true;
        txtSearchStr->SetText(grdDispWindow->TextMatrix(1, 1));
        settingText_ = false;
    }
}

void frmSearch::Form_Activate()
{
    txtSearchStr->SetFocus();
    txtSearchStr->SelectAll();
}

void frmSearch::Form_QueryUnload(int &, int UnloadMode)
{
    if (UnloadMode == vbFormControlMenu) Valid = false;
}

void frmSearch::RunCodeSearch()
{
    const QString sql = lookups::InsertSearchText(Query, QStringLiteral("##"), Criteria);
    Recordset rs;
    try {
        rs = common::Open(sql);
    } catch (const DbError &e) {
        // A list that cannot run keeps the window usable: the user retypes
        // or cancels.
        MsgBox(e.Description(), vbCritical, lookups::AppTitle);
        rs = Recordset();
    }
    grdDispWindow->SetRedraw(false);
    if (rs.IsOpen()) {
        grdDispWindow->SetDataSource(rs);
    } else {
        grdDispWindow->Clear();
        grdDispWindow->SetRows(1);
    }
    // Binding new rows resets the layout: the widths follow every run.
    setColumnWidths();
    grdDispWindow->SetRedraw(true);
    rs.Close();
    const int rows = grdDispWindow->Rows();
    cmdSelect->SetEnabled(rows > 1);
    lblTotal->SetCaption(QString::number(rows > 0 ? rows - 1 : 0));
}

void frmSearch::setColumnWidths()
{
    grdDispWindow->SetColWidth(0, 200);
    if (grdDispWindow->Cols() > 1)
        grdDispWindow->SetColWidth(1, SearchCaption == QLatin1String("Resident Doctors") ? 1000 : 4150);
    if (grdDispWindow->Cols() > 2) grdDispWindow->SetColWidth(2, 1500);
}

void frmSearch::SelectCurrent()
{
    const int row = grdDispWindow->Row();
    if (row <= 0 || row >= grdDispWindow->Rows()) return;
    ResultCode = grdDispWindow->Cols() > 2 ? grdDispWindow->TextMatrix(row, 2) : QString();
    Valid = true;
    Unload();
}

void frmSearch::cmdRegister_Click()
{
    bool creating = true;
    try {
        auto &reg = Hollin::Registration();
        reg = std::make_unique<Hollin::InitDLL>();
        reg->InitDLLConnection = &common::Db();
        creating = false;
        reg->UserID = QString();
        reg->SearchCriteria = txtSearchStr->Text();
        reg->initsetup();
    } catch (const std::exception &e) {
        if (creating)
            MsgBox(QStringLiteral("Hollin DLL is not properly installed."), vbOKOnly, lookups::AppTitle);
        else
            MsgBox(QString::fromUtf8(e.what()), vbCritical, lookups::AppTitle);
    }
}
