#include "cashier/frmcashlist.h"

#include "cashier/frmcashpatient.h"
#include "cashier/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"

using common::Prog;
using namespace platform;

namespace {

// The design headings: shown on opening when the group has no cash patient.
const std::vector<GridColumn> CashListColumns = {
    {"", 200},         {"O.R. Number", 1500},      {"Patient Name", 3200},
    {"Item ID", 1000}, {"Item Description", 3000}, {"Amount", 1200}};

// On opening: the group's list, or the headings over one empty line.
const lookups::PickListRules CashListOpening = [] {
    lookups::PickListRules r;
    r.columns = CashListColumns;
    r.columnCount = 6;
    r.nothingFound = lookups::WhenNothingFound::OneEmptyRow;
    r.failing = lookups::WhenFailing::ShowsKeeping;
    r.upperCase = true;
    r.down = lookups::DownKey::FocusList;
    return r;
}();

// A search shows what it found, the heading row alone when nothing.
const lookups::PickListRules CashListSearch = [] {
    lookups::PickListRules r = CashListOpening;
    r.nothingFound = lookups::WhenNothingFound::ShowResult;
    return r;
}();

} // namespace

void frmCashList::Design()
{
    PickList::Design();
    FixedDialog(*this, QStringLiteral("List of Cash Patient"), 10600, 7600);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Cash Patients"), 700);
    Place({{fraSearch, nullptr, 120, 800, 10260, 700, "Search Patient"},
           {txtSearch, fraSearch, 120, 260, 8800, 315},
           {cmdSearch, fraSearch, 9050, 230, 1050, 375, "Search"},
           {grdResult, nullptr, 120, 1600, 10260, 4800},
           {lblHint, nullptr, 120, 6500, 6000, 255, "Double-click on the patient you want to process."}});
    ButtonRow(10380, 6900, {{cmdSelect, "&Process"}, {cmdClose, "&Close"}});
    grdResult->SetCols(6);
    grdResult->SetRows(2);
    SetGridColumns(*grdResult, CashListColumns);
    txtSearch->SetTabIndex(0);
    grdResult->SetTabIndex(1);
    // A click on a heading sorts by its column; a double-click there picks
    // nothing.
    grdResult->MouseUp = [this](int, int, double, double) {
        if (grdResult->MouseRow() == 0 && grdResult->Rows() > 1)
            ModFunc::SortGridColumn(grdResult->MouseCol(), *grdResult);
    };
    grdResult->DblClick = [this] {
        if (grdResult->MouseRow() != 0) Pick();
    };
}

void frmCashList::Form_Load()
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, QStringLiteral("Open Cash List Form;"));
    loading_ = true;
    PickList::Form_Load();
    loading_ = false;
}

void frmCashList::Form_Unload(int &)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, QStringLiteral("Exit Cash List Form;"));
}

lookups::PickList::Parts frmCashList::parts()
{
    return {Shape2, Label6, txtSearch, cmdSearch, grdResult, nullptr, cmdSelect, cmdClose};
}

const lookups::PickListRules &frmCashList::rules() const
{
    return loading_ ? CashListOpening : CashListSearch;
}

QString frmCashList::statement()
{
    return cashier::sql::CashList(Prog.CurrentGtype, loading_ ? QString() : txtSearch->Text().trimmed());
}

bool frmCashList::take(int row)
{
    // Only a listed line has a patient and a receipt to hand over: not the
    // heading row of an empty search, nor the empty line of an empty list.
    const bool listed = row >= 1 && row < grdResult->Rows() && grdResult->Cols() > colPatientName &&
                        !grdResult->TextMatrix(row, colORNumber).trimmed().isEmpty();
    if (!listed) {
        MsgBox(QStringLiteral("There is no cash patient on this line. Double-click on the patient you want "
                              "to process."),
               vbExclamation);
        return false;
    }
    HandOver(row);
    return false; // the hand-over unloaded the list already
}

void frmCashList::HandOver(int row)
{
    frmCashPatient &patient = frmCashPatient::Default();
    patient.SetPatientName(grdResult->TextMatrix(row, colPatientName));
    const QString receipt = grdResult->TextMatrix(row, colORNumber);
    patient.txtAssessNum->SetText(receipt); // loads the window, which searches the surname
    Unload();
    patient.Show(vbModal);
}
