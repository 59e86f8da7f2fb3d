// Every column of the server's databases that records who did something or
// when: each with the writes that set it and where its value comes from.
// The department server's schema is made from the same files and holds the
// same columns of the same kinds (tests/server/pg/schema_test.cpp), with a
// clock default only where a file gives one; so a column added to either
// without its row here, a clock left to a column default, and a stamp taken
// from the workstation's calendar where the rules do not name it, all fail
// here.
#include "server/engine/server.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

namespace {

// Each value names whose clock or whose identity a stamp comes from. ServerClock and
// ServerDateSent both start at the server, but the second travels through the window before the
// save, so it is the moment it was read, not the moment of the insert. Entered, Copied, Setting
// and OtherSystem cover columns that only look like stamps by their name or type: inScope picks
// them up all the same, so they need a row too.
enum class Source {
    ServerClock,      // the server's clock at the save, one moment per save
    ServerDateSent,   // the server's date as the window read it for the save (once per save)
    WorkstationClock, // the workstation's clock, where the rules name it
    Acting,           // the acting employee: the logged-in one, or the gate's under the log-in switch
    Verifier,         // the employee identified for the verification
    Entered,          // a date or a person the user enters: data, not a stamp
    Copied,           // copied from another row (a version, a staged print, a census)
    Setting,          // a set-up value whose name reads like a stamp
    OtherSystem,      // written by the hospital's other systems; read here
};

// One claim about a set of columns. The first test reads a row both ways: each column found in a
// fresh database must match exactly one row, and each row must match at least one column.
struct Row {
    // The test wraps this in ^( )$ and matches it against the whole DATABASE.table.column key, so
    // alternatives may stand at the top level without parentheses of their own. The dots between
    // the parts are escaped, since a bare dot matches any character.
    const char *columns; // "DATABASE.table.column", a regular expression (any case)
    Source source;
    // Must not be empty: the first test fails a row that does not say how its columns are written.
    const char *writes; // the writes that set it and where the value comes from
    // Either "Suite.Test" or the name of a test file without .cpp, looked up by guardExists. An
    // empty text means the row names no test, and is accepted.
    const char *guard;  // the test that reads the stamp back with the clocks apart
};

// The sections' request, result and history tables.
#define REQ "RADIOLOGY\\.tb(XR|CT|UL|MRI|OBUL)Request1?|RADIOLOGY\\.tb(Mammo|Nuc|Request)Master"
// These macros hold bare alternatives, so a row has to write "(" RES ")" before adding a column.
// Without the parentheses the column part would belong to the last alternative alone, and the
// first would match no key, as a key always ends in a column.
#define RES "RADIOLOGY\\.tb(XR|CT|UL|MRI|Mammo|OBUL)Result|RADIOLOGY\\.tb(ResultMaster|NucLogBook)"
#define HIS "RADIOLOGY\\.tb(Xr|CT|Ultra|MRI|MAMMO|OB|Nuc|Radio)ResultHistory"

// The order of the rows has no effect, because every row is tried on every column and an overlap
// is an error rather than a first match. For example, RADIOLOGY.tbXRResult.VerifyDate fits the
// VerifyDate row of RES; the history row asks for ResultHistory before the dot and so leaves it
// alone. A new who-or-when column needs a new row or a place in an existing pattern, never both.
const Row inventory[] = {
    // --- Requests and charges --------------------------------------------
    {"(" REQ ")\\.TransDate", Source::ServerClock,
     "spRadio_SaveCharges/in-patient and out-patient saves (charges_procs: GETDATE()); unit and receivable "
     "saves; one moment per save",
     "SaveMomentTest.AnInPatientSaveAcrossMidnightIsOneMoment"},
    {"(" REQ ")\\.UserID", Source::Acting, "the request savers: the acting employee the window passes",
     "request_saver_test"},
    {"(" REQ ")\\.(By)", Source::Entered, "the requesting ward's or clerk's text of the request", ""},
    {"(" REQ ")\\.BirthDate|(" REQ ")\\.ExamStart|(" REQ ")\\.ExamEnd", Source::Entered,
     "birth date copied from the patient master; the exam's start and end typed on the status board "
     "(sp_saveDateandtimeofProcedure)",
     ""},
    {"(" REQ ")\\.CancelDate", Source::ServerClock, "spRadio_CancelRequest (cancel_procs: GETDATE())",
     "cancel_procs_test"},
    {"(" REQ ")\\.CancelledBy", Source::Acting, "spRadio_CancelRequest: @user, the acting employee",
     "cancel_procs_test"},
    {"RADIOLOGY\\.tbRadioRevokeCharges\\.RevokeDate", Source::ServerClock, "cancel_procs: GETDATE()",
     "cancel_procs_test"},
    {"RADIOLOGY\\.tbRadioRevokeCharges\\.EmployeeID", Source::Acting, "cancel_procs: the cancelling user",
     ""},
    {"BILLING\\.tb(BillDailyBill|BillOPDailyOut|CashAssessment|CashCreditAdvise|CompanyPayment)\\.TransDate|"
     "PREPAID\\.tbPrepaidCharges\\.TransDate",
     Source::ServerClock, "charges_procs, cancel_procs, cash_fees_procs, ledger_procs, fund_procs: GETDATE()",
     "SaveMomentTest.AnInPatientSaveAcrossMidnightIsOneMoment"},
    {"BILLING\\.tb(BillDailyBill|BillOPDailyOut|CashAssessment|CashCreditAdvise|CompanyPayment)\\.UserID",
     Source::Acting, "the charge and assessment savers: the acting employee", "request_saver_test"},
    {"BILLING\\.tbCashAssessment\\.(PostedDate|DateEntered)", Source::ServerClock,
     "charges_procs (assessment posted), cash_fees_procs: GETDATE(); the doctor-fee line's TransDate is "
     "the workstation's date the rules name",
     ""},
    {"BILLING\\.tbCashCommunication\\.ChargedDate", Source::ServerClock,
     "charges_procs, ledger_procs: GETDATE()", ""},
    {"BILLING\\.tbParsCompany\\.LastPosted", Source::ServerClock, "fund_procs: GETDATE()", ""},
    {"PATIENT_DATA\\.tbReceivableOtherInfo\\.LastCharge", Source::ServerClock, "receivable_procs: getdate()",
     "receivable_procs_test"},
    {"RADIOLOGY\\.tbRadioChargeSlipEntry\\.DateEntered|RADIOLOGY\\.tbRadManualBill\\.DateEntered",
     Source::ServerClock, "charges_procs, unit_small_procs: GETDATE()", ""},
    {"RADIOLOGY\\.tbRadioChargeSlipEntry\\.EmployeeID", Source::Acting, "charges_procs: the saving user", ""},
    {"RADIOLOGY\\.tbRadioERCharges\\.DateRequest", Source::ServerClock, "unit_small_procs: GETDATE()", ""},
    {"RADIOLOGY\\.tbRadManualBill\\.(TransDate|DateSettled)|RADIOLOGY\\.tbRadDailyCensusPF\\.(TransDate|"
     "DateSettled)",
     Source::ServerClock, "cash_fees_procs: getdate(); the census's settled date set on the server", ""},
    {"RADIOLOGY\\.tb(RadManualBill|RadCreditMemo|RadioLedger|RadioFilmWaste)\\.UserID", Source::Acting,
     "cash_fees_procs, ledger_procs, film_procs: the acting employee", ""},
    {"RADIOLOGY\\.tb(RadioLedger|RadioFilmWaste|RISPatientQueueNo)\\.TransDate", Source::ServerClock,
     "ledger_procs, film_procs, the queue number: GETDATE()", ""},
    {"RADIOLOGY\\.tbRadSaveTokens\\.SavedAt", Source::ServerClock, "the request saver's token: GETDATE()",
     ""},
    {"STATION\\.tbNurseCommunicationFile\\.processdate", Source::ServerClock,
     "charge_support: processdate = GETDATE() when a ward request is processed", ""},
    {"STATION\\.tbNurseCommunicationFile\\.(RequestDate|UserID|revoke_userid)|STATION\\.tbNurseLogbook\\."
     "(RequestDate|RequestedBy)|PATIENT_DATA\\.tbOPDCommunicationFile\\.RequestDate",
     Source::OtherSystem, "the wards' request system", ""},
    {"STATION\\.tbNurseLogbook\\.(RequestPrintDate|RequestPrintedBy|ProcessBy)", Source::ServerDateSent,
     "unit request printing and processing: the server's date the window read, the acting employee", ""},
    {"INVENTORY\\.tbInvStockCard\\.PostedAt", Source::ServerClock,
     "every stock-card insert (AppendStockCard, sp_Inv_XRFilmStocks, the physical count): GETDATE() at "
     "insert, no column default",
     "Stamps.StockPostingsAreOnTheServersDayOfTheSave"},
    {"INVENTORY\\.tbInvStockCard\\.PostingTime", Source::ServerDateSent,
     "AppendStockCard: the server's date read once per save; the reversal: the workstation's clock as the "
     "rules name it",
     "Stamps.StockPostingsAreOnTheServersDayOfTheSave"},
    {"INVENTORY\\.tbInvStockCard\\.EmployeeID", Source::Acting,
     "AppendStockCard: the acting employee (the gate's under the log-in switch); the reversal: the logged-in "
     "user",
     "stockcard_test"},
    {"INVENTORY\\.tbInvStockCard\\.RequestedBy", Source::Entered, "the requesting doctor or ward", ""},
    {"RADIOLOGY\\.tbInvCathLabConsignList\\.UserID", Source::Acting, "the consignment lists' save", ""},
    // --- Results ------------------------------------------------------------
    {"(" RES ")\\.ResultDate", Source::ServerDateSent,
     "spRadio_SaveResult: the window's result date (the server's at opening); spRadio_SaveRetrieve: the "
     "stored time on its day, else the server's moment of the save on the server's today, else the day",
     "Stamps.AResultVerifiedOnALaterDayIsTimedAtItsSave"},
    {"(" RES ")\\.VerifyDate", Source::ServerClock,
     "spRadio_SaveResult/SaveRetrieve with a verifier: GETDATE()",
     "Stamps.VerifyingAgainKeepsTheReplacedVerification"},
    {"(" RES ")\\.(VerifyByID|verifiedby)", Source::Verifier,
     "spRadio_SaveResult/SaveRetrieve: the verifier identified (stored code)",
     "Stamps.VerifyingAgainKeepsTheReplacedVerification"},
    {"(" RES ")\\.(Verifier1|Verifier2)", Source::Entered,
     "the verifier statement: written empty by the rules", ""},
    {"(" RES ")\\.(UserID|editedby|transcribedby|transcribedbyID)", Source::Acting,
     "spRadio_SaveResult/SaveRetrieve: the acting employee", "window_saves_test"},
    {"(" RES ")\\.(ExamDate|TransDate)", Source::Entered,
     "the window's exam date picker; the request's date copied", ""},
    {"(" HIS ")\\.EditDate", Source::ServerClock, "spRadio_SaveVersion, the cancellations: GETDATE()",
     "Stamps.VerifyingAgainKeepsTheReplacedVerification"},
    {"(" HIS ")\\.EditedBy", Source::Acting, "spRadio_SaveVersion: the acting employee",
     "Stamps.VerifyingAgainKeepsTheReplacedVerification"},
    {"(" HIS ")\\.(VerifyByID|VerifyDate)", Source::Copied,
     "spRadio_SaveVersion: the verification of the text kept (tbRadVerificationsSuperseded), the one "
     "replacing it for a draft",
     "Stamps.VerifyingAgainKeepsTheReplacedVerification"},
    {"(" HIS ")\\.(ResultDate|ExamDate|Verifier1|Verifier2)", Source::Copied, "spRadio_SaveVersion: as sent",
     ""},
    {"RADIOLOGY\\.tbRadVerificationsSuperseded\\.(VerifyByID|VerifyDate)", Source::Copied,
     "spRadio_SaveRetrieve: the result's verification before it is replaced",
     "Stamps.VerifyingAgainKeepsTheReplacedVerification"},
    {"RADIOLOGY\\.tbRadVerificationsSuperseded\\.SupersededDate", Source::ServerClock,
     "spRadio_SaveRetrieve: GETDATE()", "Stamps.VerifyingAgainKeepsTheReplacedVerification"},
    {"RADIOLOGY\\.tbRadVerificationsSuperseded\\.SupersededBy", Source::Acting,
     "spRadio_SaveRetrieve: the acting employee", "Stamps.VerifyingAgainKeepsTheReplacedVerification"},
    {"RADIOLOGY\\.tbRadioDraftHistory\\.SaveDate", Source::ServerClock, "the kept drafts: GETDATE()", ""},
    {"RADIOLOGY\\.tbRadioDraftHistory\\.SavedBy", Source::Acting, "the kept drafts: the acting employee", ""},
    {"RADIOLOGY\\.tbRadioResult\\.(TransDate|ResultDate|ExamDate|BirthDate|UserID|Verifier)", Source::Copied,
     "the result listing's rows copied from the section's result", ""},
    {"RADIOLOGY\\.tbRadio_PatientsMonitring\\.(Transaction Date|Time "
     "Verified|transcribedby|verifiedby|UserID)",
     Source::Copied, "the worklist's printed list, staged from the requests and results it lists", ""},
    {"RADIOLOGY\\.tbRadioDateofProcedureDone\\.(StartDate|DateandTime)", Source::ServerClock,
     "sp_saveProcedureExam: the server's clock; sp_saveDateandtimeofProcedure: the times typed on the board",
     "window_saves_test"},
    {"RADIOLOGY\\.tbRadioDateofProcedureDone\\.(StartedBy|EndedBy)", Source::Acting,
     "board_procs: the acting employee", "window_saves_test"},
    // --- Films, schedules, appointments ------------------------------------
    {"RADIOLOGY\\.tbRadioFilmLoans\\.(BorrowedDate|ReturnedDate)", Source::ServerClock,
     "film_loan_procs: GETDATE()", "film_loan_procs_test"},
    {"RADIOLOGY\\.tbRadioFilmLoans\\.(BorrowEncoder|ReturnEncoder)", Source::Acting,
     "film_loan_procs: the acting employee", "film_loan_procs_test"},
    {"RADIOLOGY\\.tbRadioFilmLoans\\.(BorrowedBy|ReturnedBy)", Source::Entered, "the borrower's name typed",
     ""},
    {"RADIOLOGY\\.tbRadioFilm(Record|sReleased)\\.FilmsReleased|RADIOLOGY\\.tbRadioFilmRecord\\.(XrayDate|"
     "CTDate)",
     Source::ServerClock, "release_procs, film_procs: GETDATE()", "release_procs_test"},
    {"RADIOLOGY\\.tbRadioFilm(Record|sReleased)\\.(FilmsUser|FilmsUserCode|RecordedBy)", Source::Acting,
     "release_procs, film_procs: the acting employee", "release_procs_test"},
    {"RADIOLOGY\\.tbRadioFilm(Record|sReleased)\\.FilmsReceivedBy|RADIOLOGY\\.tbRadioFilmRecord\\."
     "RadTechCode",
     Source::Entered, "the receiver's name typed; the technologist picked", ""},
    {"RADIOLOGY\\.tbRadioSchedule\\.DateSaved", Source::ServerClock, "schedule_procs: GETDATE()", ""},
    {"RADIOLOGY\\.tbRadioSchedule\\.(ExamDate|ExamTime)|RADIOLOGY\\.tbUltraAppointment\\.(AppointmentDate|"
     "Time)",
     Source::Entered, "the booked day and time", ""},
    {"RADIOLOGY\\.tbRadioSchedule\\.UserID|RADIOLOGY\\.tbUltraAppointment\\.RecordedBy", Source::Acting,
     "schedule and appointment saves: the acting employee", ""},
    {"RADIOLOGY\\.tbUltraAppointment\\.DateRecorded", Source::ServerClock, "timer_procs: GETDATE()", ""},
    {"RADIOLOGY\\.tbRadioClearance\\.ClearedDate", Source::ServerClock, "discharge_procs: getdate()",
     "discharge_procs_test"},
    {"RADIOLOGY\\.tbRadioClearance\\.ClearedBy", Source::Acting, "discharge_procs: the acting employee",
     "discharge_procs_test"},
    // --- Set-up, rights and logs ---------------------------------------------
    {"RADIOLOGY\\.tbRadiology_UserLogin\\.(LogInDate|LogOutDate)", Source::ServerClock,
     "SP_Radiology_UserLogin and the log-off: the server's clock", "login_test"},
    {"RADIOLOGY\\.tbRadiology_UserLogin\\.WorkstationDate", Source::WorkstationClock,
     "the log-in row: the workstation's clock, as the rules name it", "login_test"},
    {"RADIOLOGY\\.tbRadiology_UserLogin\\.EmployeeID", Source::Acting,
     "the log-in row: the employee's code as stored",
     "WhoLoggedInTest.TheCodeTypedInSmallLettersLogsInTheStoredCode"},
    {"RADIOLOGY\\.tb(RadioLogRemarks|Radiology_CommuLog)\\.(LogDate)|BUILD_FILE\\.tbUserLog\\.LogDate",
     Source::ServerClock, "the audit remarks and change logs: GETDATE()", "userlogs_procs_test"},
    {"RADIOLOGY\\.tb(RadioLogRemarks|Radiology_CommuLog)\\.EmployeeID|BUILD_FILE\\.tbUserLog\\.EmployeeID",
     Source::Acting, "the audit remarks: the acting employee", "userlogs_procs_test"},
    {"RADIOLOGY\\.tb(RadioUserRights|VerifyRights|RadioProgramAccess)\\.DateUpdated|RADIOLOGY\\."
     "tbRadInterpretationTable\\.(DateCreated|DateUpdated)|RADIOLOGY\\.tbBuildTAT\\.UpdateDate|"
     "RADIOLOGY\\.tbRadioSetup\\.LastUpdate",
     Source::ServerClock, "rights_procs, format_procs, the TAT and set-up saves: GETDATE()",
     "rights_procs_test"},
    {"RADIOLOGY\\.tb(RadioUserRights|VerifyRights|RadioSetup)\\.UpdatedBy|RADIOLOGY\\.tbBuildTAT\\."
     "EmployeeID",
     Source::Acting, "the set-up saves: the acting employee", "rights_procs_test"},
    {"RADIOLOGY\\.tb(RadioUserRights|VerifyRights|RadioDumpUserRights)\\.EmployeeID|PASSWORD\\."
     "tbPasswordMain\\."
     "(EmployeeID|UserRights)|RADIOLOGY\\.tbRadioUserRights\\.(EmployeeRights|VerifyRights)",
     Source::Entered, "the employee whose rights are kept: the code in the editor's box", ""},
    {"RADIOLOGY\\.tbRadioSetup\\.(CancelRequestBy|DraftBySameUser|EditResultSameUser)|PATIENT_DATA\\."
     "tbHospitalInfo\\.RISIdleTimeLock",
     Source::Setting, "set-up switches", ""},
    {"RADIOLOGY\\.tbRadBG\\.UserID", Source::Acting, "the background picture's owner", ""},
    {"BUILD_FILE\\.tbCoDoctor\\.userid", Source::OtherSystem, "the doctors' master", ""},
    {"RADIOLOGY\\.tbRadioDaily(CensusRep|FilmRep)\\.(FromDate|ToDate|UserID|TransDate)", Source::Copied,
     "the daily reports' staged rows: the period asked and the user who asked", ""},
    {"RADIOLOGY\\.tbRIS_ExamList\\.procedure_date", Source::Copied, "the exam list staged for the viewer",
     ""},
    {"PATIENT_DATA\\.tb(OutPatient|Patient)Name\\.(AdmDate|DcrDate|BirthDate)", Source::Copied,
     "the admissions' and registrations' name tables: copied by their triggers from the admission or "
     "registration and its patient at each change of either",
     "RecentRegistrations.ShowEachColumnAsItStandsAfterItsChange"},
    // --- The hospital's other systems ----------------------------------------
    {"PATIENT_DATA\\.tb(Patient|AdmDailyDischargeRep|CensusReport)\\.(AdmDate|DcrDate|DischargeDate|"
     "BillingDate|"
     "CensusDate|BirthDate)|PATIENT_DATA\\.tb(Master|CashPatient)\\.BirthDate|PATIENT_DATA\\.tbOutPatient("
     "Name)?"
     "\\.(RegDate|BillingDate)|BUILD_FILE\\.tbcoHolidays\\.HolidayDate|LABORATORY\\.tbLabWorkOrder\\."
     "OrderDate|"
     "REGISTER\\.tbPhysicalExamination\\.ExamDate|STATION\\.tbnursedischargenotice\\.(NoticeDate|"
     "OrderedDate)",
     Source::OtherSystem, "admissions, registration, the calendar, the laboratory and the wards", ""},
};

// Where the program reads the workstation's calendar itself; each place
// named with what it is for. Any other is a stamp taken from the wrong clock.
const std::map<QString, QString> workstationCalendarReads = {
    {"src/assessment/frmwalkin.cpp", "the walk-in's age in its box: the rules count calendar years on the "
                                     "workstation's date"},
    {"src/assessment/frmwalkinupdate.cpp", "the same age check of the walk-in update"},
    {"src/common/mail_service.cpp", "the e-mail's Date: field, when the message was written, as a mail "
                                    "program dates it: the workstation's clock with its offset from UTC"},
    {"src/reports/frmdaily.cpp", "the launcher's default period by the workstation clock, as the rules say"},
};

// Whether a column records who or when: a date-time, or a name that says
// a date, a time, or who did it.
bool inScope(const QString &column, const QString &type)
{
    // "time" may stand anywhere in the name, while "date" counts only at the start or the end.
    // SavedAt and PostedAt are spelled out because a bare "at" ending would also take in names
    // such as Format.
    static const QRegularExpression when(QStringLiteral("(^date|date$|time|savedat$|postedat$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Anchored at the end only, so RequestedBy, FilmsUser and transcribedbyID all count, as does
    // any other name with such an ending. The optional digit takes in Verifier1 and Verifier2.
    static const QRegularExpression who(
        QStringLiteral("(by|byid|user|userid|usercode|employeeid|encoder|verifier\\d?|radtechcode|rights)$"),
        QRegularExpression::CaseInsensitiveOption);
    // Any one of the three is enough. ExamStart, for instance, fits neither name pattern and
    // counts only when its declared type begins with DATETIME; a column declared plain DATE has to
    // qualify by its name.
    return type.startsWith(QLatin1String("DATETIME"), Qt::CaseInsensitive) || when.match(column).hasMatch() ||
           who.match(column).hasMatch();
}

// One who-or-when column as the database file holds it, filled by columnsOf and compared with the
// inventory by its key.
struct Column {
    QString key; // DATABASE.table.column
    // The default's expression as SQLite gives it, not a computed value; empty when the column has
    // none.
    QString defaultValue;
};

// Reads the tables straight from the SQLite file, past the server and its T-SQL, so that the
// columns and defaults are the ones really stored. The result holds only columns that inScope
// accepts, table by table in name order.
std::vector<Column> columnsOf(const QString &file)
{
    // Stays empty when nothing can be read; the caller's check on the number of columns keeps an
    // empty list from passing for a good one.
    std::vector<Column> out;
    sqlite3 *db = nullptr;
    // Opened read-only, SQLite does not create a missing file, so a wrong path fails here instead
    // of giving an empty database. It is an EXPECT because ASSERT returns without a value, which a
    // function returning a vector cannot do.
    EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    // SQLite's own tables and those whose names begin with rad_ are passed over, so their columns
    // need no row. LIKE compares the whole name, so a table such as tbRadioSchedule, which begins
    // with tb, is still read.
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND "
                       "name NOT LIKE 'rad_%' ORDER BY name",
                       -1, &st, nullptr);
    // The text SQLite returns is valid only until the next step or the finalize, so each name is
    // copied into a QString at once.
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString &table : tables) {
        // One file holds the tables of several databases, the database being the front part of the
        // table's own name. STATION.tbNurseLogbook has its dot at 7, giving STATION and
        // tbNurseLogbook; a name without a dot belongs to RADIOLOGY.
        const qsizetype dot = table.indexOf(QLatin1Char('.'));
        const QString database = dot < 0 ? QStringLiteral("RADIOLOGY") : table.left(dot);
        const QString name = dot < 0 ? table : table.mid(dot + 1);
        // The double quotes keep a name with a dot in it one identifier; unquoted, SQLite would
        // not take STATION.tbNurseLogbook as the name of a single table.
        const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        // Each row of table_info describes one column: field 1 is its name, 2 its declared type
        // and 4 its default.
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString column =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            const auto *typeText = sqlite3_column_text(st, 2);
            // A null type becomes an empty one, and the column is then judged by its name alone.
            const QString type =
                typeText ? QString::fromUtf8(reinterpret_cast<const char *>(typeText)) : QString();
            // Null when the column has no default, hence the test before it is converted. The
            // pointer belongs to the statement, so the text is copied below, before the next step.
            const auto *def = sqlite3_column_text(st, 4);
            // Everything after this line concerns who-or-when columns only, so the clock-default
            // check in the first test covers these and no others.
            if (!inScope(column, type)) continue;
            out.push_back({database + QLatin1Char('.') + name + QLatin1Char('.') + column,
                           def ? QString::fromUtf8(reinterpret_cast<const char *>(def)) : QString()});
        }
        // Finalized once per table, before the pointer is used again. A statement left open would
        // also make sqlite3_close refuse with SQLITE_BUSY and keep the file open.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Tells whether the test an inventory row names is there, by searching the text of the test
// sources rather than asking gtest. A test can therefore be named even when it is built into
// another test program.
bool guardExists(const QString &guard)
{
    // Kept between calls, since the first test asks once for each row that names a guard and the
    // whole tests folder would otherwise be read each time.
    static QString tests;
    static QStringList files;
    // The file list doubles as the mark that the sources have been loaded.
    if (files.isEmpty()) {
        QDirIterator it(QStringLiteral(RAD_SOURCE_DIR "/tests"), {QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Only the last suffix is dropped, so login_test.cpp is listed as login_test, the form
            // in which the rows name a file.
            files << QFileInfo(path).completeBaseName();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) tests += QString::fromUtf8(file.readAll());
        }
    }
    // A guard without a dot is a file name and must equal a listed one exactly, small and capital
    // letters included.
    if (!guard.contains(QLatin1Char('.'))) return files.contains(guard);
    // Split at the first dot: SaveMomentTest.AnInPatientSaveAcrossMidnightIsOneMoment is looked
    // for as "(SaveMomentTest, AnInPatientSaveAcrossMidnightIsOneMoment)", which fits TEST and
    // TEST_F alike. The macro's two arguments must stand on one line with a comma and one blank
    // between them. This file is among the texts searched, but a row's own spelling with a dot
    // cannot satisfy the search.
    const QString suite = guard.section(QLatin1Char('.'), 0, 0), test = guard.section(QLatin1Char('.'), 1);
    return tests.contains(QStringLiteral("(%1, %2)").arg(suite, test));
}

// A server of the schema files under schemaRoot (the program's own when
// empty), with no demo rows and no procedures.
server::ServerOptions bareOptions(const QString &schemaRoot = {})
{
    server::ServerOptions options;
    options.loadDemoData = false;
    options.registerProcedures = false;
    options.durable = false;
    // With no root given, both roots keep their defaults. With one given, the demo root must move
    // as well, and it is pointed at a folder that the tests do not create.
    if (!schemaRoot.isEmpty()) {
        options.schemaRoot = schemaRoot;
        options.demoRoot = schemaRoot + QStringLiteral("/no-demo");
    }
    return options;
}

// Starts a server once on an empty data folder so that the schema files make the database, and
// returns the path of its file. The caller must keep dir alive while it reads, because
// QTemporaryDir deletes the folder when it is destroyed.
QString freshServer(const QTemporaryDir &dir)
{
    // The server returned is not kept; it is let go at the end of this statement, before columnsOf
    // opens the file.
    server::Server::open(dir.path() + QStringLiteral("/data"), bareOptions());
    return dir.path() + QStringLiteral("/data/") + QLatin1String(server::ServerFileName);
}

TEST(StampInventory, EveryWhoAndWhenColumnHasItsRowAndNoClockDefault)
{
    QTemporaryDir dir;
    const std::vector<Column> columns = columnsOf(freshServer(dir));
    // A floor against a hollow pass: with no columns read, the three lists below would stay empty
    // and their checks would succeed. ASSERT stops the test here, as nothing after it would mean
    // much.
    ASSERT_GT(columns.size(), 300u);
    std::vector<QRegularExpression> patterns;
    // patterns[i] belongs to inventory[i], and the loops below rely on that. The group inside ^
    // and $ matters for a row with alternatives: without it, ^ would bind only to the first and $
    // only to the last, and a longer key could match in part.
    for (const Row &row : inventory)
        patterns.emplace_back(QStringLiteral("^(%1)$").arg(QLatin1String(row.columns)),
                              QRegularExpression::CaseInsensitiveOption);
    // Counts, for each row, the columns it matched; a zero at the end marks a row that describes
    // nothing in the schema.
    std::vector<int> used(std::size(inventory), 0);
    QStringList missing, twice, clockDefaults;
    // Searched for anywhere in the default's text, so CURRENT_TIMESTAMP and datetime('now') are
    // both caught. A column without a default has an empty text, which matches none of these.
    static const QRegularExpression clock(QStringLiteral("current_|now|localtime|getdate|'now'"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Findings are gathered in lists and reported after the loop, so one run names every column at
    // fault and not just the first.
    for (const Column &c : columns) {
        int matches = 0;
        // The loop does not stop at the first match: a second one is how an overlap shows, and
        // each matching row has to be counted as used.
        for (std::size_t i = 0; i < patterns.size(); ++i)
            if (patterns[i].match(c.key).hasMatch()) {
                ++matches;
                ++used[i];
            }
        // No match means that a column was added or renamed without its row; more than one means
        // that two rows may claim different sources for the same stamp.
        if (matches == 0) missing << c.key;
        if (matches > 1) twice << c.key;
        // Tested apart from the rows, so a column that has its row still fails when its default
        // reads a clock. SQLite fills CURRENT_TIMESTAMP in UTC, and a save that forgot the column
        // would take that time without any error.
        if (clock.match(c.defaultValue).hasMatch())
            clockDefaults << c.key + QStringLiteral(" DEFAULT ") + c.defaultValue;
    }
    EXPECT_TRUE(missing.isEmpty()) << "without a row: " << missing.join(", ").toStdString();
    EXPECT_TRUE(twice.isEmpty()) << "in two rows: " << twice.join(", ").toStdString();
    EXPECT_TRUE(clockDefaults.isEmpty())
        << "filled by a column default: " << clockDefaults.join(", ").toStdString();
    // The other direction: a row left behind after its columns were renamed or dropped fails here.
    // For a row with several alternatives, one matching column is enough.
    for (std::size_t i = 0; i < std::size(inventory); ++i) {
        EXPECT_GT(used[i], 0) << "a row of no column: " << inventory[i].columns;
        // Looks at the first character, which is the closing zero when the text is empty.
        EXPECT_TRUE(*inventory[i].writes) << inventory[i].columns;
        // The test a row names is there: "Suite.Test" by its name, "file_test"
        // as a test file.
        const QString guard = QLatin1String(inventory[i].guard);
        if (!guard.isEmpty()) {
            EXPECT_TRUE(guardExists(guard)) << inventory[i].columns << ": no test " << inventory[i].guard;
        }
    }
}

// The program's own code takes no stamp from the workstation's calendar
// except where the rules name the workstation.
TEST(StampInventory, TheWorkstationsCalendarIsReadOnlyWhereTheRulesNameIt)
{
    // Matched against the plain text of each file, so a mention in a comment or a string counts
    // like a call. GETDATE() is not in the pattern, because in the inventory it stands for the
    // server's clock.
    static const QRegularExpression read(QStringLiteral(
        "QDate::currentDate\\(|QDateTime::currentDateTime(Utc)?\\(|CURRENT_TIMESTAMP|CURRENT_DATE"));
    QStringList found;
    // Only these folders are searched, so the tests themselves may read the workstation's clock.
    for (const char *folder : {"src", "components", "server/procs", "server/schema", "server/demo"}) {
        QDirIterator it(QStringLiteral(RAD_SOURCE_DIR "/") + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.sql")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Taken relative to the source folder, with forward slashes as Qt gives them, so that
            // it compares with the keys of workstationCalendarReads wherever the sources lie.
            const QString relative = QDir(QStringLiteral(RAD_SOURCE_DIR)).relativeFilePath(path);
            if (relative.startsWith(QLatin1String("src/platform/"))) continue; // the clock itself
            QFile file(path);
            // A file that cannot be read would otherwise look like one that reads no clock.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // The stock card's first file, kept as it shipped: a later file
            // takes the default away.
            if (relative == QLatin1String("server/schema/INVENTORY/066_stock_card.sql")) continue;
            // The exception holds for a whole file: one listed in the map may read the calendar
            // any number of times, and a file not listed is reported once however often it does.
            if (read.match(text).hasMatch() && !workstationCalendarReads.count(relative)) found << relative;
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(", ").toStdString();
}

// A data folder whose stock cards were posted under the old default keeps
// their times (nothing tells a time filled in UTC from one written), and
// the column takes no default after the upgrade.
TEST(StampInventory, AnEarlierStockCardKeepsItsPostingTimesAndLosesItsDefault)
{
    // Starts a server twice on one data folder, first with a cut-down copy of the schema files and
    // then with the program's own, so that the second start has to upgrade a folder with a row
    // already in it.
    QTemporaryDir dir;
    const QString earlier = dir.path() + QStringLiteral("/schema");
    const QString from = QStringLiteral(RAD_SOURCE_DIR "/server/schema");
    for (const QString &database : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // QFile::copy does not create folders, so each one is made before its files are copied.
        QDir().mkpath(earlier + QLatin1Char('/') + database);
        for (const QString &file :
             QDir(from + QLatin1Char('/') + database).entryList({QStringLiteral("*.sql")})) {
            // Only INVENTORY is cut short; the other databases get all their files. The first
            // three characters are read as a number: 066_stock_card.sql gives 66 and is copied,
            // while 684 and above are left for the second start to apply.
            if (database == QLatin1String("INVENTORY") && file.left(3).toInt() >= 684) continue;
            ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + database + QLatin1Char('/') + file,
                                    earlier + QLatin1Char('/') + database + QLatin1Char('/') + file));
        }
    }
    server::ServerOptions options = bareOptions(earlier);
    const QString data = dir.path() + QStringLiteral("/data");
    {
        // The block ends the session and then the server before the folder is opened again below.
        auto srv = server::Server::open(data, options);
        auto session = srv->openSession();
        // PostedAt is written out, so the time to be found after the upgrade is known and owes
        // nothing to a default or to the hour the test runs.
        session->execute(
            QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (ItemID, Reference, Quantity, "
                           "PostedAt) VALUES ('100204', 'OLD-1', 1, '2026-12-01 07:30:00.000')"));
    }
    // Back to the program's own schema files, which include the INVENTORY files left out of the
    // copy.
    options = bareOptions();
    {
        auto srv = server::Server::open(data, options);
        auto session = srv->openSession();
        // Style 120 writes yyyy-mm-dd hh:mi:ss, which is 19 characters, so the milliseconds drop
        // out and the result can be compared as plain text.
        const auto rows =
            session->execute(QStringLiteral("SELECT CONVERT(varchar(19), PostedAt, 120) FROM "
                                            "INVENTORY..tbInvStockCard WHERE Reference = 'OLD-1'"));
        // Checked first because the next line indexes the row: had the upgrade lost it, the test
        // stops here instead of reading past the end.
        ASSERT_EQ(rows.at(0).rows.size(), 1u);
        EXPECT_EQ(platform::valueText(rows.at(0).rows[0][0]), "2026-12-01 07:30:00");
        // PostedAt is left out on purpose: if the column still had a default, this insert would
        // fill it.
        session->execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (ItemID, Reference, Quantity) "
                                        "VALUES ('100204', 'NEW-1', 1)"));
        const auto fresh = session->execute(
            QStringLiteral("SELECT PostedAt FROM INVENTORY..tbInvStockCard WHERE Reference = 'NEW-1'"));
        // Null shows both that no default is left and that the upgraded column accepts a posting
        // without a time. A save must therefore write PostedAt itself.
        EXPECT_TRUE(fresh.at(0).rows.at(0).at(0).isNull());
    }
}

} // namespace
