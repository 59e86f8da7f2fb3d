#pragma once
// A schema step that changes what employees may do tells whom, so that the
// administrator who runs the upgrade sees it: the employees the step is
// about to change are read just before it runs, in the upgrade's
// transaction, and named after it on the step line (UpgradeOptions::
// tellStep) and, for risql, in its answer (UpgradeOptions::tellChange).
// Alike on the embedded server and on the department server.
//
//   if (const StepNotice *notice = noticeOf("RADIOLOGY", "741_rights_rows_in_force.sql")) {
//       rows = <notice->whom, its names written for the server, read>;
//       <the step runs>;
//       if (!rows.empty()) tell(noticeWords(*notice, rows));
//   }

#include <QString>
#include <QStringList>

#include <functional>

#include <vector>

namespace server::schema {

struct StepNotice {
    QString database; // the step's database ("RADIOLOGY")
    QString file;     // its schema file ("741_rights_rows_in_force.sql")
    // The employees it changes: code, last name, first name, ordered. Tables
    // are named {DATABASE}.table, as each server writes them
    // (placedNames).
    QString whom;
    // What the step did to them; %1 is "2 employees" (or "1 employee"), %2
    // the employees named.
    QString words;
};

// The notice of a schema file of `database`, or none.
const StepNotice *noticeOf(const QString &database, const QString &file);

// The step's words for the rows `whom` read: each employee as "3001 Santos,
// Maria" (the code alone when no name is known), in the order read.
QString noticeWords(const StepNotice &notice, const std::vector<QStringList> &rows);

// `sql` with each {DATABASE}.table written by `place` (database, table).
QString placedNames(const QString &sql,
                    const std::function<QString(const QString &, const QString &)> &place);

// The notice is read only where every database its query names was there
// before the upgrade (`versionBefore` of each above 0): a database built
// anew holds no employee to tell of.
bool noticeReadable(const StepNotice &notice, const std::function<qlonglong(const QString &)> &versionBefore);

} // namespace server::schema
