#include "support/report_text.h"

#include "app/hooks.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/services/services.h"
#include "reports/frmreport.h"

#include "support/ui.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace reporttext {

QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return ReadLetters(QString::fromUtf8(p.readAllStandardOutput()));
}

QString ReadLetters(QString text)
{
    static const std::pair<QChar, const char *> ligatures[] = {
        {QChar(0xFB00), "ff"},  {QChar(0xFB01), "fi"}, {QChar(0xFB02), "fl"}, {QChar(0xFB03), "ffi"},
        {QChar(0xFB04), "ffl"}, {QChar(0xFB05), "st"}, {QChar(0xFB06), "st"}};
    for (const auto &[glyph, letters] : ligatures)
        text.replace(glyph, QLatin1String(letters));
    return text;
}

QString ReportText(platform::Report &report)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    report.ExportToPdf(pdf);
    return PdfText(pdf);
}

void ReadReports(ScriptedDialogs &dialogs, std::function<void(const ShownReport &)> seen)
{
    dialogs.OnShow<reports::frmReport>([seen = std::move(seen)](reports::frmReport &viewer) {
        ShownReport shown;
        shown.caption = viewer.Caption();
        platform::Report *report = viewer.crvReport->reportSource();
        for (platform::ParameterField &p : report->parameters())
            shown.parameters << platform::valueText(p.Value());
        shown.text = ReportText(*report);
        ui::Click(viewer.cmdClose);
        seen(shown);
    });
}

void ReadReports(ScriptedDialogs &dialogs, ShownReport &last)
{
    ReadReports(dialogs, [&last](const ShownReport &shown) { last = shown; });
}

void CopyDepartmentReports(const QString &programFolder)
{
    const QString from = QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = programFolder + QStringLiteral("/Reports") + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(path, target);
    }
}

void UseDemoXRayReports()
{
    app::InstallProgramHooks();
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    common::Prog.HospitalName = QStringLiteral("Riverside Medical Center");
    common::Prog.HospitalAddress = QStringLiteral("12 River Road");
    common::Prog.ClientCode = QStringLiteral("DEMO");
    common::Prog.CurrentRevenueID = QStringLiteral("XR");
    common::Prog.CurrentGtype = QStringLiteral("2");
    common::Prog.CurrentSectionName = QStringLiteral("X-Ray");
    common::Prog.CurrentSectionForm = QStringLiteral("XRAY");
}

} // namespace reporttext
