/*
 * Turns a ward request into an unpaid cash assessment. SendForPayment asks the user, checks the
 * snapshot and hands it to SaveCashAssessment, which draws the number first and then writes lines,
 * doctor fees, ward marks and audit row in one transaction. That one number ties the written rows
 * to the printed form. Printing and the log remark come only after a saved outcome, and a failure
 * in either is reported without undoing the send.
 */
#include "charges/send_payment.h"

#include "charges/assessment_number.h"
#include "charges/request_forms.h"
#include "charges/request_sources.h"
#include "charges/save_values.h"
#include "charges/statements.h"
#include "common/classification.h"
#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

using common::Prog;
using platform::vb::Trim;

namespace charges {

namespace {

QString dateText(const QDateTime &when)
{
    return when.toString(QStringLiteral("MM/dd/yyyy"));
}

// One exam line as an unpaid assessment line (and its reader's fee), and
// its ward request marked as sent under the assessment number.
void sendLine(const RequestSnapshot &s, const SaveLine &line, const QString &number, const QString &name,
              SectionPort &sections, QString &step)
{
    // Set before anything that can throw, so a failure below is tied to this line's row and code.
    step = QStringLiteral("line %1 (%2)").arg(line.row).arg(Trim(line.code));
    // The line's section has to be entered before Current() is read: the type, form and revenue
    // code written below come from it, and in the other order they would be those of the section
    // entered before.
    if (Prog.SetupUnifiedSections) EnterSectionOf(sections, line.department);
    const SectionFacts current = sections.Current();
    QString reader = line.reader, fee = line.readerFee;
    // Only a pair of zeros is blanked. Reader "12" with fee "0" stays as it is and still gets a
    // doctor's row below; reader "0" with fee "500" goes into the line but gets none.
    if (reader == QLatin1String("0") && fee == QLatin1String("0")) reader = fee = QString();
    const bool xray = current.form == QLatin1String("XRAY");
    // The order is the procedure's parameter order. These 14 values, the film counts and the six
    // after them must make 27, so `line.film` has to hold seven; AssessmentEntry throws on any
    // other total.
    QStringList v = {current.gtype,
                     name,
                     dateText(StoredProcs::GetServerDate()),
                     line.department,
                     line.code,
                     line.quantity,
                     AmountText(line.amount),
                     RecordingUser(),
                     number,
                     Trim(s.stayNumber),
                     Trim(s.hospNo),
                     s.doctorId,
                     s.doctor,
                     current.revenueId};
    // Outside the XRAY form the counts go as blanks instead of being left out, so that the values
    // after them keep their positions.
    for (const QString &count : line.film)
        v << (xray ? count : QString());
    v << Trim(s.reason) << Trim(s.briefHistory) << QStringLiteral("0") << QStringLiteral("0") << QString()
      << reader;
    common::Run(sql::AssessmentEntry(v, Prog.RisSetting10 ? Prog.QueueNumberDefault : QString()));
    // A fee row of its own, 15 values with reader and fee each given twice. The hospital number
    // stands before the stay number here, the reverse of the line above.
    if (NamesDoctor(reader) && !fee.isEmpty())
        common::Run(sql::AssessmentEntryDoctor(
            {current.gtype, name, dateText(platform::vb::Now()), QStringLiteral("MD"), reader,
             QStringLiteral("1"), fee, LoggedInEmployee(), number, Trim(s.hospNo), Trim(s.stayNumber),
             s.doctorId, Backticked(s.doctor), reader, fee}));
    // Each line marks the ward request it came from.
    const QString request = Trim(line.lineRequestRef);
    // Both updates find their row by the old request number and overwrite it with the assessment
    // number, so each needs the line's own reference; afterwards that reference no longer finds
    // the row.
    common::Run(sql::WardRequestSent(number, LoggedInEmployee(), s.stayNumber, line.code, request));
    common::Run(sql::WardLogBookSent(number, LoggedInEmployee(), s.stayNumber, line.code, request));
}

} // namespace

SaveOutcome SaveCashAssessment(const RequestSnapshot &s, SavePorts &ports)
{
    SectionPort &sections = ports.Sections();
    // The number is drawn, and the counter let go, before the send's
    // transaction begins: no send or assessment waits on another's commit.
    // A send that then fails or is refused leaves its number spent.
    QString number;
    // The draw runs outside WriteInOneTransaction, so its exceptions are turned into a failed
    // outcome here. No line has been written at this point.
    try {
        number = DrawAssessmentNumber(common::Db(), sections.Current().revenueId);
    } catch (const std::exception &e) {
        SaveOutcome failed;
        failed.failedStep = QStringLiteral("drawing the assessment number");
        failed.error = platform::ErrorText(e);
        return failed;
    }
    return WriteInOneTransaction([&](QString &step, SaveOutcome &out) {
        const QString name =
            Trim(s.sname) + QStringLiteral(", ") + Trim(s.fname) + QLatin1Char(' ') + Trim(s.mname);
        step = QStringLiteral("reading the ward requests and bookings again");
        // Tested again inside the transaction and before the first write, because a request may
        // have been charged or cancelled elsewhere since the window read it. The throw carries the
        // reason out as a refusal.
        if (auto closed = SourcesNoLongerOpen(s, sections.Current().revenueId)) throw SaveRefused{*closed};
        out.slip = number;
        step = QStringLiteral("writing the save's mark");
        WriteSaveToken(out, number);
        // Rows without an exam code are passed over; the other lines all share the one number.
        for (const SaveLine &line : s.lines)
            if (!line.code.isEmpty()) sendLine(s, line, out.slip, name, sections, step);
        step = QStringLiteral("writing the audit row");
        common::Run(sql::LogUserUpdate(RecordingUser(), Prog.CurrentSectionForm,
                                       QStringLiteral("ASSESSMENT ENTRY; HOSPNUM:") + s.hospNo));
    });
}

CommandOutcome SendForPayment(const RequestSnapshot &snapshot, SavePorts &ports)
{
    CommandOutcome outcome;
    if (platform::MsgBox(
            QStringLiteral("Payment will be made first in the cashier before the patient will undergo "
                           "this exam or procedure. Do you want to proceed?"),
            platform::vbYesNo | platform::vbQuestion, QStringLiteral("Send Payment")) != platform::vbYes)
        return outcome;
    // Checked before SaveCashAssessment draws a number, so a request refused here spends none.
    if (auto refusal = CheckBeforeSave(snapshot, CommandKind::SendForPayment)) {
        ShowRefusal(*refusal);
        outcome.refusal = refusal;
        return outcome;
    }
    SaveOutcome sent = SaveCashAssessment(snapshot, ports);
    // This comes before the outcome is read. An unknown end and a loss at commit that saved
    // nothing are then handled first, and both return without a further message from here.
    LearnEndAfterLoss(sent, QStringLiteral("request for payment"), QStringLiteral("assessment number"));
    if (sent.endUnknown) {
        outcome.endUnknown = true;
        return outcome;
    }
    if (sent.lostAtCommit && !sent.saved) return outcome;
    // Tested before `saved`, since a refused send is unsaved too and would otherwise be shown as a
    // failure.
    if (sent.refusal) {
        ShowRefusal(*sent.refusal);
        outcome.refusal = sent.refusal;
        return outcome;
    }
    if (!sent.saved) {
        platform::MsgBox(FailureMessage(sent, QStringLiteral("sending the request for payment")),
                         platform::vbCritical, common::ProgramTitle);
        return outcome;
    }
    outcome.saved = true;
    outcome.number = sent.slip;
    // Sent: the window closes whatever the printing does, so a second click
    // cannot send the request under another number.
    outcome.closeWindow = true;
    // AfterCommit hands an error back as text, so a printing failure becomes a warning and the
    // outcome stays saved. The log remark below is still tried.
    if (const auto error = AfterCommit([&] { PrintRequestForm(snapshot, sent.slip); }))
        platform::MsgBox(PrintingFailedMessage(true, sent.slip, *error), platform::vbExclamation,
                         common::ProgramTitle);
    if (const auto error = AfterCommit([] {
            common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, QStringLiteral("Click Save; "));
        }))
        platform::MsgBox(
            QStringLiteral("The request was sent for payment under assessment number %1, but the "
                           "action remark could not be written: %2")
                .arg(sent.slip, *error),
            platform::vbExclamation, common::ProgramTitle);
    return outcome;
}

std::optional<bool> SendForPaymentShown(const QString &idNum)
{
    if (!Prog.RisSetting35) return std::nullopt;
    // Any class other than "P" shows the button, an empty one included.
    return StoredProcs::GetHMOClass(idNum) != QLatin1String("P");
}

} // namespace charges
