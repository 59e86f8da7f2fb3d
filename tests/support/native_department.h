#pragma once
// A department on the embedded server for a test of its plans at some size:
// a data folder made as the program makes it (the schema and the demo
// department), open, and statements in the embedded server's own SQL (each
// on the RADIOLOGY database, its tables written RADIOLOGY.<table>) run in
// one transaction to fill it.

#include "server/connection/embedded_connection.h"

#include <QString>

#include <memory>
#include <vector>

std::shared_ptr<server::EmbeddedConnection> NativeDepartment(const QString &folder,
                                                             const std::vector<const char *> &statements);
