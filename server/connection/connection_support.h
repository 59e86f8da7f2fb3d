#pragma once
// What the program's connections share: the recordset a result becomes, and
// the checks their writers make when they write a row back.

#include "platform/database/database.h"
#include "server/procedure.h"

#include <QString>
#include <QVariant>

#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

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

// Refuses, in words, a statement's text or a row's value holding half a
// character (a surrogate without its other half): both servers would store
// it as "?" without a word. Every statement and every value written goes
// through here before it leaves for either server.
void refuseHalfCharacters(const QString &sql);
void refuseHalfCharacters(const std::vector<QVariant> &values);

// The error a write gives when the row is no longer as it was read.
platform::DbError rowNotFound();

// Runs a connection's work: the connection's errors are cleared when it
// succeeds and hold its error when it fails; any failure leaves as a DbError.
template <typename F>
auto guarded(std::vector<platform::ConnectionError> &errors, F &&body) -> decltype(body())
{
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            errors.clear();
        } else {
            auto result = body();
            errors.clear();
            return result;
        }
    } catch (const platform::DbError &e) {
        errors = {platform::ConnectionError{e.Number(), e.Description()}};
        throw;
    } catch (const std::exception &e) {
        const platform::DbError error(50000, QString::fromUtf8(e.what()));
        errors = {platform::ConnectionError{error.Number(), error.Description()}};
        throw error;
    }
}

} // namespace server::connection_support
