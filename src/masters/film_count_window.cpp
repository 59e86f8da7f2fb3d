#include "masters/film_count_window.h"

#include "masters/film_count_grid.h"
#include "masters/frmfilmsusedentry.h"
#include "masters/frmfilmswasteentry.h"
#include "masters/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/save_mark.h"
#include "common/section_catalog.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/errors.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace masters {

namespace {

bool atClient(const char *client)
{
    return Prog.ClientCode.trimmed().compare(QLatin1String(client), Qt::CaseInsensitive) == 0;
}

} // namespace

FilmCountWindow::FilmCountWindow(const QString &name, FilmCountWindowTraits traits)
    : platform::Form(name), traits_(std::move(traits))
{
}

void FilmCountWindow::Design()
{
    FixedDialog(*this, traits_.caption, 7400, 6900);
    common::DesignTitleBand(*this, *Shape2, *Label6, traits_.caption, 600);
    Place({{fraPatient, nullptr, 120, 700, 3500, 1300, "Patient Info"},
           {lblLastName, fraPatient, 120, 300, 3200, 285},
           {lblFirstName, fraPatient, 120, 600, 3200, 285},
           {lblMiddleName, fraPatient, 120, 900, 3200, 285},
           {fraFile, nullptr, 3720, 700, 3560, 1300, "File Info"},
           {lblRequest, fraFile, 120, 300, 3300, 285},
           {lblHospital, fraFile, 120, 600, 3300, 285},
           {lblAdmission, fraFile, 120, 900, 3300, 285},
           {lblChargeSlip, nullptr, 120, 2060, 3500, 285},
           {lblExamID, nullptr, 120, 2360, 1200, 285},
           {lblExam, nullptr, 1320, 2360, 5900, 285},
           {fraFilms, nullptr, 120, 2700, 7160, 3400, "Films"},
           // The films' grid in its frame, drawn inside it.
           {grdTable, fraFilms, 120, 300, 6900, 3000},
           {txtEntry, fraFilms, 120, 300, 1000, 285}});
    ButtonRow(7280, 6250, {{cmdSave, "&Save"}, {cmdClose, "&Close"}});
    cmdClose->SetCancel(true);
    txtEntry->SetBackColor(RGB(255, 255, 192));
    FilmCountEditor::Attach(*grdTable, *txtEntry);
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void FilmCountWindow::Form_Load()
{
    // Nothing of an earlier opening reaches this request.
    Valid = false;
    Film = {};
    requestFound_ = false;
    hospNum_.clear();
    idNum_.clear();
    refNum_.clear();
    common::ApplyColorScheme({this, Shape2, Label6});
    common::LogRemark(QStringLiteral("Open %1 Form; ").arg(traits_.formName));
    LayOutFilmGrid(*grdTable, FilmGridLayoutFor(traits_.grid, Prog.ClientCode, Prog.CurrentSectionForm), 3);
    lblRequest->SetCaption(QStringLiteral("Request #: ") + RequestNum);

    Recordset rs = common::Open(sql::LoadRequestWaste(Prog.CurrentGtype, RequestNum));
    if (rs.Eof()) return;
    requestFound_ = true;
    hospNum_ = rs.Text(QStringLiteral("HospNum"));
    idNum_ = rs.Text(QStringLiteral("IdNum"));
    refNum_ = rs.Text(QStringLiteral("RefNum"));
    lblHospital->SetCaption(QStringLiteral("Hospital #: ") + hospNum_);
    lblAdmission->SetCaption(QStringLiteral("Admission #: ") + idNum_);
    lblChargeSlip->SetCaption(QStringLiteral("Reference #: ") + refNum_);
    lblLastName->SetCaption(rs.Text(QStringLiteral("LastName")));
    lblFirstName->SetCaption(rs.Text(QStringLiteral("FirstName")));
    lblMiddleName->SetCaption(rs.Text(QStringLiteral("MiddleName")));
    lblExamID->SetCaption(rs.Text(QStringLiteral("Code")));
    lblExam->SetCaption(rs.Text(QStringLiteral("Description")));
    rs.Close();

    if (!traits_.showsStoredCounts) return;
    // The films used open with what the request stores, so that a correction
    // starts from the stored counts.
    Recordset used = common::Open(sql::FilmsUsed(RequestNum, Prog.CurrentRevenueID));
    if (used.Eof()) return;
    for (int row = 1; row < grdTable->Rows() && row <= 8; ++row) {
        const QString stored = used.Text(QStringLiteral("Film") + QString::number(row));
        grdTable->SetTextMatrix(row, 2, stored.isEmpty() ? QStringLiteral("0") : stored);
    }
}

void FilmCountWindow::cmdSave_Click()
{
    if (!requestFound_) {
        MsgBox(QStringLiteral("Request %1 was not found: there is nothing to save the films to.")
                   .arg(RequestNum),
               vbInformation, common::ProgramTitle);
        return;
    }
    QString refusal;
    const std::optional<FilmCounts8> counts = ReadGridCounts(*grdTable, 2, refusal);
    if (!counts) {
        MsgBox(refusal, vbInformation, common::ProgramTitle);
        return;
    }
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    if (!save(*counts)) return;
    Valid = true;
    Film = *counts;
    common::LogRemark(QStringLiteral("Click Save and Exit %1 Form; ").arg(traits_.formName));
    Unload();
}

bool FilmCountWindow::save(const FilmCounts8 &counts)
{
    const QString employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        common::SaveMarked(QStringLiteral("films of the request"), [&](common::SaveMark &mark) {
            Connection &db = common::Db();
            Transaction transaction(db);
            mark.Write(db, RequestNum);
            if (atClient("KEL")) {
                const QString postDate = FilmDateTimeText(StoredProcs::GetServerDate());
                // The slip's requests are held before its card is read: films
                // used saved at the same moment at another workstation (which a
                // read on the department server does not wait for) end first and
                // are on the card, or wait until this save ends. The card's own
                // lines cannot be held for this: the first save finds none, and
                // a new line never waits for a held one.
                if (traits_.storesFilmsUsed)
                    db.Execute(sql::HoldSlipRequests(
                        common::SectionKindOfGroup(Prog.CurrentGtype).RequestTable, refNum_, hospNum_));
                // The films used move the stock once: each code is posted with
                // what the slip's stock card still lacks of the films its
                // requests use (this one's as typed, the others' as stored),
                // whichever window recorded them, so saving the same counts
                // again moves nothing. Wasted films are new films each time,
                // posted as typed (2.5 stays 2.5). Every row is posted.
                const std::optional<std::array<double, 8>> issued =
                    traits_.storesFilmsUsed ? std::optional(issuedForThisRequest()) : std::nullopt;
                for (int row = 1; row < grdTable->Rows(); ++row) {
                    const double quantity = issued && row <= 8 ? counts[row - 1] - (*issued)[row - 1]
                                                               : CellNumber(grdTable->TextMatrix(row, 2));
                    db.Execute(sql::PostFilmStock(traits_.stockKind, hospNum_, idNum_,
                                                  grdTable->TextMatrix(row, 0), postDate, refNum_,
                                                  QuantityText(quantity), employee));
                }
            }
            if (traits_.storesFilmsUsed) {
                QStringList texts;
                for (int count : counts)
                    texts << CountText(count);
                db.Execute(sql::UpdateFilmsUsed(Prog.CurrentGtype, RequestNum, texts));
            }
            if (traits_.storesFilmsUsed || atClient("KEL"))
                db.Execute(
                    sql::LogUserUpdate(employee, Prog.CurrentSectionForm,
                                       (traits_.storesFilmsUsed ? QStringLiteral("FILMS USED EDITED: ")
                                                                : QStringLiteral("FILMS WASTED ENTERED: ")) +
                                           RequestNum));
            transaction.Commit();
        });
    } catch (...) {
        // Whether the server kept them is not known: that is all there is to
        // say, and Save stays disabled, as a second one would store them
        // again.
        if (const ErrorInfo e = CurrentError(); e.Number == ErrCommitEndNotKnown) {
            cmdSave->SetEnabled(false);
            MsgBox(e.Description, vbCritical, common::ProgramTitle);
            return false;
        }
        MsgBox(QStringLiteral("The films of request %1 could not be saved; nothing was stored. %2")
                   .arg(RequestNum, CurrentError().Description),
               vbCritical, common::ProgramTitle);
        return false;
    }
    return true;
}

std::array<double, 8> FilmCountWindow::issuedForThisRequest()
{
    std::array<double, 8> issued{};
    for (Recordset card = common::Open(sql::FilmsIssuedOnSlip(refNum_, hospNum_)); !card.Eof();
         card.MoveNext()) {
        bool isCode = false;
        const int code = card.Text(QStringLiteral("ItemID")).trimmed().toInt(&isCode);
        if (isCode && code >= 1 && code <= 8)
            issued[size_t(code - 1)] += vb::Val(card.Text(QStringLiteral("Quantity")));
    }
    for (Recordset other = common::Open(sql::FilmsOfSlipsOtherRequests(refNum_, hospNum_, RequestNum));
         !other.Eof(); other.MoveNext())
        for (size_t i = 0; i < 8; ++i)
            issued[i] -= vb::Val(other.Text(QStringLiteral("Film") + QString::number(i + 1)));
    return issued;
}

void FilmCountWindow::cmdClose_Click()
{
    Valid = false;
    common::LogRemark(QStringLiteral("Exit %1 Form; ").arg(traits_.formName));
    Unload();
}

void FilmCountWindow::Form_Unload(int &)
{
    common::LogRemark(QStringLiteral("Exit %1 Form; ").arg(traits_.formName));
}

} // namespace masters

frmFilmsUsedEntry::frmFilmsUsedEntry()
    : masters::FilmCountWindow(QStringLiteral("frmFilmsUsedEntry"),
                               {QStringLiteral("Films Used Editing"), QStringLiteral("Films Used Entry"),
                                masters::FilmGridKind::FilmsUsed, QStringLiteral("CS"), true, true})
{
}

frmFilmsWasteEntry::frmFilmsWasteEntry()
    : masters::FilmCountWindow(QStringLiteral("frmFilmsWasteEntry"),
                               {QStringLiteral("Films Wasted Entry"), QStringLiteral("Films Waste Entry"),
                                masters::FilmGridKind::FilmsWasted, QStringLiteral("CC"), false, false})
{
}
