#include "platform/printer/print_queue.h"

#include <cups/cups.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// The queue's state as the service tells it.
enum class QueueState { Ready, Refusing, Gone, NoService };

struct QueueLook {
    QueueState state = QueueState::Ready;
    QString message; // the reason the queue's keeper gave, when it refuses
};

// The printer's state message ("out of toner"): the reason given when its
// queue was made to refuse jobs.
QString stateMessage(const QByteArray &uri)
{
    if (uri.isEmpty()) return QString();
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString text;
    if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        text = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    ippDelete(response);
    return text;
}

QueueLook lookAt(const QByteArray &queue)
{
    QueueLook look;
    // The queue's own state, whatever instance of it was chosen.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest) {
        // libcups says "not found" of a service it could not reach too.
        look.state = PrintServiceAnswers() ? QueueState::Gone : QueueState::NoService;
        return look;
    }
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const QByteArray uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    const bool refusing = accepting && std::strcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    if (refusing) {
        look.state = QueueState::Refusing;
        look.message = stateMessage(uri);
    }
    return look;
}

// The user's jobs on the queue, active and finished: the highest job
// number, and whether one numbered above `after` bears `title` (any title
// when none is given).
struct JobsSeen {
    int highest = 0;
    bool titled = false;
};

JobsSeen jobsOf(const QByteArray &queue, const QString &title, int after)
{
    JobsSeen seen;
    // The finished jobs come newest first: a service that lists only so
    // many still lists the newest.
    for (int which : {CUPS_WHICHJOBS_ACTIVE, CUPS_WHICHJOBS_COMPLETED}) {
        cups_job_t *jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, which);
        for (int i = 0; i < count; ++i) {
            seen.highest = std::max(seen.highest, jobs[i].id);
            if (jobs[i].id > after && (title.isEmpty() || QString::fromUtf8(jobs[i].title) == title))
                seen.titled = true;
        }
        if (count > 0) cupsFreeJobs(count, jobs);
    }
    return seen;
}

// Raises PrintRefused, in words naming `printer`, unless the queue takes jobs.
void refuseUnlessReady(const QString &printer, const QByteArray &queue)
{
    const QueueLook look = lookAt(queue);
    switch (look.state) {
    case QueueState::Ready:
        return;
    case QueueState::Refusing:
        throw PrintRefused(QStringLiteral("The printer %1 does not accept print jobs now%2: nothing was "
                                          "printed. Print on another printer, or have this one put back "
                                          "in service and print again.")
                               .arg(printer, look.message.isEmpty()
                                                 ? QString()
                                                 : QStringLiteral(" (%1)").arg(look.message)));
    case QueueState::Gone:
        throw PrintRefused(QStringLiteral("The printer %1 is no longer set up on this workstation: nothing "
                                          "was printed. Choose another printer and print again.")
                               .arg(printer));
    case QueueState::NoService:
        throw PrintRefused(
            QStringLiteral("The print service that serves the printer %1 does not answer (it is "
                           "not running, or cannot be reached): nothing was printed. Have the "
                           "print service started, then print again.")
                .arg(printer));
    }
}

} // namespace

bool PrintServiceAnswers()
{
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    return cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

PrintJobWatch::PrintJobWatch(const QString &printer, const QString &title)
    : printer_(printer), queue_(printer.section(QLatin1Char('/'), 0, 0)), title_(title)
{
    const QByteArray queue = queue_.toLocal8Bit();
    refuseUnlessReady(printer_, queue);
    lastJobBefore_ = jobsOf(queue, QString(), INT_MAX).highest;
}

void PrintJobWatch::Taken()
{
    // The service's answer to the hand-over, before any question of ours
    // replaces it.
    const ipp_status_t handedOver = cupsLastError();
    const QString answer = QString::fromUtf8(cupsLastErrorString());
    const QByteArray queue = queue_.toLocal8Bit();
    if (jobsOf(queue, title_, lastJobBefore_).titled) return;
    refuseUnlessReady(printer_, queue);
    if (handedOver >= IPP_STATUS_ERROR_BAD_REQUEST)
        throw PrintRefused(QStringLiteral("The printer %1 did not take the job (%2): nothing was printed.")
                               .arg(printer_, answer));
}

} // namespace platform
