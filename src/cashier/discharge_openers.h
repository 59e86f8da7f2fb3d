#pragma once
// The discharge sequence as the main window runs it: the notice list, and
// the clearance of the patient picked there. The main window hands over the
// quieting of its notice poll and of the wizard that announces notices,
// which stay quiet while either window is open.
//
//   QString idNum;
//   if (cashier::ShowDischargeNoticeList(idNum)) cashier::ShowClearPatient(idNum);

#include <QString>

#include <functional>

namespace cashier {

struct MainNoticeHooks {
    // Hides the wizard (stopping what it does first when `stopWizard`) and
    // switches the notice poll and the wizard's timer off.
    std::function<void(bool stopWizard)> quiet;
    // Switches the notice poll on again, and the wizard's timer too when
    // `wizardTimer`.
    std::function<void(bool wizardTimer)> resume;
};
// Empty until the main window installs them: without a main window the
// discharge windows quiet nothing.
MainNoticeHooks &MainNotices();

// Shows the notice list modal; true, with the admission number, when a
// patient was picked.
bool ShowDischargeNoticeList(QString &IdNum);
// Shows the clearance of the admission modal.
void ShowClearPatient(const QString &IdNum);

} // namespace cashier
