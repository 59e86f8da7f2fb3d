#include "support/saving_rows.h"

namespace rows {
} // namespace rows
