/*
 * Replaces the program-wide registration component with a new one, hands it the connection and the
 * search text and starts it. A standard exception on the way ends in a message box and does not
 * reach the caller.
 */
#include "lookups/registration.h"

#include "lookups/lookup_pattern.h"

#include "common/session.h"
#include "components/hollin.h"
#include "platform/dialogs/dialogs.h"

#include <exception>

namespace lookups {

void OpenOutpatientRegistration(const QString &searchText, RegistrationFailure failure)
{
    using namespace platform;
    bool settingUp = true;
    try {
        auto &reg = Hollin::Registration();
        reg = std::make_unique<Hollin::InitDLL>();
        reg->InitDLLConnection = &common::Db();
        // Creation and connection are done: a failure from here on shows its own description.
        settingUp = false;
        reg->UserID = QString();
        reg->SearchCriteria = searchText;
        reg->initsetup();
    } catch (const std::exception &e) {
        if (settingUp)
            MsgBox(QStringLiteral("Hollin DLL is not properly installed."), vbOKOnly, AppTitle);
        else
            MsgBox(ErrorText(e), failure == RegistrationFailure::CriticalAfterSetUp ? vbCritical : vbOKOnly,
                   AppTitle);
    }
}

} // namespace lookups
