/*
 * Lends the films of one request or takes them back, whichever its loan state calls for. Form_Load
 * reads the request, the exams of its folder and any open loan; an open loan turns on returnMode_,
 * which decides the enabled frame, the first focus and the statement that cmdSave_Click runs. The
 * exam ticks live in the grid itself as "Y" in a column of width 0 and are collected again at the
 * save. The save runs in one transaction that may be repeated, and a return first compares the
 * loan with the one shown at the opening. requestNum_ must be set before the form loads.
 */
#include "masters/frmborrow.h"

#include "masters/loan_rules.h"
#include "masters/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/save_mark.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clspatientinfo.h"
#include "lookups/clsrequestsearch.h"
#include "lookups/codesearch_component.h"
#include "lookups/radiosearch_component.h"
#include "platform/database/save_runs.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

#include <QPainter>

using namespace platform;
using common::Prog;

namespace {

// The seventh column of the exam query holds "Y" for a ticked row; the picture itself is drawn in
// column 0. If the query's columns change, this index and the widths in LoadExamsPerFolder must
// follow.
constexpr int markColumn = 6;

// The mark picture of a lent exam: a tick.
QPixmap markPicture()
{
    QPixmap tick(14, 14);
    // A new pixmap holds undefined pixels, so it is filled before anything is drawn on it.
    tick.fill(Qt::transparent);
    QPainter p(&tick);
    p.setPen(QPen(Qt::darkGreen, 2));
    p.drawLine(2, 7, 6, 11);
    p.drawLine(6, 11, 12, 2);
    return tick;
}

// A return whose loan is no longer the one the window shows.
struct LoanChangedMeanwhile {};

// The separators are added even when a part is empty; the parts are not trimmed.
QString fullName(const QString &last, const QString &first, const QString &middle)
{
    return last + QStringLiteral(", ") + first + QStringLiteral(" ") + middle;
}

} // namespace

// Lays out the controls and connects their events; it reads no data, which is left to Form_Load.
void frmBorrow::Design()
{
    FixedDialog(*this, QStringLiteral("Borrowed Films"), 10200, 9000);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Borrowed Films"), 560);
    Place({{Frame1, nullptr, 120, 660, 9950, 1300, "Patient"},
           {Label1, Frame1, 120, 300, 1200, 285, "Admission #:"},
           {txtIDNum, Frame1, 1350, 270, 1800, 315},
           {lblFileNum, Frame1, 3300, 300, 1400, 285},
           {txtFileNum, Frame1, 4750, 270, 1800, 315},
           {lblCaption(0), Frame1, 120, 640, 4500, 255, "Name:"},
           {txtName, Frame1, 120, 890, 4500, 315},
           {lblCaption(1), Frame1, 4750, 640, 900, 255, "Age:"},
           {txtAge, Frame1, 4750, 890, 900, 315},
           {lblCaption(2), Frame1, 5750, 640, 900, 255, "Sex:"},
           {txtSex, Frame1, 5750, 890, 900, 315},
           {lblCaption(3), Frame1, 6750, 640, 1500, 255, "Birth Date:"},
           {txtBirthDate, Frame1, 6750, 890, 1500, 315},
           {Frame2, nullptr, 120, 2040, 9950, 900, "Data Entry"},
           {Label2, Frame2, 120, 300, 1100, 285, "Exam Name:"},
           {txtExam, Frame2, 1250, 270, 3000, 315},
           {Label3, Frame2, 4350, 300, 1200, 285, "Request Date:"},
           {txtRequestDate, Frame2, 5550, 270, 1200, 315},
           {txtRequestTime, Frame2, 6800, 270, 1100, 315},
           {Label4, Frame2, 8000, 300, 700, 285, "Trans #:"},
           {txtRequestNum, Frame2, 8700, 270, 1150, 315},
           {fraBorrow, nullptr, 120, 3020, 4900, 1900, "Borrow"},
           {txtBorrowerCode, fraBorrow, 120, 300, 1500, 315},
           {cmdSearchA, fraBorrow, 1700, 270, 1000, 375, "Search"},
           {Label5, fraBorrow, 120, 760, 1200, 285, "Borrowed by:"},
           {txtBorrowedBy, fraBorrow, 1350, 730, 3400, 315},
           {Label7, fraBorrow, 120, 1160, 1200, 285, "Ward/ OPD :"},
           {txtLocation, fraBorrow, 1350, 1130, 3400, 315},
           {lblCaption(4), fraBorrow, 120, 1530, 1200, 285, "Borrowed on:"},
           {txtBorrowedDate, fraBorrow, 1350, 1500, 1500, 315},
           {txtBorrowedTime, fraBorrow, 2950, 1500, 1300, 315},
           {fraReturn, nullptr, 5150, 3020, 4920, 1900, "Return"},
           {txtReturnedByCode, fraReturn, 120, 300, 1500, 315},
           {cmdSearchB, fraReturn, 1700, 270, 1000, 375, "Search"},
           {lblCaption(5), fraReturn, 120, 760, 1200, 285, "Returned by:"},
           {txtReturnedBy, fraReturn, 1350, 730, 3400, 315},
           {lblCaption(6), fraReturn, 120, 1530, 1200, 285, "Returned on:"},
           {txtReturnDate, fraReturn, 1350, 1500, 1500, 315},
           {txtReturnTime, fraReturn, 2950, 1500, 1300, 315},
           {Frame3, nullptr, 120, 5000, 9950, 2700, "Patients Exams"},
           {chkAll, Frame3, 120, 270, 2500, 285, "Borrow by Folder"},
           {grdExams, Frame3, 120, 600, 9700, 2000}});
    ButtonRow(10070, 7800, {{cmdSave, "&Save"}, {cmdClose, "&Close"}});
    sbar->AddPanel(QString(), 9000);
    // These boxes show what the database or the server clock gave. The codes, the two names and
    // the location are not in the list, because the clerk fills them in.
    for (TextBox *box :
         {txtIDNum.get(), txtFileNum.get(), txtName.get(), txtAge.get(), txtSex.get(), txtBirthDate.get(),
          txtExam.get(), txtRequestDate.get(), txtRequestTime.get(), txtRequestNum.get(),
          txtBorrowedDate.get(), txtBorrowedTime.get(), txtReturnDate.get(), txtReturnTime.get()})
        box->SetLocked(true);
    grdExams->SetFixedRows(1);
    grdExams->SetFixedCols(1);
    grdExams->SetRows(1);
    // With a single column the grid counts as having no exams: drawMark, grdExams_Click and the
    // save all test for more columns than markColumn before they touch a mark.
    grdExams->SetCols(1);
    grdExams->SetSelectionMode(flexSelectionByRow);

    chkAll->Click = [this] { MarkAllExams(); };
    grdExams->Click = [this] { grdExams_Click(); };
    cmdSearchA->Click = [this] { SetBorrowerDoctor(vb::Trim(txtBorrowerCode->Text())); };
    cmdSearchB->Click = [this] { SetReturnerDoctor(txtReturnedByCode->Text()); };
    // Enter acts only on the exact text "0", which opens the name box for typing. Any other
    // borrower code is looked up with the Search button, whereas the returner's code is looked up
    // on Enter as well.
    txtBorrowerCode->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        if (txtBorrowerCode->Text() == QLatin1String("0")) {
            txtBorrowedBy->SetEnabled(true);
            txtBorrowedBy->SetLocked(false);
            txtBorrowedBy->SetFocus();
        }
    };
    txtReturnedByCode->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) SetReturnerDoctor(txtReturnedByCode->Text());
    };
    for (TextBox *box : {txtBorrowedBy.get(), txtReturnedBy.get()}) {
        box->GotFocus = [this] {
            sbar->SetPanelText(
                1, QStringLiteral(
                       "Press <F2> for list of doctors, <F3> for list of Kestra Users, or type name."));
        };
        box->LostFocus = [this] { sbar->SetPanelText(1, QString()); };
        // box is captured by value because the loop variable is gone by the time a key is pressed.
        box->KeyDown = [this, box](int &KeyCode, int) { pickName(*box, KeyCode); };
    }
    txtBorrowedBy->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) txtLocation->SetFocus();
    };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->SetCancel(true); // Esc closes the window
    cmdClose->Click = [this] {
        common::LogRemark(QStringLiteral("Exit Borrowed Films; "));
        Unload();
    };
}

void frmBorrow::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
    // The state of an earlier showing is cleared first, so a failed read below cannot leave an old
    // loan or old texts on the form.
    returnMode_ = false;
    shownLoan_ = {};
    for (TextBox *box : {txtIDNum.get(), txtFileNum.get(), txtName.get(), txtAge.get(), txtSex.get(),
                         txtBirthDate.get(), txtExam.get(), txtRequestDate.get(), txtRequestTime.get(),
                         txtRequestNum.get(), txtBorrowerCode.get(), txtBorrowedBy.get(), txtLocation.get(),
                         txtBorrowedDate.get(), txtBorrowedTime.get(), txtReturnedByCode.get(),
                         txtReturnedBy.get(), txtReturnDate.get(), txtReturnTime.get()})
        box->SetText(QString());
    try {
        // One reading of the server's clock serves both the borrowed and the returned date shown,
        // so they do not depend on the workstation's clock.
        openedAt_ = StoredProcs::GetServerDate();
        lblFileNum->SetCaption(Prog.CurrentSectionForm + QStringLiteral(" Num."));
        // Must come before the next two reads: it may replace requestNum_ with the number the
        // search found, and both the exam query and the loan query use that number.
        LoadRequest();
        LoadExamsPerFolder();
        Recordset loan =
            common::Open(masters::sql::LoadBorrowedFilm(Prog.CurrentRevenueID, vb::Trim(requestNum_)));
        // A row means that the films are out, so the window takes them back; no row means that it
        // lends them. The choice holds until the window closes.
        returnMode_ = !loan.Eof();
        if (!returnMode_) {
            txtBorrowedDate->SetText(openedAt_.toString(QStringLiteral("MM/dd/yyyy")));
            txtBorrowedTime->SetText(masters::LoanTime(openedAt_));
            fraReturn->SetEnabled(false);
            fraBorrow->SetEnabled(true);
        } else {
            // The loan is kept exactly as the query gave it, with the date as unformatted text,
            // because the save compares these three values with a fresh reading through SameLoan.
            shownLoan_ = {loan.Text(QStringLiteral("BorrowedBy")), loan.Text(QStringLiteral("Location")),
                          loan.Text(QStringLiteral("BorrowedDate"))};
            txtBorrowedBy->SetText(shownLoan_.borrowedBy);
            txtLocation->SetText(shownLoan_.location);
            // A loan date that cannot be read leaves the date and time boxes blank; the text in
            // shownLoan_ stays as it was.
            const QDateTime borrowed = masters::LoanDateTime(shownLoan_.borrowedDate);
            txtBorrowedDate->SetText(borrowed.isValid() ? borrowed.toString(QStringLiteral("MM/dd/yyyy"))
                                                        : QString());
            txtBorrowedTime->SetText(borrowed.isValid() ? masters::LoanTime(borrowed) : QString());
            // The flag is accepted as a number or as a word: "1" and "True" tick the box, while
            // "0" or an empty text clears it.
            const QString byFolder = loan.Text(QStringLiteral("byfolder")).trimmed();
            chkAll->SetValue(byFolder == QLatin1String("1") ||
                                     byFolder.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                 ? 1
                                 : 0);
            // Each row's "Y" from the query is read before drawMark overwrites it. A loan by
            // folder keeps those ticks; for a loan that was not by folder every row is cleared.
            for (int row = 1; row < grdExams->Rows(); ++row)
                drawMark(row,
                         chkAll->Value() == 1 && grdExams->TextMatrix(row, markColumn) == QLatin1String("Y"));
            txtReturnDate->SetText(openedAt_.toString(QStringLiteral("MM/dd/yyyy")));
            txtReturnTime->SetText(masters::LoanTime(openedAt_));
            fraBorrow->SetEnabled(false);
            fraReturn->SetEnabled(true);
        }
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The loan of the request could not be read: ") + ErrorText(e), vbCritical,
               common::ProgramTitle);
    }
    // pickName uses this same search object for F3, so the section has to be set before a key can
    // be pressed. It stands after the try block and so is set even when the loan could not be
    // read.
    Dunmer::ProgramRadioSearch().RevenueID = Prog.CurrentRevenueID;
    common::LogRemark(QStringLiteral("Open Borrowed Films; "));
    firstActivation_ = 1;
}

void frmBorrow::Form_Activate()
{
    // Activation can happen again while the window is open; only the first one after a load moves
    // the focus, so the clerk's place is not lost later.
    if (firstActivation_ != 1) return;
    firstActivation_ = 0;
    (returnMode_ ? txtReturnedBy.get() : txtBorrowedBy.get())->SetFocus();
}

void frmBorrow::Form_Unload(int &)
{
    common::LogRemark(QStringLiteral("Exit Borrowed Films; "));
}

// Runs the same query as Form_Load, so the two loans can be compared field by field. found is
// needed besides the result, since an empty loan alone would not differ from one whose three texts
// are blank.
masters::OpenLoan frmBorrow::readOpenLoan(bool &found)
{
    Recordset loan =
        common::Open(masters::sql::LoadBorrowedFilm(Prog.CurrentRevenueID, vb::Trim(requestNum_)));
    found = !loan.Eof();
    if (!found) return {};
    return {loan.Text(QStringLiteral("BorrowedBy")), loan.Text(QStringLiteral("Location")),
            loan.Text(QStringLiteral("BorrowedDate"))};
}

void frmBorrow::LoadRequest()
{
    lookups::clsRequestSearch request;
    request.RevenueID = Prog.CurrentRevenueID;
    // An unknown request leaves every box blank, txtRequestNum included, and cmdSave_Click then
    // refuses to save.
    if (!request.Validate(requestNum_)) return;
    // The number given by the opener stays when the search returns none of its own.
    requestNum_ = request.RequestNum().isEmpty() ? requestNum_ : request.RequestNum();
    lookups::clsPatientInfo patient;
    // When the patient is not found only the patient's boxes stay blank; the exam and the request
    // number are still filled in, so the films can still be lent or returned.
    if (patient.Search(request.HospNum())) {
        txtName->SetText(fullName(patient.LastName(), patient.FirstName(), patient.MiddleName()));
        txtAge->SetText(patient.Age());
        txtBirthDate->SetText(patient.BirthDate());
        txtSex->SetText(patient.Sex());
        txtFileNum->SetText(patient.FileNumberOfForm(Prog.CurrentSectionForm));
    }
    txtIDNum->SetText(request.IdNum());
    txtExam->SetText(request.Exam());
    txtRequestDate->SetText(request.TransDate());
    txtRequestTime->SetText(request.TransTime());
    txtRequestNum->SetText(requestNum_);
}

void frmBorrow::LoadExamsPerFolder()
{
    Recordset rs = common::Open(masters::sql::ExamsPerFolder(vb::Trim(requestNum_), Prog.CurrentRevenueID));
    // Without exams the grid keeps its single column, and the save passes on an empty list of
    // rows.
    if (rs.Eof()) return;
    InitExamGrid();
    grdExams->SetDataSource(rs);
    // Columns 1, 2 and 6 get width 0 but stay in use: the save reads column 1 together with the
    // mark in column 6.
    SetGridColumns(*grdExams, {{"", 500},
                               {nullptr, 0},
                               {nullptr, 0},
                               {nullptr, 3000},
                               {nullptr, 2000},
                               {nullptr, 3000},
                               {nullptr, 0}});
}

void frmBorrow::InitExamGrid()
{
    grdExams->Clear();
    grdExams->SetRows(1);
}

// Sets the picture and the "Y" together, so that what the clerk sees is what the save collects.
// Callers pass rows from 1 up, since row 0 holds the headings.
void frmBorrow::drawMark(int row, bool marked)
{
    FlexGrid &grid = *grdExams;
    if (grid.Cols() <= markColumn) return;
    grid.SetCellPicture(row, 0, marked ? markPicture() : QPixmap());
    grid.SetCellPictureAlignment(row, 0, flexAlignCenterCenter);
    grid.SetTextMatrix(row, markColumn, marked ? QStringLiteral("Y") : QString());
}

// Gives every exam the state of the box, replacing marks made by single clicks.
void frmBorrow::MarkAllExams()
{
    for (int row = 1; row < grdExams->Rows(); ++row)
        drawMark(row, chkAll->Value() == 1);
}

// Ticking a row clears all the others, while clicking a ticked row clears just that one; chkAll is
// not changed. With rows 1 to 3 ticked by the box, a click on row 2 leaves 1 and 3, and a second
// click on it leaves only row 2.
void frmBorrow::grdExams_Click()
{
    FlexGrid &grid = *grdExams;
    const int row = grid.Row();
    if (row < 1 || row >= grid.Rows() || grid.Cols() <= markColumn) return;
    if (grid.TextMatrix(row, markColumn) != QLatin1String("Y")) {
        for (int other = 1; other < grid.Rows(); ++other)
            if (other != row) drawMark(other, false);
        drawMark(row, true);
    } else {
        drawMark(row, false);
    }
}

// Fills the borrower's code and name from the doctor found, replacing the typed code with the one
// in the record. Returns false after a message when the search fails or finds nobody, leaving both
// boxes as they were.
bool frmBorrow::SetBorrowerDoctor(const QString &code)
{
    try {
        Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
        search.SearchMode = true;
        if (search.SearchListing(code, 1)) {
            const Sollen::DoctorFound &doctor = search.DoctorRecord();
            pickedDoctor_ = doctor.ResultCode;
            txtBorrowerCode->SetText(pickedDoctor_);
            txtBorrowedBy->SetText(QStringLiteral("DR. ") + doctor.LastName + QStringLiteral(", ") +
                                   doctor.FirstName);
            return true;
        }
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The doctors could not be searched: ") + ErrorText(e), vbCritical,
               common::ProgramTitle);
        return false;
    }
    // Reached only when the search ended without a doctor; an exception has already shown its own
    // message and returned.
    MsgBox(QStringLiteral("Invalid Code."), vbExclamation, common::ProgramTitle);
    return false;
}

// Works like SetBorrowerDoctor for the returning side, except that a search without a result
// returns false with no message.
bool frmBorrow::SetReturnerDoctor(const QString &code)
{
    try {
        Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
        search.SearchMode = true;
        if (!search.SearchListing(code, 1)) return false;
        const Sollen::DoctorFound &doctor = search.DoctorRecord();
        pickedDoctor_ = doctor.ResultCode;
        txtReturnedByCode->SetText(pickedDoctor_);
        txtReturnedBy->SetText(QStringLiteral("DR. ") + doctor.LastName + QStringLiteral(", ") +
                               doctor.FirstName);
        return true;
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The doctors could not be searched: ") + ErrorText(e), vbCritical,
               common::ProgramTitle);
        return false;
    }
}

// Serves both name boxes: F2 lists doctors, F3 lists users, and other keys pass through untouched.
// It writes only the name, without the "DR. " that a code lookup puts in front, and leaves the
// code boxes alone.
void frmBorrow::pickName(TextBox &box, int keyCode)
{
    if (keyCode != vbKeyF2 && keyCode != vbKeyF3) return;
    // Stays false when a list is closed without a choice, so the box keeps its text and the focus
    // does not move.
    bool picked = false;
    try {
        if (keyCode == vbKeyF2) {
            Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
            search.SearchMode = true;
            if (search.SearchListing(QString(), 1)) {
                const Sollen::DoctorFound &d = search.DoctorRecord();
                box.SetText(fullName(d.LastName, d.FirstName, d.MiddleName));
                picked = true;
            }
        } else {
            Dunmer::clsRadioSearch &search = Dunmer::ProgramRadioSearch();
            if (search.SearchListing(QString(), 203, true)) {
                const auto &e = search.Employee();
                box.SetText(fullName(e.LastName, e.FirstName, e.MiddleName));
                picked = true;
            }
        }
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The list could not be shown: ") + ErrorText(e), vbCritical,
               common::ProgramTitle);
        return;
    }
    // Only a loan has a location to enter next; after picking a returner the focus stays where it
    // is.
    if (picked && &box == txtBorrowedBy.get()) txtLocation->SetFocus();
}

void frmBorrow::cmdSave_Click()
{
    QString request = vb::Trim(txtRequestNum->Text());
    // A window whose request was neither found nor picked lends nothing.
    if (request.isEmpty()) {
        MsgBox(QStringLiteral("No request is shown: choose the request whose films are lent or returned."),
               vbInformation, common::ProgramTitle);
        return;
    }
    // The authorization must come before the encoder is chosen below, which takes the code of the
    // employee who authorized. A refusal ends the save before anything is written.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    const bool byFolder = chkAll->Value() == 1;
    std::vector<masters::FolderRow> rows;
    // The column test keeps the loop from running when no exams were bound. Each row passes on its
    // column 1 value and its mark, ticked or not; RequestsToLend makes the selection.
    for (int row = 1; row < grdExams->Rows() && grdExams->Cols() > markColumn; ++row)
        rows.push_back({grdExams->TextMatrix(row, 1), grdExams->TextMatrix(row, markColumn)});
    const masters::LoanRequests loan = masters::RequestsToLend(request, byFolder, rows);
    const QString encoder = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    // Built once, ahead of the loop, so that a repeated run sends the same values. Only a loan
    // carries the location, the folder flag and the list of requests; a return names the request
    // alone.
    const QString statement =
        returnMode_
            ? masters::sql::SaveReturnedFilm(Prog.CurrentRevenueID, loan.requestNum,
                                             masters::Backticked(txtReturnedBy->Text()), encoder,
                                             vb::Trim(txtReturnedByCode->Text()))
            : masters::sql::SaveBorrowedFilm(
                  Prog.CurrentRevenueID, loan.requestNum, masters::Backticked(txtBorrowedBy->Text()),
                  masters::Backticked(txtLocation->Text()), encoder, vb::Trim(txtBorrowerCode->Text()),
                  byFolder ? QStringLiteral("1") : QStringLiteral("0"), loan.requestList);
    SetMousePointer(vbHourglass);
    // Declared outside the loop's try block because the handler for a changed loan needs both to
    // word its message.
    bool openNow = false;
    masters::OpenLoan loanNow;
    // A run the server rolled back kept nothing: the save runs again,
    // reading the loan afresh.
    SaveRuns runs;
    for (;;) {
        // Each run gets a new mark. It stands outside the try block so that the handlers can still
        // ask it how the run ended.
        common::SaveMark mark;
        try {
            Transaction save(common::Db());
            // Written inside the transaction, so the mark is kept or lost together with the loan;
            // that is what lets LearnSaveEnd find out later whether a commit went through.
            mark.Write(loan.requestNum);
            if (returnMode_) {
                // The procedure takes back whatever loan of the request is open
                // when it runs: the loan is read again (and held) in this
                // transaction, so that a return and a new loan made at another
                // workstation since the window opened are not taken back here.
                loanNow = readOpenLoan(openNow);
                // Throwing here leaves the block before the statement and before Commit. Both
                // tests are needed: the loan may be closed, or closed and replaced by another one.
                if (!openNow || !masters::SameLoan(shownLoan_, loanNow)) throw LoanChangedMeanwhile{};
            }
            common::Run(statement);
            // The audit row shares the transaction, so there is no loan or return without its row
            // and no row for one that failed.
            common::Run(
                masters::sql::LogUserUpdate(encoder, Prog.CurrentSectionForm,
                                            (returnMode_ ? QStringLiteral("SAVE RETURNED FILM; IDNUM:")
                                                         : QStringLiteral("SAVE BORROWED FILM; IDNUM:")) +
                                                txtIDNum->Text()));
            save.Commit();
            break;
        } catch (const LoanChangedMeanwhile &) {
            SetMousePointer(vbDefault);
            // The mode was decided at the opening and stays: the clerk opens the
            // request again to see where its films are now.
            MsgBox(
                openNow
                    ? QStringLiteral("The films of request %1 were taken back and lent again (to %2, %3) at "
                                     "another workstation after this window opened them. Nothing was saved.")
                          .arg(request, loanNow.borrowedBy, loanNow.location)
                    : QStringLiteral("The films of request %1 were taken back at another workstation after "
                                     "this window opened them. Nothing was saved.")
                          .arg(request),
                vbExclamation, common::ProgramTitle);
            // The window closes because returnMode_ and shownLoan_ no longer match the server;
            // trying again from here would fail the same comparison.
            Unload();
            return;
        } catch (const std::exception &e) {
            // Asked before any message, so a repeated run goes unnoticed by the clerk: the
            // hourglass stays, and the loop starts over with a new mark and transaction.
            if (runs.Again(e)) continue;
            SetMousePointer(vbDefault);
            if (const std::optional<QString> note = common::EndLeftOpenByDisk(
                    e, returnMode_ ? QStringLiteral("film return") : QStringLiteral("film loan"))) {
                // Save is switched off before the message, so the same loan or return cannot be
                // sent again from this window while its outcome is open.
                cmdSave->SetEnabled(false);
                MsgBox(*note, vbCritical, common::ProgramTitle);
                return;
            }
            // When the failure leaves no doubt about the end, the window stays open with its
            // entries and Save enabled, and the clerk can try again.
            if (!mark.EndNotKnownAfter(e)) {
                MsgBox(QStringLiteral("The films could not be saved: ") + ErrorText(e), vbCritical,
                       common::ProgramTitle);
                return;
            }
            // The commit's answer was lost: the loan may be on the server.
            const QString what = returnMode_ ? QStringLiteral("film return") : QStringLiteral("film loan");
            // Each answer leads elsewhere: Kept goes on to the completion message, NotKept leaves
            // Save usable for another try, and NotKnown disables it, since a second save could
            // repeat one the server already has.
            switch (common::LearnSaveEnd(mark, what)) {
            case common::SaveEnd::Kept:
                // Leaves only the switch; the break after it ends the loop.
                break;
            case common::SaveEnd::NotKept:
                MsgBox(QStringLiteral("The films could not be saved: ") + ErrorText(e) +
                           QStringLiteral(" The server kept nothing of it."),
                       vbCritical, common::ProgramTitle);
                return;
            case common::SaveEnd::NotKnown:
                cmdSave->SetEnabled(false);
                MsgBox(common::SaveEndNotKnownNote(what), vbCritical, common::ProgramTitle);
                return;
            }
            // Only Kept arrives here, as the other two answers return, so the code below the loop
            // runs just for saves that the server holds.
            break;
        }
    }
    // The way out for a finished save; the handlers that return put the pointer back themselves
    // before showing their messages.
    SetMousePointer(vbDefault);
    MsgBox(returnMode_ ? QStringLiteral("SAVING RETURNED FILM COMPLETED.")
                       : QStringLiteral("SAVING BORROWED FILM COMPLETED."),
           vbInformation, common::ProgramTitle);
    common::LogRemark(QStringLiteral("Click Save; "));
    // Closing the window means that another loan or return starts with a fresh load, which reads
    // the loan state again.
    Unload();
}
