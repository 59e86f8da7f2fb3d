// Classification, checks, doctor and account look-ups on small fixtures.
#include "procs_fixture.h"

#include "components/galvet.h"

using procstest::ProcsFixture;

namespace {

// One data folder for every look-up case: they only read.
class LookupProcs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        place = new testbackend::Place(testbackend::Start::Schema);
        db = place->connect().release();
        for (const char *sql :
             {"INSERT INTO Build_File..tbCoCompany (AccountNum, Company, HMOClass) VALUES ('H1', "
              "'Northstar', 'P'), "
              "('C1', 'Harbor Corp', 'C')",
              "INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmissionType, "
              "ExecutivePackage, PatientClass) VALUES ('100001', 'H1', 'H1', '201', 'ER', 'Gold', 'P'), "
              "('100002', 'H2', 'C1', '202', 'REG', '', 'S')",
              "INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AccountNum, ERNum, RateType, "
              "PatientClass) "
              "VALUES ('000001OPD', 'H3', 'H1', NULL, 'A', 'P'), ('000002OPD', 'H4', '', 'ER-9', 'C', 'S')",
              "INSERT INTO RADIOLOGY..tbRadioSpecialHMORates (ItemID, RevenueID, HMO, Rate) "
              "VALUES ('XR001', 'XR', 'H1', 300.5)",
              "INSERT INTO Build_File..tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename, "
              "Position, "
              "userid, radiologist) VALUES ('D1', 'M.D.', 'O''Neil', 'Pat', 'J', 'Radiologist', '3001', 'Y')",
              "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName) VALUES ('3001', "
              "'Santos', "
              "'Maria')"})
            db->Execute(QString::fromLatin1(sql));
    }
    static void TearDownTestSuite()
    {
        delete db;
        delete place;
        db = nullptr;
        place = nullptr;
    }
    static inline testbackend::Place *place = nullptr;
    static inline platform::Connection *db = nullptr;
};

struct LookupCase {
    const char *name;
    const char *sql;
    const char *expected;
};

const LookupCase lookupCases[] = {
    {"HmoClassOfAdmission", "RADIOLOGY..Radiology_CheckIfHMO '100001'", "P"},
    {"HmoClassOfCompanyAccount", "RADIOLOGY..Radiology_CheckIfHMO '100002'", "C"},
    {"HmoClassUnknownPatient", "RADIOLOGY..Radiology_CheckIfHMO 'X'", ""},
    {"HmoByClassFunction", "Select Radiology.dbo.fn_RadIsHMObyClass('000001OPD') as HMOClass", "P"},
    {"SpecialHmoOfRegistration", "select Radiology.dbo.fn_Radio_CheckIfSpecialHMO ('000001OPD') as HMO",
     "H1"},
    {"NoSpecialHmo", "select Radiology.dbo.fn_Radio_CheckIfSpecialHMO ('000002OPD') as HMO", ""},
    {"SpecialHmoRate", "Radiology..Radio_SpecialHMORates 'XR001','XR','H1'", "300.5"},
    {"ErByAdmissionType", "Select Radiology.dbo.fn_CheckIfERPatient('100001') as IsERPatient", "1"},
    {"ErByRegistration", "Select Radiology.dbo.fn_CheckIfERPatient('000002OPD') as IsERPatient", "1"},
    {"NotEr", "Select Radiology.dbo.fn_CheckIfERPatient('100002') as IsERPatient", "0"},
    {"CancelBilledAdmitted",
     "select isnull(RADIOLOGY.DBO.fn_LabCanCancelBilled('100001'),'') AS CancelBilled", "Y"},
    {"LastNamePieceOfSearchText",
     "select ltrim(rtrim(strName)) LastName from laboratory.dbo.fn_LabSplit('Dela Cruz, Juan',',') where "
     "code = 1",
     "Dela Cruz"},
    {"FirstNamePieceOfSearchText",
     "select ltrim(rtrim(strName)) FirstName from LABORATORY.dbo.fn_LabSplit('Dela Cruz, Juan',',') where "
     "code = 2",
     "Juan"},
    {"NoFirstNamePiece",
     "select ltrim(rtrim(strName)) FirstName from LABORATORY.dbo.fn_LabSplit('Cruz,',',') where code = 2",
     ""},
    {"EveryPieceNumbered", "select code, strName from laboratory.dbo.fn_LabSplit('a,b ,c',',') order by code",
     "1|a;2|b ;3|c"},
    {"OpdCashRate", "PATIENT_DATA..sp_Get_OPD_Classification '000001OPD'", "A"},
    {"OpdUnknown", "PATIENT_DATA..sp_Get_OPD_Classification 'NOPE'", ""},
    {"PatientClass", "RADIOLOGY..spRadio_CheckPatientClass '100002'", "S"},
    {"ExecutivePackage", "Build_File..sp_Build_GetExecutivePackage '100001'", "Gold"},
    {"NoExecutivePackage", "Build_File..sp_Build_GetExecutivePackage '100002'", ""},
    {"AccountAndCompany", "Radiology..spRadio_SearchAccount '100002'", "C1|Harbor Corp"},
    {"DoctorsName", "Select Radiology.dbo.fn_GetDoctorsName('D1') DocName ", "Pat O'Neil"},
    {"UnknownDoctorsName", "Select Radiology.dbo.fn_GetDoctorsName('D9') DocName ", ""},
    {"Specialization", "Radiology..spDoctor_Specialization'D1'", "Pat O'Neil, M.D.|Radiologist"},
    {"CurrentDoctorRow",
     "SELECT top 1 DoctorID, Radiology.dbo.fn_GetDoctorsName(DoctorID) DoctorName,  UserID as EmployeeID, "
     "Patient_Data.dbo.fn_GetEmployeeName(userid) EmployeeName,  case when isnull(radiologist,'') = 'Y' then "
     "1 else 0 "
     "end as isRadiologist FROM Build_File..tbcoDoctor D  WHERE userid = '3001'",
     "D1|Pat O'Neil|3001|Maria Santos|1"},
};

class LookupTest : public LookupProcs, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, Answers)
{
    EXPECT_EQ(procstest::allText(db->Execute(QString::fromLatin1(GetParam().sql))),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Lookups, LookupTest, ::testing::ValuesIn(lookupCases),
                         [](const auto &info) { return std::string(info.param.name); });

class RequestChecks : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        exec(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
            "RequestTableName, resultTableName, HistoryTableName) VALUES "
            "('XR', 2, 'XRAY', 'X', '1', 'tbXRRequest', 'tbXRResult', 'tbXrResultHistory')"));
        exec(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
            "Description, "
            "TransDate, Amount, swfin) VALUES ('R1', 'XR', 'C7X', 'H1', '100001', 'XR001', 'Chest PA', "
            "'12/1/2026 9:00 AM', "
            "350, NULL), ('R2', 'XR', 'C8X', 'H1', '100001', 'XR002', 'Chest PA and Lateral', '12/1/2026 "
            "10:00 AM', 520, "
            "NULL), ('R3', 'XR', 'C9X', 'H1', '100001', 'XR003', 'Skull', '12/1/2026 11:00 AM', 480, 'C')"));
        exec(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, ResultDate, VerifyDate, "
            "VerifyByID) VALUES ('R1', 'XR', 'H1', '12/1/2026 1:00 PM', '12/1/2026 2:00 PM', '3001'), "
            "('R2', 'XR', 'H1', '12/1/2026 1:30 PM', NULL, '')"));
    }
};

TEST_F(RequestChecks, RequestViewFollowsRequestAndResultTables)
{
    EXPECT_EQ(
        rows(QStringLiteral("SELECT RequestNum, Status, swfin, ItemID FROM RADIOLOGY..tbRadiologyRequests "
                            "ORDER BY RequestNum")),
        QStringLiteral("R1|V||XR001;R2|Y||XR002;R3|X|C|XR003"));
    exec(QStringLiteral(
        "update radiology..tbXRResult set isReleased = '1'  where requestnum = 'R1' and hospnum = 'H1'"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT isReleased FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = 'R1'")),
        QStringLiteral("1"));
}

TEST_F(RequestChecks, VerifiedDraftedAndMissingResults)
{
    EXPECT_EQ(rows(QStringLiteral("Radiology..spRadio_IsResultVerified 'R1', 'XR'"))
                  .section(QLatin1Char('|'), 1, 1),
              QStringLiteral("3001"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..spRadio_IsResultVerified 'R2', 'XR'"))
                  .section(QLatin1Char('|'), 0, 1),
              QStringLiteral("R2|"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..spRadio_IsResultVerified 'R3', 'XR'")), QString());
}

TEST_F(RequestChecks, PendingAndChargedExams)
{
    exec(QStringLiteral("DELETE FROM RADIOLOGY..tbXRResult WHERE RequestNum = 'R2'"));
    EXPECT_EQ(rows(QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient '100001','XR'"))
                  .section(QLatin1Char('|'), 0, 0),
              QStringLiteral("R2"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..sp_Check_CurrentCharges '100001', 'XR', 'XR001'"))
                  .section(QLatin1Char('|'), 0, 1),
              QStringLiteral("350|12/1/2026 9:00:00 AM"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..sp_Check_CurrentCharges '100001', 'XR', 'XR003'")),
              QString()); // cancelled
}

TEST_F(RequestChecks, WardRequestsCountedAndChecked)
{
    exec(QStringLiteral(
        "INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, idnum, ItemID, Revenueid, RequestType, "
        "RecordStatus, "
        "RequestDate, processdate) VALUES ('N1', '100001', 'XR001', 'XR', 'PH', '', '12/1/2026 8:00 AM', "
        "NULL), "
        "('N2', '100001', 'XR002', 'XR', 'PH', 'P', '11/30/2026 8:00 AM', '12/1/2026 9:00 AM'), "
        "('N3', '100001', 'XR002', 'CT', 'PH', '', '12/1/2026 8:00 AM', NULL)"));
    EXPECT_EQ(rows(QStringLiteral("RADIOLOGY..spRadio_CheckPending 'XR'")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("STATION..Nurse_CheckExamStatus '100001','XR001','PH'"))
                  .section(QLatin1Char('|'), 0, 0),
              QStringLiteral("12/1/2026 8:00:00 AM"));
    EXPECT_EQ(rows(QStringLiteral("STATION..Nurse_CheckExamStatus '100001','XR001','CS'")), QString());
    EXPECT_EQ(rows(QStringLiteral("STATION..Nurse_CheckExam_Posted '100001','XR002','PH'"))
                  .section(QLatin1Char('|'), 0, 0),
              QStringLiteral("12/1/2026 9:00:00 AM"));
    server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 2), QTime(9, 0)); });
    EXPECT_EQ(rows(QStringLiteral("STATION..Nurse_CheckExam_Posted '100001','XR002','PH'")), QString());
}

} // namespace

namespace {

class Appointments : public ProcsFixture {};

TEST_F(Appointments, BookedTodayListedUntilPresentOrRevoked)
{
    exec(QStringLiteral(
        "Radiology..spUltra_Appointment 'O''Neil, Sean', 'Whole Abdomen', 'D004', '12/1/2026', "
        "'09:30 AM', '0917', '2001', 'US'"));
    exec(QStringLiteral(
        "Radiology..spUltra_Appointment 'Ramos, Liza', 'Thyroid', 'D009', '12/2/2026', '02:00 PM', "
        "'0918', '2001', 'US'"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..spUltra_GetAppointment  'US'")),
              QStringLiteral("1|O'Neil, Sean|Whole Abdomen|D004|12/1/2026|09:30 AM|0917"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..spUltra_SearchAppointment 'Ramos', 'US'"))
                  .section(QLatin1Char('|'), 0, 1),
              QStringLiteral("2|Ramos, Liza"));
    exec(QStringLiteral("Radiology..spUltra_AppointmentStatus 'P','1'"));
    EXPECT_EQ(db->Execute(QStringLiteral("Radiology..spUltra_GetAppointment  'US'")).RecordCount(), 0);
    EXPECT_EQ(rows(QStringLiteral("Radiology..spRadio_LoadDischargeNoticeCount 'US'")), QStringLiteral("0"));
}

} // namespace

namespace {

// A section with thousands of requests of the names that start with "SAN".
class CommonNames : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        const QDateTime first(QDate(2026, 1, 1), QTime(8, 0));
        const char *const names[] = {"SANTOS", "SANCHEZ", "REYES"};
        QStringList values;
        for (int i = 0; i < 3300; ++i) {
            // Numbers and times in different orders, every seventh cancelled.
            values << QStringLiteral("('R%1', 'XR', 'H%2', '%3', '%4', %5)")
                          .arg((i * 7919) % 100000, 5, 10, QLatin1Char('0'))
                          .arg(i % 400)
                          .arg(QLatin1String(names[i % 3]))
                          .arg(
                              first.addSecs(qint64(i) * 3600).toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")))
                          .arg(i % 7 == 0 ? QStringLiteral("'C'") : QStringLiteral("NULL"));
            if (values.size() == 300) {
                exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, "
                                    "LastName, TransDate, swfin) VALUES ") +
                     values.join(QStringLiteral(", ")));
                values.clear();
            }
        }
    }
    // The first column of every row, in order.
    QStringList firstColumn(const QString &tsql)
    {
        QStringList column;
        for (const QString &row : rows(tsql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            column << row.section(QLatin1Char('|'), 0, 0);
        return column;
    }
    // The newest requests of the section whose last name starts with `prefix`,
    // read straight from the section's table.
    QStringList newest(int count, const QString &prefix, const QString &more = {})
    {
        return firstColumn(QStringLiteral("SELECT TOP %1 RequestNum FROM RADIOLOGY..tbXRRequest WHERE "
                                          "RevenueID = 'XR' AND LastName LIKE '%2%'%3 ORDER BY TransDate "
                                          "DESC, RequestNum")
                               .arg(count)
                               .arg(prefix, more));
    }
};

// Whether the name's requests are many (read newest first) or few (found by
// name), the lists hold the same requests in the same order.
TEST_F(CommonNames, RequestListsOfManyOrFewRequestsOfANameAreTheNewest)
{
    for (const char *prefix : {"SAN", "SANT", "REY"}) {
        SCOPED_TRACE(prefix);
        const QString name = QString::fromLatin1(prefix);
        const QStringList requests =
            firstColumn(QStringLiteral("RADIOLOGY..spRadio_SearchRequest '1','XR','%1'").arg(name));
        ASSERT_EQ(requests.size(), 500);
        EXPECT_EQ(requests, newest(500, name, QStringLiteral(" AND ISNULL(swfin, '') <> 'C'")));
        const QStringList patients = firstColumn(
            QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient 'XR', 'O', '1', '%1'").arg(name));
        QStringList expected;
        for (const QString &request : newest(100, name))
            expected << rows(
                QStringLiteral("SELECT HospNum FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '%1'")
                    .arg(request));
        EXPECT_EQ(patients, expected);
    }
}

// A section's requests may sit in more than one request table: the list
// merges them newest first, a date shared by several requests in request
// number order whatever table holds them, requests without a date last; a
// cancelled request, another name and another section stay out.
TEST_F(CommonNames, RequestSearchMergesTheSectionTablesInOneOrder)
{
    exec(QStringLiteral("DELETE FROM RADIOLOGY..tbXRRequest"));
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, LastName, "
                        "TransDate, swfin) VALUES "
                        "('X3', 'XR', 'H1', 'SANTOS', '01/02/2026 08:00:00', NULL), "
                        "('X1', 'XR', 'H1', 'Sanchez', '01/02/2026 08:00:00', NULL), "
                        "('X2', 'XR', 'H2', 'SANTOS', '01/03/2026 08:00:00', 'C'), "
                        "('X4', 'XR', 'H3', 'REYES', '01/04/2026 08:00:00', NULL), "
                        "('X5', 'XR', 'H4', 'santos', NULL, NULL)"));
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRequestMaster (RequestNum, RevenueID, HospNum, LastName, "
                        "TransDate) VALUES "
                        "('M1', 'XR', 'H5', 'SANTOS', '01/02/2026 09:00:00'), "
                        "('M2', 'XR', 'H5', 'SANTOS', '01/02/2026 08:00:00')"));
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RevenueID, HospNum, LastName, "
                        "TransDate) VALUES ('C1', 'CT', 'H6', 'SANTOS', '01/05/2026 08:00:00')"));
    EXPECT_EQ(firstColumn(QStringLiteral("RADIOLOGY..spRadio_SearchRequest '1','XR','SAN'")),
              QStringList({"M1", "M2", "X1", "X3", "X5"}));
    EXPECT_EQ(firstColumn(QStringLiteral("RADIOLOGY..spRadio_SearchRequest '1','XR','sant'")),
              QStringList({"M1", "M2", "X3", "X5"}));
}

// The previous-patient list holds the patients of the section's 100 newest
// requests of a hospital, admission or registration number, or (in the pick
// list) of the start of the last name too, whatever request table of the
// section holds them: row for row what reading the request view newest first
// gives, a date shared by several requests in request number order, requests
// without a date last.
TEST_F(CommonNames, PreviousPatientsAreThoseOfTheNewestRequests)
{
    // Hundreds of requests of one hospital number and of one registration,
    // of every name; a few REYES requests of a patient whose hospital number
    // reads "SAN".
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET HospNum = 'H77' WHERE RequestNum LIKE 'R1%'"));
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '000042OPD' WHERE RequestNum LIKE 'R2%'"));
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '100042' WHERE RequestNum LIKE 'R30%'"));
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET HospNum = 'SAN' WHERE LastName = 'REYES' AND "
                        "RequestNum LIKE 'R4%'"));
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET FirstName = 'Ana', MiddleName = 'Cruz', RoomID = "
                        "'201', RequestDoctorCode = 'D004' WHERE RequestNum LIKE '%3'"));
    // The section's other request table: two requests at one time after all
    // the others, one without a date; and another section's newest request.
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRequestMaster (RequestNum, RevenueID, HospNum, IdNum, "
                        "LastName, FirstName, TransDate) VALUES "
                        "('M2', 'XR', 'H77', '000042OPD', 'SANTOS', 'Ben', '06/01/2026 08:00:00'), "
                        "('M1', 'XR', 'H77', '100042', 'SANCHEZ', 'Cora', '06/01/2026 08:00:00'), "
                        "('M3', 'XR', 'H78', '100042', 'SANTOS', 'Dan', NULL)"));
    exec(QStringLiteral(
        "INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RevenueID, HospNum, IdNum, LastName, "
        "TransDate) VALUES ('C1', 'CT', 'H77', '000042OPD', 'SANTOS', '07/01/2026 08:00:00')"));
    // 120 requests of one patient saved at one time, numbered against the
    // order they were written in, in both of the section's tables: the list
    // cuts them at the 100th number.
    QStringList sameTime[2];
    for (int i = 120; i >= 1; --i)
        sameTime[i % 2] << QStringLiteral("('T%1', 'XR', 'P900', 'LOPEZ', 'T%1', '02/01/2026 08:00:00')")
                               .arg(i, 3, 10, QLatin1Char('0'));
    for (const char *table : {"tbXRRequest", "tbRequestMaster"})
        exec(QStringLiteral("INSERT INTO RADIOLOGY..%1 (RequestNum, RevenueID, HospNum, LastName, FirstName, "
                            "TransDate) VALUES ")
                 .arg(QLatin1String(table)) +
             sameTime[qstrcmp(table, "tbXRRequest") == 0].join(QStringLiteral(", ")));
    // The name as "LAST, First Middle", each part there and no more: a
    // request without a first name is listed by its last name.
    const QString readWhole = QStringLiteral(
        "SELECT TOP 100 HospNum, IdNum, LastName + CASE WHEN FirstName IS NULL THEN '' ELSE ', ' + FirstName "
        "END + CASE WHEN MiddleName IS NULL THEN '' ELSE ' ' + MiddleName END "
        "AS FullName, TransDate AS AdmDate, '' AS AccountNum, RoomID, LastName, FirstName, MiddleName, "
        "RequestDoctorCode AS RequestDoctor, '' AS Age FROM RADIOLOGY..tbRadiologyRequests "
        "WHERE RevenueID = 'XR' AND (HospNum = '%1' OR IdNum = '%1'%2) ORDER BY TransDate DESC, RequestNum");
    struct Case {
        const char *option;
        const char *text;
        int count;         // rows listed
        const char *first; // the first and last rows' hospital and ID numbers
        const char *last;
    };
    for (const Case &c :
         {Case{"2", "H77", 100, "H77|100042", "H77|"}, Case{"1", "H77", 100, "H77|100042", "H77|"},
          Case{"2", "000042OPD", 100, "H77|000042OPD", "H314|000042OPD"},
          Case{"2", "100042", 35, "H77|100042", "H78|100042"}, Case{"1", "SAN", 100, "H77|100042", "H77|"},
          Case{"1", "sant", 100, "H77|000042OPD", "H203|"}, Case{"1", "REY", 100, "H99|000042OPD", "H202|"},
          Case{"2", "SAN", 100, "SAN|", "SAN|"}, Case{"2", "REY", 0, "", ""},
          Case{"1", "H7", 9, "H7|", "H7|"}, Case{"2", "P900", 100, "P900|", "P900|"}}) {
        SCOPED_TRACE(std::string(c.option) + " " + c.text);
        const QString text = QString::fromLatin1(c.text);
        const QString listed =
            rows(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient 'XR', 'O', '%1', '%2'")
                     .arg(QLatin1String(c.option), text));
        const QString name = QStringLiteral(" OR LastName LIKE '%1%'").arg(text);
        EXPECT_EQ(listed, rows(readWhole.arg(text, c.option == std::string("2") ? QString() : name)));
        const QStringList lines = listed.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.count);
        if (lines.isEmpty()) continue;
        EXPECT_EQ(lines.front().section(QLatin1Char('|'), 0, 1), QLatin1String(c.first));
        EXPECT_EQ(lines.back().section(QLatin1Char('|'), 0, 1), QLatin1String(c.last));
    }
    QStringList firstNames;
    for (const QString &line :
         rows(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient 'XR', 'O', '2', 'P900'"))
             .split(QLatin1Char(';'), Qt::SkipEmptyParts))
        firstNames << line.section(QLatin1Char('|'), 7, 7);
    ASSERT_EQ(firstNames.size(), 100);
    EXPECT_EQ(firstNames.front(), QStringLiteral("T001"));
    EXPECT_EQ(firstNames.back(), QStringLiteral("T100"));
    EXPECT_TRUE(std::is_sorted(firstNames.begin(), firstNames.end()));
}

// The requests master file lists a section's requests in name order, a
// patient's newest first and requests of one time in request number order
// whatever table holds them, at most 500: row for row what reading the
// request view in that order gives, however the list is narrowed. Cancelled
// requests (by the table's own mark too) stay out.
TEST_F(CommonNames, RequestMasterListsTheFirstRequestsInNameOrder)
{
    // A few REYES requests of a patient whose hospital number reads "SAN";
    // first names, admissions, cash slips and results for the narrowings.
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET HospNum = 'SAN' WHERE LastName = 'REYES' AND "
                        "RequestNum LIKE 'R4%'"));
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET FirstName = 'Ana' WHERE RequestNum LIKE '%3'"));
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '100042' WHERE RequestNum LIKE '%1'"));
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '000042OPD', RefNum = 'OR-17' WHERE "
                        "RequestNum LIKE '%2'"));
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, RadCode, "
                        "ResultDate, VerifyDate) SELECT RequestNum, RevenueID, HospNum, CASE WHEN RequestNum "
                        "LIKE '%5' THEN 'D1' ELSE 'D2' END, TransDate, CASE WHEN RequestNum LIKE '%0' THEN "
                        "NULL ELSE TransDate END FROM RADIOLOGY..tbXRRequest WHERE RequestNum LIKE '%0' OR "
                        "RequestNum LIKE '%5' OR RequestNum LIKE '%6'"));
    // One patient's requests in two of the section's tables, six of them
    // saved at one time, numbered against the order they were written in
    // and their middle names; one of another letter case and first name;
    // two cancelled.
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, LastName, "
                        "FirstName, MiddleName, TransDate, swfin) VALUES "
                        "('T6', 'XR', 'P1', 'SANABRIA', 'Ana', 'A', '03/01/2026 08:00:00', NULL), "
                        "('T3', 'XR', 'P1', 'SANABRIA', 'Ana', 'D', '03/01/2026 08:00:00', NULL), "
                        "('E1', 'XR', 'P1', 'SANABRIA', 'Ana', 'A', '02/01/2026 08:00:00', NULL), "
                        "('B1', 'XR', 'P2', 'sanabria', 'Ben', 'A', '04/01/2026 08:00:00', NULL), "
                        "('T0', 'XR', 'P1', 'SANABRIA', 'Ana', 'G', '03/01/2026 08:00:00', 'C')"));
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRequestMaster (RequestNum, RevenueID, HospNum, LastName, "
                        "FirstName, MiddleName, TransDate) VALUES "
                        "('T5', 'XR', 'P1', 'SANABRIA', 'Ana', 'B', '03/01/2026 08:00:00'), "
                        "('T1', 'XR', 'P1', 'Sanabria', 'Ana', 'F', '03/01/2026 08:00:00'), "
                        "('L1', 'XR', 'P1', 'SANABRIA', 'Ana', 'A', '03/02/2026 08:00:00'), "
                        "('T4', 'XR', 'P1', 'SANABRIA', 'Ana', 'C', '03/01/2026 08:00:00'), "
                        "('T2', 'XR', 'P1', 'SANABRIA', 'Ana', 'E', '03/01/2026 08:00:00')"));
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbMammoMaster (RequestNum, RevenueID, HospNum, LastName, "
                        "FirstName, MiddleName, TransDate, swmrk) VALUES "
                        "('T7', 'XR', 'P1', 'SANABRIA', 'Ana', 'H', '03/01/2026 08:00:00', 'C')"));
    const auto requests = [&](const QString &listed) {
        QStringList numbers;
        for (const QString &row : listed.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            numbers << row.section(QLatin1Char('|'), 4, 4);
        return numbers;
    };
    struct Case {
        const char *search, *doctor, *verified, *type;
        int count;         // rows listed
        const char *first; // the first and last rows' hospital and request numbers
        const char *last;
    };
    for (const Case &c :
         {Case{"SAN", "", "0", "", 500, "SAN|R4", "H"}, Case{"REY", "", "0", "", 500, "H", "H"},
          Case{"", "", "0", "", 500, "H", "H"}, Case{"H7", "", "0", "", 7, "H7|", "H7|"},
          Case{"SAN", "", "0", "1", 201, "SAN|R4", "H"}, Case{"SAN", "", "0", "2", 500, "SAN|R4", "H"},
          Case{"SAN", "", "0", "3", 199, "SAN|R4", "H"}, Case{"SAN", "D1", "0", "", 200, "SAN|R4", "H"},
          Case{"", "", "1", "", 500, "H", "H"}, Case{"sanab", "", "0", "", 9, "P1|L1", "P2|B1"}}) {
        SCOPED_TRACE(std::string(c.search) + " " + c.doctor + " " + c.verified + " " + c.type);
        const QString search = QString::fromLatin1(c.search);
        QString narrowed = QStringLiteral(" AND RevenueID = 'XR'");
        if (!search.isEmpty())
            narrowed += QStringLiteral(" AND (LastName LIKE '%1%' OR HospNum = '%1')").arg(search);
        if (*c.doctor) narrowed += QStringLiteral(" AND RadCode = '%1'").arg(QLatin1String(c.doctor));
        if (c.verified == std::string("1")) narrowed += QStringLiteral(" AND Status = 'V'");
        if (c.type == std::string("1"))
            narrowed += QStringLiteral(" AND ISNULL(IdNum, '') <> '' AND IdNum NOT LIKE '%OPD'");
        if (c.type == std::string("2")) narrowed += QStringLiteral(" AND ISNULL(RefNum, '') NOT LIKE 'OR%'");
        if (c.type == std::string("3")) narrowed += QStringLiteral(" AND RefNum LIKE 'OR%'");
        const QString listed =
            rows(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New 'XR','%1','%2','%3','%4'")
                     .arg(search, QLatin1String(c.doctor), QLatin1String(c.verified), QLatin1String(c.type)));
        const QString readWhole = rows(
            QStringLiteral("SELECT TOP 500 HospNum, LastName, FirstName, MiddleName, RequestNum, ItemID, "
                           "Description, TransDate, Status FROM RADIOLOGY..tbRadiologyRequests WHERE "
                           "ISNULL(swfin, '') <> 'C'") +
            narrowed + QStringLiteral(" ORDER BY LastName, FirstName, TransDate DESC, RequestNum"));
        EXPECT_EQ(listed.toStdString(), readWhole.toStdString());
        const QStringList lines = listed.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.count);
        if (lines.isEmpty()) continue;
        const auto numbers = [](const QString &line) {
            return line.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') +
                   line.section(QLatin1Char('|'), 4, 4);
        };
        EXPECT_TRUE(numbers(lines.front()).startsWith(QLatin1String(c.first)))
            << numbers(lines.front()).toStdString();
        EXPECT_TRUE(numbers(lines.back()).startsWith(QLatin1String(c.last)))
            << numbers(lines.back()).toStdString();
    }
    EXPECT_EQ(requests(rows(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New 'XR','sanab','','0',''"))),
              QStringList({"L1", "T1", "T2", "T3", "T4", "T5", "T6", "E1", "B1"}));
    // Of the "SAN" list, the patient's requests follow those of the hospital
    // number "SAN" (REYES), before the SANCHEZ requests the list is cut in.
    const QStringList san =
        requests(rows(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New 'XR','SAN','','0',''")));
    const qsizetype at = san.indexOf(QStringLiteral("L1"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(san.mid(at, 9), QStringList({"L1", "T1", "T2", "T3", "T4", "T5", "T6", "E1", "B1"}));
}

} // namespace

namespace {

class RecentRegistrations : public ProcsFixture {};

// The lists of the last 30 days hold the registrations from 30 days before
// the server's clock (12/1/2026 2:05:09 PM) on, to the second.
TEST_F(RecentRegistrations, ListedFromThirtyDaysBeforeTheClockOn)
{
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                        "('H1', 'SANTOS', 'Ana'), ('H2', 'SANTOS', 'Ben'), ('H3', 'SANTOS', 'Cora')"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
                        "('000001OPD', 'H1', '11/1/2026 2:05:10 PM'), ('000002OPD', 'H2', '11/1/2026 2:05:08 "
                        "PM'), ('000003OPD', 'H3', '11/30/2026 8:00 AM')"));
    for (const char *list : {"RADIOLOGY..spGlobal_RegisteredOPD '1','0','SAN'",
                             "RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 4, 3, SAN"}) {
        QStringList registrations;
        for (const QString &row : rows(QString::fromLatin1(list)).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            registrations << row.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(registrations, QStringList({QStringLiteral("000001OPD"), QStringLiteral("000003OPD")}))
            << list;
    }
}

// The lists of registrations by name, of the last 30 days and of every
// date, keep up with every change of a registration or of a patient's name,
// whichever is written first.
TEST_F(RecentRegistrations, FollowEveryChangeOfARegistrationOrAName)
{
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                        "('H1', 'SANTOS', 'Ana'), ('H2', 'SANTOS', 'Ben'), ('H3', 'SANTOS', 'Cora'), "
                        "('H5', 'SANTOS', 'Dina')"));
    // H4's registration comes before the patient is on file.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
                        "('000001OPD', 'H1', '11/20/2026'), ('000002OPD', 'H2', '11/20/2026'), "
                        "('000003OPD', 'H3', '11/20/2026'), ('000004OPD', 'H4', '11/21/2026'), "
                        "('000005OPD', 'H5', '10/1/2026'), ('000006OPD', 'H5', '11/22/2026')"));
    const auto listed = [this] {
        QStringList lists;
        for (const char *list : {"RADIOLOGY..spGlobal_RegisteredOPD '1','0','SAN'",
                                 "RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 4, 3, SAN",
                                 "RADIOLOGY..spGlobal_RegisteredOPD '0','0','SAN'",
                                 "RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 5, 3, SAN"}) {
            QStringList registrations;
            for (const QString &row :
                 rows(QString::fromLatin1(list)).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                registrations << row.section(QLatin1Char('|'), 0, 0);
            lists << registrations.join(QLatin1Char(' '));
        }
        return lists;
    };
    // The two lists of the last 30 days, then the two of every date.
    const auto both = [](const char *recent, const char *all) {
        return QStringList{QString::fromLatin1(recent), QString::fromLatin1(recent), QString::fromLatin1(all),
                           QString::fromLatin1(all)};
    };
    // H4's registration is no one's yet; Dina's first is older than 30 days.
    EXPECT_EQ(listed(), both("000001OPD 000002OPD 000003OPD 000006OPD",
                             "000001OPD 000002OPD 000003OPD 000005OPD 000006OPD"));

    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                        "('H4', 'SANCHEZ', 'Eva')"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'SALAZAR' WHERE HospNum = 'H2'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'Aba' WHERE HospNum = 'H3'"));
    exec(QStringLiteral(
        "UPDATE PATIENT_DATA..tbOutPatient SET RegDate = '10/1/2026' WHERE IDNum = '000006OPD'"));
    exec(QStringLiteral(
        "UPDATE PATIENT_DATA..tbOutPatient SET RegDate = '11/25/2026' WHERE IDNum = '000005OPD'"));
    // SANCHEZ Eva, SANTOS Aba (was Cora), Ana, Dina's other registration;
    // SALAZAR Ben no longer starts "SAN".
    EXPECT_EQ(listed(), both("000004OPD 000003OPD 000001OPD 000005OPD",
                             "000004OPD 000003OPD 000001OPD 000005OPD 000006OPD"));

    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000001OPD'"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
                        "('000007OPD', 'H2', '11/26/2026')"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET HospNum = 'H3' WHERE IDNum = '000007OPD'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET HospNum = 'H9' WHERE HospNum = 'H5'"));
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H4'"));
    // Only SANTOS Aba is left, with the registration moved to her.
    EXPECT_EQ(listed(), both("000003OPD 000007OPD", "000003OPD 000007OPD"));
}

// The lists of admissions and registrations by name show the admission's
// or registration's columns and its patient's as they stand after any
// change of one of them: each change is of one column alone, and the lists
// that show the column must show the new value on the row of the admission
// or registration changed (a copy of the columns kept only at a change of
// the name would show the old one), and on no other row.
TEST_F(RecentRegistrations, ShowEachColumnAsItStandsAfterItsChange)
{
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                        "('DX1', 'ZAMORA', 'Ivo'), ('DX2', 'ZULUETA', 'Uma')"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                        "('H1', 'SANTOS', 'Ana'), ('H2', 'SANTOS', 'Ben')"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
                        "('000001OPD', 'H1', '11/20/2026'), ('000002OPD', 'H2', '11/21/2026')"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate) VALUES "
                        "('100001', 'H1', '11/22/2026'), ('100002', 'H2', '11/23/2026')"));
    // The registered out-patients' lists, the cash assessment's of the
    // registrations (of the last 30 days and of every date), its
    // admissions', and the radiology search's list of every registration
    // (which marks the closed ones), each with the number its rows start
    // with for H1.
    const QByteArray searchList = QString(Galvet::clsOutpatientSearch().SearchQuery())
                                      .replace(QLatin1String("#1"), QLatin1String("0"))
                                      .replace(QLatin1String("#2"), QLatin1String("0"))
                                      .replace(QLatin1String("#3"), QLatin1String("SAN"))
                                      .toLatin1();
    enum Shown { Registered = 1, Cash = 2, Admitted = 4, Patient = 7, Search = 8 };
    const struct {
        const char *list;
        int kind;
        const char *first;
    } lists[] = {{"RADIOLOGY..spGlobal_RegisteredOPD '1','0','SAN'", Registered, "000001OPD|"},
                 {"RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 4, 3, SAN", Cash, "000001OPD|"},
                 {"RADIOLOGY..spGlobal_RegisteredOPD '0','0','SAN'", Registered, "000001OPD|"},
                 {"RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 5, 3, SAN", Cash, "000001OPD|"},
                 {"RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 6, 3, SAN", Admitted, "100001|"},
                 {searchList.constData(), Search, "000001OPD|"}};
    const struct {
        const char *change, *shown;
        int in;
    } changes[] = {
        {"UPDATE PATIENT_DATA..tbMaster SET MiddleName = 'QUIRINO' WHERE HospNum = 'H1'", "QUIRINO",
         Patient | Search},
        {"UPDATE PATIENT_DATA..tbMaster SET Sex = 'X' WHERE HospNum = 'H1'", "|X|", Patient},
        {"UPDATE PATIENT_DATA..tbMaster SET BirthDate = '2/3/1961' WHERE HospNum = 'H1'", "1961", Patient},
        {"UPDATE PATIENT_DATA..tbMaster SET CivilStatus = 'W9' WHERE HospNum = 'H1'", "W9", Patient},
        {"UPDATE PATIENT_DATA..tbMaster SET HouseStreet = '7 Elm' WHERE HospNum = 'H1'", "7 Elm", Patient},
        {"UPDATE PATIENT_DATA..tbMaster SET Barangay = 'Ugong' WHERE HospNum = 'H1'", "Ugong", Patient},
        {"UPDATE PATIENT_DATA..tbMaster SET Town = 'Pasig' WHERE HospNum = 'H1'", "Pasig", Patient},
        {"UPDATE PATIENT_DATA..tbMaster SET Province = 'Rizal' WHERE HospNum = 'H1'", "Rizal", Registered},
        {"UPDATE PATIENT_DATA..tbMaster SET ZipCode = '1604' WHERE HospNum = 'H1'", "1604", Cash | Admitted},
        {"UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'ACC9' WHERE IDNum = '000001OPD'", "ACC9",
         Registered | Cash},
        {"UPDATE PATIENT_DATA..tbOutPatient SET DoctorID1 = 'DX1' WHERE IDNum = '000001OPD'", "Ivo ZAMORA",
         Cash},
        {"UPDATE PATIENT_DATA..tbOutPatient SET PatientClass = 'Q' WHERE IDNum = '000001OPD'", "|Q|", Cash},
        {"UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '3/4/2019' WHERE IDNum = '000001OPD'", "2019",
         Registered},
        {"UPDATE PATIENT_DATA..tbOutPatient SET OPDStatus = 'C' WHERE IDNum = '000001OPD'", "|C|", Search},
        {"UPDATE PATIENT_DATA..tbPatient SET AttendingDR1 = 'DX2' WHERE IDNum = '100001'", "Uma ZULUETA",
         Admitted},
        {"UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'ACC7' WHERE IDNum = '100001'", "ACC7", Admitted},
        {"UPDATE PATIENT_DATA..tbPatient SET RoomID = 'R404' WHERE IDNum = '100001'", "R404", Admitted},
        {"UPDATE PATIENT_DATA..tbPatient SET AdmDate = '5/6/2017' WHERE IDNum = '100001'", "2017", Admitted},
        {"UPDATE PATIENT_DATA..tbPatient SET DcrDate = '7/8/2018' WHERE IDNum = '100001'", "2018", Admitted},
        {"UPDATE PATIENT_DATA..tbPatient SET PatientClass = 'K' WHERE IDNum = '100001'", "|K|", Admitted},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        exec(QString::fromLatin1(c.change));
        for (const auto &l : lists) {
            SCOPED_TRACE(l.list);
            const QStringList listed =
                rows(QString::fromLatin1(l.list)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            ASSERT_EQ(listed.size(), 2);
            const QString row = listed.front();
            ASSERT_TRUE(row.startsWith(QLatin1String(l.first))) << row.toStdString();
            EXPECT_EQ(row.contains(QLatin1String(c.shown)), (c.in & l.kind) != 0) << row.toStdString();
            EXPECT_FALSE(listed.back().contains(QLatin1String(c.shown))) << "the other patient's row";
        }
    }
}

// The admissions by name keep up with every change of an admission or of a
// patient, whichever is written first, as the registrations do.
TEST_F(RecentRegistrations, AdmissionsByNameFollowEveryChangeOfAnAdmissionOrAPatient)
{
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                        "('H1', 'SANTOS', 'Ana'), ('H2', 'SANTOS', 'Ben'), ('H3', 'SANTOS', 'Cora')"));
    // H4's admission comes before the patient is on file; H1's second is
    // under his number in another letter case.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate) VALUES "
                        "('100001', 'H1', '11/20/2026'), ('100002', 'H2', '11/20/2026'), "
                        "('100003', 'H3', '11/20/2026'), ('100004', 'H4', '11/21/2026'), "
                        "('100005', 'h1', '10/1/2026')"));
    const auto listed = [this] {
        QStringList admissions;
        for (const QString &row :
             rows(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching "
                                 "6, 3, SAN"))
                 .split(QLatin1Char(';'), Qt::SkipEmptyParts))
            admissions << row.section(QLatin1Char('|'), 0, 1);
        return admissions.join(QLatin1Char(' '));
    };
    EXPECT_EQ(listed(), QStringLiteral("100001|H1 100005|H1 100002|H2 100003|H3"));
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                        "('H4', 'SANCHEZ', 'Eva')"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'SALAZAR' WHERE HospNum = 'H2'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'Aba' WHERE HospNum = 'H3'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET HospNum = 'H3' WHERE IDNum = '100005'"));
    // SANCHEZ Eva, SANTOS Aba (was Cora) with H1's admission moved to her,
    // Ana; SALAZAR Ben no longer starts "SAN".
    EXPECT_EQ(listed(), QStringLiteral("100004|H4 100003|H3 100005|H3 100001|H1"));
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = '100001'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET HospNum = 'H9' WHERE HospNum = 'H3'"));
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H4'"));
    // Ana's admission gone, Aba's of no one on file under her new number,
    // Eva off file: nothing is listed.
    EXPECT_EQ(listed(), QString());
}

} // namespace

namespace {

// Registrations of names starting "SAN", in an order of their own: the lists
// by name read them by last name, first name, hospital number and
// registration number, and stop at 500.
class RegistrationsByName : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        // Ties of every kind: one name in two letter cases (told apart by the
        // hospital number), a patient with three registrations (by number),
        // names with a blank, and names the search leaves out.
        exec(
            QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                           "('H10', 'SANTOS', 'Ana'), ('H11', 'santos', 'ana'), ('H12', 'SANTOS', 'Ben'), "
                           "('H13', 'SAN JUAN', 'Zed'), ('H14', 'SANTIAGO', 'Ana'), ('H15', 'SALAS', 'Ana'), "
                           "('H16', 'SANTOS', 'Cora'), ('H17', 'SANTOS', 'Dina')"));
        exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
                            "('B00002OPD', 'H10', '11/20/2026 9:00 AM'), ('B00001OPD', 'H10', '11/25/2026 "
                            "9:00 AM'), ('B00000OPD', 'H10', '10/1/2026 9:00 AM'), "
                            "('A00009OPD', 'H11', '11/20/2026 9:00 AM'), ('A00001OPD', 'H12', '11/20/2026 "
                            "9:00 AM'), ('C00001OPD', 'H13', '11/20/2026 9:00 AM'), "
                            "('A00005OPD', 'H14', '11/20/2026 9:00 AM'), ('A00002OPD', 'H15', '11/20/2026 "
                            "9:00 AM'), ('A00003OPD', 'H16', '10/1/2026 9:00 AM')"));
        // SANTOS P0000 .. P1199, hospital and registration numbers in other
        // orders; two in three registered within the last 30 days.
        QStringList patients, registrations;
        for (int i = 0; i < Many; ++i) {
            patients << QStringLiteral("('%1', 'SANTOS', 'P%2')")
                            .arg(hospitalNumber(i))
                            .arg(i, 4, 10, QLatin1Char('0'));
            registrations << QStringLiteral("('%1', '%2', '%3')")
                                 .arg(registrationNumber(i), hospitalNumber(i),
                                      recent(i) ? QStringLiteral("11/10/2026 10:00 AM")
                                                : QStringLiteral("9/10/2026 10:00 AM"));
            if (patients.size() == 300) {
                exec(QStringLiteral(
                         "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ") +
                     patients.join(QStringLiteral(", ")));
                exec(QStringLiteral(
                         "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES ") +
                     registrations.join(QStringLiteral(", ")));
                patients.clear();
                registrations.clear();
            }
        }
    }
    static constexpr int Many = 1200;
    static QString hospitalNumber(int i)
    {
        return QStringLiteral("Q%1").arg((i * 37) % Many, 4, 10, QLatin1Char('0'));
    }
    static QString registrationNumber(int i)
    {
        return QStringLiteral("%1OPD").arg((i * 7919) % 10000, 6, 10, QLatin1Char('0'));
    }
    static bool recent(int i) { return i % 3 != 0; }
    // The registration numbers of a list, in its order.
    QStringList listed(const QString &tsql)
    {
        QStringList numbers;
        for (const QString &row : rows(tsql).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            numbers << row.section(QLatin1Char('|'), 0, 0);
        return numbers;
    }
};

TEST_F(RegistrationsByName, ListedInNameOrderUpToFiveHundred)
{
    // The last 30 days: SAN JUAN, SANTIAGO, SANTOS Ana (H10's two recent
    // ones by number, then H11's), SANTOS Ben, then the P patients
    // registered lately, in first-name order, up to 500 rows.
    QStringList current{"C00001OPD", "A00005OPD", "B00001OPD", "B00002OPD", "A00009OPD", "A00001OPD"};
    for (int i = 0; current.size() < 500; ++i)
        if (recent(i)) current << registrationNumber(i);
    // Every registration: H10's old one and SANTOS Cora's too.
    QStringList all{"C00001OPD", "A00005OPD", "B00000OPD", "B00001OPD",
                    "B00002OPD", "A00009OPD", "A00001OPD", "A00003OPD"};
    for (int i = 0; all.size() < 500; ++i)
        all << registrationNumber(i);
    const struct {
        const char *list;
        const QStringList &expected;
    } cases[] = {{"RADIOLOGY..spGlobal_RegisteredOPD '1','0','SAN'", current},
                 {"RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 4, 3, SAN", current},
                 {"RADIOLOGY..spGlobal_RegisteredOPD '0','0','san'", all},
                 {"RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching 5, 3, SAN", all}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(listed(QString::fromLatin1(c.list)), c.expected);
    }
    // Narrowed to SANTOS Ana's name, by the start of the last name alone:
    // still the name order, the old registration left out of the current list.
    EXPECT_EQ(listed(QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD '1','0','SANTO'")).mid(0, 4),
              QStringList({"B00001OPD", "B00002OPD", "A00009OPD", "A00001OPD"}));
}

} // namespace
