#include "components/galvet.h"

#include "platform/database/database.h"
#include "platform/database/name_search.h"
#include "platform/session/session.h"

namespace Galvet {

namespace {

using platform::SqlLiteral;

QString text(const platform::Recordset &row, const char *column)
{
    return row.Text(QString::fromLatin1(column));
}

// The interpretation templates of a section (every section when it is
// empty), narrowed to those filed under one section when one is given.
QString interpretationRows(const QString &revenueId, const QString &sectionId)
{
    return QStringLiteral(
               "SELECT i.Code, i.Description, i.SectionID, ISNULL(s.SectionName, '') AS SectionName, "
               "i.Interpretation, i.ExamCode, i.Normal FROM RADIOLOGY..tbRadInterpretations i "
               "LEFT JOIN RADIOLOGY..tbRadiologyRevenues s ON s.RevenueID = i.SectionID "
               "WHERE (%1 = '' OR i.RevenueID = %1) AND (%2 = '' OR i.SectionID = %2) ")
        .arg(SqlLiteral(revenueId), SqlLiteral(sectionId));
}

// The age is the server's, on the server's day and by its rule (a 29
// February birthday counts on 1 March), as the worklist and the printed
// forms read it: the workstation's own calendar may be a day off.
const QString kPatientColumns = QStringLiteral(
    "m.HospNum AS HospitalNumber, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, m.CivilStatus, "
    "m.HouseStreet, m.Barangay, m.Town, m.Province, ISNULL(c.Company, '') AS company, c.HMOClass AS "
    "CompanyClassID, Laboratory.dbo.fn_LabComputeAge(m.BirthDate, GETDATE()) AS Age ");

void readPatient(PatientFields &p, const platform::Recordset &row)
{
    p.HospitalNumber = text(row, "HospitalNumber");
    p.Idnumber = text(row, "Idnumber");
    p.LastName = text(row, "LastName");
    p.FirstName = text(row, "FirstName");
    p.MiddleName = text(row, "MiddleName");
    p.BirthDate = text(row, "BirthDate");
    p.Age = text(row, "Age");
    p.Sex = text(row, "Sex");
    p.CivilStatus = text(row, "CivilStatus");
    p.HouseStreet = text(row, "HouseStreet");
    p.Barangay = text(row, "Barangay");
    p.Town = text(row, "Town");
    p.Province = text(row, "Province");
    p.AccountNum = text(row, "AccountNum");
    // Compared with the server's day as "mm/dd/yyyy" text by those who read it.
    const QVariant billing = row.Value(QStringLiteral("BillingDate"));
    p.BillingDate = billing.toDateTime().isValid()
                        ? billing.toDateTime().toString(QStringLiteral("MM/dd/yyyy"))
                        : text(row, "BillingDate");
    p.company = text(row, "company");
}

} // namespace

bool SearchObject::Validate(const QString &t)
{
    return exactlyOne(t);
}
bool SearchObject::ValidatePatient(const QString &t)
{
    return exactlyOne(t);
}

bool SearchObject::exactlyOne(const QString &t)
{
    criteria_ = t;
    platform::Recordset rs = platform::Open(recordStatement(t));
    const bool one = rs.IsOpen() && rs.RecordCount() == 1;
    rs.Close();
    return one;
}

bool SearchObject::FillUpProperty(const QString &code)
{
    platform::Recordset rs = platform::Open(recordStatement(code));
    if (!rs.IsOpen() || rs.Eof()) return false;
    read(rs);
    rs.Close();
    return true;
}

// Interpretation templates: by code within the section.
QString clsInterpretation::recordStatement(const QString &code) const
{
    return interpretationRows(RevenueID, SectionID) + QStringLiteral("AND i.Code = %1").arg(SqlLiteral(code));
}
QString clsInterpretation::SearchCount() const
{
    return QStringLiteral(
               "SELECT COUNT(*) AS RecCount FROM (%1 AND (i.Code LIKE %2 OR i.Description LIKE %2)) x")
        .arg(interpretationRows(RevenueID, SectionID), SqlLiteral(criteria_ + QLatin1Char('%')));
}
QString clsInterpretation::SearchQuery() const
{
    return QStringLiteral(
               "SELECT x.Description, x.Code FROM (%1 AND (i.Code LIKE '##%' OR i.Description LIKE "
               "'##%')) x ORDER BY x.Description")
        .arg(interpretationRows(RevenueID, SectionID));
}
void clsInterpretation::read(const platform::Recordset &row)
{
    Code = text(row, "Code");
    Description = text(row, "Description");
    SectionID = text(row, "SectionID");
    SectionName = text(row, "SectionName");
    Interpretation = text(row, "Interpretation");
    ExamCode = text(row, "ExamCode");
    Normal = text(row, "Normal");
}

// Sections: by code, active ones.
QString clsRadioSection::recordStatement(const QString &code) const
{
    return QStringLiteral("SELECT RevenueID AS SectionID, SectionName FROM RADIOLOGY..tbRadiologyRevenues "
                          "WHERE Active = '1' AND RevenueID = %1")
        .arg(SqlLiteral(code));
}
QString clsRadioSection::SearchCount() const
{
    return QStringLiteral(
               "SELECT COUNT(*) AS RecCount FROM RADIOLOGY..tbRadiologyRevenues WHERE Active = '1' AND "
               "(RevenueID LIKE %1 OR SectionName LIKE %1)")
        .arg(SqlLiteral(criteria_ + QLatin1Char('%')));
}
QString clsRadioSection::SearchQuery() const
{
    return QStringLiteral(
        "SELECT SectionName, RevenueID AS SectionID FROM RADIOLOGY..tbRadiologyRevenues WHERE "
        "Active = '1' AND (RevenueID LIKE '##%' OR SectionName LIKE '##%') ORDER BY SectionName");
}
void clsRadioSection::read(const platform::Recordset &row)
{
    FoundSectionID = text(row, "SectionID");
    SectionID = FoundSectionID;
    SectionName = text(row, "SectionName");
}

// Employees: by code, active ones.
QString clsRadioEmployee::recordStatement(const QString &code) const
{
    return QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName FROM PASSWORD..tbPasswordMain "
                          "WHERE ISNULL(Status, 'A') = 'A' AND EmployeeID = %1")
        .arg(SqlLiteral(code));
}
QString clsRadioEmployee::SearchCount() const
{
    return QStringLiteral(
               "SELECT COUNT(*) AS RecCount FROM PASSWORD..tbPasswordMain WHERE ISNULL(Status, 'A') = 'A' "
               "AND (EmployeeID LIKE %1 OR %2)")
        .arg(SqlLiteral(criteria_ + QLatin1Char('%')),
             platform::SqlNameStarts(QStringLiteral("LastName"), criteria_));
}
QString clsRadioEmployee::SearchQuery() const
{
    return QStringLiteral("SELECT ") +
           platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName")) +
           QStringLiteral(
               " AS Name, EmployeeID FROM "
               "PASSWORD..tbPasswordMain WHERE ISNULL(Status, 'A') = 'A' AND (EmployeeID LIKE '##%' OR "
               "LastName LIKE '##%') ORDER BY LastName, FirstName");
}
void clsRadioEmployee::read(const platform::Recordset &row)
{
    EmployeeID = text(row, "EmployeeID");
    LastName = text(row, "LastName");
    FirstName = text(row, "FirstName");
    MiddleName = text(row, "MiddleName");
}

// The patient lists below show their first 500 rows, in the order of the
// index the search uses: a longer list is narrowed by typing, never read
// through.

// Registered out-patients: by registration number. The list: #1 current
// only ("1": open registrations), #2 the search field ("0" last name, "1"
// number), #3 the text; column 6 marks a closed registration.
QString clsOutpatientSearch::recordStatement(const QString &code) const
{
    return QStringLiteral(
               "SELECT o.IDNum AS Idnumber, o.AccountNum, o.BillingDate, %1"
               "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
               "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = o.AccountNum WHERE o.IDNum = %2")
        .arg(kPatientColumns, SqlLiteral(code));
}
QString clsOutpatientSearch::SearchQuery() const
{
    // Read from the registrations' name table (each registration of a
    // patient on file, with its patient's name and its status), whose name
    // index holds all the list shows: a page of 500 is a few pages of that
    // index, where the registrations joined to the master read each
    // registration of the name by its number.
    return QStringLiteral(
        "SELECT TOP 500 o.IDNum AS [Reg. #], o.LastName AS [Last Name], o.FirstName AS [First Name], "
        "o.MiddleName AS [Middle Name], o.HospNum AS [Hosp. #], "
        "CASE WHEN ISNULL(o.OPDStatus, 'A') = 'A' THEN '' ELSE 'C' END AS Closed, '' AS XR, '' AS Other, "
        "'' AS CT "
        "FROM PATIENT_DATA..tbOutPatientName o "
        "WHERE ('#1' = '0' OR ISNULL(o.OPDStatus, 'A') = 'A') AND "
        "(('#2' = '0' AND o.LastName LIKE '#3%') OR ('#2' = '1' AND o.IDNum LIKE '#3%')) "
        "ORDER BY o.LastName, o.FirstName, o.HospNum, o.IDNum DESC");
}
void clsOutpatientSearch::read(const platform::Recordset &row)
{
    readPatient(*this, row);
    CompanyClassID = text(row, "CompanyClassID");
}

// Admitted patients: by admission number; current ones are not discharged.
QString clsInpatientSearch::recordStatement(const QString &code) const
{
    return QStringLiteral(
               "SELECT p.IDNum AS Idnumber, p.AccountNum, p.DcrDate AS BillingDate, p.RoomID, r.RoomClassID, "
               "p.AdmDate, p.AttendingDR1 AS AttendingDrID, ISNULL(%3, '') AS AttendingDr, %1"
               "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
               "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
               "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.AttendingDR1 "
               "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = p.AccountNum WHERE p.IDNum = %2")
        .arg(kPatientColumns, SqlLiteral(code),
             platform::SqlSurnameFirst(QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname")));
}
QString clsInpatientSearch::SearchQuery() const
{
    // Read from the admissions' name table (each admission of a patient on
    // file, with its patient's name), whose name index holds all the list
    // shows: a page of 500 is a few pages of that index, where the
    // admissions joined to the master read each admission of the name by
    // its number.
    return QStringLiteral(
        "SELECT TOP 500 p.IDNum AS [Adm. #], p.LastName AS [Last Name], p.FirstName AS [First Name], "
        "p.MiddleName AS [Middle Name], p.RoomID AS Room, "
        "CASE WHEN p.DcrDate IS NULL THEN '' ELSE 'D' END AS Discharged, '' AS XR, '' AS Other, '' AS CT "
        "FROM PATIENT_DATA..tbPatientName p "
        "WHERE ('#1' = '0' OR p.DcrDate IS NULL) AND "
        "(('#2' = '0' AND p.LastName LIKE '#3%') OR ('#2' = '1' AND p.IDNum LIKE '#3%')) "
        "ORDER BY p.LastName, p.FirstName, p.HospNum, p.IDNum DESC");
}
void clsInpatientSearch::read(const platform::Recordset &row)
{
    readPatient(*this, row);
    RoomID = text(row, "RoomID");
    RoomClassID = text(row, "RoomClassID");
    AdmDate = text(row, "AdmDate");
    AttendingDrID = text(row, "AttendingDrID");
    AttendingDr = text(row, "AttendingDr");
}

// Film-folder file numbers of the section: by number or by surname, each
// found through its own index (a patient found both ways is one row).
QString clsFileNumSearch::recordStatement(const QString &code) const
{
    const QString select =
        QStringLiteral("SELECT f.FileNum, f.HospNum, m.LastName, m.FirstName, m.MiddleName, "
                       "ISNULL(f.ControlNum, 0) AS ControlNum FROM RADIOLOGY..tbRadioFileNumbers f JOIN "
                       "PATIENT_DATA..tbMaster m "
                       "ON m.HospNum = f.HospNum WHERE f.RevenueID = %1 AND ")
            .arg(SqlLiteral(RevenueID));
    return select + QStringLiteral("f.FileNum = %1 UNION ").arg(SqlLiteral(code)) + select +
           platform::SqlNameIs(QStringLiteral("m.LastName"), code);
}
QString clsFileNumSearch::SearchQuery() const
{
    return QStringLiteral(
               "SELECT TOP 500 f.FileNum AS [File #], m.LastName AS [Last Name], "
               "m.FirstName AS [First Name], m.MiddleName AS [Middle Name], f.HospNum AS [Hosp. #], "
               "'' AS C6, '' AS C7, '' AS C8, '' AS C9 FROM RADIOLOGY..tbRadioFileNumbers f "
               "JOIN PATIENT_DATA..tbMaster m ON "
               "m.HospNum = f.HospNum WHERE f.RevenueID = %1 AND '#1' = '#1' AND "
               "(('#2' = '0' AND m.LastName LIKE '#3%') OR ('#2' = '1' AND f.FileNum LIKE '#3%')) "
               "ORDER BY m.LastName, m.FirstName")
        .arg(SqlLiteral(RevenueID));
}
bool clsFileNumSearch::Found(const QString &fileNum)
{
    platform::Recordset rs = platform::Open(
        QStringLiteral(
            "SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = %1 AND FileNum = %2")
            .arg(SqlLiteral(RevenueID), SqlLiteral(fileNum)));
    const bool found = rs.IsOpen() && !rs.Eof();
    rs.Close();
    return found;
}
void clsFileNumSearch::read(const platform::Recordset &row)
{
    FileNum = text(row, "FileNum");
    HospNum = text(row, "HospNum");
    LastName = text(row, "LastName");
    FirstName = text(row, "FirstName");
    MiddleName = text(row, "MiddleName");
    ControlNum = text(row, "ControlNum");
}

} // namespace Galvet
