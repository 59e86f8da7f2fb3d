/*
 * Sets up worklist rows directly in the database and reads them back through the production query
 * builder. Constructing the fixture registers the three sections; each request added afterwards
 * goes into its section's request table, with a result row too when its state or its doctors call
 * for one. A test then runs a filter and context through the query and compares the request
 * numbers it gets back. The rows and the query meet only in the database, so requests must be
 * added before the query runs.
 */
#include "worklist_fixture.h"

#include "common/state.h"

using platform::SqlLiteral;

WorklistTest::WorklistTest()
{
    // The table names given here must match the ones addSectionRequest picks by section code,
    // since rows are written there without consulting this master.
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, SectionName, Description, "
         "DeptNum, Active, "
         "RequestTableName, resultTableName) VALUES ('XR', 2, 'XRAY', 'X-Ray', 'X-Ray', 'IMG', '1', "
         "'tbXRRequest', "
         "'tbXRResult'), ('CT', 1, 'CTSCAN', 'CT Scan', 'CT Scan', 'IMG', '1', 'tbCTRequest', 'tbCTResult'), "
         "('MR', 4, 'MRI', 'MRI', 'MRI', 'IMG', '1', 'tbMRIRequest', 'tbMRIResult')");
}

void WorklistTest::addSectionRequest(const RequestRow &r)
{
    // Any code other than CT or MR falls through to the X-ray tables, while RevenueID still stores
    // the code as given.
    const QString table = r.section == "CT"   ? "tbCTRequest"
                          : r.section == "MR" ? "tbMRIRequest"
                                              : "tbXRRequest";
    const QString results = r.section == "CT"   ? "tbCTResult"
                            : r.section == "MR" ? "tbMRIResult"
                                                : "tbXRResult";
    // Held counts as started and also gets an end time below; ExamOngoing gets a start only.
    const bool started = r.state != RequestState::Pending && r.state != RequestState::Cancelled;
    // A null string becomes SQL NULL, but an empty one stays a literal, so the doctor fields left
    // at their defaults are stored as NULL.
    auto lit = [](const QString &v) { return v.isNull() ? QStringLiteral("NULL") : SqlLiteral(v); };
    // Each arg call fills the lowest markers left: %1 to %9, then %10 to %18, then %19 and %20. A
    // new column must keep that order. For a Held row, swfin is NULL, isResultOngoing is 'E009' by
    // default, and ExamStart and ExamEnd both equal the row's time.
    exec(QStringLiteral(
             "INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, "
             "TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, Birthdate, Sex, swfin, "
             "isResultOngoing, ExamStart, ExamEnd, isStat, EmailResult, issupply, isImageAvailable, "
             "MSSCLassification) VALUES (%2, %3, 'C1', %4, %5, %6, %7, %8, 'OPD', %9, %10, %11, %12, "
             "'1980-05-01', 'F', %13, %14, %15, %16, %17, %18, %19, %20, 'P')")
             .arg(table, lit(r.requestNum), lit(r.section), lit(r.hospNum), lit(r.idNum), lit(r.item),
                  lit(r.description), lit(r.when), lit(r.doctor))
             .arg(lit(r.last), lit(r.first), lit(r.middle),
                  r.state == RequestState::Cancelled ? "'C'" : "NULL",
                  r.state == RequestState::Held ? lit(r.heldBy) : "NULL", started ? lit(r.when) : "NULL",
                  started && r.state != RequestState::ExamOngoing ? lit(r.when) : "NULL", lit(r.isStat),
                  lit(r.email))
             .arg(lit(r.supply), lit(r.image)));
    // A doctor alone is enough: a Pending request with radCode set gets a result row with no
    // VerifyDate. coRad2 by itself does not create one.
    const bool resulted = r.state == RequestState::Drafted || r.state == RequestState::Verified ||
                          r.state == RequestState::Released || !r.radCode.isEmpty() || !r.coRad1.isEmpty() ||
                          !r.resident.isEmpty();
    if (!resulted) return;
    const bool verified = r.state == RequestState::Verified || r.state == RequestState::Released;
    exec(QStringLiteral(
             "INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, HospNum, Idnum, ItemCode, Interpretation, "
             "ResultDate, VerifyDate, isReleased, RadCode, CoRadiologist1, CoRadiologist2, resident, "
             "transcribedby, verifiedby) VALUES (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, "
             "'Encoder', %15)")
             .arg(results, lit(r.requestNum), lit(r.section), lit(r.hospNum), lit(r.idNum), lit(r.item),
                  lit(r.interpretation), lit(r.when), verified ? lit(r.when) : "NULL")
             .arg(r.state == RequestState::Released ? "'1'" : "NULL", lit(r.radCode), lit(r.coRad1),
                  lit(r.coRad2), lit(r.resident), verified ? "'Verifier'" : "NULL"));
}

QStringList WorklistTest::run(const worklist::WorklistFilter &filter,
                              const worklist::WorklistContext &context, const worklist::SearchPieces &pieces)
{
    // The rows are collected as the server returns them, without sorting, so a test can check the
    // query's ordering too.
    platform::Recordset rs = common::Open(worklist::BuildWorklistQuery(filter, context, pieces));
    QStringList found;
    for (; !rs.Eof(); rs.MoveNext())
        found << rs.Text("RequestNum");
    return found;
}

worklist::WorklistContext WorklistTest::xrayContext() const
{
    worklist::WorklistContext c;
    c.currentRevenueId = "XR";
    c.previousFilesAccess = true;
    return c;
}

worklist::WorklistFilter WorklistTest::allOf(const QDate &from, const QDate &to) const
{
    worklist::WorklistFilter f;
    f.allExams = true;
    f.startDate = from;
    f.endDate = to;
    return f;
}
