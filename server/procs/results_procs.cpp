// Result entry: loading a request that has no result yet, the history a
// request was made with, and saving a result (draft, verification, the
// earlier version a verification keeps, the film file number).
//
// Each procedure finds the section's tables by the section group (Gtype)
// the program passes first, as the section master names them.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

#include <QDate>
#include <QDateTime>

namespace server {

using namespace procs;

namespace {

struct GroupTables {
    QString revenueId, request, result, history;
};

// The tables of the section of a group; raises when the group names none,
// so that nothing is written to a table of another section.
GroupTables tablesOfGroup(ProcedureContext &ctx, const QString &procedure, const QString &gtype)
{
    auto rows = ctx.queryOne(QStringLiteral("SELECT TOP 1 RevenueID, RequestTableName, resultTableName, "
                                            "HistoryTableName FROM RADIOLOGY..tbRadiologyRevenues "
                                            "WHERE CAST(Gtype AS VARCHAR(10)) = %1 ORDER BY RevenueID")
                                 .arg(lit(gtype.trimmed())));
    GroupTables t;
    if (!rows.rows.empty()) {
        const auto &r = rows.rows.front();
        t.revenueId = platform::valueText(r.at(0));
        t.request = platform::valueText(r.at(1));
        t.result = platform::valueText(r.at(2));
        t.history = platform::valueText(r.at(3));
    }
    if (!plainName(t.request) || !plainName(t.result) || !plainName(t.history))
        ctx.raise(QStringLiteral("%1: no section has the group '%2'.").arg(procedure, gtype));
    return t;
}

// A text passed as a value: never NULL (as its literal would not be).
QVariant textValue(const QString &value)
{
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

QString nullOrText(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("NULL") : lit(value);
}

// A date the program sends as text; NULL when it is empty.
QString dateOrNull(const QString &value)
{
    return value.trimmed().isEmpty() ? QStringLiteral("NULL") : lit(value.trimmed());
}

// RADIOLOGY..spRadio_LoadRequest '<Gtype>', '<request number>': the request,
// its patient, requesting doctor, film file number and history for a result
// that is not written yet; no row for an unknown request.
void loadRequest(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_LoadRequest");
    expectArgs(ctx, args, procedure, {2});
    // The request is read from the section that holds it; a caller that knows
    // no group (the calcium sheet passes '1') gets it all the same.
    const QString request = argText(args, 1).trimmed();
    const QString own = scalarText(
        ctx, QStringLiteral(
                 "SELECT v.RequestTableName FROM RADIOLOGY..tbRadiologyRequests q JOIN "
                 "RADIOLOGY..tbRadiologyRevenues v ON v.RevenueID = q.RevenueID WHERE q.RequestNum = %1")
                 .arg(lit(request)));
    GroupTables t;
    if (plainName(own))
        t.request = own;
    else
        t = tablesOfGroup(ctx, procedure, argText(args, 0));
    returnQuery(
        ctx,
        QStringLiteral(
            "SELECT q.Code, ISNULL(m.LastName, q.LastName) AS LastName, ISNULL(m.FirstName, q.FirstName) AS "
            "FirstName, ISNULL(m.MiddleName, q.MiddleName) AS MiddleName, q.HospNum, q.IdNum, "
            "ISNULL(p.AdmDate, q.TransDate) AS AdmDate, ISNULL(q.RoomID, '') AS RoomID, q.RequestNum, "
            "q.TransDate, f.FileNum, ISNULL(m.Sex, q.Sex) AS Sex, ISNULL(m.BirthDate, q.Birthdate) AS "
            "BirthDate, "
            "CAST(Laboratory.dbo.fn_LabComputeAge(ISNULL(m.BirthDate, q.Birthdate), GETDATE()) AS "
            "VARCHAR(10)) AS Age, "
            "q.Description, q.RequestDoctorCode AS DoctorID, d.FirstName AS DrFirstName, d.MiddleName AS "
            "DrMiddleName, d.LastName AS DrLastName, x.DoctorName, ISNULL(f.ControlNum, 0) AS ControlNum, "
            "q.ImagingReason, x.BriefHistory AS SurgicalReason, m.CivilStatus "
            "FROM RADIOLOGY..%1 q "
            "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = q.HospNum "
            "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = q.IdNum "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = q.RequestDoctorCode "
            "LEFT JOIN RADIOLOGY..tbRadioFileNumbers f ON f.HospNum = q.HospNum AND f.RevenueID = "
            "q.RevenueID "
            "LEFT JOIN RADIOLOGY..tbRadioRequestDetails x ON x.RequestNum = q.RequestNum "
            "WHERE q.RequestNum = %2")
            .arg(t.request, lit(request)));
}

// RADIOLOGY..Rad_print_Diagnosis '<request number>', '<section>': what the
// patient came with, as the request and the admission recorded it.
void printDiagnosis(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Rad_print_Diagnosis");
    expectArgs(ctx, args, procedure, {2});
    const QString request = argText(args, 0).trimmed();
    const QString table =
        scalarText(ctx, QStringLiteral("SELECT RequestTableName FROM RADIOLOGY..tbRadiologyRevenues "
                                       "WHERE RevenueID = %1")
                            .arg(lit(argText(args, 1).trimmed())));
    if (!plainName(table)) {
        ctx.returnResult(textResult({QStringLiteral("ChiefComplaint"), QStringLiteral("Diagnosis"),
                                     QStringLiteral("BriefHistory"), QStringLiteral("ImagingReason"),
                                     QStringLiteral("SurgicalReason")}));
        return;
    }
    returnQuery(ctx,
                QStringLiteral("SELECT ISNULL(x.Classification, '') AS ChiefComplaint, '' "
                               "AS Diagnosis, ISNULL(x.BriefHistory, '') AS BriefHistory, "
                               "ISNULL(q.ImagingReason, '') AS ImagingReason, '' AS SurgicalReason "
                               "FROM RADIOLOGY..%1 q LEFT JOIN RADIOLOGY..tbRadioRequestDetails x ON "
                               "x.RequestNum = q.RequestNum LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = "
                               "q.IdNum WHERE q.RequestNum = %2")
                    .arg(table, lit(request)));
}

// Keeps the draft just saved (the result row as it now stands) in the
// draft history, within the saving's own transaction.
void keepDraft(ProcedureContext &ctx, const GroupTables &t, const QString &request, const QString &savedBy)
{
    ctx.query(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadioDraftHistory (ResultTable, RequestNum, RevenueID, "
                       "HospNum, Idnum, ItemCode, Interpretation, RadCode, SavedBy, SaveDate) SELECT %1, "
                       "RequestNum, RevenueID, HospNum, Idnum, ItemCode, Interpretation, RadCode, %2, "
                       "GETDATE() FROM RADIOLOGY..%3 WHERE RequestNum = %4")
            .arg(lit(t.result), lit(savedBy), t.result, lit(request)));
}

// RADIOLOGY..spRadio_SaveResult with 34 values: the first stored result of a
// request. A request that has one already is refused, so that a second
// workstation never overwrites it by creating it again.
void saveResult(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_SaveResult");
    expectArgs(ctx, args, procedure, {34});
    const GroupTables t = tablesOfGroup(ctx, procedure, argText(args, 0));
    const QString request = argText(args, 3).trimmed();
    if (request.isEmpty()) ctx.raise(QStringLiteral("%1: the request number is missing.").arg(procedure));
    if (hasRow(
            ctx,
            QStringLiteral("SELECT 1 FROM RADIOLOGY..%1 WHERE RequestNum = %2").arg(t.result, lit(request))))
        ctx.raise(QStringLiteral("%1: request %2 already has a result.").arg(procedure, request));
    const QString revenue =
        scalarText(ctx, QStringLiteral("SELECT RevenueID FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                            .arg(t.request, lit(request)));
    const QString verifier = argText(args, 24).trimmed();
    ctx.query(
        QStringLiteral(
            "INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, TransDate, "
            "ResultDate, "
            "RequestDoctorCode, RadCode, Interpretation, RoomID, UserID, transcribedby, TranscribedByID, "
            "FileNum, "
            "ControlNum, Examination, resident, Remarks, ExamDate, VerifyByID, verifiedby, VerifyDate, "
            "CoRadiologist1, CoRadiologist2, Resultcode, Equipment, Classification, RadTech, PlainText, "
            "NumCase, "
            "EditCount) VALUES (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %13, %13, %14, %15, %16, "
            "%17, %18, %19, %20, %20, %21, %22, %23, %24, %25, %26, %27, %28, %29, 0)")
            .arg(t.result, lit(request), lit(revenue.isEmpty() ? t.revenueId : revenue),
                 lit(argText(args, 1)), lit(argText(args, 2)), lit(argText(args, 4)), lit(argText(args, 5)),
                 dateOrNull(argText(args, 6)), lit(argText(args, 7)), nullOrText(argText(args, 8).trimmed()))
            .arg(lit(argText(args, 9)), lit(argText(args, 10)), lit(argText(args, 11)),
                 lit(argText(args, 17)), lit(argText(args, 18)), lit(argText(args, 20)),
                 nullOrText(argText(args, 21).trimmed()), lit(argText(args, 22)),
                 dateOrNull(argText(args, 23)))
            .arg(nullOrText(verifier),
                 verifier.isEmpty() ? QStringLiteral("NULL") : dateOrNull(argText(args, 25)),
                 nullOrText(argText(args, 26).trimmed()), nullOrText(argText(args, 27).trimmed()),
                 lit(argText(args, 28)), lit(argText(args, 29)), lit(argText(args, 30)),
                 nullOrText(argText(args, 31).trimmed()), lit(argText(args, 32)))
            .arg(lit(argText(args, 33))));
    if (verifier.isEmpty()) keepDraft(ctx, t, request, argText(args, 11).trimmed());
    ctx.addRowsAffected(1);
}

// A verified result verified again: the verification it had (who verified
// the text being replaced, and when) is kept before the result row takes the
// new one, with who replaced it and when; the version of that text takes
// its verifier from here.
void keepSupersededVerification(ProcedureContext &ctx, const GroupTables &t, const QString &request,
                                const QString &actingEmployee)
{
    ctx.executeWithNext(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadVerificationsSuperseded (RequestNum, ResultTable, "
                       "VerifyByID, VerifyDate, SupersededBy, SupersededDate) SELECT RequestNum, %1, "
                       "VerifyByID, VerifyDate, %2, GETDATE() FROM RADIOLOGY..%3 WHERE RequestNum = %4 "
                       "AND VerifyDate IS NOT NULL")
            .arg(lit(t.result), nullOrText(actingEmployee), t.result, lit(request)));
}

// The superseded verification no version has taken yet, newest first:
// its number and the verifier and date it had; empty when there is none.
std::optional<std::vector<QVariant>> supersededVerification(ProcedureContext &ctx, const GroupTables &t,
                                                            const QString &request)
{
    auto rows =
        ctx.queryOne(QStringLiteral("SELECT TOP 1 SupersededID, VerifyByID, VerifyDate FROM "
                                    "RADIOLOGY..tbRadVerificationsSuperseded WHERE RequestNum = %1 "
                                    "AND ResultTable = %2 AND Version IS NULL ORDER BY SupersededID DESC")
                         .arg(lit(request), lit(t.result)));
    if (rows.rows.empty()) return std::nullopt;
    return rows.rows.front();
}

// RADIOLOGY..spRadio_SaveRetrieve with 19 values: rewrites a stored result.
// A verifier (value 11) marks it verified on the server's date; a draft
// leaves the verification as it stands. No stored result: refused, so that
// the caller's transaction keeps nothing.
void saveRetrieve(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_SaveRetrieve");
    expectArgs(ctx, args, procedure, {19});
    const GroupTables t = tablesOfGroup(ctx, procedure, argText(args, 0));
    const QString request = argText(args, 1).trimmed();
    const QString verifier = argText(args, 10).trimmed();
    // The result date comes as its day only: a result saved again on the
    // day it has keeps its time of day rather than moving to midnight, and
    // one saved on another day that is the server's today takes the
    // server's moment of this save (a draft of last night verified this
    // afternoon is timed this afternoon, not at midnight, for its
    // turnaround and its "Time Drafted").
    QString resultDate = argText(args, 7).trimmed();
    const QDate day = QDate::fromString(resultDate, QStringLiteral("MM/dd/yyyy"));
    if (day.isValid()) {
        auto stored =
            ctx.queryOne(QStringLiteral("SELECT ResultDate FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                             .arg(t.result, lit(request)));
        const QDateTime at = stored.rows.empty() ? QDateTime() : stored.rows.front().front().toDateTime();
        const QDateTime now = ctx.now();
        if (at.isValid() && at.date() == day)
            resultDate = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        else if (now.date() == day)
            resultDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    const QString verifierPart =
        verifier.isEmpty()
            ? QString()
            : QStringLiteral(", VerifyByID = %1, verifiedby = %1, VerifyDate = GETDATE()").arg(lit(verifier));
    if (!verifier.isEmpty()) keepSupersededVerification(ctx, t, request, argText(args, 9).trimmed());
    long changed = 0;
    // The result's texts (pages of them) go as values, not written into the
    // statement's text.
    ctx.query(
        QStringLiteral(
            "UPDATE RADIOLOGY..%1 SET RadCode = %2, RequestDoctorCode = %3, "
            "Interpretation = @interpretation, Remarks = %4, resident = %5, ResultDate = %6, "
            "ExamDate = %7, UserID = %8, editedby = %8, CoRadiologist1 = %9, CoRadiologist2 = %10, "
            "PreInterpretation = @preinterpretation, Resultcode = %11, RadTech = %12, "
            "PlainText = @plaintext, NumCase = %13%14 WHERE RequestNum = %15")
            .arg(t.result, nullOrText(argText(args, 2).trimmed()), lit(argText(args, 3)),
                 lit(argText(args, 5)), nullOrText(argText(args, 6).trimmed()), dateOrNull(resultDate),
                 dateOrNull(argText(args, 8)), lit(argText(args, 9)), nullOrText(argText(args, 12).trimmed()))
            .arg(nullOrText(argText(args, 13).trimmed()), lit(argText(args, 15)),
                 nullOrText(argText(args, 16).trimmed()), lit(argText(args, 18)), verifierPart, lit(request)),
        {{QStringLiteral("@interpretation"), textValue(argText(args, 4))},
         {QStringLiteral("@preinterpretation"), textValue(argText(args, 14))},
         {QStringLiteral("@plaintext"), textValue(argText(args, 17))}},
        &changed);
    if (changed == 0)
        ctx.raise(QStringLiteral("%1: request %2 has no stored result.").arg(procedure, request));
    if (verifier.isEmpty()) keepDraft(ctx, t, request, argText(args, 9).trimmed());
    ctx.addRowsAffected(changed);
}

// RADIOLOGY..spRadio_SaveVersion with 17 values: keeps the text a result had
// before it was verified again, numbered on from the request's last version.
void saveVersion(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_SaveVersion");
    expectArgs(ctx, args, procedure, {17});
    const GroupTables t = tablesOfGroup(ctx, procedure, argText(args, 0));
    const QString request = argText(args, 1).trimmed();
    auto rows =
        ctx.queryOne(QStringLiteral("SELECT RevenueID, HospNum, Idnum, ItemCode, VerifyByID, VerifyDate "
                                    "FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                         .arg(t.result, lit(request)));
    if (rows.rows.empty())
        ctx.raise(QStringLiteral("%1: request %2 has no stored result.").arg(procedure, request));
    const auto &r = rows.rows.front();
    const QString next =
        scalarText(ctx, QStringLiteral("SELECT ISNULL(MAX(Version), 0) + 1 FROM RADIOLOGY..%1 "
                                       "WHERE RequestNum = %2")
                            .arg(t.history, lit(request)));
    // The version is the text being replaced, under the verification it
    // had; a text never verified before (a draft) is kept under the
    // verification that replaces it.
    QVariant verifiedBy = r.at(4), verifiedOn = r.at(5);
    if (const auto superseded = supersededVerification(ctx, t, request)) {
        verifiedBy = superseded->at(1);
        verifiedOn = superseded->at(2);
        ctx.executeWithNext(QStringLiteral("UPDATE RADIOLOGY..tbRadVerificationsSuperseded SET Version = %1 "
                                           "WHERE SupersededID = %2")
                                .arg(next, lit(platform::valueText(superseded->at(0)))));
    }
    ctx.query(QStringLiteral(
                  "INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, Version, "
                  "Interpretation, Reason, RadCode, RequestDoctorCode, RadCode2, ResultDate, ExamDate, "
                  "EditedBy, EditDate, VerifybyID, VerifyDate, Resultcode, Verifier1, Verifier2, "
                  "ReasonCategory, OtherCategory) VALUES (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, "
                  "%13, %14, %15, GETDATE(), %16, %17, %18, %19, %20, %21, %22)")
                  .arg(t.history, lit(request), lit(platform::valueText(r.at(0))),
                       lit(platform::valueText(r.at(1))), lit(platform::valueText(r.at(2))),
                       lit(platform::valueText(r.at(3))), next, QStringLiteral("@interpretation"),
                       lit(argText(args, 5)))
                  .arg(nullOrText(argText(args, 2).trimmed()), lit(argText(args, 3)),
                       nullOrText(argText(args, 6).trimmed()), dateOrNull(argText(args, 7)),
                       dateOrNull(argText(args, 8)), lit(argText(args, 9)),
                       nullOrText(platform::valueText(verifiedBy)),
                       platform::valueText(verifiedOn).isEmpty() ? QStringLiteral("GETDATE()")
                                                                 : lit(platform::valueText(verifiedOn)),
                       lit(argText(args, 12)))
                  .arg(lit(argText(args, 13)), lit(argText(args, 14)), lit(argText(args, 15)),
                       lit(argText(args, 16))),
              {{QStringLiteral("@interpretation"), textValue(argText(args, 4))}});
    ctx.addRowsAffected(1);
}

// Radiology..spRadio_UpdateFileNumber '<hospital number>', '<file number>',
// '<Gtype>', '<request number>': the film file number of a stored result and
// of the patient in the section.
void updateFileNumber(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_UpdateFileNumber");
    expectArgs(ctx, args, procedure, {4});
    const GroupTables t = tablesOfGroup(ctx, procedure, argText(args, 2));
    const QString hosp = argText(args, 0).trimmed();
    const QString number = argText(args, 1).trimmed();
    ctx.query(QStringLiteral("UPDATE RADIOLOGY..%1 SET FileNum = %2 WHERE RequestNum = %3")
                  .arg(t.result, lit(number), lit(argText(args, 3).trimmed())));
    if (hosp.isEmpty() || number.isEmpty()) return;
    const QString revenue =
        scalarText(ctx, QStringLiteral("SELECT RevenueID FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                            .arg(t.request, lit(argText(args, 3).trimmed())));
    const QString section = revenue.isEmpty() ? t.revenueId : revenue;
    // A number typed in the result window that the section already gave
    // another patient is refused as the film file number's own save refuses
    // it; the result's save then stores nothing and says why.
    refuseFileNumberOfAnother(ctx, procedure, section, number, hosp);
    ctx.query(
        QStringLiteral("DELETE FROM RADIOLOGY..tbRadioFileNumbers WHERE HospNum = %1 AND RevenueID = %2")
            .arg(lit(hosp), lit(section)));
    ctx.query(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES "
                             "(%1, %2, %3)")
                  .arg(lit(hosp), lit(section), lit(number)));
    ctx.addRowsAffected(1);
}

// The technologists, nuclear-medicine physicians, anaesthesiologists and
// quality-control staff the result window's doctors panel lists, by the
// start of the name typed.
void selectPeople(ProcedureContext &ctx, const QVariantList &args, const QString &condition)
{
    const QString typed = argText(args, 0).trimmed();
    returnQuery(ctx,
                QStringLiteral("SELECT EmployeeID AS Code, %3 AS Name FROM "
                               "PASSWORD..tbPasswordMain WHERE %1 AND (%2 OR %4) "
                               "ORDER BY LastName, FirstName")
                    .arg(condition, platform::SqlNameStarts(QStringLiteral("LastName"), typed),
                         platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName")),
                         platform::SqlNameStarts(QStringLiteral("FirstName"), typed)));
}

void selectNucMed(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx,
                QStringLiteral("SELECT DoctorID AS Code, %2 AS Name FROM "
                               "BUILD_FILE..tbCoDoctor WHERE (%1 OR %3) "
                               "ORDER BY LastName, FirstName")
                    .arg(platform::SqlNameStarts(QStringLiteral("LastName"), argText(args, 0).trimmed()),
                         platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName")),
                         platform::SqlNameStarts(QStringLiteral("FirstName"), argText(args, 0).trimmed())));
}

} // namespace

void registerResultProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadRequest"), loadRequest);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Rad_print_Diagnosis"), printDiagnosis);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveResult"), saveResult);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveRetrieve"), saveRetrieve);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveVersion"), saveVersion);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_UpdateFileNumber"), updateFileNumber);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SelectNucMed"), selectNucMed);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SelectAnesthesiologist"),
                          [](ProcedureContext &ctx, const QVariantList &args) {
                              selectPeople(ctx, args, QStringLiteral("1 = 1"));
                          });
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SelectQA"),
                          [](ProcedureContext &ctx, const QVariantList &args) {
                              selectPeople(ctx, args, QStringLiteral("1 = 1"));
                          });
}

} // namespace server
