#include "charges/request_sources.h"

#include "charges/statements.h"
#include "common/messages.h"
#include "common/session.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

using platform::vb::Trim;

namespace charges {

namespace {

const QString NothingSaved =
    QStringLiteral(" Nothing was saved: close this window and open the patient's requests again.");

Refusal refusal(const QString &message)
{
    Refusal r;
    r.message = message;
    r.style = platform::vbExclamation;
    r.title = common::ProgramTitle;
    return r;
}

QString examOf(const SaveLine &line)
{
    const QString exam = Trim(line.exam);
    return exam.isEmpty() ? Trim(line.code) : Trim(line.code) + QStringLiteral(" ") + exam;
}

// A ward request is open while pending or only printed; "R" is cancelled,
// anything else charged or sent to the cashier.
std::optional<Refusal> wardRequestClosed(const RequestSnapshot &s, const SaveLine &line)
{
    const QString request = Trim(line.lineRequestRef);
    bool cancelled = false, charged = false;
    common::Run(sql::HoldWardRequest(s.stayNumber, line.code, request));
    platform::Recordset rs = common::Open(sql::WardRequestStatuses(s.stayNumber, line.code, request));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString status = Trim(rs.Text(QStringLiteral("RecordStatus")));
        if (status.isEmpty() || status == QLatin1String("P")) return std::nullopt;
        (status == QLatin1String("R") ? cancelled : charged) = true;
    }
    const QString head = QStringLiteral("The ward request %1 (%2) ").arg(request, examOf(line));
    if (cancelled && !charged)
        return refusal(head + QStringLiteral("was cancelled after this window opened it.") + NothingSaved);
    if (charged)
        return refusal(head +
                       QStringLiteral("was charged at another workstation after this window opened it.") +
                       NothingSaved);
    return refusal(head +
                   QStringLiteral("was sent for payment or withdrawn at another workstation after this "
                                  "window opened it.") +
                   NothingSaved);
}

std::optional<Refusal> bookingClosed(const RequestSnapshot &s, const SaveLine &line)
{
    common::Run(sql::HoldSchedule(s.stayNumber, line.lineRequestRef));
    platform::Recordset rs = common::Open(sql::ScheduleStatus(s.stayNumber, line.lineRequestRef));
    const QString status = rs.Eof() ? QStringLiteral("?") : Trim(rs.Text(QStringLiteral("Status")));
    if (status != QLatin1String("X") && status != QLatin1String("C") && status != QLatin1String("?"))
        return std::nullopt;
    const QString head = QStringLiteral("The booked exam %1 ").arg(examOf(line));
    if (status == QLatin1String("X"))
        return refusal(head +
                       QStringLiteral("was charged at another workstation after this window opened it.") +
                       NothingSaved);
    return refusal(head + QStringLiteral("was cancelled after this window opened it.") + NothingSaved);
}

} // namespace

std::optional<Refusal> SourcesNoLongerOpen(const RequestSnapshot &s, const QString &section,
                                           const std::function<bool(int row)> &leftOut)
{
    if (!s.nursingRequest && !s.schedRequest) return std::nullopt;
    bool anyBooking = false;
    for (const SaveLine &line : s.lines) {
        if (line.code.isEmpty() || Trim(line.lineRequestRef).isEmpty()) continue;
        if (leftOut && leftOut(line.row)) continue;
        if (s.nursingRequest) {
            if (auto r = wardRequestClosed(s, line)) return r;
        } else {
            anyBooking = true;
            if (auto r = bookingClosed(s, line)) return r;
        }
    }
    if (!s.schedRequest || anyBooking) return std::nullopt;
    // The in-patient window shows none of the bookings; its save charges
    // what the clerk typed and marks the patient's bookings charged.
    common::Run(sql::HoldSchedules(s.stayNumber, section));
    platform::Recordset rs = common::Open(sql::OpenSchedules(s.stayNumber, section));
    if (!rs.Eof() && rs.Text(QStringLiteral("Booked")).toInt() > 0) return std::nullopt;
    return refusal(QStringLiteral("This patient's bookings were charged or cancelled at another workstation "
                                  "after this window opened them.") +
                   NothingSaved);
}

} // namespace charges
