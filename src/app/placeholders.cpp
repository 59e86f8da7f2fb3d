#include "app/placeholders.h"

#include "common/messages.h"

namespace app {

void ShowSetupWindow()
{
    NotAvailable();
}

} // namespace app
