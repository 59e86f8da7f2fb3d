/*
 * Adds component errors to the kinds the runtime can describe and reads the current error back.
 * Both readers install the describer first, so they do not depend on an earlier call.
 */
#include "app/errors.h"

#include "components/registry.h"
#include "platform/database/database.h"
#include "platform/forms/errors.h"
#include "platform/forms/forms.h"

#include <exception>
#include <optional>

namespace app {

namespace {
std::optional<platform::ErrorInfo> describeComponents(const std::exception_ptr &error)
{
    // An exception_ptr does not show its type; throwing it again lets the catch clauses sort it.
    try {
        std::rethrow_exception(error);
    } catch (const components::ComponentError &e) {
        return platform::ErrorInfo{e.Number(), e.Description()};
    } catch (...) {
        return std::nullopt;
    }
}
} // namespace

void InstallErrorKinds()
{
    static bool installed = false;
    if (installed) return;
    // Keeps later calls from adding the describer a second time.
    installed = true;
    platform::AddErrorDescriber(describeComponents);
}

QString CurrentErrorDescription()
{
    InstallErrorKinds();
    return platform::CurrentError().Description;
}

long CurrentErrorNumber()
{
    InstallErrorKinds();
    return platform::CurrentError().Number;
}

} // namespace app
