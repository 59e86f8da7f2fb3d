#pragma once
// How the main window opens the unit-request windows.

namespace unitrequests {
// "&Pharmacy Request (F2)" and "CSR Request (F3)": the pharmacy or the
// central-supply request window, shown modal.
void OpenPharmacyRequest();
void OpenSupplyRequest();
} // namespace unitrequests
