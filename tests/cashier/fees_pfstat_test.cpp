// The professional-fee statistics and their manual bills as the cashier
// meets them behind "Professional Fee Status" on the demo department. X-ray's
// census of today holds Lorna MAGSAYSAY's (940001) fees of slip C940101:
// Dr. Santos's unsettled, with manual bill OR940010, and Dr. Garcia's settled
// by OR940001; CT's holds Paolo VILLANUEVA's (940002OPD), one fee of an MRI.
#include "fees_fixture.h"

#include "app/frmdeletepassword.h"
#include "cashier/frmpfstat.h"
#include "cashier/manualbill_rules.h"
#include "cashier/pfstats_rules.h"
#include "cashier/statements.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"

namespace {

class PFStatTest : public CashFeesTest {
protected:
    // Opens the window through the identity check as 1001, in `section`.
    void open(const QString &section, const std::function<void(frmPFStat &)> &user)
    {
        frmMain &main = start();
        StoredProcs::SelectSection(section);
        dialogs.OnShow<frmDeletePassword>([](frmDeletePassword &w) {
            EXPECT_EQ(w.lblRemarks->Caption(), "User Login Information needed.");
            w.txtUserid->SetText("1001");
            ui::Type(w.txtPassword, "admin");
            ui::Press(w.txtPassword, platform::vbKeyReturn);
        });
        bool shown = false;
        dialogs.OnShow<frmPFStat>([&](frmPFStat &w) {
            shown = true;
            user(w);
            if (w.IsLoaded()) w.Unload(); // its close box
        });
        ASSERT_FALSE(main.mnuOptions->Visible());
        main.mnuPFStat->Click();
        EXPECT_TRUE(shown);
    }
    static void search(frmPFStat &w, const QString &criteria = {})
    {
        w.txtCriteria->SetText(criteria);
        ui::Click(w.cmdSearch);
    }
    QStringList payments()
    {
        QStringList rows;
        auto rs =
            db->Execute("SELECT IDNum + '|' + DoctorID + '|' + RefNum + '|' + convert(varchar(20), Amount) "
                        "FROM RADIOLOGY..tbRadManualBill ORDER BY SequenceNum");
        for (; !rs.Eof(); rs.MoveNext())
            rows << rs.Text(0);
        return rows;
    }
};

TEST_F(PFStatTest, TheCensusAndTheChosenVisitsChargesAndPayments)
{
    open("XR", [&](frmPFStat &w) {
        EXPECT_EQ(w.Label1->Caption(), "Professional Fees");
        EXPECT_EQ(w.cmdShowDetails->Caption(), "Show Detailed Transactions");
        EXPECT_FALSE(w.fraCharges->Visible());
        EXPECT_FALSE(w.fraManualBill->Visible());
        search(w);
        // Lorna's fees, and the reader's fee of admission 100002 the demo
        // charged through the saving procedures at noon (Dr. Santos, 38.50).
        ASSERT_EQ(w.lvwRequest->Count(), 3);
        const QString today = w.dtStart->DateTime().date().toString("MM/dd/yyyy");
        EXPECT_EQ(rowText(w.lvwRequest, 1), "MAGSAYSAY, LORNA REYES|940001|READER'S FEE - Maria Santos|" +
                                                today + "|C940101|||500|0||XRAY");
        EXPECT_EQ(rowText(w.lvwRequest, 2), "MAGSAYSAY, LORNA REYES|940001|PROFESSIONAL FEE - Elena Garcia|" +
                                                today + "|C940101|OR940001|" + today + "|300|300|CASH|XRAY");
        const QString road = rowText(w.lvwRequest, 3);
        EXPECT_TRUE(road.contains("|100002|PROFESSIONAL FEE - Maria Santos|" + today + "|C"))
            << qPrintable(road);
        EXPECT_TRUE(road.endsWith("|||38.5|0||XRAY")) << qPrintable(road);
        // Yesterday too, by name: Rica D'ANGELO's fee.
        w.dtStart->SetValue(w.dtStart->DateTime().addDays(-1));
        search(w, "D'ANGELO, RICA");
        ASSERT_EQ(w.lvwRequest->Count(), 1);
        EXPECT_EQ(w.lvwRequest->SubItem(1, 2), "READER'S FEE - Patrick O'Neil");

        search(w, "MAGSAYSAY, LORNA R.");
        ASSERT_EQ(w.lvwRequest->Count(), 2);
        clickRow(w.lvwRequest, 1);
        ui::Click(w.cmdShowDetails);
        EXPECT_EQ(w.cmdShowDetails->Caption(), "Hide Detailed Transactions");
        EXPECT_TRUE(w.fraCharges->Visible());
        EXPECT_TRUE(w.fraPayments->Visible());
        ASSERT_EQ(w.lvwProfCharge->Count(), 2);
        EXPECT_EQ(rowText(w.lvwProfCharge, 1),
                  "MAGSAYSAY, LORNA REYES|940001|PROFESSIONAL FEE - Maria Santos|" + today +
                      "|C940101|500|X-Ray");
        ASSERT_EQ(w.lvwProfPayment->Count(), 1);
        EXPECT_EQ(rowText(w.lvwProfPayment, 1).section('|', 2),
                  "PROFESSIONAL FEE - Maria Santos|" + today + "|OR940010|200|X-Ray|1|D001");

        // A double-click on the census hides the details, the lists kept.
        doubleClickRow(w.lvwRequest, 1);
        EXPECT_EQ(w.cmdShowDetails->Caption(), "Show Detailed Transactions");
        EXPECT_FALSE(w.fraCharges->Visible());
        EXPECT_EQ(w.lvwProfCharge->Count(), 2);
        // SEARCH keeps them; Enter in the criteria empties them.
        search(w, "MAGSAYSAY");
        EXPECT_EQ(w.lvwProfCharge->Count(), 2);
        ui::Press(w.txtCriteria, platform::vbKeyReturn);
        EXPECT_EQ(w.lvwProfCharge->Count(), 0);
        EXPECT_EQ(w.lvwProfPayment->Count(), 0);
        EXPECT_EQ(w.lvwProfPayment->ColumnCount(), 9);

        // Refresh with no census row chosen: said once per list.
        dialogs.Answer("Choose a patient of the census first.");
        dialogs.Answer("Choose a patient of the census first.");
        ui::Click(w.cmdRefresh);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PFStatTest, CTCensusNamesItsSectionsAndAnEmptyCriteriaListsEveryone)
{
    open("CT", [&](frmPFStat &w) {
        search(w);
        ASSERT_EQ(w.lvwRequest->Count(), 2);
        EXPECT_EQ(w.lvwRequest->SubItem(1, 10), "CT SCAN");
        EXPECT_EQ(w.lvwRequest->SubItem(2, 10), ""); // the MRI's fee
        // An apostrophe in the criteria is a name, not the end of the text.
        search(w, "O'BRIEN')--");
        EXPECT_EQ(w.lvwRequest->Count(), 0);
    });
}

TEST_F(PFStatTest, WithoutThePassedCheckOrTheRightNothingOpens)
{
    frmMain &main = start();
    struct Case {
        const char *name;
        bool passes, right;
    };
    const Case cases[] = {{"the check closed unpassed", false, true},
                          {"no request-entry right", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        common::Prog.RightRequestEntry = c.right;
        dialogs.OnShow<frmDeletePassword>([&](frmDeletePassword &w) {
            if (c.passes) {
                w.txtUserid->SetText("1001");
                ui::Type(w.txtPassword, "admin");
                ui::Press(w.txtPassword, platform::vbKeyReturn);
            } else {
                ui::Press(w.txtPassword, platform::vbKeyEscape);
            }
        });
        dialogs.Answer("Insufficient User Rights.");
        main.mnuPFStat->Click();
        EXPECT_FALSE(dialogs.ShownModal().contains("frmPFStat"));
    }
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::None);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PFStatTest, TheDoctorPickStartsFromNothingAndFillsCodeAndName)
{
    QString picked;
    open("XR", [&](frmPFStat &w) {
        ui::Click(w.cmdInsertOR);
        ui::Type(w.txtDoctorID, "D004"); // not passed to the pick
        dialogs.OnShow<frmSearch>([&](frmSearch &list) {
            ASSERT_GT(list.grdDispWindow->Rows(), 2); // every doctor: no criteria
            ui::ClickCell(list.grdDispWindow, 2, 1);
            picked = list.grdDispWindow->TextMatrix(2, 1); // "Lastname, Firstname Middlename"
            ui::Click(list.cmdSelect);
        });
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        const QString code = scalar("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor WHERE Lastname + ', ' + "
                                    "Firstname + ' ' + Middlename = '" +
                                    QString(picked).replace("'", "''") + "'");
        ASSERT_FALSE(code.isEmpty()) << picked.toStdString();
        EXPECT_EQ(w.txtDoctorID->Text(), code);
        EXPECT_EQ(w.txtDoctorName->Text(),
                  picked.section(", ", 1).section(' ', 0, 0) + ' ' + picked.section(", ", 0, 0));
    });
    EXPECT_FALSE(picked.isEmpty());
}

TEST(PFStatCells, SectionsSettlementAndDescriptions)
{
    const std::pair<const char *, const char *> sections[] = {
        {"CT", "CT SCAN"}, {"US", "ULTRASOUND"}, {"XR", "XRAY"}, {"ct", ""}, {"MR", ""}, {"", ""}};
    for (const auto &[code, name] : sections)
        EXPECT_EQ(cashier::CensusSectionName(code), name) << code;
    EXPECT_EQ(cashier::CensusSettledText("1/1/1900"), "");
    EXPECT_EQ(cashier::CensusSettledText("12/13/2026"), "12/13/2026");
    EXPECT_EQ(cashier::CensusDescription("READER'S FEE", ""), "READER'S FEE - ");
    EXPECT_EQ(cashier::ProfessionalFeeDescription(""), "PROFESSIONAL FEE - ");
    EXPECT_EQ(cashier::DoctorOfFeeDescription("PROFESSIONAL FEE - Maria Santos"), "Maria Santos");
    for (const char *amount : {"0.00", "1500", " 250.5 "})
        EXPECT_TRUE(cashier::ManualBillAmountIsNumeric(amount)) << amount;
    for (const char *amount : {"12a", "abc", ""})
        EXPECT_FALSE(cashier::ManualBillAmountIsNumeric(amount)) << amount;
}

TEST(ManualBillValues, TheTenValuesInTheProceduresOrder)
{
    cashier::ManualBill bill{"940001",   "D001",       "OR950100",
                             " 350.50 ", "12/13/2026", QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)),
                             "1001",     "7",          "0",
                             "1"};
    EXPECT_EQ(cashier::ManualBillValues(bill),
              QStringList({"940001", "D001", "OR950100", "350.5", "12/13/2026", "12/13/2026 2:05:09 PM",
                           "1001", "7", "0", "1"}));
    struct Case {
        const char *typed, *sent;
    };
    for (const Case &c :
         {Case{"0.00", "0"}, Case{"1500", "1500"}, Case{"1500.25", "1500.25"}, Case{"12a", "12a"}}) {
        bill.amount = QString::fromLatin1(c.typed);
        EXPECT_EQ(cashier::ManualBillValues(bill)[3], c.sent) << c.typed;
    }
    // At midnight the general form is the date alone; an empty window-level
    // text goes as an empty value.
    bill.settled = QDateTime(QDate(2026, 12, 13), QTime(0, 0));
    bill.sequence.clear();
    EXPECT_EQ(cashier::ManualBillValues(bill)[5], "12/13/2026");
    EXPECT_EQ(cashier::ManualBillValues(bill)[7], "");
}

TEST_F(PFStatTest, ManualBillFlagsOverSaves)
{
    open("XR", [&](frmPFStat &w) {
        search(w);
        clickRow(w.lvwRequest, 1);
        ui::Click(w.cmdShowDetails);
        ui::Click(w.cmdInsertOR);
        ASSERT_TRUE(w.fraManualBill->Visible());
        EXPECT_EQ(w.txtName->Text(), "MAGSAYSAY, LORNA REYES");
        EXPECT_EQ(w.txtIDNum->Text(), "940001");
        EXPECT_EQ(w.txtEncoder->Text(), "Teresa Navarro");
        EXPECT_EQ(w.txtAmount->Text(), "0.00");

        struct Save {
            const char *name, *doctor, *orNum, *amount;
            int answer; // 0: no question asked
            int payments;
        };
        const Save saves[] = {
            {"a new receipt: no question", "D001", "OR950100", "350.50", 0, 2},
            {"the same receipt, No: that payment corrected", "D001", "OR950100", "400", platform::vbNo, 2},
            {"a receipt of the daily bill, Yes: a new payment", "D004", "OR940020", "150", platform::vbYes,
             3},
            {"no duplicate: the last answer (Yes) stands", "D004", "OR950101", "0.00", 0, 4},
        };
        for (const Save &s : saves) {
            SCOPED_TRACE(s.name);
            w.txtDoctorID->SetText(s.doctor);
            w.txtORNum->SetText(s.orNum);
            w.txtAmount->SetText(s.amount);
            if (s.answer) dialogs.Answer("IDNum and ORNum exist in the database. Insert new?", s.answer);
            dialogs.Answer("Database updated.");
            ui::Click(w.lblUpdatePF);
            EXPECT_TRUE(w.fraManualBill->Visible());
            EXPECT_EQ(w.lvwProfPayment->Count(), s.payments);
        }
        EXPECT_EQ(w.InsertNewFlag, "1");
        EXPECT_EQ(w.DeleteFlag, "");

        // Update: the payment row's values in the frame, saved under its sequence.
        clickRow(w.lvwProfPayment, 2);
        doubleClickRow(w.lvwProfPayment, 2);
        ASSERT_TRUE(w.fraOROptions->Visible());
        ui::Click(w.lblUpd);
        EXPECT_FALSE(w.fraOROptions->Visible());
        EXPECT_EQ(w.txtDoctorID->Text(), "D001");
        EXPECT_EQ(w.txtDoctorName->Text(), "Maria Santos");
        EXPECT_EQ(w.txtORNum->Text(), "OR950100");
        w.txtAmount->SetText("420");
        dialogs.Answer("IDNum and ORNum exist in the database. Insert new?", platform::vbYes);
        dialogs.Answer("Database updated.");
        ui::Click(w.lblUpdatePF);

        // Delete the receipt of the daily bill.
        clickRow(w.lvwProfPayment, 3);
        doubleClickRow(w.lvwProfPayment, 3);
        dialogs.Answer("Database updated.");
        ui::Click(w.lblDel);
        EXPECT_EQ(w.DeleteFlag, "0");
        EXPECT_FALSE(w.fraOROptions->Visible());
        EXPECT_EQ(w.lvwProfPayment->Count(), 3);
    });
    EXPECT_EQ(payments(), QStringList({"940001|D001|OR940010|200.00", "940001|D001|OR950100|420.00",
                                       "940001|D004|OR950101|0.00"}));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A payment chosen for Update and deleted at another workstation before
// the cashier saves is not written again as a new payment: the cashier is
// told, the frame closes and the lists show the payments as they stand.
TEST_F(PFStatTest, APaymentDeletedElsewhereIsNotWrittenAgainByItsUpdate)
{
    ASSERT_EQ(payments(), QStringList({"940001|D001|OR940010|200.00"}));
    open("XR", [&](frmPFStat &w) {
        search(w);
        clickRow(w.lvwRequest, 1);
        ui::Click(w.cmdShowDetails);
        ASSERT_EQ(w.lvwProfPayment->Count(), 1);
        clickRow(w.lvwProfPayment, 1);
        doubleClickRow(w.lvwProfPayment, 1);
        ui::Click(w.lblUpd);
        ASSERT_EQ(w.txtORNum->Text(), "OR940010");
        w.txtAmount->SetText("250");
        // The other cashier deletes the payment, as that window's Delete sends it.
        exec("DELETE FROM RADIOLOGY..tbRadManualBill WHERE IDNum = '940001' AND RefNum = 'OR940010'");
        dialogs.Answer(
            "This payment was deleted at another workstation after it was chosen. Nothing was saved.");
        ui::Click(w.lblUpdatePF);
        EXPECT_FALSE(w.fraManualBill->Visible());
        EXPECT_EQ(w.lvwProfPayment->Count(), 0);
    });
    EXPECT_EQ(payments(), QStringList());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The same, deleted just after the window found the payment still there, on
// the way to the save (where the cashier may be asked about the receipt
// meanwhile): the save reads the payment again in its own transaction and
// writes nothing.
TEST_F(PFStatTest, APaymentDeletedElsewhereOnTheWayToTheSaveIsNotWrittenAgain)
{
    ASSERT_EQ(payments(), QStringList({"940001|D001|OR940010|200.00"}));
    open("XR", [&](frmPFStat &w) {
        search(w);
        clickRow(w.lvwRequest, 1);
        ui::Click(w.cmdShowDetails);
        clickRow(w.lvwProfPayment, 1);
        doubleClickRow(w.lvwProfPayment, 1);
        ui::Click(w.lblUpd);
        ASSERT_EQ(w.txtORNum->Text(), "OR940010");
        w.txtAmount->SetText("250");
        // The other cashier deletes the payment once this one has found it
        // still there, as that window's Delete sends it.
        bool found = false, deleted = false;
        common::Db().SetStatementHook([&](const QString &sql) {
            if (sql.contains("SELECT SequenceNum FROM Radiology..tbRadManualBill WHERE SequenceNum")) {
                found = true;
                return;
            }
            if (!found || deleted) return;
            deleted = true;
            exec("DELETE FROM RADIOLOGY..tbRadManualBill WHERE IDNum = '940001' AND RefNum = 'OR940010'");
        });
        dialogs.Answer(
            "This payment was deleted at another workstation after it was chosen. Nothing was saved.");
        ui::Click(w.lblUpdatePF);
        common::Db().SetStatementHook({});
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(w.fraManualBill->Visible());
        EXPECT_EQ(w.lvwProfPayment->Count(), 0);
    });
    EXPECT_EQ(payments(), QStringList());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Another cashier records the same receipt for the visit just after this
// window's look-up found it nowhere: the save, looking again under its hold
// on the visit, stores nothing unasked, and the window asks its question as
// the look-up would have; answered No, the entry of the other cashier is
// corrected to this one's amount, and the receipt is on record once.
TEST_F(PFStatTest, AReceiptRecordedElsewhereAfterTheLookUpIsAskedAbout)
{
    open("XR", [&](frmPFStat &w) {
        search(w);
        clickRow(w.lvwRequest, 1);
        ui::Click(w.cmdShowDetails);
        ui::Click(w.cmdInsertOR);
        ASSERT_EQ(w.txtIDNum->Text(), "940001");
        w.txtDoctorID->SetText("D001");
        w.txtORNum->SetText("OR960001");
        w.txtAmount->SetText("100");
        // Recorded when the window's look-up has passed the manual bills
        // and looks at the last of the daily bills, before its save begins
        // (on this server a save under way holds every other writer off).
        bool recorded = false;
        common::Db().SetStatementHook([&](const QString &sql) {
            if (recorded || !sql.contains("Billing..tbBillOPDailyOut")) return;
            recorded = true;
            // As the other cashier's Insert sends it.
            cashier::ManualBill other;
            other.idNum = "940001";
            other.doctorId = "D001";
            other.orNum = "OR960001";
            other.amount = "90";
            other.chargeDate = w.SelectedTransDate;
            other.settled = QDateTime::currentDateTime();
            other.employee = "1001";
            exec(cashier::sql::ManualInsertBill(cashier::ManualBillValues(other)));
        });
        dialogs.Answer("IDNum and ORNum exist in the database. Insert new?", platform::vbNo);
        dialogs.Answer("Database updated.");
        ui::Click(w.lblUpdatePF);
        common::Db().SetStatementHook({});
        EXPECT_TRUE(recorded);
        EXPECT_EQ(w.InsertNewFlag, "0");
        EXPECT_TRUE(w.fraManualBill->Visible());
    });
    EXPECT_EQ(payments(), QStringList({"940001|D001|OR940010|200.00", "940001|D001|OR960001|100.00"}));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PFStatTest, RefusedEntriesSaveNothing)
{
    const QStringList before = payments();
    dialogs.OnShow<frmSearch>([](frmSearch &list) { ui::Click(list.cmdCancel); });
    open("XR", [&](frmPFStat &w) {
        // No census row: the frame opens empty and the server refuses it.
        ui::Click(w.cmdInsertOR);
        ASSERT_TRUE(w.fraManualBill->Visible());
        struct Case {
            const char *name, *doctor, *amount, *orNum, *message;
            platform::TextBox *focus;
        };
        const Case cases[] = {
            {"no doctor", "", "100", "OR950200", "Please specify data in doctor text field.",
             w.txtDoctorID.get()},
            {"a doctor nobody has", "ZZZZ", "100", "OR950200",
             "The DoctorID specified is not recognised in our database. Please try again.",
             w.txtDoctorID.get()},
            {"letters in the amount", "D001", "12a", "OR950200", "Amount Paid is not a numerical value.",
             w.txtAmount.get()},
            {"an amount beyond the money range", "D001", "999999999999999", "OR950200",
             "Amount Paid is beyond the largest amount the system can keep (922,337,203,685,477.58).",
             w.txtAmount.get()},
            {"an amount written with an exponent", "D001", "1e15", "OR950200",
             "Amount Paid is beyond the largest amount the system can keep (922,337,203,685,477.58).",
             w.txtAmount.get()},
            {"no receipt", "D001", "100", "", "ORNum text field has no data. Please input ORNum.",
             w.txtORNum.get()},
            {"no visit chosen", "D001", "100", "OR950200", "A payment needs the patient's visit", nullptr},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            w.txtDoctorID->SetText(c.doctor);
            w.txtAmount->SetText(c.amount);
            w.txtORNum->SetText(c.orNum);
            dialogs.Answer(c.message);
            ui::Click(w.lblUpdatePF);
            if (c.focus) {
                EXPECT_TRUE(c.focus->hasFocus());
            }
        }
        // Update and Delete without a payment row chosen.
        ui::DoubleClick(w.lvwProfPayment);
        w.fraOROptions->SetVisible(true);
        dialogs.Answer("Choose the payment to delete.");
        ui::Click(w.lblDel);
        // Exit: No keeps the entries, Yes clears and hides them.
        dialogs.Answer("Do you want to exit?", platform::vbNo);
        ui::Click(w.Label2);
        EXPECT_EQ(w.txtORNum->Text(), "OR950200");
        dialogs.Answer("Do you want to exit?", platform::vbYes);
        ui::Click(w.Label2);
        EXPECT_FALSE(w.fraManualBill->Visible());
        EXPECT_EQ(w.txtAmount->Text(), "0.00");
        EXPECT_TRUE(w.txtORNum->Text().isEmpty());
    });
    EXPECT_EQ(payments(), before);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(PFStatTest, TheDoctorTheCodeSearchFindsIsTheCodeSaved)
{
    open("XR", [&](frmPFStat &w) {
        search(w);
        clickRow(w.lvwRequest, 1);
        ui::Click(w.cmdInsertOR);
        w.txtDoctorID->SetText("O'Neil"); // a name the search finds
        w.txtORNum->SetText("OR950300");
        w.txtAmount->SetText("75");
        dialogs.Answer("Database updated.");
        ui::Click(w.lblUpdatePF);
        EXPECT_EQ(w.txtDoctorID->Text(), "D003");
    });
    EXPECT_EQ(payments().last(), "940001|D003|OR950300|75.00");
}

} // namespace
