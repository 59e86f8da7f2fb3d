#include "lookups/frmpatientlistopd.h"

#include "lookups/grid_support.h"

#include "common/session.h"
#include "common/state.h"
#include "components/hollin.h"
#include "lookups/colorscheme.h"
#include "lookups/lookup_pattern.h"

using namespace platform;

void frmPatientListOPD::Design()
{
    SetCaption(QStringLiteral("Registered Outpatients"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 11000, 7600);
    Shape2->Move(0, 0, 11000, 600);
    Shape2->SetBackStyle(1);
    Label6->Move(240, 150, 6000, 330);
    Label6->SetCaption(QStringLiteral("Registered Outpatients"));
    Label6->SetFontBold(true);
    Label6->SetFontSize(12);
    lblLabel->Move(240, 780, 3000, 255);
    lblLabel->SetCaption(QStringLiteral("Search"));
    cmbSearch->Move(240, 1080, 1800, 315);
    cmbSearch->SetStyle(2);
    txtSearch->Move(2160, 1080, 4200, 315);
    txtSearch->SetTabIndex(0);
    chkCurrent->Move(6600, 1100, 3000, 255);
    chkCurrent->SetCaption(QStringLiteral("Current Registration Only"));
    chkCurrent->SetValue(1);
    Frame1->Move(240, 1500, 10500, 4800);
    Frame1->SetCaption(QStringLiteral("Patient List"));
    grdTable->SetContainer(Frame1);
    grdTable->Move(120, 240, 10260, 4440);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);
    Frame3->Move(240, 6400, 4800, 700);
    Frame3->SetCaption(QStringLiteral("Legend"));
    struct Mark {
        Shape *shape;
        Label *label;
        long color;
        const char *caption;
        int left;
    } marks[] = {{Shape3, Label3, 0x404040L, "- Open", 120},
                 {Shape21, Label2, 0xFF0000L, "- Closed", 1620},
                 {Shape1, Label1, 0x0000FFL, "- Cash ", 3120}};
    for (const Mark &m : marks) {
        m.shape->SetContainer(Frame3);
        m.shape->Move(m.left, 300, 200, 200);
        m.shape->SetShape(3);
        m.shape->SetFillStyle(0);
        m.shape->SetFillColor(m.color);
        m.label->SetContainer(Frame3);
        m.label->Move(m.left + 260, 280, 1100, 255);
        m.label->SetCaption(QString::fromLatin1(m.caption));
    }
    cmdSelect->Move(5400, 6500, 1700, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdRegister->Move(7200, 6500, 2000, 435);
    cmdRegister->SetCaption(QStringLiteral("Register New Patient"));
    cmdClose->Move(9300, 6500, 1450, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);

    txtSearch->KeyPress = [this](int &KeyAscii) {
        lookups::UpperCaseTyped(KeyAscii);
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            LoadOutpatients();
        }
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) {
            KeyCode = 0;
            if (grdTable->Rows() > 1) grdTable->SetRow(1);
            if (grdTable->Visible()) grdTable->SetFocus();
        }
    };
    chkCurrent->Click = [this] { LoadOutpatients(); };
    grdTable->DblClick = [this] {
        if (cmdSelect->Enabled()) select();
    };
    grdTable->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyReturn && cmdSelect->Enabled()) {
            KeyCode = 0;
            select();
        }
    };
    cmdSelect->Click = [this] { select(); };
    cmdClose->Click = [this] {
        Valid = false;
        Unload();
    };
    cmdRegister->Click = [this] { cmdRegister_Click(); };
}

void frmPatientListOPD::Form_Load()
{
    if (common::Prog.SetupColorScheme) {
        SetBackColor(lookups::SchemeBackColor());
        const long band = lookups::SchemeBandColor();
        Shape2->SetFillStyle(0);
        Shape2->SetFillColor(band);
        Shape2->SetBorderColor(band);
        Shape2->SetBackColor(band);
        Label6->SetForeColor(lookups::SchemeOtherColor());
    }
    ResultCode.clear();
    Valid = false;
    cmbSearch->AddItem(QStringLiteral("Last Name"));
    cmbSearch->AddItem(QStringLiteral("Admission #"));
    cmbSearch->SetListIndex(0);
    SetCaption(ListCaption);
    lblLabel->SetCaption(ListCaption + QStringLiteral("    "));
    if (CurrentCaption.isEmpty())
        chkCurrent->SetVisible(false);
    else
        chkCurrent->SetCaption(CurrentCaption);
    txtSearch->SetText(PatientRecord);
    LoadOutpatients();
    if (Caption() == QLatin1String("Confined Patients")) cmdRegister->SetVisible(false);
}

void frmPatientListOPD::Form_Activate()
{
    if (txtSearch->Visible()) txtSearch->SetFocus();
}

QString frmPatientListOPD::spPatientList(const QString &strCurrent, const QString &strType,
                                         const QString &strCriteria) const
{
    QString sql = lookups::InsertSearchText(PatientQuery, QStringLiteral("#1"), strCurrent);
    sql = lookups::InsertSearchText(sql, QStringLiteral("#2"), strType);
    return lookups::InsertSearchText(sql, QStringLiteral("#3"), strCriteria);
}

void frmPatientListOPD::LoadOutpatients()
{
    const int pointer = ScreenMousePointer();
    SetScreenMousePointer(vbHourglass);
    const QString current = chkCurrent->Value() == 0 ? QStringLiteral("0") : QStringLiteral("1");
    const QString type = QString::number(std::max(0, cmbSearch->ListIndex()));
    const QString criteria = lookups::ApostrophesToBackticks(txtSearch->Text()).trimmed();
    Recordset rs = common::Open(spPatientList(current, type, criteria));
    if (!rs.IsOpen() || rs.Eof()) {
        grdTable->Clear();
        grdTable->SetRows(2);
        InitOutpatientGrid();
    } else {
        grdTable->SetRedraw(false);
        grdTable->SetDataSource(rs);
        InitOutpatientGrid();
        grdTable->SetRedraw(true);
        cmdSelect->SetEnabled(true);
    }
    rs.Close();
    SetScreenMousePointer(pointer);
}

void frmPatientListOPD::InitOutpatientGrid()
{
    grdTable->SetCols(10);
    const double widths[] = {200, 1000, 2000, 2000, 2000, 1500, 1, 1, 1, 1};
    for (int c = 0; c < 10; ++c)
        grdTable->SetColWidth(c, widths[c]);
    static const QStringList coloured = {QStringLiteral("XR"), QStringLiteral("MI"), QStringLiteral("US"),
                                         QStringLiteral("WC"), QStringLiteral("MM"), QStringLiteral("NU"),
                                         QStringLiteral("CT")};
    if (coloured.contains(lookups::ListSectionCode)) {
        for (int r = 1; r < grdTable->Rows(); ++r) {
            if (grdTable->TextMatrix(r, 6).isEmpty()) continue;
            for (int c = 1; c < grdTable->Cols(); ++c)
                grdTable->SetCellForeColor(r, c, 0xFF0000L);
        }
    }
    cmdSelect->SetEnabled(false);
}

void frmPatientListOPD::select()
{
    const int row = grdTable->Row();
    if (row < 1 || row >= grdTable->Rows()) return;
    Valid = true;
    ResultCode = grdTable->TextMatrix(row, 1);
    Unload();
}

void frmPatientListOPD::cmdRegister_Click()
{
    bool creating = true;
    try {
        auto &reg = Hollin::Registration();
        reg = std::make_unique<Hollin::InitDLL>();
        reg->InitDLLConnection = &common::Db();
        creating = false;
        reg->UserID = QString();
        reg->SearchCriteria = txtSearch->Text();
        reg->initsetup();
    } catch (const std::exception &e) {
        MsgBox(creating ? QStringLiteral("Hollin DLL is not properly installed.")
                        : QString::fromUtf8(e.what()),
               vbOKOnly, lookups::AppTitle);
    }
}
