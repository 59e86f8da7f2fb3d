#pragma once
// The charge-slip counters and the numbers a save draws at its end, as both
// servers read them: which counter a scheme draws from, which tables hold
// the slips and request numbers already used, and the slips a save asks for
// when it stamps its numbers (spRadio_StampNumbers).
//
// A slip is built by its caller: a prefix, the number drawn, a suffix
// ("C" 3103 "X"). Told them, the server steps over a number whose slip a
// request, a hand-entered slip or a cash assessment of the department
// already carries: the counter moves past it, and the save goes on with the
// next free number rather than being refused for a number the department
// holds.

#include "server/procedure.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace server::procs {

// A counter column: of the rows of `table` ("RADIOLOGY..tbXROpd") whose
// `keyColumn` holds `key`, or of every row when `keyColumn` is empty (the
// section tables hold one row, their counter).
struct SlipCounter {
    QString table, column, keyColumn, key;
    // One counter whatever the spelling of its names.
    QString identity() const;
    // The condition selecting its rows, without WHERE ("" for every row).
    QString where() const;
};

// The counter of a scheme (spRadio_DrawChargeSlip): SETUP (the site set-up
// table, IPDSlip or OPDSlip of the revenue code), REVENUE and OTHER (the
// section master's ChargeSlipNum) or one of the seven section forms (their
// own table). An unknown scheme refuses the call, naming `procedure`.
SlipCounter slipCounter(ProcedureContext &context, const QString &procedure, const QString &scheme,
                        const QString &revenueId, bool inPatient);

// The tables ("DB..table") whose RefNum holds charge slips in use: the
// section request tables, the slips clerks entered by hand, the cash
// assessments (a site numbers its assessments from the slip counters).
// The department server's own draw (server/pg/numbers.sql) reads the same.
const QStringList &slipHolders();
// The tables whose RequestNum holds request numbers in use.
const QStringList &requestNumberHolders();

// Which of `slips` some row of slipHolders() carries.
QStringList usedSlips(ProcedureContext &context, const QStringList &slips);

// The slip's form: what comes before and after the number.
struct SlipForm {
    QString prefix, suffix;
    QString of(qlonglong number) const { return prefix + QString::number(number) + suffix; }
};

// Draws forms.size() (at least one) numbers that follow each other from the
// counter, a NULL counter counting as 1, and leaves the next one there; the
// first of them. When forms are given, numbers whose slips (number i built
// with forms[i]) are in use are passed over, and the counter ends past them.
// Nothing when the counter row does not exist.
std::optional<qlonglong> drawFreeNumbers(ProcedureContext &context, const SlipCounter &counter,
                                         const std::vector<SlipForm> &forms);

// A slip a save draws at its end: the provisional value its rows were
// written under, and the counters it may come from, in order: the first
// whose row exists gives it. Slips of one call drawn from the same counter
// follow each other (the reader's-fee slip is the one after the request's).
struct LateSlip {
    struct Candidate {
        SlipCounter counter;
        SlipForm form;
        QString revenueId; // the section the counter is of, for messages
        int index = 0;     // among the call's groups of values
    };
    QString provisional;
    std::vector<Candidate> candidates;
};

// The slips of a call of spRadio_StampNumbers: groups of six values,
// '<provisional slip>', '<scheme>', '<revenue code>', '<1 in-patient | 0>',
// '<prefix>', '<suffix>'; groups that repeat a provisional slip name its
// further counters. In the order first named.
std::vector<LateSlip> lateSlips(ProcedureContext &context, const QString &procedure,
                                const QVariantList &args);

// The message of a slip written and drawn from no counter.
QString noSlipMessage(const LateSlip &slip);

} // namespace server::procs
