// The cash-assessment patient search on the server: the walk-ins of the
// patient master and of the cash counter together, and the columns a found
// patient is read from (zip code, civil status, requesting doctor).
#include "procs_fixture.h"

using procstest::ProcsFixture;

namespace {

class AssessInfoProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname) VALUES ('D050', 'Ramos', "
             "'Elena')");
        exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, "
             "CivilStatus, "
             "ZipCode) VALUES ('H1', 'LUNA', 'ANA', 'CRUZ', '1980-05-01', '2', '4001')");
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate, DoctorID1) VALUES "
             "('000001OPD', 'H1', "
             "GETDATE(), 'D050')");
        exec("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName, Address1, "
             "Address2, "
             "ZipCode, CivilStatusId, Age) VALUES ('T101', 'LUNA', 'PEDRO', '', '12 RIZAL ST', 'SAN ROQUE', "
             "'4002', "
             "'1', '41')");
    }
    // The found columns of each row: ID, hospital number, first name, age,
    // address, zip code, civil status, doctor's code and name.
    QStringList search(const char *category, const char *field, const char *text)
    {
        platform::Recordset rs = db->Execute(
            QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_WithLastNameSearching '%1', '%2', '%3'")
                .arg(QLatin1String(category), QLatin1String(field), QLatin1String(text)));
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList row;
            for (const char *column : {"IdNum", "HospNum", "FirstName", "Age", "Address", "ZipCode",
                                       "CivilStatusId", "ReqDocID", "ReqDocName"})
                row << rs.Text(QLatin1String(column)).trimmed();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(AssessInfoProcs, WalkInsOfTheMasterAndOfTheCashCounter)
{
    const QStringList byName = search("1", "3", "LUNA");
    ASSERT_EQ(byName.size(), 2);
    EXPECT_TRUE(byName[0].startsWith("CASH|H1|ANA|")) << qPrintable(byName[0]);
    EXPECT_EQ(byName[1], "CASH|T101|PEDRO|41|12 RIZAL ST SAN ROQUE|4002|1||");
    EXPECT_EQ(search("1", "2", "T101"), (QStringList{"CASH|T101|PEDRO|41|12 RIZAL ST SAN ROQUE|4002|1||"}));
}

TEST_F(AssessInfoProcs, ARegisteredPatientWithTheRequestingDoctor)
{
    const QStringList found = search("4", "2", "000001OPD");
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].startsWith("000001OPD|H1|ANA|")) << qPrintable(found[0]);
    EXPECT_TRUE(found[0].endsWith("|4001|2|D050|Elena Ramos")) << qPrintable(found[0]);
}

} // namespace
