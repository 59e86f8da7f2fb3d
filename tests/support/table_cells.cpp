#include "support/table_cells.h"

namespace gridcells {

common::TableCells Empty(common::RequestKind kind, int lines)
{
    return common::TableCells(lines + 1, common::ColumnsOf(kind).count);
}

} // namespace gridcells
