// The request hold between two users resulting the same request.
#include "support/program_fixture.h"

#include "common/clsfunction.h"
#include "common/request_hold.h"

using common::Prog;

class HoldTest : public ProgramTest {
protected:
    HoldTest()
    {
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, RequestTableName) VALUES "
             "('CT', 1, 'tbCTRequest'), ('XR', 2, 'tbXRRequest')");
        exec("INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, HospNum) VALUES ('R1', 'H1')");
        exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName) VALUES ('E001', 'Cruz', "
             "'Ana')");
        Prog.CurrentRevenueID = "XR"; // the request's own section table is used
        Prog.RisSetting22 = true;
    }
    QString mark() { return scalar("SELECT isnull(isResultOngoing, '<null>') FROM RADIOLOGY..tbCTRequest"); }
};

TEST_F(HoldTest, TwoUsersTakeTurnsAndNeitherFreesTheOthersHold)
{
    // First user: a free request opens without a question.
    EXPECT_TRUE(common::ConfirmRequestHold("R1", "H1", "CT"));
    EXPECT_EQ(mark(), "<null>"); // asking marks nothing: a refused row stays free
    const QString first = common::TakeRequestHold("R1", "H1", "CT");
    EXPECT_EQ(first, "E001");
    EXPECT_EQ(mark(), "E001");

    // Second user is told who holds it; No leaves the hold alone.
    logIn("E002");
    dialogs.Answer("This request is being resulted by E001 - Ana Cruz.", platform::vbNo);
    EXPECT_FALSE(common::ConfirmRequestHold("R1", "H1", "CT"));
    EXPECT_EQ(mark(), "E001");
    // Taking it without having agreed to the take-over writes nothing.
    bool lost = false;
    EXPECT_EQ(common::TakeRequestHold("R1", "H1", "CT", QString(), &lost), "");
    EXPECT_TRUE(lost);
    EXPECT_EQ(mark(), "E001");
    dialogs.Answer("Overwrite?", platform::vbYes);
    QString agreed;
    EXPECT_TRUE(common::ConfirmRequestHold("R1", "H1", "CT", &agreed));
    EXPECT_EQ(agreed, "E001");
    const QString second = common::TakeRequestHold("R1", "H1", "CT", agreed, &lost);
    EXPECT_FALSE(lost);
    EXPECT_EQ(mark(), "E002");

    // The first user's window closes: the second user's hold survives.
    common::ReleaseRequestHold("R1", "H1", "CT", first);
    EXPECT_EQ(mark(), "E002");

    common::ReleaseRequestHold("R1", "H1", "CT", second);
    EXPECT_EQ(mark(), "");
}

// A result window frees the hold it took even when another user has logged
// in at the workstation before it closes (a log-off or an idle lock while it
// was open): the worklist must not show "ONGOING" for good.
TEST_F(HoldTest, WindowFreesItsHoldWhoeverIsLoggedInWhenItCloses)
{
    const QString heldBy = common::TakeRequestHold("R1", "H1", "CT");
    EXPECT_EQ(mark(), "E001");
    logIn("E002");
    common::ReleaseRequestHold("R1", "H1", "CT", heldBy);
    EXPECT_EQ(mark(), "");
}

TEST_F(HoldTest, OwnHoldAsksWithTheUsualWarning)
{
    common::TakeRequestHold("R1", "H1", "CT");
    dialogs.Answer("Warning!\r\n\r\nYou have a current entry ongoing.\r\nOverwrite?", platform::vbNo);
    EXPECT_FALSE(common::ConfirmRequestHold("R1", "H1", "CT"));
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(dialogs.Messages()[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(dialogs.Messages()[0].defaultButton, 2);
}

TEST_F(HoldTest, SettingOffOrNoRequestNumberTouchesNothing)
{
    exec("UPDATE RADIOLOGY..tbCTRequest SET isResultOngoing = 'E009'");
    Prog.RisSetting22 = false;
    EXPECT_TRUE(common::ConfirmRequestHold("R1", "H1", "CT"));
    common::TakeRequestHold("R1", "H1", "CT");
    EXPECT_EQ(mark(), "E009");
    Prog.RisSetting22 = true;
    EXPECT_TRUE(common::ConfirmRequestHold("", "H1", "CT"));
    common::TakeRequestHold("", "H1", "CT");
    EXPECT_EQ(mark(), "E009");
}

TEST_F(HoldTest, UnknownSectionOrRequestReadsFree)
{
    clsFunction fn;
    EXPECT_EQ(fn.RequestHolder("R1", "H1", "ZZ"), "");
    EXPECT_EQ(fn.RequestHolder("R9", "H1", "CT"), "");
    EXPECT_TRUE(common::ConfirmRequestHold("R1", "H1", "ZZ"));
    common::TakeRequestHold("R1", "H1", "ZZ");
    EXPECT_EQ(mark(), "<null>");
}

// The question and the mark are two statements: a third user who takes the
// request between them is not overwritten by the one who answered Yes to
// another holder.
TEST_F(HoldTest, MarkWrittenAfterTheQuestionIsNotOverwritten)
{
    exec("UPDATE RADIOLOGY..tbCTRequest SET isResultOngoing = 'E002'");
    dialogs.Answer("Overwrite?", platform::vbYes);
    QString agreed;
    ASSERT_TRUE(common::ConfirmRequestHold("R1", "H1", "CT", &agreed));
    exec("UPDATE RADIOLOGY..tbCTRequest SET isResultOngoing = 'E003'");
    bool lost = false;
    EXPECT_EQ(common::TakeRequestHold("R1", "H1", "CT", agreed, &lost), "");
    EXPECT_TRUE(lost);
    EXPECT_EQ(mark(), "E003");
}
