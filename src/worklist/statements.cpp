#include "worklist/statements.h"

#include "common/checks.h"
#include "platform/database/database.h"
#include "platform/database/name_search.h"
#include "platform/vb/wall_clock.h"

#include <QTime>

using platform::SqlDate;
using platform::SqlLiteral;

namespace worklist::sql {

QString SplitName(const QString &text, int piece)
{
    const QString column = piece == 1 ? QStringLiteral("LastName") : QStringLiteral("FirstName");
    return QStringLiteral("select ltrim(rtrim(strName)) %1 from laboratory.dbo.fn_LabSplit(").arg(column) +
           SqlLiteral(text.trimmed()) + QStringLiteral(",',') where code = %1").arg(piece);
}

QString SectionResultTables()
{
    return QStringLiteral("select RevenueID, resultTableName from RADIOLOGY..tbRadiologyRevenues");
}

namespace {

// The result tables the list searches the result texts of, by section code,
// with the alias each receives.
struct ResultJoin {
    const char *code, *table, *alias;
};
constexpr ResultJoin KnownResultJoins[] = {
    {"US", "tbULResult", "ULTRA"},     {"XR", "tbXRResult", "XRAY"},     {"CT", "tbCTResult", "CTSCAN"},
    {"RI", "tbMRIResult", "MRI"},      {"MM", "tbMammoResult", "MAMMO"}, {"WH", "tbOBULResult", "OBUL"},
    {"NU", "tbNucLogBook", "Nuclear"}, {"P4", "tbResultMaster", "PET"},  {"R1", "tbResultMaster", "RadONCO"},
};

struct Join {
    QString table, alias, revenueId; // revenueId: only rows of that section (a shared table)
};

// The joins of the result-text search: the ticked sections (the current
// one without unified sections) that have a result table.
std::vector<Join> resultJoins(const WorklistFilter &f, const WorklistContext &c)
{
    std::vector<Join> joins;
    if (!f.byInterpretation || f.reportBody.trimmed().isEmpty()) return joins;
    QStringList codes;
    if (c.unifiedSections) {
        for (const DepartmentBox &box : f.departments)
            if (box.ticked && !box.code.isEmpty()) codes << box.code;
    } else {
        codes << c.currentRevenueId;
    }
    int other = 0;
    for (const QString &code : codes) {
        bool known = false;
        for (const ResultJoin &j : KnownResultJoins) {
            if (code.compare(QLatin1String(j.code), Qt::CaseInsensitive) != 0) continue;
            known = true;
            const bool shared = QLatin1String(j.table) == QLatin1String("tbResultMaster");
            joins.push_back({QLatin1String(j.table), QLatin1String(j.alias),
                             shared ? QString::fromLatin1(j.code) : QString()});
        }
        if (known) continue;
        // A section of another code searches the result table its master row
        // names, so that a ticked section is never left out of the search.
        for (const auto &[revenueId, table] : c.sectionResultTables) {
            if (revenueId.compare(code, Qt::CaseInsensitive) != 0 || !common::IsPlainSqlName(table)) continue;
            const bool shared = table.compare(QLatin1String("tbResultMaster"), Qt::CaseInsensitive) == 0;
            joins.push_back({table, QStringLiteral("SECTRESULT%1").arg(++other), shared ? code : QString()});
        }
    }
    return joins;
}

QString statusExpression(const WorklistContext &c)
{
    // A cancelled request is "Cancelled" whatever else its row says.
    if (c.setting22)
        return QStringLiteral(
            " case when isnull(A.swfin,'') = 'C' then 'R' when isnull(A.isResultOngoing,'') "
            "<> '' then 'ONGOING' else A.Status end as [Status], ");
    QString s = QStringLiteral(" CASE WHEN A.swfin = 'C' THEN 'R' ");
    if (c.setting46)
        s +=
            QStringLiteral("WHEN A.[Status] = 'X' AND ISNULL(ExamStart,'') <> '' AND ISNULL(ExamEnd,'') = '' "
                           "THEN 'Ex' ");
    // A verified result is released only by its '1'; any other mark (an
    // e-mail sent without a charge leaves '2') keeps it verified, never
    // pending.
    s += QStringLiteral("WHEN A.[Status] = 'X' THEN 'X' "
                        "WHEN A.[Status] = 'V' and A.verifydate is not null and A.isReleased = '1' THEN 'Re' "
                        "WHEN A.[Status] = 'V' and A.verifydate is not null THEN 'V' "
                        "WHEN A.[Status] = 'Y' and A.verifydate is null THEN 'Y' "
                        "Else 'X'END As [Status],");
    return s;
}

QString capOf(const WorklistFilter &f)
{
    if (!f.allDates) return {};
    if (f.selectAll == QLatin1String("B")) return QStringLiteral(" top 50 ");
    if (f.selectAll == QLatin1String("C")) return QStringLiteral(" top 100 ");
    return {};
}

QString columns(const WorklistContext &c, QueryUse use)
{
    const bool grid = use == QueryUse::Grid;
    // The grid lists and sorts each request's time from its [Trans Date]
    // (ListedTransactionDate, SortingTransDate), and writes the birth date
    // and the age itself; the printed list's work table takes these texts as
    // the server writes them.
    QString s = QStringLiteral("A.RevenueID Section, ");
    if (!grid)
        s += QStringLiteral("convert(varchar,A.transdate,12) + "
                            "replace(convert(varchar,A.transdate,8),':','') As [SortingTransDate], ");
    s += QStringLiteral(" A.IdNum [Admission Number], "
                        "A.Hospnum [Hosp #], "
                        // Kept on the request row by the server, last
                        // name first, as the name's parts give it.
                        " A.PatientName as [Patient Name], "
                        " A.ItemID [Item Code], "
                        " A.Description [Procedure Name], ");
    if (grid) {
        s += QStringLiteral(
            " Case When A.RoomID = 'OPD' then case when (select B.ERNum from PATIENT_DATA..tbOutPatient B "
            "where B.IDNum = A.IDNum and B.HospNum = A.Hospnum) is not null then 'OPD/ER' else "
            "'OPD' end Else A.RoomID End As RoomID,  "
            "A.RequestDoctorCode,  "
            // The grid writes the birth date's text and the age on the
            // request's day from the dates (ListedBirthdate, AgeOnRequestDay).
            "A.Birthdate,  ");
    } else {
        s += QStringLiteral(" convert(varchar,A.TransDate,100) as [Transaction Date], "
                            "A.RoomID,  "
                            "A.RequestDoctorCode,  "
                            "convert(varchar,Birthdate,101) as Birthdate,  "
                            "Age=Laboratory.dbo.fn_LabComputeAge(convert(varchar,Birthdate,101), "
                            "convert(varchar,A.TransDate,100)),  ");
    }
    s += QStringLiteral("A.Sex,  "
                        "A.refnum, "
                        "A.RequestNum, "
                        "A.editedby [Editedby],"
                        "A.transcribedby [Transcribedby],"
                        "A.verifiedby [Verifiedby],"
                        "A.RequestNum AS [ACCESSION NUMBER],");
    if (grid) s += QStringLiteral("A.MSSCLassification AS [CLASSIFICATION],'' AS [MACHINE],");
    s += QStringLiteral(" convert(varchar,A.VerifyDate,108) As [Time Verified],"
                        " convert(varchar,A.ResultDate,108) As [Time Drafted],"
                        " A.isReleased As [IS RELEASED],");
    if (!grid) return s + QStringLiteral(" A.transdate As [Trans Date] ");
    s += QStringLiteral(" A.transdate As [Trans Date], ");
    if (c.setting25)
        s += QStringLiteral(" IMG.imagestatus as isImageAvailable,"
                            "convert(varchar(8),IMG.procedure_date,112) AS [PROCEDURE DATE]");
    else
        s += QStringLiteral(" A.isImageAvailable, Convert(varchar(15),getdate(),101) AS [PROCEDURE DATE]");
    if (c.setting2)
        s += QStringLiteral(
            ", case when A.Status = 'V' and A.verifydate is not null and A.EmailResult = '1' then "
            "'1' else '0' end as EmailResult");
    return s;
}

// A row passes while its patient is admitted (his number ends in a digit:
// the request row's IsInPatient, which the server keeps), or it is an
// out-patient's of today, or pending, or resulted today (for an
// out-patient). Every column is the request's: the result tables the text
// search joins have a TransDate and a ResultDate of their own. Tested as
// plain conditions on stored values, most rows of a page are passed by the
// first, with no text compared.
const QString CurrentFilesOnly = QStringLiteral(
    " and ((A.IsInPatient = 1 and A.DcrDate is null)"
    " or IsNull(A.Status,'X') = 'X'"
    " or ((A.IsInPatient = 0 or A.IsInPatient is null) and"
    " (A.TransDate between convert(varchar(10), getdate(), 101) and convert(varchar(10), getdate(), 101) + ' "
    "23:59:59.99'"
    " or A.ResultDate between convert(varchar(10), getdate(), 101) and convert(varchar(10), getdate(), 101) "
    "+ ' "
    "23:59:59.99')))");

QString filters(const WorklistFilter &f, const WorklistContext &c, const SearchPieces &p, QueryUse use,
                const std::vector<Join> &joins)
{
    QString w;
    if (!f.allDates)
        w += QStringLiteral(" and A.transdate between ") + SqlDate(platform::WallClock(f.startDate)) +
             QStringLiteral(" AND ") + SqlDate(platform::WallClock(f.endDate, QTime(23, 59, 59, 990)));
    // The box shows a typed apostrophe as a backtick; the names stored hold
    // either.
    if (!p.lastName.isEmpty())
        w += QStringLiteral(" and ") + platform::SqlNameStarts(QStringLiteral("LastName"), p.lastName);
    if (!p.firstName.isEmpty())
        w += QStringLiteral(" and ") + platform::SqlNameStarts(QStringLiteral("FirstName"), p.firstName);
    if (!p.number.isEmpty())
        w += (c.clientCode == QLatin1String("SOTAN") ? QStringLiteral(" and A.XrayNum = ")
                                                     : QStringLiteral(" and A.IDNum = ")) +
             SqlLiteral(p.number);
    if (!f.hospNum.isEmpty()) w += QStringLiteral(" and A.hospnum =") + SqlLiteral(f.hospNum.trimmed());
    if (!f.residentId.isEmpty()) w += QStringLiteral(" and A.resident = ") + SqlLiteral(f.residentId);
    if (!f.accession.isEmpty()) w += QStringLiteral(" and A.requestnum = ") + SqlLiteral(f.accession);
    if (!c.previousFilesAccess) w += CurrentFilesOnly;
    if (c.setting7 && f.peme) w += QStringLiteral(" and A.isPeme = '1'");
    if (c.unifiedSections) {
        // The ticked sections, and the empty code every list has held: a
        // box left unticked adds nothing that list does not (each code in
        // the list is compared with every request of the page).
        w += QStringLiteral(" and A.RevenueID in (");
        for (const DepartmentBox &box : f.departments)
            if (!box.code.isEmpty() && box.ticked) w += SqlLiteral(box.code) + QLatin1Char(',');
        w += QStringLiteral("'')");
    } else {
        w += QStringLiteral(" and A.RevenueID in (") + SqlLiteral(c.currentRevenueId) + QLatin1Char(')');
    }
    if (f.stat)
        w += QStringLiteral(" and A.isStat = '1' ");
    else if (f.routine)
        w += QStringLiteral(" and A.isStat = '0' ");
    if (use == QueryUse::Grid && c.setting2 && f.forEmail) w += QStringLiteral(" and A.EmailResult = '1' ");
    if (c.searchByExam) {
        if (f.examByCode) {
            const QStringList codes = ExamCodes(f.exams);
            if (!codes.isEmpty()) {
                QStringList quoted;
                for (const QString &code : codes)
                    quoted << SqlLiteral(code);
                w += QStringLiteral(" and A.itemid in (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
            }
        } else if (!f.exams.trimmed().isEmpty()) {
            w += QStringLiteral(" and A.Description like ") +
                 SqlLiteral(QLatin1Char('%') + f.exams + QLatin1Char('%')) + QLatin1Char(' ');
        }
    }
    if (c.excludeTaggedSupply) w += QStringLiteral(" and A.issupply = '0' ");
    if (!joins.empty()) {
        // A request passes when any searched section's result holds the text.
        QStringList any;
        for (const Join &j : joins)
            any << j.alias + QStringLiteral(".Interpretation Like ") +
                       SqlLiteral(QLatin1Char('%') + f.reportBody + QLatin1Char('%'));
        w += QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return w;
}

} // namespace

QString WorklistQuery(const WorklistFilter &f, const WorklistContext &c, const SearchPieces &p, QueryUse use)
{
    const bool wrapped = !f.allExams;
    const QString cap = capOf(f);
    QString q;
    // The row cap lists the newest requests: it goes on the outermost select,
    // with the order that makes them the newest.
    if (wrapped)
        q += QStringLiteral("select") + (cap.isEmpty() ? QStringLiteral(" ") : cap) +
             QStringLiteral("* from (");
    q += QStringLiteral(" select ");
    if (!wrapped) q += cap;
    q += statusExpression(c);
    q += columns(c, use);
    q += QStringLiteral(" from RADIOLOGY..tbRadiologyRequests A ");
    // The registration's emergency number is looked up for the rooms
    // "OPD" alone (a subquery of the column): joined, every request of the
    // page was matched against the registrations.
    if (use == QueryUse::PrintList) q += QStringLiteral("WITH(NOLOCK) ");
    const std::vector<Join> joins = resultJoins(f, c);
    for (const Join &j : joins) {
        q += QStringLiteral(
                 " Left Outer JOIN RADIOLOGY..%1 %2 on A.IDNum = %2.Idnum and A.ItemID = %2.ItemCode "
                 "And A.RequestNum = %2.RequestNum")
                 .arg(j.table, j.alias);
        if (!j.revenueId.isEmpty())
            q += QStringLiteral(" AND %1.RevenueID = ").arg(j.alias) + SqlLiteral(j.revenueId);
    }
    if (c.setting25)
        q += QStringLiteral(" left outer join radiology..tbRIS_ExamList IMG on a.studyuid = IMG.studyuid ");
    q += QStringLiteral(" where 1=1  ");
    if (c.myPatients && !c.currentDoctorId.isEmpty())
        q += QStringLiteral(" AND (A.RequestDoctorCode = ") + SqlLiteral(c.currentDoctorId) +
             QStringLiteral(" OR A.RadCode = ") + SqlLiteral(c.currentDoctorId) + QStringLiteral(") ");
    q += filters(f, c, p, use, joins);
    // Either reader, each alternative under every other filter.
    const QString r = QStringLiteral(" A.RadCode = ") + SqlLiteral(f.radiologistId);
    const QString c1 = QStringLiteral(" A.CoRadiologist1 = ") + SqlLiteral(f.coRadiologistId);
    const QString c2 = QStringLiteral(" A.CoRadiologist2 = ") + SqlLiteral(f.coRadiologistId);
    if (!f.radiologistId.isEmpty() && !f.coRadiologistId.isEmpty())
        q += QStringLiteral(" AND (") + c1 + QStringLiteral(" OR") + c2 + QStringLiteral(" OR") + r +
             QStringLiteral(")");
    else if (!f.radiologistId.isEmpty())
        q += QStringLiteral(" AND ") + r;
    else if (!f.coRadiologistId.isEmpty())
        q += QStringLiteral(" AND (") + c1 + QStringLiteral(" OR") + c2 + QStringLiteral(")");
    if (wrapped) {
        const bool none = !f.anyStatus();
        auto slot = [](bool on, const char *code) {
            return SqlLiteral(on ? QString::fromLatin1(code) : QString());
        };
        q += QStringLiteral(" )x WHERE  [Status] in( ") + slot(f.pending || none, "X") + QLatin1Char(',') +
             slot(f.drafts, "Y") + QLatin1Char(',') + slot(f.verified, "V") + QLatin1Char(',') +
             slot(f.cancelled, "R") + QLatin1Char(',') + slot(f.released, "Re") + QLatin1Char(',') +
             slot(f.ongoingExam, "Ex") + QStringLiteral(",'')");
        if (!cap.isEmpty()) q += QStringLiteral(" ORDER BY [Trans Date] desc");
    } else if (!cap.isEmpty()) {
        q += QStringLiteral(" order by A.transdate desc");
    }
    return q;
}

QString ResultStanding(const QString &requestNum)
{
    return QStringLiteral("SELECT ISNULL(Status, '') AS Status, ISNULL(swfin, '') AS swfin, "
                          "ISNULL(isReleased, '') AS isReleased FROM RADIOLOGY..tbRadiologyRequests WHERE "
                          "RequestNum = ") +
           SqlLiteral(requestNum.trimmed());
}

QString ClearPrintList(const QString &workStation, const QString &userId)
{
    return QStringLiteral("DELETE Radiology..tbRadio_PatientsMonitring WHERE WorkStation = ") +
           SqlLiteral(workStation) + QStringLiteral(" AND UserID = ") + SqlLiteral(userId);
}

QString FillPrintList(const QString &workStation, const QString &userId, const QString &listQuery,
                      int sortCode)
{
    static const char *const orders[] = {
        ") A ORDER BY [Transaction Date] Asc", ") A ORDER BY [Transaction Date] Desc",
        ") A ORDER BY [Patient Name] Asc", ") A ORDER BY [Patient Name] Desc"};
    const int index = sortCode >= 1 && sortCode <= 4 ? sortCode - 1 : 1;
    return QStringLiteral(
               "INSERT INTO Radiology..tbRadio_PatientsMonitring (WorkStation, UserID, [HospNum],"
               "[Patient Name],[Procedure Name],[Transaction Date],[Age],[Transcribedby],[Verifiedby],"
               "[Time Verified]) SELECT ") +
           SqlLiteral(workStation) + QLatin1Char(',') + SqlLiteral(userId) +
           QStringLiteral(
               ",[Hosp #] [HospNum],[Patient Name][Patient Name],[Procedure Name][Procedure Name],"
               "[Transaction Date][Transaction Date],[Age][Age], "
               "[Transcribedby][Transcribedby],[Verifiedby][Verifiedby],[Time Verified][Time Verified]"
               " FROM (") +
           listQuery + QLatin1String(orders[index]);
}

} // namespace worklist::sql
