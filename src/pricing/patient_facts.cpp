/*
 * Answers pricing's questions about a patient from the database and remembers most of the answers.
 * A question with a single key goes through kept, which looks in texts_ or flags_ first and runs
 * the read only on a miss. The ward's price and the cash-basis flag depend on several values and
 * are read afresh on each call. Forget has to be called before a new pricing, or answers from the
 * last one are used again.
 */
#include "pricing/patient_facts.h"

#include "common/checks.h"
#include "common/classification.h"
#include "common/fees.h"
#include "common/session.h"
#include "pricing/statements.h"

namespace pricing {

namespace {

// The first row's first column, "" without a row.
QString firstText(const QString &sql)
{
    platform::Recordset rs = common::Open(sql);
    // No row and an empty first column look the same to the caller: both are "".
    return rs.Eof() ? QString() : rs.Text(0);
}

// Stores whatever Answer the read produced, so a failed one is also repeated until Forget, without
// a second try. The returned reference points into the map and dies with Forget; the callers here
// return a copy.
template <class T, class Read>
const Answer<T> &kept(std::map<QString, Answer<T>> &answers, const QString &key, const QString &what,
                      Read &&read)
{
    auto it = answers.find(key);
    if (it == answers.end()) it = answers.emplace(key, Reading<T>(what, std::forward<Read>(read))).first;
    return it->second;
}

} // namespace

Answer<QString> DbPatientFacts::HmoClass(const QString &idNum)
{
    // Several questions share one map, so the prefix keeps them apart: for the number 123,
    // "hmo|123" and "room|123" are separate entries. A new question needs a prefix of its own.
    return kept(texts_, QStringLiteral("hmo|") + idNum, QStringLiteral("the patient's HMO class"),
                [&] { return firstText(sql::HmoClass(idNum)); });
}

Answer<bool> DbPatientFacts::IsERPatient(const QString &idNum)
{
    return kept(flags_, QStringLiteral("er|") + idNum,
                QStringLiteral("whether the patient came through the ER"),
                [&] { return StoredProcs::IsERPatient(idNum); });
}

Answer<bool> DbPatientFacts::IsFoundationPatient(const QString &idNum)
{
    return kept(flags_, QStringLiteral("foundation|") + idNum,
                QStringLiteral("whether a foundation sponsors the patient"),
                [&] { return StoredProcs::IsFoundationPatient(idNum); });
}

Answer<bool> DbPatientFacts::IsICUStation(const QString &idNum)
{
    // The look-up answers in text, and only the exact spelling "True" counts; "true" or "" means
    // no.
    return kept(flags_, QStringLiteral("icu|") + idNum, QStringLiteral("the patient's station"),
                [&] { return StoredProcs::IsICUStation(idNum) == QLatin1String("True"); });
}

Answer<QString> DbPatientFacts::BusinessClass(const QString &registration)
{
    return kept(texts_, QStringLiteral("business|") + registration,
                QStringLiteral("the patient's business class"),
                [&] { return firstText(sql::BusinessClass(registration)); });
}

Answer<QString> DbPatientFacts::SpecialHmo(const QString &registration)
{
    return kept(texts_, QStringLiteral("special|") + registration,
                QStringLiteral("the patient's special HMO"),
                [&] { return StoredProcs::GetSpecialHMO(registration); });
}

Answer<QString> DbPatientFacts::RoomClass(const QString &admission)
{
    return kept(texts_, QStringLiteral("room|") + admission, QStringLiteral("the room class"),
                [&] { return ModFunc::GetRoomClass(admission); });
}

Answer<platform::Currency> DbPatientFacts::NurseAmount(const QString &idNum, const QString &item,
                                                       const QString &department)
{
    return Reading<platform::Currency>(QStringLiteral("the ward's price of the exam"), [&] {
        return ModFunc::GetNurseCommunicationAmount(idNum, item, department);
    });
}

Answer<bool> DbPatientFacts::ExamAllowedForPatient(const QString &department, const QString &item,
                                                   const QString &admission)
{
    return Reading<bool>(QStringLiteral("the patient's cash-basis flag"), [&] {
        // The look-up is given a local copy, so the caller's department stays unchanged whatever
        // happens to the argument.
        QString section = department;
        return ModFunc::IsExamAllowedForPatient(section, item, admission);
    });
}

void DbPatientFacts::Forget()
{
    // Both maps are cleared together, since one pricing may draw on text answers and flags about
    // the same patient.
    texts_.clear();
    flags_.clear();
}

} // namespace pricing
