/*
 * Lays out and fills the face shared by the fund windows, and opens them. The base window asks
 * Face() for its texts while it is designed and Figures() for its numbers while it loads, then
 * writes each number through Face().write. Since loading is what reads the figures,
 * OpenFundDetails sets the registration before it does anything that loads the window.
 */
#include "cashier/fund_details.h"

#include "cashier/frmcdfviewing.h"
#include "cashier/frmpdaf.h"

#include "charges/fund.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/errors.h"
#include "platform/forms/layout.h"

using namespace platform;

namespace cashier {

void FundDetailsWindow::Design()
{
    FixedDialog(*this, Face().caption, 5400, 3600);
    common::DesignTitleBand(*this, *Shape1, *lblHeader, QStringLiteral("CDF Details"), 500);
    Place({{Frame1, nullptr, 120, 620, 5040, 2000},
           {lblHospBill, Frame1, 120, 270, 2500, 285},
           {txtHospBill, Frame1, 2700, 240, 2200, 315},
           {lblTotalCDF, Frame1, 120, 690, 2500, 285, "Total CDF :"},
           {txtTotalCDF, Frame1, 2700, 660, 2200, 315},
           {lblCDFBalance, Frame1, 120, 1110, 2500, 285, "CDF Balance :"},
           {txtCDFBalance, Frame1, 2700, 1080, 2200, 315},
           {lblNetHospBill, Frame1, 120, 1530, 2500, 285, "Net Hosp. Bill After CDF :"},
           {txtNetHospBill, Frame1, 2700, 1500, 2200, 315}});
    lblHospBill->SetCaption(Face().firstLabel);
    for (TextBox *box : {txtHospBill.get(), txtTotalCDF.get(), txtCDFBalance.get(), txtNetHospBill.get()}) {
        // Locked boxes still let the user select and copy a figure, but not change it.
        box->SetLocked(true);
        box->SetAlignment(vbRightJustify);
    }
    ButtonRow(5160, 2760, {{cmdClose, "&Close"}});
    // As the cancel button, it also answers the Esc key.
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { Unload(); };
}

void FundDetailsWindow::Form_Load()
{
    common::ApplyColorScheme({this, Shape1, lblHeader});
    // Emptied before the read, so that figures of an earlier registration do not stay in the boxes
    // if it fails.
    for (TextBox *box : {txtHospBill.get(), txtTotalCDF.get(), txtCDFBalance.get(), txtNetHospBill.get()})
        box->SetText(QString());
    // The figures are collected here first and the boxes written only after the whole read has
    // succeeded, so they never show a partial set.
    FundFigures f;
    try {
        f = Figures();
    } catch (...) {
        // Told here, where the load runs, and nothing left open.
        MsgBox(QStringLiteral("The fund details could not be read: ") + CurrentError().Description,
               vbExclamation, common::ProgramTitle);
        Unload();
        return;
    }
    txtCDFBalance->SetText(Face().write(f.cdfBalance));
    txtNetHospBill->SetText(Face().write(f.netHospBill));
    txtTotalCDF->SetText(Face().write(f.totalCdf));
    txtHospBill->SetText(Face().write(f.hospBill));
}

void OpenFundDetails(const QString &hospNum, const QString &idNum, const QString &caption)
{
    frmPDAF &w = frmPDAF::Default();
    w.HospNum = hospNum;
    w.IdNum = idNum;
    // Setting the caption loads the window (and reads the figures); a
    // window that could not read them has said so and unloaded itself.
    if (!caption.isEmpty()) w.SetCaption(caption);
    // Without a caption the window is not loaded by this function before Show, so IsLoaded would
    // say nothing about a failure. With one, the load has already run, and showing a window that
    // unloaded itself would load it again and repeat the message.
    if (caption.isEmpty() || w.IsLoaded()) w.Show(vbModal);
}

void OpenFundDetailsOfFundRegistration(const QString &hospNum, const QString &idNum)
{
    charges::FundService *fund = charges::InstalledFundService();
    bool fundRegistration = false;
    try {
        // With no fund service installed the result stays false, and nothing opens and no message
        // appears.
        fundRegistration = fund && fund->CheckCompanyFund(idNum);
    } catch (...) {
        MsgBox(QStringLiteral("The fund company of registration %1 could not be read: %2")
                   .arg(idNum, CurrentError().Description),
               vbExclamation, common::ProgramTitle);
        return;
    }
    if (fundRegistration) OpenFundDetails(hospNum, idNum, {});
}

void OpenFundViewing()
{
    frmCdfViewing::Default().Show(vbModal);
}

} // namespace cashier
