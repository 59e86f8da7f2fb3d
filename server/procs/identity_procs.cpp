// Result inquiries (the staging of results is with result printing).

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// The request and result tables of a section by its Gtype; false when the
// section is unknown.
bool sectionTables(ProcedureContext &ctx, const QString &gtype, QString &requestTable, QString &resultTable)
{
    bool found = false;
    requestTable =
        scalarText(ctx,
                   QStringLiteral("SELECT RequestTableName FROM RADIOLOGY..tbRadiologyRevenues WHERE "
                                  "CAST(Gtype AS VARCHAR(10)) = %1")
                       .arg(lit(gtype.trimmed())),
                   &found);
    resultTable =
        scalarText(ctx, QStringLiteral("SELECT resultTableName FROM RADIOLOGY..tbRadiologyRevenues WHERE "
                                       "CAST(Gtype AS VARCHAR(10)) = %1")
                            .arg(lit(gtype.trimmed())));
    return found && plainName(requestTable) && plainName(resultTable);
}

// The result header of one request: requesting doctor, radiologist, exam,
// dates, room, control number and co-radiologists; no row without a result.
void inquiryResult(ProcedureContext &ctx, const QVariantList &args)
{
    QString requestTable, resultTable;
    if (!sectionTables(ctx, argText(args, 0), requestTable, resultTable)) {
        ctx.returnResult(textResult({QStringLiteral("Doctor")}));
        return;
    }
    // The doctors named by the parts they have: a doctor without a middle
    // name keeps his name.
    const QString doctor = platform::SqlSurnameFirst(
        QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname"), QStringLiteral("d.Middlename"));
    const QString radiologist = platform::SqlJoinedName(
        {QStringLiteral("rd.Firstname"), QStringLiteral("rd.Middlename"), QStringLiteral("rd.Lastname")});
    returnQuery(
        ctx,
        QStringLiteral(
            "SELECT ISNULL(%4, '') AS Doctor, "
            "ISNULL(NULLIF(q.RequestDoctorCode, ''), '0') AS DoctorID, ISNULL(q.RequestDoctorCode, '') AS "
            "DoctorName, "
            "ISNULL(%5, '') AS Radiologist, "
            "q.Description AS Examination, r.ResultDate AS Resultdate, q.RoomID, q.RefNum AS ControlNum, "
            "ISNULL(r.CoRadiologist1, '') AS CoRadiologistID, ISNULL(r.CoRadiologist2, '') AS "
            "CoRadiologistID3, "
            "'' AS CoRadiologistID4, "
            // What result entry fills its boxes from when it opens a stored
            // result. One exam date only: a column is found by its name
            // whatever its case, so a second one spelt otherwise would hide
            // the result's own date behind the request's.
            "ISNULL(r.RadCode, '') AS RadiologistID, ISNULL(r.FileNum, '') AS FileNum, "
            "ISNULL(r.ExamDate, q.TransDate) AS ExamDate, q.TransDate, ISNULL(r.TranscribedByID, "
            "r.transcribedby) AS TranscribedByID, ISNULL(r.VerifyByID, '') AS VerifyByID, "
            "ISNULL(r.Resultcode, '') AS Resultcode, ISNULL(r.resident, '') AS ResidentID, "
            "q.RevenueID AS SectionID, ISNULL(q.ImagingReason, '') AS ImagingReason, '' AS SurgicalReason "
            "FROM RADIOLOGY..%1 q JOIN RADIOLOGY..%2 r ON r.RequestNum = q.RequestNum "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = q.RequestDoctorCode "
            "LEFT JOIN BUILD_FILE..tbCoDoctor rd ON rd.DoctorID = r.RadCode "
            "WHERE q.RequestNum = %3")
            .arg(requestTable, resultTable, lit(argText(args, 1).trimmed()), doctor, radiologist));
}

void inquiryInterpret(ProcedureContext &ctx, const QVariantList &args)
{
    QString requestTable, resultTable;
    if (!sectionTables(ctx, argText(args, 0), requestTable, resultTable)) {
        ctx.returnResult(textResult({QStringLiteral("Interpretation")}));
        return;
    }
    returnQuery(
        ctx, QStringLiteral("SELECT Interpretation FROM RADIOLOGY..%1 WHERE RequestNum = %2 AND HospNum = %3")
                 .arg(resultTable, lit(argText(args, 1).trimmed()), lit(argText(args, 2).trimmed())));
}

// The interpretation a site that forces the manifest one opens a request
// with: a request whose result is not stored yet starts from the normal
// template linked to its exam; otherwise, and when the exam has no linked
// template, the text given comes back as it was. The requesting doctor and
// the result date are taken as the caller sends them and change nothing
// here.
void loadInterpretation(ProcedureContext &ctx, const QVariantList &args)
{
    const QString given = argText(args, 2);
    const auto answer = [&](const QString &text) {
        ctx.returnResult(textResult({QStringLiteral("Interpretation")}, {{text}}));
    };
    QString requestTable, resultTable;
    if (!sectionTables(ctx, argText(args, 0), requestTable, resultTable)) {
        answer(given);
        return;
    }
    const QString request = lit(argText(args, 1).trimmed());
    if (hasRow(ctx, QStringLiteral("SELECT RequestNum FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                        .arg(resultTable, request))) {
        answer(given);
        return;
    }
    bool linked = false;
    const QString normal = scalarText(
        ctx,
        QStringLiteral("SELECT TOP 1 i.Interpretation FROM RADIOLOGY..%1 q "
                       "JOIN RADIOLOGY..tbBuildInterpretExamCode l ON l.ItemID = q.Code AND l.RevenueID = "
                       "q.RevenueID "
                       "JOIN RADIOLOGY..tbRadInterpretations i ON i.Code = l.InterpretCode AND i.RevenueID = "
                       "l.RevenueID "
                       "WHERE q.RequestNum = %2 AND i.Interpretation IS NOT NULL ORDER BY i.Code")
            .arg(requestTable, request),
        &linked);
    answer(linked ? normal : given);
}

} // namespace

void registerIdentityProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_InquiryResult"), inquiryResult);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_InquiryInterpret"), inquiryInterpret);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadInterpretation"), loadInterpretation);
}

} // namespace server
