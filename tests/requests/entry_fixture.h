#pragma once
// The exam grid's engine on a small department: X-ray, CT and ultrasound
// sections with their set-up rows, revenue codes (the sections, two supply
// departments with stock locations, medicines, the doctor departments and
// a department without a location), doctors, supplies with stock, an
// admission and a registration. X-ray is current.

#include "support/program_fixture.h"
#include "support/table_cells.h"

#include <memory>

// The two kinds of request the entry tests run on, short.
inline constexpr common::RequestKind In = common::RequestKind::InPatient;
inline constexpr common::RequestKind Out = common::RequestKind::OutPatient;

// The exam grid's engine without a database: the program's state as it
// starts, X-ray current, message boxes answered from the script.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::ResetProgramState();
        common::Prog.CurrentRevenueID = QStringLiteral("XR");
    }
    void TearDown() override { common::ResetProgramState(); }
    ScriptedDialogs dialogs;
};

class EntryDbTest : public ProgramTest {
protected:
    EntryDbTest();
    void SetUp() override;

    // A rig of the window's kind over the fixture's patient (admission
    // 100001 or registration 000001OPD).
    EntryRig &Rig(common::RequestKind kind, const requests::LayoutSwitches &switches = {}, int lines = 1);

    // The program's drug components, as the start-up creates them.
    void installDrugComponents();

    std::unique_ptr<EntryRig> rig_;
};
