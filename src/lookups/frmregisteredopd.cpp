/*
 * Gives the shared pick list what is particular to registered outpatients: the layout, the column
 * rules, the search statement and what a pick hands back. Form_Load clears the last result and
 * prepares the search type and text before the base loads; statement then turns the controls into
 * a query, and take stores the chosen row.
 */
#include "lookups/frmregisteredopd.h"

#include "lookups/statements.h"

#include "common/checks.h"
#include "common/color_scheme.h"

using namespace platform;

namespace {
// Built once by a lambda called on the spot. Column 0 is a narrow one without a heading, so the
// admission number stands in column 1, where take reads it.
const lookups::PickListRules RegisteredOpdRules = [] {
    lookups::PickListRules r;
    // Six columns: further result columns are cut off.
    r.columns = {
        {"", 200},          {"Adm #", 1000}, {"Last Name", 2000}, {"First Name", 2000}, {"Middle Name", 2000},
        {"Adm. Date", 1500}};
    r.columnCount = 6;
    r.nothingFound = lookups::WhenNothingFound::OneEmptyRow;
    r.selectNeedsRows = true;
    r.upperCase = true;
    r.down = lookups::DownKey::FirstRow;
    r.closeIsCancel = true;
    return r;
}();
} // namespace

QString frmRegisteredOPD::spOutpatient(const QString &strCurrent, const QString &strType,
                                       const QString &strCriteria)
{
    return lookups::sql::RegisteredOPD(strCurrent, strType, strCriteria);
}

void frmRegisteredOPD::Design()
{
    PickList::Design();
    FixedDialog(*this, QStringLiteral("Registered Outpatients"), 9200, 7600);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Registered Outpatients "), 700, {14});
    // Ticked before the Click handler below is assigned, so setting the starting state cannot run
    // a search.
    chkCurrent->SetValue(1);
    Place({{lblLabel, nullptr, 120, 880, 800, 255, "Search"},
           {cmbSearch, nullptr, 900, 840, 1800, 315},
           {txtSearch, nullptr, 2800, 840, 3400, 315},
           {chkCurrent, nullptr, 6400, 860, 2600, 285, "Current Registration Only"},
           {fraList, nullptr, 120, 1300, 8960, 5400, "Patient List"},
           {grdTable, fraList, 120, 260, 8720, 5000}});
    ButtonRow(9000, 6850, {{cmdSelect, "&Select"}, {cmdClose, "&Close"}});
    cmbSearch->SetStyle(2);
    txtSearch->SetTabIndex(0);
    cmbSearch->SetTabIndex(1);
    grdTable->SetTabIndex(2);

    // Changing the search type waits for the next search; the box searches at once.
    chkCurrent->Click = [this] { RunList(); };
}

void frmRegisteredOPD::Form_Load()
{
    ResultCode.clear();
    Valid = false;
    cmbSearch->Clear();
    // The order of the items matters: statement passes the list index as the search type, 0 for
    // the last name and 1 for the admission number.
    cmbSearch->AddItem(QStringLiteral("Last Name"));
    cmbSearch->AddItem(QStringLiteral("Admission #"));
    cmbSearch->SetListIndex(0);
    PutSearchText(PatientRecord);
    PickList::Form_Load();
}

lookups::PickList::Parts frmRegisteredOPD::parts()
{
    return {Shape2, Label6, txtSearch, nullptr, grdTable, nullptr, cmdSelect, cmdClose};
}

const lookups::PickListRules &frmRegisteredOPD::rules() const
{
    return RegisteredOpdRules;
}

QString frmRegisteredOPD::statement()
{
    // With the box ticked, the second type chosen and " 123 " typed, the arguments are "1", "1"
    // and "123".
    return spOutpatient(chkCurrent->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                        QString::number(cmbSearch->ListIndex()), txtSearch->Text().trimmed());
}

bool frmRegisteredOPD::take(int row)
{
    Valid = true;
    // Row 0 holds the headings, so a row below 1 gives an empty code instead of heading text.
    ResultCode = row >= 1 ? grdTable->TextMatrix(row, 1) : QString();
    // The pick stands whatever the patient owes: the check only tells.
    ModFunc::CheckOldAccounts(ResultCode);
    return true;
}
