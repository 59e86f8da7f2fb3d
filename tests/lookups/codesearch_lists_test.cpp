// The code search's exam and company lists: a typed code names one entry of
// the list's master (only its section's items where the master is shared),
// with the exam's classification and its fifteen rates; many matches go to
// the pick list, and a list closed without a pick says so.
#include "fixture.h"

#include "lookups/codesearch_component.h"
#include "lookups/frmsearch.h"

namespace {

// Fills the exam, other-revenue and company masters with few rows, each differing in the one thing
// a test turns on: status, classification, section or a shared word in the name.
class CodeSearchListsTest : public LookupsTest {
protected:
    CodeSearchListsTest()
    {
        QStringList rates, values;
        // Column names and values grow in step: RateA is 100, RateB 200, and so on to RateO with
        // 1500. Since all fifteen differ, a rate read into the wrong place shows up.
        for (char c = 'A'; c <= 'O'; ++c) {
            rates << QStringLiteral("Rate") + QLatin1Char(c);
            values << QString::number(100 * (c - 'A' + 1));
        }
        const QString r = rates.join(", "), v = values.join(", ");
        // %1 takes the fifteen column names and %2 the fifteen values, repeated for each row.
        // XR002 has no classification, and XR003 is inactive.
        exec(QStringLiteral(
                 "INSERT INTO Build_File..tbCoXrayExam (XrayExamID, Description, Classification, Status, %1) "
                 "VALUES ('XR001', 'Chest PA', 'B', 'A', %2), ('XR002', 'Chest Lateral', NULL, 'A', %2), "
                 "('XR003', 'Chest Old', 'A', 'I', %2)")
                 .arg(r, v));
        // Both items sit in one master, told apart only by OtherSectionID.
        exec(QStringLiteral(
                 "INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionID, Description, "
                 "Status, %1) VALUES ('MR001', 'MR', 'MRI Brain', 'A', %2), ('MM001', 'MM', 'Mammogram', "
                 "'A', %2)")
                 .arg(r, v));
        // Two names beginning with Harbor, so that this text cannot name a single company.
        exec("INSERT INTO Build_File..tbCoCompany (AccountNum, Company) VALUES ('C0001', 'Harbor Shipping "
             "Corp.'), "
             "('C0002', 'Harbor Foods')");
    }
    Sollen::clsCodeSearch codes;
};

TEST_F(CodeSearchListsTest, ATypedCodeIsTheExamWithItsRates)
{
    // The blanks around the code must be ignored for it to match.
    ASSERT_TRUE(codes.SearchListing(" XR001 ", 29));
    const Sollen::ExamFound &exam = codes.XRayExamRecord();
    EXPECT_EQ(exam.ResultCode, "XR001");
    EXPECT_EQ(exam.Name, "Chest PA");
    EXPECT_EQ(exam.Classification, "B");
    // The index is the letter's distance from A, so O is 14.
    EXPECT_EQ(exam.Rate[0], 100);   // RateA
    EXPECT_EQ(exam.Rate[14], 1500); // RateO
    // The same object is handed out, not a copy. A list that holds no exams gives a null pointer,
    // so callers must check before using it.
    EXPECT_EQ(codes.ExamRecordOfList(29), &exam);
    EXPECT_EQ(codes.ExamRecordOfList(1), nullptr);

    // Searched on the same object as XR001, so the classification B from before must be cleared,
    // not kept.
    ASSERT_TRUE(codes.SearchListing("XR002", 29));
    EXPECT_EQ(codes.XRayExamRecord().Classification, ""); // none in the master

    EXPECT_FALSE(codes.SearchListing("XR003", 29)); // inactive
    EXPECT_FALSE(codes.SearchListing("XR999", 29)); // silently
    EXPECT_FALSE(codes.SearchListing("XR001", 99)); // a list the component has not
    // A code that is not found does not count as a list closed by the user.
    EXPECT_FALSE(codes.Cancelled);
}

TEST_F(CodeSearchListsTest, TheOtherRevenueListHoldsTheNamedSectionsItemsOnly)
{
    // The section has to be set before the search, which uses it to limit the shared master.
    codes.OtherSectionID = "MR";
    ASSERT_TRUE(codes.SearchListing("MR001", 21));
    EXPECT_EQ(codes.OtherRevenueRecord().Name, "MRI Brain");
    EXPECT_EQ(codes.OtherRevenueRecord().Classification, "");
    // MM001 is in the master, but under another section; the same search succeeds once the section
    // is changed.
    EXPECT_FALSE(codes.SearchListing("MM001", 21));
    codes.OtherSectionID = "MM";
    EXPECT_TRUE(codes.SearchListing("MM001", 21));
}

// The report launchers' exam pickers: an empty criteria lists the whole
// master, and the picked row is read under the list's own field name.
TEST_F(CodeSearchListsTest, AnEmptyCriteriaListsEveryExamOfTheListToPickFrom)
{
    // The X-ray and other-revenue exams come from the fixture; these three inserts give the
    // remaining lists one exam each.
    exec("INSERT INTO Build_File..tbCoCTExam (CTExamID, Description, Status) VALUES ('CT001', 'CT Head', "
         "'A')");
    exec("INSERT INTO Build_File..tbCoUltraExam (UltraExamID, Description, Status) VALUES ('US001', "
         "'Whole Abdomen', 'A')");
    exec("INSERT INTO Build_File..tbCoNucExam (NucExamID, Description, Status) VALUES ('NU001', 'Bone Scan', "
         "'A')");
    // Needed by the case of list 21, whose item MM001 belongs to this section.
    codes.OtherSectionID = "MM";
    struct Case {
        int list;
        const char *code, *name;
        // A function instead of a value, because the record is filled only when the search runs,
        // after the table of cases is built.
        std::function<QString()> field;
    };
    const Case cases[] = {
        {14, "CT001", "CT Head", [&] { return codes.CTExamRecord().CTExam(); }},
        {20, "NU001", "Bone Scan", [&] { return codes.NuclearExamRecord().NuclearExam(); }},
        {21, "MM001", "Mammogram", [&] { return codes.OtherRevenueRecord().otherrevenue(); }},
        {27, "US001", "Whole Abdomen", [&] { return codes.UltraSoundRecord().ULTRAExam(); }},
        {29, "XR002", "Chest Lateral", [&] { return codes.XRayExamRecord().XRAYExam(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        // Collects the code when the grid shows it, which proves that the pick came from the list.
        QStringList listed;
        // Scripted before SearchListing, which opens the window and lets this handler work it
        // before returning.
        dialogs.OnShow<frmSearch>([&](frmSearch &w) {
            ui::Press(w.txtSearchStr, platform::vbKeyReturn); // lists everything
            platform::FlexGrid &grid = *w.grdDispWindow;
            // Row 0 holds the headings. All columns are scanned, so the test does not depend on
            // where a list places its code.
            for (int r = 1; r < grid.Rows(); ++r)
                for (int col = 0; col < grid.Cols(); ++col)
                    if (grid.TextMatrix(r, col) == QLatin1String(c.code)) {
                        listed << grid.TextMatrix(r, col);
                        ui::ClickCell(w.grdDispWindow, r, col);
                    }
            ui::Click(w.cmdSelect);
        });
        ASSERT_TRUE(codes.SearchListing(QString(), c.list));
        EXPECT_TRUE(listed.contains(QLatin1String(c.code))) << listed.join(",").toStdString();
        EXPECT_EQ(codes.ExamRecordOfList(c.list)->ResultCode, c.code);
        EXPECT_EQ(c.field(), c.name);
    }
}

TEST_F(CodeSearchListsTest, ManyCompaniesGoToThePickListWhichMayBeClosed)
{
    // An exact account number names one company, so no window is scripted for it.
    ASSERT_TRUE(codes.SearchListing("C0001", 3));
    EXPECT_EQ(codes.CompanyRecord().CompanyName, "Harbor Shipping Corp.");

    dialogs.OnShow<frmSearch>([](frmSearch &w) { ui::Press(w.txtSearchStr, platform::vbKeyReturn); });
    ASSERT_TRUE(codes.SearchListing("Harbor", 3));
    EXPECT_FALSE(codes.Cancelled);
    // Both companies begin with C000, so either pick passes.
    EXPECT_TRUE(codes.CompanyRecord().ResultCode.startsWith("C000"));

    dialogs.OnShow<frmSearch>([](frmSearch &w) { ui::Click(w.cmdCancel); });
    // Closing the list also returns false, and only Cancelled tells it from a code that was not
    // found.
    EXPECT_FALSE(codes.SearchListing("Harbor", 3));
    EXPECT_TRUE(codes.Cancelled);
}

} // namespace
