#include "lookups/frmlistprevpatients.h"

#include "lookups/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/state.h"

using namespace platform;

namespace {
const lookups::PickListRules PrevPatientsRules = [] {
    lookups::PickListRules r;
    // A search that finds nothing leaves the earlier rows: Select can still
    // take one of them.
    r.nothingFound = lookups::WhenNothingFound::KeepList;
    r.down = lookups::DownKey::RowSelected;
    return r;
}();
} // namespace

void frmListPrevPatients::Design()
{
    PickList::Design();
    FixedDialog(*this, QStringLiteral("List of Patients"), 10200, 7400);
    // The search box and its button stand on the band, after the white title.
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Search List : "), 700,
                            {0, true, 0xFFFFFF});
    Place({{Label6, nullptr, 120, 180, 2000, 375},
           {txtTextSearch, nullptr, 2200, 180, 6500, 315},
           {tlbbtnSearch, nullptr, 8800, 150, 1200, 375, "Search"},
           {Frame1, nullptr, 120, 800, 9960, 5600},
           {gridList, Frame1, 120, 240, 9720, 5200}});
    ButtonRow(10000, 6550, {{cmdSelect, "&Select"}, {cmdCancel, "&Cancel"}});
    tlbbtnSearch->SetToolTipText(QStringLiteral("Search Patient"));
    txtTextSearch->SetTabIndex(0);
    gridList->SetTabIndex(1);
}

void frmListPrevPatients::Init_Table()
{
    gridList->SetCols(6);
    gridList->SetRows(2);
    gridList->SetFormatString(QStringLiteral(
        " |HospNum    |Idnum        |FullName                                                  "
        "|AdmDate                                   "));
}

void frmListPrevPatients::Form_Load()
{
    Init_Table();
    Idnumber.clear();
    SetCaption(Patient_Type == QLatin1String("I") ? QStringLiteral("Inpatient List")
                                                  : QStringLiteral("OutPatient/CashPatient List"));
    PutSearchText(SearchString);
    PickList::Form_Load();
}

void frmListPrevPatients::Load_Patient(const QString &strPType, const QString &strOption,
                                       const QString &strSearch)
{
    given_ = {strPType, strOption, strSearch};
    RunList();
    given_.reset();
}

lookups::PickList::Parts frmListPrevPatients::parts()
{
    return {Shape2, Label6, txtTextSearch, tlbbtnSearch, gridList, nullptr, cmdSelect, cmdCancel};
}

const lookups::PickListRules &frmListPrevPatients::rules() const
{
    return PrevPatientsRules;
}

// The window's own searches: its patient type and option, and the text in
// the search box.
QString frmListPrevPatients::statement()
{
    if (given_)
        return lookups::sql::SearchPreviousPatient(common::Prog.CurrentRevenueID, given_->type,
                                                   given_->option, given_->text);
    return lookups::sql::SearchPreviousPatient(common::Prog.CurrentRevenueID, Patient_Type,
                                               QString::number(POption), txtTextSearch->Text());
}

// Column 2 of the current row, whatever it holds: before any rows that is
// the empty first row, and the opener ends without a patient.
bool frmListPrevPatients::take(int row)
{
    Idnumber = row >= 1 && gridList->Cols() > 2 ? gridList->TextMatrix(row, 2).trimmed() : QString();
    return true;
}

namespace lookups {

void InstallPreviousPatientPicker()
{
    clsFunction::SetPreviousPatientPicker([](const QString &type, int option, const QString &search) {
        auto &w = frmListPrevPatients::Default();
        w.Patient_Type = type;
        w.POption = option;
        w.SearchString = search;
        w.Show(platform::vbModal);
        return w.Idnumber;
    });
}

} // namespace lookups
