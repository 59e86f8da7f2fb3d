#include "charges/request_sources.h"

#include "charges/statements.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

#include <QSet>

#include <map>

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

// A receipt is charged once: each paid exam the cash list handed over is
// charged only while its paid line still waits (paid, not yet posted), read
// with the receipt's lines of its section held. The cashier's list offers it
// to every workstation until one of them charges it.
std::optional<Refusal> receiptCharged(const RequestSnapshot &s, const std::function<bool(int row)> &leftOut)
{
    if (inPatient(s) || s.orNumber.left(2) != QLatin1String("OR")) return std::nullopt;
    const auto handedOver = [&](const SaveLine &line) {
        const QString item = Trim(line.code);
        return !line.code.isEmpty() && !line.receiptItem.isEmpty() && item == line.receiptItem &&
               !(leftOut && leftOut(line.row));
    };
    // Every section's lines of the receipt are held before any is read, the
    // sections in the order of their codes: two saves of one receipt take
    // them in one order, whatever order their grids list the exams in.
    std::map<QString, QSet<QString>> waitingBySection;
    for (const SaveLine &line : s.lines)
        if (handedOver(line)) waitingBySection[Trim(line.department)];
    for (const auto &[section, items] : waitingBySection)
        common::Run(sql::HoldReceiptLines(s.orNumber, section));
    for (auto &[section, items] : waitingBySection)
        for (platform::Recordset rs = common::Open(sql::ReceiptItemsWaiting(s.orNumber, section)); !rs.Eof();
             rs.MoveNext())
            items.insert(Trim(rs.Text(QStringLiteral("ItemID"))));
    for (const SaveLine &line : s.lines) {
        if (!handedOver(line)) continue;
        const QString item = Trim(line.code);
        const auto waiting = waitingBySection.find(Trim(line.department));
        if (!waiting->second.contains(item))
            return refusal(
                QStringLiteral("O.R. %1 was charged at another workstation after this window opened "
                               "it. Nothing was saved.")
                    .arg(Trim(s.orNumber)));
    }
    return std::nullopt;
}

} // namespace

std::optional<Refusal> SourcesNoLongerOpen(const RequestSnapshot &s, const QString &section,
                                           const std::function<bool(int row)> &leftOut)
{
    if (auto charged = receiptCharged(s, leftOut)) return charged;
    if (!s.nursingRequest && !s.schedRequest) return std::nullopt;
    const auto fromASource = [&](const SaveLine &line) {
        return !line.code.isEmpty() && !Trim(line.lineRequestRef).isEmpty() &&
               !(leftOut && leftOut(line.row));
    };
    // Every line's ward request or booking is held before any is read, in
    // the order of their numbers: two saves of one stay's requests take them
    // in one order, whatever order their grids list them in.
    std::map<std::pair<QString, QString>, const SaveLine *> sources;
    for (const SaveLine &line : s.lines)
        if (fromASource(line))
            sources.emplace(std::make_pair(Trim(line.lineRequestRef), Trim(line.code)), &line);
    for (const auto &[key, line] : sources)
        common::Run(s.nursingRequest ? sql::HoldWardRequest(s.stayNumber, line->code, key.first)
                                     : sql::HoldSchedule(s.stayNumber, line->lineRequestRef));
    bool anyBooking = false;
    for (const SaveLine &line : s.lines) {
        if (!fromASource(line)) continue;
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

bool ClearedForDischarge(const QString &admission, const QString &department)
{
    platform::Recordset rs = common::Open(sql::CheckClearance(admission, department));
    if (rs.Eof()) return false;
    return common::TextToBool(rs.Text(QStringLiteral("RecordStatus"))).value_or(false);
}

std::optional<Refusal> ClearedForDischargeMeanwhile(const RequestSnapshot &s,
                                                    const std::function<bool(int row)> &leftOut)
{
    if (!inPatient(s) || common::Prog.ClientCode != QLatin1String("ZORP")) return std::nullopt;
    QSet<QString> read;
    for (const SaveLine &line : s.lines) {
        if (line.code.isEmpty() || (leftOut && leftOut(line.row))) continue;
        const QString department = Trim(line.department);
        if (read.contains(department)) continue;
        // Held before the first read: a clearance of the patient under way
        // at another workstation ends first (a read on the department server
        // does not wait for it), and one begun later waits for this save.
        if (read.isEmpty()) common::Run(sql::HoldDischargeNotice(Trim(s.stayNumber)));
        read.insert(department);
        if (ClearedForDischarge(Trim(s.stayNumber), department)) {
            Refusal r;
            r.message = department + QStringLiteral(" is already cleared!");
            r.style = platform::vbOKOnly;
            r.title = common::ProgramTitle;
            return r;
        }
    }
    return std::nullopt;
}

} // namespace charges
