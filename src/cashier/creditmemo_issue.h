#pragma once
// Issuing a credit memo for the cancelled exams of an official receipt:
// one number drawn for the memo, one credit-advice line and one memo row
// per listed exam, the audit row, all in one transaction; nothing is
// written when any exam of the list was credited before under the receipt.

#include <QString>

#include <vector>

namespace cashier {

// An OR number the clerk may work: not blank, and its first two
// characters, trimmed, read "OR" (capitals).
bool AcceptableORNumber(const QString &text);
// The memo number of a later exam: its two-character section code in place
// of the previous exam's (XR15 then CT gives CT15).
QString NextMemoNumber(const QString &revenueId, const QString &previous);

// One listed exam, as the list shows it.
struct CreditMemoLine {
    QString slip;
    QString quantity;
    QString itemId;
    QString amount;
    QString description;
    QString revenueId;
};

struct CreditMemoIssue {
    QString orNumber;    // as held by the window
    QString patientName; // "Last, First Middle", trimmed
    std::vector<CreditMemoLine> lines;
};

struct CreditMemoResult {
    // EndNotKnown: the commit's answer was lost and whether the server kept
    // the memo could not be learned, or the disk left its commit open.
    enum Status {
        Issued,
        AlreadyCredited,
        NotANumber,
        NoCounter,
        NothingListed,
        EndNotKnown
    } status = Issued;
    // The item already credited, or whose quantity or amount is no number.
    QString item;
    // The memo number of the last credited exam.
    QString lastMemoNumber;
    // EndNotKnown: what the cashier is told of it.
    QString endNote;
};

// Issues the memo; a refusal writes nothing and draws no number.
CreditMemoResult IssueCreditMemo(const CreditMemoIssue &issue);

} // namespace cashier
