// Patients the department may well have, whose records are legal but odd:
// parts of a name missing (Null, empty or a blank), no sex and no birth date,
// a surname stored with its apostrophe and another with the backtick the
// entry windows store for one, letters beyond ASCII, a name of 73
// characters, a baby the day before his first birthday, a woman the day
// before her 105th and a man born on 29 February. Each has an X-ray of the
// day (a Monday, 14 December 2026), registered as an out-patient, and a cash
// assessment line of the day; on either server the lists, searches and
// printed lists of the department find each of them, name them as stored
// (a printed page with the apostrophe a stored backtick stands for), and
// give their age.

#include "procs_fixture.h"

#include "app/hooks.h"
#include "assessment/frmassessstatus.h"
#include "common/reports.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/galvet.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"
#include "platform/forms/keys.h"
#include "platform/printer/printer.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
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

#include <algorithm>
#include <map>

using common::Prog;
using namespace platform;

namespace {

struct OddPatient {
    const char *what;
    const char *hosp, *request;
    const char *last, *first, *middle; // SQL values
    const char *sex, *birth;           // SQL values
    const char *named;                 // the list's name: last name first
    const char *age;                   // on 14 December 2026; "" without a birth date
    const char *sexShown;
};

// The 73 characters of "Villanueva-Dela Cruz y Montemayor, Maximiliano
// Bartolome Santillana-Roque".
const OddPatient oddPatients[] = {
    {"no last name (Null)", "HODD01", "8290101", "NULL", "'Nameless'", "'Cruz'", "'M'", "'1980-05-05'",
     "Nameless Cruz", "46", "M"},
    {"an empty last name", "HODD02", "8290102", "''", "'Emptyname'", "''", "'F'", "'1980-05-05'", "Emptyname",
     "46", "F"},
    {"a blank last and middle name", "HODD03", "8290103", "' '", "'Blankname'", "' '", "'F'", "'1980-05-05'",
     "Blankname", "46", "F"},
    {"no given names, sex or birth date", "HODD04", "8290104", "'Quigley'", "NULL", "NULL", "NULL", "NULL",
     "Quigley", "", ""},
    {"an apostrophe stored", "HODD05", "8290105", "'O''Hanlon'", "'Aoife'", "'Mary'", "'F'", "'1990-01-31'",
     "O'Hanlon, Aoife Mary", "36", "F"},
    {"a backtick stored", "HODD06", "8290106", "'D`Souza'", "'Priya'", "NULL", "'F'", "'1990-01-31'",
     "D`Souza, Priya", "36", "F"},
    {"letters beyond ASCII", "HODD07", "8290107", "'Peña'", "'José'", "'Ibáñez'", "'M'", "'1975-06-30'",
     "Peña, José Ibáñez", "51", "M"},
    {"a name of 73 characters", "HODD08", "8290108", "'Villanueva-Dela Cruz y Montemayor'",
     "'Maximiliano Bartolome'", "'Santillana-Roque'", "'M'", "'1975-06-30'",
     "Villanueva-Dela Cruz y Montemayor, Maximiliano Bartolome Santillana-Roque", "51", "M"},
    {"the day before the first birthday", "HODD09", "8290109", "'Tanaka'", "'Baby Boy'", "NULL", "'M'",
     "'2025-12-15'", "Tanaka, Baby Boy", "0", "M"},
    {"the day before the 105th birthday", "HODD10", "8290110", "'Lapuz'", "'Consuelo'", "'Uy'", "'F'",
     "'1921-12-15'", "Lapuz, Consuelo Uy", "104", "F"},
    {"born on 29 February", "HODD11", "8290111", "'Leapman'", "'Feliz'", "NULL", "'M'", "'2000-02-29'",
     "Leapman, Feliz", "26", "M"},
};

class OddRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgram();
        place_ = std::make_unique<testbackend::Place>(testbackend::Start::Demo);
        db = place_->connect();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
        server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        Prog.RightPreviousFiles = true;
        Prog.RightPrintWorklist = true;
        Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
        Prog.HospitalAddress = QStringLiteral("1 River Road");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        app::InstallProgramHooks();

        // Two requesting doctors of odd names: a surname alone, beyond ASCII,
        // and one stored with its apostrophe and an empty middle name.
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename) VALUES "
             "('DODD1', 'M.D.', 'Ñuñez', NULL, NULL)");
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename) VALUES "
             "('DODD2', 'M.D.', 'O''Day', 'Kieran', '')");
        int n = 0;
        for (const OddPatient &p : oddPatients) {
            ++n;
            const QString hosp = QLatin1String(p.hosp);
            const QString visit = QStringLiteral("ODD%1OPD").arg(n, 4, 10, QLatin1Char('0'));
            const QString names = QStringLiteral("%1, %2, %3").arg(p.last, p.first, p.middle);
            exec(QStringLiteral(
                     "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, "
                     "Sex, BirthDate, CivilStatus, PatientClass, AccountNum) VALUES ('%1', %2, %3, "
                     "%4, '1', 'P', 'C0001')")
                     .arg(hosp, names, p.sex, p.birth));
            exec(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AccountNum, RegDate, "
                               "DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('%1', '%2', 'C0001', "
                               "'2026-12-14 07:30:00.000', 'D004', 'C', 'A', 'P')")
                    .arg(visit, hosp));
            exec(QStringLiteral(
                     "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, "
                     "IdNum, Code, Description, TransDate, RoomID, RequestDoctorCode, LastName, "
                     "FirstName, MiddleName, Birthdate, Sex, Quantity, Amount, UserID) VALUES ('%1', "
                     "'XR', 'C99%2X', '%3', '%4', 'XR001', 'Chest PA', '2026-12-14 08:%2:00.000', "
                     "'OPD', %8, %5, %6, %7, 1, 350, '2001')")
                     .arg(QLatin1String(p.request), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')),
                          hosp, visit, names, p.birth, p.sex)
                     .arg(n == 1   ? QStringLiteral("'DODD1'")
                          : n == 5 ? QStringLiteral("'DODD2'")
                                   : QStringLiteral("'D004'")));
            // The assessment's name as the assessment window writes it.
            exec(QStringLiteral(
                     "INSERT INTO BILLING..tbCashAssessment (RefNum, AssessNum, Gtype, Name, TransDate, "
                     "RevenueID, "
                     "ItemID, Quantity, Amount, UserID, IDNum, HospNum, DoctorID, DepartmentID, isDoctorFee, "
                     "RecordStatus, ORNumber, DateEntered) VALUES ('XR99%1', 'XR99%1', '2', %2, "
                     "'2026-12-14 09:%1:00.000', 'XR', 'XR001', 1, 350, '2001', '%3', '%4', 'D004', 'XR', "
                     "'0', "
                     "'', NULL, '2026-12-14 09:%1:00.000')")
                     .arg(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')),
                          SqlLiteral(QString::fromUtf8(p.named)), visit, hosp));
        }
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        platform::Report::SetPrinterFactory({});
        server::dialect::setClock({});
        ResetProgram();
        db.reset();
        place_.reset();
    }

    void exec(const QString &sql) { db->Execute(sql); }
    static QString oneBlank(const QString &text)
    {
        return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }
    // A name as a printed page gives it: a backtick stored for an apostrophe
    // prints as the apostrophe, as the result page prints it.
    static QString printedName(const OddPatient &p)
    {
        return QString::fromUtf8(p.named).replace(QLatin1Char('`'), QLatin1Char('\''));
    }

    // The worklist of 14 December with the text typed into its search box.
    frmStatusPatientList &worklist(const QString &typed = {})
    {
        frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
        w.dtSearchStartDate->SetValue(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        w.dtSearchEndDate->SetValue(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        w.txtSearch->SetText(QString());
        if (!typed.isEmpty()) ui::Type(w.txtSearch, typed);
        ui::Press(w.grdRequest, vbKeyF5);
        return w;
    }
    static int worklistRow(frmStatusPatientList &w, const QString &request)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, worklist::ColAccession) == request) return r;
        return -1;
    }
    // The request status board of 14 December with the text typed.
    frmRequestStatus &board(const QString &typed = {})
    {
        platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
        frmRequestStatus &w = ui::Open<frmRequestStatus>();
        w.dtStartDate->SetValue(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        w.DTEndDate->SetValue(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        w.txtSearch->SetText(QString());
        if (!typed.isEmpty()) ui::Type(w.txtSearch, typed);
        ui::Press(w.txtSearch, vbKeyReturn);
        return w;
    }
    static int boardRow(frmRequestStatus &w, const QString &request)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, frmRequestStatus::colRequestNum) == request) return r;
        return -1;
    }

    std::unique_ptr<testbackend::Place> place_;
    std::shared_ptr<Connection> db;
    QTemporaryDir settings, out;
    ScriptedDialogs dialogs;
};

// The worklist of the day with nothing typed lists each of them, named as
// stored (last name first), with age and sex.
TEST_F(OddRows, TheWorklistListsNamesAndAgesEach)
{
    frmStatusPatientList &w = worklist();
    int n = 0;
    for (const OddPatient &p : oddPatients) {
        SCOPED_TRACE(p.what);
        ++n;
        const int r = worklistRow(w, QLatin1String(p.request));
        ASSERT_GE(r, 1);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColPatientName).toStdString(), p.named);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColAge).toStdString(), p.age);
        // The birth date stored, '1980-05-05', listed as 05/05/1980.
        const QString birth = QString::fromLatin1(p.birth);
        EXPECT_EQ(
            w.grdRequest->TextMatrix(r, worklist::ColBirthdate),
            birth == QLatin1String("NULL")
                ? QString()
                : QDate::fromString(birth.mid(1, 10), QStringLiteral("yyyy-MM-dd")).toString("MM/dd/yyyy"));
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColSex).toStdString(), p.sexShown);
        // Requested at 8:01, 8:02, ... of 14 December.
        const QString minute = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColTransactionDate),
                  "Dec 14 2026  8:" + minute + "AM");
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColSortingDate), "26121408" + minute + "00");
    }
}

// Names corrected by another program straight in the request table (as an
// older workstation writes them), a letter's case alone too, are listed
// corrected at the worklist's next page, on either server.
TEST_F(OddRows, NamesCorrectedElsewhereAreListedCorrectedAtTheNextPage)
{
    frmStatusPatientList &w = worklist();
    ASSERT_GE(worklistRow(w, QStringLiteral("8290104")), 1);
    exec(QString::fromUtf8(
        "UPDATE RADIOLOGY..tbXRRequest SET FirstName = 'Ian' WHERE RequestNum = '8290104' "
        "UPDATE RADIOLOGY..tbXRRequest SET LastName = 'O`Hanlon-Peña', MiddleName = NULL "
        "WHERE RequestNum = '8290105' "
        "UPDATE RADIOLOGY..tbXRRequest SET LastName = 'PEÑA' WHERE RequestNum = '8290107' "
        "UPDATE RADIOLOGY..tbXRRequest SET LastName = NULL WHERE RequestNum = '8290109' "
        "UPDATE RADIOLOGY..tbXRRequest SET LastName = 'Cruz' WHERE RequestNum = '8290101'"));
    ui::Press(w.grdRequest, vbKeyF5);
    const std::map<QString, std::string> listed{
        {"8290101", "Cruz, Nameless Cruz"}, {"8290104", "Quigley, Ian"}, {"8290105", "O`Hanlon-Peña, Aoife"},
        {"8290107", "PEÑA, José Ibáñez"},   {"8290109", "Baby Boy"},     {"8290110", "Lapuz, Consuelo Uy"},
    };
    for (const auto &[request, name] : listed) {
        SCOPED_TRACE(request.toStdString());
        const int r = worklistRow(w, request);
        ASSERT_GE(r, 1);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, worklist::ColPatientName).toStdString(), name);
    }
}

// The request status board of the day with nothing typed: every request of
// the day, the patient without a last name too.
TEST_F(OddRows, TheStatusBoardListsNamesAndAgesEach)
{
    frmRequestStatus &w = board();
    for (const OddPatient &p : oddPatients) {
        SCOPED_TRACE(p.what);
        const int r = boardRow(w, QLatin1String(p.request));
        ASSERT_GE(r, 1);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, frmRequestStatus::colPatientName).toStdString(), p.named);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, frmRequestStatus::colAge).toStdString(), p.age);
        EXPECT_EQ(w.grdRequest->TextMatrix(r, frmRequestStatus::colSex).toStdString(), p.sexShown);
    }
}

// A last name typed finds its patients by its start, whichever form of an
// apostrophe the clerk types (the worklist's box shows it as a backtick)
// and the name is stored in; the start of a name beyond ASCII in any case.
TEST_F(OddRows, ATypedLastNameFindsItsPatientWhateverItsApostrophe)
{
    const struct {
        const char *typed;
        QStringList requests;
    } cases[] = {
        {"O'Hanlon", {"8290105"}}, {"o`hanlon, ao", {"8290105"}}, {"D'Souza", {"8290106"}},
        {"d`s", {"8290106"}},      {"Pe", {"8290107"}},           {"Villanueva-Dela", {"8290108"}},
        {"Quigley", {"8290104"}},  {"O'Hanlon, Z", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList listed;
        frmStatusPatientList &w = worklist(QString::fromUtf8(c.typed));
        EXPECT_FALSE(w.txtSearch->Text().contains(QLatin1Char('\''))) << "shown as typed";
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, worklist::ColAccession).startsWith(QLatin1String("829")))
                listed << w.grdRequest->TextMatrix(r, worklist::ColAccession);
        listed.sort();
        EXPECT_EQ(listed, c.requests) << "worklist";
        w.Unload();

        // The board searches the last name alone.
        if (QString::fromUtf8(c.typed).contains(QLatin1Char(','))) continue;
        frmRequestStatus &b = board(QString::fromUtf8(c.typed));
        listed.clear();
        for (int r = 1; r < b.grdRequest->Rows(); ++r)
            if (b.grdRequest->TextMatrix(r, frmRequestStatus::colRequestNum).startsWith(QLatin1String("829")))
                listed << b.grdRequest->TextMatrix(r, frmRequestStatus::colRequestNum);
        listed.sort();
        EXPECT_EQ(listed, c.requests) << "status board";
        b.Unload();
    }
}

// Assessment Status finds each patient's line of the day by the start of
// the name, the apostrophe typed in either form, and names it as stored.
TEST_F(OddRows, AssessmentStatusFindsEachByName)
{
    const struct {
        const char *typed, *assessment, *named;
    } cases[] = {
        {"Nameless", "XR9901", "Nameless Cruz"},
        {"O'Hanlon, A", "XR9905", "O'Hanlon, Aoife Mary"},
        {"o`hanlon", "XR9905", "O'Hanlon, Aoife Mary"},
        {"D'Souza", "XR9906", "D`Souza, Priya"},
        {"peña", "XR9907", "Peña, José Ibáñez"},
        {"Villanueva-Dela Cruz y Montemayor, Maximiliano Bartolome Santillana-Roque", "XR9908",
         "Villanueva-Dela Cruz y Montemayor, Maximiliano Bartolome Santillana-Roque"},
    };
    dialogs.OnShow<frmAssessStatus>([&](frmAssessStatus &w) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed);
            w.txtLastname->SetText(QString());
            ui::Type(w.txtLastname, QString::fromUtf8(c.typed));
            ui::Press(w.txtLastname, vbKeyReturn);
            QStringList listed;
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                if (w.grdTable->TextMatrix(r, frmAssessStatus::colAssessNum)
                        .startsWith(QLatin1String("XR99")))
                    listed << w.grdTable->TextMatrix(r, frmAssessStatus::colAssessNum) + QLatin1Char('|') +
                                  w.grdTable->TextMatrix(r, frmAssessStatus::colPatientName);
            EXPECT_EQ(listed, QStringList{QString::fromUtf8(c.assessment) + QLatin1Char('|') +
                                          QString::fromUtf8(c.named)});
        }
        ui::Click(w.cmdClose);
    });
    frmAssessStatus::Default().Show(vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The patient pick lists of the assessment window (every patient, by last
// name typed, by hospital number) find each, named as stored and aged.
TEST_F(OddRows, ThePatientPickListsFindEach)
{
    for (const OddPatient &p : oddPatients) {
        SCOPED_TRACE(p.what);
        Recordset rs = db->Execute(lookups::sql::CashAssessmentInfo(1, 1, QLatin1String(p.hosp)));
        bool found = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (rs.Text(QStringLiteral("HospNum")) != QLatin1String(p.hosp)) continue;
            found = true;
            EXPECT_EQ(rs.Text(QStringLiteral("Age")).trimmed().toStdString(), p.age);
        }
        EXPECT_TRUE(found);
    }
    const struct {
        const char *typed, *hosp;
    } byName[] = {{"O'Hanlon", "HODD05"}, {"O`Hanlon", "HODD05"}, {"D'Souza", "HODD06"},
                  {"D`Souza", "HODD06"},  {"Peña", "HODD07"},     {"Quigley", "HODD04"}};
    // The other searches by name: the registered out-patients (of the last
    // 30 days and of every date), the section's requests and the previous
    // patients of the section.
    const auto lists = [](const QString &typed) {
        const QString t = SqlLiteral(typed);
        return std::vector<std::pair<const char *, QString>>{
            {"assessment pick list", lookups::sql::CashAssessmentInfo(1, 3, typed)},
            {"registered out-patients, recent", "RADIOLOGY..spGlobal_RegisteredOPD '1', '0', " + t},
            {"registered out-patients, every date", "RADIOLOGY..spGlobal_RegisteredOPD '0', '0', " + t},
            {"requests of the section", "RADIOLOGY..spRadio_SearchRequest '1', 'XR', " + t},
            {"previous patients", "Radiology.dbo.Radio_SearchPreviousPatient 'XR', 'O', '1', " + t},
            {"billed patients", "RADIOLOGY..spGlobal_BilledPatients " + t},
            {"patients with results", "RADIOLOGY..spRadio_ResultMaster '1', 'XR', " + t},
        };
    };
    // Those whose names are searched are billed, and have a result.
    for (const char *n : {"04", "05", "06", "07"}) {
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '2026-12-14 11:00:00.000' "
                            "WHERE HospNum = 'HODD%1'")
                 .arg(QLatin1String(n)));
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                 "Interpretation, ResultDate, RadCode) VALUES ('82901%1', 'XR', 'HODD%1', "
                 "'ODD00%1OPD', 'XR001', 'Clear.', '2026-12-14 09:30:00.000', 'D001')")
                 .arg(QLatin1String(n)));
    }
    for (const auto &c : byName) {
        SCOPED_TRACE(c.typed);
        for (const auto &[list, sql] : lists(QString::fromUtf8(c.typed))) {
            SCOPED_TRACE(list);
            QStringList found;
            Recordset rs = db->Execute(sql);
            for (; !rs.Eof(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    if (rs.Text(i).startsWith(QLatin1String("HODD")) && !found.contains(rs.Text(i)))
                        found << rs.Text(i);
            EXPECT_EQ(found, QStringList{QLatin1String(c.hosp)});
        }
    }
}

// The worklist's printed list prints each of them with name and age.
TEST_F(OddRows, TheWorklistsPrintedListPrintsEach)
{
    frmStatusPatientList &w = worklist();
    const QString pdf = out.filePath(QStringLiteral("list.pdf"));
    dialogs.AnswerInput("Report Title ", QStringLiteral("X-rays of the day"));
    dialogs.OnShow("frmReport", [&](platform::Form &viewer) {
        ASSERT_NE(common::CurrentReport(), nullptr);
        common::CurrentReport()->ExportToPdf(pdf);
        viewer.Unload();
    });
    ui::Click(w.cmdPrintGrid);
    const QStringList lines = reporttext::PdfText(pdf).split(QLatin1Char('\n'));
    for (const OddPatient &p : oddPatients) {
        SCOPED_TRACE(p.what);
        const QString line = oneBlank(lines.filter(QLatin1String(p.hosp)).value(0));
        ASSERT_FALSE(line.isEmpty()) << lines.join('\n').toStdString();
        // The long name's start: its column is narrower than the name; a
        // surname stored with the backtick prints with its apostrophe.
        const QString named = printedName(p).left(30);
        EXPECT_TRUE(line.contains(QLatin1String(p.hosp) + QLatin1Char(' ') + named)) << line.toStdString();
        // The long name's row is read once its name keeps to its column; the
        // others give their age on their line.
        if (*p.age && QString::fromUtf8(p.named).size() < 60) {
            EXPECT_TRUE(
                line.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(p.age)))))
                << line.toStdString();
        }
    }
}

// A verified result of each of the three whose age turns soon: the result
// window opened from the worklist, the page it prints and the verified
// result's cancellation window each give the age of the worklist.
TEST_F(OddRows, TheResultWindowItsPageAndTheCancellationGiveTheAge)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
    Prog.CurrentEmployeeCode = QStringLiteral("3001");
    Prog.RightVerifyResult = true;
    Prog.RisSetting38 = 3; // results print as composed pages, previewed
    const QString paper = out.filePath(QStringLiteral("paper.pdf"));
    platform::AddPdfPrinter(QStringLiteral("Ward Laser"), paper);
    platform::SelectPrinter(QStringLiteral("Ward Laser"));
    const struct {
        const char *request, *hosp, *visit, *ageSex, *age;
    } cases[] = {
        {"8290109", "HODD09", "ODD0009OPD", "M/0", "0"},
        {"8290110", "HODD10", "ODD0010OPD", "F/104", "104"},
        {"8290111", "HODD11", "ODD0011OPD", "M/26", "26"},
    };
    for (const auto &c : cases)
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                 "Interpretation, ResultDate, VerifyDate, VerifyByID, RadCode, ExamDate, isReleased) "
                 "VALUES ('%1', 'XR', '%2', '%3', 'XR001', '{\\rtf1\\ansi The lungs are clear.\\par}', "
                 "'2026-12-14 09:30:00.000', '2026-12-14 09:30:00.000', 'D001', 'D001', "
                 "'2026-12-14 08:30:00.000', '0')")
                 .arg(QLatin1String(c.request), QLatin1String(c.hosp), QLatin1String(c.visit)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        frmStatusPatientList &list = worklist();
        const int r = worklistRow(list, QLatin1String(c.request));
        ASSERT_GE(r, 1);
        EXPECT_EQ(list.grdRequest->TextMatrix(r, worklist::ColAge).toStdString(), c.age);
        ui::ClickCell(list.grdRequest, r, worklist::ColPatientName);
        ui::Press(list.grdRequest, vbKeyF6);
        QPointer<frmResultEntry> w;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = dynamic_cast<frmResultEntry *>(top);
                window && window->IsLoaded() && window->ReqRequestNum == QLatin1String(c.request))
                w = window;
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(w->txtAgeSex->Text().remove(QLatin1Char(' ')).section(QLatin1Char('/'), 0, 0).toStdString(),
                  c.age);

        QFile::remove(paper);
        ui::Click(w->cmdPrint1);
        resultprint::frmPreview &preview = resultprint::frmPreview::Default();
        ASSERT_TRUE(preview.Visible());
        dialogs.Answer("Do you want to Print this to PDF?", vbNo);
        ui::Click(preview.btnPreview(0));
        const QString page = oneBlank(reporttext::PdfText(paper));
        EXPECT_TRUE(page.contains(QStringLiteral("AGE: %1 ").arg(QLatin1String(c.age))))
            << page.toStdString();
        if (preview.IsLoaded()) preview.Unload();
        if (!w.isNull() && w->IsLoaded()) w->Unload();
        list.Unload();

        dialogs.OnShow<frmRequestNumEntry>([&](frmRequestNumEntry &e) {
            ui::Type(e.txtRequestNum, QLatin1String(c.request));
            ui::Type(e.txtHospNum, QLatin1String(c.hosp));
            ui::Click(e.cmdRetrieve);
            EXPECT_EQ(e.txtAgeSex->Text().toStdString(), c.ageSex);
            ui::Click(e.cmdCancel);
        });
        frmRequestNumEntry::Default().Show(vbModal);
    }
    platform::RemovePdfPrinter(QStringLiteral("Ward Laser"));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The department's request lists of the day (the out-patient list, the
// patient census, the logbook) list each of them by name.
TEST_F(OddRows, TheRequestListReportsListEach)
{
    const struct {
        const char *file;
        QStringList values; // by position
    } files[] = {
        {"OutpatientList.rpt",
         {"2026-12-14", "2026-12-14", "XR", "Quillmere Medical Center", "1 River Road", "X-RAY"}},
        {"PatientCensus.rpt",
         {"2026-12-14", "2026-12-14", "Quillmere Medical Center", "1 River Road", "PATIENT CENSUS", "XR"}},
        {"LogbookReport.rpt", {"2026-12-14", "2026-12-14", "XR", "", "", "Quillmere Medical Center"}},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.file);
        platform::ReportEngine engine(db.get());
        auto report =
            engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(f.file));
        for (int i = 0; i < f.values.size(); ++i)
            report->ParameterFields(i + 1).SetCurrentValue(f.values.at(i));
        const QString text = oneBlank(reporttext::ReportText(*report));
        for (const OddPatient &p : oddPatients) {
            SCOPED_TRACE(p.what);
            // A one-line field keeps to its column: the long name's start; a
            // surname stored with the backtick prints with its apostrophe.
            EXPECT_TRUE(text.contains(printedName(p).left(30))) << text.toStdString();
        }
        // The requesting doctors by the parts of their names they have.
        EXPECT_TRUE(text.contains(QString::fromUtf8("Ñuñez"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("O'Day, Kieran"))) << text.toStdString();
    }
}

// The result window opened from the worklist names the patient and the
// requesting doctor of a pending request by the parts their names have.
TEST_F(OddRows, TheResultWindowNamesThePatientAndTheDoctor)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
    Prog.CurrentEmployeeCode = QStringLiteral("3001");
    Prog.RightVerifyResult = true;
    const struct {
        const char *request, *patient, *doctor;
    } cases[] = {
        {"8290101", "Nameless Cruz", "Ñuñez"},
        {"8290105", "O'Hanlon, Aoife Mary", "Kieran O'Day"},
        {"8290108", "Villanueva-Dela Cruz y Montemayor, Maximiliano Bartolome Santillana-Roque",
         "Elena Ramos Garcia"},
        {"8290104", "Quigley", "Elena Ramos Garcia"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        frmStatusPatientList &list = worklist();
        const int r = worklistRow(list, QLatin1String(c.request));
        ASSERT_GE(r, 1);
        ui::ClickCell(list.grdRequest, r, worklist::ColPatientName);
        ui::Press(list.grdRequest, vbKeyF6);
        QPointer<frmResultEntry> w;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = dynamic_cast<frmResultEntry *>(top);
                window && window->IsLoaded() && window->ReqRequestNum == QLatin1String(c.request))
                w = window;
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(w->txtPatientName->Text().trimmed().toStdString(), c.patient);
        EXPECT_EQ(w->txtRefPhysician->Text().toStdString(), c.doctor);
        w->Unload();
        list.Unload();
    }
}

// Every other search of a typed name finds a name whichever form of the
// apostrophe it stores, typed in the other form: O'Hanlon and the doctor
// O'Day are stored with the apostrophe, D`Souza with the backtick; the
// walk-ins, the appointments, the file numbers, the staff and the
// radiologist below likewise, one of each.
TEST_F(OddRows, EverySearchOfATypedNameFindsBothApostrophes)
{
    exec("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName) VALUES "
         "('WODD1', 'O''Hara', 'Ana'), ('WODD2', 'D`Costa', 'Ben')");
    exec("INSERT INTO RADIOLOGY..tbUltraAppointment (PatientName, RevenueID, Status, AppointmentDate, "
         "Recordedby) VALUES ('O''Hanlon, Aoife', 'XR', '', '2026-12-15 09:00:00.000', 'ODD'), "
         "('D`Souza, Priya', 'XR', '', '2026-12-15 10:00:00.000', 'ODD')");
    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES "
         "('HODD05', 'XR', 'FODD5'), ('HODD06', 'XR', 'FODD6')");
    exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Position, Status) VALUES "
         "('EODD1', 'O''Reilly', 'Sean', 'Radiologic Technologist', 'A'), "
         "('EODD2', 'D`Arcy', 'Claire', 'Radiologic Technologist', 'A')");
    exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Title, Lastname, Firstname, radiologist) VALUES "
         "('DODD3', 'M.D.', 'D`Angelo', 'Rita', 'Y')");
    // A ward request of each.
    for (const char *n : {"5", "6"})
        exec(QStringLiteral(
                 "INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, idnum, HospNum, ItemID, "
                 "Revenueid, "
                 "RequestType, RecordStatus, Quantity, RequestDate, Reason, StationID, UserID, RequestNum, "
                 "Remarks, Stat, isportable, DoctorID, ItemDescription) VALUES ('NODD%1', 'ODD000%1OPD', "
                 "'HODD0%1', 'XR001', 'XR', 'RX', '', 1, '2026-12-14 08:00:00.000', 'fall', '2W', 'NURSE1', "
                 "'NODD%1', '', 'N', 0, 'D004', 'Chest PA')")
                 .arg(QLatin1String(n)));
    // An out-patient's request form of each.
    exec("INSERT INTO PATIENT_DATA..tbOPDCommunicationFile (RequestNum, IdNum, HospNum, RevenueID, ItemID, "
         "Quantity, Amount, RequestDate) VALUES ('PODD5', 'ODD0005OPD', 'HODD05', 'XR', 'XR001', 1, 350, "
         "'2026-12-14 08:00:00.000'), ('PODD6', 'ODD0006OPD', 'HODD06', 'XR', 'XR001', 1, 350, "
         "'2026-12-14 08:05:00.000')");
    // The lines of the day paid at the cashier.
    exec("UPDATE BILLING..tbCashAssessment SET RecordStatus = '1', Posted = '0', ORNumber = 'OR' + RefNum "
         "WHERE RefNum IN "
         "('XR9905', 'XR9906')");
    // O'Hanlon and D`Souza admitted through the emergency room, each with an
    // X-ray charged there; a doctor's fee of each in the fees census; and a
    // log-in of each of the staff above.
    const struct {
        const char *n, *employee;
    } admitted[] = {{"5", "1"}, {"6", "2"}};
    for (const auto &[n, employee] : admitted) {
        exec(QStringLiteral(
                 "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID, AdmDate, ERNum) VALUES "
                 "('AODD%1', 'HODD0%1', '301', '2026-12-14 06:00:00.000', 'ERODD%1')")
                 .arg(QLatin1String(n)));
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRadioERCharges (ERNum, RevenueID, RefNum, ItemID, ItemDesc, "
                 "DateRequest, Amount, DoctorID, Stat) VALUES ('ERODD%1', 'XR', 'EODD%1X', 'XR001', "
                 "'Chest PA', '2026-12-14 05:00:00.000', 350, 'D004', 'N')")
                 .arg(QLatin1String(n)));
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, "
                 "TransDate, RefNum, ItemPrice, SectionID, RevenueID, ProfFee) VALUES ('ODD000%1OPD', "
                 "'HODD0%1', 'D004', 'READER''S FEE', '2026-12-14 08:30:00.000', 'CODD%1', 500, 'XR', "
                 "'XR', 0)")
                 .arg(QLatin1String(n)));
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, "
                 "LogOutDate, Remarks) VALUES (990000%1, 'EODD%2', '2026-12-14 07:00:00.000', "
                 "'2026-12-14 09:00:00.000', 'LogIn:')")
                 .arg(QLatin1String(n), QLatin1String(employee)));
    }
    const auto rowsOf = [this](const QString &sql) { return procstest::allText(db->Execute(sql)); };
    const QString group =
        rowsOf("SELECT CAST(Gtype AS varchar(10)) FROM RADIOLOGY..tbRadiologyRevenues WHERE "
               "RevenueID = 'XR'");
    struct Case {
        const char *search;
        QString sql;      // the typed text stands for %1, quoted
        const char *mark; // a value of the row it must find
    };
    const auto call = [](const char *sql) { return QString::fromLatin1(sql); };
    const std::vector<Case> cases = {
        {"ward requests by name", call("RADIOLOGY..spRadio_NurseRequest_AllSecs '0', 'XR', %1"), "NODD"},
        {"walk-ins by last name", call("PATIENT_DATA..spGlobal_ListWalkIn '0', %1"), "WODD"},
        {"the cash patients' list", call("RADIOLOGY..spRadio_CashPatient %1"), "WODD"},
        {"a group's paid lines not yet charged", call("RADIOLOGY..spRadio_CashList2 '2', %1"), "ORXR99"},
        {"out-patients' request forms", call("RADIOLOGY..spRadio_OPDRequestPrinting '1', 'XR', %1"), "HODD"},
        {"the cashier's paid lines", call("RADIOLOGY..spGlobal_CashCommunication 'XR', %1"), "XR99"},
        {"appointments", call("Radiology..spUltra_SearchAppointment %1, 'XR'"), "ODD"},
        {"file numbers by name",
         QStringLiteral("RADIOLOGY..spRadio_ListFileNum '%1', '3', ").arg(group) + "%1", "FODD"},
        {"the requests master", call("RADIOLOGY..spRadio_RequestMaster_New 'XR', %1, '', '0', ''"), "HODD"},
        {"radiologic technologists", call("Radiology..spRadio_SelectRadTech %1"), "EODD"},
        {"the program's users", call("RADIOLOGY..spRadio_SearcRadioUsers '', %1"), "EODD"},
        {"anaesthesiologists", call("Radiology..spRadio_SelectAnesthesiologist %1"), "EODD"},
        {"nuclear-medicine physicians", call("Radiology..spRadio_SelectNucMed %1"), "DODD"},
        // The demo's radiologist O'Neil (D003) and D`Angelo.
        {"radiologists by name", call("RADIOLOGY..spRadio_SearchRadiologists '3', %1"), "D"},
        {"doctors, listed", call("RADIOLOGY..spRadio_SearchRadiologists '0', %1"), "DODD"},
        {"emergency-room charges of admitted patients",
         call("Radiology..Radio_CheckAdmittedER %1, '12/14/2026', '12/14/2026', ''"), "ERODD"},
        {"the doctors' fees census",
         call("RADIOLOGY..Radio_SearchDailyCensusPF '12/14/2026', '12/14/2026', 'XR', %1"), "CODD"},
        {"the user logs by employee",
         call("Radiology..sp_Radiology_Search_User '1', %1, '12/14/2026', '12/14/2026', '', ''"), "EODD"},
    };
    // Each stored form, typed in the other.
    const struct {
        const char *stored, *typed;
    } forms[] = {{"apostrophe", "O`"}, {"backtick", "D'"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        for (const auto &f : forms) {
            SCOPED_TRACE(f.stored);
            QStringList values;
            Recordset rs = db->Execute(QString(c.sql).arg(SqlLiteral(QString::fromLatin1(f.typed))));
            for (; !rs.Eof(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i)
                    values << rs.Text(i);
            const bool found = std::any_of(values.begin(), values.end(), [&](const QString &v) {
                return v.startsWith(QLatin1String(c.mark));
            });
            EXPECT_TRUE(found) << values.join(QLatin1Char('|')).toStdString();
        }
    }
    // The doctors counted before the pick list opens.
    for (const char *typed : {"O`D", "D'A"})
        EXPECT_EQ(rowsOf(QStringLiteral("RADIOLOGY..spRadio_SearchRadiologists '2', ") +
                         SqlLiteral(QString::fromLatin1(typed))),
                  "1")
            << typed;
    // A whole surname typed picks its one record at once, without a pick
    // list: a doctor (the search procedures' first step and the code
    // search's), and a patient's film folder.
    const auto doctorsOf = [this](const QString &sql) {
        QStringList found;
        for (Recordset rs = db->Execute(sql); !rs.Eof(); rs.MoveNext())
            found << rs.Text(QStringLiteral("DoctorID"));
        return found.join(QLatin1Char('|'));
    };
    const struct {
        const char *typed, *doctor;
    } surnames[] = {{"O`Day", "DODD2"}, {"D'Angelo", "DODD3"}};
    for (const auto &[typed, doctor] : surnames) {
        SCOPED_TRACE(typed);
        const QString text = QString::fromLatin1(typed);
        EXPECT_EQ(doctorsOf(lookups::sql::CodeSearchDoctor(text)), QString::fromLatin1(doctor));
        EXPECT_EQ(doctorsOf("RADIOLOGY..spRadio_SearchRadiologists '1', " + SqlLiteral(text)),
                  QString::fromLatin1(doctor));
    }
    // (The demo has patients named D'Souza: D`Oyly's folder is the one of
    // its name.)
    exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('HODD12', 'D`Oyly', "
         "'Ines')");
    exec("INSERT INTO RADIOLOGY..tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('HODD12', 'XR', "
         "'FODD12')");
    const struct {
        const char *typed, *folder;
    } folderNames[] = {{"O`Hanlon", "FODD5"}, {"D'Oyly", "FODD12"}};
    for (const auto &[typed, folder] : folderNames) {
        SCOPED_TRACE(typed);
        Galvet::clsFileNumSearch folders;
        folders.RevenueID = QStringLiteral("XR");
        EXPECT_TRUE(folders.ValidatePatient(QString::fromLatin1(typed)));
        EXPECT_TRUE(folders.FillUpProperty(QString::fromLatin1(typed)));
        EXPECT_EQ(folders.FileNum, QString::fromLatin1(folder));
    }
    // The employees the employee search counts before its pick list opens.
    for (const char *typed : {"O`Rei", "D'Arc"}) {
        Galvet::clsRadioEmployee employees;
        EXPECT_FALSE(employees.Validate(QString::fromLatin1(typed))); // no code of that text
        EXPECT_EQ(rowsOf(employees.SearchCount()), "1") << typed;
    }
    // The look-ups' statements: the doctors counted by the code search, and
    // a pick list whose statement matches the start of a name.
    EXPECT_EQ(rowsOf(lookups::sql::CodeSearchDoctorCount(QStringLiteral("O`Da"))), "1");
    EXPECT_EQ(rowsOf(lookups::InsertSearchText(lookups::sql::CodeSearchDoctorList(), QStringLiteral("##"),
                                               QStringLiteral("O`Da"))),
              "O'Day, Kieran|DODD2");
}

} // namespace
