// The film-folder number of result entry ("...", "*New", "Save") and its
// film commands, on the demo department: Joy Miranda (H009504, visit
// 003168OPD, folder XR-09504) in X-ray, whose set-up row numbers folders
// "RF" + counter (last given: 1), with the HMO prefix "H" and the foundation
// prefix "F".
#include "result_entry_fixture.h"

#include "common/file_numbers.h"
#include "common/messages.h"
#include "common/section_setup.h"
#include "lookups/frmpatientlistopd.h"
#include "support/ui.h"

using common::Prog;
using platform::vbNo;
using platform::vbYes;

namespace {

class FileNumberFilms : public ResultEntryTest {
protected:
    void SetUp() override
    {
        ResultEntryTest::SetUp();
        StoredProcs::LoadSectionSetup(QStringLiteral("XR")); // the prefixes
        Prog.RisSetting26 = true;                            // the film commands shown
        // Her visit is billed to a company; by default not as an HMO.
        exec("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = NULL WHERE IDNum = '003168OPD'");
    }
    QString counter()
    {
        return scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    }
    QString storedOf(const QString &hospNum)
    {
        return scalar(
            "SELECT '[' + FileNum + ']' FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND "
            "HospNum = '" +
            hospNum + "'");
    }
    void makeHmo()
    {
        exec("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company, HMOClass) VALUES ('HMO77', "
             "'Carewell', "
             "'P')");
        exec("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = 'HMO77' WHERE IDNum = '003168OPD'");
    }
    void makeFoundation()
    {
        Prog.FoundationCheckEnabled = true;
        exec("UPDATE PATIENT_DATA..tbOutPatient SET Merovin = 1 WHERE IDNum = '003168OPD'");
    }
};

struct NumberCase {
    const char *name;
    const char *counter; // nullptr: the section has no counter row
    bool hmo, foundation;
    std::vector<int> answers; // to "Do you want to generate a new File Number?"
    const char *shown;        // the box after "*New"
    bool newEnabled, saveEnabled;
    // "Save" afterwards: the message, the number stored, the counter.
    const char *saved;
    const char *stored; // nullptr: nothing stored
    const char *counterAfter;
};

} // namespace

TEST_F(FileNumberFilms, NewProposesTheNextNumberAndSaveTakesIt)
{
    const NumberCase cases[] = {
        {"counter row", "1", false, false, {}, "RF2", false, true, "File Number Saved!", "[RF2]", "2"},
        {"HMO patient", "1", true, false, {}, "HRF2", false, true, "File Number Saved!", "[HRF2]", "2"},
        {"foundation patient",
         "1",
         false,
         true,
         {},
         "FRF2",
         false,
         true,
         "File Number Saved!",
         "[FRF2]",
         "2"},
        {"HMO and foundation: foundation first",
         "1",
         true,
         true,
         {},
         "FHRF2",
         false,
         true,
         "File Number Saved!",
         "[FHRF2]",
         "2"},
        {"past 16 bits",
         "32767",
         false,
         false,
         {},
         "RF32768",
         false,
         true,
         "File Number Saved!",
         "[RF32768]",
         "32768"},
        {"wide counter",
         "4000000000",
         false,
         false,
         {},
         "RF4000000001",
         false,
         true,
         "File Number Saved!",
         "[RF4000000001]",
         "4000000001"},
        {"empty counter counts from 0",
         "",
         false,
         false,
         {},
         "RF1",
         false,
         true,
         "File Number Saved!",
         "[RF1]",
         "1"},
        {"no counter row, No",
         nullptr,
         false,
         false,
         {vbNo},
         "",
         true,
         true,
         "No file number found!",
         nullptr,
         nullptr},
        {"no counter row, Yes then No",
         nullptr,
         false,
         false,
         {vbYes, vbNo},
         "",
         false,
         true,
         "No file number found!",
         nullptr,
         nullptr},
        {"no counter row, Yes, Yes then No",
         nullptr,
         false,
         false,
         {vbYes, vbYes, vbNo},
         "",
         false,
         true,
         "No file number found!",
         nullptr,
         nullptr},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.counter)
            exec(
                QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = '%1' WHERE Department = 'XR'")
                    .arg(c.counter));
        else
            exec("DELETE FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
        if (c.hmo) makeHmo();
        if (c.foundation) makeFoundation();
        const QString before = storedOf("H009504");
        frmResultEntry *w = open("8200001", "X");
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->fraFilenum->Visible());

        for (size_t i = 0; i < c.answers.size(); ++i) {
            dialogs.Answer("Do you want to generate a new File Number?", c.answers[i]);
            if (c.answers[i] == vbNo) dialogs.Answer("User cancelled the transaction!");
        }
        ui::Click(w->CmdNewFileNo);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(w->txtFileNo->Text(), c.shown);
        EXPECT_EQ(w->CmdNewFileNo->Enabled(), c.newEnabled);
        EXPECT_EQ(w->cmdOk->Enabled(), c.saveEnabled);
        // The number is only a proposal: nothing moved yet.
        EXPECT_EQ(counter(), c.counter ? QString(c.counter) : QString());

        dialogs.Answer(c.saved);
        ui::Click(w->cmdOk);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(storedOf("H009504"), c.stored ? QString(c.stored) : before);
        EXPECT_EQ(counter(), c.counterAfter ? QString(c.counterAfter) : (c.counter ? c.counter : ""));
        TearDown();
    }
}

TEST_F(FileNumberFilms, SaveOfAPickedTypedOrBlankNumber)
{
    // "..." lists the X-ray folders of the surname; the user picks the
    // patient's own, and Save still moves the counter on.
    exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H777001', 'Miranda', "
         "'Paolo')");
    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum, ControlNum) VALUES "
         "('H777001', 'XR', 'RF-7001', 7001)");
    frmResultEntry *w = open("8200001", "X");
    ASSERT_NE(w, nullptr);
    const QString own = storedOf("H009504").mid(1).chopped(1);
    ASSERT_FALSE(own.isEmpty()); // the demo gives her a folder
    w->txtFileNo->SetText(QString());
    int lists = 0;
    dialogs.OnShow<frmPatientListOPD>([&](frmPatientListOPD &list) {
        ++lists;
        EXPECT_EQ(list.txtSearch->Text(), "Miranda");
        int mine = 0;
        for (int r = 1; r < list.grdTable->Rows(); ++r)
            if (list.grdTable->TextMatrix(r, 1) == own) mine = r;
        ASSERT_GT(mine, 0);
        ui::ClickCell(list.grdTable, mine, 1);
        ui::Click(list.cmdSelect);
    });
    ui::Click(w->cmdFileNum);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(w->txtFileNo->Text(), own);
    EXPECT_EQ(counter(), "1"); // nothing stored by the look-up
    dialogs.Answer("File Number Saved!");
    ui::Click(w->cmdOk);
    EXPECT_EQ(storedOf("H009504"), "[" + own + "]");
    EXPECT_EQ(counter(), "2");

    // A typed number: stored as shown (without its blanks), counter on.
    w->txtFileNo->SetText("  RF-0500 ");
    dialogs.Answer("File Number Saved!");
    ui::Click(w->cmdOk);
    EXPECT_EQ(storedOf("H009504"), "[RF-0500]");
    EXPECT_EQ(counter(), "3");

    // Another patient's number: refused with the reason, nothing moves.
    w->txtFileNo->SetText("RF-7001");
    dialogs.Answer("The file number was not saved:");
    ui::Click(w->cmdOk);
    EXPECT_EQ(storedOf("H009504"), "[RF-0500]");
    EXPECT_EQ(counter(), "3");

    // Only blanks: stored as empty, no number given from the counter.
    w->txtFileNo->SetText("   ");
    dialogs.Answer("File Number Saved!");
    ui::Click(w->cmdOk);
    EXPECT_EQ(storedOf("H009504"), "[]");
    EXPECT_EQ(counter(), "3");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Two workstations draw the same next number; the one that saves second is
// told, gets the next one proposed and stores nothing until it saves again.
TEST_F(FileNumberFilms, TwoWorkstationsNeverStoreOneNumber)
{
    frmResultEntry *w = open("8200001", "X");
    ASSERT_NE(w, nullptr);
    ui::Click(w->CmdNewFileNo);
    ASSERT_EQ(w->txtFileNo->Text(), "RF2");

    // The other workstation, on a connection of its own.
    auto other = another();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(other, QStringLiteral("2001")));
    const std::optional<QString> theirs = common::NextFileNumber("XR");
    ASSERT_EQ(theirs, std::optional<QString>("RF2"));
    EXPECT_EQ(common::StoreDrawnFileNumber("XR", *theirs, {"H000009", "Reyes", "Ana", ""}),
              common::DrawnNumber::Stored);
    common::SetUserSession(session);

    dialogs.Answer("The File Num. RF2 was given to another patient meanwhile. The next number, RF3, is "
                   "proposed; please save again.");
    ui::Click(w->cmdOk);
    EXPECT_EQ(w->txtFileNo->Text(), "RF3");
    EXPECT_EQ(storedOf("H009504"), "[XR-09504]"); // her folder as the demo has it
    EXPECT_EQ(counter(), "2");

    dialogs.Answer("File Number Saved!");
    ui::Click(w->cmdOk);
    EXPECT_EQ(storedOf("H009504"), "[RF3]");
    EXPECT_EQ(storedOf("H000009"), "[RF2]");
    EXPECT_EQ(counter(), "3");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND FileNum "
                     "IN ('RF2', 'RF3')"),
              "2");
}

// The counter step and the store of a drawn number go together: when the
// store fails, the counter stays where it was. A number typed in by hand
// for another patient is passed over by "*New".
TEST_F(FileNumberFilms, ADrawnNumberThatCannotBeStoredLeavesTheCounter)
{
    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000009', 'XR', "
         "'RF2')");
    frmResultEntry *w = open("8200001", "X");
    ASSERT_NE(w, nullptr);
    ui::Click(w->CmdNewFileNo);
    ASSERT_EQ(w->txtFileNo->Text(), "RF3");
    // The server refuses the store.
    db->SetStatementHook([](const QString &sql) {
        if (sql.contains("spRadio_FileNumUpdate", Qt::CaseInsensitive))
            throw platform::DbError(50000, QStringLiteral("spRadio_FileNumUpdate: refused."));
    });
    dialogs.Answer("The file number was not saved:");
    ui::Click(w->cmdOk);
    db->SetStatementHook({});
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(storedOf("H009504"), "[XR-09504]");
}

TEST_F(FileNumberFilms, FilmCommandsHandTheRequestOnOrSayTheyAreNotThereYet)
{
    frmResultEntry *w = open("8200001", "X");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdFilms->isVisibleTo(w));
    EXPECT_EQ(w->FilmAdjustOrWaste(), 0);

    // No film windows yet: each command says so.
    dialogs.Answer(common::NotAvailableText);
    ui::Click(w->cmdFilms);
    dialogs.Answer(common::NotAvailableText);
    ui::Click(w->cmdFilmsReleased);
    EXPECT_EQ(w->FilmAdjustOrWaste(), 2);
    EXPECT_EQ(dialogs.Pending(), 0u);

    QStringList inventory, released;
    results::Services().showFilmInventory = [&](const QString &r) { inventory << r; };
    results::Services().showFilmsReleased = [&](const QString &r) { released << r; };
    ui::Click(w->cmdFilms);
    ui::Click(w->cmdFilmsReleased);
    EXPECT_EQ(inventory, QStringList{"8200001"});
    EXPECT_EQ(released, QStringList{"8200001"});

    // Without a request number "Films Used" does nothing at all.
    w->txtTransNo->SetText(QString());
    ui::Click(w->cmdFilms);
    results::Services().showFilmInventory = nullptr;
    w->txtTransNo->SetText("  ");
    ui::Click(w->cmdFilms);
    EXPECT_EQ(inventory, QStringList{"8200001"});
    EXPECT_TRUE(dialogs.Messages().size() == 2u);
    results::ResetResultEntryHooks();
}

// A draft saved with the number "*New" drew takes it from the counter in the
// same save; when another workstation took it first, nothing is saved and
// the next number is proposed.
TEST_F(FileNumberFilms, AResultSavedWithADrawnNumberTakesItFromTheCounter)
{
    Prog.RisSetting3 = true;
    frmResultEntry *w = open("8200001", "X");
    ASSERT_NE(w, nullptr);
    ui::Click(w->CmdNewFileNo);
    ASSERT_EQ(w->txtFileNo->Text(), "RF2");
    auto other = another();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(other, QStringLiteral("2001")));
    ASSERT_EQ(common::StoreDrawnFileNumber("XR", "RF2", {"H000009", "Reyes", "Ana", ""}),
              common::DrawnNumber::Stored);
    common::SetUserSession(session);

    w->txtInterpretation->SetText(w->txtInterpretation->Text() + "\nNo active disease.");
    dialogs.Answer("The File Num. RF2 was given to another patient meanwhile. The next number, RF3, is "
                   "proposed; please save again.");
    ui::Press(w->txtInterpretation, platform::vbKeyF5);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200001'"), "X");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"), "0");
    EXPECT_EQ(w->txtFileNo->Text(), "RF3");
    EXPECT_EQ(counter(), "2");

    ui::Press(w->txtInterpretation, platform::vbKeyF5);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200001'"), "Y");
    EXPECT_EQ(storedOf("H009504"), "[RF3]");
    EXPECT_EQ(counter(), "3");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A file number typed in the result window, on a stored draft, that the
// section already gave another patient: the draft stores nothing, says whose
// number it is, and keeps what the radiologist typed; her own folder number
// stays.
TEST_F(FileNumberFilms, ANumberTypedThatAnotherPatientHoldsIsRefusedWithTheResult)
{
    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000009', 'XR', "
         "'XR-0999')");
    Prog.RisSetting3 = true; // file numbers kept with results
    const QString before =
        scalar("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'");
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    w->txtInterpretation->SetText("No active infiltrates.");
    w->txtFileNo->SetText("XR-0999");
    dialogs.Answer("The result was not saved:");
    ui::Press(w->txtInterpretation, platform::vbKeyF5);

    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(w->txtInterpretation->Text(), "No active infiltrates.");
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_TRUE(dialogs.Messages().back().text.contains("the file number XR-0999 of XR is already H000009's"))
        << dialogs.Messages().back().text.toStdString();
    EXPECT_EQ(scalar("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'"),
              before);
    EXPECT_EQ(storedOf("H009504"), "[XR-09504]");
    EXPECT_EQ(storedOf("H000009"), "[XR-0999]");
}
