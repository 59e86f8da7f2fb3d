// Stock-card postings: the values handed to the drug component, in order.
#include "support/program_fixture.h"

#include "common/clsfunction.h"
#include "common/stockcard.h"
#include "platform/services/services.h"
#include "server/dialect/dialect.h"

using common::Prog;

namespace {
// Checks the values that ModFunc and clsFunction hand over for a stock-card posting, mostly by
// their position. The fixture installs this recording poster through common::SetStockCardPoster,
// each posting adds its values to calls, and the tests read them back there. Server and
// workstation clocks are set to different days, so a posting's time shows which clock it came
// from. The last two tests replace the poster: one with none, the other with the one that writes
// to the database.
class RecordingPoster : public common::StockCardPoster {
public:
    void AppendStockCard(const std::vector<QVariant> &values) override { calls.push_back(values); }
    std::vector<std::vector<QVariant>> calls;
};

// A posting as texts, "<none>" for an omitted value.
QStringList texts(const std::vector<QVariant> &values)
{
    QStringList out;
    // An omitted value is an invalid QVariant, whose toString is empty as well; without the marker
    // it would look like an empty text.
    for (const QVariant &v : values)
        out << (v.isValid() ? v.toString() : QStringLiteral("<none>"));
    return out;
}
} // namespace

class StockCardTest : public ProgramTest {
protected:
    StockCardTest()
    {
        common::SetStockCardPoster(poster);
        // The 40 seconds do not reach a posting, which carries 03/03/2026 14:05.
        server::dialect::setClock([] { return QDateTime(QDate(2026, 3, 3), QTime(14, 5, 40)); });
        platform::SetClock([] { return QDateTime(QDate(2026, 3, 4), QTime(8, 7)); });
    }
    // Clears whichever poster the test left installed, and both clocks, since they are set outside
    // the fixture and would carry over.
    ~StockCardTest() override
    {
        common::SetStockCardPoster({});
        server::dialect::setClock({});
        platform::SetClock({});
    }
    // Initialised before the constructor's body runs, which already passes it on.
    std::shared_ptr<RecordingPoster> poster = std::make_shared<RecordingPoster>();
};

TEST_F(StockCardTest, PostingCarriesItsTwentyTwoValuesInOrder)
{
    ModFunc::AppendStockCard("CS", "H1", "100234", "ITM9", "CS-5001", 2, 150.25, "", "L1", "RM12");
    ASSERT_EQ(poster->calls.size(), 1u);
    const auto &v = poster->calls[0];
    EXPECT_EQ(texts(v), QStringList({"H1",      "100234", "ITM9",   "03/03/2026 14:05",
                                     "CS-5001", "2",      "0",      "150.25",
                                     "E001",    "PRN",    "",       "L1",
                                     "",        "RM12",   "0",      "CS",
                                     "CS",      "",       "<none>", "<none>",
                                     "<none>",  "O"}));
    // Compared as texts, a double 2 and an integer 2 look the same, so the types of quantity and
    // amount are checked separately.
    EXPECT_EQ(v[5].typeId(), QMetaType::Double);
    EXPECT_EQ(v[7].typeId(), QMetaType::Double);
}

TEST_F(StockCardTest, ActingEmployeeFollowsTheAdministratorGate)
{
    // While SetupLoginID is true, an ordinary posting carries the authorized code at index 8. Once
    // it is false the logged-in E001 is used, although ADM7 is still set.
    Prog.SetupLoginID = true;
    Prog.AuthorizedEmployeeCode = "ADM7";
    ModFunc::AppendStockCard("CS", "H1", "1", "I", "R", 1, 0, "", "L", "RM");
    ModFunc::AppendStockCardReversal("CS", "H1", "1", "I", "R", 1, 0, "", "L", "RM", "", 0);
    Prog.SetupLoginID = false;
    ModFunc::AppendStockCard("CS", "H1", "1", "I", "R", 1, 0, "", "L", "RM");
    ASSERT_EQ(poster->calls.size(), 3u);
    EXPECT_EQ(poster->calls[0][8].toString(), "ADM7");
    EXPECT_EQ(poster->calls[1][8].toString(), "E001"); // the reversal: always the logged-in user
    EXPECT_EQ(poster->calls[2][8].toString(), "E001");
}

TEST_F(StockCardTest, ReversalHasThirtyOneValuesAtTheWorkstationsTime)
{
    ModFunc::AppendStockCardReversal("PH", "H1", "100234", "ITM9", "CS-5001", 1, 75, "D01", "L1", "RM12", "",
                                     0);
    ASSERT_EQ(poster->calls.size(), 1u);
    const QStringList v = texts(poster->calls[0]);
    ASSERT_EQ(v.size(), 31);
    // The workstation's 4 March 08:07, not the server's 3 March 14:05 that an ordinary posting
    // carries.
    EXPECT_EQ(v[3], "03/04/2026 08:07");
    EXPECT_EQ(v[10], "D01");
    EXPECT_EQ(v[15], "PH");
    EXPECT_EQ(v[17], "*");
    EXPECT_EQ(v[21], "");
    // Indexes 22 to 29 are omitted values; the failure message adds 1 to give the position counted
    // from 1.
    for (int i = 22; i < 30; ++i)
        EXPECT_EQ(v[i], "<none>") << i + 1;
    EXPECT_EQ(v[30], "0");
    // The final 0 is passed as a number but must arrive as text, which the comparison of texts
    // alone would not show.
    EXPECT_EQ(poster->calls[0][30].typeId(), QMetaType::QString);
}

TEST_F(StockCardTest, PharmacyItemAndInventoryType)
{
    // L2 has a row without a type and L9 has no row; both must give an empty text below.
    exec(
        "INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES ('L1', 'PH'), ('L2', NULL)");
    clsFunction fn;
    fn.Save_StockPharmaCSRItem("H1", "1", "I", "R", 3, 9, "D", "L1", "RM", "REQ5", "XR");
    // at(0) throws if nothing was posted, where an index would read past the end.
    const QStringList v = texts(poster->calls.at(0));
    ASSERT_EQ(v.size(), 21);
    EXPECT_EQ(v.mid(15, 3), QStringList({"CS", "CS", "XR"}));
    EXPECT_EQ(v[20], "REQ5");
    // The blanks around L1 are ignored in the lookup.
    EXPECT_EQ(fn.Get_InventoryType(" L1 "), "PH");
    EXPECT_EQ(fn.Get_InventoryType("L2"), "");
    EXPECT_EQ(fn.Get_InventoryType("L9"), "");
}

TEST_F(StockCardTest, MissingComponentRisesToTheCaller)
{
    // With no poster installed, the posting raises an error instead of being dropped silently.
    common::SetStockCardPoster({});
    EXPECT_THROW(ModFunc::AppendStockCard("CS", "H1", "1", "I", "R", 1, 0, "", "L", "RM"),
                 std::runtime_error);
}

TEST_F(StockCardTest, StandInAppendsOneRowPerPosting)
{
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    ModFunc::AppendStockCard("", "H1", "100234", "ITM9", "CS-5001", 2, 150.25, "", "117", "RM12");
    ModFunc::AppendStockCardReversal("CS", "H1", "100234", "ITM9", "CS-5001", 2, 150.25, "", "117", "RM12",
                                     "", 0);
    // Ordered by StockCardID so that the ordinary posting is read first and the reversal second.
    platform::Recordset rs = db->Execute("SELECT * FROM INVENTORY..tbInvStockCard ORDER BY StockCardID");
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text("PostingTime"), "03/03/2026 14:05");
    // The last of the 22 values, O, lands in TransType.
    EXPECT_EQ(rs.Text("TransType"), "O");
    EXPECT_DOUBLE_EQ(rs.Value("Amount").toDouble(), 150.25);
    EXPECT_EQ(rs.Text("EmployeeID"), "E001");
    rs.MoveNext();
    // The * that a reversal carries at index 17.
    EXPECT_EQ(rs.Text("RevenueID"), "*");
    // The reversal's 31st and last value, stored as text.
    EXPECT_EQ(rs.Text("Extra"), "0");
}
