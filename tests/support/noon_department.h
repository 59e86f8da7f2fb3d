#pragma once
// The demo department the start-up walk-throughs run on, built once per
// suite and copied for every test. The demo department's requests of the
// day are made around the time it is built: a run just after midnight would
// find none of them "today", so the server's clock runs from noon of the
// real day instead.
//
//   static void SetUpTestSuite() { noondemo::startSuite(); }
//   static void TearDownTestSuite() { noondemo::endSuite(); }
//   void SetUp() override { ...; noondemo::copyFor(data.path(), db); }

#include "platform/database/database.h"

#include <QString>

#include <memory>

namespace noondemo {

// Starts the clock at noon and builds the department, once per suite.
void startSuite();
// Puts the real clock back and removes the department.
void endSuite();
// Copies the department into the test's data folder; the current user's
// connections and `db` open the copy. A copy that fails fails the test. The
// department is made again when the day changed since it was made.
void copyFor(const QString &data, std::shared_ptr<platform::Connection> &db);

} // namespace noondemo
