#pragma once
// The C library's numbers under a locale whose decimal separator is a comma,
// as a workstation set to German or French has them once the program's
// start (QApplication) has taken the locale from the environment. The locale
// is made by the test itself (localedef, part of every glibc system, from a
// source of a few lines), so that no machine lacks it and the test never
// skips; it is undone when the object goes.
//
//   DecimalCommaLocale comma;
//   ASSERT_TRUE(comma.active()) << comma.failure();
//   // snprintf("%.1f", 1.5) writes "1,5"; strtod("12.5") stops at the point

#include <QString>
#include <QTemporaryDir>

class DecimalCommaLocale {
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale &) = delete;
    DecimalCommaLocale &operator=(const DecimalCommaLocale &) = delete;

    // Whether the numbers of the C library now write a comma.
    bool active() const { return failure_.isEmpty(); }
    // Why the locale could not be made or taken.
    const QString &failure() const { return failure_; }

private:
    QTemporaryDir folder_;
    QByteArray previousNumeric_, previousLocPath_;
    bool hadLocPath_ = false;
    QString failure_;
};
