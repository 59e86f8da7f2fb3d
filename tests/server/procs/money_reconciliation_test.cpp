// A small day reconciled across every place that sums money or counts
// requests, on either server. The day (registration 000015OPD, X-ray), one
// line per fact, written out by hand:
//
//   charge                 Chest PA and Lateral XR002  1 x 520.00     C7701X    520.00
//   cancelled line         Chest PA XR001 350.00, cancelled -350.00   C7701X      0.00
//   cancelling line (+)    Lumbosacral Spine XR004 650.00, +650.00 'C' C7702X     0.00
//   fractional quantity    Skull AP/Lateral XR003 1.5 x 87.50         C7701X    131.25
//   reader's fee           D001 67.60 on C7701X, reversed whole                 0.00
//                                                            charges, net:     651.25
//   receipt                OR7701                                             200.00
//   company-fund payment   PDAF-0001                                          100.00
//   refund by credit memo  XR77 of OR7701                                      50.00
//                                        paid: 200.00 + 100.00 - 50.00 =      250.00
//                                        owed: 651.25 - 250.00 =              401.25
//
// The table below is every place of the program that counts or sums these
// facts: the report files whose query reads an amount, a quantity, a fee or
// a count (each file of a family through its family's row), and the
// server's inquiries whose statements read the bills, payments or fees.
// The inventory test finds them itself and fails on one without its row.
// Each row says what the day changes there, and the test that reads that
// figure where the user sees it; or why its rules count otherwise.
#include "procs_fixture.h"

#include "platform/report/report.h"
#include "support/report_text.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

struct Place {
    const char *place;   // a report file, a family ("families/X.rpt") or a server procedure
    const char *day;     // what the small day changes there, written out
    const char *shownBy; // the test reading that figure as the user sees it
};

// What every row of the charges family reads: each bill line at its net.
const Place kPlaces[] = {
    // --- Report files (runtime/Reports) ------------------------------------
    {"families/Charges.rpt",
     "lines at their net: 520.00 + 350.00 - 350.00 + 650.00 - 650.00 + 131.25 (qty 1.5 printed \"1.5\"); "
     "total "
     "651.25 for the day's charges; the cancelled list -350.00 - 650.00",
     "CatalogueWalk.EveryListOfChargesTotalsTheNetTheTablesGive; "
     "ChargeReportFiles.AQuantityPrintsTheDecimalsItHolds"},
    {"families/DoctorsFees.rpt",
     "the fee census: D001's 67.60 row of C7701X lowered to 0.00 by its reversal (a settlement recorded on "
     "it "
     "would stay)",
     "CatalogueWalk.EveryDoctorsFeeReportTotalsTheFeesTheTablesGive; "
     "MoneyReadings.AFeeChargedReachesTheCensusAndItsReversalLowersIt"},
    {"families/Counts.rpt",
     "counts requests, not money: the day's requests of the section; a cancelled request is counted by the "
     "Logbook and left out of the census, as each file's rules define it",
     "CatalogueWalk.EveryCountOfRequestsTotalsWhatTheTablesGive"},
    {"families/RequestLists.rpt",
     "lists requests with their quantity and amount as requested; cancelled ones as each list's rules say",
     "CatalogueWalk.EveryRequestListListsTheRequestsTheTablesGiveForEachChoice"},
    {"families/FilmsAndStock.rpt", "films and stock, no bill line: unchanged by the day",
     "CatalogueWalk.EveryReportOfFilmsAndStockTotalsWhatTheTablesGive"},
    {"families/Turnaround.rpt", "results on time and late: unchanged by the day's money",
     "CatalogueWalk.EveryTurnaroundReportCountsTheResultsOnTimeAndLateTheTablesGive"},
    {"families/WorkTableCensus.rpt",
     "the day's census work rows (requests counted, cancelled left out): unchanged by the day's money",
     "CatalogueWalk.EveryCountOfRequestsTotalsWhatTheTablesGive"},
    {"families/FilmLoans.rpt", "films lent and returned: unchanged by the day",
     "CatalogueWalk.EveryFileOfTheCatalogueOpensAndRendersOrIsStillToBeWritten"},
    {"RadioLedger.rpt", "the section ledger: debits 651.25 + 50.00, credits 300.00, BALANCE DUE 401.25",
     "MoneyWindows.TheLedgerAndTheStatementGiveEachStaysBalance"},
    {"StatementOfAccountPatientsLedgerByDepartment.rpt",
     "hospital bill at net 651.25, paid by receipt, fund and credit memo 250.00: BALANCE 401.25; the fee "
     "charged and reversed nets 0.00 in MEDICAL FEES",
     "MoneyWindows.TheLedgerAndTheStatementGiveEachStaysBalance"},
    {"PatientLedger.rpt",
     "the stay's requests, cancelled ones left out (as its file defines): 520.00 + 131.25 + the fee's "
     "request",
     ""},
    {"ChargeSlip.rpt", "one slip's requests as charged (a document of the slip, not a sum of the day)",
     "ChargeReportFiles.TheChargeSlipsListTheLinesOfTheirNumberAndPatientWithoutRevokedOnes"},
    {"ChargeSlip_NewFormat.rpt", "one slip's lines and its doctors' charges as written on the slip",
     "RequestForms.SaveAndPrintPrintsTheChargeSlipAndRequestForm"},
    {"RadFormRefund.rpt", "the credit memo's refund form: XR77 50.00", ""},
    {"RequestforQuote.rpt", "a quotation of a cash assessment: no bill line of the day",
     "AssessPrintTest.AQuotationIsPrintedThenRevoked"},
    {"ReportAssessmentAll.RPT", "the cashier's assessments of a day: none in the day", ""},
    {"RadioConsultation.rpt", "a request form: quantities as requested, no sum", ""},
    {"RadioConsultationByIdNum.rpt", "a request form: quantities as requested, no sum", ""},
    {"RadioConsultationCharged.rpt", "a request form of a saved request: its charged items as saved",
     "RequestForms.SaveAndPrintPrintsTheChargeSlipAndRequestForm"},
    {"RadioConsultationChargedCash.rpt", "a cash assessment's request form: no bill line of the day",
     "AssessPrintTest.SaveAndPrintPrintsTheChargeSlipAndTheCashRequestForm"},
    {"RadioConsultation_Version2.rpt", "a request form: quantities as requested, no sum", ""},
    {"OPDRequestPrinting.rpt", "the clinics' request form: no bill line", ""},
    {"PushContrast.rpt", "contrast pushes of a request: no bill line", ""},
    {"CodedInterpretation.rpt", "counts templates: no money", ""},
    {"ListExams.rpt", "counts exams of the price list: no money", ""},
    {"PrintAllPending.rpt", "counts pending requests: the day's cancelled requests are not pending", ""},
    {"RISPatientsMonitoringList.rpt", "counts the worklist's rows as filtered: no money", ""},
    {"Report_Schedule.rpt", "counts schedules: no money", ""},
    {"listuserlogs.rpt", "counts log-ins: no money", ""},
    // --- The server's inquiries --------------------------------------------
    {"RADIOLOGY..spRadio_Ledger", "debits 651.25 + 50.00, credits 300.00: 401.25",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"BILLING..sp_PDAF_GetRemBill", "HospBill 651.25, Amount 401.25",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"RADIOLOGY..spRadio_VerifySlip", "C7701X nets 651.25 + 0.00 (fee and reversal); C7702X 0.00",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"Radiology..spRadio_Procedure_PF", "C7701X: the reversed fee not listed",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"RADIOLOGY..Radio_SearchDailyCensusPF", "one row of D001, 0.00",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"RADIOLOGY..Radio_SearchPFCharges", "one row of D001, 0.00",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"RADIOLOGY..Radio_SearchPFPayments", "the manual bills of the visit: none in the day",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"RADIOLOGY..spRadio_ChargesbyPatient",
     "the reprint list of the stay's charged items: every charged line as charged, its cancellation apart "
     "(a list of slips to reprint, not a sum)",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"RADIOLOGY..spRadio_OPDRequestPrinting", "the clinics' request lines of a form: no bill line of the day",
     ""},
    {"RADIOLOGY..spRadio_ChargesbySlip", "a slip's lines as stored, for the reprint",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"RADIOLOGY..spRadio_SearchRequestCancel_CM",
     "the cancelled exams of OR7701 not yet credited: none (the day's cancellations were not paid by it)",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"BILLING..sp_PDAF_GetBalance", "the fund accounts: PDAF-0001 100.00 used more",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"BILLING..sp_PDAF_GetSavedPayment", "a slip's standing fund payments: C7701X's XR002 from sequence 1",
     "MoneyReconciliation.TheSmallDayReconciles"},
    {"RADIOLOGY..spGlobal_CashCommunication", "the cashier's paid assessments: none in the day", ""},
    {"Radiology.dbo.spRadio_AssessmentReprint", "a cash assessment's lines: none in the day", ""},
    {"BILLING..spCash_SaveCMAdvise", "writes a credit memo (read by the ledger and statement above)", ""},
    {"BILLING..sp_PARS_CancelCompanyPayment", "writes a fund payment's reversal (read as paid above)", ""},
    {"BILLING..sp_PARS_SaveCompanyPayment", "writes a fund payment (read as paid above)", ""},
    {"BILLING..SP_PDAF_UpdateOPDRegistration", "writes what the fund paid of a registration", ""},
    {"RADIOLOGY..Radio_ManualInsertBill", "writes a doctor's settlement (read by the PF payments above)", ""},
};

// Where the sources are.
QString sourcePath(const QString &relative)
{
    return QStringLiteral(RAD_SOURCE_DIR "/") + relative;
}

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The report files that count or sum: their own text or their family's
// reads an amount, a quantity, a fee, a debit or credit, or counts rows.
// Each is named by its family's row when it imports one.
QSet<QString> reportPlaces()
{
    const QRegularExpression money(
        QStringLiteral(
            "\\b(Amount|Quantity|ItemPrice|ProfFee|Debit|Credit|UnitPrice|Rate[A-H]?)\\b|\\b(Sum|Count)\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression family(QStringLiteral("^import report (families/\\S+)"),
                                    QRegularExpression::MultilineOption);
    QSet<QString> places;
    const QDir reports(sourcePath(QStringLiteral("runtime/Reports")));
    for (const QString &name :
         reports.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files)) {
        const QString text = readText(reports.filePath(name));
        const QRegularExpressionMatch imported = family.match(text);
        const QString whole =
            imported.hasMatch() ? text + readText(reports.filePath(imported.captured(1))) : text;
        if (!money.match(whole).hasMatch()) continue;
        places.insert(imported.hasMatch() ? imported.captured(1) : name);
    }
    return places;
}

// The server's procedures whose own statements read the bills, the
// payments, the fund accounts or the fee census with their amounts.
QSet<QString> procedurePlaces()
{
    QString all;
    const QDir procs(sourcePath(QStringLiteral("server/procs")));
    for (const QString &name : procs.entryList({QStringLiteral("*.cpp")}, QDir::Files))
        all += readText(procs.filePath(name)) + QLatin1Char('\n');
    const QRegularExpression registered(
        QStringLiteral("addProcedure\\(QStringLiteral\\(\"([^\"]+)\"\\),\\s*(\\w+)\\)"));
    const QRegularExpression tables(
        QStringLiteral("tbBill|tbCashCommunication|tbCompanyPayment|tbCashCreditAdvise|"
                       "tbRadDailyCensusPF|tbRadManualBill|tbCashAssessment|"
                       "tbPDAFAccount|tbRadioLedger|billTable"));
    const QRegularExpression columns(
        QStringLiteral("\\bAmount\\b|ItemPrice|ProfFee|AllocatedFund|\\bDebit\\b"));
    QSet<QString> places;
    for (auto it = registered.globalMatch(all); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRegularExpression bodyOf(
            QStringLiteral("\\n(?:void|QVariant|ResultSet) %1\\(ProcedureContext[^\\n]*\\n\\{(.*?)\\n\\}\\n")
                .arg(m.captured(2)),
            QRegularExpression::DotMatchesEverythingOption);
        const QString body = bodyOf.match(all).captured(1);
        if (tables.match(body).hasMatch() && columns.match(body).hasMatch() &&
            (body.contains(QLatin1String("returnQuery")) || body.contains(QLatin1String("SELECT"))))
            places.insert(m.captured(1));
    }
    return places;
}

// The tests of the program, as "Suite.Name" for each TEST, TEST_F and
// TEST_P written.
QSet<QString> writtenTests()
{
    const QRegularExpression test(QStringLiteral("\\bTEST(?:_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)"));
    QSet<QString> names;
    QDirIterator it(sourcePath(QStringLiteral("tests")), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = readText(it.next());
        for (auto m = test.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch t = m.next();
            names.insert(t.captured(1) + QLatin1Char('.') + t.captured(2));
        }
    }
    return names;
}

TEST(MoneyPlaces, EveryPlaceThatSumsMoneyOrCountsRequestsHasItsRow)
{
    QSet<QString> rows;
    for (const Place &p : kPlaces)
        rows.insert(QString::fromLatin1(p.place));
    const QSet<QString> reports = reportPlaces();
    const QSet<QString> procedures = procedurePlaces();
    ASSERT_GE(reports.size(), 20) << "the report files were not found";
    ASSERT_GE(procedures.size(), 10) << "the procedures were not found";
    for (const QString &place : reports + procedures)
        EXPECT_TRUE(rows.contains(place)) << qPrintable(place) << " sums money or counts: give it its row";
    const QSet<QString> tests = writtenTests();
    for (const Place &p : kPlaces) {
        const QString place = QString::fromLatin1(p.place);
        EXPECT_TRUE(reports.contains(place) || procedures.contains(place))
            << qPrintable(place) << " is no place that sums money any more: take its row out";
        for (const QString &name : QString::fromLatin1(p.shownBy).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            EXPECT_TRUE(tests.contains(name.trimmed()))
                << qPrintable(place) << ": no test " << qPrintable(name);
    }
}

// The small day on the test's own copy of the demo department.
class MoneyReconciliation : public procstest::DemoProcs {
protected:
    static constexpr const char *Stay = "000015OPD";
    QString hospNum;

    // Writes the day's facts on the stay.
    void writeDay()
    {
        hospNum = rows(
            QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '%1'").arg(Stay));
        ASSERT_FALSE(hospNum.isEmpty());
        // Nothing of the stay's money before the day.
        for (const char *table : {"BILLING..tbBillOPDailyOut", "BILLING..tbCashCommunication",
                                  "BILLING..tbCompanyPayment", "BILLING..tbCashCreditAdvise"})
            ASSERT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDNum = '%2'").arg(table, Stay)),
                      "0");
        const auto line = [&](const char *slip, const char *item, const char *description, const char *drCr,
                              const char *quantity, const char *amount) {
            exec(QStringLiteral(
                     "INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                     "DrCr, Description, Quantity, Amount, TransDate, UserID) VALUES ('%1', '%2', '%3', "
                     "'XR', '%4', '%5', '%6', %7, %8, GETDATE(), '2001')")
                     .arg(Stay, hospNum, slip, item, drCr, description, quantity, amount));
        };
        line("C7701X", "XR002", "Chest PA and Lateral", "D", "1", "520");
        line("C7701X", "XR001", "Chest PA", "D", "1", "350");
        line("C7701X", "XR001", "Chest PA (cancelled)", "C", "-1", "-350");
        line("C7702X", "XR004", "Lumbosacral Spine", "D", "1", "650");
        line("C7702X", "XR004", "Lumbosacral Spine (cancelled)", "C", "1", "650");
        line("C7701X", "XR003", "Skull AP/Lateral", "D", "1.5", "131.25");
        exec(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge 'O','C7701X','%1','D001','67.60','2001'")
                 .arg(Stay));
        exec(QStringLiteral(
                 "RADIOLOGY..spRadio_DoctorCharge1 'O','C7701X','%1','D001','-67.60','2001','%2',''")
                 .arg(Stay, hospNum));
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbCashCommunication (ORNumber, RevenueID, HospNum, IDNum, Amount, "
                 "Status, ChargedDate) VALUES ('OR7701', 'XR', '%1', '%2', 200, 'X', GETDATE())")
                 .arg(hospNum, Stay));
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbCompanyPayment (IDNum, HospNum, CompanyID, AccountNum, Amount, "
                 "RefNum, DrCr, RevenueID, SeqNum, UserID, ItemID, TransDate) VALUES ('%1', '%2', "
                 "'C0001', 'PDAF-0001', 100, 'C7701X', 'C', 'XR', '1', '2001', 'XR002', GETDATE())")
                 .arg(Stay, hospNum));
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, RevenueID, ORNumber, PatientName, "
                 "ItemID, UnitPrice, Quantity, Amount, UserID, IDNum, HospNum, TransDate) VALUES ('XR77', "
                 "'XR', 'OR7701', 'THE PATIENT', 'XR002', 50, 1, 50, '2001', '%1', '%2', GETDATE())")
                 .arg(Stay, hospNum));
    }
    // The figure after "Total:" of a charges report of the section for
    // today, printed as its caller fills it.
    QString printedTotal(const char *file, QStringList values)
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        for (QString &v : values)
            v.replace(QLatin1String("$TODAY"), today);
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(file));
        report->SetHospitalName(QStringLiteral("Riverside Medical Center"));
        for (int p = 0; p < values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(values[p]);
        const QString text = reporttext::ReportText(*report);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\bTotal:\\s+(-?[\\d,]+\\.\\d\\d)")).match(text);
        return m.hasMatch() ? m.captured(1).remove(QLatin1Char(',')) : QStringLiteral("no total in ") + text;
    }
    // A money figure as the test writes it ("401.25", "0").
    QString figure(const QString &tsql)
    {
        const QString text = rows(tsql);
        return text.isEmpty() ? text : QString::number(text.toDouble(), 'f', 2);
    }
};

TEST_F(MoneyReconciliation, TheSmallDayReconciles)
{
    const QString stay = QString::fromLatin1(Stay);
    // The section's income and cancellation reports of today, before and
    // after the day: the income report adds each line at its net (651.25;
    // the fee is the doctors' department's, not X-ray's), the cancellation
    // report the cancelling lines (-350.00 and -650.00, the second stored
    // +650.00).
    const QStringList income = {"", "", "X-Ray", "XR", "$TODAY", "$TODAY", "0"};
    const QStringList cancelled = {"$TODAY", "$TODAY", "", "", "XRAY Adjustment Report", "XR"};
    const auto money = [](const QString &figure) { return figure.toDouble(); };
    const double incomeBefore = money(printedTotal("IncomeReport_Newer.rpt", income));
    const double cancelledBefore = money(printedTotal("CancellationReport.rpt", cancelled));
    writeDay();
    if (HasFatalFailure()) return;
    EXPECT_EQ(QString::number(money(printedTotal("IncomeReport_Newer.rpt", income)) - incomeBefore, 'f', 2),
              "651.25");
    EXPECT_EQ(
        QString::number(money(printedTotal("CancellationReport.rpt", cancelled)) - cancelledBefore, 'f', 2),
        "-1000.00");

    // The section ledger: 651.25 + 50.00 debits, 300.00 credits.
    exec("RADIOLOGY..spRadio_Ledger 'O','" + stay + "','XR','2001'");
    EXPECT_EQ(figure("SELECT SUM(Debit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '2001'"), "701.25");
    EXPECT_EQ(figure("SELECT SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '2001'"), "300.00");
    EXPECT_EQ(figure("SELECT SUM(Debit) - SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '2001'"),
              "401.25");
    // The fund window's bill: 651.25 charged, 401.25 left once 250.00 paid.
    platform::Recordset rem = db->Execute("BILLING..sp_PDAF_GetRemBill '" + stay + "','XR'");
    ASSERT_FALSE(rem.Eof());
    EXPECT_EQ(QString::number(rem.Text("HospBill").toDouble(), 'f', 2), "651.25");
    EXPECT_EQ(QString::number(rem.Text("Amount").toDouble(), 'f', 2), "401.25");
    // What the stay paid, as the ledger and the statement read it.
    EXPECT_EQ(
        figure("SELECT SUM(p.Credit - p.Debit) FROM RADIOLOGY.dbo.fn_RadStayPayments('" + stay + "', '') p"),
        "250.00");
    // Slip verification: each slip's lines net to what stands of it.
    const auto slipTotal = [&](const QString &slip) {
        double total = 0;
        for (platform::Recordset rs = db->Execute("RADIOLOGY..spRadio_VerifySlip '" + slip + "'"); !rs.Eof();
             rs.MoveNext())
            total += rs.Text("AMOUNT").toDouble();
        return QString::number(total, 'f', 2);
    };
    EXPECT_EQ(slipTotal("C7701X"), "651.25");
    EXPECT_EQ(slipTotal("C7702X"), "0.00");
    // The reader's fee, charged and reversed: no standing fee on the slip,
    // its census row at 0.00 in the census and in the visit's fees.
    EXPECT_EQ(rows("Radiology..spRadio_Procedure_PF 'C7701X'"), "");
    EXPECT_EQ(
        rows("SELECT DoctorID, ItemPrice, RevenueID FROM RADIOLOGY..tbRadDailyCensusPF WHERE IDNum = '" +
             stay + "'"),
        "D001|0|XR");
    EXPECT_TRUE(rows("RADIOLOGY..Radio_SearchPFCharges '" + stay + "'").contains("|C7701X|0|"));
    EXPECT_EQ(rows("RADIOLOGY..Radio_SearchPFPayments '" + stay + "'"), "");
    // The reprint lists: the charged lines as charged, their cancellations
    // apart; the slip's lines as stored.
    platform::Recordset charged = db->Execute("RADIOLOGY..spRadio_ChargesbyPatient 'XR','" + stay + "'");
    QStringList items;
    for (; !charged.Eof(); charged.MoveNext())
        items << charged.Text("ItemID");
    items.sort();
    EXPECT_EQ(items.join(QLatin1Char(',')), "XR001,XR002,XR003,XR004");
    EXPECT_EQ(figure("SELECT SUM(Amount) FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'C7702X'"), "1300.00");
    // The fund's payment of the slip's exam stands, under its account's
    // sequence.
    EXPECT_EQ(rows("BILLING..sp_PDAF_GetSavedPayment '" + stay + "','C7701X','XR','XR002'"), "1|C0001");
    // Nothing of the day was paid by OR7701 and then cancelled.
    EXPECT_EQ(rows("RADIOLOGY..spRadio_SearchRequestCancel_CM 'OR7701'"), "");
}

} // namespace
