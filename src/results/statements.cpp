/*
 * Builds the SQL text that result entry sends to the server and returns it as strings; nothing is
 * executed here, so a caller decides the connection, the transaction and the order. Values pass
 * through one quoting helper, while table and column names are spliced in bare, either picked from
 * the section form or handed over by the caller. Small helpers join the quoted values, choose the
 * section's table and build the shared where clause, so the updates of one result agree on which
 * row they touch. Table names are filled in before values are appended, so a percent sign in a
 * typed value is never taken for a placeholder.
 */
#include "results/statements.h"

#include "common/statements.h"
#include "platform/database/database.h"

#include <utility>

namespace results::sql {

namespace {

// The quoting step for values in this namespace. It makes a literal, so it must not be used for a
// table or column name, which would then be compared or parsed as text.
QString L(const QString &value)
{
    return platform::SqlLiteral(value);
}

// Puts the separator only between values, so the caller writes the blank after the procedure name
// itself. An empty list gives an empty string.
QString joined(const QStringList &values, const QString &separator)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << L(v);
    return quoted.join(separator);
}

// Values at positions (from 1) quoted and joined, each preceded by the
// separator the statement has before it.
QString positional(const QStringList &values, const QStringList &separators)
{
    QString out;
    // Position i takes the separator at index i, so separators.at(0) stands between the procedure
    // name and the first value. Past the end of the separators a plain comma is used; surplus
    // separators are ignored when fewer values arrive.
    for (int i = 0; i < values.size(); ++i)
        out += (i < separators.size() ? separators.at(i) : QStringLiteral(",")) + L(values.at(i));
    return out;
}

// The flag changes only the letter case of two names, for ULTRA and MAMMO; the other forms get one
// spelling for both uses. Forms are compared with case, so "xray" is not XRAY and ends at
// tbResultMaster, as does an empty form.
QString tableFor(const QString &sectionForm, bool verifier)
{
    if (sectionForm == QLatin1String("XRAY")) return QStringLiteral("tbXRResult");
    if (sectionForm == QLatin1String("CTSCAN")) return QStringLiteral("tbCTResult");
    if (sectionForm == QLatin1String("ULTRA"))
        return verifier ? QStringLiteral("tbULResult") : QStringLiteral("tbULREsult");
    if (sectionForm == QLatin1String("MRI")) return QStringLiteral("tbMRIResult");
    if (sectionForm == QLatin1String("MAMMO"))
        return verifier ? QStringLiteral("tbMAMMOResult") : QStringLiteral("tbMammoResult");
    if (sectionForm == QLatin1String("OBULTRA")) return QStringLiteral("tbOBULResult");
    if (sectionForm == QLatin1String("NUCLEAR")) return QStringLiteral("tbNucLogBook");
    return QStringLiteral("tbResultMaster");
}

// The forms listed here must stay the ones tableFor gives a table of their own. A form missing
// from this list is treated as sharing tbResultMaster and gets the extra revenue condition.
bool isOtherForm(const QString &sectionForm)
{
    static const QStringList named = {
        QStringLiteral("XRAY"),  QStringLiteral("CTSCAN"),  QStringLiteral("ULTRA"),  QStringLiteral("MRI"),
        QStringLiteral("MAMMO"), QStringLiteral("OBULTRA"), QStringLiteral("NUCLEAR")};
    return !named.contains(sectionForm);
}

// Starts with a blank so that it can follow a set clause directly. For XRAY the request number
// alone picks the row; for a form outside the named ones, the table is shared by sections, so the
// revenue ID is added to keep an update off another section's result.
QString requestCondition(const QString &sectionForm, const QString &requestNum, const QString &revenueId)
{
    QString where = QStringLiteral(" where REquestNum = ") + L(requestNum);
    if (isOtherForm(sectionForm)) where += QStringLiteral(" and Revenueid =") + L(revenueId);
    return where;
}

} // namespace

// Answers by presence: a row means this section has a result for the request, and no row means it
// has none. The selected column carries nothing new.
QString ResultExists(const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral("Select Requestnum From Radiology..tbRadiologyResults Where Requestnum = ") +
           L(requestNum) + QStringLiteral(" and RevenueID = ") + L(revenueId);
}

QString InquiryInterpret(const QString &gtype, const QString &requestNum, const QString &hospNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_InquiryInterpret ") + L(gtype) + QStringLiteral(", ") +
           L(requestNum) + QStringLiteral(",") + L(hospNum);
}

// A stored NULL comes back as 0 or as empty text, but a request without a result still gives no
// row at all, so the reader has to test for that first. The equipment is read from
// interpretationcode and answered under the name instrumentcode.
QString EditCountAndEquipment(const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral(
               "SELECT isnull(EditCount,0) as Count,isnull(interpretationcode,'') as instrumentcode "
               "from RADIOLOGY..tbRadiologyResults WHERE RequestNum = ") +
           L(requestNum) + QStringLiteral(" and RevenueID = ") + L(revenueId);
}

// FindVerifiedResult reads Examination, Radiologist and ResultDate from this answer, both for the
// user's check and again inside the withdrawal's transaction, so the two readings can be compared
// field by field.
QString InquiryResult(const QString &gtype, const QString &requestNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_InquiryResult ") +
           joined({gtype, requestNum}, QStringLiteral(","));
}

QString LoadInterpretation(const QString &gtype, const QString &requestNum, const QString &rtf,
                           const QString &doctorId, const QString &resultDate)
{
    return QStringLiteral("RADIOLOGY..spRadio_LoadInterpretation ") +
           joined({gtype, requestNum, rtf, doctorId, resultDate}, QStringLiteral(","));
}

QString LoadRequest(const QString &gtype, const QString &requestNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_LoadRequest ") +
           joined({gtype, requestNum}, QStringLiteral(","));
}

QString NurseRemarks(const QString &revenueId, const QString &idNum, const QString &examCode)
{
    return QStringLiteral("Select IsNull(Remarks,'') Remarks From Station..tbNurseCommunicationFile Where "
                          "RevenueID = ") +
           L(revenueId) + QStringLiteral(" and IDNum = ") + L(idNum) + QStringLiteral(" and ItemID =  ") +
           L(examCode);
}

QString PrintDiagnosis(const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral("RADIOLOGY..Rad_print_Diagnosis ") +
           joined({requestNum, revenueId}, QStringLiteral(", "));
}

// historyTable goes in as a bare identifier and must be a table name chosen by the program, not
// typed text. Distinct works on the shown columns, and date style 100 stops at the minute, so rows
// with the same version, verifier and minute appear once.
QString ResultVersions(const QString &historyTable, const QString &requestNum)
{
    return QStringLiteral("Select Distinct IsNull(Version,'0') Version, Convert(Varchar(50),VerifyDate,100) "
                          "[Verify Date], Radiology.dbo.fn_GetEmployeeName(VerifybyID) [Verified By] From "
                          "Radiology..%1 Where RequestNum = ")
               .arg(historyTable) +
           L(requestNum);
}

QString VersionRow(const QString &historyTable, const QString &requestNum, const QString &version)
{
    return QStringLiteral(
               "Select top 1 [Version], VerifyDate, Interpretation, Remarks, "
               "Radiology.dbo.Fn_GetDoctorsName(RadCode) Resident, "
               "IsNull(Radiology.dbo.Fn_GetDoctorsName(RadCode2),'') Consultant,IsNull(Reason,'') "
               "Reason,ISNULL(ReasonCategory,'') ReasonCategory From Radiology..%1 Where RequestNum = ")
               .arg(historyTable) +
           L(requestNum) + QStringLiteral(" and version = ") + L(version);
}

// A hospital number beginning with a capital T is looked up among the cash patients, any other, an
// empty one included, in the master table. For example "T100" reads tbcashpatient and "100" reads
// tbmaster.
QString PatientBirthDate(const QString &hospNum)
{
    const bool walkIn = hospNum.startsWith(QLatin1Char('T'));
    return (walkIn ? QStringLiteral("select * from patient_data..tbcashpatient where hospnum = ")
                   : QStringLiteral("select * from patient_data..tbmaster where hospnum = ")) +
           L(hospNum);
}

QString DoctorOfUser(const QString &employeeCode)
{
    return QStringLiteral("SELECT DoctorID FROM Build_file..tbcoDoctor where UserID = ") + L(employeeCode);
}

QString Findings(const QString &idNum)
{
    return QStringLiteral("SELECT TOP 1 XrayFindings FROM REGISTER..tbPhysicalExamination where idNum = ") +
           L(idNum);
}

QString FindingsNote(const QString &idNum)
{
    return QStringLiteral(
               "SELECT TOP 1 XrayFindingsNote FROM REGISTER..tbPhysicalExamination where idNum = ") +
           L(idNum);
}

// Answers the rad tech's code and name from one row. The section form picks the result and request
// tables and the request column that names who made the request, which is the last fallback when
// the result has no rad tech.
QString RadTechOfResult(const QString &sectionForm, const QString &requestNum)
{
    QString result, request, by = QStringLiteral("Req.[By]");
    if (sectionForm == QLatin1String("XRAY")) {
        result = QStringLiteral("tbXRResult");
        request = QStringLiteral("tbXRRequest");
    } else if (sectionForm == QLatin1String("ULTRA")) {
        result = QStringLiteral("tbULResult");
        request = QStringLiteral("tbULRequest");
    } else if (sectionForm == QLatin1String("CTSCAN")) {
        result = QStringLiteral("tbCTResult");
        request = QStringLiteral("tbCTRequest");
    } else if (sectionForm == QLatin1String("MRI")) {
        result = QStringLiteral("tbMRIResult");
        request = QStringLiteral("tbMRIRequest");
    } else if (sectionForm == QLatin1String("OBULTRA")) {
        result = QStringLiteral("tbOBULResult");
        request = QStringLiteral("tbOBULRequest");
    } else if (sectionForm == QLatin1String("MAMMO")) {
        // The MAMMO and NUCLEAR request tables are read by their UserID column, where the other
        // forms use By.
        result = QStringLiteral("tbMammoResult");
        request = QStringLiteral("tbMammoMaster");
        by = QStringLiteral("Req.UserID");
    } else if (sectionForm == QLatin1String("NUCLEAR")) {
        result = QStringLiteral("tbNucLogBook");
        request = QStringLiteral("tbNucMaster");
        by = QStringLiteral("Req.UserID");
    } else {
        result = QStringLiteral("tbResultMaster");
        request = QStringLiteral("tbRequestMaster");
        by = QStringLiteral("Req.[by]");
    }
    // True when the transcriber is not a doctor's user. With transcriber E1 and no doctor row, ''
    // <> 'E1' holds and the transcriber may stand in for a missing rad tech; with a doctor row,
    // 'E1' <> 'E1' fails and the Else branch runs. A NULL transcriber also goes to Else, since the
    // comparison is then unknown.
    const QString w =
        QStringLiteral(" Case When isNull((Select top 1 IsNull(UserID, '') From Build_File..tbcoDoctor "
                       "Where UserID = Res.TranscribedbyID),'') <> Res.TranscribedbyID Then ");
    const QString f1 = QStringLiteral(" IsNull(Res.RadTech,%1) ").arg(by);
    const QString f2 = QStringLiteral(" RADIOLOGY.dbo.fn_GetEmployeeName(IsNull(Res.RadTech,%1)) ").arg(by);
    // The same condition is written twice, once for the code and once for the name; both must
    // change together or the name could belong to another person than the code. The outer join
    // keeps the result's row even when its request row is gone.
    return QStringLiteral("Select Top 1 ") + w + QStringLiteral(" IsNull(Res.RadTech,Res.TranscribedbyID) ") +
           QStringLiteral(" Else ") + f1 + QStringLiteral(" End as RadTech, ") + w +
           QStringLiteral(" RADIOLOGY.dbo.fn_GetEmployeeName(IsNull(Res.RadTech,Res.TranscribedbyID)) ") +
           QStringLiteral(" Else ") + f2 + QStringLiteral(" End As RadTechName ") +
           QStringLiteral(" From Radiology..%1 Res ").arg(result) +
           QStringLiteral(" Left Outer Join Radiology..%1 Req on Req.RequestNum = Res.RequestNum ")
               .arg(request) +
           QStringLiteral(" where Res.RequestNum = ") + L(requestNum) + QStringLiteral(" ");
}

// The inner join means that a request whose ProfID matches no doctor gives no row, just like a
// request whose status is not X.
QString RequestReader(const QString &revenueId, const QString &requestNum)
{
    // The middle name's initial and its period, or nothing without one.
    return QStringLiteral(
               "select a.profID,%1 as "
               "Name from radiology..tbradiologyrequests a  inner join Build_File..tbcodoctor b on "
               "b.DoctorID = a.ProfID  where a.revenueid = ")
               .arg(platform::SqlSurnameFirst(
                   QStringLiteral("b.Lastname"), QStringLiteral("b.FirstName"),
                   QStringLiteral("NULLIF(left(LTRIM(b.Middlename),1), '') + '.'"))) +
           L(revenueId) + QStringLiteral(" and a.requestnum = ") + L(requestNum) +
           QStringLiteral(" and a.Status = 'X' ");
}

// The left join keeps an employee who has a rights row but no verify row: that gives a row with a
// NULL Access, whereas an employee without a rights row in force gives no row. The alias handed to
// RightsRowInForce must stay the one used for tbRadioUserRights.
QString VerifyRights(const QString &employeeCode)
{
    return QStringLiteral(
               "select R.Access from RADIOLOGY..tbRadioUserRights E Left Join Radiology..tbVerifyRights "
               "R on E.EmployeeID = R.EmployeeId WHERE E.EmployeeID = ") +
           L(employeeCode) + QStringLiteral(" and ") +
           common::statements::RightsRowInForce(QStringLiteral("E"));
}

QString RevenueOfGroup(const QString &gtype)
{
    return QStringLiteral("select RevenueID from Radiology..tbRadiologyRevenues where GType = ") + L(gtype);
}

// NumCase is in the answer only when withNumCase is set, so a caller must not read that column
// otherwise. The row is chosen the same way in both cases.
QString Classification(const QString &requestNum, const QString &revenueId, const QString &hospNum,
                       bool withNumCase)
{
    return (withNumCase
                ? QStringLiteral("SELECT MSSCLassification , NumCase from Radiology..tbRadiologyRequests "
                                 "where RequestNum = ")
                : QStringLiteral("SELECT MSSCLassification from Radiology..tbRadiologyRequests where "
                                 "RequestNum = ")) +
           L(requestNum) + QStringLiteral(" AND Revenueid = ") + L(revenueId) +
           QStringLiteral(" AND HospNum = ") + L(hospNum);
}

// A test for presence like ResultExists, but by the exam's item code instead of the revenue ID.
QString ResultOfExam(const QString &requestNum, const QString &examCode)
{
    return QStringLiteral("SELECT 1 FROM RADIOLOGY..TBRADIOLOGYRESULTs WHERE RequestNum = ") + L(requestNum) +
           QStringLiteral(" AND ItemCode = ") + L(examCode);
}

// The values are positional, so their order and number must match the procedure's parameters;
// nothing here checks the count.
QString SaveResult(const QStringList &values)
{
    QStringList seps;
    for (int i = 0; i < 34; ++i)
        seps << QStringLiteral(",");
    // A blank, not a comma, has to part the procedure name from the first value.
    seps[0] = QStringLiteral(" ");
    for (int i : {21, 22, 24, 25, 26, 27}) // before values 22, 23, 25 to 28
        seps[i] = QStringLiteral(", ");
    return QStringLiteral("RADIOLOGY..spRadio_SaveResult") + positional(values, seps);
}

QString SaveRetrieve(const QStringList &values)
{
    QStringList seps;
    for (int i = 0; i < 19; ++i)
        seps << QStringLiteral(", ");
    seps[0] = QStringLiteral(" ");
    // Indexes count from 0 and values from 1: index 15 is the separator before value 16. Values 5
    // to 15 keep the comma and blank set by the loop above.
    for (int i : {1, 2, 3, 15, 16, 17, 18}) // values 2 to 4 and 16 to 19 follow a bare comma
        seps[i] = QStringLiteral(",");
    return QStringLiteral("RADIOLOGY..spRadio_SaveRetrieve") + positional(values, seps);
}

QString SaveVersion(const QStringList &values)
{
    QStringList seps;
    for (int i = 0; i < 17; ++i)
        seps << QStringLiteral(",");
    seps[0] = QStringLiteral(" ");
    for (int i = 4; i <= 11; ++i) // values 5 to 12 follow ", "
        seps[i] = QStringLiteral(", ");
    return QStringLiteral("RADIOLOGY..spRadio_SaveVersion") + positional(values, seps);
}

QString UpdateFileNumber(const QString &hospNum, const QString &fileNo, const QString &gtype,
                         const QString &requestNum)
{
    return QStringLiteral("Radiology..spRadio_UpdateFileNumber ") +
           joined({hospNum, fileNo, gtype, requestNum}, QStringLiteral(", "));
}

QString EditCountTable(const QString &sectionForm)
{
    return tableFor(sectionForm, false);
}

QString VerifierTable(const QString &sectionForm)
{
    return tableFor(sectionForm, true);
}

// Sets the flag to NULL rather than to a "no" value, and uses the verifier spelling of the table
// name.
QString ClearReleased(const QString &sectionForm, const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral("UPDATE RADIOLOGY..%1 set isReleased = NULL").arg(VerifierTable(sectionForm)) +
           requestCondition(sectionForm, requestNum, revenueId);
}

// Assigning the column to itself still takes the row's update lock, which lasts until the
// transaction ends. It therefore has to run inside an open transaction and before the result is
// read again, as WithdrawVerifiedResult does; outside one the lock is gone at once. With no stored
// result, no row matches and nothing is held.
QString HoldResult(const QString &sectionForm, const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral("UPDATE RADIOLOGY..%1 set EditCount = EditCount").arg(EditCountTable(sectionForm)) +
           requestCondition(sectionForm, requestNum, revenueId);
}

// A NULL count is taken as 0 and becomes 1; a stored 2 becomes 3.
QString RaiseEditCount(const QString &sectionForm, const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral("UPDATE RADIOLOGY..%1 set EditCount = ISNULL(EditCount, 0) + 1")
               .arg(EditCountTable(sectionForm)) +
           requestCondition(sectionForm, requestNum, revenueId);
}

// Blanks alone count as empty, but a value that is kept is written untrimmed. With verifier1 ""
// and verifier2 "D7" only Verifier2 is set.
QString SetVerifiers(const QString &sectionForm, const QString &verifier1, const QString &verifier2,
                     const QString &requestNum, const QString &revenueId)
{
    QStringList sets;
    if (!verifier1.trimmed().isEmpty()) sets << QStringLiteral("Verifier1 = ") + L(verifier1);
    if (!verifier2.trimmed().isEmpty()) sets << QStringLiteral("Verifier2 = ") + L(verifier2);
    // Without this the statement would have an empty set clause. The caller has to check for the
    // empty string and send nothing.
    if (sets.isEmpty()) return {};
    return QStringLiteral("UPDATE RADIOLOGY..%1 set ").arg(VerifierTable(sectionForm)) +
           sets.join(QStringLiteral(", ")) + requestCondition(sectionForm, requestNum, revenueId);
}

QString ExamSupplies(const QString &revenueId, const QString &examCode)
{
    return QStringLiteral("Radiology..Radio_SaveBuildSupplies '0',") + L(revenueId) + QStringLiteral(", ") +
           L(examCode);
}

// Each form has its own active column, so "MRI" asks for departments with MRIActive = 'Y'. The
// column name is taken from this fixed list, not from the form text, which keeps it a valid
// identifier.
QString StockCardDepartments(const QString &sectionForm)
{
    static const std::pair<const char *, const char *> flags[] = {
        {"XRAY", "XRActive"},     {"CTSCAN", "CTActive"},  {"ULTRA", "USActive"},   {"MRI", "MRIActive"},
        {"MAMMO", "MAMMOActive"}, {"OBULTRA", "OBActive"}, {"NUCLEAR", "NUCActive"}};
    // The starting value also serves a form that is not in the list, an empty one included: it
    // reads the NUCActive departments. The table names here and in the loop differ only in letter
    // case.
    QString flag = QStringLiteral("NUCActive");
    QString table = QStringLiteral("Build_file..tbcorevenuecode");
    for (const auto &[form, column] : flags) {
        if (sectionForm == QLatin1String(form)) {
            flag = QString::fromLatin1(column);
            table = QStringLiteral("Build_file..tbcoRevenueCode");
        }
    }
    return QStringLiteral("Select isnull(RevenueID,'') RevenueID, isNull(ItemName,'') Revenue from ") +
           table + QStringLiteral(" where ") + flag +
           QStringLiteral(" = 'Y' and StockCardRevenueID in ('CS')");
}

// Both conditions are needed: rows staged by other users, and this user's rows for other
// admissions, stay.
QString DeleteStaging(const QString &employeeCode, const QString &admissionNum)
{
    // The staging table keeps the admission number in IdNum.
    return QStringLiteral("DELETE RADIOLOGY..tbRadioResult WHERE UserID =  ") + L(employeeCode) +
           QStringLiteral(" and IdNum = ") + L(admissionNum);
}

QString StageDirectPrint(const QStringList &values)
{
    QStringList seps;
    for (int i = 0; i < 28; ++i)
        seps << QStringLiteral(",");
    seps[0] = QStringLiteral(" ");
    // Index 18 is the separator before value 19, so these are values 19 to 24 and 26. Value 25
    // keeps its bare comma.
    for (int i : {18, 19, 20, 21, 22, 23, 25}) // the values that follow ", "
        seps[i] = QStringLiteral(", ");
    return QStringLiteral("RADIOLOGY..spRadio_ResultPrint") + positional(values, seps);
}

// The credential fills two neighbouring positions, as user name and as password. The finished text
// carries it, so the rule that it is never written to a log covers this statement too.
QString GenerateViewerUrl(const QString &requestNum, const QString &revenueId, const QString &hospNum,
                          const QString &credential, const QString &birth, const QString &patientName,
                          const QString &radiologist)
{
    return QStringLiteral("radiology..spRadio_GenerateURL") +
           joined({requestNum, revenueId, hospNum, QStringLiteral("OEM_UNLOAD"), credential, credential,
                   birth, patientName, radiologist, QStringLiteral("2")},
                  QStringLiteral(","));
}

} // namespace results::sql
