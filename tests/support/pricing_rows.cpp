#include "support/pricing_rows.h"

namespace rows {
} // namespace rows
