// The main window's entries that pick a request or a visit before the window
// that works on it opens, and the ward-request command.
#include "app/command_checks.h"
#include "app/frmmain.h"
#include "app/placeholders.h"
#include "cashier/frmcashlist.h"
#include "common/messages.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/clsrequestsearch.h"
#include "lookups/frmsearchrequest.h"
#include "lookups/inquiries.h"
#include "lookups/radiosearch_component.h"
#include "masters/frmborrow.h"
#include "masters/frmfilminventory.h"
#include "masters/frmfilmsusedentry.h"
#include "masters/frmfilmswasteentry.h"
#include "masters/statements.h"
#include "platform/forms/errors.h"
#include "requests/openers.h"
#include "unitrequests/frmcancellation.h"
#include "unitrequests/frmnursingrequest.h"

#include <array>
#include <exception>

using common::Prog;

// Runs the commands that need a request or a visit chosen before their work can start. A look-up
// comes first, and an empty or refused pick ends the command without a message. The chosen number
// is then handed to a window's shared default instance before it is shown. Show with vbModal
// returns when the window closes, so results such as Valid and Film are read after it. Most of the
// storing is left to the windows opened, but AdjustFilmsUsed sends an update itself.
void frmMain::OpenRequestCancellation()
{
    lookups::clsRequestSearch search;
    // The section and the cancel mode have to be set before Validate, which runs the search with
    // them. The empty number passed to it makes the pick list appear.
    search.RevenueID = Prog.CurrentRevenueID;
    search.CancelMode = true;
    if (!search.Validate(QString())) return;
    // The cancellation needs the section's department code; a blank one is
    // mended first, even when the cancellation is then refused.
    app::RepairDepartmentCode(common::Db(), Prog.CurrentRevenueID);
    // The requests ticked in the pick list (the list is shown for every
    // search made without a number).
    QString picked = frmSearchRequest::Default().RequestNumbers;
    // With nothing ticked, the single request found by the search stands in, so OpenFor gets that
    // number both as the request and as the list.
    if (picked.isEmpty()) picked = search.RequestNum();
    frmCancellation::OpenFor(search.RequestNum(), search.RefNum(), search.IdNum(), picked);
}

// Works in two modes chosen by FilmAdjustOrWaste: 1 offers films used or waste, any other value
// opens the film inventory. The mode is copied before the first modal window opens, so a change
// made meanwhile does not affect this run.
void frmMain::AdjustFilmsUsed()
{
    const int which = FilmAdjustOrWaste;
    const QString requestNum = ModFunc::ShowRequestInquiry();
    if (requestNum.isEmpty()) return;
    std::array<int, 8> films{};
    if (which == 1) {
        // No is the default button and does not cancel: any answer but Yes opens the waste window
        // and returns before the update below.
        if (platform::MsgBox(QStringLiteral("Adjust Films Used?"),
                             platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
                             QStringLiteral("FilmsUsed/Waste Update")) != platform::vbYes) {
            // The waste window stores what it stores itself.
            frmFilmsWasteEntry &waste = frmFilmsWasteEntry::Default();
            waste.RequestNum = requestNum;
            waste.Show(platform::vbModal);
            return;
        }
        frmFilmsUsedEntry &used = frmFilmsUsedEntry::Default();
        used.RequestNum = requestNum;
        used.Show(platform::vbModal);
        // A window closed without valid entries leaves the stored counts alone, since the update
        // below is never reached.
        if (!used.Valid) return;
        films = used.Film;
    } else {
        frmFilmInventory &inventory = frmFilmInventory::Default();
        inventory.RequestNum = requestNum;
        inventory.Show(platform::vbModal);
        if (!inventory.Valid) return;
        films = inventory.Film;
    }
    // The films used once more, as the main window has always sent them.
    QStringList counts;
    // The counts go out as text in array order, zeros included, so the position tells the
    // statement which film a count belongs to.
    for (int count : films)
        counts << QString::number(count);
    // A failed update is reported with the request number and goes no further; the caller is not
    // told of it.
    try {
        common::Run(masters::sql::UpdateFilmsUsed(Prog.CurrentGtype, requestNum, counts));
    } catch (...) {
        platform::MsgBox(QStringLiteral("The films used of request %1 could not be updated. %2")
                             .arg(requestNum, platform::CurrentError().Description),
                         platform::vbCritical, common::ProgramTitle);
    }
}

void frmMain::OpenBorrowedFilms()
{
    const QString requestNum = ModFunc::ShowRequestInquiry();
    if (requestNum.isEmpty()) return;
    frmBorrow &borrow = frmBorrow::Default();
    borrow.SetRequestNum(requestNum);
    borrow.Show(platform::vbModal);
}

void frmMain::OpenFormattedResultInquiry()
{
    QString criteria;
    const QString requestNum = ModFunc::ShowResultInquiry(criteria);
    if (!requestNum.isEmpty()) ReadInquiredResult(requestNum);
}

// The inquiry stops at the pick: nothing was ever shown or stored of the
// result it would read.
void frmMain::ReadInquiredResult(const QString &) {}

// Lets the user pick an outpatient visit, checks whether charges may be posted to it, and opens
// the outpatient request window if so.
void frmMain::cmdCharge_Click()
{
    try {
        auto &search = components::Program.RadioSearch;
        // Thrown inside the try, so a missing search component ends in the message box below
        // instead of a null access.
        if (!search) throw std::runtime_error("Object variable or With block variable not set");
        if (!search->PatientListing(QString(), 204, true)) return;
        const auto &visit = search->Outpatient();
        // Today comes from the server, so a wrong clock on the workstation does not affect the
        // check against the billing date.
        const QString today = StoredProcs::GetServerToday().toString(QStringLiteral("MM/dd/yyyy"));
        // Both refusals return from inside the switch; None leaves it and goes on to the opening.
        // There is no default, so a newly added refusal without its own case would let the charge
        // through.
        switch (app::OutpatientChargeRefusal(visit.BillingDate, today, visit.HospitalNumber, visit.AccountNum,
                                             Prog.RisSetting27)) {
        case app::ChargeRefusal::ClosedBill:
            platform::MsgBox(
                QStringLiteral("Cannot post charges because the patient's account has already been "
                               "closed. \nPlease contact BILLING DEPARTMENT for further instructions."),
                platform::vbExclamation, QStringLiteral("Closed Bill"));
            return;
        case app::ChargeRefusal::PersonalAccount:
            platform::MsgBox(
                QStringLiteral("Patient`s with Personal Account is Not Allowed.\nPlease Use Cash "
                               "Assessment Entry Option for this Patient."),
                platform::vbInformation, QStringLiteral("Message"));
            return;
        case app::ChargeRefusal::None:
            break;
        }
        requests::OpenOutPatient(visit);
    } catch (const std::exception &e) {
        // The same prefix is shown for any standard exception from the block, including one raised
        // while opening the request window. The OK or Cancel answer is not used.
        platform::MsgBox(QStringLiteral("Searcher DLL(Tivard.dll) error: ") + platform::ErrorText(e),
                         platform::vbCritical + platform::vbOKCancel, common::ProgramTitle);
    }
}

void frmMain::showPendingRequests()
{
    // Bonzi may be null, so it is tested first; it is stopped before the modal window takes over.
    if (Bonzi) Bonzi->Stop();
    frmNursingRequest::Default().Show(platform::vbModal);
}

void frmMain::cmdPendingReq_Click()
{
    // The hourglass stays for as long as the modal window is open, because showPendingRequests
    // returns after it closes.
    SetMousePointer(platform::vbHourglass);
    showPendingRequests();
    SetMousePointer(platform::vbDefault);
}

void frmMain::OpenCashList()
{
    frmCashList::Default().Show(platform::vbModal);
}
