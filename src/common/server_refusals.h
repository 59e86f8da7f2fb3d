#pragma once
// What a server's refusal means to a window, read from the error's number
// (the same on both servers: the department server's conditions are given
// the hospital server's numbers), so that a window tells the user in its own
// words and never shows the server's text.

namespace platform {
class DbError;
}

namespace common {

// The server refused a value its table keeps once: another workstation
// stored it, maybe at the same moment (on the department server a look
// before the write does not see a row not yet committed, and the key is
// what refuses the second).
bool StoredOnceAlready(const platform::DbError &error);

// A recordset's row written back was not found as it was read: another
// workstation changed or removed it since, and nothing was written.
bool ChangedSinceRead(const platform::DbError &error);

// The server ended the transaction to break a deadlock, or because it could
// not serialize it with another: it says it rolled the whole transaction
// back, so nothing of it was kept.
bool RolledBackByServer(const platform::DbError &error);

} // namespace common
