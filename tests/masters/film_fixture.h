#pragma once
// The film windows on a copy of the demo department: the X-ray section
// current with its set-up, technologist Kevin O'Brien (4001) logged in with
// an open log-in row for the audit remarks, and every statement sent on the
// connection recorded. Today's X-rays RD980001 (Pedro Daylo: films 1 and 2
// used, one 10x12 spoilt, filed) and RD980002 are the demo's film records.

#include "support/dialog_script.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "server/connection/embedded_connection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class FilmTest : public ::testing::Test {
protected:
    FilmTest()
    {
        ResetProgram();
        db = std::make_shared<server::EmbeddedConnection>(dir.path());
        db->Open();
        db->SetStatementHook([this](const QString &sql) { sent << sql; });
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("4001")));
        common::Prog.CurrentEmployeeCode = QStringLiteral("4001");
        rows::openLogin(*db, QStringLiteral("4001"));
        section(QStringLiteral("XR"));
    }
    ~FilmTest() override { ResetProgram(); }

    void section(const QString &revenueId)
    {
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(revenueId);
        StoredProcs::LoadSectionSetup(revenueId);
    }
    void exec(const QString &sql) { db->Execute(sql); }
    QString scalar(const QString &sql)
    {
        platform::Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    QString rowsOf(const QString &sql) { return rows::allRows(*db, sql); }
    QStringList sentWith(const QString &fragment) const { return sent.filter(fragment, Qt::CaseInsensitive); }
    QString remarks() { return rows::loginRemarks(*db, QStringLiteral("4001")); }
    // The films used the request stores, codes 1 to 8.
    QString filmsUsed(const QString &request)
    {
        return rowsOf(QStringLiteral("SELECT Film1, Film2, Film3, Film4, Film5, Film6, Film7, Film8 FROM "
                                     "RADIOLOGY..tbRadioRequestDetails WHERE RequestNum = '%1'")
                          .arg(request));
    }
    // Types a count into a grid's cell as a user does: click it, type.
    static void typeCount(platform::FlexGrid *grid, platform::TextBox *entry, int row, int col,
                          const QString &text)
    {
        ui::ClickCell(grid, row, col);
        ASSERT_TRUE(entry->Visible());
        ui::Type(entry, text);
    }

    QTemporaryDir dir;
    std::shared_ptr<server::EmbeddedConnection> db;
    ScriptedDialogs dialogs;
    QStringList sent;
};
