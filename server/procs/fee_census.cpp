// The professional-fee census kept with the bills: every doctor's fee the
// program charges adds its census row in the same transaction, and a fee's
// reversal lowers it, so that the fee reports and windows, which read the
// census, show what the bills hold. A census row is never deleted: the
// hospital's cashier records a fee's settlement on it.
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/vb/vb.h"

namespace server::procs {

using platform::Currency;

namespace {

// The section whose exam a fee on the slip goes with: the first exam
// charged on the slip to the stay; none when the slip holds none yet (a
// reader's fee on a slip of its own), the fee's request row giving it then.
// Read inside the census row's insert rather than before it: a save sends
// the rows it inserts with its next statement that waits, so a read of its
// own for each fee would cost the save a round trip to the department
// server per fee.
QString sectionOfSlip(const QString &bill, const QString &idNum, const QString &slip)
{
    return QStringLiteral("NULLIF((SELECT TOP 1 RevenueID FROM %1 WHERE RefNum = %2 AND IDNum = %3 "
                          "AND RevenueID NOT IN ('MD', 'RS', 'SN', 'RD') ORDER BY ChargeID), '')")
        .arg(bill, lit(slip), lit(idNum));
}

} // namespace

void addFeeCensusRow(ProcedureContext &ctx, const QString &bill, const QString &idNum, const QString &hospNum,
                     const QString &slip, const QString &doctorId, Currency fee)
{
    const QString section = sectionOfSlip(bill, idNum, slip);
    ctx.query(QStringLiteral("INSERT INTO RADIOLOGY..tbRadDailyCensusPF (IDNum, HospNum, DoctorID, "
                             "Description, TransDate, RefNum, ItemPrice, SectionID, RevenueID, ProfFee) "
                             "VALUES (%1, %2, %3, 'PROFESSIONAL FEE', GETDATE(), %4, %5, %6, %6, 0)")
                  .arg(lit(idNum), hospNum.isEmpty() ? QStringLiteral("NULL") : lit(hospNum), lit(doctorId),
                       lit(slip), moneyLiteral(fee), section));
    noteWritten(ctx, QStringLiteral("RADIOLOGY..tbRadDailyCensusPF"), QStringLiteral("RefNum"), slip);
}

void placeFeeCensusRows(ProcedureContext &ctx, const QString &idNum, const QString &slip,
                        const QString &doctorId, const QString &section)
{
    ctx.query(QStringLiteral("UPDATE RADIOLOGY..tbRadDailyCensusPF SET SectionID = %4, RevenueID = %4 "
                             "WHERE IDNum = %1 AND RefNum = %2 AND DoctorID = %3 AND RevenueID IS NULL")
                  .arg(lit(idNum), lit(slip), lit(doctorId), lit(section)));
}

void lowerFeeCensus(ProcedureContext &ctx, const QString &idNum, const QString &slip, const QString &doctorId,
                    Currency reversed)
{
    const ResultSet rs = ctx.queryOne(
        QStringLiteral("SELECT CensusID, ItemPrice FROM RADIOLOGY..tbRadDailyCensusPF WHERE IDNum = %1 AND "
                       "RefNum = %2 AND DoctorID = %3 AND ItemPrice > 0 ORDER BY CensusID DESC")
            .arg(lit(idNum), lit(slip), lit(doctorId)));
    Currency left = reversed;
    for (const auto &row : rs.rows) {
        if (left <= Currency()) break;
        const Currency price = platform::vb::CCur(row.at(1));
        const Currency part = price < left ? price : left;
        ctx.query(QStringLiteral("UPDATE RADIOLOGY..tbRadDailyCensusPF SET ItemPrice = ItemPrice - %1 "
                                 "WHERE CensusID = %2")
                      .arg(moneyLiteral(part), platform::valueText(row.at(0))));
        left = left - part;
    }
}

} // namespace server::procs
