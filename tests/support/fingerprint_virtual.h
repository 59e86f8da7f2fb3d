#pragma once
// libfprint's virtual reader, driven over its control socket. The library
// looks for FP_VIRTUAL_DEVICE once, when the program first asks for
// readers, so every test of this program shares the one virtual reader.

#include "platform/devices/fingerprint.h"

#include <QString>

namespace fingerprint_test {

// Points libfprint at the socket (before the first OpenDevices) and
// answers its path.
QString VirtualReaderSocket();
// Sends one command ("SCAN <id>", "RETRY <code>", "ERROR <code>") and waits
// until the reader has taken it. False when the reader is not listening.
bool SendToReader(const QString &command);
// Enrols the finger the virtual reader knows by id and answers its template.
platform::fingerprint::Template EnrolOnReader(const QString &id);

} // namespace fingerprint_test
