/*
 * Fills the demo department in one transaction, its own unless the caller has one open, in which
 * case commit and rollback stay with the caller. Patients go before the requests that pick from
 * them, and the board's statuses last.
 */
#include "server/demo/demo.h"

#include "server/demo/demo_people.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

namespace server {

void loadDemoData(Session &session)
{
    const bool own = !session.inTransaction();
    if (own) session.beginTransaction();
    try {
        demo::loadEmployees(session);
        demo::loadPatients(session, 10000);
        demo::loadRequests(session, dialect::now());
        demo::loadRoadDemo(session, dialect::now());
        demo::loadDictionary(session);
        demo::loadBoardDemo(session);
        if (own) session.commit();
    } catch (...) {
        if (own) session.rollback();
        throw;
    }
}

} // namespace server
