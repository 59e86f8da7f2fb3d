/*
 * Guards a request against being resulted by two users at once. The caller first asks, which hands
 * back the holder the user agreed to displace, then takes the mark with that same holder, and
 * later releases it with the code that taking returned. No state is kept here between the steps,
 * so the caller must carry both values.
 */
#include "common/request_hold.h"

#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"

using common::Prog;

namespace common {

namespace {
bool holdInUse(const QString &requestNum)
{
    return Prog.RisSetting22 && !requestNum.trimmed().isEmpty();
}
} // namespace

QString HolderDescription(const QString &employeeCode)
{
    // Falls back to the bare code when there is no row or both names are blank; the outer trim
    // drops the joining space when one name is missing.
    platform::Recordset rs = Open(statements::EmployeeName(employeeCode));
    if (rs.Eof()) return employeeCode;
    const QString name = (rs.Text(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ') +
                          rs.Text(QStringLiteral("LastName")).trimmed())
                             .trimmed();
    return name.isEmpty() ? employeeCode : employeeCode + QStringLiteral(" - ") + name;
}

bool ConfirmRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                        QString *agreedHolder)
{
    if (agreedHolder) agreedHolder->clear();
    if (!holdInUse(requestNum)) return true;
    clsFunction fn;
    const QString holder = fn.RequestHolder(requestNum, hospNum, revenueId);
    if (holder.isEmpty()) return true;
    // Filled before the question is put, so it names a holder even after a No; only the return
    // value tells whether to go on.
    if (agreedHolder) *agreedHolder = holder;
    const QString who = holder == Prog.CurrentEmployeeCode
                            ? QStringLiteral("You have a current entry ongoing.")
                            : QStringLiteral("This request is being resulted by ") +
                                  HolderDescription(holder) + QLatin1Char('.');
    const int answer = platform::MsgBox(
        QStringLiteral("Warning!\r\n\r\n") + who + QStringLiteral("\r\nOverwrite?"),
        platform::vbYesNo + platform::vbDefaultButton2 + platform::vbExclamation, ProgramTitle);
    return answer == platform::vbYes;
}

QString TakeRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                        const QString &agreedHolder, bool *lost)
{
    if (lost) *lost = false;
    if (!holdInUse(requestNum)) return {};
    if (clsFunction().TakeRequestHold(requestNum, hospNum, revenueId, agreedHolder))
        return Prog.CurrentEmployeeCode;
    // Nothing written: another user's mark, unless the request is unknown.
    if (lost && !clsFunction().RequestHolder(requestNum, hospNum, revenueId).isEmpty()) *lost = true;
    return {};
}

void ReleaseRequestHold(const QString &requestNum, const QString &hospNum, const QString &revenueId,
                        const QString &heldBy)
{
    // An empty heldBy means this window took no mark, so there is none to free.
    if (!holdInUse(requestNum) || heldBy.isEmpty()) return;
    clsFunction().ReleaseRequestHeldBy(requestNum, hospNum, revenueId, heldBy);
}

} // namespace common
