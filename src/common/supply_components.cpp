/*
 * Connects the SupplyComponents port to the program's drug components. ShowList yields an item
 * number, which Find turns into a SupplyRecord. Both look their component up at each call, so one
 * created after the first use of the port is still found.
 */
#include "common/supply_components.h"

#include "common/masters.h"
#include "components/program.h"

namespace common {

namespace {

class ProgramDrugs : public SupplyComponents {
public:
    long ShowList(const QString &title, const QString &text, const QString &location) override
    {
        const auto &list = components::Program.ListDrugs;
        if (!list) return 0;
        list->ListTitle = title;
        list->DrugsORCSR = false;
        QString criteria = text;
        QString where = location;
        bool ok = false;
        // The pick comes back as text: "152 " gives 152, while an empty or non-numeric text gives
        // 0, the value for no pick.
        const long item = list->ShowList(criteria, true, where).trimmed().toLong(&ok);
        return ok ? item : 0;
    }

    std::optional<SupplyRecord> Find(long item, const QString &location, const QString &idNum) override
    {
        const auto &drugs = components::Program.DrugInfo;
        if (!drugs) return std::nullopt;
        // The component takes the location as a small whole number.
        bool ok = false;
        const QString where = location.trimmed();
        // An empty location searches place 0, while "4A" finds nothing. ok stays false for the
        // empty one, hence the double test below.
        const int place = where.isEmpty() ? 0 : where.toInt(&ok);
        if (!where.isEmpty() && !ok) return std::nullopt;
        QString admission = idNum;
        if (!ModFunc::SearchDrugItem(QString::number(item), place, admission)) return std::nullopt;
        // Read only after the search succeeds, and copied field by field into the record.
        const Nerrit::DrugItem &found = drugs->Drug().CurrentItem();
        SupplyRecord record;
        record.item = item;
        record.name = found.ItemName;
        record.sellingPriceIn = found.SellingPriceIn;
        record.sellingPriceOut = found.SellingPriceOut;
        record.stockOnHand = found.StockOnHand;
        record.inactive = found.Status;
        return record;
    }
};

} // namespace

SupplyComponents &ProgramSupplies()
{
    static ProgramDrugs drugs;
    return drugs;
}

QString SupplyListTitle(const QString &text)
{
    QString out = text.toLower();
    bool start = true;
    // Only a blank starts a new word: "x-ray FILM" becomes "X-ray Film".
    for (QChar &ch : out) {
        if (start && ch.isLetter()) ch = ch.toUpper();
        start = ch.isSpace();
    }
    return out;
}

} // namespace common
