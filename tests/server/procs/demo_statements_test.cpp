// The statements the shared procedures send, as they send them, answered by
// the demo department.
#include "procs_fixture.h"

namespace {

// Sends a table of fixed SQL statements and procedure calls to the demo department one at a time
// and compares each answer, turned into text, with the text expected. Each table entry becomes a
// test of its own, and an error from the server fails it before anything is compared. An entry may
// ask only for the absence of an error, which suits answers that change with the clock or span a
// whole row. The expected texts are facts of the demo data, so the table and that data have to
// change together.
struct StatementCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *name;
    // Long statements are written as adjacent literals, which the compiler joins with nothing
    // between them. The blank that separates two words must therefore stand inside one of the
    // pieces, as in "and " before "ItemID".
    const char *sql;
    const char *expected; // every row in text form; "*" when only the absence of an error matters
};

// The uneven spelling is part of what is tested and should not be tidied. Names appear in mixed
// case (Build_File, BUILD_FILE), a table is reached by .. or by .dbo., aliases follow without AS
// as in OriginalDepartment[Emp] and isnull(OnHand,0)Onhand, and procedures are called with and
// without Exec. Columns in an answer are joined by |, so the in-patient and out-patient prices
// read 26.25|25. PackageRequests adds two counts of distinct slips, one joined to out-patients and
// one to in-patients, and the two together must come to 4. ExamEntryMissing asks section CT for an
// X-ray code and must get nothing.
const StatementCase statementCases[] = {
    {"SectionByCode", "Select Distinct * From Radiology..tbRadiologyRevenues  where revenueid = 'CT'", "*"},
    {"GroupOfActiveSection",
     "Select Distinct Gtype From Radiology..tbRadiologyRevenues  Where Active = '1' and revenueid = 'MM'",
     "5"},
    {"InactiveSectionNotActive",
     "Select Distinct * From Radiology..tbRadiologyRevenues  Where Active = '1' and revenueid = 'P4'", ""},
    {"SupplyDepartment",
     " select Distinct  DepartmentCode  from BUILD_FILE..tbCoRevenueCode r  where r.risactive = '1'  and "
     "r.RecordStatus = 'A'  and r.revenueid = 'CX' ",
     "XR"},
    {"InventorySwitch89",
     "SELECT ISNULL(KeyValue, 0) AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'", "0"},
    {"RightsOfClerk", "SELECT RadioSectionID FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID = '2001'",
     "|XR"},
    {"ImagingEmployee",
     "Select OriginalDepartment[Emp] FROM PASSWORD..tbpasswordmain WHERE Employeeid = '9001' and "
     "OriginalDepartment "
     "IN ('IMG','00')",
     "00"},
    {"DefaultRadiologist",
     "SELECT Code, FirstName FROM RADIOLOGY..tbRadDefaultRadiologist Where RevenueID = 'MM'", "D003|Patrick"},
    {"DoctorExists", "Select DoctorID from Build_File..tbCoDoctor Where DoctorID = 'D003'", "D003"},
    {"DoctorFullName",
     "Select UPPER(Lastname + ', ' + Firstname + ' ' + Middlename) [Emp] FROM Build_File..tbCoDoctor WHERE "
     "DoctorID = "
     "'D003'",
     "O'NEIL, PATRICK JAMES"},
    {"DoctorTitleEmpty", "select * from BUILD_FILE..tbCoDoctor where DoctorID = 'D006'", "*"},
    {"AttendingOfRegistration",
     "Select Top 1 IsNull(DoctorID1,'') DoctorID From Patient_Data..tbOutPatient Where IDNum = '000001OPD'",
     "*"},
    {"RoomClassOfOutPatient",
     "select IsNull(RoomClassID,'') RoomClassID from patient_data..tbpatient P  left outer join "
     "BUILD_FILE..tbCoRoom R "
     "on R.RoomID = P.RoomID  Where IDNum = '000001OPD'",
     ""},
    {"IcuStation",
     "Select B.StationID From Patient_data..tbPatient A  INNER JOIN BUILD_FILE..tbCoRoom B ON A.RoomID = "
     "B.RoomID "
     "Where A.Idnum = 'none'",
     ""},
    {"CashBasisFlag",
     "select top 100 p.idnum, p.hospnum  ,'1' as Okey from patient_data..tbpatient p left join "
     "patient_data..tbpatient2 p2 on p.idnum = p2.idnum left join station..tbnursedischargenotice n on "
     "n.idnum = "
     "p.idnum where p.idnum = '100001'",
     "100001|H000001|1"},
    {"ExamUnrestricted", "Select Unrestricted from Build_File..tbCoXrayExam Where XrayExamID = 'XR001'", "1"},
    {"OtherRevenueExam",
     "Select Unrestricted from Build_File..tbCoOtherRevenue Where OtherRevenueID = 'MR001' And "
     "OtherSectionID = 'MR'",
     "0"},
    {"StockUnrestricted",
     "Select Unrestricted from INVENTORY..tbinvent i left outer join inventory..tbinvmaster im on i.itemid = "
     "im.itemid where  LocationID = '117' and i.ItemID = '100201'",
     "1"},
    {"ChargeCount",
     "select isnull(ChargeCount,0) as ChargeCount from Radiology..tbBillExamListing  where RevenueID = 'XR' "
     "and "
     "ItemID = 'XR002'",
     "0"},
    {"EmailCharge",
     "Select isnull(isEmailCharge,'0') as isEmailCharge from radiology..tbbillexamlisting where revenueid "
     "='XR'  and "
     "itemid ='XR001'",
     "1"},
    {"FreeItem",
     "select isnull(isFreeItem,'0') as isFreeItem from Radiology..tbBillExamListing  where RevenueID = 'XR' "
     "and "
     "ItemID = 'XR009'",
     "1"},
    {"ReaderFeeClassN",
     "SELECT ReaderFeeN FROM Radiology..tbBillExamListing WHERE ItemID = 'XR001' and RevenueID = 'XR'", "91"},
    {"IcuRate", "Select * from Build_File..tbCoCTExam Where CTExamID = 'CT001'", "*"},
    {"SocializedPrice",
     "SELECT SellingPriceIn , SellingPriceOut FROM Inventory.dbo.tbInvSocialize WHERE LocationID = '117' AND "
     "ItemID = "
     "'100203' AND RoomClassID = 'B'",
     "26.25|25"},
    {"WardRequestAmount",
     "SELECT Amount FROM STATION..tbNurseCommunicationFile WHERE idnum = 'none' AND ItemID = 'XR001' AND "
     "Revenueid = "
     "'XR'  AND RecordStatus = ''",
     ""},
    {"CivilStatus", "SELECT civilStatus FROM Build_File..tbCoCivilStatus WHERE civilStatusId = '2'",
     "Married"},
    {"InterpretationEquipment", "SELECT equipment FROM radiology..tbOBInterpretation where code = 'OI01'",
     "OB ultrasound unit"},
    {"InterpretationGeneral",
     "select Equipment from radiology..tbInterpretationTempMaster where code ='GI01'", "General equipment"},
    {"OnHand",
     "select isnull(OnHand,0)Onhand from INVENTORY..tbinvent where ItemID = '100204' and LocationID = '117'",
     "120"},
    {"SectionH", "Radiology..spRadio_CheckSectionID 'XR009'", "H"},
    {"FileNumber", "Radiology..spRadio_SearchFileNum 'XR','2','H000002'", "RF-0002"},
    {"Account", "Radiology..spRadio_SearchAccount 'NOPE'", ""},
    {"HolidayCheckRuns", "Exec Radiology..CheckIfHoliday", "*"},
    {"PendingAllSections", "RADIOLOGY..spRadio_CheckPending_AllSecs", "19"},
    {"PackageRequests",
     " Select Sum(TotalRequests) as [TotalRequests] From ( Select Count(Distinct Nurse.ReferenceNum) as "
     "[TotalRequests] From Station..tbNurseLogbook Nurse Inner Join Patient_Data..tbOutpatient Patient on "
     "Nurse.Idnum = Patient.IdNum Where Nurse.Revenueid in (select RevenueID from "
     "RADIOLOGY..tbRadiologyRevenues "
     "where Active = '1') and IsNull(Nurse.Packageid,'') <> '' and Nurse.RequestPrintDate is NULL Union All "
     "Select "
     "Count(Distinct Nurse.ReferenceNum) as [TotalRequests] From Station..tbNurseLogbook Nurse Inner Join "
     "Patient_Data..tbpatient Patient on Nurse.Idnum = Patient.IdNum Where Nurse.Revenueid in (select "
     "RevenueID from "
     "RADIOLOGY..tbRadiologyRevenues where Active = '1') and IsNull(Nurse.Packageid,'') <> '' and "
     "Nurse.RequestPrintDate is NULL ) Requests",
     "4"}, // slips PKG5001, PKG5002, PKG5004 and PKG5006
    {"BackgroundPicture", " Radiology..Radiology_SaveBGImage '1'", ""},
    {"AppointmentsPolled", "Radiology..spUltra_GetAppointment  'US'", "*"},
    {"DischargeNotices", "Radiology..spRadio_LoadDischargeNoticeCount 'XR'",
     "1"}, // admission 920004, with an X-ray request not yet done
    {"ExamEntryFixRate", "RADIOLOGY..spRadio_LoadExamEntry 'CT','CT001'", "*"},
    {"ExamEntryMissing", "RADIOLOGY..spRadio_LoadExamEntry 'CT','XR001'", ""},
    {"ServerDate", "SELECT getdate() as serverdate", "*"},
    {"ServerToday", "Select convert(varchar(10),getdate(),101) as DateToday", "*"},
};

// The demo fixture takes its test base class as a template argument. Passing TestWithParam here
// gives the tests both the demo connection and GetParam.
class DemoStatements : public procstest::DemoSuite<::testing::TestWithParam<StatementCase>> {};

TEST_P(DemoStatements, Answer)
{
    const StatementCase &c = GetParam();
    // Declared outside the assertion because the macro runs its statement in a block of its own,
    // and the comparison further down still needs the result.
    QString text;
    // Covers both running the statement and turning its rows into text. On an exception the test
    // ends here and prints the SQL, so an error is not mistaken for an empty answer.
    ASSERT_NO_THROW(text = procstest::allText(db->Execute(QString::fromLatin1(c.sql)))) << c.sql;
    // Wrapped in QByteArray to compare the characters; comparing the bare pointer with a literal
    // would compare addresses. With "*" the test has already passed by getting this far.
    if (QByteArray(c.expected) != "*") {
        EXPECT_EQ(text, QString::fromUtf8(c.expected));
    }
}

// A single statement can be run by its name, for example Shared/DemoStatements.Answer/OnHand.
INSTANTIATE_TEST_SUITE_P(Shared, DemoStatements, ::testing::ValuesIn(statementCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
