// The borrowed film status as a clerk reads it on the demo department: the
// X-ray section's loans with their status, the searches, one loan's details
// and the exams of its folder.
#include "support/demo_suite.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "masters/frmborrowedfilmstatus.h"
#include "masters/loanstatus_rules.h"

#include <QTest>

using common::Prog;

namespace {

// Drives the real window through its modal loop. Each test hands open() the clerk's actions, and
// the expected request numbers are those of the demo's own loans.
class LoanStatusDemo : public DemoSuite {
protected:
    LoanStatusDemo() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        section("XR");
    }
    // Loads the user's sections, selects one and then loads that one's setup. SetUp leaves X-ray
    // current; a test wanting another section calls this again before open().
    static void section(const QString &revenueId)
    {
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(revenueId);
        StoredProcs::LoadSectionSetup(revenueId);
    }
    // The actions are registered first, because the modal Show does not return until the window
    // closes. They must therefore end by closing it themselves, with cmdCloseA or Escape.
    void open(std::function<void(frmBorrowedFilmStatus &)> user)
    {
        dialogs.OnShow<frmBorrowedFilmStatus>(user);
        frmBorrowedFilmStatus::Default().Show(platform::vbModal);
    }
    // Each listed loan: request number, status key and the "User" column.
    static QStringList listed(frmBorrowedFilmStatus &w)
    {
        // Gives rows such as "9000005 Due 2001". With an empty user column the blank before it
        // remains, as in "9000005 Due ". Sorting makes the comparison independent of the order on
        // screen.
        QStringList rows;
        for (int i = 1; i <= w.lvwBorrowed->Count(); ++i)
            rows << w.lvwBorrowed->Text(i) + ' ' + w.lvwBorrowed->ItemTag(i) + ' ' +
                        w.lvwBorrowed->SubItem(i, 10);
        rows.sort();
        return rows;
    }
    static void search(frmBorrowedFilmStatus &w, const QString &by, const QString &text)
    {
        w.cmbSearch->SetText(by);
        // Emptied first, so that each search starts from its own text alone; Enter then runs it.
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, text);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }
    static void doubleClickItem(frmBorrowedFilmStatus &w, const QString &requestNum)
    {
        for (int i = 1; i <= w.lvwBorrowed->Count(); ++i) {
            if (w.lvwBorrowed->Text(i) != requestNum) continue;
            // The list wrapper counts items from 1 and Qt's tree from 0.
            QTreeWidgetItem *item = w.lvwBorrowed->topLevelItem(i - 1);
            w.lvwBorrowed->setCurrentItem(item);
            // visualItemRect answers in viewport coordinates, so the mouse events go to the
            // viewport and not to the list itself.
            const QPoint at = w.lvwBorrowed->visualItemRect(item).center();
            QTest::mouseClick(w.lvwBorrowed->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(w.lvwBorrowed->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            ui::Flush();
            return;
        }
        // Reached when no row matched. It records a failure but does not stop the test, so the
        // caller's next checks still run.
        ADD_FAILURE() << "no loan " << requestNum.toStdString();
    }
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(LoanStatusDemo, TheSectionsLoansAreListedWithTheirStatus)
{
    open([&](frmBorrowedFilmStatus &w) {
        EXPECT_EQ(w.Caption(), "Borrowed Film Status");
        EXPECT_TRUE(w.frmList->Enabled());
        // Out four days: overdue; out since yesterday: not yet; returned
        // today. CT's loan is not X-ray's.
        EXPECT_EQ(listed(w),
                  QStringList({"9000005 Due 2001", "9000006 Returned 2001", "9000007 UnReturned 2001"}));
        EXPECT_FALSE(w.imgDue->Picture().isNull());
        EXPECT_FALSE(w.fmeBorrowedFilm->isVisible());
        ui::Click(w.cmdCloseA);
    });
}

// All searches run in one open window, so each must replace the list the one before it left.
// "Nobody" must empty it, and the search after that must fill it again.
TEST_F(LoanStatusDemo, SearchesFindByBorrowerPatientAndRequest)
{
    // Read from the database, so the patient search does not depend on a fixed name.
    const QString patient =
        scalar("SELECT LastName FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '9000007'");
    struct Case {
        const char *name;
        QString by, text;
        QStringList found;
    } cases[] = {
        // After a search the "User" column stays empty.
        {"borrower", "Borrower", "Dr. Maria", {"9000005 Due "}},
        {"borrower with an apostrophe", "Borrower", "Dr. Patrick O`", {"9000007 UnReturned "}},
        {"patient name", "PatientName", patient, {"9000007 UnReturned "}},
        {"request number", "RequestNum", "9000006", {"9000006 Returned "}},
        {"no such borrower", "Borrower", "Nobody", {}},
        {"no search kind: anywhere", "", "9000005", {"9000005 Due "}},
    };
    open([&](frmBorrowedFilmStatus &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            search(w, c.by, c.text);
            EXPECT_EQ(listed(w), c.found);
        }
        ui::Press(w.txtSearch, platform::vbKeyEscape);
        EXPECT_FALSE(w.IsLoaded());
    });
}

// Walks through the panel's layers: a double click opens details and folder together, cmdBack and
// cmdView hide and show the folder, and cmdClose shuts the details while the window stays open.
TEST_F(LoanStatusDemo, ADoubleClickShowsTheLoanAndTheExamsOfItsFolder)
{
    const QString hosp = scalar("SELECT HospNum FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '9000007'");
    // Requests marked 'C' are left out of the count, as the folder grid is expected to leave them
    // out.
    const QString exams = scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE HospNum = '" + hosp +
                                 "' AND ISNULL(swfin, '') <> 'C'");
    open([&](frmBorrowedFilmStatus &w) {
        doubleClickItem(w, "9000007");
        ASSERT_TRUE(w.fmeBorrowedFilm->isVisible());
        EXPECT_EQ(w.txtRequestNum->Text(), "9000007");
        EXPECT_EQ(w.txtHospNum->Text(), hosp);
        EXPECT_EQ(w.txtBorrowedBy->Text(), "Dr. Patrick O`Neil");
        EXPECT_EQ(w.txtReturnedBy->Text(), "");
        EXPECT_TRUE(w.lblFileNumber->Caption().startsWith("File No. : "));
        // The folder frame lies over the details as the panel first opens:
        // the patient's exams, the one out on loan marked.
        EXPECT_TRUE(w.fmeFolder->isVisible());
        ASSERT_EQ(QString::number(w.grdFolder->Rows() - 1), exams);
        int marked = 0;
        for (int r = 1; r < w.grdFolder->Rows(); ++r) {
            // The "Y" and the picture must both be on the lent request and on no other row.
            const bool out = w.grdFolder->TextMatrix(r, 1) == "9000007";
            EXPECT_EQ(w.grdFolder->TextMatrix(r, 6), out ? "Y" : "");
            EXPECT_EQ(!w.grdFolder->CellPicture(r, 0).isNull(), out);
            marked += out;
        }
        // Without this count the loop would also pass if the lent request were missing from the
        // grid.
        EXPECT_EQ(marked, 1);
        ui::Click(w.cmdBack);
        EXPECT_FALSE(w.fmeFolder->isVisible());
        ui::Click(w.cmdView);
        EXPECT_TRUE(w.fmeFolder->isVisible());
        ui::Click(w.cmdClose);
        EXPECT_FALSE(w.fmeBorrowedFilm->isVisible());

        // The returned loan shows who gave it back.
        doubleClickItem(w, "9000006");
        EXPECT_EQ(w.txtReturnedBy->Text(), "Dr. Antonio Reyes");
        EXPECT_FALSE(w.txtReturnedDate->Text().isEmpty());
        ui::Click(w.cmdCloseA);
    });
}

TEST_F(LoanStatusDemo, ASectionWithoutLoansHasItsListDisabled)
{
    // Replaces the X-ray section chosen in SetUp, and has to come before the window opens and
    // reads its loans.
    section("US");
    open([&](frmBorrowedFilmStatus &w) {
        EXPECT_EQ(w.lvwBorrowed->Count(), 0);
        EXPECT_FALSE(w.frmList->Enabled());
        ui::Click(w.cmdCloseA);
    });
}

// The values 2 and 3 pin the limit from both sides: two days out is still "UnReturned", three is
// "Due". "R" stands for a returned film, and empty text counts as not returned.
TEST(LoanStatusKey, DaysOutGiveTheStatus)
{
    struct Case {
        const char *due, *key;
    } cases[] = {
        {"0", "UnReturned"}, {"2", "UnReturned"}, {"3", "Due"},        {"40", "Due"},
        {"R", "Returned"},   {"", "UnReturned"},  {"x", "UnReturned"}, // unreadable: not returned
    };
    for (const Case &c : cases)
        EXPECT_EQ(masters::LoanStatusKey(QString::fromLatin1(c.due)), c.key) << c.due;
}
