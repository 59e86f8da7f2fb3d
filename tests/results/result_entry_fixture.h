#pragma once
// Result entry on the demo department: the department is built once for
// the suite, and each test works on a copy of its own, logged in as the
// radiologist Dr. Maria Santos (3001, doctor D001) in the X-ray section,
// with every numbered setting off unless the test turns it on.
//
// Demo requests of patient H009504 (Joy Miranda), X-ray:
//   8200001 Chest PA, no result (X)
//   8200002 Chest PA and Lateral, drafted (Y)
//   8200003 Lumbosacral Spine, verified with two versions (V)
//   8200004 Chest PA, released (Re)

#include "support/demo_department.h"
#include "support/program_fixture.h"
#include "support/report_text.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "server/connection/embedded_connection.h"

#include "platform/report/report.h"
#include "platform/richtext/rtf_codec.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

class ResultEntryTest : public DemoDepartmentSuite<> {
protected:
    void SetUp() override
    {
        ResetProgram();
        // The suite's department, copied so that what a test writes stays its own.
        session.reset();
        db.reset();
        copyDepartmentTo(own.path());
        db = std::make_shared<server::EmbeddedConnection>(own.path());
        db->Open();
        logIn(QStringLiteral("3001"));
        common::Prog.CurrentEmployeeCode = QStringLiteral("3001");
        common::Prog.RightVerifyResult = true;
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        common::Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        common::Prog.HospitalAddress = QStringLiteral("1 River Road");
        platform::SetSettingsRoot(settings.path());
        // The workstation prints results straight from the report engine.
        platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                              QStringLiteral("DIRECTRESULTPRINTING"), QStringLiteral("1"));
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        // Printed pages go to PDF files, read back with pdftotext.
        platform::Report::SetPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printed << out.filePath(QStringLiteral("print%1.pdf").arg(printed.size() + 1));
            printer->setOutputFileName(printed.last());
            return printer;
        });
    }
    // A printed file's text, as pdftotext reads it.
    static QString pdfText(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(-1);
        return reporttext::ReadLetters(QString::fromUtf8(p.readAllStandardOutput()));
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
        session.reset();
        db.reset();
        printed.clear();
    }

    void logIn(const QString &employee)
    {
        session = std::make_shared<common::FixedUserSession>(db, employee);
        common::SetUserSession(session);
    }

    // A connection of another workstation on the same data.
    std::shared_ptr<server::EmbeddedConnection> another()
    {
        auto other = std::make_shared<server::EmbeddedConnection>(own.path());
        other->Open();
        return other;
    }

    QString scalar(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    void exec(const QString &sql) { db->Execute(sql); }

    // A stored document's text as a reader sees it.
    static QString plainOf(const QString &rtf)
    {
        QTextDocument doc;
        platform::rtf::read(QString(rtf).replace(QLatin1Char('`'), QLatin1Char('\'')), &doc);
        return doc.toPlainText().trimmed();
    }
    // The text of every stored version of a request, oldest first.
    QStringList versionTexts(const QString &request, const QString &table = "tbXrResultHistory")
    {
        QStringList texts;
        platform::Recordset rs = db->Execute("SELECT Interpretation FROM RADIOLOGY.." + table +
                                             " WHERE RequestNum = '" + request + "' ORDER BY Version");
        for (; !rs.Eof(); rs.MoveNext())
            texts << plainOf(rs.Text(0));
        return texts;
    }
    // The stored result's text.
    QString storedText(const QString &request, const QString &table = "tbXRResult")
    {
        return plainOf(scalar("SELECT Interpretation FROM RADIOLOGY.." + table + " WHERE RequestNum = '" +
                              request + "'"));
    }

    // Opens a request as the worklist does; the window, or nullptr when it
    // did not open.
    frmResultEntry *open(const QString &request, const QString &status = QString())
    {
        results::OpenRequest r;
        r.requestNum = request;
        r.revenueId = QStringLiteral("XR");
        r.gtype = QStringLiteral("2");
        r.hospNum = QStringLiteral("H009504");
        r.status = status;
        return results::OpenResultEntryWindow(r);
    }

    QTemporaryDir own;
    QTemporaryDir settings;
    QTemporaryDir out;
    QStringList printed;
    std::shared_ptr<common::FixedUserSession> session;
    ScriptedDialogs dialogs;
};
