/*
 * Builds the Transact-SQL texts that list, read, cancel and recognize nurses' requests, and
 * returns them as strings without running them. Values enter the text through SqlLiteral, so the
 * surrounding text carries no quotes for them. A change to a pending request follows an order,
 * kept by changeWhilePending in ward_commands.cpp: HoldWardRequest, then WardRequestStatus, then
 * the cancel pair or RecognizeCreditMemo, all in one transaction. Stored procedures are called by
 * bare name, which the server accepts only at the start of a batch, so nothing may be put before
 * such a text.
 */
#include "unitrequests/statements.h"

#include "platform/database/database.h"

namespace unitrequests::sql {

using platform::SqlLiteral;

namespace {
const QString Comma = QStringLiteral(",");
} // namespace

QString NurseRequestList(const QString &section, const QString &name)
{
    return QStringLiteral("RADIOLOGY..spRadio_NurseRequest_AllSecs '0',") + SqlLiteral(section) + Comma +
           SqlLiteral(name);
}

// The update does not test the present status, so the caller must first have found the request
// pending. CancelPendingWardRequest runs it in one transaction with CancelNurseLogBook, so that
// both tables are marked 'R' or neither is.
QString CancelNurseCommunication(const QString &employee, const QString &idNum, const QString &itemId,
                                 const QString &requestNum)
{
    return QStringLiteral(
               "Update Station..tbNurseCommunicationFile Set RECORDSTATUS = 'R', Revoke_UserID = ") +
           SqlLiteral(employee) + QStringLiteral("  Where IDNum = ") + SqlLiteral(idNum) +
           QStringLiteral(" and ItemID = ") + SqlLiteral(itemId) + QStringLiteral(" and RequestNum = ") +
           SqlLiteral(requestNum);
}

// The same three keys as in CancelNurseCommunication pick the row, but here the employee goes into
// ProcessBy.
QString CancelNurseLogBook(const QString &employee, const QString &idNum, const QString &itemId,
                           const QString &requestNum)
{
    return QStringLiteral("Update Station..tbNurseLogBook Set ProcessBy =  ") + SqlLiteral(employee) +
           QStringLiteral(",RECORDSTATUS = 'R'  Where IDNum = ") + SqlLiteral(idNum) +
           QStringLiteral(" and ItemID = ") + SqlLiteral(itemId) + QStringLiteral(" and RequestNum = ") +
           SqlLiteral(requestNum);
}

QString RecognizeCreditMemo(const QString &hospNum, const QString &idNum, const QString &itemId,
                            const QString &section, const QString &requestNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate ") + SqlLiteral(hospNum) + Comma +
           SqlLiteral(idNum) + Comma + SqlLiteral(itemId) + Comma + SqlLiteral(section) + Comma +
           SqlLiteral(requestNum);
}

QString PatientAdmissionDetails(const QString &idNum)
{
    return QStringLiteral("Radiology..spRadio_GetPatientAdmissionDetails ") + SqlLiteral(idNum);
}

QString WardReasonShown(const QString &section, const QString &idNum, const QString &itemId)
{
    return QStringLiteral("Select IsNull(Reason,'') Reason From Station..tbNurseCommunicationFile Where "
                          "RevenueID = ") +
           SqlLiteral(section) + QStringLiteral(" and IDNum = ") + SqlLiteral(idNum) +
           QStringLiteral(" and ItemID =  ") + SqlLiteral(itemId);
}

// Unlike WardReasonShown, this passes over rows already marked 'R' and also brings the remarks.
QString WardReasonToProcess(const QString &section, const QString &idNum, const QString &itemId)
{
    return QStringLiteral("Select IsNull(Reason,'') Reason,IsNull(Remarks,'') Remarks From "
                          "Station..tbNurseCommunicationFile Where RevenueID = ") +
           SqlLiteral(section) + QStringLiteral(" and IDNum = ") + SqlLiteral(idNum) +
           QStringLiteral(" AND RecordStatus <> 'R' and ItemID =  ") + SqlLiteral(itemId);
}

QString RoomClassOfRoom(const QString &roomId)
{
    return QStringLiteral("Select RoomClassID from build_file..tbCoRoom Where RoomID = ") +
           SqlLiteral(roomId) + QStringLiteral(" ");
}

QString CivilStatusName(const QString &code)
{
    return QStringLiteral("Select CivilStatus from build_file..tbCoCivilStatus Where CivilStatusId = ") +
           SqlLiteral(code) + QStringLiteral(" ");
}

QString WardRequestRows(const QString &requestNum)
{
    // Null, '' and 'P' all count as open; without ISNULL a Null status would match nothing in the
    // IN list.
    return QStringLiteral("SELECT * FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ") +
           SqlLiteral(requestNum) + QStringLiteral(" AND ISNULL(RecordStatus, '') IN ('', 'P')");
}

// Gives one row for each matching item, with a Null status as ''. An empty idNum or itemId drops
// its condition, so with requestNum alone the statuses of all the request's items come back.
QString WardRequestStatus(const QString &requestNum, const QString &idNum, const QString &itemId)
{
    QString statement = QStringLiteral("SELECT ISNULL(RecordStatus, '') AS RecordStatus FROM "
                                       "STATION..tbNurseCommunicationFile WHERE RequestNum = ") +
                        SqlLiteral(requestNum);
    if (!idNum.isEmpty()) statement += QStringLiteral(" AND IDNum = ") + SqlLiteral(idNum);
    if (!itemId.isEmpty()) statement += QStringLiteral(" AND ItemID = ") + SqlLiteral(itemId);
    return statement;
}

QString HoldWardRequest(const QString &requestNum, const QString &idNum, const QString &itemId)
{
    // Setting RecordStatus to itself changes no data but makes the server lock the matching rows
    // until the transaction ends. It must therefore run inside a transaction and before the status
    // is read.
    QString statement = QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = "
                                       "RecordStatus WHERE RequestNum = ") +
                        SqlLiteral(requestNum);
    // These conditions must stay the same as in WardRequestStatus, or a status could be read from
    // a row that is not held.
    if (!idNum.isEmpty()) statement += QStringLiteral(" AND IDNum = ") + SqlLiteral(idNum);
    if (!itemId.isEmpty()) statement += QStringLiteral(" AND ItemID = ") + SqlLiteral(itemId);
    return statement;
}

} // namespace unitrequests::sql
