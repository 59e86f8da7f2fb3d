#pragma once
// The walk-in windows on a copy of the demo department: the X-ray section
// current with its set-up (walk-in registration on), the administrator
// (1001) logged in with an open log-in row for the audit remarks, the
// code-search component, and the hooks the program installs at start-up.

#include "support/demo_window_fixture.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"

#include "app/hooks.h"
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

class WalkInTest : public DemoWindowTest {
protected:
    WalkInTest() : DemoWindowTest(QStringLiteral("1001"))
    {
        useCodeSearch();
        app::InstallProgramHooks();
    }

    QString counter() { return rowsOf("SELECT lastopd, transnum FROM PATIENT_DATA..tbLastWalkInNum"); }
    QString auditRows(const QString &start)
    {
        return rowsOf(QStringLiteral("SELECT EmployeeID, Activity FROM BUILD_FILE..tbUserLog WHERE Activity "
                                     "LIKE '%1%' ORDER BY LogID")
                          .arg(start));
    }
};
