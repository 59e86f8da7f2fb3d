// Around result entry: a patient's results file, a request's details, the
// withdrawal of a result (by request number, or a verified result with its
// patient and reason) and the kept history of a result's texts.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

namespace server {

using namespace procs;

namespace {

// A section's own tables, by its code.
struct SectionTables {
    QString requests, results, history;
};

std::optional<SectionTables> sectionTables(ProcedureContext &ctx, const QString &revenueId)
{
    const ResultSet rs =
        ctx.queryOne(QStringLiteral("SELECT RequestTableName, resultTableName, HistoryTableName FROM "
                                    "RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = %1")
                         .arg(lit(revenueId.trimmed())));
    if (rs.rows.empty()) return std::nullopt;
    const auto &row = rs.rows.front();
    SectionTables t{platform::valueText(row.at(0)), platform::valueText(row.at(1)),
                    platform::valueText(row.at(2))};
    if (!plainName(t.requests) || !plainName(t.results) || !plainName(t.history)) return std::nullopt;
    return t;
}

// RADIOLOGY..spRadio_ResultFile '<hospital number>', '<section>', '<radiologist>':
// the patient's results in the section (one radiologist's when given),
// newest first, in thirteen columns; column 11 counts the result's earlier
// texts kept in the history (the inquiry colours a row by it).
void resultFile(ProcedureContext &ctx, const QVariantList &args)
{
    static const QStringList columns = {
        QStringLiteral("Request #"),    QStringLiteral("Result Date"), QStringLiteral("Exam Date"),
        QStringLiteral("Examination"),  QStringLiteral("Status"),      QStringLiteral("File #"),
        QStringLiteral("Room"),         QStringLiteral("Code"),        QStringLiteral("Radiologist"),
        QStringLiteral("Requested By"), QStringLiteral("Edits"),       QStringLiteral("Verified By"),
        QStringLiteral("Adm/OPD #")};
    const auto tables = sectionTables(ctx, argText(args, 1));
    if (!tables) {
        ctx.returnResult(textResult(columns));
        return;
    }
    const QString radiologist = argText(args, 2).trimmed();
    QString sql =
        QStringLiteral(
            "SELECT q.RequestNum AS [Request #], r.ResultDate AS [Result Date], q.TransDate AS [Exam Date], "
            "q.Description AS Examination, "
            "CASE WHEN r.VerifyDate IS NULL THEN 'DRAFT' ELSE 'VERIFIED' END AS Status, "
            "ISNULL(q.XrayNum, '') AS [File #], ISNULL(q.RoomID, '') AS Room, q.Code AS Code, "
            "ISNULL(%6, ISNULL(r.RadCode, '')) AS Radiologist, "
            "ISNULL(%7, ISNULL(q.RequestDoctorCode, '')) AS [Requested By], "
            "(SELECT COUNT(*) FROM RADIOLOGY..%3 h WHERE h.RequestNum = q.RequestNum) AS Edits, "
            "ISNULL(r.VerifyByID, '') AS [Verified By], ISNULL(q.IdNum, '') AS [Adm/OPD #] "
            "FROM RADIOLOGY..%1 q JOIN RADIOLOGY..%2 r ON r.RequestNum = q.RequestNum "
            "LEFT JOIN BUILD_FILE..tbCoDoctor rd ON rd.DoctorID = r.RadCode "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = q.RequestDoctorCode "
            "WHERE q.HospNum = %4 AND q.RevenueID = %5 AND ISNULL(q.swfin, '') <> 'C'")
            .arg(tables->requests, tables->results, tables->history, lit(argText(args, 0).trimmed()),
                 lit(argText(args, 1).trimmed()),
                 platform::SqlSurnameFirst(QStringLiteral("rd.Lastname"), QStringLiteral("rd.Firstname")),
                 platform::SqlSurnameFirst(QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname")));
    if (!radiologist.isEmpty()) sql += QStringLiteral(" AND r.RadCode = %1").arg(lit(radiologist));
    returnQuery(ctx, sql + QStringLiteral(" ORDER BY r.ResultDate DESC"));
}

// RADIOLOGY..spRadio_GetRequest '<request number>', '<section>': the
// request's date, exam, patient and charge slip; no row for another
// section's or an unknown request.
void getRequest(ProcedureContext &ctx, const QVariantList &args)
{
    const auto tables = sectionTables(ctx, argText(args, 1));
    if (!tables) {
        ctx.returnResult(textResult({QStringLiteral("TransDate"), QStringLiteral("Description"),
                                     QStringLiteral("PatientName"), QStringLiteral("RefNum")}));
        return;
    }
    returnQuery(ctx,
                QStringLiteral("SELECT TransDate, Description, %3 AS PatientName, "
                               "RefNum FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                    .arg(tables->requests, lit(argText(args, 0).trimmed()),
                         platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                                   QStringLiteral("MiddleName"))));
}

// Withdraws a request's result: its text goes into the section's history
// with who withdrew it and why, the result row leaves, and the request is
// pending again (a request without a result). The hospital number, when
// given, must be the result's patient's. All of it or nothing (a procedure
// call is atomic).
void withdrawResult(ProcedureContext &ctx, const QString &procedure, const QString &requestNum,
                    const QString &revenueId, const std::optional<QString> &hospNum, const QString &employee,
                    const QString &reason)
{
    if (requestNum.trimmed().isEmpty())
        ctx.raise(procedure + QStringLiteral(": no request number was given."));
    const auto tables = sectionTables(ctx, revenueId);
    if (!tables)
        ctx.raise(QStringLiteral("%1: the section %2 is unknown.").arg(procedure, revenueId.trimmed()));
    const QString number = lit(requestNum.trimmed());
    bool found = false;
    const QString patient =
        scalarText(ctx,
                   QStringLiteral("SELECT ISNULL(HospNum, '') FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                       .arg(tables->results, number),
                   &found);
    if (!found)
        ctx.raise(QStringLiteral("%1: the request %2 has no result in section %3.")
                      .arg(procedure, requestNum.trimmed(), revenueId.trimmed()));
    if (hospNum && patient.compare(hospNum->trimmed(), Qt::CaseInsensitive) != 0)
        ctx.raise(QStringLiteral("%1: the result of request %2 is not of patient %3.")
                      .arg(procedure, requestNum.trimmed(), hospNum->trimmed()));
    execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                                "Interpretation, Impression, EditedBy, EditDate, Reason) "
                                "SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, Interpretation, "
                                "Impression, %3, GETDATE(), %4 FROM RADIOLOGY..%2 WHERE RequestNum = %5")
                     .arg(tables->history, tables->results, lit(employee.trimmed()),
                          lit(QStringLiteral("CANCELLED: ") + reason), number));
    execute(ctx,
            QStringLiteral("DELETE FROM RADIOLOGY..%1 WHERE RequestNum = %2").arg(tables->results, number));
    execute(ctx, QStringLiteral("UPDATE RADIOLOGY..%1 SET isResultOngoing = NULL WHERE RequestNum = %2")
                     .arg(tables->requests, number));
}

// RADIOLOGY..spRadio_CancelResult '<request number>', '<section>'.
void cancelResult(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_CancelResult");
    expectArgs(ctx, args, procedure, {2});
    withdrawResult(ctx, procedure, argText(args, 0), argText(args, 1), std::nullopt, QString(), QString());
}

// Radiology..Radio_DeleteWrongResult '<request number>', '<section>',
// '<hospital number>', '<employee>', '<reason>'.
void deleteWrongResult(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Radio_DeleteWrongResult");
    expectArgs(ctx, args, procedure, {5});
    withdrawResult(ctx, procedure, argText(args, 0), argText(args, 1), argText(args, 2), argText(args, 3),
                   argText(args, 4));
}

// Radiology..spRadio_ResultHistory '<section>', '<hospital number>',
// '<kind>', '<request number>' [, '<history entry>']: the kept texts of the
// patient's result of that request, newest first, in eighteen columns
// (column 2 the entry, 12 the request number, as the history window relies
// on); with the entry, that one text. The kind "Draft" lists the drafts the
// saving kept (entries "D<number>"), any other kind the section's history of
// verified versions and withdrawn texts.
void resultHistory(ProcedureContext &ctx, const QVariantList &args)
{
    const auto tables = sectionTables(ctx, argText(args, 0));
    if (!tables) {
        ctx.returnResult(textResult({QStringLiteral("Interpretation")}));
        return;
    }
    const QString hospNum = lit(argText(args, 1).trimmed());
    if (args.size() >= 5) {
        // A draft's entry is its number after a "D"; any other entry is a
        // row of the section's history.
        const QString entry = argText(args, 4).trimmed();
        if (entry.startsWith(QLatin1Char('D'), Qt::CaseInsensitive) && isDigits(entry.mid(1))) {
            returnQuery(
                ctx, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbRadioDraftHistory WHERE "
                                    "DraftID = %1 AND RequestNum = %2 AND ResultTable = %3 AND "
                                    "HospNum = %4")
                         .arg(entry.mid(1), lit(argText(args, 3).trimmed()), lit(tables->results), hospNum));
            return;
        }
        returnQuery(ctx, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..%1 WHERE RequestNum = %2 AND "
                                        "HistoryID = %3 AND HospNum = %4")
                             .arg(tables->history, lit(argText(args, 3).trimmed()), lit(entry), hospNum));
        return;
    }
    if (argText(args, 2).trimmed().compare(QLatin1String("Draft"), Qt::CaseInsensitive) == 0) {
        returnQuery(
            ctx,
            QStringLiteral(
                "SELECT %3 AS Kind, 'D' + CAST(d.DraftID AS VARCHAR(20)) AS Entry, d.RevenueID AS "
                "Section, CONVERT(VARCHAR(10), d.SaveDate, 101) AS [Date], CONVERT(VARCHAR(8), "
                "d.SaveDate, 108) AS [Time], d.HospNum, d.Idnum, d.ItemCode, '' AS Impression, "
                "ISNULL(d.SavedBy, '') AS [By], '' AS Reason, d.RequestNum, '' AS C13, '' AS C14, "
                "'' AS C15, '' AS C16, ISNULL(d.RadCode, '') AS [Note], '' AS C18 "
                "FROM RADIOLOGY..tbRadioDraftHistory d WHERE d.RequestNum = %2 AND d.ResultTable = %4 "
                "AND d.HospNum = %1 ORDER BY d.DraftID DESC")
                .arg(hospNum, lit(argText(args, 3).trimmed()), lit(argText(args, 2)), lit(tables->results)));
        return;
    }
    returnQuery(
        ctx, QStringLiteral(
                 "SELECT %3 AS Kind, CAST(h.HistoryID AS VARCHAR(20)) AS Entry, h.RevenueID AS Section, "
                 "CONVERT(VARCHAR(10), h.EditDate, 101) AS [Date], CONVERT(VARCHAR(8), h.EditDate, 108) AS "
                 "[Time], "
                 "h.HospNum, h.Idnum, h.ItemCode, ISNULL(h.Impression, '') AS Impression, "
                 "ISNULL(h.EditedBy, '') AS [By], ISNULL(h.Reason, '') AS Reason, h.RequestNum, "
                 "'' AS C13, '' AS C14, '' AS C15, '' AS C16, ISNULL(h.Reason, '') AS [Note], '' AS C18 "
                 "FROM RADIOLOGY..%1 h WHERE h.RequestNum = %2 AND h.HospNum = %4 ORDER BY h.HistoryID DESC")
                 .arg(tables->history, lit(argText(args, 3).trimmed()), lit(argText(args, 2)), hospNum));
}

// radiology..spRadio_GenerateURL '<request>', '<section>', '<hospital number>',
// '<OEM_LOAD or OEM_UNLOAD>', '<user>', '<password>', '<birth>', '<name>',
// '<radiologist>', '<1 or 2>' [, '<study>']: the archive viewer's address in
// parts (urlstring then urlfldvalue, row after row). The credential is the
// viewer's business and never part of the address.
void generateUrl(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_GenerateURL");
    expectArgs(ctx, args, procedure, {10, 11});
    const QString study = argText(args, 10).trimmed();
    std::vector<QStringList> rows = {
        {QStringLiteral("http://pacs.quillmere.local/viewer?action="), argText(args, 3).trimmed()},
        {QStringLiteral("&accession="), argText(args, 0).trimmed()},
        {QStringLiteral("&patient="), argText(args, 2).trimmed()}};
    if (!study.isEmpty()) rows.push_back({QStringLiteral("&study="), study});
    ctx.returnResult(textResult({QStringLiteral("urlstring"), QStringLiteral("urlfldvalue")}, rows));
}

// RADIOLOGY..spRadio_ResultMaster '<search type>', '<section>', '<text>': the
// patients with a result in the section, found by admission number (0),
// last name from its start (1), hospital number (2) or the section's film
// file number (3); hospital number, last, first and middle name and the
// file number, by name, at most 500.
void resultMaster(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_ResultMaster");
    expectArgs(ctx, args, procedure, {3});
    static const QStringList columns = {QStringLiteral("Hosp #"), QStringLiteral("Last Name"),
                                        QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                                        QStringLiteral("File #")};
    const QString type = argText(args, 0).trimmed();
    const QString section = argText(args, 1).trimmed();
    const QString text = argText(args, 2).trimmed();
    const auto tables = sectionTables(ctx, section);
    if (!tables || text.isEmpty()) {
        ctx.returnResult(textResult(columns));
        return;
    }
    QString where;
    if (type == QLatin1String("0"))
        where = QStringLiteral("m.HospNum IN (SELECT q.HospNum FROM RADIOLOGY..%1 q WHERE q.IdNum = %2)")
                    .arg(tables->requests, lit(text));
    else if (type == QLatin1String("1"))
        where = platform::SqlNameStarts(QStringLiteral("m.LastName"), text);
    else if (type == QLatin1String("2"))
        where = QStringLiteral("m.HospNum = %1").arg(lit(text));
    else if (type == QLatin1String("3"))
        where = QStringLiteral("m.HospNum IN (SELECT n.HospNum FROM RADIOLOGY..tbRadioFileNumbers n WHERE "
                               "n.RevenueID = %1 AND n.FileNum = %2)")
                    .arg(lit(section), lit(text));
    else
        ctx.raise(QStringLiteral("%1: search type '%2' is none of 0 to 3.").arg(procedure, type));
    returnQuery(ctx,
                QStringLiteral(
                    "SELECT TOP 500 m.HospNum AS [Hosp #], ISNULL(m.LastName, '') AS [Last Name], "
                    "ISNULL(m.FirstName, '') AS [First Name], ISNULL(m.MiddleName, '') AS [Middle Name], "
                    "ISNULL((SELECT TOP 1 f.FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = "
                    "m.HospNum AND f.RevenueID = %1), '') AS [File #] "
                    "FROM PATIENT_DATA..tbMaster m WHERE %2 AND EXISTS (SELECT 1 FROM RADIOLOGY..%3 q JOIN "
                    "RADIOLOGY..%4 r ON r.RequestNum = q.RequestNum WHERE q.HospNum = m.HospNum AND "
                    "q.RevenueID = %1) ORDER BY m.LastName, m.FirstName, m.MiddleName")
                    .arg(lit(section), where, tables->requests, tables->results));
}

} // namespace

void registerResultPeripheryProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ResultFile"), resultFile);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ResultMaster"), resultMaster);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_GetRequest"), getRequest);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CancelResult"), cancelResult);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_DeleteWrongResult"), deleteWrongResult);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ResultHistory"), resultHistory);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_GenerateURL"), generateUrl);
}

} // namespace server
