#pragma once
// The rules of lending films apart from the borrowing window: which requests
// a save names, and the dates and texts of a loan.

#include <QDateTime>
#include <QString>

#include <vector>

namespace masters {

// One row of the folder's exams: its request number and its mark ("Y").
struct FolderRow {
    QString requestNum;
    QString mark;
};

struct LoanRequests {
    QString requestNum;  // the request the save names
    QString requestList; // the marked requests, "|"-joined (folder loans)
};

// With "Borrow by Folder" ticked the marked rows' requests are lent: the
// list holds them in row order and the request named is the last of them
// (the window's own while none is marked). Unticked, marks do not count.
LoanRequests RequestsToLend(const QString &windowRequest, bool byFolder, const std::vector<FolderRow> &rows);

// An open loan as the borrowing window read it: who has the films, where,
// and since when (the stored stamp as it came).
struct OpenLoan {
    QString borrowedBy;
    QString location;
    QString borrowedDate;
};

// Whether the open loan read now is the one read earlier: a return saved
// against another loan would close it.
bool SameLoan(const OpenLoan &shown, const OpenLoan &now);

// A name or place typed with an apostrophe goes to the server with a
// backtick.
QString Backticked(const QString &text);

// A loan's stored date and time, read in any of the server's fixed forms;
// invalid when it cannot be read.
QDateTime LoanDateTime(const QString &stored);
// "hh:mm AM/PM" in every locale.
QString LoanTime(const QDateTime &at);

} // namespace masters
