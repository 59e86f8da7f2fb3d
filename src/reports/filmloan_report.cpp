/*
 * Describes the two film-loan reports as data and opens either of them through one routine. A
 * window picks an arrangement by index, FilmLoanSortCode turns the index into a letter, and
 * PrintFilmLoans hands that letter and the current revenue id to the kind's parameters function
 * before loading and showing the file. An arrangement's place in its list is therefore its sort
 * code, so moving an entry changes the code the report receives.
 */
#include "reports/filmloan_report.h"

#include "common/messages.h"
#include "common/reports.h"
#include "common/state.h"
#include "platform/services/services.h"

namespace reports {

namespace {
// Both kinds start with these six, so A to F mean the same in each and their own additions begin
// at G. The kinds copy the list on first use, so neither may be asked for while other files'
// statics are still being initialised.
const QStringList borrowOrders = {QStringLiteral("Patient Name"),  QStringLiteral("Examination"),
                                  QStringLiteral("Result Date"),   QStringLiteral("Borrower"),
                                  QStringLiteral("Date Borrowed"), QStringLiteral("Location")};
} // namespace

const FilmLoanReportKind &BorrowedFilmsKind()
{
    // Built on the first call and kept for the whole run, so callers may hold the reference. The
    // lambda must stay without captures, or it no longer converts to the plain function pointer in
    // the struct.
    static const FilmLoanReportKind kind = {
        QStringLiteral("Borrowed Films Report Options"),
        QStringLiteral("Borrowed Films"),
        borrowOrders + QStringList{QStringLiteral("Encoder")},
        QStringLiteral("BorrowedFilms.rpt"),
        QStringLiteral("Borrowed Films Report"),
        // The sort code goes twice.
        [](const QString &revenueId, const QString &sortCode) {
            return QVariantList{revenueId, sortCode, sortCode};
        },
    };
    return kind;
}

const FilmLoanReportKind &ReturnedFilmsKind()
{
    static const FilmLoanReportKind kind = {
        QStringLiteral("Returned Films Report Options"),
        QStringLiteral("Returned Films Report"),
        borrowOrders + QStringList{QStringLiteral("Encoder (Borrow)"), QStringLiteral("Returned by"),
                                   QStringLiteral("Date Returned"), QStringLiteral("Encoder (Return)")},
        QStringLiteral("ReturnedFilms.rpt"),
        QStringLiteral("Returned Films Report"),
        [](const QString &revenueId, const QString &sortCode) {
            return QVariantList{revenueId, sortCode};
        },
    };
    return kind;
}

QString FilmLoanSortCode(int order)
{
    // Order 0 gives "A", 6 gives "G" (the last for borrowed films) and 9 gives "J" (the last for
    // returned films). The range is not checked here; the index must come from the kind's orders.
    return QString(QChar(u'A' + order));
}

void PrintFilmLoans(const FilmLoanReportKind &kind, const QString &sortCode)
{
    const QString path = platform::ProgramFolder() + QStringLiteral("\\Reports\\") + kind.file;
    if (!common::ReportFileThere(path)) return;
    // ShowReport below is given no report: it works on the one loaded here, so the two calls must
    // keep this order.
    ModFunc::LoadReport(path, QStringLiteral("RADIOLOGY"),
                        kind.parameters(common::Prog.CurrentRevenueID, sortCode));
    try {
        ModFunc::ShowReport(false, kind.caption, false, 1, QString(), QString(), QString(), QString(),
                            QString());
    } catch (const platform::ReportError &e) {
        // The report could not be laid out (its query failed): told, and the
        // options stay for another try.
        common::ReleaseCurrentReport();
        platform::MsgBox(QStringLiteral("The ") + kind.caption + QStringLiteral(" could not be shown. ") +
                             e.message() + QStringLiteral(" Please contact IT Department."),
                         platform::vbCritical, common::ProgramTitle);
    }
}

} // namespace reports
