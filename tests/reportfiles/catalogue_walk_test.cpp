// Every report file the launchers' catalogue names, opened on the demo
// department as the launchers open it (the shared loader, the row's
// database, the row's values from a launcher holding this month, the
// subreports the row prepares) and rendered; the files not written yet are
// named below, so that the list shrinks as they come and a file that comes
// is opened from then on.
#include "support/demo_suite.h"

#include "app/hooks.h"
#include "common/reports.h"
#include "common/state.h"
#include "components/inhouse.h"
#include "platform/report/report_document.h"
#include "platform/services/services.h"
#include "reports/catalogue_rows.h"
#include "reports/dispatch_sequence.h"
#include "reports/frmdaterange.h"
#include "reports/frmdaterangeprocedure.h"
#include "reports/frmdaterangewithid.h"

#include <QFileInfo>
#include <QSet>

using common::Prog;

namespace {

// The catalogue's files not written yet: none; a file named here that is
// written fails the walk, so the list only shrinks.
const QStringList kCatalogueFilesToWrite = {};

class CatalogueWalk : public DemoSuite {
protected:
    CatalogueWalk() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        app::InstallProgramHooks();
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        Prog.HospitalName = QStringLiteral("Riverside Medical Center");
        Prog.HospitalAddress = QStringLiteral("12 River Road");
        Prog.ClientCode = QStringLiteral("DEMO");
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentGtype = QStringLiteral("2");
        Prog.CurrentSectionName = QStringLiteral("X-Ray");
        Prog.CurrentSectionForm = QStringLiteral("XRAY");
    }

    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(CatalogueWalk, EveryFileOfTheCatalogueOpensAndRendersOrIsStillToBeWritten)
{
    const std::pair<const reports::Catalogue *, reports::ReportLauncher *> catalogues[] = {
        {&reports::DateRangeCatalogue(), &reports::frmDateRange::Default()},
        {&reports::ProcedureCatalogue(), &reports::frmDateRangeProcedure::Default()},
        {&reports::DoctorFeeCatalogue(), &reports::frmDateRangeWithID::Default()},
    };
    QSet<QString> opened, missing;
    for (const auto &[catalogue, launcher] : catalogues) {
        launcher->Load(); // its dates: the month so far, as the launcher opens
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file) continue;
            const QString file = QString::fromLatin1(row.file).replace(QLatin1Char('\\'), QLatin1Char('/'));
            SCOPED_TRACE((QString::fromLatin1(row.code) + QStringLiteral(": ") + file).toStdString());
            const QString path =
                platform::ProgramFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(row.file);
            if (!ModFunc::FileExists(path)) {
                EXPECT_TRUE(kCatalogueFilesToWrite.contains(QFileInfo(file).fileName()))
                    << "missing and not on the list of files to write";
                missing.insert(QFileInfo(file).fileName());
                continue;
            }
            EXPECT_FALSE(kCatalogueFilesToWrite.contains(QFileInfo(file).fileName()))
                << "written now: take it off the list";
            QVariantList values = reports::ParameterValues(*launcher, row.values);
            if (row.before == reports::Before::Component) {
                // The report component fills the fields from its arguments
                // as it does for that file.
                const QVariantList arguments = values;
                values.clear();
                for (int at : KESTRAClasses::MainReportUseOf(path).fields)
                    values << (at < 0 || at >= arguments.size() ? QVariant(QString()) : arguments.at(at));
            }
            ModFunc::LoadReport(
                path, row.database ? QString::fromLatin1(row.database) : QStringLiteral("RADIOLOGY"), values);
            ASSERT_TRUE(Prog.ReportLoading) << "the loader opened it";
            try {
                for (const reports::Subreport &sub : row.subreports)
                    ModFunc::PrepareSubreport(QString::fromLatin1(sub.name), QStringLiteral("RADIOLOGY"),
                                              reports::ParameterValues(*launcher, sub.values));
                common::CurrentReport()->Render();
                opened.insert(file);
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
            common::ReleaseCurrentReport();
        }
    }
    EXPECT_EQ(missing.size(), kCatalogueFilesToWrite.size())
        << "every file on the list is one the catalogue names";
    EXPECT_GE(opened.size(), 60);
}
