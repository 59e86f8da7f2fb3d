#pragma once
// The rules of the ward-request list, apart from its window: where a list
// row keeps what, how a row is coloured, what the detail panel shows of a
// row, and what processing a request checks.
//
//   const unitrequests::WardListRow row = unitrequests::RowOf(grid, 3);
//   if (unitrequests::IsConfined(row.at(ward::IdNum))) ...

#include "requests/openers.h"

#include <QString>
#include <QStringList>

namespace platform {
class FlexGrid;
}

namespace unitrequests {

// Columns of the list (column 0 is the grid's fixed column).
namespace ward {
inline constexpr int HospNum = 1, IdNum = 2, LastName = 3, FirstName = 4, MiddleName = 5, ItemId = 6,
                     ItemDesc = 7, Requested = 9, House = 10, Barangay = 11, Town = 12, Sex = 13, Civil = 14,
                     Birth = 15, Age = 16, AdmDate = 17, Room = 18, DoctorId = 19, DoctorName = 20,
                     Remarks = 22, RequestNum = 24, Nurse = 25, Station = 28, Stat = 30, FileNum = 32,
                     ERNum = 33, PrintStatus = 34;
inline constexpr int Columns = 35; // with the fixed column
} // namespace ward

// The title of the list's messages that name none of their own.
inline const QString WardMessageTitle = QStringLiteral("Radiology");

// The legend's colours, which the list uses as designed.
inline constexpr long StatColor = 0xC0C0FF;
inline constexpr long PrintedColor = 0xC0FFC0;
inline constexpr long ConfinedColor = 0x80000018; // the tool-tip background

// The list's widths after a load (twips); every other column is hidden.
double ListColumnWidth(int column, const QString &clientCode);

// One row of the list as its cells' texts, column 0 to 34.
struct WardListRow {
    QStringList cells;
    QString at(int column) const { return column < cells.size() ? cells.at(column) : QString(); }
    bool isEmpty() const { return cells.isEmpty(); }
};
WardListRow RowOf(const platform::FlexGrid &grid, int row);

// An admission number ends in a digit; a registration's does not.
bool IsConfined(const QString &idNum);
// A ward credit memo is recognised, not processed.
bool IsCreditMemo(const QString &itemId);

// The colours of a row's cells, by column; -1 leaves a cell as it is.
struct RowColors {
    long fixedCell = -1;  // column 0
    long otherCells = -1; // columns 1 to the last
};
// From the row's STAT flag (column 30), print status (34) and IDNum (2).
RowColors ColorsOf(const QString &stat, const QString &printStatus, const QString &idNum);
// Colours the data rows first..last of the list.
void ColorRows(platform::FlexGrid &grid, int first, int last);

// What the detail panel shows of a row.
struct PanelText {
    QString patientName, admNo, hospNum, procedure, remarks, room, requestDate, birthDate, age, gender,
        fileNum, requestNum, erNum, itemId;
};
// `withErNumber`: the selection's panel adds the emergency-room number to
// the admission number; the arrow keys' does not.
PanelText PanelOf(const WardListRow &row, bool withErNumber);

// Processing: a reason of at most one character is none (numbered setting 12).
bool ReasonMissing(const QString &reason);
// Where a ward request stands when a command of the list acts on it: the
// list and its panel may show a request that another workstation cancelled
// or charged since they were filled.
enum class WardRequestState { Pending, Cancelled, Charged, Gone };
// From the statuses of the request's item rows: pending while a row is
// unmarked or printed ("", "P"); else cancelled while a row is revoked
// ("R"); else charged ("X" and any other mark); gone with no row.
WardRequestState StateOfRequest(const QStringList &statuses);
// The list's commands that act on the panel's request.
enum class WardCommand { ProcessOrPrint, Cancel, RecognizeCreditMemo };
// What the list says when it refuses a request no longer pending.
QString NotPendingMessage(WardRequestState state, WardCommand command = WardCommand::ProcessOrPrint);

// The section a request was made to: its number's first two characters.
QString RequestSection(const QString &requestNum);
// The request windows' hand-over of the row: the patient's header as the
// row gives it, with the room's rate class and the civil status's name.
requests::WardRow HandOverOf(const WardListRow &row, const QString &roomClass, const QString &civilStatus);

} // namespace unitrequests
