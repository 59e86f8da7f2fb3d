#include "app/placeholders.h"

#include "common/messages.h"

namespace app {

} // namespace app
