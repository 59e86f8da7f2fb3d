/*
 * Builds one flat list of labelled SQL texts matching what the program's windows send, and runs
 * none of them itself. Where a window has a statement builder, that builder is called with sample
 * arguments, so the entry follows changes to the builder; the rest are literal texts that must be
 * edited by hand. Entries keep the order of the add calls, and several share a label, so a label
 * cannot serve as a key. The status board and worklist blocks reuse one search object and alter it
 * between calls, which makes the order of their lines matter. Some dates come from the current
 * day, so those texts differ from one day to the next.
 */
#include "window_statements.h"

#include "worklist/schedule_statements.h"

#include "assessment/statements.h"
#include "cashier/statements.h"
#include "charges/statements.h"
#include "components/galvet.h"
#include "lookups/clsoutpatientsearch.h"
#include "lookups/frmregisteredopd.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"
#include "masters/statements.h"
#include "requests/statements.h"
#include "results/statements.h"
#include "setup/statements.h"
#include "unitrequests/statements.h"
#include "worklist/board_statements.h"
#include "worklist/statements.h"
#include "worklist/worklist_query.h"

#include <QDate>

namespace plans {

namespace {

using lookups::ProcCall;

// A patient list of the radiology search with its three choices put in.
QString patientList(QString query, const QString &current, const QString &type, const QString &text)
{
    // The query is taken by value because QString::replace edits in place; the caller's text keeps
    // its markers. A query holding '#1','#2','#3' with 0, 0 and SAN becomes '0','0','SAN'. The
    // typed text goes in last, so a marker that happens to be part of it is not replaced by the
    // other two values.
    return query.replace(QLatin1String("#1"), current)
        .replace(QLatin1String("#2"), type)
        .replace(QLatin1String("#3"), text);
}

} // namespace

std::vector<WindowStatement> windowStatements()
{
    std::vector<WindowStatement> list;
    // Captures the list by reference and appends label first, SQL second, the order in which the
    // two strings fill WindowStatement. Nothing is checked or merged: the same label or the same
    // SQL added twice gives two entries. The SQL text is complete when add is called, so changing
    // a search object afterwards cannot alter an entry already in the list.
    auto add = [&](const QString &window, const QString &sql) { list.push_back({window, sql}); };

    // Patient pick lists (frmPatientList, frmPatientListRad, clsAssessInfo):
    // every category, by name (typed or not), hospital number and ID number.
    for (const char *category : {"1", "3", "4", "5", "6", "7"})
        for (const auto &[field, text] :
             {std::pair{"3", ""}, {"3", "SAN"}, {"3", "O`B"}, {"1", "H0001"}, {"2", "1000"}})
            add(QStringLiteral("patient list, category %1, field %2 '%3'").arg(category, field, text),
                ProcCall(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching"),
                         {category, field, text}, QStringLiteral(", ")));

    // The assessment status window: a section's lines of a day, by name or
    // not, a name's of every date; an assessment's receipts, its revoke (of
    // a number no line has, leaving the demo as it is) and its reprint.
    const QString statusDay = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    // The day is written month first with two digits each, so 5 March 2026 goes in as 03/05/2026.
    // The blank second argument is the name, left out to get the whole section.
    add(QStringLiteral("assessment status, the day"),
        assessment::sql::AssessmentStatusList("XR", "", statusDay));
    add(QStringLiteral("assessment status, a name of the day"),
        assessment::sql::AssessmentStatusList("XR", "AQUINO", statusDay));
    // A blank date is what turns the day's list into one over every date; the name then carries
    // the search alone within the section.
    add(QStringLiteral("assessment status, a name of every date"),
        assessment::sql::AssessmentStatusList("CT", "BAUTISTA", ""));
    // The name is handed over with its plain apostrophe, so fitting it into a SQL literal is left
    // to the builder. The pick lists above differ: they pass O`B, with the backtick already in
    // place of the apostrophe.
    add(QStringLiteral("assessment status, a name with an apostrophe of the day"),
        assessment::sql::AssessmentStatusList("XR", "O'BRIEN", statusDay));
    add(QStringLiteral("assessment status, a name with an apostrophe of every date"),
        assessment::sql::AssessmentStatusList("XR", "O'BRIEN", ""));
    add(QStringLiteral("assessment receipts"), assessment::sql::AssessmentReceipts("XR1501"));
    // Keep a number here that matches nothing. This entry is a change and not a read, and a number
    // in use, such as the XR1501 of the entries on either side, would be revoked when the
    // statement is run.
    add(QStringLiteral("assessment revoke"), assessment::sql::RevokeAssessment("XR0", "XR0", "XR"));
    add(QStringLiteral("assessment reprint"), assessment::sql::AssessmentReprint("XR1501"));

    // The cashier's back-log look-up and the manual bill's duplicate check.
    add(QStringLiteral("back-log assessment"), cashier::sql::BackLogAssessment("XR9401"));
    add(QStringLiteral("manual bill of a receipt"), cashier::sql::ManualBillOfReceipt("940001", "OR940010"));
    add(QStringLiteral("daily bill of a receipt"), cashier::sql::DailyBillOfReceipt("940001", "OR940020"));
    // Out-patient registrations carry the suffix OPD, which admission numbers such as 940001 lack.
    // The number has to be of the kind that the bill's builder looks for.
    add(QStringLiteral("out-patient bill of a receipt"),
        cashier::sql::OPDailyOutOfReceipt("940002OPD", "OR940030"));

    // The assessment window: an exam's default film, the patient's e-mail
    // addresses, a reader by name, the number drawn checked against those
    // taken.
    add(QStringLiteral("assessment default film"), assessment::sql::DefaultFilm("XR001", "XR"));
    add(QStringLiteral("assessment e-mail addresses"), assessment::sql::PatientEmailAddresses("H000001"));
    // The assessment window also depends on builders of the requests and charges namespaces, for
    // the reader and for the number check, so a change to either of them reaches this window too.
    add(QStringLiteral("assessment reader"), requests::sql::SelectRadTech("SAN"));
    add(QStringLiteral("assessment number taken"), charges::sql::AssessmentNumberUses("XR1501"));

    // The walk-in windows: a number checked as free, the master file's list
    // by name and by number, a patient loaded, and the address list.
    add(QStringLiteral("walk-in number taken"), assessment::sql::CashPatientCount("T106"));
    // The first argument picks what the text is compared with: 0 for a name, 1 for a number. It is
    // an integer here, while the search kinds of the pick lists are passed as strings. Both texts
    // are beginnings, not full values: T10 is the start of T101 and T106.
    add(QStringLiteral("walk-in list by name"), assessment::sql::ListWalkIn(0, "AQ"));
    add(QStringLiteral("walk-in list by number"), assessment::sql::ListWalkIn(1, "T10"));
    add(QStringLiteral("walk-in patient"), assessment::sql::LoadWalkIn("T101"));
    add(QStringLiteral("address by zip code or town"), lookups::sql::CodeSearchAddress("4101"));
    // The count takes its text as an argument, whereas the address list after it is a template:
    // its ## marker is replaced by the typed text, which is blank on the first turn and SAN on the
    // second.
    add(QStringLiteral("address count"), lookups::sql::CodeSearchAddressCount("SAN"));
    for (const char *typed : {"", "SAN"})
        add(QStringLiteral("address list"),
            lookups::sql::CodeSearchAddressList().replace(QLatin1String("##"), QLatin1String(typed)));

    // Registered out-patients (frmRegisteredOPD, clsOutpatientSearch).
    for (const char *current : {"0", "1"}) {
        // Each turn of the loop adds three entries, two by name and one by number, six in all. The
        // second argument tells the kind of search, 0 for a name and 1 for a number, and a blank
        // text stands for a window in which nothing has been typed yet.
        add(QStringLiteral("registered out-patients by name"),
            frmRegisteredOPD::spOutpatient(current, "0", ""));
        add(QStringLiteral("registered out-patients by name"),
            frmRegisteredOPD::spOutpatient(current, "0", "DELA"));
        add(QStringLiteral("registered out-patients by number"),
            frmRegisteredOPD::spOutpatient(current, "1", "00001"));
    }
    // Written out by hand and not through spOutpatient, so a change to that builder does not carry
    // over to this text. It asks for one full registration number, where the entries above search
    // with part of one.
    add(QStringLiteral("out-patient look-up"),
        QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD '0','1', '000001OPD'"));

    // The radiology search's patient lists (frmPatientListOPD) and film
    // folder numbers.
    Galvet::clsOutpatientSearch outpatients;
    Galvet::clsInpatientSearch inpatients;
    Galvet::clsFileNumSearch fileNumbers;
    // The section is set before the loop asks for any query. The texts are built inside the loop,
    // so a later assignment could not reach them.
    fileNumbers.RevenueID = QStringLiteral("XR");
    // The three objects have different classes, so a bare braced list of their addresses has no
    // common type to deduce; naming the initializer_list of base pointers supplies it. Three
    // searches, two values of current and three typed texts give 18 entries, six under each
    // search's caption. SearchQuery is called anew for each entry, so every one starts from a text
    // with its markers still in it.
    for (const Galvet::SearchObject *search :
         std::initializer_list<const Galvet::SearchObject *>{&outpatients, &inpatients, &fileNumbers})
        for (const char *current : {"0", "1"})
            for (const auto &[type, text] : {std::pair{"0", ""}, {"0", "SAN"}, {"1", "0001"}})
                add(QStringLiteral("%1 list").arg(search->SearchCaption()),
                    patientList(search->SearchQuery(), current, type, text));
    // The one typed text is tried both as a folder number and as a last name, so a single input
    // box serves for either. UNION drops duplicates, so a row that matches both ways comes back
    // once. The inner join means that a folder whose hospital number has no row in tbMaster is not
    // found, and a missing control number reads as 0.
    add(QStringLiteral("film folder number look-up"),
        QStringLiteral(
            "SELECT f.FileNum, f.HospNum, m.LastName, m.FirstName, m.MiddleName, ISNULL(f.ControlNum, 0) AS "
            "ControlNum FROM RADIOLOGY..tbRadioFileNumbers f JOIN PATIENT_DATA..tbMaster m ON "
            "m.HospNum = f.HospNum WHERE f.RevenueID = 'XR' AND f.FileNum = 'XR-0001' UNION SELECT "
            "f.FileNum, f.HospNum, m.LastName, m.FirstName, m.MiddleName, ISNULL(f.ControlNum, 0) AS "
            "ControlNum "
            "FROM RADIOLOGY..tbRadioFileNumbers f JOIN PATIENT_DATA..tbMaster m ON m.HospNum = "
            "f.HospNum WHERE f.RevenueID = 'XR' AND m.LastName = 'XR-0001'"));
    // Reads the folder table alone, without the join to tbMaster, so a number counts as taken even
    // when its patient has no master row. The section is part of the test: the same number under
    // another section does not match.
    add(QStringLiteral("film folder number check"),
        QStringLiteral(
            "SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = 'XR' AND FileNum = "
            "'XR-0001'"));

    // Request pick lists (frmSearchRequest, frmRequestMaster,
    // frmListPrevPatients) and a patient's files.
    for (const char *proc : {"RADIOLOGY..spRadio_SearchRequest", "RADIOLOGY..spRadio_SearchRequestCancel_New",
                             "RADIOLOGY..spRadio_SearchRequestFileNum"})
        for (const auto &[mode, text] :
             {std::pair{"0", "9000001"}, {"1", "SAN"}, {"1", ""}, {"2", "C901"}, {"3", "XR-0001"}})
            for (const char *section : {"XR", ""})
                add(QStringLiteral("request search %1 mode %2").arg(proc, mode),
                    ProcCall(proc, {mode, section, text}));
    // Each row after the first sets one value away from the plain opening of the window: a name, a
    // hospital number, a doctor, the verified flag, then types 1 to 3. One row has to name
    // std::tuple, because plain braces give the loop no type to deduce; the others are converted
    // to it. The order must match the argument list below, where the section is put in front.
    for (const auto &[search, doctor, verified, type] : {std::tuple{"", "", "0", ""},
                                                         {"SAN", "", "0", ""},
                                                         {"H000001", "", "0", ""},
                                                         {"", "D001", "0", ""},
                                                         {"", "", "1", ""},
                                                         {"", "", "0", "1"},
                                                         {"", "", "0", "2"},
                                                         {"", "", "0", "3"}})
        add(QStringLiteral("requests master file"),
            ProcCall(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"),
                     {"XR", search, doctor, verified, type}));
    // A common name's requests, read newest first with the name tested on
    // each (what the two searches above send when a name has many requests).
    add(QStringLiteral("request search by a common name"),
        QStringLiteral("SELECT TOP 500 RequestNum, LastName, TransDate FROM RADIOLOGY..tbRadiologyRequests "
                       "WHERE ISNULL(swfin, '') <> 'C' AND RevenueID = 'XR' AND LastName + '' LIKE 'SAN%' "
                       "ORDER BY TransDate DESC, RequestNum"));
    // Adding an empty string makes LastName an expression, so SQL Server cannot seek an index on
    // that column and is steered towards reading by date, where TOP can stop early. The typed text
    // is tested three ways: as a whole hospital number, as a whole admission number, and as the
    // beginning of a last name, so SAN finds SANTOS and SANCHEZ.
    add(QStringLiteral("previous patients of a common name"),
        QStringLiteral("SELECT TOP 101 RequestNum, HospNum, IdNum, TransDate AS AdmDate, RoomID, LastName, "
                       "FirstName, MiddleName, RequestDoctorCode AS RequestDoctor, '' AS Age FROM "
                       "RADIOLOGY..tbRadiologyRequestPatients WHERE RevenueID = 'XR' AND (HospNum = 'SAN' OR "
                       "IdNum = 'SAN' OR LastName + '' LIKE 'SAN%') ORDER BY TransDate DESC"));
    // Option and text belong together: option 1 goes with a name, which may be blank, and option 2
    // with a hospital number.
    for (const auto &[option, text] : {std::pair{"1", ""}, {"1", "SAN"}, {"2", "H000001"}})
        add(QStringLiteral("previous patients"),
            ProcCall(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"), {"XR", "O", option, text},
                     QStringLiteral(", ")));
    add(QStringLiteral("previous results"),
        QStringLiteral("Radiology..spRadio_ListPreviousResults 'XR','H000001'"));
    // Same procedure as the entry before, now with four arguments: section and patient alone give
    // the list, and the added request number narrows it to one result's text.
    add(QStringLiteral("previous result text"),
        QStringLiteral("Radiology..spRadio_ListPreviousResults 'XR','H000001','N','9000001'"));
    add(QStringLiteral("request file"), QStringLiteral("RADIOLOGY..spRadio_RequestFile 'H000001','XR'"));
    add(QStringLiteral("result file"), QStringLiteral("RADIOLOGY..spRadio_ResultFile 'H000001','XR','D001'"));
    // Each string holds the complete argument list with its quotes, so it is appended as it stands
    // and also shows up in the label. The first argument decides what the last one is: 0 goes with
    // an admission number, 1 with a name and 2 with a hospital number.
    for (const char *search :
         {"'0','XR','100001'", "'1','XR','SAN'", "'2','XR','H000001'", "'3','XR','RF12'"})
        add(QStringLiteral("result master %1").arg(QLatin1String(search)),
            QStringLiteral("RADIOLOGY..spRadio_ResultMaster ") + QLatin1String(search));
    add(QStringLiteral("exams of a charge slip"),
        QStringLiteral("RADIOLOGY..spRadio_GetPatientExamsbyBatch '9000001','XR'"));
    add(QStringLiteral("pending requests of a patient"),
        QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient '100001','XR'"));
    add(QStringLiteral("current charges"),
        QStringLiteral("Radiology..sp_Check_CurrentCharges '100001','XR','XR001'"));
    // The request windows: a patient's ward requests and booked schedules
    // taken over into the exam grid, the patient's charges of an item, what
    // the stay was received with, and its discharge clearance.
    for (const char *section : {"XR", "US"})
        for (const char *item : {"", "XR001"})
            add(QStringLiteral("ward requests of a patient"),
                QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100001','0','%1','%2'")
                    .arg(QLatin1String(section), QLatin1String(item)));
    for (const char *stay : {"100001", "000002OPD"})
        add(QStringLiteral("schedules of a patient"),
            QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '%1','0','XR'")
                .arg(QLatin1String(stay)));
    // The same check as for the admission above, but with a registration number and with an exam
    // of another section. Section and exam code change together, CT with CT002 here and XR with
    // XR001 there.
    add(QStringLiteral("current charges of an out-patient"),
        QStringLiteral("Radiology..sp_Check_CurrentCharges '000001OPD','CT','CT002'"));
    add(QStringLiteral("brief history"),
        QStringLiteral("RADIOLOGY..Radio_BriefHistory '0', '100001', '', ''"));
    add(QStringLiteral("discharge clearance"),
        QStringLiteral("Radiology..Radio_CheckClearance '100001','XR'"));
    add(QStringLiteral("company fund of a registration"),
        QStringLiteral("Billing..sp_Pars_CheckCompany '000001OPD'"));
    add(QStringLiteral("foundation-sponsored stay"), QStringLiteral("Laboratory..Lab_CheckMerovin '100008'"));
    add(QStringLiteral("result verified"),
        QStringLiteral("Radiology..spRadio_IsResultVerified 'XR', '9000001'"));

    // Patient look-ups (clsPatientInfo, clsOutpatientSearch, the pick lists'
    // Select, discounts, accounts).
    add(QStringLiteral("patient information"),
        QStringLiteral("RADIOLOGY..spRadio_PatientInfo 'H000001','','',''"));
    add(QStringLiteral("hospital number of an admission"),
        QStringLiteral("Radiology.dbo.spRadio_GetHospitalNumber '100001'"));
    add(QStringLiteral("discount type"), QStringLiteral("RADIOLOGY..spRadio_GetDiscountType 'H000001',''"));
    add(QStringLiteral("account of an admission"),
        QStringLiteral("Radiology..spRadio_SearchAccount '100001'"));
    add(QStringLiteral("film folder number of a patient"),
        QStringLiteral("Radiology..spRadio_SearchFileNum 'XR','H000001',''"));
    add(QStringLiteral("out-patient classification"),
        QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification '000001OPD'"));
    add(QStringLiteral("patient class"), QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass '100001'"));
    add(QStringLiteral("old accounts"),
        QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts '000001OPD'"));
    add(QStringLiteral("HMO of an admission"), QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO '100001'"));
    add(QStringLiteral("ward request status"),
        QStringLiteral("STATION..Nurse_CheckExamStatus '100001','XR001','XR'"));
    add(QStringLiteral("ward request posted"),
        QStringLiteral("STATION..Nurse_CheckExam_Posted '100001','XR001','XR'"));
    // Admitted patients get their stored flags from tbPatient2, while the out-patient half returns
    // 1 for every section, so a registration is cleared throughout without any stored flag. Column
    // names come from the first SELECT. Each half has its own TOP 1, so a number found in both
    // tables would give two rows, and one found in neither gives none. Only OkeyMM is guarded
    // against NULL in the first half.
    add(QStringLiteral("patient pick list Select"),
        QStringLiteral(
            "Select top 1 IDNum, OkeyXray, OkeyCT, OkeyUltra, OkeyMRI, IsNull(OkeyMM,0) OkeyMammo, "
            "OkeyOB, OkeyNu from patient_data..tbPatient2 where Idnum = '100001' UNION ALL Select top 1 "
            "IDNum, 1 as OkeyXray, 1 as OkeyCT, 1 as OkeyUltra, 1 OkeyMRI, 1 OkeyMammo, 1 OkeyOB, 1 "
            "OkeyNu From Patient_Data..tbOutPatient Where IDNum = '100001'"));
    // Left joins keep the admission when it has no row in tbpatient2, and isnull then makes the
    // flag 0. The join to the discharge notices supplies no column and removes no row; if it
    // multiplies rows, TOP 1 leaves one.
    add(QStringLiteral("cash basis of an admission"),
        QStringLiteral(
            "select top 1 p.idnum, p.hospnum  ,isnull(p2.OkeyXRay, 0) As OKey from "
            "patient_data..tbpatient p left join patient_data..tbpatient2 p2 on p.idnum = p2.idnum left "
            "join station..tbnursedischargenotice n on n.idnum = p.idnum where p.idnum = '100001'"));
    // A patient without a room, or with a room that tbCoRoom does not hold, gives one row with a
    // blank class. A number that is not in tbpatient gives no row at all, so a reader has to
    // handle both results.
    add(QStringLiteral("room class of an admission"),
        QStringLiteral(
            "select IsNull(RoomClassID,'') RoomClassID from patient_data..tbpatient P  left outer join "
            "BUILD_FILE..tbCoRoom R on R.RoomID = P.RoomID  Where IDNum = '100001'"));
    // The numbers are text, so MAX compares them character by character. That yields the highest
    // number as long as they are padded to one width: H000010 sorts above H000009, but an unpadded
    // H9 would sort above H10. With no match the query still returns one row, holding NULL.
    add(QStringLiteral("new out-patient numbers"),
        QStringLiteral("SELECT MAX(HospNum) FROM PATIENT_DATA..tbMaster WHERE HospNum LIKE 'H%'"));
    // Finds the highest registration by sorting downwards, again as text, so equal width matters
    // here as well. Unlike the MAX query before it, this one returns no row when nothing matches.
    add(QStringLiteral("new out-patient numbers"),
        QStringLiteral(
            "SELECT TOP 1 IDNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum LIKE '%OPD' ORDER BY IDNum "
            "DESC"));

    // The main window: log-in, and what its timers poll all day.
    add(QStringLiteral("log-in sequence"),
        QStringLiteral("Select Max(logsequence) + 1  as LogSequence from Radiology..tbRadiology_UserLogin"));
    // A log-in row whose LogOutDate is still NULL is a session that has not been closed; any row
    // returned means the user has one open.
    add(QStringLiteral("open log-in"),
        QStringLiteral("Select Remarks From Radiology..tbRadiology_Userlogin Where "
                       "EmployeeID = '2001' and LogOutDate is null"));
    add(QStringLiteral("pending ward requests"), QStringLiteral("RADIOLOGY..spRadio_CheckPending 'XR'"));
    // Takes no section, unlike the call before it, and shares its label; only the SQL text tells
    // the two apart.
    add(QStringLiteral("pending ward requests"), QStringLiteral("RADIOLOGY..spRadio_CheckPending_AllSecs"));
    add(QStringLiteral("discharge notices"),
        QStringLiteral("Radiology..spRadio_LoadDischargeNoticeCount 'XR'"));
    // The discharge windows: a section's notices, the laboratory's pending
    // check, one notice with its clearance, a clearance (of a notice cleared
    // before, which changes nothing) and the ledger's patient header.
    add(QStringLiteral("discharge notice list"), cashier::sql::LoadDischargeNotice("XR"));
    add(QStringLiteral("laboratory pending work"), cashier::sql::CheckWithPending("920002", "XR"));
    add(QStringLiteral("discharge notice"), cashier::sql::LoadDischargeNoticePatient("920003", "XR"));
    // This is a write, so the stay must remain one whose notice is already cleared. A stay with an
    // open notice, put here, would be cleared by running the entry.
    add(QStringLiteral("discharge clearance saved"),
        cashier::sql::ClearPatientForDischarge("920003", "XR", "2001", "again"));
    // The third argument is given here and left out in the cashier's ledger entry further down, so
    // both ways of calling this builder are in the list.
    add(QStringLiteral("ledger patient header"), cashier::sql::PatientInfoForSOA("H920002", "920002", true));
    add(QStringLiteral("appointments of today"), QStringLiteral("Radiology..spUltra_GetAppointment  'US'"));
    // Adds the out-patients' count to the admitted patients' count. UNION ALL is essential: with 3
    // requests on each side, a plain UNION would merge the two equal rows and the sum would be 3
    // instead of 6. Counting distinct reference numbers makes a request with several logbook lines
    // count once. Count gives 0 when nothing matches, so the sum is a number even then.
    add(QStringLiteral("unprinted package requests"),
        QStringLiteral(
            " Select Sum(TotalRequests) as [TotalRequests] From ( Select Count(Distinct "
            "Nurse.ReferenceNum) as [TotalRequests] From Station..tbNurseLogbook Nurse Inner Join "
            "Patient_Data..tbOutpatient Patient on Nurse.Idnum = Patient.IdNum Where Nurse.Revenueid "
            "in (select RevenueID from RADIOLOGY..tbRadiologyRevenues where Active = '1') and "
            "IsNull(Nurse.Packageid,'') <> '' and Nurse.RequestPrintDate is NULL Union All Select "
            "Count(Distinct Nurse.ReferenceNum) as [TotalRequests] From Station..tbNurseLogbook Nurse "
            "Inner Join Patient_Data..tbpatient Patient on Nurse.Idnum = Patient.IdNum Where "
            "Nurse.Revenueid in (select RevenueID from RADIOLOGY..tbRadiologyRevenues where Active = "
            "'1') and IsNull(Nurse.Packageid,'') <> '' and Nurse.RequestPrintDate is NULL ) Requests"));

    // Scheduling, appointments and the printing of out-patient requests.
    add(QStringLiteral("schedules of a week"), worklist::sql::GetSchedule("XR", "12/07/2026", "12/13/2026"));
    add(QStringLiteral("cancel a schedule"), worklist::sql::CancelSchedule("1", "XR"));
    add(QStringLiteral("appointments by name"), worklist::sql::SearchAppointment("RAMOS", "US"));
    // The status letter comes first and the appointment's number second, while CancelSchedule
    // above takes its number first. All of these are plain strings, so a swap would compile
    // without a warning.
    add(QStringLiteral("appointment present"), worklist::sql::AppointmentStatus("P", "1"));
    // The nested choice gives each mode a text of the right kind: nothing for 0, a last name for
    // 1, a registration number for 2, and a hospital number for the rest. Mode 2, for example,
    // fails the first two tests and gets 000020OPD. The comparisons go through QLatin1String
    // because comparing the bare char pointers would compare addresses. A mode added to the list
    // would fall through to the hospital number unless it gets a branch.
    for (const char *mode : {"0", "1", "2", "3"})
        add(QStringLiteral("out-patient requests to print, mode %1").arg(QLatin1String(mode)),
            worklist::sql::OPDRequestPrinting(QLatin1String(mode), "XR",
                                              QLatin1String(mode) == QLatin1String("0")   ? ""
                                              : QLatin1String(mode) == QLatin1String("1") ? "SANTOS"
                                              : QLatin1String(mode) == QLatin1String("2") ? "000020OPD"
                                                                                          : "H000001"));
    // Uses the registration that mode 2 looks up and follows the four reads in the list, so, run
    // in order, those reads see the request before it is marked.
    add(QStringLiteral("out-patient request printed"),
        worklist::sql::MarkOPDRequestPrinted("000020OPD", "OPR9001"));

    // The company funds: a fund patient's accounts, his registered one, the
    // fund's figures and the bill left (the out-patient save and the fund
    // windows).
    add(QStringLiteral("fund accounts"), cashier::sql::FundAllocation("H910001", "XR"));
    add(QStringLiteral("fund registered account"),
        cashier::sql::FundRegisteredAccount("H910001", "910001OPD", "XR"));
    add(QStringLiteral("fund balance"), cashier::sql::FundBalance("H910001", "XR"));
    // The remaining bill is asked for by registration number, while the balance above is asked for
    // by hospital number: one concerns a single visit, the other the person.
    add(QStringLiteral("fund remaining bill"), cashier::sql::FundRemainingBill("910001OPD", "XR"));
    add(QStringLiteral("fund company"), charges::sql::CheckCompanyFund("910001OPD"));

    // Result entry (frmResultEntry): opening a request and saving its result.
    {
        namespace rs = results::sql;
        // One request and one patient serve the whole block, so its entries belong to the same
        // result. Change the request number here and the reads, the versions and the hold for
        // saving move together.
        const QString req = QStringLiteral("9000001"), hosp = QStringLiteral("H000001");
        add(QStringLiteral("result entry: stored result"), rs::ResultExists(req, QStringLiteral("XR")));
        add(QStringLiteral("result entry: result text"),
            rs::InquiryInterpret(QStringLiteral("2"), req, hosp));
        add(QStringLiteral("result entry: edit count"), rs::EditCountAndEquipment(req, QStringLiteral("XR")));
        add(QStringLiteral("result entry: result header"), rs::InquiryResult(QStringLiteral("2"), req));
        add(QStringLiteral("result entry: new request"), rs::LoadRequest(QStringLiteral("2"), req));
        add(QStringLiteral("result entry: ward remarks"),
            rs::NurseRemarks(QStringLiteral("XR"), QStringLiteral("100001"), QStringLiteral("XR001")));
        add(QStringLiteral("result entry: diagnosis"), rs::PrintDiagnosis(req, QStringLiteral("XR")));
        // The history table's name is itself an argument, and it has to be the same in the next
        // entry: the version number asked for there picks a row from the list that this one reads.
        add(QStringLiteral("result entry: versions"),
            rs::ResultVersions(QStringLiteral("tbXrResultHistory"), req));
        add(QStringLiteral("result entry: one version"),
            rs::VersionRow(QStringLiteral("tbXrResultHistory"), req, QStringLiteral("1")));
        add(QStringLiteral("result entry: birth date"), rs::PatientBirthDate(hosp));
        add(QStringLiteral("result entry: rad tech"), rs::RadTechOfResult(QStringLiteral("XRAY"), req));
        add(QStringLiteral("result entry: reader of the request"),
            rs::RequestReader(QStringLiteral("XR"), req));
        add(QStringLiteral("result entry: verify rights"), rs::VerifyRights(QStringLiteral("3001")));
        add(QStringLiteral("result entry: classification"),
            rs::Classification(req, QStringLiteral("XR"), hosp, true));
        // Takes both names of the section: XRAY, which the stock-card label below calls a form,
        // and the revenue code XR. Other builders in this block take just one of them, so check
        // which before copying a call.
        add(QStringLiteral("result entry: the result held for a save"),
            rs::HoldResult(QStringLiteral("XRAY"), req, QStringLiteral("XR")));
        add(QStringLiteral("result entry: result of the exam"),
            rs::ResultOfExam(req, QStringLiteral("XR001")));
        add(QStringLiteral("result entry: supplies of the exam"),
            rs::ExamSupplies(QStringLiteral("XR"), QStringLiteral("XR001")));
        add(QStringLiteral("result entry: stock-card department"), rs::StockCardDepartments("XRAY"));
        add(QStringLiteral("result entry: stock-card department, other form"),
            rs::StockCardDepartments("PET"));
    }

    // The request status board: a section's day (and a name), the exam
    // times and reasons of a request, case numbers.
    {
        namespace bsql = worklist::board_sql;
        // The six values fill BoardSearch by position, so a member added or moved there changes
        // what they mean. The same date at both ends makes it a one-day search.
        bsql::BoardSearch day{"12/01/2026", "12/01/2026", false, "", "2", false};
        add(QStringLiteral("request status board, a day"), bsql::RequestStatusSearch(day));
        // Only the name changes from here on; the day and the other choices stay as set above. The
        // entry already added keeps its blank name, because its text was built before this line.
        day.name = QStringLiteral("SAN");
        add(QStringLiteral("request status board, a day and a name"), bsql::RequestStatusSearch(day));
        day.name = QStringLiteral("O'B");
        add(QStringLiteral("request status board, a day and a name with an apostrophe"),
            bsql::RequestStatusSearch(day));
        add(QStringLiteral("request status board, exam start"), bsql::ProcedureStart("9000001", "XRAY"));
        add(QStringLiteral("request status board, exam end"), bsql::ProcedureEnd("9000001", "XRAY"));
        add(QStringLiteral("request status board, exam times"),
            bsql::ProcedureTimesOfSection("9000001", "XRAY"));
        add(QStringLiteral("request status board, reason"), bsql::RequestReason("X", "C901X", "XR001", "XR"));
        add(QStringLiteral("request status board, case number"),
            bsql::StoredCaseNumber("tbXRRequest", "9000001"));
        // The reverse of the read before it: that one goes from a request to its case number, this
        // one from a case number to the request that holds it. Both name the same request table.
        add(QStringLiteral("request status board, case number holder"),
            bsql::CaseNumberHolder("tbXRRequest", "XR26-00001"));
        add(QStringLiteral("request status board, next case number"),
            bsql::ProposedCaseNumber("XR", "XR001"));
    }

    // The worklist (frmStatusPatientList): a day's page of the section with
    // each status choice, and the searches by name, number and accession.
    {
        // The context, the filter and the name pieces are shared by the block's queries, and
        // whatever is set stays set until a later line changes it. Moving or inserting an entry
        // therefore changes what it asks for.
        worklist::WorklistContext c;
        c.currentRevenueId = QStringLiteral("XR");
        c.setting2 = c.setting46 = true;
        worklist::WorklistFilter f;
        // Both ends are set to today, giving a single day's page. These dates are not touched
        // again, not even when allDates is switched on further down.
        f.startDate = f.endDate = QDate::currentDate();
        f.allExams = true;
        add(QStringLiteral("worklist, every status"), worklist::BuildWorklistQuery(f, c, {}));
        f.allExams = false;
        // Set only after allExams is switched off, so that this entry asks for particular
        // statuses. Both flags remain on for the rest of the block, including the searches by name
        // and by accession.
        f.pending = f.drafts = true;
        add(QStringLiteral("worklist, pending and drafts"), worklist::BuildWorklistQuery(f, c, {}));
        worklist::SearchPieces name;
        name.lastName = QStringLiteral("SAN");
        add(QStringLiteral("worklist by name"), worklist::BuildWorklistQuery(f, c, name));
        // The apostrophe is already a backtick here, as in the patient pick lists, whereas the
        // status board above is given O'B unchanged. The two builders thus receive the name in
        // different forms.
        name.lastName = QStringLiteral("O`B");
        add(QStringLiteral("worklist by a name with an apostrophe"),
            worklist::BuildWorklistQuery(f, c, name));
        // The search by accession passes empty name pieces, so the O`B left in the name object
        // plays no part in it.
        f.accession = QStringLiteral("9000001");
        add(QStringLiteral("worklist by accession"), worklist::BuildWorklistQuery(f, c, {}));
        c.previousFilesAccess = true;
        // The accession has to be cleared before the lists over all dates, or the number from the
        // last search would still be in the filter. Access to previous files is switched on just
        // before and stays on to the end of the block.
        f.accession.clear();
        f.allDates = true;
        add(QStringLiteral("worklist, newest 100 of all dates"), worklist::BuildWorklistQuery(f, c, {}));
        name.lastName = QStringLiteral("SANTOS");
        add(QStringLiteral("worklist by a name of every date"), worklist::BuildWorklistQuery(f, c, name));
        add(QStringLiteral("worklist name split"),
            worklist::sql::SplitName(QStringLiteral("SANTOS, ANA"), 1));
    }
    // The package and prepaid lists, the slip of a doctor's change, the ER
    // charges of admitted patients (one section and all), the numbers in use.
    add(QStringLiteral("package list"), unitrequests::sql::PackageRequests(QStringLiteral("XR")));
    add(QStringLiteral("prepaid list"), unitrequests::sql::PrepaidRequests(QStringLiteral("XR")));
    add(QStringLiteral("slip of a doctor's change"),
        unitrequests::sql::FindSlipForDoctorChange(QStringLiteral("OR100201"), QStringLiteral("XR")));
    // A blank section covers all of them and CT covers one; each is tried without a name and with
    // one, giving four entries under one label. The dates are passed unpadded, 12/1/2026, unlike
    // the two-digit form used elsewhere in this function.
    for (const char *section : {"", "CT"})
        for (const char *name : {"", "SAN"})
            add(QStringLiteral("admitted ER charges"),
                unitrequests::sql::AdmittedERCharges(QLatin1String(name), QStringLiteral("12/1/2026"),
                                                     QStringLiteral("12/13/2026"), QLatin1String(section)));
    add(QStringLiteral("charge-slip numbers in use"), unitrequests::sql::UsedChargeSlips());
    // The cash list (opening and a search), the cash patient window's
    // walk-ins, a receipt's exams, the paid-assessment list.
    for (const char *search : {"", "DELA", "OR38"})
        add(QStringLiteral("cash list '%1'").arg(QLatin1String(search)),
            cashier::sql::CashList(QStringLiteral("2"), QLatin1String(search)));
    add(QStringLiteral("cash patients"), cashier::sql::CashPatients(QStringLiteral("DELA CRUZ")));
    add(QStringLiteral("receipt's exams"), cashier::sql::ReceiptExams(QStringLiteral("OR380001"), 2));
    // Tries the same three texts as the cash list: nothing, a name, and the start of a receipt
    // number, OR38 being the beginning of OR380001. The text is part of the label, so these
    // entries can be told apart.
    for (const char *search : {"", "DELA", "OR38"})
        add(QStringLiteral("paid assessments '%1'").arg(QLatin1String(search)),
            cashier::sql::PaidAssessments(QStringLiteral("XR"), QLatin1String(search)));
    // The cashier's ledger, reprint and credit memo.
    add(QStringLiteral("ledger patient header"), cashier::sql::PatientInfoForSOA("H930002", "930002"));
    add(QStringLiteral("ledger of an admission"), cashier::sql::Ledger("I", "930002", "XR", "1001"));
    add(QStringLiteral("ledger of a registration"), cashier::sql::Ledger("O", "930001OPD", "XR", "1001"));
    add(QStringLiteral("reprint charges of a stay"), cashier::sql::ChargesByPatient("XR", "930002"));
    add(QStringLiteral("reprint slip lines"), cashier::sql::ChargesBySlip("C930001", "1001"));
    add(QStringLiteral("credit memo receipt"), cashier::sql::CancelledRequestsOfOR("OR930001"));
    // Asks about OR930002, as the advice count after it does, while the read before it uses
    // OR930001; the credit memo entries therefore concern two receipts.
    add(QStringLiteral("credit memo rows"), cashier::sql::CreditMemoRowsOfOR("OR930002"));
    add(QStringLiteral("credit memo advice count"), cashier::sql::CreditAdviceCount("OR930002", "XR002"));
    // The turnaround targets, the borrowed film status in each of its
    // modes with a loan's folder, and the films released window's read.
    add(QStringLiteral("turnaround targets"), masters::sql::TurnaroundTargets("XR001", "XR"));
    // Each mode has a text of its own kind: a doctor for 1 and 2, a patient's name for 3, a folder
    // number for 4. Mode 1 appears twice, once with nothing typed. The folder 9000007 is also the
    // one used by the two entries after the loop.
    for (const auto &[mode, text] :
         {std::pair{"1", ""}, {"1", "Dr."}, {"2", "Dr. Patrick"}, {"3", "SANTOS"}, {"4", "9000007"}})
        add(QStringLiteral("borrowed film status %1 '%2'").arg(QLatin1String(mode), QLatin1String(text)),
            masters::sql::BorrowedFilmStatus("XR", QLatin1String(mode), QLatin1String(text)));
    add(QStringLiteral("exams of a film folder"), masters::sql::ExamsPerFolder("9000007", "XR"));
    add(QStringLiteral("films released"), masters::sql::FilmReleaseRecord("2", "9000007"));
    // The user-log viewer: a user's log-ins, everyone's of a section or of
    // every section over a year, the communication log, one row's check.
    const QString day = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    // Going back a year from 29 February lands on a day that does not exist, and Qt then gives the
    // last valid one: 29 February 2028 becomes 28 February 2027.
    const QString yearBefore = QDate::currentDate().addYears(-1).toString(QStringLiteral("MM/dd/yyyy"));
    add(QStringLiteral("user logs of a user"), setup::sql::SearchUserLogs("2001", yearBefore, day, "XR"));
    add(QStringLiteral("user logs of a section"), setup::sql::SearchUserLogs("", day, day, "XR"));
    add(QStringLiteral("user logs of every section"), setup::sql::SearchUserLogs("", yearBefore, day, ""));
    // The start date is what a masked input field holds while some digits are still missing, with
    // underscores in their places. It is passed on unchanged, so the builder has to cope with text
    // that is not a date.
    add(QStringLiteral("user logs, a date half typed"),
        setup::sql::SearchUserLogs("D", "12/1_/____", day, ""));
    // The section argument doubles as a switch: this special value in place of a section code asks
    // for the communication log instead of the log-ins.
    add(QStringLiteral("communication log"), setup::sql::SearchUserLogs("", day, day, "COMMU_MOD"));
    add(QStringLiteral("user log row check"), setup::sql::CheckUserLogRow("JSD", day, day, "2001", "XR"));
    return list;
}

} // namespace plans
