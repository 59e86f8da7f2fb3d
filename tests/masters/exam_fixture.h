#pragma once
// The exam master on a copy of the demo department: the X-ray section
// current with its set-up, the administrator (1001) logged in with an open
// log-in row, the code search and the drug components as the start-up makes
// them, and the workstation's price switch on unless a test turns it off.

#include "support/demo_window_fixture.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include "common/masters.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "masters/frmexambuild.h"
#include "platform/settings/settings.h"

#include <memory>

class ExamMasterTest : public DemoWindowTest {
protected:
    ExamMasterTest() : DemoWindowTest(QStringLiteral("1001"))
    {
        useCodeSearch();
        auto &p = components::Program;
        p.ListDrugs = std::make_shared<Jurrow::clsListDrugs>();
        p.DrugInfo = std::make_shared<Nerrit::clsDrug>();
        // The drug master's item search, as the start-up connects it.
        common::SetDrugSearch([drug = p.DrugInfo](long number, int kind, QString *admission) {
            return drug->Drug().SearchDrug(number, kind, admission);
        });
        priceSwitch(QStringLiteral("1"));
    }
    static void priceSwitch(const QString &value)
    {
        platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("UPDATEPROCPRICE"),
                              QStringLiteral("ISENABLED"), value);
    }
    frmExamBuild &open() { return ui::Open<frmExamBuild>(); }

    // The list row showing the code, -1 when it is not listed.
    static int rowOf(frmExamBuild &w, const QString &code)
    {
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            if (w.grdTable->TextMatrix(r, 1) == code) return r;
        return -1;
    }
    // Types the search and opens the exam from the list, as a clerk does.
    void edit(frmExamBuild &w, const QString &search, const QString &code)
    {
        ui::Type(w.txtSearch, search);
        const int row = rowOf(w, code);
        ASSERT_GT(row, 0) << code.toStdString();
        ui::ClickCell(w.grdTable.get(), row, 2);
        ui::Click(w.cmdEdit);
    }
    static void retype(platform::TextBox *box, const QString &text)
    {
        box->SetText(QString());
        ui::Type(box, text);
    }
    // A new X-ray exam begun as the administrator begins one: New, its name,
    // its section, rates A to N of 400, 410, ... 530.
    static void beginNewExam(frmExamBuild &w, const QString &name)
    {
        ui::Click(w.cmdNew);
        ASSERT_EQ(w.txtExamID->Text(), "NEW");
        ui::Type(w.txtExam, name);
        ui::Type(w.txtSectionID, "XR");
        for (int i = 0; i < 14; ++i)
            retype(w.RateBox(i), QString::number(400 + i * 10));
    }
};
