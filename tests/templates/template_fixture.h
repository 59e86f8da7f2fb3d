#pragma once
// The template editor on the demo department: the department is built once
// for the suite, and each test works on a copy of its own, logged in as the
// clerk 1001 (no doctor: every template of the section is listed) in the
// X-ray section. The editor opens as the main window opens it, modal, and
// the test acts as its user:
//
//   edit([&](frmInterpretBuild &w) { ui::Click(w.cmdNew); ... });
//
// Demo X-ray templates used here: XC01 "Chest radiograph, pneumonia"
// (complicated, equipment "Digital radiography unit 1"), XD01 and XD02 (the
// radiologists' normal chests, D001 and D002).

#include "support/demo_department.h"
#include "support/program_fixture.h"
#include "support/statement_recorder.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "reports/report_window.h"
#include "server/connection/embedded_connection.h"
#include "templates/frminterpretbuild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TemplateEditorTest : public DemoDepartmentSuite<> {
protected:
    void SetUp() override
    {
        ResetProgram();
        session.reset();
        db.reset();
        copyDepartmentTo(own.path());
        db = std::make_shared<server::EmbeddedConnection>(own.path());
        db->Open();
        session = std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001"));
        common::SetUserSession(session);
        common::Prog.CurrentEmployeeCode = QStringLiteral("1001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        common::Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        common::Prog.HospitalAddress = QStringLiteral("1 River Road");
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        platform::SetReportWindowFactory(reports::NewReportViewerWindow);
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
        session.reset();
        db.reset();
    }

    // Opens the editor as the main window does and acts as its user; the
    // user's actions end with the window closed by its Close button.
    void edit(const std::function<void(frmInterpretBuild &)> &user)
    {
        bool shown = false;
        dialogs.OnShow<frmInterpretBuild>([&](frmInterpretBuild &w) {
            shown = true;
            user(w);
            if (w.IsLoaded()) ui::Click(w.cmdClose);
        });
        templates::OpenInterpretationEditor();
        EXPECT_TRUE(shown);
    }

    QString scalar(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    void exec(const QString &sql) { db->Execute(sql); }
    // The template of the X-ray section: description, normal, exam, radiologist, gender.
    QString stored(const QString &code)
    {
        platform::Recordset rs = db->Execute(
            QStringLiteral("SELECT Description, Normal, ISNULL(ExamCode, ''), ISNULL(RadCode, ''), "
                           "ISNULL(Gender, '') FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'XR' "
                           "AND Code = %1")
                .arg(platform::SqlLiteral(code)));
        if (rs.Eof()) return {};
        QStringList values;
        for (int i = 0; i < rs.FieldCount(); ++i)
            values << rs.Text(i);
        return values.join(QLatin1Char('|'));
    }
    // The audit rows the saves wrote, in order.
    QString auditRows()
    {
        QStringList rows;
        for (platform::Recordset rs = db->Execute(QStringLiteral(
                 "SELECT EmployeeID, Module, Activity FROM BUILD_FILE..tbUserLog WHERE Activity "
                 "LIKE '%INTERPRETATION'"));
             !rs.Eof(); rs.MoveNext())
            rows << rs.Text(0) + QLatin1Char('|') + rs.Text(1) + QLatin1Char('|') + rs.Text(2);
        return rows.join(QLatin1Char(';'));
    }
    // The codes the list shows, in order.
    static QStringList listed(frmInterpretBuild &w)
    {
        QStringList codes;
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            codes << w.grdTable->TextMatrix(r, 1);
        return codes;
    }
    // Chooses a listed template and edits it, as a double-click does.
    static void editListed(frmInterpretBuild &w, const QString &code)
    {
        const int row = int(listed(w).indexOf(code)) + 1;
        ASSERT_GT(row, 0) << code.toStdString();
        w.grdTable->SetRow(row);
        ui::DoubleClick(w.grdTable);
    }

    QTemporaryDir own;
    std::shared_ptr<common::FixedUserSession> session;
    ScriptedDialogs dialogs;
};
