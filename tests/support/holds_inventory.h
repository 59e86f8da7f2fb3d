#pragma once
// The saves' holds as the writes inventory lists them
// (tests/structure/writes_inventory.txt, its "holds" lines): one line a save,
// its writes that take a hold, its holds in the order it takes them, and the
// tests in which it meets the saves that share a hold with it.

#include <QString>
#include <QStringList>

#include <vector>

namespace holdsinventory {

struct SaveHolds {
    int line = 0;
    QString save;       // as the line names it
    QString function;   // the function it names first, in brackets: "common::StoreFileNumber"
    QStringList writes; // as written: "procedure RADIOLOGY..spRadio_FileNumUpdate"
    QStringList holds;  // as written, in order
    QStringList names;  // each hold without what keys it, in lower case: "turn radiology..tbradiofilenumbers"
    bool several = false; // more than one hold, or one taken for several keys ("each ...")
    QStringList tests;    // empty for "one hold"
    QString fault;        // what is wrong with the line, when something is
};

// The "holds" lines of the inventory, in their order.
std::vector<SaveHolds> ReadSaveHolds();

// A hold without what keys it, in lower case.
QString HoldName(const QString &hold);

// Whether two saves share a hold.
bool ShareAHold(const SaveHolds &one, const SaveHolds &other);

} // namespace holdsinventory
