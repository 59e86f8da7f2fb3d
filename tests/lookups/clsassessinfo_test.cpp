// The cash-assessment patient look-up: one patient found into the shared
// instance, several or none leaving it as it was, the walk-ins of the cash
// counter, the list for the pick lists and a failing server.

#include "fixture.h"

#include "lookups/clsassessinfo.h"

#include "support/statement_recorder.h"

using lookups::AssessInfo;
using lookups::clsAssessInfo;

namespace {

// Seeds three registered out-patients and one cash walk-in. H1 has every column the look-up reads,
// H2 has mostly NULLs, and H3 shares H2's last name so that LUNA is ambiguous.
class AssessInfoTest : public LookupsTest {
protected:
    AssessInfoTest()
    {
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname) VALUES ('D050', 'Ramos', "
             "'Elena')");
        exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
             "CivilStatus, HouseStreet, Barangay, Town, ZipCode) VALUES "
             "('H1', 'O''NEIL', 'ANA', 'REYES', 'F', '1980-05-01', '2', '12 ELM ST', 'SAN ROQUE', "
             "'QUILLMERE', '4001'), "
             "('H2', 'LUNA', 'JOSE', NULL, 'M', '1975-02-03', NULL, NULL, NULL, NULL, NULL), "
             "('H3', 'LUNA', 'PEDRO', 'CRUZ', 'M', '1990-07-08', '1', NULL, NULL, NULL, NULL)");
        // Registered out-patients of now, the first with a requesting doctor.
        const QString today = scalar("SELECT CONVERT(varchar(10), GETDATE(), 120)");
        // The date comes from the server's own GETDATE(), cut to ten characters as yyyy-mm-dd, so
        // the rows do not depend on the clock of the test program. One value replaces every %1.
        exec(QStringLiteral(
                 "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate, DoctorID1) VALUES "
                 "('000001OPD', 'H1', '%1', 'D050'), ('000002OPD', 'H2', '%1', NULL), "
                 "('000003OPD', 'H3', '%1', NULL)")
                 .arg(today));
        // The walk-in has no registration number, and its age is stored as text instead of being
        // left to a birth date.
        exec("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, "
             "BirthDate, Address1, Address2, ZipCode, CivilStatusId, Age) VALUES "
             "('T101', 'AQUINO', 'MARIA', 'LOPEZ', 'F', '1985-03-14', '12 RIZAL STREET', 'SAN ISIDRO', "
             "'4002', '2', '41')");
    }
};

TEST_F(AssessInfoTest, OnePatientFillsTheSharedInstance)
{
    // The recorder has to exist before the search, or the statement checked below would not be
    // captured.
    StatementRecorder sent(*db);
    clsAssessInfo &info = AssessInfo();
    // Field 3 searches by last name and field 2 by number, here and in the tests below.
    ASSERT_TRUE(info.PatientInformationFound(4, 3, "O'NEIL"));
    // The apostrophe reaches the server as a backtick.
    EXPECT_EQ(sent.containing("Radio_CashAssessmentInfo").value(0),
              "RADIOLOGY..Radio_CashAssessmentInfo_WithLastNameSearching '4', '3', 'O`NEIL'");
    EXPECT_EQ(info.Idnumber, "000001OPD");
    EXPECT_EQ(info.HospNumber, "H1");
    EXPECT_EQ(info.LastName, "O'NEIL");
    EXPECT_EQ(info.FirstName, "ANA");
    EXPECT_EQ(info.MiddleName, "REYES");
    EXPECT_EQ(info.Sex, "F");
    EXPECT_EQ(info.ZipCode, "4001");
    EXPECT_EQ(info.CivilStatus, "2");
    // '12 ELM ST' and 'SAN ROQUE' are joined by a space, and the town follows after a comma.
    EXPECT_EQ(info.Barangay, "12 ELM ST SAN ROQUE, QUILLMERE"); // the address line lands in Barangay
    EXPECT_EQ(info.ReqDocID, "D050");
    // First name before last name, read from the tbCoDoctor row of D050.
    EXPECT_EQ(info.ReqDocName, "Elena Ramos");
    // The age of a fixed birth date grows with the calendar, so only its presence can be checked.
    EXPECT_FALSE(info.Age.isEmpty());
    EXPECT_TRUE(info.BirthDate.startsWith("05/01/1980") || info.BirthDate.contains("1980"))
        << qPrintable(info.BirthDate);
    // Never filled by the look-up.
    EXPECT_EQ(info.Address, "");
    EXPECT_EQ(info.HouseStreet, "");
    // The program's one instance.
    EXPECT_EQ(&AssessInfo(), &info);
}

TEST_F(AssessInfoTest, NullColumnsAreEmptyTexts)
{
    clsAssessInfo info;
    // H2 was inserted with NULL for the middle name, civil status, address and doctor; each must
    // arrive as an empty text.
    ASSERT_TRUE(info.PatientInformationFound(4, 2, "000002OPD"));
    EXPECT_EQ(info.LastName, "LUNA");
    EXPECT_EQ(info.MiddleName, "");
    EXPECT_EQ(info.ZipCode, "");
    EXPECT_EQ(info.CivilStatus, "");
    EXPECT_EQ(info.ReqDocID, "");
    EXPECT_EQ(info.ReqDocName, "");
}

TEST_F(AssessInfoTest, SeveralOrNoPatientsLeaveTheLastOne)
{
    clsAssessInfo info;
    // Set before the first successful search, so the test shows that neither a hit nor a miss
    // writes to Address.
    info.Address = "kept by the caller";
    // Puts known values in place; every case below must leave them untouched.
    ASSERT_TRUE(info.PatientInformationFound(4, 2, "000001OPD"));
    struct Case {
        const char *name;
        int category, field;
        const char *text;
    } cases[] = {
        {"two patients named LUNA", 4, 3, "LUNA"},          {"no such name", 4, 3, "NOBODY"},
        {"no such registration", 4, 2, "999999OPD"},        {"no admission of that name", 3, 3, "O'NEIL"},
        {"typed text stays a value", 4, 3, "x' OR '1'='1"},
    };
    // LUNA fails because H2 and H3 both match. O'NEIL is found under category 4 but not under 3,
    // as H1 has only an out-patient registration. The quoted OR text would match every row if it
    // were pasted into the statement as SQL.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(info.PatientInformationFound(c.category, c.field, QString::fromUtf8(c.text)));
        EXPECT_EQ(info.Idnumber, "000001OPD");
        EXPECT_EQ(info.HospNumber, "H1");
        EXPECT_EQ(info.LastName, "O'NEIL");
        EXPECT_EQ(info.ReqDocID, "D050");
        EXPECT_EQ(info.Address, "kept by the caller");
    }
    // Finding nobody, or more than one, is an ordinary result and raises no message box.
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(AssessInfoTest, WalkInOfTheCashCounterByItsNumber)
{
    clsAssessInfo info;
    ASSERT_TRUE(info.PatientInformationFound(1, 2, "T101"));
    // A walk-in has no registration, so the fixed text CASH stands in the place of its number.
    EXPECT_EQ(info.Idnumber, "CASH");
    EXPECT_EQ(info.HospNumber, "T101");
    EXPECT_EQ(info.LastName, "AQUINO");
    EXPECT_EQ(info.MiddleName, "LOPEZ");
    // Taken from the Age column of the walk-in's row.
    EXPECT_EQ(info.Age, "41");
    EXPECT_EQ(info.ZipCode, "4002");
    EXPECT_EQ(info.CivilStatus, "2");
    // Address1 and Address2 are joined by a space alone, without the comma that precedes a town.
    EXPECT_EQ(info.Barangay, "12 RIZAL STREET SAN ISIDRO");
    // By last name too, among the walk-ins of the patient master.
    ASSERT_TRUE(info.PatientInformationFound(1, 3, "AQUINO"));
    EXPECT_EQ(info.HospNumber, "T101");
}

TEST_F(AssessInfoTest, ListOfMatchesOrNothing)
{
    clsAssessInfo info;
    auto rows = info.PatientList(4, 3, "LUNA");
    ASSERT_TRUE(rows.has_value());
    // The same name that makes PatientInformationFound fail gives a list of two here, H2 first.
    EXPECT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->Text("HospNum"), "H2");
    rows->Close();

    // Created after the LUNA list, so that the first recorded statement is the one for NOBODY.
    StatementRecorder sent(*db);
    // No match gives an empty optional, not an open recordset without rows, so callers test
    // has_value() before reading.
    EXPECT_FALSE(info.PatientList(4, 3, "NOBODY").has_value());
    // The comparison is case-sensitive: the list spells the procedure's suffix in lower case,
    // unlike the single look-up.
    EXPECT_EQ(sent.containing("Radio_CashAssessmentInfo").value(0),
              "RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching '4', '3', 'NOBODY'");
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(AssessInfoTest, AFailingServerIsShownAndFindsNothing)
{
    clsAssessInfo info;
    // A first success gives the failing search something to preserve.
    ASSERT_TRUE(info.PatientInformationFound(4, 2, "000001OPD"));
    // The registrations gone, and their name table the lists by name read.
    exec("DROP TABLE PATIENT_DATA..tbOutPatient");
    exec("DROP TABLE PATIENT_DATA..tbOutPatientName");

    // The answer is scripted before the call that raises the message box.
    dialogs.Answer("PatientInformationFound ");
    EXPECT_FALSE(info.PatientInformationFound(4, 2, "000001OPD"));
    EXPECT_EQ(info.HospNumber, "H1");
    // The mouse pointer must be back to normal even when the search ends in an error.
    EXPECT_EQ(platform::ScreenMousePointer(), platform::vbDefault);

    dialogs.Answer(" Patient Listing.");
    EXPECT_FALSE(info.PatientList(4, 3, "LUNA").has_value());
    // Only the end of the message is compared, which leaves the text in front of it open.
    EXPECT_TRUE(dialogs.MessageTexts().last().endsWith(" Patient Listing."));
}

} // namespace
