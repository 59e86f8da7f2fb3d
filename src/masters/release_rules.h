#pragma once
// The hand-over of a request's films and printed result to the patient or
// his representative, as the release window reads and records it.
//
//   auto r = masters::ReadFilmRelease("2", "9000007");     // nothing: no such request
//   masters::RecordFilmRelease("2", {"9000007", when, "2001", "Juan O'Brien", false, false, true});

#include <QDateTime>
#include <QString>

#include <optional>

namespace masters {

// The request's header and its release on record (empty texts and a null
// moment when none is recorded yet).
struct ReleaseRecord {
    QString hospNum, requestNum, idNum, lastName, firstName, middleName, refNum;
    QDateTime released;
    QString releaserCode, releaserName, receivedBy;
    bool filmOnly = false, resultOnly = false, filmResult = false;
};

// The request of the group's sections; nothing when it is not found.
std::optional<ReleaseRecord> ReadFilmRelease(const QString &gtype, const QString &requestNum);

struct FilmRelease {
    QString requestNum;
    QDateTime moment;
    QString releaserCode; // as typed
    QString receivedBy;   // apostrophes are stored as backticks
    bool filmOnly = false, resultOnly = false, filmResult = false;
};

// The moment as the release statement carries it, the same in every locale.
QString ReleaseMomentText(const QDateTime &moment);

// Records the release in one transaction; a failure records nothing and
// raises.
void RecordFilmRelease(const QString &gtype, const FilmRelease &release);

} // namespace masters
