// Charge-slip counters drawn through the server: the number drawn, the
// counter left behind, and no number issued twice to two writers.
#include "procs_fixture.h"

#include <set>
#include <thread>

using procstest::ProcsFixture;

namespace {

// Draws charge-slip numbers and login sequences through the server's procedures and compares the
// numbers given, and the counters or rows left behind, with exact expected values. A shared
// fixture seeds each counter; the tests then draw over one connection, from two threads with a
// connection each, or at the end of a transaction. A counter holds the next number to issue, so a
// draw returns the value held and leaves a higher one. When the caller also passes the text around
// the number, a number whose finished slip is already in use is skipped.
class CounterProcs : public ProcsFixture {
protected:
    void SetUp() override
    {
        ProcsFixture::SetUp();
        // The seeds 7, 40, NULL, 100 and 500 all differ, so a scheme that read another scheme's
        // counter would give a number its test does not expect.
        exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXROpd (CSlip) VALUES (7)"));
        exec(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
            "ChargeSlipNum) VALUES ('XR', 2, 'XRAY', 'X', '1', 40), ('P4', 8, 'PET', 'P', '1', NULL)"));
        exec(QStringLiteral("INSERT INTO DUROVIDL_AREA..tbchargeslipsetup (Revenueid, IPDSlip, OPDSlip) "
                            "VALUES ('XR', 100, 500)"));
    }
    // Returns the procedure's result as text, so one drawn number compares as "7". No prefix or
    // suffix is passed here; the tests about slips in use write out the five-argument call
    // themselves.
    QString draw(const QString &scheme, const QString &revenue,
                 const QString &inPatient = QStringLiteral("0"))
    {
        return rows(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip '%1', '%2', '%3'")
                        .arg(scheme, revenue, inPatient));
    }
};

// One counter drawn twice, then read back. SectionTable, for example, gives 7, then 8, and leaves
// 9.
struct SchemeCase {
    const char *name;
    const char *scheme;
    const char *revenue;
    // Matters to the SETUP cases, where '1' draws from IPDSlip and '0' from OPDSlip.
    const char *inPatient;
    const char *first;
    const char *second;
    const char *counterQuery;
    // Columns are joined by |, so 102|500 shows that two in-patient draws moved IPDSlip on from
    // 100 and left OPDSlip alone.
    const char *counterAfter;
};

// A NULL counter is taken as 1: the P4 case draws 1 and 2 and stores 3.
const SchemeCase schemeCases[] = {
    {"SectionTable", "XRAY", "XR", "0", "7", "8", "SELECT CSlip FROM RADIOLOGY..tbXROpd", "9"},
    {"SectionMaster", "REVENUE", "XR", "0", "40", "41",
     "SELECT ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'XR'", "42"},
    {"NullMasterCountsAsOne", "OTHER", "P4", "0", "1", "2",
     "SELECT ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'P4'", "3"},
    {"SiteInPatient", "SETUP", "XR", "1", "100", "101",
     "SELECT IPDSlip, OPDSlip FROM DUROVIDL_AREA..tbchargeslipsetup", "102|500"},
    {"SiteOutPatient", "SETUP", "XR", "0", "500", "501",
     "SELECT IPDSlip, OPDSlip FROM DUROVIDL_AREA..tbchargeslipsetup", "100|502"},
};

// The cases need freshly seeded counters: SiteInPatient leaves 102 in IPDSlip, while
// SiteOutPatient expects to find 100 there.
class SchemeTest : public CounterProcs, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeTest, IssuesTheCounterAndLeavesTheNext)
{
    const SchemeCase &c = GetParam();
    EXPECT_EQ(
        draw(QString::fromLatin1(c.scheme), QString::fromLatin1(c.revenue), QString::fromLatin1(c.inPatient)),
        QString::fromLatin1(c.first));
    // The same call again must give the following number, which shows that the first draw stored
    // its advance.
    EXPECT_EQ(
        draw(QString::fromLatin1(c.scheme), QString::fromLatin1(c.revenue), QString::fromLatin1(c.inPatient)),
        QString::fromLatin1(c.second));
    EXPECT_EQ(rows(QString::fromLatin1(c.counterQuery)), QString::fromLatin1(c.counterAfter));
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTest, ::testing::ValuesIn(schemeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CounterProcs, MissingCounterRowDrawsNothing)
{
    // A known scheme whose counter row is absent gives an empty result, not an error. Here the MRI
    // counter has no row, and below the section master has no ZZ.
    EXPECT_EQ(db->Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip 'MRI', 'MR', '0'")).RecordCount(),
              0);
    EXPECT_EQ(
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip 'REVENUE', 'ZZ', '0'")).RecordCount(),
        0);
    // An unknown scheme, by contrast, is refused with an error.
    EXPECT_THROW(db->Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip 'BOGUS', 'XR', '0'")),
                 platform::DbError);
}

TEST_F(CounterProcs, TwoWritersNeverDrawTheSameNumber)
{
    constexpr int DrawsEach = 150;
    // Each call opens its own connection, so the two threads meet only in the server, where
    // drawing and advancing the counter must be one indivisible step.
    auto drawMany = [this](const QString &scheme) {
        std::vector<qlonglong> numbers;
        auto c = connect();
        for (int i = 0; i < DrawsEach; ++i) {
            const auto rs =
                c->Execute(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip '%1', 'XR', '0'").arg(scheme));
            numbers.push_back(rs.Text(0).toLongLong());
        }
        return numbers;
    };
    for (const QString &scheme : {QStringLiteral("XRAY"), QStringLiteral("REVENUE")}) {
        std::vector<qlonglong> a, b;
        // Each thread fills its own vector, and both are read only after the joins, so no lock is
        // needed.
        std::thread first([&] { a = drawMany(scheme); });
        std::thread second([&] { b = drawMany(scheme); });
        first.join();
        second.join();
        // A set drops repeats: if one number were issued twice, its size would fall below 300.
        std::set<qlonglong> all(a.begin(), a.end());
        all.insert(b.begin(), b.end());
        EXPECT_EQ(all.size(), size_t(2 * DrawsEach)) << scheme.toStdString();
        // No gaps either: every number from the start was issued once.
        const qlonglong start = scheme == QLatin1String("XRAY") ? 7 : 40;
        EXPECT_EQ(*all.begin(), start);
        // With 300 distinct numbers, fixing both ends rules out gaps: XRAY must run from 7 to 306
        // and REVENUE from 40 to 339.
        EXPECT_EQ(*all.rbegin(), start + 2 * DrawsEach - 1);
    }
}

// A number whose slip some row of the department already carries is passed
// over, whichever table holds it, and the counter ends past it: the X-ray
// counter at 7 with C7X and C8X taken draws 9 and holds 10.
TEST_F(CounterProcs, ANumberWhoseSlipIsInUseIsPassedOver)
{
    // %1 makes a request number that differs between the two rows of a pass, and %2 is the slip.
    const struct {
        const char *holder, *row;
    } holders[] = {
        {"an X-ray request", "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RefNum) VALUES ('R%1', '%2')"},
        {"a CT request", "INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RefNum) VALUES ('R%1', '%2')"},
        {"an ultrasound request",
         "INSERT INTO RADIOLOGY..tbULRequest (RequestNum, RefNum) VALUES ('R%1', '%2')"},
        {"an MRI request", "INSERT INTO RADIOLOGY..tbMRIRequest (RequestNum, RefNum) VALUES ('R%1', '%2')"},
        {"a mammography request",
         "INSERT INTO RADIOLOGY..tbMammoMaster (RequestNum, RefNum) VALUES ('R%1', '%2')"},
        {"an OB ultrasound request",
         "INSERT INTO RADIOLOGY..tbOBULRequest (RequestNum, RefNum) VALUES ('R%1', '%2')"},
        {"a nuclear medicine request",
         "INSERT INTO RADIOLOGY..tbNucMaster (RequestNum, RefNum) VALUES ('R%1', '%2')"},
        {"a request of another section",
         "INSERT INTO RADIOLOGY..tbRequestMaster (RequestNum, RefNum) VALUES ('R%1', '%2')"},
        {"a slip entered by hand", "INSERT INTO RADIOLOGY..tbRadioChargeSlipEntry (RefNum) VALUES ('%2')"},
        {"a cash assessment", "INSERT INTO BILLING..tbCashAssessment (RefNum) VALUES ('%2')"},
    };
    for (const auto &h : holders) {
        SCOPED_TRACE(h.holder);
        // The previous pass left the counter at 10, so it is put back to 7 for each holder.
        exec("UPDATE RADIOLOGY..tbXROpd SET CSlip = 7");
        // The request tables get the second slip as c8x, so drawing 9 there also shows that slips
        // are matched whatever their case.
        for (const char *slip : {"C7X", "c8x"})
            exec(QString::fromLatin1(h.row).arg(QString::fromLatin1(slip).toUpper(), QLatin1String(slip)));
        EXPECT_EQ(rows("RADIOLOGY..spRadio_DrawChargeSlip 'XRAY', 'XR', '0', 'C', 'X'"), "9");
        EXPECT_EQ(rows("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "10");
        // Every holder table is emptied, so that in the next pass only that pass's own table can
        // block 7 and 8.
        for (const char *table :
             {"RADIOLOGY..tbXRRequest", "RADIOLOGY..tbCTRequest", "RADIOLOGY..tbULRequest",
              "RADIOLOGY..tbMRIRequest", "RADIOLOGY..tbMammoMaster", "RADIOLOGY..tbOBULRequest",
              "RADIOLOGY..tbNucMaster", "RADIOLOGY..tbRequestMaster", "RADIOLOGY..tbRadioChargeSlipEntry",
              "BILLING..tbCashAssessment"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
}

// Each scheme's slip as its caller builds it: the section master's with its
// suffix, the site set-up table's after the revenue code. A slip of
// another form is no obstacle.
TEST_F(CounterProcs, EachSchemeStepsOverItsOwnSlips)
{
    // Each of the first three slips blocks the first number of one case below. C500X has the
    // digits of the out-patient number but not its form, which would be XR500, so 500 is still
    // drawn.
    exec("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RefNum) VALUES ('R1', 'C40X'), ('R2', 'XR100'), "
         "('R3', 'C1P'), ('R4', 'C500X')");
    // The cases run in order on the same counters: the last one expects 102 in IPDSlip because the
    // case before it drew 101.
    const struct {
        const char *call, *drawn, *counterQuery, *counterAfter;
    } cases[] = {
        {"'REVENUE', 'XR', '0', 'C', 'X'", "41",
         "SELECT ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'XR'", "42"},
        {"'OTHER', 'P4', '0', 'C', 'P'", "2",
         "SELECT ChargeSlipNum FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'P4'", "3"},
        {"'SETUP', 'XR', '1', 'XR', ''", "101",
         "SELECT IPDSlip, OPDSlip FROM DUROVIDL_AREA..tbchargeslipsetup", "102|500"},
        {"'SETUP', 'XR', '0', 'XR', ''", "500",
         "SELECT IPDSlip, OPDSlip FROM DUROVIDL_AREA..tbchargeslipsetup", "102|501"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(rows(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip %1").arg(QLatin1String(c.call))),
                  QLatin1String(c.drawn));
        EXPECT_EQ(rows(QString::fromLatin1(c.counterQuery)), QLatin1String(c.counterAfter));
    }
}

// The numbers of a transaction drawn at its end: each slip from the first of
// its counters whose row is there, the slips of one counter following each
// other (the reader's-fee slip is found as the number after the request's)
// and none of them a slip in use; a slip rows were written under that no
// counter gives refuses the stamp, and nothing is drawn.
TEST_F(CounterProcs, SlipsDrawnAtTheEndOfATransaction)
{
    // What follows the provisional slip in a stamp group: scheme, revenue, in-patient flag, and
    // the prefix and suffix set around the number. Number 7 thus becomes C7X.
    const QString xray = QStringLiteral("'XRAY', 'XR', '0', 'C', 'X'");
    // This counter has no row in the seeded database, so the group can give no number.
    const QString mri = QStringLiteral("'MRI', 'MR', '0', 'C', 'N'");
    const struct {
        const char *name;
        QStringList used;  // slips other rows carry
        QString counters;  // the stamp's groups, %1 and %2 the provisional slips
        bool written;      // a row was written under the first slip
        // The group is counted from 0 in the order passed: 1|C7X|7|1 means that the second group
        // supplied the number after the first had no counter row.
        const char *drawn; // Provisional (1 or 2) | slip | number | group
        const char *after; // the X-ray counter then
        const char *refusal;
    } cases[] = {
        {"a slip and the one after it",
         {},
         "%1, " + xray + ", %2, " + xray,
         false,
         "1|C7X|7|0;2|C8X|8|1",
         "9",
         ""},
        {"the one after it in use",
         {"C8X"},
         "%1, " + xray + ", %2, " + xray,
         false,
         "1|C9X|9|0;2|C10X|10|1",
         "11",
         ""},
        // The two are drawn together again: the counter moves on past both.
        {"the first in use",
         {"C7X"},
         "%1, " + xray + ", %2, " + xray,
         false,
         "1|C9X|9|0;2|C10X|10|1",
         "11",
         ""},
        {"a counter without its row, then one with it",
         {},
         "%1, " + mri + ", %1, " + xray,
         false,
         "1|C7X|7|1",
         "8",
         ""},
        {"a slip written and no counter",
         {},
         "%1, " + mri,
         true,
         "",
         "7",
         "No charge-slip number could be drawn for section MR."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the slips of the previous case; the counter is then set back to 7.
        exec("DELETE FROM RADIOLOGY..tbXRRequest");
        exec("UPDATE RADIOLOGY..tbXROpd SET CSlip = 7");
        for (const QString &slip : c.used)
            exec(
                QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RefNum) VALUES ('R%1', '%1')")
                    .arg(slip));
        // The provisional slips are handed out, noted and stamped within this one transaction.
        db->BeginTrans();
        QStringList provisional;
        for (platform::Recordset rs = db->Execute("RADIOLOGY..spRadio_NumbersAtEnd '2'"); !rs.Eof();
             rs.MoveNext())
            provisional << rs.Text(0);
        // Both entries are indexed below, so the test must stop here if there are not two.
        ASSERT_EQ(provisional.size(), 2);
        // No request row is inserted. The call only tells the server that this table and column
        // carry the provisional slip, which is enough to make a missing counter an error.
        if (c.written)
            exec(QStringLiteral("RADIOLOGY..spRadio_NoteProvisional 'RADIOLOGY..tbXRRequest', 'RefNum', '%1'")
                     .arg(provisional[0]));
        QString drawn, refusal;
        try {
            drawn =
                rows(QStringLiteral("RADIOLOGY..spRadio_StampNumbers ") +
                     QString(c.counters)
                         .arg(platform::SqlLiteral(provisional[0]), platform::SqlLiteral(provisional[1])));
            // Either this commit or the rollback below closes the transaction, so the next case
            // can begin its own.
            db->CommitTrans();
        } catch (const platform::DbError &e) {
            refusal = e.Description();
            db->RollbackTrans();
        }
        // The provisional slips are known only at run time, so they are replaced by 1 and 2 before
        // the comparison with fixed text.
        drawn.replace(provisional[0], "1").replace(provisional[1], "2");
        EXPECT_EQ(drawn, QLatin1String(c.drawn));
        EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
        // Any text contains an empty string, so the check above passes even on an unexpected
        // refusal when none is expected. This one requires both to be empty or neither.
        EXPECT_EQ(refusal.isEmpty(), QLatin1String(c.refusal).isEmpty()) << refusal.toStdString();
        // After the refused case the counter must still read 7.
        EXPECT_EQ(rows("SELECT CSlip FROM RADIOLOGY..tbXROpd"), QLatin1String(c.after));
    }
}

} // namespace

namespace {

class LoginSequence : public ProcsFixture {};

// The number each login passes may already be taken by the time it is written. If the procedure
// stored it as given, overlapping logins would repeat a sequence and the distinct count would fall
// below 120.
TEST_F(LoginSequence, TwoWorkstationsLoggingInAtOnceGetDistinctSequences)
{
    constexpr int LoginsEach = 60;
    // Each workstation has its own connection, so the reads and writes of the two can interleave.
    auto logIn = [this](const QString &employee) {
        auto c = connect();
        for (int i = 0; i < LoginsEach; ++i) {
            // Both read the same maximum before writing, as the program does.
            const QString next = c->Execute(QStringLiteral("Select Max(logsequence) + 1  as LogSequence from "
                                                           "Radiology..tbRadiology_UserLogin"))
                                     .Text(0);
            c->Execute(
                QStringLiteral("Radiology..SP_Radiology_UserLogin '%1','%2', 'LogIn:', '12/1/2026', ''")
                    .arg(next, employee));
        }
    };
    std::thread first([&] { logIn(QStringLiteral("2001")); });
    std::thread second([&] { logIn(QStringLiteral("3001")); });
    first.join();
    second.join();
    // Two times 60 logins: equal distinct and total counts mean no repeats, and a maximum of 120
    // means no number was skipped upwards.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(DISTINCT logsequence), COUNT(*), MAX(logsequence) FROM "
                                  "Radiology..tbRadiology_UserLogin")),
              QStringLiteral("120|120|120"));
}

} // namespace
