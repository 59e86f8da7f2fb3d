/*
 * Gives a program's schema level a name, reads such names back, and words the refusals and waits
 * of an upgrade. The name is the highest file number plus a short digest of all databases, so two
 * levels with the same highest number can still be told apart, but just the number says which is
 * newer. The waiting loop knows nothing of what it waits for; its callers supply both the look and
 * the words.
 */
#include "server/schema/upgrade.h"

#include "server/schema/versions.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace server::schema {

namespace {

constexpr const char *ReleasePrefix = "radiology ";

qlonglong highestOf(const Level &level)
{
    qlonglong highest = 0;
    for (const auto &[database, version] : level)
        highest = std::max(highest, version);
    return highest;
}

} // namespace

QString releaseName(const Level &level)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    // Level is a sorted map, so the same level feeds the digest in the same order and gets the
    // same name on any workstation.
    for (const auto &[database, version] : level)
        digest.addData(QStringLiteral("%1=%2;").arg(database).arg(version).toUtf8());
    return QLatin1String(ReleasePrefix) + QString::number(highestOf(level)) + QLatin1Char('-') +
           QString::fromLatin1(digest.result().toHex().left(8));
}

QString aheadOf(const std::vector<std::pair<QString, qlonglong>> &recorded, const Level &known,
                const QString &where)
{
    // The release the database needs goes by its highest schema file, as
    // releaseName() names a release.
    qlonglong needs = 0;
    for (const auto &[database, version] : recorded)
        needs = std::max(needs, version);
    for (const auto &[database, version] : recorded) {
        // A search through the map, because its own lookup minds letter case. A database not found
        // counts as known to 0, so a recorded version of 0 passes and 1 is ahead.
        const auto it = std::find_if(known.begin(), known.end(), [&](const auto &level) {
            return level.first.compare(database, Qt::CaseInsensitive) == 0;
        });
        const qlonglong knows = it == known.end() ? 0 : it->second;
        if (version > knows) return aheadMessage(database, where, version, knows, needs, highestOf(known));
    }
    return {};
}

Release releaseOf(const QString &name, const Level &level)
{
    if (name == releaseName(level)) return Release::Same;
    // The pattern repeats ReleasePrefix and the eight digest letters of releaseName(); change them
    // together, or other releases read as Silent.
    static const QRegularExpression form(QStringLiteral("^radiology (\\d+)-[0-9a-f]{8}$"));
    const QRegularExpressionMatch m = form.match(name);
    if (!m.hasMatch()) return Release::Silent;
    // An equal number with another digest counts as Older: at level 741, "radiology 742-" with a
    // digest is Newer, while 741 with a foreign digest is Older.
    return m.captured(1).toLongLong() > highestOf(level) ? Release::Newer : Release::Older;
}

QStringList waitWhileHeld(const std::function<QStringList()> &holding,
                          const std::function<QString(const QStringList &)> &waitingWords,
                          const UpgradeOptions &options)
{
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + options.waitLimit;
    for (;;) {
        // The look comes before the limit is tested, so a limit of zero still looks once and an
        // empty answer lets the upgrade go on.
        const QStringList held = holding();
        if (held.isEmpty() || Clock::now() >= until) return held;
        if (options.tellStep) options.tellStep(waitingWords(held));
        QThread::msleep(250);
    }
}

QString counted(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString waitWords(const UpgradeOptions &options)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options.waitLimit).count();
    // Minutes are used from two whole ones up: 300 seconds give "5 minutes", but 90 stay "90
    // seconds" and 60 "60 seconds". Parts of a second were cut off above.
    if (seconds >= 120 && seconds % 60 == 0) return counted(seconds / 60, "minute", "minutes");
    return counted(seconds, "second", "seconds");
}

} // namespace server::schema
