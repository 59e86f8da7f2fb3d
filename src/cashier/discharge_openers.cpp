/*
 * Opens the two discharge windows modally, using their shared default instances, and holds the
 * single set of hooks that the main window fills in.
 */
#include "cashier/discharge_openers.h"

#include "cashier/frmclearpatient.h"
#include "cashier/frmdischargenotice.h"

namespace cashier {

MainNoticeHooks &MainNotices()
{
    static MainNoticeHooks hooks;
    return hooks;
}

bool ShowDischargeNoticeList(QString &IdNum)
{
    frmDischargeNotice &list = frmDischargeNotice::Default();
    list.Show(platform::vbModal);
    // On false the caller's IdNum is left untouched.
    if (!list.Valid()) return false;
    IdNum = list.IdNum();
    return true;
}

void ShowClearPatient(const QString &IdNum)
{
    frmClearPatient &clearance = frmClearPatient::Default();
    // Set first, because the modal Show does not return until the window closes.
    clearance.IdNum = IdNum;
    clearance.Show(platform::vbModal);
}

} // namespace cashier
