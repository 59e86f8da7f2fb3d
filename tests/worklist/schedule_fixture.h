#pragma once
// Scheduling, appointments and out-patient request printing on a small
// department: X-ray current with its set-up row, two exams, a doctor, an
// admitted in-patient (100009, SANTOS) and a registered out-patient
// (000011OPD, O'NEIL), an open log-in row for the remarks, and the
// code-search component. Reports come from the program's own folder and a
// shown report is written to a PDF file the test reads back.

#include "support/program_fixture.h"
#include "support/report_text.h"
#include "support/request_rows.h"

#include "common/server_time.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/report/report.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"

#include <QTemporaryDir>

class ScheduleTest : public ProgramTest {
protected:
    ScheduleTest()
    {
        using common::Prog;
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentSectionForm = "XRAY";
        Prog.CurrentEmployeeCode = "E001";
        Prog.HospitalName = "Larkmoor Valley's Hospital";
        Prog.HospitalAddress = "1 Main Street";
        rows::openLogin(*db, "E001");
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
             "DeptNum, "
             "RequestTableName, resultTableName) VALUES ('XR', 2, 'XRAY', 'X', '1', 'RAD', 'tbXRRequest', "
             "'tbXRResult'), ('US', 3, 'ULTRA', 'U', '1', 'RAD', 'tbULRequest', 'tbULResult')");
        exec("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description) VALUES ('XR001', 'Chest PA'), "
             "('XR002', 'Skull AP/LAT')");
        rows::addSectionSetup(*db, "XR");
        rows::addSectionSetup(*db, "US");
        exec("UPDATE RADIOLOGY..tbRadioSetup SET BeyondRegHrsFrom = '17:00:00', BeyondRegHrsTo = '08:00:00'");
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        addExam("XR", "XR001", "Chest PA", 350);
        addExam("XR", "XR002", "Skull AP/LAT", 420);
        addExam("US", "US001", "Whole Abdomen", 1200);
        addPatient("H9", "SANTOS", "Ana");
        addPatient("H11", "O'NEIL", "Ben");
        rows::addDoctor(*db, "D001", "REYES", "Jose", "M");
        rows::addAdmission(*db, "100009", "H9", "201", "C");
        rows::addVisit(*db, "000011OPD", "H11");
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        platform::SetReportWindowFactory([this] { return std::make_unique<PdfWindow>(*this); });
    }

    QDate today() { return StoredProcs::GetServerDate().date(); }

    // The report window: writes the shown report to a PDF file.
    class PdfWindow : public platform::ReportWindow {
    public:
        explicit PdfWindow(ScheduleTest &test) : test_(test) {}
        void Open(platform::Report &report, const platform::ReportWindowSettings &settings) override
        {
            test_.shownCaptions << settings.caption;
            test_.shownPdf =
                test_.out.filePath(QStringLiteral("shown%1.pdf").arg(test_.shownCaptions.size()));
            report.ExportToPdf(test_.shownPdf);
        }
        void SetViewerOption(int, bool) override {}
        void SetResult(const platform::ReportWindowResult &) override {}
        void ShowExportButton() override {}
        void ShowConsignmentButton() override {}
        void ShowModal() override {}
        void ShowModeless(std::unique_ptr<platform::Report>) override {}

    private:
        ScheduleTest &test_;
    };

    // The last shown report's text, as pdftotext reads it.
    QString shownText() { return reporttext::PdfText(shownPdf); }

    QTemporaryDir out;
    QStringList shownCaptions;
    QString shownPdf;
};
