#pragma once
// The cashier's windows on a copy of the demo department of the test's own,
// on either server (support/either_server_windows.h), clerk 2001 logged in:
// the ledger and the statement of account printed as the cashier prints
// them, read back as the viewer shows them.

#include "cashier/frmledger.h"
#include "reports/frmreport.h"

#include "common/state.h"
#include "platform/forms/forms.h"

#include "support/either_server_windows.h"
#include "support/report_text.h"
#include "support/request_rows.h"
#include "support/ui.h"

class CashierWindows : public EitherServerWindows {
protected:
    void SetUp() override
    {
        EitherServerWindows::SetUp();
        rows::openLogin(*department, QStringLiteral("2001"));
        common::Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
    }
    void exec(const QString &sql) { department->Execute(sql); }

    // The ledger window of the stay, as the cashier opens it, its numbers
    // typed; `print` then prints the ledger or, with the payment box ticked,
    // the statement of account.
    void ledgerWindow(const QString &hospNum, const QString &idNum, bool statement)
    {
        dialogs.OnShow<frmLedger>([&](frmLedger &w) {
            w.txtHospNum->SetText(hospNum);
            w.txtIDNum->SetText(idNum);
            if (statement) ui::Click(w.chkPayment);
            ui::Click(w.cmdView);
            if (w.IsLoaded()) ui::Click(w.cmdClose);
        });
        frmLedger::Default().Show(platform::vbModal);
    }
    // The ledger printed for the stay: the text of the viewer it leaves open.
    QString ledgerText(const QString &hospNum, const QString &idNum)
    {
        ledgerWindow(hospNum, idNum, false);
        QString text;
        for (platform::Form *f : platform::LoadedForms())
            if (auto *viewer = dynamic_cast<reports::frmReport *>(f)) {
                text = reporttext::ReportText(*viewer->crvReport->reportSource());
                ui::Click(viewer->cmdClose);
            }
        return text;
    }
    // The statement of account printed for the stay, as the viewer shows it.
    QString statementText(const QString &hospNum, const QString &idNum)
    {
        reporttext::ShownReport shown;
        reporttext::ReadReports(dialogs, shown);
        ledgerWindow(hospNum, idNum, true);
        return shown.text;
    }
    // The figure printed after `label` on its line.
    static QString after(const QString &text, const QString &label)
    {
        const qsizetype at = text.indexOf(label);
        if (at < 0) return QStringLiteral("<no %1>").arg(label);
        return text.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    }
};
