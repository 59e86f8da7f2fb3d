// Assessments saved by other copies of the program: one killed amid its
// save leaves nothing and its number free; two saving at once get two
// numbers.
#include "assess_save_fixture.h"

#include "assessment/assess_saving.h"

#include "common/state.h"

#include "support/child_process.h"

#include <memory>

using common::Prog;

namespace {

const char *const AssessFolderVariable = "RAD_TEST_ASSESS_FOLDER";
const char *const AssessPauseVariable = "RAD_TEST_ASSESS_PAUSE";

// Ten exams, each read by D001.
assessment::AssessmentEntry tenExams()
{
    assessment::AssessmentEntry f;
    f.header.patientType = assessment::PatientType::OutPatient;
    f.header.hospNum = "H2";
    f.header.idNum = "000001OPD";
    f.header.lastName = "Reyes";
    f.header.firstName = "Ana";
    f.header.doctorId = "D004";
    f.header.doctorName = "Cruz, Jose";
    f.header.emails = {QString(), QString(), QString()};
    for (int row = 1; row <= 10; ++row) {
        assessment::AssessmentLine l;
        l.row = row;
        l.department = "XR";
        l.code = row % 2 ? "XR001" : "XR004";
        l.particular = row % 2 ? "Chest PA" : "Lumbosacral Spine";
        l.quantity = "1";
        l.amount = "350.00";
        l.readerId = "D001";
        l.readerFee = "150.00";
        f.lines.push_back(l);
    }
    return f;
}

// Run as a child process by the tests below: another copy of the program
// saving ten exams on the data folder given. With a pause it stops for good
// at that statement (for the parent to kill it there); without, it says the
// number it saved under.
TEST(AssessSaveChild, DISABLED_SavesTenExams)
{
    const QString folder = servertest::childValue(AssessFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    ResetProgram();
    ScriptedDialogs dialogs;
    auto db = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
    db->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001")));
    rows::makeCurrent("XR");
    const int pause = servertest::childValue(AssessPauseVariable).toInt();
    servertest::haltAtStatement(*db, pause);
    const charges::SaveOutcome saved = assessment::SaveCashAssessment(tenExams());
    ASSERT_TRUE(saved.saved) << saved.error.toStdString();
    servertest::childSays(("number " + saved.slip).toUtf8().constData());
}

class AssessSaveProcesses : public AssessSaveTest {
protected:
    QString everything()
    {
        return rowsOf("SELECT COUNT(*) FROM BILLING..tbCashAssessment") + "|" + counter() + "|" +
               rowsOf("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog");
    }
};

TEST_F(AssessSaveProcesses, AProgramKilledAmidASaveLeavesNothing)
{
    const QString before = everything();
    {
        // The tenth statement: the second line's reader's fee, past the
        // number and three rows written.
        qputenv(AssessPauseVariable, "10");
        servertest::ChildTest child("AssessSaveChild.DISABLED_SavesTenExams", AssessFolderVariable,
                                    dir.path());
        qunsetenv(AssessPauseVariable);
        ASSERT_TRUE(child.waitFor("halfway")) << child.output().toStdString();
        child.kill();
    }
    auto reopened = openAnother();
    EXPECT_EQ(reopened->Execute("SELECT COUNT(*) FROM BILLING..tbCashAssessment").Text(0), "0");
    // The number was drawn, and the counter let go, before the save's
    // transaction began: it is spent, and the next save takes the one after.
    EXPECT_EQ(reopened->Execute("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").Text(0), "1521");
    EXPECT_EQ(everything(), "0|1521|0");
    EXPECT_EQ(before, "0|1520|0");
    EXPECT_EQ(assessment::SaveCashAssessment(tenExams()).slip, "XR1521");
}

TEST_F(AssessSaveProcesses, TwoProgramsSavingAtOnceGetTwoNumbers)
{
    std::vector<std::unique_ptr<servertest::ChildTest>> children;
    for (int i = 0; i < 2; ++i)
        children.push_back(std::make_unique<servertest::ChildTest>("AssessSaveChild.DISABLED_SavesTenExams",
                                                                   AssessFolderVariable, dir.path()));
    QStringList numbers;
    for (auto &child : children) {
        QProcess &p = child->process();
        ASSERT_TRUE(p.waitForFinished(-1));
        const QString said = child->output() + QString::fromLocal8Bit(p.readAllStandardOutput());
        ASSERT_EQ(p.exitCode(), 0) << said.toStdString() << p.readAllStandardError().toStdString();
        for (const QString &l : said.split('\n'))
            if (l.startsWith("number ")) numbers << l.mid(7).trimmed();
    }
    ASSERT_EQ(numbers.size(), 2);
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"XR1520", "XR1521"}));
    // Each number holds its own ten exams and ten readers' fees.
    EXPECT_EQ(
        rowsOf("SELECT RefNum, COUNT(*) FROM BILLING..tbCashAssessment GROUP BY RefNum ORDER BY RefNum"),
        "XR1520|20;XR1521|20");
    EXPECT_EQ(counter(), "1522");
}

} // namespace
