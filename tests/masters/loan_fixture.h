#pragma once
// The film windows on a copy of the demo department: the clerk (2001)
// logged in with an open log-in row for the audit remarks, the X-ray
// section current without the administrator gate, the code-search
// component, and every statement sent on the connection recorded.

#include "support/demo_window_fixture.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"

class FilmWindowTest : public DemoWindowTest {
protected:
    FilmWindowTest() : DemoWindowTest(QStringLiteral("2001"))
    {
        common::Prog.SetupLoginID = false;
        useCodeSearch();
    }

    // Every section the tests switch to is without the gate.
    void section(const QString &revenueId)
    {
        DemoWindowTest::section(revenueId);
        common::Prog.SetupLoginID = false;
    }
};
