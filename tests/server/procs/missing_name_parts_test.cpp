// Names joined from their parts when a part is missing, on both servers, as
// the department uses them: Joy Miranda (H009504) has no middle name on file
// and her X-rays were stored without one; neither their requesting doctor
// (Dr. Elena Garcia, D004) nor their radiologist (Dr. Maria Santos, D001)
// has one. The worklist, its printed list, the request status board, the
// result window opened on each of her requests, the cancellation window and
// the printed result name them all; a request saved for a patient without a
// middle name stores an empty one and is listed by name.

#include "procs_fixture.h"

#include "app/hooks.h"
#include "common/institution.h"
#include "common/reports.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/galvet.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/radiosearch_component.h"
#include "platform/forms/keys.h"
#include "platform/printer/printer.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "resultprint/frmpreview.h"
#include "results/frmrequestnumentry.h"
#include "results/frmresultentry.h"
#include "server/dialect/dialect.h"
#include "worklist/frmrequeststatus.h"
#include "worklist/frmstatuspatientlist.h"
#include "worklist/worklist_query.h"

#include "support/dialog_script.h"
#include "support/program_fixture.h"
#include "support/report_text.h"
#include "support/ui.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

using common::Prog;
using namespace platform;

namespace {

class MissingNameParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgram();
        place_ = std::make_unique<testbackend::Place>(testbackend::Start::Demo);
        db = place_->connect();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
        // A Monday morning after the demo's X-rays of Joy Miranda.
        server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
        Prog.CurrentEmployeeCode = QStringLiteral("3001");
        Prog.RightVerifyResult = true;
        Prog.RightPreviousFiles = true;
        Prog.RightPrintWorklist = true;
        Prog.RisSetting38 = 3; // results print as composed pages, previewed
        Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        Prog.HospitalAddress = QStringLiteral("1 River Road");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        app::InstallProgramHooks();
        platform::AddPdfPrinter(QStringLiteral("Ward Laser"), paper());
        platform::SelectPrinter(QStringLiteral("Ward Laser"));

        exec("UPDATE BUILD_FILE..tbCoDoctor SET Middlename = NULL WHERE DoctorID IN ('D001', 'D004')");
        // A birth date of her own (the demo's follows the day it was built),
        // so that her ages are known: 31 on each request's day and on the
        // Monday after.
        exec("UPDATE PATIENT_DATA..tbMaster SET MiddleName = NULL, BirthDate = '1995-08-19' "
             "WHERE HospNum = 'H009504'");
        exec("UPDATE RADIOLOGY..tbXRRequest SET Birthdate = '1995-08-19' WHERE HospNum = 'H009504'");
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        platform::RemovePdfPrinter(QStringLiteral("Ward Laser"));
        platform::Report::SetPrinterFactory({});
        server::dialect::setClock({});
        ResetProgram();
        db.reset();
        place_.reset();
    }

    void exec(const QString &sql) { db->Execute(sql); }
    QString scalar(const QString &sql)
    {
        Recordset rs = db->Execute(sql);
        return rs.Eof() ? QString() : rs.Text(0);
    }
    QString paper() const { return out.filePath(QStringLiteral("paper.pdf")); }

    // The worklist on the days of Joy Miranda's X-rays, 8 to 12 December.
    frmStatusPatientList &worklist()
    {
        frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
        w.dtSearchStartDate->SetValue(QDateTime(QDate(2026, 12, 8), QTime(0, 0)));
        w.dtSearchEndDate->SetValue(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
        ui::Press(w.grdRequest, vbKeyF5);
        return w;
    }
    static int rowOf(frmStatusPatientList &w, const QString &request)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, worklist::ColAccession) == request) return r;
        return -1;
    }
    // The request chosen in the worklist and opened with F6: its window.
    static frmResultEntry *openFrom(frmStatusPatientList &w, const QString &request)
    {
        const int r = rowOf(w, request);
        if (r < 0) return nullptr;
        ui::ClickCell(w.grdRequest, r, worklist::ColPatientName);
        ui::Press(w.grdRequest, vbKeyF6);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = dynamic_cast<frmResultEntry *>(top);
                window && window->IsLoaded() && window->ReqRequestNum == request)
                return window;
        return nullptr;
    }
    // Blanks as the eye sees them on a printed line: one.
    static QString oneBlank(const QString &text)
    {
        return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    std::unique_ptr<testbackend::Place> place_;
    std::shared_ptr<Connection> db;
    QTemporaryDir settings, out;
    ScriptedDialogs dialogs;
};

const char *const Requests[] = {"8200001", "8200002", "8200003", "8200004"};

// The join itself, on the server the suite runs on: each part that is there
// once, one blank apart, the comma only between a last name and a given one;
// nothing at all is Null.
TEST_F(MissingNameParts, ANameIsJoinedFromThePartsItHas)
{
    struct Case {
        const char *last, *first, *middle;  // SQL values
        const char *surnameFirst, *inOrder; // "(null)" for Null
    } cases[] = {
        {"'Santos'", "'Maria'", "'Lopez'", "Santos, Maria Lopez", "Maria Lopez Santos"},
        {"'Santos'", "'Maria'", "NULL", "Santos, Maria", "Maria Santos"},
        {"'Santos'", "'Maria'", "''", "Santos, Maria", "Maria Santos"},
        {"'Santos'", "'Maria'", "'  '", "Santos, Maria", "Maria Santos"},
        {"' Santos '", "'Maria '", "' Lopez'", "Santos, Maria Lopez", "Maria Lopez Santos"},
        {"'Santos'", "NULL", "'Lopez'", "Santos, Lopez", "Lopez Santos"},
        {"'Santos'", "NULL", "NULL", "Santos", "Santos"},
        {"NULL", "'Maria'", "'Lopez'", "Maria Lopez", "Maria Lopez"},
        {"'O''Neil'", "'Patrick'", "NULL", "O'Neil, Patrick", "Patrick O'Neil"},
        {"NULL", "NULL", "NULL", "(null)", "(null)"},
        {"''", "' '", "''", "(null)", "(null)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.last) + " " + c.first + " " + c.middle);
        const QString parts =
            QStringLiteral("(SELECT CAST(%1 AS VARCHAR(30)) AS l, CAST(%2 AS VARCHAR(30)) AS f, "
                           "CAST(%3 AS VARCHAR(30)) AS m) p")
                .arg(QLatin1String(c.last), QLatin1String(c.first), QLatin1String(c.middle));
        const QString sql =
            QStringLiteral("SELECT ISNULL(%1, '(null)'), ISNULL(%2, '(null)') FROM %3")
                .arg(SqlSurnameFirst(QStringLiteral("p.l"), QStringLiteral("p.f"), QStringLiteral("p.m")),
                     SqlJoinedName({QStringLiteral("p.f"), QStringLiteral("p.m"), QStringLiteral("p.l")}),
                     parts);
        Recordset rs = db->Execute(sql);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.Text(0).toStdString(), c.surnameFirst);
        EXPECT_EQ(rs.Text(1).toStdString(), c.inOrder);
    }
}

// However the missing middle name was stored (Null as the demo and our own
// saves left it, empty as the hospital's masters hold it, or a blank), the
// worklist and its printed list name the patient with her age and sex.
TEST_F(MissingNameParts, TheWorklistAndItsPrintedListNameThePatient)
{
    for (const char *stored : {"NULL", "''", "' '"}) {
        SCOPED_TRACE(stored);
        exec(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET MiddleName = %1 WHERE HospNum = 'H009504'")
                 .arg(QLatin1String(stored)));
        frmStatusPatientList &w = worklist();
        for (const char *request : Requests) {
            SCOPED_TRACE(request);
            const int r = rowOf(w, request);
            ASSERT_GE(r, 1);
            EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColPatientName), "Miranda, Joy");
            EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColAge), "31");
            EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColSex), "F");
        }

        const QString pdf = out.filePath(QStringLiteral("list.pdf"));
        QFile::remove(pdf);
        dialogs.AnswerInput("Report Title ", QStringLiteral("X-rays of the week"));
        dialogs.OnShow("frmReport", [&](platform::Form &viewer) {
            ASSERT_NE(common::CurrentReport(), nullptr);
            common::CurrentReport()->ExportToPdf(pdf);
            viewer.Unload();
        });
        ui::Click(w.cmdPrintGrid);
        const QStringList lines = reporttext::PdfText(pdf).split(QLatin1Char('\n'));
        int listed = 0;
        for (const QString &line : lines)
            if (line.contains(QLatin1String("H009504"))) {
                ++listed;
                EXPECT_TRUE(oneBlank(line).contains(QLatin1String("H009504 Miranda, Joy ")))
                    << line.toStdString();
                EXPECT_TRUE(oneBlank(line).contains(QRegularExpression(QStringLiteral("\\b31\\b"))))
                    << line.toStdString();
            }
        EXPECT_EQ(listed, 4) << lines.join('\n').toStdString();
        w.Unload();
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(MissingNameParts, TheStatusBoardNamesThePatient)
{
    platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
    frmRequestStatus &w = ui::Open<frmRequestStatus>();
    w.dtStartDate->SetValue(QDateTime(QDate(2026, 12, 8), QTime(0, 0)));
    w.DTEndDate->SetValue(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    w.txtSearch->SetText(QString());
    ui::Type(w.txtSearch, QStringLiteral("miranda"));
    ui::Press(w.txtSearch, vbKeyReturn);
    QStringList seen;
    for (int r = 1; r < w.grdRequest->Rows(); ++r) {
        if (w.grdRequest->TextMatrix(r, frmRequestStatus::colHospNum) != QLatin1String("H009504")) continue;
        const QString request = w.grdRequest->TextMatrix(r, frmRequestStatus::colRequestNum);
        SCOPED_TRACE(request.toStdString());
        seen << request;
        EXPECT_EQ(w.grdRequest->TextMatrix(r, frmRequestStatus::colPatientName), "Miranda, Joy");
        EXPECT_EQ(w.grdRequest->TextMatrix(r, frmRequestStatus::colAge), "31");
        EXPECT_EQ(w.grdRequest->TextMatrix(r, frmRequestStatus::colSex), "F");
        // The row clicked: the panel beside the grid names her too.
        ui::ClickCell(w.grdRequest, r, frmRequestStatus::colPatientName);
        EXPECT_EQ(w.lblPatientName->Caption(), "Miranda, Joy");
        EXPECT_EQ(w.lblGender->Caption(), "F");
    }
    seen.sort();
    EXPECT_EQ(seen, QStringList({"8200001", "8200002", "8200003", "8200004"}));
}

// Each of her requests opened from the worklist: the new one as the request
// gives it, the draft, the verified and the released one as their results
// give them. The doctors are named by the parts they have, one blank apart,
// whether the doctors' master holds no middle name or an empty one.
TEST_F(MissingNameParts, TheResultWindowNamesTheDoctorsOfEveryRequest)
{
    struct Case {
        const char *request, *status, *physician, *radiologist;
    } cases[] = {
        {"8200001", "Pending", "Elena Garcia", "Maria Santos"},
        {"8200002", "Draft", "Garcia, Elena", "Maria Santos"},
        {"8200003", "Verified", "Garcia, Elena", "Maria Santos"},
        {"8200004", "Released", "Garcia, Elena", "Maria Santos"},
    };
    for (const char *stored : {"NULL", "''"}) {
        SCOPED_TRACE(stored);
        exec(QStringLiteral(
                 "UPDATE BUILD_FILE..tbCoDoctor SET Middlename = %1 WHERE DoctorID IN ('D001', 'D004')")
                 .arg(QLatin1String(stored)));
        frmStatusPatientList &list = worklist();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.request);
            EXPECT_EQ(list.grdRequest->TextMatrix(rowOf(list, c.request), worklist::ColStatusText), c.status);
            QPointer<frmResultEntry> w = openFrom(list, c.request);
            ASSERT_FALSE(w.isNull());
            EXPECT_EQ(w->txtRefPhysician->Text(), c.physician);
            EXPECT_EQ(w->txtRadiologist->Text(), c.radiologist);
            // Her name as her record gives it; the header keeps the blank an
            // empty middle name leaves.
            EXPECT_EQ(w->txtPatientName->Text().trimmed(), "Miranda, Joy");
            EXPECT_EQ(w->txtAgeSex->Text().section(QLatin1Char('/'), 1).trimmed(), "F");
            w->Unload();
        }
        list.Unload();
    }
}

// The cancellation window's verifier box, and the printed page of the
// verified result: the requesting physician and the radiologist who signs.
TEST_F(MissingNameParts, TheCancellationWindowAndThePrintedPageNameTheDoctors)
{
    dialogs.OnShow<frmRequestNumEntry>([&](frmRequestNumEntry &w) {
        ui::Type(w.txtRequestNum, QStringLiteral("8200003"));
        ui::Type(w.txtHospNum, QStringLiteral("H009504"));
        ui::Click(w.cmdRetrieve);
        EXPECT_EQ(w.txtRadiologist->Text(), "Maria Santos");
        EXPECT_EQ(w.txtPatientName->Text(), "Joy Miranda");
        ui::Click(w.cmdCancel);
    });
    frmRequestNumEntry::Default().Show(vbModal);

    frmStatusPatientList &list = worklist();
    QPointer<frmResultEntry> w = openFrom(list, QStringLiteral("8200003"));
    ASSERT_FALSE(w.isNull());
    ui::Click(w->cmdPrint1);
    resultprint::frmPreview &preview = resultprint::frmPreview::Default();
    ASSERT_TRUE(preview.Visible());
    dialogs.Answer("Do you want to Print this to PDF?", vbNo);
    ui::Click(preview.btnPreview(0));
    const QString page = reporttext::PdfText(paper());
    for (const char *expected : {"NAME : Miranda, Joy", "REQUESTING : Garcia, Elena"})
        EXPECT_TRUE(oneBlank(page).contains(QLatin1String(expected))) << expected << "\n"
                                                                      << page.toStdString();
    // The signatory's name as one line of words, one blank apart.
    EXPECT_TRUE(page.contains(QLatin1String("Maria Santos"))) << page.toStdString();
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A request saved at the out-patient window for a patient whose record has
// no middle name stores an empty one, as the hospital's records hold it,
// and the worklist names the patient.
TEST_F(MissingNameParts, ARequestSavedForAPatientWithoutAMiddleNameIsListedByName)
{
    Prog.CurrentEmployeeCode = QStringLiteral("2001");
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    common::LoadHospitalInfo();
    common::LoadRisSettings();
    auto &P = components::Program;
    P.RadioSearch = components::CreateObject<Dunmer::clsRadioSearch>();
    P.RadioSearch->Initialize_Classes();
    P.RadioSearch->RevenueID = Prog.CurrentRevenueID;
    P.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    P.CodeSearch->SearchMode = true;
    P.CodeSearch->Initialize_Classes();

    struct Case {
        const char *visit, *onRecord;
    } cases[] = {{"000001OPD", "NULL"}, {"000002OPD", "''"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.visit);
        const QString hosp =
            scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '%1'")
                       .arg(QLatin1String(c.visit)));
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET MiddleName = %1 WHERE HospNum = '%2'")
                 .arg(QLatin1String(c.onRecord), hosp));
        const QString name = scalar(QStringLiteral("SELECT LastName + ', ' + FirstName FROM "
                                                   "PATIENT_DATA..tbMaster WHERE HospNum = '%1'")
                                        .arg(hosp));
        ASSERT_FALSE(name.isEmpty());

        Galvet::clsOutpatientSearch visit;
        ASSERT_TRUE(visit.FillUpProperty(QLatin1String(c.visit)));
        dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
            const common::GridColumns &col = common::OutPatientColumns();
            w.txtDoctorID->SetText(QString());
            ui::Type(w.txtDoctorID, QStringLiteral("D004"));
            ui::Press(w.txtDoctorID, vbKeyReturn);
            ui::Type(w.txtReason, QStringLiteral("cough"));
            ui::ClickCell(w.grdTable, 1, col.department);
            ASSERT_TRUE(w.txtEntry->isVisible());
            ui::Press(w.txtEntry, vbKeyReturn);
            ASSERT_EQ(w.grdTable->Col(), col.code);
            w.txtEntry->SetText(QString());
            ui::Type(w.txtEntry, QStringLiteral("XR003"));
            ui::Press(w.txtEntry, vbKeyReturn);
            ui::Click(w.cmdSave);
        });
        requests::OpenOutPatient(visit);

        const QString where =
            QStringLiteral(
                " FROM RADIOLOGY..tbXRRequest WHERE IdNum = '%1' AND Code = 'XR003' AND TransDate >= "
                "'2026-12-14'")
                .arg(QLatin1String(c.visit));
        ASSERT_EQ(scalar("SELECT COUNT(*)" + where), "1");
        EXPECT_EQ(
            scalar("SELECT CASE WHEN MiddleName IS NULL THEN 'Null' ELSE '[' + MiddleName + ']' END" + where),
            "[]");

        frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
        w.dtSearchStartDate->SetValue(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        w.dtSearchEndDate->SetValue(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        ui::Press(w.grdRequest, vbKeyF5);
        const int r = rowOf(w, scalar("SELECT RequestNum" + where));
        ASSERT_GE(r, 1);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColPatientName), name);
        w.Unload();
    }
}

} // namespace
