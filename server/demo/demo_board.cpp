// The request status board's statuses on the demo requests: a charged
// request is processed ("X"), one with a result resulted ("Y"), and the
// newest request of each section not yet under way is left unprocessed, so
// that the board shows every status it has and agrees with the worklist;
// the exams under way have their start (and end) recorded as the board's
// time-of-procedure panel reads them.

#include "server/demo/demo_people.h"

#include "server/engine/server.h"

#include "platform/database/database.h"

namespace server::demo {

void loadBoardDemo(Session &session)
{
    for (const Section &section : Sections) {
        const QString table = QLatin1String(section.requestTable);
        const QString results = QLatin1String(section.resultTable);
        const QString revenue = platform::SqlLiteral(QLatin1String(section.revenue));
        // The newest request nobody has started stays unprocessed.
        session.execute(
            QStringLiteral("UPDATE RADIOLOGY..%1 SET swfin = 'X' WHERE swfin IS NULL AND RevenueID = %3 "
                           "AND RequestNum NOT IN (SELECT RequestNum FROM RADIOLOGY..%2) AND (ExamStart IS "
                           "NOT NULL OR TransDate < "
                           "(SELECT MAX(TransDate) FROM RADIOLOGY..%1 WHERE swfin IS NULL AND "
                           "ExamStart IS NULL AND RevenueID = %3))")
                .arg(table, results, revenue));
        session.execute(
            QStringLiteral("UPDATE RADIOLOGY..%1 SET swfin = 'Y' WHERE swfin IS NULL AND RequestNum IN "
                           "(SELECT RequestNum FROM RADIOLOGY..%2)")
                .arg(table, results));
        session.execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY..tbRadioDateofProcedureDone (RequestNum, DeptID, HospNum, "
                "StartDate, DateandTime, StartedBy, EndedBy) SELECT q.RequestNum, v.Gtype, q.HospNum, "
                "q.ExamStart, q.ExamEnd, '4001', CASE WHEN q.ExamEnd IS NULL THEN NULL ELSE '4001' END "
                "FROM RADIOLOGY..%1 q JOIN RADIOLOGY..tbRadiologyRevenues v ON v.RevenueID = q.RevenueID "
                "WHERE q.ExamStart IS NOT NULL AND q.RevenueID = %2")
                .arg(table, revenue));
    }
}

} // namespace server::demo
