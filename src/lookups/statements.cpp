/*
 * Builds the SQL text that the look-ups send; nothing is run here. Values go in as quoted
 * literals, while table, column and procedure names are inserted as they stand and must come from
 * the program. The exact, count, list and by-code statements of one subject serve the successive
 * steps of RunLookup: a count must name its column RecCount, and a list carries ## inside quoted
 * values for the pick list to fill. A count and its list need matching conditions, or the count
 * could open an empty list.
 */
#include "lookups/statements.h"

#include "lookups/lookup_pattern.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/database/name_search.h"

#include <QStringList>

namespace lookups::sql {

using platform::SqlLiteral;

namespace {
// Ends inside a WHERE that already has a condition, so users append "AND ...". A Null status
// counts as active.
const QString CodeSearchDoctors =
    QStringLiteral("SELECT DoctorID, Lastname AS LastName, Firstname AS FirstName, Middlename AS MiddleName "
                   "FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = 'A' ");

// LoggedInRadiologist tests the Radiologist column for the same 'Y' that TagDoctor writes through
// this.
QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}
} // namespace

// ---- Doctors -----------------------------------------------------------------

QString DoctorSearch(const char *procedure, const char *mode, const QString &text)
{
    // With procedure "p", mode "1" and text "O'Neil" this gives: p '1','O''Neil'.
    return ProcCall(QString::fromLatin1(procedure), {QString::fromLatin1(mode), text});
}

QString CodeSearchDoctor(const QString &codeOrLastName)
{
    // The brackets keep the active condition on both alternatives; without them AND would bind
    // first and an inactive doctor could be found by last name. Two doctors of one last name give
    // two rows, which RunLookup by default does not take as the record.
    return CodeSearchDoctors + QStringLiteral("AND (DoctorID = %1 OR %2)")
                                   .arg(SqlLiteral(codeOrLastName),
                                        platform::SqlNameIs(QStringLiteral("Lastname"), codeOrLastName));
}

QString CodeSearchDoctorCount(const QString &text)
{
    // The text matches as a beginning: "Cr" becomes LIKE 'Cr%'. Empty text becomes LIKE '%', which
    // takes in all active doctors that have a DoctorID.
    return QStringLiteral(
               "SELECT COUNT(*) AS RecCount FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = "
               "'A' AND (DoctorID LIKE %1 OR %2 OR %3)")
        .arg(SqlLiteral(text + QLatin1Char('%')), platform::SqlNameStarts(QStringLiteral("Lastname"), text),
             platform::SqlNameStarts(QStringLiteral("Firstname"), text));
}

QString CodeSearchDoctorList()
{
    // The form Lastname LIKE '##%' matters: InsertSearchText turns it into the same name search
    // that CodeSearchDoctorCount uses, so the list finds the names that were counted.
    return QStringLiteral("SELECT ") +
           platform::SqlSurnameFirst(QStringLiteral("Lastname"), QStringLiteral("Firstname"),
                                     QStringLiteral("Middlename")) +
           QStringLiteral(" AS "
                          "Name, DoctorID FROM BUILD_FILE..tbCoDoctor WHERE ISNULL(Status, 'A') = 'A' AND "
                          "(DoctorID LIKE '##%' OR Lastname LIKE '##%' OR Firstname LIKE '##%') "
                          "ORDER BY Lastname, Firstname");
}

QString CodeSearchDoctorById(const QString &doctorId)
{
    // The active condition still applies, so a doctor made inactive while the list was open gives
    // no row and the look-up gives nothing.
    return CodeSearchDoctors + QStringLiteral("AND DoctorID = %1").arg(SqlLiteral(doctorId));
}

QString CodeSearchAddress(const QString &zipCodeOrTown)
{
    // One arg call fills both places of %1. A town with several zip codes gives several rows and
    // so leads on to the count and the list.
    return QStringLiteral("SELECT ZipCode, Town, Province FROM BUILD_FILE..tbCoAddress WHERE ZipCode = %1 OR "
                          "Town = %1")
        .arg(SqlLiteral(zipCodeOrTown));
}

QString CodeSearchAddressCount(const QString &text)
{
    return QStringLiteral("SELECT COUNT(*) AS RecCount FROM BUILD_FILE..tbCoAddress WHERE ZipCode LIKE %1 OR "
                          "Town LIKE %1")
        .arg(SqlLiteral(text + QLatin1Char('%')));
}

QString CodeSearchAddressList()
{
    // ISNULL keeps a town without a province in view: adding Null would make the whole Name Null,
    // whereas now it reads as the town followed by a comma and a blank.
    return QStringLiteral(
        "SELECT Town + ', ' + ISNULL(Province, '') AS Name, ZipCode FROM "
        "BUILD_FILE..tbCoAddress WHERE ZipCode LIKE '##%' OR Town LIKE '##%' ORDER BY Town");
}

QString CodeSearchAddressByZipCode(const QString &zipCode)
{
    // Matches the zip code alone, since the text is now a picked code and a town of the same
    // spelling must not add a row.
    return QStringLiteral("SELECT ZipCode, Town, Province FROM BUILD_FILE..tbCoAddress WHERE ZipCode = %1")
        .arg(SqlLiteral(zipCode));
}

QString CodeSearchDosage(const QString &codeOrName)
{
    // A dosage without a frequency reads as 1, so callers get a number instead of Null.
    return QStringLiteral(
               "SELECT DosageID, Dosage, ISNULL(Frequency, 1) AS Frequency FROM BUILD_FILE..tbCoDosage "
               "WHERE DosageID = %1 OR Dosage = %1")
        .arg(SqlLiteral(codeOrName));
}

QString CodeSearchDosageCount(const QString &text)
{
    return QStringLiteral("SELECT COUNT(*) AS RecCount FROM BUILD_FILE..tbCoDosage WHERE DosageID LIKE %1 OR "
                          "Dosage LIKE %1")
        .arg(SqlLiteral(text + QLatin1Char('%')));
}

QString CodeSearchDosageList()
{
    return QStringLiteral(
        "SELECT Dosage AS Name, DosageID FROM BUILD_FILE..tbCoDosage WHERE DosageID LIKE '##%' OR "
        "Dosage LIKE '##%' ORDER BY DosageID");
}

// Ends with a bare WHERE, unlike CodeSearchDoctors: the first condition appended must not begin
// with AND.
const QString CodeSearchCompanies =
    QStringLiteral("SELECT AccountNum, Company FROM BUILD_FILE..tbCoCompany WHERE ");

QString CodeSearchCompany(const QString &codeOrName)
{
    // The OR needs no brackets because no other condition stands in this WHERE; adding one, such
    // as a status test, would call for them.
    return CodeSearchCompanies +
           QStringLiteral("AccountNum = %1 OR Company = %1").arg(SqlLiteral(codeOrName));
}

QString CodeSearchCompanyCount(const QString &text)
{
    return QStringLiteral(
               "SELECT COUNT(*) AS RecCount FROM BUILD_FILE..tbCoCompany WHERE AccountNum LIKE %1 OR "
               "Company LIKE %1")
        .arg(SqlLiteral(text + QLatin1Char('%')));
}

QString CodeSearchCompanyList()
{
    return QStringLiteral(
        "SELECT Company, AccountNum FROM BUILD_FILE..tbCoCompany WHERE AccountNum LIKE '##%' OR "
        "Company LIKE '##%' ORDER BY Company");
}

QString CodeSearchCompanyById(const QString &account)
{
    return CodeSearchCompanies + QStringLiteral("AccountNum = %1").arg(SqlLiteral(account));
}

namespace {

// Only active items, and of a shared master only the section's.
QString activeItemsOf(const common::ExamMaster &master, const QString &section)
{
    QString where = QStringLiteral("ISNULL(Status, 'A') = 'A'");
    // An empty SectionColumn means the table is not shared, and the section is then ignored. For a
    // column Sec and section "CT" the condition gains: AND Sec = 'CT'. The column name is inserted
    // unquoted.
    if (!master.SectionColumn.isEmpty())
        where += QStringLiteral(" AND %1 = %2").arg(master.SectionColumn, SqlLiteral(section));
    return where;
}

} // namespace

QString CodeSearchExam(const common::ExamMaster &master, const QString &section, const QString &code)
{
    QStringList rates;
    // Gives the 15 columns RateA to RateO; a master table lacking one of them makes the whole
    // statement fail.
    for (char c = 'A'; c <= 'O'; ++c)
        rates << QStringLiteral("Rate") + QLatin1Char(c);
    // A shared master keeps no classification.
    const QString classification =
        master.SectionColumn.isEmpty() ? QStringLiteral("Classification") : QStringLiteral("''");
    // All six values go into a single arg call, which does not search the inserted text for
    // markers again: a typed "%2" stays as typed, where chained calls could replace it. The match
    // is on the code alone, so a typed description finds its exam through the count and the list.
    return QStringLiteral(
               "SELECT %1 AS ResultCode, Description AS Name, %2 AS Classification, FixRate, %3 FROM %4 "
               "WHERE %5 AND %1 = %6")
        .arg(master.IdColumn, classification, rates.join(QStringLiteral(", ")), master.Table,
             activeItemsOf(master, section), SqlLiteral(code));
}

QString CodeSearchExamCount(const common::ExamMaster &master, const QString &section, const QString &text)
{
    // The brackets keep the status and section conditions on both alternatives; without them a
    // description could match in another section or on an inactive item.
    return QStringLiteral(
               "SELECT COUNT(*) AS RecCount FROM %1 WHERE %2 AND (%3 LIKE %4 OR Description LIKE %4)")
        .arg(master.Table, activeItemsOf(master, section), master.IdColumn,
             SqlLiteral(text + QLatin1Char('%')));
}

QString CodeSearchExamList(const common::ExamMaster &master, const QString &section)
{
    // The percent sign after ## is followed by an apostrophe and not a digit, so arg leaves it in
    // place and the placeholder reaches the pick list whole.
    return QStringLiteral("SELECT Description AS Exam, %1 AS Code FROM %2 WHERE %3 AND (%1 LIKE '##%' OR "
                          "Description LIKE '##%') ORDER BY Description")
        .arg(master.IdColumn, master.Table, activeItemsOf(master, section));
}

QString RadiologistsByName(const QString &text)
{
    return ProcCall(QStringLiteral("Radiology..spRadio_SearchRadiologists"), {QStringLiteral("3"), text});
}

QString LoggedInRadiologist(const QString &employeeCode)
{
    // The condition on p.employeeid drops doctors without a matching password row, so the outer
    // join works here as an inner one.
    return QStringLiteral(
               "select b.* from build_file..tbcodoctor b left outer join password..tbpasswordmain p on "
               "b.userid = p.employeeid where b.radiologist = 'Y' and p.employeeid = ") +
           SqlLiteral(employeeCode);
}

QString DoctorTags(const QString &doctorId)
{
    // Reads the three columns that TagDoctor writes, so the two change together.
    return QStringLiteral(
               "Select UserID, Radiologist,resident from Build_File..tbcoDoctor Where DoctorID = ") +
           SqlLiteral(doctorId);
}

QString TagDoctor(const QString &doctorId, bool reader, bool resident, const QString &userId)
{
    // All three columns are overwritten at once: a caller that changes one tag must pass the
    // present values of the others, or they are lost. An unknown DoctorID updates no row and
    // raises no error.
    return QStringLiteral("Update Build_File..tbCoDoctor Set Radiologist = ") + SqlLiteral(yesNo(reader)) +
           QStringLiteral(" , UserID = ") + SqlLiteral(userId) + QStringLiteral("  , Resident = ") +
           SqlLiteral(yesNo(resident)) + QStringLiteral("  Where DoctorID = ") + SqlLiteral(doctorId);
}

QString SelectRadTech(const QString &text)
{
    return QStringLiteral("Radiology..spRadio_SelectRadTech ") + SqlLiteral(text);
}

// ---- Revenue codes and exams -------------------------------------------------

QString RevenueCodes(const QString &mode, const QString &text, bool withEmployee)
{
    // The section comes from the program's state at the moment of the call, not from a parameter.
    // The employee code goes along as a fourth value for the all-sections procedure alone; without
    // unified sections, withEmployee has no effect and three values are sent.
    const bool unified = common::Prog.SetupUnifiedSections;
    QStringList values{common::Prog.CurrentRevenueID, mode, text};
    if (withEmployee && unified) values << common::UserEmployeeCode();
    return ProcCall(unified ? QStringLiteral("radiology..spRadio_SearchRevenueCodes_AllSecs")
                            : QStringLiteral("radiology..spRadio_SearchRevenueCodes"),
                    values);
}

QString CashRevenueCode(const QString &revenueId, const QString &itemId)
{
    // Takes the section from the caller, where RevenueCodes reads the program's current one.
    return ProcCall(QStringLiteral("radiology..spCash_SearchRevenueCodes"),
                    {revenueId, QStringLiteral("1"), itemId});
}

QString LoadExamEntry(const QString &revenueId, const QString &code)
{
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_LoadExamEntry"), {revenueId, code});
}

QString ExamOtherDetails(const QString &code, const QString &revenueId)
{
    // The parameters run code first, then section, the reverse of LoadExamEntry. Both are strings,
    // so swapped arguments compile and simply match the wrong columns.
    return QStringLiteral("Select * from Radiology..tbbillexamlisting where revenueid = ") +
           SqlLiteral(revenueId) + QStringLiteral(" and ItemID = ") + SqlLiteral(code) + QLatin1Char(' ');
}

// ---- Patients ----------------------------------------------------------------

QString PatientInfo(const QString &hospNum, const QString &idNum, const QString &revenueId,
                    const QString &examId)
{
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), {hospNum, idNum, revenueId, examId});
}

QString HospitalNumberOf(const QString &value)
{
    return QStringLiteral("Radiology.dbo.spRadio_GetHospitalNumber %1 ").arg(SqlLiteral(value));
}

QString CashAssessmentInfo(int category, int field, const QString &text)
{
    // The numbers travel as quoted text too: category 1, field 2 and "Cruz" give '1', '2', 'Cruz'
    // after the procedure's name.
    return ProcCall(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_WithLastNameSearching"),
                    {QString::number(category), QString::number(field), text}, QStringLiteral(", "));
}

QString CashAssessmentList(int category, int field, const QString &text)
{
    // The same call as CashAssessmentInfo except for the letter case of the procedure's name, so a
    // change to the values belongs in both.
    return ProcCall(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching"),
                    {QString::number(category), QString::number(field), text}, QStringLiteral(", "));
}

QString RegisteredOPD(const QString &current, const QString &type, const QString &criteria)
{
    // Put together by hand because the separators differ, a bare comma and then a comma with a
    // blank, while ProcCall uses one separator throughout.
    return QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD ") + SqlLiteral(current) + QLatin1Char(',') +
           SqlLiteral(type) + QStringLiteral(", ") + SqlLiteral(criteria);
}

QString SearchPreviousPatient(const QString &revenueId, const QString &patientType, const QString &option,
                              const QString &text)
{
    return ProcCall(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"),
                    {revenueId, patientType, option, text}, QStringLiteral(", "));
}

QString PatientCashBasisFlags(const QString &idNum)
{
    // Out-patients get 1 for every flag, whereas tbPatient2 gives its stored flags, of which just
    // OkeyMM has Null turned into 0. UNION ALL pairs columns by position and names them from the
    // first half, so a new flag must go in the same place in both halves. An IDNum found in both
    // tables gives two rows, one found in neither gives none.
    return QStringLiteral(
               "Select top 1 IDNum, OkeyXray, OkeyCT, OkeyUltra, OkeyMRI, IsNull(OkeyMM,0) OkeyMammo, "
               "OkeyOB, OkeyNu from patient_data..tbPatient2 where Idnum = %1 UNION ALL Select top 1 "
               "IDNum, 1 as OkeyXray, 1 as OkeyCT, 1 as OkeyUltra, 1 OkeyMRI, 1 OkeyMammo, 1 OkeyOB, "
               "1 OkeyNu From Patient_Data..tbOutPatient Where IDNum = %1")
        .arg(SqlLiteral(idNum));
}

QString PatientSectionFlags(const QString &idNum)
{
    // Built like PatientCashBasisFlags but with three flags; the rule on matching positions holds
    // here as well.
    return QStringLiteral(
               "Select top 1 IDNum, OkeyXray, OkeyCT, OkeyUltra from patient_data..tbPatient2 where "
               "Idnum = %1 UNION ALL Select top 1 IDNum, 1 as OkeyXray, 1 as OkeyCT, 1 as OkeyUltra "
               "From Patient_Data..tbOutPatient Where IDNum = %1")
        .arg(SqlLiteral(idNum));
}

// ---- Discounts ----------------------------------------------------------------

QString HospNumOfIdNum(const QString &idNum, bool admission)
{
    // Looks in the one table chosen by the flag, with no fallback: an admission's number asked for
    // with admission false is sought among the out-patients.
    return QStringLiteral("SELECT Hospnum from %1 WHERE IdNum = %2")
        .arg(admission ? QStringLiteral("Patient_Data..tbPatient")
                       : QStringLiteral("Patient_Data..tbOutPatient"),
             SqlLiteral(idNum));
}

QString DiscountType(const QString &hospNum, const QString &idNum)
{
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_GetDiscountType"), {hospNum, idNum});
}

QString MSSClassification(const QString &hospNum)
{
    return QStringLiteral("SELECT MSSClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = %1")
        .arg(SqlLiteral(hospNum));
}

QString Discount(const QString &revenueId, const QString &itemCode, const QString &discountType,
                 const QString &mssClassification, bool withMarkUp)
{
    // The mark-up flag is appended as a fifth quoted value, '-1' for true and '0' for false, after
    // a comma and a blank. The values go by position, so their order must stay that of the
    // procedure's parameters.
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_GetDiscount"),
                    {revenueId, itemCode, discountType, mssClassification}) +
           QStringLiteral(", ") + SqlLiteral(withMarkUp ? QStringLiteral("-1") : QStringLiteral("0"));
}

// ---- Requests and results ----------------------------------------------------

QString RequestSearch(const QString &procedure, const QString &mode, const QString &revenueId,
                      const QString &criteria)
{
    return ProcCall(procedure, {mode, revenueId, criteria});
}

QString RequestListAllSections(const QString &procedureAndBlank, const QString &option,
                               const QString &revenueId, const QString &text)
{
    // The name must bring its own trailing blank, as nothing is put between it and the first
    // quote: "p " with "1", "CT" and "Cruz" gives p '1','CT','Cruz'. ProcCall, used by
    // RequestSearch, adds that blank itself.
    return procedureAndBlank + SqlLiteral(option) + QLatin1Char(',') + SqlLiteral(revenueId) +
           QLatin1Char(',') + SqlLiteral(text);
}

QString PatientExamsByBatch(const QString &requestNum, const QString &revenueId)
{
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_GetPatientExamsbyBatch"), {requestNum, revenueId});
}

QString RequestMaster(const QString &revenueId, const QString &text, const QString &radCode,
                      const QString &verified, const QString &patientType)
{
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"),
                    {revenueId, text, radCode, verified, patientType});
}

QString ResultFile(const QString &hospNum, const QString &revenueId, const QString &radCode)
{
    // The hospital number comes first here and in RequestFile, but second in PreviousResults and
    // PreviousResult; the compiler cannot catch a swap between strings.
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_ResultFile"), {hospNum, revenueId, radCode});
}

QString ResultMaster(const QString &kind, const QString &revenueId, const QString &text)
{
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_ResultMaster"), {kind, revenueId, text});
}

QString RequestFile(const QString &hospNum, const QString &revenueId)
{
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_RequestFile"), {hospNum, revenueId});
}

QString PreviousResults(const QString &revenueId, const QString &hospNum)
{
    return ProcCall(QStringLiteral("Radiology..spRadio_ListPreviousResults"), {revenueId, hospNum});
}

QString PreviousResult(const QString &revenueId, const QString &hospNum, const QString &key)
{
    // Calls the procedure of PreviousResults with two more values, a fixed 'N' and then the key,
    // so a change to that procedure's parameters touches both functions.
    return ProcCall(QStringLiteral("Radiology..spRadio_ListPreviousResults"),
                    {revenueId, hospNum, QStringLiteral("N"), key});
}

// ---- Standard operating procedures -------------------------------------------

QString LoadSOP(const QString &sectionId, const QString &text)
{
    // Section "5" and text "abc" give '5', 'abc', '1' after the name, closed by a blank; the third
    // value is fixed.
    return ProcCall(QStringLiteral("RADIOLOGY..spRadio_LoadSOP"), {sectionId, text, QStringLiteral("1")},
                    QStringLiteral(", ")) +
           QLatin1Char(' ');
}

} // namespace lookups::sql
