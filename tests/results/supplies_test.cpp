// The supplies panel of result entry on the demo requests: the supplies built
// into the exam, lines typed through as a user does (department, code,
// quantity, the next line's department), and their posting to the stock card
// when the result is verified.

#include "result_entry_fixture.h"

#include "common/masters.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "components/druglist_window.h"
#include "components/program.h"
#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"
#include "platform/grid/flexgrid.h"
#include "results/supplies_grid.h"

#include "support/supply_lines.h"
#include "support/ui.h"

#include <QPointer>

#include <stdexcept>

using namespace platform;
using common::Prog;
namespace supply = results::supply;
using supplylines::editing;
using supplylines::enter;
using supplylines::retype;
using supplylines::typeLine;

namespace {

// The grid's line as text: department, code, description, quantity,
// location, inventory code, exam code and tag.
QString line(platform::FlexGrid *grid, int row)
{
    QStringList cells;
    for (int c = supply::Department; c <= supply::Tag; ++c)
        cells << grid->TextMatrix(row, c);
    return cells.join(QLatin1Char('|'));
}

// The drug component whose postings fail from the `failAt`-th call on.
class FailingStockCard : public common::StockCardPoster {
public:
    explicit FailingStockCard(int failAt) : failAt_(failAt) {}
    void AppendStockCard(const std::vector<QVariant> &values) override
    {
        if (++calls_ >= failAt_) throw std::runtime_error("the stock card is locked");
        database_.AppendStockCard(values);
    }

private:
    common::DatabaseStockCardPoster database_;
    int failAt_;
    int calls_ = 0;
};

} // namespace

class SuppliesTest : public ResultEntryTest {
protected:
    void SetUp() override
    {
        ResultEntryTest::SetUp();
        // The drug components the start-up creates.
        supplylines::InstallDrugComponents();
        Prog.SetupVerifyByFingerPrint = false;
        Prog.SetupVerifyByPassword = false;
        Prog.SetupLoginID = false;
        Prog.SetupReasonEdit = false;
    }

    // Opens the request and its supplies panel as the user does: Show
    // Options, then Supplies.
    frmResultEntry *openSupplies(const QString &request, const QString &status)
    {
        frmResultEntry *w = open(request, status);
        if (!w) return nullptr;
        ui::Activate(*w);
        ui::Click(w->cmdOptions);
        ui::Click(w->cmdSupplies);
        return w->picSupplies->Visible() ? w : nullptr;
    }

    QString stockCards(const QString &refNum)
    {
        QStringList rows;
        platform::Recordset rs =
            db->Execute("SELECT ItemID, InventoryCode, LocationID, Quantity, HospNum, IdNum, TransType FROM "
                        "INVENTORY..tbInvStockCard WHERE Reference = '" +
                        refNum + "' ORDER BY ItemID, Quantity");
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << rs.Text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
};

// --- Loading ------------------------------------------------------------------------------

TEST_F(SuppliesTest, TheExamsBuiltSuppliesAreListedUnderTheHeader)
{
    frmResultEntry *w = openSupplies("8200003", "V");
    ASSERT_NE(w, nullptr);
    platform::FlexGrid *g = w->grdSupplies;
    EXPECT_EQ(g->Cols(), 9);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->FixedCols(), 1);
    QStringList headers;
    const double widths[] = {200, 1000, 1000, 3000, 1000, 0, 0, 0, 1211};
    for (int c = 0; c < 9; ++c) {
        headers << g->TextMatrix(0, c);
        EXPECT_NEAR(g->ColWidth(c), widths[c], 15) << c; // whole pixels
    }
    EXPECT_EQ(headers, (QStringList{"", "Department", "Code", "Exam", "Quantity", "Location", "InventoryCode",
                                    "", ""}));
    // The lumbosacral spine takes a syringe and two films; no empty line.
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(line(g, 1), "CX|100203|Syringe 10 mL|1|117|CS|XR004|S");
    EXPECT_EQ(line(g, 2), "CX|100204|X-ray film 14x17|2|117|CS|XR004|S");
    EXPECT_EQ(w->SupplyLastRow, 2);
}

TEST_F(SuppliesTest, AnExamWithoutSuppliesKeepsOneEmptyLineAndGrowsPastItsLastQuantity)
{
    exec("DELETE FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR001'");
    frmResultEntry *w = openSupplies("8200001", "X");
    ASSERT_NE(w, nullptr);
    platform::FlexGrid *g = w->grdSupplies;
    ASSERT_EQ(g->Rows(), 2);
    EXPECT_EQ(line(g, 1), "|||||||");

    // A click in the department proposes the section's stock-card department.
    ui::ClickCell(g, 1, supply::Department);
    ASSERT_TRUE(editing(w, 1, supply::Department));
    EXPECT_EQ(w->txtEntry->Text(), "CX");
    EXPECT_EQ(line(g, 1), "CX||X-Ray Supplies||117|CS|XR001|");
    enter(w);
    ASSERT_TRUE(editing(w, 1, supply::Code));
    ui::Type(w->txtEntry, "100203");
    enter(w);
    ASSERT_TRUE(editing(w, 1, supply::Quantity));
    EXPECT_EQ(w->txtEntry->Text(), "");
    ui::Type(w->txtEntry, "0");
    enter(w);
    EXPECT_EQ(line(g, 1), "CX|100203|Syringe 10 mL|1|117|CS|XR001|");
    // Past the last quantity: a new line, its department proposed again.
    ASSERT_EQ(g->Rows(), 3);
    ASSERT_TRUE(editing(w, 2, supply::Department));
    EXPECT_EQ(g->TextMatrix(2, supply::Department), "CX");

    // Esc hides the box and keeps what was typed.
    retype(w, "cy");
    EXPECT_EQ(g->TextMatrix(2, supply::Department), "CY");
    ui::Press(w->txtEntry, vbKeyEscape);
    EXPECT_FALSE(w->txtEntry->Visible());
    EXPECT_EQ(g->TextMatrix(2, supply::Department), "CY");
    EXPECT_TRUE(w->IsLoaded());
}

TEST_F(SuppliesTest, WithoutOneStockCardDepartmentTheUserPicksOnceForTheWindow)
{
    exec("DELETE FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR001'");
    exec("UPDATE BUILD_FILE..tbCoRevenueCode SET XRActive = 'Y' WHERE RevenueID = 'WM'");
    frmResultEntry *w = openSupplies("8200001", "X");
    ASSERT_NE(w, nullptr);
    platform::FlexGrid *g = w->grdSupplies;
    int lists = 0;
    dialogs.OnShow<frmSearch>([&](frmSearch &list) {
        ++lists;
        ui::Press(list.txtSearchStr, vbKeyReturn); // the first of the section's codes
    });
    ui::ClickCell(g, 1, supply::Department);
    EXPECT_EQ(lists, 1);
    ASSERT_TRUE(editing(w, 1, supply::Department));
    EXPECT_EQ(line(g, 1), "MD||Medicines||10|PH|XR001|");
    enter(w);
    ui::Type(w->txtEntry, "100201");
    enter(w);
    enter(w);
    // The next line takes the department chosen last, without a question.
    ASSERT_TRUE(editing(w, 2, supply::Department));
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(g->TextMatrix(2, supply::Department), "MD");
}

// --- Cells ------------------------------------------------------------------------------------

TEST_F(SuppliesTest, AQuantityCellShowsItsOwnValueAndTakesOnlyNumbersAboveZero)
{
    frmResultEntry *w = openSupplies("8200002", "Y");
    ASSERT_NE(w, nullptr);
    platform::FlexGrid *g = w->grdSupplies;
    ASSERT_EQ(g->TextMatrix(1, supply::Quantity), "2");
    ui::ClickCell(g, 1, supply::Quantity);
    ASSERT_TRUE(editing(w, 1, supply::Quantity));
    EXPECT_EQ(w->txtEntry->Text(), "2");

    // Letters and signs other than "+" and "." never reach the cell.
    retype(w, "3a-b");
    EXPECT_EQ(g->TextMatrix(1, supply::Quantity), "3");
    // Not a number: said, and nothing typed is lost.
    retype(w, "1.2.5");
    dialogs.Answer("Please enter a quantity greater than zero.");
    enter(w);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(editing(w, 1, supply::Quantity));
    EXPECT_EQ(g->TextMatrix(1, supply::Quantity), "1.2.5");
    // A cleared quantity becomes 1 on Enter.
    retype(w, "");
    enter(w);
    EXPECT_EQ(g->TextMatrix(1, supply::Quantity), "1");
    EXPECT_TRUE(editing(w, 2, supply::Department));
}

TEST_F(SuppliesTest, ANumericCodeGoesStraightToTheDrugMasterATextOpensThePickList)
{
    exec("DELETE FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR001'");
    frmResultEntry *w = openSupplies("8200001", "X");
    ASSERT_NE(w, nullptr);
    platform::FlexGrid *g = w->grdSupplies;
    ui::ClickCell(g, 1, supply::Department);
    enter(w);
    ASSERT_TRUE(editing(w, 1, supply::Code));

    // An unknown number: said, the box stays in the code, the department kept.
    ui::Type(w->txtEntry, "999999");
    dialogs.Answer("Supply not found on file.");
    enter(w);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(editing(w, 1, supply::Code));
    EXPECT_EQ(g->TextMatrix(1, supply::Department), "CX");
    EXPECT_TRUE(dialogs.ShownModal().isEmpty());

    // A text opens the list titled by the line's description.
    QString title, searched;
    dialogs.OnShow<Jurrow::frmListDrugs>([&](Jurrow::frmListDrugs &list) {
        title = list.Caption();
        searched = list.txtSearch->Text();
        ui::Click(list.cmdSelect); // the first supply listed
    });
    retype(w, "syr");
    enter(w);
    EXPECT_EQ(title, "X-ray Supplies");
    EXPECT_EQ(searched, "SYR");
    EXPECT_EQ(line(g, 1), "CX|100203|Syringe 10 mL||117|CS|XR001|");
    EXPECT_TRUE(editing(w, 1, supply::Quantity));

    // A list closed without a pick finds nothing.
    dialogs.OnShow<Jurrow::frmListDrugs>([](Jurrow::frmListDrugs &list) { ui::Click(list.cmdCancel); });
    ui::ClickCell(g, 1, supply::Code);
    retype(w, "film");
    dialogs.Answer("Supply not found on file.");
    enter(w);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(g->TextMatrix(1, supply::Exam), "Syringe 10 mL");
    EXPECT_TRUE(editing(w, 1, supply::Code));
}

// --- Posting on verification -----------------------------------------------------------------

TEST_F(SuppliesTest, AVerificationPostsTheAddedLinesOnceWithTheirDepartmentQuantityAndLocation)
{
    QPointer<frmResultEntry> w = openSupplies("8200001", "X");
    ASSERT_NE(w, nullptr);
    platform::FlexGrid *g = w->grdSupplies;
    ASSERT_EQ(line(g, 1), "CX|100204|X-ray film 14x17|1|117|CS|XR001|S");
    typeLine(w, 2, "100203", "3");
    ASSERT_EQ(line(g, 2), "CX|100203|Syringe 10 mL|3|117|CS|XR001|");
    // A second line, a medicine of the pharmacy stock, its quantity left empty.
    ui::ClickCell(g, 3, supply::Department);
    retype(w, "md");
    enter(w);
    ui::Type(w->txtEntry, "100201");
    enter(w);
    enter(w); // empty quantity: 1
    ASSERT_EQ(line(g, 3), "MD|100201|Contrast medium 50 mL|1|10|PH|XR001|");

    // The verification check as the Verify command runs it, twice.
    w->txtInterpretation->SetText(w->txtInterpretation->Text() + "\nNo acute findings.");
    w->VerifyRequested = true;
    w->ValidateResult();
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200001'"), "V");
    // The film loaded with the request is not posted; the department goes
    // where the stock card takes the item.
    EXPECT_EQ(stockCards("C8201X"), "CX|CS|117|3|H009504|003168OPD|O;MD|PH|10|1|H009504|003168OPD|O");
    EXPECT_EQ(g->TextMatrix(2, supply::Tag), "P");
    EXPECT_EQ(g->TextMatrix(3, supply::Tag), "P");
    EXPECT_EQ(g->TextMatrix(1, supply::Tag), "S");

    w->txtInterpretation->SetText(w->txtInterpretation->Text() + "\nReviewed.");
    w->VerifyRequested = true;
    w->ValidateResult();
    EXPECT_EQ(scalar("SELECT EditCount FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C8201X'"), "2");
    // A posted line takes no more edits.
    ui::ClickCell(g, 2, supply::Quantity);
    EXPECT_FALSE(w->txtEntry->Visible());
}

TEST_F(SuppliesTest, OnlyTheVerificationWithoutIdentityCheckPosts)
{
    struct Case {
        const char *name;
        bool fingerprint, password, loginId;
        const char *posted;
    };
    const Case cases[] = {
        {"no identity check", false, false, false, "1"},
        {"administrator log-in", false, false, true, "1"},
        {"fingerprint", true, false, false, "0"},
        {"password", false, true, false, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Prog.SetupVerifyByFingerPrint = c.fingerprint;
        Prog.SetupVerifyByPassword = c.password;
        Prog.SetupLoginID = c.loginId;
        Prog.AuthorizedEmployeeCode = QStringLiteral("3001");
        results::Services().verifyFingerprint = [] { return results::FingerprintAnswer{true, "3001"}; };
        results::Services().checkPassword = [] { return std::optional<QString>(QStringLiteral("3001")); };
        results::Services().authorizeAdministrator = [] { return true; };
        QPointer<frmResultEntry> w = openSupplies("8200002", "Y");
        ASSERT_NE(w, nullptr);
        typeLine(w, 2, "100203", "1");
        ui::Press(w->txtInterpretation, vbKeyF3);
        EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"),
                  "V");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C8202X'"),
                  c.posted);
        EXPECT_TRUE(w.isNull()); // the window closes after its verification
        TearDown();
    }
}

TEST_F(SuppliesTest, AFailingPostingKeepsNoneOfTheVerificationsLines)
{
    common::SetStockCardPoster(std::make_shared<FailingStockCard>(2));
    QPointer<frmResultEntry> w = openSupplies("8200002", "Y");
    ASSERT_NE(w, nullptr);
    typeLine(w, 2, "100203", "2");
    typeLine(w, 3, "100201", "1");
    dialogs.Answer("its supplies were not posted to the stock card:\nthe stock card is locked");
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "V");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C8202X'"), "0");
    // The window stays open with its lines unposted.
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->grdSupplies->TextMatrix(2, supply::Tag), "");
    EXPECT_EQ(w->grdSupplies->TextMatrix(3, supply::Tag), "");

    // A line that could not be posted is mended before anything is
    // verified: a quantity that is no number, or one never confirmed (the
    // supply picked and the command pressed while the box waited in the
    // Quantity), stops the verification with the line named.
    SetUp();
    w = openSupplies("8200002", "Y");
    ASSERT_NE(w, nullptr);
    typeLine(w, 2, "100203", "2");
    ui::ClickCell(w->grdSupplies, 2, supply::Quantity);
    retype(w, "2..");
    ui::Press(w->txtEntry, vbKeyEscape);
    dialogs.Answer("The quantity of supply 100203 (line 2) is not a number greater than zero.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "Y");
    ui::ClickCell(w->grdSupplies, 2, supply::Quantity);
    retype(w, "");
    ui::Press(w->txtEntry, vbKeyEscape);
    dialogs.Answer("The quantity of supply 100203 (line 2) is not a number greater than zero.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "Y");
    EXPECT_TRUE(w->picSupplies->Visible());
    // Mended, the verification goes through and posts the line.
    ui::ClickCell(w->grdSupplies, 2, supply::Quantity);
    retype(w, "2");
    enter(w);
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "V");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C8202X'"), "1");
}

TEST_F(SuppliesTest, ASupplyIsPickedOnlyOnALineWithADepartment)
{
    frmResultEntry *w = openSupplies("8200002", "Y");
    ASSERT_NE(w, nullptr);
    // A new line's department cleared, its code cell reached by the mouse.
    ui::ClickCell(w->grdSupplies, 1, supply::Quantity);
    enter(w);
    ASSERT_TRUE(editing(w, 2, supply::Department));
    retype(w, "");
    ui::Press(w->txtEntry, vbKeyEscape);
    ui::ClickCell(w->grdSupplies, 2, supply::Code);
    retype(w, "100203");
    dialogs.Answer("Please enter the line's department first.");
    enter(w);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(editing(w, 2, supply::Code)); // the box stays for the code
    EXPECT_NE(w->grdSupplies->TextMatrix(2, supply::Exam), "Syringe 10 mL");
    // Nor is the result verified with such a line, or with a code typed
    // over a line and never looked up.
    ui::Press(w->txtEntry, vbKeyEscape);
    dialogs.Answer("Supply 100203 (line 2) has no department.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    ui::ClickCell(w->grdSupplies, 2, supply::Department);
    retype(w, "CX");
    enter(w);
    ASSERT_TRUE(editing(w, 2, supply::Code));
    retype(w, "100201");
    ui::Press(w->txtEntry, vbKeyEscape);
    dialogs.Answer("Supply 100201 (line 2) was not looked up: press Enter in its Code.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "Y");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C8202X'"), "0");
    // Looked up, it is posted with the verification.
    ui::ClickCell(w->grdSupplies, 2, supply::Code);
    enter(w);
    ASSERT_TRUE(editing(w, 2, supply::Quantity));
    retype(w, "1");
    enter(w);
    ui::Press(w->txtInterpretation, vbKeyF3);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "V");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Reference = 'C8202X'"), "1");
}

// --- The rules without the window ----------------------------------------------------------------

TEST(SupplyRules, KeysAndQuantities)
{
    using results::SupplyKey;
    EXPECT_EQ(SupplyKey(results::SupplyKeyUpper, 'c'), 'C');
    EXPECT_EQ(SupplyKey(results::SupplyKeyUpper, '7'), '7');
    EXPECT_EQ(SupplyKey(results::SupplyKeyNumeric, 'a'), 0);
    EXPECT_EQ(SupplyKey(results::SupplyKeyNumeric, '-'), 0);
    EXPECT_EQ(SupplyKey(results::SupplyKeyNumeric, '+'), '+');
    EXPECT_EQ(SupplyKey(results::SupplyKeyNumeric, vbKeyBack), vbKeyBack);
    EXPECT_EQ(SupplyKey(results::SupplyKeyNone, 'x'), 'x');

    const struct {
        const char *typed;
        std::optional<QString> onEnter;
        std::optional<double> posted;
    } quantities[] = {
        {"", QStringLiteral("1"), std::nullopt},    {"0", QStringLiteral("1"), std::nullopt},
        {"0.0", QStringLiteral("1"), std::nullopt}, {"3", QStringLiteral("3"), 3.0},
        {"+2", QStringLiteral("+2"), 2.0},          {"1.5", QStringLiteral("1.5"), 1.5},
        {"1.2.3", std::nullopt, std::nullopt},      {"+", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
    };
    for (const auto &q : quantities) {
        SCOPED_TRACE(q.typed);
        EXPECT_EQ(results::QuantityOnEnter(QString::fromLatin1(q.typed)), q.onEnter);
        EXPECT_EQ(results::PostableQuantity(QString::fromLatin1(q.typed)), q.posted);
    }
}

TEST(SupplyRules, TheTypingOrderIsDepartmentCodeQuantityThenTheNextLine)
{
    common::TableCells cells(2, supply::Columns);
    const results::SupplyColumnRules rules = results::SupplyColumns();
    cells.SetRow(1);
    cells.SetCol(supply::Department);
    QStringList visited;
    for (int step = 0; step < 4; ++step) {
        const bool appended = results::MoveToNextSupplyCell(cells, rules);
        visited << QStringLiteral("%1,%2%3").arg(cells.Row()).arg(cells.Col()).arg(appended ? "+" : "");
    }
    EXPECT_EQ(visited, (QStringList{"1,2", "1,4", "2,1+", "2,2"}));
    EXPECT_EQ(cells.Rows(), 3);
}

TEST(SupplyRules, ALineQualifiesOnceWithItsCodeAndTheRequestsExam)
{
    common::TableCells cells(6, supply::Columns);
    auto fill = [&](int row, const char *code, const char *exam, const char *tag) {
        cells.SetText(row, supply::Code, QString::fromLatin1(code));
        cells.SetText(row, supply::ExamCode, QString::fromLatin1(exam));
        cells.SetText(row, supply::Tag, QString::fromLatin1(tag));
    };
    fill(1, "100203", "XR001", "");
    fill(2, "100203", "XR001", "S");
    fill(3, "100203", "XR001", "P");
    fill(4, "", "XR001", "");
    fill(5, "100203", "XR002", "");
    QList<bool> qualifies;
    for (int row = 1; row < 6; ++row)
        qualifies << results::QualifiesForPosting(cells, row, QStringLiteral("XR001"));
    EXPECT_EQ(qualifies, (QList<bool>{true, false, false, false, false}));
}
