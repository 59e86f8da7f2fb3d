#include "assessment/assess_printing.h"

#include "charges/save_values.h"
#include "common/reports.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"

#include <QVariantList>

using common::Prog;

namespace assessment {

namespace {

const QString ReportDatabase = QStringLiteral("RADIOLOGY");
const QString FormCaption = QStringLiteral("Radiology Request Form");

QString reportPath(const QString &file)
{
    return platform::ProgramFolder() + QStringLiteral("\\Reports\\") + file;
}

// The seven values of the charge slip and of the quotation.
QVariantList slipParameters(const QString &number, const QString &idNum)
{
    return {number,
            platform::vb::Trim(idNum),
            Prog.CurrentRevenueID,
            Prog.HospitalAddress,
            Prog.HospitalName,
            charges::LoggedInEmployeeName(),
            QStringLiteral("0")};
}

// Loads the file and prints one copy at once or shows it modally; a file
// that could not be loaded was already named and shows nothing.
void loadAndShow(const QString &file, const QVariantList &parameters)
{
    ModFunc::LoadReport(reportPath(file), ReportDatabase, parameters);
    ModFunc::ShowReport(false, FormCaption, Prog.SetupAutoPrintForms, 1, QString(), QString(), QString(),
                        QString(), QString());
}

} // namespace

void PrintChargeSlipNewFormat(const QString &number, const QString &idNum)
{
    loadAndShow(QStringLiteral("ChargeSlip_NewFormat.rpt"), slipParameters(number, idNum));
    if (!Prog.RightPrintRequestForm || !Prog.SetupCashRequestForm) return;
    loadAndShow(QStringLiteral("RadioConsultationChargedCash.rpt"),
                {number, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle});
}

void PrintQuotation(const QString &number, const QString &idNum)
{
    loadAndShow(QStringLiteral("RequestforQuote.rpt"), slipParameters(number, idNum));
}

} // namespace assessment
