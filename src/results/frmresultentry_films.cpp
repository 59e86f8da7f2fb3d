// The patient's film-folder number in the request's section ("...", "*New",
// "Save" of the file-number frame) and the film commands of the result
// window. The numbering rules are shared with request entry
// (common/file_numbers.h); the film windows come through the program's
// hooks (results::Services()).
#include "results/frmresultentry.h"

#include "results/result_services.h"

#include "common/classification.h"
#include "common/file_numbers.h"
#include "common/messages.h"
#include "lookups/radiosearch_component.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/errors.h"
#include "platform/vb/vb.h"

using namespace platform;
using platform::vb::Trim;

namespace {

common::FileNumberPrefixes prefixesOf(frmResultEntry &w)
{
    return {StoredProcs::IsHMOByClass(w.txtIDNum->Text()),
            StoredProcs::IsFoundationPatient(Trim(w.txtAdmNo->Text()))};
}

} // namespace

void frmResultEntry::cmdFileNum_Click()
{
    if (!Loaded) return;
    Dunmer::clsRadioSearch &search = Dunmer::ProgramRadioSearch();
    search.RevenueID = ReqRevenueID;
    if (search.PatientListing(txtSname->Text(), 206, true)) {
        txtFileNo->SetText(search.FileNum().FileNum);
        drawnFileNo_.clear();
        txtFileNo->SetFocus();
    }
    search.RevenueID = ReqRevenueID;
}

void frmResultEntry::CmdNewFileNo_Click()
{
    if (!Loaded) return;
    // Only a proposal: the counter moves when Save stores the number.
    const std::optional<QString> number = common::NextFileNumber(ReqRevenueID, prefixesOf(*this));
    drawnFileNo_ = number.value_or(QString());
    txtFileNo->SetText(drawnFileNo_);
    Generate_NewFileNo();
}

void frmResultEntry::Generate_NewFileNo()
{
    const QString number = txtFileNo->Text();
    if (!number.isEmpty() && number != QLatin1String(" ")) {
        CmdNewFileNo->SetEnabled(false);
        cmdOk->SetEnabled(true);
        return;
    }
    if (MsgBox(QStringLiteral("Do you want to generate a new File Number?"),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Confirmation")) == vbYes) {
        CmdNewFileNo_Click();
        CmdNewFileNo->SetEnabled(false);
        cmdOk->SetEnabled(true);
        txtFileNo->SetVisible(true);
        txtFileNo->SetFocus();
        return;
    }
    MsgBox(QStringLiteral("User cancelled the transaction!"));
    CmdNewFileNo->SetEnabled(true);
    cmdOk->SetEnabled(true);
}

void frmResultEntry::cmdOk_Click()
{
    if (!Loaded) return;
    if (txtFileNo->Text().isEmpty()) {
        MsgBox(QStringLiteral("No file number found!"));
        return;
    }
    const QString number = Trim(txtFileNo->Text());
    const common::FileNumberPatient patient{Trim(txtHospNo->Text()), Trim(txtSname->Text()),
                                            Trim(txtFname->Text()), Trim(txtMname->Text())};
    try {
        if (!number.isEmpty() && number == drawnFileNo_) {
            // Drawn by "*New": the counter gives it only while no other
            // workstation has taken it since.
            if (common::StoreDrawnFileNumber(ReqRevenueID, number, patient) ==
                common::DrawnNumber::TakenMeanwhile) {
                FileNumberTakenMeanwhile(number);
                return;
            }
        } else {
            common::StoreFileNumber(ReqRevenueID, number, patient);
        }
    } catch (...) {
        // The number may be stored and the counter moved on: Save stays
        // disabled, as a second one would move it again.
        if (const ErrorInfo e = CurrentError(); e.Number == ErrCommitEndNotKnown) {
            cmdOk->SetEnabled(false);
            MsgBox(e.Description, vbCritical, common::ProgramTitle);
            return;
        }
        MsgBox(QStringLiteral("The file number was not saved: %1").arg(CurrentError().Description),
               vbCritical, common::ProgramTitle);
        return;
    }
    drawnFileNo_.clear();
    MsgBox(QStringLiteral("File Number Saved!"));
}

void frmResultEntry::FileNumberTakenMeanwhile(const QString &number)
{
    QString message = QStringLiteral("The File Num. %1 was given to another patient meanwhile.").arg(number);
    if (const std::optional<QString> next = common::NextFileNumber(ReqRevenueID, prefixesOf(*this))) {
        message += QStringLiteral(" The next number, %1, is proposed; please save again.").arg(*next);
        drawnFileNo_ = *next;
        txtFileNo->SetText(*next);
    }
    MsgBox(message, vbInformation, common::ProgramTitle);
    txtFileNo->SetFocus();
}

void frmResultEntry::cmdFilms_Click()
{
    if (!Loaded) return;
    FilmAdjustOrWaste(2);
    AdjustFilmsUsed();
}

void frmResultEntry::AdjustFilmsUsed()
{
    const QString request = Trim(txtTransNo->Text());
    if (request.isEmpty()) return;
    // The film inventory records the films used and wasted itself; nothing
    // comes back to store here.
    if (results::Services().showFilmInventory)
        results::Services().showFilmInventory(request);
    else
        common::NotAvailable();
}

void frmResultEntry::cmdFilmsReleased_Click()
{
    if (!Loaded) return;
    if (results::Services().showFilmsReleased)
        results::Services().showFilmsReleased(txtTransNo->Text());
    else
        common::NotAvailable();
}
