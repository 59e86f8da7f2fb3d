/*
 * Writes a priced exam into its grid line and takes the writing back when the line is refused.
 * FillExamRow picks the in-patient or out-patient filler, and both write through a LineWriter that
 * remembers the columns touched. A refusal shows its message, clears those columns and returns
 * false, while an exception clears them and goes on to the caller. The two fillers run their
 * checks in different orders, so a step moved in one does not match the other by itself.
 */
#include "pricing/row_fill.h"

#include "common/checks.h"
#include "common/messages.h"
#include "common/state.h"
#include "platform/vb/vb.h"
#include "pricing/exam_pricer.h"
#include "pricing/validate_exams.h"

namespace pricing {

namespace vb = platform::vb;
using common::RequestKind;

// Works on a copy of the written columns, adds the price and fee columns whether or not they were
// written, and takes the department out last. The department therefore stays even when the caller
// lists it, as when the cursor stands in that column.
void ClearRefusedLine(common::GridCells &grid, const common::GridColumns &cols, int row,
                      const std::set<int> &written)
{
    std::set<int> cells = written;
    cells.insert({cols.price, cols.amount, cols.readerFee, cols.pfFee});
    cells.erase(cols.department);
    for (int col : cells)
        grid.SetText(row, col, QString());
}

namespace {

QString money(double value)
{
    return vb::Format(value, QStringLiteral("0.00"));
}

QString money(platform::Currency value)
{
    return vb::Format(value, QStringLiteral("0.00"));
}

// The line's cells as the call writes them, remembered so that a refusal
// can take them back.
class LineWriter {
public:
    LineWriter(ExamRowContext &context) : c_(context) {}
    // Writes that should vanish on refusal have to go through here, since text put straight into
    // the grid is not remembered.
    void Set(int col, const QString &text)
    {
        c_.grid.SetText(c_.row, col, text);
        written_.insert(col);
    }
    QString Text(int col) const { return c_.grid.Text(c_.row, col); }
    void Refuse(const Refusal &refusal)
    {
        platform::MsgBox(refusal.text, refusal.style, refusal.title);
        Clear();
    }
    void Clear() { ClearRefusedLine(c_.grid, c_.cols, c_.row, written_); }
    // The code is on the request already: the cell under the cursor goes
    // with what was written, and the entry box is placed anew.
    void RefuseDuplicate()
    {
        platform::MsgBox(QStringLiteral("Exam already selected."), platform::vbExclamation,
                         common::ProgramTitle);
        // The cell is left before its text is emptied and entered again only afterwards. Its
        // column is added to the set because the cursor cell may be one this call never wrote.
        if (c_.leaveCell) c_.leaveCell();
        written_.insert(c_.col);
        Clear();
        if (c_.enterCell) c_.enterCell();
    }
    // Reads the code back from the grid, so the code must be written before this is asked. Without
    // a hook from the window, no line counts as a duplicate.
    bool Duplicate() const
    {
        return c_.isExamAlreadySelected &&
               c_.isExamAlreadySelected(c_.row, Text(c_.cols.department), Text(c_.cols.code));
    }

private:
    ExamRowContext &c_;
    std::set<int> written_;
};

void lock(ExamRowContext &c, int col, bool locked)
{
    if (c.setColumnLocked) c.setColumnLocked(col, locked);
}

bool fillInPatient(ExamRowContext &c, const PricedExam &exam, LineWriter &line)
{
    const common::GridColumns &k = c.cols;
    line.Set(k.code, exam.code);
    line.Set(k.exam, exam.name);
    // Tests the code of the exam found, which has just been written, before the earlier-charge
    // check runs. A duplicate thus never reaches that check.
    if (line.Duplicate()) {
        line.RefuseDuplicate();
        return false;
    }
    line.Set(k.readerFee, money(exam.readerFee));
    line.Set(k.pfFee, money(exam.profFee));
    StoredProcs::CheckCurrentCharges(c.stayNumber, common::Prog.CurrentRevenueID, exam.code, exam.name);
    line.Set(k.regular, money(exam.price));
    line.Set(k.price, money(exam.price));
    line.Set(k.portable, QStringLiteral("0.00"));
    for (int col : {k.limit, k.beyond, k.company, k.stat, k.er, k.holiday})
        line.Set(col, QStringLiteral("0.00"));
    // Comes after the fees and prices are written, so a refusal here has all of them to take back.
    if (auto zero = ZeroPriceRefusal(RequestKind::InPatient, exam)) {
        line.Refuse(*zero);
        return false;
    }
    line.Set(k.canEdit, exam.canEdit ? QStringLiteral("Y") : QStringLiteral("N"));
    line.Set(k.classification, exam.classification);
    // The locks wait until the refusals are past. The quantity lock set here follows the one
    // ValidateExams makes from openQuantity, so for in-patients fixRate has the last word.
    lock(c, k.price, exam.fixRate);
    lock(c, k.quantity, exam.fixRate);
    line.Set(k.fixRate, exam.fixRate ? QStringLiteral("True") : QStringLiteral("False"));
    return true;
}

bool fillOutPatient(ExamRowContext &c, const PricedExam &exam, LineWriter &line)
{
    const common::GridColumns &k = c.cols;
    line.Set(k.code, exam.code);
    line.Set(k.exam, exam.name);
    // Refused before the earlier-charge check, unlike the in-patient order, so a refused price
    // costs no such read.
    if (auto zero = ZeroPriceRefusal(RequestKind::OutPatient, exam)) {
        line.Refuse(*zero);
        return false;
    }
    StoredProcs::CheckCurrentCharges(c.stayNumber, common::Prog.CurrentRevenueID, exam.code, exam.name);
    // The regular price, also with the Portable box ticked: the portable
    // mark-up comes with the mark-ups.
    line.Set(k.regular, money(exam.price));
    line.Set(k.price, money(exam.price));
    line.Set(k.canEdit, exam.canEdit ? QStringLiteral("Y") : QStringLiteral("N"));
    line.Set(k.classification, exam.classification);
    line.Set(k.readerFee, money(exam.readerFee));
    line.Set(k.pfFee, money(exam.profFee));
    lock(c, k.price, exam.fixRate);
    line.Set(k.fixRate, exam.fixRate ? QStringLiteral("True") : QStringLiteral("False"));
    if (line.Text(k.quantity).isEmpty()) line.Set(k.quantity, QStringLiteral("1"));
    double quantity = vb::Val(line.Text(k.quantity));
    // A quantity that reads as 0 counts as 1 for the amount only; the cell keeps its text.
    if (quantity == 0) quantity = 1;
    // Uses the price as shown in the cell, already rounded to two decimals: quantity 2 at 150.00
    // gives 300.00. The money format has no thousands comma, at which Val would stop reading.
    line.Set(k.amount, money(quantity * vb::Val(line.Text(k.price))));
    if (line.Duplicate()) {
        line.RefuseDuplicate();
        return false;
    }
    return true;
}

} // namespace

bool FillExamRow(ExamRowContext &context, const PricedExam &exam)
{
    LineWriter line(context);
    try {
        return context.kind == RequestKind::InPatient ? fillInPatient(context, exam, line)
                                                      : fillOutPatient(context, exam, line);
    } catch (...) {
        // Clears here because only this function holds the record of what was written. The bare
        // throw passes the same error on, and ValidateExams turns it into the message.
        line.Clear();
        throw;
    }
}

} // namespace pricing
