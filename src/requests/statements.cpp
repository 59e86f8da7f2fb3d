/*
 * Builds the SQL text for the request windows and runs none of it; callers pass the returned
 * string to the connection. Values are turned into literals by q, while procedure, table and most
 * column names are fixed text. Functions that read a result elsewhere rely on the column names and
 * order chosen here, so a renamed or moved column has to be changed on both sides.
 */
#include "requests/statements.h"

#include "charges/statements.h"
#include "lookups/lookup_pattern.h"
#include "platform/database/database.h"

namespace requests::sql {

namespace {

QString q(const QString &value)
{
    return platform::SqlLiteral(value);
}

// A typed reason or history as the history procedure takes it.
QString typedText(const QString &text)
{
    return lookups::ApostrophesToBackticks(text).trimmed();
}

// Ends in an open comparison, so a caller must append the quoted section first and its further
// conditions after that. Top 1 keeps a single row, which makes any Order By decide which reason is
// returned.
const QString WardReason = QStringLiteral("Select Top 1 IsNull(Remarks,'') Remarks,reason From "
                                          "Station..tbNurseCommunicationFile Where RevenueID = ");

} // namespace

QString NurseRequestByIdNum(const QString &idNum, const QString &section, const QString &item)
{
    // An empty item is still sent as a quoted argument, so the procedure receives the same number
    // of arguments whether one exam or all of them are asked for.
    return QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs ") + q(idNum) +
           QStringLiteral(",'0',") + q(section) + QStringLiteral(",") + q(item);
}

QString SchedRequestByIdNum(const QString &idNum, const QString &section)
{
    return QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs ") + q(idNum) +
           QStringLiteral(",'0',") + q(section);
}

QString InPatientWardReason(const QString &section, const QString &idNum, const QString &requestNum)
{
    // The request number narrows the search to one request, so no sort order is given here, unlike
    // for the out-patient.
    return WardReason + q(section) + QStringLiteral(" and IDNum = ") + q(idNum) +
           QStringLiteral(" AND RequestNum = ") + q(requestNum);
}

QString OutPatientWardReason(const QString &section, const QString &idNum)
{
    // RequestDate puts the newest first for Top 1 to pick; ID settles a tie between requests of
    // the same date, which would otherwise leave the choice to the server.
    return WardReason + q(section) + QStringLiteral(" and IDNum = ") + q(idNum) +
           QStringLiteral(" Order By RequestDate Desc, ID Desc");
}

QString BriefHistory(const QString &number, const QString &reason, const QString &history)
{
    // The number goes in as given; only the two free texts are converted and trimmed.
    return QStringLiteral("RADIOLOGY..Radio_BriefHistory '0', ") + q(number) + QStringLiteral(", ") +
           q(typedText(reason)) + QStringLiteral(", ") + q(typedText(history));
}

QString RevokeWardRequest(const QString &section, const QString &code, const QString &stayNumber)
{
    return QStringLiteral("Radiology..spRadio_RevokedStatusNurse ") + q(section) + QStringLiteral(", ") +
           q(code.trimmed()) + QStringLiteral(", ") + q(stayNumber.trimmed());
}

QString CheckClearance(const QString &admission, const QString &department)
{
    return charges::sql::CheckClearance(admission, department);
}

QString BuildSupplies(const QString &section, const QString &examCode)
{
    return QStringLiteral("Radiology..Radio_SaveBuildSupplies '0',") + q(section) + QStringLiteral(", ") +
           q(examCode);
}

QString SelectRadTech(const QString &text)
{
    return QStringLiteral("Radiology..spRadio_SelectRadTech ") + q(text);
}

// For "OkeyXRay" the column part becomes isnull(p2.OkeyXRay, 1) As Okey, so a Null flag reads as
// 1. The column name is an identifier and cannot pass through q as a value does, so it must be a
// real column of tbpatient2.
QString CashBasisFlag(const QString &admission, const QString &flagColumn)
{
    // The column name comes from the section list, never from what was typed.
    // The CT flag's alias has always been spelt "OKey".
    const QString flag = flagColumn.isEmpty()
                             ? QStringLiteral(" ,'1' as Okey")
                             : QStringLiteral(" ,isnull(p2.") + flagColumn + QStringLiteral(", 1) As ") +
                                   (flagColumn.compare(QLatin1String("OkeyCT"), Qt::CaseInsensitive) == 0
                                        ? QStringLiteral("OKey")
                                        : QStringLiteral("Okey"));
    // Left joins keep the patient's row when tbpatient2 or the discharge notices have no match;
    // the missing flag then falls to 1 through isnull. Several notices for one stay would repeat
    // the row.
    return QStringLiteral("select top 100 p.idnum, p.hospnum ") + flag +
           QStringLiteral(" from patient_data..tbpatient p"
                          " left join patient_data..tbpatient2 p2"
                          " on p.idnum = p2.idnum"
                          " left join station..tbnursedischargenotice n"
                          " on n.idnum = p.idnum"
                          " where p.idnum = ") +
           q(admission);
}

QString MerovinPatient(const QString &registration)
{
    // IsMerovinPatient reads this result by position 0, so the flag must stay the first column.
    // The isnull turns a Null flag into 0, which that function reads as false.
    return QStringLiteral(
               "Select isnull(Merovin,0) as Merovin  From Patient_Data..tbOutPatient  Where Idnum = ") +
           q(registration);
}

QString EmailChargeSlipRequests(const QString &slip)
{
    // Trimmed before quoting because the statement takes the number's first two and last
    // characters; a trailing blank would otherwise become the suffix.
    const QString number = q(slip.trimmed());
    // The section is decided for each row by its own slip number. For "AB123C", a row with a blank
    // SlipNum must belong to the revenue whose refnumsuffix is "C", and one with a SlipNum to
    // section "AB". The inner select must find at most one revenue per suffix, since it is used as
    // a single value. The outer join keeps requests without an exam listing, with a Null
    // isEmailCharge.
    return QStringLiteral(
               "select a.RequestNum,a.TransDate,a.HospNum,a.RefNum,a.SlipNum,a.ItemID,b.isEmailCharge"
               " from radiology..tbRadiologyRequests a"
               " left outer join radiology..tbbillexamlisting b on a.revenueid = b.revenueid and "
               "a.itemid = b.itemid"
               " where (a.refnum = ") +
           number + QStringLiteral(" or a.SlipNum = ") + number +
           QStringLiteral(
               ")"
               " and a.revenueid ="
               " (case when isnull(slipnum,'') = '' then"
               " (select revenueid from radiology..tbradiologyrevenues where refnumsuffix = right(") +
           number + QStringLiteral(",1))") + QStringLiteral(" else left(") + number +
           QStringLiteral(",2) end)");
}

} // namespace requests::sql
