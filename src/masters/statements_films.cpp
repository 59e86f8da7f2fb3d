// The statements of the film windows: the film master read by the films
// entry dialog, and the request's film record read and written through the
// film procedures.
#include "masters/statements.h"

#include "platform/database/database.h"

using platform::SqlLiteral;
using platform::SqlLiterals;

namespace masters::sql {

QString SectionFilms(const QString &revenueId)
{
    // The order decides which seven rows come back; without it the server could pick others.
    return QStringLiteral(
               "Select top 7 Code,Description,Used from Radiology..tbBuildFilms where revenue = ") +
           SqlLiteral(revenueId) + QStringLiteral(" order by Code");
}

QString LoadRequestWaste(const QString &gtype, const QString &requestNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste ") + SqlLiterals({gtype, requestNum});
}

QString FilmsUsed(const QString &requestNum, const QString &revenueId)
{
    // The last two parameters are sent as '' and not left out, so any defaults the procedure has
    // for them do not apply.
    return QStringLiteral("Radiology..spRadio_FilmUsed ") +
           SqlLiterals({requestNum, revenueId, QString(), QString()});
}

// The counts follow the two keys as positional arguments. Neither their number nor their order is
// checked here.
QString UpdateFilmsUsed(const QString &gtype, const QString &requestNum, const QStringList &counts)
{
    return QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed ") +
           SqlLiterals(QStringList{gtype, requestNum} + counts);
}

QString UpdateFilmsWaste(const QStringList &values)
{
    // A shorter list has no sixteenth value, and the blank is then simply not written.
    return QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed_Waste ") + SqlLiterals(values, {16});
}

QString PostFilmStock(const QString &kind, const QString &hospNum, const QString &idNum, const QString &item,
                      const QString &postDate, const QString &refNum, const QString &quantity,
                      const QString &employee)
{
    const QString zero = QStringLiteral("0");
    // The kind is sent twice, as the first and the sixth value. The quantity is the eighth,
    // followed by three zeros, the fixed '165' and the employee. The positions for blanks count
    // from 1, so 9 to 13 are the values after the quantity.
    return QStringLiteral("Radiology..sp_Inv_XRFilmStocks ") +
           SqlLiterals({kind, hospNum, idNum, item, postDate, kind, refNum, quantity, zero, zero, zero,
                        QStringLiteral("165"), employee},
                       {9, 10, 11, 12, 13});
}

// Gives one row per item with its quantities added up, and no row when nothing was issued. Both
// values are filled in by one arg call, so a "%2" inside the first is not taken for a place to
// fill.
QString FilmsIssuedOnSlip(const QString &refNum, const QString &hospNum)
{
    return QStringLiteral("SELECT ItemID, SUM(Quantity) AS Quantity FROM INVENTORY..tbInvStockCard WHERE "
                          "Reference = %1 AND HospNum = %2 AND TransType = 'CS' GROUP BY ItemID")
        .arg(SqlLiteral(refNum), SqlLiteral(hospNum));
}

// Setting RefNum to itself changes no data, but the update locks the matching rows. The locks last
// until the transaction ends, so this holds the slip only when run inside one.
QString HoldSlipRequests(const QString &requestTable, const QString &refNum, const QString &hospNum)
{
    return QStringLiteral("UPDATE RADIOLOGY..%1 SET RefNum = RefNum WHERE HospNum = %2 AND RefNum = %3")
        .arg(requestTable, SqlLiteral(hospNum), SqlLiteral(refNum));
}

// The inner join leaves out requests without a detail row, and the last condition leaves out the
// request being worked on, whose films the caller must count separately.
QString FilmsOfSlipsOtherRequests(const QString &refNum, const QString &hospNum, const QString &requestNum)
{
    return QStringLiteral(
               "SELECT d.RequestNum, d.Film1, d.Film2, d.Film3, d.Film4, d.Film5, d.Film6, d.Film7, "
               "d.Film8 FROM RADIOLOGY..tbRadioRequestDetails d JOIN RADIOLOGY..tbRadiologyRequests q "
               "ON q.RequestNum = d.RequestNum WHERE q.RefNum = %1 AND q.HospNum = %2 AND "
               "d.RequestNum <> %3")
        .arg(SqlLiteral(refNum), SqlLiteral(hospNum), SqlLiteral(requestNum));
}

} // namespace masters::sql
