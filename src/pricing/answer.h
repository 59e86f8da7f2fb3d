#pragma once
// An answer read from the database or a component: the value, or why it
// could not be read. Pricing decides no rule and no refusal on a read that
// failed: the line is refused instead, naming the read.

#include <QString>

#include <optional>
#include <utility>

namespace pricing {

template <class T> struct Answer {
    std::optional<T> value;
    QString error; // what failed, for the message

    static Answer Of(T v) { return {std::move(v), {}}; }
    static Answer Failed(QString why) { return {std::nullopt, std::move(why)}; }
    bool Ok() const { return value.has_value(); }
    const T &operator*() const { return *value; }
    const T *operator->() const { return &*value; }
};

// Runs `read`, turning an error of the database, a component or a conversion
// into a failed answer named `what`.
template <class T, class Read> Answer<T> Reading(const QString &what, Read &&read);

} // namespace pricing

#include "platform/database/database.h"
#include "platform/forms/errors.h"

namespace pricing {

template <class T, class Read> Answer<T> Reading(const QString &what, Read &&read)
{
    try {
        return Answer<T>::Of(read());
    } catch (...) {
        return Answer<T>::Failed(what + QStringLiteral(": ") + platform::CurrentError().Description);
    }
}

} // namespace pricing
