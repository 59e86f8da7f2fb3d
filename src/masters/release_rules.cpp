/*
 * Reads a request's release record into plain values and writes a new release back. Reading turns
 * database texts into flags and a moment, and writing turns them into texts again for the update
 * statement. Database errors are not caught here but reach the caller.
 */
#include "masters/release_rules.h"

#include "masters/statements.h"

#include "common/save_mark.h"
#include "common/session.h"
#include "platform/database/database.h"
#include "platform/vb/vb.h"

namespace masters {

namespace {

// Val reads the leading number, so "1" is on, while "0" and an empty text are off.
bool releaseFlag(const platform::Recordset &rs, const QString &column)
{
    return platform::vb::Val(rs.Text(column).trimmed()) == 1;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

std::optional<ReleaseRecord> ReadFilmRelease(const QString &gtype, const QString &requestNum)
{
    platform::Recordset rs = common::Open(sql::FilmReleaseRecord(gtype, requestNum));
    if (!rs.IsOpen() || rs.Eof()) return std::nullopt;
    ReleaseRecord r;
    r.hospNum = rs.Text(QStringLiteral("HospNum"));
    r.requestNum = rs.Text(QStringLiteral("RequestNum"));
    r.idNum = rs.Text(QStringLiteral("IdNum"));
    r.lastName = rs.Text(QStringLiteral("LastName"));
    r.firstName = rs.Text(QStringLiteral("FirstName"));
    r.middleName = rs.Text(QStringLiteral("MiddleName"));
    r.refNum = rs.Text(QStringLiteral("RefNum"));
    const QVariant when = rs.Value(QStringLiteral("FilmsReleased"));
    // Null and blank are both ruled out before CDate, which cannot convert them; released then
    // stays invalid, which tells the caller there is no moment.
    if (!when.isNull() && !rs.Text(QStringLiteral("FilmsReleased")).trimmed().isEmpty())
        r.released = platform::vb::CDate(when);
    r.releaserCode = rs.Text(QStringLiteral("filmsusercode"));
    r.releaserName = rs.Text(QStringLiteral("filmsuser"));
    r.receivedBy = rs.Text(QStringLiteral("FilmsReceivedBy"));
    r.filmOnly = releaseFlag(rs, QStringLiteral("FilmOnly"));
    r.resultOnly = releaseFlag(rs, QStringLiteral("ResultOnly"));
    r.filmResult = releaseFlag(rs, QStringLiteral("FilmResult"));
    return r;
}

// Uses the 24-hour clock, so 02:30:00 PM is written as 14:30:00.
QString ReleaseMomentText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void RecordFilmRelease(const QString &gtype, const FilmRelease &release)
{
    QString receivedBy = release.receivedBy;
    receivedBy.replace(QLatin1Char('\''), QLatin1Char('`'));
    common::SaveMarked(QStringLiteral("film release"), [&](common::SaveMark &mark) {
        // The mark and the update share this transaction and Commit comes last, so an error in
        // either step leaves neither of them stored.
        platform::Transaction transaction(common::Db());
        mark.Write(release.requestNum);
        common::Run(sql::UpdateFilmsReleased({gtype, release.requestNum, ReleaseMomentText(release.moment),
                                              release.releaserCode, receivedBy, flagText(release.filmOnly),
                                              flagText(release.resultOnly), flagText(release.filmResult)}));
        transaction.Commit();
    });
}

} // namespace masters
