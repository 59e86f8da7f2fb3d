#pragma once
// The look-ups on a fresh server (support/program_fixture.h).

#include "support/program_fixture.h"

// The X-ray section is current.
class LookupsTest : public ProgramTest {
protected:
    LookupsTest();
};

// A few doctors, revenue codes, exams and standard operating procedures,
// the X-ray section current and the clerk 2001 logged in.
class ReferenceRowsTest : public ProgramTest {
protected:
    ReferenceRowsTest();
};
