#include "lookups/frmsearchradtechrmaster.h"

#include "lookups/statements.h"

using namespace platform;

namespace {
const lookups::PickListRules RadTechMasterRules = [] {
    lookups::PickListRules r;
    // The name first, then the code, under the statement's own headings.
    r.columns = {{nullptr, 100}, {nullptr, 3000}, {nullptr, 1000}};
    // Nobody found: the rows stay, emptied, and the count keeps its text.
    r.nothingFound = lookups::WhenNothingFound::EmptyRows;
    r.emptyColumns = {{" ", 100}, {"Code ", 3000}, {" Name ", 1000}};
    r.failing = lookups::WhenFailing::Rises;
    r.searchAsTyped = true;
    return r;
}();
} // namespace

void frmSearchRadTechRMaster::SetSearchText(const QString &text)
{
    searchText_ = text;
    PutSearchText(text);
}

void frmSearchRadTechRMaster::Design()
{
    PickList::Design();
    // The title bar names the list as its title band does.
    lookups::LayOutFramedList(
        *this,
        {Shape2, Label6, fraSearch, txtSearch, cmdSearch, fraList, grdSelect, lblTotal, cmdSelect, cmdClose},
        QStringLiteral("Search Radiologist"), QStringLiteral("Search Radiologist    "));
}

void frmSearchRadTechRMaster::Form_Load()
{
    PutSearchText(searchText_);
    PickList::Form_Load();
}

lookups::PickList::Parts frmSearchRadTechRMaster::parts()
{
    return {Shape2, Label6, txtSearch, cmdSearch, grdSelect, lblTotal, cmdSelect, cmdClose};
}

const lookups::PickListRules &frmSearchRadTechRMaster::rules() const
{
    return RadTechMasterRules;
}

QString frmSearchRadTechRMaster::statement()
{
    return lookups::sql::RadiologistsByName(txtSearch->Text().trimmed());
}

bool frmSearchRadTechRMaster::take(int row)
{
    if (row >= 1 && grdSelect->Cols() >= 3 && Receiver)
        Receiver(grdSelect->TextMatrix(row, 1), grdSelect->TextMatrix(row, 2));
    return true;
}
