/*
 * Compiles a small numeric locale into a temporary folder with localedef, points LOCPATH at that
 * folder and switches LC_NUMERIC to it for the whole process. The constructor saves the former
 * state before anything else and stops at the first step that fails, leaving the reason in
 * failure_. The destructor restores locale and environment however far the constructor got.
 */
#include "support/comma_locale.h"

#include <QFile>
#include <QProcess>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// A locale of its own: its numbers only, with a comma for the decimal point
// and a point between thousands, as de_DE and fr_FR write them.
const char *const kSource = "comment_char %\n"
                            "escape_char /\n"
                            "LC_NUMERIC\n"
                            "decimal_point \"<U002C>\"\n"
                            "thousands_sep \"<U002E>\"\n"
                            "grouping 3;3\n"
                            "END LC_NUMERIC\n";
const char *const kName = "rad_DECIMALCOMMA";

} // namespace

DecimalCommaLocale::DecimalCommaLocale()
{
    // A null name only asks for the locale in force. The answer is copied, since a later setlocale
    // may overwrite that string.
    previousNumeric_ = std::setlocale(LC_NUMERIC, nullptr);
    // qgetenv gives an empty value both for an unset and for an empty variable; the flag lets the
    // destructor tell them apart.
    hadLocPath_ = qEnvironmentVariableIsSet("LOCPATH");
    previousLocPath_ = qgetenv("LOCPATH");
    if (!folder_.isValid()) {
        failure_ = QStringLiteral("no temporary folder for the locale");
        return;
    }
    QFile source(folder_.filePath(QStringLiteral("comma.src")));
    if (!source.open(QIODevice::WriteOnly) || source.write(kSource) < 0) {
        failure_ = QStringLiteral("the locale's source could not be written");
        return;
    }
    source.close();
    // -c: the categories the source leaves out (all but the numbers) are
    // no error.
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"),
                                                  source.fileName(), folder_.filePath(QLatin1String(kName))});
    // A localedef that ran but made no usable locale gets past this test and shows at setlocale
    // below, whose message carries its error output.
    if (!localedef.waitForFinished(-1)) {
        failure_ = QStringLiteral("localedef did not run: ") + localedef.errorString();
        return;
    }
    // Must come before setlocale, which looks in LOCPATH for the name.
    qputenv("LOCPATH", folder_.path().toLocal8Bit());
    if (!std::setlocale(LC_NUMERIC, kName)) {
        failure_ = QStringLiteral("the locale made by localedef could not be taken: ") +
                   QString::fromLocal8Bit(localedef.readAllStandardError());
        return;
    }
    char written[16];
    std::snprintf(written, sizeof written, "%.1f", 1.5);
    if (QLatin1String(written) != QLatin1String("1,5"))
        failure_ = QStringLiteral("the locale writes 1.5 as \"%1\"").arg(QLatin1String(written));
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    std::setlocale(LC_NUMERIC, previousNumeric_.constData());
    if (hadLocPath_)
        qputenv("LOCPATH", previousLocPath_);
    else
        qunsetenv("LOCPATH");
}
