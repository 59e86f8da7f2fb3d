/*
 * Answers classification questions about a patient, a registration or an item, mostly with one
 * query whose first row holds the answer in a single column. Many answers pass through
 * common::FirstText and are returned as text or compared with one code. Where a missing row needs
 * an answer of its own, the recordset is opened here and Eof is tested first. No result is kept
 * here between calls.
 */
#include "common/classification.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"

using common::Prog;
namespace sql = common::statements;

namespace ModFunc {

QString GetRoomClass(const QString &idNum)
{
    QString roomClass =
        common::FirstText(sql::PatientRoomClass(idNum.trimmed()), QStringLiteral("RoomClassID"));
    // The station overrides the room's class, even an empty one, so a patient in ICU leaves with
    // "G" and never reaches the fallback below.
    if (Prog.RisSetting24) {
        platform::Recordset rs = common::Open(sql::PatientStation(idNum.trimmed()));
        if (!rs.Eof() && rs.Text(QStringLiteral("stationID")) == QLatin1String("ICU"))
            roomClass = QStringLiteral("G");
    }
    // Only a number that is not numeric text falls back to "A"; a numeric one keeps its empty
    // class, which tells the caller that the room has none.
    if (roomClass.isEmpty() && !common::IsNumericText(idNum)) roomClass = QStringLiteral("A");
    return roomClass;
}

bool IsOPDChargeRate(const QString &registrationNumber)
{
    // A missing row and a Null rate both count as charge rate. They are tested before the text is
    // compared, so only a stored "A" gives false.
    platform::Recordset rs = common::Open(sql::OPDClassification(registrationNumber));
    return rs.Eof() || rs.IsNull(QStringLiteral("RateType")) ||
           rs.Text(QStringLiteral("RateType")) != QLatin1String("A");
}

QString GetPatientClass(const QString &patientNumber)
{
    // A Null class reads as "": neither pay nor service.
    return common::FirstText(sql::PatientClass(patientNumber.trimmed()), QStringLiteral("PatientClass"));
}

QString GetExecutivePackage(const QString &idNum)
{
    return common::FirstText(sql::ExecutivePackage(idNum), QStringLiteral("Package"));
}

} // namespace ModFunc

namespace StoredProcs {

QString GetHMOClass(const QString &idNum)
{
    try {
        return common::FirstText(sql::CheckIfHMO(idNum.trimmed()), QStringLiteral("Class"));
    } catch (const platform::DbError &e) {
        // Only a database error is handled here; other exceptions go on to the caller.
        platform::MsgBox(QStringLiteral("Check_IfHMO ") + platform::DbErrorText(e));
        return {};
    }
}

QString GetSpecialHMO(const QString &registrationNumber)
{
    return common::FirstText(sql::SpecialHMO(registrationNumber.trimmed()), QStringLiteral("HMO"));
}

bool IsHMOByClass(const QString &number)
{
    return common::FirstText(sql::HMOByClass(number.trimmed()), QStringLiteral("HMOClass")) ==
           QLatin1String("P");
}

QString IsICUStation(const QString &idNum)
{
    // The answer is text, and "False" is not empty, so callers must compare it with "True". The
    // match is exact, and it covers two more stations than the ICU test in GetRoomClass.
    platform::Recordset rs = common::Open(sql::PatientRoomStation(idNum));
    if (rs.Eof()) return QStringLiteral("False");
    const QString station = rs.Text(QStringLiteral("StationID"));
    const bool icu = station == QLatin1String("ICU") || station == QLatin1String("NUR") ||
                     station == QLatin1String("PICU");
    return icu ? QStringLiteral("True") : QStringLiteral("False");
}

bool IsERPatient(const QString &idNum)
{
    platform::Recordset rs = common::Open(sql::ERPatient(idNum.trimmed()));
    // No row means no ER patient; with a row, only "0" says no.
    if (rs.Eof()) return false;
    return rs.Text(QStringLiteral("IsERPatient")).trimmed() != QLatin1String("0");
}

bool IsFoundationPatient(const QString &idNum)
{
    // Foundation-sponsored pricing is kept behind a switch no setting of the
    // department turns on; without it nobody is asked.
    if (!Prog.FoundationCheckEnabled) return false;
    return common::FirstText(sql::FoundationPatient(idNum.trimmed()), QStringLiteral("IsMerovin")) ==
           QLatin1String("1");
}

bool IsFreeItem(const QString &revenueId, const QString &itemId)
{
    return common::FirstText(sql::FreeItem(revenueId, itemId), QStringLiteral("isFreeItem")) ==
           QLatin1String("1");
}

} // namespace StoredProcs
