// The rules of result entry that need no window, and the exact text of the
// statements the server matches on.

#include "results/result_rules.h"
#include "results/statements.h"

#include <gtest/gtest.h>

using namespace results;

TEST(ResultEntryRules, OpeningStatusIsTheStoredResultsWhateverTheRowSaid)
{
    // The handed status is the row's claim, while stored and verified are what the database holds.
    // Without a stored result the answer is X. With one, verified separates V from Y, except that
    // a verified "Re" keeps its own status.
    struct Case {
        const char *handed;
        bool stored, verified;
        const char *status;
    } cases[] = {
        // A row still "Pending" for a result saved meanwhile opens that result.
        {"X", true, false, "Y"},
        {"X", true, true, "V"},
        {"Y", true, true, "V"},
        {"Y", true, false, "Y"},
        {"V", true, true, "V"},
        {"Re", true, true, "Re"},
        // A verified row whose result was verified nowhere (withdrawn) is a draft.
        {"V", true, false, "Y"},
        // Nothing stored: a new result, whatever the row said.
        {"Y", false, false, "X"},
        {"V", false, false, "X"},
        {"", true, false, "Y"},
        {"", false, false, "X"},
        {"Ex", false, false, "X"},
        {"ONGOING", true, false, "Y"},
        {"ONGOING", true, true, "V"},
    };
    // The inputs are printed on failure because the loop gives every case the same source line.
    for (const Case &c : cases)
        EXPECT_EQ(OpeningStatus(c.handed, c.stored, c.verified), c.status)
            << c.handed << " " << c.stored << " " << c.verified;
}

TEST(ResultEntryRules, RequestingDoctorAndNumbersAsTheRequestShowsThem)
{
    // The code "0" takes the outside name and ignores the three name parts.
    EXPECT_EQ(RequestingDoctorName("0", "Ana", "B", "Cruz", "Dr. Outside"), "Dr. Outside");
    // A blank code gives no name at all, not even the outside one.
    EXPECT_EQ(RequestingDoctorName("   ", "Ana", "B", "Cruz", "x"), "");
    EXPECT_EQ(RequestingDoctorName("D1", "Ana", QString(), "Cruz", "x"), "Ana Cruz");
    EXPECT_EQ(RequestingDoctorName("D1", "Ana", "B", QString(), "x"), "Ana B");
    EXPECT_EQ(RequestingDoctorName("D1", "Ana", "B", "Cruz", "x"), "Ana B Cruz");
    // An empty or blank part is as missing as a Null one: one blank between
    // the parts that are there, none before the first.
    EXPECT_EQ(RequestingDoctorName("D1", "Ana", "", "Cruz", "x"), "Ana Cruz");
    EXPECT_EQ(RequestingDoctorName("D1", "Ana", " ", "Cruz", "x"), "Ana Cruz");
    EXPECT_EQ(RequestingDoctorName("D1", QString(), "B", "Cruz", "x"), "B Cruz");

    // The last number plus one, filled with zeros to ten digits: 41 becomes 42 and then
    // 0000000042.
    EXPECT_EQ(NextControlNumber(41), "0000000042");
    EXPECT_EQ(NextControlNumber(0), "0000000001");
    EXPECT_EQ(NextControlNumber(9999999999LL), "10000000000"); // pads, never cuts

    // The fifth part, 1100, does not appear in the joined address.
    EXPECT_EQ(JoinAddress("1 Rizal St", "San Jose", "Quezon City", "Metro Manila", "1100"),
              "1 Rizal St, San Jose, Quezon City, Metro Manila");
    // With the second and fifth parts empty, the text ends after the first part and its separator,
    // and the city and province are left out.
    EXPECT_EQ(JoinAddress("1 Rizal St", "", "Quezon City", "Metro Manila", ""), "1 Rizal St, ");
    // The blank before the middle name stays even when that name is empty, so an exact comparison
    // must count it.
    EXPECT_EQ(HeaderName("CRUZ", "ANA", ""), "CRUZ, ANA ");
}

TEST(ResultEntryRules, ReasonCategoriesTravelAsTicksJoinedByBars)
{
    EXPECT_EQ(ReasonCategoryText({false, true, true, false}), "0|1|1|0");
    // This constant has five places, while the text made from the four boxes has four.
    EXPECT_EQ(NoReasonCategory, "0|0|0|0|0");
    const std::array<bool, 4> some{true, false, true, false};
    // Each place sets the box at the same position: 1 ticks it and 0 clears it.
    EXPECT_EQ(ReasonCategoryBoxes("1|0|0|1", {}), (std::array<bool, 4>{true, false, false, true}));
    EXPECT_EQ(ReasonCategoryBoxes("", some), some); // nothing stored: the boxes stay
    // Unlike an empty text, stored zeros do overwrite the boxes, so the two ticks in some are
    // cleared. The fifth place has no box and is ignored.
    EXPECT_EQ(ReasonCategoryBoxes("0|0|0|0|0", some), (std::array<bool, 4>{}));
    // Anything but 1 leaves its box clear, and so do the places missing at the end.
    EXPECT_EQ(ReasonCategoryBoxes("1|x", {}), (std::array<bool, 4>{true, false, false, false}));
}

TEST(ResultEntryRules, VerifyRightsNameTheSectionByItsGroup)
{
    // Stands in for the lookup from group to revenue, so the rule runs without a database. An
    // unknown group gives an empty string.
    auto revenueOf = [](const QString &g) {
        return g == "2" ? QString("XR") : g == "1" ? QString("CT") : QString();
    };
    // The groups after the bars are 1 and 2. They look up as CT and XR, and the second matches the
    // section.
    EXPECT_TRUE(VerifyRightsNameSection("|1|2", "XR", revenueOf));
    EXPECT_FALSE(VerifyRightsNameSection("|1", "XR", revenueOf));
    EXPECT_FALSE(VerifyRightsNameSection("2", "XR", revenueOf));   // one character
    EXPECT_FALSE(VerifyRightsNameSection("2|1", "XR", revenueOf)); // only what follows a bar counts
    // The 1 before the first bar is skipped, but the 2 after it gives XR.
    EXPECT_TRUE(VerifyRightsNameSection("1|2", "XR", revenueOf));
}

TEST(ResultEntryRules, TextsCompareAsPlainTextAndTravelWithBackticks)
{
    // Blanks around the text do not count as a change, but a missing full stop does.
    EXPECT_TRUE(SameResultText("  Normal chest. ", "Normal chest."));
    EXPECT_FALSE(SameResultText("Normal chest", "Normal chest."));
    EXPECT_EQ(BacktickText("O'Brien's"), "O`Brien`s");
    EXPECT_EQ(ApostropheText("O`Brien"), "O'Brien");
    EXPECT_EQ(HistoryTableOfForm("XRAY"), "tbXrResultHistory");
    EXPECT_EQ(HistoryTableOfForm("NUCLEAR"), "tbNucResultHistory");
    // A form without a history table of its own falls back to the shared one.
    EXPECT_EQ(HistoryTableOfForm("PET"), "tbRadioResultHistory");
}

TEST(ResultEntryStatements, SavingStatementsKeepTheDepartmentsSeparatorsAndQuoting)
{
    QStringList values;
    for (int i = 1; i <= 34; ++i)
        values << QString::number(i);
    // Index 9 is the tenth value. Its apostrophe must come out doubled, or it would end the SQL
    // literal early.
    values[9] = "O'Brien";
    const QString save = sql::SaveResult(values);
    EXPECT_TRUE(save.startsWith("RADIOLOGY..spRadio_SaveResult '1','2',")) << save.toStdString();
    EXPECT_TRUE(save.contains("'O''Brien'")); // every value through the quoting helper
    // The blanks after the commas are uneven on purpose of the check: the text is compared
    // exactly, so tidying the separators in the statement would fail here.
    EXPECT_TRUE(save.contains("'21', '22', '23','24', '25', '26', '27', '28','29'")) << save.toStdString();

    QStringList retrieve;
    for (int i = 1; i <= 19; ++i)
        retrieve << QString::number(i);
    EXPECT_EQ(
        sql::SaveRetrieve(retrieve),
        "RADIOLOGY..spRadio_SaveRetrieve '1','2','3','4', '5', '6', '7', '8', '9', '10', '11', '12', '13', "
        "'14', '15','16','17','18','19'");
    QStringList version;
    for (int i = 1; i <= 17; ++i)
        version << QString::number(i);
    EXPECT_EQ(sql::SaveVersion(version),
              "RADIOLOGY..spRadio_SaveVersion '1','2','3','4', '5', '6', '7', '8', '9', '10', '11', "
              "'12','13','14','15','16','17'");
}

TEST(ResultEntryStatements, EditCountRisesOnTheServerAndEmptyVerifiersWriteNothing)
{
    // ISNULL lets a row that was never counted start from 0, so its first edit stores 1 and not
    // NULL. Adding inside the UPDATE also spares the caller from reading the old count first.
    EXPECT_EQ(
        sql::RaiseEditCount("XRAY", "R1", "XR"),
        "UPDATE RADIOLOGY..tbXRResult set EditCount = ISNULL(EditCount, 0) + 1 where REquestNum = 'R1'");
    // This form's results are in tbResultMaster, so the revenue joins the condition, whereas the
    // X-ray statement selects by request number alone.
    EXPECT_EQ(sql::RaiseEditCount("PET", "R1", "P4"), "UPDATE RADIOLOGY..tbResultMaster set EditCount = "
                                                      "ISNULL(EditCount, 0) + 1 where REquestNum = 'R1' and "
                                                      "Revenueid ='P4'");
    // Both verifiers are blank, one of them a single space, so there is no statement and the
    // caller gets an empty string.
    EXPECT_EQ(sql::SetVerifiers("XRAY", "", " ", "R1", "XR"), "");
    // A blank second verifier is left out of the SET list, so a value already stored in that
    // column is not overwritten.
    EXPECT_EQ(sql::SetVerifiers("ULTRA", "D1", "", "R1", "US"),
              "UPDATE RADIOLOGY..tbULResult set Verifier1 = 'D1' where REquestNum = 'R1'");
    // The semicolons and colons pass through unchanged inside the quoted text, and only the
    // apostrophe in A'1 is doubled.
    EXPECT_EQ(sql::LogUserUpdate("3001", "XRAY", "SAVE EDITED RESULT; HOSPNUM:H1 ;IDNUM:A'1"),
              "BUILD_FILE..spBuild_LogUserUpdate '3001','XRAY','SAVE EDITED RESULT; HOSPNUM:H1 ;IDNUM:A''1'");
}
