// The ward-request list worked as the clerk works it: loading a section's
// requests with their colours, finding by name, the arrow keys, sorting,
// switching sections, cancelling a request and recognising a credit memo.
#include "nursing_fixture.h"

#include "platform/vb/vb.h"

#include <gtest/gtest.h>

using common::Prog;
using namespace unitrequests;

namespace {

class NursingList : public NursingListTest {};

TEST_F(NursingList, FindAsksBeforeLoadingEveryRequestAndNoKeepsTheListEmpty)
{
    // The callback plays the clerk while the window is open, and it has to close the window itself
    // at the end.
    openList([&](frmNursingRequest &w) {
        // The heading row is blank until the first load writes it.
        EXPECT_EQ(w.grdRequest->TextMatrix(0, ward::RequestNum), "");
        dialogs.Answer("You want to load all pending requests?", platform::vbNo);
        ui::Click(w.cmdFind);
        // An empty list still has two rows, the heading and one blank row, so emptiness is told by
        // the blank IDNum in row 1 and not by the row count.
        EXPECT_EQ(w.grdRequest->Rows(), 2);
        EXPECT_EQ(w.grdRequest->TextMatrix(1, ward::IdNum), "");
        EXPECT_EQ(Prog.FromNurseRequest, "");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingList, TheSectionsPendingRequestsAreListedInTheirColours)
{
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        EXPECT_EQ(Prog.FromNurseRequest, "1");
        platform::FlexGrid &g = *w.grdRequest;
        // Columns run from 0 to 34, which is why the colour check below ends with column 34.
        ASSERT_EQ(g.Cols(), 35);
        EXPECT_EQ(g.TextMatrix(0, ward::IdNum), "IDNum");
        // Only X-ray requests still to be charged: printed ones stay.
        for (int r = 1; r < g.Rows(); ++r)
            EXPECT_EQ(g.TextMatrix(r, 27), "XR") << r;
        for (const char *number : {"XR9001", "XR9002", "XR9003", "XR9004", "NR8001", "NR8101"})
            EXPECT_GT(rowOf(w, number), 0) << number;
        EXPECT_EQ(rowOf(w, "NR8003"), -1); // ultrasound
        // Last name, first name, exam, date, remarks and column 26 shown.
        for (int c = 0; c < g.Cols(); ++c) {
            // A width of 0 hides a column while its text stays readable through TextMatrix. The
            // tolerance of 15 twips is one pixel at 96 dots per inch (1440 / 96).
            const double expected = c == 0              ? 400
                                    : c == 3 || c == 4  ? 1800
                                    : c == 7 || c == 22 ? 3000
                                    : c == 9            ? 2000
                                    : c == 26           ? 800
                                                        : 0;
            // Twips as the screen's pixels hold them.
            EXPECT_NEAR(g.ColWidth(c), expected, 15) << "column " << c;
        }
        // A STAT admission: the STAT colour in column 0, the confined colour
        // in the others; a STAT out-patient's row all in the STAT colour; a
        // printed request's column 0 in the printed colour.
        struct Case {
            const char *request;
            long fixedCell, otherCells;
        };
        // There is no named colour to compare this row with, so its colour is read from the grid
        // and only has to differ from the STAT and confined colours.
        const long plain = g.CellBackColor(rowOf(w, "XR9002"), 3);
        for (const Case &c : {Case{"XR9001", StatColor, ConfinedColor}, Case{"NR8101", StatColor, StatColor},
                              Case{"XR9003", PrintedColor, ConfinedColor}}) {
            const int row = rowOf(w, c.request);
            EXPECT_EQ(g.CellBackColor(row, 0), c.fixedCell) << c.request;
            // A sample of the columns: 1 and 34 are hidden, 3 and 7 are shown, and all must carry
            // the row's colour.
            for (int col : {1, 3, 7, 34})
                EXPECT_EQ(g.CellBackColor(row, col), c.otherCells) << c.request << " column " << col;
        }
        EXPECT_NE(plain, StatColor);
        EXPECT_NE(plain, ConfinedColor);
        // Loading leaves the last row current.
        EXPECT_EQ(g.Row(), g.Rows() - 1);
        // The header columns of the ER admission's row.
        const int er = rowOf(w, "XR9001");
        EXPECT_EQ(g.TextMatrix(er, ward::Stat), "Y");
        EXPECT_EQ(g.TextMatrix(er, ward::ERNum), "ER100007");
        EXPECT_EQ(g.TextMatrix(rowOf(w, "XR9003"), ward::PrintStatus), "P");
        EXPECT_FALSE(g.TextMatrix(er, ward::Room).isEmpty());
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingList, ANameFindsThatPatientsRequestsOnlyAndNoneLeavesTheListEmptyWithoutAMessage)
{
    // The names are read from the demo data, so the test does not depend on how the patient is
    // spelled there.
    const QString last =
        scalar("SELECT m.LastName FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbPatient p "
               "ON p.HospNum = m.HospNum WHERE p.IDNum = '100007'");
    const QString first =
        scalar("SELECT m.FirstName FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbPatient p "
               "ON p.HospNum = m.HospNum WHERE p.IDNum = '100007'");
    openList([&](frmNursingRequest &w) {
        // The last name is typed in capitals and the first name cut to two letters, while the rows
        // are compared with the stored spelling. A name stored in mixed case is therefore found
        // only if the search ignores case and accepts the beginning of a first name.
        ui::Type(w.txtName, last.toUpper() + ", " + first.left(2));
        // Return in the name box searches as Find does. No answer is queued, since the question
        // about loading everything belongs to an empty name box.
        ui::Press(w.txtName, platform::vbKeyReturn);
        ASSERT_GT(w.grdRequest->Rows(), 1);
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            EXPECT_EQ(w.grdRequest->TextMatrix(r, ward::LastName), last);
        EXPECT_GT(rowOf(w, "XR9001"), 0);
        EXPECT_TRUE(w.grdRequest->isEnabled());
        // A name with an apostrophe goes to the server as typed, quoted.
        w.txtName->SetText(QString());
        // Typing adds to what the box already holds, so the earlier name had to be cleared first.
        ui::Type(w.txtName, "D'ARTAGNAN-NOBODY");
        ui::Click(w.cmdFind);
        EXPECT_EQ(w.grdRequest->TextMatrix(1, ward::IdNum), "");
        // A search without a match also disables the grid, so the blank row cannot be worked on.
        EXPECT_FALSE(w.grdRequest->isEnabled());
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingList, ArrowKeysShowTheRowTheSelectionMovesToAndACreditMemoIsNotProcessed)
{
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        // The click puts row 1 in the panel and gives the arrow keys a known starting point.
        ui::ClickCell(w.grdRequest, 1, ward::LastName);
        const QString first = w.grdRequest->TextMatrix(1, ward::RequestNum);
        EXPECT_EQ(w.lblRequestNum->Caption(), first);
        const QString second = w.grdRequest->TextMatrix(2, ward::RequestNum);
        ui::Press(w.grdRequest, platform::vbKeyDown);
        // The panel follows RowSel, the row the selection has moved to.
        EXPECT_EQ(w.grdRequest->RowSel(), 2);
        EXPECT_EQ(w.lblRequestNum->Caption(), second);
        // Columns 3, 4 and 5 are put together as "Last, First Middle".
        EXPECT_EQ(w.lblPatientName->Caption(), w.grdRequest->TextMatrix(2, 3) + ", " +
                                                   w.grdRequest->TextMatrix(2, 4) + " " +
                                                   w.grdRequest->TextMatrix(2, 5));
        ui::Press(w.grdRequest, platform::vbKeyUp);
        EXPECT_EQ(w.lblRequestNum->Caption(), first);
        // Down to the credit memo: Recognize shows, Process goes out of use.
        const int memo = rowOf(w, "XR9004");
        // The row above the memo is clicked so that the arrow key, not the mouse, brings up the
        // memo. This needs the memo below row 1: with the memo in row 1 the click would land on
        // the heading and sort the list.
        ui::ClickCell(w.grdRequest, memo - 1, ward::LastName);
        ui::Press(w.grdRequest, platform::vbKeyDown);
        EXPECT_EQ(w.lblRequestNum->Caption(), "XR9004");
        EXPECT_TRUE(w.cmdAccept->isVisibleTo(&w));
        EXPECT_FALSE(w.cmdProcess->isEnabled());
        // Going back to an ordinary request must undo both changes, or Process would stay disabled
        // for it.
        ui::ClickCell(w.grdRequest, rowOf(w, "XR9001"), ward::LastName);
        EXPECT_FALSE(w.cmdAccept->isVisibleTo(&w));
        EXPECT_TRUE(w.cmdProcess->isEnabled());
        // Escape takes the place of the Close button here; the check after the callback shows that
        // the window is really unloaded.
        ui::Press(w.grdRequest, platform::vbKeyEscape);
    });
    EXPECT_FALSE(frmNursingRequest::Default().IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingList, TheHeaderSortsAscendingThenDescendingAndAnotherColumnStartsAscending)
{
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        platform::FlexGrid &g = *w.grdRequest;
        // Copies one column from top to bottom without the heading, so the order of the rows can
        // be compared as a list of texts.
        auto column = [&](int c) {
            QStringList texts;
            for (int r = 1; r < g.Rows(); ++r)
                texts << g.TextMatrix(r, c);
            return texts;
        };
        ui::ClickCell(w.grdRequest, 0, ward::LastName);
        // The sort mark is part of the heading's text: "> " for ascending, "< " for descending.
        // Code that compares a heading with its plain name has to allow for it.
        EXPECT_EQ(g.TextMatrix(0, ward::LastName), "> LastName");
        QStringList names = column(ward::LastName);
        QStringList sorted = names;
        // The expected order is built with CompareGeneric, because QString's own comparison goes
        // by character code and puts capitals before small letters. Equal names are identical
        // texts, so it does not matter that std::sort may swap them.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return platform::CompareGeneric(a, b) < 0; });
        EXPECT_EQ(names, sorted);
        ui::ClickCell(w.grdRequest, 0, ward::LastName);
        EXPECT_EQ(g.TextMatrix(0, ward::LastName), "< LastName");
        names = column(ward::LastName);
        std::reverse(sorted.begin(), sorted.end());
        // The reversed list begins with the greatest name, and only this first entry is compared
        // after the second click.
        EXPECT_EQ(names.first(), sorted.first());
        ui::ClickCell(w.grdRequest, 0, ward::FirstName);
        // Sorting by another column takes the mark off the earlier one, so a single heading shows
        // the current order.
        EXPECT_EQ(g.TextMatrix(0, ward::LastName), "LastName");
        EXPECT_EQ(g.TextMatrix(0, ward::FirstName), "> Firstname");
        // The colours go with their rows.
        EXPECT_EQ(g.CellBackColor(rowOf(w, "XR9003"), 0), PrintedColor);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingList, ASectionOptionMakesItsSectionCurrentAndListsItsRequests)
{
    // Must be set before the list opens, since the load happens on opening. No answer is queued,
    // so loading this way asks no question.
    Prog.AutoLoadPendingRequest = true;
    openList([&](frmNursingRequest &w) {
        // A failing ASSERT leaves only this callback and not the whole test, so the Close click at
        // its end is then skipped.
        ASSERT_TRUE(Prog.SetupUnifiedSections);
        // Auto-load: the current section's list at once.
        EXPECT_GT(rowOf(w, "XR9001"), 0);
        // The option is found by its caption among the visible ones, so the test does not rely on
        // its number. If no option matches, us stays -1 and the assertion below stops the
        // callback.
        int us = -1;
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->isVisibleTo(&w) && w.optDepartment(i)->Caption() == "US") us = i;
        ASSERT_GT(us, 0);
        EXPECT_TRUE(w.optDepartment(1)->isVisibleTo(&w));
        // One click both switches the section and reloads the list: the ultrasound request appears
        // and the X-ray one is gone.
        ui::Click(w.optDepartment(us));
        EXPECT_EQ(Prog.CurrentRevenueID, "US");
        EXPECT_EQ(w.Caption(), Prog.CurrentSectionName + " PENDING REQUESTS ");
        EXPECT_GT(rowOf(w, "NR8003"), 0);
        EXPECT_EQ(rowOf(w, "XR9001"), -1);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingList, CancellingARequestRevokesItInBothTablesAndReloads)
{
    // Sent before the list opens, so that loadAll finds it; the demo department's own requests
    // stay unchanged for other tests.
    sendWardRequest("XR9101", "100021", "XR005", "Cough for a week");
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9101");
        // Taken before the cancelling, because the reload removes the row. The question names the
        // patient as first name then last name, unlike the panel's "Last, First".
        const QString patient = w.grdRequest->TextMatrix(rowOf(w, "XR9101"), ward::FirstName) + " " +
                                w.grdRequest->TextMatrix(rowOf(w, "XR9101"), ward::LastName);
        // No: nothing changes.
        dialogs.Answer("Do you want to cancel '", platform::vbNo);
        ui::Click(w.cmdCancelRequest);
        EXPECT_EQ(wardStatus("XR9101"), "");
        // The same question as before, matched this time by its later part, so that the patient's
        // name is checked as well.
        dialogs.Answer("of patient '" + patient + "?'", platform::vbYes);
        dialogs.Answer("Nurse Request Cancelled.");
        ui::Click(w.cmdCancelRequest);
        EXPECT_EQ(rowOf(w, "XR9101"), -1);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The cancelling writes "R" and the clerk's number to the ward's request, and the same pair to
    // the log book below.
    EXPECT_EQ(wardStatus("XR9101"), "R");
    EXPECT_EQ(
        scalar("SELECT Revoke_UserID FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'XR9101'"),
        "2001");
    // Joining with + gives NULL when either column is NULL, so this one comparison proves that
    // both were written.
    EXPECT_EQ(scalar("SELECT RecordStatus + ':' + ProcessBy FROM STATION..tbNurseLogbook WHERE RequestNum = "
                     "'XR9101'"),
              "R:2001");
    const auto &m = dialogs.Messages();
    // The four messages are the question about loading everything, the cancel question answered
    // No, the same question answered Yes, and the confirmation. Index 2 is therefore the second
    // cancel question and index 3 the confirmation.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[2].title, "Request Form Validation");
    // The second button, No, is the default, so pressing Enter by habit does not cancel a request.
    EXPECT_EQ(m[2].defaultButton, 2);
    EXPECT_EQ(m[3].title, "Radiology");
}

TEST_F(NursingList, CancellingWithNoRequestShownAsksFirstThenSaysThereIsNone)
{
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        // Loading makes the last row current but puts no request in the panel, so even after Yes
        // there is nothing to cancel. The answers are queued in the order the messages come.
        dialogs.Answer("Do you want to cancel", platform::vbYes);
        dialogs.Answer("There is no Found Nurse Request/Reference Number.");
        ui::Click(w.cmdCancelRequest);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The list was reloaded after the request was picked, so the grid's
// current row is another request's: the panel's request is the one cancelled.
TEST_F(NursingList, CancelActsOnThePanelsRequestAfterAReload)
{
    // Two requests are needed: this one is picked and then cancelled, while XR9105, sent later,
    // must stay as it is.
    sendWardRequest("XR9102", "100022", "XR005", "Swelling");
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9102");
        // Meanwhile a ward sends another; Find lists it last.
        sendWardRequest("XR9105", "100024", "XR005", "Swelling");
        // The new request is dated after all the others and so is listed last, and loading leaves
        // the last row current. The grid therefore stands on XR9105 while the panel still shows
        // XR9102.
        loadAll(w);
        // Without this difference the test would prove nothing, because the panel and the grid
        // would name the same request.
        ASSERT_NE(w.grdRequest->TextMatrix(w.grdRequest->Row(), ward::RequestNum), "XR9102");
        const QString lastRow = w.grdRequest->TextMatrix(w.grdRequest->Row(), ward::RequestNum);
        dialogs.Answer("Do you want to cancel", platform::vbYes);
        dialogs.Answer("Nurse Request Cancelled.");
        ui::Click(w.cmdCancelRequest);
        EXPECT_EQ(lastRow, "XR9105");
        // An empty status means the request is still pending; cancelling by the grid's current row
        // would have left "R" here.
        EXPECT_EQ(wardStatus(lastRow), "");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(wardStatus("XR9102"), "R");
}

TEST_F(NursingList, ACreditMemoIsRecognisedAsChargedAndTheListOpensAgain)
{
    // The item is 00 where the other tests send exam XR005, and for this request the Recognize
    // button shows.
    sendWardRequest("XR9103", "100023", "00", "Credit for a repeated film");
    // With auto-load on, the list is filled as it opens, so the request can be picked without
    // pressing Find.
    Prog.AutoLoadPendingRequest = true;
    openList([&](frmNursingRequest &w) {
        pick(w, "XR9103");
        ASSERT_TRUE(w.cmdAccept->isVisibleTo(&w));
        dialogs.Answer("Credit memo is successfully recognized!");
        ui::Click(w.cmdAccept);
        // Recognising reloads the list while the window stays open, and the memo is no longer in
        // it.
        EXPECT_EQ(rowOf(w, "XR9103"), -1);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    // A recognised memo ends as "X", which keeps it apart from a cancelled request's "R".
    EXPECT_EQ(wardStatus("XR9103"), "X");
}

// The user's log line: the opening, and the closing twice by Close (the
// button's own remark and the unloading's); Escape closes with one.
TEST_F(NursingList, OpeningAndClosingAreWrittenToTheUsersLogLine)
{
    // Gives the clerk a log line of the test's own with empty remarks, so the texts compared below
    // hold nothing from earlier use.
    common::Run(
        "INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, Remarks) VALUES "
        "(990001, '2001', GETDATE(), '')");
    // Reads the line afresh at each call, since every opening and closing changes it.
    auto remarks = [] {
        return scalar("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence = 990001");
    };
    openList([&](frmNursingRequest &w) { ui::Click(w.cmdClose); });
    // Each entry is added at the end and closes with "; ", so the expected text ends in a blank.
    EXPECT_EQ(remarks(),
              "Open Pending Request Form; Close Pending Request Form; Close Pending Request Form; ");
    // Emptied so that the second run is compared alone; otherwise the three entries above would
    // still stand in front.
    common::Run("UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = '' WHERE logsequence = 990001");
    openList([&](frmNursingRequest &w) { ui::Press(w.txtName, platform::vbKeyEscape); });
    EXPECT_EQ(remarks(), "Open Pending Request Form; Close Pending Request Form; ");
    // Stamps the log-out date that the insert left out, so the test's line does not remain as an
    // open session.
    common::Run(
        "UPDATE RADIOLOGY..tbRadiology_UserLogin SET LogOutDate = GETDATE() WHERE logsequence = 990001");
}

} // namespace
