#pragma once
// The tables whose rows grow with the patients, requests and days of the
// hospital, by their names in lower case (a database's name left out):
// what a statement of a window or of a save must reach through an index,
// on either server. The rest (set-up, the masters of exams, doctors and
// rooms, counters, a user's settings and work tables) stay small.
//
//   if (growingTables().contains(QStringLiteral("tbxrrequest"))) ...

#include <QSet>
#include <QString>

const QSet<QString> &growingTables();
