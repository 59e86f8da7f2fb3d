// Money across two days on either server, as the clerk charges and cancels
// and the cashier and the manager print: what is taken off on a later day
// is a fact of that day, and the day it was charged reads the same whenever
// it is printed again; every line of a slip, a reader's fee too, can be
// taken off.
//
// The days: the suite's working morning (day 1) and the day after (day 2),
// on the demo department, written out by hand:
//  - admission 100049 (H000577): Chest PA and Lateral (XR002) read by
//    Dr. Reyes (D002) for 66.50, charged on day 1; the slip cancelled whole
//    on day 2. The day-1 fee reports read 66.50 (1 exam) on day 1 and again
//    on day 2; day 2's read -66.50 (-1 exam); the two days together 0.00
//    (0 exams). Its films (2 of 8 X 10) are day 1's films used, given back
//    on day 2.
//  - admission 100054 (H000637): Chest PA and Lateral (XR002) and Skull
//    AP/Lateral (XR003) read by Dr. Santos (D001) for 52.00 and 91.20, and
//    Lumbosacral Spine (XR004) read by Dr. Reyes for 97.50, on one slip of
//    day 1; on day 2, with X-ray cancelling per item, the skull and then its
//    fee: the slip's fees stand at 52.00 + 97.50 = 149.50.
#include "cashier_windows.h"
#include "fees_fixture.h"

#include "cashier/frmdoctorpf.h"
#include "cashier/frmpfstat.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "unitrequests/frmcancellation.h"

#include "app/frmmain.h"
#include "common/request_grid.h"
#include "common/server_time.h"
#include "common/state.h"
#include "lookups/frmsearchrequest.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "server/dialect/dialect.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using common::Prog;

namespace {

class MoneyAcrossDays : public CashierWindows {
protected:
    void SetUp() override
    {
        CashierWindows::SetUp();
        day1 = StoredProcs::GetServerDate().date();
        day2 = day1.addDays(1);
    }
    QString all(const QString &sql) { return rows::allRows(*department, sql); }
    // The server's clock on the morning of `day`.
    static void onDay(const QDate &day)
    {
        server::dialect::setClock([day] { return QDateTime(day, QTime(10, 0)); });
    }
    static QString digits(const QDate &day) { return day.toString(QStringLiteral("MMddyyyy")); }
    static void typeDate(platform::MaskedEdit *box, const QDate &day)
    {
        ui::Focus(box);
        box->setCursorPosition(0);
        ui::Type(box, digits(day));
    }

    // Charged in the in-patient window on the admission: each exam with its
    // reader and the reader's fee. The slip the save drew.
    struct Read {
        const char *exam, *reader, *fee;
    };
    QString charge(const QString &admission, std::initializer_list<Read> lines)
    {
        openAdmission(admission, [&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall");
            int row = 1;
            for (const Read &line : lines) {
                if (row > 1) enterToNextLine(w, c);
                typeExam(w, c, row, QString::fromLatin1(line.exam));
                typeCell(w, row, c.reader, QString::fromLatin1(line.reader));
                typeCell(w, row, c.readerFee, QString::fromLatin1(line.fee));
                ++row;
            }
            ui::Click(w.cmdSave);
        });
        EXPECT_FALSE(frmInPatient::Default().IsLoaded());
        return all(QStringLiteral("SELECT DISTINCT RefNum FROM BILLING..tbBillDailyBill WHERE IDNum = '%1'")
                       .arg(admission));
    }

    // The main window's request cancellation: the pick list searched by the
    // slip, the rows `tick` says ticked (given the rows as the list shows
    // them: request, description), then the window's clerk.
    using Ticks = std::function<QList<int>(const QStringList &listed)>;
    QStringList cancel(const QString &slip, const Ticks &tick,
                       const std::function<void(frmCancellation &)> &clerk)
    {
        QStringList listed;
        dialogs.OnShow<frmSearchRequest>([&](frmSearchRequest &w) {
            ui::Choose(w.cmbSearch, "ChargeSlip #");
            ui::Type(w.txtSearch, slip);
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                listed << w.grdTable->TextMatrix(r, frmSearchRequest::ColRequest) + " " +
                              w.grdTable->TextMatrix(r, 8);
            const QList<int> ticked = tick(listed);
            for (int r : ticked)
                ui::ClickCell(w.grdTable, r, frmSearchRequest::ColSlip);
            ui::Click(ticked.isEmpty() ? w.cmdClose : w.cmdSelect);
        });
        dialogs.OnShow<frmCancellation>(clerk);
        frmMain::Default().OpenRequestCancellation();
        return listed;
    }
    // The window's lines as "code revenue amount".
    static QStringList lines(frmCancellation &w)
    {
        QStringList out;
        for (int r = 1; r <= w.ExamRowCount; ++r)
            out << w.grdExams->TextMatrix(r, frmCancellation::ColCode) + " " +
                       w.grdExams->TextMatrix(r, frmCancellation::ColRevenue) + " " +
                       w.grdExams->TextMatrix(r, frmCancellation::ColAmount);
        return out;
    }
    // Proceed on the row chosen (per item) with a reason.
    void proceed(frmCancellation &w, int row = 0)
    {
        if (row > 0) ui::ClickCell(w.grdExams, row, frmCancellation::ColDescription);
        ui::Type(w.txtReason, "Requested twice");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
    }

    // "Daily Summary of Professional Fees" of a day, without the exams, as
    // the menu's daily report window prints it.
    QString dailyFees(const QDate &day) { return daily(QStringLiteral("DAILYPROFFEES"), day); }
    // The day's "Xray Film 24 Hours Report".
    QString films(const QDate &day) { return daily(QStringLiteral("24HOURS"), day); }
    QString daily(const QString &code, const QDate &day)
    {
        reporttext::ShownReport shown;
        reporttext::ReadReports(dialogs, shown);
        Prog.CurrentReportCode = code;
        dialogs.OnShow<frmDaily>([&](frmDaily &w) {
            typeDate(w.mskRange1, day);
            if (code == QLatin1String("DAILYPROFFEES"))
                dialogs.Answer("Do you want to include patients exam requests?", platform::vbNo);
            ui::Click(w.cmdOk);
            if (w.IsLoaded()) ui::Click(w.cmdCancel);
        });
        frmDaily::Default().Show(platform::vbModal);
        return shown.text;
    }
    // X-ray's "PF Report" of a period, from the report launcher.
    QString pfReport(const QDate &from, const QDate &to)
    {
        reporttext::ShownReport shown;
        reporttext::ReadReports(dialogs, shown);
        reports::frmDateRange &launcher = reports::frmDateRange::Default();
        launcher.ReportCode = QStringLiteral("PF_REPORT");
        dialogs.OnShow<reports::frmDateRange>([&](reports::frmDateRange &w) {
            typeDate(w.mskRange1, from);
            typeDate(w.mskRange2, to);
            ui::Click(w.cmdOk);
            if (w.IsLoaded() && w.Visible()) ui::Click(w.cmdCancel);
        });
        launcher.Show(platform::vbModal);
        return shown.text;
    }
    // A fee report's "Total:" line: exams, fees, paid, unpaid.
    static QString total(const QString &text)
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\bTotal:\\s+(-?[\\d,]+)\\s+(-?[\\d,]+\\.\\d\\d)"))
                .match(text);
        return m.hasMatch() ? m.captured(1) + " " + m.captured(2) : QStringLiteral("no total in ") + text;
    }
    // The lines of a report's text that name `what`.
    static QStringList linesOf(const QString &text, const QString &what)
    {
        QStringList found;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(what)) found << line.simplified();
        return found;
    }

    QDate day1, day2;
};

// Item: a reader's fee charged on day 1 and its slip cancelled on day 2.
// The day-1 reports printed again on day 2 read as on day 1; the reversal
// is day 2's, in the fee reports and among the films.
TEST_P(MoneyAcrossDays, AFeeTakenOffTheNextDayIsTakenOffThatDay)
{
    onDay(day1);
    const QString slip = charge(QStringLiteral("100049"), {{"XR002", "D002", "66.50"}});
    ASSERT_FALSE(slip.isEmpty());
    // The technologist records the chest's films: two of the first kind.
    const QString exam = all("SELECT RequestNum FROM RADIOLOGY..tbXRRequest WHERE RefNum = '" + slip +
                             "' AND RevenueID = 'XR'");
    department->Execute("RADIOLOGY..spRadio_UpdateFilmsUsed '2','" + exam +
                        "','2','0','0','0','0','0','0','0'");
    const QString feesOfDay1 = dailyFees(day1);
    const QString pfOfDay1 = pfReport(day1, day1);
    const QString filmsOfDay1 = films(day1);
    EXPECT_EQ(linesOf(feesOfDay1, slip).size(), 1) << qPrintable(feesOfDay1);
    EXPECT_TRUE(linesOf(feesOfDay1, slip).value(0).endsWith("1 66.50 0.00 66.50")) << qPrintable(feesOfDay1);

    // Day 2: the slip cancelled whole, as X-ray cancels.
    onDay(day2);
    ASSERT_TRUE(Prog.SetupCancelRequestBy);
    const QString chest = money(rate("XR", "XR002", roomClassOf("100049")));
    bool shown = false;
    cancel(
        slip, [](const QStringList &) { return QList<int>{1}; },
        [&](frmCancellation &w) {
            shown = true;
            EXPECT_EQ(lines(w), (QStringList{"XR002 XR " + chest, "D002 MD 66.50"}));
            proceed(w);
        });
    ASSERT_TRUE(shown);
    EXPECT_EQ(all("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE RefNum = '" + slip + "'"), "0");

    // Day 1 printed again on day 2 reads as it read on day 1.
    EXPECT_EQ(dailyFees(day1), feesOfDay1);
    EXPECT_EQ(pfReport(day1, day1), pfOfDay1);
    EXPECT_EQ(films(day1), filmsOfDay1);
    // Day 2 takes the fee off: -66.50, one exam fewer.
    const QString fees2 = dailyFees(day2);
    EXPECT_EQ(linesOf(fees2, slip).size(), 1) << qPrintable(fees2);
    EXPECT_TRUE(linesOf(fees2, slip).value(0).endsWith("-1 -66.50 0.00 -66.50")) << qPrintable(fees2);
    const QString pf2 = pfReport(day2, day2);
    EXPECT_EQ(linesOf(pf2, slip).size(), 1) << qPrintable(pf2);
    // The two days together: the fee and its reversal, 0.00 and no exam.
    const QString both = pfReport(day1, day2);
    const QStringList ofSlip = linesOf(both, slip);
    ASSERT_EQ(ofSlip.size(), 2) << qPrintable(both);
    EXPECT_TRUE(ofSlip[0].endsWith("1 66.50 0.00 66.50")) << qPrintable(both);
    EXPECT_TRUE(ofSlip[1].endsWith("-1 -66.50 0.00 -66.50")) << qPrintable(both);
    // The chest's two films: used on day 1, given back on day 2.
    const QString films2 = films(day2);
    EXPECT_EQ(linesOf(films2, "8 X 10"), QStringList{"1 8 X 10 -2 0 -2"}) << qPrintable(films2);
}

// Item: X-ray cancelling per item. The skull's reader's fee is listed in
// the cancellation's pick list after the skull, and once the skull is
// cancelled the fee is taken off on its own; the slip's fees then stand at
// what is left of them in "Doctor PF", the fee census and the statement.
TEST_P(MoneyAcrossDays, PerItemAReadersFeeIsTakenOffAfterItsExam)
{
    onDay(day1);
    const QString slip =
        charge(QStringLiteral("100054"),
               {{"XR002", "D001", "52.00"}, {"XR003", "D001", "91.20"}, {"XR004", "D002", "97.50"}});
    ASSERT_FALSE(slip.isEmpty());
    onDay(day2);
    department->Execute("UPDATE RADIOLOGY..tbRadioSetup SET cancelRequestby = '0' WHERE Department = 'XR'");
    enterSection("XR");
    ASSERT_FALSE(Prog.SetupCancelRequestBy);
    const QString skull = money(rate("XR", "XR003", roomClassOf("100054")));

    // The skull and its fee ticked; the skull cancelled.
    QString fee;
    const QStringList listed = cancel(
        slip,
        [&](const QStringList &rows) {
            for (int r = 0; r < rows.size(); ++r)
                if (rows[r].endsWith(QLatin1String("Skull AP/Lateral")) && r + 1 < rows.size()) {
                    fee = rows[r + 1].section(QLatin1Char(' '), 0, 0);
                    return QList<int>{r + 1, r + 2};
                }
            return QList<int>{};
        },
        [&](frmCancellation &w) {
            EXPECT_EQ(w.Label6->Caption(), "Request Cancellation - Per Item");
            EXPECT_EQ(lines(w), (QStringList{"XR003 XR " + skull, "D001 MD 91.20"}));
            proceed(w, 1);
        });
    QStringList described;
    for (const QString &row : listed)
        described << row.section(QLatin1Char(' '), 1);
    EXPECT_EQ(described,
              (QStringList{"Chest PA and Lateral", "DR. Santos, Maria Lopez", "Skull AP/Lateral",
                           "DR. Santos, Maria Lopez", "Lumbosacral Spine", "DR. Reyes, Antonio Cruz"}));
    ASSERT_FALSE(fee.isEmpty()) << qPrintable(listed.join(" / "));
    // Then the fee, on its own.
    bool shown = false;
    cancel(
        slip,
        [&](const QStringList &rows) {
            EXPECT_EQ(rows.size(), 5) << qPrintable(rows.join(" / "));
            for (int r = 0; r < rows.size(); ++r)
                if (rows[r].startsWith(fee + " ")) return QList<int>{r + 1};
            return QList<int>{};
        },
        [&](frmCancellation &w) {
            shown = true;
            EXPECT_EQ(lines(w), QStringList{"D001 MD 91.20"});
            proceed(w, 1);
        });
    ASSERT_TRUE(shown);

    // The bill: 52.00 + 91.20 - 91.20 of Dr. Santos, 97.50 of Dr. Reyes.
    EXPECT_EQ(all("SELECT DoctorID, SUM(Amount) FROM BILLING..tbBillDailyBill WHERE RefNum = '" + slip +
                  "' AND RevenueID = 'MD' GROUP BY DoctorID ORDER BY DoctorID"),
              "D001|52;D002|97.5");
    // "Doctor PF" of the slip.
    QStringList doctors;
    dialogs.OnShow<frmDoctorPF>([&](frmDoctorPF &w) {
        ui::Type(w.txtChargeSlip, slip);
        ui::Click(w.cmdFind);
        for (int r = 1; r < w.grdDetails->Rows(); ++r)
            if (!w.grdDetails->TextMatrix(r, 1).isEmpty())
                doctors << w.grdDetails->TextMatrix(r, 1) + " " +
                               QString::number(w.grdDetails->TextMatrix(r, 9).toDouble(), 'f', 2);
        w.Unload();
    });
    frmDoctorPF::Default().Show(platform::vbModal);
    EXPECT_EQ(doctors, (QStringList{"Maria Santos 52.00", "Antonio Reyes 97.50"}));
    // The fee census of the two days: the three fees on day 1, the skull's
    // taken off on day 2; the cashier cannot record a payment on that row.
    QStringList census;
    dialogs.OnShow<frmPFStat>([&](frmPFStat &w) {
        w.dtStart->SetValue(QDateTime(day1, QTime(0, 0)));
        w.dtEnd->SetValue(QDateTime(day2, QTime(0, 0)));
        ui::Click(w.cmdSearch);
        int reversal = 0;
        for (int r = 1; r <= w.lvwRequest->Count(); ++r) {
            if (w.lvwRequest->SubItem(r, 4) != slip) continue;
            census << QStringLiteral("%1 %2 %3")
                          .arg(w.lvwRequest->SubItem(r, 2), w.lvwRequest->SubItem(r, 3),
                               w.lvwRequest->SubItem(r, 7));
            if (w.lvwRequest->SubItem(r, 7).startsWith(QLatin1Char('-'))) reversal = r;
        }
        ASSERT_GT(reversal, 0);
        ClickListRow(w.lvwRequest, reversal);
        dialogs.Answer("This row is a fee taken off on " + day2.toString("MM/dd/yyyy") +
                       ", not a fee to be paid. Choose the fee's own row to record its payment.");
        ui::Click(w.cmdInsertOR);
        EXPECT_FALSE(w.fraManualBill->Visible());
        w.Unload();
    });
    frmPFStat::Default().Show(platform::vbModal);
    const QString d1 = day1.toString("MM/dd/yyyy"), d2 = day2.toString("MM/dd/yyyy");
    // The statement of account: the fee taken off on its day, the fees
    // standing at 52.00 + 91.20 + 97.50 - 91.20 = 149.50.
    const QString statement = statementText("H000637", "100054");
    EXPECT_EQ(after(statement, "TOTAL FEES"), "149.50") << qPrintable(statement);
    const QStringList takenOff = linesOf(statement, "-91.20");
    ASSERT_EQ(takenOff.size(), 1) << qPrintable(statement);
    EXPECT_TRUE(takenOff[0].startsWith(day2.toString("MM/dd/yyyy") + " " + slip + " PROFESSIONAL FEE"))
        << qPrintable(takenOff[0]);
    EXPECT_EQ(census, (QStringList{"PROFESSIONAL FEE - Maria Santos " + d1 + " 52",
                                   "PROFESSIONAL FEE - Maria Santos " + d1 + " 91.2",
                                   "PROFESSIONAL FEE - Antonio Reyes " + d1 + " 97.5",
                                   "CANCELLED: PROFESSIONAL FEE - Maria Santos " + d2 + " -91.2"}));
}

INSTANTIATE_TEST_SUITE_P(Servers, MoneyAcrossDays, EitherServer(), ServerName);

} // namespace
