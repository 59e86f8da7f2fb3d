#include "common/classification.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"

using common::Prog;
using platform::SqlLiteral;

namespace {
// The first row's field, "" when no row comes back.
QString firstText(const QString &sql, const QString &field)
{
    platform::Recordset rs = common::Open(sql);
    return rs.Eof() ? QString() : rs.Text(field);
}
} // namespace

namespace ModFunc {

QString GetRoomClass(const QString &idNum)
{
    const QString tail = QStringLiteral(" left outer join BUILD_FILE..tbCoRoom R on R.RoomID = P.RoomID ") +
                         QStringLiteral(" Where IDNum = ") + SqlLiteral(idNum.trimmed());
    Prog.SqlText = QStringLiteral("select IsNull(RoomClassID,'') RoomClassID from patient_data..tbpatient P ") + tail;
    QString roomClass = firstText(Prog.SqlText, QStringLiteral("RoomClassID"));
    if (Prog.RisSetting24) {
        Prog.SqlText = QStringLiteral("select IsNull(stationID,'') stationID from patient_data..tbpatient P ") + tail;
        platform::Recordset rs = common::Open(Prog.SqlText);
        if (!rs.Eof() && rs.Text(QStringLiteral("stationID")) == QLatin1String("ICU")) roomClass = QStringLiteral("G");
    }
    if (roomClass.isEmpty() && !common::IsNumericText(idNum)) roomClass = QStringLiteral("A");
    return roomClass;
}

bool IsOPDChargeRate(const QString &registrationNumber)
{
    platform::Recordset rs =
        common::Open(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification ") + SqlLiteral(registrationNumber));
    return rs.Eof() || rs.IsNull(QStringLiteral("RateType")) || rs.Text(QStringLiteral("RateType")) != QLatin1String("A");
}

QString GetPatientClass(const QString &patientNumber)
{
    // A Null class reads as "": neither pay nor service.
    return firstText(QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass ") + SqlLiteral(patientNumber.trimmed()),
                     QStringLiteral("PatientClass"));
}

QString GetExecutivePackage(const QString &idNum)
{
    return firstText(QStringLiteral("Build_File..sp_Build_GetExecutivePackage ") + SqlLiteral(idNum),
                     QStringLiteral("Package"));
}

} // namespace ModFunc

namespace StoredProcs {

QString GetHMOClass(const QString &idNum)
{
    try {
        return firstText(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO ") + SqlLiteral(idNum.trimmed()),
                         QStringLiteral("Class"));
    } catch (const platform::DbError &e) {
        platform::MsgBox(QStringLiteral("Check_IfHMO ") + e.Description());
        return {};
    }
}

QString GetSpecialHMO(const QString &registrationNumber)
{
    return firstText(QStringLiteral("select Radiology.dbo.fn_Radio_CheckIfSpecialHMO (") +
                         SqlLiteral(registrationNumber.trimmed()) + QStringLiteral(") as HMO"),
                     QStringLiteral("HMO"));
}

bool IsHMOByClass(const QString &number)
{
    return firstText(QStringLiteral("Select Radiology.dbo.fn_RadIsHMObyClass(") + SqlLiteral(number.trimmed()) +
                         QStringLiteral(") as HMOClass"),
                     QStringLiteral("HMOClass")) == QLatin1String("P");
}

QString IsICUStation(const QString &idNum)
{
    platform::Recordset rs = common::Open(
        QStringLiteral("Select B.StationID From Patient_data..tbPatient A  INNER JOIN BUILD_FILE..tbCoRoom B ON "
                       "A.RoomID = B.RoomID Where A.Idnum = ") +
        SqlLiteral(idNum));
    if (rs.Eof()) return QStringLiteral("False");
    const QString station = rs.Text(QStringLiteral("StationID"));
    const bool icu = station == QLatin1String("ICU") || station == QLatin1String("NUR") || station == QLatin1String("PICU");
    return icu ? QStringLiteral("True") : QStringLiteral("False");
}

bool IsERPatient(const QString &idNum)
{
    platform::Recordset rs = common::Open(QStringLiteral("Select Radiology.dbo.fn_CheckIfERPatient(") +
                                          SqlLiteral(idNum.trimmed()) + QStringLiteral(") as IsERPatient"));
    if (rs.Eof()) return false;
    return rs.Text(QStringLiteral("IsERPatient")).trimmed() != QLatin1String("0");
}

bool IsFoundationPatient(const QString &idNum)
{
    // Foundation-sponsored pricing is kept behind a switch no setting of the
    // department turns on; without it nobody is asked.
    if (!Prog.FoundationCheckEnabled) return false;
    return firstText(QStringLiteral("Laboratory..Lab_CheckMerovin ") + SqlLiteral(idNum.trimmed()),
                     QStringLiteral("IsMerovin")) == QLatin1String("1");
}

bool IsFreeItem(const QString &revenueId, const QString &itemId)
{
    return firstText(QStringLiteral("select isnull(isFreeItem,'0') as isFreeItem from Radiology..tbBillExamListing  "
                                    "where RevenueID = ") +
                         SqlLiteral(revenueId) + QStringLiteral(" and ItemID = ") + SqlLiteral(itemId),
                     QStringLiteral("isFreeItem")) == QLatin1String("1");
}

} // namespace StoredProcs
