// Rebuilding and updating the spell-check dictionary from word files, through
// the options window as an administrator uses it.

#include "platform/services/services.h"
#include "resultprint/dictionary.h"
#include "resultprint/spellcheck_options.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace {

// Runs the spell-check dictionary's upkeep against the test database, partly through the options
// window and partly by direct calls. The fixture points the program folder at a temporary one,
// writeList puts a word file in its dictionaries folder, and words() counts the rows that result.
// Direct calls pass hooks, through which a test can ask for a stop and gather the status lines.
// The last tests need no database: they check how a word file is split into lines and what the
// build script writes.
class DictionaryTest : public ProgramTest {
protected:
    DictionaryTest()
    {
        // The program folder is one setting for the whole process, so the destructor clears it
        // again. Otherwise a later test would look for its files in a folder that is already
        // deleted.
        platform::SetProgramFolder(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("dictionaries"));
    }
    ~DictionaryTest() override { platform::SetProgramFolder(QString()); }

    // A word file in code page 1252 with CR LF line ends.
    void writeList(const QString &name, const QStringList &lines)
    {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("dictionaries/") + name));
        // A failed assertion leaves only this helper, so the test that called it runs on without
        // the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &l : lines)
            f.write(l.toLatin1() + "\r\n");
    }
    QStringList numbered(int count, const QString &prefix = QStringLiteral("word"))
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << prefix + QString::number(i);
        return out;
    }
    // Rows are counted, not distinct words, so a word stored twice counts twice.
    int words() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Build_File..Dictionary")).toInt(); }
};

TEST_F(DictionaryTest, RecreatingIsForAdministratorsOnly)
{
    auto &w = ui::Open<frmSpellCheckOptions>();
    EXPECT_TRUE(w.cmdUpdateDictionary->isVisible());
    EXPECT_TRUE(w.cmdSelectFile->isVisible());
    EXPECT_FALSE(w.fraOptions->Visible());
    ui::Click(w.cmdAdmin); // the test's session may not set up
    EXPECT_FALSE(w.fraOptions->Visible());

    // The window stays open while the session changes, so the right has to be read at the click
    // and not kept from the opening.
    session = std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001"), true);
    common::SetUserSession(session);
    ui::Click(w.cmdAdmin);
    EXPECT_TRUE(w.fraOptions->Visible());
    EXPECT_EQ(QDir::fromNativeSeparators(w.lblFile->Caption()),
              QDir(dir.path()).filePath(QStringLiteral("dictionaries/wlupdate.txt")));
}

TEST_F(DictionaryTest, RecreatingStoresEveryCleanedLineWithItsCode)
{
    // This row must be gone afterwards, which shows that a rebuild replaces the table and does not
    // add to it.
    exec(QStringLiteral("INSERT INTO Build_File..Dictionary (word, Soundex) VALUES ('old', 'O43 ')"));
    writeList(QStringLiteral("wl.txt"), {QStringLiteral("  O'Brien "), QStringLiteral("kidney"),
                                         QStringLiteral("kidney"), QString::fromUtf8("caf\u00e9")});
    auto &w = ui::Open<frmSpellCheckOptions>();
    ui::Click(w.cmdCreateDictionary);
    // Four lines give four rows: kidney counts twice, since a rebuild does not drop duplicates.
    EXPECT_EQ(w.lblStatus->Caption(), QStringLiteral("Database created! 4 words were added."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Soundex FROM Build_File..Dictionary WHERE word = 'OBrien'")),
              QStringLiteral("O185"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Build_File..Dictionary WHERE word = 'kidney'")),
              QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Build_File..Dictionary WHERE word = 'old'")),
              QStringLiteral("0"));
    // Code page 1252 read as such.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Soundex FROM Build_File..Dictionary WHERE word LIKE 'caf%'")),
              QStringLiteral("C1  "));
}

TEST_F(DictionaryTest, AMissingListLeavesTheDictionaryWhole)
{
    exec(QStringLiteral("INSERT INTO Build_File..Dictionary (word, Soundex) VALUES ('kidney', 'K35 ')"));
    auto &w = ui::Open<frmSpellCheckOptions>();
    dialogs.Answer(QStringLiteral("File not found"));
    ui::Click(w.cmdCreateDictionary);
    // The row survives only if the file is looked for before the table is emptied.
    EXPECT_EQ(words(), 1);
}

TEST_F(DictionaryTest, StopEndsTheRebuildWithTheWordsAddedSoFar)
{
    writeList(QStringLiteral("wl.txt"), numbered(4000));
    QStringList progress;
    resultprint::UpkeepHooks hooks;
    int asked = 0;
    // False for the first 2500 calls and true at the 2501st. A total of exactly 2500 words
    // therefore means the hook is asked once before each word is added.
    hooks.stopRequested = [&] { return ++asked > 2500; };
    hooks.status = [&](const QString &s) { progress << s; };
    EXPECT_EQ(resultprint::RebuildDictionary(resultprint::WordListPath(), hooks), 2500);
    EXPECT_EQ(words(), 2500);
    // A status comes after each full thousand. The closing line reports the real total even when
    // the run was stopped.
    EXPECT_EQ(progress,
              (QStringList{QStringLiteral("Added...1000 words."), QStringLiteral("Added...2000 words."),
                           QStringLiteral("Database created! 2500 words were added.")}));
}

TEST_F(DictionaryTest, UpdatingAddsOnlyNewWords)
{
    QStringList present = numbered(950);
    for (const QString &w : present)
        exec(QStringLiteral("INSERT INTO Build_File..Dictionary (word, Soundex) VALUES ('%1', 'W62 ')")
                 .arg(w));
    // Another letter case is the same word.
    QStringList list = present;
    // WORD0 must match the stored word0. Taken as new, it would turn the expected 950 and 50 into
    // 949 and 51.
    list[0] = list[0].toUpper();
    list << numbered(50, QStringLiteral("new"));
    writeList(QStringLiteral("wlupdate.txt"), list);
    QStringList progress;
    resultprint::UpkeepHooks hooks;
    hooks.status = [&](const QString &s) { progress << s; };
    const resultprint::UpdateCounts counts =
        resultprint::UpdateDictionary(resultprint::UpdateListPath(), hooks);
    EXPECT_EQ(counts.added, 50);
    EXPECT_EQ(words(), 1000);
    EXPECT_EQ(progress, (QStringList{QStringLiteral("checking... exists:950.  new:50"),
                                     QStringLiteral("Database Updated! ")}));

    // Through the window, a second update finds every word.
    auto &w = ui::Open<frmSpellCheckOptions>();
    // The window uses wlupdate.txt unless another file is chosen, so it reads the list just
    // written.
    ui::Click(w.cmdUpdateDictionary);
    EXPECT_EQ(w.lblStatus->Caption(), QStringLiteral("Database Updated! "));
    EXPECT_EQ(words(), 1000);
}

TEST_F(DictionaryTest, TheUpdateFileIsChosenAndACancelKeepsTheChoice)
{
    // Only other.txt is written, so renal can reach the table only through the file chosen here.
    writeList(QStringLiteral("other.txt"), {QStringLiteral("renal")});
    const QString other = QDir(dir.path()).filePath(QStringLiteral("dictionaries/other.txt"));
    auto &w = ui::Open<frmSpellCheckOptions>();
    dialogs.AnswerOpenFile(other);
    ui::Click(w.cmdSelectFile);
    // An empty answer stands for a cancelled file dialog.
    dialogs.AnswerOpenFile(std::nullopt);
    ui::Click(w.cmdSelectFile);
    EXPECT_EQ(QDir::fromNativeSeparators(w.lblFile->Caption()), other);
    ui::Click(w.cmdUpdateDictionary);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Soundex FROM Build_File..Dictionary WHERE word = 'renal'")),
              QStringLiteral("R54 "));
}

TEST(WordList, LinesEndAtCarriageReturnsOrLineFeeds)
{
    QTemporaryDir d;
    const QString path = d.filePath(QStringLiteral("wl.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The pair CR LF must end one line and not leave an empty one between, and delta counts
    // although nothing ends it.
    f.write("alpha\r\nbeta\rgamma\ndelta");
    f.close();
    EXPECT_EQ(resultprint::ReadWordList(path),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                           QStringLiteral("delta")}));
}

} // namespace

namespace {

// The build's word list from the two Debian lists (scripts/build-wordlist),
// here from small stand-ins of them.
TEST(WordListBuild, OneCleanWordALineInCodePage1252)
{
    QTemporaryDir d;
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(d.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("words"), "Brien\nBrien's\ncaf\xc3\xa9\nkidney\nkidney's\n\n  spaced  \n");
    // The leading count, the indented note and the flags after a slash must not reach the list.
    // Kidney differs from the other file's kidney only in case, and one of them remains.
    write(QStringLiteral("medical.dic"), "3\n    a note of the list\nhydronephrosis/MS\nKidney\nrenal/M\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WORDLIST_WORDS"), d.filePath(QStringLiteral("words")));
    env.insert(QStringLiteral("WORDLIST_MEDICAL"), d.filePath(QStringLiteral("medical.dic")));
    p.setProcessEnvironment(env);
    // The test does not make this dictionaries folder, so the script has to.
    const QString out = d.filePath(QStringLiteral("dictionaries/wl.txt"));
    // Another user of the build reads the list as the builder does: it keeps
    // the umask's rights.
    const mode_t umaskBefore = ::umask(022);
    // The child takes over the umask when it starts, so the old one can be restored at once. With
    // 022, a new file asked for as 0666 gets 0644.
    p.start(QStringLiteral(RAD_SOURCE_DIR "/scripts/build-wordlist"), {out});
    ::umask(umaskBefore);
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The accented letter is one byte here, E9, where the source list had the two bytes of UTF-8.
    EXPECT_EQ(bytes, QByteArray("Brien\r\ncaf\xe9\r\nhydronephrosis\r\nkidney\r\nrenal\r\nspaced\r\n"));
    EXPECT_EQ(resultprint::ReadWordList(out).size(), 6);
}

} // namespace
