// Saving a request through the server: what each saving procedure leaves in
// the section request tables, the daily bills, the ward requests and the
// cash ledger; the calls it refuses (with nothing written and no number used
// up); the caller's transaction; money exact to the cent; two workstations
// saving at once.
#include "road_fixture.h"

#include "platform/vb/currency.h"

#include <set>
#include <thread>

using procstest::inChargeValues;
using procstest::outChargeValues;
using procstest::RoadFixture;

namespace {

// The suites here share this base. A test takes the value list of inChargeValues or
// outChargeValues, changes single entries by index, sends it through call and exec, and reads the
// tables back with rows as text, columns parted by | and rows by semicolons. Expected numbers such
// as 10000001 and counts of zero rest on each test starting without requests or charges.
class ChargeProcs : public RoadFixture {
protected:
    // For saves that are expected to succeed. A test that needs the affected count or the error
    // number sends the statement itself, through Execute or refusal.
    void saveIn(const QStringList &values)
    {
        exec(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), values));
    }
    void saveOut(const QStringList &values)
    {
        exec(call(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"), values));
    }
    // What every save writes, counted: request rows, details, charges.
    QString written()
    {
        // The four counts come back in a fixed order: requests, details, in-patient bills,
        // out-patient bills. One in-patient save reads 1|1|1|0 and one out-patient save 1|1|0|1,
        // so the text also tells which bill table was used.
        return rows(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests), (SELECT COUNT(*) FROM "
            "RADIOLOGY..tbRadioRequestDetails), (SELECT COUNT(*) FROM BILLING..tbBillDailyBill), (SELECT "
            "COUNT(*) "
            "FROM BILLING..tbBillOPDailyOut)"));
    }
};

TEST_F(ChargeProcs, InPatientExamBecomesARequestWithItsCharge)
{
    // The save fills a request, its details and a bill row, yet the caller must see one affected
    // row; counts of the inner writes must not leak out.
    long affected = 0;
    db->Execute(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), inChargeValues()), &affected);
    EXPECT_EQ(affected, 1);
    // Read without a WHERE, so an extra request row would fail the comparison as well as a wrong
    // column.
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT RequestNum, RevenueID, RefNum, Status, HospNum, IdNum, ItemID, Description, "
            "Quantity, Amount, LastName, RoomID, RequestDoctorCode, UserID, ImagingReason, isStat, "
            "NurseRequestNum, issupply, EmailResult FROM RADIOLOGY..tbRadiologyRequests")),
        QStringLiteral(
            "10000001|XR|C100X|X|H1|100001|XR001|Chest PA|1|385|O'Neil|201|D004|2001|Cough for a week|0|"
            "NR1|0|0"));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Portable, DoctorName, BriefHistory, Media, Creatinine, EKG, Oximeter, ReaderID, "
                  "AccountNum FROM RADIOLOGY..tbRadioRequestDetails WHERE RequestNum = '10000001'")),
              QStringLiteral("0|Cruz, Jose|Smoker|Iohexol|0.9|N|Y|D001|H0001"));
    // The last column carries the request number, which ties the bill row to the request it pays
    // for. The account H0001 is the same one the details hold.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, UserID, DrCr, "
                  "AccountNum, RequestNum FROM BILLING..tbBillDailyBill")),
              QStringLiteral("100001|H1|C100X|XR|XR001|1|385|2001|D|H0001|10000001"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut")), QStringLiteral("0"));
    // The windows' own checks find it: an earlier charge of the exam, and
    // the slip's e-mail charge.
    EXPECT_EQ(rows(QStringLiteral("Radiology..sp_Check_CurrentCharges '100001', 'XR', 'XR001'"))
                  .section(QLatin1Char('|'), 0, 0),
              QStringLiteral("385"));
    // Only the seventh column, isEmailCharge, is compared. The query finds the section through the
    // last character of C100X when SlipNum is blank, and otherwise takes the first two characters,
    // here C1. The XR row therefore turns up only if the save left SlipNum blank.
    EXPECT_EQ(
        rows(QStringLiteral(
                 "select a.RequestNum,a.TransDate,a.HospNum,a.RefNum,a.SlipNum,a.ItemID,b.isEmailCharge from "
                 "radiology..tbRadiologyRequests a left outer join radiology..tbbillexamlisting b on "
                 "a.revenueid = "
                 "b.revenueid and a.itemid = b.itemid where (a.refnum = 'C100X' or a.SlipNum = 'C100X') and "
                 "a.revenueid = (case when isnull(slipnum,'') = '' then (select revenueid from "
                 "radiology..tbradiologyrevenues where refnumsuffix = right('C100X',1)) else left('C100X',2) "
                 "end)"))
            .section(QLatin1Char('|'), 6, 6),
        QStringLiteral("1"));
}

// One way a client extends the in-patient call. The tail goes behind the shared values; the last
// three fields are the texts expected in RadTech, PReason and Push. The flag push picks the
// procedure and the expected amount, while push_ is only expected text.
struct TailCase {
    const char *name;
    bool push;
    QStringList tail; // after the 36 shared values
    const char *radTech;
    const char *pReason;
    const char *push_;
};

// The plain procedure takes 36, 38 or 39 values, and the push-contrast one 41 or 44 here. The
// place of RadTech moves with the form: it is the second tail value in the plain call but the
// seventh in the long push call. The leading zero of 0123 must survive, so it has to be kept as
// text.
const TailCase tailCases[] = {
    {"Plain", false, {}, "", "", ""},
    {"ClientVX", false, {"N", "0123"}, "0123", "", ""},
    {"ClientBEX", false, {"N", "4002", "Follow-up"}, "4002", "Follow-up", ""},
    {"PushContrast", true, {"N", "", "2", "Dr. Lim", "150.50"}, "", "", "2"},
    {"PushContrastBEX",
     true,
     {"N", "", "3", "Dr. Lim", "150.50", "N", "4003", "Ward remarks"},
     "4003",
     "Ward remarks",
     "3"},
};

class InChargeTail : public ChargeProcs, public ::testing::WithParamInterface<TailCase> {};

TEST_P(InChargeTail, ClientValuesAreKept)
{
    const TailCase &c = GetParam();
    // The push-contrast call has no blank before its first quote.
    QString statement = call(c.push ? QStringLiteral("RADIOLOGY..spRadio_SaveInCharge_PushContrast")
                                    : QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"),
                             inChargeValues() + c.tail);
    // The procedure name holds no blank, so the first one found stands right before the first
    // value. Blanks inside later values, such as those of the patient's remarks, stay as they are.
    if (c.push) statement.remove(statement.indexOf(QLatin1Char(' ')), 1);
    exec(statement);
    // ISNULL makes a column left NULL compare equal to an empty text or 0, so a case without a
    // tail needs no expectations of its own. The amount sent as 150.50 reads back as 150.5,
    // without the trailing zero.
    EXPECT_EQ(rows(QStringLiteral("SELECT ISNULL(q.RadTech, ''), ISNULL(d.PReason, ''), ISNULL(d.Push, ''), "
                                  "ISNULL(d.PerPushAmount, 0) FROM RADIOLOGY..tbXRRequest q JOIN "
                                  "RADIOLOGY..tbRadioRequestDetails d ON d.RequestNum = q.RequestNum")),
              QStringLiteral("%1|%2|%3|%4")
                  .arg(QLatin1String(c.radTech), QLatin1String(c.pReason), QLatin1String(c.push_),
                       c.push ? QStringLiteral("150.5") : QStringLiteral("0")));
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique in the table and
// made of letters, digits or underscores, without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Clients, InChargeTail, ::testing::ValuesIn(tailCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChargeProcs, OutPatientExamCarriesItsWardRequestEmailAndQueue)
{
    // The list is indexed from 0 while the comments count values from 1, so value 22 is v[21]. The
    // list must hold at least 37 values for the queue number to be set in place.
    QStringList v = outChargeValues();
    v[21] = QStringLiteral("NR9"); // value 22, the line's ward request
    v[31] = QStringLiteral("1");   // value 32, STAT
    v[35] = QStringLiteral("1");   // value 36, results by e-mail
    v[36] = QStringLiteral("Q12"); // value 37, queue number
    saveOut(v);
    saveOut(v); // a second exam of the same slip: one queue number
    EXPECT_EQ(
        rows(QStringLiteral("SELECT RefNum, IdNum, Description, Amount, isStat, EmailResult, NurseRequestNum "
                            "FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '10000001'")),
        QStringLiteral("C200X|000001OPD|Chest PA|350|1|1|NR9"));
    // Both saves of the slip are billed, so two equal rows are right here, while the queue table
    // below must hold just one row for the slip.
    EXPECT_EQ(rows(QStringLiteral("SELECT IDNum, RefNum, Amount, AccountNum FROM BILLING..tbBillOPDailyOut")),
              QStringLiteral("000001OPD|C200X|350|C0001;000001OPD|C200X|350|C0001"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RefNum, HospNum, QueueNo FROM RADIOLOGY..tbRISPatientQueueNo")),
              QStringLiteral("C200X|H2|Q12"));

    // Clients VX and BEX send four more values.
    saveOut(outChargeValues() + QStringList{"", "", "", "0123"});
    // The last two extra values depend on each other. With the third blank, the fourth is RadTech,
    // as 0123 in the call above; with the third filled, the third is RadTech and the fourth is
    // PReason, as 4002 and Remarks here.
    saveOut(outChargeValues() + QStringList{"", "", "4002", "Remarks"});
    // The filter on RadTech leaves out the first two saves of this test, which sent no such value
    // and have NULL there.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT q.RadTech, ISNULL(d.PReason, '') FROM RADIOLOGY..tbXRRequest q JOIN "
                            "RADIOLOGY..tbRadioRequestDetails d ON d.RequestNum = q.RequestNum "
                            "WHERE q.RadTech IS NOT NULL ORDER BY q.RequestNum")),
        QStringLiteral("0123|;4002|Remarks"));
}

// A bad value refuses the whole call: nothing is written and no request
// number is used up.
struct RefusedCharge {
    const char *name;
    // Counted from 1 as in the procedure's parameter list, so the test subtracts one before it
    // indexes the list.
    int value; // 1-based position in the in-patient charge
    const char *text;
    long number;
};

// Each case spoils one value of a good call. Text that is no amount gives 235, and a quantity that
// is no number or out of range gives 8114, so 40000 and -1 look the same to the caller as the word
// two. Values that can be read but break a rule give 50000. The registration 000002OPD belongs to
// the same patient H1, so that case fails on the kind of stay and not on the patient.
const RefusedCharge refusedCharges[] = {
    {"AmountNotMoney", 6, "12,3x", 235},
    {"AmountEmpty", 6, "", 235},
    {"QuantityNotANumber", 5, "two", 8114},
    {"QuantityOverflows", 5, "40000", 8114},
    {"QuantityNegative", 5, "-1", 8114},
    {"UnknownSection", 21, "ZZ", 50000},
    {"TwoDepartments", 23, "US", 50000},
    {"StayOfAnotherPatient", 7, "H2", 50000},
    {"RegistrationAsAdmission", 2, "000002OPD", 50000},
    {"NoHospitalNumber", 7, "", 50000},
    {"NoSlip", 11, "", 50000},
    {"StatNotAFlag", 34, "2", 50000},
    {"PortableNotAFlag", 22, "Y", 50000},
    {"GroupTypeOfAnotherSection", 1, "3", 50000},
    {"NoExamOfTheSection", 3, "US001", 50000},
};

class ChargeRefusal : public ChargeProcs, public ::testing::WithParamInterface<RefusedCharge> {};

// Proves both halves of a refusal: the counts show that no table was touched, and a good save
// afterwards shows that the number was not spent.
TEST_P(ChargeRefusal, NothingWrittenNoNumberUsed)
{
    const RefusedCharge &c = GetParam();
    QStringList v = inChargeValues();
    v[c.value - 1] = QString::fromLatin1(c.text);
    QString message;
    EXPECT_EQ(refusal(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), v), &message), c.number);
    // The message has to name the saving procedure, whichever check or conversion stopped the
    // call.
    EXPECT_TRUE(message.contains(QLatin1String("spRadio_SaveInCharge"))) << message.toStdString();
    EXPECT_EQ(written(), QStringLiteral("0|0|0|0"));
    // If the refused call had taken a number, this save would get 10000002 instead of 10000001.
    saveIn(inChargeValues());
    EXPECT_EQ(value(QStringLiteral("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests")),
              QStringLiteral("10000001"));
}

INSTANTIATE_TEST_SUITE_P(Values, ChargeRefusal, ::testing::ValuesIn(refusedCharges),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChargeProcs, WrongCountsAndTakenSlipsAreRefused)
{
    QStringList v = inChargeValues();
    // With 35 values the call is one short. One value too many, 37, gives the same 201, because
    // the next form the procedure knows has 38; 40 values are more than it can take and give 8144.
    v.removeLast();
    EXPECT_EQ(refusal(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), v)), 201);
    EXPECT_EQ(
        refusal(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), inChargeValues() + QStringList{"N"})),
        201);
    EXPECT_EQ(refusal(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"),
                           inChargeValues() + QStringList{"N", "1", "2", "3"})),
              8144);
    // The out-patient call takes no extra values or four, so two leave it incomplete.
    EXPECT_EQ(refusal(call(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"),
                           outChargeValues() + QStringList{"", ""})),
              201);
    // A slip (or receipt) names one patient's requests.
    QStringList out = outChargeValues();
    // The slip is the ninth value of the out-patient list but the eleventh of the in-patient list.
    // Patient H2 takes C100X first, so the save for H1 under the same slip must fail and only the
    // out-patient rows remain.
    out[8] = QStringLiteral("C100X");
    saveOut(out);
    EXPECT_EQ(refusal(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), inChargeValues())), 50000);
    EXPECT_EQ(written(), QStringLiteral("1|1|0|1"));
}

// The procedures must neither commit nor roll back what the caller began. The request number has
// to follow the transaction too, or the first committed save below would not get 10000001.
TEST_F(ChargeProcs, SavesTakePartInTheCallersTransaction)
{
    // Rolled back: nothing stays, no number is used up.
    db->BeginTrans();
    saveIn(inChargeValues());
    saveOut(outChargeValues());
    db->RollbackTrans();
    EXPECT_EQ(written(), QStringLiteral("0|0|0|0"));
    // A refused line inside the transaction takes nothing of the lines before
    // it with it; the caller decides.
    db->BeginTrans();
    saveIn(inChargeValues());
    QStringList bad = inChargeValues();
    // Index 5 is the amount in the in-patient list; in the out-patient list the amount is at index
    // 4.
    bad[5] = QStringLiteral("abc");
    EXPECT_EQ(refusal(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), bad)), 235);
    // The refusal must leave the transaction open, since the commit that follows keeps the line
    // saved before it.
    EXPECT_TRUE(db->InTransaction());
    db->CommitTrans();
    EXPECT_EQ(written(), QStringLiteral("1|1|1|0"));
    // Two rolled-back saves and one refused call came before, and still the first number is given
    // out.
    EXPECT_EQ(value(QStringLiteral("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests")),
              QStringLiteral("10000001"));
}

TEST_F(ChargeProcs, NumbersStepOverRequestsAlreadyStored)
{
    // The rows go straight into the CT table, past the saving procedures, so the counter does not
    // know of them. The X-ray save must pass over both, which shows that a number is unique over
    // the sections and not just within one.
    exec(QStringLiteral("INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RevenueID, RefNum, HospNum) "
                        "VALUES ('10000001', 'CT', 'C1S', 'H9'), ('10000002', 'CT', 'C1S', 'H9')"));
    saveIn(inChargeValues());
    EXPECT_EQ(value(QStringLiteral("SELECT RequestNum FROM RADIOLOGY..tbXRRequest")),
              QStringLiteral("10000003"));
}

TEST_F(ChargeProcs, MoneyIsExactToTheCent)
{
    // The list mixes sums that binary fractions cannot hold exactly, such as 0.10 and 0.70, with a
    // large amount, one with a thousands comma and one with three decimals. The first six add up
    // to 1001235.56; 1,250.05 makes 1002485.61 and 2.675 makes 1002488.285.
    const char *const amounts[] = {"0.10",      "0.20", "0.70",     "1234.56",
                                   "999999.99", "0.01", "1,250.05", "2.675"};
    platform::Currency expected;
    for (const char *amount : amounts) {
        QStringList v = outChargeValues();
        v[4] = QString::fromLatin1(amount);
        saveOut(v);
        expected += *platform::Currency::parse(QString::fromLatin1(amount));
    }
    // The fixed text keeps the check honest: were the client and the server to round in the same
    // way, comparing only their two sums would not show it.
    EXPECT_EQ(expected.toString(), QStringLiteral("1002488.285"));
    platform::Currency stored;
    // The bill amounts are added up here in exact Currency, while the request amounts further down
    // are summed by the server, so both tables and both ways of adding are covered.
    const auto charges = db->Execute(QStringLiteral("SELECT Amount FROM BILLING..tbBillOPDailyOut"));
    for (const auto &row : charges.Rows())
        stored += *platform::Currency::parse(platform::valueText(row.at(0)));
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT SUM(Amount) FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = 'C200X'")),
        QStringLiteral("1002488.285"));
}

TEST_F(ChargeProcs, TwoWorkstationsSavingAtOnceGetTheirOwnNumbers)
{
    constexpr int LinesEach = 25;
    // Each thread opens its own connection, because a transaction belongs to a connection and the
    // two must overlap as those of two workstations would. Slips differ, the patient is the same.
    auto saveMany = [this](const QString &slip) {
        auto c = connect();
        QStringList v = inChargeValues();
        v[10] = slip;
        for (int i = 0; i < LinesEach; ++i) {
            // Every save is a transaction of its own, so the two threads can take turns on the
            // counter 25 times each instead of one waiting for the whole run of the other.
            c->BeginTrans();
            c->Execute(call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), v));
            c->CommitTrans();
        }
    };
    std::thread first([&] { saveMany(QStringLiteral("C1X")); });
    std::thread second([&] { saveMany(QStringLiteral("C2X")); });
    // Both threads must have ended before the counts are read; they also use saveMany by
    // reference, which has to outlive them.
    first.join();
    second.join();
    // Fifty distinct numbers in fifty rows rule out duplicates, and the range from 10000001 to
    // 10000050 leaves no room for a gap.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(DISTINCT RequestNum), COUNT(*), MIN(RequestNum), MAX(RequestNum) "
                            "FROM RADIOLOGY..tbXRRequest")),
        QStringLiteral("50|50|10000001|10000050"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill")), QStringLiteral("50"));
}

struct DoctorFeeCase {
    const char *name;
    const char *sql;
    const char *table;
    const char *row; // IDNum|HospNum|RefNum|RevenueID|ItemID|DoctorID|Amount|AccountNum|Description
};

const DoctorFeeCase doctorFees[] = {
    {"ReaderOfAnAdmission", "RADIOLOGY..spRadio_DoctorCharge 'I','C100X','100001','D001','38.50','2001'",
     "tbBillDailyBill", "100001|H1|C100X|MD|D001|D001|38.5|H0001|PROFESSIONAL FEE - Maria Santos"},
    {"DoctorLineOfARegistration",
     "RADIOLOGY..spRadio_DoctorCharge 'O','C200X','000001OPD','D004','500.00','2001','RD'",
     "tbBillOPDailyOut", "000001OPD|H2|C200X|RD|D004|D004|500|C0001|PROFESSIONAL FEE - Jose Cruz"},
    {"ReaderOfARegistrationWithAccount",
     "RADIOLOGY..spRadio_DoctorCharge1 'O','C200X','000001OPD','D001','35.00','2001', 'H2','ACCT9'",
     "tbBillOPDailyOut", "000001OPD|H2|C200X|MD|D001|D001|35|ACCT9|PROFESSIONAL FEE - Maria Santos"},
};

class DoctorFee : public ChargeProcs, public ::testing::WithParamInterface<DoctorFeeCase> {};

TEST_P(DoctorFee, OneFeeRowForTheDoctor)
{
    exec(QString::fromLatin1(GetParam().sql));
    // The whole bill table is read, so a second fee row would fail the test.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, Amount, AccountNum, "
                            "Description FROM BILLING..%1")
                 .arg(QLatin1String(GetParam().table))),
        QString::fromUtf8(GetParam().row));
}

INSTANTIATE_TEST_SUITE_P(Fees, DoctorFee, ::testing::ValuesIn(doctorFees),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChargeProcs, DoctorFeesRefusedWithoutADoctorOrAFee)
{
    const char *const refused[] = {
        "RADIOLOGY..spRadio_DoctorCharge 'I','C100X','100001','0','38.50','2001'",
        "RADIOLOGY..spRadio_DoctorCharge 'I','C100X','100001','D999','38.50','2001'",
        "RADIOLOGY..spRadio_DoctorCharge 'X','C100X','100001','D001','38.50','2001'",
        "RADIOLOGY..spRadio_DoctorCharge 'I','C100X','000001OPD','D001','38.50','2001'",
        "RADIOLOGY..spRadio_DoctorCharge 'O','C100X','000001OPD','D001','38.50','2001','XR'",
        "RADIOLOGY..spRadio_DoctorCharge1 'O','C200X','000001OPD','D001','35.00','2001','H1','A'",
    };
    for (const char *sql : refused)
        EXPECT_EQ(refusal(QString::fromLatin1(sql)), 50000) << sql;
    // The doctor and the stay are good here; only the amount is no number, which gives the same
    // 235 as in the saving procedures.
    EXPECT_EQ(
        refusal(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge 'I','C100X','100001','D001','fee','2001'")),
        235);
    EXPECT_EQ(written(), QStringLiteral("0|0|0|0"));
}

struct RequestOnlyCase {
    const char *name;
    QStringList values;
    const char *row; // RevenueID|Code|Description|Quantity|Amount|isStat|issupply|StatType|Transplant|Media
};

// One procedure takes 22, 20, 14 or 13 values. In the two long forms value 12 is Media and the
// last two are isStat and StatType; in the short ones those two are values 12 and 13, and a value
// 14 is Transplant. A doctor's code becomes DR. and the full name in the description, while item
// 100201 is described by its own code.
const RequestOnlyCase requestOnlyCases[] = {
    {"DoctorLine",
     {"XR",      "H1", "100001", "D004", "D001", "1", "500.00", "201",    "C100X",   "RD", "2001",
      "Iohexol", "",   "",       "",     "",     "",  "",       "reason", "history", "1",  "* 0.5"},
     "RD|D004|DR. Cruz, Jose Lim|1|500|1|1|* 0.5||Iohexol"},
    {"ItemOfAnotherDepartment",
     {"XR",   "H1", "100001", "100201", "D001", "2", "1700.00", "201", "C100X", "CX",
      "2001", "",   "",       "",       "",     "",  "",        "",    "0",     "0"},
     "CX|100201|100201|2|1700|0|1|0||"},
    {"Reader",
     {"XR", "H1", "100001", "D001", "D004", "1", "38.50", "201", "C100X", "MD", "2001", "0", "0", "1"},
     "MD|D001|DR. Santos, Maria Reyes|1|38.5|0|1|0|1|"},
    {"ProfessionalFee",
     {"XR", "H2", "000001OPD", "D001", "D004", "3", "90", "OPD", "C200X", "MD", "2001", "0", "0"},
     "MD|D001|DR. Santos, Maria Reyes|3|90|0|1|0||"},
};

class RequestOnly : public ChargeProcs, public ::testing::WithParamInterface<RequestOnlyCase> {};

// The row lands in the X-ray table although its RevenueID is RD, CX or MD: the first value picks
// the section's table, the tenth is what is stored. Each row has issupply set to 1, unlike the
// exam of a normal save, which has 0.
TEST_P(RequestOnly, ARowWithoutAChargeNotToBeResulted)
{
    exec(call(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), GetParam().values));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT q.RevenueID, q.Code, q.Description, q.Quantity, q.Amount, q.isStat, q.issupply, "
                  "d.StatType, ISNULL(d.Transplant, ''), ISNULL(d.Media, '') FROM RADIOLOGY..tbXRRequest q "
                  "JOIN RADIOLOGY..tbRadioRequestDetails d ON d.RequestNum = q.RequestNum")),
              QString::fromUtf8(GetParam().row));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Forms, RequestOnly, ::testing::ValuesIn(requestOnlyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChargeProcs, WardRequestOfTheLineIsCharged)
{
    // Two pending requests for the same exam of the same patient, so that charging by exam alone
    // could hit the wrong one.
    for (const char *request : {"NR1", "NR2"})
        exec(QStringLiteral(
                 "INSERT INTO STATION..tbNurseCommunicationFile (idnum, Revenueid, ItemID, RequestNum, "
                 "RecordStatus) VALUES ('000001OPD', 'XR', 'XR001', '%1', '')")
                 .arg(QLatin1String(request)));
    exec(QStringLiteral("INSERT INTO STATION..tbNurseLogbook (Idnum, ItemID, RequestNum, RecordStatus) "
                        "VALUES ('000001OPD', 'XR001', 'NR1', ''), ('000001OPD', 'XR001', 'NR2', '')"));
    // The out-patient window names the line's own request.
    exec(QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate 'H2','000001OPD','XR001','XR','NR2'"));
    // The process date is reduced to 0 or 1 because its time differs from run to run. NR1 must
    // keep both an empty status and no date.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT RequestNum, RecordStatus, CASE WHEN processdate IS NULL THEN 0 ELSE 1 END "
                  "FROM STATION..tbNurseCommunicationFile ORDER BY RequestNum")),
              QStringLiteral("NR1||0;NR2|X|1"));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT RequestNum, RecordStatus FROM STATION..tbNurseLogbook ORDER BY RequestNum")),
              QStringLiteral("NR1|;NR2|X"));
    // A line that names no pending request (typed in by the clerk) charges
    // one request of its exam, the first one sent, never every one.
    exec(QStringLiteral(
        "INSERT INTO STATION..tbNurseCommunicationFile (idnum, Revenueid, ItemID, RequestNum, RecordStatus) "
        "VALUES ('000001OPD', 'XR', 'XR001', 'NR3', '')"));
    // NR2 is already charged, so NR1 and NR3 are the pending ones, and the blank request number
    // must pick NR1 alone.
    exec(QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate 'H2','000001OPD','XR001','XR',''"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RequestNum, RecordStatus FROM STATION..tbNurseCommunicationFile "
                                  "ORDER BY RequestNum")),
              QStringLiteral("NR1|X;NR2|X;NR3|"));
    // The registration belongs to H2, so the call for H1 is refused even though NR3 is still
    // pending.
    EXPECT_EQ(refusal(QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate 'H1','000001OPD','XR001','XR',''")),
              50000);
}

TEST_F(ChargeProcs, EmailAddressReplacesTheOneInItsPlace)
{
    // An address is kept per patient and sort order, not per slip: the second call has another
    // slip but the same place 0 and replaces the first, while place 2 adds a row. The procedure
    // must also be found without the database name in front.
    exec(QStringLiteral("spRadio_SaveEmailAddresses 'H1','C100X','old@mail.example','0'"));
    exec(QStringLiteral("radiology..spRadio_SaveEmailAddresses 'H1','C101X','new@mail.example','0'"));
    exec(QStringLiteral("spRadio_SaveEmailAddresses 'H1','C101X','alt@mail.example','2'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT HospNum, RefNum, EmailAddress, SortOrder FROM "
                                  "RADIOLOGY..tbRISPatientEmailAddresses ORDER BY SortOrder")),
              QStringLiteral("H1|C101X|new@mail.example|0;H1|C101X|alt@mail.example|2"));
    // In order: no at sign, nothing after it, a blank inside the address, a place that is no
    // number, and no hospital number.
    for (const char *bad : {"'H1','C1X','no-at-sign','1'", "'H1','C1X','a@','1'", "'H1','C1X','a b@c.d','1'",
                            "'H1','C1X','a@b.c','x'", "'','C1X','a@b.c','1'"})
        EXPECT_EQ(refusal(QStringLiteral("spRadio_SaveEmailAddresses %1").arg(QLatin1String(bad))), 50000)
            << bad;
}

TEST_F(ChargeProcs, PaidReceiptIsPostedAndTheCashierToldOnce)
{
    // The receipt covers two exams and was announced to two sections, so each update has a
    // neighbour that it must leave alone.
    exec(QStringLiteral(
        "INSERT INTO BILLING..tbCashAssessment (RefNum, RevenueID, ItemID, Amount, HospNum, ORNumber, "
        "RecordStatus) VALUES ('XR1500', 'XR', 'XR001', 350, 'H2', 'OR77', '1'), "
        "('XR1500', 'XR', 'XR004', 650, 'H2', 'OR77', '1')"));
    exec(QStringLiteral(
        "INSERT INTO BILLING..tbCashCommunication (ORNumber, RevenueID, Status) VALUES ('OR77', 'XR', ''), "
        "('OR77', 'US', '')"));
    // The same variable takes the count of each call in turn; it still holds 1 before the last
    // call, so the final 0 must come from that call.
    long affected = 0;
    db->Execute(QStringLiteral("RADIOLOGY..spRadio_CashUpdate 'OR77','XR001','XR'"), &affected);
    EXPECT_EQ(affected, 1);
    db->Execute(QStringLiteral("RADIOLOGY..Radio_UpdateCashCommunicationFile 'OR77','XR'"), &affected);
    EXPECT_EQ(affected, 1);
    // Posting goes by item, so XR004 on the same receipt stays unposted.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, Posted FROM BILLING..tbCashAssessment ORDER BY ItemID")),
              QStringLiteral("XR001|1;XR004|0"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT RevenueID, Status FROM BILLING..tbCashCommunication ORDER BY RevenueID")),
        QStringLiteral("US|;XR|X"));
    // Digits only: not a receipt this server holds, nothing changes.
    db->Execute(QStringLiteral("RADIOLOGY..Radio_UpdateCashCommunicationFile '12345','XR'"), &affected);
    EXPECT_EQ(affected, 0);
}

TEST_F(ChargeProcs, FileNumberCounterAndNumbers)
{
    // With the section alone the procedure only reads the counter and its prefix. A second value
    // of 1 moves it on by one, and a third value makes that step depend on the file number given.
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR'")), QStringLiteral("41|RF"));
    exec(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','1'"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR'")), QStringLiteral("42|RF"));
    // A number made from the counter moves it on only while it is still the
    // next one (also with the HMO prefix in front).
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','1','RF43'")), QStringLiteral("1"));
    // The counter already stands at 43 from the call before, so the same number is no longer the
    // next one and the answer is 0. Two clerks offered RF43 cannot both move the counter.
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','1','RF43'")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','1','HRF44'")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR'")), QStringLiteral("44|RF"));
    // A section without a set-up row has no counter.
    EXPECT_EQ(db->Execute(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'MR'")).RecordCount(), 0);
    // Reading a section without a counter returns no row at all, but the checking form still
    // returns a row, with 0.
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'MR','1','RF1'")), QStringLiteral("0"));
    EXPECT_EQ(refusal(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','2'")), 50000);

    exec(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'XR','RF0000000043','H1','O''Neil','Sean','Park'"));
    // The second number replaces the first for the same patient and section, so one row is left;
    // ControlNum is the numeric part, 44.
    exec(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'XR','RF44','H1','O''Neil','Sean','Park'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT HospNum, RevenueID, FileNum, LastName, ControlNum FROM "
                                  "RADIOLOGY..tbRadioFileNumbers")),
              QStringLiteral("H1|XR|RF44|O'Neil|44"));
    // Another patient's number is refused, in this section only.
    EXPECT_EQ(
        refusal(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'XR','RF44','H2','Reyes','Ana','Cruz'")),
        50000);
    exec(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'US','RF44','H2','Reyes','Ana','Cruz'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFileNumbers")),
              QStringLiteral("2"));
}

// The counter also knows the foundation prefix (before the HMO one), counts
// past 16 bits, and a blank number is kept as empty.
TEST_F(ChargeProcs, FileNumberCounterWithFoundationPrefixWideNumbersAndBlanks)
{
    // The counter starts at 32767, the largest signed 16-bit number, so the very next step would
    // overflow a counter of that width.
    exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET MerovinFileNum = 'F', FileNumber = '32767' WHERE "
                        "Department = 'XR'"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR'")), QStringLiteral("32767|RF"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','1','FRF32768'")),
              QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','1','FHRF32769'")),
              QStringLiteral("1"));
    // The prefixes in the other order are no number of this counter.
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','1','HFRF32770'")),
              QStringLiteral("0"));
    exec(QStringLiteral(
        "UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = '4000000000' WHERE Department = 'XR'"));
    // 4000000001 is past the signed 32-bit limit of 2147483647 as well, so the comparison and the
    // stored counter both need a wider type.
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR','1','RF4000000001'")),
              QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("Radiology..Sp_RadioFileNoSetup 'XR'")), QStringLiteral("4000000001|RF"));

    exec(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'XR','RF44','H1','O''Neil','Sean','Park'"));
    // A blank number clears RF44 from the patient's row, and ControlNum goes back to NULL, shown
    // as -1. The brackets prove that the two blanks were not stored. Both patients may hold an
    // empty number in one section, so the check for another patient's number must pass over
    // blanks.
    exec(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'XR','  ','H1','O''Neil','Sean','Park'"));
    exec(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'XR','','H2','Reyes','Ana','Cruz'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT HospNum, '[' + FileNum + ']', ISNULL(ControlNum, -1) FROM "
                                  "RADIOLOGY..tbRadioFileNumbers ORDER BY HospNum")),
              QStringLiteral("H1|[]|-1;H2|[]|-1"));
}

// Builds the 30 values of one assessment line: 14 in the first list, 7 from the loop and 9 after
// it. The tests change the date at index 2, the registration at 9 and the hospital number at 10,
// so a new value must not shift these.
QStringList assessmentValues()
{
    QStringList v = {"2",      "O'NEIL, SEAN PARK", "12/01/2026", "XR",   "XR001",      "1", "350.00", "2001",
                     "XR1520", "000002OPD",         "H1",         "D004", "Cruz, Jose", "XR"};
    // Only the first of these seven is filled; it comes back as Film1, and the other six stay
    // empty.
    for (int i = 0; i < 7; ++i)
        v << (i == 0 ? QStringLiteral("2") : QString());
    v << "Cough"
      << "Smoker"
      << "0"
      << "0"
      << ""
      << "D001"
      << "0"
      << "0"
      << "";
    return v;
}

TEST_F(ChargeProcs, AssessmentLinesWaitForTheCashier)
{
    exec(call(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry"), assessmentValues()));
    // The doctor's fee joins the same number XR1520 as a second line. This call takes the hospital
    // number before the registration, the reverse of the exam call.
    exec(QStringLiteral(
        "RADIOLOGY..spRadio_AssessmentEntryDoctor '2','O''NEIL, SEAN PARK','12/01/2026','MD','D001','1',"
        "'35.00','2001','XR1520','H1','000002OPD','D004','Cruz, Jose','D001','35.00'"));
    // AssessID gives the order of entry. The fee line has DepartmentID XR although its call names
    // no department, and isDoctorFee tells the lines apart. The date 12/01/2026 reads back without
    // the leading zero.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT RefNum, RevenueID, ItemID, Quantity, Amount, IDNum, HospNum, DepartmentID, "
                  "Film1, ReaderID, isDoctorFee, RecordStatus, TransDate FROM "
                  "BILLING..tbCashAssessment ORDER BY AssessID")),
              QStringLiteral("XR1520|XR|XR001|1|350|000002OPD|H1|XR|2|D001|0||12/1/2026;"
                             "XR1520|MD|D001|1|35|000002OPD|H1|XR||D001|1||12/1/2026"));
    EXPECT_EQ(rows(QStringLiteral(
                  "select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = 'XR1520'")),
              QStringLiteral("2"));
    // The number belongs to that patient; the date must be a date.
    QStringList other = assessmentValues();
    // 000001OPD is a valid registration of H2, so the refusal can only come from XR1520 already
    // belonging to H1.
    other[9] = QStringLiteral("000001OPD");
    other[10] = QStringLiteral("H2");
    EXPECT_EQ(refusal(call(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry"), other)), 50000);
    QStringList badDate = assessmentValues();
    badDate[2] = QStringLiteral("13/45/2026");
    EXPECT_EQ(refusal(call(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry"), badDate)), 241);
    // Taking the first 29 of 30 values leaves out the last one, and even an empty last value has
    // to be sent.
    EXPECT_EQ(
        refusal(call(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry"), assessmentValues().mid(0, 29))),
        201);
}

} // namespace
