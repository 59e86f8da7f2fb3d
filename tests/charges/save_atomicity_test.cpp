// A save is all or nothing: whichever statement fails, nothing of the
// request is kept, no number is used up, and the program gets back the
// section it had (with its slip numbers), so the clerk can save again.
#include "charges/request_saver.h"

#include "common/state.h"

#include "common/stockcard.h"

#include "support/child_process.h"
#include "support/dying_vfs.h"
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include <QDir>
#include <QFile>

#include <memory>

using charges::RequestSnapshot;
using common::Prog;

namespace {

const char *const FolderVariable = "RAD_TEST_SAVE_FOLDER";
const char *const PauseVariable = "RAD_TEST_SAVE_PAUSE";

// Ten exams with a reader's fee each, on patient H1's admission.
RequestSnapshot tenExams()
{
    Prog.SetupItemReader = true;
    RequestSnapshot r = rows::inPatientRequest();
    r.lines.clear();
    for (int row = 1; row <= 10; ++row) {
        r.lines.push_back(rows::examLine(row, "XR", row % 2 ? "XR001" : "XR004",
                                         row % 2 ? "Chest PA" : "Lumbosacral Spine", "1", "385.00"));
        r.lines.back().reader = "D001";
        r.lines.back().readerFee = "150.00";
    }
    return r;
}

// Run as a child process by the tests below: another copy of the program
// saving ten exams on the data folder given. With a pause it stops for good
// at that statement (for the parent to kill it there); without, it prints
// the slip it saved under.
TEST(SaveChild, DISABLED_SavesTenExams)
{
    const QString folder = servertest::childValue(FolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    ResetProgram();
    auto db = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
    db->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    rows::makeCurrent("XR");
    const int pause = servertest::childValue(PauseVariable).toInt();
    servertest::haltAtStatement(*db, pause);
    charges::SavePorts ports;
    const charges::SaveOutcome outcome = charges::SaveRequest(tenExams(), ports);
    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    servertest::childSays(("slip " + outcome.slip).toUtf8().constData());
}

// A request whose save writes every database a save writes: an exam with
// a reader's fee (the charge slip, the charges and the request) and a
// supply (its stock card).
RequestSnapshot anExamAndASupply()
{
    Prog.SetupItemReader = true;
    RequestSnapshot r = rows::inPatientRequest();
    r.lines[0].reader = "D001";
    r.lines[0].readerFee = "150.00";
    r.supplies = {{"XR", "SY01", "Syringe", "2", "CS1", "INV1", "XR001"}};
    return r;
}

const char *const DieAtVariable = "RAD_TEST_SAVE_DIE_AT_WRITE";

// Run as a child process by the test below: another copy of the program
// saving on the data folder given that dies at the n-th write its save
// makes to the disk (n from RAD_TEST_SAVE_DIE_AT_WRITE; 0: it does not die
// and says how many writes the save made).
TEST(SaveChild, DISABLED_SavesAndDiesAtAWrite)
{
    const QString folder = servertest::childValue(FolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    servertest::installDyingVfs();
    ResetProgram();
    auto options = EmptyServer();
    options.durable = true;
    auto db = std::make_shared<server::EmbeddedConnection>(folder, options);
    db->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    rows::makeCurrent("XR");
    const RequestSnapshot request = anExamAndASupply();
    charges::SavePorts ports;
    servertest::armDyingVfs(qEnvironmentVariableIntValue(DieAtVariable));
    const charges::SaveOutcome outcome = charges::SaveRequest(request, ports);
    const int writes = servertest::writesCounted();
    ASSERT_TRUE(outcome.saved) << outcome.error.toStdString();
    servertest::childSays(("writes " + QByteArray::number(writes)).constData());
}

class SaveAtomicity : public ProgramTest {
protected:
    SaveAtomicity()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    // A request of ten statements and more: three exams of two sections,
    // a reader's fee, a doctor line, a supply, an e-mail address and a file
    // number.
    RequestSnapshot busyRequest()
    {
        Prog.SetupUnifiedSections = true;
        Prog.SetupItemReader = true;
        Prog.RisSetting2 = true;
        Prog.RisSetting3 = true;
        exec("UPDATE RADIOLOGY..tbRadioSetup SET UnifiedSections = '1', ItemReader = '1'");
        RequestSnapshot r = rows::inPatientRequest();
        r.lines[0].reader = "D001";
        r.lines[0].readerFee = "150.00";
        r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "1", "715.00"));
        r.lines.push_back(rows::examLine(3, "US", "US001", "Whole Abdomen Ultrasound", "1", "1980.00"));
        r.lines.push_back(rows::examLine(4, "MD", "D004", "Cruz, Jose", "1", "500.00"));
        r.supplies = {{"XR", "SY01", "Syringe", "2", "CS1", "INV1", "XR001"}};
        r.emails = {"sean@example.org", QString(), QString()};
        r.fileNumber = "RF42";
        return r;
    }
    // Every row a save may leave, counted, and the e-mail addresses and file
    // numbers as stored.
    QString everything()
    {
        return rows::savedCounts(*db) + "|" + scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRequestMaster") +
               "|" + scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRISPatientEmailAddresses") + "|" +
               scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFileNumbers") + "|" +
               scalar("SELECT FileNumber FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    }
};

TEST_F(SaveAtomicity, AFailureAnywhereLeavesNothing)
{
    const RequestSnapshot request = busyRequest();
    // How many statements the save sends when nothing fails.
    int statements = 0;
    {
        rows::FailAtStatement none(*db, 0);
        charges::SavePorts ports;
        const charges::SaveOutcome saved = charges::SaveRequest(request, ports);
        ASSERT_TRUE(saved.saved) << saved.failedStep.toStdString() << ": " << saved.error.toStdString()
                                 << (saved.refusal ? saved.refusal->message.toStdString() : "");
        statements = none.texts.size();
        ASSERT_GE(statements, 10);
    }
    for (int failAt : {1, 2, 5, statements / 2, statements}) {
        SCOPED_TRACE(failAt);
        rows::makeCurrent("XR");
        const QString before = everything();
        Prog.SlipNumXRay = "C7X";
        const QString xrCounter = scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd");
        const QString usCounter = scalar("SELECT CSlip FROM RADIOLOGY..tbULOpd");

        charges::SaveOutcome outcome;
        QStringList texts;
        {
            rows::FailAtStatement failing(*db, failAt);
            charges::SavePorts ports;
            outcome = charges::SaveRequest(request, ports);
            texts = failing.texts;
        }
        EXPECT_FALSE(outcome.saved);
        EXPECT_TRUE(outcome.Failed());
        EXPECT_FALSE(outcome.failedStep.isEmpty());
        EXPECT_TRUE(outcome.slip.isEmpty());
        EXPECT_TRUE(charges::FailureMessage(outcome).contains("Nothing was saved"));
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), xrCounter);
        EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbULOpd"), usCounter);
        // The program is back on the section it started from.
        EXPECT_EQ(Prog.CurrentRevenueID, "XR");
        EXPECT_EQ(Prog.CurrentSectionForm, "XRAY");
        EXPECT_EQ(Prog.SlipNumXRay, "C7X");
        EXPECT_TRUE(Prog.SlipNumUltrasound.isEmpty());
    }
    // Saved again, the request is whole: three exams more.
    rows::makeCurrent("XR");
    charges::SavePorts ports;
    const QString exams =
        "SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE ItemID IN ('XR001', 'XR004', "
        "'US001')";
    ASSERT_EQ(scalar(exams), "3");
    const charges::SaveOutcome again = charges::SaveRequest(request, ports);
    ASSERT_TRUE(again.saved) << again.error.toStdString();
    EXPECT_EQ(scalar(exams), "6");
}

TEST_F(SaveAtomicity, AProgramKilledAmidASaveLeavesNothing)
{
    const QString before = everything();
    const QString counter = scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd");
    {
        qputenv(PauseVariable, "25");
        servertest::ChildTest child("SaveChild.DISABLED_SavesTenExams", FolderVariable, dir.path());
        qunsetenv(PauseVariable);
        ASSERT_TRUE(child.waitFor("halfway")) << child.output().toStdString();
        child.kill();
    }
    auto reopened = openAnother();
    EXPECT_EQ(rows::savedCounts(*reopened) + "|" +
                  reopened->Execute("SELECT CSlip FROM RADIOLOGY..tbXROpd").Text(0),
              rows::savedCounts(*db) + "|" + counter);
    EXPECT_EQ(everything(), before);
}

// Switched off at any write of a save to the disk, a workstation leaves the
// save whole or absent: a slip's requests come with their charges and the
// supply's stock card, in every database, or nothing of them is there.
TEST_F(SaveAtomicity, AProgramKilledAtAnyWriteOfTheSaveLeavesItWholeOrAbsent)
{
    const QString nothing = everything();
    // Each run starts from a copy of this folder, as it stands now.
    const auto copyOfFolder = [&](const QString &name) {
        const QString copy = QDir(dir.path()).filePath(name);
        QDir(copy).removeRecursively();
        QDir().mkpath(copy);
        for (const QString &file : server::dataFolderFiles())
            for (const QString &part : {file, file + "-wal"})
                if (QFile::exists(QDir(dir.path()).filePath(part))) {
                    EXPECT_TRUE(QFile::copy(QDir(dir.path()).filePath(part), QDir(copy).filePath(part)));
                }
        return copy;
    };
    const auto startChild = [&](int dieAt, const QString &folder) {
        qputenv(DieAtVariable, QByteArray::number(dieAt));
        auto child = std::make_unique<servertest::ChildTest>("SaveChild.DISABLED_SavesAndDiesAtAWrite",
                                                             FolderVariable, folder);
        qunsetenv(DieAtVariable);
        return child;
    };
    const auto endOf = [](servertest::ChildTest &child) {
        QProcess &p = child.process();
        EXPECT_TRUE(p.waitForFinished(-1));
        return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()));
    };
    const auto stateOf = [&](const QString &folder) {
        auto other = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
        other->Open();
        const QString state = rows::savedCounts(*other) + "|" +
                              other->Execute("SELECT COUNT(*) FROM RADIOLOGY..tbRequestMaster").Text(0);
        // Every slip's requests have their charges.
        const QString orphans =
            other
                ->Execute(
                    "SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests r WHERE NOT EXISTS (SELECT 1 FROM "
                    "BILLING..tbBillDailyBill b WHERE b.RefNum IN (r.RefNum, r.SlipNum))")
                .Text(0);
        EXPECT_EQ(orphans, "0") << folder.toStdString();
        other->Close();
        return state;
    };

    // The whole save, and how many writes it makes.
    const QString whole = copyOfFolder("whole");
    auto first = startChild(0, whole);
    const auto [code, said] = endOf(*first);
    ASSERT_EQ(code, 0) << said.toStdString();
    int writes = 0;
    for (const QString &line : said.split('\n'))
        if (line.startsWith("writes ")) writes = line.mid(7).toInt();
    ASSERT_GT(writes, 2);
    const QString saved = stateOf(whole);
    ASSERT_NE(saved, stateOf(dir.path()));
    RecordProperty("writes", writes);
    // The supply's stock card is part of the save.
    ASSERT_NE(saved.section('|', 4, 4), nothing.section('|', 4, 4));

    int kept = 0, absent = 0;
    const QString before = stateOf(dir.path());
    // A few copies of the program at a time, each dying at its own write.
    constexpr int AtOnce = 4;
    for (int from = 1; from <= writes; from += AtOnce) {
        std::vector<std::pair<int, std::unique_ptr<servertest::ChildTest>>> children;
        for (int dieAt = from; dieAt < from + AtOnce && dieAt <= writes; ++dieAt)
            children.emplace_back(dieAt,
                                  startChild(dieAt, copyOfFolder(QStringLiteral("killed-%1").arg(dieAt))));
        for (auto &[dieAt, child] : children) {
            SCOPED_TRACE(dieAt);
            const auto [exit, output] = endOf(*child);
            EXPECT_EQ(exit, servertest::DyingVfsExitCode) << output.toStdString();
            const QString folder = QDir(dir.path()).filePath(QStringLiteral("killed-%1").arg(dieAt));
            const QString state = stateOf(folder);
            if (state == saved)
                ++kept;
            else if (state == before)
                ++absent;
            else
                ADD_FAILURE() << "a part of the save was kept: " << state.toStdString() << " (whole "
                              << saved.toStdString() << ")";
            QDir(folder).removeRecursively();
        }
    }
    // Killed before its commit the save is absent; killed at the last
    // writes it is kept.
    EXPECT_GT(absent, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(SaveAtomicity, TwoProgramsSavingAtOnceGetDifferentSlips)
{
    std::vector<std::unique_ptr<servertest::ChildTest>> children;
    for (int i = 0; i < 2; ++i)
        children.push_back(std::make_unique<servertest::ChildTest>("SaveChild.DISABLED_SavesTenExams",
                                                                   FolderVariable, dir.path()));
    QStringList slips;
    for (auto &child : children) {
        QProcess &p = child->process();
        ASSERT_TRUE(p.waitForFinished(-1));
        const QString said = child->output() + QString::fromLocal8Bit(p.readAllStandardOutput());
        ASSERT_EQ(p.exitCode(), 0) << said.toStdString() << p.readAllStandardError().toStdString();
        for (const QString &line : said.split('\n'))
            if (line.startsWith("slip ")) slips << line.mid(5);
    }
    ASSERT_EQ(slips.size(), 2);
    EXPECT_NE(slips[0], slips[1]);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE ItemID IN ('XR001', 'XR004')"),
        "20");
}

} // namespace
