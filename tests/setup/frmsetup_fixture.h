#pragma once
// The set-up window on a copy of the demo department: the administrator
// (1001) logged in with an open log-in row on the READINGROOM workstation,
// the X-ray section current with its set-up loaded, and a settings store of
// the test's own.

#include "support/dialog_script.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"
#include "server/connection/embedded_connection.h"
#include "setup/frmsetup.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class SetupWindowTest : public ::testing::Test {
protected:
    explicit SetupWindowTest(const QString &employee = QStringLiteral("1001"))
    {
        ResetProgram();
        platform::SetSettingsRoot(settings.path());
        db = std::make_shared<server::EmbeddedConnection>(dir.path()); // the demo department
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, employee, true));
        common::Prog.CurrentEmployeeCode = employee;
        common::Prog.WindowsUserName = QStringLiteral("READINGROOM");
        rows::openLogin(*db, employee);
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    }
    ~SetupWindowTest() override
    {
        ResetProgram();
        platform::SetSettingsRoot({});
    }

    // The window as the main window opens it, used by `user`.
    void open(std::function<void(frmSetup &)> user)
    {
        dialogs.OnShow<frmSetup>([user](frmSetup &w) {
            user(w);
            if (w.IsLoaded()) ui::Click(w.Command2);
        });
        frmSetup::Default().Show(platform::vbModal);
    }
    // Picks the modality button of a section, as the user does first.
    static void pick(frmSetup &w, const QString &revenueId)
    {
        for (int i = 1; i <= 12; ++i)
            if (w.optDepartment(i)->isVisible() && w.optDepartment(i)->Caption() == revenueId) {
                ui::Click(w.optDepartment(i));
                return;
            }
        ADD_FAILURE() << "no modality button " << revenueId.toStdString();
    }
    void save(frmSetup &w)
    {
        dialogs.Answer(QStringLiteral("Record has been successfully saved. Press OK to continue."));
        ui::Click(w.Command1);
    }
    static void retype(platform::TextBox *box, const QString &text)
    {
        box->SetText(QString());
        ui::Type(box, text);
    }
    QString scalar(const QString &sql)
    {
        platform::Recordset rs = common::Open(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    void exec(const QString &sql) { common::Run(sql); }
    // A column of a section's set-up row as the program reads it.
    QString stored(const QString &column, const QString &revenueId = QStringLiteral("XR"))
    {
        platform::Recordset rs =
            common::Open(QStringLiteral("Radiology..Sp_RadioSetup '1', '%1'").arg(revenueId));
        return rs.Eof() ? QStringLiteral("<no row>") : rs.Text(column);
    }
    static QString setting(const char *section, const char *key)
    {
        return platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QString::fromLatin1(section),
                                    QString::fromLatin1(key), QStringLiteral("<missing>"));
    }

    QTemporaryDir dir, settings;
    std::shared_ptr<server::EmbeddedConnection> db;
    ScriptedDialogs dialogs;
};
