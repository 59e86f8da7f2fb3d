/*
 * Turns the text cells of a ward-request grid row into what the list window acts on: colours,
 * panel texts and the hand-over to the request windows. RowOf copies the cells once into a
 * WardListRow, and PanelOf and HandOverOf read that copy, while ColorRows reads the grid itself
 * and writes colours back. No function here queries the database or keeps state between calls, so
 * the caller must supply a request's statuses, the room class and the civil status.
 */
#include "unitrequests/nursing_rules.h"

#include "platform/grid/flexgrid.h"
#include "platform/vb/vb.h"

namespace unitrequests {

// A width of 0 hides a column but not its data: RowOf still reads the hidden cells, and the panel
// and the hand-over depend on them.
double ListColumnWidth(int column, const QString &clientCode)
{
    switch (column) {
    case 0:
        return 400;
    case ward::LastName:
    case ward::FirstName:
        return 1800;
    case ward::ItemDesc:
    case ward::Remarks:
        return 3000;
    case ward::Requested:
        return clientCode == QLatin1String("VX") || clientCode == QLatin1String("ZORP") ? 1600 : 2000;
    case 26:
        return 800;
    default:
        return 0;
    }
}

// A fixed row or one past the end gives an empty row, whose at() then answers "" for every column.
// The loop appends in column order, so a cell's position in the list is its ward:: number.
WardListRow RowOf(const platform::FlexGrid &grid, int row)
{
    WardListRow out;
    if (row < grid.FixedRows() || row >= grid.Rows()) return out;
    for (int c = 0; c < ward::Columns; ++c)
        out.cells << grid.TextMatrix(row, c);
    return out;
}

// The empty test must come first, since back() on an empty string is undefined. The text is not
// trimmed: "12345" is confined, "12345B" and "12345 " are not.
bool IsConfined(const QString &idNum)
{
    return !idNum.isEmpty() && idNum.back().isDigit();
}

bool IsCreditMemo(const QString &itemId)
{
    return itemId == QLatin1String("00");
}

// The order of the tests is the precedence, because a later assignment overwrites an earlier one.
// With STAT "Y", print status "P" and IDNum "12345B", both parts first get StatColor, then the
// fixed cell alone changes to PrintedColor.
RowColors ColorsOf(const QString &stat, const QString &printStatus, const QString &idNum)
{
    RowColors colors;
    if (stat.trimmed() == QLatin1String("Y")) colors.fixedCell = colors.otherCells = StatColor;
    if (printStatus == QLatin1String("P")) colors.fixedCell = PrintedColor;
    if (IsConfined(idNum)) colors.otherCells = ConfinedColor;
    return colors;
}

// Both ends are included, and a range with first above last colours nothing. A row that matches no
// rule keeps the colours it already had, as nothing is reset here.
void ColorRows(platform::FlexGrid &grid, int first, int last)
{
    const int cols = grid.Cols();
    for (int r = first; r <= last; ++r) {
        const RowColors colors =
            ColorsOf(grid.TextMatrix(r, ward::Stat), grid.TextMatrix(r, ward::PrintStatus),
                     grid.TextMatrix(r, ward::IdNum));
        if (colors.fixedCell >= 0) grid.SetCellBackColor(r, 0, colors.fixedCell);
        if (colors.otherCells >= 0)
            for (int c = 1; c < cols; ++c)
                grid.SetCellBackColor(r, c, colors.otherCells);
    }
}

PanelText PanelOf(const WardListRow &row, bool withErNumber)
{
    PanelText p;
    p.patientName = row.at(ward::LastName) + QStringLiteral(", ") + row.at(ward::FirstName) +
                    QStringLiteral(" ") + row.at(ward::MiddleName);
    p.admNo = row.at(ward::IdNum);
    p.hospNum = row.at(ward::HospNum);
    p.procedure = row.at(ward::ItemDesc);
    p.remarks = row.at(ward::Remarks);
    p.room = row.at(ward::Room) + QStringLiteral(" / ") + row.at(ward::Station);
    // A blank date skips Format and stays empty.
    const QString requested = row.at(ward::Requested);
    p.requestDate = requested.trimmed().isEmpty()
                        ? QString()
                        : platform::vb::Format(requested, QStringLiteral("mm/dd/yyyy"));
    p.birthDate = row.at(ward::Birth);
    p.age = row.at(ward::Age);
    p.gender = row.at(ward::Sex);
    p.fileNum = row.at(ward::FileNum);
    p.requestNum = row.at(ward::RequestNum);
    p.itemId = row.at(ward::ItemId);
    const QString er = row.at(ward::ERNum);
    // The two fields differ on purpose: with admission number "1001" and ER number "55", admNo
    // becomes "1001 / 55" while erNum is " / 55", already carrying its separator.
    if (withErNumber && !er.isEmpty()) {
        p.admNo += QStringLiteral(" / ") + er;
        p.erNum = QStringLiteral(" / ") + er;
    }
    return p;
}

bool ReasonMissing(const QString &reason)
{
    return reason.trimmed().size() <= 1;
}

// The order of the passes decides mixed requests: {"X", "R", ""} is Pending because one row is
// still open, {"X", "R"} is Cancelled, {"X"} is Charged. Without the empty test, a request with no
// rows would fall through to Charged.
WardRequestState StateOfRequest(const QStringList &statuses)
{
    if (statuses.isEmpty()) return WardRequestState::Gone;
    for (const QString &status : statuses)
        if (status.trimmed().isEmpty() || status.trimmed() == QLatin1String("P"))
            return WardRequestState::Pending;
    for (const QString &status : statuses)
        if (status.trimmed() == QLatin1String("R")) return WardRequestState::Cancelled;
    return WardRequestState::Charged;
}

// Wordings for one command are tried first, and what they leave goes to the general ones by state.
// Cancel with Gone, for example, gets the same text as ProcessOrPrint. Pending yields an empty
// string, as there is nothing to refuse.
QString NotPendingMessage(WardRequestState state, WardCommand command)
{
    if (command == WardCommand::Cancel && state == WardRequestState::Cancelled)
        return QStringLiteral("This ward request has already been cancelled. The list is loaded again.");
    if (command == WardCommand::Cancel && state == WardRequestState::Charged)
        return QStringLiteral("This ward request has already been charged. It can no longer be cancelled "
                              "here. The list is loaded again.");
    if (command == WardCommand::RecognizeCreditMemo && state == WardRequestState::Cancelled)
        return QStringLiteral("This credit memo has been cancelled. It can no longer be recognized. The list "
                              "is loaded again.");
    if (command == WardCommand::RecognizeCreditMemo && state == WardRequestState::Charged)
        return QStringLiteral("This credit memo has already been recognized. The list is loaded again.");
    switch (state) {
    case WardRequestState::Cancelled:
        return QStringLiteral("This ward request has been cancelled. It can no longer be processed or "
                              "printed. The list is loaded again.");
    case WardRequestState::Charged:
        return QStringLiteral("This ward request has already been charged. It can no longer be processed "
                              "or printed. The list is loaded again.");
    case WardRequestState::Gone:
        return QStringLiteral("This ward request is no longer on file. The list is loaded again.");
    case WardRequestState::Pending:
        break;
    }
    return {};
}

QString RequestSection(const QString &requestNum)
{
    return requestNum.left(2);
}

// The civil status comes from the argument, not from the row's own Civil column, and the room
// class has no column at all; the caller looks both up beforehand.
requests::WardRow HandOverOf(const WardListRow &row, const QString &roomClass, const QString &civilStatus)
{
    requests::WardRow out;
    out.idNum = row.at(ward::IdNum);
    out.itemId = row.at(ward::ItemId);
    out.requestingNurse = row.at(ward::Nurse);
    out.remarks = row.at(ward::Remarks);
    requests::WardHeader h;
    h.hospNum = row.at(ward::HospNum);
    h.lastName = row.at(ward::LastName);
    h.firstName = row.at(ward::FirstName);
    h.middleName = row.at(ward::MiddleName);
    h.house = row.at(ward::House);
    h.barangay = row.at(ward::Barangay);
    h.town = row.at(ward::Town);
    h.sex = row.at(ward::Sex);
    h.civilStatus = civilStatus;
    h.birthDate = row.at(ward::Birth);
    h.age = row.at(ward::Age);
    h.admDate = row.at(ward::AdmDate);
    h.room = row.at(ward::Room);
    h.roomClass = roomClass;
    h.doctorId = row.at(ward::DoctorId);
    h.doctorName = row.at(ward::DoctorName);
    out.header = h;
    return out;
}

} // namespace unitrequests
