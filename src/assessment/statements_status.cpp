// The statements of the assessment status window.

#include "assessment/statements.h"

#include "platform/database/database.h"
#include "platform/database/name_search.h"
#include "platform/vb/wall_clock.h"

#include <QDate>
#include <QDateTime>

namespace assessment::sql {

using platform::SqlLiteral;

QString AssessmentStatusList(const QString &revenueId, const QString &name, const QString &day)
{
    // An exam line is named from the exam list, a supply from the inventory
    // master, any other item from the other-revenue master, in that order;
    // a doctor's line by the doctor.
    // "DR. M. Santos": the first name's initial and its period, or nothing
    // without a first name; without a doctor row the section's code.
    const QString doctor = QStringLiteral("'DR. ' + ") +
                           platform::SqlJoinedName({QStringLiteral("NULLIF(LEFT(d.FirstName,1), '') + '.'"),
                                                    QStringLiteral("d.LastName")});
    QString doctors;
    for (const char *section : {"MD", "RS", "RD", "SN"})
        doctors += QStringLiteral(" WHEN '%1' then %2").arg(QLatin1String(section), doctor);
    QString sql =
        QStringLiteral(" select a.assessnum [TransNum], a.[Name] [Patient Name], a.ItemID [Code],"
                       " ISNULL(case a.RevenueID ") +
        doctors +
        QStringLiteral(
            " else isnull(E.Description, isnull(C.ItemName, f.Description))"
            " end, a.RevenueID) as Description,"
            " a.RefNum [Assess #], cast(a.Amount as numeric(12,2)) [Amount],"
            " case isnull(a.RecordStatus, '')"
            " WHEN '' then CONVERT(varchar(10), a.TransDate, 101)"
            " WHEN '1' then a.ORNumber"
            " WHEN 'R' then 'REVOKED'"
            " WHEN 'C' THEN 'CANCELLED'"
            " WHEN 'X' THEN 'EXPIRED'"
            " end as Status,"
            " a.RevenueID,"
            " cast(a.Transdate as varchar) as [Trans. Date],"
            " a.IDNum,"
            " a.ORNumber,"
            " ''"
            " from billing..tbcashassessment a"
            " Left Outer Join Radiology..tbBillExamListing E"
            " On A.ItemID = E.ItemID and A.RevenueID = E.RevenueID"
            " left join build_file..tbCoDoctor d"
            " on a.ItemID = d.DoctorID"
            " left join Inventory..tbInvMaster c on a.ItemID = c.ItemID"
            " left join Build_File..tbCoOtherRevenue f on a.ItemID = f.OtherRevenueID and a.RevenueID = "
            "f.OtherSectionID");
    // The lines whose name starts with the text (any name for no text: a
    // line always has one), of the day when one is given.
    // A name's apostrophe is stored as typed or as a backtick: each form of
    // the typed start is a narrowing of its own.
    QStringList names;
    for (const QString &form : platform::NameForms(name))
        names << (name.isEmpty()
                      ? QStringLiteral(" and a.name is not null")
                      : QStringLiteral(" and a.name like %1").arg(SqlLiteral(form + QLatin1Char('%'))));
    QString dayBounds;
    if (!day.isEmpty()) {
        const QDate date = QDate::fromString(day, QStringLiteral("MM/dd/yyyy"));
        dayBounds = QStringLiteral(" and a.transdate between %1 and %2")
                        .arg(platform::SqlDate(platform::WallClock(date)),
                             platform::SqlDate(platform::WallClock(date, QTime(23, 59, 59, 990))));
    }
    // The section's own lines and those filed under it, each read off its
    // index by section and day or name: the prefix and the day's bounds are
    // written out whole, and each narrowing stands in both halves.
    QStringList halves;
    for (const QString &narrowed : names)
        for (const char *section : {"a.revenueid", "a.DepartmentID"})
            halves << QStringLiteral("(%1 = %2%3%4)")
                          .arg(QLatin1String(section), SqlLiteral(revenueId), narrowed, dayBounds);
    sql += QStringLiteral(" where (%1)").arg(halves.join(QStringLiteral(" or ")));
    // A patient's lines of one moment (an exam and its reader's fee) in the
    // order they were assessed, whatever the server's plan gives.
    sql += QStringLiteral(" order by [Patient Name], a.TransDate, a.AssessID");
    return sql;
}

QString AssessmentReceipts(const QString &refNum)
{
    return QStringLiteral(
               "Select isnull(ORnumber,'') [ORnumber]  From Billing..tbcashassessment  Where refnum = ") +
           SqlLiteral(refNum) + QStringLiteral(" Order by RecordStatus");
}

QString RevokeAssessment(const QString &transNum, const QString &refNum, const QString &revenueId)
{
    return QStringLiteral("RADIOLOGY..spAssess_Revoke %1,%2,%3")
        .arg(SqlLiteral(transNum), SqlLiteral(refNum), SqlLiteral(revenueId));
}

QString AssessmentReprint(const QString &refNum)
{
    return QStringLiteral("Radiology.dbo.spRadio_AssessmentReprint ") + SqlLiteral(refNum);
}

} // namespace assessment::sql
