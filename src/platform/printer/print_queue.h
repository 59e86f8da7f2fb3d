#pragma once
// What became of a print job handed to the workstation's print service
// (CUPS). Qt's print engine hands the painted job over and ends well
// whatever the service answered: a queue that refuses jobs, a printer
// removed after it was chosen, or a service that is not running left a job
// "printed" that never was. A PrintJobWatch asks the service itself,
// through libcups, before the job is painted and after it was handed over.
//
//   PrintJobWatch watch(printer.printerName(), printer.docName()); // may raise PrintRefused
//   ... painter.begin(&printer); paint; painter.end();            // Qt hands the job over
//   watch.Taken();                                                 // may raise PrintRefused
//
// A job counts as taken once the service holds it: queued, held by a
// stopped queue (it prints when the queue is started again), printing or
// printed. After the hand-over the watch reads, in this order:
// - the user's jobs on the queue (cupsGetJobs): a job newer than any before
//   the print, bearing the document's title, is the job taken;
// - the queue's state (cupsGetNamedDest): a queue gone, one that refuses
//   jobs, or a service that does not answer took nothing;
// - the answer the service gave Qt's hand-over (cupsLastError, kept per
//   thread by libcups, read before the watch asks anything): a refusal of
//   another kind (a quota reached, a user the queue does not serve) took
//   nothing.
// A job none of these finds was taken: a service that keeps no history of
// finished jobs (PreserveJobHistory No) forgets a job printed at once.

#include "platform/printer/printer.h"

#include <QString>

namespace platform {

// A printer of the print service that did not take a job, in words naming
// the printer ("The printer Ward 3 does not accept print jobs now ...
// nothing was printed.").
class PrintRefused : public PrinterError {
public:
    using PrinterError::PrinterError;
};

// Whether the workstation's print service answers: a print service that
// does not answer lists no printer, so a print "to the default printer"
// finds none.
bool PrintServiceAnswers();

class PrintJobWatch {
public:
    // Before the job: the queue named `printer` ("Ward 3", or "Ward 3/copy"
    // for an instance) is asked whether it takes jobs; one that does not
    // raises PrintRefused, and nothing need be painted.
    PrintJobWatch(const QString &printer, const QString &title);
    // After the painter ended: raises PrintRefused when the queue did not
    // take the job.
    void Taken();

    const QString &Printer() const { return printer_; }

private:
    QString printer_, queue_, title_;
    int lastJobBefore_ = 0;
};

} // namespace platform
