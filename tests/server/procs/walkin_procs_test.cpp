// The walk-in patients on the server: the registration's procedure, the
// master file's list, load and correction, and the walk-in number counter
// drawn by two workstations at once.
#include "procs_fixture.h"

#include "assessment/statements.h"
#include "assessment/walkin_rules.h"
#include "support/eventually.h"
#include "support/lock_waits.h"

#include <atomic>
#include <chrono>
#include <thread>

using procstest::ProcsFixture;

namespace {

// Starts each test with the number counter at W0099 and adds patients through the registration
// statement, so a test knows which walk-in numbers are taken.
class WalkInProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        // The counter holds the last number twice, as text and as a plain number. The next draw
        // after 99 is "W100", without the padding zero of the seeded text.
        exec(QStringLiteral(
            "INSERT INTO PATIENT_DATA..tbLastWalkInNum (lastopd, transnum) VALUES ('W0099', 99)"));
    }
    // Returns the server's message, or an empty text when the statement went through, so a
    // comparison with the expected message also fails if nothing was refused. Errors other than
    // DbError pass on to the test.
    QString refusal(const QString &sql)
    {
        try {
            exec(sql);
        } catch (const platform::DbError &e) {
            return e.Description();
        }
        return {};
    }
    static assessment::WalkInPatient patient(const QString &hosp)
    {
        // The values are matched to the fields by position, so this list must follow the order in
        // which the struct declares them. "2" is the civil status and "36" the age, as stored()
        // reads them back.
        return {hosp,         "O'BRIEN", "ANA", "CRUZ", "12 RIZAL ST", "SAN ROQUE", "1200",
                "02/29/1992", "2",       "36",  "F"};
    }
    QString stored(const QString &hosp)
    {
        // Style 120 cut to ten characters gives the birth date as year-month-day, whatever date
        // format the connection uses: 02/29/1992 reads back as 1992-02-29.
        return rows(
            QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, Address1, Address2, ZipCode, "
                           "CONVERT(varchar(10), BirthDate, 120), CivilStatusId, Age, Sex "
                           "FROM PATIENT_DATA..tbCashPatient WHERE HospNum = '%1'")
                .arg(hosp));
    }
};

TEST_F(WalkInProcs, ARegisteredPatientIsStoredAsTyped)
{
    exec(assessment::sql::AddCashPatient(patient("W100")));
    EXPECT_EQ(stored("W100"), "W100|O'BRIEN|ANA|CRUZ|12 RIZAL ST|SAN ROQUE|1200|1992-02-29|2|36|F");
}

TEST_F(WalkInProcs, RegistrationRefusesATakenNumberAndANonDate)
{
    exec(assessment::sql::AddCashPatient(patient("W100")));
    auto again = patient("W100");
    again.lastName = "OTHER";
    EXPECT_EQ(refusal(assessment::sql::AddCashPatient(again)),
              "The walk-in number W100 is already a patient's.");
    auto wrongDate = patient("W101");
    // Neither 13 nor 45 can be a month, so this fails in whichever order day and month are read.
    wrongDate.birthDate = "13/45/1990";
    EXPECT_EQ(refusal(assessment::sql::AddCashPatient(wrongDate)),
              "RADIOLOGY..spRadio_AddCashPatient: '13/45/1990' is not a birth date.");
    // The first patient keeps the name and no W101 was added, so both refusals left the table
    // alone.
    EXPECT_EQ(rows("SELECT HospNum, LastName FROM PATIENT_DATA..tbCashPatient"), "W100|O'BRIEN");
}

TEST_F(WalkInProcs, TheListFindsByTheStartOfTheNameOrTheNumber)
{
    exec(assessment::sql::AddCashPatient(patient("W100")));
    auto other = patient("W101");
    other.lastName = "OBANDO";
    exec(assessment::sql::AddCashPatient(other));
    // Mode 0 searches by last name and mode 1 by number. "O" finds both patients, "O'" just
    // O'BRIEN, and an empty text lists everyone.
    struct Case {
        int mode;
        const char *text, *found;
    } cases[] = {{0, "O", "W100|O'BRIEN;W101|OBANDO"},
                 {0, "O'", "W100|O'BRIEN"},
                 {0, "", "W100|O'BRIEN;W101|OBANDO"},
                 {1, "W101", "W101|OBANDO"},
                 {1, "X", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        platform::Recordset rs = db->Execute(assessment::sql::ListWalkIn(c.mode, c.text));
        QStringList found;
        for (; !rs.Eof(); rs.MoveNext())
            found << rs.Text(0) + "|" + rs.Text(1);
        EXPECT_EQ(found.join(';'), c.found);
    }
}

TEST_F(WalkInProcs, ACorrectionChangesTheRecordAndAnUnknownNumberIsRefused)
{
    exec(assessment::sql::AddCashPatient(patient("W100")));
    // Filled by position too, but in another order than the patient above. The two empty values
    // are the middle name and the birth date.
    assessment::WalkInCorrection c{"W100", "O'BRIEN", "ANNA",     "",          "",    "37",
                                   "F",    "5",       "9 MABINI", "POBLACION", "1201"};
    exec(assessment::sql::UpdateWalkIn(c));
    // An empty field is a change like any other: CRUZ and 1992-02-29 are gone, not kept.
    EXPECT_EQ(stored("W100"), "W100|O'BRIEN|ANNA||9 MABINI|POBLACION|1201||5|37|F");
    EXPECT_EQ(rows(assessment::sql::LoadWalkIn("W100")),
              "W100|O'BRIEN|ANNA|||37|F|5|9 MABINI|POBLACION||1201");
    // A zip code of the address list loads with its town and province.
    exec("INSERT INTO BUILD_FILE..tbCoAddress (ZipCode, Town, Province) VALUES ('1201', 'MABINI', 'RIVERA')");
    EXPECT_EQ(rows(assessment::sql::LoadWalkIn("W100")),
              "W100|O'BRIEN|ANNA|||37|F|5|9 MABINI|POBLACION|MABINI, RIVERA|1201");
    c.hospNum = "W999";
    EXPECT_EQ(refusal(assessment::sql::UpdateWalkIn(c)), "There is no walk-in patient W999.");
    // A correction for an unknown number must not turn into a registration.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient"), "1");
}

TEST_F(WalkInProcs, TheCounterSkipsANumberAPatientHas)
{
    exec(assessment::sql::AddCashPatient(patient("W100")));
    // The counter stands at 99, so W100 would be next, but a patient has it. The draw moves on to
    // W101, and the counter follows to 101.
    EXPECT_EQ(assessment::NextWalkInNumber(*db), "W101");
    EXPECT_EQ(rows("SELECT lastopd, transnum FROM PATIENT_DATA..tbLastWalkInNum"), "W101|101");
}

TEST_F(WalkInProcs, TwoWorkstationsDrawingAtOnceGetTwoNumbers)
{
    auto other = connect();
    // Shared between the two threads, hence atomic. The plain text beside it is read after join(),
    // when the other thread has ended.
    std::atomic<bool> drawn{false};
    QString theirs;
    testwait::LockWaits waits(*db);
    // The lambda holds references to locals of this test, so the thread must be joined before they
    // go out of scope.
    std::thread workstation([&] {
        platform::Transaction save(*other);
        theirs = assessment::NextWalkInNumber(*other);
        drawn = true;
        // Holds its number until the draw here waits for it.
        testwait::Eventually([&] { return waits.seen(); });
        // The commit frees the counter, and the draw waiting below can go on.
        save.Commit();
    });
    // Makes sure the other workstation draws first; otherwise either side could end up with W100.
    testwait::Eventually([&] { return drawn.load(); });
    QString ours;
    {
        platform::Transaction save(*db);
        // Waits inside this call until the other save commits, then counts on from its W100 to
        // W101.
        ours = assessment::NextWalkInNumber(*db);
        save.Commit();
    }
    workstation.join();
    EXPECT_EQ(theirs, "W100");
    EXPECT_EQ(ours, "W101");
    EXPECT_EQ(rows("SELECT lastopd, transnum FROM PATIENT_DATA..tbLastWalkInNum"), "W101|101");
}

TEST_F(WalkInProcs, ARolledBackSaveGivesItsNumberBack)
{
    {
        // Left without Commit(), so the end of the inner block rolls the draw back. The counter
        // has to be read after that block.
        platform::Transaction save(*db);
        EXPECT_EQ(assessment::NextWalkInNumber(*db), "W100");
    }
    EXPECT_EQ(rows("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum"), "W0099");
}

} // namespace
