// A slip of two exams, one of them cancelled since it was charged, printed
// again from the request status board as a clerk prints it: the charge slip
// of the standing row ("Chargeslip Printing") and its request form ("Print
// Request"), read back as they print. The cancelled exam is shown as
// cancelled, never counted in the slip's total, and the form does not ask
// for it.
#include "worklist/frmrequeststatus.h"

#include "app/hooks.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "unitrequests/statements.h"

#include "support/demo_suite.h"
#include "support/report_text.h"

#include <QRegularExpression>

using common::Prog;

namespace {

// Each test calls chargeAndCancel before board(), because the rows must exist when the board
// searches. The tests use different slips and request numbers (CGQ002 from 8960001, CGQ003 from
// 8960011), so rowOf, which matches on the slip, cannot take one test's rows for the other's.
class BoardCancelledExam : public DemoSuite {
protected:
    BoardCancelledExam() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        app::InstallProgramHooks();
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
    }

    // The slip of Ana Uy's visit 000003OPD charged today: Chest PA 350.00
    // and Lumbosacral Spine 715.00, the second cancelled as the
    // cancellation window cancels it (its request marked, its charge
    // reversed on the bill).
    void chargeAndCancel(const QString &slip, const QString &first)
    {
        // The second request takes the next number: 8960001 gives 8960002. The first must be plain
        // digits, as toLongLong turns other text into 0 and the second would become "1".
        const QString second = QString::number(first.toLongLong() + 1);
        const struct {
            QString request;
            const char *code, *exam, *amount;
        } lines[] = {{first, "XR001", "Chest PA", "350"}, {second, "XR004", "Lumbosacral Spine", "715"}};
        // Each exam gets a request row with swfin 'X' and a debit ('D') on the outpatient bill,
        // tied together by the slip and the request number. Both start out standing; only the step
        // after the loop sets them apart.
        for (const auto &l : lines) {
            common::Run(
                QStringLiteral(
                    "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, "
                    "Code, Description, TransDate, RequestDoctorCode, LastName, FirstName, MiddleName, "
                    "Sex, Quantity, Amount, UserID, swfin, issupply) VALUES ('%1', 'XR', '%2', "
                    "'H000009', '000003OPD', '%3', '%4', GETDATE(), 'D001', 'Uy', 'Ana', 'Tan', 'F', 1, "
                    "%5, '2001', 'X', '0')")
                    .arg(l.request, slip, QLatin1String(l.code), QLatin1String(l.exam),
                         QLatin1String(l.amount)));
            common::Run(
                QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, "
                               "ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr, "
                               "RequestNum) VALUES ('000003OPD', 'H000009', '%1', 'XR', '%2', '%3', 1, "
                               "%4, GETDATE(), '2001', 'D', '%5')")
                    .arg(slip, QLatin1String(l.code), QLatin1String(l.exam), QLatin1String(l.amount),
                         l.request));
        }
        // The cancellation comes from the program's own statement builder instead of updates
        // written here, so the test follows that statement if it changes. Request, item, amount
        // and slip must repeat what the loop inserted for the second exam: XR004 at 715.
        common::Run(unitrequests::sql::OutCancellation(
            QStringLiteral("2"), second, QStringLiteral("000003OPD"), QStringLiteral("XR004"),
            QStringLiteral("715"), slip, QStringLiteral("2001"), QStringLiteral("XR")));
        // Proves the cancellation reached the request before anything is printed. The table holds
        // "C" here, while the board shows the same row as "R". A failed ASSERT returns only from
        // this helper, which is also why it must return void.
        ASSERT_EQ(scalar(QStringLiteral("SELECT swfin FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '%1'")
                             .arg(second)),
                  "C");
    }

    // The board on today, searched.
    frmRequestStatus &board()
    {
        auto &w = ui::Open<frmRequestStatus>();
        // The rows are dated with GETDATE(), so the range takes the server's date and not the
        // local clock, which could be on another day.
        const QDateTime today = StoredProcs::GetServerDate();
        w.dtStartDate->SetValue(today);
        w.DTEndDate->SetValue(today);
        w.txtSearch->SetText(QString());
        // Return in the emptied search box runs the search, so the date range is set before it.
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        return w;
    }
    static int rowOf(frmRequestStatus &w, const QString &slip, const QString &code)
    {
        // Row 0 is the heading, so the search starts at 1 and 0 is free to mean "not found"; that
        // is why callers assert a result greater than 0.
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, frmRequestStatus::colRefNum) == slip &&
                w.grdRequest->TextMatrix(r, frmRequestStatus::colItemCode) == code)
                return r;
        return 0;
    }
    static QString oneBlank(QString text)
    {
        // Runs of blanks and tabs become one blank, so the expected texts don't depend on the
        // column spacing of the report. Line breaks are kept, because the request form's check
        // looks for the end of a line.
        return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), " ");
    }

    ScriptedDialogs dialogs;
};

TEST_F(BoardCancelledExam, TheSlipShowsTheCancelledExamAsCancelledAndTotalsWhatStands)
{
    // The slip is charged 350.00 + 715.00 = 1,065.00, and with the second exam cancelled 350.00
    // stands.
    chargeAndCancel(QStringLiteral("CGQ002"), QStringLiteral("8960001"));
    frmRequestStatus &w = board();
    const int standing = rowOf(w, "CGQ002", "XR001");
    const int cancelled = rowOf(w, "CGQ002", "XR004");
    ASSERT_GT(standing, 0);
    ASSERT_GT(cancelled, 0);
    EXPECT_EQ(w.grdRequest->TextMatrix(standing, frmRequestStatus::colStatus), "X");
    EXPECT_EQ(w.grdRequest->TextMatrix(cancelled, frmRequestStatus::colStatus), "R");

    // The standing row's slip, by the popup's "Chargeslip Printing".
    ui::ClickCell(w.grdRequest, standing, 3);
    reporttext::ShownReport shown;
    // The report reader and the popup's handler are both registered before the right click, since
    // the menu and the report open while that click is being handled; shown is filled once it
    // returns.
    reporttext::ReadReports(dialogs, shown);
    dialogs.OnPopup("mnuFile", [&w](platform::Menu &) { ui::Click(w.mnuChargeslipPrinting); });
    ui::ClickCell(w.grdRequest, standing, 3, Qt::RightButton);
    EXPECT_EQ(shown.caption, "Exam Charge Slip");
    const QString text = oneBlank(shown.text);
    EXPECT_TRUE(text.contains("XR001 Chest PA 1.00 350.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("XR004 Lumbosacral Spine 1.00 CANCELLED")) << text.toStdString();
    // The total must be the standing exam alone. The two checks after it rule out the cancelled
    // amount, whose place is taken by the word CANCELLED, and the sum of both exams, 1,065.00.
    EXPECT_TRUE(text.contains("TOTAL 350.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("715.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("1,065.00")) << text.toStdString();
    w.Unload();
}

TEST_F(BoardCancelledExam, TheRequestFormMarksTheCancelledExamAndNoStatOnIt)
{
    chargeAndCancel(QStringLiteral("CGQ003"), QStringLiteral("8960011"));
    // Both requests of the slip are marked, the cancelled one too. If STAT is missing from its
    // line, that is the form's doing and not a lack of data.
    common::Run("UPDATE RADIOLOGY..tbXRRequest SET isStat = '1' WHERE RefNum = 'CGQ003'");
    frmRequestStatus &w = board();
    const int standing = rowOf(w, "CGQ003", "XR001");
    ASSERT_GT(standing, 0);
    // "Print Request" is not offered on the cancelled row.
    ui::ClickCell(w.grdRequest, rowOf(w, "CGQ003", "XR004"), 3);
    EXPECT_FALSE(w.cmdPrint->isEnabled());

    // Clicking the standing row makes it the current one again, after the cancelled row had turned
    // the command off.
    ui::ClickCell(w.grdRequest, standing, 3);
    reporttext::ShownReport form;
    reporttext::ReadReports(dialogs, form);
    ui::Click(w.cmdPrint);
    EXPECT_EQ(form.caption, "Exam Request Form");
    const QString text = oneBlank(form.text);
    EXPECT_TRUE(text.contains("XR001 Chest PA 1.00 STAT")) << text.toStdString();
    // After the quantity only white space may follow up to the line's end, so a STAT printed on
    // the cancelled exam would fail the match.
    EXPECT_TRUE(text.contains(QRegularExpression("XR004 Lumbosacral Spine - CANCELLED 1.00\\s*\\n")))
        << text.toStdString();
    w.Unload();
}

} // namespace
