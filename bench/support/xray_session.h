#pragma once
// The session the saving benchmarks run in: the administrator (1001) on the
// demo department's X-ray section, stock cards posted to the database.

namespace benchsupport {

void OpenXRaySession();
// Ends it before the application goes (RunHeadless's `atEnd`).
void CloseXRaySession();

} // namespace benchsupport
