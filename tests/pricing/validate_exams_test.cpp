// A code priced into a grid line of either window: what each window writes,
// the refusals with their messages, and what a refused line keeps.
#include "pricing_fakes.h"

#include "pricing/validate_exams.h"

#include "support/program_fixture.h"
#include "support/table_cells.h"

#include <map>

using common::RequestKind;

namespace {

class ValidateExamsTest : public ProgramTest {
public:
    ValidateExamsTest() { reset(); }

    // The X-ray section, a patient in a class C room, two exams (one priced
    // at nothing).
    void reset()
    {
        common::Prog.CurrentRevenueID = "XR";
        common::Prog.CurrentSectionForm = "XRAY";
        common::Prog.RisSetting49 = common::Prog.RisSetting50 = common::Prog.RisSetting51 = "0";
        ports = std::make_unique<fakes::Ports>();
        ports->search.lists[29]["XR001"] = fakes::Exam("XR001", "Chest PA", "B");
        ports->search.lists[29]["XR010"] = fakes::Exam("XR010", "Outside Film Reading");
        ports->search.lists[29]["XR010"].Rate.fill(0);
        ports->rates.listing[fakes::Rates::key("XR", "XR001", "RateC")] = 1250.5;
        nursing = false;
        duplicateFrom = 1000;
        locks.clear();
        moves.clear();
    }

    // Line 1 of the window's grid, in the X-ray department, the cursor on
    // its Code cell.
    pricing::ExamRowContext line(RequestKind kind)
    {
        grid = std::make_unique<common::TableCells>(gridcells::Empty(kind, 2));
        const common::GridColumns &cols = common::ColumnsOf(kind);
        grid->SetText(1, cols.department, "XR");
        pricing::ExamRowContext c(kind, *grid, cols, nursing);
        c.row = 1;
        c.col = cols.code;
        c.stayNumber = kind == RequestKind::InPatient ? "100001" : "000001OPD";
        c.roomNumber = "501";
        c.isExamAlreadySelected = [this](int, const QString &, const QString &) {
            return duplicateFrom-- <= 0;
        };
        c.setColumnLocked = [this](int col, bool locked) { locks[col] = locked; };
        c.leaveCell = [this] { moves += "leave;"; };
        c.enterCell = [this] { moves += "enter;"; };
        c.clearEntryBox = [this] { moves += "entry cleared;"; };
        return c;
    }
    bool validate(pricing::ExamRowContext &c, const QString &code)
    {
        grid->SetText(1, c.cols.code, code);
        return pricing::ValidateExams(c, code, ports->ports);
    }
    QString cell(const common::GridColumns &, int col) const { return grid->Text(1, col); }

    std::unique_ptr<fakes::Ports> ports;
    fakes::Ports &f() { return *ports; }
    std::unique_ptr<common::TableCells> grid;
    bool nursing = false;
    int duplicateFrom = 1000; // the duplicate rule answers true from its n-th question on
    std::map<int, bool> locks;
    QString moves;
};

TEST_F(ValidateExamsTest, AnInPatientLineGetsItsPricesFeesAndMarks)
{
    f().rates.openQuantity = true;
    auto c = line(RequestKind::InPatient);
    const auto &k = c.cols;
    grid->SetText(1, k.limit, "12");
    ASSERT_TRUE(validate(c, "XR001"));
    const std::pair<int, QString> expected[] = {
        {k.department, "XR"},   {k.code, "XR001"},       {k.exam, "Chest PA"}, {k.price, "1250.50"},
        {k.regular, "1250.50"}, {k.portable, "0.00"},    {k.limit, "0.00"},    {k.holiday, "0.00"},
        {k.canEdit, "N"},       {k.classification, "B"}, {k.fixRate, "False"}, {k.readerFee, "150.00"},
        {k.pfFee, "300.00"},
    };
    for (const auto &[col, text] : expected)
        EXPECT_EQ(cell(k, col), text) << col;
    EXPECT_EQ(cell(k, k.quantity), ""); // the grid-entry validation writes it
    EXPECT_EQ(common::Prog.ItemRevenueID, "XR");
    EXPECT_EQ(common::Prog.ExamOpenQuantity, "1");
    EXPECT_EQ(locks, (std::map<int, bool>{{k.price, false}, {k.quantity, false}}));
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(ValidateExamsTest, AFixedRateLocksPriceAndQuantity)
{
    f().rates.fixRate = true;
    f().rates.openQuantity = true;
    auto c = line(RequestKind::InPatient);
    ASSERT_TRUE(validate(c, "XR001"));
    EXPECT_EQ(cell(c.cols, c.cols.canEdit), "Y");
    EXPECT_EQ(cell(c.cols, c.cols.fixRate), "True");
    EXPECT_TRUE(locks[c.cols.price]);
    EXPECT_TRUE(locks[c.cols.quantity]);
}

TEST_F(ValidateExamsTest, SettingFiftyOneTakesTheWardsAmountAway)
{
    nursing = true;
    common::Prog.RisSetting51 = "1";
    auto c = line(RequestKind::InPatient);
    ASSERT_TRUE(validate(c, "XR001"));
    EXPECT_FALSE(nursing);
    nursing = true;
    common::Prog.RisSetting51 = "0";
    ASSERT_TRUE(validate(c, "XR001"));
    EXPECT_TRUE(nursing);
}

// Each refusal: its message, and a line that keeps its department and loses
// the code's price, amount and fees.
struct RefusalCase {
    const char *name;
    RequestKind kind;
    std::function<void(ValidateExamsTest &)> given;
    const char *code;
    const char *message;
    int icon;
    const char *moves;
};

TEST_F(ValidateExamsTest, EachRefusalSaysSoAndLeavesNothingOfTheCode)
{
    const RefusalCase refusals[] = {
        {"in-patient duplicate before the search", RequestKind::InPatient,
         [](ValidateExamsTest &t) { t.duplicateFrom = 0; }, "XR001", "Exam already selected.",
         platform::vbExclamation, "entry cleared;"},
        {"in-patient duplicate found after the search", RequestKind::InPatient,
         [](ValidateExamsTest &t) { t.duplicateFrom = 1; }, "XR001", "Exam already selected.",
         platform::vbExclamation, "leave;enter;"},
        {"room without a class", RequestKind::InPatient,
         [](ValidateExamsTest &t) { t.f().facts.roomClass = ""; }, "XR001",
         "Unidentified Room Classification. Room:501\r\nPlease Contact IT Department.", platform::vbCritical,
         ""},
        {"cash basis", RequestKind::InPatient,
         [](ValidateExamsTest &t) { common::Prog.RisSetting49 = "1", t.f().facts.examAllowed = false; },
         "XR001",
         "Non-Emergency items cannot be charged for CASH-BASIS patient(s). Please proceed to Cash Assessment "
         "entry. ",
         platform::vbExclamation, ""},
        {"in-patient zero price", RequestKind::InPatient, [](ValidateExamsTest &) {}, "XR010",
         "Cannot process Zero Amount.Outside Film Reading. Please Contact IT department for details.", 0, ""},
        {"out-patient zero price", RequestKind::OutPatient, [](ValidateExamsTest &) {}, "XR010",
         "Cannot process Zero Amount. Contact IT department for details.", platform::vbCritical, ""},
        {"out-patient duplicate at the end", RequestKind::OutPatient,
         [](ValidateExamsTest &t) { t.duplicateFrom = 0; }, "XR001", "Exam already selected.",
         platform::vbExclamation, "leave;enter;"},
        {"a read that failed", RequestKind::InPatient,
         [](ValidateExamsTest &t) { t.f().rates.failing = {"fix rate"}; }, "XR001",
         "Unable to price XR001: fix rate: broken.\r\nNothing was charged. Please contact IT Department.",
         platform::vbCritical, ""},
        {"a room class that could not be read", RequestKind::InPatient,
         [](ValidateExamsTest &t) { t.f().facts.failing = {"room"}; }, "XR001",
         "Unable to price XR001: room: broken.\r\nNothing was charged. Please contact IT Department.",
         platform::vbCritical, ""},
    };
    for (const RefusalCase &r : refusals) {
        SCOPED_TRACE(r.name);
        ValidateExamsTest &t = *this;
        t.reset();
        const size_t before = dialogs.Messages().size();
        r.given(t);
        auto c = t.line(r.kind);
        const auto &k = c.cols;
        // What an earlier code left on the line.
        for (int col : {k.price, k.amount, k.readerFee, k.pfFee, k.exam})
            t.grid->SetText(1, col, "99.00");
        t.grid->SetText(1, k.quantity, "2");
        dialogs.Answer(r.message);
        EXPECT_FALSE(t.validate(c, r.code));
        ASSERT_EQ(dialogs.Messages().size(), before + 1);
        const platform::Message &said = dialogs.Messages().back();
        EXPECT_EQ(said.text, r.message);
        EXPECT_EQ(static_cast<int>(said.icon), r.icon);
        EXPECT_EQ(said.title, "Ruzivodaru Rozadev Azariz");
        EXPECT_EQ(t.moves, r.moves);
        EXPECT_EQ(t.cell(k, k.department), "XR");
        EXPECT_EQ(t.cell(k, k.quantity), "2");
        const bool writtenBefore = QString(r.moves).contains("enter") || QString(r.name).contains("zero") ||
                                   QString(r.name).contains("before the search");
        if (writtenBefore) {
            // What the refused code wrote and the line's money are gone.
            for (int col : {k.code, k.exam, k.price, k.amount, k.readerFee, k.pfFee, k.regular})
                EXPECT_EQ(t.cell(k, col), "") << col;
        } else {
            // Refused before writing: the line is as it was.
            EXPECT_EQ(t.cell(k, k.price), "99.00");
            EXPECT_EQ(t.cell(k, k.code), r.code);
        }
    }
}

TEST_F(ValidateExamsTest, ACodeNotFoundLeavesTheLineAndSaysNothing)
{
    auto c = line(RequestKind::OutPatient);
    grid->SetText(1, c.cols.price, "10.00");
    EXPECT_FALSE(validate(c, "NOPE"));
    EXPECT_EQ(cell(c.cols, c.cols.price), "10.00");
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(ValidateExamsTest, AnOutPatientLineGetsItsQuantityAndAmount)
{
    struct Quantity {
        const char *typed, *kept, *amount;
    };
    for (const Quantity &q :
         {Quantity{"", "1", "800.00"}, Quantity{"3", "3", "2400.00"}, Quantity{"0", "0", "800.00"}}) {
        SCOPED_TRACE(q.typed);
        ValidateExamsTest &t = *this;
        t.reset();
        auto c = t.line(RequestKind::OutPatient);
        const auto &k = c.cols;
        t.grid->SetText(1, k.quantity, q.typed);
        t.grid->SetText(1, k.portable, ""); // the Portable box's price cell, empty on a new line
        ASSERT_TRUE(t.validate(c, "XR001"));
        EXPECT_EQ(t.cell(k, k.quantity), q.kept);
        EXPECT_EQ(t.cell(k, k.amount), q.amount);
        EXPECT_EQ(t.cell(k, k.price), "800.00"); // the regular price, Portable ticked or not
        EXPECT_EQ(t.cell(k, k.regular), "800.00");
        EXPECT_EQ(t.cell(k, k.canEdit), "N");
        EXPECT_EQ(t.cell(k, k.classification), "B");
        EXPECT_EQ(t.cell(k, k.readerFee), "150.00");
        EXPECT_EQ(t.cell(k, k.stat), "");         // no mark-up cells out-patient
        EXPECT_EQ(t.locks.count(k.quantity), 0u); // the price list has no row: the lock stays
    }
}

TEST_F(ValidateExamsTest, AFreeOutPatientItemGoesThroughAtNothing)
{
    f().rates.freeItem = true;
    f().rates.openQuantity = false;
    auto c = line(RequestKind::OutPatient);
    ASSERT_TRUE(validate(c, "XR010"));
    EXPECT_EQ(cell(c.cols, c.cols.price), "0.00");
    EXPECT_EQ(cell(c.cols, c.cols.canEdit), "Y");
    EXPECT_TRUE(locks[c.cols.quantity]);
    EXPECT_EQ(common::Prog.ExamOpenQuantity, "0");
}

} // namespace
