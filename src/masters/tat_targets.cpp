/*
 * Reads, checks and stores the turnaround targets of an exam as texts, without turning them into
 * numbers. BadTarget is a separate step: SaveTurnaroundTargets does not call it, so a window has
 * to check before it saves. The SQL comes from the functions of the same names in the sql
 * namespace.
 */
#include "masters/tat_targets.h"

#include "masters/statements.h"

#include "common/session.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

namespace masters {

TurnaroundTargets ReadTurnaroundTargets(const QString &itemId, const QString &revenueId)
{
    // The section comes first here but second in the parameters. The active flag and employee keep
    // their defaults, since they are not read back.
    TurnaroundTargets t{revenueId,           itemId,
                        QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("0"), QStringLiteral("0")};
    platform::Recordset rs = common::Open(sql::TurnaroundTargets(itemId, revenueId));
    if (rs.IsOpen() && !rs.Eof()) {
        t.inHours = rs.Text(QStringLiteral("InHours"));
        t.inMinutes = rs.Text(QStringLiteral("InMinutes"));
        t.outHours = rs.Text(QStringLiteral("OutHours"));
        t.outMinutes = rs.Text(QStringLiteral("OutMinutes"));
    }
    return t;
}

// The boxes are tested in the order listed, which decides the caption reported. Comparing with '0'
// to '9' refuses signs, points and digits of other scripts, so "-1" and "4.5" are bad.
std::optional<QString> BadTarget(const TurnaroundTargets &t)
{
    const std::pair<const QString *, const char *> boxes[] = {{&t.inHours, "Complicated hours"},
                                                              {&t.inMinutes, "Complicated minutes"},
                                                              {&t.outHours, "Uncomplicated hours"},
                                                              {&t.outMinutes, "Uncomplicated minutes"}};
    for (const auto &[text, caption] : boxes) {
        for (const QChar c : *text)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString::fromLatin1(caption);
    }
    return std::nullopt;
}

void SaveTurnaroundTargets(const TurnaroundTargets &t)
{
    // The transaction is created inside the lambda so that each run begins a new one. If the
    // statement raises, its destructor rolls back.
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(sql::SaveTurnaroundTargets(
            {t.revenueId, t.itemId, t.inHours, t.inMinutes, t.outHours, t.outMinutes,
             t.active ? QStringLiteral("1") : QStringLiteral("0"), t.employee}));
        transaction.Commit();
    });
}

} // namespace masters
