/*
 * Seeds a small radiology department and supplies the helpers that drive its charge procedures. A
 * test can take the positional list from inChargeValues or outChargeValues, change entries by
 * index, turn it into a statement with call, and run that through refusal or value. The lists name
 * rows that SetUp inserts, such as patient H1, exam XR001 and doctor D004, so a changed seed row
 * can need a matching change there.
 */
#include "road_fixture.h"

namespace procstest {

void RoadFixture::SetUp()
{
    // The inserts need the connection held by the base class, so its set-up comes first. Both
    // patients get one admission and one registration, with an account number on just one of them:
    // H1 on the admission, H2 on the registration.
    ProcsFixture::SetUp();
    for (const char *sql :
         {"INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
          "RequestTableName, resultTableName) VALUES ('XR', 2, 'XRAY', 'X', '1', 'tbXRRequest', "
          "'tbXRResult'), "
          "('US', 3, 'ULTRA', 'U', '1', 'tbULRequest', 'tbULResult'), "
          "('CT', 1, 'CTSCAN', 'S', '1', 'tbCTRequest', 'tbCTResult')",
          "INSERT INTO RADIOLOGY..tbRadioSetup (Department, UnifiedSections, FileNumber, FileNoPrefix, "
          "HMOFileNum) "
          "VALUES ('XR', '0', '41', 'RF', 'H'), ('US', '1', '7', 'US-', 'H'), ('CT', '0', '1', 'CT', 'H')",
          "INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, Description, Classification, RateA, "
          "RateB, "
          "RateO, isEmailCharge) VALUES ('XR', 'XR001', 'Chest PA', 'A', 350, 385, 500, '1'), "
          "('XR', 'XR004', 'Lumbosacral Spine', 'A', 650, 715, 900, '0'), "
          "('US', 'US001', 'Whole Abdomen Ultrasound', 'B', 1800, 1980, 2500, '0'), "
          "('CT', 'CT002', 'CT Brain with Contrast', 'A', 7200, 7920, 9900, '0')",
          "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, stationID) VALUES ('201', 'B', '2W'), "
          "('S1', NULL, '4N'), ('501', 'O', '4N')",
          "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename) VALUES "
          "('D001', 'Santos', 'Maria', 'Reyes'), ('D004', 'Cruz', 'Jose', 'Lim')",
          "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
          "VALUES "
          "('H1', 'O''Neil', 'Sean', 'Park', 'M', '1980-05-01'), ('H2', 'Reyes', 'Ana', 'Cruz', 'F', "
          "'1991-11-30')",
          "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum, RoomID) VALUES "
          "('100001', 'H1', 'H0001', '201'), ('100002', 'H2', NULL, 'S1')",
          "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum) VALUES ('000001OPD', 'H2', "
          "'C0001'), "
          "('000002OPD', 'H1', NULL)"})
        exec(QString::fromLatin1(sql));
}

QString RoadFixture::value(const QString &tsql)
{
    const auto rs = db->Execute(tsql);
    // No row gives a null QString, which compares equal to an empty text; a test that must tell
    // them apart has to count rows.
    return rs.RecordCount() > 0 ? rs.Text(0) : QString();
}

long RoadFixture::refusal(const QString &tsql, QString *message)
{
    try {
        db->Execute(tsql);
    } catch (const platform::DbError &e) {
        // Written only on a refusal: after a statement that runs, the caller's string keeps its
        // old content.
        if (message) *message = e.Description();
        return e.Number();
    }
    return 0;
}

QString RoadFixture::call(const QString &procedure, const QStringList &values)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << platform::SqlLiteral(v);
    return procedure + QLatin1Char(' ') + quoted.join(QLatin1Char(','));
}

QStringList inChargeValues()
{
    // 385.00 is the RateB seeded for XR001, and room 201 has class B.
    QStringList v = {"2", "100001", "XR001", "Chest PA", "1", "385.00", "H1", "D004", "201", "2001", "C100X"};
    for (int i = 0; i < 7; ++i)
        v << QString();
    v << ""
      << "Cruz, Jose"
      << "XR"
      << "0"
      << "XR"
      << "NR1";
    v << "Iohexol"
      << "0.9"
      << "N"
      << "Y"
      << ""
      << ""
      << "";
    v << "Cough for a week"
      << "Smoker"
      << "0"
      << "0"
      << "D001";
    return v;
}

QStringList outChargeValues()
{
    // Indexes do not carry over from the in-patient list, which also has a description and a room:
    // the amount is at 4 here, at 5 there.
    QStringList v = {"2", "000001OPD", "XR001", "1", "350.00", "H2", "D004", "2001", "C200X", "OPD"};
    for (int i = 0; i < 7; ++i)
        v << QString();
    v << ""
      << "Cruz, Jose"
      << "0"
      << "XR"
      << "";
    for (int i = 0; i < 7; ++i)
        v << QString();
    v << "Headache"
      << ""
      << "0"
      << "0"
      << ""
      << "0"
      << "0"
      << "";
    return v;
}

} // namespace procstest
