// Stand-ins behind the ward-request list: the requests the wards sent to a
// section and not yet charged or revoked, one row per requested item with the
// patient's header, and the admission details the list's panel shows.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

#include <QDate>
#include <QDateTime>

namespace server {

using namespace procs;

namespace {

// The columns of the list, in the order the list reads them (from column 1).
const char *const NurseListColumns[] = {"Hospnum",
                                        "IDNum",
                                        "LastName",
                                        "Firstname",
                                        "Middlename",
                                        "ItemID",
                                        "ItemDesc",
                                        "Requesting Nurse",
                                        "Date Requested",
                                        "HouseStreet",
                                        "Barangay",
                                        "Town",
                                        "Sex",
                                        "CivilStatus",
                                        "BirthDate",
                                        "Age",
                                        "AdmDate",
                                        "RoomID",
                                        "DoctorID",
                                        "DoctorName",
                                        "Amount",
                                        "Remarks",
                                        "Reason",
                                        "RequestNum",
                                        "NurseID",
                                        "Qty",
                                        "RevenueID",
                                        "StationID",
                                        "ReferenceNum",
                                        "Stat",
                                        "isPortable",
                                        "FileNum",
                                        "ERNum",
                                        "PrintStatus"};
constexpr int AgeColumn = 15;   // 0-based among the columns above
constexpr int BirthColumn = 14; // 0-based

// Whole years from the birth date to the day; "" without a birth date.
QString ageOn(const QVariant &birth, const QDate &today)
{
    const QDate born = birth.toDate();
    if (!born.isValid()) return {};
    int years = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day())) --years;
    return QString::number(std::max(years, 0));
}

// The name filter typed "LASTNAME, FIRSTNAME, MIDDLENAME": each part given
// is the start of that name.
QString nameCondition(const QString &typed)
{
    const QStringList parts = typed.split(QLatin1Char(','));
    const char *const columns[] = {"m.LastName", "m.FirstName", "m.MiddleName"};
    QString condition;
    for (int i = 0; i < parts.size() && i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty()) continue;
        condition += QStringLiteral(" AND ") + platform::SqlNameStarts(QLatin1String(columns[i]), part);
    }
    return condition;
}

// RADIOLOGY..spRadio_NurseRequest_AllSecs '0', '<section>', '<name>': the
// section's ward requests still to be charged (unmarked, or with their form
// printed), oldest first, in the list's 34 columns. An admission's
// room and admission date come from the admission; a registration's room
// stays empty.
void nurseRequestAllSecs(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_NurseRequest_AllSecs");
    expectArgs(ctx, args, procedure, {3});
    if (argText(args, 0).trimmed() != QLatin1String("0"))
        ctx.raise(
            QStringLiteral("%1: mode '%2' is not one this server keeps.").arg(procedure, argText(args, 0)));
    const QString section = argText(args, 1).trimmed();
    const QString sql =
        QStringLiteral(
            "SELECT n.HospNum, n.idnum, ISNULL(m.LastName, ''), ISNULL(m.FirstName, ''), "
            "ISNULL(m.MiddleName, ''), n.ItemID, ISNULL(n.ItemDescription, ''), ISNULL(n.UserID, ''), "
            "n.RequestDate, ISNULL(m.HouseStreet, ''), ISNULL(m.Barangay, ''), ISNULL(m.Town, ''), "
            "ISNULL(m.Sex, ''), ISNULL(m.CivilStatus, ''), m.BirthDate, '', p.AdmDate, ISNULL(p.RoomID, ''), "
            "ISNULL(n.DoctorID, ''), ISNULL(%3, ''), n.Amount, "
            "ISNULL(n.Remarks, ''), ISNULL(n.Reason, ''), ISNULL(n.RequestNum, ''), ISNULL(n.UserID, ''), "
            "ISNULL(n.Quantity, 1), n.Revenueid, ISNULL(n.StationID, ''), ISNULL(n.ReferenceNum, ''), "
            "ISNULL(n.Stat, 'N'), ISNULL(n.isportable, 0), ISNULL(f.FileNum, ''), "
            "ISNULL(p.ERNum, ISNULL(o.ERNum, '')), ISNULL(n.RecordStatus, '') "
            "FROM STATION..tbNurseCommunicationFile n "
            "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = n.HospNum "
            "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = n.idnum "
            "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IDNum = n.idnum "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = n.DoctorID "
            "LEFT JOIN RADIOLOGY..tbRadioFileNumbers f ON f.RevenueID = n.Revenueid AND f.HospNum = "
            "n.HospNum "
            "WHERE n.Revenueid = %1 AND ISNULL(n.RecordStatus, '') IN ('', 'P')%2 "
            "ORDER BY n.RequestDate, n.ID")
            .arg(lit(section), nameCondition(argText(args, 2)),
                 platform::SqlSurnameFirst(QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname")));
    ResultSet rs = ctx.queryOne(sql);
    const QDate today = ctx.now().date();
    for (size_t c = 0; c < rs.fields.size() && c < std::size(NurseListColumns); ++c)
        rs.fields[c].name = QLatin1String(NurseListColumns[c]);
    if (rs.fields.size() > size_t(AgeColumn)) rs.fields[AgeColumn].type = platform::FieldType::Text;
    for (auto &row : rs.rows)
        if (row.size() > size_t(AgeColumn)) row[AgeColumn] = ageOn(row[BirthColumn], today);
    ctx.returnResult(std::move(rs));
}

// Radiology..spRadio_GetPatientAdmissionDetails '<IdNum>': the chief
// complaint and brief history the stay was received with; no row without a
// history.
void patientAdmissionDetails(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_GetPatientAdmissionDetails"), {1});
    returnQuery(ctx,
                QStringLiteral("SELECT IDNum, ChiefComplaint, AdmDiagnosis AS BriefHistory, AdmDiagnosis "
                               "FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = %1")
                    .arg(lit(argText(args, 0).trimmed())));
}

} // namespace

void registerNursingProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_NurseRequest_AllSecs"), nurseRequestAllSecs);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_GetPatientAdmissionDetails"),
                          patientAdmissionDetails);
}

} // namespace server
