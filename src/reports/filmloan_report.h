#pragma once
// The borrowed and returned films reports: the films of the current section
// out on loan, or brought back, in the order the user chooses. One window
// (frmFilmLoanReport) serves both; what differs is the kind below.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace reports {

struct FilmLoanReportKind {
    QString title;   // the window's
    QString heading; // on its band
    // The arrangements, in order; the n-th gives the sort code 'A' + n.
    QStringList orders;
    QString file;    // under the program folder's Reports
    QString caption; // the viewer window's
    // The report's values for a sort code, in order.
    QVariantList (*parameters)(const QString &revenueId, const QString &sortCode);
};
const FilmLoanReportKind &BorrowedFilmsKind();
const FilmLoanReportKind &ReturnedFilmsKind();

// The sort code of the n-th arrangement ("A" for the first).
QString FilmLoanSortCode(int order);

// Opens the kind's report for the current section in that order. A report
// file missing from the standard folder is told (and nothing opens).
void PrintFilmLoans(const FilmLoanReportKind &kind, const QString &sortCode);

} // namespace reports
