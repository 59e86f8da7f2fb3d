// Saving a cash assessment: every coded line and every reader's fee under a
// fresh number, read back from the assessment table; each refusal before
// the number; the e-mail refusal and any failure giving the number back.
#include "assess_save_fixture.h"

#include "assessment/assess_saving.h"

#include "common/state.h"

#include "support/statement_recorder.h"

using assessment::AssessmentEntry;
using assessment::PatientType;
using common::Prog;

namespace {

// The form's first line, XR001 with reader D001 at a fee of 150, becomes two rows: the exam, then
// a doctor-fee row ending in 1. XR004 has a reader fee of its own to give no one, so it stays one
// row. With the MD line added here and the blank XR line dropped, four rows share XR1520.
TEST_F(AssessSaveTest, EachCodedLineAndEachReaderGoUnderOneNewNumber)
{
    AssessmentEntry f = form();
    // A doctor's line keeps no amount of its own.
    f.lines.push_back(line(3, "MD", "D004", "PROF. FEE: DR. Cruz, Jose", "1", ""));
    // A line with nothing typed is no line.
    f.lines.push_back(line(4, "XR", "", "", "", ""));

    const charges::SaveOutcome saved = assessment::SaveCashAssessment(f);

    ASSERT_TRUE(saved.saved) << saved.failedStep.toStdString() << ": " << saved.error.toStdString();
    EXPECT_EQ(saved.slip, "XR1520");
    EXPECT_EQ(assessmentLines(), "XR1520|XR|XR001|1|350|D001|0;"
                                 "XR1520|MD|D001|1|150|D001|1;"
                                 "XR1520|XR|XR004|2|1300||0;"
                                 "XR1520|MD|D004|1|0||0");
    // What every line carries of the window.
    EXPECT_EQ(rowsOf("SELECT DISTINCT Name, HospNum, IDNum, DoctorID, UserID FROM BILLING..tbCashAssessment"),
              "Reyes, Ana Cruz|H2|000001OPD|D004|E001");
    EXPECT_EQ(
        rowsOf("SELECT Gtype, DepartmentID, Reason, BriefHistory, Remarks, DoctorName, EmailResult, "
               "ISNULL(Film1, ''), ISNULL(Film2, ''), RecordStatus FROM BILLING..tbCashAssessment WHERE "
               "ItemID = 'XR001'"),
        "2|XR|Cough for a week|Smoker|Bring old films|Cruz, Jose|0|1|2|");
    // The counter holds the next number to give out, not the last one given: XR1520 was taken, so
    // 1521 is stored.
    EXPECT_EQ(counter(), "1521");
    EXPECT_EQ(auditRows(), "E001|ASSESSMENT ENTRY; HOSPNUM:H2");
}

TEST_F(AssessSaveTest, EveryRefusalComesBeforeTheNumberAndKeepsNothing)
{
    // Each case spoils one thing in an otherwise complete form, so the refusal can only come from
    // that change. An empty focus means the refusal names no control to return to.
    struct Case {
        const char *name;
        std::function<void(AssessmentEntry &)> change;
        const char *message;
        const char *title;
        const char *focus;
    } cases[] = {
        {"no name at all",
         [](AssessmentEntry &f) { f.header.lastName = f.header.firstName = f.header.middleName = " "; },
         "Please enter the patient's lastname.", "Ruzivodaru Rozadev Azariz", "txtSname"},
        {"no line with a particular",
         [](AssessmentEntry &f) {
             // The lines keep their codes, quantities and amounts; losing the particular alone is
             // enough for them not to count as entries.
             for (auto &l : f.lines)
                 l.particular.clear();
         },
         "There are no entries to be saved.", "Radiology", ""},
        {"a doctor not on file", [](AssessmentEntry &f) { f.header.doctorId = "D999"; },
         "Please enter patient's requesting doctor", "Ruzivodaru Rozadev Azariz", "txtDoctorID"},
        {"an exam of quantity 0", [](AssessmentEntry &f) { f.lines[1].quantity = "0"; },
         "Please enter the quantity for the exam Lumbosacral Spine.", "Ruzivodaru Rozadev Azariz", ""},
        {"an exam of no amount", [](AssessmentEntry &f) { f.lines[0].amount = ""; },
         "Please enter the quantity for the exam Chest PA.", "Ruzivodaru Rozadev Azariz", ""},
    };
    // A refused save stores nothing and leaves the counter at 1520, so every round starts from the
    // same state and the cases may stand in any order.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssessmentEntry f = form();
        c.change(f);
        dialogs.Answer(c.message);
        const charges::SaveOutcome saved = assessment::SaveCashAssessment(f);
        EXPECT_FALSE(saved.saved);
        ASSERT_TRUE(saved.refusal.has_value());
        EXPECT_EQ(saved.refusal->focus, c.focus);
        EXPECT_EQ(dialogs.Messages().back().title, c.title);
        // An empty slip shows that no number had been drawn yet. The e-mail refusal differs: it
        // comes after the draw and hands the number back in the slip.
        EXPECT_TRUE(saved.slip.isEmpty());
        EXPECT_EQ(assessmentLines(), "");
        EXPECT_EQ(counter(), "1520");
        EXPECT_EQ(auditRows(), "");
    }
}

TEST_F(AssessSaveTest, WhatPassesTheChecks)
{
    AssessmentEntry f = form();
    // A first name alone is a name: the line's name starts with ", ".
    f.header.lastName = "";
    // The middle name is emptied too, so that the stored name is exactly ", Ana", with nothing
    // after the first name.
    f.header.middleName = "";
    // A doctor typed by name ("0") needs no doctor master.
    f.header.doctorId = "0";
    f.header.doctorName = "Dr. Outside";
    // A doctor's line at zero is saved.
    f.lines.push_back(line(3, "RD", "D001", "PROF. FEE: DR. Santos, Maria", "1", "0.00"));
    ASSERT_TRUE(assessment::SaveCashAssessment(f).saved);
    EXPECT_EQ(rowsOf("SELECT DISTINCT Name, DoctorID, DoctorName FROM BILLING..tbCashAssessment WHERE "
                     "isDoctorFee = '0'"),
              ", Ana|0|Dr. Outside");
    // RevenueID RD picks out the added line alone, because the form's own reader fee is stored
    // under MD.
    EXPECT_EQ(scalar("SELECT Amount FROM BILLING..tbCashAssessment WHERE RevenueID = 'RD'"), "0");
}

TEST_F(AssessSaveTest, AnAdmittedPatientWithAnApostropheInTheName)
{
    AssessmentEntry f = form();
    f.header.patientType = PatientType::Confined;
    f.header.hospNum = "H1";
    f.header.idNum = "100001";
    f.header.lastName = "O'Neil";
    f.header.firstName = "Sean";
    f.header.middleName = "Park";
    f.header.doctorName = "Cruz, Jose's";
    ASSERT_TRUE(assessment::SaveCashAssessment(f).saved);
    // The rows differ only in the doctor's name, so DISTINCT leaves two: some rows keep the
    // apostrophe and others hold a backtick in its place. Code that looks a doctor up by name has
    // to expect both forms. The patient's apostrophe is kept in all of them.
    EXPECT_EQ(rowsOf("SELECT DISTINCT Name, IDNum, DoctorName FROM BILLING..tbCashAssessment ORDER BY 3"),
              "O'Neil, Sean Park|100001|Cruz, Jose's;O'Neil, Sean Park|100001|Cruz, Jose`s");
}

TEST_F(AssessSaveTest, WhoTheLinesAreRecordedUnder)
{
    // With the administrator gate, the lines and the audit row go under
    // whoever passed it; the readers' fees under the user logged in.
    Prog.SetupLoginID = true;
    Prog.AuthorizedEmployeeCode = "9001";
    ASSERT_TRUE(assessment::SaveCashAssessment(form()).saved);
    // AssessID gives the order of saving, in which a reader's fee row follows directly after its
    // exam. That is why E001 stands between the two 9001 rows.
    EXPECT_EQ(rowsOf("SELECT ItemID, UserID FROM BILLING..tbCashAssessment ORDER BY AssessID"),
              "XR001|9001;D001|E001;XR004|9001");
    EXPECT_EQ(auditRows(), "9001|ASSESSMENT ENTRY; HOSPNUM:H2");
}

TEST_F(AssessSaveTest, ReadersAsTheirCodeAndFeeSay)
{
    AssessmentEntry f = form();
    f.lines[1].readerId = "D004"; // a reader with a fee of 0: a doctor entry at 0
    f.lines[1].readerFee = "0";
    f.lines.push_back(line(3, "US", "US001", "Whole Abdomen Ultrasound", "1", "1800.00"));
    f.lines.back().readerId = "D001"; // a reader with no fee: no doctor entry
    f.lines.back().readerFee = "";
    // The recorder must be in place before the save, since the checks below read the text of the
    // statements and not just the rows they leave.
    StatementRecorder sent(*db);
    ASSERT_TRUE(assessment::SaveCashAssessment(f).saved);
    EXPECT_EQ(rowsOf("SELECT ItemID, Amount FROM BILLING..tbCashAssessment WHERE isDoctorFee = '1' ORDER BY "
                     "AssessID"),
              "D001|150;D004|0");
    EXPECT_EQ(sent.containing("spRadio_AssessmentEntryDoctor").size(), 2);
    // The reader is also kept on the exam's own row, even at a fee of 0; the doctor-fee row is
    // filtered out so that only the exam is read.
    EXPECT_EQ(scalar("SELECT ISNULL(ReaderID, '') FROM BILLING..tbCashAssessment WHERE ItemID = 'XR004' AND "
                     "isDoctorFee = '0'"),
              "D004");
    // The space and quote after the name keep out spRadio_AssessmentEntryDoctor, which begins with
    // the same text. What remains is one statement for each exam: XR001, XR004 and US001.
    const QStringList entries = sent.containing("spRadio_AssessmentEntry '");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0].contains("'XR','XR001','1','350.00','E001','XR1520', '000001OPD', 'H2', 'D004', "
                                    "'Cruz, Jose','XR','1','2','','','','',''"))
        << entries[0].toStdString();
}

TEST_F(AssessSaveTest, EveryClientsValuesAndTheQueueNumber)
{
    // The tail is the end of the statement sent and values is how many quoted values it passes.
    // BEX adds the technologist to the usual 30, making 31; VX puts one more empty value before
    // it, making 32.
    struct Case {
        const char *client;
        bool queue;
        int values;
        const char *tail;
    } cases[] = {
        {"", false, 30, "'0','0',''"},
        {"", true, 30, "'0','0','0'"},
        {"BEX", false, 31, "'0','0','','RT7'"},
        {"VX", false, 32, "'0','0','','','RT7'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.client);
        Prog.ClientCode = c.client;
        Prog.RisSetting10 = c.queue;
        // The default is set in every round but is sent only where the queue setting is on: the
        // first case ends in an empty value, the second in '0'.
        Prog.QueueNumberDefault = "0";
        AssessmentEntry f = form();
        f.header.radTechId = "RT7";
        // One line whose reader is "0" gives one entry statement and no doctor-fee row, so each
        // round adds exactly one row to the four read at the end.
        f.lines.resize(1);
        f.lines[0].readerId = "0";
        f.lines[0].readerFee = "0";
        StatementRecorder sent(*db);
        ASSERT_TRUE(assessment::SaveCashAssessment(f).saved);
        const QStringList entries = sent.containing("spRadio_AssessmentEntry '");
        ASSERT_EQ(entries.size(), 1);
        EXPECT_TRUE(entries[0].endsWith(c.tail)) << entries[0].toStdString();
        // Values are parted by a comma with or without a space after it, so both forms are
        // counted. There is one separator fewer than there are values: 29 separators mean 30
        // values.
        EXPECT_EQ(entries[0].count("','") + entries[0].count("', '") + 1, c.values);
    }
    // RT7 was on the form in all four rounds, yet it is stored only for BEX and VX; the rows of
    // the first two rounds have no technologist.
    EXPECT_EQ(
        rowsOf("SELECT ISNULL(RadTech, ''), ISNULL(QueueNum, '') FROM BILLING..tbCashAssessment ORDER BY "
               "AssessID"),
        "|;|0;RT7|;RT7|");
}

TEST_F(AssessSaveTest, AnEmailedResultNeedsAFirstAddressAndSpendsTheNumber)
{
    Prog.RisSetting2 = true;
    // The setting alone asks for no address; an exam on the form must also carry the e-mail
    // charge. XR004 is the form's second line, so the charge need not be on the first.
    exec("UPDATE RADIOLOGY..tbBillExamListing SET isEmailCharge = '1' WHERE ItemID = 'XR004'");
    exec("INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress, SortOrder) VALUES ('H2', "
         "'old@example.org', 0)");
    AssessmentEntry f = form();
    // Only the middle box is filled, and the save is still refused: the check looks at the first
    // box, not at whether some box has an address.
    f.header.emails = {QString(), "second@example.org", QString()};

    dialogs.Answer("Atleast 1 email address is required.");
    const charges::SaveOutcome refused = assessment::SaveCashAssessment(f);
    EXPECT_FALSE(refused.saved);
    ASSERT_TRUE(refused.refusal.has_value());
    EXPECT_TRUE(refused.refusal->showEmailPanel);
    EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
    // The number was drawn before the check and is spent: the caller holds
    // it, nothing carries it, the counter has moved on, the stored addresses
    // are as they were.
    EXPECT_EQ(refused.slip, "XR1520");
    EXPECT_EQ(assessmentLines(), "");
    EXPECT_EQ(counter(), "1521");
    EXPECT_EQ(rowsOf("SELECT EmailAddress FROM RADIOLOGY..tbRISPatientEmailAddresses"), "old@example.org");

    // Boxes 0 and 2 filled: both stored under their own index, the lines
    // marked for an e-mailed result.
    f.header.emails = {"ana@example.org", QString(), "ana.reyes@example.org"};
    ASSERT_TRUE(assessment::SaveCashAssessment(f).saved);
    EXPECT_EQ(
        rowsOf("SELECT EmailAddress, SortOrder, RefNum FROM RADIOLOGY..tbRISPatientEmailAddresses WHERE "
               "HospNum = 'H2' ORDER BY SortOrder"),
        "ana@example.org|0|XR1521;ana.reyes@example.org|2|XR1521");
    // XR001 is marked as well, though only XR004 carries the charge: one charged exam marks all
    // the exam lines of the assessment.
    EXPECT_EQ(rowsOf("SELECT DISTINCT EmailResult FROM BILLING..tbCashAssessment WHERE isDoctorFee = '0'"),
              "1");
}

// The counterpart of the test before: the setting is on and an address is typed, but no exam on
// the form carries the charge, so the typed address is not stored and the old one is not replaced.
TEST_F(AssessSaveTest, WithoutAnEmailChargeTheAddressesStayAsTheyWere)
{
    Prog.RisSetting2 = true;
    exec("INSERT INTO RADIOLOGY..tbRISPatientEmailAddresses (HospNum, EmailAddress, SortOrder) VALUES ('H2', "
         "'old@example.org', 0)");
    AssessmentEntry f = form();
    f.header.emails = {"new@example.org", QString(), QString()};
    ASSERT_TRUE(assessment::SaveCashAssessment(f).saved);
    EXPECT_EQ(rowsOf("SELECT EmailAddress FROM RADIOLOGY..tbRISPatientEmailAddresses"), "old@example.org");
}

TEST_F(AssessSaveTest, AFailureOnTheLastLineLeavesNothingAndTheNumberSpent)
{
    AssessmentEntry f = form();
    f.lines.push_back(line(3, "US", "US001", "Whole Abdomen Ultrasound", "1", "1800.00"));
    const QString before = rows::savedCounts(*db);
    {
        // The failure is tied to the text 'US001', so the two exams before it go through first.
        // The block ends the forced failure, which lets the same form be saved again below.
        rows::FailAtStatement failing(*db, "'US001'");
        dialogs.Answer("There was a problem saving the assessment (line 3 (US001)");
        const charges::SaveOutcome saved = assessment::SaveCashAssessment(f);
        EXPECT_FALSE(saved.saved);
        EXPECT_TRUE(saved.Failed());
        // The caller holds the number drawn, which no line carries.
        EXPECT_EQ(saved.slip, "XR1520");
        // The lines before it were sent, and are gone with it.
        EXPECT_EQ(failing.texts.filter("spRadio_AssessmentEntry").size(), 4);
    }
    EXPECT_EQ(rows::savedCounts(*db), before);
    // Undoing the lines does not undo the draw: the counter stays at 1521, so a gap in the numbers
    // is normal after a failed save.
    EXPECT_EQ(counter(), "1521");
    EXPECT_EQ(auditRows(), "");
    // The failed save's number is spent: saved again, it takes the next.
    ASSERT_EQ(assessment::SaveCashAssessment(f).slip, "XR1521");
}

TEST_F(AssessSaveTest, ANumberAnAssessmentCarriesIsPassedOver)
{
    exec("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 57");
    // The row belongs to another patient, H9, and still blocks the number. The counter at 57 meets
    // XR57, moves on to 58 for this save and is left at 59.
    exec("INSERT INTO BILLING..tbCashAssessment (RefNum, HospNum, RevenueID, ItemID) VALUES ('XR57', 'H9', "
         "'XR', "
         "'XR001')");
    EXPECT_EQ(assessment::SaveCashAssessment(form()).slip, "XR58");
    EXPECT_EQ(counter(), "59");
}

TEST_F(AssessSaveTest, PenkoNumbersFromTheSectionsSlipCounterAsRead)
{
    Prog.ClientCode = "PENKO";
    exec("INSERT INTO DUROVIDL_AREA..tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) VALUES ('XR', 70, 30)");
    struct Case {
        PatientType type;
        const char *number;
    } cases[] = {
        {PatientType::OutPatient, "XR30"}, {PatientType::WalkIn, "XR70"}, {PatientType::Confined, "XR71"}};
    // The order of the cases matters, since walk-in and confined patients share IPDSlip: the
    // walk-in takes 70 and leaves 71 for the confined patient, who leaves 72. The out-patient
    // takes 30 from OPDSlip and leaves 31.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        AssessmentEntry f = form();
        f.header.patientType = c.type;
        const charges::SaveOutcome saved = assessment::SaveCashAssessment(f);
        ASSERT_TRUE(saved.saved) << saved.error.toStdString();
        EXPECT_EQ(saved.slip, c.number);
        EXPECT_EQ(Prog.SlipNumCTScan, c.number);
    }
    EXPECT_EQ(rowsOf("SELECT IPDSlip, OPDSlip FROM DUROVIDL_AREA..tbchargeslipsetup"), "72|31");
    // At this site the general assessment counter is not drawn from, so it keeps its starting
    // value through all three saves.
    EXPECT_EQ(counter(), "1520");
}

TEST_F(AssessSaveTest, UnifiedSectionsSaveEachLineInItsOwnSection)
{
    // The program's flag and the section's stored set-up are switched on together, so that the two
    // agree during the save.
    Prog.SetupUnifiedSections = true;
    exec("UPDATE RADIOLOGY..tbRadioSetup SET UnifiedSections = '1'");
    AssessmentEntry f = form();
    f.lines.push_back(line(3, "US", "US001", "Whole Abdomen Ultrasound", "1", "1800.00"));
    ASSERT_TRUE(assessment::SaveCashAssessment(f).saved);
    // Group and department follow each line's own section: 2 and XR for the X-ray exams, 3 and US
    // for the ultrasound. Reader fees are left out of the reading.
    EXPECT_EQ(
        rowsOf("SELECT ItemID, Gtype, DepartmentID FROM BILLING..tbCashAssessment WHERE isDoctorFee = '0' "
               "ORDER BY AssessID"),
        "XR001|2|XR;XR004|2|XR;US001|3|US");
    // The section of the last line stays current.
    EXPECT_EQ(Prog.CurrentRevenueID, "US");
}

} // namespace
