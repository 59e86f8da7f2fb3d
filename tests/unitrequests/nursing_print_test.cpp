// The ward-request list's printing: the request form of the panel's request
// (marked printed at the click, at the viewer's Print at one site, by named
// values at another) and the list of the section's pending requests, each
// read back as the user sees it, from its PDF.
#include "nursing_fixture.h"

#include "common/reports.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "reports/frmreport.h"

#include "support/report_text.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using common::Prog;
using namespace unitrequests;

namespace {

class NursingPrint : public NursingListTest {
protected:
    // The demo's charged X-ray slip of admission 100002, and the patient's
    // hospital number.
    struct ChargedSlip {
        QString slip, hospNum;
    };
    static ChargedSlip chargedSlip()
    {
        return {scalar("SELECT TOP 1 RefNum FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '100002' "
                       "AND RevenueID = 'XR'"),
                scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '100002'")};
    }
};

TEST_F(NursingPrint, TheRequestFormOfThePanelsRequestPrintsAndTheRequestIsMarkedPrinted)
{
    sendWardRequest("XR9120", "100029", "XR004", "Limping since Monday");
    QString patient;
    reporttext::ShownReport shown;
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9120");
        patient = w.grdRequest->TextMatrix(rowOf(w, "XR9120"), ward::LastName);
        reporttext::ReadReports(dialogs, shown);
        ui::Click(w.cmdPrint);
        // The row shows printed after the next load only.
        EXPECT_NE(w.grdRequest->CellBackColor(rowOf(w, "XR9120"), 0), PrintedColor);
        loadAll(w);
        EXPECT_EQ(w.grdRequest->CellBackColor(rowOf(w, "XR9120"), 0), PrintedColor);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(shown.caption, "REQUESTFORM");
    EXPECT_EQ(shown.parameters, (QStringList{Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle,
                                             "XR", "XR9120", "from the ward"}));
    for (const QString &words : {QString("RADIOLOGY REQUEST FORM"), QString("XR9120"), patient,
                                 QString("Limping since Monday"), QString("100029"), QString("ROUTINE")})
        EXPECT_TRUE(shown.text.contains(words)) << words.toStdString() << "\n" << shown.text.toStdString();
    EXPECT_EQ(wardStatus("XR9120"), "P");
    // Still to be charged: the request window takes it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'XR9120'"),
              "1");
}

TEST_F(NursingPrint, WithNoRequestShownNothingPrintsAndNothingIsMarked)
{
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        dialogs.Answer("There is no found Nurse Request/Reference Number.");
        ui::Click(w.cmdPrint);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(dialogs.ShownModal().filter("frmReport").size(), 0);
}

// A ward's new request came in and the list was loaded again after the
// request was picked: the form and the mark are the panel's request's.
TEST_F(NursingPrint, TheFormIsThePanelsRequestAfterAReload)
{
    sendWardRequest("XR9121", "100030", "XR004", "Knee pain");
    reporttext::ShownReport shown;
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9121");
        sendWardRequest("XR9122", "100032", "XR005", "Wrist pain");
        loadAll(w);
        ASSERT_EQ(w.grdRequest->TextMatrix(w.grdRequest->Row(), ward::RequestNum), "XR9122");
        reporttext::ReadReports(dialogs, shown);
        ui::Click(w.cmdPrint);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(shown.parameters.value(4), "XR9121");
    EXPECT_TRUE(shown.text.contains("Knee pain"));
    EXPECT_EQ(wardStatus("XR9121"), "P");
    EXPECT_EQ(wardStatus("XR9122"), "");
}

// At K7VA the form's request is marked when the viewer prints it; a viewer
// closed unprinted leaves no number behind for another report's Print.
TEST_F(NursingPrint, AtK7VATheViewersPrintMarksTheRequestAndAnUnprintedViewerLeavesNothing)
{
    Prog.ClientCode = "K7VA";
    sendWardRequest("XR9123", "100033", "XR004", "Shoulder pain");
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9123");
        dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
            EXPECT_EQ(Prog.NurseCommRequestNum, "XR9123");
            EXPECT_EQ(wardStatus("XR9123"), "");
            ui::Click(viewer.cmdClose);
        });
        ui::Click(w.cmdPrint);
        EXPECT_EQ(Prog.NurseCommRequestNum, "");
        EXPECT_EQ(wardStatus("XR9123"), "");

        reports::frmReport::SetPrintAction([](platform::Report &report) { report.PrintOut(false); });
        QTemporaryDir out;
        platform::Report::SetPrinterFactory([&] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(out.filePath("form.pdf"));
            return printer;
        });
        dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
            ui::Click(viewer.cmdPrint);
            ui::Click(viewer.cmdClose);
        });
        ui::Click(w.cmdPrint);
        EXPECT_TRUE(reporttext::PdfText(out.filePath("form.pdf")).contains("Shoulder pain"));
        reports::frmReport::SetPrintAction({});
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(wardStatus("XR9123"), "P");
    EXPECT_EQ(Prog.NurseCommRequestNum, "");
}

TEST_F(NursingPrint, AtZORPTheFormTakesItsValuesByNameAndTheRequestIsMarkedAtOnce)
{
    Prog.ClientCode = "ZORP";
    sendWardRequest("XR9124", "100034", "XR004", "Hip pain");
    reporttext::ShownReport shown;
    openList([&](frmNursingRequest &w) {
        loadAll(w);
        pick(w, "XR9124");
        // No admission details at this site.
        EXPECT_EQ(w.lblChiefComplaint->Caption(), "");
        reporttext::ReadReports(dialogs, shown);
        ui::Click(w.cmdPrint);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(shown.caption, "Request Form ");
    EXPECT_EQ(shown.parameters,
              (QStringList{Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle, "XR9124"}));
    EXPECT_TRUE(shown.text.contains("Hip pain"));
    EXPECT_EQ(wardStatus("XR9124"), "P");
}

TEST_F(NursingPrint, TheListPrintsTheSectionsPendingRequests)
{
    reporttext::ShownReport shown;
    openList([&](frmNursingRequest &w) {
        reporttext::ReadReports(dialogs, shown);
        ui::Click(w.cmdPrintPending);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(shown.caption, "");
    EXPECT_EQ(shown.parameters, (QStringList{"0", "XR"}));
    for (const char *words : {"PENDING WARD REQUESTS", "XR9001", "XR9002", "XR9003", "NR8101", "printed"})
        EXPECT_TRUE(shown.text.contains(words)) << words << "\n" << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains("NR8003")); // ultrasound
}

// The request form of a charged slip lists its exams and supplies with
// their amounts only where the site prepares the two subreports with the
// slip, the section and the hospital number; elsewhere it shows neither.
TEST_F(NursingPrint, TheChargedRequestFormListsTheSlipsItemsOnlyWhenPrepared)
{
    const auto [slip, hospNum] = chargedSlip();
    ASSERT_FALSE(slip.isEmpty());
    const QString exam =
        scalar("SELECT TOP 1 Description FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = '" + slip + "'");
    const QString path = platform::ProgramFolder() + "\\Reports\\RadioConsultationCharged.rpt";
    const QVariantList values{
        slip, "XR", Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle, "CLERK", hospNum, ""};
    for (bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "not prepared");
        ModFunc::LoadReport(path, "RADIOLOGY", values);
        ASSERT_TRUE(Prog.ReportLoading);
        if (prepared)
            for (const char *sub : {"ItemCharged", "ItemCharged2"})
                ModFunc::PrepareSubreport(sub, "RADIOLOGY", {slip, "XR", hospNum});
        const QString text = reporttext::ReportText(*common::CurrentReport());
        common::ReleaseCurrentReport();
        EXPECT_TRUE(text.contains("RADIOLOGY REQUEST FORM"));
        EXPECT_EQ(text.contains("Examinations charged"), prepared) << text.toStdString();
        EXPECT_FALSE(text.contains("Supplies charged")) << text.toStdString(); // the slip has none
        EXPECT_EQ(text.count(exam), prepared ? 2 : 1) << text.toStdString();
    }
}

// A slip of two exams and a supply: the supplies print under the exams'
// total, and no word of the form over another.
TEST_F(NursingPrint, TheChargedRequestFormListsTheSuppliesUnderTheExams)
{
    const auto [slip, hospNum] = chargedSlip();
    ASSERT_FALSE(slip.isEmpty());
    // The suite's department is shared: what this test writes is undone.
    platform::Transaction undo(common::Db());
    const auto exec = [](const QString &sql) { common::Run(sql); };
    exec("UPDATE RADIOLOGY..tbXRRequest SET Amount = 500 WHERE RefNum = '" + slip + "'");
    for (const char *line : {"'99000001', 'XR004', 'Lumbosacral Spine', 500, '0'",
                             "'99000002', '100203', 'Syringe 10 mL', 500, '1'"})
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, Code, Description, Amount, issupply, "
                 "RevenueID, RefNum, HospNum, IdNum, Quantity, LastName, FirstName, TransDate) "
                 "SELECT TOP 1 %1, RevenueID, RefNum, HospNum, IdNum, 1, LastName, FirstName, TransDate "
                 "FROM RADIOLOGY..tbXRRequest WHERE RefNum = '%2'")
                 .arg(QLatin1String(line), slip));
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = '" + slip + "'"),
              "3");
    ModFunc::LoadReport(
        platform::ProgramFolder() + "\\Reports\\RadioConsultationCharged.rpt", "RADIOLOGY",
        {slip, "XR", Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle, "CLERK", hospNum, ""});
    ASSERT_TRUE(Prog.ReportLoading);
    for (const char *sub : {"ItemCharged", "ItemCharged2"})
        ModFunc::PrepareSubreport(sub, "RADIOLOGY", {slip, "XR", hospNum});
    const std::vector<reporttext::PdfWord> words =
        reporttext::PdfWordsOf(reporttext::ReportPdf(*common::CurrentReport()));
    common::ReleaseCurrentReport();
    EXPECT_EQ(reporttext::WordsOverWords(words), QStringList());
    const auto lowest = [&](const QString &text) { return reporttext::WordBox(words, text, true); };
    // The exams' total, then the supplies' heading, line and total.
    EXPECT_GT(lowest("Supplies").top(), lowest("1,000.00").bottom());
    EXPECT_GT(lowest("Syringe").top(), lowest("Supplies").bottom());
}

} // namespace
