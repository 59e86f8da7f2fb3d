// A pharmacy or supply save is all or nothing: a line the log book refuses
// takes the lines before it back with it, the window stays open with its
// lines for another try, and a program killed amid a save leaves none of
// its lines behind.
#include "pharmacy_suite.h"

#include "common/session.h"
#include "common/state.h"
#include "components/logindialog.h"
#include "unitrequests/medication_request.h"
#include "unitrequests/statements.h"

#include "support/child_process.h"
#include "support/program_fixture.h"
#include "support/ui.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using common::Prog;
using namespace unitrequests;

namespace {

const char *const PharmacyFolderVariable = "RAD_TEST_PHARMACY_FOLDER";

// Three complete medicine lines, as the window holds them.
std::vector<QStringList> threeLines()
{
    std::vector<QStringList> lines;
    for (const char *code : {"20101", "20102", "20105"}) {
        QStringList cells(medcol::Count);
        cells[medcol::Code] = QString::fromLatin1(code);
        cells[medcol::Description] = QStringLiteral("ITEM ") + QString::fromLatin1(code);
        cells[medcol::Freq] = QStringLiteral("OD");
        cells[medcol::Quantity] = QStringLiteral("1");
        cells[medcol::Amount] = QStringLiteral("2.5");
        cells[medcol::Generic] = QStringLiteral("0");
        lines.push_back(cells);
    }
    return lines;
}

// Run as a child process by the test below: another copy of the program
// saving three lines on the data folder given, which stops for good at the
// second line (for the parent to kill it there).
TEST(PharmacySaveChild, DISABLED_SavesThreeLinesAndStopsAtTheSecond)
{
    const QString folder = servertest::childValue(PharmacyFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    ResetProgram();
    auto db = std::make_shared<server::EmbeddedConnection>(folder);
    db->Open();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    Prog.CurrentEmployeeCode = QStringLiteral("2001");
    servertest::haltAt(*db, [sent = 0](const QString &sql) mutable {
        return sql.contains(QLatin1String("Nurse_AppendNurseLogBook")) && ++sent == 2;
    });
    MedicationPatient patient;
    patient.hospNum = QStringLiteral("H000001");
    patient.idNum = QStringLiteral("100009");
    patient.section = QStringLiteral("XR");
    SaveMedicationRequest(PharmacyRequestKind(), patient, threeLines(), QStringLiteral("A PATIENT"));
}

class PharmacySave : public PharmacySuite {};

TEST_F(PharmacySave, ASaveWhoseSecondLineFailsKeepsNothingAndTheWindowItsLines)
{
    const QString admission = "100009";
    const QString before = logBook(admission);
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, admission);
        ASSERT_EQ(w.txtIDNum->Text(), admission);
        for (const char *code : {"20101", "20102"}) {
            enter(w, code);
            enter(w, "BID");
            ui::Press(w.txtEntry, platform::vbKeyReturn); // the quantity proposed
            enter(w, "don't crush");
        }
        ASSERT_EQ(w.mshflexEntry->Rows(), 4);

        // The log book refuses the second line.
        int lines = 0;
        db->SetStatementHook([&](const QString &sql) {
            if (sql.contains("Nurse_AppendNurseLogBook") && ++lines == 2)
                throw platform::DbError(547, "The statement conflicted with a constraint.", sql);
        });
        dialogs.Answer("Error While Saving Pharmacy Requests  The statement conflicted with a constraint.");
        ui::Click(w.cmdMedOption(0));
        db->SetStatementHook({});
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(lines, 2);
        EXPECT_EQ(logBook(admission), before);
        EXPECT_FALSE(db->InTransaction());
        // Still open, with its patient and lines: saved again, both go.
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(w.txtIDNum->Text(), admission);
        EXPECT_EQ(line(w, 2), "20102|AMOXICILLIN 500MG CAP|BID|2|18.5|DON`T CRUSH|0|9.25");
        ui::Click(w.cmdMedOption(0));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString doctor = scalar("SELECT AttendingDR1 FROM PATIENT_DATA..tbPatient WHERE IDNum = '100009'");
    EXPECT_EQ(logBook(admission), (before.isEmpty() ? "" : before + "\n") + "20101|I|PH|2|5|BID|" + doctor +
                                      "|2001|DON`T CRUSH|PARACETAMOL 500MG TAB|XR|0\n20102|I|PH|2|18.5|BID|" +
                                      doctor + "|2001|DON`T CRUSH|AMOXICILLIN 500MG CAP|XR|0");
}

// With the set-up's log-in check on, Save and the supply window's Delete
// pass the administrator gate first; a refused gate changes nothing, and the
// lines saved name the administrator who passed it.
TEST_F(PharmacySave, TheAdministratorGateGuardsSaveAndDelete)
{
    using KESTRA_User::frmUserLogin;
    Prog.SetupLoginID = true;
    const auto gate = [this](bool pass) {
        dialogs.OnShow<frmUserLogin>([pass](frmUserLogin &login) {
            EXPECT_EQ(login.Caption(), "Administrator Rights Only");
            if (!pass) {
                ui::Click(login.cmdCancel);
                return;
            }
            ui::Type(login.txtEmployeeCode, "1001");
            ui::Type(login.txtPassword, "admin");
            ui::Click(login.cmdOK);
        });
        if (!pass) dialogs.Answer("Access denied!");
    };
    const QString visit = "000014OPD";
    const QString before = logBook(visit);
    openSupply([&](frmCSEntry &w) {
        pickVisit(w, visit);
        ASSERT_EQ(w.txtIDNum->Text(), visit);
        enter(w, "30101");
        enter(w, "10");
        enter(w, "");
        // Delete: the gate comes before anything else.
        gate(false);
        ui::ClickCell(w.mshflexEntry, 2, medcol::Code);
        ui::Click(w.cmdMedOption(2));
        EXPECT_EQ(dialogs.Pending(), 0u);
        // Save refused: nothing sent, the window as it was.
        gate(false);
        ui::Click(w.cmdMedOption(0));
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(logBook(visit), before);
        gate(true);
        ui::Click(w.cmdMedOption(0));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString doctor =
        scalar("SELECT DoctorID1 FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000014OPD'");
    EXPECT_EQ(logBook(visit), (before.isEmpty() ? "" : before + "\n") + "30101|O|CS|10|30||" + doctor +
                                  "|1001||GAUZE PAD 4X4 STERILE|XR|0");
}

// The log book takes a line only for a patient and an item, of a pharmacy
// or supply request, with an amount that is a number; anything else fails
// the call (and so the caller's save).
TEST_F(PharmacySave, TheLogBookRefusesALineItCannotKeep)
{
    const auto call = [](const QString &idNum, const QString &item, const QString &amount,
                         const QString &type) {
        QStringList values = {
            "H000001", idNum,  "I", item,   amount, "1",    "OD", type, "12/07/2026 02:05:09 PM",
            type,      "D004", "",  "2001", "",     "NAME", "XR", "N",  "0",
            "0",       "0",    "0"};
        return unitrequests::sql::AppendNurseLogBook(values);
    };
    const int before = logBookCount();
    for (const QString &bad : {call("", "20101", "2.5", "PH"), call("100001", "", "2.5", "PH"),
                               call("100001", "20101", "two", "PH"), call("100001", "20101", "2.5", "XR")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(common::Db().Execute(bad), platform::DbError);
    }
    EXPECT_EQ(logBookCount(), before);
    common::Db().Execute(call("100001", "20101", "2.5", "PH"));
    EXPECT_EQ(logBookCount(), before + 1);
    EXPECT_EQ(scalar("SELECT RequestDate FROM STATION..tbNurseLogbook WHERE ID = (SELECT MAX(ID) FROM "
                     "STATION..tbNurseLogbook)"),
              "12/7/2026 2:05:09 PM");
}

TEST_F(PharmacySave, AProgramKilledAmidASaveLeavesNoLine)
{
    QTemporaryDir folder;
    {
        // A department of its own for the other copy of the program.
        server::EmbeddedConnection made(folder.path());
        made.Open();
        made.Close();
    }
    const auto lines = [&] {
        server::EmbeddedConnection other(folder.path());
        other.Open();
        const QString count =
            other.Execute("SELECT COUNT(*) FROM STATION..tbNurseLogbook WHERE Idnum = '100009'").Text(0);
        other.Close();
        return count;
    };
    const QString before = lines();
    {
        servertest::ChildTest child("PharmacySaveChild.DISABLED_SavesThreeLinesAndStopsAtTheSecond",
                                    PharmacyFolderVariable, folder.path());
        ASSERT_TRUE(child.waitFor("halfway")) << child.output().toStdString();
        child.kill();
    }
    EXPECT_EQ(lines(), before);
}

} // namespace
