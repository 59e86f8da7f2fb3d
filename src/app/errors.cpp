#include "app/errors.h"

#include "components/registry.h"
#include "platform/database/database.h"
#include "platform/forms/forms.h"

#include <exception>

namespace app {

namespace {
struct Described {
    QString description;
    long number = 0;
};

Described describeCurrent()
{
    try {
        throw;
    } catch (const platform::DbError &e) {
        return {e.Description(), e.Number()};
    } catch (const components::ComponentError &e) {
        return {e.Description(), e.Number()};
    } catch (const platform::ObjectUnloadedError &e) {
        return {QString::fromUtf8(e.what()), e.Number()};
    } catch (const std::exception &e) {
        return {QString::fromUtf8(e.what()), 0};
    } catch (...) {
        return {QStringLiteral("Unexpected error"), 0};
    }
}
} // namespace

QString CurrentErrorDescription()
{
    return describeCurrent().description;
}
long CurrentErrorNumber()
{
    return describeCurrent().number;
}

} // namespace app
