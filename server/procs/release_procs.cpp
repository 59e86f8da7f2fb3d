// The turnaround targets of a section's exams, the status of its film loans
// with the exams of a borrowed folder, and the release of a request's films
// and result to the patient.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

namespace server {

using namespace procs;

namespace {

// Section, exam, complicated hours and minutes, uncomplicated hours and
// minutes, active flag, employee: the exam's row of the section is replaced.
void saveTurnaroundTargets(ProcedureContext &ctx, const QVariantList &args)
{
    const QString section = lit(argText(args, 0).trimmed());
    const QString exam = lit(argText(args, 1).trimmed());
    const QString where = QStringLiteral("revenueid = %1 AND itemid = %2").arg(section, exam);
    const QString values[] = {lit(argText(args, 2)), lit(argText(args, 3)), lit(argText(args, 4)),
                              lit(argText(args, 5)), lit(argText(args, 6)), lit(argText(args, 7))};
    // The last save wins, also over a first save made at the same moment.
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbBuildTAT"), {argText(args, 0), argText(args, 1)});
    if (hasRow(ctx, QStringLiteral("SELECT itemid FROM RADIOLOGY..tbBuildTAT WHERE ") + where)) {
        execute(ctx, QStringLiteral(
                         "UPDATE RADIOLOGY..tbBuildTAT SET InHours = %1, InMinutes = %2, OutHours = %3, "
                         "OutMinutes = %4, Active = %5, EmployeeID = %6, UpdateDate = GETDATE() WHERE ")
                             .arg(values[0], values[1], values[2], values[3], values[4], values[5]) +
                         where);
        return;
    }
    execute(ctx, QStringLiteral(
                     "INSERT INTO RADIOLOGY..tbBuildTAT (itemid, revenueid, InHours, InMinutes, OutHours, "
                     "OutMinutes, Active, EmployeeID, UpdateDate) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, "
                     "GETDATE())")
                     .arg(exam, section, values[0], values[1], values[2], values[3], values[4], values[5]));
}

// The loans of a section, newest first, with the request's patient and exam.
// `due` is "R" for a returned loan, else the days the films have been out;
// Status is the patient's film folder number in the section.
void borrowedFilmStatus(ProcedureContext &ctx, const QVariantList &args)
{
    const QString section = argText(args, 0).trimmed();
    const QString mode = argText(args, 1).trimmed();
    const QString text = argText(args, 2).trimmed();
    QString match;
    // A borrower's or patient's name is found whichever form of the
    // apostrophe the loan or the request stored.
    const QString borrower = platform::SqlNameStarts(QStringLiteral("l.BorrowedBy"), text);
    const QString patient = platform::SqlNameStarts(QStringLiteral("q.LastName"), text);
    if (mode == QLatin1String("2"))
        match = QStringLiteral(" AND ") + borrower;
    else if (mode == QLatin1String("3"))
        match = QStringLiteral(" AND (%1 OR %2)")
                    .arg(patient,
                         platform::SqlNameStarts(platform::SqlSurnameFirst(QStringLiteral("q.LastName"),
                                                                           QStringLiteral("q.FirstName")),
                                                 text));
    else if (mode == QLatin1String("4"))
        match = QStringLiteral(" AND l.RequestNum = %1").arg(lit(text));
    else if (!text.isEmpty())
        match = QStringLiteral(" AND (%1 OR %2 OR l.RequestNum LIKE %3)")
                    .arg(borrower, patient, prefixLike(text));
    // The loans whose request is found, joined to it, and those whose
    // request none of the section tables holds, with the request's columns
    // empty as an outer join leaves them: each loan's request is then
    // looked up by its number, where joined to the request view outright
    // both servers read every section's requests to match them. The loans
    // are joined to each section's table in turn rather than to the view of
    // them all: the department server keeps no statistics of the view's
    // request numbers and guessed each loan matched a two-hundredth of every
    // section's requests, thousands of rows each costed a look-up of the
    // folder number, which passed the cost it compiles a statement at.
    const QString columns =
        QStringLiteral(
            "SELECT l.RequestNum, q.HospNum, %1 AS PatientName, q.ItemID AS Code, q.Description AS "
            "Exam, l.BorrowedBy, l.BorrowedDate, l.Location, l.ReturnedBy AS returnedby, "
            "l.ReturnedDate AS returneddate, l.BorrowEncoder AS [USER], "
            "CASE WHEN l.ReturnedDate IS NOT NULL THEN 'R' "
            "ELSE CAST(DATEDIFF(day, l.BorrowedDate, GETDATE()) AS varchar(10)) END AS due, "
            "(SELECT f.FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = q.HospNum "
            "AND f.RevenueID = l.RevenueID) AS Status, l.LoanID ")
            .arg(platform::SqlSurnameFirst(QStringLiteral("q.LastName"), QStringLiteral("q.FirstName"),
                                           QStringLiteral("q.MiddleName")));
    const QString loans = QStringLiteral(" WHERE l.RevenueID = %1%2").arg(lit(section), match);
    QStringList found;
    for (const QString &table : sectionRequestTables())
        found << columns +
                     QStringLiteral("FROM RADIOLOGY..tbRadioFilmLoans l JOIN (SELECT RequestNum, HospNum, "
                                    "LastName, FirstName, MiddleName, Code AS ItemID, Description FROM %1) q "
                                    "ON q.RequestNum = l.RequestNum")
                         .arg(table) +
                     loans;
    returnQuery(
        ctx,
        QStringLiteral("SELECT RequestNum, HospNum, PatientName, Code, Exam, BorrowedBy, BorrowedDate, "
                       "Location, returnedby, returneddate, [USER], due, Status FROM (") +
            found.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" UNION ALL ") + columns +
            QStringLiteral("FROM RADIOLOGY..tbRadioFilmLoans l LEFT JOIN (SELECT CAST(NULL AS "
                           "varchar(20)) AS HospNum, CAST(NULL AS varchar(50)) AS LastName, "
                           "CAST(NULL AS varchar(50)) AS FirstName, CAST(NULL AS varchar(50)) AS "
                           "MiddleName, CAST(NULL AS varchar(20)) AS ItemID, CAST(NULL AS "
                           "varchar(100)) AS Description) q ON 1 = 1") +
            loans +
            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadiologyRequestRows r WHERE "
                           "r.RequestNum = l.RequestNum)) loans ORDER BY BorrowedDate DESC, LoanID DESC"));
}

// Group, request, moment, releasing employee, received by, film only,
// result only, film and result: the request's release is replaced.
void updateFilmsReleased(ProcedureContext &ctx, const QVariantList &args)
{
    const QString gtype = lit(argText(args, 0).trimmed());
    const QString request = lit(argText(args, 1).trimmed());
    const QString code = argText(args, 3).trimmed();
    const QString name = scalarText(
        ctx, QStringLiteral("SELECT %2 FROM PASSWORD..tbPasswordMain WHERE EmployeeID = %1")
                 .arg(lit(code),
                      platform::SqlJoinedName({QStringLiteral("FirstName"), QStringLiteral("LastName")})));
    const QString where = QStringLiteral("Gtype = %1 AND RequestNum = %2").arg(gtype, request);
    // Saving again overwrites the release, also one saved at the same moment.
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioFilmsReleased"), {argText(args, 0), argText(args, 1)});
    execute(ctx, QStringLiteral("DELETE FROM RADIOLOGY..tbRadioFilmsReleased WHERE ") + where);
    execute(ctx,
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadioFilmsReleased (Gtype, RequestNum, FilmsReleased, "
                           "filmsusercode, filmsuser, FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult) "
                           "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                .arg(gtype, request, lit(argText(args, 2).trimmed()), lit(code), lit(name),
                     lit(argText(args, 4)), lit(argText(args, 5)), lit(argText(args, 6)),
                     lit(argText(args, 7))));
}

} // namespace

void registerReleaseProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Radiology..Radio_Save_TAT"), saveTurnaroundTargets);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_BorrowedFilmStatus"), borrowedFilmStatus);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsReleased"), updateFilmsReleased);
}

} // namespace server
