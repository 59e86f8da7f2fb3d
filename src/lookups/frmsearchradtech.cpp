/*
 * Lists technologists for a search text and passes the picked code and name to a writer function
 * registered by the receiving window. The base PickList drives the search through rules() and
 * statement(), and take() delivers the pick. The writers are shared by the whole program and must
 * be installed before a pick is made.
 */
#include "lookups/frmsearchradtech.h"

#include "lookups/statements.h"

using namespace platform;

namespace {
const lookups::PickListRules RadTechRules = [] {
    lookups::PickListRules r;
    r.columns = {{"", 100}, {" Code ", 1000}, {" Name ", 3000}};
    // A search that finds nobody leaves the earlier list, and its count.
    r.nothingFound = lookups::WhenNothingFound::KeepList;
    return r;
}();
} // namespace

// Built on first call, so a writer can be installed during static initialisation too.
std::map<QString, frmSearchRadTech::Receiver> &frmSearchRadTech::receivers()
{
    static std::map<QString, Receiver> r;
    return r;
}

void frmSearchRadTech::SetReceiver(const QString &tag, Receiver receiver)
{
    receivers()[tag] = std::move(receiver);
}

void frmSearchRadTech::SetSearchText(const QString &text)
{
    // Stored first: SetText can load the window, and Form_Load searches for the stored text.
    searchText_ = text;
    txtSearch->SetText(text);
}

void frmSearchRadTech::Design()
{
    PickList::Design();
    lookups::LayOutFramedList(
        *this,
        {Shape2, Label6, fraSearch, txtSearch, cmdSearch, fraList, grdSelect, lblTotal, cmdSelect, cmdClose},
        QStringLiteral("Search Radiographer"), QStringLiteral("Search Radiographer (Rad.Tech.)  "));
    grdSelect->SetCols(2);
    lblIndicator->SetVisible(false);
    lblIndicator->SetCaption(QString());
}

void frmSearchRadTech::Form_Load()
{
    PutSearchText(searchText_);
    PickList::Form_Load();
}

lookups::PickList::Parts frmSearchRadTech::parts()
{
    return {Shape2, Label6, txtSearch, cmdSearch, grdSelect, lblTotal, cmdSelect, cmdClose};
}

const lookups::PickListRules &frmSearchRadTech::rules() const
{
    return RadTechRules;
}

QString frmSearchRadTech::statement()
{
    return lookups::sql::SelectRadTech(txtSearch->Text().trimmed());
}

bool frmSearchRadTech::take(int row)
{
    // An empty list has no technologist to hand over.
    if (row < 1 || grdSelect->Cols() < 3 || grdSelect->TextMatrix(row, 1).isEmpty()) return true;
    const QString code = grdSelect->TextMatrix(row, 1);
    const QString name = grdSelect->TextMatrix(row, 2);
    auto &all = receivers();
    auto it = all.find(lblIndicator->Caption());
    // A tag without a usable writer falls back to the "" entry; if that is missing too, the pick
    // goes nowhere and the list still closes.
    if (it == all.end() || !it->second) it = all.find(QString());
    if (it != all.end() && it->second) it->second(code, name);
    return true;
}
