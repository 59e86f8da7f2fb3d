// The assessment status window on the demo department: today's X-ray
// assessments listed with their statuses (revoked in red), narrowed by a
// name, every date with the tick; an unpaid assessment revoked and its
// stored status read back; a paid and a partly paid one refused; the charge
// slip reprinted and the day's list printed, both read back from the PDF.
#include "walkin_fixture.h"

#include "assessment/frmassessstatus.h"
#include "components/logindialog.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"

#include "support/report_text.h"

namespace {

using common::Prog;

class AssessStatusWindow : public WalkInTest {
protected:
    AssessStatusWindow()
    {
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        Prog.HospitalAddress = QStringLiteral("1 River Road");
    }
    ~AssessStatusWindow() override { platform::SetProgramFolder(QString()); }

    // Shows the window modal, as the main window's command does, for `use`.
    void open(const std::function<void(frmAssessStatus &)> &use)
    {
        dialogs.OnShow<frmAssessStatus>(use);
        frmAssessStatus::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    static void search(frmAssessStatus &w, const QString &text)
    {
        w.txtLastname->SetText(QString());
        ui::Type(w.txtLastname, text);
        ui::Press(w.txtLastname, platform::vbKeyReturn);
    }
    // Each listed line as "assessment item status".
    static QStringList listed(frmAssessStatus &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            if (!w.grdTable->TextMatrix(r, frmAssessStatus::colAssessNum).isEmpty())
                out << w.grdTable->TextMatrix(r, frmAssessStatus::colAssessNum) + " " +
                           w.grdTable->TextMatrix(r, frmAssessStatus::colCode) + " " +
                           w.grdTable->TextMatrix(r, frmAssessStatus::colStatus);
        return out;
    }
    static platform::OptionButton *option(frmAssessStatus &w, const QString &section)
    {
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->Caption() == section) return w.optDepartment(i);
        ADD_FAILURE() << qPrintable(section);
        return w.optDepartment(11);
    }
    static int rowOf(frmAssessStatus &w, const QString &number, const QString &code = {})
    {
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            if (w.grdTable->TextMatrix(r, frmAssessStatus::colAssessNum) == number &&
                (code.isEmpty() || w.grdTable->TextMatrix(r, frmAssessStatus::colCode) == code))
                return r;
        return -1;
    }
    static void pick(frmAssessStatus &w, const QString &number)
    {
        const int row = rowOf(w, number);
        ASSERT_GT(row, 0) << qPrintable(number);
        ui::ClickCell(w.grdTable, row, frmAssessStatus::colPatientName);
    }
    QString statuses(const QString &number)
    {
        return rowsOf(QStringLiteral("SELECT ItemID, ISNULL(RecordStatus, '') FROM BILLING..tbCashAssessment "
                                     "WHERE RefNum = '%1' ORDER BY AssessID")
                          .arg(number));
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); }
};

TEST_F(AssessStatusWindow, OpensOnTheCurrentSectionWithAnEmptyList)
{
    open([&](frmAssessStatus &w) {
        // The administrator's sections, the current one chosen.
        QStringList shown;
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->isVisibleTo(&w)) shown << w.optDepartment(i)->Caption();
        EXPECT_EQ(shown, (QStringList{"CT", "MM", "MR", "NU", "OB", "RO", "US", "XR"}));
        EXPECT_FALSE(w.optDepartment(9)->isVisibleTo(&w));
        EXPECT_TRUE(option(w, "XR")->Value());
        EXPECT_EQ(option(w, "US")->ToolTipText(), "Ultrasound");
        EXPECT_EQ(w.Label6->Caption(), Prog.CurrentSectionName + " Patient`s Assessment Status ");
        EXPECT_EQ(w.chkShowPrevious->Value(), 0);
        EXPECT_TRUE(listed(w).isEmpty());
        // Nothing listed: neither command does anything.
        ui::Click(w.cmdReprint);
        ui::Click(w.cmdRevoke);
        ui::Click(w.cmdClose);
    });
    EXPECT_TRUE(remarks().contains("Open Assessment Status; Exit Assessment Status; "))
        << qPrintable(remarks());
}

TEST_F(AssessStatusWindow, EnterListsTodaysLinesOfTheSectionWithTheirStatus)
{
    open([&](frmAssessStatus &w) {
        search(w, "");
        // Today's X-ray lines by patient name, then time; the film filed
        // under X-ray is listed, the ultrasound and the earlier days' are not.
        const QStringList lines = listed(w);
        EXPECT_TRUE(lines.contains("XR1501 XR001 " + today()));
        EXPECT_TRUE(lines.contains("XR1501 D004 " + today()));
        EXPECT_TRUE(lines.contains("XR1502 XR002 OR200101"));
        EXPECT_TRUE(lines.contains("XR1503 XR005 OR200102"));
        EXPECT_TRUE(lines.contains("XR1503 XR009 " + today()));
        EXPECT_TRUE(lines.contains("XR1504 XR006 REVOKED"));
        EXPECT_TRUE(lines.contains("XR1505 XR007 CANCELLED"));
        EXPECT_TRUE(lines.contains("XR1506 100204 " + today()));
        for (const QString &line : lines) {
            EXPECT_FALSE(line.startsWith("US1507")) << qPrintable(line);
            EXPECT_FALSE(line.startsWith("XR1490")) << qPrintable(line);
            EXPECT_FALSE(line.startsWith("XR1491")) << qPrintable(line);
        }
        QStringList names;
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            names << w.grdTable->TextMatrix(r, frmAssessStatus::colPatientName);
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(names, sorted);

        // What each column shows, and which are hidden.
        platform::FlexGrid &g = *w.grdTable;
        const int exam = rowOf(w, "XR1501", "XR001");
        EXPECT_EQ(g.TextMatrix(0, frmAssessStatus::colAssessNum), "Assess #");
        EXPECT_EQ(g.TextMatrix(0, frmAssessStatus::colTransDate), "Trans. Date");
        EXPECT_EQ(g.TextMatrix(exam, frmAssessStatus::colPatientName), "AQUINO, MARIA LOPEZ");
        EXPECT_EQ(g.TextMatrix(exam, frmAssessStatus::colDescription), "Chest PA");
        EXPECT_EQ(g.TextMatrix(exam, frmAssessStatus::colAmount), "350");
        EXPECT_EQ(g.TextMatrix(exam, frmAssessStatus::colIdNum), "CASH");
        EXPECT_EQ(g.TextMatrix(rowOf(w, "XR1501", "D004"), frmAssessStatus::colDescription).left(4), "DR. ");
        EXPECT_EQ(g.TextMatrix(rowOf(w, "XR1506", "100204"), frmAssessStatus::colDescription),
                  "X-ray film 14x17");
        for (int c : {0, 1, 3, 8, 12})
            EXPECT_EQ(g.ColWidth(c) > 0, c == 0) << c;
        EXPECT_GT(g.ColWidth(frmAssessStatus::colPatientName), g.ColWidth(frmAssessStatus::colAmount));

        // The revoked line is red from its first to its last column; the others are not.
        const int revoked = rowOf(w, "XR1504");
        for (int c = 1; c < g.Cols(); ++c)
            EXPECT_EQ(g.CellForeColor(revoked, c), 0x0000FF) << c;
        EXPECT_NE(g.CellForeColor(exam, frmAssessStatus::colStatus), 0x0000FF);
        EXPECT_TRUE(w.cmdReprint->Enabled());
        EXPECT_TRUE(w.cmdRevoke->Enabled());
        ui::Click(w.cmdClose);
    });
}

TEST_F(AssessStatusWindow, ANameNarrowsTheListAndTheTickTakesEveryDate)
{
    open([&](frmAssessStatus &w) {
        search(w, "aquino, m");
        EXPECT_EQ(listed(w), (QStringList{"XR1501 XR001 " + today(), "XR1501 XR004 " + today(),
                                          "XR1501 D004 " + today()}));
        // The tick lists the name's lines of every date at once.
        ui::Click(w.chkShowPrevious);
        EXPECT_EQ(w.chkShowPrevious->Value(), 1);
        EXPECT_TRUE(listed(w).contains("XR1490 XR008 EXPIRED"));
        EXPECT_EQ(listed(w).size(), 4);

        // An apostrophe typed is searched for in either form a name is
        // stored in: Carlos O'Brien's XR1506, its film line saved with a
        // backtick, whether the clerk types the one or the other.
        exec("UPDATE BILLING..tbCashAssessment SET Name = 'O`BRIEN, CARLOS SY' WHERE RefNum = 'XR1506' AND "
             "ItemID = '100204'");
        for (const char *typed : {"O'B", "o`brien, c"}) {
            SCOPED_TRACE(typed);
            search(w, typed);
            QStringList found = listed(w);
            found.sort();
            EXPECT_EQ(found, (QStringList{"XR1506 100204 " + today(), "XR1506 XR003 " + today()}));
            EXPECT_TRUE(w.cmdReprint->Enabled());
        }
        // A name that is no one's lists nothing.
        search(w, "O'Bz");
        EXPECT_TRUE(listed(w).isEmpty());
        EXPECT_FALSE(w.cmdReprint->Enabled());
        EXPECT_FALSE(w.cmdRevoke->Enabled());
        EXPECT_EQ(w.grdTable->TextMatrix(0, frmAssessStatus::colAssessNum), ""); // no text left

        // Every date needs a name: Enter and the tick refuse an empty one.
        dialogs.Answer("Please enter a search text.");
        search(w, "");
        EXPECT_EQ(dialogs.Messages().back().title, "MESSAGE");
        dialogs.Answer("Please enter a search text.");
        ui::Click(w.chkShowPrevious);
        EXPECT_EQ(dialogs.Messages().back().title, "Radiology");
        EXPECT_EQ(w.chkShowPrevious->Value(), 0); // as the user left it
        ui::Click(w.cmdClose);
    });
}

TEST_F(AssessStatusWindow, AClickOnAHeaderSortsTheList)
{
    open([&](frmAssessStatus &w) {
        search(w, "");
        platform::FlexGrid &g = *w.grdTable;
        ui::ClickCell(w.grdTable, 0, frmAssessStatus::colAmount);
        EXPECT_EQ(g.TextMatrix(0, frmAssessStatus::colAmount), "> Amount");
        for (int r = 2; r < g.Rows(); ++r)
            EXPECT_LE(g.TextMatrix(r - 1, frmAssessStatus::colAmount).toDouble(),
                      g.TextMatrix(r, frmAssessStatus::colAmount).toDouble())
                << r;
        ui::ClickCell(w.grdTable, 0, frmAssessStatus::colAmount);
        EXPECT_EQ(g.TextMatrix(0, frmAssessStatus::colAmount), "< Amount");
        for (int r = 2; r < g.Rows(); ++r)
            EXPECT_GE(g.TextMatrix(r - 1, frmAssessStatus::colAmount).toDouble(),
                      g.TextMatrix(r, frmAssessStatus::colAmount).toDouble())
                << r;
        ui::Click(w.cmdClose);
    });
}

TEST_F(AssessStatusWindow, AnotherSectionBecomesCurrentAndListsItsOwnOnTheNextSearch)
{
    open([&](frmAssessStatus &w) {
        search(w, "AQUINO");
        ui::Click(option(w, "US"));
        EXPECT_EQ(Prog.CurrentRevenueID, "US");
        EXPECT_TRUE(w.Label6->Caption().endsWith(" Patient`s Assessment Status "));
        EXPECT_TRUE(listed(w).contains("XR1501 XR001 " + today())); // kept until the next search
        ui::Press(w.txtLastname, platform::vbKeyReturn);
        EXPECT_EQ(listed(w), (QStringList{"US1507 US001 " + today()}));
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(Prog.CurrentRevenueID, "US"); // the switch outlives the window
}

TEST_F(AssessStatusWindow, AnUnpaidAssessmentIsRevokedAndShownRed)
{
    open([&](frmAssessStatus &w) {
        search(w, "AQUINO");
        pick(w, "XR1501");
        dialogs.Answer("Are you sure to revoke assessment?", platform::vbNo);
        ui::Click(w.cmdRevoke);
        EXPECT_EQ(statuses("XR1501"), "XR001|;XR004|;D004|");

        dialogs.Answer("Are you sure to revoke assessment?", platform::vbYes);
        dialogs.Answer("Assessment has been revoked.");
        ui::Click(w.cmdRevoke);
        EXPECT_EQ(statuses("XR1501"), "XR001|R;XR004|R;D004|R");
        const auto &messages = dialogs.Messages();
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[messages.size() - 2].icon, platform::MsgIcon::Critical); // the question
        EXPECT_EQ(messages[messages.size() - 2].title, "Radiology");
        EXPECT_EQ(messages.back().icon, platform::MsgIcon::Information);
        // The list is loaded again: the assessment's every line revoked, in red.
        EXPECT_EQ(listed(w), (QStringList{"XR1501 XR001 REVOKED", "XR1501 XR004 REVOKED",
                                          "XR1501 D004 REVOKED", "XR1505 XR007 CANCELLED"}));
        EXPECT_EQ(w.grdTable->CellForeColor(1, frmAssessStatus::colPatientName), 0x0000FF);
        ui::Click(w.cmdClose);
    });
    EXPECT_TRUE(remarks().contains("Click Revoke; "));
}

TEST_F(AssessStatusWindow, APaidOrPartlyPaidAssessmentIsNotRevoked)
{
    open([&](frmAssessStatus &w) {
        search(w, "");
        // Paid: its first line carries the receipt.
        pick(w, "XR1502");
        dialogs.Answer("You cannot revoke this Assessment.");
        ui::Click(w.cmdRevoke);
        EXPECT_EQ(dialogs.Messages().back().title, "Ruzivodaru Rozadev Azariz");
        EXPECT_EQ(statuses("XR1502"), "XR002|1");

        // Partly paid: the unpaid line comes first and passes the window's
        // test; the server refuses it, and nothing is said to be revoked.
        pick(w, "XR1503");
        dialogs.Answer("Are you sure to revoke assessment?", platform::vbYes);
        dialogs.Answer("Assessment XR1503 has a line paid on OR OR200102 and cannot be revoked.");
        ui::Click(w.cmdRevoke);
        EXPECT_EQ(statuses("XR1503"), "XR005|1;XR009|");
        for (const auto &m : dialogs.Messages())
            EXPECT_NE(m.text, "Assessment has been revoked.");

        // Cancelled: nothing unpaid is left to revoke.
        pick(w, "XR1505");
        dialogs.Answer("Are you sure to revoke assessment?", platform::vbYes);
        dialogs.Answer("Assessment XR1505 has no unpaid line to revoke.");
        ui::Click(w.cmdRevoke);
        EXPECT_EQ(statuses("XR1505"), "XR007|C");
        ui::Click(w.cmdClose);
    });
    EXPECT_FALSE(remarks().contains("Click Revoke; "));
}

TEST_F(AssessStatusWindow, ACashierReceiptPostedMeanwhileStopsTheRevoke)
{
    open([&](frmAssessStatus &w) {
        // The backtick typed finds the name stored with its apostrophe.
        search(w, "O`BRIEN");
        EXPECT_EQ(listed(w), (QStringList{"XR1506 XR003 " + today(), "XR1506 100204 " + today()}));
        search(w, "");
        pick(w, "XR1506");
        // The cashier takes the film's payment between the test and the revoke.
        exec("UPDATE BILLING..tbCashAssessment SET RecordStatus = '1', ORNumber = 'OR200777' WHERE "
             "RefNum = 'XR1506' AND ItemID = '100204'");
        exec("UPDATE BILLING..tbCashAssessment SET RecordStatus = '' WHERE RefNum = 'XR1506' AND ItemID = "
             "'XR003'");
        dialogs.Answer("Are you sure to revoke assessment?", platform::vbYes);
        dialogs.Answer("Assessment XR1506 has a line paid on OR OR200777 and cannot be revoked.");
        ui::Click(w.cmdRevoke);
        EXPECT_EQ(statuses("XR1506"), "XR003|;100204|1");
        ui::Click(w.cmdClose);
    });
}

TEST_F(AssessStatusWindow, TheAdministratorGateComesFirst)
{
    open([&](frmAssessStatus &w) {
        search(w, "");
        pick(w, "XR1501");
        Prog.SetupLoginID = true;
        // The administrator log-in is refused: nothing else is asked.
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdRevoke);
        EXPECT_EQ(statuses("XR1501"), "XR001|;XR004|;D004|");
        ui::Click(w.cmdClose);
    });
}

TEST_F(AssessStatusWindow, TheChargeSlipIsPrintedAgainForThePickedAssessment)
{
    std::vector<reporttext::ShownReport> shown;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown.push_back(r); });
    open([&](frmAssessStatus &w) {
        search(w, "AQUINO, M");
        pick(w, "XR1501");
        Prog.SetupClientForm = false;
        Prog.SetupCashRequestForm = false;
        ui::Click(w.cmdReprint);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Assessment Slip");
        EXPECT_EQ(shown[0].parameters.mid(0, 3), (QStringList{"XR1501", "CASH", "XR"}));
        EXPECT_EQ(shown[0].parameters.value(6), "1"); // a reprint: no issuer line
        const QString slip = shown[0].text;
        EXPECT_TRUE(slip.contains("XR1501"));
        EXPECT_TRUE(slip.contains("AQUINO, MARIA LOPEZ"));
        EXPECT_TRUE(slip.contains("Chest PA"));
        EXPECT_TRUE(slip.contains("Lumbosacral Spine"));
        EXPECT_TRUE(slip.contains("650.00"));
        EXPECT_TRUE(slip.contains("500.00")); // the doctor's fee

        // The site's own slip: the server's reprint, the audit row and the
        // cost-center slip file, its first three values by position.
        Prog.SetupClientForm = true;
        ui::Click(w.cmdReprint);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].caption, "CHARGESLIP");
        EXPECT_EQ(shown[1].parameters.mid(0, 3), (QStringList{"XR1501", "CASH", "XR"}));
        const QString cash = shown[1].text;
        EXPECT_TRUE(cash.contains("CASH ASSESSMENT SLIP")) << qPrintable(cash);
        EXPECT_TRUE(cash.contains("AQUINO, MARIA LOPEZ"));
        EXPECT_TRUE(cash.contains("Lumbosacral Spine"));
        EXPECT_TRUE(cash.contains("1,500.00"));
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(auditRows("REPRINT ASSESSMENT SLIP"), "1001|REPRINT ASSESSMENT SLIP; REFNUM:XR1501");
    EXPECT_TRUE(remarks().contains("Click Reprint; "));
}

TEST_F(AssessStatusWindow, PrintListPrintsTheDaysAssessmentsOfTheSection)
{
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    open([&](frmAssessStatus &w) {
        ui::Click(w.MnuPrintList.get());
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(shown.caption, "LIST OF ASSESSMENTS");
    EXPECT_EQ(shown.parameters.mid(0, 4), (QStringList{"A", today(), today(), "XR"}));
    const QString list = shown.text;
    EXPECT_TRUE(list.contains("LIST OF ASSESSMENTS"));
    EXPECT_TRUE(list.contains("Quillmere Medical Center"));
    for (const char *line : {"XR1501", "XR1502", "XR1503", "XR1504", "XR1505", "XR1506"})
        EXPECT_TRUE(list.contains(line)) << line;
    EXPECT_FALSE(list.contains("XR1490"));
    EXPECT_FALSE(list.contains("US1507"));
    EXPECT_TRUE(list.contains("REVOKED"));
    EXPECT_TRUE(list.contains("OR200101"));
}

} // namespace
