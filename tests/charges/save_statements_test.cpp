// The saving statements as the server has always received them: the
// separators with a blank, the client tails, the value counts each
// procedure takes, and every value quoted (a name with an apostrophe keeps
// the statement whole).
#include "charges/statements.h"

#include "support/program_fixture.h"

#include <stdexcept>

namespace sql = charges::sql;

namespace {

// Values "1" .. "n".
QStringList numbered(int n)
{
    // Each value is its own 1-based position, so a value that a builder drops, repeats or moves
    // shows in the compared text.
    QStringList v;
    for (int i = 1; i <= n; ++i)
        v << QString::number(i);
    return v;
}

// The call's values as text: "'1','2', '3'" ...
QString quoted(int n, std::initializer_list<int> blankBefore)
{
    QString text;
    // Counts from 1 so that i is both the value's text and the position that blankBefore names; a
    // position above n has no effect.
    for (int i = 1; i <= n; ++i) {
        // The comma comes first, then the blank, then the opening quote: quoted(20, {19, 20}) ends
        // in '18', '19', '20'.
        if (i > 1) text += ',';
        for (int at : blankBefore)
            if (at == i) text += ' ';
        text += "'" + QString::number(i) + "'";
    }
    return text;
}

// Compares whole texts, so letter case, blanks and commas all count: the contrast procedure's name
// runs straight into its first quote, and the two e-mail deletes differ only in the case of one
// letter besides the number.
TEST(SaveStatementText, SeparatorsAndClientTailsAreTheServersOwn)
{
    // Each pair is the built statement, then the text expected. An empty client tail adds no
    // comma, while a tail of empty strings still sends '' for each, so that 'T01' stays the fourth
    // tail value. Outer blanks are trimmed (" 385.00 " becomes '385.00'), and an empty section
    // drops the RevenueID condition altogether.
    const std::pair<QString, QString> cases[] = {
        {sql::SaveInCharge(numbered(36), {}), "RADIOLOGY..spRadio_SaveInCharge " + quoted(36, {19, 20, 23})},
        {sql::SaveInCharge(numbered(36), {"N", "T01"}),
         "RADIOLOGY..spRadio_SaveInCharge " + quoted(36, {19, 20, 23}) + ",'N','T01'"},
        {sql::SaveInChargePushContrast(numbered(41), {"N", "T01", "Pain"}),
         "RADIOLOGY..spRadio_SaveInCharge_PushContrast" + quoted(41, {19, 20, 23}) + ",'N','T01','Pain'"},
        {sql::SaveOutCharge(numbered(37), {}),
         "RADIOLOGY..spRadio_SaveOutCharge " + quoted(37, {18, 19, 21})},
        {sql::SaveOutCharge(numbered(37), {"", "", "", "T01"}),
         "RADIOLOGY..spRadio_SaveOutCharge " + quoted(37, {18, 19, 21}) + ",'','','','T01'"},
        {sql::DoctorCharge("I", {"C1X", "100001", "D001", "150", "E001"}),
         "RADIOLOGY..spRadio_DoctorCharge 'I','C1X','100001','D001','150','E001'"},
        {sql::DoctorCharge("O", {"C1X", "000001OPD", "D001", "500.00", "E001", "MD"}),
         "RADIOLOGY..spRadio_DoctorCharge 'O','C1X','000001OPD','D001','500.00','E001','MD'"},
        {sql::DoctorCharge1({"C1X", "000001OPD", "D001", "150", "E001", "H2", "C0001"}),
         "RADIOLOGY..spRadio_DoctorCharge1 'O','C1X','000001OPD','D001','150','E001','H2', 'C0001'"},
        {sql::SaveRequestOnly(numbered(13)), "RADIOLOGY..spRadio_SaveRequestOnly " + quoted(13, {})},
        {sql::SaveRequestOnly(numbered(22)), "RADIOLOGY..spRadio_SaveRequestOnly " + quoted(22, {})},
        {sql::InNurseUpdate("H1", "100001", "XR001", "XR", " 385.00 "),
         "RADIOLOGY..spRadio_InNurseUpdate 'H1','100001','XR001','XR','385.00'"},
        {sql::DeleteEmailAddresses(common::RequestKind::InPatient, " H1 "),
         "Delete From Radiology..tbRISPatientEmailAddresses Where HospNum = 'H1'"},
        {sql::DeleteEmailAddresses(common::RequestKind::OutPatient, "H2"),
         "Delete From radiology..tbRISPatientEmailAddresses Where HospNum = 'H2'"},
        {sql::SaveEmailAddress(common::RequestKind::InPatient, "H1", "C1X", "a@b.org", 2),
         "spRadio_SaveEmailAddresses 'H1','C1X','a@b.org','2'"},
        {sql::SaveEmailAddress(common::RequestKind::OutPatient, "H2", "C1X", "a@b.org", 0),
         "radiology..spRadio_SaveEmailAddresses 'H2','C1X','a@b.org','0'"},
        {sql::ScheduleCharged("100001", ""),
         "Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = '100001'"},
        {sql::ScheduleCharged("100001", "XR"),
         "Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = '100001' and RevenueID = 'XR'"},
        {sql::CashUpdate("OR123", "XR001", "XR"), "RADIOLOGY..spRadio_CashUpdate 'OR123','XR001','XR'"},
        {sql::UpdateCashCommunicationFile("OR123 ", "XR"),
         "RADIOLOGY..Radio_UpdateCashCommunicationFile 'OR123','XR'"},
        {sql::FileNumUpdate("XR", " RF42 ", "H1", "O`Neil", "Sean", "Park"),
         "RADIOLOGY..spRadio_FileNumUpdate 'XR','RF42','H1','O`Neil','Sean','Park'"},
        {sql::FileNoSetup("XR"), "Radiology..Sp_RadioFileNoSetup 'XR'"},
        {sql::AdvanceFileNoCounter("XR"), "Radiology..Sp_RadioFileNoSetup 'XR','1'"},
        {sql::AssessmentEntry(numbered(27), "Q1"),
         "RADIOLOGY..spRadio_AssessmentEntry " + quoted(27, {10, 11, 12, 13}) + ",'0','0','Q1'"},
        {sql::WardRequestSent("XR1520", "E001", "100001", "XR001", "NR1"),
         "Update Station..tbNurseCommunicationFile Set RequestNum = 'XR1520',RECORDSTATUS = 'X', "
         "Revoke_UserID = "
         "'E001'  Where IDNum = '100001' and ItemID = 'XR001' and RequestNum = 'NR1'"},
        {sql::CheckCompanyFund("000001OPD"), "Billing..sp_Pars_CheckCompany '000001OPD'"},
    };
    // EXPECT rather than ASSERT: one differing statement does not hide the cases after it.
    for (const auto &[statement, text] : cases)
        EXPECT_EQ(statement, text);
}

TEST(SaveStatementText, ValuesAreQuoted)
{
    // 36 is the count SaveInCharge takes; with another it would throw before the quoting could be
    // seen.
    QStringList values = numbered(36);
    values[3] = "O'Brien's film";
    EXPECT_TRUE(sql::SaveInCharge(values, {"N", "T'1"}).contains("'O''Brien''s film'"));
    // The client tail is joined on separately from the fixed values, so its quoting is checked on
    // its own.
    EXPECT_TRUE(sql::SaveInCharge(values, {"N", "T'1"}).endsWith(",'N','T''1'"));
    EXPECT_EQ(sql::DeleteEmailAddresses(common::RequestKind::InPatient, "H'1"),
              "Delete From Radiology..tbRISPatientEmailAddresses Where HospNum = 'H''1'");
    // With its apostrophes left single, this value would end its own literal and add an OR, and
    // the update would no longer be held to one patient's rows.
    EXPECT_TRUE(sql::WardRequestSent("XR1", "E001", "1' OR '1'='1", "XR001", "NR1")
                    .contains("IDNum = '1'' OR ''1''=''1'"));
}

// A wrong count is the caller's mistake, thrown as a logic_error while the text is built, before
// there is a statement to send.
TEST(SaveStatementText, AValueCountAProcedureDoesNotTakeIsRefused)
{
    EXPECT_THROW(sql::SaveInCharge(numbered(35), {}), std::logic_error);
    // 36 values suit SaveInCharge, but the contrast procedure takes 41.
    EXPECT_THROW(sql::SaveInChargePushContrast(numbered(36), {}), std::logic_error);
    EXPECT_THROW(sql::SaveOutCharge(numbered(36), {}), std::logic_error);
    EXPECT_THROW(sql::DoctorCharge("I", numbered(4)), std::logic_error);
    // The builder writes the leading 'O' itself and takes seven values; eight is what a caller who
    // counted the 'O' would pass.
    EXPECT_THROW(sql::DoctorCharge1(numbered(8)), std::logic_error);
    // Both 13 and 22 values are accepted above; one short of the longer form is still refused.
    EXPECT_THROW(sql::SaveRequestOnly(numbered(21)), std::logic_error);
    // The two '0' values and the last one are added by the builder and are not part of the 27.
    EXPECT_THROW(sql::AssessmentEntry(numbered(26), {}), std::logic_error);
}

// Needs the program fixture for its database; the tests above only compare text.
class SaveStatementsRun : public ProgramTest {};

// The look-ups of saving run on the server as written.
TEST_F(SaveStatementsRun, LookUpsRunOnTheServer)
{
    // InPatientSaveFacts is run twice, once with a column and an item and once with neither, since
    // its optional parts change the statement's shape.
    for (const QString &statement :
         {sql::FileNumberHolder("XR", "RF1"), sql::AssessmentCounter(), sql::AssessmentNumberUses("XR1"),
          sql::RequestingNurse("E001"), sql::EmployeeName("E001"),
          sql::InPatientSaveFacts("100001", {QStringLiteral("OkeyCT"),
                                             QStringLiteral("D001"),
                                             {{QStringLiteral("XR"), QStringLiteral("XR001")}},
                                             std::nullopt}),
          sql::InPatientSaveFacts("100001", {std::nullopt, QStringLiteral("D001"), {}, std::nullopt})}) {
        // A failure would otherwise print only the expression db->Execute(statement), not which
        // look-up it was.
        SCOPED_TRACE(statement.toStdString());
        // Only that the server accepts the statement is checked; the rows are not read, so the
        // look-ups need not find anything.
        EXPECT_NO_THROW(db->Execute(statement));
    }
}

} // namespace
