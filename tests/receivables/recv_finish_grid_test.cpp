// The late-charge window's grid operations no step of the window runs, tried
// on Marco ILUSTRE's visit 950001OPD: the default film of the exam on the
// line above, brought onto the current line (and nothing for an exam with
// none), and every line turned into a fixed-rate portable line with its
// regular price kept.
#include "receivables/frmreceivableentry.h"
#include "receivables/frmreceivablesearch.h"

#include "common/masters.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "platform/vb/vb.h"
#include "requests/request_session.h"

#include "recv_open.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

namespace {

class RecvFinishGrid : public RequestWindowSuite {
protected:
    // The stock of the supplies, as the start-up installs it.
    void SetUp() override
    {
        RequestWindowSuite::SetUp();
        auto &p = components::Program;
        p.ListDrugs = std::make_shared<Jurrow::clsListDrugs>();
        p.DrugInfo = std::make_shared<Nerrit::clsDrug>();
        common::SetDrugSearch([drug = p.DrugInfo](long number, int kind, QString *admission) {
            return drug->Drug().SearchDrug(number, kind, admission);
        });
    }
    void withMarco(const std::function<void(frmReceivableEntry &)> &user)
    {
        recvtest::openBilled(dialogs, "950001OPD", user);
    }
    // The cursor on a line of its own below the typed ones, put there as
    // a caller of the window would, raising none of the grid's cell events.
    static void onLine(frmReceivableEntry &w, int row)
    {
        common::GridCells &grid = w.Session()->Grid();
        while (grid.Rows() <= row)
            grid.AddRow();
        grid.SetRow(row);
        grid.SetCol(common::ReceivableColumns().department);
    }
};

TEST_F(RecvFinishGrid, TheDefaultFilmOfTheExamAboveComesOnTheCurrentLine)
{
    const common::GridColumns &c = common::ReceivableColumns();
    withMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR001");
        onLine(w, 2);
        w.LoadDefaultFilm();
        EXPECT_EQ(w.grdTable->TextMatrix(2, c.department), "CX");
        EXPECT_EQ(w.grdTable->TextMatrix(2, c.code), "100204");
        EXPECT_EQ(w.grdTable->TextMatrix(2, c.quantity), "1");
        const QString price = w.grdTable->TextMatrix(2, c.price);
        EXPECT_GT(platform::vb::Val(price), 0);
        EXPECT_EQ(w.grdTable->TextMatrix(2, c.amount),
                  platform::vb::Format(platform::vb::Val(price), "0.00"));
        // The first line cannot take a film: nothing is above it.
        w.Session()->Grid().SetRow(1);
        w.LoadDefaultFilm();
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.code), "XR001");
    });
}

TEST_F(RecvFinishGrid, AnExamWithoutADefaultFilmBringsNothing)
{
    const common::GridColumns &c = common::ReceivableColumns();
    withMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR003");
        onLine(w, 2);
        w.LoadDefaultFilm();
        for (int col : {c.department, c.code, c.quantity, c.amount})
            EXPECT_EQ(w.grdTable->TextMatrix(2, col), "") << col;
        EXPECT_EQ(w.grdTable->Row(), 2);
    });
}

TEST_F(RecvFinishGrid, EveryLineBecomesAFixedRatePortableLine)
{
    const common::GridColumns &c = common::ReceivableColumns();
    withMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR001");
        w.grdTable->SetTextMatrix(1, c.film, "Y");
        w.grdTable->SetTextMatrix(1, c.canEdit, "Y");
        w.grdTable->SetTextMatrix(1, c.location, "CS");
        w.grdTable->SetTextMatrix(1, c.inventoryCode, "INV1");
        const QString price = w.grdTable->TextMatrix(1, c.price);
        const QString regular = w.grdTable->TextMatrix(1, c.regular);
        ASSERT_EQ(w.grdTable->Cols(), 34);
        onLine(w, 2);
        w.ApplyNursePortableFlag();
        EXPECT_EQ(w.grdTable->Cols(), 34);
        for (int row : {1, 2}) {
            SCOPED_TRACE(row);
            EXPECT_EQ(w.grdTable->TextMatrix(row, c.film), "");
            EXPECT_EQ(w.grdTable->TextMatrix(row, c.canEdit), "");
            EXPECT_EQ(w.grdTable->TextMatrix(row, c.portable), "Portable");
            EXPECT_EQ(w.grdTable->TextMatrix(row, c.location), "");
            EXPECT_EQ(w.grdTable->TextMatrix(row, c.inventoryCode), "");
            EXPECT_EQ(w.grdTable->TextMatrix(row, c.fixRate), "Y");
        }
        EXPECT_EQ(w.grdTable->TextMatrix(1, 22), regular);
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.regular), price);
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.code), "XR001");
        EXPECT_EQ(w.grdTable->TextMatrix(2, c.regular), "");
    });
}

} // namespace
