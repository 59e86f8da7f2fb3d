/*
 * Works out the texts, statuses and choices of result entry from the arguments alone, keeping
 * nothing between calls. Most functions stand by themselves; BacktickText and ApostropheText are a
 * pair for saving and loading, and VerifyRightsNameSection builds on VerifyRightsGroups.
 */
#include "results/result_rules.h"

#include "common/checks.h"

#include <QStringList>

namespace results {

QString BacktickText(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString ApostropheText(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('`'), QLatin1Char('\''));
}

bool IsKnownStatus(const QString &status)
{
    return status == QLatin1String("X") || status == QLatin1String("Y") || status == QLatin1String("V") ||
           status == QLatin1String("Re");
}

QString OpeningStatus(const QString &handedOver, bool resultStored, bool resultVerified)
{
    // The order matters: without a stored result the verified flag is not looked at. A row handed
    // over as "Re" whose stored result is not verified opens as "Y".
    if (!resultStored) return QStringLiteral("X");
    if (!resultVerified) return QStringLiteral("Y");
    return handedOver == QLatin1String("Re") ? handedOver : QStringLiteral("V");
}

QString RequestingDoctorName(const QString &doctorId, const QString &first, const QString &middle,
                             const QString &last, const QString &outsideName)
{
    const QString id = doctorId.trimmed();
    if (id.isEmpty()) return {};
    if (id == QLatin1String("0")) return outsideName;
    // A master may hold an empty middle name where another holds none.
    QStringList parts;
    // Only the test trims; a kept part goes in as given. "A", "" and "C" give "A C".
    for (const QString &part : {first, middle, last})
        if (!part.trimmed().isEmpty()) parts << part;
    return parts.join(QLatin1Char(' '));
}

QString NextControlNumber(qlonglong stored)
{
    // Width ten, base ten, padded with zeros: a stored 41 gives "0000000042". A longer number is
    // not cut.
    return QStringLiteral("%1").arg(stored + 1, 10, 10, QLatin1Char('0'));
}

QString JoinAddress(const QString &street, const QString &barangay, const QString &town,
                    const QString &province, const QString &zip)
{
    QString out;
    if (!street.isEmpty()) out += street + QStringLiteral(", ");
    if (!barangay.isEmpty()) out += barangay + QStringLiteral(", ");
    // The zip code only decides whether town and province appear and is not printed itself: street
    // "S", town "T", province "P" and any zip give "S, T, P".
    if (!zip.isEmpty()) out += town + QStringLiteral(", ") + province;
    return out;
}

QString HeaderName(const QString &last, const QString &first, const QString &middle)
{
    // The comma stands between a last name and given names only: a patient
    // without one or the other is not headed by a stray comma.
    const bool given = !(first + middle).trimmed().isEmpty();
    if (last.trimmed().isEmpty()) return given ? first + QLatin1Char(' ') + middle : QString();
    if (!given) return last;
    return last + QStringLiteral(", ") + first + QLatin1Char(' ') + middle;
}

QString HistoryTableOfForm(const QString &sectionForm)
{
    return common::ResultHistoryTableOfForm(sectionForm);
}

QString ReasonCategoryText(const std::array<bool, 4> &boxes)
{
    QStringList parts;
    for (bool b : boxes)
        parts << (b ? QStringLiteral("1") : QStringLiteral("0"));
    return parts.join(QLatin1Char('|'));
}

std::array<bool, 4> ReasonCategoryBoxes(const QString &category, const std::array<bool, 4> &current)
{
    if (category.isEmpty()) return current;
    const QStringList parts = category.split(QLatin1Char('|'));
    std::array<bool, 4> boxes{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // With "1|0.4|x" the first box is ticked, 0.4 rounds to zero, x is not a number and the
        // fourth part is absent, so the other three are cleared. Parts after the fourth are
        // ignored.
        const double v = i < parts.size() ? parts.at(i).trimmed().toDouble(&ok) : 0;
        boxes[i] = ok && qRound(v) != 0;
    }
    return boxes;
}

QStringList VerifyRightsGroups(const QString &access)
{
    if (access.size() <= 1) return {};
    // The piece before the first bar is dropped: "|2|5" splits into an empty text, "2" and "5",
    // and yields "2" and "5".
    return access.split(QLatin1Char('|')).mid(1);
}

bool VerifyRightsNameSection(const QString &access, const QString &revenueId,
                             const std::function<QString(const QString &gtype)> &revenueOfGroup)
{
    bool named = false;
    // The loop does not stop at a match, so revenueOfGroup is called for every group.
    for (const QString &group : VerifyRightsGroups(access))
        if (revenueOfGroup(group) == revenueId) named = true;
    return named;
}

bool SameResultText(const QString &plainNow, const QString &plainLoaded)
{
    return plainNow.trimmed() == plainLoaded.trimmed();
}

DoctorPick DoctorPickOf(const QString &title, const QString &clientCode)
{
    // The numbers follow DoctorPick's order, code column before name column.
    if (title == QLatin1String("Doctors")) return {DoctorSlot::Reader, 2, 1};
    if (title == QLatin1String("Quality Control") && clientCode == QLatin1String("PENKO"))
        return {DoctorSlot::SecondReader, 1, 2};
    return {DoctorSlot::Technologist, 1, 2};
}

bool DoctorPicksOnClick(int gridRows)
{
    // The count includes the heading row: seven rows are six people and pick on one click, eight
    // rows do not.
    return gridRows < 8;
}

} // namespace results
