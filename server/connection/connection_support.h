#pragma once
// What the program's connections share: the recordset a result becomes, and
// the checks their writers make when they write a row back.

#include "platform/database/database.h"
#include "server/procedure.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace server::connection_support {

// A result of the server as the program's recordset, updatable through
// `writer` when it is given.
platform::Recordset toRecordset(ResultSet &&result, std::shared_ptr<platform::RecordsetWriter> writer = {});

// An identifier in double quotes, its own double quotes doubled.
QString quoted(const QString &identifier);

// Whether a row's value is still the one read (nulls equal only nulls).
bool sameValue(const QVariant &a, const QVariant &b);

// Whether a value is of an approximate type (a double or a currency), which a
// row's search condition compares within a tolerance.
bool approximate(const QVariant &v);

// The error a write gives when the row is no longer as it was read.
platform::DbError rowNotFound();

} // namespace server::connection_support
