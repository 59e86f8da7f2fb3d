#pragma once
// The two consignment item lists, one design with its differences as data:
// the general list (an item code with a free description) and the cath-lab
// list (an item code with its supplier in capitals and the employee who
// added it; the grid names the item from the inventory master). Items are
// only added, each code once per list.

#include <QString>

#include <vector>

namespace platform {
class Connection;
}

namespace setup {

struct ConsignList {
    const char *caption;       // the window's caption
    const char *secondCaption; // the caption of the second box
    QString (*exists)(const QString &itemCode);
    QString (*grid)();
    std::vector<double> widths; // of the grid's columns, from column 0
    // Whether the second box is the supplier (stored in capitals, with the
    // employee); else the description.
    bool supplier;
    // Whether both boxes are emptied after an add.
    bool clearAfterAdd;
};

const ConsignList &GeneralConsignList();
const ConsignList &CathLabConsignList();

// Whether the list holds the trimmed code. Raises platform::DbError.
bool ConsignItemExists(const ConsignList &list, const QString &itemCode);
// Adds the item, code and second text trimmed (the supplier in capitals),
// `employee` recorded where the list keeps it; false, adding nothing, when
// the list holds the code already (stored at another workstation since the
// window looked, maybe at the same moment: the list's key refuses it).
// Raises platform::DbError for any other refusal.
bool AddConsignItem(const ConsignList &list, const QString &itemCode, const QString &second,
                    const QString &employee);
// The same on a connection of the caller's.
bool AddConsignItem(platform::Connection &db, const ConsignList &list, const QString &itemCode,
                    const QString &second, const QString &employee);

} // namespace setup
