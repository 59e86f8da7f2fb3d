// Film file numbers drawn for late charges: "*New" proposes the section's
// next number and "Save" stores it; a number another workstation stored
// since it was drawn is not stored a second time, the next one is proposed
// instead. Two workstations drawing and saving at once give every patient a
// number of their own.
#include "charges/file_numbers.h"

#include "common/state.h"

#include "support/child_process.h"
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include "recv_save_fixture.h"

#include <QThread>

#include <set>

namespace {

const char *const FileFolderVariable = "RAD_TEST_RECV_FILE_FOLDER";
const char *const FileWorkstationVariable = "RAD_TEST_RECV_FILE_STATION";

// The late-charge window's file-number frame as its patient sees it.
class LateChargePatient : public charges::FileNumberHost {
public:
    QString text, hospNum = QStringLiteral("H2");
    QString FileNumberText() const override { return text; }
    void SetFileNumberText(const QString &t) override { text = t; }
    void SetNewNumberEnabled(bool) override {}
    void SetStoreNumberEnabled(bool) override {}
    void FocusFileNumber() override {}
    QString StayNumber() const override { return QStringLiteral("000001OPD"); }
    QString HospNo() const override { return hospNum; }
    charges::PatientNames Names() const override { return {"Reyes", "Ana", "Cruz"}; }
};

class RecvFinishFile : public ProgramTest {
protected:
    RecvFinishFile()
    {
        rows::addSavingDepartment(*db);
        recvrows::billPatients(*db);
        rows::makeCurrent("XR");
        frame.SetFoundationPrefix(true);
    }
    QString numbers(const QString &where)
    {
        return scalar("SELECT COUNT(*) || '|' || COUNT(DISTINCT FileNum) FROM RADIOLOGY..tbRadioFileNumbers "
                      "WHERE RevenueID = 'XR' AND " +
                      where);
    }
    LateChargePatient patient;
    charges::FileNumberFrame frame{patient};
};

TEST_F(RecvFinishFile, ANumberStoredElsewhereSinceItWasDrawnIsNotStoredTwice)
{
    frame.NewNumber();
    const QString drawn = patient.text;
    ASSERT_FALSE(drawn.isEmpty());
    // Another workstation draws the same number and saves it first.
    LateChargePatient other;
    other.hospNum = "H1";
    charges::FileNumberFrame otherFrame{other};
    otherFrame.NewNumber();
    ASSERT_EQ(other.text, drawn);
    dialogs.Answer("File Number Saved!");
    otherFrame.Store();
    dialogs.Answer("was given to another patient meanwhile");
    frame.Store();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFileNumbers WHERE FileNum = '" + drawn + "'"),
              "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFileNumbers WHERE HospNum = 'H2'"), "0");
    // The next number is proposed, and saving again stores it.
    ASSERT_FALSE(patient.text.isEmpty());
    EXPECT_NE(patient.text, drawn);
    EXPECT_TRUE(frame.NumberIsNew());
    const QString next = patient.text;
    dialogs.Answer("File Number Saved!");
    frame.Store();
    EXPECT_EQ(scalar("SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE HospNum = 'H2' AND RevenueID = "
                     "'XR'"),
              next);
}

// Run as a child process by the test below: a workstation drawing and
// saving file numbers for patients of its own, saying each number stored.
TEST(RecvFinishFileChild, DISABLED_DrawsAndSavesFileNumbers)
{
    const QString folder = servertest::childValue(FileFolderVariable);
    const QString station = servertest::childValue(FileWorkstationVariable);
    ASSERT_FALSE(folder.isEmpty());
    ResetProgram();
    auto db = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
    db->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
    rows::makeCurrent("XR");
    ScriptedDialogs dialogs;
    LateChargePatient patient;
    charges::FileNumberFrame frame{patient};
    for (int i = 0; i < 8; ++i) {
        patient.hospNum = QStringLiteral("W%1-%2").arg(station).arg(i);
        frame.NewNumber();
        // The clerk looks at the number before saving it: the other
        // workstation draws meanwhile.
        QThread::msleep(30);
        for (int attempt = 0; attempt < 20; ++attempt) {
            dialogs.Answer("");
            frame.Store();
            if (dialogs.MessageTexts().last().contains("File Number Saved!")) break;
        }
        ASSERT_TRUE(dialogs.MessageTexts().last().contains("File Number Saved!"));
        servertest::childSays(("number " + patient.text).toUtf8().constData());
    }
    servertest::childSays("done");
}

TEST_F(RecvFinishFile, TwoWorkstationsSavingAtOnceGiveDistinctNumbers)
{
    qputenv(FileWorkstationVariable, "1");
    servertest::ChildTest first("RecvFinishFileChild.DISABLED_DrawsAndSavesFileNumbers", FileFolderVariable,
                                dir.path());
    qputenv(FileWorkstationVariable, "2");
    servertest::ChildTest second("RecvFinishFileChild.DISABLED_DrawsAndSavesFileNumbers", FileFolderVariable,
                                 dir.path());
    qunsetenv(FileWorkstationVariable);
    ASSERT_TRUE(first.waitFor("done")) << first.output().toStdString();
    ASSERT_TRUE(second.waitFor("done")) << second.output().toStdString();
    std::set<QString> said;
    for (const QString &out : {first.output(), second.output()})
        for (const QString &line : out.split('\n'))
            if (line.startsWith("number ")) said.insert(line.mid(7).trimmed());
    EXPECT_EQ(said.size(), 16u);
    EXPECT_EQ(numbers("HospNum LIKE 'W%'"), "16|16");
}

} // namespace
