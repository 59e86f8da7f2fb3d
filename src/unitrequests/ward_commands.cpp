#include "unitrequests/ward_commands.h"

#include "unitrequests/statements.h"

#include "common/save_mark.h"
#include "common/session.h"
#include "platform/database/database.h"

#include <functional>

namespace unitrequests {

namespace {

WardRequestState changeWhilePending(const WardRequestItem &item, const std::function<void()> &change)
{
    // Each run reads the request afresh; the mark goes with the change only
    // while it is pending, so a lost commit that was kept was a change made
    // as asked, on a request that was pending.
    WardRequestState state = WardRequestState::Pending;
    common::SaveMarked(QStringLiteral("ward request"), [&](common::SaveMark &mark) {
        platform::Transaction transaction(common::Db());
        common::Run(sql::HoldWardRequest(item.requestNum, item.idNum, item.itemId));
        QStringList statuses;
        for (platform::Recordset rs =
                 common::Open(sql::WardRequestStatus(item.requestNum, item.idNum, item.itemId));
             !rs.Eof(); rs.MoveNext())
            statuses << rs.Text(QStringLiteral("RecordStatus"));
        state = StateOfRequest(statuses);
        if (state != WardRequestState::Pending) return;
        mark.Write(item.requestNum.trimmed());
        change();
        transaction.Commit();
    });
    return state;
}

} // namespace

WardRequestState CancelPendingWardRequest(const WardRequestItem &item, const QString &employee)
{
    return changeWhilePending(item, [&] {
        common::Run(sql::CancelNurseCommunication(employee, item.idNum, item.itemId, item.requestNum));
        common::Run(sql::CancelNurseLogBook(employee, item.idNum, item.itemId, item.requestNum));
    });
}

WardRequestState RecognizePendingCreditMemo(const WardRequestItem &item, const QString &section)
{
    return changeWhilePending(item, [&] {
        common::Run(
            sql::RecognizeCreditMemo(item.hospNum, item.idNum, item.itemId, section, item.requestNum));
    });
}

} // namespace unitrequests
