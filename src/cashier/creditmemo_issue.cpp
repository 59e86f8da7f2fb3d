/*
 * Issues a credit memo in two layers. The outer one repeats an attempt that the server rolled back
 * and settles what to report when the outcome of a commit is in doubt; the inner one makes a
 * single attempt in one transaction. Refusals such as an exam already credited come back as a
 * status, while database errors are thrown. The mark written just before the commit links the
 * layers: it lets the outer one find out afterwards whether the memo was kept.
 */
#include "cashier/creditmemo_issue.h"

#include "cashier/statements.h"

#include "common/save_mark.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

using common::Prog;

namespace cashier {

namespace {

// A grid cell as a number, the way the list shows it.
bool readNumber(const QString &cell, double &value)
{
    // The whole cell must be a number in plain notation: "1234.50" is read, while "1,234.50" and a
    // blank cell are refused.
    bool ok = false;
    value = cell.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

bool AcceptableORNumber(const QString &text)
{
    // The two characters are cut before trimming, so "OR123" passes but " OR123" does not: its
    // first two give only "O".
    return !text.trimmed().isEmpty() && text.left(2).trimmed() == QLatin1String("OR");
}

QString NextMemoNumber(const QString &revenueId, const QString &previous)
{
    // CT before XR15 joins to "CTXR15"; the first two characters and those from the fifth on give
    // "CT15". The cuts are fixed, so both section codes must be two characters long.
    const QString joined = revenueId + previous;
    return joined.left(2) + joined.mid(4);
}

namespace {
CreditMemoResult issueInOneTransaction(const CreditMemoIssue &issue, common::SaveMark &mark);
}

CreditMemoResult IssueCreditMemo(const CreditMemoIssue &memo)
{
    // A run the server rolled back kept nothing, its number included: the
    // memo is issued again, reading afresh what it credits.
    platform::SaveRuns runs;
    for (;;) {
        // A fresh mark for each attempt, so that the handler below asks about this attempt and not
        // an earlier one.
        common::SaveMark mark;
        try {
            return issueInOneTransaction(memo, mark);
        } catch (const platform::DbError &e) {
            if (runs.Again(e)) continue;
            CreditMemoResult result;
            // Asked before the mark is consulted: for a commit the disk left open, the note is
            // returned at once and no look-up is made.
            if (const std::optional<QString> note =
                    common::EndLeftOpenByDisk(e, QStringLiteral("credit memo"))) {
                result.status = CreditMemoResult::EndNotKnown;
                result.endNote = *note;
                return result;
            }
            // When the mark leaves no doubt about the end, the error goes to the caller unchanged.
            if (!mark.EndNotKnownAfter(e)) throw;
            // The commit's answer was lost: the memo may be on the server.
            switch (common::LearnSaveEnd(mark, QStringLiteral("credit memo"), &result.lastMemoNumber)) {
            // The status is still its default, Issued, and the look-up has filled in the memo
            // number, so the caller sees an ordinary success.
            case common::SaveEnd::Kept:
                return result;
            case common::SaveEnd::NotKept:
                throw platform::DbError(
                    e.Number(), e.Description() + QStringLiteral(" The server kept nothing of it."), e.Sql());
            case common::SaveEnd::NotKnown:
                break;
            }
            result.status = CreditMemoResult::EndNotKnown;
            result.endNote = common::SaveEndNotKnownNote(QStringLiteral("credit memo"));
            return result;
        }
    }
}

namespace {

CreditMemoResult issueInOneTransaction(const CreditMemoIssue &issue, common::SaveMark &mark)
{
    CreditMemoResult result;
    if (issue.lines.empty()) {
        result.status = CreditMemoResult::NothingListed;
        return result;
    }
    // Every amount and quantity read before anything is written.
    struct Figures {
        double amount = 0;
        double quantity = 0;
    };
    std::vector<Figures> figures;
    // Done ahead of the transaction, so a bad figure is refused before a number is drawn. The
    // figures keep the order of the lines, and the saving loop relies on both sharing an index.
    for (const CreditMemoLine &line : issue.lines) {
        Figures f;
        if (!readNumber(line.amount, f.amount) || !readNumber(line.quantity, f.quantity)) {
            result.status = CreditMemoResult::NotANumber;
            result.item = line.itemId.trimmed();
            return result;
        }
        figures.push_back(f);
    }

    platform::Connection &db = common::Db();
    platform::Transaction save(db);
    // The number first; a refusal below rolls it back with everything else.
    platform::Recordset drawn = common::Open(sql::DrawCreditMemoNumber());
    if (drawn.Eof()) {
        result.status = CreditMemoResult::NoCounter;
        return result;
    }
    const QString number = drawn.Text(QStringLiteral("CMAdvisenum")).trimmed();
    drawn.Close();
    // Every exam of the list, not only the current one, is tested for an
    // earlier advice under the receipt.
    for (const CreditMemoLine &line : issue.lines) {
        platform::Recordset count =
            common::Open(sql::CreditAdviceCount(issue.orNumber, line.itemId.trimmed()));
        if (!count.Eof() && platform::valueText(count.Value(0)).toLongLong() > 0) {
            result.status = CreditMemoResult::AlreadyCredited;
            result.item = line.itemId.trimmed();
            return result;
        }
    }
    const QString employee = common::UserEmployeeCode();
    // Both deletions must come before the loop; after it they would remove the rows it inserts.
    common::Run(sql::DeleteCreditMemoRowsOfOR(issue.orNumber));
    common::Run(sql::DeleteCreditMemoRowsOfUser(employee));
    QString memo;
    for (size_t i = 0; i < issue.lines.size(); ++i) {
        const CreditMemoLine &line = issue.lines[i];
        // The drawn number is shared by the whole memo and only the section code changes: with 15
        // drawn, lines of XR and CT get XR15 and CT15.
        memo = i == 0 ? line.revenueId + number : NextMemoNumber(line.revenueId, memo);
        const double amount = figures[i].amount;
        // The advice line takes the whole part of the quantity, while the memo row below keeps the
        // fraction: 2.5 is sent as 2 and as 2.5.
        const long long quantity = static_cast<long long>(figures[i].quantity);
        common::Run(sql::SaveCMAdvise(line.revenueId, memo, issue.orNumber.trimmed(), issue.patientName,
                                      line.itemId, amount, quantity, amount, employee));
        common::Run(sql::InsertCreditMemoRow(employee, line.slip, line.itemId, line.description,
                                             line.revenueId, amount, figures[i].quantity, issue.orNumber));
    }
    common::Run(sql::LogUserUpdate(employee, Prog.CurrentSectionForm,
                                   QStringLiteral("ISSUE CREDIT MEMO; ORNUM:") + issue.orNumber.trimmed() +
                                       QStringLiteral(" CMNUM:") + number));
    // Holds the last line's memo number, the same value a normal return gives, so that a look-up
    // after a lost answer can supply it.
    mark.Write(memo);
    save.Commit();
    result.lastMemoNumber = memo;
    return result;
}

} // namespace

} // namespace cashier
