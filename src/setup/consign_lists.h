#pragma once
// The two consignment item lists, one design with its differences as data:
// the general list (an item code with a free description) and the cath-lab
// list (an item code with its supplier in capitals and the employee who
// added it; the grid names the item from the inventory master). Items are
// only added, each code once per list.

#include <QString>

#include <vector>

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
// `employee` recorded where the list keeps it. Raises platform::DbError (a
// code already listed is refused by the server too).
void AddConsignItem(const ConsignList &list, const QString &itemCode, const QString &second,
                    const QString &employee);

} // namespace setup
