/*
 * Builds the SQL Server statements of the radiology program as text: stored procedure calls,
 * selects, and a few updates, inserts and deletes. Nothing is run here and no state is kept; a
 * function takes its inputs, returns a QString, and leaves the caller to run it and read the
 * result. Values are turned into quoted literals by SqlLiteral or the list helper built on it,
 * while table names, column names and ready-made SQL expressions are inserted as given. Procedure
 * arguments are positional, so the order inside a list is part of the contract with the server.
 */
#include "common/statements.h"

#include "common/section_catalog.h"
#include "platform/database/database.h"
#include "platform/vb/vb.h"

using platform::SqlLiteral;

namespace common::statements {

namespace {

// Values as the procedure call lists them: quoted, joined by `separator`.
QString literals(const QStringList &values, const QString &separator)
{
    // Each value is quoted before the join, so a comma inside a value stays part of that value and
    // cannot split it into two arguments. One value gives no separator, and an empty list gives an
    // empty string, which leaves a procedure call without arguments.
    QStringList quoted;
    for (const QString &v : values)
        quoted << SqlLiteral(v);
    return quoted.join(separator);
}

// Both separators mean the same to the server; they differ only in the blank that appears in the
// statement text.
const QString comma = QStringLiteral(",");
const QString commaSpace = QStringLiteral(", ");

} // namespace

// --- Sections ------------------------------------------------------------

QString DepartmentSections(const QString &employeeCode, bool activeOnly, DepartmentQuery wording)
{
    // The wording changes only the letter case of keywords, which SQL Server ignores, so both
    // variants select the same rows. What changes the result is activeOnly.
    const bool index = wording == SectionIndex;
    QString sql = index ? QStringLiteral("Select Distinct a.* From Radiology..tbRadiologyRevenues a ")
                        : QStringLiteral("Select DISTINCT a.* From Radiology..tbRadiologyRevenues a ");
    // The join is written as an outer one, but the filter on b.EmployeeID below drops sections
    // without a matching employee row, so it acts as an inner join. Distinct then folds repeated
    // sections into one row.
    sql += QStringLiteral(" left outer join Password..tbPasswordMain b ");
    sql += QStringLiteral(" on a.DeptNum = b.OriginalDepartment ");
    // With activeOnly set there is a single text for both wordings. Each branch has to end in the
    // EmployeeID comparison, because the employee code is appended right after it.
    if (activeOnly)
        sql += QStringLiteral(" Where Active = '1' and b.EmployeeID = ");
    else
        sql += index ? QStringLiteral(" Where b.EmployeeID = ") : QStringLiteral(" where b.EmployeeID = ");
    return sql + SqlLiteral(employeeCode);
}

QString AllSections()
{
    return QStringLiteral("Select DISTINCT * From Radiology..tbRadiologyRevenues");
}

// The flag adds the Active condition in front of the code comparison; without it, sections that
// have been switched off are found too.
QString SectionOfCode(const QString &revenueId, bool activeOnly)
{
    return QStringLiteral("Select Distinct * From Radiology..tbRadiologyRevenues ") +
           (activeOnly ? QStringLiteral(" Where Active = '1' and revenueid = ")
                       : QStringLiteral(" where revenueid = ")) +
           SqlLiteral(revenueId);
}

// Filters exactly as SectionOfCode does with activeOnly set; just the spacing of the text differs.
QString ActiveSectionOfCode(const QString &revenueId)
{
    return QStringLiteral(
               "Select Distinct * From Radiology..tbRadiologyRevenues  Where Active = '1' and revenueid =") +
           SqlLiteral(revenueId);
}

// Yields the name of a table, not request data. RequestHeldBy, RequestHolder, HoldRequest and
// TakeHold take such a request table name as a parameter.
QString RequestTableOfSection(const QString &revenueId)
{
    return QStringLiteral("select RequestTableName from RADIOLOGY..tbRadiologyRevenues where RevenueID = ") +
           SqlLiteral(revenueId);
}

// A revenue row counts only if it passes both tests, risactive = '1' and RecordStatus = 'A'.
// Distinct removes repeated departments, but a revenue code tied to two different departments
// still gives two rows.
QString SupplyDepartmentOfRevenue(const QString &revenueId)
{
    return QStringLiteral(" select Distinct ") + QStringLiteral(" DepartmentCode ") +
           QStringLiteral(" from BUILD_FILE..tbCoRevenueCode r ") +
           QStringLiteral(" where r.risactive = '1' ") + QStringLiteral(" and r.RecordStatus = 'A' ") +
           QStringLiteral(" and r.revenueid = ") + SqlLiteral(revenueId) + QStringLiteral(" ");
}

// The leading '1' is a fixed first argument of the procedure; the section is the second.
QString SectionSetupRow(const QString &revenueId)
{
    return QStringLiteral("Radiology..Sp_RadioSetup '1', ") + SqlLiteral(revenueId);
}

// isNull turns an unset option into 0, but it cannot supply a missing row: a section with no entry
// in tbRadioOptions gives an empty result, which the caller has to handle separately.
QString SectionOptions(const QString &revenueId)
{
    return QStringLiteral("select isNull(DischargeNotice,0) as DischargeNotice, isnull(EnableRadioPF,0) as "
                          "EnableRadioPF from RADIOLOGY..tbRadioOptions where RevenueID = ") +
           SqlLiteral(revenueId);
}

// --- Fees, rates and exam masters ------------------------------------------

QString PriceListRow(const QString &itemId, const QString &revenueId)
{
    // Takes the item first and the section second, while FreeItem, ChargeCount and EmailCharge
    // read the same table with the section first. Both are plain strings, so swapped arguments
    // compile and simply find no matching price row.
    return QStringLiteral("SELECT * FROM Radiology..tbBillExamListing WHERE ItemID = ") + SqlLiteral(itemId) +
           QStringLiteral(" and RevenueID = ") + SqlLiteral(revenueId);
}

// One builder serves several exam master tables, with the ExamMaster value supplying the table and
// its key columns. The table, the columns and the column list go in unquoted, so they must be
// valid SQL names; only the item and section are treated as values.
QString ExamMasterRow(const ExamMaster &master, const QString &columns, const QString &itemId,
                      const QString &revenueId)
{
    QString sql = QStringLiteral("Select ") + columns + QStringLiteral(" from ") + master.Table +
                  QStringLiteral(" Where ") + master.IdColumn + QStringLiteral(" = ") + SqlLiteral(itemId);
    // A master without a section column is searched by item alone, and revenueId is then ignored.
    if (!master.SectionColumn.isEmpty())
        sql += QStringLiteral(" And ") + master.SectionColumn + QStringLiteral(" = ") + SqlLiteral(revenueId);
    return sql;
}

// Returns the in and out prices side by side for one location, item and room class, leaving the
// choice between them to the caller. All three keys must match.
QString SocializedPrice(const QString &locationId, const QString &itemId, const QString &roomClassId)
{
    return QStringLiteral("SELECT SellingPriceIn , SellingPriceOut FROM Inventory.dbo.tbInvSocialize WHERE "
                          "LocationID = ") +
           SqlLiteral(locationId) + QStringLiteral(" AND ItemID = ") + SqlLiteral(itemId) +
           QStringLiteral(" AND RoomClassID = ") + SqlLiteral(roomClassId);
}

QString NurseCommunicationAmount(const QString &idNum, const QString &itemId, const QString &revenueId)
{
    return QStringLiteral("SELECT Amount FROM STATION..tbNurseCommunicationFile WHERE idnum = ") +
           SqlLiteral(idNum) + QStringLiteral(" AND ItemID = ") + SqlLiteral(itemId) +
           QStringLiteral(" AND Revenueid = ") + SqlLiteral(revenueId) +
           QStringLiteral("  AND RecordStatus = ''");
}

// The procedure reads its arguments by position: item, section, HMO. Reordering the list would
// still run but would look up something else.
QString SpecialHMORate(const QString &itemId, const QString &revenueId, const QString &hmo)
{
    return QStringLiteral("Radiology..Radio_SpecialHMORates ") + literals({itemId, revenueId, hmo}, comma);
}

QString HSExam(const QString &itemId)
{
    return QStringLiteral("SELECT * FROM BUILD_FILE..TBCOHSEXAM WHERE HSEXAMID = ") + SqlLiteral(itemId);
}

// --- Patient and room classification ---------------------------------------

namespace {
// Shared ending of PatientRoomClass and PatientStation. It relies on the text before it naming the
// patient table P, and it names the room table R. The left join keeps a patient whose room has no
// match, so the row still comes back with the room columns null.
QString patientRoomTail(const QString &idNum)
{
    return QStringLiteral(" left outer join BUILD_FILE..tbCoRoom R on R.RoomID = P.RoomID ") +
           QStringLiteral(" Where IDNum = ") + SqlLiteral(idNum);
}
} // namespace

// The IsNull wrapper matters because of the left join in patientRoomTail: a patient without a
// matching room gives one row with an empty class, while an unknown patient gives no row.
QString PatientRoomClass(const QString &idNum)
{
    return QStringLiteral("select IsNull(RoomClassID,'') RoomClassID from patient_data..tbpatient P ") +
           patientRoomTail(idNum);
}

// Differs from PatientRoomStation for a patient without a matching room: here a row with an empty
// station comes back, there no row at all.
QString PatientStation(const QString &idNum)
{
    return QStringLiteral("select IsNull(stationID,'') stationID from patient_data..tbpatient P ") +
           patientRoomTail(idNum);
}

QString OPDClassification(const QString &registrationNumber)
{
    return QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification ") + SqlLiteral(registrationNumber);
}

QString PatientClass(const QString &patientNumber)
{
    return QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass ") + SqlLiteral(patientNumber);
}

QString ExecutivePackage(const QString &idNum)
{
    return QStringLiteral("Build_File..sp_Build_GetExecutivePackage ") + SqlLiteral(idNum);
}

QString CheckIfHMO(const QString &idNum)
{
    return QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO ") + SqlLiteral(idNum);
}

// Selecting a scalar function without a From clause gives exactly one row whatever the number is,
// so the answer lies in the HMO column and not in whether a row exists. HMOByClass and ERPatient
// work the same way under their own column names.
QString SpecialHMO(const QString &registrationNumber)
{
    return QStringLiteral("select Radiology.dbo.fn_Radio_CheckIfSpecialHMO (") +
           SqlLiteral(registrationNumber) + QStringLiteral(") as HMO");
}

QString HMOByClass(const QString &number)
{
    return QStringLiteral("Select Radiology.dbo.fn_RadIsHMObyClass(") + SqlLiteral(number) +
           QStringLiteral(") as HMOClass");
}

// The inner join drops a patient whose RoomID matches no room, so an empty result means either an
// unknown patient or one without a room.
QString PatientRoomStation(const QString &idNum)
{
    return QStringLiteral(
               "Select B.StationID From Patient_data..tbPatient A  INNER JOIN BUILD_FILE..tbCoRoom B ON "
               "A.RoomID = B.RoomID Where A.Idnum = ") +
           SqlLiteral(idNum);
}

QString ERPatient(const QString &idNum)
{
    return QStringLiteral("Select Radiology.dbo.fn_CheckIfERPatient(") + SqlLiteral(idNum) +
           QStringLiteral(") as IsERPatient");
}

QString FoundationPatient(const QString &idNum)
{
    return QStringLiteral("Laboratory..Lab_CheckMerovin ") + SqlLiteral(idNum);
}

// A null flag reads as '0', not free. An item missing from the section's price list gives no row,
// which is not the same as a '0'.
QString FreeItem(const QString &revenueId, const QString &itemId)
{
    return QStringLiteral("select isnull(isFreeItem,'0') as isFreeItem from Radiology..tbBillExamListing  "
                          "where RevenueID = ") +
           SqlLiteral(revenueId) + QStringLiteral(" and ItemID = ") + SqlLiteral(itemId);
}

// --- Exam and request checks ------------------------------------------------

QString NurseExamStatus(const QString &admissionNumber, const QString &itemCode, const QString &requestType)
{
    // Passes admission, item and request type in the same order as NurseExamPosted; the two calls
    // differ only in the procedure they name.
    return QStringLiteral("STATION..Nurse_CheckExamStatus ") +
           literals({admissionNumber, itemCode, requestType}, comma);
}

QString NurseExamPosted(const QString &admissionNumber, const QString &itemCode, const QString &requestType)
{
    return QStringLiteral("STATION..Nurse_CheckExam_Posted ") +
           literals({admissionNumber, itemCode, requestType}, comma);
}

QString OldAccounts(const QString &admissionNumber)
{
    return QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts ") + SqlLiteral(admissionNumber);
}

// Reports whether a patient passes one flag of tbpatient2, with the caller naming the flag column.
// The answer column is spelled Okey in one case and OKey in the other, so reading it by name must
// not depend on letter case.
QString PatientCashBasis(const QString &flagColumn, const QString &idNum)
{
    // Without a flag column the answer is a constant '1' for any patient found. With one, isnull
    // gives 1 both when the flag is null and when the left join finds no tbpatient2 row, so only a
    // stored value can turn the answer into something else.
    const QString column = flagColumn.isEmpty()
                               ? QStringLiteral(" ,'1' as Okey")
                               : QStringLiteral(" ,isnull(p2.%1, 1) As OKey").arg(flagColumn);
    return QStringLiteral("select top 100 p.idnum, p.hospnum ") + column +
           QStringLiteral(" from patient_data..tbpatient p") +
           QStringLiteral(" left join patient_data..tbpatient2 p2") +
           QStringLiteral(" on p.idnum = p2.idnum") +
           QStringLiteral(" left join station..tbnursedischargenotice n") +
           QStringLiteral(" on n.idnum = p.idnum") + QStringLiteral(" where p.idnum = ") + SqlLiteral(idNum);
}

// The location is filled in by arg on the fixed text first, and the item is appended afterwards.
// This order keeps a percent sign in the item code from being taken for a placeholder.
QString StockItemUnrestricted(const QString &location, const QString &itemId)
{
    return QStringLiteral(
               "Select Unrestricted from INVENTORY..tbinvent i left outer join inventory..tbinvmaster "
               "im on i.itemid = im.itemid where  LocationID = %1 and i.ItemID = ")
               .arg(SqlLiteral(location)) +
           SqlLiteral(itemId);
}

QString PendingRequestOfPatient(const QString &idNum, const QString &revenueId)
{
    return QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient ") + literals({idNum, revenueId}, comma);
}

// Argument order is patient, section, item, unlike SpecialHMORate, which starts with the item.
QString CurrentCharges(const QString &idNum, const QString &revenueId, const QString &itemId)
{
    return QStringLiteral("Radiology..sp_Check_CurrentCharges ") +
           literals({idNum, revenueId, itemId}, commaSpace);
}

QString ResultVerified(const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral("Radiology..spRadio_IsResultVerified ") +
           literals({requestNum, revenueId}, commaSpace);
}

// The result table name is put in first and the two values are appended after it. Request and
// hospital number must both match; otherwise the update changes no row and raises no error.
QString MarkResultReleased(const QString &resultTable, const QString &requestNum, const QString &hospNum)
{
    return QStringLiteral("update radiology..%1 set isReleased = '1'  where requestnum = ").arg(resultTable) +
           SqlLiteral(requestNum) + QStringLiteral(" and hospnum = ") + SqlLiteral(hospNum);
}

// Selects back the very number it searches for, so the useful answer is whether a row exists at
// all.
QString ResultRowOfRequest(const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral("Select Requestnum From Radiology..tbRadiologyResults Where Requestnum = ") +
           SqlLiteral(requestNum) + QStringLiteral(" and RevenueID = ") + SqlLiteral(revenueId);
}

// COUNT(*) always gives one row, with 0 when nothing matches, and the column has no name, so it
// must be read by position. A history row counts only if Version is null and Reason starts with
// the prefix: 'CANCELLED: retake' counts, 'Was CANCELLED: retake' does not.
QString WithdrawnResultTexts(const QString &historyTable, const QString &requestNum)
{
    return QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..%1 WHERE RequestNum = ").arg(historyTable) +
           SqlLiteral(requestNum) + QStringLiteral(" AND Version IS NULL AND Reason LIKE 'CANCELLED:%'");
}

// A null ChargeCount reads as 0, while an item not listed for the section gives no row.
QString ChargeCount(const QString &revenueId, const QString &itemId)
{
    return QStringLiteral("select isnull(ChargeCount,0) as ChargeCount from Radiology..tbBillExamListing  "
                          "where RevenueID = ") +
           SqlLiteral(revenueId) + QStringLiteral(" and ItemID = ") + SqlLiteral(itemId);
}

QString EmailCharge(const QString &revenueId, const QString &itemId)
{
    return QStringLiteral(
               "Select isnull(isEmailCharge,'0') as isEmailCharge from radiology..tbbillexamlisting "
               "where revenueid =") +
           SqlLiteral(revenueId) + QStringLiteral("  and itemid =") + SqlLiteral(itemId);
}

// --- Request counts of the polling timers ----------------------------------

QString PendingRequests(bool allSections, const QString &revenueId)
{
    // In this branch revenueId is ignored, and a different procedure that takes no arguments is
    // called.
    if (allSections) return QStringLiteral("RADIOLOGY..spRadio_CheckPending_AllSecs");
    return QStringLiteral("RADIOLOGY..spRadio_CheckPending ") + SqlLiteral(revenueId);
}

// Adds up package requests not yet printed, outpatients and admitted patients together. Lines
// sharing a ReferenceNum count once within each half, so a package of five items under one
// reference is one request.
QString PackageRequests()
{
    // Both halves of the union use this same filter, so a change here applies to both. It depends
    // on the logbook being named Nurse in each half and on its own leading blank to stay apart
    // from the join text. The IsNull test drops lines whose package is null as well as empty.
    const QString unprinted = QStringLiteral(
        " Where Nurse.Revenueid in (select RevenueID from RADIOLOGY..tbRadiologyRevenues where Active = '1')"
        " and IsNull(Nurse.Packageid,'') <> '' and"
        " Nurse.RequestPrintDate is NULL");
    // Union All is needed because each half returns a single number. A plain Union would merge
    // equal rows: 3 outpatient and 3 admitted requests would sum to 3 and not 6.
    return QStringLiteral(" Select Sum(TotalRequests) as [TotalRequests]"
                          " From ("
                          " Select"
                          " Count(Distinct Nurse.ReferenceNum) as [TotalRequests]"
                          " From Station..tbNurseLogbook Nurse"
                          " Inner Join Patient_Data..tbOutpatient Patient"
                          " on Nurse.Idnum = Patient.IdNum") +
           unprinted +
           QStringLiteral(" Union All"
                          " Select"
                          " Count(Distinct Nurse.ReferenceNum) as [TotalRequests]"
                          " From Station..tbNurseLogbook Nurse"
                          " Inner Join Patient_Data..tbpatient Patient"
                          " on Nurse.Idnum = Patient.IdNum") +
           unprinted + QStringLiteral(" ) Requests");
}

// --- Request hold ------------------------------------------------------------

QString EmployeeName(const QString &employeeCode)
{
    return QStringLiteral("SELECT FirstName, LastName FROM PASSWORD..tbPasswordMain WHERE EmployeeID = ") +
           SqlLiteral(employeeCode);
}

// Gives a row only if the request is held by exactly this user, so the caller can test for a row.
// An empty userId matches a request that nobody holds, because a null holder is read as empty.
QString RequestHeldBy(const QString &requestTable, const QString &hospNum, const QString &requestNum,
                      const QString &userId)
{
    return QStringLiteral(" select isnull(isResultOngoing,'') as isResultOngoing from RADIOLOGY..%1 where "
                          "HOSPNUM = ")
               .arg(requestTable) +
           SqlLiteral(hospNum) + QStringLiteral(" AND RequestNum = ") + SqlLiteral(requestNum) +
           QStringLiteral(" and isnull(isResultOngoing,'') = ") + SqlLiteral(userId);
}

// Asks who holds the request, where RequestHeldBy asks whether one given user does. An empty value
// means the request is free; no row means the request was not found.
QString RequestHolder(const QString &requestTable, const QString &hospNum, const QString &requestNum)
{
    return QStringLiteral(
               "select isnull(isResultOngoing,'') as isResultOngoing from RADIOLOGY..%1 where HOSPNUM = ")
               .arg(requestTable) +
           SqlLiteral(hospNum) + QStringLiteral(" AND RequestNum = ") + SqlLiteral(requestNum);
}

// Writes the hold mark on a request; an empty mark frees it. The caller learns whether it worked
// from the number of rows changed.
QString HoldRequest(const QString &requestTable, const QString &mark, const QString &hospNum,
                    const QString &requestNum, const QString &onlyFrom)
{
    QString sql = QStringLiteral("UPDATE RADIOLOGY..%1 SET isResultOngoing = ").arg(requestTable) +
                  SqlLiteral(mark) + QStringLiteral(" where HOSPNUM = ") + SqlLiteral(hospNum) +
                  QStringLiteral(" AND RequestNum = ") + SqlLiteral(requestNum);
    // With onlyFrom given, the check and the write happen in one statement: if 'A12' is expected
    // but 'B07' holds the request by then, no row changes and the other hold survives. An empty
    // onlyFrom means no condition, so whatever mark is there gets overwritten.
    if (!onlyFrom.isEmpty())
        sql += QStringLiteral(" and isnull(isResultOngoing,'') = ") + SqlLiteral(onlyFrom);
    return sql;
}

// Takes the hold only if the request is free, already carries this mark, or is held by the one
// user whose hold the caller agreed to replace. Say 'A12' takes over from 'B07': if 'C03' has
// taken the request in the meantime, no row changes. Testing and writing in one update leaves no
// gap between them, and retaking one's own hold succeeds.
QString TakeHold(const QString &requestTable, const QString &mark, const QString &hospNum,
                 const QString &requestNum, const QString &agreedHolder)
{
    return QStringLiteral("UPDATE RADIOLOGY..%1 SET isResultOngoing = ").arg(requestTable) +
           SqlLiteral(mark) + QStringLiteral(" where HOSPNUM = ") + SqlLiteral(hospNum) +
           QStringLiteral(" AND RequestNum = ") + SqlLiteral(requestNum) +
           QStringLiteral(" and isnull(isResultOngoing,'') in ('', ") + SqlLiteral(mark) +
           QStringLiteral(", ") + SqlLiteral(agreedHolder) + QStringLiteral(")");
}

// --- The shared procedure class ---------------------------------------------

QString SaveHeartRequestItems(const QStringList &values)
{
    // The caller supplies the whole argument list, so its order and length must fit the procedure.
    // InsertLogRemarks, StageResultPrint and DrawChargeSlip also leave the list to the caller.
    return QStringLiteral("Cardio.dbo.spHrt_SaveRequestItems  ") + literals(values, commaSpace);
}

// Joined by hand because the third argument is a fixed, unquoted 2, which the literals helper
// would have quoted.
QString SearchPreviousPatient(const QString &revenueId, const QString &patientType, const QString &search)
{
    return QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient ") + SqlLiteral(revenueId) + commaSpace +
           SqlLiteral(patientType) + QStringLiteral(", 2, ") + SqlLiteral(search);
}

QString LogUserUpdate(const QString &user, const QString &sectionForm, const QString &activity)
{
    return QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate ") +
           literals({user, sectionForm, activity}, comma);
}

// A null LogOutDate picks out log-ins that are still open. An employee with two open log-ins gives
// two rows, in no set order.
QString OpenLoginRemarks(const QString &employeeCode)
{
    return QStringLiteral("Select Remarks From Radiology..tbRadiology_Userlogin Where EmployeeID = ") +
           SqlLiteral(employeeCode) + QStringLiteral(" and LogOutDate is null;");
}

QString UpdateLogRemarks(const QString &employeeCode, const QString &remarks)
{
    return QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks ") +
           literals({employeeCode, remarks}, commaSpace);
}

// The procedure call ends in one fixed argument that is added here, so the caller leaves it out.
// The list must hold at least one value, or the call would begin with a comma.
QString InsertLogRemarks(const QStringList &values)
{
    return QStringLiteral("Radiology..sp_Radio_InsertLogRemarks ") + literals(values, commaSpace) +
           QStringLiteral(", ''");
}

QString InventoryType(const QString &locationId)
{
    return QStringLiteral(
               "Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation Where "
               "LocationID =") +
           SqlLiteral(locationId);
}

// PostedAt, the day the stock reports count a posting on, is the server's
// moment of the save (one moment for every row of a save).
QString AppendStockCard(const QStringList &values)
{
    // The values are joined without quoting, so each must already be a finished SQL expression: a
    // quoted literal, a number or NULL. The list must hold sixteen entries in the order of the
    // columns HospNum to Extra; PostedAt is the seventeenth and is filled by GETDATE(). One entry
    // more or fewer makes the server reject the insert.
    return QStringLiteral(
               "INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, PostingTime, Reference, "
               "Quantity, Amount, EmployeeID, RequestedBy, LocationID, RoomID, InventoryCode, RevenueID, "
               "RequestNum, TransType, Extra, PostedAt) VALUES (") +
           values.join(commaSpace) + QStringLiteral(", GETDATE())");
}

// --- Doctors -----------------------------------------------------------------

QString DoctorExists(const QString &doctorCode)
{
    // The code is selected back only to show that the doctor exists; an empty result means it does
    // not.
    return QStringLiteral("Select DoctorID from Build_File..tbCoDoctor Where DoctorID = ") +
           SqlLiteral(doctorCode);
}

// The function call gives one row even for an unknown code, so this cannot serve as an existence
// test the way DoctorExists can.
QString DoctorName(const QString &doctorCode)
{
    return QStringLiteral("Select Radiology.dbo.fn_GetDoctorsName(") + SqlLiteral(doctorCode) +
           QStringLiteral(") DocName ");
}

// SqlSurnameFirst receives column names, not values, so the name is put together on the server for
// each row. Unlike DoctorName, an unknown code gives no row here.
QString DoctorFullName(const QString &doctorCode)
{
    return QStringLiteral("Select UPPER(%1) [Emp] FROM Build_File..tbCoDoctor WHERE DoctorID = ")
               .arg(platform::SqlSurnameFirst(QStringLiteral("Lastname"), QStringLiteral("Firstname"),
                                              QStringLiteral("Middlename"))) +
           SqlLiteral(doctorCode);
}

QString DoctorRow(const QString &doctorCode)
{
    return QStringLiteral("select * from BUILD_FILE..tbCoDoctor where DoctorID = ") + SqlLiteral(doctorCode);
}

QString DoctorSpecialization(const QString &doctorCode)
{
    return QStringLiteral("Radiology..spDoctor_Specialization") + SqlLiteral(doctorCode);
}

// Admitted patients and outpatients keep their doctor in different tables and columns. Both
// branches name the result DoctorID, so the caller reads it the same way in either case; a null
// doctor comes back empty.
QString AttendingDoctor(const QString &idNum, bool admission)
{
    return (admission
                ? QStringLiteral("Select Top 1 IsNull(AttendingDR1,'') DoctorID From Patient_Data..tbPatient "
                                 "Where IDNum = ")
                : QStringLiteral("Select Top 1 IsNull(DoctorID1,'') DoctorID From Patient_Data..tbOutPatient "
                                 "Where IDNum = ")) +
           SqlLiteral(idNum);
}

QString DefaultRadiologist(const QString &revenueId)
{
    return QStringLiteral("SELECT * FROM RADIOLOGY..tbRadDefaultRadiologist Where RevenueID = ") +
           SqlLiteral(revenueId);
}

// Goes from a log-in to a doctor through the UserID column. Top 1 has no Order By, so if two
// doctors share a user, which one comes back is not defined. isRadiologist is 1 only for 'Y'; null
// and other values give 0.
QString DoctorOfEmployee(const QString &employeeCode)
{
    return QStringLiteral("SELECT top 1 DoctorID, Radiology.dbo.fn_GetDoctorsName(DoctorID) DoctorName, ") +
           QStringLiteral(
               " UserID as EmployeeID, Patient_Data.dbo.fn_GetEmployeeName(userid) EmployeeName, ") +
           QStringLiteral(" case when isnull(radiologist,'') = 'Y' then 1 else 0 end as isRadiologist") +
           QStringLiteral(" FROM Build_File..tbcoDoctor D ") + QStringLiteral(" WHERE userid = ") +
           SqlLiteral(employeeCode);
}

// --- Masters, stock and accounts --------------------------------------------

QString CivilStatus(const QString &code)
{
    return QStringLiteral("SELECT civilStatus FROM Build_File..tbCoCivilStatus WHERE civilStatusId = ") +
           SqlLiteral(code);
}

// Without a table name the lookup falls back to tbInterpretationTempMaster; a given name replaces
// just the table, and the code is matched the same way.
QString InterpretationEquipment(const QString &table, const QString &code)
{
    if (table.isEmpty())
        return QStringLiteral("select Equipment from radiology..tbInterpretationTempMaster where code =") +
               SqlLiteral(code);
    return QStringLiteral("SELECT equipment FROM radiology..%1 where code = ").arg(table) + SqlLiteral(code);
}

QString SectionIDOfItem(const QString &itemCode)
{
    return QStringLiteral("Radiology..spRadio_CheckSectionID ") + SqlLiteral(itemCode);
}

// The '2' between section and hospital number is a fixed argument, already quoted inside the
// separator text.
QString SearchFileNumber(const QString &revenueId, const QString &hospNum)
{
    return QStringLiteral("Radiology..spRadio_SearchFileNum ") + SqlLiteral(revenueId) +
           QStringLiteral(",'2',") + SqlLiteral(hospNum);
}

QString InventorySwitch89()
{
    return QStringLiteral(
        "SELECT ISNULL(KeyValue, 0) AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'");
}

// A null quantity reads as 0, but an item with no stock row at the location gives an empty result,
// so the caller has to treat both as nothing on hand if that is what it needs.
QString ItemOnHand(const QString &itemId, const QString &locationId)
{
    return QStringLiteral("select isnull(OnHand,0)Onhand from INVENTORY..tbinvent where ItemID = ") +
           SqlLiteral(itemId) + QStringLiteral(" and LocationID = ") + SqlLiteral(locationId);
}

QString SearchAccount(const QString &idNum)
{
    return QStringLiteral("Radiology..spRadio_SearchAccount ") + SqlLiteral(idNum);
}

// --- Log-in, rights and identity ------------------------------------------------

QString UserRightsRow(const QString &employeeCode)
{
    // Returns the rights rows whether or not they are active; RightsRowInForce supplies the
    // condition that narrows a query to active ones.
    return QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID = %1")
        .arg(SqlLiteral(employeeCode));
}

// Builds a condition for use inside another statement, not a statement of its own. With alias f it
// reads f.isActive = '1', and with an empty alias the prefix and its dot are left out. A null
// isActive does not pass.
QString RightsRowInForce(const QString &alias)
{
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QStringLiteral("isActive = '1'");
}

// Finds an employee who has rights rows of which none is active. One inactive row gives a result;
// an inactive and an active one together give none, and neither does an employee without rows.
// That separates rights set aside from rights never granted. Both placeholders are filled in a
// single arg call, so text like %2 inside the employee code is not replaced.
QString RightsRowSetAside(const QString &employeeCode)
{
    return QStringLiteral("SELECT EmployeeID FROM RADIOLOGY..tbRadioUserRights r WHERE r.EmployeeID = %1 AND "
                          "NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioUserRights f WHERE f.EmployeeID = "
                          "r.EmployeeID AND %2)")
        .arg(SqlLiteral(employeeCode), RightsRowInForce(QStringLiteral("f")));
}

QString RadiologyUsers(const QString &sectionId, const QString &search)
{
    return QStringLiteral("RADIOLOGY..spRadio_SearcRadioUsers ") + SqlLiteral(sectionId) +
           QStringLiteral(",") + SqlLiteral(search);
}

// Deletes this employee's rows alone, so dumps of other users in the same table stay. DumpedRights
// reads that table, so it finds nothing for the employee until new rows are written.
QString ClearDumpedRights(const QString &employeeCode)
{
    return QStringLiteral("delete from RADIOLOGY..tbradiodumpuserrights where EmployeeID = %1")
        .arg(SqlLiteral(employeeCode));
}

QString DumpSavedRights(const QString &employeeCode)
{
    return QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights %1").arg(SqlLiteral(employeeCode));
}

QString DumpedRights(const QString &employeeCode)
{
    return QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = %1")
        .arg(SqlLiteral(employeeCode));
}

// Gives a row only if the employee's original department is IMG or 00. The column is called Emp
// but holds the department code, so the test is whether a row came back.
QString ImagingEmployee(const QString &employeeCode)
{
    return QStringLiteral(
               "Select OriginalDepartment[Emp] FROM PASSWORD..tbpasswordmain WHERE Employeeid = %1 "
               "and OriginalDepartment IN ('IMG','00')")
        .arg(SqlLiteral(employeeCode));
}

// The enciphered value is passed on as it is; enciphering has to happen before the call.
QString CheckIfCanVerify(const QString &sectionId, const QString &employeeCode, const QString &enciphered)
{
    return QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify ") +
           literals({sectionId, employeeCode, enciphered}, comma);
}

// The old value comes before the new one, both already enciphered. They are plain strings in
// positional arguments, so swapping them would go unnoticed by the compiler.
QString ChangePassword(const QString &employeeCode, const QString &oldEnciphered,
                       const QString &newEnciphered)
{
    return QStringLiteral("PASSWORD..spPass_ChangePassword ") +
           literals({employeeCode, oldEnciphered, newEnciphered}, comma);
}

// --- Institution, settings and self-update -----------------------------------

QString HospitalInfo()
{
    // There is no Where clause, so every row of the table is returned. The three isnull columns
    // fall back to '0', while the first four, IsAllowWalkInEntry among them, can still come back
    // null.
    return QStringLiteral("select ClientName,") + QStringLiteral(" Company, ") +
           QStringLiteral(" Address1, ") + QStringLiteral(" IsAllowWalkInEntry, ") +
           QStringLiteral(
               " isnull(enableRISPrintCSlipCashOnRequest,'0') as enableRISPrintCSlipCashOnRequest,") +
           QStringLiteral(" isnull(RISIdleTimeLock,'0') as RISIdleTimeLock,") +
           QStringLiteral(" isnull(PDAF,'0') as PDAF ") +
           QStringLiteral(" from PATIENT_DATA..tbHospitalInfo");
}

QString RisSettings()
{
    return QStringLiteral(
        "select SettingID,SettingName,SettingValue from radiology..tbrissettings order by SettingID asc");
}

// The result column has no name, so it must be read by position.
QString UpdateAvailable()
{
    return QStringLiteral("SELECT ISNULL(isRISUpdateAvail,'') FROM patient_data..tbhospitalinfo");
}

// The Order By is essential: without it the server may return the lines in any order, and lines
// put together from them could end up shuffled.
QString UpdateLines()
{
    return QStringLiteral(
        "select lineNumber,lineCode from radiology..tblBatchLineCodes order by lineNumber asc");
}

// Style 101 gives text in the form mm/dd/yyyy, exactly ten characters, not a date value. Such text
// does not sort by date across years; ServerNow returns a real date and time. Both use the
// server's clock, so workstations with a wrong clock still agree.
QString ServerToday()
{
    return QStringLiteral("Select convert(varchar(10),getdate(),101) as DateToday");
}

QString ServerNow()
{
    return QStringLiteral("select GETDATE() AS Tdate");
}

// --- E-mailed results -----------------------------------------------------------

QString PatientInfo(const QString &hospNum)
{
    // The three trailing arguments are fixed; only the hospital number varies.
    return QStringLiteral("RADIOLOGY..spRadio_PatientInfo ") + SqlLiteral(hospNum) +
           QStringLiteral(", '', '', ''");
}

QString DoctorNames(const QString &doctorCode)
{
    return QStringLiteral(
               "SELECT Firstname, Middlename, Lastname FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ") +
           SqlLiteral(doctorCode);
}

// SortOrder decides the sequence of the addresses, so a caller can rely on the first row being the
// one ranked first.
QString PatientEmailAddresses(const QString &hospNum)
{
    return QStringLiteral("SELECT EmailAddress FROM Radiology..tbRISPatientEmailAddresses WHERE HospNum = ") +
           SqlLiteral(hospNum) + QStringLiteral(" ORDER BY SortOrder");
}

QString InquiryResult(const QString &gtype, const QString &requestNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_InquiryResult ") + literals({gtype, requestNum}, commaSpace);
}

QString InquiryInterpret(const QString &gtype, const QString &requestNum, const QString &hospNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_InquiryInterpret ") +
           literals({gtype, requestNum, hospNum}, commaSpace);
}

QString StageResultPrint(const QStringList &values)
{
    return QStringLiteral("RADIOLOGY..spRadio_ResultPrint ") + literals(values, commaSpace);
}

// Writes '1' when the e-mail was requested, the same value MarkResultReleased sets, and '2'
// otherwise. Code that tests isReleased for '1' alone therefore does not see results marked with
// '2'.
QString MarkResultSent(const QString &resultTable, bool emailRequested, const QString &requestNum,
                       const QString &hospNum)
{
    return QStringLiteral("update radiology..") + resultTable + QStringLiteral(" set isReleased = ") +
           (emailRequested ? QStringLiteral("'1'") : QStringLiteral("'2'")) +
           QStringLiteral(" where requestnum = ") + SqlLiteral(requestNum) +
           QStringLiteral(" and hospnum = ") + SqlLiteral(hospNum);
}

// --- Charge slips -----------------------------------------------------------------

QString DrawChargeSlip(const QStringList &schemeValues)
{
    return QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip ") + literals(schemeValues, commaSpace);
}

// --- Film file numbers ---------------------------------------------------------

QString FileNumUpdate(const QString &section, const QString &fileNumber, const QString &hospNum,
                      const QString &last, const QString &first, const QString &middle)
{
    // File number and hospital number are trimmed before quoting, so surrounding blanks are not
    // sent. FileNumberHolder trims its number the same way, which keeps saving and searching in
    // step. The names are passed untouched.
    return QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate ") +
           literals(
               {section, platform::vb::Trim(fileNumber), platform::vb::Trim(hospNum), last, first, middle},
               QStringLiteral(","));
}

// Calls the procedure with the section alone. AdvanceFileNoCounter and AdvanceFileNoCounterIfNext
// call the same one with two and three arguments, so a change to its parameters touches all three.
QString FileNoSetup(const QString &section)
{
    return QStringLiteral("Radiology..Sp_RadioFileNoSetup ") + SqlLiteral(section);
}

QString AdvanceFileNoCounter(const QString &section)
{
    return QStringLiteral("Radiology..Sp_RadioFileNoSetup ") +
           literals({section, QStringLiteral("1")}, QStringLiteral(","));
}

// Adds the number as a third argument to the call AdvanceFileNoCounter makes, trimmed as in
// FileNumUpdate so that blanks do not make equal numbers look different.
QString AdvanceFileNoCounterIfNext(const QString &section, const QString &number)
{
    return QStringLiteral("Radiology..Sp_RadioFileNoSetup ") +
           literals({section, QStringLiteral("1"), platform::vb::Trim(number)}, QStringLiteral(","));
}

// Top 1 limits the answer to one holder even if several patients carry the number in this section.
// No row means the number is not in use there.
QString FileNumberHolder(const QString &section, const QString &number)
{
    return QStringLiteral("SELECT TOP 1 HospNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = ") +
           SqlLiteral(section) + QStringLiteral(" AND FileNum = ") + SqlLiteral(platform::vb::Trim(number));
}

// Records the two reference numbers of a save under its token, with the server's time.
// SavedUnderMark reads them back by the same token, so a caller unsure whether a save went through
// can look it up before saving again.
QString InsertSaveMark(const QString &token, const QString &refNum, const QString &readerRefNum)
{
    return QStringLiteral("INSERT INTO RADIOLOGY..tbRadSaveTokens (Token, RefNum, ReaderRefNum, SavedAt) "
                          "VALUES (") +
           platform::SqlLiterals({token, refNum, readerRefNum}) + QStringLiteral(", GETDATE())");
}

// A row means a save was recorded under this token and gives its reference numbers; no row means
// none was.
QString SavedUnderMark(const QString &token)
{
    return QStringLiteral("SELECT RefNum, ReaderRefNum FROM RADIOLOGY..tbRadSaveTokens WHERE Token = ") +
           SqlLiteral(token);
}

} // namespace common::statements
