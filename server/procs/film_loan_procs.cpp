// Film loans and film folder numbers: a request's films (or its patient's
// whole folder in the section) lent to a borrower and brought back, kept in
// tbRadioFilmLoans, which the borrowed and returned films reports read; and
// the folder numbers a section issued.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

namespace server {

using namespace procs;

namespace {

const QString loanTable = QStringLiteral("RADIOLOGY..tbRadioFilmLoans");

// The turn of a patient's folder in a section, taken before any of its loans
// is held: a return holds its own request's loan and then closes every loan
// of the folder, so two returns of one folder from two of its exams at once
// would each hold one loan and wait for the other's (the server ending one
// with a deadlock). Taking the folder's turn first, the second waits for the
// first whole, whichever exam each came from.
void takeFolderTurn(ProcedureContext &ctx, const QString &section, const QString &request)
{
    const QString patient = scalarText(
        ctx, QStringLiteral("SELECT HospNum FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = %1")
                 .arg(lit(request.trimmed())));
    takeKeyTurn(ctx, loanTable, {section, patient.trimmed().isEmpty() ? request : patient});
}

// RADIOLOGY..spRadio_LoadBorrowedFilm '<section>', '<request>': the open loan
// of the request's films in the section: BorrowedBy, Location, BorrowedDate
// and byfolder ("1" for a whole folder).
void loadBorrowedFilm(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_LoadBorrowedFilm"), {2});
    const QString open = QStringLiteral("RevenueID = %1 AND RequestNum = %2 AND ReturnedDate IS NULL")
                             .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed()));
    takeFolderTurn(ctx, argText(args, 0).trimmed(), argText(args, 1).trimmed());
    // The open loan is held before it is read: a return that reads it again
    // in its own transaction closes the loan it read, while a return or a
    // loan under way at another workstation (which a read on the department
    // server does not wait for) ends first, and one begun meanwhile waits
    // for the commit. Outside a transaction the hold ends with the statement.
    // Nothing is written: the count is not the caller's.
    ctx.query(QStringLiteral("UPDATE %1 SET BorrowedBy = BorrowedBy WHERE %2").arg(loanTable, open));
    returnQuery(ctx, QStringLiteral("SELECT TOP 1 BorrowedBy, Location, BorrowedDate, ByFolder AS byfolder, "
                                    "BorrowerCode FROM %1 WHERE %2 ORDER BY BorrowedDate DESC")
                         .arg(loanTable, open));
}

// RADIOLOGY..spRadio_GetExamsPerFolder '<request>', '<section>': the exams
// of the request's patient in the section, newest first: request number,
// hospital number, exam, request date, where its films are ("ON LOAN" while
// lent), and the mark (the request itself is marked).
void examsPerFolder(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_GetExamsPerFolder"), {2});
    const QString request = lit(argText(args, 0).trimmed());
    const QString section = lit(argText(args, 1).trimmed());
    returnQuery(
        ctx,
        QStringLiteral(
            "SELECT r.RequestNum, r.HospNum, r.Description AS Exam, "
            "r.TransDate AS RequestDate, "
            "CASE WHEN EXISTS (SELECT 1 FROM %3 l WHERE l.RevenueID = r.RevenueID AND l.RequestNum = "
            "r.RequestNum "
            "AND l.ReturnedDate IS NULL) THEN 'ON LOAN' ELSE 'FILM ROOM' END AS FilmLocation, "
            "CASE WHEN r.RequestNum = %1 THEN 'Y' ELSE '' END AS Mark "
            "FROM RADIOLOGY..tbRadiologyRequests r WHERE r.RevenueID = %2 AND ISNULL(r.swfin, '') <> 'C' "
            "AND r.HospNum = (SELECT TOP 1 b.HospNum FROM RADIOLOGY..tbRadiologyRequests b "
            "WHERE b.RequestNum = %1) ORDER BY r.TransDate DESC, r.RequestNum")
            .arg(request, section, loanTable));
}

// RADIOLOGY..spRadio_SaveBorrowedFilm1: mode '0' lends (section, '0',
// request, borrowed by, location, encoder, borrower code, folder flag,
// "|"-joined requests of the folder), one loan per request, each request of
// the section and none already out; mode '1' brings back (section, '1',
// request, returned by, '', encoder, returner code) the request's open loan
// and, for a folder loan, every loan lent with it. The server stamps the
// times.
void saveBorrowedFilm(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_SaveBorrowedFilm1");
    expectArgs(ctx, args, procedure, {7, 9});
    const QString section = argText(args, 0).trimmed();
    const QString mode = argText(args, 1).trimmed();
    const QString request = argText(args, 2).trimmed();
    if (request.isEmpty())
        ctx.raise(QStringLiteral("No request was given: the films of no request are lent."));
    if (mode == QLatin1String("1")) {
        takeFolderTurn(ctx, section, request);
        const ResultSet open = ctx.queryOne(
            QStringLiteral("SELECT LoanID, ByFolder, BorrowedDate, HospNum FROM %1 WHERE RevenueID = %2 "
                           "AND RequestNum = %3 AND ReturnedDate IS NULL")
                .arg(loanTable, lit(section), lit(request)));
        if (open.rows.empty())
            ctx.raise(QStringLiteral("The films of request %1 are not out on loan.").arg(request));
        const auto &row = open.rows.front();
        QString which = QStringLiteral("LoanID = %1").arg(platform::valueText(row.at(0)));
        if (platform::valueText(row.at(1)) == QLatin1String("1"))
            which = QStringLiteral("(%1 OR (ByFolder = '1' AND HospNum = %2 AND BorrowedDate = %3))")
                        .arg(which, lit(platform::valueText(row.at(3))), lit(platform::valueText(row.at(2))));
        execute(ctx,
                QStringLiteral("UPDATE %1 SET ReturnerCode = %2, ReturnedBy = %3, ReturnedDate = GETDATE(), "
                               "ReturnEncoder = %4 WHERE RevenueID = %5 AND ReturnedDate IS NULL AND %6")
                    .arg(loanTable, lit(argText(args, 6).trimmed()), lit(argText(args, 3)),
                         lit(argText(args, 5).trimmed()), lit(section), which));
        return;
    }
    if (mode != QLatin1String("0")) ctx.raise(QStringLiteral("%1: unknown mode '%2'.").arg(procedure, mode));
    if (args.size() != 9)
        ctx.raise(QStringLiteral("%1: a loan is saved with its nine values.").arg(procedure));
    const QString byFolder =
        argText(args, 7).trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    QStringList requests;
    if (byFolder == QLatin1String("1"))
        for (const QString &r : argText(args, 8).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            if (!r.trimmed().isEmpty() && !requests.contains(r.trimmed())) requests << r.trimmed();
    if (requests.isEmpty()) requests << request;
    takeFolderTurn(ctx, section, request);
    const QString stamp = scalarText(ctx, QStringLiteral("SELECT GETDATE()"));
    // Every request is checked before any is lent: a folder goes out whole
    // or not at all.
    std::vector<std::pair<QString, QString>> patients;
    for (const QString &r : requests) {
        const ResultSet found =
            ctx.queryOne(QStringLiteral("SELECT HospNum, IdNum FROM RADIOLOGY..tbRadiologyRequests WHERE "
                                        "RequestNum = %1 AND RevenueID = %2")
                             .arg(lit(r), lit(section)));
        if (found.rows.empty())
            ctx.raise(QStringLiteral("There is no request %1 in section %2.").arg(r, section));
        if (hasRow(ctx, QStringLiteral("SELECT LoanID FROM %1 WHERE RevenueID = %2 AND RequestNum = %3 AND "
                                       "ReturnedDate IS NULL")
                            .arg(loanTable, lit(section), lit(r))))
            ctx.raise(QStringLiteral("The films of request %1 are already out on loan.").arg(r));
        patients.emplace_back(platform::valueText(found.rows.front().at(0)),
                              platform::valueText(found.rows.front().at(1)));
    }
    // The check above reads only what is committed: a loan of the same films
    // under way at another workstation is found by the one open loan a
    // request may have in its section (the loans' unique index), which
    // makes this insert wait for that one's end and then refuses it.
    for (qsizetype i = 0; i < requests.size(); ++i) {
        try {
            execute(ctx, QStringLiteral(
                             "INSERT INTO %1 (RevenueID, RequestNum, HospNum, IDNum, ByFolder, BorrowerCode, "
                             "BorrowedBy, Location, BorrowedDate, BorrowEncoder) VALUES "
                             "(%2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                             .arg(loanTable, lit(section), lit(requests.at(int(i))), lit(patients[i].first),
                                  lit(patients[i].second), lit(byFolder), lit(argText(args, 6).trimmed()),
                                  lit(argText(args, 3)), lit(argText(args, 4)))
                             .arg(lit(stamp), lit(argText(args, 5).trimmed())));
        } catch (const platform::DbError &e) {
            if (e.Number() != 2627) throw;
            ctx.raise(
                QStringLiteral("The films of request %1 are already out on loan.").arg(requests.at(int(i))));
        }
    }
}

// RADIOLOGY..spRadio_LastFileNum '<section>': FileNum, the last folder
// number the section's counter issued (its prefix and number); no row while
// it has issued none.
void lastFileNum(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_LastFileNum"), {1});
    returnQuery(ctx,
                QStringLiteral("SELECT ISNULL(FileNoPrefix, '') + FileNumber AS FileNum FROM "
                               "RADIOLOGY..tbRadioSetup WHERE Department = %1 AND ISNULL(FileNumber, '') "
                               "NOT IN ('', '0')")
                    .arg(lit(argText(args, 0).trimmed())));
}

// RADIOLOGY..spRadio_ListFileNum '<group>', '<mode>', '<text>': the folder
// numbers of the group's sections: file number, hospital number and the
// patient's name. Mode 0 the most recent first (the highest running count),
// 1 by file number, 2 the numbers starting with the text, 3 the patients
// whose last name (or "last, first") starts with it.
void listFileNum(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_ListFileNum");
    expectArgs(ctx, args, procedure, {3});
    const QString group = argText(args, 0).trimmed();
    const QString mode = argText(args, 1).trimmed();
    const QString text = argText(args, 2).trimmed();
    QString sql =
        QStringLiteral(
            "SELECT TOP 500 f.FileNum AS [File Number], f.HospNum AS [Hospital #], "
            "ISNULL(%2, '') AS [Patient Name] "
            "FROM RADIOLOGY..tbRadioFileNumbers f LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = "
            "f.HospNum WHERE ISNULL(f.FileNum, '') <> '' AND f.RevenueID IN (SELECT RevenueID FROM "
            "RADIOLOGY..tbRadiologyRevenues WHERE CAST(Gtype AS VARCHAR(10)) = %1)")
            .arg(lit(group), platform::SqlSurnameFirst(QStringLiteral("ISNULL(f.LastName, m.LastName)"),
                                                       QStringLiteral("ISNULL(f.FirstName, m.FirstName)"),
                                                       QStringLiteral("ISNULL(f.MiddleName, m.MiddleName)")));
    if (mode == QLatin1String("0"))
        sql += QStringLiteral(" ORDER BY ISNULL(f.ControlNum, 0) DESC, f.FileNum DESC");
    else if (mode == QLatin1String("1"))
        sql += QStringLiteral(" ORDER BY f.FileNum");
    else if (mode == QLatin1String("2"))
        sql += QStringLiteral(" AND f.FileNum LIKE %1 ORDER BY f.FileNum").arg(prefixLike(text));
    else if (mode == QLatin1String("3")) {
        const QString last = text.section(QLatin1Char(','), 0, 0).trimmed();
        const QString first = text.section(QLatin1Char(','), 1).trimmed();
        sql += QStringLiteral(" AND ") +
               platform::SqlNameStarts(QStringLiteral("ISNULL(f.LastName, m.LastName)"), last);
        if (!first.isEmpty())
            sql += QStringLiteral(" AND ") +
                   platform::SqlNameStarts(QStringLiteral("ISNULL(f.FirstName, m.FirstName)"), first);
        sql += QStringLiteral(" ORDER BY 3, f.FileNum");
    } else
        ctx.raise(QStringLiteral("%1: unknown display mode '%2'.").arg(procedure, mode));
    returnQuery(ctx, sql);
}

} // namespace

void registerFilmLoanProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadBorrowedFilm"), loadBorrowedFilm);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_GetExamsPerFolder"), examsPerFolder);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveBorrowedFilm1"), saveBorrowedFilm);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LastFileNum"), lastFileNum);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ListFileNum"), listFileNum);
}

} // namespace server
