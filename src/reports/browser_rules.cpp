/*
 * Answers lookups for the report browser from fixed data: a control name leads to the launcher and
 * code it hands over, and a client code or section name leads to panel sizes and button lists. The
 * command table is built once and read through ReportOfControl; the remaining functions work out
 * their answer from their arguments alone. No window is touched here, so the caller has to apply
 * what comes back. Names and codes are compared exactly, letter case included.
 */
#include "reports/browser_rules.h"

#include "platform/forms/controls.h"

#include <QStringList>

namespace reports::browser {

namespace {

// Fills a row for the date-range launcher. The defaults cover the common row, so a flag further
// along needs the ones before it written out: "RADLOGBOOK" passes "" and false only to reach
// searchByCompany, while "CENSUSV2" passes "" to set revId.
BrowserReport dateRange(const char *control, const char *code, const char *subCode = "", bool revId = false,
                        bool searchByCompany = false)
{
    return {QString::fromLatin1(control),
            Launcher::DateRange,
            QString::fromLatin1(code),
            QString::fromLatin1(subCode),
            revId,
            searchByCompany};
}

BrowserReport otherLauncher(Launcher launcher, const char *control, const char *code)
{
    return {QString::fromLatin1(control), launcher, QString::fromLatin1(code), QString(), false, false};
}

} // namespace

const std::vector<BrowserReport> &BrowserReports()
{
    // Built on the first call and kept until the program ends, which is what lets ReportOfControl
    // return a pointer into it. Rows may share a code and differ by sub-code: Command1 and
    // Command2 both give "STATISCALREPORTS", with "2" and "3". Control names must stay unique,
    // since a second row of the same name would never be found.
    static const std::vector<BrowserReport> reports = [] {
        std::vector<BrowserReport> r = {
            // Radiology Reports
            dateRange("cmdRadReport(1)", "MONTH"),
            dateRange("cmdRadReport(2)", "RADLOGBOOK", "", false, true),
            dateRange("cmdRadReport(7)", "RadiologistPatientList"),
            dateRange("cmdRadReport(3)", "ADJUSTMENT"),
            otherLauncher(Launcher::Daily, "cmdRadReport(9)", "24HOURS"),
            // Census Reports
            otherLauncher(Launcher::Daily, "cmdInDaily", "IN"),
            otherLauncher(Launcher::Daily, "cmdOutDaily", "OUT"),
            dateRange("mnuCen", "CENSUS"),
            dateRange("cmdOutpatientCensus", "OutpatientList"),
            dateRange("mnuCenSec", "CENSUSPERSECTION"),
            dateRange("mnuCensusDaily", "CENSUSV2", "", true),
            // Statistical Reports
            dateRange("cmdProcedureReport", "PROCEDURE"),
            dateRange("cmdMosProcReport", "STATISTICALMODALITY"),
            dateRange("cmdStatiscalReports", "STATISCALREPORTS", "1"),
            dateRange("Command1", "STATISCALREPORTS", "2"),
            dateRange("Command2", "STATISCALREPORTS", "3"),
            dateRange("cmdStatisticalbyDoc", "statdoc"),
            dateRange("cmdStatistical", "stat"),
            dateRange("cmdTopTen", "SUMMARY"),
            dateRange("cmdToptenDoc", "BYSPECIALTY"),
            dateRange("cmdReceptionist", "OTHERSTATISCALREPORTS", "1"),
            dateRange("cmdTechnologist", "OTHERSTATISCALREPORTS", "2"),
            dateRange("cmdResident", "OTHERSTATISCALREPORTS", "3"),
            dateRange("cmdConsultant", "OTHERSTATISCALREPORTS", "4"),
            dateRange("cmdReleased", "RESULTRELEASING"),
            dateRange("Command3", "ALLPROCEDUREREPORT"),
            dateRange("cmpPerCons", "PERCONSULTANT"),
            dateRange("cmdProcReportDetailed", "PROCEDUREREPORTDETAILED"),
            // Financial Reports
            dateRange("cmdPaid", "PAIDASSESSMENT"),
            dateRange("cmdUnpaid", "UNPAIDASSESSMENT"),
            dateRange("cmdRadReport(13)", "audit"),
            dateRange("cmdRadReport(14)", "income"),
            dateRange("cmdRadReport(18)", "WOMEN_COMMISSION"),
            dateRange("cmdRadReport(17)", "EFFICIENCY"),
            dateRange("cmdRadReport(21)", "CENSUSPERITEM"),
            dateRange("cmdRadReport(22)", "REBATE"),
            dateRange("cmdRadReport(19)", "PORTABLE_EXAMS"),
            dateRange("cmdRadReport(20)", "REFERRAL SUMMARY"),
            // Inventory And Supply, or the cardiology reports at one site
            dateRange("cmdInvDet", "INVENTORYDETAILED", "4"),
            dateRange("cmdNonConsign", "INVENTORYDETAILEDCONSIGN", "4"),
            dateRange("cmdCardioLogBook", "CARDIOLOGBOOK"),
            dateRange("cmbCardioIncomeReport", "CARDIOINCOME"),
            dateRange("Command4", "ACCOUNTSRECIVABLEREPORTCARDIO"),
            dateRange("Command5", "MONTHLYCARDIOREFFFEE"),
            dateRange("Command6", "CARDIOREFFFEEE"),
            // The current section's reports
            otherLauncher(Launcher::Procedure, "cmdRadOnco", "RADONCOREPORT"),
            otherLauncher(Launcher::Procedure, "RadOncoReportOut", "RADONCOREPORT_OUT"),
            otherLauncher(Launcher::Procedure, "cmdRadOncoStat", "RADONCOREPORTSTATISTICAL"),
            dateRange("cmdPetCT", "PETCTSCANREPORT"),
            dateRange("cmbCathCon", "CATHCONSIGN"),
            dateRange("cmbCathNonCon", "CATHNONCONS"),
        };
        return r;
    }();
    return reports;
}

const BrowserReport *ReportOfControl(const QString &control)
{
    // A plain scan returns the first match; the pointer belongs to the static table and must not
    // be deleted.
    for (const BrowserReport &r : BrowserReports())
        if (r.control == control) return &r;
    return nullptr;
}

int CensusPanelHeight(const QString &clientCode)
{
    // Only the exact code gets the taller panel: "nibel" would get 2535.
    return clientCode == QLatin1String("NIBEL") ? 4095 : 2535;
}

int FinancialPanelHeight(const QString &clientCode)
{
    if (clientCode == QLatin1String("VAD")) return 5355;
    if (clientCode == QLatin1String("BEX")) return 4170;
    // A client code that matches neither, an empty one included, ends here.
    return 3540;
}

// Each section shows its own commands only: the PET CT panel used to keep
// Rad Onco's out-patient report, and the cath-lab panel the PET CT report,
// from a section chosen before.
SectionPanel SectionPanelOf(const QString &sectionName)
{
    // Together showButtons and hideButtons name the same six commands in each branch, so moving
    // between sections leaves no button in its earlier state. A new section command has to be
    // entered in one of the two lists in every branch.
    SectionPanel p;
    if (sectionName == QLatin1String("RADONCO")) {
        // The sixth field, top, is not given and becomes 0, so the panel keeps its position; only
        // the cath-lab branch moves it.
        p = {true,
             QStringLiteral("Rad Onco Report"),
             {QStringLiteral("cmdRadOnco"), QStringLiteral("cmdRadOncoStat"),
              QStringLiteral("RadOncoReportOut")},
             {QStringLiteral("cmdPetCT"), QStringLiteral("cmbCathCon"), QStringLiteral("cmbCathNonCon")},
             2610};
    } else if (sectionName == QLatin1String("PETCTSCAN")) {
        p = {true,
             QStringLiteral("PetCT"),
             {QStringLiteral("cmdPetCT")},
             {QStringLiteral("cmdRadOnco"), QStringLiteral("cmdRadOncoStat"),
              QStringLiteral("RadOncoReportOut"), QStringLiteral("cmbCathCon"),
              QStringLiteral("cmbCathNonCon")},
             1410};
    } else if (sectionName == QLatin1String("CATHETERIZATION LAB")) {
        p = {true,
             QStringLiteral("CathLab Report"),
             {QStringLiteral("cmbCathCon"), QStringLiteral("cmbCathNonCon")},
             {QStringLiteral("cmdRadOncoStat"), QStringLiteral("RadOncoReportOut"),
              QStringLiteral("cmdRadOnco"), QStringLiteral("cmdPetCT")},
             2010,
             3350};
    } else {
        // An unknown section keeps the defaults: shown is false and height and top are 0, so just
        // the hiding takes effect.
        p.hideButtons = QStringList{QStringLiteral("cmdRadOnco"),       QStringLiteral("cmdRadOncoStat"),
                                    QStringLiteral("RadOncoReportOut"), QStringLiteral("cmdPetCT"),
                                    QStringLiteral("cmbCathCon"),       QStringLiteral("cmbCathNonCon")};
    }
    return p;
}

QString DescriptionOf(int index, const QString &caption)
{
    // Works on a copy of the caption, taking out the access-key marks: "&Income" becomes "Income"
    // and a line break. Each ampersand goes, so a doubled one leaves none.
    QString text = QString(caption).remove(QLatin1Char('&')) + QStringLiteral("\r\n");
    // Index 7 is cmdRadReport(7), the control that hands over "RadiologistPatientList"; other
    // indexes get the caption line alone.
    if (index == 7)
        text += QStringLiteral("Determines which patient has already paid charges by separating the list of "
                               "patients that has partial, full payment or has never made payments yet. Also "
                               "discounts have been deducted from original price of items.") +
                QStringLiteral("\r\n") +
                QStringLiteral("Generate results are filtered by radiologists and given date range.");
    return text;
}

} // namespace reports::browser
