#include "requests/request_session.h"

#include "common/messages.h"

namespace requests {

void OpeningState::ClearAtUnload()
{
    common::NotBuiltYet("Clearing a request window's opening");
}

RequestSession::RequestSession(common::RequestKind kind, common::GridCells &grid, const GridLayout &layout)
    : kind_(kind), grid_(grid), cols_(common::ColumnsOf(kind)), layout_(layout), rules_(layout)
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

} // namespace requests
