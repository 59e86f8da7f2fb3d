#include "lookups/frmselectexam.h"

#include "lookups/colorscheme.h"
#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"

#include "common/session.h"
#include "common/state.h"

using namespace platform;

void frmSelectExam::Design()
{
    SetCaption(QStringLiteral("List"));
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, 6500, 5800);
    SetKeyPreview(true);

    Shape2->Move(0, 0, 6500, 600);
    Shape2->BackStyle = 1;
    Label6->Move(120, 150, 5000, 375);
    Label6->SetCaption(QStringLiteral("List of Patient`s Exams"));
    Label6->SetFontBold(true);
    Label1->Move(120, 720, 1000, 255);
    Label1->SetCaption(QStringLiteral("Transdate :"));
    txtTransdate->Move(1200, 680, 2000, 315);
    txtTransdate->SetLocked(true);
    Frame1->Move(120, 1100, 6200, 3900);
    grdExams->SetContainer(Frame1);
    grdExams->Move(120, 240, 5960, 3200);
    grdExams->SetFixedRows(1);
    grdExams->SetFixedCols(1);
    grdExams->SetSelectionMode(flexSelectionByRow);
    chkAll->SetContainer(Frame1);
    chkAll->Move(120, 3520, 2000, 285);
    chkAll->SetCaption(QStringLiteral("&Select All"));
    cmdSelect->Move(4700, 5100, 1600, 435);
    cmdSelect->SetCaption(QStringLiteral("&Select"));

    grdExams->Click = [this] { grdExams_Click(); };
    grdExams->KeyPress = [this](int &KeyAscii) {
        // Space ticks the current row as a click does; Enter hands back.
        if (KeyAscii == vbKeySpace) {
            KeyAscii = 0;
            grdExams_Click();
        } else if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            cmdSelect_Click();
        }
    };
    chkAll->Click = [this] { chkAll_Click(); };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
}

void frmSelectExam::Form_KeyDown(int &KeyCode, int)
{
    // Esc closes without a pick: RequestNumbers stays empty.
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        Unload();
    }
}

void frmSelectExam::Form_Load()
{
    if (common::Prog.SetupColorScheme) {
        SetBackColor(lookups::SchemeBackColor());
        const long band = lookups::SchemeBandColor();
        Shape2->FillColor = band;
        Shape2->BorderColor = band;
        Shape2->FillStyle = 0;
        Label6->SetForeColor(lookups::SchemeOtherColor());
    }
    RequestNumbers.clear();
    txtTransdate->SetText(TransDate);
    LoadBatchExams();
}

void frmSelectExam::InitExamGrid()
{
    static const int widths[] = {350, 0, 900, 3500, 1000};
    for (int c = 0; c < 5 && c < grdExams->Cols(); ++c)
        grdExams->SetColWidth(c, widths[c]);
    if (grdExams->Cols() > ColFlag) grdExams->SetColWidth(ColFlag, 0);
}

void frmSelectExam::LoadBatchExams()
{
    Recordset rs = common::Open(lookups::ProcCall(QStringLiteral("RADIOLOGY..spRadio_GetPatientExamsbyBatch"),
                                                  {RequestNum.trimmed(), common::Prog.CurrentRevenueID}));
    grdExams->Clear();
    grdExams->SetRows(1);
    if (rs.RecordCount() > 0) {
        grdExams->SetDataSource(rs);
        InitExamGrid();
        // The procedure's tick column gives the initial ticks.
        for (int r = 1; r < grdExams->Rows(); ++r)
            setTick(r, grdExams->TextMatrix(r, ColFlag).trimmed() == QLatin1String("Y"));
    }
    rs.Close();
}

void frmSelectExam::setTick(int row, bool on)
{
    if (grdExams->Cols() <= ColFlag) return;
    grdExams->SetCellPicture(row, 0, on ? lookups::TickedPicture() : QPixmap());
    grdExams->SetTextMatrix(row, ColFlag, on ? QStringLiteral("Y") : QString());
}

void frmSelectExam::grdExams_Click()
{
    const int row = grdExams->Row();
    if (row < 1 || grdExams->Cols() <= ColFlag) return;
    setTick(row, grdExams->TextMatrix(row, ColFlag) != QLatin1String("Y"));
    grdExams->SetCol(1);
    grdExams->SetColSel(grdExams->Cols() - 1);
}

void frmSelectExam::chkAll_Click()
{
    for (int r = 1; r < grdExams->Rows(); ++r)
        setTick(r, chkAll->Value() == 1);
}

void frmSelectExam::cmdSelect_Click()
{
    QStringList picked;
    for (int r = 1; r < grdExams->Rows(); ++r)
        if (grdExams->Cols() > ColFlag && grdExams->TextMatrix(r, ColFlag).trimmed() == QLatin1String("Y"))
            picked << grdExams->TextMatrix(r, ColRequest).trimmed();
    RequestNumbers = picked.join(QLatin1Char('|'));
    Unload();
}
