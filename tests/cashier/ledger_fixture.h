#pragma once
// The cashier's ledger, reprint and credit-memo windows on a copy of the
// demo department: the X-ray section current, the administrator (1001)
// logged in with an open log-in row for the audit remarks, the program's
// hooks and report window installed, the program folder's own report files;
// every statement the program sends recorded. The LEDESMA family is the
// demo's: Ramon (H930002, admission 930002, room 201, Harbor Shipping
// Corp.), Paz (H930001, 930001OPD, paying for herself, OR930001 cancelled)
// and Ana (H930003, 930003OPD, OR930002 partly credited).

#include "support/demo_window_fixture.h"
#include "support/program_fixture.h"
#include "support/report_text.h"
#include "support/request_rows.h"

#include "app/hooks.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/frmpatientlist.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "reports/frmreport.h"
#include "server/connection/embedded_connection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class CashierTest : public DemoWindowTest {
protected:
    CashierTest() : DemoWindowTest(QStringLiteral("1001"))
    {
        common::Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        common::Prog.HospitalAddress = QStringLiteral("1200 Quillmere Avenue, Port Alder");
        app::InstallProgramHooks();
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        sent.clear(); // the statements the tests send, not the set-up's
    }
    ~CashierTest() override { platform::SetProgramFolder(QString()); }

    // The statements sent that start with `start`.
    QStringList sentStarting(const QString &start) const
    {
        QStringList out;
        for (const QString &s : sent)
            if (s.startsWith(start, Qt::CaseInsensitive)) out << s;
        return out;
    }

    // Answers the next patient list: the search is run as it opened and the
    // row of the stay picked with Select.
    void pickNext(const QString &idNum)
    {
        dialogs.OnShow<frmPatientList>([idNum](frmPatientList &list) {
            // Out-patients: the list switched to them, every registration.
            if (idNum.endsWith(QLatin1String("OPD"))) {
                list.cmbPatientCode->SetListIndex(1);
                list.chkCurrentt->SetValue(0);
            }
            ui::Press(list.txtSearch, platform::vbKeyReturn);
            bool found = false;
            for (int r = 1; r < list.flexMSHList->Rows(); ++r)
                if (list.flexMSHList->TextMatrix(r, 0) == idNum) {
                    list.flexMSHList->SetRow(r);
                    found = true;
                }
            ASSERT_TRUE(found) << qPrintable(idNum);
            ui::Click(list.cmdOK);
        });
    }
    // The report windows left open (shown modeless), newest last.
    static std::vector<reports::frmReport *> openViewers()
    {
        std::vector<reports::frmReport *> out;
        for (platform::Form *f : platform::LoadedForms())
            if (auto *viewer = dynamic_cast<reports::frmReport *>(f)) out.push_back(viewer);
        return out;
    }
    // A viewer as the user sees it: caption, parameters, text.
    static reporttext::ShownReport read(reports::frmReport &viewer)
    {
        reporttext::ShownReport shown;
        shown.caption = viewer.Caption();
        platform::Report *report = viewer.crvReport->reportSource();
        for (platform::ParameterField &p : report->parameters())
            shown.parameters << platform::valueText(p.Value());
        shown.text = reporttext::ReportText(*report);
        return shown;
    }
};
