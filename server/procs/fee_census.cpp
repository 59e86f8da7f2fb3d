// The professional-fee census kept with the bills: every doctor's fee the
// program charges adds its census row in the same transaction, and a fee's
// reversal adds a row of its own, dated when it is made, so that the fee
// reports and windows, which read the census by day, show what the bills
// hold on each day: a day printed again after a later reversal reads as it
// did. A census row is never deleted nor lowered: the hospital's cashier
// records a fee's settlement on it.
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/vb/vb.h"

#include <algorithm>
#include <vector>

namespace server::procs {

using platform::Currency;

namespace {

// The section whose exam a fee on the slip goes with: the first exam
// charged on the slip to the stay; none when the slip holds none yet (a
// reader's fee on a slip of its own), the fee's request row giving it then.
// Read inside the census row's insert rather than before it: a save sends
// the rows it inserts with its next statement that waits, so a read of its
// own for each fee would cost the save a round trip to the department
// server per fee. The slip and the stay are the statement's @slip and
// @idnum.
QString sectionOfSlip(const QString &bill)
{
    return QStringLiteral("NULLIF((SELECT TOP 1 RevenueID FROM %1 WHERE RefNum = @slip AND IDNum = @idnum "
                          "AND RevenueID NOT IN ('MD', 'RS', 'SN', 'RD') ORDER BY ChargeID), '')")
        .arg(bill);
}

} // namespace

void addFeeCensusRow(ProcedureContext &ctx, const QString &bill, const QString &idNum, const QString &hospNum,
                     const QString &slip, const QString &doctorId, Currency fee)
{
    // The values as parameters: the statement is the same text at every
    // fee, compiled once by the server rather than at every save.
    const QString section = sectionOfSlip(bill);
    ctx.query(QStringLiteral("INSERT INTO RADIOLOGY..tbRadDailyCensusPF (IDNum, HospNum, DoctorID, "
                             "Description, TransDate, RefNum, ItemPrice, SectionID, RevenueID, ProfFee) "
                             "VALUES (@idnum, @hospnum, @doctor, 'PROFESSIONAL FEE', GETDATE(), @slip, @fee, "
                             "%1, %1, 0)")
                  .arg(section),
              {{QStringLiteral("@idnum"), idNum},
               {QStringLiteral("@hospnum"), hospNum.isEmpty() ? QVariant() : QVariant(hospNum)},
               {QStringLiteral("@doctor"), doctorId},
               {QStringLiteral("@slip"), slip},
               {QStringLiteral("@fee"), QVariant::fromValue(fee)}});
    noteWritten(ctx, QStringLiteral("RADIOLOGY..tbRadDailyCensusPF"), QStringLiteral("RefNum"), slip);
}

void placeFeeCensusRows(ProcedureContext &ctx, const QString &idNum, const QString &slip,
                        const QString &doctorId, const QString &section)
{
    ctx.query(QStringLiteral("UPDATE RADIOLOGY..tbRadDailyCensusPF SET SectionID = @section, RevenueID = "
                             "@section WHERE IDNum = @idnum AND RefNum = @slip AND DoctorID = @doctor AND "
                             "RevenueID IS NULL"),
              {{QStringLiteral("@idnum"), idNum},
               {QStringLiteral("@slip"), slip},
               {QStringLiteral("@doctor"), doctorId},
               {QStringLiteral("@section"), section}});
}

void reverseFeeCensus(ProcedureContext &ctx, const QString &idNum, const QString &slip,
                      const QString &doctorId, Currency reversed)
{
    // Each fee's row of the visit, slip and doctor with what stands of it:
    // the fee less the reversals already written against it.
    const ResultSet rs = ctx.queryOne(
        QStringLiteral("SELECT c.CensusID, c.ItemPrice + ISNULL((SELECT SUM(r.ItemPrice) FROM "
                       "RADIOLOGY..tbRadDailyCensusPF r WHERE r.ReversesID = c.CensusID), 0) AS Standing "
                       "FROM RADIOLOGY..tbRadDailyCensusPF c WHERE c.IDNum = %1 AND c.RefNum = %2 AND "
                       "c.DoctorID = %3 AND c.ReversesID IS NULL ORDER BY c.CensusID DESC")
            .arg(lit(idNum), lit(slip), lit(doctorId)));
    struct Fee {
        QString censusId;
        Currency standing;
    };
    std::vector<Fee> fees;
    for (const auto &row : rs.rows) {
        const Currency standing = platform::vb::CCur(row.at(1));
        if (standing > Currency()) fees.push_back({platform::valueText(row.at(0)), standing});
    }
    // A reversal takes off one fee line of the slip: the fee standing at
    // exactly that amount is the one taken off (two fees of one reader on a
    // slip are told apart by their amounts), else the newest first.
    std::stable_partition(fees.begin(), fees.end(), [&](const Fee &f) { return f.standing == reversed; });
    Currency left = reversed;
    for (const Fee &fee : fees) {
        if (left <= Currency()) break;
        const Currency part = fee.standing < left ? fee.standing : left;
        ctx.query(
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadDailyCensusPF (IDNum, HospNum, DoctorID, "
                           "Description, TransDate, RefNum, ItemPrice, SectionID, RevenueID, ProfFee, "
                           "ReversesID) SELECT IDNum, HospNum, DoctorID, 'CANCELLED: ' + "
                           "ISNULL(Description, 'PROFESSIONAL FEE'), GETDATE(), RefNum, %1, SectionID, "
                           "RevenueID, 0, CensusID FROM RADIOLOGY..tbRadDailyCensusPF WHERE CensusID = %2")
                .arg(moneyLiteral(-part), fee.censusId));
        left = left - part;
    }
}

} // namespace server::procs
