#pragma once
// The template build windows on a copy of the demo department: the X-ray
// section current with its set-up, the administrator (1001) logged in with
// an open log-in row for the audit remarks, the code-search component, and
// every statement sent on the connection recorded.

#include "support/demo_window_fixture.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"

class FormatTest : public DemoWindowTest {
protected:
    FormatTest() : DemoWindowTest(QStringLiteral("1001")) { useCodeSearch(); }
};
