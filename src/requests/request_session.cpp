#include "requests/request_session.h"

namespace requests {

void OpeningState::ClearAtUnload()
{
    // What an opener sets for one opening must not reach the next: a plain
    // opening after a ward request would otherwise take its STAT mark, room
    // class and ward remarks.
    NursingRequest = false;
    SchedRequest = false;
    CashRequest = false;
    ItemID.clear();
    RoomClassID.clear();
    RequestingNurse.clear();
    NursingRemarks.clear();
    LoadedRequestNum.clear();
    CompanyClassID.clear();
    if (OpenerSetIdNum) IdNum.clear();
    OpenerSetIdNum = false;
}

RequestSession::RequestSession(common::RequestKind kind, common::GridCells &grid, const GridLayout &layout)
    : kind_(kind), grid_(grid), cols_(layout.map ? *layout.map : common::ColumnsOf(kind)), layout_(layout),
      rules_(layout)
{
}

LineMeta &RequestSession::Line(int row)
{
    if (row < 0) row = 0;
    if (static_cast<size_t>(row) >= lines_.size()) lines_.resize(static_cast<size_t>(row) + 1);
    return lines_[static_cast<size_t>(row)];
}

void RequestSession::RemoveLine(int row)
{
    if (row >= 0 && static_cast<size_t>(row) < lines_.size()) lines_.erase(lines_.begin() + row);
}

void RequestSession::ConfirmLoadedLines()
{
    for (int row = 1; row < grid_.Rows(); ++row) {
        const QString code = grid_.Text(row, cols_.code);
        if (code.trimmed().isEmpty()) continue;
        LineMeta &meta = Line(row);
        meta.confirmedCode = code;
        meta.confirmedDepartment = grid_.Text(row, cols_.department);
        meta.kind = LineKind::Exam;
    }
}

} // namespace requests
