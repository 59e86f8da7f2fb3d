#pragma once
// The report windows on an empty server with a program folder of their own:
// report files written by the test under Reports, the program's viewer
// window installed, direct prints and the viewer's printer going to PDF
// files of the folder.

#include "support/program_fixture.h"

#include "app/hooks.h"
#include "common/reports.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "reports/viewer_hooks.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

class ViewerTest : public ProgramTest {
protected:
    ViewerTest() : ProgramTest(QStringLiteral("2001"))
    {
        app::InstallProgramHooks(); // the report viewer window among them
        QDir(program.path()).mkpath(QStringLiteral("Reports/customised"));
        platform::SetProgramFolder(program.path());
        platform::Report::SetPrinterFactory([this] {
            ++prints;
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(program.filePath(QStringLiteral("print%1.pdf").arg(prints)));
            return printer;
        });
        // The viewer's printer choice: a PDF file of the folder, or cancelled.
        reports::Hooks().printerChooser = [this](QPrinter &printer) {
            if (cancelPrinter) return false;
            ++viewerPrints;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(viewerPdf(viewerPrints));
            return true;
        };
    }
    QString viewerPdf(int n) const { return program.filePath(QStringLiteral("viewer%1.pdf").arg(n)); }
    // A report file under the program folder ("Reports/Census.rpt").
    void write(const QString &relative, const QByteArray &text)
    {
        QFile f(program.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // As the program names a report.
    static QString requested(const QString &name)
    {
        return platform::ProgramFolder() + QStringLiteral("\\Reports\\") + name;
    }

    QTemporaryDir program;
    int prints = 0;
    // Printed from a viewer window, and whether the user cancels the choice.
    int viewerPrints = 0;
    bool cancelPrinter = false;
};
