// Cancelling a charge slip of twenty lines on an admitted patient of the
// demo department, as "&Proceed Cancel" posts it per charge slip: fourteen
// X-ray exams (with their revoke records and audit rows, two with built-in
// supplies), three doctors' fees and three supplies on the stock card, each
// line in its own transaction, then the slip marked. Goal: under 100 ms.

#include "unitrequests/cancellation.h"

#include "common/session.h"
#include "common/state.h"

#include "support/bench_support.h"
#include "support/xray_session.h"

#include <memory>
#include <vector>

namespace {

// What chargedSlip hands to the benchmark: the slip's header and its lines, matching the rows just
// written to the tables, in the form PostCancellation takes them.
struct Slip {
    unitrequests::CancelSlip slip;
    std::vector<unitrequests::CancelLine> lines;
};

// A new slip of twenty charged lines on admission 100015, numbered from `n`.
Slip chargedSlip(int n)
{
    auto &db = *benchsupport::DemoConnection();
    Slip s;
    // For n = 1 this is B1X. The same text goes into the RefNum or Reference column of every row
    // below, which ties the rows to the slip.
    const QString slip = QStringLiteral("B%1X").arg(n);
    s.slip = {slip,
              QStringLiteral("100015"),
              QStringLiteral("H000169"),
              QStringLiteral("215"),
              QString(),
              QStringLiteral("Benchmark"),
              slip,
              {}};
    for (int i = 0; i < 20; ++i) {
        // A 9, the slip number in five digits and the line index in two: n = 1 and i = 3 give
        // 90000103, so no two lines of a run share a request number.
        const QString request =
            QStringLiteral("9%1%2").arg(n, 5, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        if (i == 0) s.slip.transNo = request;
        QString revenue = QStringLiteral("XR"),
                code = i % 2 ? QStringLiteral("XR004") : QStringLiteral("XR001");
        QString amount = QStringLiteral("385.00"), location, inventory, supply = QStringLiteral("0");
        if (i == 3) code = QStringLiteral("XR008");
        if (i >= 14 && i < 17) {
            revenue = QStringLiteral("MD");
            code = QStringLiteral("D00%1").arg(i - 13);
            amount = QStringLiteral("150.00");
            supply = QStringLiteral("1");
        } else if (i >= 17) {
            revenue = QStringLiteral("CX");
            code = QStringLiteral("10020%1").arg(i - 15);
            amount = QStringLiteral("60.00");
            location = QStringLiteral("117");
            inventory = QStringLiteral("CS");
            supply = QStringLiteral("1");
        }
        db.Execute(QStringLiteral(
                       "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, "
                       "Code, Description, TransDate, Quantity, Amount, swfin, issupply) VALUES ('%1', "
                       "'%2', '%3', 'H000169', '100015', '%4', 'line', GETDATE(), 1, %5, 'X', '%6')")
                       .arg(request, revenue, slip, code, amount, supply));
        // Every line has its request row; its charge lies in one place only, the stock card for a
        // supply and the daily bill for an exam or a fee. DoctorID is filled for fees alone and is
        // NULL for exams.
        if (revenue == QLatin1String("CX"))
            db.Execute(
                QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, Reference, "
                               "Quantity, Amount, LocationID, InventoryCode, TransType) VALUES ('H000169', "
                               "'100015', '%1', '%2', 1, %3, '117', 'CS', 'O')")
                    .arg(code, slip, amount));
        else
            db.Execute(
                QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, RefNum, RevenueID, "
                               "ItemID, DoctorID, Quantity, Amount, DrCr, RequestNum) VALUES ('100015', "
                               "'H000169', '%1', '%2', '%3', %4, 1, %5, 'D', '%6')")
                    .arg(slip, revenue, code,
                         revenue == QLatin1String("MD") ? "'" + code + "'" : QStringLiteral("NULL"), amount,
                         request));
        // The values must agree with the rows inserted above. Location and inventory stay empty
        // for exams and fees.
        s.lines.push_back({code, QStringLiteral("line"), amount, QStringLiteral("1"), revenue, request,
                           location, inventory});
    }
    return s;
}

void BM_CancelTwentyLineSlip(benchmark::State &state)
{
    // The benchmark library may call this function several times while it settles the iteration
    // count; a counter starting again at 1 would insert the same slip and request numbers twice.
    static int n = 0; // each run of the function goes on with new slips
    for (auto _ : state) {
        // Writing the slip's rows is kept out of the measured time; only the posting and the
        // marking count.
        state.PauseTiming();
        const Slip s = chargedSlip(++n);
        state.ResumeTiming();
        for (const unitrequests::CancelLine &line : s.lines) {
            const unitrequests::LinePosting posted = unitrequests::PostCancellation(s.slip, line);
            if (!posted.posted) {
                state.SkipWithError(
                    (line.requestNum + QStringLiteral(": ") + posted.error).toStdString().c_str());
                // SkipWithError does not leave the loop by itself. Returning here also keeps a
                // slip with an unposted line from being marked cancelled.
                return;
            }
        }
        // Marked once, after all twenty lines have posted, and within the measured time.
        unitrequests::MarkSlipCancelled(s.slip.refNum);
    }
}
BENCHMARK(BM_CancelTwentyLineSlip)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchsupport::OpenXRaySession();
    common::Prog.SetupCancelRequestBy = true;
    return benchsupport::RunHeadless(argc, argv, benchsupport::CloseXRaySession);
}
