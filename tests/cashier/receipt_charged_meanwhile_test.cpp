// A receipt paid at the cashier is charged once, whichever workstation
// charges it first. The cash list offers OR380001 of walk-in T104 (DELA
// CRUZ, PEDRO SANTOS: XR001 Chest PA 350.00, XR003 Skull AP/Lateral 2 x 87.50
// = 175.00, XR004 Lumbosacral Spine 650.00, 1,175.00 paid) to every
// workstation until one of them saves it. A request window opened on it
// that saves after another workstation charged it stores nothing and says
// so; on the department server two saves of it at the same moment take
// turns, the second storing nothing. Exams the clerk adds to the receipt's
// are charged as typed.
#include "cash_fixture.h"

#include "charges/request_saver.h"
#include "common/session.h"

#include "server/connection/pg_connection.h"

#include "support/demo_on_server.h"
#include "support/saving_rows.h"

namespace {

const QString Email = QStringLiteral("pedro@mail.example");

const char *const ChargedElsewhere =
    "O.R. OR380001 was charged at another workstation after this window opened it. Nothing was saved.";

class ReceiptChargedMeanwhile : public CashWindowsTest, public ::testing::WithParamInterface<Server> {
protected:
    // A copy of the demo department of the test's own on the server of the
    // case, the clerk's log-in row open.
    void SetUp() override
    {
        department = connect();
        RequestWindowSuite::SetUp();
        rows::openLogin(*department, QStringLiteral("2001"));
    }
    void TearDown() override
    {
        RequestWindowSuite::TearDown();
        department.reset();
    }

    // A workstation's connection to the department.
    std::shared_ptr<platform::Connection> connect() { return place_.open(GetParam()); }

    QString rowsHere(const QString &sql) { return rows::allRows(*department, sql); }

    // The receipt's three exams as another workstation's request window
    // holds them once its cash list handed the receipt over, for the stay
    // and patient given.
    static charges::RequestSnapshot receiptRequest(const QString &stay, const QString &hospNum)
    {
        charges::RequestSnapshot s = rows::outPatientRequest();
        s.caption = QStringLiteral("Out-Patient Request Entry");
        s.stayNumber = stay;
        s.hospNo = hospNum;
        s.doctorId = QStringLiteral("D010");
        s.doctor.clear();
        s.reason = QStringLiteral("cough");
        s.orNumber = QStringLiteral("OR380001");
        s.lines = {rows::examLine(1, "XR", "XR001", "Chest PA", "1", "350.00"),
                   rows::examLine(2, "XR", "XR003", "Skull AP/Lateral", "2", "175.00"),
                   rows::examLine(3, "XR", "XR004", "Lumbosacral Spine", "1", "650.00")};
        for (charges::SaveLine &line : s.lines)
            line.receiptItem = line.code;
        s.emails = {Email, QString(), QString()};
        return s;
    }

    // Another workstation, logged in on a connection of its own, saves the
    // receipt's request as its window would; what its save came to.
    charges::SaveOutcome chargeElsewhere(const std::shared_ptr<platform::Connection> &other,
                                         const QString &stay, const QString &hospNum)
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(other, QStringLiteral("2002")));
        rows::RecordingFund fund;
        const charges::SaveOutcome outcome = rows::saveRequest(receiptRequest(stay, hospNum), fund);
        common::SetUserSession(
            std::make_shared<common::FixedUserSession>(department, QStringLiteral("2001")));
        return outcome;
    }

    // The receipt's bill lines and requests, each "item|quantity|amount" in
    // the order of the items, and the bill lines' total.
    QString billLines()
    {
        return rowsHere("SELECT ItemID, Quantity, Amount FROM BILLING..tbBillOPDailyOut "
                        "WHERE RefNum = 'OR380001' ORDER BY ItemID, RequestNum");
    }
    QString requests()
    {
        return rowsHere(
            "SELECT ItemID, Quantity, Amount FROM "
            "RADIOLOGY..tbRadiologyRequests WHERE RefNum = 'OR380001' ORDER BY ItemID, RequestNum");
    }
    QString billed()
    {
        return rowsHere("SELECT SUM(Amount) FROM BILLING..tbBillOPDailyOut WHERE RefNum = "
                        "'OR380001'");
    }
    QString posted()
    {
        return rowsHere("SELECT ItemID, Posted FROM BILLING..tbCashAssessment WHERE ORNumber = 'OR380001' "
                        "ORDER BY AssessID");
    }

    // Chest PA's results go by e-mail: its address typed in the e-mail
    // frame.
    static void giveEmailAddress(frmOutPatient &w)
    {
        if (!w.fraEmail->isVisible()) ui::Click(w.cmdEmailDetails);
        ASSERT_TRUE(w.fraEmail->isVisible());
        ui::Type(w.txtEmailAdd(0), Email);
    }

    // The walk-in's receipt handed over from the cash list; `clerk` works the
    // request window that opens.
    void openWalkInReceipt(const std::function<void(frmOutPatient &)> &clerk)
    {
        displayWalkIn("OR380001", "T104", [&](frmOutPatient &w) {
            requestingDoctor(w, "D010");
            ui::Type(w.txtReason, "cough");
            giveEmailAddress(w);
            clerk(w);
        });
    }

    DemoOnServer place_;
};

const QString ThreeExams = "XR001|1|350;XR003|2|175;XR004|1|650";

// The window opened on the receipt, the receipt charged at another
// workstation, then Save: nothing more is stored, the clerk is told, and
// the window stays for the clerk to close. The receipt stands charged once,
// 1,175.00 for the 1,175.00 paid.
TEST_P(ReceiptChargedMeanwhile, AWalkInsReceiptChargedElsewhereIsNotChargedAgain)
{
    auto other = connect();
    openWalkInReceipt([&](frmOutPatient &w) {
        const charges::SaveOutcome there = chargeElsewhere(other, "CASH", "T104");
        ASSERT_TRUE(there.saved) << there.error.toStdString()
                                 << (there.refusal ? there.refusal->message.toStdString() : std::string());
        dialogs.Answer(ChargedElsewhere);
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        abandon(w);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(billLines(), ThreeExams);
    EXPECT_EQ(requests(), ThreeExams);
    EXPECT_EQ(billed(), "1175");
    EXPECT_EQ(posted(), "XR001|1;XR003|1;XR004|1");
    // The refusal came before any charge: the request window wrote none of
    // its own (the three are the other workstation's, by clerk 2002).
    EXPECT_EQ(rowsHere("SELECT DISTINCT UserID FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'OR380001'"),
              "2002");
}

// The same receipt picked for an admitted patient in the cash patient
// window (its in-patient cash request): charged meanwhile elsewhere, it is
// not charged again either.
TEST_P(ReceiptChargedMeanwhile, AnInPatientCashRequestChargedElsewhereIsNotChargedAgain)
{
    const QString hosp = scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '100002'");
    common::Run("UPDATE BILLING..tbCashAssessment SET HospNum = '" + hosp +
                "', IDNum = '100002' WHERE ORNumber = 'OR380001'");
    auto other = connect();
    bool shown = false;
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        shown = true;
        EXPECT_EQ(w.lblRequestCaption->Caption(), "In-Patient Cash Request Entry");
        EXPECT_EQ(w.txtORNo->Text(), "OR380001");
        if (w.txtDoctorID->Text().trimmed().isEmpty()) requestingDoctor(w, "D010");
        ui::Type(w.txtReason, "cough");
        giveEmailAddress(w);
        const charges::SaveOutcome there = chargeElsewhere(other, "100002", hosp);
        ASSERT_TRUE(there.saved) << there.error.toStdString()
                                 << (there.refusal ? there.refusal->message.toStdString() : std::string());
        dialogs.Answer(ChargedElsewhere);
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        abandon(w);
    });
    handOverReceipt("OR380001", [&](frmCashPatient &w) {
        ui::Choose(w.cboSearchBy, "In-Patient");
        w.txtName->SetText(QString());
        ui::Type(w.txtName, "100002");
        ui::Click(w.cmdSearch);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(billLines(), ThreeExams);
    EXPECT_EQ(requests(), ThreeExams);
    EXPECT_EQ(billed(), "1175");
    EXPECT_EQ(posted(), "XR001|1;XR003|1;XR004|1");
}

// Nothing charged elsewhere: the receipt's three exams and an exam the clerk
// added (XR002 Chest PA and Lateral, not on the receipt, 520.00 at the
// price list's rate A a walk-in pays) are all charged under the receipt,
// and its paid lines are posted.
TEST_P(ReceiptChargedMeanwhile, AnExamAddedToAWaitingReceiptIsChargedWithIt)
{
    common::Prog.SetupFilm = false; // the walk to the next line passes no film button
    openWalkInReceipt([&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        // A new line below the receipt's: Enter from the last one's
        // quantity through the rest of its cells.
        typeCell(w, 3, c.quantity, "1");
        for (int step = 0; step < 20 && w.grdTable->Row() == 3; ++step) {
            if (w.cmbType->isVisible())
                ui::Press(w.cmbType, platform::vbKeyReturn);
            else if (w.txtEntry->isVisible())
                ui::Press(w.txtEntry, platform::vbKeyReturn);
            else
                break;
        }
        ASSERT_EQ(w.grdTable->Row(), 4);
        typeExam(w, c, 4, "XR002");
        EXPECT_EQ(w.grdTable->TextMatrix(4, c.amount), "520.00");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().back().text.toStdString();
    const QString four = "XR001|1|350;XR002|1|520;XR003|2|175;XR004|1|650";
    EXPECT_EQ(billLines(), four);
    EXPECT_EQ(requests(), four);
    EXPECT_EQ(billed(), "1695");
    EXPECT_EQ(posted(), "XR001|1;XR003|1;XR004|1");
}

INSTANTIATE_TEST_SUITE_P(Servers, ReceiptChargedMeanwhile, EitherServer(), ServerName);

// Two workstations saving the receipt at the same moment on the department
// server: the second's whole save runs while the first's is under way,
// after the first has read the receipt and before it writes a charge. The
// second waits for the first (here it gives up after a second: one process
// runs both workstations, the first paused where the second acts) and
// stores nothing; the first charges the receipt once.
class ReceiptChargedAtOnce : public ReceiptChargedMeanwhile {};

TEST_P(ReceiptChargedAtOnce, TwoSavesOfOneReceiptAtOnceChargeItOnce)
{
    auto other = connect();
    auto *pg = dynamic_cast<server::PgConnection *>(other.get());
    ASSERT_NE(pg, nullptr);
    pg->CommandTimeout = 1;
    std::optional<charges::SaveOutcome> there;
    openWalkInReceipt([&](frmOutPatient &w) {
        bool numbered = false;
        department->SetStatementHook([&](const QString &sql) {
            if (sql.contains("spRadio_NumbersAtEnd", Qt::CaseInsensitive)) {
                numbered = true;
                return;
            }
            if (!numbered || there) return;
            there = chargeElsewhere(other, "CASH", "T104");
        });
        ui::Click(w.cmdSave);
        department->SetStatementHook({});
        EXPECT_FALSE(w.IsLoaded());
    });
    pg->CommandTimeout = 30;
    ASSERT_TRUE(there.has_value());
    EXPECT_FALSE(there->saved);
    EXPECT_EQ(there->error, "Query timeout expired");
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(billLines(), ThreeExams);
    EXPECT_EQ(requests(), ThreeExams);
    EXPECT_EQ(billed(), "1175");
    EXPECT_EQ(rowsHere("SELECT DISTINCT UserID FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'OR380001'"),
              "2001");
}

INSTANTIATE_TEST_SUITE_P(Servers, ReceiptChargedAtOnce, ::testing::Values(Server::Department), ServerName);

} // namespace
