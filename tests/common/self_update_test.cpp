// The self-update command file written at exit.
#include "support/program_fixture.h"

#include "common/self_update.h"
#include "platform/services/services.h"
#include "server/dialect/dialect.h"

#include "support/full_disk.h"
#include "support/ui.h"

#include <QDir>
#include <QFile>

// Checks how ModFunc::RunRisUpdate turns the rows of tblBatchLineCodes into a command file in the
// program folder and starts it. The fixture points the program folder at a temporary directory,
// fixes the server's clock and announces an update in tbHospitalInfo, so a test starts with an
// update due and adds only its lines. The destructor undoes the folder and the clock, which would
// otherwise outlast the test.
class UpdateTest : public ProgramTest {
protected:
    UpdateTest()
    {
        platform::SetProgramFolder(folder.path());
        server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 10), QTime(17, 30)); });
        exec("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, isRISUpdateAvail) VALUES ('DEMO', '1')");
    }
    ~UpdateTest() override
    {
        // This body runs before the folder member is destroyed, so the program folder is reset
        // before its directory is removed.
        platform::SetProgramFolder({});
        server::dialect::setClock({});
    }
    QString file() const { return QDir(folder.path()).filePath("tmpRISUpdate.Bat"); }
    QStringList fileLines() const
    {
        QFile f(file());
        // A marker line keeps a missing file apart from an empty one, which gives an empty list.
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {"<no file>"};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // Splitting after the final newline leaves one empty piece. Only that one is dropped, so
        // blank lines within the file still count.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    QTemporaryDir folder;
};

TEST(UpdateLines, DateMarkerOnlyAtTheEndAndInExactCase)
{
    EXPECT_EQ(ModFunc::RisUpdateDateMark(QDate(2026, 12, 10)), "12.10.2026");
    // A line ending in {date} becomes two: the name with its switches, then F. So five lines go in
    // and seven come out.
    EXPECT_EQ(ModFunc::RisUpdateLines({"copy new\\app{date}", "{date}", "x{DATE}", "{date} later", ""},
                                      "12.10.2026"),
              QStringList({"copy new\\app_12.10.2026.exe /c /i /q /h /r /k /y", "F",
                           "_12.10.2026.exe /c /i /q /h /r /k /y", "F", "x{DATE}", "{date} later", ""}));
}

TEST_F(UpdateTest, WritesTheLinesInOrderReplacingAnEarlierFileAndRunsIt)
{
    {
        // The inner block closes the file, so its text is on disk before the update replaces it.
        QFile old(file());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("echo stale > stale.txt\n");
    }
    // Inserted as 3, 1, 2 to show that lineNumber sets the order; the NULL code becomes a blank
    // line.
    exec("INSERT INTO RADIOLOGY..tblBatchLineCodes (lineNumber, lineCode) VALUES "
         "(3, 'echo done > ran.txt'), (1, 'echo first > first{date}'), (2, NULL)");
    ModFunc::RunRisUpdate();
    EXPECT_EQ(fileLines(), QStringList({"echo first > first_12.10.2026.exe /c /i /q /h /r /k /y", "F", "",
                                        "echo done > ran.txt"}));
    // Started through the shell in the program folder.
    EXPECT_TRUE(ui::WaitFor([&] { return QFile::exists(QDir(folder.path()).filePath("ran.txt")); }));
    // Checked only after ran.txt has appeared: that is written by the last line, so the new file
    // has run through by then.
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("stale.txt")));
}

TEST_F(UpdateTest, NoUpdateAnnouncedWritesNothing)
{
    for (const char *flag : {"'0'", "''", "NULL"}) {
        exec(QString("UPDATE PATIENT_DATA..tbHospitalInfo SET isRISUpdateAvail = %1").arg(flag));
        ModFunc::RunRisUpdate();
        EXPECT_FALSE(QFile::exists(file())) << flag;
    }
    // A missing hospital row counts as no update, like the three flags above.
    exec("DELETE FROM PATIENT_DATA..tbHospitalInfo");
    ModFunc::RunRisUpdate();
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(UpdateTest, EmptyTableGivesAnEmptyFile)
{
    ModFunc::RunRisUpdate();
    EXPECT_TRUE(QFile::exists(file()));
    EXPECT_EQ(fileLines(), QStringList());
}

// The program folder's disk is full: the command file is not written whole,
// so it does not bear its name and nothing is started.
TEST_F(UpdateTest, AFullDiskLeavesNoCommandFileAndStartsNothing)
{
    exec("INSERT INTO RADIOLOGY..tblBatchLineCodes (lineNumber, lineCode) VALUES (1, 'echo done > ran.txt')");
    {
        FullDisk full(folder.path());
        ModFunc::RunRisUpdate();
    }
    // Hidden files are listed too, so a partly written file under another name would also show, as
    // would ran.txt.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
