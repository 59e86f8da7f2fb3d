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
// figure where the user sees it; or why its rules count otherwise; and how
// the place dates what is taken off on a later day (the two days below).
#include "procs_fixture.h"

#include "platform/database/database.h"
#include "platform/report/report.h"
#include "server/dialect/dialect.h"
#include "support/charge_calls.h"
#include "support/report_text.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <map>

namespace {

struct Place {
    const char *place;   // a report file, a family ("families/X.rpt") or a server procedure
    const char *day;     // what the small day changes there, written out
    const char *shownBy; // the test reading that figure as the user sees it
    // How it dates what is taken off on a later day (a charge reversed, a
    // request cancelled): never by rewriting the day it was charged.
    const char *later;
};

// What every row of the charges family reads: each bill line at its net.
const Place kPlaces[] = {
    // --- Report files (runtime/Reports) ------------------------------------
    {"families/Charges.rpt",
     "lines at their net: 520.00 + 350.00 - 350.00 + 650.00 - 650.00 + 131.25 (qty 1.5 printed \"1.5\"); "
     "total "
     "651.25 for the day's charges; the cancelled list -350.00 - 650.00",
     "CatalogueWalk.EveryListOfChargesTotalsTheNetTheTablesGive; "
     "ChargeReportFiles.AQuantityPrintsTheDecimalsItHolds; MoneyReconciliation.TheTwoDaysReconcile",
     "each line on the day it was written: the cancelling line is a line of the day of the cancellation, the "
     "charge stays on its day (a D1 charge cancelled on D2: D1 +520.00, D2 -520.00)"},
    {"families/DoctorsFees.rpt",
     "the fee census: D001's 67.60 row of C7701X stays as charged (a settlement recorded on it would "
     "stay), its reversal a row of -67.60: 0.00",
     "CatalogueWalk.EveryDoctorsFeeReportTotalsTheFeesTheTablesGive; "
     "MoneyReadings.AFeeChargedReachesTheCensusAndItsReversalIsARowOfItsOwn; "
     "MoneyReconciliation.TheTwoDaysReconcile; MoneyAcrossDays.AFeeTakenOffTheNextDayIsTakenOffThatDay",
     "fees: the census's own row of the reversal, dated the day the fee was taken off, its amount negated "
     "and its exam counted off once the whole fee is gone; the fee's row stays on its day as charged. "
     "Contribution: a request referred, left out of its own day once cancelled (a count of requests, as the "
     "file defines it, not a posting)"},
    {"families/Counts.rpt",
     "counts requests, not money: the day's requests of the section; a cancelled request is counted by the "
     "Logbook and left out of the census, as each file's rules define it",
     "CatalogueWalk.EveryCountOfRequestsTotalsWhatTheTablesGive",
     "a request counted on the day it was requested, as each file's rules define it (a cancelled one left "
     "out of that day): a count of requests, not a posting of money"},
    {"families/RequestLists.rpt",
     "lists requests with their quantity and amount as requested; cancelled ones as each list's rules say",
     "CatalogueWalk.EveryRequestListListsTheRequestsTheTablesGiveForEachChoice",
     "each request on the day it was requested, as each list's rules define it: a list of requests, not a "
     "posting of money"},
    {"families/FilmsAndStock.rpt", "films and stock, no bill line: unchanged by the day",
     "CatalogueWalk.EveryReportOfFilmsAndStockTotalsWhatTheTablesGive; "
     "MoneyReconciliation.TheTwoDaysReconcile; MoneyAcrossDays.AFeeTakenOffTheNextDayIsTakenOffThatDay",
     "films used on the day of their request, given back on the day of its cancellation; spoilt films on "
     "their own day; stock postings on the day posted (a cancellation's return on its day)"},
    {"families/Turnaround.rpt", "results on time and late: unchanged by the day's money",
     "CatalogueWalk.EveryTurnaroundReportCountsTheResultsOnTimeAndLateTheTablesGive",
     "nothing is taken off: results only"},
    {"families/WorkTableCensus.rpt",
     "the day's census work rows (requests counted, cancelled left out): unchanged by the day's money",
     "CatalogueWalk.EveryCountOfRequestsTotalsWhatTheTablesGive",
     "a request counted on the day it was requested, cancelled ones left out: a count of requests, not a "
     "posting"},
    {"families/FilmLoans.rpt", "films lent and returned: unchanged by the day",
     "CatalogueWalk.EveryFileOfTheCatalogueOpensAndRendersOrIsStillToBeWritten",
     "nothing is taken off: loans and returns on their days"},
    {"RadioLedger.rpt", "the section ledger: debits 651.25 + 50.00, credits 300.00, BALANCE DUE 401.25",
     "MoneyWindows.TheLedgerAndTheStatementGiveEachStaysBalance",
     "each ledger line on its day, the cancelling line on the day of the cancellation; its balance is the "
     "stay's"},
    {"StatementOfAccountPatientsLedgerByDepartment.rpt",
     "hospital bill at net 651.25, paid by receipt, fund and credit memo 250.00: BALANCE 401.25; the fee "
     "charged and reversed nets 0.00 in MEDICAL FEES",
     "MoneyWindows.TheLedgerAndTheStatementGiveEachStaysBalance; MoneyReconciliation.TheTwoDaysReconcile; "
     "MoneyAcrossDays.PerItemAReadersFeeIsTakenOffAfterItsExam",
     "each bill line and doctor's fee on its day, the cancelling line on the day of the cancellation; its "
     "balances are the stay's"},
    {"PatientLedger.rpt",
     "the stay's requests, cancelled ones left out (as its file defines): 520.00 + 131.25 + the fee's "
     "request",
     "", "the stay's requests as they stand now (cancelled ones left out): no day is printed again"},
    {"ChargeSlip.rpt", "one slip's requests as charged (a document of the slip, not a sum of the day)",
     "ChargeReportFiles.TheChargeSlipsListTheLinesOfTheirNumberAndPatientWithoutRevokedOnes",
     "one slip as charged, revoked lines left out: a document of the slip, not of a day"},
    {"ChargeSlip_NewFormat.rpt", "one slip's lines and its doctors' charges as written on the slip",
     "RequestForms.SaveAndPrintPrintsTheChargeSlipAndRequestForm",
     "one slip as charged: a document of the slip, not of a day"},
    {"RadFormRefund.rpt", "the credit memo's refund form: XR77 50.00", "", "the credit memo's own day"},
    {"RequestforQuote.rpt", "a quotation of a cash assessment: no bill line of the day",
     "AssessPrintTest.AQuotationIsPrintedThenRevoked", "nothing is taken off: a quotation"},
    {"ReportAssessmentAll.RPT", "the cashier's assessments of a day: none in the day", "",
     "an assessment on its day; its revocation in the assessment's status"},
    {"RadioConsultation.rpt", "a request form: quantities as requested, no sum", "",
     "nothing is taken off: a request form"},
    {"RadioConsultationByIdNum.rpt", "a request form: quantities as requested, no sum", "",
     "nothing is taken off: a request form"},
    {"RadioConsultationCharged.rpt", "a request form of a saved request: its charged items as saved",
     "RequestForms.SaveAndPrintPrintsTheChargeSlipAndRequestForm", "nothing is taken off: a request form"},
    {"RadioConsultationChargedCash.rpt", "a cash assessment's request form: no bill line of the day",
     "AssessPrintTest.SaveAndPrintPrintsTheChargeSlipAndTheCashRequestForm",
     "nothing is taken off: a request form"},
    {"RadioConsultation_Version2.rpt", "a request form: quantities as requested, no sum", "",
     "nothing is taken off: a request form"},
    {"OPDRequestPrinting.rpt", "the clinics' request form: no bill line", "",
     "nothing is taken off: a request form"},
    {"PushContrast.rpt", "contrast pushes of a request: no bill line", "", "nothing is taken off"},
    {"CodedInterpretation.rpt", "counts templates: no money", "", "nothing is taken off"},
    {"ListExams.rpt", "counts exams of the price list: no money", "", "nothing is taken off"},
    {"PrintAllPending.rpt", "counts pending requests: the day's cancelled requests are not pending", "",
     "what is pending now: a cancelled request is not"},
    {"RISPatientsMonitoringList.rpt", "counts the worklist's rows as filtered: no money", "",
     "the worklist as filtered now"},
    {"Report_Schedule.rpt", "counts schedules: no money", "", "nothing is taken off"},
    {"listuserlogs.rpt", "counts log-ins: no money", "", "nothing is taken off"},
    // --- The server's inquiries --------------------------------------------
    {"RADIOLOGY..spRadio_Ledger", "debits 651.25 + 50.00, credits 300.00: 401.25",
     "MoneyReconciliation.TheSmallDayReconciles; MoneyReconciliation.TheTwoDaysReconcile",
     "each line on its day, the cancelling line on the day of the cancellation (D1 2,170.00, D2 -350.00)"},
    {"BILLING..sp_PDAF_GetRemBill", "HospBill 651.25, Amount 401.25",
     "MoneyReconciliation.TheSmallDayReconciles",
     "a registration's bill as it stands now, whenever taken off"},
    {"RADIOLOGY..spRadio_VerifySlip", "C7701X nets 651.25 + 0.00 (fee and reversal); C7702X 0.00",
     "MoneyReconciliation.TheSmallDayReconciles; MoneyReconciliation.TheTwoDaysReconcile",
     "the slip's lines in the order written, a cancelling line its own, marked CANCELLED"},
    {"Radiology..spRadio_Procedure_PF", "C7701X: the reversed fee not listed",
     "MoneyReconciliation.TheSmallDayReconciles; MoneyReconciliation.TheTwoDaysReconcile; "
     "MoneyAcrossDays.PerItemAReadersFeeIsTakenOffAfterItsExam",
     "what stands now of each doctor's fees on the slip, dated the day first charged; a fee taken off whole "
     "is not listed"},
    {"RADIOLOGY..Radio_SearchDailyCensusPF", "two rows of D001 on the day: 67.60 and -67.60",
     "MoneyReconciliation.TheSmallDayReconciles; MoneyReconciliation.TheTwoDaysReconcile; "
     "MoneyAcrossDays.PerItemAReadersFeeIsTakenOffAfterItsExam",
     "each census row on its day: the fee on the day charged, its reversal on the day taken off"},
    {"RADIOLOGY..Radio_SearchPFCharges", "two rows of D001: 67.60 and -67.60",
     "MoneyReconciliation.TheSmallDayReconciles; MoneyReconciliation.TheTwoDaysReconcile",
     "every census row of the visit with its own day, the reversal a row of its own"},
    {"RADIOLOGY..Radio_SearchPFPayments", "the manual bills of the visit: none in the day",
     "MoneyReconciliation.TheSmallDayReconciles", "a payment on its settlement day; nothing is taken off"},
    {"RADIOLOGY..spRadio_ChargesbyPatient",
     "the reprint list of the stay's charged items: every charged line as charged, its cancellation apart "
     "(a list of slips to reprint, not a sum)",
     "MoneyReconciliation.TheSmallDayReconciles", "the charged lines as charged, their cancellations apart"},
    {"RADIOLOGY..spRadio_OPDRequestPrinting", "the clinics' request lines of a form: no bill line of the day",
     "", "nothing is taken off"},
    {"RADIOLOGY..spRadio_ChargesbySlip", "a slip's lines as stored, for the reprint",
     "MoneyReconciliation.TheSmallDayReconciles", "the slip's lines as stored, each its own"},
    {"RADIOLOGY..spRadio_SearchRequestCancel_CM",
     "the cancelled exams of OR7701 not yet credited: none (the day's cancellations were not paid by it)",
     "MoneyReconciliation.TheSmallDayReconciles", "a cancelled exam not yet credited, whenever cancelled"},
    {"BILLING..sp_PDAF_GetBalance", "the fund accounts: PDAF-0001 100.00 used more",
     "MoneyReconciliation.TheSmallDayReconciles", "the fund accounts as they stand now"},
    {"BILLING..sp_PDAF_GetSavedPayment", "a slip's standing fund payments: C7701X's XR002 from sequence 1",
     "MoneyReconciliation.TheSmallDayReconciles", "the fund payments standing now"},
    {"RADIOLOGY..spGlobal_CashCommunication", "the cashier's paid assessments: none in the day", "",
     "a payment on its day"},
    {"Radiology.dbo.spRadio_AssessmentReprint", "a cash assessment's lines: none in the day", "",
     "the assessment's lines as assessed"},
    {"BILLING..spCash_SaveCMAdvise", "writes a credit memo (read by the ledger and statement above)", "",
     "writes a credit memo on its own day"},
    {"BILLING..sp_PARS_CancelCompanyPayment", "writes a fund payment's reversal (read as paid above)", "",
     "writes the reversal of a fund payment on its own day"},
    {"BILLING..sp_PARS_SaveCompanyPayment", "writes a fund payment (read as paid above)", "",
     "writes a fund payment on its day"},
    {"BILLING..SP_PDAF_UpdateOPDRegistration", "writes what the fund paid of a registration", "",
     "writes what the fund paid"},
    {"RADIOLOGY..Radio_ManualInsertBill", "writes a doctor's settlement (read by the PF payments above)",
     "MoneyAcrossDays.PerItemAReadersFeeIsTakenOffAfterItsExam",
     "writes a payment against a fee's own census row, never against a reversal row (the window refuses "
     "one)"},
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

// Every source file of the server's procedures, as one text.
QString procedureSources()
{
    QString all;
    const QDir procs(sourcePath(QStringLiteral("server/procs")));
    for (const QString &name : procs.entryList({QStringLiteral("*.cpp")}, QDir::Files))
        all += readText(procs.filePath(name)) + QLatin1Char('\n');
    return all;
}

// Each procedure registered under a name, with the function it is registered with.
std::vector<std::pair<QString, QString>> registeredProcedures(const QString &sources)
{
    const QRegularExpression registered(
        QStringLiteral("addProcedure\\(QStringLiteral\\(\"([^\"]+)\"\\),\\s*(?:procs::)?(\\w+)\\)"));
    std::vector<std::pair<QString, QString>> found;
    for (auto it = registered.globalMatch(sources); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found.emplace_back(m.captured(1), m.captured(2));
    }
    return found;
}

// The body of every function of the procedures' sources that takes the
// procedure's context, by name.
QHash<QString, QString> functionBodies(const QString &sources)
{
    const QRegularExpression function(
        QStringLiteral("\\n[\\w:<>, ]+ (\\w+)\\(ProcedureContext &\\w+[^{;]*\\)\\n\\{(.*?)\\n\\}\\n"),
        QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, QString> bodies;
    for (auto it = function.globalMatch(sources); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bodies[m.captured(1)] += m.captured(2);
    }
    return bodies;
}

// The server's procedures whose own statements read the bills, the
// payments, the fund accounts or the fee census with their amounts.
QSet<QString> procedurePlaces()
{
    const QString all = procedureSources();
    const QHash<QString, QString> bodies = functionBodies(all);
    const QRegularExpression tables(
        QStringLiteral("tbBill|tbCashCommunication|tbCompanyPayment|tbCashCreditAdvise|"
                       "tbRadDailyCensusPF|tbRadManualBill|tbCashAssessment|"
                       "tbPDAFAccount|tbRadioLedger|billTable"));
    const QRegularExpression columns(
        QStringLiteral("\\bAmount\\b|ItemPrice|ProfFee|AllocatedFund|\\bDebit\\b"));
    QSet<QString> places;
    for (const auto &[name, function] : registeredProcedures(all)) {
        const QString body = bodies.value(function);
        if (tables.match(body).hasMatch() && columns.match(body).hasMatch() &&
            (body.contains(QLatin1String("returnQuery")) || body.contains(QLatin1String("SELECT"))))
            places.insert(name);
    }
    return places;
}

// The server's procedures that write a charge: a line of a daily bill, a
// request row of a section, or a line of a cash assessment; directly or
// through the functions they call.
QSet<QString> chargingProcedures()
{
    const QString all = procedureSources();
    const QHash<QString, QString> bodies = functionBodies(all);
    const QRegularExpression writes(
        QStringLiteral("insertRow\\(ctx,\\s*(?:[\\w.]+ \\?\\s*)?QStringLiteral\\(\"(?:BILLING\\.\\.tbBill|"
                       "BILLING\\.\\.tbCashAssessment|RADIOLOGY\\.\\.\"\\))"));
    QSet<QString> charging;
    for (auto it = bodies.cbegin(); it != bodies.cend(); ++it)
        if (writes.match(it.value()).hasMatch()) charging.insert(it.key());
    // What calls a function that charges charges too.
    for (bool more = true; more;) {
        more = false;
        for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
            if (charging.contains(it.key())) continue;
            for (const QString &f : std::as_const(charging))
                if (it.value().contains(f + QLatin1Char('('))) {
                    charging.insert(it.key());
                    more = true;
                    break;
                }
        }
    }
    QSet<QString> procedures;
    for (const auto &[name, function] : registeredProcedures(all))
        if (charging.contains(function)) procedures.insert(name);
    return procedures;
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

// Every procedure that writes a charge, what it charges and the window that
// takes it off, in either cancellation mode: a charge no window takes off
// would stay billed for ever. The inventory test finds the procedures
// itself and fails on one without its row.
struct Charging {
    const char *procedure;
    const char *charges;
    const char *takenOffBy;
    const char *shownBy; // the tests taking it off through the window
};

const Charging kCharging[] = {
    {"RADIOLOGY..spRadio_SaveInCharge", "an admission's exam (a late charge's too)",
     "the cancellation window, per charge slip or as the item picked (spRadio_InCancellation3)",
     "CancelEveryCharge.IsTakenOffThroughThePickList; CancelDemo.AnAdmissionsSlipWithEveryKindOfLine"},
    {"RADIOLOGY..spRadio_SaveInCharge_PushContrast", "an admission's exam with its contrast pushes",
     "the cancellation window, as an admission's exam", "CancelEveryCharge.IsTakenOffThroughThePickList"},
    {"RADIOLOGY..spRadio_SaveOutCharge",
     "a registration's exam; on an official receipt's slip an exam paid at once",
     "the cancellation window (spRadio_OutCancellation3); a paid one the cancellation's pick list refuses, "
     "to the cashier's own cancellation of the receipt",
     "CancelEveryCharge.IsTakenOffThroughThePickList; "
     "RequestTest.CancellationModeRefusesPaidSlipsAndSelectNeedsARow"},
    {"RADIOLOGY..spRadio_DoctorCharge",
     "an admission's reader's or PF fee (under MD), or a doctor line of the grid under its doctors' "
     "department (RS, SN, RD)",
     "the cancellation window, the fee's own line listed beside its exam in the pick list and taken off "
     "as a doctor's fee whatever its department (spRadio_DoctorCharge1, its census reversal a row of the "
     "day)",
     "CancelEveryCharge.IsTakenOffThroughThePickList; "
     "MoneyAcrossDays.PerItemAReadersFeeIsTakenOffAfterItsExam"},
    {"RADIOLOGY..spRadio_DoctorCharge1", "a registration's reader's or PF fee",
     "the cancellation window, as a doctor's fee", "CancelEveryCharge.IsTakenOffThroughThePickList"},
    {"RADIOLOGY..spRadio_SaveRequestOnly",
     "the request row of a fee or a doctor line, or of an item of another department from stock",
     "the cancellation window with its line (spRadio_CancelRequestOnly; an item's stock given back)",
     "CancelEveryCharge.IsTakenOffThroughThePickList"},
    {"RADIOLOGY..spRadio_AssessmentEntry", "a cash assessment's exam",
     "the assessment status window, revoking the unpaid assessment",
     "AssessStatusWindow.AnUnpaidAssessmentIsRevokedAndShownRed"},
    {"RADIOLOGY..spRadio_AssessmentEntryDoctor", "a cash assessment's reader's fee",
     "the assessment status window, revoking the unpaid assessment with its lines",
     "AssessStatusWindow.AnUnpaidAssessmentIsRevokedAndShownRed"},
};

TEST(ChargesTakenOff, EveryChargeAProcedureWritesHasAWindowThatTakesItOff)
{
    const QSet<QString> charging = chargingProcedures();
    ASSERT_GE(charging.size(), 5) << "the charging procedures were not found";
    QSet<QString> rows;
    for (const Charging &c : kCharging)
        rows.insert(QString::fromLatin1(c.procedure));
    for (const QString &procedure : charging)
        EXPECT_TRUE(rows.contains(procedure))
            << qPrintable(procedure) << " writes a charge: say which window takes it off";
    const QSet<QString> tests = writtenTests();
    for (const Charging &c : kCharging) {
        EXPECT_TRUE(charging.contains(QString::fromLatin1(c.procedure)))
            << c.procedure << " writes no charge any more: take its row out";
        for (const QString &name : QString::fromLatin1(c.shownBy).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            EXPECT_TRUE(tests.contains(name.trimmed())) << c.procedure << ": no test " << qPrintable(name);
    }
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
        EXPECT_FALSE(QString::fromLatin1(p.later).trimmed().isEmpty())
            << qPrintable(place) << ": say how it dates what is taken off on a later day";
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
        const QString text = printed(file, values);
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

    // The two days' admission.
    static constexpr const char *Admission = "100049";
    static constexpr const char *Patient = "H000577";
    void TearDown() override { server::dialect::setClock({}); }
    static void onDay(const QDate &day)
    {
        server::dialect::setClock([day] { return QDateTime(day, QTime(10, 0)); });
    }
    // An exam charged to the admission as the in-patient window saves it,
    // with its reader's fee when one is named: its request and the fee's.
    std::pair<QString, QString> charge(const QString &slip, const QString &code, const QString &amount,
                                       const QString &reader = {}, const QString &fee = {})
    {
        exec(chargecalls::InExam({Admission, Patient, "409", slip, code, amount, reader}));
        const QString request =
            rows(QStringLiteral(
                     "SELECT RequestNum FROM RADIOLOGY..tbXRRequest WHERE RefNum = '%1' AND Code = '%2'")
                     .arg(slip, code));
        if (reader.isEmpty()) return {request, {}};
        exec(chargecalls::DoctorFee(true, slip, Admission, reader, fee));
        exec(chargecalls::FeeRequest(true, slip, Admission, Patient, "409", reader, fee));
        return {request,
                rows(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY..tbXRRequest WHERE RefNum = "
                                    "'%1' AND RevenueID = 'MD'")
                         .arg(slip))};
    }
    // The cancellation window's postings of an exam line and of a fee line.
    void cancelExam(const QString &slip, const QString &request, const QString &code, const QString &amount)
    {
        exec(chargecalls::Call("RADIOLOGY..spRadio_InCancellation3",
                               {"2", request, Admission, code, amount, slip, "1001", "XR"}));
        exec(chargecalls::Call("Radiology..spRadio_SaveRevokeCharges",
                               {"XR", request, "1001", "Requested twice"}));
    }
    void cancelFee(const QString &slip, const QString &request, const QString &doctor, const QString &fee)
    {
        exec(chargecalls::Call("RADIOLOGY..spRadio_DoctorCharge1",
                               {"I", slip, Admission, doctor, "-" + fee, "1001", Patient, ""}));
        exec(chargecalls::Call("RADIOLOGY..spRadio_CancelRequestOnly", {"XR", request}));
    }
    // What a report prints after its last "Total:", its figures separated
    // by one blank ("" when it prints none).
    QString totalOf(const char *file, const QStringList &values)
    {
        const QString text = printed(file, values);
        const qsizetype at = text.lastIndexOf(QLatin1String("Total:"));
        if (at < 0) return {};
        return text.mid(at + 6).section(QLatin1Char('\n'), 0, 0).simplified().remove(QLatin1Char(','));
    }
    QString printed(const char *file, const QStringList &values)
    {
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(file));
        report->SetHospitalName(QStringLiteral("Quillmere Medical Center"));
        for (int p = 0; p < values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(values[p]);
        return reporttext::ReportText(*report);
    }
    static QString iso(const QDate &day) { return day.toString(Qt::ISODate); }
    static QString us(const QDate &day) { return day.toString(QStringLiteral("MM/dd/yyyy")); }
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
    // The reader's fee, charged and reversed: no standing fee on the slip;
    // in the census and in the visit's fees the fee as charged and its
    // reversal, a row of its own.
    EXPECT_EQ(rows("Radiology..spRadio_Procedure_PF 'C7701X'"), "");
    EXPECT_EQ(
        rows("SELECT DoctorID, ItemPrice, RevenueID FROM RADIOLOGY..tbRadDailyCensusPF WHERE IDNum = '" +
             stay + "' ORDER BY CensusID"),
        "D001|67.6|XR;D001|-67.6|XR");
    const QString visitFees = rows("RADIOLOGY..Radio_SearchPFCharges '" + stay + "'");
    EXPECT_TRUE(visitFees.contains("|C7701X|67.6|") && visitFees.contains("|C7701X|-67.6|"))
        << qPrintable(visitFees);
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

// Two days of admission 100049 (H000577, room 409) on the demo department,
// days the demo holds nothing on (D1, and D2 the day after), charged and
// cancelled through the procedures the request and cancellation windows
// call, at those days' clock. One line per fact, written out by hand:
//
//   D1  C8801X  Chest PA and Lateral XR002                    520.00
//               reader's fee D002 (Reyes)                       66.50
//       C8802X  Chest PA and Lateral XR002                    520.00
//               reader's fee D001 (Santos)                      52.00
//               Skull AP/Lateral XR003                        480.00
//               reader's fee D001 (Santos)                      91.20
//               Lumbosacral Spine XR004                       650.00
//               reader's fee D002 (Reyes)                       97.50
//       C8801X's chest: 2 films of the first kind used
//   D2  C8801X  cancelled whole: -520.00, its fee -66.50, its 2 films back
//       C8802X  per item: the skull -480.00, then its fee -91.20
//       C8803X  Lumbosacral Spine XR004 (a charge of D2)      650.00
//
//                              D1            D2       D1 to D2
//   X-ray charges, net     2,170.00       -350.00     1,820.00
//   X-ray cancellations        0.00     -1,000.00    -1,000.00
//   every section, net     2,477.20       -507.70     1,969.50
//   doctors' fees            307.20       -157.70       149.50
//     exams read                  4            -2            2
//     Santos                 143.20        -91.20        52.00
//     Reyes                  164.00        -66.50        97.50
//   films used                    2            -2  (none left)

TEST_F(MoneyReconciliation, TheTwoDaysReconcile)
{
    // Days the demo department holds nothing on.
    const QDate d1 = QDate::currentDate().addDays(40), d2 = d1.addDays(1);
    ASSERT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE TransDate >= '%1'")
                 .arg(iso(d1))),
        "0");
    onDay(d1);
    const auto chest1 = charge("C8801X", "XR002", "520.00", "D002", "66.50");
    charge("C8802X", "XR002", "520.00", "D001", "52.00");
    const auto skull = charge("C8802X", "XR003", "480.00", "D001", "91.20");
    charge("C8802X", "XR004", "650.00", "D002", "97.50");
    exec(chargecalls::Call("RADIOLOGY..spRadio_UpdateFilmsUsed",
                           {"2", chest1.first, "2", "0", "0", "0", "0", "0", "0", "0"}));

    // What D1 prints on D1, to be printed again on D2.
    const auto fees = [&](const QDate &from, const QDate &to) {
        return totalOf("ReportRadioPF.rpt", {iso(from), iso(to), "XR", "", ""});
    };
    const auto dailyFees = [&](const QDate &day) {
        return totalOf("DailyCensusProfFee.rpt", {"", "", "2001", iso(day), "0"});
    };
    const auto income = [&](const QDate &from, const QDate &to, const QString &section) {
        return totalOf("IncomeReport_Newer.rpt", {"", "", "X-Ray", section, iso(from), iso(to), "0"});
    };
    const auto audit = [&](const QDate &from, const QDate &to) {
        return totalOf("RadioAudit.rpt", {"", "", "", "", iso(from), iso(to)});
    };
    const auto cancelled = [&](const QDate &from, const QDate &to) {
        return totalOf("CancellationReport.rpt", {iso(from), iso(to), "", "", "", "XR"});
    };
    const auto films = [&](const QDate &from, const QDate &to) {
        return totalOf("RadioDailyFilm.rpt", {iso(from), "", "", "", "XR", iso(to)});
    };
    const auto unsettled = [&](const QDate &from, const QDate &to) {
        return totalOf("DailyUnsettledProfFees.rpt", {"", "", "2001", "0", iso(from), iso(to), "XR"});
    };
    const auto byReader = [&](const char *doctor, const QDate &from, const QDate &to) {
        return totalOf("DailyProfessionalFeesRevenuePatient.rpt",
                       {"", "", "2001", doctor, "0", iso(from), iso(to), "0"});
    };
    struct Reading {
        const char *place;
        std::function<QString()> read;
        const char *onD1; // D1 printed on D1 (and again on D2)
    };
    const std::vector<Reading> ofD1 = {
        {"X-ray income", [&] { return income(d1, d1, "XR"); }, "2170.00"},
        {"every section's audit", [&] { return audit(d1, d1); }, "2477.20"},
        {"cancellations", [&] { return cancelled(d1, d1); }, "0.00"},
        {"PF report", [&] { return fees(d1, d1); }, "4 307.20 0.00 307.20"},
        {"daily summary of fees", [&] { return dailyFees(d1); }, "4 307.20 0.00 307.20"},
        {"unsettled fees", [&] { return unsettled(d1, d1); }, "4 307.20 0.00 307.20"},
        {"Santos's fees", [&] { return byReader("D001", d1, d1); }, "2 143.20 0.00 143.20"},
        {"Reyes's fees", [&] { return byReader("D002", d1, d1); }, "2 164.00 0.00 164.00"},
        {"films used", [&] { return films(d1, d1); }, "2 0 2"},
    };
    for (const Reading &r : ofD1)
        EXPECT_EQ(r.read(), r.onD1) << r.place << " of D1 on D1";

    // D2: C8801X cancelled whole, the skull of C8802X and then its fee per
    // item, and a charge of the day.
    onDay(d2);
    cancelExam("C8801X", chest1.first, "XR002", "520.00");
    cancelFee("C8801X", chest1.second, "D002", "66.50");
    exec("update Radiology..tbXRRequest set swfin = 'C' where RefNum = 'C8801X'");
    cancelExam("C8802X", skull.first, "XR003", "480.00");
    cancelFee("C8802X", skull.second, "D001", "91.20");
    charge("C8803X", "XR004", "650.00");

    // D1 printed again on D2 reads as it read on D1.
    for (const Reading &r : ofD1)
        EXPECT_EQ(r.read(), r.onD1) << r.place << " of D1 on D2";
    // D2, and the two days together.
    struct Later {
        const char *place;
        QString onD2, both;
    };
    const Later later[] = {
        {"X-ray income", income(d2, d2, "XR"), income(d1, d2, "XR")},
        {"every section's audit", audit(d2, d2), audit(d1, d2)},
        {"cancellations", cancelled(d2, d2), cancelled(d1, d2)},
        {"PF report", fees(d2, d2), fees(d1, d2)},
        {"daily summary of fees", dailyFees(d2), {}},
        {"unsettled fees", unsettled(d2, d2), unsettled(d1, d2)},
        {"Santos's fees", byReader("D001", d2, d2), byReader("D001", d1, d2)},
        {"Reyes's fees", byReader("D002", d2, d2), byReader("D002", d1, d2)},
        {"films used", films(d2, d2), films(d1, d2)},
    };
    const std::map<std::string, std::pair<QString, QString>> expected = {
        {"X-ray income", {"-350.00", "1820.00"}},
        {"every section's audit", {"-507.70", "1969.50"}},
        {"cancellations", {"-1000.00", "-1000.00"}},
        {"PF report", {"-2 -157.70 0.00 -157.70", "2 149.50 0.00 149.50"}},
        {"daily summary of fees", {"-2 -157.70 0.00 -157.70", {}}},
        {"unsettled fees", {"-2 -157.70 0.00 -157.70", "2 149.50 0.00 149.50"}},
        {"Santos's fees", {"-1 -91.20 0.00 -91.20", "1 52.00 0.00 52.00"}},
        {"Reyes's fees", {"-1 -66.50 0.00 -66.50", "1 97.50 0.00 97.50"}},
        {"films used", {"-2 0 -2", "0 0 0"}},
    };
    for (const Later &l : later) {
        EXPECT_EQ(l.onD2, expected.at(l.place).first) << l.place << " of D2";
        EXPECT_EQ(l.both, expected.at(l.place).second) << l.place << " of D1 to D2";
    }

    // The cashier's inquiries of the admission, each line on its own day.
    // The census of X-ray by day.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DoctorID, convert(varchar(10), TransDate, 101), RefNum, ItemPrice FROM "
                            "RADIOLOGY..tbRadDailyCensusPF WHERE IDNum = '%1' ORDER BY CensusID")
                 .arg(Admission)),
        QStringLiteral("D002|%1|C8801X|66.5;D001|%1|C8802X|52;D001|%1|C8802X|91.2;"
                       "D002|%1|C8802X|97.5;D002|%2|C8801X|-66.5;D001|%2|C8802X|-91.2")
            .arg(us(d1), us(d2)));
    const auto searched = [&](const QDate &from, const QDate &to) {
        QStringList out;
        for (platform::Recordset rs = db->Execute(QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF '%1', "
                                                                 "'%2', 'XR',''")
                                                      .arg(us(from), us(to)));
             !rs.Eof(); rs.MoveNext())
            if (rs.Text("IdNum") == QLatin1String(Admission))
                out << rs.Text("RefNum") + " " + QString::number(rs.Text("ItemPrice").toDouble(), 'f', 2);
        return out.join(QStringLiteral(", "));
    };
    EXPECT_EQ(searched(d1, d1), "C8801X 66.50, C8802X 52.00, C8802X 91.20, C8802X 97.50");
    EXPECT_EQ(searched(d2, d2), "C8801X -66.50, C8802X -91.20");
    EXPECT_EQ(
        rows(QStringLiteral("RADIOLOGY..Radio_SearchPFCharges '%1'").arg(Admission)).count(QLatin1Char(';')),
        5);
    // "Doctor PF" of each slip: what stands of each doctor's fees.
    const auto doctorPF = [&](const char *slip) {
        QStringList out;
        for (platform::Recordset rs =
                 db->Execute(QStringLiteral("Radiology..spRadio_Procedure_PF '%1'").arg(slip));
             !rs.Eof(); rs.MoveNext())
            out << rs.Text("DoctorID") + " " + QString::number(rs.Text("Amount").toDouble(), 'f', 2);
        return out.join(QStringLiteral(", "));
    };
    EXPECT_EQ(doctorPF("C8801X"), "");
    EXPECT_EQ(doctorPF("C8802X"), "D001 52.00, D002 97.50");
    // Slip verification: each slip's lines net to what stands of it.
    const auto slipNet = [&](const char *slip) {
        double total = 0;
        for (platform::Recordset rs =
                 db->Execute(QStringLiteral("RADIOLOGY..spRadio_VerifySlip '%1'").arg(slip));
             !rs.Eof(); rs.MoveNext())
            total += rs.Text("AMOUNT").toDouble();
        return QString::number(total, 'f', 2);
    };
    EXPECT_EQ(slipNet("C8801X"), "0.00");
    EXPECT_EQ(slipNet("C8802X"), "1319.50"); // 520.00 + 650.00 + 52.00 + 97.50
    EXPECT_EQ(slipNet("C8803X"), "650.00");
    // The section ledger: each line on its day, 1,820.00 due.
    exec(QStringLiteral("RADIOLOGY..spRadio_Ledger 'I','%1','XR','2001'").arg(Admission));
    const auto ledgerOn = [&](const QDate &day) {
        return figure(QStringLiteral("SELECT SUM(Debit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '2001' "
                                     "AND TransDate >= '%1' AND TransDate < '%2'")
                          .arg(iso(day), iso(day.addDays(1))));
    };
    EXPECT_EQ(ledgerOn(d1), "2170.00");
    EXPECT_EQ(ledgerOn(d2), "-350.00");
    EXPECT_EQ(figure("SELECT SUM(Debit) - SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE UserID = '2001'"),
              "1820.00");
    // The statement of account (both its parts given the stay, as its
    // window gives them): the hospital bill and the doctors' fees, each
    // reversal on D2.
    platform::ReportEngine engine(db.get());
    auto soa = engine.OpenReport(
        QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/StatementOfAccountPatientsLedgerByDepartment.rpt"));
    soa->ParameterFields(1).SetCurrentValue(QString::fromLatin1(Admission));
    soa->ParameterFields(17).SetCurrentValue(QStringLiteral("XR"));
    for (const char *part : {"HospitalBill", "MedicalFee"})
        soa->OpenSubreport(QLatin1String(part))
            .ParameterFields(1)
            .SetCurrentValue(QString::fromLatin1(Admission));
    const QString statement = reporttext::ReportText(*soa);
    const auto after = [&](const QString &label) {
        const qsizetype at = statement.indexOf(label);
        return at < 0 ? QString()
                      : statement.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).simplified();
    };
    EXPECT_EQ(after("BALANCE"), "1,820.00") << qPrintable(statement);
    EXPECT_EQ(after("TOTAL FEES"), "149.50") << qPrintable(statement);
    for (const char *line :
         {"C8801X PROFESSIONAL FEE - Antonio Reyes -66.50", "C8802X XR Skull AP/Lateral -480.00"})
        EXPECT_TRUE(statement.simplified().contains(us(d2) + " " + line)) << line << qPrintable(statement);
    // What is left to cancel of C8802X, every line beside its exam.
    QStringList left;
    for (platform::Recordset rs = db->Execute("RADIOLOGY..spRadio_SearchRequestCancel_New '2','XR','C8802X'");
         !rs.Eof(); rs.MoveNext())
        left << rs.Text("ExamID");
    EXPECT_EQ(left, (QStringList{"XR002", "D001", "XR004", "D002"}));
}

} // namespace
