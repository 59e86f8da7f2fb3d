/*
 * Builds the status board's texts: the search itself, procedure times, request reasons and case
 * numbers. Values are quoted through q, while column and table names go in unquoted and so must
 * come from the fixed names chosen in code. Sections are known by three different keys, GType,
 * RevenueID and form name, and several functions exist to get from one of these to a table or
 * department. Some functions return an empty string when no statement fits, and callers must test
 * for that before running it.
 */
#include "worklist/board_statements.h"

#include "platform/database/database.h"
#include "platform/database/name_search.h"

using platform::SqlLiteral;

namespace worklist::board_sql {

namespace {

QString q(const QString &value)
{
    return SqlLiteral(value);
}

} // namespace

QString RequestStatusSearch(const BoardSearch &s)
{
    // Turns the GType into its RevenueID inside the query. The subquery stands after an equals
    // sign, so it may give one row at most; the server raises an error for more.
    const QString section =
        QStringLiteral("(select RevenueID from Radiology..tbRadiologyRevenues where GType = %1)")
            .arg(q(s.gtype));
    // The status letter comes from swfin: 'X' stays X, Null becomes S, and 'Y' becomes V once any
    // row of the same request and section has a verifydate, otherwise Y. Every other value becomes
    // R. For example, a request with two 'Y' rows of which one is verified shows V on both,
    // because max ignores the Null date.
    QString sql =
        QStringLiteral("select A.Hospnum [Hosp #],  A.IdNum [Reg. #],  ") +
        platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                  QStringLiteral("MiddleName")) +
        QStringLiteral(" as [Patient Name], "
                       "A.ItemID [Item Code],  A.Description [Item Description],  "
                       "convert(varchar,A.TransDate,101) as [Transaction Date], "
                       "case when A.swfin = 'X' then 'X' when A.swfin = 'Y' then  "
                       "Case when (select max(verifydate) from radiology..tbRadiologyRequests "
                       "where requestnum = A.requestnum  and RevenueID = ") +
        section +
        QStringLiteral(
            ")is null then 'Y' else 'V' end when A.swfin is null then 'S' else 'R' end as [Request Status], "
            "Case when a.RoomID = 'OPD' then case when c.ERNum is not null then 'OPD/ER' else 'OPD' end "
            "Else A.RoomID end as RoomID, "
            "A.RequestDoctorCode, convert(varchar, A.Birthdate,101) as Birthdate, "
            "Age =Laboratory.dbo.fn_LabComputeAge(a.BirthDate, getdate()), A.Sex, "
            "A.refnum, A.requestnum,  A.RevenueID ");
    // The site's payment column is not kept by the request tables: it lists empty.
    if (s.caseNumbers)
        sql += QStringLiteral(
            ",ISNULL(AccessNum,'')[AccessNum] ,LastName ,FirstName ,MiddleName,'' as Payment ");
    // The optional case-number columns must be added before this point, since the select list ends
    // here. The text ends in "where ", and the date and name conditions that may follow each end
    // in "and ", so any of them can be left out without breaking the statement.
    sql += QStringLiteral(
        "from RADIOLOGY..tbRadiologyRequests A "
        "Left Outer Join RADIOLOGY..tbRadiologyRevenues B on A.RevenueID = B.RevenueID "
        "Left join PATIENT_DATA..tbOutPatient C on a.IDNum = c.IDNum and a.Hospnum = c.HospNum "
        "where ");
    // Both sides are compared as dates without a time, so a request made late on the end date is
    // still listed.
    if (!s.allDates)
        sql +=
            QStringLiteral("convert(date,A.Transdate,101) >= %1and convert(date,A.Transdate,101) <= %2and ")
                .arg(q(s.startDate), q(s.endDate));
    // An empty box lists every patient of the period, one without a last
    // name too (a LIKE on his Null would leave him out); a typed start is
    // the name's in either form of its apostrophes, each a prefix the name
    // index serves.
    if (!s.name.trimmed().isEmpty())
        sql += platform::SqlNameStarts(QStringLiteral("LastName"), s.name) + QStringLiteral(" and ");
    // This condition is always added and closes the where clause. The four codes stay out even
    // when the GType leads to one of them; the search then lists nothing.
    sql += QStringLiteral("A.RevenueID = %1and IsNull(A.RevenueID,'') not in "
                          "('RS','RD','SN','MD') and A.RevenueID = B.RevenueID")
               .arg(section);
    return sql;
}

QString DoctorName(const QString &doctorId)
{
    return QStringLiteral(
               "Select FirstName, MiddleName, LastName from Build_File..tbCoDoctor where DoctorID = %1")
        .arg(q(doctorId));
}

// The section's form name is matched to its department through tbradiologyRevenues, where GType
// equals DeptID. A start never recorded comes back as Null.
QString ProcedureStart(const QString &requestNum, const QString &sectionForm)
{
    return QStringLiteral("Select StartDate From radiology..tbRadioDateofProcedureDone p Inner join "
                          "Radiology..tbradiologyRevenues r on r.GType = p.DeptID Where p.RequestNum = %1  "
                          "and Form = %2")
        .arg(q(requestNum), q(sectionForm));
}

QString ProcedureEnd(const QString &requestNum, const QString &sectionForm)
{
    // The isnull replaces a Null end in a row that exists; a request without a row still gives no
    // row at all.
    return QStringLiteral(
               "Select isnull(DateandTime,'')[DateandTime] From radiology..tbRadioDateofProcedureDone p "
               "Inner join Radiology..tbradiologyRevenues r on r.GType = p.DeptID Where "
               "p.RequestNum = %1  and form = %2")
        .arg(q(requestNum), q(sectionForm));
}

// Reads both times in one go and takes the department number from the list below instead of
// joining the revenues table. "ULTRA", for example, reads the row with deptid '3'.
QString ProcedureTimesOfSection(const QString &requestNum, const QString &sectionForm)
{
    static const struct {
        const char *form, *dept;
    } sections[] = {{"CTSCAN", "1"}, {"XRAY", "2"},    {"ULTRA", "3"},  {"MRI", "4"},
                    {"MAMMO", "5"},  {"OBULTRA", "6"}, {"NUCLEAR", "7"}};
    for (const auto &s : sections) {
        if (sectionForm != QLatin1String(s.form)) continue;
        // X-ray offers the present moment for a start never recorded.
        const QString start = sectionForm == QLatin1String("XRAY")
                                  ? QStringLiteral("IsNull(StartDate, GetDate()) StartDate")
                                  : QStringLiteral("StartDate");
        // The first marker takes a column expression and not a value, so it must not be quoted.
        // The X-ray default fills in only for an existing row.
        return QStringLiteral("Select DateandTime, %1 From radiology..tbRadioDateofProcedureDone Where "
                              "RequestNum = %2  and deptid = %3")
            .arg(start, q(requestNum), q(QLatin1String(s.dept)));
    }
    // An unknown form gives an empty string, not a statement.
    return QString();
}

QString SaveProcedureExam(const QString &requestNum, const QString &gtype, const QString &hospNum,
                          const QString &flag, const QString &employeeCode)
{
    // Five values make six arguments: the employee code fills both %5 markers.
    return QStringLiteral("Radiology..sp_saveProcedureExam %1, %2, %3, %4, %5, %5 ")
        .arg(q(requestNum), q(gtype), q(hospNum), q(flag), q(employeeCode));
}

// The end goes before the start, both here and in the procedure's arguments. Both are text, so the
// compiler does not notice a swap.
QString SaveDateAndTimeOfProcedure(const QString &requestNum, const QString &gtype, const QString &hospNum,
                                   const QString &end, const QString &start)
{
    return QStringLiteral("Radiology..sp_saveDateandtimeofProcedure %1, %2, %3, %4, %5 ")
        .arg(q(requestNum), q(gtype), q(hospNum), q(end), q(start));
}

QString SlipLinesOfStay(const QString &refNum, const QString &idNum)
{
    // Lines counts the whole slip, whichever registration its rows belong to, while ReaderLines
    // counts only the 'MD' rows of this stay. A slip of three rows with one such row gives 3 and
    // 1. For a slip without rows, Lines is 0 but ReaderLines is Null, since sum has nothing to
    // add.
    return QStringLiteral(
               "select count(*) as Lines, sum(case when IdNum = %2 and RevenueID = 'MD' then 1 else 0 "
               "end) as ReaderLines from Radiology..tbRadiologyRequests where RefNum = %1")
        .arg(q(refNum), q(idNum));
}

QString RequestReason(const QString &status, const QString &refNum, const QString &itemId,
                      const QString &revenueId)
{
    // Either column comes back under the name CancelReason, so the caller reads one name for both.
    // The status is compared untrimmed, and anything but exactly "X" reads the cancel reason.
    const QString column =
        status == QLatin1String("X") ? QStringLiteral("ImagingReason") : QStringLiteral("CancelReason");
    return QStringLiteral(
               "Select IsNull(%1,'') as CancelReason From Radiology..tbRadiologyRequests  Where RefNum = %2 "
               "and itemid = %3 and RevenueID = %4")
        .arg(column, q(refNum), q(itemId), q(revenueId));
}

// Only "X" and "R" have a reason to write; any other status gives an empty string. For form "MRI"
// and status "R" the text sets CancelReason in tbMRIRequest.
QString UpdateRequestReason(const QString &sectionForm, const QString &status, const QString &reason,
                            const QString &refNum, const QString &code, const QString &revenueId)
{
    QString column;
    if (status == QLatin1String("X"))
        column = QStringLiteral("ImagingReason");
    else if (status == QLatin1String("R"))
        column = QStringLiteral("CancelReason");
    else
        return QString();
    static const struct {
        const char *form, *table;
    } tables[] = {{"XRAY", "tbXRRequest"},    {"CTSCAN", "tbCTRequest"}, {"ULTRA", "tbULRequest"},
                  {"MAMMO", "tbMammoMaster"}, {"MRI", "tbMRIRequest"},   {"OBULTRA", "tbOBULRequest"},
                  {"NUCLEAR", "tbNucMaster"}};
    for (const auto &t : tables)
        if (sectionForm == QLatin1String(t.form))
            return QStringLiteral("Update Radiology..%1 Set %2 = %3 Where RefNum = %4 and Code = %5")
                .arg(QLatin1String(t.table), column, q(reason), q(refNum), q(code));
    // The table of every other section holds the rows of many sections.
    return QStringLiteral("Update Radiology..tbrequestmaster Set %1 = %2 Where RefNum = %3 and Code = %4 and "
                          "Revenueid = %5")
        .arg(column, q(reason), q(refNum), q(code), q(revenueId));
}

// Only these three sections have a table here; an empty result means there is no case number to
// read or save. CaseNumberTableOfForm gives the same tables from the form name, and the two must
// be kept in step.
QString CaseNumberTableOfCode(const QString &revenueId)
{
    if (revenueId == QLatin1String("XR")) return QStringLiteral("tbXRRequest");
    if (revenueId == QLatin1String("CT")) return QStringLiteral("tbCTRequest");
    if (revenueId == QLatin1String("US")) return QStringLiteral("tbULRequest");
    return QString();
}

QString CaseNumberTableOfForm(const QString &sectionForm)
{
    if (sectionForm == QLatin1String("XRAY")) return QStringLiteral("tbXRRequest");
    if (sectionForm == QLatin1String("CTSCAN")) return QStringLiteral("tbCTRequest");
    if (sectionForm == QLatin1String("ULTRA")) return QStringLiteral("tbULRequest");
    return QString();
}

// The table name goes in as it is, so it must be a non-empty name such as the two functions above
// return. The request alone is the key, so a request of several items can give several rows.
QString StoredCaseNumber(const QString &table, const QString &requestNum)
{
    return QStringLiteral(
               "select isnull(AccessNum,'')[AccessNum],Period from Radiology..%1 where Requestnum = %2")
        .arg(table, q(requestNum));
}

QString ProposedCaseNumber(const QString &revenueId, const QString &itemId)
{
    return QStringLiteral("Radiology..spRadio_CaseNum %1,%2").arg(q(revenueId), q(itemId));
}

// A row back means the number is already in use in that table. The request being numbered is not
// left out, so a number it already carries counts as held too.
QString CaseNumberHolder(const QString &table, const QString &caseNumber)
{
    return QStringLiteral("select AccessNum [AccessNum],Period from Radiology..%1 where AccessNum = %2")
        .arg(table, q(caseNumber));
}

// Unlike StoredCaseNumber, this also matches the item code, so it numbers one item and leaves the
// request's others alone. The number and its period are written together.
QString SaveCaseNumber(const QString &table, const QString &caseNumber, const QString &period,
                       const QString &requestNum, const QString &code)
{
    return QStringLiteral(
               "Update Radiology..%1 Set AccessNum = %2, Period = %3 Where RequestNum = %4 and Code = %5")
        .arg(table, q(caseNumber), q(period), q(requestNum), q(code));
}

} // namespace worklist::board_sql
