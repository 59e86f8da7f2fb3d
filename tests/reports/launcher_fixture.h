#pragma once
// The report launchers as a clerk uses them, on a program folder of its own
// with small report files standing in for the department's: each takes up to
// twelve text values in its fields, in order, and shows them.
//
//   class MyTest : public LauncherTest {};
//   writeReport("PatientCensus.rpt");
//   shown = useLauncher<reports::frmDateRange>("PATIENTCENSUS", [&](auto &w) {
//       typeDate(w.mskRange1, "02032028");
//       ui::Click(w.cmdOk);
//   });
//   EXPECT_EQ(reportsShown[0].parameters.at(0), "02/03/2028");

#include "support/program_fixture.h"

#include "app/hooks.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "reports/frmdaterange.h"
#include "reports/frmreport.h"

#include "support/ui.h"

#include <QDir>
#include <QFile>

#include <map>

// One report window as the user saw it.
struct SeenReport {
    QString caption;
    QString file; // the file opened, without its folder
    QStringList parameters;
    bool viewerOption = false; // the group tree beside the pages
    bool exportButton = false;
    bool consignmentButton = false;
    // Each subreport's values, by its name.
    std::map<QString, QStringList> subreports;
};

class LauncherTest : public ProgramTest {
protected:
    LauncherTest()
    {
        app::InstallProgramHooks(); // the report viewer window among them
        QDir(program.path()).mkpath(QStringLiteral("Reports/customised"));
        platform::SetProgramFolder(program.path());
        // A Tuesday in February of a leap year.
        platform::SetClock([] { return QDateTime(QDate(2028, 2, 15), QTime(10, 30)); });
        auto &p = common::Prog;
        p.HospitalName = QStringLiteral("Quillmere General");
        p.HospitalAddress = QStringLiteral("12 Alder Street");
        p.CurrentRevenueID = QStringLiteral("XR");
        p.CurrentSectionName = QStringLiteral("X-Ray");
        p.CurrentSectionForm = QStringLiteral("XRAY");
        p.CurrentGtype = QStringLiteral("1");
        dialogs.OnShow<reports::frmReport>([this](reports::frmReport &viewer) {
            SeenReport seen;
            seen.caption = viewer.Caption();
            platform::Report *report = viewer.crvReport->reportSource();
            seen.file = QFileInfo(report->FilePath()).fileName();
            for (platform::ParameterField &field : report->parameters())
                if (field.HasCurrentValue()) seen.parameters << platform::valueText(field.Value());
            for (const QString &name : report->SubreportNames()) {
                QStringList &values = seen.subreports[name];
                for (platform::ParameterField &field : report->OpenSubreport(name).parameters())
                    if (field.HasCurrentValue()) values << platform::valueText(field.Value());
            }
            seen.viewerOption = viewer.crvReport->option(251);
            seen.exportButton = !viewer.cmdExport->isHidden();
            seen.consignmentButton = !viewer.cmdCathAddCon->isHidden();
            reportsShown.push_back(seen);
            ui::Click(viewer.cmdClose);
        });
    }

    // A report file taking up to twelve text values.
    void writeReport(const QString &name)
    {
        QString text;
        for (int i = 1; i <= 12; ++i)
            text += QStringLiteral("parameter P%1 text\n").arg(i);
        text += QStringLiteral("section report-header height=10\n  field w=100 = {?P1} & \" \" & {?P2}\n");
        QFile f(program.filePath(QStringLiteral("Reports/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // A report file with two subreports, each taking four text values.
    void writeReportWithSubreports(const QString &name, const QStringList &subreports)
    {
        QString text;
        for (int i = 1; i <= 7; ++i)
            text += QStringLiteral("parameter P%1 text\n").arg(i);
        text += QStringLiteral("section report-header height=10\n  field w=100 = {?P1}\n");
        for (const QString &sub : subreports) {
            text += QStringLiteral("begin subreport %1\n").arg(sub);
            for (int i = 1; i <= 4; ++i)
                text += QStringLiteral("parameter S%1 text\n").arg(i);
            text += QStringLiteral("section report-header height=10\n  field w=100 = {?S1}\nend subreport\n");
        }
        QFile f(program.filePath(QStringLiteral("Reports/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // The path the launchers name a report by.
    QString reportPath(const QString &name) const
    {
        return platform::ProgramFolder() + QStringLiteral("\\Reports\\") + name;
    }

    // Types a date into a date box as the clerk does: from its first place,
    // digits only, over what it held.
    static void typeDate(platform::MaskedEdit *box, const QString &digits)
    {
        ui::Focus(box);
        box->setCursorPosition(0);
        ui::Type(box, digits);
    }

    // Sets the code (and whatever else `set` sets) on the launcher, shows it
    // modal as its callers do, and lets `user` work it; the user closes it
    // with Cancel unless `user` closed it.
    template <class W>
    void useLauncher(const QString &code, std::function<void(W &)> user, std::function<void(W &)> set = {})
    {
        W &w = W::Default();
        w.ReportCode = code;
        if (set) set(w);
        dialogs.OnShow<W>([&](W &shown) {
            user(shown);
            if (shown.IsLoaded() && shown.Visible()) ui::Click(shown.cmdCancel);
        });
        w.Show(platform::vbModal);
    }

    QTemporaryDir program;
    std::vector<SeenReport> reportsShown;
};
