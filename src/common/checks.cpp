#include "common/checks.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"

#include <QRegularExpression>

using common::Prog;
using platform::SqlLiteral;

namespace common {

bool IsPlainSqlName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace common

namespace {
QString threeValues(const QString &a, const QString &b, const QString &c, const QString &separator)
{
    return SqlLiteral(a) + separator + SqlLiteral(b) + separator + SqlLiteral(c);
}
} // namespace

namespace ModFunc {

bool CheckExamAlreadyRequested(const QString &admissionNumber, const QString &itemCode, const QString &requestType)
{
    platform::Recordset rs = common::Open(
        QStringLiteral("STATION..Nurse_CheckExamStatus ") +
        threeValues(admissionNumber.trimmed(), itemCode.trimmed(), requestType.trimmed(), QStringLiteral(",")));
    if (rs.Eof()) return false;
    const int answer = platform::MsgBox(QStringLiteral(" The Item is already requested at %1. Do you want to proceed? ")
                                               .arg(rs.Text(QStringLiteral("RequestDate")).trimmed()),
                                           platform::vbOKCancel, QStringLiteral("Message "));
    return answer == platform::vbCancel;
}

bool CheckExamPostedToday(const QString &admissionNumber, const QString &itemCode, const QString &requestType)
{
    platform::Recordset rs = common::Open(
        QStringLiteral("STATION..Nurse_CheckExam_Posted ") +
        threeValues(admissionNumber.trimmed(), itemCode.trimmed(), requestType.trimmed(), QStringLiteral(",")));
    if (rs.Eof()) return false;
    const int answer =
        platform::MsgBox(QStringLiteral("This Request has been PROCCESSED TODAY AT %1! Do you wish to REPEAT it ?")
                                .arg(rs.Text(QStringLiteral("processdate")).trimmed()),
                            platform::vbYesNo | platform::vbCritical, QStringLiteral("Message "));
    return answer == platform::vbNo;
}

void CheckOldAccounts(const QString &admissionNumber)
{
    platform::Recordset rs =
        common::Open(QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts ") + SqlLiteral(admissionNumber));
    if (rs.Eof()) return;
    QString amount = rs.Text(QStringLiteral("Amount"));
    if (amount.isEmpty()) amount = QStringLiteral("0");
    platform::MsgBox(QStringLiteral("The patient has unpaid bill of ") + amount, platform::vbInformation,
                        QStringLiteral("Message"));
}

bool IsExamAllowedForPatient(QString &revenueId, const QString &itemId, const QString &idNum)
{
    if (revenueId.isEmpty()) revenueId = Prog.CurrentRevenueID;
    if (common::TextToDouble(Prog.RisSetting49) == 0) return false;

    static const char *const flagColumns[] = {"OkeyCT", "OkeyXRay", "OkeyUltra", "OkeyMRI", "OkeyMM", "OkeyOB", "OkeyNU"};
    const auto group = common::TextToInt(Prog.CurrentGtype);
    QString column = QStringLiteral(" ,'1' as Okey");
    if (Prog.CurrentGtype.size() == 1 && group && *group >= 1 && *group <= 7)
        column = QStringLiteral(" ,isnull(p2.%1, 1) As OKey").arg(QLatin1String(flagColumns[*group - 1]));
    const QString patientSql = QStringLiteral("select top 100 p.idnum, p.hospnum ") + column +
                               QStringLiteral(" from patient_data..tbpatient p") +
                               QStringLiteral(" left join patient_data..tbpatient2 p2") +
                               QStringLiteral(" on p.idnum = p2.idnum") +
                               QStringLiteral(" left join station..tbnursedischargenotice n") +
                               QStringLiteral(" on n.idnum = p.idnum") + QStringLiteral(" where p.idnum = ") +
                               SqlLiteral(idNum);
    platform::Recordset patient = common::Open(patientSql);
    QString flag = QStringLiteral("True");
    if (!patient.Eof()) flag = patient.Text(QStringLiteral("Okey"));

    const QString item = SqlLiteral(itemId);
    const QString &rev = revenueId;
    QString examSql;
    static const std::pair<const char *, const char *> stockSections[] = {
        {"CX", "117"}, {"CY", "22"}, {"WM", "236"}, {"WS", "237"}, {"UP", "235"}, {"XS", "233"}};
    if (rev == QLatin1String("CT")) examSql = QStringLiteral("Select Unrestricted from Build_File..tbCoCTExam Where CTExamID = ") + item;
    else if (rev == QLatin1String("XR")) examSql = QStringLiteral("Select Unrestricted from Build_File..tbCoXrayExam Where XrayExamID = ") + item;
    else if (rev == QLatin1String("US")) examSql = QStringLiteral("Select Unrestricted from Build_File..tbCoUltraExam Where UltraExamID = ") + item;
    else if (rev == QLatin1String("NU")) examSql = QStringLiteral("Select Unrestricted from Build_File..tbCoNucExam Where NucExamID = ") + item;
    for (const auto &[code, location] : stockSections)
        if (rev == QLatin1String(code))
            examSql = QStringLiteral("Select Unrestricted from INVENTORY..tbinvent i left outer join inventory..tbinvmaster "
                                     "im on i.itemid = im.itemid where  LocationID = '%1' and i.ItemID = ")
                          .arg(QLatin1String(location)) +
                      item;
    if (examSql.isEmpty())
        examSql = QStringLiteral("Select Unrestricted from Build_File..tbCoOtherRevenue Where OtherRevenueID = ") + item +
                  QStringLiteral(" And OtherSectionID = ") + SqlLiteral(rev);
    platform::Recordset exam = common::Open(examSql);

    if (exam.Eof()) return rev == QLatin1String("MD");
    // The flag reads "True"/"False" from a bit column, "1"/"0" from text.
    const auto restricted = common::TextToBool(flag);
    if (!restricted.has_value() || *restricted) return true;
    return exam.Text(QStringLiteral("Unrestricted")) == QLatin1String("1") || itemId.isEmpty();
}

bool HasPendingRequest(const QString &idNum)
{
    platform::Recordset rs = common::Open(QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient ") +
                                          SqlLiteral(idNum) + QStringLiteral(",") + SqlLiteral(Prog.CurrentRevenueID));
    return !rs.Eof();
}

} // namespace ModFunc

namespace StoredProcs {

void CheckCurrentCharges(const QString &idNum, const QString &revenueId, const QString &itemId,
                         const QString &examDescription)
{
    platform::Recordset rs = common::Open(QStringLiteral("Radiology..sp_Check_CurrentCharges ") +
                                          threeValues(idNum, revenueId, itemId, QStringLiteral(", ")));
    if (rs.Eof() || common::ValueToCurrency(rs.Value(QStringLiteral("Amount"))) <= platform::Currency{}) return;
    platform::MsgBox(QStringLiteral("Patient was already charged with (%1) %2 at %3")
                            .arg(itemId, examDescription, rs.Text(QStringLiteral("DateCharge"))),
                        platform::vbInformation, QStringLiteral("WARNING!"));
}

namespace {
platform::Recordset verification(const QString &requestNum, const QString &revenueId)
{
    return common::Open(QStringLiteral("Radiology..spRadio_IsResultVerified ") + SqlLiteral(requestNum) +
                        QStringLiteral(", ") + SqlLiteral(revenueId));
}
} // namespace

bool IsResultVerified(const QString &requestNum, const QString &revenueId)
{
    platform::Recordset rs = verification(requestNum, revenueId);
    return !rs.Eof() && !rs.Text(QStringLiteral("VerifyByID")).isEmpty();
}

bool IsResultVerifiedAny(const QString &requestNum, const QString &revenueId)
{
    return !verification(requestNum, revenueId).Eof();
}

void MarkResultReleased(const QString &requestNum, const QString &hospNum, const QString &resultTable)
{
    try {
        if (!common::IsPlainSqlName(resultTable))
            throw platform::DbError(208, QStringLiteral("Invalid object name '%1'.").arg(resultTable));
        Prog.SqlText = QStringLiteral("update radiology..%1 set isReleased = '1'  where requestnum = ").arg(resultTable) +
                       SqlLiteral(requestNum) + QStringLiteral(" and hospnum = ") + SqlLiteral(hospNum);
        common::Run(Prog.SqlText);
    } catch (const std::exception &) {
        platform::MsgBox(QStringLiteral("unable to update as isReleased."), platform::vbInformation,
                            common::ProgramTitle);
    }
}

int GetChargeCount(const QString &revenueId, const QString &itemId)
{
    Prog.SqlText = QStringLiteral("select isnull(ChargeCount,0) as ChargeCount from Radiology..tbBillExamListing  "
                                  "where RevenueID = ") +
                   SqlLiteral(revenueId) + QStringLiteral(" and ItemID = ") + SqlLiteral(itemId);
    platform::Recordset rs = common::Open(Prog.SqlText);
    if (rs.Eof()) return 0;
    return common::TextToInt(rs.Text(QStringLiteral("ChargeCount"))).value_or(0);
}

bool IsEmailCharge(const QString &revenueId, const QString &itemId)
{
    Prog.SqlText = QStringLiteral("Select isnull(isEmailCharge,'0') as isEmailCharge from radiology..tbbillexamlisting "
                                  "where revenueid =") +
                   SqlLiteral(revenueId) + QStringLiteral("  and itemid =") + SqlLiteral(itemId);
    platform::Recordset rs = common::Open(Prog.SqlText);
    return !rs.Eof() && rs.Text(QStringLiteral("isEmailCharge")) == QLatin1String("1");
}

} // namespace StoredProcs
