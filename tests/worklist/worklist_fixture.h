#pragma once
// A small department for the worklist: three sections (X-ray, CT and an MRI
// section under the code MR, whose result table only the section master
// names), and a row builder for requests in any state.
//
//   addSectionRequest({"R1", "XR", "SANTOS"}.status(Drafted));

#include "support/program_fixture.h"

#include "worklist/worklist_query.h"

#include <QDate>
#include <QStringList>

// A moment of today, "yyyy-MM-dd <time>", as a request row's time.
inline QString today(const char *time)
{
    return QDate::currentDate().toString("yyyy-MM-dd ") + QLatin1String(time);
}

enum class RequestState { Pending, ExamOngoing, Held, Drafted, Verified, Released, Cancelled };

struct RequestRow {
    QString requestNum, section, last;
    QString first = QStringLiteral("Ana");
    QString middle = QStringLiteral("M");
    RequestState state = RequestState::Pending;
    QString when = QStringLiteral("2026-12-10 09:30:00");
    QString hospNum = QStringLiteral("H1");
    QString idNum = QStringLiteral("100001");
    QString item = QStringLiteral("XR001");
    QString description = QStringLiteral("Chest PA");
    QString doctor = QStringLiteral("D001");
    QString radCode = {}, coRad1 = {}, coRad2 = {}, resident = {};
    QString interpretation = QStringLiteral("No acute findings.");
    QString isStat = QStringLiteral("0");
    QString email = QStringLiteral("0");
    QString supply = QStringLiteral("0");
    QString heldBy = QStringLiteral("E009");
    QString image = QStringLiteral("0");
};

class WorklistTest : public ProgramTest {
protected:
    WorklistTest();
    void addSectionRequest(const RequestRow &row);
    // The request numbers the query returns, in the server's order.
    QStringList run(const worklist::WorklistFilter &filter, const worklist::WorklistContext &context,
                    const worklist::SearchPieces &pieces = {});
    // The program-wide values of a user who sees every file of the X-ray
    // section.
    worklist::WorklistContext xrayContext() const;
    // Today's filter with every status.
    worklist::WorklistFilter allOf(const QDate &from, const QDate &to) const;
};
