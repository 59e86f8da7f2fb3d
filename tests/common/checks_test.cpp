// Exam and request checks, doctor and master look-ups.

#include "support/program_fixture.h"
#include "support/statement_recorder.h"

#include "common/checks.h"
#include "common/doctors.h"
#include "common/fees.h"
#include "common/masters.h"

using common::Prog;

namespace {

// Covers the small look-ups and checks that run before and around a charge, each against rows or
// procedures the test puts in place itself. Results come back in three ways: as return values,
// through fields of Prog, and as message boxes whose answers are queued beforehand. Several tests
// therefore depend on order, because Prog and the list of shown messages carry over from one step
// to the next. Where the SQL itself matters, a StatementRecorder catches what was sent.
class ChecksTest : public ProgramTest {
protected:
    ChecksTest() { Prog.CurrentRevenueID = "XR"; }
    // Replaces a server procedure by one that returns `rows` of one column.
    void procedureReturning(const QString &name, const QString &column, std::vector<QVariant> rows)
    {
        // The handler captures column and rows by value, because it runs long after this helper
        // has returned. It ignores its arguments, so the same rows come back whatever patient or
        // item is asked for. An empty list still returns a result, with the column but no rows.
        db->embeddedServer()->procedures().addProcedure(
            name, [column, rows](server::ProcedureContext &ctx, const QVariantList &) {
                server::ResultSet rs;
                platform::FieldInfo field;
                field.name = column;
                rs.fields.push_back(field);
                for (const QVariant &v : rows)
                    rs.rows.push_back({v});
                ctx.returnResult(rs);
            });
    }
};

TEST_F(ChecksTest, CashBasisRuleForInPatients)
{
    // Three patients for three states of the flag: 100 has it at 0, 300 has it at 1, and 200 has
    // no tbPatient2 row.
    exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum) VALUES ('100'), ('200'), ('300')");
    exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('100', 0), ('300', 1)");
    exec("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Unrestricted) VALUES ('FREE', '1'), ('PAID', "
         "'0')");
    Prog.CurrentGtype = "2";

    QString revenue;
    // At "0" the call returns false even for an unrestricted exam and a patient without a flag
    // row. The empty section is still filled in for the caller.
    Prog.RisSetting49 = "0";
    EXPECT_FALSE(ModFunc::IsExamAllowedForPatient(revenue, "FREE", "200"));
    EXPECT_EQ(revenue, "XR"); // the caller sees the current section

    // From here the flag and the exam decide together. PAID for patient 100 is refused because
    // OkeyXRay is 0 and Unrestricted is '0'; either one at 1 would allow it.
    Prog.RisSetting49 = "1";
    struct Case {
        const char *revenue, *item, *idNum;
        bool expected;
    } cases[] = {
        {"XR", "FREE", "100", true},                                // restricted patient, unrestricted exam
        {"XR", "PAID", "100", false},                               // restricted patient, restricted exam
        {"XR", "PAID", "200", true},                                // no tbpatient2 row: never restricted
        {"XR", "PAID", "300", true},  {"XR", "NONE", "200", false}, // exam missing from its master
        {"MD", "NONE", "200", true},                                // except for section MD
    };
    for (const Case &c : cases) {
        // The section is passed by reference and can be changed by the call, so each case hands
        // over its own copy.
        QString r = c.revenue;
        EXPECT_EQ(ModFunc::IsExamAllowedForPatient(r, c.item, c.idNum), c.expected)
            << c.item << " " << c.idNum;
    }
    Prog.CurrentGtype = "9"; // a group without a flag column: constant "1"
    revenue = "XR";
    EXPECT_TRUE(ModFunc::IsExamAllowedForPatient(revenue, "PAID", "100"));
}

// Each section code reads the exam where its section keeps its exams: four
// sections have a master of their own, supplies of six departments are in
// stock, every other code is in the other-revenue master under its code.
TEST_F(ChecksTest, ExamIsReadFromTheMasterOfItsSection)
{
    Prog.RisSetting49 = "1";
    // The %1 is filled with the section code for each case. The exam code E'1 appears here with
    // its quote doubled, as it must in every statement.
    const QString other =
        "Select Unrestricted from Build_File..tbCoOtherRevenue Where OtherRevenueID = 'E''1' "
        "And OtherSectionID = '%1'";
    struct Case {
        const char *code;
        QString statement;
    } cases[] = {
        {"CT", "Select Unrestricted from Build_File..tbCoCTExam Where CTExamID = 'E''1'"},
        {"XR", "Select Unrestricted from Build_File..tbCoXrayExam Where XrayExamID = 'E''1'"},
        {"US", "Select Unrestricted from Build_File..tbCoUltraExam Where UltraExamID = 'E''1'"},
        {"NU", "Select Unrestricted from Build_File..tbCoNucExam Where NucExamID = 'E''1'"},
        {"MR", other.arg("MR")},
        {"MG", other.arg("MG")},
        {"ct", other.arg("ct")}, // codes compare exactly
        {"ZZ", other.arg("ZZ")},
        {"CX", "Select Unrestricted from INVENTORY..tbinvent i left outer join inventory..tbinvmaster im on "
               "i.itemid = im.itemid where  LocationID = '117' and i.ItemID = 'E''1'"},
    };
    for (const Case &c : cases) {
        // A new recorder for each code, so statements of earlier cases are not counted.
        StatementRecorder sent(*db);
        QString revenue = c.code;
        ModFunc::IsExamAllowedForPatient(revenue, "E'1", "100");
        // Comparing with a list of one also proves that the exam was looked up exactly once, in
        // one master. The text must match to the blank, such as the two after "where" in the stock
        // statement.
        EXPECT_EQ(sent.containing("Unrestricted"), QStringList{c.statement}) << c.code;
    }
}

TEST_F(ChecksTest, ResultChecksAndRelease)
{
    // The section master names the result table, and the checks below are given only the section.
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, resultTableName) VALUES ('XR', 2, "
         "'tbXRResult')");
    // R1 has a result that nobody verified, and R2 one verified by DR9.
    exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, HospNum, VerifyByID) VALUES ('R1', 'H1', ''), "
         "('R2', 'H1', 'DR9')");
    // IsResultVerified needs a filled VerifyByID, while IsResultVerifiedAny is content with a
    // result row: R1 fails the first and passes the second. R3 has no row and fails even that.
    EXPECT_FALSE(StoredProcs::IsResultVerified("R1", "XR"));
    EXPECT_TRUE(StoredProcs::IsResultVerifiedAny("R1", "XR"));
    EXPECT_TRUE(StoredProcs::IsResultVerified("R2", "XR"));
    EXPECT_FALSE(StoredProcs::IsResultVerifiedAny("R3", "XR"));

    StoredProcs::MarkResultReleased("R2", "H1", "tbXRResult");
    EXPECT_EQ(db->Execute("SELECT isReleased FROM RADIOLOGY..tbXRResult WHERE RequestNum = 'R2'").Text(0),
              "1");

    // A table name with more than a name in it ends in this message and not in an exception. That
    // R1 can still be read afterwards shows that the DROP did not run.
    dialogs.Answer("unable to update as isReleased.");
    StoredProcs::MarkResultReleased("R1", "H1", "tbXRResult; DROP TABLE tbXRResult");
    EXPECT_TRUE(StoredProcs::IsResultVerifiedAny("R1", "XR"));
}

TEST_F(ChecksTest, BillingListCounts)
{
    exec("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, ChargeCount, isEmailCharge) VALUES "
         "('XR', 'E1', 3, '1'), ('XR', 'E2', NULL, NULL)");
    // A NULL count and a missing row both come back as 0, so a caller cannot tell E2 from E9.
    EXPECT_EQ(StoredProcs::GetChargeCount("XR", "E1"), 3);
    EXPECT_EQ(StoredProcs::GetChargeCount("XR", "E2"), 0);
    EXPECT_EQ(StoredProcs::GetChargeCount("XR", "E9"), 0);
    EXPECT_TRUE(StoredProcs::IsEmailCharge("XR", "E1"));
    // Started after the E1 call, so the last statement recorded is the one for E2. Its isnull
    // turns the NULL flag into '0', which reads as false.
    StatementRecorder sent(*db);
    EXPECT_FALSE(StoredProcs::IsEmailCharge("XR", "E2"));
    EXPECT_EQ(sent.last(),
              "Select isnull(isEmailCharge,'0') as isEmailCharge from radiology..tbbillexamlisting "
              "where revenueid ='XR'  and itemid ='E2'");
}

TEST_F(ChecksTest, WardQuestionsDropOrKeepTheEntry)
{
    // The date ends in a blank that the expected question does not have, so the text is trimmed
    // before it is shown.
    procedureReturning("STATION..Nurse_CheckExamStatus", "RequestDate", {QVariant("12/1/2026 ")});
    const QString requested = " The Item is already requested at 12/1/2026. Do you want to proceed? ";
    // The answers are used in order, OK for the first call and Cancel for the second. A result of
    // true means the entry is to be dropped, so it belongs to Cancel.
    dialogs.Answer(requested, platform::vbOK).Answer(requested, platform::vbCancel);
    EXPECT_FALSE(ModFunc::CheckExamAlreadyRequested("100", "55", "PH"));
    EXPECT_TRUE(ModFunc::CheckExamAlreadyRequested("100", "55", "PH"));
    EXPECT_EQ(dialogs.Messages()[0].text, requested);
    EXPECT_EQ(dialogs.Messages()[0].title, "Message ");
    EXPECT_EQ(dialogs.Messages()[0].buttons, platform::MsgButtons::OKCancel);

    procedureReturning("STATION..Nurse_CheckExam_Posted", "processdate", {QVariant("9:00 AM")});
    const QString posted = "This Request has been PROCCESSED TODAY AT 9:00 AM! Do you wish to REPEAT it ?";
    // Here No drops the entry and gives true, while Yes repeats the request and gives false.
    dialogs.Answer(posted, platform::vbNo).Answer(posted, platform::vbYes);
    EXPECT_TRUE(ModFunc::CheckExamPostedToday("100", "55", "CS"));
    EXPECT_FALSE(ModFunc::CheckExamPostedToday("100", "55", "CS"));
    // Index 2, because the two questions about the earlier request come first in the same list.
    EXPECT_EQ(dialogs.Messages()[2].text, posted);
    EXPECT_EQ(dialogs.Messages()[2].icon, platform::MsgIcon::Critical);

    // Replaces the procedure with one that finds nothing: the entry is kept.
    procedureReturning("STATION..Nurse_CheckExam_Posted", "processdate", {});
    EXPECT_FALSE(ModFunc::CheckExamPostedToday("100", "55", "CS")); // no question asked
}

TEST_F(ChecksTest, ChargeAndAccountNotices)
{
    // The procedure returns a row whose amount is NULL. The notice still appears and shows the
    // amount as 0.
    procedureReturning("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts", "Amount", {QVariant()});
    dialogs.Answer("The patient has unpaid bill of 0");
    ModFunc::CheckOldAccounts("100");
    EXPECT_EQ(dialogs.Messages()[0].text, "The patient has unpaid bill of 0");

    // No answer is queued for this call, and the count of two messages further down confirms that
    // it showed none.
    procedureReturning("Radiology..sp_Check_CurrentCharges", "Amount", {QVariant(0.0)});
    StoredProcs::CheckCurrentCharges("100", "XR", "X1", "CHEST PA"); // a zero previous charge is no notice

    // Registered directly because this result needs two columns, and the helper above returns one.
    db->embeddedServer()->procedures().addProcedure(
        "Radiology..sp_Check_CurrentCharges", [](server::ProcedureContext &ctx, const QVariantList &) {
            ctx.returnResult(ctx.queryOne("SELECT 150.0 AS Amount, '12/1/2026 9:00:00 AM' AS DateCharge"));
        });
    // Only the start of the text is given here; the full wording is compared below.
    dialogs.Answer("Patient was already charged");
    StoredProcs::CheckCurrentCharges("100", "XR", "X1", "CHEST PA");
    // An assertion, because the next lines read element 1 and must not run if it is missing.
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages()[1].text,
              "Patient was already charged with (X1) CHEST PA at 12/1/2026 9:00:00 AM");
    EXPECT_EQ(dialogs.Messages()[1].title, "WARNING!");
}

TEST_F(ChecksTest, DoctorLookUpsAndCurrentDoctor)
{
    // D1 has an empty title and the radiologist mark Y, D2 a title and no mark, so each look-up
    // meets both a filled and an empty value. The userid differs from the DoctorID to show which
    // of the two a look-up uses.
    exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename, userid, "
         "radiologist) "
         "VALUES ('D1', '', 'Santos', 'Ana', 'Lim', 'E001', 'Y'), ('D2', 'FPCR', 'Reyes', 'Jo', 'Cruz', "
         "'E002', NULL)");
    exec("UPDATE BUILD_FILE..tbCoDoctor SET Position = 'Consultant' WHERE DoctorID = 'D2'");
    EXPECT_TRUE(ModFunc::DoctorExists("D1"));
    EXPECT_FALSE(ModFunc::DoctorExists("D3"));
    EXPECT_EQ(ModFunc::GetDoctorFullName("D1"), "SANTOS, ANA LIM");
    // "M.D." stands in for an empty title as well as for a doctor who does not exist, so the title
    // says nothing about whether D3 is on file.
    EXPECT_EQ(ModFunc::GetDoctorTitle("D1"), "M.D.");
    EXPECT_EQ(ModFunc::GetDoctorTitle("D2"), "FPCR");
    EXPECT_EQ(ModFunc::GetDoctorTitle("D3"), "M.D.");
    EXPECT_EQ(ModFunc::GetDoctorName("D2"), "Jo Reyes");
    EXPECT_EQ(ModFunc::GetDoctorName("D3"), "");
    // The bar divides the name and title from the position; a caller that splits the text relies
    // on it.
    EXPECT_EQ(ModFunc::GetDoctorSpecialization("D2"), "Jo Reyes, FPCR|Consultant");
    EXPECT_EQ(ModFunc::GetDoctorSpecialization("D3"), "");

    // Starts empty to show that the call fills the code in itself, here with E001. The doctor is
    // then found by userid, which gives D1.
    QString code;
    StoredProcs::LoadCurrentDoctor(code);
    EXPECT_EQ(code, "E001");
    EXPECT_EQ(Prog.CurrentDoctorID, "D1");
    EXPECT_FALSE(Prog.CurrentDoctorName.isEmpty());
    EXPECT_TRUE(Prog.CurrentUserIsRadiologist);

    code = "E002";
    StoredProcs::LoadCurrentDoctor(code);
    EXPECT_EQ(Prog.CurrentDoctorID, "D2");
    EXPECT_FALSE(Prog.CurrentUserIsRadiologist);

    // A code without a doctor must clear the fields, or the doctor loaded just before, D2, would
    // stay the current one.
    code = "E777"; // no doctor
    StoredProcs::LoadCurrentDoctor(code);
    EXPECT_EQ(Prog.CurrentDoctorID, "");
    EXPECT_EQ(Prog.CurrentDoctorName, "");
    EXPECT_FALSE(Prog.CurrentUserIsRadiologist);

    // Admission 101 has no attending doctor, which reads as an empty text.
    exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, AttendingDR1) VALUES ('100', 'D1'), ('101', NULL)");
    exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, DoctorID1) VALUES ('OPD1A', 'D2')");
    EXPECT_EQ(ModFunc::GetAttendingDoctor("100"), "D1");
    EXPECT_EQ(ModFunc::GetAttendingDoctor("101"), "");
    // This number is found only among the out-patients, where the doctor is kept in DoctorID1.
    EXPECT_EQ(ModFunc::GetAttendingDoctor("OPD1A"), "D2");

    exec("INSERT INTO RADIOLOGY..tbRadDefaultRadiologist (RevenueID, Code, LastName, FirstName, MiddleName) "
         "VALUES ('XR', 'D1', 'Santos', 'Ana', 'Lim')");
    StoredProcs::LoadDefaultRadiologist();
    EXPECT_EQ(Prog.DefaultRadiologistCode, "D1");
    // The name puts the first and middle name before the last name, while the text with the code
    // starts with the last name.
    EXPECT_EQ(Prog.DefaultRadiologistName, "Ana Lim Santos");
    // The log-in's text names the middle name (a save in the default
    // radiologist window does not).
    EXPECT_EQ(Prog.DefaultRadiologistText, "D1 - Santos, Ana Lim");
    // CT has no default radiologist. Loading leaves the values of XR in place, so the code is
    // still D1 after the change of section.
    Prog.CurrentRevenueID = "CT";
    StoredProcs::LoadDefaultRadiologist();
    EXPECT_EQ(Prog.DefaultRadiologistCode, "D1");

    // Has to stay at the end of this test, since the look-ups above need the open connection.
    db->Close(); // a failing connection still gives a title
    EXPECT_EQ(ModFunc::GetDoctorTitle("D2"), "M.D.");
}

TEST_F(ChecksTest, MasterAndStockLookUps)
{
    exec("INSERT INTO BUILD_FILE..tbCoCivilStatus (civilStatusId, civilStatus) VALUES ('1', 'Married')");
    EXPECT_EQ(ModFunc::GetCivilStatus("1"), "Married");
    // An unknown code gives the word "Unknown", where most other look-ups in this test give an
    // empty text.
    EXPECT_EQ(ModFunc::GetCivilStatus("7"), "Unknown");

    // The interpretation table is the one of the section's form, as the
    // section master gives it.
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form) VALUES ('XR', 2, 'XRAY'), "
         "('CT', 1, 'CTSCAN'), ('OB', 6, 'OBULTRA')");
    // The same code I1 is put into three tables with different equipment, so the text returned
    // tells which table was read.
    exec("INSERT INTO RADIOLOGY..tbXRInterpretation (code, Equipment) VALUES ('I1', 'DR room 1')");
    exec("INSERT INTO RADIOLOGY..tbOBInterpretation (code, Equipment) VALUES ('I1', 'OB room')");
    exec("INSERT INTO RADIOLOGY..tbInterpretationTempMaster (code, Equipment) VALUES ('I1', 'General')");
    EXPECT_EQ(ModFunc::GetInterpretationEquipment("I1", "XR"), "DR room 1");
    EXPECT_EQ(ModFunc::GetInterpretationEquipment("I1", "OB"), "OB room");
    // MD has no row in the section master, so the general table answers.
    EXPECT_EQ(ModFunc::GetInterpretationEquipment("I1", "MD"), "General");
    // CT does have a form, and its own table has no I1. The result is empty and does not fall back
    // to the general table.
    EXPECT_EQ(ModFunc::GetInterpretationEquipment("I1", "CT"), "");

    exec("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES ('55', '117', 12.5)");
    // The quantity comes back through Prog.ItemOnHand and has to be read before the next call.
    StoredProcs::GetItemOnHand("55", "117");
    EXPECT_DOUBLE_EQ(Prog.ItemOnHand, 12.5);
    // Nothing is stocked at this location. The value must drop to 0, or the 12.5 of the call
    // before would pass for this one.
    StoredProcs::GetItemOnHand("55", "22");
    EXPECT_DOUBLE_EQ(Prog.ItemOnHand, 0);

    exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AccountNum) VALUES ('100', 'H1', 'A1')");
    exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('A1', 'C1')");
    // The patient's account number leads to the company. The three calls give both parts joined,
    // the number alone and the company alone.
    EXPECT_EQ(StoredProcs::SearchAccountText("100"), "A1 - C1");
    EXPECT_EQ(StoredProcs::SearchAccountNumber("100"), "A1");
    EXPECT_EQ(StoredProcs::SearchAccountCompany("100"), "C1");
    EXPECT_EQ(StoredProcs::SearchAccountText("999"), "");

    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H1', 'XR', "
         "'XR-0042')");
    // Takes only the hospital number; the file number is stored for XR, the current section set in
    // the constructor.
    EXPECT_EQ(ModFunc::SearchFileNumber("H1"), "XR-0042");
    EXPECT_EQ(ModFunc::SearchFileNumber("H2"), "");

    exec("INSERT INTO INVENTORY..tbInvSwitch (IDKey, KeyValue) VALUES ('89', '1')");
    EXPECT_TRUE(ModFunc::GetInventorySwitch89());

    long searched = -1;
    // The hook stands in for the drug search window and notes the number it was given. It keeps a
    // reference to a local variable, so it must not outlive this test.
    common::SetDrugSearch([&](long number, int, QString *) {
        searched = number;
        return true;
    });
    QString admission = "100";
    // The item arrives as text and is passed on as a number, so "00123" becomes 123.
    EXPECT_TRUE(ModFunc::SearchDrugItem(QVariant("00123"), 20, admission));
    EXPECT_EQ(searched, 123);
    // Back to -1, which no search has set, so an unwanted call of the hook would show. "ABC" is no
    // number and is refused before the hook is reached.
    searched = -1;
    EXPECT_FALSE(ModFunc::SearchDrugItem(QVariant("ABC"), 20, admission));
    EXPECT_EQ(searched, -1);
    // Removes the hook before searched goes out of scope; a later search would otherwise write
    // through a dangling reference.
    common::SetDrugSearch({});
}

} // namespace
