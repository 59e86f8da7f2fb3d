/*
 * Takes one selected worklist row through a chain of checks, any of which can end the selection,
 * and hands it to one of two result-entry windows. The section switch comes early because the
 * later steps read the section from the shared Prog state. The hold on the request is taken last
 * before the opening; once taken, it either stays with a window that opened or is released here.
 * The result code loaded for the exam decides which of the two windows is used.
 */
#include "worklist/select_request.h"

#include "common/messages.h"
#include "common/request_hold.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "lookups/clsloadexam.h"
#include "platform/dialogs/dialogs.h"
#include "worklist/result_entry_link.h"

using common::Prog;

namespace worklist {

namespace {

void inform(const QString &text)
{
    platform::MsgBox(text, platform::vbInformation, common::ProgramTitle);
}

} // namespace

// The list query writes this date as yyyymmdd text with setting 25 on and as mm/dd/yyyy otherwise,
// so only the first form is rearranged: "20260314" gives "03", "14" and "2026", joined as
// "03/14/2026". An empty cell, as for a request without an image row, fails the length test and
// comes back unchanged.
QString ProcedureDateForResultEntry(const QString &cell, bool fromImageList)
{
    if (!fromImageList || cell.size() != 8) return cell;
    for (const QChar c : cell)
        if (!c.isDigit()) return cell;
    return cell.mid(4, 2) + QLatin1Char('/') + cell.mid(6, 2) + QLatin1Char('/') + cell.left(4);
}

bool SelectRequest(const SelectedRow &row)
{
    if (row.accession.isEmpty()) return false;
    // The header row is no request: nothing of its texts ("Section",
    // "Status") is taken for a section or a status.
    if (row.index == 0) {
        inform(QStringLiteral("No data selected."));
        return false;
    }

    // The row's section becomes current, with its set-up, before anything
    // is read of it.
    Prog.ItemRevenueID = row.section;
    // LoadSectionSetup is given Prog.CurrentRevenueID, so SelectSection has to run before it. The
    // switch is not undone when a later check refuses the row.
    if (row.section != Prog.CurrentRevenueID) {
        StoredProcs::SelectSection(Prog.ItemRevenueID);
        StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    }

    // "R" and "Ex" are codes the list query puts in its status column, compared here with their
    // exact case; a code changed in the query has to change here too.
    const QString status = row.status.trimmed();
    if (status == QLatin1String("R")) {
        inform(QStringLiteral("This Request is Cancelled."));
        return false;
    }
    if (status == QLatin1String("Ex")) {
        inform(QStringLiteral("This Request is Ongoing."));
        return false;
    }
    // The hold, only for a row that is going to open.
    QString agreed;
    // Confirming and taking are separate steps, and another user can come in between. The text in
    // agreed links the two, and lost reports that case.
    if (!common::ConfirmRequestHold(row.accession, row.hospNum, row.section, &agreed)) return false;
    bool lost = false;
    const QString heldBy = common::TakeRequestHold(row.accession, row.hospNum, row.section, agreed, &lost);
    if (lost) {
        platform::MsgBox(QStringLiteral("This request has just been opened for result entry by another user. "
                                        "Search again and select it once more."),
                         platform::vbExclamation, common::ProgramTitle);
        return false;
    }
    // Captures by reference, so it may run only during this call.
    auto release = [&] { common::ReleaseRequestHold(row.accession, row.hospNum, row.section, heldBy); };

    bool opened = false;
    try {
        // A form type left over from an earlier exam must not decide this one.
        clsLoadExam &exam = lookups::SharedLoadExam();
        exam.ResultCode.clear();
        exam.LoadExam_OtherDEtails(row.itemCode, Prog.CurrentRevenueID);
        if (!exam.ResultCode.trimmed().isEmpty()) {
            auto &dll = components::Program.ResultEntryDll;
            if (!dll) {
                platform::MsgBox(
                    QStringLiteral("This exam is resulted in the alternative result-entry window, "
                                   "which is not installed on this workstation."),
                    platform::vbExclamation, common::ProgramTitle);
            } else {
                dll->RevenueID = Prog.CurrentRevenueID;
                dll->RequestNum = row.accession;
                dll->RequestNum = row.accession;
                dll->RevenueID = Prog.CurrentRevenueID;
                dll->HospitalName = Prog.HospitalName;
                dll->HospitalAddress = Prog.HospitalAddress;
                dll->Gtype = Prog.CurrentGtype;
                dll->HospitalTitle = Prog.HospitalTitle;
                dll->DefaultRadioId = Prog.DefaultRadiologistCode;
                dll->DefaultRadio = Prog.DefaultRadiologistName;
                // The component's window frees the hold when it closes.
                const QString accession = row.accession, hosp = row.hospNum, section = row.section;
                // Holds copies because the window can close after this call has returned and the
                // row is gone. It is set before the window is shown, so that even an immediate
                // close finds it.
                dll->Closed = [accession, hosp, section, heldBy] {
                    common::ReleaseRequestHold(accession, hosp, section, heldBy);
                };
                dll->ShowResultEntry();
                opened = true;
            }
        } else if (!ResultEntryOpener()) {
            common::NotAvailable();
        } else {
            ResultEntryRequest request;
            request.propRequestnum = row.accession;
            request.propRevenueID = Prog.ItemRevenueID;
            request.propGType = Prog.CurrentGtype;
            request.PropHospNum = row.hospNum;
            request.PropRequestStatus = row.status;
            request.PropProcedureDate = ProcedureDateForResultEntry(row.procedureDate, Prog.RisSetting25);
            request.heldBy = heldBy;
            // The opener's answer decides who frees the hold: on false the release below does it,
            // on true it stays with the window, which received heldBy in the request.
            opened = ResultEntryOpener()(request);
        }
    } catch (...) {
        release();
        throw; // the window's error trap tells the user
    }
    if (!opened) release();
    return opened;
}

} // namespace worklist
