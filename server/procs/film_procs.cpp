// The film record of a request: films used, films wasted with their cause,
// the films' location, the technologist and the time the exam was done, and
// film stock movements on the stock card.
#include "platform/vb/wall_clock.h"
#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include <QDateTime>

#include <map>

namespace server {

namespace procs {

namespace {

// The request with its section's group and form, by number; raises when the
// request is not one of the group's (an empty group takes any section).
struct FilmRequest {
    QString revenueId, form;
};

FilmRequest filmRequest(ProcedureContext &ctx, const QString &procedure, const QString &gtype,
                        const QString &request)
{
    QString tsql = QStringLiteral("SELECT q.RevenueID, q.SectionForm FROM RADIOLOGY..tbRadiologyRequests q "
                                  "JOIN RADIOLOGY..tbRadiologyRevenues s ON s.RevenueID = q.RevenueID "
                                  "WHERE q.RequestNum = %1")
                       .arg(lit(request));
    if (!gtype.trimmed().isEmpty()) tsql += QStringLiteral(" AND s.Gtype = %1").arg(lit(gtype.trimmed()));
    bool found = false;
    const QString revenueId = scalarText(ctx, tsql, &found);
    if (!found)
        ctx.raise(
            QStringLiteral("%1: request %2 is not a request of group %3.").arg(procedure, request, gtype));
    const QString form =
        scalarText(ctx, QStringLiteral("SELECT q.SectionForm FROM RADIOLOGY..tbRadiologyRequests "
                                       "q WHERE q.RequestNum = %1")
                            .arg(lit(request)));
    return {revenueId, form};
}

// A count as the program sends it (" 3", "-1"): a whole number from -32768
// to 32767, else the call is refused.
int filmCountOf(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767)
        ctx.raise(QStringLiteral("%1: '%2' is not a count of films.").arg(procedure, text));
    return value;
}

// "MM/dd/yyyy hh:mm:ss AM" (or the date alone) as the server stores dates.
QString filmStoredDate(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const char *format : {"MM/dd/yyyy hh:mm:ss AP", "M/d/yyyy h:mm:ss AP", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime value = platform::ReadWallClock(trimmed, QLatin1String(format));
        if (value.isValid()) return lit(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    }
    for (const char *format : {"MM/dd/yyyy", "M/d/yyyy"}) {
        const QDate value = QLocale::c().toDate(trimmed, QLatin1String(format));
        if (value.isValid())
            return lit(value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
    }
    ctx.raise(QStringLiteral("%1: '%2' is not a date and time.").arg(procedure, text));
}

// The waste rows of a request brought to the saved counts (film codes 1 to
// 8). The rows are the films spoilt, each on the day it was recorded, which
// the wastage reports count by that day: a count saved again unchanged
// leaves its rows as they are; a higher count adds the films spoilt since,
// recorded now by `employee`; a lower one takes films off the latest rows
// first.
void keepWasteCounts(ProcedureContext &ctx, const QString &request, const QString &revenueId,
                     const std::vector<int> &counts, const QString &employee)
{
    struct WasteRow {
        QString id;
        long long quantity;
    };
    std::map<int, std::vector<WasteRow>> byCode; // the latest first
    const ResultSet rows =
        ctx.queryOne(QStringLiteral("SELECT ID, FilmCode, Quantity FROM RADIOLOGY..tbRadioFilmWaste WHERE "
                                    "RequestNum = %1 ORDER BY TransDate DESC, ID DESC")
                         .arg(lit(request)));
    for (const auto &row : rows.rows)
        byCode[platform::valueText(row.at(1)).trimmed().toInt()].push_back(
            {platform::valueText(row.at(0)), platform::valueText(row.at(2)).toLongLong()});
    for (int code = 1; code <= 8; ++code) {
        const std::vector<WasteRow> &stored = byCode[code];
        long long excess = -counts[static_cast<size_t>(code - 1)];
        for (const WasteRow &row : stored)
            excess += row.quantity;
        for (const WasteRow &row : stored) {
            if (excess <= 0) break;
            if (row.quantity <= 0) continue;
            if (row.quantity <= excess)
                execute(ctx,
                        QStringLiteral("DELETE FROM RADIOLOGY..tbRadioFilmWaste WHERE ID = %1").arg(row.id));
            else
                execute(ctx,
                        QStringLiteral("UPDATE RADIOLOGY..tbRadioFilmWaste SET Quantity = %1 WHERE ID = %2")
                            .arg(row.quantity - excess)
                            .arg(row.id));
            excess -= std::min(row.quantity, excess);
        }
        if (excess == 0) continue;
        execute(ctx,
                QStringLiteral("INSERT INTO RADIOLOGY..tbRadioFilmWaste (RequestNum, RevenueID, FilmCode, "
                               "Quantity, TransDate, UserID) VALUES (%1, %2, '%3', %4, GETDATE(), %5)")
                    .arg(lit(request), lit(revenueId))
                    .arg(code)
                    .arg(-excess)
                    .arg(lit(employee)));
    }
}

// Radiology..spRadio_FilmUsed '<request>','<section>','','': the films used
// by film code, for a request of that section.
void filmUsed(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_FilmUsed"), {4});
    returnQuery(ctx, QStringLiteral("SELECT d.Film1, d.Film2, d.Film3, d.Film4, d.Film5, d.Film6, d.Film7, "
                                    "d.Film8 FROM RADIOLOGY..tbRadioRequestDetails d "
                                    "JOIN RADIOLOGY..tbRadiologyRequests q ON q.RequestNum = d.RequestNum "
                                    "WHERE d.RequestNum = %1 AND q.RevenueID = %2")
                         .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed())));
}

// RADIOLOGY..spRadio_LoadRequest_Waste '<Gtype>','<request>': the request's
// header with its film record and its release (the films released window's
// record, before what the film record held); no row for a request of
// another group. The release is found by its key, the group given and the
// request: matched to the section's group as text, every release was read
// for the one request.
void loadRequestWaste(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_LoadRequest_Waste"), {2});
    QString waste;
    for (int code = 1; code <= 8; ++code)
        waste += QStringLiteral(
                     ", (SELECT SUM(w.Quantity) FROM RADIOLOGY..tbRadioFilmWaste w WHERE w.RequestNum = "
                     "q.RequestNum AND w.FilmCode = '%1') AS FilmWaste%1")
                     .arg(code);
    returnQuery(
        ctx, QStringLiteral("SELECT q.HospNum, q.RequestNum, q.IdNum, q.LastName, q.FirstName, "
                            "q.MiddleName, q.ItemID AS Code, q.Description, "
                            "(SELECT MAX(f.FileNum) FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = "
                            "q.HospNum AND f.RevenueID = q.RevenueID) AS FileNum, q.RefNum, q.TransDate, "
                            "r.WastageCause, r.Location, r.RadTechCode, r.RadTech, "
                            "ISNULL(rel.filmsusercode, r.filmsusercode) AS filmsusercode, "
                            "ISNULL(rel.filmsuser, r.filmsuser) AS filmsuser, r.XrayDate, r.CTDate, "
                            "ISNULL(rel.FilmsReleased, r.FilmsReleased) AS FilmsReleased, "
                            "ISNULL(rel.FilmsReceivedBy, r.FilmsReceivedBy) AS FilmsReceivedBy, "
                            "ISNULL(rel.FilmOnly, r.FilmOnly) AS FilmOnly, "
                            "ISNULL(rel.ResultOnly, r.ResultOnly) AS ResultOnly, "
                            "ISNULL(rel.FilmResult, r.FilmResult) AS FilmResult%1 "
                            "FROM RADIOLOGY..tbRadiologyRequests q "
                            "JOIN RADIOLOGY..tbRadiologyRevenues s ON s.RevenueID = q.RevenueID "
                            "LEFT JOIN RADIOLOGY..tbRadioFilmRecord r ON r.RequestNum = q.RequestNum "
                            "LEFT JOIN RADIOLOGY..tbRadioFilmsReleased rel ON rel.Gtype = %3 AND "
                            "rel.RequestNum = q.RequestNum "
                            "WHERE q.RequestNum = %2 AND s.Gtype = %3")
                 .arg(waste, lit(argText(args, 1).trimmed()), lit(argText(args, 0).trimmed())));
}

// RADIOLOGY..spRadio_UpdateFilmsUsed '<Gtype>','<request>','<Film1>',...,'<Film8>':
// the films used by film code.
void updateFilmsUsed(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_UpdateFilmsUsed");
    expectArgs(ctx, args, procedure, {10});
    const QString request = argText(args, 1).trimmed();
    const FilmRequest found = filmRequest(ctx, procedure, argText(args, 0), request);
    QStringList counts;
    for (int i = 2; i < 10; ++i)
        counts << QString::number(filmCountOf(ctx, procedure, argText(args, i)));
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioRequestDetails"), {request});
    if (!hasRow(ctx, QStringLiteral("SELECT 1 FROM RADIOLOGY..tbRadioRequestDetails WHERE RequestNum = %1")
                         .arg(lit(request))))
        execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbRadioRequestDetails (RequestNum, RevenueID) "
                                    "VALUES (%1, %2)")
                         .arg(lit(request), lit(found.revenueId)));
    QStringList sets;
    for (int code = 1; code <= 8; ++code)
        sets << QStringLiteral("Film%1 = %2").arg(code).arg(lit(counts.at(code - 1)));
    execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbRadioRequestDetails SET %1 WHERE RequestNum = %2")
                     .arg(sets.join(QStringLiteral(", ")), lit(request)));
}

// RADIOLOGY..spRadio_UpdateFilmsUsed_Waste '<Gtype>','<request>','<code>',
// '<waste 1>'..'<waste 7>','<cause>','<employee>','<location>','<technologist>',
// '<done>', '<waste 8>': the films wasted (the waste rows the film reports
// count, kept in their days) and the rest of the film record.
void updateFilmsWaste(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_UpdateFilmsUsed_Waste");
    expectArgs(ctx, args, procedure, {16});
    const QString request = argText(args, 1).trimmed();
    const FilmRequest found = filmRequest(ctx, procedure, argText(args, 0), request);
    std::vector<int> waste;
    for (int i = 3; i <= 9; ++i)
        waste.push_back(filmCountOf(ctx, procedure, argText(args, i)));
    waste.push_back(filmCountOf(ctx, procedure, argText(args, 15)));
    const QString employee = argText(args, 11).trimmed();
    const QString techCode = argText(args, 13).trimmed();
    const QString done = filmStoredDate(ctx, procedure, argText(args, 14));
    const QString techName =
        scalarText(ctx, QStringLiteral("SELECT UPPER(%2) FROM PASSWORD..tbPasswordMain WHERE EmployeeID = %1")
                            .arg(lit(techCode), platform::SqlSurnameFirst(QStringLiteral("LastName"),
                                                                          QStringLiteral("FirstName"))));
    const QString doneColumn =
        found.form == QLatin1String("CTSCAN") ? QStringLiteral("CTDate") : QStringLiteral("XrayDate");

    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioFilmRecord"), {request});
    if (!hasRow(ctx, QStringLiteral("SELECT 1 FROM RADIOLOGY..tbRadioFilmRecord WHERE RequestNum = %1")
                         .arg(lit(request))))
        execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbRadioFilmRecord (RequestNum) VALUES (%1)")
                         .arg(lit(request)));
    // A CT's technologist is its films user; an X-ray keeps both.
    const QString techColumns = found.form == QLatin1String("CTSCAN")
                                    ? QStringLiteral("filmsusercode = %1, filmsuser = %2")
                                    : QStringLiteral("RadTechCode = %1, RadTech = %2");
    execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbRadioFilmRecord SET WastageCause = %1, RecordedBy = %2, "
                                "Location = %3, %4, %5 = %6 WHERE RequestNum = %7")
                     .arg(lit(argText(args, 10)), lit(employee), lit(argText(args, 12).trimmed()),
                          techColumns.arg(lit(techCode), lit(techName)), doneColumn, done, lit(request)));
    keepWasteCounts(ctx, request, found.revenueId, waste, employee);
}

// Radiology..sp_Inv_XRFilmStocks '<kind>','<hosp>','<adm>','<item>','<date>',
// '<kind>','<slip>','<quantity>', '0', '0', '0','165', '<employee>': one film
// movement on the stock card ("CS" films used, "CC" films wasted).
void xrFilmStocks(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("sp_Inv_XRFilmStocks");
    expectArgs(ctx, args, procedure, {13});
    const QString kind = argText(args, 0).trimmed();
    if (kind != QLatin1String("CS") && kind != QLatin1String("CC"))
        ctx.raise(QStringLiteral("%1: '%2' is not a film movement.").arg(procedure, kind));
    bool ok = false;
    const double quantity = argText(args, 7).trimmed().toDouble(&ok);
    if (!ok) ctx.raise(QStringLiteral("%1: '%2' is not a quantity.").arg(procedure, argText(args, 7)));
    execute(ctx,
            QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, PostingTime, "
                           "Reference, Quantity, Amount, EmployeeID, LocationID, TransType, PostedAt) VALUES "
                           "(%1, %2, %3, %4, %5, %6, 0, %7, %8, %9, GETDATE())")
                .arg(lit(argText(args, 1).trimmed()), lit(argText(args, 2).trimmed()),
                     lit(argText(args, 3).trimmed()), lit(argText(args, 4).trimmed()),
                     lit(argText(args, 6).trimmed()), QString::number(quantity, 'g', 15),
                     lit(argText(args, 12).trimmed()), lit(argText(args, 11).trimmed()), lit(kind)));
}

} // namespace

} // namespace procs

void registerFilmProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Radiology..spRadio_FilmUsed"), procs::filmUsed);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"), procs::loadRequestWaste);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed"), procs::updateFilmsUsed);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed_Waste"),
                          procs::updateFilmsWaste);
    registry.addProcedure(QStringLiteral("Radiology..sp_Inv_XRFilmStocks"), procs::xrFilmStocks);
}

} // namespace server
