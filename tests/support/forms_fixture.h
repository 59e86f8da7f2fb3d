#pragma once
// A test of windows: message boxes and modal windows answer from the script,
// and every window is destroyed afterwards so the next test starts afresh.

#include "support/dialog_script.h"
#include "support/qt_print.h"
#include "support/ui.h"

#include <gtest/gtest.h>

class FormsTest : public ::testing::Test {
protected:
    void TearDown() override { platform::DestroyAllForms(); }
    ScriptedDialogs dialogs;
};
