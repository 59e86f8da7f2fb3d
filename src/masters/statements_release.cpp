// The statements of the release window, the loan status and the turnaround
// targets.
#include "masters/statements.h"

#include "platform/database/database.h"

using platform::SqlLiteral;
using platform::SqlLiterals;

namespace masters::sql {

QString TurnaroundTargets(const QString &itemId, const QString &revenueId)
{
    // One arg call fills both places, so an item id that contains "%2" stays as typed.
    return QStringLiteral("Select * from Radiology..tbBuildTAT  where itemid = %1 and revenueid = %2")
        .arg(SqlLiteral(itemId), SqlLiteral(revenueId));
}

QString SaveTurnaroundTargets(const QStringList &values)
{
    // The values must come in the order in which masters::SaveTurnaroundTargets lists them,
    // section before exam.
    return QStringLiteral("Radiology..Radio_Save_TAT ") + SqlLiterals(values, {2});
}

QString BorrowedFilmStatus(const QString &revenueId, const QString &mode, const QString &text)
{
    return QStringLiteral("RADIOLOGY..spRadio_BorrowedFilmStatus ") + SqlLiterals({revenueId, mode, text});
}

QString FilmReleaseRecord(const QString &gtype, const QString &requestNum)
{
    // This is the same call as LoadRequestWaste, so a change to the procedure's parameters or
    // columns touches both.
    return QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste ") + SqlLiterals({gtype, requestNum});
}

QString UpdateFilmsReleased(const QStringList &values)
{
    // The caller's list must match the procedure's parameters in number and order; neither is
    // checked here.
    return QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsReleased ") + SqlLiterals(values);
}

} // namespace masters::sql
