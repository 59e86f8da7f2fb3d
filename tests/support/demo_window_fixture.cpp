/*
 * Sets up a logged-in program on a fresh demo department for window tests, and gives them helpers
 * to query it and to search the statements it was sent. The constructor goes from connection to
 * session to log-in row to section.
 */
#include "support/demo_window_fixture.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"

DemoWindowTest::DemoWindowTest(QString employeeCode, const QString &revenueId)
    : employee(std::move(employeeCode))
{
    ResetProgram();
    db = std::make_shared<server::EmbeddedConnection>(dir.path()); // the demo department
    db->Open();
    // Hooked after Open, so what opening sends is not in the list, while the statements of the
    // set-up below are.
    db->SetStatementHook([this](const QString &sql) { sent << sql; });
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, employee));
    common::Prog.CurrentEmployeeCode = employee;
    rows::openLogin(*db, employee);
    section(revenueId);
}

DemoWindowTest::~DemoWindowTest()
{
    // The members outlive this body, so the connection and its folder still exist during the
    // reset.
    ResetProgram();
}

void DemoWindowTest::section(const QString &revenueId)
{
    ModFunc::LoadUserSections(true);
    StoredProcs::SelectSection(revenueId);
    StoredProcs::LoadSectionSetup(revenueId);
}

void DemoWindowTest::useCodeSearch()
{
    components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
}

void DemoWindowTest::exec(const QString &sql)
{
    db->Execute(sql);
}

QString DemoWindowTest::scalar(const QString &sql)
{
    platform::Recordset rs = db->Execute(sql);
    return rs.Eof() ? QString() : rs.Text(0);
}

QString DemoWindowTest::rowsOf(const QString &sql)
{
    return rows::allRows(*db, sql);
}

QStringList DemoWindowTest::sentWith(const QString &fragment) const
{
    // The list grows from the constructor on, so matches may come from the set-up.
    return sent.filter(fragment, Qt::CaseInsensitive);
}

QString DemoWindowTest::remarks()
{
    return rows::loginRemarks(*db, employee);
}
