#pragma once
// The film windows on a copy of the demo department: the clerk (2001)
// logged in with an open log-in row for the audit remarks, the X-ray
// section current without the administrator gate, the code-search
// component, and every statement sent on the connection recorded.

#include "support/program_fixture.h"
#include "support/request_rows.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "server/connection/embedded_connection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class FilmWindowTest : public ::testing::Test {
protected:
    FilmWindowTest()
    {
        ResetProgram();
        db = std::make_shared<server::EmbeddedConnection>(dir.path()); // the demo department
        db->Open();
        db->SetStatementHook([this](const QString &sql) { sent << sql; });
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
        common::Prog.CurrentEmployeeCode = QStringLiteral("2001");
        rows::openLogin(*db, QStringLiteral("2001"));
        section(QStringLiteral("XR"));
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
    }
    ~FilmWindowTest() override { ResetProgram(); }

    void section(const QString &revenueId)
    {
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(revenueId);
        StoredProcs::LoadSectionSetup(revenueId);
        common::Prog.SetupLoginID = false;
    }
    void exec(const QString &sql) { db->Execute(sql); }
    QString scalar(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    // Every row as "a|b;c|d".
    QString rowsOf(const QString &sql) { return rows::allRows(*db, sql); }
    QStringList sentWith(const QString &fragment) const { return sent.filter(fragment, Qt::CaseInsensitive); }
    QString remarks() { return rows::loginRemarks(*db, QStringLiteral("2001")); }

    QTemporaryDir dir;
    std::shared_ptr<server::EmbeddedConnection> db;
    ScriptedDialogs dialogs;
    QStringList sent;
};
