#pragma once
// The hand-off to out-patient registration that the pick lists offer
// ("Register New Patient"): the registration component is created into the
// program-wide variable, given the connection, no user and the search text,
// and shows its own window.

#include <QString>

namespace lookups {

// How a failure is told: the setting up of the component always says
// "Hollin DLL is not properly installed."; a later failure gives its own
// description, in a plain box or with the critical icon.
enum class RegistrationFailure { PlainMessages, CriticalAfterSetUp };

void OpenOutpatientRegistration(const QString &searchText, RegistrationFailure failure);

} // namespace lookups
