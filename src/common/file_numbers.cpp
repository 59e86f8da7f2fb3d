/*
 * Proposes, stores and counts film file numbers per section. NextFileNumber only reads, so its
 * number is a proposal that StoreDrawnFileNumber must confirm through TakeDrawnFileNumber before
 * the patient gets it. StoreFileNumber makes no such check and takes the number as given. Both
 * stores run inside SaveMarked and keep the patient update and the counter step in one
 * transaction.
 */
#include "common/file_numbers.h"

#include "common/save_mark.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "platform/vb/vb.h"

namespace common {

namespace sql = statements;
using platform::vb::Trim;

std::optional<QString> NextFileNumber(const QString &section, FileNumberPrefixes prefixes)
{
    const platform::Recordset rs = Open(sql::FileNoSetup(section));
    if (rs.Eof()) return std::nullopt;
    QString prefix = rs.Text(QStringLiteral("FileNoPrefix"));
    // Each prepend goes in front of what is already there, so the order of these three lines is
    // the order of the prefixes read from right to left. Swapping them would give different
    // numbers.
    if (prefixes.hmo) prefix.prepend(Prog.SetupHMOFileNum);
    if (prefixes.foundation) prefix.prepend(Prog.SetupMerovinFileNum);
    if (prefixes.cash) prefix.prepend(Prog.SetupCashFileNum);
    // A number typed in by hand and stored for a patient keeps its folder:
    // the counter's next numbers that are already held are passed over.
    qlonglong next = Trim(rs.Text(QStringLiteral("FileNumber"))).toLongLong() + 1;
    // The look-up uses the prefixed number, so the same digits under another prefix do not count
    // as held. With the counter at 41 and 42 and 43 held, the loop stops at 44.
    while (!Open(sql::FileNumberHolder(section, prefix + QString::number(next))).Eof())
        ++next;
    return prefix + QString::number(next);
}

void StoreFileNumber(const QString &section, const QString &number, const FileNumberPatient &patient)
{
    SaveMarked(QStringLiteral("file number"), [&](SaveMark &mark) {
        platform::Transaction transaction(Db());
        mark.Write(number);
        Run(sql::FileNumUpdate(section, number, patient.hospNum, patient.last, patient.first,
                               patient.middle));
        // A blank box gives no folder a number: the counter stays.
        if (!Trim(number).isEmpty()) Run(sql::AdvanceFileNoCounter(section));
        transaction.Commit();
    });
}

bool TakeDrawnFileNumber(const QString &section, const QString &number)
{
    const platform::Recordset rs = Open(sql::AdvanceFileNoCounterIfNext(section, number));
    // No row, or any text but "1", counts as not advanced.
    return !rs.Eof() && rs.Text(QStringLiteral("Advanced")) == QLatin1String("1");
}

DrawnNumber StoreDrawnFileNumber(const QString &section, const QString &number,
                                 const FileNumberPatient &patient)
{
    DrawnNumber drawn = DrawnNumber::Stored;
    SaveMarked(QStringLiteral("file number"), [&](SaveMark &mark) {
        platform::Transaction transaction(Db());
        // The counter step comes first because its answer decides whether the patient may be
        // written at all. Leaving here skips the mark, the update and the Commit.
        if (!TakeDrawnFileNumber(section, number)) {
            drawn = DrawnNumber::TakenMeanwhile;
            return;
        }
        mark.Write(number);
        Run(sql::FileNumUpdate(section, number, patient.hospNum, patient.last, patient.first,
                               patient.middle));
        transaction.Commit();
    });
    return drawn;
}

} // namespace common
