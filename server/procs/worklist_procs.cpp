// The server side of the department worklist: the laboratory's age function
// the list shows beside each patient.
#include "server/procs/functions.h"

#include "server/procs/proc_support.h"

#include <QDate>
#include <QLocale>

namespace server::functions {

namespace {

// The two texts the list hands over: the birth date as mm/dd/yyyy and the
// request's moment in style 100 ("Dec 12 2026  9:30AM").
QDate parseDate(const QString &text)
{
    const QString t = text.simplified();
    if (t.isEmpty()) return {};
    for (const char *format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t.left(10), QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    // Style 100: month name, day, year, then the time.
    const QStringList parts = t.split(QLatin1Char(' '));
    if (parts.size() >= 3) {
        const QDate d =
            QLocale::c().toDate(parts.mid(0, 3).join(QLatin1Char(' ')), QStringLiteral("MMM d yyyy"));
        if (d.isValid()) return d;
    }
    return {};
}

} // namespace

// fn_LabComputeAge(birth date, on date): the age on the second date, in
// years from one year on ("35"), else in months ("7M") or days ("12D").
// Null when either date does not read.
QVariant labComputeAge(ProcedureContext &, const QVariantList &args)
{
    const QDate birth = parseDate(procs::argText(args, 0));
    const QDate on = parseDate(procs::argText(args, 1));
    if (!birth.isValid() || !on.isValid() || on < birth) return {};
    int years = on.year() - birth.year();
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day())) --years;
    if (years >= 1) return QString::number(years);
    int months = (on.year() - birth.year()) * 12 + on.month() - birth.month();
    if (on.day() < birth.day()) --months;
    if (months >= 1) return QStringLiteral("%1M").arg(months);
    return QStringLiteral("%1D").arg(birth.daysTo(on));
}

} // namespace server::functions
