#pragma once
// A request as it stands in its window when the clerk saves, sends or prints
// it: the header boxes, the exam lines, the supplies, the boxes' ticks and
// the e-mail addresses. Saving works on this copy, never on the window.

#include "common/request_grid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace charges {

// One line of the exam grid, cells as they stand.
struct SaveLine {
    int row = 0;
    QString department, code, exam, quantity, amount, classification, regularPrice;
    std::array<QString, 7> film;
    QString location, inventoryCode;
    QString lineRequestRef; // the in-patient line's ward request, the out-patient line's source reference
    QString reader, readerFee, pf, pfFee;
    QString type;     // "Routine", "Stat" or the STAT operator and rate
    QString statFlag; // "Y" when the line was confirmed "Stat"
    QString push, pushDoctor, perPush;
    QString discount, net;
    // The code and department the line was last priced or looked up with; a
    // line whose code or department differs was typed over and is refused.
    QString confirmedCode, confirmedDepartment;
    // The paid exam of the out-patient's receipt this line was handed over
    // with from the cash list ("" for a line the clerk added): saving it
    // charges that paid line, which must still be waiting.
    QString receiptItem;
};

// One supply of an exam (the window's supplies list).
struct SupplyRow {
    QString revenueId, code, description, quantity, location, inventoryCode, examCode;
};

struct RequestSnapshot {
    common::RequestKind kind = common::RequestKind::InPatient;
    QString caption; // the window's caption, the title of some of its messages
    bool nursingRequest = false, schedRequest = false;
    // Admission or registration number, as in its box.
    QString stayNumber;
    QString hospNo, roomNo, sname, fname, mname, age;
    QString doctorId, doctor, radTechId;
    QString reason, briefHistory, pReason;
    QString orNumber;            // out-patient: the paid request's receipt (OR mode)
    QString accountNum, account; // out-patient company account
    QString fileNumber;          // the file-number frame's box
    // The box holds the number "*New" proposed, untouched since: storing it
    // takes that number from the section's counter.
    bool fileNumberIsNew = false;
    // The section that number was drawn for (the section current when
    // "*New" was clicked): checked and stored there, whichever section the
    // request's last line is in.
    QString fileNumberSection;
    QString requestingNurse;
    // The additional-information panel.
    QString media, creatinine, ekg, oximeter, particular, relevant, precaution;
    int transplantIndex = -1;   // in-patient transplant combo, -1 when nothing is chosen
    int portable = 0, stat = 0; // the Portable and STAT boxes
    QStringList emails;         // boxes 0 to 2 as typed
    std::vector<SaveLine> lines;
    std::vector<SupplyRow> supplies;
};

// Whether the request is an in-patient's.
inline bool inPatient(const RequestSnapshot &s)
{
    return s.kind == common::RequestKind::InPatient;
}

// The grid's lines (1 to the last) as they stand; the confirmed codes are the
// window's to fill in.
std::vector<SaveLine> SnapshotLines(const common::GridCells &grid, const common::GridColumns &cols);

} // namespace charges
