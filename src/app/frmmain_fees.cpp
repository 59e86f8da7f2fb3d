// The main window's commands of the charge-slip look-up, the professional
// fees (statistics behind an identity check, the doctors' fees of a slip)
// and the cash back-log entry.
#include "app/frmmain.h"

#include "app/frmdeletepassword.h"
#include "cashier/frmbacklog.h"
#include "cashier/frmdoctorpf.h"
#include "cashier/frmpfstat.h"
#include "cashier/frmverifyslip.h"
#include "common/state.h"

void frmMain::designFeeCommands()
{
    cmdSlip->Click = [] { frmVerifySlip::Default().Show(platform::vbModal); };
    DoctorPF->Click = [] { frmDoctorPF::Default().Show(platform::vbModal); };
    btnRequestEntry->Click = [] { frmBackLog::Default().Show(platform::vbModal); };
    mnuPFStat->Click = [this] { mnuPFStat_Click(); };
}

void frmMain::mnuPFStat_Click()
{
    frmDeletePassword &check = frmDeletePassword::Default();
    check.lblRemarks->SetCaption(QStringLiteral("User Login Information needed."));
    check.OKProceed = false; // an earlier check passed counts for nothing
    check.Show(platform::vbModal);
    if (check.OKProceed && common::Prog.RightRequestEntry) {
        frmPFStat::Default().Show(platform::vbModal);
        return;
    }
    platform::MsgBox(QStringLiteral("Insufficient User Rights."));
}
