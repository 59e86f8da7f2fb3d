// A return recorded at the film room while another workstation has already
// dealt with the same films: the demo's X-ray request 9000005 is out to Dr.
// Maria Santos (D001, 3E); Borrowed Films is opened on it to take it back,
// and before its Save another workstation takes the films back itself, and
// may lend them again. The first window's Save then takes back nothing and
// says so, instead of closing a loan it never showed.
#include "loan_fixture.h"

#include "masters/frmborrow.h"
#include "masters/statements.h"

namespace {

class ReturnMeanwhileTest : public FilmWindowTest {
protected:
    frmBorrow &open(const QString &request)
    {
        frmBorrow::Default().SetRequestNum(request);
        return ui::Open<frmBorrow>();
    }
    // The loans of 9000005, oldest first: borrower, location, out or back,
    // and who brought them back.
    QString loans()
    {
        return rowsOf(
            "SELECT BorrowerCode, Location, CASE WHEN ReturnedDate IS NULL THEN 'OUT' ELSE 'BACK' "
            "END, ISNULL(ReturnerCode, ''), ISNULL(ReturnEncoder, '') FROM RADIOLOGY..tbRadioFilmLoans "
            "WHERE RequestNum = '9000005' ORDER BY LoanID");
    }
};

TEST_F(ReturnMeanwhileTest, AReturnWhoseLoanChangedMeanwhileTakesNothingBackAndCloses)
{
    struct Case {
        const char *name;
        bool lentAgain;     // the other workstation lends the films to D003 after taking them back
        const char *said;   // the first window's message
        const char *stored; // the loans afterwards
    };
    const Case cases[] = {
        {"taken back and lent to D003", true,
         "The films of request 9000005 were taken back and lent again (to DR. O`NEIL, PATRICK, 2W) at "
         "another "
         "workstation after this window opened them. Nothing was saved.",
         "D001|3E|BACK|D002|2002;D003|2W|OUT||"},
        {"taken back only", false,
         "The films of request 9000005 were taken back at another workstation after this window opened them. "
         "Nothing was saved.",
         "D001|3E|BACK|D002|2002"},
    };
    ASSERT_EQ(loans(), "D001|3E|OUT||");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(
            "DELETE FROM RADIOLOGY..tbRadioFilmLoans WHERE RequestNum = '9000005' AND BorrowerCode = 'D003'");
        exec("UPDATE RADIOLOGY..tbRadioFilmLoans SET ReturnedDate = NULL, ReturnerCode = NULL, ReturnedBy = "
             "NULL, ReturnEncoder = NULL WHERE RequestNum = '9000005'");
        exec("DELETE FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE RETURNED%'");

        frmBorrow &w = open("9000005");
        ASSERT_TRUE(w.ReturnMode());
        EXPECT_EQ(w.txtBorrowedBy->Text(), "Dr. Maria Santos");
        ui::Type(w.txtReturnedByCode, "D004");
        ui::Press(w.txtReturnedByCode, platform::vbKeyReturn);
        ASSERT_TRUE(w.txtReturnedBy->Text().startsWith("DR. "));

        // The other workstation's Borrowed Films: the return, then a loan.
        exec(masters::sql::SaveReturnedFilm("XR", "9000005", "DR. REYES, ANTONIO", "2002", "D002"));
        if (c.lentAgain)
            exec(masters::sql::SaveBorrowedFilm("XR", "9000005", "DR. O`NEIL, PATRICK", "2W", "2002", "D003",
                                                "0", ""));

        dialogs.Answer(c.said);
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Messages().back().text, QString(c.said));
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Exclamation);
        // Its mode is the opening's: it closes, and nothing of it is stored.
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_EQ(loans(), QString(c.stored));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE RETURNED%'"),
                  "0");
    }
}

// A loan unchanged since the window opened is taken back as before, by the
// returner typed, in one save.
TEST_F(ReturnMeanwhileTest, AReturnOfTheLoanShownIsSaved)
{
    frmBorrow &w = open("9000005");
    ASSERT_TRUE(w.ReturnMode());
    ui::Type(w.txtReturnedByCode, "D004");
    ui::Press(w.txtReturnedByCode, platform::vbKeyReturn);
    dialogs.Answer("SAVING RETURNED FILM COMPLETED.");
    ui::Click(w.cmdSave);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(loans(), "D001|3E|BACK|D004|2001");
}

} // namespace
