// Printing to a file from the report windows on the demo department: the
// print dialog proposes the document's own name and the day in the user's
// documents folder, and a file that is there already is replaced only when
// the user says so.
#include "worklist/frmrequeststatus.h"

#include "app/hooks.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/state.h"
#include "platform/settings/settings.h"
#include "reports/frmdaterange.h"
#include "reports/frmreport.h"

#include "support/demo_suite.h"
#include "support/documents_folder.h"
#include "support/report_text.h"

#include <QDate>
#include <QFile>

using common::Prog;

namespace {

class PrintToFile : public DemoSuite {
protected:
    PrintToFile() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        reporttext::UseDemoXRayReports();
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void overwrite(const QString &file, const QByteArray &text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Patient H009504's slip printed again from the request status board:
    // the row of request 8200001, its popup's "Exams/Items"; in the slip's
    // window `user` prints, then the window is closed.
    void printSlip(const std::function<void(reports::frmReport &)> &user)
    {
        // From the first of the requests the demo department's files date
        // themselves (hers of 8 to 12 December 2026) to today.
        auto &board = ui::Open<frmRequestStatus>();
        const QDateTime now = StoredProcs::GetServerDate();
        board.dtStartDate->SetValue(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        board.DTEndDate->SetValue(now);
        board.txtSearch->SetText(QString());
        ui::Type(board.txtSearch, QStringLiteral("miranda"));
        ui::Press(board.txtSearch, platform::vbKeyReturn);
        int row = 0;
        for (int r = 1; r < board.grdRequest->Rows(); ++r)
            if (board.grdRequest->TextMatrix(r, frmRequestStatus::colRequestNum) == QLatin1String("8200001"))
                row = r;
        ASSERT_GT(row, 0);
        ui::ClickCell(board.grdRequest, row, frmRequestStatus::colPatientName);
        dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
            EXPECT_EQ(viewer.Caption(), QStringLiteral("Exam Charge Slip"));
            user(viewer);
            ui::Click(viewer.cmdClose);
        });
        dialogs.OnPopup("mnuFile",
                        [&](platform::Menu &) { ui::Click(board.mnuItemsChargeslipPrinting.get()); });
        ui::ClickCell(board.grdRequest, row, frmRequestStatus::colPatientName, Qt::RightButton);
        board.Unload();
    }

    DocumentsFolder documents;
    ScriptedDialogs dialogs;
};

} // namespace

// The first print goes to "Charge Slip C8201X <today>.pdf" as proposed; the
// second proposes the same file and asks: No keeps the first file and goes
// back to the print dialog, Yes replaces it.
TEST_F(PrintToFile, ASlipProposesItsNumberAndTheDayAndAsksBeforeReplacing)
{
    ASSERT_EQ(scalar("SELECT RefNum FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8200001'"), "C8201X");
    const QString slip = documents.file("Charge Slip C8201X " + today() + ".pdf");

    printSlip([&](reports::frmReport &viewer) {
        dialogs.AnswerPrintToProposedFile();
        ui::Click(viewer.cmdPrint);
    });
    ASSERT_EQ(dialogs.PrintProposals(), QStringList{slip});
    EXPECT_TRUE(reporttext::PdfText(slip).contains("C8201X")) << reporttext::PdfText(slip).toStdString();

    overwrite(slip, "kept");
    printSlip([&](reports::frmReport &viewer) {
        dialogs.AnswerPrintToProposedFile();
        dialogs.Answer(slip + " already exists.\nDo you want to replace it?", platform::vbNo);
        dialogs.AnswerPrintToFile(std::nullopt); // the dialog again: cancelled
        ui::Click(viewer.cmdPrint);
    });
    EXPECT_EQ(dialogs.PrintProposals(), QStringList({slip, slip, slip}));
    EXPECT_EQ(contents(slip), QByteArray("kept"));

    printSlip([&](reports::frmReport &viewer) {
        dialogs.AnswerPrintToProposedFile();
        dialogs.Answer("already exists", platform::vbYes);
        ui::Click(viewer.cmdPrint);
    });
    EXPECT_TRUE(contents(slip).startsWith("%PDF"));
    EXPECT_TRUE(reporttext::PdfText(slip).contains("C8201X"));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A report of a period goes under its title and the day.
TEST_F(PrintToFile, AReportProposesItsTitleAndTheDay)
{
    const QString report = documents.file("Audit Report " + today() + ".pdf");
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
        dialogs.AnswerPrintToProposedFile();
        ui::Click(viewer.cmdPrint);
        ui::Click(viewer.cmdClose);
    });
    reports::frmDateRange &launcher = reports::frmDateRange::Default();
    launcher.ReportCode = QStringLiteral("AUDIT");
    dialogs.OnShow<reports::frmDateRange>([&](reports::frmDateRange &l) {
        const QDate to = QDate::currentDate(), from = to.addDays(-30);
        for (auto [box, date] : {std::pair{l.mskRange1.get(), from}, std::pair{l.mskRange2.get(), to}}) {
            ui::Focus(box);
            box->setCursorPosition(0);
            ui::Type(box, date.toString(QStringLiteral("MMddyyyy")));
        }
        ui::Click(l.cmdOk);
        if (l.IsLoaded() && l.Visible()) ui::Click(l.cmdCancel);
    });
    launcher.Show(platform::vbModal);
    EXPECT_EQ(dialogs.PrintProposals(), QStringList{report});
    EXPECT_TRUE(contents(report).startsWith("%PDF"));
    EXPECT_EQ(dialogs.Pending(), 0u);
}
