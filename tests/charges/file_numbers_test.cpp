// Film file numbers: the frame proposes the section's next number, offers
// another when a typed one is another patient's, stores with the counter
// advanced; a request saved with a "*New" number takes it from the counter
// once, and is told when another workstation took it meanwhile.
#include "charges/file_numbers.h"
#include "charges/request_saver.h"

#include "common/state.h"

#include "support/program_fixture.h"
#include "support/saving_rows.h"

using charges::RequestSnapshot;
using common::Prog;

namespace {

class FakeFileNumberHost : public charges::FileNumberHost {
public:
    QString text;
    bool newEnabled = true, storeEnabled = true;
    QString FileNumberText() const override { return text; }
    void SetFileNumberText(const QString &t) override { text = t; }
    void SetNewNumberEnabled(bool e) override { newEnabled = e; }
    void SetStoreNumberEnabled(bool e) override { storeEnabled = e; }
    void FocusFileNumber() override {}
    QString StayNumber() const override { return "100001"; }
    QString HospNo() const override { return "H1"; }
    charges::PatientNames Names() const override { return {" O`Neil ", "Sean", "Park"}; }
};

class FileNumbers : public ProgramTest {
protected:
    FileNumbers()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
        exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum, ControlNum) VALUES "
             "('H2', 'XR', 'RF40', 40)");
    }
    QString counter()
    {
        return scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    }
    QString numberOf(const QString &hosp)
    {
        return scalar(
            "SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND HospNum = '" +
            hosp + "'");
    }
    FakeFileNumberHost host;
    charges::FileNumberFrame frame{host};
};

TEST_F(FileNumbers, TheFrameProposesChecksAndStores)
{
    EXPECT_EQ(charges::ProposeFileNumber("XR", false), std::optional<QString>("RF42"));
    EXPECT_EQ(charges::ProposeFileNumber("XR", true), std::optional<QString>(Prog.SetupHMOFileNum + "RF42"));
    EXPECT_FALSE(charges::ProposeFileNumber("CT", false));

    frame.NewNumber();
    EXPECT_EQ(host.text, "RF42");
    EXPECT_TRUE(frame.NumberIsNew());
    frame.Edited();
    EXPECT_FALSE(frame.NumberIsNew());

    // Another patient's number: a computer-generated one (Yes) or none (No).
    host.text = "RF40";
    dialogs.Answer(
        "The File Num. RF40 is assigned to Reyes, Ana Cruz. Do you want to use a computer generated "
        "number?",
        platform::vbYes);
    frame.Validate();
    EXPECT_EQ(host.text, "0000000041");
    host.text = "RF40";
    dialogs.Answer("is assigned to Reyes", platform::vbNo);
    frame.Validate();
    EXPECT_EQ(host.text, "");

    dialogs.Answer("No file number found!");
    frame.Store();

    host.text = "RF42";
    dialogs.Answer("File Number Saved!");
    frame.Store();
    EXPECT_EQ(numberOf("H1"), "RF42");
    EXPECT_EQ(counter(), "42");
}

TEST_F(FileNumbers, WithoutASetUpRowNewAsksUntilCancelled)
{
    rows::makeCurrent("US");
    exec("DELETE FROM RADIOLOGY..tbRadioSetup WHERE Department = 'US'");
    dialogs.Answer("Do you want to generate a new File Number?", platform::vbYes);
    dialogs.Answer("Do you want to generate a new File Number?", platform::vbNo);
    dialogs.Answer("User cancelled the transaction!");
    frame.NewNumber();
    EXPECT_EQ(host.text, "");
    // Once a new number was asked for, "*New" stays disabled; "Save" not.
    EXPECT_FALSE(host.newEnabled);
    EXPECT_TRUE(host.storeEnabled);
}

TEST_F(FileNumbers, ARequestSavedWithANewNumberTakesItOnce)
{
    Prog.RisSetting3 = true;
    charges::SavePorts ports;
    RequestSnapshot r = rows::inPatientRequest();
    r.fileNumber = "RF42";
    r.fileNumberIsNew = true;
    ASSERT_TRUE(charges::SaveRequest(r, ports).saved);
    EXPECT_EQ(numberOf("H1"), "RF42");
    EXPECT_EQ(counter(), "42");

    // Another workstation took the proposed number meanwhile: refused, the
    // next one proposed, nothing saved.
    r = rows::outPatientRequest();
    r.fileNumber = "RF42";
    r.fileNumberIsNew = true;
    const QString before = rows::savedCounts(*db);
    const charges::SaveOutcome outcome = charges::SaveRequest(r, ports);
    ASSERT_TRUE(outcome.refusal);
    EXPECT_TRUE(
        outcome.refusal->message.startsWith("The File Num. RF42 was given to another patient meanwhile."));
    EXPECT_EQ(outcome.refusal->fileNumber, std::optional<QString>("RF43"));
    EXPECT_EQ(rows::savedCounts(*db), before);
    EXPECT_EQ(counter(), "42");

    // A typed number the patient already holds is stored, the counter left.
    r.fileNumber = "RF40";
    r.fileNumberIsNew = false;
    ASSERT_TRUE(charges::SaveRequest(r, ports).saved);
    EXPECT_EQ(counter(), "42");
}

} // namespace
