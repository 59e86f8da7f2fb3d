// The statements of request entry: their texts as the server receives them,
// every value quoted (an apostrophe in a name doubled, never ending the
// value), and each one run against the server.
#include "requests/statements.h"

#include "support/program_fixture.h"

#include <functional>

namespace sql = requests::sql;

namespace {

// One row of the text table. The statement is kept as a function, so the builder runs inside the
// test body and not while the suite is being registered, and a failure there belongs to its own
// row.
struct TextCase {
    const char *name;
    // Takes no arguments: each row's lambda closes over nothing and spells out its own stay,
    // section and item, so the rows can be reordered or dropped freely.
    std::function<QString()> statement;
    const char *text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase. Without it a failing row would be shown as the raw bytes of the struct instead of its
// name.
void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << c.name;
}

// Only texts are built and compared here, so the class rests on the plain parameter fixture and
// not on ProgramTest, which the running of the statements needs for its db.
class RequestStatementText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RequestStatementText, IsTheStatementTheServerKnows)
{
    // The comparison is exact, down to spacing and letter case. The cash basis rows show it: the
    // X-ray flag's column comes back as Okey, the CT flag's as OKey, and a builder that evened
    // them out would fail here.
    EXPECT_EQ(GetParam().statement(), QString::fromUtf8(GetParam().text));
}

// An empty item code still goes out as an argument of its own, '', so the procedure gets four
// values either way. The three cash basis rows are the three forms of that builder: a named flag
// where a missing value reads as 1, the CT flag, and a constant '1' when no flag is named. No name
// generator is given, so the tests are numbered and the row's name shows through PrintTo.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestStatementText,
    ::testing::Values(
        TextCase{"ward request, one item", [] { return sql::NurseRequestByIdNum("100009", "XR", "XR001"); },
                 "RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100009','0','XR','XR001'"},
        TextCase{"ward request, every item", [] { return sql::NurseRequestByIdNum("000011OPD", "CT", ""); },
                 "RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '000011OPD','0','CT',''"},
        TextCase{"schedule", [] { return sql::SchedRequestByIdNum("100013", "XR"); },
                 "RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '100013','0','XR'"},
        TextCase{"in-patient ward reason", [] { return sql::InPatientWardReason("XR", "100009", "NR0001"); },
                 "Select Top 1 IsNull(Remarks,'') Remarks,reason From Station..tbNurseCommunicationFile "
                 "Where RevenueID = 'XR' and IDNum = '100009' AND RequestNum = 'NR0001'"},
        TextCase{"out-patient ward reason, the latest",
                 [] { return sql::OutPatientWardReason("XR", "000011OPD"); },
                 "Select Top 1 IsNull(Remarks,'') Remarks,reason From Station..tbNurseCommunicationFile "
                 "Where RevenueID = 'XR' and IDNum = '000011OPD' Order By RequestDate Desc, ID Desc"},
        TextCase{"history: typed texts trimmed, apostrophes as backticks",
                 [] { return sql::BriefHistory("100001", " Fall's pain ", "Hx of O'Neil's "); },
                 "RADIOLOGY..Radio_BriefHistory '0', '100001', 'Fall`s pain', 'Hx of O`Neil`s'"},
        TextCase{"revoke: code and stay trimmed",
                 [] { return sql::RevokeWardRequest("XR", " XR001 ", " 100009 "); },
                 "Radiology..spRadio_RevokedStatusNurse 'XR', 'XR001', '100009'"},
        TextCase{"clearance", [] { return sql::CheckClearance("100001", "XR"); },
                 "Radiology..Radio_CheckClearance '100001','XR'"},
        TextCase{"built-in supplies", [] { return sql::BuildSupplies("CT", "CT002"); },
                 "Radiology..Radio_SaveBuildSupplies '0','CT', 'CT002'"},
        TextCase{"technologists", [] { return sql::SelectRadTech("REYES"); },
                 "Radiology..spRadio_SelectRadTech 'REYES'"},
        TextCase{"cash basis of a section's flag", [] { return sql::CashBasisFlag("100003", "OkeyXRay"); },
                 "select top 100 p.idnum, p.hospnum  ,isnull(p2.OkeyXRay, 1) As Okey from "
                 "patient_data..tbpatient p "
                 "left join patient_data..tbpatient2 p2 on p.idnum = p2.idnum left join "
                 "station..tbnursedischargenotice n on n.idnum = p.idnum where p.idnum = '100003'"},
        TextCase{
            "cash basis of the CT flag", [] { return sql::CashBasisFlag("100003", "OkeyCT"); },
            "select top 100 p.idnum, p.hospnum  ,isnull(p2.OkeyCT, 1) As OKey from patient_data..tbpatient p "
            "left join patient_data..tbpatient2 p2 on p.idnum = p2.idnum left join "
            "station..tbnursedischargenotice n on n.idnum = p.idnum where p.idnum = '100003'"},
        TextCase{"cash basis of a section without a flag", [] { return sql::CashBasisFlag("100003", ""); },
                 "select top 100 p.idnum, p.hospnum  ,'1' as Okey from patient_data..tbpatient p "
                 "left join patient_data..tbpatient2 p2 on p.idnum = p2.idnum left join "
                 "station..tbnursedischargenotice n on n.idnum = p.idnum where p.idnum = '100003'"},
        TextCase{"foundation patient", [] { return sql::MerovinPatient("000010OPD"); },
                 "Select isnull(Merovin,0) as Merovin  From Patient_Data..tbOutPatient  Where Idnum = "
                 "'000010OPD'"},
        TextCase{
            "e-mail fee of a charge slip", [] { return sql::EmailChargeSlipRequests(" XR0001X "); },
            "select a.RequestNum,a.TransDate,a.HospNum,a.RefNum,a.SlipNum,a.ItemID,b.isEmailCharge from "
            "radiology..tbRadiologyRequests a left outer join radiology..tbbillexamlisting b on a.revenueid "
            "= "
            "b.revenueid and a.itemid = b.itemid where (a.refnum = 'XR0001X' or a.SlipNum = 'XR0001X') and "
            "a.revenueid = (case when isnull(slipnum,'') = '' then (select revenueid from "
            "radiology..tbradiologyrevenues where refnumsuffix = right('XR0001X',1)) else left('XR0001X',2) "
            "end)"}));

// A value with an apostrophe stays one value of the statement.
TEST(RequestStatementQuoting, AnApostropheIsDoubledNeverEndingTheValue)
{
    // One apostrophe goes in and two come out, which the server reads back as one character of the
    // name.
    EXPECT_EQ(sql::SelectRadTech("D'Souza"), "Radiology..spRadio_SelectRadTech 'D''Souza'");
    // The apostrophe after the 1 is doubled, so the semicolon, the words and the dashes behind it
    // stay text of the first argument, and the three arguments after it keep their places.
    EXPECT_EQ(sql::NurseRequestByIdNum("1'; DROP TABLE x; --", "XR", ""),
              "RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '1''; DROP TABLE x; --','0','XR',''");
    // The slip number enters this statement four times: against refnum, against SlipNum, inside
    // right() and inside left(). A count of 4 shows that every one of them was quoted; one missed
    // place would give 3.
    EXPECT_EQ(sql::EmailChargeSlipRequests("A'1").count("'A''1'"), 4);
}

// Takes its connection, db, from ProgramTest; the tests here check that the server accepts the
// statements, not what rows they give.
class RequestStatementsRun : public ProgramTest {};

// Each statement runs on the server as the windows send it, on a department
// with no rows of the patient.
TEST_F(RequestStatementsRun, EveryStatementRunsOnTheServer)
{
    // The statements expected to bring back a recordset. Two carry an apostrophe, so the server's
    // own parser sees the doubling, and the cash basis is run in its three forms because each
    // selects a different column expression.
    const QStringList reading = {
        sql::NurseRequestByIdNum("100009", "XR", "XR001"),
        sql::NurseRequestByIdNum("000011OPD", "XR", ""),
        sql::SchedRequestByIdNum("100013", "XR"),
        sql::InPatientWardReason("XR", "100009", "NR0001"),
        sql::OutPatientWardReason("XR", "O'Neil"),
        sql::BriefHistory("100001", "Fall's", "none"),
        sql::CheckClearance("100001", "XR"),
        sql::BuildSupplies("CT", "CT002"),
        sql::SelectRadTech("D'Souza"),
        sql::CashBasisFlag("100003", "OkeyXRay"),
        sql::CashBasisFlag("100003", "OkeyCT"),
        sql::CashBasisFlag("100003", ""),
        sql::MerovinPatient("000010OPD"),
        sql::EmailChargeSlipRequests("XR0001X"),
    };
    for (const QString &statement : reading) {
        SCOPED_TRACE(statement.toStdString());
        // Declared outside the macro so that it is still in scope for the check that follows it.
        platform::Recordset rs;
        EXPECT_NO_THROW(rs = db->Execute(statement));
        // Asks only that a result set came back. It may hold no rows, as the patient has none
        // here.
        EXPECT_TRUE(rs.IsOpen());
    }
    // Kept apart from the list because only the absence of an error is asked of it, not an open
    // recordset.
    EXPECT_NO_THROW(db->Execute(sql::RevokeWardRequest("XR", "XR001", "100009")));
}

} // namespace
