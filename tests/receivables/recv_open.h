#pragma once
// A billed patient opened in the late-charge window as the clerk does it:
// the registration number typed into the billed-patient search, Enter, the
// first row picked and Select; `user` works the window, and a window the
// clerk has not closed is left with Yes to "Abandon current entry?".
#include "receivables/frmreceivableentry.h"
#include "receivables/frmreceivablesearch.h"

#include "platform/vb/vb.h"

#include "support/dialog_script.h"
#include "support/ui.h"

#include <gtest/gtest.h>

#include <functional>

namespace recvtest {

inline void openBilled(ScriptedDialogs &dialogs, const QString &number,
                       const std::function<void(frmReceivableEntry &)> &user)
{
    bool shown = false;
    dialogs.OnShow<frmReceivableSearch>([&](frmReceivableSearch &s) {
        ui::Type(s.txtSearch, number);
        ui::Press(s.txtSearch, platform::vbKeyReturn);
        ASSERT_EQ(s.grdTable->TextMatrix(1, 2), number);
        dialogs.OnShow<frmReceivableEntry>([&](frmReceivableEntry &w) {
            shown = true;
            user(w);
            if (w.IsLoaded()) {
                dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
                ui::Click(w.cmdClose);
            }
        });
        ui::ClickCell(s.grdTable, 1, 3);
        ui::Click(s.cmdSelect);
        if (s.IsLoaded()) ui::Click(s.cmdClose);
    });
    frmReceivableSearch::Default().Show(platform::vbModal);
    EXPECT_TRUE(shown);
}

} // namespace recvtest
