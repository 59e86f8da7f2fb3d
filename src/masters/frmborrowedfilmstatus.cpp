#include "masters/frmborrowedfilmstatus.h"

#include "masters/loanstatus_rules.h"
#include "masters/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"

#include <QPainter>

using namespace platform;
using common::Prog;

namespace {

// A round status picture of one colour.
QPixmap loanPicture(const QColor &colour)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker());
    painter.drawEllipse(2, 2, 12, 12);
    return picture;
}

// The folder grid's mark: a small tick.
QPixmap folderMark()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 120, 0), 2));
    painter.drawLine(3, 8, 7, 12);
    painter.drawLine(7, 12, 13, 4);
    return picture;
}

// The folder grid: the mark, two hidden keys, exam, date, borrower and the
// hidden mark flag.
const double FolderWidths[] = {300, 0, 0, 2000, 1000, 2000, 0};

void loanAudit(const char *remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, QString::fromLatin1(remark));
}

} // namespace

void frmBorrowedFilmStatus::Design()
{
    FixedDialog(*this, QStringLiteral("Borrowed Film Status"), 12600, 8400);
    common::DesignTitleBand(*this, *Shape2, *lblTitle, QStringLiteral("Borrowed Film Status"), 600);
    Place({{lblSearchBy, nullptr, 240, 800, 1000, 255, "Search by:"},
           {cmbSearch, nullptr, 1260, 760, 1900, 315},
           {txtSearch, nullptr, 3260, 760, 4000, 315},
           {frmList, nullptr, 120, 1200, 12360, 5700},
           {lvwBorrowed, frmList, 120, 240, 12120, 5340},
           {lblLegend, nullptr, 240, 7080, 900, 255, "Legend :"},
           {imgReturned, nullptr, 1200, 7060, 255, 255},
           {lblReturned, nullptr, 1500, 7080, 1200, 255, "Returned"},
           {imgUnReturned, nullptr, 2800, 7060, 255, 255},
           {lblUnReturned, nullptr, 3100, 7080, 1400, 255, "Un-Returned"},
           {imgDue, nullptr, 4600, 7060, 255, 255},
           {lblDue, nullptr, 4900, 7080, 2400, 255, "Due (More than 2 Days)"},
           {cmdCloseA, nullptr, 10880, 7500, 1600, 435, "&Close"}});
    for (const char *item : {"Borrower", "PatientName", "RequestNum"})
        cmbSearch->AddItem(QString::fromLatin1(item));
    lvwBorrowed->SetFullRowSelect(true);

    // The details panel lies over the list; the folder frame over its fields.
    Place({{fmeBorrowedFilm, nullptr, 1800, 1300, 8400, 5200, "Borrowed Film Information"},
           {lblFileNumber, fmeBorrowedFilm, 240, 300, 4000, 255},
           {lblHospNum, fmeBorrowedFilm, 240, 700, 1500, 255, "Hosp.No.:"},
           {txtHospNum, fmeBorrowedFilm, 1800, 660, 2000, 315},
           {lblRequestNum, fmeBorrowedFilm, 4100, 700, 1300, 255, "Request No.:"},
           {txtRequestNum, fmeBorrowedFilm, 5450, 660, 2000, 315},
           {lblPatientName, fmeBorrowedFilm, 240, 1120, 1500, 255, "Patient Name : "},
           {txtPatientName, fmeBorrowedFilm, 1800, 1080, 5650, 315},
           {lblProcedure, fmeBorrowedFilm, 240, 1540, 1500, 255, "Procedure :"},
           {txtProcedure, fmeBorrowedFilm, 1800, 1500, 5650, 315},
           {fraBorrowedBy, fmeBorrowedFilm, 240, 1950, 7900, 1000, "Borrowed By:"},
           {lblBorrowedName, fraBorrowedBy, 120, 300, 800, 255, "Name :"},
           {txtBorrowedBy, fraBorrowedBy, 960, 260, 3000, 315},
           {lblBorrowedDate, fraBorrowedBy, 4100, 300, 1100, 255, "Date/Time :"},
           {txtBorrowedDate, fraBorrowedBy, 5250, 260, 2500, 315},
           {fraReturnedBy, fmeBorrowedFilm, 240, 3050, 7900, 1000, "Returned By:"},
           {lblReturnedName, fraReturnedBy, 120, 300, 800, 255, "Name :"},
           {txtReturnedBy, fraReturnedBy, 960, 260, 3000, 315},
           {lblReturnedDate, fraReturnedBy, 4100, 300, 1100, 255, "Date/Time :"},
           {txtReturnedDate, fraReturnedBy, 5250, 260, 2500, 315},
           {cmdView, fmeBorrowedFilm, 4800, 4500, 1600, 435, "&ViewFolder"},
           {cmdClose, fmeBorrowedFilm, 6550, 4500, 1600, 435, "&Close"},
           {fmeFolder, fmeBorrowedFilm, 120, 600, 8160, 3800},
           {grdFolder, fmeFolder, 120, 240, 7920, 3000},
           {cmdBack, fmeFolder, 6440, 3300, 1600, 400, ">> BACK"}});
    for (TextBox *box :
         {txtHospNum.get(), txtPatientName.get(), txtRequestNum.get(), txtProcedure.get(),
          txtBorrowedBy.get(), txtBorrowedDate.get(), txtReturnedBy.get(), txtReturnedDate.get()})
        box->SetLocked(true);
    grdFolder->SetFixedCols(1);
    grdFolder->SetFixedRows(1);

    ImageList1->Add(loanPicture(QColor(0, 160, 0)), QStringLiteral("Returned"));
    ImageList1->Add(loanPicture(QColor(230, 190, 0)), QStringLiteral("UnReturned"));
    ImageList1->Add(loanPicture(QColor(210, 0, 0)), QStringLiteral("Due"));
    imgList->Add(folderMark());

    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        LoadBorrowedFilms();
    };
    lvwBorrowed->DblClick = [this] { lvwBorrowed_DblClick(); };
    cmdCloseA->Click = [this] { Unload(); };
    cmdView->Click = [this] {
        fmeFolder->SetVisible(true);
        loanAudit("Click View Folder; ");
    };
    cmdBack->Click = [this] { fmeFolder->SetVisible(false); };
    cmdClose->Click = [this] {
        fmeBorrowedFilm->SetVisible(false);
        loanAudit("Close Folder; ");
    };
    SetKeyPreview(true);
}

void frmBorrowedFilmStatus::Form_Load()
{
    common::ApplyColorScheme({this, Shape2.get(), lblTitle.get()});
    loanAudit("Open Borrowed Films Status; ");
    fmeBorrowedFilm->SetVisible(false);
    fmeFolder->SetVisible(true);
    frmList->SetEnabled(true);
    lvwBorrowed->ClearColumns();
    lvwBorrowed->AddColumn(QStringLiteral("RequestNum"), 1200);
    // Wide enough for a whole name and a date with its time.
    const std::pair<const char *, double> columns[] = {{"HospNum", 1100},       {"PatientName", 3000},
                                                       {"Code", 900},           {"Exam", 2400},
                                                       {"Borrowed By", 2400},   {"Borrowed Date", 2400},
                                                       {"Location", 1000},      {"Returned By", 2400},
                                                       {"Returned Date", 2400}, {"User", 900}};
    for (const auto &[header, width] : columns)
        lvwBorrowed->AddColumn(QString::fromLatin1(header), width);
    fillList(QStringLiteral("1"), QString(), true);
    // A section with no loan keeps its list frame disabled.
    if (lvwBorrowed->Count() == 0) frmList->SetEnabled(false);
    imgReturned->SetPicture(ImageList1->Picture(QStringLiteral("Returned")));
    imgUnReturned->SetPicture(ImageList1->Picture(QStringLiteral("UnReturned")));
    imgDue->SetPicture(ImageList1->Picture(QStringLiteral("Due")));
}

void frmBorrowedFilmStatus::Form_Unload(int &)
{
    loanAudit("Exit Borrowed Films Status; ");
}

void frmBorrowedFilmStatus::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode != vbKeyEscape) return;
    KeyCode = 0;
    Unload();
}

void frmBorrowedFilmStatus::fillList(const QString &mode, const QString &text, bool withUser)
{
    SetMousePointer(vbHourglass);
    lvwBorrowed->Clear();
    try {
        Recordset rs = common::Open(masters::sql::BorrowedFilmStatus(Prog.CurrentRevenueID, mode, text));
        static const char *const subItems[] = {"HospNum",      "PatientName",  "Code",     "Exam",
                                               "BorrowedBy",   "BorrowedDate", "Location", "returnedby",
                                               "returneddate", "USER"};
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const int item = lvwBorrowed->AddItem(rs.Text(QStringLiteral("RequestNum")));
            for (int sub = 1; sub <= (withUser ? 10 : 9); ++sub)
                lvwBorrowed->SetSubItem(item, sub, rs.Text(QString::fromLatin1(subItems[sub - 1])));
            const QString key = masters::LoanStatusKey(rs.Text(QStringLiteral("due")));
            lvwBorrowed->SetItemTag(item, key);
            lvwBorrowed->SetItemSmallIcon(item, ImageList1->Picture(key));
        }
    } catch (const DbError &e) {
        SetMousePointer(vbDefault);
        MsgBox(QStringLiteral("The film loans could not be read: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        return;
    }
    SetMousePointer(vbDefault);
}

void frmBorrowedFilmStatus::LoadBorrowedFilms()
{
    fillList(masters::LoanSearchMode(cmbSearch->Text()), txtSearch->Text().trimmed(), false);
}

void frmBorrowedFilmStatus::lvwBorrowed_DblClick()
{
    const int item = lvwBorrowed->SelectedItem();
    if (item == 0) return;
    fmeBorrowedFilm->SetVisible(true);
    const QString requestNum = lvwBorrowed->Text(item).trimmed();
    try {
        Recordset rs = common::Open(
            masters::sql::BorrowedFilmStatus(Prog.CurrentRevenueID, QStringLiteral("4"), requestNum));
        if (rs.IsOpen() && !rs.Eof()) {
            lblFileNumber->SetCaption(QStringLiteral("File No. : ") + rs.Text(QStringLiteral("Status")));
            txtHospNum->SetText(rs.Text(QStringLiteral("HospNum")));
            txtPatientName->SetText(rs.Text(QStringLiteral("PatientName")));
            txtRequestNum->SetText(rs.Text(QStringLiteral("RequestNum")));
            txtProcedure->SetText(rs.Text(QStringLiteral("Exam")));
            txtBorrowedBy->SetText(rs.Text(QStringLiteral("BorrowedBy")));
            txtBorrowedDate->SetText(rs.Text(QStringLiteral("BorrowedDate")));
            txtReturnedBy->SetText(rs.Text(QStringLiteral("returnedby")));
            txtReturnedDate->SetText(rs.Text(QStringLiteral("returneddate")));
        }
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The film loan could not be read: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        return;
    }
    LoadExamsPerFolder(requestNum);
}

void frmBorrowedFilmStatus::InitFolderGrid()
{
    grdFolder->Clear();
    grdFolder->SetCols(7);
    for (int c = 0; c < 7; ++c)
        grdFolder->SetColWidth(c, FolderWidths[c]);
}

void frmBorrowedFilmStatus::LoadExamsPerFolder(const QString &requestNum)
{
    try {
        Recordset rs =
            common::Open(masters::sql::ExamsPerFolder(requestNum.trimmed(), Prog.CurrentRevenueID));
        // No exams: the grid keeps what it showed.
        if (!rs.IsOpen() || rs.Eof()) return;
        InitFolderGrid();
        grdFolder->SetDataSource(rs);
        // Binding makes the columns anew: the widths again.
        for (int c = 0; c < grdFolder->Cols() && c < 7; ++c)
            grdFolder->SetColWidth(c, FolderWidths[c]);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The folder's exams could not be read: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        return;
    }
    for (int r = 1; r < grdFolder->Rows(); ++r) {
        if (grdFolder->Cols() > 6 && grdFolder->TextMatrix(r, 6) == QLatin1String("Y")) {
            grdFolder->SetCellPicture(r, 0, imgList->Picture(1));
            grdFolder->SetCellPictureAlignment(r, 0, flexAlignCenterCenter);
        } else {
            grdFolder->SetCellPicture(r, 0, QPixmap());
            if (grdFolder->Cols() > 6) grdFolder->SetTextMatrix(r, 6, QString());
        }
    }
}
