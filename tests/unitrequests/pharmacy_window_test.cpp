// The clerk's pharmacy and supply requests, start to end, on the demo
// department: the patient picked, items typed by code and by name with their
// dosage and quantity, rows added and removed, and the complete lines saved
// to the nursing log book (read back).
#include "pharmacy_suite.h"

#include "common/state.h"
#include "components/druglist_window.h"
#include "platform/forms/keys.h"

#include "server/connection/embedded_connection.h"
#include "support/dying_vfs.h"
#include "support/ui.h"

#include <QTemporaryDir>

#include <sqlite3.h> // the disk's error codes

#include <gtest/gtest.h>

using common::Prog;
using namespace unitrequests;

namespace {

class PharmacyWindow : public PharmacySuite {};

// The item remarks hold 30 characters, a letter beyond the Basic
// Multilingual Plane one of them: 29 letters and two emoji pasted keep the
// first emoji whole and refuse the second, and the log book stores what the
// cell held, letter for letter.
TEST_F(PharmacyWindow, RemarksHoldThirtyCharactersAndAreStoredWhole)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const QString letters(29, QLatin1Char('R'));
    const Remarks remarks = pasteRemarks("100020", letters + emoji + emoji);
    EXPECT_EQ(remarks.held, letters + emoji);
    EXPECT_EQ(remarks.stored, letters + emoji);
}

TEST_F(PharmacyWindow, AnInPatientsMedicinesByCodeAndByNameGoToTheLogBook)
{
    const QString admission = "100020";
    const QString doctor = scalar("SELECT AttendingDR1 FROM PATIENT_DATA..tbPatient WHERE IDNum = '100020'");
    ASSERT_FALSE(doctor.isEmpty());
    const QString before = logBook(admission);
    openPharmacy([&](frmPHEntry &w) {
        EXPECT_EQ(w.Caption(), "Pharmacy Request Entry");
        EXPECT_TRUE(w.optType(2)->Value());
        // Nothing can be entered before a patient is picked.
        EXPECT_FALSE(w.mshflexEntry->isEnabled());
        EXPECT_FALSE(w.txtEntry->isEnabled());
        EXPECT_EQ(w.lblMessage->Caption(),
                  "Type Item Code or first 4 letters of Item Name then Press <Enter>....");

        pickConfined(w, admission);
        ASSERT_EQ(w.txtIDNum->Text(), admission);
        EXPECT_EQ(w.txtRoomNo->Text(), roomClassOf(admission));
        EXPECT_TRUE(w.txtPname->Text().contains(", "));
        EXPECT_TRUE(w.mshflexEntry->isEnabled());
        ASSERT_TRUE(editing(w, 1, medcol::Code));

        // By code: the name and price, then the dosage proposes a quantity.
        enter(w, "20101");
        EXPECT_EQ(line(w, 1), "20101|PARACETAMOL 500MG TAB|||2.50||0|2.50");
        ASSERT_TRUE(editing(w, 1, medcol::Freq));
        ui::Type(w.txtEntry, "tid");
        EXPECT_EQ(w.lblMessage->Caption(),
                  "Type Dosage Code or first letters of Dosage Name then Press <Enter>....");
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Freq), "TID");
        ASSERT_TRUE(editing(w, 1, medcol::Quantity));
        EXPECT_EQ(w.txtEntry->Text(), "3");
        enter(w, "4");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Amount), "10");
        ASSERT_TRUE(editing(w, 1, medcol::Remarks));
        enter(w, "after meals");
        // The complete row brought the next one, numbered 2.
        ASSERT_EQ(w.mshflexEntry->Rows(), 3);
        EXPECT_EQ(numbers(w), "1,2");
        ASSERT_TRUE(editing(w, 2, medcol::Code));

        // By name: the list of medicines, titled so.
        QString title;
        dialogs.OnShow<Jurrow::frmListDrugs>([&](Jurrow::frmListDrugs &list) {
            title = list.Caption();
            ui::Click(list.cmdSelect);
        });
        enter(w, "amox");
        EXPECT_EQ(title, "List Of Medicines");
        EXPECT_EQ(line(w, 2), "20102|AMOXICILLIN 500MG CAP|||9.25||0|9.25");
        enter(w, "BID");
        enter(w, "1/2"); // the quantity as typed, priced by its leading number
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, medcol::Quantity), "1/2");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, medcol::Amount), "9.25");
        enter(w, "");
        ASSERT_EQ(w.mshflexEntry->Rows(), 4);

        // A third line left incomplete is not sent.
        enter(w, "20105");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(3, medcol::Amount), "12.50");
        ui::Click(w.cmdMedOption(0));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmPHEntry::Default().IsLoaded());
    const QString who = "|" + doctor + "|2001|";
    EXPECT_EQ(logBook(admission), (before.isEmpty() ? "" : before + "\n") + "20101|I|PH|4|10|TID" + who +
                                      "AFTER MEALS|PARACETAMOL 500MG TAB|XR|0\n20102|I|PH|1/2|9.25|BID" +
                                      who + "|AMOXICILLIN 500MG CAP|XR|0");
    // Both lines carry the one request time.
    EXPECT_EQ(
        scalar("SELECT COUNT(DISTINCT RequestDate) FROM STATION..tbNurseLogbook WHERE Idnum = '100020'"),
        "1");
}

TEST_F(PharmacyWindow, AnOutPatientsSuppliesArePricedAtTheOutPatientPrice)
{
    const QString visit = "000016OPD";
    const QString doctor =
        scalar("SELECT DoctorID1 FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000016OPD'");
    ASSERT_FALSE(doctor.isEmpty());
    openSupply([&](frmCSEntry &w) {
        EXPECT_EQ(w.Caption(), "CSS Request Entry");
        EXPECT_FALSE(w.fmeItemList->isEnabled());
        EXPECT_FALSE(w.cmdMedOption(0)->isEnabled());
        pickVisit(w, visit);
        ASSERT_EQ(w.txtIDNum->Text(), visit);
        EXPECT_EQ(w.txtRoomNo->Text(), "OPD");
        EXPECT_TRUE(w.fmeItemList->isEnabled());
        EXPECT_TRUE(w.cmdMedOption(0)->isEnabled());

        // A code goes straight on to the quantity: no dosage for supplies.
        enter(w, "30102");
        EXPECT_EQ(line(w, 1), "30102|IV CANNULA G22|||95||0|85");
        ASSERT_TRUE(editing(w, 1, medcol::Quantity));
        enter(w, "2");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Amount), "170");
        // Entered again, the same amount.
        ui::Press(w.txtEntry, platform::vbKeyHome);
        ui::ClickCell(w.mshflexEntry, 1, medcol::Quantity);
        enter(w, "2");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Amount), "170");
        enter(w, "left arm");
        ASSERT_TRUE(editing(w, 2, medcol::Code));
        ui::Click(w.cmdMedOption(0));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(logBook(visit), "30102|O|CS|2|170||" + doctor + "|2001|LEFT ARM|IV CANNULA G22|XR|0");
}

// The supply window prices a confined patient's quantity at the in-patient
// price of the item on that row, however the rows were entered.
TEST_F(PharmacyWindow, AConfinedPatientsSupplyKeepsItsOwnInPatientPricePerRow)
{
    openSupply([&](frmCSEntry &w) {
        pickConfined(w, "100013");
        ASSERT_EQ(w.txtIDNum->Text(), "100013");
        enter(w, "30102"); // 95 in, 85 out
        enter(w, "2");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Amount), "190");
        enter(w, "");
        enter(w, "30104"); // 12.5 in, 11 out
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, medcol::Amount), "12.5");
        enter(w, "3");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, medcol::Amount), "37.5");
        // Back on the first row, a new quantity at the first item's price.
        ui::ClickCell(w.mshflexEntry, 1, medcol::Quantity);
        ASSERT_TRUE(editing(w, 1, medcol::Quantity));
        enter(w, "3");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Amount), "285");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, medcol::Amount), "37.5");
        ui::Click(w.cmdMedOption(1));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(logBook("100013"), "");
}

TEST_F(PharmacyWindow, F3AndTheDeleteButtonRemoveRows)
{
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, "100021");
        for (const char *code : {"20101", "20102", "20105"}) {
            enter(w, code);
            enter(w, "OD");
            enter(w, "1");
            enter(w, "");
        }
        ASSERT_EQ(numbers(w), "1,2,3,4");
        // F3 on row 2: removed without a question, the numbers left as they
        // were; the next row added takes the lowered count.
        ui::ClickCell(w.mshflexEntry, 2, medcol::Code);
        ui::Press(w.txtEntry, platform::vbKeyF3);
        EXPECT_EQ(numbers(w), "1,3,4");
        EXPECT_TRUE(editing(w, 3, medcol::Code));
        enter(w, "20102");
        enter(w, "OD");
        enter(w, "1");
        enter(w, "");
        EXPECT_EQ(numbers(w), "1,3,4,4");

        // F3 on row 1 empties it in place.
        ui::ClickCell(w.mshflexEntry, 1, medcol::Code);
        ui::Press(w.txtEntry, platform::vbKeyF3);
        EXPECT_EQ(w.mshflexEntry->Rows(), 5);
        EXPECT_EQ(line(w, 1), "||||||0|2.50");

        // Delete on an empty row asks nothing.
        dialogs.Answer("Row cannot be deleted because there are no entries yet.");
        ui::ClickCell(w.mshflexEntry, 4, medcol::Code);
        ui::Click(w.cmdMedOption(2));
        EXPECT_EQ(dialogs.Pending(), 0u);
        // No keeps the rows and renumbers them.
        ui::ClickCell(w.mshflexEntry, 2, medcol::Code);
        dialogs.Answer("Are you sure to delete the request?", platform::vbNo);
        ui::Click(w.cmdMedOption(2));
        EXPECT_EQ(numbers(w), "1,2,3,4");
        // Yes removes the current row.
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, medcol::Code), "20105");
        dialogs.Answer("Are you sure to delete the request?", platform::vbYes);
        ui::Click(w.cmdMedOption(2));
        EXPECT_EQ(numbers(w), "1,2,3");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, medcol::Code), "20102");
        EXPECT_EQ(dialogs.Pending(), 0u);
        ui::Click(w.cmdMedOption(1));
    });
    EXPECT_EQ(logBook("100021"), "");
}

// Each refusal of a pick names its reason; a refusal that leaves another
// patient in the boxes than the one picked before turns Save and the grid
// off until a patient passes.
TEST_F(PharmacyWindow, RefusedPatientsAreNamedAndNothingIsSavedForThem)
{
    struct Case {
        const char *name;
        bool supply;
        bool outPatient;
        const char *patient;
        const char *message;
        const char *title;
    };
    const Case cases[] = {
        {"revoked visit", false, true, "900002OPD", "Patient's Registration is Revoked.", "Message"},
        {"closed bill", false, true, "900001OPD",
         "Cannot post charges because the patient's account has already been closed. \r\nPlease contact "
         "BILLING "
         "DEPARTMENT for further instructions.",
         "Closed Bill"},
        {"visit on cash basis", true, true, "900003OPD",
         "Cannot post charges because the patient's account has been made under cash basis. ", "Message"},
        {"supply, revoked visit", true, true, "900002OPD", "Patient's Registration is Revoked.", "Message"},
        {"admission on cash basis", true, false, "100003",
         "Patient's account has been placed under cash basis.", "Message"},
        {"admission closed to the pharmacy", true, false, "190001",
         "Patient's account has already been closed.", "Message"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = logBookCount();
        const auto user = [&](frmMedEntry &w) {
            pickConfined(w, "100011");
            ASSERT_EQ(w.txtIDNum->Text(), "100011");
            if (c.supply) {
                enter(w, "30101");
            } else {
                enter(w, "20101");
                enter(w, "OD");
            }
            enter(w, "1");
            ASSERT_TRUE(w.CompleteRow(1));
            // The line is dropped before the other patient is looked up.
            dialogs.Answer("Abandon current entry?", platform::vbYes);
            dialogs.Answer(c.message);
            if (c.outPatient)
                pickVisit(w, c.patient);
            else
                pickConfined(w, c.patient);
            ASSERT_EQ(dialogs.Pending(), 0u);
            const platform::Message &shown = dialogs.Messages().back();
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.title, c.title);
            if (w.txtIDNum->Text() != "100011") {
                EXPECT_FALSE(w.cmdMedOption(0)->isEnabled());
                EXPECT_FALSE(w.mshflexEntry->isEnabled());
            }
            // The first patient again: Save comes back, with an empty grid.
            pickConfined(w, "100011");
            EXPECT_TRUE(w.cmdMedOption(0)->isEnabled());
            EXPECT_FALSE(w.CompleteRow(1));
            ui::Click(w.cmdMedOption(1));
        };
        if (c.supply)
            openSupply([&](frmCSEntry &w) { user(w); });
        else
            openPharmacy([&](frmPHEntry &w) { user(w); });
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(logBookCount(), before);
    }
}

TEST_F(PharmacyWindow, SaveBeforeAPatientSendsNothingAndCloses)
{
    const int before = logBookCount();
    openPharmacy([&](frmPHEntry &w) {
        EXPECT_TRUE(w.cmdMedOption(0)->isEnabled());
        ui::Click(w.cmdMedOption(0));
    });
    EXPECT_FALSE(frmPHEntry::Default().IsLoaded());
    EXPECT_EQ(logBookCount(), before);
}

TEST_F(PharmacyWindow, EscapeInTheNameBoxClosesEitherWindow)
{
    openPharmacy([&](frmPHEntry &w) { ui::Press(w.txtPname, platform::vbKeyEscape); });
    openSupply([&](frmCSEntry &w) { ui::Press(w.txtPname, platform::vbKeyEscape); });
    EXPECT_EQ(dialogs.ShownModal(), QStringList({"frmPHEntry", "frmCSEntry"}));
}

// The pharmacy window on a copy of the department of the test's own, on a
// disk that refuses the sync of the server's log once asked to.
class PharmacyOnDisk : public PharmacySuite {
protected:
    void SetUp() override
    {
        db.reset();
        department = openCopyOnFailingDisk(own.path());
        PharmacySuite::SetUp();
    }
    void TearDown() override
    {
        servertest::stopFailingFileCalls();
        PharmacySuite::TearDown();
        common::SetUserSession(nullptr);
        department.reset();
    }
    QTemporaryDir own;
};

// The request's lines saved as the disk refuses every sync of the server's
// log from their commit on: the lines may be found kept after a restart, so
// the clerk is told that whether they were saved is not known and Save
// stays disabled; once the disk writes again the server settles it: no line
// was kept.
TEST_F(PharmacyOnDisk, LinesWhoseCommitTheDiskLeftOpenAreToldNotKnownAndNotSentAgain)
{
    const int before = logBookCount();
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, "100020");
        enter(w, "20101");
        enter(w, "tid");
        enter(w, "4");
        enter(w, "after meals");
        dialogs.Answer(
            "Error While Saving Pharmacy Requests  There was a problem saving the pharmacy request "
            "(committing: disk I/O error). Whether it was saved is not known: do not save it again "
            "before looking it up once the disk works again. Please contact IT Department.");
        servertest::failFileCalls(servertest::FileCall::Sync, "server.db-wal", 1, 0, SQLITE_IOERR_FSYNC);
        ui::Click(w.cmdMedOption(0));
        EXPECT_GE(servertest::fileCallsFailed(), 1);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_FALSE(w.cmdMedOption(0)->isEnabled());
        servertest::stopFailingFileCalls();
        ui::Press(w.txtPname, platform::vbKeyEscape);
    });
    EXPECT_EQ(logBookCount(), before);
}

} // namespace
