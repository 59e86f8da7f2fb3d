#pragma once
// The in-patient census: the server prepares the census of its own day,
// then the census report of the chosen arrangement opens in a report
// viewer window through the report helpers.

#include <QString>

#include <vector>

namespace reports {

// One census the census window offers, in the order of its options.
struct CensusKind {
    QString choice; // the option's caption
    QString (*statement)(const QString &day);
    QString file;     // under the program folder's Reports
    QString database; // the report's tables log on to it
    QString caption;  // the viewer window's
    // Pending window events run before the report opens and after it closes.
    bool letEventsRun = false;
};
const std::vector<CensusKind> &CensusKinds();

// Prepares and shows the census of option `option` (0 every patient by
// name, 1 by station). The server's day is read once for the procedure and
// once more for the report. A census the server fails to prepare is told,
// naming the report, and nothing opens; the helpers tell their own failures.
void ShowCensusReport(int option);

} // namespace reports
