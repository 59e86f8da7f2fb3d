#pragma once
// The cash assessment window on the demo department, as clerk 2001 works it
// after the start-up (the request windows' suite: X-ray current, a working
// morning on the server's clock, the searches made, the hooks installed).
// The window is shown modal as the main window's command shows it, and the
// clerk's part is given as the user of the window:
//
//   open([&](frmAssess &w) {
//       findPatient(w, "ZAMORA");
//       typeExam(w, 1, "XR002");
//       EXPECT_EQ(cell(w, 1, c.amount), money(rate("XR", "XR002", "A")));
//   });

#include "assessment/frmassess.h"

#include "common/masters.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/forms/keys.h"
#include "platform/vb/vb.h"

#include "support/request_window_suite.h"
#include "support/ui.h"

#include <gtest/gtest.h>

class AssessEntryTest : public RequestWindowSuite {
protected:
    void SetUp() override
    {
        RequestWindowSuite::SetUp();
        // The supply components the start-up makes.
        auto &p = components::Program;
        p.ListDrugs = std::make_shared<Jurrow::clsListDrugs>();
        p.DrugInfo = std::make_shared<Nerrit::clsDrug>();
        common::SetDrugSearch([drug = p.DrugInfo](long number, int kind, QString *admission) {
            return drug->Drug().SearchDrug(number, kind, admission);
        });
    }

    static const common::GridColumns &cols() { return common::AssessmentColumns(); }

    // Shows the window modal for `user`; every scripted answer is used.
    void open(const std::function<void(frmAssess &)> &user)
    {
        dialogs.OnShow<frmAssess>(user);
        frmAssess::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
    }

    // A registered out-patient of today with a last name of his own (made
    // once per suite): his hospital and registration numbers.
    struct Patient {
        QString hosp, id, last, first, middle;
    };
    static Patient outPatient(const QString &last = QStringLiteral("QUIRINO"),
                              const QString &first = QStringLiteral("ELPIDIO"))
    {
        const QString key = last.left(5) + first.left(2);
        Patient p{QStringLiteral("HA") + key, QStringLiteral("A") + key + QStringLiteral("OPD"), last, first,
                  QStringLiteral("RIVERA")};
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = '%1'")
                       .arg(p.hosp)) == QLatin1String("0")) {
            exec(QStringLiteral(
                     "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                     "BirthDate) VALUES ('%1', '%2', '%3', '%4', 'M', '1970-05-01')")
                     .arg(p.hosp, p.last, p.first, p.middle));
            exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate, DoctorID1) "
                                "VALUES ('%1', '%2', GETDATE(), 'D004')")
                     .arg(p.id, p.hosp));
        }
        return p;
    }
    static void exec(const QString &sql) { common::Db().Execute(sql); }

    // The surname typed, Enter: the look-up.
    static void findPatient(frmAssess &w, const QString &surname)
    {
        w.txtSname->SetText(QString());
        ui::Type(w.txtSname, surname);
        ui::Press(w.txtSname, platform::vbKeyReturn);
    }
    // The grid cell clicked (unless its entry box is up there already), the
    // box emptied and the text typed; Enter when asked.
    static bool entryAt(frmAssess &w, int row, int col)
    {
        if (!(w.txtEntry->isVisible() && w.grdTable->Row() == row && w.grdTable->Col() == col))
            ui::ClickCell(w.grdTable, row, col);
        const bool shown = w.txtEntry->isVisible() && w.grdTable->Row() == row && w.grdTable->Col() == col;
        [&] { ASSERT_TRUE(shown) << "no entry box at " << row << ":" << col; }();
        return shown;
    }
    static void typeCell(frmAssess &w, int row, int col, const QString &text, bool enter = true)
    {
        if (!entryAt(w, row, col)) return;
        w.txtEntry->SetText(QString());
        ui::Type(w.txtEntry, text);
        if (enter) ui::Press(w.txtEntry, platform::vbKeyReturn);
    }
    // The department the grid offers, Enter; then the code, Enter.
    static void typeExam(frmAssess &w, int row, const QString &code)
    {
        if (!entryAt(w, row, cols().department)) return;
        EXPECT_EQ(w.txtEntry->Text(), common::Prog.CurrentRevenueID);
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Col(), cols().code) << "the department was refused";
        typeCell(w, row, cols().code, code);
    }
    static QString cell(frmAssess &w, int row, int col) { return w.grdTable->TextMatrix(row, col); }
    // The sum of the lines' amounts, as the total box shows it.
    static QString sumOfAmounts(frmAssess &w)
    {
        double sum = 0;
        for (int row = 1; row < w.grdTable->Rows(); ++row)
            sum += platform::vb::Val(cell(w, row, cols().amount));
        return money(sum);
    }
    // Leaves without saving: the abandon question answered Yes.
    void leave(frmAssess &w)
    {
        if (!w.txtSname->Text().isEmpty())
            dialogs.Answer(QStringLiteral("Abandon current entry?"), platform::vbYes);
        ui::Click(w.cmdClose);
    }
};
