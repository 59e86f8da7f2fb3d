#pragma once
// The report browser's commands as data: which launcher each command shows
// and what it sets on it, and the panel sizes each site and section gets.
// The window (frmReportBrowser) looks its commands up here by control name.

#include <QString>
#include <QStringList>

#include <vector>

namespace reports::browser {

enum class Launcher {
    DateRange, // frmDateRange: ReportCode and the values below
    Daily,     // frmDaily through CurrentReportCode
    Procedure  // frmDateRangeProcedure: ReportCode only
};

struct BrowserReport {
    QString control; // "cmdRadReport(1)", "cmdInDaily" ...
    Launcher launcher;
    QString code;                 // exactly as set, letter case included
    QString subCode;              // set when not empty
    bool revId = false;           // RevID = the current section
    bool searchByCompany = false; // enableSearchingByCompany = True
};

// Every command that hands a code to a launcher ("List of Exams",
// "&Assessment Reports..." and "Other Statistical Reports >" act themselves).
const std::vector<BrowserReport> &BrowserReports();
// The command of a control; nullptr when the control hands over no code.
const BrowserReport *ReportOfControl(const QString &control);

// Heights in twips.
// The census panel: its design height at NIBEL (all six commands), else cut
// to the first three.
int CensusPanelHeight(const QString &clientCode);
// The financial panel, set at every group press.
int FinancialPanelHeight(const QString &clientCode);

// The section reports' panel (group 5) for a section name.
struct SectionPanel {
    bool shown = false;      // group 5, its label and panel
    QString label;           // the group's label
    QStringList showButtons; // made visible
    QStringList hideButtons; // hidden
    int height = 0;          // 0: unchanged
    int top = 0;             // 0: unchanged
};
SectionPanel SectionPanelOf(const QString &sectionName);

// The description of a report command under the mouse (cmdRadReport index).
QString DescriptionOf(int index, const QString &caption);

} // namespace reports::browser
