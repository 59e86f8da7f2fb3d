// The patient ledger as a cashier uses it on the demo department: a stay
// found through the patient list and its details shown; the section's
// ledger printed (the window closes, its viewer stays) with the stay's
// charges, payments, credit memos and balance; the statement of account;
// the refusals of a missing number; the department options.
#include "ledger_fixture.h"

#include "cashier/frmledger.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

using common::Prog;

// Each test hands `open` the steps a cashier takes in the modal window; `find` runs inside those
// steps to load a stay of the LEDESMA family, and `takeLedger` is called after `open` has
// returned, since the ledger's viewer is modeless and is still there once the window has closed.
// `value` then looks up one parameter of the report that was read.
class LedgerWindow : public CashierTest {
protected:
    // Shows the window modal, as the main window's command does, for `use`.
    void open(const std::function<void(frmLedger &)> &use)
    {
        // The steps are queued before Show, because a modal Show does not return until the window
        // has closed. So `use` has to end with the window closed, either by cmdClose or by a View
        // Ledger that goes through.
        dialogs.OnShow<frmLedger>(use);
        frmLedger::Default().Show(platform::vbModal);
        // Nothing may be left queued: a patient list or message that a test expected and that
        // never came up fails here.
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    void find(frmLedger &w, const QString &idNum)
    {
        // The pick is queued first, because Return in the search box opens the patient list and
        // the list needs its handler at that moment.
        pickNext(idNum);
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, "LEDESMA");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }
    // The ledger viewer left open after View Ledger, read and closed.
    reporttext::ShownReport takeLedger()
    {
        const auto viewers = openViewers();
        // Exactly one viewer must be open. With none or several the test is marked failed and an
        // empty report returned, so the caller's checks go on without touching a viewer that isn't
        // there.
        if (viewers.size() != 1u) {
            ADD_FAILURE() << viewers.size() << " viewers open";
            return {};
        }
        // The report is read before the viewer is closed, and the close leaves the next
        // `takeLedger` a single viewer to find.
        const reporttext::ShownReport shown = read(*viewers.front());
        ui::Click(viewers.front()->cmdClose);
        return shown;
    }
    // The ledger's parameter by name.
    static QString value(const reporttext::ShownReport &shown, const QString &name)
    {
        static const QStringList names = {
            "HOSPITAL",   "ADDRESS",        "TIN",        "TITLE",    "USERID",   "PATIENT",
            "ACCTNO",     "COMPANY",        "HOSPITALNO", "ROOM",     "ADMITTED", "ADMITTEDTIME",
            "DISCHARGED", "DISCHARGEDTIME", "ADDRESS1",   "ADDRESS2", "ADMISSION"};
        const int i = names.indexOf(name);
        return i >= 0 && i < shown.parameters.size() ? shown.parameters[i] : QStringLiteral("<none>");
    }
};

TEST_F(LedgerWindow, ThePickedStaysDetailsAreShown)
{
    // Set before the window opens, as the department options are checked as soon as it is up.
    Prog.SetupUnifiedSections = false;
    open([&](frmLedger &w) {
        EXPECT_EQ(w.Caption(), "Patient's Ledger");
        EXPECT_FALSE(w.optDepartment(1)->isVisibleTo(&w)); // sections not unified
        // A handler of its own instead of `pickNext`, so that the way the ledger window set up the
        // list can be checked before the search runs.
        dialogs.OnShow<frmPatientList>([](frmPatientList &list) {
            // Admitted in-patients by last name, switchable to out-patients.
            EXPECT_EQ(list.ListOption, 3);
            EXPECT_EQ(list.SearchField, 3);
            EXPECT_EQ(list.txtSearch->Text(), "LEDESMA");
            EXPECT_TRUE(list.cmbPatientCode->Enabled());
            ui::Press(list.txtSearch, platform::vbKeyReturn);
            // No check that the row was found: a missed row shows in the number and name expected
            // below.
            for (int r = 1; r < list.flexMSHList->Rows(); ++r)
                if (list.flexMSHList->TextMatrix(r, 0) == "930002") list.flexMSHList->SetRow(r);
            ui::Click(list.cmdOK);
        });
        ui::Type(w.txtSearch, "LEDESMA");
        ui::Click(w.cmdSearch);
        EXPECT_EQ(w.txtHospNum->Text(), "H930002");
        EXPECT_EQ(w.txtIDNum->Text(), "930002");
        EXPECT_EQ(w.txtLastName->Text(), "LEDESMA, RAMON CRUZ");
        EXPECT_EQ(w.txtCompany->Text(), "Harbor Shipping Corp.");
        EXPECT_EQ(w.txtRoom->Text(), "201");
        EXPECT_EQ(w.txtRoomRate->Text().toDouble(), 1500);

        // Closed without a pick: the list's last pick is taken again.
        w.txtLastName->SetText("someone else");
        // The name box was overwritten just above, so the right name can only be back if the
        // window filled its boxes again after the cancelled list.
        dialogs.OnShow<frmPatientList>([](frmPatientList &list) { ui::Click(list.cmdCancel); });
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        EXPECT_EQ(w.txtIDNum->Text(), "930002");
        EXPECT_EQ(w.txtLastName->Text(), "LEDESMA, RAMON CRUZ");
        ui::Click(w.cmdClose);
    });
}

TEST_F(LedgerWindow, TheLedgerListsTheStaysLinesAndBalanceAndOutlivesTheWindow)
{
    open([&](frmLedger &w) {
        find(w, "930002");
        // No click on cmdClose here: a ledger that prints closes the window itself, and that is
        // what lets `open` return.
        ui::Click(w.cmdView);
    });
    // The window is gone; its ledger stays open for the user.
    EXPECT_FALSE(frmLedger::Default().IsLoaded());
    EXPECT_EQ(sentStarting("RADIOLOGY..spRadio_Ledger"),
              QStringList{"RADIOLOGY..spRadio_Ledger 'I','930002','XR','1001'"});
    // The procedure leaves the ledger's lines in a table under the user's number. Debits 385 + 715
    // + 900 = 2,000, less the receipt's credit of 500, leave 1,500: the totals looked for in the
    // viewer's text below.
    EXPECT_EQ(rowsOf("SELECT RefNum, Debit, Credit FROM RADIOLOGY..tbRadioLedger WHERE UserID = '1001' "
                     "ORDER BY TransDate, LedgerID"),
              "C930001|385|0;C930001|715|0;C930002|900|0;C930002|0|0;C930002|0|0;OR930010|0|500");
    // The viewer still shows the ledger after the window that opened it closed.
    QCoreApplication::processEvents();
    const reporttext::ShownReport shown = takeLedger();
    EXPECT_EQ(shown.caption, "PATIENT'S LEDGER");
    EXPECT_EQ(value(shown, "TITLE"), "PATIENT'S X-RAY LEDGER");
    EXPECT_EQ(value(shown, "PATIENT"), "LEDESMA, RAMON CRUZ");
    EXPECT_EQ(value(shown, "COMPANY"), "Harbor Shipping Corp.");
    EXPECT_EQ(value(shown, "ACCTNO"), "C0001");
    EXPECT_EQ(value(shown, "ROOM"), "201");
    EXPECT_EQ(value(shown, "ADMITTED"), "12/08/2026");
    EXPECT_EQ(value(shown, "ADMITTEDTIME"), "14:00");
    EXPECT_EQ(value(shown, "DISCHARGED"), "");
    EXPECT_EQ(value(shown, "USERID"), "1001");
    EXPECT_EQ(value(shown, "ADMISSION"), "930002");
    for (const char *line : {"Chest PA", "Lumbosacral Spine", "Hand AP/Oblique", "PAYMENT OR# OR930010",
                             "2,000.00", "500.00", "BALANCE DUE", "1,500.00"})
        EXPECT_TRUE(shown.text.contains(line)) << line << "\n" << qPrintable(shown.text);
    // The same stay does have a CT charge, which the statement of account prints; the ledger keeps
    // to the current section, XR.
    EXPECT_FALSE(shown.text.contains("CT Brain")) << "another section's charge";
    // A closed viewer may still be among the loaded forms, so a hidden one is accepted as well as
    // none.
    EXPECT_TRUE(openViewers().empty() || !openViewers().front()->isVisible());
}

// Isabel Salazar's X-ray (910001OPD): Chest PA 350.00 on slip C3601X, paid
// in full from her fund account PDAF-0001. The fund's payment is a credit
// like a receipt's: 350.00 - 350.00 leaves 0.00 due.
TEST_F(LedgerWindow, AChargePaidFromTheFundIsNotDue)
{
    open([&](frmLedger &w) {
        // `find` types LEDESMA, so this search is spelled out. The OPD ending makes `pickNext`
        // switch the list to out-patients.
        pickNext("910001OPD");
        ui::Type(w.txtSearch, "SALAZAR");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        EXPECT_EQ(w.txtIDNum->Text(), "910001OPD");
        ui::Click(w.cmdView);
    });
    EXPECT_EQ(rowsOf("SELECT RefNum, ItemID, Description, Debit, Credit FROM RADIOLOGY..tbRadioLedger "
                     "WHERE UserID = '1001' ORDER BY LedgerID"),
              "C3601X|XR001|Chest PA|350|0;C3601X|XR001|FUND PAYMENT PDAF-0001|0|350");
    const reporttext::ShownReport shown = takeLedger();
    EXPECT_TRUE(shown.text.contains("FUND PAYMENT PDAF-0001")) << qPrintable(shown.text);
    const qsizetype due = shown.text.indexOf("BALANCE DUE");
    ASSERT_GE(due, 0) << qPrintable(shown.text);
    // Cut to the one line that starts at BALANCE DUE, because 350.00 rightly stands elsewhere in
    // the ledger as charge and payment.
    const QString dueLine = shown.text.mid(due).section('\n', 0, 0);
    EXPECT_TRUE(dueLine.contains("0.00")) << qPrintable(dueLine);
    // Needed beside the check above: "350.00" itself contains "0.00", so an unpaid balance would
    // pass that one alone.
    EXPECT_FALSE(dueLine.contains("350.00")) << qPrintable(dueLine);
}

TEST_F(LedgerWindow, TheStayNumberGivesThePatientTypeAndTheCompanyPersonal)
{
    struct Case {
        const char *name, *hospNum, *idNum, *type, *company;
    };
    const Case cases[] = {
        {"an admission", "H930002", "930002", "I", "Harbor Shipping Corp."},
        {"a registration, paying for herself", "H930001", "930001OPD", "O", "PERSONAL"},
        {"an admission number ending in a blank", "H930002", "930002 ", "O", "Harbor Shipping Corp."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the comparison below sees this case's ledger call alone.
        sent.clear();
        open([&](frmLedger &w) {
            w.txtHospNum->SetText(QString::fromLatin1(c.hospNum));
            w.txtIDNum->SetText(QString::fromLatin1(c.idNum));
            ui::Click(w.cmdView);
        });
        EXPECT_EQ(sentStarting("RADIOLOGY..spRadio_Ledger"),
                  QStringList{QStringLiteral("RADIOLOGY..spRadio_Ledger '%1','%2','XR','1001'")
                                  .arg(QLatin1String(c.type), QLatin1String(c.idNum))});
        EXPECT_EQ(value(takeLedger(), "COMPANY"), c.company);
    }
}

TEST_F(LedgerWindow, AMissingNumberStopsThePrint)
{
    struct Case {
        const char *hospNum, *idNum, *message;
    };
    // The order of the checks shows in the first case: with both numbers missing, the registration
    // number is the one named. Blanks alone count as missing.
    const Case cases[] = {
        {"", "", "There was a problem retrieving patient's registration number. Unable to continue."},
        {"H930002", "  ",
         "There was a problem retrieving patient's registration number. Unable to continue."},
        {"", "930002", "There was a problem retrieving patient's hospital number. Unable to continue."},
    };
    // One window serves all the cases, since a refused print leaves it open; it therefore has to
    // be closed by hand at the end.
    open([&](frmLedger &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.message);
            w.txtHospNum->SetText(QString::fromLatin1(c.hospNum));
            w.txtIDNum->SetText(QString::fromLatin1(c.idNum));
            dialogs.Answer(QString::fromLatin1(c.message));
            ui::Click(w.cmdView);
            EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");
            EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
            EXPECT_TRUE(w.IsLoaded());
        }
        ui::Click(w.cmdClose);
    });
    EXPECT_TRUE(sentStarting("RADIOLOGY..spRadio_Ledger").isEmpty());
    EXPECT_TRUE(openViewers().empty());
}

TEST_F(LedgerWindow, AMissingLedgerFileIsNamedAndTheWindowKeepsItsPatient)
{
    // The Reports folder exists but is empty, so it is the report file that is missing and not its
    // folder. This replaces the program folder set by the fixture, whose destructor resets it.
    QTemporaryDir program;
    QDir(program.path()).mkdir("Reports");
    platform::SetProgramFolder(program.path());
    open([&](frmLedger &w) {
        w.txtHospNum->SetText("H930002");
        w.txtIDNum->SetText("930002");
        dialogs.Answer("Cannot open the report RadioLedger.rpt.");
        ui::Click(w.cmdView);
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtIDNum->Text(), "930002");
        // The pointer must be back to normal after the failure too, as the user goes on working in
        // this window.
        EXPECT_EQ(w.MousePointer(), platform::vbDefault);
        ui::Click(w.cmdClose);
    });
    EXPECT_TRUE(openViewers().empty());
}

TEST_F(LedgerWindow, TheStatementOfAccountPrintsTwiceAndTheWindowStays)
{
    std::vector<reporttext::ShownReport> shown;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown.push_back(r); });
    open([&](frmLedger &w) {
        find(w, "930002");
        // With this box ticked, View prints the statement of account instead of the ledger, and
        // the ledger's procedure is not called at all.
        ui::Click(w.chkPayment);
        ui::Click(w.cmdView);
        // The second click works only because the statement, unlike the ledger, leaves the window
        // and its patient in place.
        ui::Click(w.cmdView);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtIDNum->Text(), "930002");
        ui::Click(w.cmdClose);
    });
    ASSERT_EQ(shown.size(), 2u);
    const reporttext::ShownReport &soa = shown.front();
    EXPECT_EQ(soa.caption, "Patient Ledger");
    // Ramon's town is not on record: the address is its first line alone.
    EXPECT_EQ(soa.parameters.mid(0, 10),
              (QStringList{"930002", "C0001", "1200 Quillmere Avenue, Port Alder", "LEDESMA, RAMON CRUZ",
                           "22 MOLAVE STREET SAN ROQUE", "Harbor Shipping Corp.", "H930002", "12/08/2026", "",
                           "201"}));
    EXPECT_EQ(soa.parameters.mid(11, 2), (QStringList{"14:00", ""}));
    // Taken to the end of the list, so this also fixes the number of parameters at 17. Positions
    // 10 and 13 are not compared.
    EXPECT_EQ(soa.parameters.mid(14), (QStringList{"", "", "XR"}));
    for (const char *line : {"STATEMENT OF ACCOUNT", "HOSPITAL BILL", "Chest PA", "CT Brain Plain",
                             "PAYMENT OR# OR930010", "MEDICAL FEES"})
        EXPECT_TRUE(soa.text.contains(line)) << line << "\n" << qPrintable(soa.text);
    EXPECT_TRUE(sentStarting("RADIOLOGY..spRadio_Ledger").isEmpty());
    // Ramon's hospital bill runs over several lines: the medical fees print
    // under its balance, and no word of the statement over another.
    const std::vector<reporttext::PdfWord> words = reporttext::PdfWordsOf(soa.pdf);
    EXPECT_EQ(reporttext::WordsOverWords(words), QStringList());
    const auto box = [&](const QString &text) { return reporttext::WordBox(words, text); };
    // Tops and bottoms grow down the page, so a top greater than another word's bottom means
    // wholly below it. The five checks chain the parts in order: heading, receipt, balance,
    // medical fees, total, signature.
    EXPECT_GT(box("OR930010").top(), box("Particulars").bottom());
    EXPECT_GT(box("BALANCE").top(), box("OR930010").bottom());
    EXPECT_GT(box("MEDICAL").top(), box("BALANCE").bottom());
    EXPECT_GT(box("TOTAL").top(), box("MEDICAL").bottom());
    EXPECT_GT(box("Prepared").top(), box("TOTAL").bottom());
}

TEST_F(LedgerWindow, ADepartmentOptionMakesItsSectionTheLedgers)
{
    Prog.SetupUnifiedSections = true;
    open([&](frmLedger &w) {
        QStringList shown;
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->isVisibleTo(&w)) shown << w.optDepartment(i)->Caption();
        EXPECT_EQ(shown, (QStringList{"CT", "MM", "MR", "NU", "OB", "RO", "US", "XR"}));
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->Caption() == "XR") {
                EXPECT_TRUE(w.optDepartment(i)->Value());
            }
        // The option is found by its caption, not its index, and clicked before the search and the
        // print, which then use the CT section.
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->Caption() == "CT") ui::Click(w.optDepartment(i));
        EXPECT_EQ(Prog.CurrentRevenueID, "CT");
        find(w, "930002");
        ui::Click(w.cmdView);
    });
    const reporttext::ShownReport shown = takeLedger();
    // The name is read after the switch, so the title is checked against the section now current.
    EXPECT_EQ(value(shown, "TITLE"), "PATIENT'S " + Prog.CurrentSectionName.toUpper() + " LEDGER");
    EXPECT_TRUE(shown.text.contains("CT Brain Plain")) << qPrintable(shown.text);
    EXPECT_TRUE(shown.text.contains("2,750.00"));
    EXPECT_FALSE(shown.text.contains("Chest PA"));
    EXPECT_EQ(Prog.CurrentRevenueID, "CT"); // the switch outlives the window
}

} // namespace
