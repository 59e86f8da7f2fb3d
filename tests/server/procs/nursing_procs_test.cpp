// The ward-request list's stand-ins: a section's requests still to be
// charged in the list's 34 columns, filtered by a typed name, and the
// admission details of a stay.
#include "road_fixture.h"

using procstest::RoadFixture;

namespace {

// Each test starts from the same five ward requests. The XR list must give two of them: XR1, whose
// status is empty, and XR2, whose status is P. Status X, status R and the US section's request
// stay out.
class NursingProcs : public RoadFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the UPDATE below changes nothing, without an error, if
        // stay 100001 is not there yet.
        RoadFixture::SetUp();
        exec("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-01 08:00', ERNum = 'ER7' WHERE IDNum = "
             "'100001'");
        // The file number belongs to a section and a hospital number together; the list shows it
        // in column 32 for H1's XR request.
        exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (RevenueID, HospNum, FileNum) VALUES ('XR', 'H1', "
             "'RF-7')");
        // In order of their dates: pending, printed, charged, revoked, another section's.
        addWard("100001", "XR", "XR001", "XR1", "", "Y", "2026-12-10 09:00");
        // An out-patient's visit, so the list has no room for it: column 18 is expected empty on
        // this row.
        addWard("000001OPD", "XR", "XR004", "XR2", "P", "N", "2026-12-10 09:30");
        addWard("100002", "XR", "XR001", "XR3", "X", "N", "2026-12-10 10:00");
        addWard("100002", "XR", "XR004", "XR4", "R", "N", "2026-12-10 10:30");
        addWard("100001", "US", "US001", "US1", "", "N", "2026-12-10 11:00");
    }
    void addWard(const QString &idNum, const QString &section, const QString &item, const QString &requestNum,
                 const QString &status, const QString &stat, const QString &when)
    {
        // The hospital number is looked up among both the admitted and the out-patients, so idNum
        // must be in exactly one of the two tables: in neither the number is Null, and two rows
        // would make the subquery fail. The request number also serves as the reference number.
        exec(QStringLiteral(
                 "INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, Revenueid, "
                 "ItemID, RequestNum, Quantity, RecordStatus, RequestDate, DoctorID, Stat, isportable, "
                 "Reason, Remarks, StationID, UserID, ItemDescription) VALUES ('%4', '%1', "
                 "(SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '%1' UNION ALL SELECT "
                 "HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '%1'), '%2', '%3', '%4', 1, "
                 "'%5', '%7', 'D004', '%6', 0, 'Cough', 'Bring films', '2W', 'N042', 'Exam')")
                 .arg(idNum, section, item, requestNum, status, stat, when));
    }
    platform::Recordset list(const QString &section, const QString &name = {})
    {
        return db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequest_AllSecs '0', %1, %2")
                               .arg(platform::SqlLiteral(section), platform::SqlLiteral(name)));
    }
};

TEST_F(NursingProcs, TheListGivesTheSectionsRequestsStillToBeChargedInItsColumns)
{
    platform::Recordset rs = list("XR");
    ASSERT_EQ(rs.FieldCount(), 34);
    const QStringList names = rs.FieldNames();
    EXPECT_EQ(names.mid(0, 8), (QStringList{"Hospnum", "IDNum", "LastName", "Firstname", "Middlename",
                                            "ItemID", "ItemDesc", "Requesting Nurse"}));
    // Both rows must be there before fields are read. They come by request date: XR1 of 09:00,
    // then XR2 of 09:30.
    ASSERT_EQ(rs.RecordCount(), 2);
    // Column n of the list is field n - 1.
    struct Case {
        int column;
        const char *value;
    };
    for (const Case &c :
         {Case{1, "H1"}, Case{2, "100001"}, Case{3, "O'Neil"}, Case{4, "Sean"}, Case{5, "Park"},
          Case{6, "XR001"}, Case{7, "Exam"}, Case{13, "M"}, Case{18, "201"}, Case{19, "D004"},
          Case{20, "Cruz, Jose"}, Case{22, "Bring films"}, Case{24, "XR1"}, Case{25, "N042"}, Case{28, "2W"},
          Case{30, "Y"}, Case{32, "RF-7"}, Case{33, "ER7"}, Case{34, ""}})
        EXPECT_EQ(rs.Text(c.column - 1), c.value) << "column " << c.column;
    EXPECT_FALSE(rs.Text(16 - 1).isEmpty()); // the age
    rs.MoveNext();
    EXPECT_EQ(rs.Text(24 - 1), "XR2");
    EXPECT_EQ(rs.Text(34 - 1), "P");
    EXPECT_EQ(rs.Text(18 - 1), "");
}

TEST_F(NursingProcs, ATypedNameFiltersByLastAndFirstName)
{
    struct Case {
        const char *name;
        int rows;
    };
    // The text before the comma is matched to the last name and the text after it to the first
    // name, in any case, and both must fit one patient. So "o'neil, se" finds Sean O'Neil,
    // "O'NEIL, ANA" finds nobody, ", Ana" searches by first name alone, and an empty text keeps
    // both rows.
    for (const Case &c : {Case{"O'NEIL", 1}, Case{"o'neil, se", 1}, Case{"O'NEIL, ANA", 0}, Case{"REY", 1},
                          Case{", Ana", 1}, Case{"", 2}})
        EXPECT_EQ(list("XR", c.name).RecordCount(), c.rows) << c.name;
}

TEST_F(NursingProcs, TheAdmissionDetailsAreTheStaysHistory)
{
    exec("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ChiefComplaint, AdmDiagnosis) VALUES ('100001', "
         "'Cough', 'Pneumonia')");
    // The admission diagnosis comes back under the name BriefHistory. A stay without a history
    // row, such as 100002, gives no row at all, not a blank one.
    platform::Recordset rs = db->Execute("Radiology..spRadio_GetPatientAdmissionDetails '100001'");
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text("ChiefComplaint"), "Cough");
    EXPECT_EQ(rs.Text("BriefHistory"), "Pneumonia");
    EXPECT_EQ(db->Execute("Radiology..spRadio_GetPatientAdmissionDetails '100002'").RecordCount(), 0);
}

} // namespace
