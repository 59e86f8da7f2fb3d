#include "support/request_rows.h"

namespace rows {
} // namespace rows
