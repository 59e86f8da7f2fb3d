/*
 * Keeps the replaceable hooks of result entry, supplies its standard printing and opens its
 * window. The services, the after-save hook and the printer slot are single shared objects handed
 * out by reference, so an assignment through one caller is seen by all until ResetResultEntryHooks
 * clears them. CurrentResultPrinter uses the printer in the slot, or the built-in one when the
 * slot is empty. Opening sets the request's values on a new window, shows it and then checks that
 * it is still there.
 */
#include "results/result_services.h"

#include "platform/vb/wall_clock.h"
#include "results/frmresultentry.h"
#include "results/image_viewer_link.h"
#include "results/result_rules.h"
#include "results/statements.h"

#include "common/checks.h"
#include "common/doctors.h"
#include "common/masters.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "components/program.h"
#include "platform/services/services.h"
#include "platform/vb/characters.h"

#include <QPointer>

using common::Prog;

namespace results {

ResultEntryServices &Services()
{
    static ResultEntryServices services;
    return services;
}

// Empty until someone assigns it. Calling an empty std::function throws, so test the hook before
// calling it.
std::function<void()> &AfterResultSaved()
{
    static std::function<void()> hook;
    return hook;
}

QString ViewerCredential()
{
    return PacsCredential;
}

namespace {

QString userInitial()
{
    return components::Program.CurrentUser ? components::Program.CurrentUser->Initial() : QString();
}

// Draft & Print, Verify & Print and the preview command go the preview
// command's road of result printing with the window's composer; the direct
// print keeps its own: the formatted report when the section asks for it,
// else the staged row through the result report.
class ReportResultPrinter final : public ResultPrinter {
public:
    void PrintDraft(frmResultEntry &w) override { preview(w); }
    void PrintVerified(frmResultEntry &w) override { preview(w); }
    void PrintDirect(frmResultEntry &w) override { print(w); }

private:
    static void preview(frmResultEntry &w)
    {
        // The preview works on a local state, so a changed ResultVerifierID reaches the window
        // only by the copy at the end. The QPointer turns null if the window is destroyed while
        // the preview runs, and the copy is then skipped.
        QPointer<frmResultEntry> alive(&w);
        resultprint::ResultPrintState state = w.PrintState();
        resultprint::PreviewCommand(state, w.Composer());
        // The preview command prints as nobody's verification.
        if (alive) alive->ResultVerifierID = state.ResultVerifierID;
    }
    static void print(frmResultEntry &w)
    {
        const QString folder = platform::ProgramFolder() + QStringLiteral("\\Reports\\");
        const QString acting = w.ActingEmployeeCode();
        // The formatted report is given the request number, section and version and needs no
        // staged row, so this road returns before anything is deleted or staged.
        if (Prog.SetupResultFormatted) {
            ModFunc::OpenAndPrintReport(
                folder + QStringLiteral("RadioResult_Formatted.rpt"), QStringLiteral("RADIOLOGY"),
                {w.txtTransNo->Text(), w.ReqRevenueID, w.SelectedVersion, QString(), Prog.HospitalName,
                 Prog.HospitalAddress, userInitial(), w.txtAdmNo->Text(), QString()});
            return;
        }
        const QDateTime exam = w.dtpExamDate->Value().toDateTime();
        // Only the first ten characters are read, which leaves out any time of day. If they do not
        // form a date, the staged row gets RequestDate unchanged.
        const QDateTime requested =
            platform::ReadWallClock(w.RequestDate.left(10), QStringLiteral("MM/dd/yyyy"));
        // Decides whether the staged row carries the radiologist's code a second time, in its own
        // field; for an unverified result that field stays blank.
        const bool verified = StoredProcs::IsResultVerified(w.txtTransNo->Text().trimmed(), w.ReqRevenueID);
        // The paper names the patient, the requesting doctor and the other
        // readers as the preview's print does.
        const resultprint::StagedNames names = resultprint::StagingNames(w.PrintState());
        // The old row goes first because the report is given this same employee and admission
        // number; a row left from an earlier print could otherwise be picked up with the new one.
        common::Run(sql::DeleteStaging(acting, w.txtAdmNo->Text()));
        // The values are matched by position alone, so adding or moving one shifts all that
        // follow. The result text and the address go in with backticks for apostrophes, and the
        // address is cut to 60 characters.
        common::Run(sql::StageDirectPrint(
            {names.patient,
             w.txtHospNo->Text().trimmed(),
             names.doctor,
             w.txtTest->Text().trimmed(),
             ModFunc::GetCivilStatus(w.PatientCivilStatus),
             w.txtAge->Text(),
             w.optSex(0)->Value() ? QStringLiteral("MALE") : QStringLiteral("FEMALE"),
             w.txtAdmNo->Text(),
             w.txtTransNo->Text(),
             w.txtRoomNo->Text(),
             exam.isValid() ? exam.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) : QString(),
             BacktickText(w.txtInterpretation->TextRTF()),
             w.txtRadio->Text().trimmed() + QStringLiteral(", ") +
                 ModFunc::GetDoctorTitle(w.txtRadioID->Text()),
             BacktickText(platform::LeftCharacters(w.txtAddress->Text(), 60)),
             w.txtTelNum->Text().trimmed(),
             w.txtFileNo->Text(),
             w.txtControlNum->Text(),
             acting,
             names.reader2,
             QStringLiteral("Remarks"),
             QString(),
             verified ? w.txtRadioID->Text().trimmed() : QString(),
             names.reader3,
             names.reader4,
             w.ReqRevenueID,
             requested.isValid() ? requested.toString(QStringLiteral("MM/dd/yyyy")) : w.RequestDate,
             w.ResultEquipment,
             QStringLiteral("0|0|0|0|0|0|0")}));
        // The birth date has to be loaded before the report opens, since PatientBirthDate is its
        // last parameter. For the hospital number "T" the window's present value is used.
        if (w.txtHospNo->Text() != QLatin1String("T")) w.LoadPatientBirthDate();
        ModFunc::OpenAndPrintReport(folder + QStringLiteral("RadioResult.rpt"), QStringLiteral("RADIOLOGY"),
                                    {Prog.CurrentSectionName, Prog.HospitalName, Prog.HospitalAddress, acting,
                                     w.txtAdmNo->Text(), w.PatientBirthDate});
    }
};

std::shared_ptr<ResultPrinter> &printerSlot()
{
    static std::shared_ptr<ResultPrinter> printer;
    return printer;
}

} // namespace

ResultPrinter &CurrentResultPrinter()
{
    static ReportResultPrinter fallback;
    // The reference to a replaced printer is good only while that printer is owned; do not keep it
    // across SetResultPrinter, which releases the slot's share. An empty slot falls back to the
    // built-in printer.
    return printerSlot() ? *printerSlot() : fallback;
}

void SetResultPrinter(std::shared_ptr<ResultPrinter> printer)
{
    printerSlot() = std::move(printer);
}

void ResetResultEntryHooks()
{
    // Assigning through the reference empties the shared object in place, so references already
    // handed out see the cleared state.
    Services() = {};
    AfterResultSaved() = {};
    SetResultPrinter({});
    frmResultEntry::AttachEditorTools = {};
}

bool OpenResultEntry(const OpenRequest &request)
{
    return OpenResultEntryWindow(request) != nullptr;
}

frmResultEntry *OpenResultEntryWindow(const OpenRequest &request)
{
    auto *window = platform::NewForm<frmResultEntry>();
    window->propRequestnum(request.requestNum);
    window->propRevenueID(request.revenueId);
    window->propGType(request.gtype);
    window->PropHospNum(request.hospNum);
    window->PropRequestStatus(request.status);
    window->PropProcedureDate(request.procedureDate);
    window->RequestHeldBy = request.heldBy;
    // Show may end with the window closed or destroyed, so the raw pointer is not used after it.
    // The pointer is tested before IsLoaded and Loaded are read, and null tells the caller that no
    // usable window remains.
    QPointer<frmResultEntry> alive(window);
    window->Show();
    return alive && alive->IsLoaded() && alive->Loaded ? alive.data() : nullptr;
}

} // namespace results
