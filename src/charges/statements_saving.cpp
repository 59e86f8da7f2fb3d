// The saving half of the request charges' statements: saving, file numbers
// and send for payment.
#include "charges/statements.h"

#include "platform/database/database.h"
#include "platform/vb/vb.h"

#include <stdexcept>

using platform::SqlLiteral;
using platform::SqlLiterals;

namespace charges::sql {

namespace {

// Every value after the call's own, each as ",'value'".
QString tail(const QStringList &values)
{
    // Each value brings its own comma, so the result joins straight onto a list already written
    // and an empty list adds nothing: "N" and "T1" become ,'N','T1'.
    QString text;
    for (const QString &v : values)
        text += QLatin1Char(',') + SqlLiteral(v);
    return text;
}

// The procedures take their values by position, so a list one short would shift the later values
// into the wrong parameters. The check stops the call before any text is built, and throws
// logic_error because a wrong count is a mistake in the calling code, not in the data.
void expectCount(const char *statement, const QStringList &values, std::initializer_list<int> counts)
{
    for (int n : counts)
        if (values.size() == n) return;
    throw std::logic_error(std::string(statement) + ": " + std::to_string(values.size()) +
                           " values is not a count the procedure takes");
}

} // namespace

QString SaveInCharge(const QStringList &values, const QStringList &clientTail)
{
    // The count covers `values` alone; the client's additions follow as given, from position 37
    // on.
    expectCount("SaveInCharge", values, {36});
    return QStringLiteral("RADIOLOGY..spRadio_SaveInCharge ") + SqlLiterals(values, {19, 20, 23}) +
           tail(clientTail);
}

QString SaveInChargePushContrast(const QStringList &values, const QStringList &clientTail)
{
    // Five values more than SaveInCharge takes, with the same three positions handed to
    // SqlLiterals. A value inserted ahead of them would mean moving those positions in both
    // functions.
    expectCount("SaveInChargePushContrast", values, {41});
    // This call has never had a blank before its first value.
    return QStringLiteral("RADIOLOGY..spRadio_SaveInCharge_PushContrast") +
           SqlLiterals(values, {19, 20, 23}) + tail(clientTail);
}

QString SaveOutCharge(const QStringList &values, const QStringList &clientTail)
{
    // One value more than the in-patient call and another set of positions, so a list built for
    // one cannot serve the other.
    expectCount("SaveOutCharge", values, {37});
    return QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge ") + SqlLiterals(values, {18, 19, 21}) +
           tail(clientTail);
}

QString DoctorCharge(const QString &source, const QStringList &values)
{
    // The source goes in front as value 1: five values fill positions 2 to 6, six fill 2 to 7.
    expectCount("DoctorCharge", values, {5, 6});
    return QStringLiteral("RADIOLOGY..spRadio_DoctorCharge ") + SqlLiterals(QStringList{source} + values);
}

QString DoctorCharge1(const QStringList &values)
{
    // The source is fixed to "O" here. The position list counts it, so the seventh value passed
    // stands at position 8.
    expectCount("DoctorCharge1", values, {7});
    return QStringLiteral("RADIOLOGY..spRadio_DoctorCharge1 ") +
           SqlLiterals(QStringList{QStringLiteral("O")} + values, {8});
}

QString SaveRequestOnly(const QStringList &values)
{
    // A shorter list leaves out the last parameters, which T-SQL allows only where the procedure
    // gives them defaults. The four lengths are thus four forms of one call, not optional values
    // to drop at will.
    expectCount("SaveRequestOnly", values, {22, 20, 14, 13});
    return QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly ") + SqlLiterals(values);
}

QString InNurseUpdate(const QString &hospNum, const QString &stayNumber, const QString &code,
                      const QString &section, const QString &reference)
{
    // Only the reference is trimmed here; the other values go in as the caller holds them.
    return QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate ") +
           SqlLiterals({hospNum, stayNumber, code, section, platform::vb::Trim(reference)});
}

// The condition names the patient alone, so addresses saved with earlier slips go too. It
// therefore belongs before the SaveEmailAddress calls of a save, not after them. The two texts
// differ only in the letter case of the database name.
QString DeleteEmailAddresses(common::RequestKind kind, const QString &hospNum)
{
    const QString table =
        kind == common::RequestKind::InPatient
            ? QStringLiteral("Delete From Radiology..tbRISPatientEmailAddresses Where HospNum = ")
            : QStringLiteral("Delete From radiology..tbRISPatientEmailAddresses Where HospNum = ");
    return table + SqlLiteral(platform::vb::Trim(hospNum));
}

QString SaveEmailAddress(common::RequestKind kind, const QString &hospNum, const QString &slip,
                         const QString &address, int index)
{
    // The in-patient call names no database: it resolves in the connection's
    // current one.
    const QString procedure = kind == common::RequestKind::InPatient
                                  ? QStringLiteral("spRadio_SaveEmailAddresses ")
                                  : QStringLiteral("radiology..spRadio_SaveEmailAddresses ");
    return procedure + SqlLiterals({platform::vb::Trim(hospNum), slip, address, QString::number(index)});
}

QString ScheduleCharged(const QString &stayNumber, const QString &section)
{
    // Status 'X' takes the rows out of the count in OpenSchedules. Without a section the condition
    // on RevenueID is left off and the patient's bookings in all sections are marked.
    QString text = QStringLiteral("Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = ") +
                   SqlLiteral(stayNumber);
    if (!section.isEmpty()) text += QStringLiteral(" and RevenueID = ") + SqlLiteral(section);
    return text;
}

QString WardRequestStatuses(const QString &stayNumber, const QString &code, const QString &requestNum)
{
    // A NULL status reads as an empty string, which differs from getting no row at all: then no
    // such request of the item exists under that number.
    return QStringLiteral(
               "SELECT ISNULL(RecordStatus, '') AS RecordStatus FROM STATION..tbNurseCommunicationFile "
               "WHERE IDNum = ") +
           SqlLiteral(platform::vb::Trim(stayNumber)) + QStringLiteral(" AND ItemID = ") + SqlLiteral(code) +
           QStringLiteral(" AND RequestNum = ") + SqlLiteral(platform::vb::Trim(requestNum));
}

QString ScheduleStatus(const QString &stayNumber, const QString &sequenceNum)
{
    return QStringLiteral(
               "SELECT ISNULL(Status, '') AS Status FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = ") +
           SqlLiteral(platform::vb::Trim(stayNumber)) + QStringLiteral(" AND SequenceNum = ") +
           SqlLiteral(platform::vb::Trim(sequenceNum));
}

QString OpenSchedules(const QString &stayNumber, const QString &section)
{
    // ISNULL is needed because NULL NOT IN (...) is not true in SQL, and a booking without a
    // status would drop out of the count. With statuses NULL, 'A' and 'X' the answer is 2.
    QString text =
        QStringLiteral("SELECT COUNT(*) AS Booked FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = ") +
        SqlLiteral(platform::vb::Trim(stayNumber)) +
        QStringLiteral(" AND ISNULL(Status, '') NOT IN ('X', 'C')");
    if (!section.isEmpty()) text += QStringLiteral(" AND RevenueID = ") + SqlLiteral(section);
    return text;
}

QString HoldWardRequest(const QString &stayNumber, const QString &code, const QString &requestNum)
{
    // Setting the column to itself changes nothing but locks the rows until the transaction ends;
    // outside a transaction the lock goes with the statement. The conditions must stay the same as
    // in WardRequestStatuses, or the rows read would not be the rows held.
    return QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = RecordStatus WHERE "
                          "IDNum = ") +
           SqlLiteral(platform::vb::Trim(stayNumber)) + QStringLiteral(" AND ItemID = ") + SqlLiteral(code) +
           QStringLiteral(" AND RequestNum = ") + SqlLiteral(platform::vb::Trim(requestNum));
}

QString HoldSchedule(const QString &stayNumber, const QString &sequenceNum)
{
    // Its conditions match ScheduleStatus, which is to be read after this hold.
    return QStringLiteral("UPDATE RADIOLOGY..tbRadioSchedule SET Status = Status WHERE IDNum = ") +
           SqlLiteral(platform::vb::Trim(stayNumber)) + QStringLiteral(" AND SequenceNum = ") +
           SqlLiteral(platform::vb::Trim(sequenceNum));
}

QString HoldSchedules(const QString &stayNumber, const QString &section)
{
    // The status is not in the condition, so charged and cancelled bookings are held along with
    // the open ones that OpenSchedules counts. The section test has to follow the one there.
    QString text = QStringLiteral("UPDATE RADIOLOGY..tbRadioSchedule SET Status = Status WHERE IDNum = ") +
                   SqlLiteral(platform::vb::Trim(stayNumber));
    if (!section.isEmpty()) text += QStringLiteral(" AND RevenueID = ") + SqlLiteral(section);
    return text;
}

QString CashUpdate(const QString &orNumber, const QString &code, const QString &section)
{
    return QStringLiteral("RADIOLOGY..spRadio_CashUpdate ") + SqlLiterals({orNumber, code, section});
}

QString UpdateCashCommunicationFile(const QString &orNumber, const QString &section)
{
    return QStringLiteral("RADIOLOGY..Radio_UpdateCashCommunicationFile ") +
           SqlLiterals({platform::vb::Trim(orNumber), section});
}

QString HoldReceiptLines(const QString &orNumber, const QString &section)
{
    // Holds the receipt's lines of the section whatever their state, a wider set than
    // ReceiptItemsWaiting reads, so the lines it then finds waiting are already locked.
    return QStringLiteral("UPDATE BILLING..tbCashAssessment SET Posted = Posted WHERE ORNumber = ") +
           SqlLiteral(platform::vb::Trim(orNumber)) + QStringLiteral(" AND RevenueID = ") +
           SqlLiteral(platform::vb::Trim(section));
}

QString ReceiptItemsWaiting(const QString &orNumber, const QString &section)
{
    // One row for each waiting line, without DISTINCT: an item paid for twice on the receipt comes
    // back twice, so a caller can match lines one for one.
    return QStringLiteral("SELECT ItemID FROM BILLING..tbCashAssessment WHERE ORNumber = ") +
           SqlLiteral(platform::vb::Trim(orNumber)) + QStringLiteral(" AND RevenueID = ") +
           SqlLiteral(platform::vb::Trim(section)) +
           QStringLiteral(" AND Posted = '0' AND RecordStatus = '1'");
}

QString CheckClearance(const QString &admission, const QString &department)
{
    return QStringLiteral("Radiology..Radio_CheckClearance ") + SqlLiteral(admission) + QStringLiteral(",") +
           SqlLiteral(department);
}

QString HoldDischargeNotice(const QString &idNum)
{
    // An admission without a notice matches no row, which is no error for an UPDATE.
    return QStringLiteral("UPDATE STATION..tbnursedischargenotice SET Remarks = Remarks WHERE idnum = ") +
           SqlLiteral(idNum);
}

QString NumbersAtEnd(int count)
{
    // The count goes in as quoted text, 3 as '3', and SQL Server converts it to the parameter's
    // type.
    return QStringLiteral("RADIOLOGY..spRadio_NumbersAtEnd ") + SqlLiteral(QString::number(count));
}

namespace {

// The columns of ServerNowAndLoginRemarks.
QString serverNowAndLoginRemarks(const QString &employeeCode)
{
    // Both subqueries share this text so that the count and the remark look at the same rows.
    // Without an open log-in they give 0 and NULL; with several, TOP 1 has no order, so the remark
    // may be that of any of them.
    const QString open = QStringLiteral("From Radiology..tbRadiology_Userlogin Where EmployeeID = ") +
                         SqlLiteral(employeeCode) + QStringLiteral(" and LogOutDate is null");
    // Columns only, without the SELECT, so that InPatientSaveFacts can add them to its own list.
    return QStringLiteral("getdate() as serverdate, (Select count(*) ") + open +
           QStringLiteral(") as OpenLogins, (Select top 1 Remarks ") + open + QStringLiteral(") as Remarks");
}

} // namespace

QString ServerNowAndLoginRemarks(const QString &employeeCode)
{
    return QStringLiteral("Select ") + serverNowAndLoginRemarks(employeeCode);
}

QString EmailChargeOfItems(const QList<std::pair<QString, QString>> &items)
{
    // Needs at least one item, since an empty list would end the statement at "where". The rows
    // carry the flag alone and come in no set order, so the answer tells whether and how often the
    // charge applies, not to which exam.
    QStringList any;
    for (const auto &[revenueId, itemId] : items)
        any << QStringLiteral("(revenueid = ") + SqlLiteral(revenueId) + QStringLiteral(" and itemid = ") +
                   SqlLiteral(itemId) + QLatin1Char(')');
    return QStringLiteral(
               "Select isnull(isEmailCharge,'0') as isEmailCharge from radiology..tbbillexamlisting "
               "where ") +
           any.join(QStringLiteral(" or "));
}

QString StampNumbers(const QStringList &slipCounters)
{
    // Without counters the procedure is called by its bare name and its parameters take their
    // defaults.
    return slipCounters.isEmpty()
               ? QStringLiteral("RADIOLOGY..spRadio_StampNumbers")
               : QStringLiteral("RADIOLOGY..spRadio_StampNumbers ") + SqlLiterals(slipCounters);
}

QString NoteProvisional(const QString &table, const QString &column, const QString &provisional)
{
    // Table and column travel as quoted values, not as names within the statement, so this text
    // alone touches no row of that table.
    return QStringLiteral("RADIOLOGY..spRadio_NoteProvisional ") + SqlLiterals({table, column, provisional});
}

QString FileNumberHolder(const QString &section, const QString &fileNumber)
{
    // The left join keeps the file number's row when the patient has no master record; the names
    // are then NULL. A missing control number reads as 0.
    return QStringLiteral(
               "SELECT TOP 1 f.FileNum, f.HospNum, m.LastName, m.FirstName, m.MiddleName, "
               "ISNULL(f.ControlNum, 0) AS ControlNum FROM RADIOLOGY..tbRadioFileNumbers f "
               "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = f.HospNum WHERE f.RevenueID = ") +
           SqlLiteral(section) + QStringLiteral(" AND f.FileNum = ") + SqlLiteral(fileNumber);
}

QString AssessmentEntry(const QStringList &values, const QString &queueNumber, bool emailResult,
                        const QStringList &clientTail)
{
    // The 27 values are followed by "0", the e-mail flag and the queue number as 28 to 30, so
    // client values start at 31 and end at 32 at most. An empty queue number is still sent,
    // because leaving it out would move the client's values up one place.
    expectCount("AssessmentEntry", values, {27});
    expectCount("AssessmentEntry's client values", clientTail, {0, 1, 2});
    return QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry ") + SqlLiterals(values, {10, 11, 12, 13}) +
           tail({QStringLiteral("0"), emailResult ? QStringLiteral("1") : QStringLiteral("0"), queueNumber}) +
           tail(clientTail);
}

QString AssessmentEntryDoctor(const QStringList &values)
{
    expectCount("AssessmentEntryDoctor", values, {15});
    return QStringLiteral("RADIOLOGY..spRadio_AssessmentEntryDoctor ") + SqlLiterals(values);
}

QString WardRequestSent(const QString &assessment, const QString &employee, const QString &stayNumber,
                        const QString &code, const QString &requestNum)
{
    // RequestNum is both the column set and part of the condition. Once run, the row is found only
    // under the assessment number, and the same call again matches nothing. The request number is
    // not trimmed here; the caller does that.
    return QStringLiteral("Update Station..tbNurseCommunicationFile Set RequestNum = ") +
           SqlLiteral(assessment) + QStringLiteral(",RECORDSTATUS = 'X', Revoke_UserID = ") +
           SqlLiteral(employee) + QStringLiteral("  Where IDNum = ") + SqlLiteral(stayNumber) +
           QStringLiteral(" and ItemID = ") + SqlLiteral(code) + QStringLiteral(" and RequestNum = ") +
           SqlLiteral(requestNum);
}

QString WardLogBookSent(const QString &assessment, const QString &employee, const QString &stayNumber,
                        const QString &code, const QString &requestNum)
{
    // The log book has its own copy of the request number, matched by the same three values as in
    // WardRequestSent. Neither update reads the other's table, so their order does not matter, but
    // both need the old number.
    return QStringLiteral("Update Station..tbNurseLogBook Set RequestNum = ") + SqlLiteral(assessment) +
           QStringLiteral(", ProcessBy =  ") + SqlLiteral(employee) +
           QStringLiteral(",RECORDSTATUS = 'X'  Where IDNum = ") + SqlLiteral(stayNumber) +
           QStringLiteral(" and ItemID = ") + SqlLiteral(code) + QStringLiteral(" and RequestNum = ") +
           SqlLiteral(requestNum);
}

QString AdvanceAssessmentCounter()
{
    // Meant to run before AssessmentCounter in the same transaction: the update locks the counter,
    // so the read that follows returns this caller's own number. From 500 the counter goes to 501,
    // and 501 is read.
    return QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1");
}

QString AssessmentCounter()
{
    return QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum");
}

QString AssessmentNumberUses(const QString &candidate)
{
    // Anything above 0 means the candidate is already on a cash assessment line.
    return QStringLiteral("select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = ") +
           SqlLiteral(candidate);
}

QString CheckCompanyFund(const QString &registration)
{
    return QStringLiteral("Billing..sp_Pars_CheckCompany ") + SqlLiteral(registration);
}

QString SavedCompanyPayment(const QString &idNum, const QString &refNum, const QString &revenueId,
                            const QString &itemId)
{
    return QStringLiteral("BILLING..sp_PDAF_GetSavedPayment ") +
           QStringList{SqlLiteral(idNum), SqlLiteral(refNum), SqlLiteral(revenueId), SqlLiteral(itemId)}.join(
               QLatin1Char(','));
}

QString CancelCompanyPayment(const QStringList &values)
{
    // Ten values by position, checked before the call is put together.
    expectCount("CancelCompanyPayment", values, {10});
    QStringList quoted;
    for (const QString &v : values)
        quoted << SqlLiteral(v);
    return QStringLiteral("BILLING..sp_PARS_CancelCompanyPayment ") + quoted.join(QLatin1Char(','));
}

QString RequestingNurse(const QString &employeeId)
{
    return QStringLiteral("Select top 1 * From Password..tbPasswordMain Where EmployeeID = ") +
           SqlLiteral(employeeId);
}

// Builds one SELECT whose parts are single-value subqueries, so one row comes back whatever is
// found. A part not asked for has no column at all, and the caller must not read it. At least one
// part has to be asked, or nothing follows "select".
QString InPatientSaveFacts(const QString &admission, const InPatientFactsAsked &asked)
{
    QStringList parts;
    // The flag column goes in as a bare name, since a quoted one would be read as text, so it must
    // be a real column of tbpatient2. A patient without a row there reads 1; without a patient row
    // the subquery gives NULL. Passing both values in one arg() call keeps a "%" in the admission
    // from being taken for a place marker.
    if (asked.flagColumn)
        parts << QStringLiteral(
                     "(select top 1 isnull(p2.%1, 1) from patient_data..tbpatient p left join "
                     "patient_data..tbpatient2 p2 on p.idnum = p2.idnum where p.idnum = %2) as Okey")
                     .arg(*asked.flagColumn, SqlLiteral(admission));
    if (asked.doctorId)
        parts << QStringLiteral(
                     "(select count(*) from Build_File..tbCoDoctor where DoctorID = %1) as Doctors")
                     .arg(SqlLiteral(*asked.doctorId));
    // An empty list counts as not asked, which also avoids empty brackets in the condition.
    if (!asked.emailItems.isEmpty()) {
        QStringList any;
        for (const auto &[revenueId, itemId] : asked.emailItems)
            any << QStringLiteral("(revenueid = ") + SqlLiteral(revenueId) +
                       QStringLiteral(" and itemid = ") + SqlLiteral(itemId) + QLatin1Char(')');
        // The brackets around the pairs matter: AND binds tighter than OR, so without them the
        // flag would be tested for the last pair only and the others would count regardless.
        parts << QStringLiteral("(select count(*) from radiology..tbbillexamlisting where (%1) and "
                                "isnull(isEmailCharge,'0') = '1') as EmailCharges")
                     .arg(any.join(QStringLiteral(" or ")));
    }
    if (asked.loginsOfEmployee) parts << serverNowAndLoginRemarks(*asked.loginsOfEmployee);
    return QStringLiteral("select ") + parts.join(QStringLiteral(", "));
}

QString EmployeeName(const QString &employeeId)
{
    // A scalar function, which T-SQL calls only with its schema name, hence the dbo.
    return QStringLiteral("select PASSWORD.dbo.fn_GetEmployeeName(") + SqlLiteral(employeeId) +
           QStringLiteral(") as EmployeeName");
}

} // namespace charges::sql
