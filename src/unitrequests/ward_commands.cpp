#include "unitrequests/ward_commands.h"

#include "unitrequests/statements.h"

#include "common/save_mark.h"
#include "common/session.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

#include <functional>

namespace unitrequests {

namespace {

WardRequestState changeWhilePending(const WardRequestItem &item, const std::function<void()> &change)
{
    platform::SaveRuns runs;
    for (;;) {
        common::SaveMark mark;
        try {
            platform::Transaction transaction(common::Db());
            common::Run(sql::HoldWardRequest(item.requestNum, item.idNum, item.itemId));
            QStringList statuses;
            for (platform::Recordset rs =
                     common::Open(sql::WardRequestStatus(item.requestNum, item.idNum, item.itemId));
                 !rs.Eof(); rs.MoveNext())
                statuses << rs.Text(QStringLiteral("RecordStatus"));
            const WardRequestState state = StateOfRequest(statuses);
            if (state != WardRequestState::Pending) return state;
            mark.Write(item.requestNum.trimmed());
            change();
            transaction.Commit();
            return state;
        } catch (const platform::DbError &e) {
            // Rolled back by the server: run again, reading the request afresh.
            if (!mark.EndNotKnownAfter(e) && runs.Again(e)) continue;
            // Kept: done as asked, on a request that was pending.
            common::SettleLostSave(mark, e, QStringLiteral("ward request"));
            return WardRequestState::Pending;
        }
    }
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
