// The assessment window's patient: which look-up a typed text asks, the
// pick list when several patients match (and nothing filled when it is
// closed unpicked), a walk-in typed by hand or handed back by the walk-in
// registration, the reader's fee of the patient shown, and leaving an
// unsaved entry.
#include "assess_entry_fixture.h"

#include "assessment/assess_entry_rules.h"
#include "assessment/walkin_rules.h"
#include "lookups/frmpatientlist.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

using assessment::PatientType;
using common::Prog;

namespace {

class AssessEntryPatient : public AssessEntryTest {
protected:
    // The clerk comes back to the window from another window of the
    // program (the films, the SOP, the walk-in registration): the window
    // becomes the active one again.
    static void comeBack(frmAssess &w)
    {
        platform::Form other(QStringLiteral("frmOther"));
        other.Show();
        ui::WaitFor([&] { return other.isActiveWindow(); });
        other.Hide();
        ui::Activate(w);
    }
    // In the pick list: the surname searched, the row of `id` chosen, OK.
    static void pick(frmPatientList &list, const QString &id)
    {
        ui::Press(list.txtSearch, platform::vbKeyReturn);
        for (int r = 1; r < list.flexMSHList->Rows(); ++r)
            if (list.flexMSHList->TextMatrix(r, 0) == id) list.flexMSHList->SetRow(r);
        ASSERT_EQ(list.flexMSHList->TextMatrix(list.flexMSHList->Row(), 0), id);
        ui::Click(list.cmdOK);
    }
};

TEST(AssessEntryPatientSearch, TheTypedTextChoosesTheCategoryFieldAndText)
{
    struct Case {
        const char *name;
        PatientType type;
        const char *hosp, *id, *surname;
        int category, field;
        const char *text;
    };
    const Case cases[] = {
        {"walk-in handed back", PatientType::WalkIn, "W100", "", "W100", 1, 2, "W100"},
        {"out-patient with an ID", PatientType::OutPatient, "", "000002OPD", "SANTOS", 4, 2, "000002OPD"},
        {"ID CASH: the surname", PatientType::OutPatient, "", "CASH", "SANTOS", 4, 3, "SANTOS"},
        {"ID of one character: the surname", PatientType::Confined, "", "1", "SANTOS", 3, 3, "SANTOS"},
        {"surname of digits", PatientType::OutPatient, "", "", "100021", 4, 2, "100021"},
        {"surname ending in B", PatientType::OutPatient, "", "", "12345B", 4, 2, "12345B"},
        {"surname beginning with T", PatientType::Confined, "", "", "TORRES", 3, 2, "TORRES"},
        {"any other surname", PatientType::Confined, "", "", "SANTOS", 3, 3, "SANTOS"},
        {"walk-in without a number", PatientType::WalkIn, "", "ASSESS", "CRUZ", 1, 2, "ASSESS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const assessment::PatientSearch s = assessment::ChoosePatientSearch(c.type, c.hosp, c.id, c.surname);
        EXPECT_EQ(s.category, c.category);
        EXPECT_EQ(s.field, c.field);
        EXPECT_EQ(s.text, c.text);
    }
}

TEST_F(AssessEntryPatient, SeveralPatientsOpenThePickListAndThePickedOneIsFilledIn)
{
    const Patient first = outPatient("QUEVEDO", "ANA");
    const Patient second = outPatient("QUEVEDO", "BEN");
    open([&](frmAssess &w) {
        dialogs.OnShow<frmPatientList>([&](frmPatientList &list) {
            EXPECT_EQ(list.ListOption, 4);
            EXPECT_EQ(list.SearchField, 3);
            EXPECT_EQ(list.txtSearch->Text(), "QUEVEDO");
            EXPECT_FALSE(list.cmbPatientCode->Enabled());
            pick(list, second.id);
        });
        findPatient(w, "QUEVEDO");
        EXPECT_EQ(w.txtIDNum->Text(), second.id);
        EXPECT_EQ(w.txtFname->Text(), "BEN");
        EXPECT_EQ(w.txtHospNum->Text(), second.hosp);
        EXPECT_TRUE(w.fraExams->Enabled());
        leave(w);
    });
    EXPECT_NE(first.id, second.id);
}

TEST_F(AssessEntryPatient, APickListClosedUnpickedFillsNothing)
{
    outPatient("QUEVEDO", "ANA");
    outPatient("QUEVEDO", "BEN");
    const Patient other = outPatient("QUIAMBAO", "CARLO");
    open([&](frmAssess &w) {
        // A patient found before: the look-up's shared answer holds him.
        findPatient(w, other.last);
        ASSERT_EQ(w.txtHospNum->Text(), other.hosp);
        dialogs.OnShow<frmPatientList>([](frmPatientList &list) { ui::Click(list.cmdCancel); });
        findPatient(w, "QUEVEDO");
        EXPECT_EQ(w.txtSname->Text(), "QUEVEDO");
        EXPECT_EQ(w.txtHospNum->Text(), "");
        EXPECT_EQ(w.txtIDNum->Text(), "");
        EXPECT_EQ(w.txtFname->Text(), "");
        EXPECT_FALSE(w.fraExams->Enabled());
        leave(w);
    });
}

TEST_F(AssessEntryPatient, AnEmptySearchTextIsAskedFor)
{
    open([&](frmAssess &w) {
        dialogs.Answer("Enter search text.");
        ui::Click(w.cmdFind);
        EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
        EXPECT_FALSE(w.fraExams->Enabled());
        ui::Click(w.cmdClose);
    });
}

TEST_F(AssessEntryPatient, AWalkInIsTypedByHandIntoTheExams)
{
    open([&](frmAssess &w) {
        ASSERT_TRUE(w.optWalkin->isVisibleTo(&w)); // the demo's sections register walk-ins
        ui::Click(w.optWalkin);
        EXPECT_EQ(w.Label6->Caption(), "Walk-in Entry");
        EXPECT_FALSE(w.cmdFind->isVisibleTo(&w));
        EXPECT_EQ(w.txtIDNum->Text(), "ASSESS");
        EXPECT_EQ(w.txtHospNum->Text(), "CASH");
        ui::Type(w.txtSname, "dela cruz");
        ui::Press(w.txtSname, platform::vbKeyReturn);
        EXPECT_EQ(w.txtSname->Text(), "DELA CRUZ");
        EXPECT_EQ(w.txtHospNum->Text(), "CASH"); // a walk-in's surname empties nothing
        EXPECT_TRUE(w.txtFname->hasFocus());
        ui::Type(w.txtFname, "juan");
        ui::Press(w.txtFname, platform::vbKeyReturn);
        ui::Type(w.txtMname, "o'hara");
        EXPECT_EQ(w.txtMname->Text(), "O`HARA");
        EXPECT_FALSE(w.fraExams->Enabled());
        ui::Press(w.txtMname, platform::vbKeyReturn);
        EXPECT_TRUE(w.fraExams->Enabled());
        typeExam(w, 1, "XR003");
        EXPECT_EQ(cell(w, 1, cols().price), money(rate("XR", "XR003", "A")));
        const assessment::AssessmentEntry entry = w.Entry();
        EXPECT_EQ(entry.header.patientType, PatientType::WalkIn);
        EXPECT_EQ(entry.header.lastName, "DELA CRUZ");
        EXPECT_EQ(entry.header.middleName, "O`HARA");
        leave(w);
    });
}

// A clerk whose keyboard composes letters (a dead key, an input method)
// hands them to the boxes as a commit, not as keys: they are upper-cased
// and the apostrophe becomes a backtick as typed ones, and the quantity
// takes no letter so composed.
TEST_F(AssessEntryPatient, LettersComposedIntoAWalkInAreTakenAsTypedOnes)
{
    struct Case {
        const char *name;
        platform::Ctl<platform::TextBox> frmAssess::*box;
        const char *typedBefore, *committed, *typedAfter;
        QString expected;
    };
    const Case cases[] = {
        {"a dead key's apostrophe", &frmAssess::txtSname, "o", "'", "neil", "O`NEIL"},
        {"an n with a tilde between typed letters", &frmAssess::txtSname, "pe", "\u00f1", "a", "PE\u00d1A"},
        {"an accented name committed whole", &frmAssess::txtFname, "", "jos\u00e9", "", "JOS\u00c9"},
        {"an umlaut", &frmAssess::txtMname, "m", "\u00fc", "ller", "M\u00dcLLER"},
    };
    open([&](frmAssess &w) {
        ui::Click(w.optWalkin);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            platform::TextBox *box = (w.*c.box).get();
            box->SetText(QString());
            ui::Type(box, QString::fromUtf8(c.typedBefore));
            ui::Compose(box, QString::fromUtf8(c.committed));
            ui::Type(box, QString::fromUtf8(c.typedAfter));
            EXPECT_EQ(box->Text(), c.expected);
        }
        ui::Press(w.txtMname, platform::vbKeyReturn);
        const assessment::AssessmentEntry entry = w.Entry();
        EXPECT_EQ(entry.header.lastName, QStringLiteral("PE\u00d1A"));
        EXPECT_EQ(entry.header.firstName, QStringLiteral("JOS\u00c9"));
        EXPECT_EQ(entry.header.middleName, QStringLiteral("M\u00dcLLER"));

        const common::GridColumns &c = cols();
        typeExam(w, 1, "XR002"); // its quantity is open
        ASSERT_EQ(w.grdTable->Col(), c.quantity);
        w.txtEntry->SetText(QString());
        ui::Type(w.txtEntry, "2");
        ui::Compose(w.txtEntry, "\u00e9x");
        EXPECT_EQ(w.txtEntry->Text(), "2");
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        EXPECT_EQ(cell(w, 1, c.quantity), "2");
        EXPECT_EQ(cell(w, 1, c.amount), money(rate("XR", "XR002", "A") * 2));
        leave(w);
    });
}

// A commit holding Enter (dictation, a name pasted through the input
// method) moves on as the key does: what follows it is the first name's,
// as the same keys typed give.
TEST_F(AssessEntryPatient, ACommitHoldingEnterTypesItsRestIntoTheFirstName)
{
    open([&](frmAssess &w) {
        ui::Click(w.optWalkin);
        ui::Compose(w.txtSname, "smith\njohn");
        EXPECT_EQ(w.txtSname->Text(), "SMITH");
        EXPECT_EQ(w.txtFname->Text(), "JOHN");
        EXPECT_TRUE(w.txtFname->hasFocus());
        leave(w);
    });
}

// A walk-in's names hold 30 characters, a letter beyond the Basic
// Multilingual Plane one of them: it fits the last place, typed, pasted or
// committed, and is refused whole past it, never cut in half.
TEST_F(AssessEntryPatient, ANameHoldsThirtyCharactersWhateverTheirPlane)
{
    const QString emoji = QStringLiteral("\U0001F600");
    const QString letters29(29, QLatin1Char('A'));
    open([&](frmAssess &w) {
        ui::Click(w.optWalkin);
        w.txtSname->SetText(letters29);
        QApplication::clipboard()->setText(emoji + emoji);
        ui::Chord(w.txtSname, Qt::Key_V, Qt::ControlModifier, "v");
        EXPECT_EQ(w.txtSname->Text(), letters29 + emoji);
        ui::Compose(w.txtSname, emoji);
        ui::Type(w.txtSname, emoji);
        EXPECT_EQ(w.txtSname->Text(), letters29 + emoji);
        leave(w);
    });
}

// The walk-in registration hands its number back: the next activation
// looks the patient up, once; later activations keep what the clerk typed.
TEST_F(AssessEntryPatient, AWalkInHandedBackIsLookedUpOnceAndTheClerksDoctorStays)
{
    const Patient p = outPatient("QUIJANO", "DORA");
    open([&](frmAssess &w) {
        ui::Click(w.optWalkin);
        ASSERT_TRUE(assessment::AssessmentHandBack());
        assessment::AssessmentHandBack()(p.hosp);
        EXPECT_TRUE(w.SearchNow);
        EXPECT_EQ(w.HospitalNumber, p.hosp);
        comeBack(w);
        EXPECT_FALSE(w.SearchNow);
        EXPECT_EQ(w.txtSname->Text(), p.last);
        EXPECT_EQ(w.txtFname->Text(), p.first);
        EXPECT_EQ(w.txtHospNum->Text(), p.hosp);
        EXPECT_TRUE(w.fraExams->Enabled());
        // The clerk names the doctor; coming back to the window (from the
        // films or the SOP) re-reads no patient over it.
        w.txtDoctorID->SetText("0");
        w.txtDoctor->SetText("DR. OUTSIDE");
        comeBack(w);
        EXPECT_EQ(w.txtDoctor->Text(), "DR. OUTSIDE");
        leave(w);
    });
    EXPECT_FALSE(assessment::AssessmentHandBack()); // only while the window is open
}

// The reader's fee is by the rate class of the patient shown, as soon as
// he is found.
TEST_F(AssessEntryPatient, TheReadersFeeIsThatOfThePatientFoundNotOfThePreviousOne)
{
    // A confined patient in a room of class B or beyond.
    const QString admission = scalar(
        "SELECT TOP 1 p.IDNum FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = "
        "p.RoomID WHERE p.DcrDate IS NULL AND r.RoomClassID IN ('B', 'C', 'D', 'E') ORDER BY p.IDNum");
    ASSERT_FALSE(admission.isEmpty());
    const QString roomClass = roomClassOf(admission);
    const QString fee = platform::vb::CStr(platform::vb::Val(scalar(
        QStringLiteral("SELECT ReaderFee%1 FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND "
                       "ItemID = 'XR003'")
            .arg(roomClass))));
    const Patient out = outPatient();
    open([&](frmAssess &w) {
        // An out-patient first: his class is A.
        findPatient(w, out.last);
        typeExam(w, 1, "XR001");
        EXPECT_EQ(w.PatientRoomClass, "A");
        ui::Click(w.optConfined);
        findPatient(w, admission);
        ASSERT_EQ(w.txtIDNum->Text(), admission);
        EXPECT_EQ(w.PatientRoomClass, roomClass);
        typeExam(w, 1, "XR003");
        EXPECT_EQ(cell(w, 1, cols().readerFee), fee);
        leave(w);
    });
}

TEST_F(AssessEntryPatient, LeavingAnUnsavedEntryAsksAndNoKeepsTheWindowOpen)
{
    const Patient p = outPatient();
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        dialogs.Answer("Abandon current entry?", platform::vbNo);
        ui::Click(w.cmdClose);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtSname->Text(), p.last);
        EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
        leave(w);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
}

} // namespace
