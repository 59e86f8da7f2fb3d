// The lists mended to read only what their page needs return the rows they
// returned before, on either server: each case runs the statement the
// window sends now and the statement it sent before (written out here as it
// was, or as the order it asked for), on the demo department of the
// embedded server and of the department server, and every row of the two
// is compared.

#include "components/galvet.h"
#include "lookups/lookup_pattern.h"
#include "worklist/board_statements.h"
#include "worklist/worklist_query.h"

#include "common/session.h"

#include "support/demo_on_server.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace list_rows_test {

struct Case {
    QString name;
    QString now;       // what the window sends
    QString before;    // the same rows as they were asked for before
    QString orderedBy; // the column the list is in the order of, if any
    QString shown;     // a value some row must show (the part mended was read)
};

// The worklist's newest pending and draft requests of every date, as the
// X-ray clerk with the previous files' right asks for them.
QString newestOfAllDates()
{
    worklist::WorklistContext c;
    c.currentRevenueId = QStringLiteral("XR");
    c.setting2 = c.setting46 = true;
    c.previousFilesAccess = true;
    worklist::WorklistFilter f;
    f.startDate = f.endDate = QDate::currentDate();
    f.allDates = true;
    f.pending = f.drafts = true;
    return worklist::BuildWorklistQuery(f, c, {});
}

// A charge slip's exams as the procedure read them before: every request
// of the section for which a request of the number exists on the same slip
// of the same patient.
QString slipExamsBefore(const char *requestNum, const char *section)
{
    return QStringLiteral("SELECT RequestNum, ItemID AS Code, Description, TransDate, '' AS Tick "
                          "FROM RADIOLOGY..tbRadiologyRequests r WHERE RevenueID = '%2' "
                          "AND ISNULL(swfin, '') <> 'C' AND EXISTS (SELECT 1 FROM "
                          "RADIOLOGY..tbRadiologyRequests b WHERE b.RequestNum = '%1' "
                          "AND b.RefNum = r.RefNum AND b.HospNum = r.HospNum) ORDER BY RequestNum")
        .arg(QLatin1String(requestNum), QLatin1String(section));
}

QString slipExamsNow(const char *requestNum, const char *section)
{
    return QStringLiteral("RADIOLOGY..spRadio_GetPatientExamsbyBatch '%1','%2'")
        .arg(QLatin1String(requestNum), QLatin1String(section));
}

// The borrowed films' status as the procedure read it before: the
// section's loans, newest first, each joined outright to its request.
QString loansBefore(const QString &match)
{
    return QStringLiteral(
               "SELECT l.RequestNum, q.HospNum, NULLIF(LTRIM(CASE WHEN RTRIM(q.LastName) <> '' THEN ' ' + "
               "LTRIM(RTRIM(q.LastName)) ELSE '' END + CASE WHEN RTRIM(q.LastName) <> '' AND "
               "RTRIM(ISNULL(q.FirstName, '') + ISNULL(q.MiddleName, '')) <> '' THEN ',' ELSE '' END + CASE "
               "WHEN "
               "RTRIM(q.FirstName) <> '' THEN ' ' + LTRIM(RTRIM(q.FirstName)) ELSE '' END + CASE WHEN "
               "RTRIM(q.MiddleName) <> '' THEN ' ' + LTRIM(RTRIM(q.MiddleName)) ELSE '' END), '') AS "
               "PatientName, "
               "q.ItemID AS Code, q.Description AS Exam, l.BorrowedBy, l.BorrowedDate, l.Location, "
               "l.ReturnedBy "
               "AS returnedby, l.ReturnedDate AS returneddate, l.BorrowEncoder AS [USER], CASE WHEN "
               "l.ReturnedDate IS NOT NULL THEN 'R' ELSE CAST(DATEDIFF(day, l.BorrowedDate, GETDATE()) AS "
               "varchar(10)) END AS due, (SELECT f.FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE "
               "f.HospNum "
               "= q.HospNum AND f.RevenueID = l.RevenueID) AS Status FROM RADIOLOGY..tbRadioFilmLoans l LEFT "
               "JOIN RADIOLOGY..tbRadiologyRequests q ON q.RequestNum = l.RequestNum WHERE l.RevenueID = "
               "'XR'") +
           match + QStringLiteral(" ORDER BY l.BorrowedDate DESC, l.LoanID DESC");
}

QString loansNow(const char *mode, const char *text)
{
    return QStringLiteral("RADIOLOGY..spRadio_BorrowedFilmStatus 'XR','%1','%2'")
        .arg(QLatin1String(mode), QLatin1String(text));
}

// The request status board's verification of a resulted request read as
// the newest verification rather than the greatest (the same, NULL when
// none), which is left as it is written.
QString boardBefore(QString board)
{
    const QString end = QStringLiteral(")is null then 'Y' else 'V' end");
    EXPECT_EQ(board.count(end), 1);
    return board.replace(end, QStringLiteral(" order by verifydate desc") + end)
        .replace(QStringLiteral("(select max(verifydate) from"),
                 QStringLiteral("(select top 1 verifydate from"));
}

std::vector<Case> cases()
{
    std::vector<Case> list;
    // The board of every date, of a day, of a name.
    namespace bsql = worklist::board_sql;
    for (const bsql::BoardSearch &board :
         {bsql::BoardSearch{"", "", true, "", "2", false},
          bsql::BoardSearch{"12/01/2026", "12/16/2026", false, "", "2", false},
          bsql::BoardSearch{"", "", true, "SAN", "2", true}}) {
        const QString now = bsql::RequestStatusSearch(board);
        list.push_back({QStringLiteral("request status board '%1' to '%2' '%3'")
                            .arg(board.startDate, board.endDate, board.name),
                        now, boardBefore(now), QString(),
                        board.name.isEmpty() ? QStringLiteral("V") : QString()});
    }
    const QString newest = newestOfAllDates();
    // The date-times ordered by their text, which sorts as they do.
    QString newestBefore = newest;
    newestBefore.replace(QStringLiteral("ORDER BY [Trans Date] desc"),
                         QStringLiteral("ORDER BY CONVERT(varchar(23), [Trans Date], 121) desc"));
    list.push_back({QStringLiteral("worklist, newest 100 of all dates"), newest, newestBefore,
                    QStringLiteral("Trans Date"), QString()});
    // The first requests of every section in the order of their dates: the
    // requests of one patient (MoreRequests), seven of nine, newest first
    // and oldest first (NULL dates first there), with dates alike in three
    // sections, and filtered by a mark the mammography and nuclear sections
    // work out from columns of their own, and by the result.
    const auto ofDates = [](const char *top, const char *where, const char *direction) {
        const QString head =
            QStringLiteral("SELECT TOP %1 A.RequestNum, A.RevenueID, A.TransDate, A.swfin, "
                           "A.Status FROM RADIOLOGY..tbRadiologyRequests A WHERE A.HospNum = "
                           "'HTOPN1' %2 ORDER BY ")
                .arg(QLatin1String(top), QLatin1String(where));
        return std::pair{head + QStringLiteral("A.TransDate ") + QLatin1String(direction),
                         head + QStringLiteral("CONVERT(varchar(23), A.TransDate, 121) ") +
                             QLatin1String(direction)};
    };
    for (const auto &[name, top, where, direction, shown] :
         {std::tuple{"newest", "7", "", "DESC", "TP0008"},
          {"oldest", "7", "", "ASC", "TP0003"},
          {"marked and not verified", "5", "AND A.swfin IN ('M', 'C') AND A.Status <> 'V'", "DESC",
           "TP0008"}}) {
        const auto [now, before] = ofDates(top, where, direction);
        list.push_back({QStringLiteral("first requests of every section, %1").arg(QLatin1String(name)), now,
                        before, QStringLiteral("TransDate"), QLatin1String(shown)});
    }
    // The same first rows as a table another query reads (as the printed
    // worklist reads its list).
    const auto [topNow, topBefore] = ofDates("7", "", "DESC");
    list.push_back({QStringLiteral("first requests of every section, read by another query"),
                    QStringLiteral("SELECT t.* FROM (%1) t").arg(topNow),
                    QStringLiteral("SELECT t.* FROM (%1) t").arg(topBefore), QString(),
                    QStringLiteral("TP0008")});
    // The view named without an alias, its columns by its name.
    const QString unaliased = QStringLiteral(
        "SELECT TOP 7 tbRadiologyRequests.RequestNum, tbRadiologyRequests.TransDate, Status FROM "
        "RADIOLOGY..tbRadiologyRequests WHERE tbRadiologyRequests.HospNum = 'HTOPN1' ORDER BY %1 DESC");
    list.push_back({QStringLiteral("first requests of every section, the view unaliased"),
                    unaliased.arg(QLatin1String("tbRadiologyRequests.TransDate")),
                    unaliased.arg(QLatin1String("CONVERT(varchar(23), tbRadiologyRequests.TransDate, 121)")),
                    QStringLiteral("TransDate"), QStringLiteral("TP0008")});
    // A slip of two exams, of two cancelled and two more, of one exam; a
    // request of the slip asked for in another section, and a number no
    // request has.
    for (const auto &[request, section] : {std::pair{"8310001", "XR"},
                                           {"8310012", "XR"},
                                           {"8370003", "XR"},
                                           {"9000001", "XR"},
                                           {"8310001", "CT"},
                                           {"0000000", "XR"}})
        list.push_back({QStringLiteral("exams of the slip of %1 in %2").arg(QLatin1String(request), section),
                        slipExamsNow(request, section), slipExamsBefore(request, section),
                        QStringLiteral("RequestNum"), QString()});
    // Every loan, by a borrower's or a patient's name or a number's start,
    // by the borrower, by the patient, by the request.
    const struct {
        const char *mode, *text;
        QString match;
        const char *shown;
    } loans[] = {
        {"1", "", QString(), "MF0007"},
        {"1", "Dr.",
         QStringLiteral(" AND (l.BorrowedBy LIKE 'Dr.%' OR q.LastName LIKE 'Dr.%' OR l.RequestNum "
                        "LIKE 'Dr.%')"),
         ""},
        {"1", "900",
         QStringLiteral(" AND (l.BorrowedBy LIKE '900%' OR q.LastName LIKE '900%' OR l.RequestNum "
                        "LIKE '900%')"),
         ""},
        {"2", "Dr. Maria", QStringLiteral(" AND l.BorrowedBy LIKE 'Dr. Maria%'"), ""},
        {"3", "SANTOS", QStringLiteral(" AND q.LastName LIKE 'SANTOS%'"), ""},
        {"3", "ZMF", QStringLiteral(" AND q.LastName LIKE 'ZMF%'"), "MF0007"},
        {"4", "9000007", QStringLiteral(" AND l.RequestNum = '9000007'"), ""},
        {"4", "9999901", QStringLiteral(" AND l.RequestNum = '9999901'"), ""},
    };
    for (const auto &l : loans)
        list.push_back({QStringLiteral("borrowed films, mode %1 '%2'").arg(QLatin1String(l.mode), l.text),
                        loansNow(l.mode, l.text), loansBefore(l.match), QStringLiteral("BorrowedDate"),
                        QLatin1String(l.shown)});
    // The patients by the start of a name holding an apostrophe (either
    // form, in any case) or a wildcard, in name order; before, each name
    // was tested without the name's index (a name joined to nothing).
    for (const auto &[names, shown] : {std::pair{"LastName like 'O''B%' or LastName like 'o`b%'", "H000006"},
                                       {"LastName like 'S_N%'", ""},
                                       {"LastName like 'O''%'", "H000006"}}) {
        const QString list_ =
            QStringLiteral("SELECT HospNum, LastName, FirstName FROM PATIENT_DATA..tbMaster "
                           "WHERE (%1) ORDER BY LastName, FirstName, HospNum");
        const QString now = list_.arg(QLatin1String(names));
        QString before = now;
        before.replace(QStringLiteral("LastName like"), QStringLiteral("LastName + '' like"));
        list.push_back({QStringLiteral("patients by the name %1").arg(QLatin1String(names)), now, before,
                        QStringLiteral("LastName"), QLatin1String(shown)});
    }
    // The registered out-patients list of the radiology search, every
    // registration or the open ones, by the start of a last name (none, a
    // name of patients alike in name, in two letter cases, one with no
    // first name, a name with an apostrophe) and by a number's start, as it
    // read them before: the registrations joined to the master, each
    // registration's status its own as it stands (closed or opened after
    // the registration was made). Before, an open registration was told by
    // the server's comparison of the ISNULL, kept here by joining it to
    // nothing (which the department server's translation leaves as it is,
    // not written on the column).
    const QString outpatientsBefore = QStringLiteral(
        "SELECT TOP 500 o.IDNum AS [Reg. #], m.LastName AS [Last Name], m.FirstName AS [First Name], "
        "m.MiddleName AS [Middle Name], m.HospNum AS [Hosp. #], CASE WHEN ISNULL(o.OPDStatus, 'A') = 'A' "
        "THEN '' ELSE 'C' END AS Closed, '' AS XR, '' AS Other, '' AS CT "
        "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
        "WHERE ('#1' = '0' OR ISNULL(o.OPDStatus, 'A') + '' = 'A') AND "
        "(('#2' = '0' AND m.LastName LIKE '#3%') OR ('#2' = '1' AND o.IDNum LIKE '#3%')) "
        "ORDER BY m.LastName, m.FirstName, m.HospNum, o.IDNum DESC");
    // Each list of the radiology search, every row or the current ones, by
    // each search's type and text: its rows now against those before.
    using Search = std::tuple<const char *, const char *, const char *>;
    const auto addSearches = [&list](const char *name, const QString &now, const QString &before,
                                     const char *key, std::initializer_list<Search> searches) {
        const auto filled = [](QString query, const char *current, const char *type, const char *text) {
            return query.replace(QLatin1String("#1"), QLatin1String(current))
                .replace(QLatin1String("#2"), QLatin1String(type))
                .replace(QLatin1String("#3"), QLatin1String(text));
        };
        for (const char *current : {"0", "1"})
            for (const auto &[type, text, shown] : searches)
                list.push_back({QStringLiteral("%1 %2 %3 '%4'")
                                    .arg(QLatin1String(name), QLatin1String(current), QLatin1String(type),
                                         QLatin1String(text)),
                                filled(now, current, type, text), filled(before, current, type, text),
                                QLatin1String(key), QLatin1String(shown)});
    };
    addSearches("registered out-patients list", Galvet::clsOutpatientSearch().SearchQuery(),
                outpatientsBefore, "Reg. #",
                {Search{"0", "", ""},
                 {"0", "ZDLC", "RG0003OPD"},
                 {"0", "zdlcruz", "RG0001OPD"},
                 {"0", "ZO`B", "RG0008OPD"},
                 {"1", "RG00", "RG0011OPD"}});
    // The admitted patients list of the radiology search, every admission or
    // those not discharged, by the start of a last name (none; patients
    // alike in name, one admitted twice under his number in two letter
    // cases, one discharged; an admission of a number the master lacks) and
    // by a number's start, as it read them before: the admissions joined to
    // the master.
    const QString inpatientsBefore = QStringLiteral(
        "SELECT TOP 500 p.IDNum AS [Adm. #], m.LastName AS [Last Name], m.FirstName AS [First Name], "
        "m.MiddleName AS [Middle Name], p.RoomID AS Room, CASE WHEN p.DcrDate IS NULL THEN '' ELSE 'D' END "
        "AS Discharged, '' AS XR, '' AS Other, '' AS CT "
        "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "WHERE ('#1' = '0' OR p.DcrDate IS NULL) AND "
        "(('#2' = '0' AND m.LastName LIKE '#3%') OR ('#2' = '1' AND p.IDNum LIKE '#3%')) "
        "ORDER BY m.LastName, m.FirstName, m.HospNum, p.IDNum DESC");
    addSearches(
        "admitted patients list", Galvet::clsInpatientSearch().SearchQuery(), inpatientsBefore, "Adm. #",
        {Search{"0", "", ""}, {"0", "ZHN", "AD0011"}, {"0", "zhn", "AD0014"}, {"1", "AD00", "AD0009"}});
    // The cancellable requests (no result yet) and the requests, by a last
    // name's start, of one section or of every one, and by a slip's start,
    // as the procedures read them before: the cancellable ones by the
    // status alone, each request's status from its result, and each
    // section's requests read whole and sorted for the page (the dates
    // ordered by their text, which sorts as they do).
    // By the name of MoreMasterFile and MoreCharges (in either letter case:
    // a name tested as typed lists half of them): the cancellable X-ray
    // requests hold the reader's fee charged in the X-ray table (MF0008,
    // missing when the fee lines are left out of the section) and not the
    // one charged in the CT table (MF0009, listed when a fee line of any
    // table is taken for the section's), nor the requests with a result,
    // drafted (MF0002) or verified, nor the mammography request cancelled
    // by its own mark (MF0010, listed when the plain swfin is tested); the
    // requests of the section hold the X-ray request kept with the other
    // sections' (MF0007); the requests of one moment (MF0005, MF0008 and
    // MF0009) come in number order.
    const struct {
        const char *proc, *listed, *status;
        QString sectionMatch;
        const char *shownOfSection, *shownOfEvery;
    } searches[] = {
        {"RADIOLOGY..spRadio_SearchRequestCancel_New", "cancellable requests", " AND Status = 'X'",
         QStringLiteral(" AND (RevenueID = 'XR' OR (issupply = '1' AND SectionForm = 'XRAY'))"), "MF0008",
         "MF0009"},
        {"RADIOLOGY..spRadio_SearchRequest", "requests", "", QStringLiteral(" AND RevenueID = 'XR'"),
         "MF0007", "MF0002"},
    };
    for (const auto &search : searches)
        for (const auto &[mode, section, text, match, named] :
             {std::tuple{"1", "XR", "", "LastName LIKE '%'", false},
              {"1", "", "", "LastName LIKE '%'", false},
              {"1", "", "SAN", "LastName LIKE 'SAN%'", false},
              {"1", "XR", "SAN", "LastName LIKE 'SAN%'", false},
              {"1", "XR", "ZMF", "LastName LIKE 'ZMF%'", true},
              {"1", "", "zmf", "LastName LIKE 'zmf%'", true},
              {"1", "XR", "zm", "LastName LIKE 'zm%'", true},
              {"1", "", "ZM", "LastName LIKE 'ZM%'", true},
              {"2", "XR", "C", "RefNum LIKE 'C%'", false},
              {"2", "", "", "RefNum LIKE '%'", false}}) {
            list.push_back(
                {QStringLiteral("%1, mode %2 '%3' '%4'")
                     .arg(QLatin1String(search.listed), QLatin1String(mode), QLatin1String(section),
                          QLatin1String(text)),
                 QStringLiteral("%1 '%2','%3','%4'")
                     .arg(QLatin1String(search.proc), QLatin1String(mode), QLatin1String(section),
                          QLatin1String(text)),
                 QStringLiteral(
                     "SELECT TOP 500 RequestNum, RefNum, IdNum, LastName, FirstName, MiddleName, ItemID AS "
                     "ExamID, Description AS Exam, TransDate, HospNum, RevenueID AS SectionID, "
                     "RequestDoctorCode AS DoctorID, Status FROM (SELECT q.*, CASE WHEN r.RequestNum IS "
                     "NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status FROM "
                     "RADIOLOGY..tbRadiologyRequestRows q LEFT JOIN RADIOLOGY..tbRadiologyResults r ON "
                     "r.RequestNum = q.RequestNum AND r.SectionForm = q.SectionForm) x WHERE "
                     "ISNULL(swfin, '') <> 'C'%1 AND %2%3 "
                     "ORDER BY CONVERT(varchar(23), TransDate, 121) DESC, RequestNum")
                     .arg(*section ? search.sectionMatch : QString(), QLatin1String(match),
                          QLatin1String(search.status)),
                 QStringLiteral("RequestNum"),
                 named ? QLatin1String(*section ? search.shownOfSection : search.shownOfEvery) : QString()});
        }
    // Lists in the order of a table's key (the newest out-patient number),
    // as they were asked for before: ordered by the key's text, where NULL
    // sorts first oldest first and last newest first. The key of a table an
    // outer join makes rows of NULLs for (a registration of no patient on
    // file), and a column of the list named as the key but worked out from
    // it (NULL for one registration), keep NULL in that place.
    const QString byKey = QStringLiteral(
        "SELECT TOP %1 %2 FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m "
        "ON m.HospNum = o.HospNum WHERE o.IDNum LIKE '%3' ORDER BY %4");
    const QString workedOut = QStringLiteral("NULLIF(o.IDNum, 'RG0011OPD')");
    for (const auto &[name, top, columns, match, key, keyBefore, direction, shown] :
         {std::tuple{"newest out-patient numbers", "3", QStringLiteral("o.IDNum"), "%OPD", "o.IDNum",
                     QStringLiteral("o.IDNum"), " DESC", ""},
          {"oldest out-patient numbers", "3", QStringLiteral("o.IDNum"), "%OPD", "IDNum",
           QStringLiteral("o.IDNum"), "", ""},
          {"registrations by their patient, oldest first", "4", QStringLiteral("o.IDNum, m.HospNum"), "RG%",
           "m.HospNum", QStringLiteral("m.HospNum"), " ASC", "RG0007OPD"},
          {"registrations by their patient, newest first", "11", QStringLiteral("o.IDNum, m.HospNum"), "RG%",
           "m.HospNum", QStringLiteral("m.HospNum"), " DESC", "RG0007OPD"},
          {"registrations by a number worked out", "4", workedOut + QStringLiteral(" AS IDNum, o.HospNum"),
           "RG%", "IDNum", workedOut, " DESC", ""}}) {
        const QString column = QLatin1String(key).mid(QLatin1String(key).indexOf(QLatin1Char('.')) + 1);
        list.push_back(
            {QLatin1String(name),
             byKey.arg(QLatin1String(top), columns, QLatin1String(match),
                       QLatin1String(key) + QLatin1String(direction)),
             byKey.arg(QLatin1String(top), columns, QLatin1String(match),
                       QStringLiteral("CONVERT(varchar(20), %1)").arg(keyBefore) + QLatin1String(direction)),
             column, QLatin1String(shown)});
    }
    // The requests master file of a radiologist (one with results, one with
    // none), of verified results, of both, and with a name or a hospital
    // number typed beside them, as the procedure read them before: every
    // request of the section joined to its result, the status tested as it
    // stands. The list is in name order (a NULL name first, names alike in
    // letter case as one), a patient's newest first (no date last), requests
    // of one moment by number: the request numbers' order is the list's.
    const QString masterFileBefore = QStringLiteral(
        "SELECT TOP 500 HospNum AS Code, LastName, FirstName, MiddleName, RequestNum, ItemID AS ExamID, "
        "Description AS Exam, TransDate, Status FROM RADIOLOGY..tbRadiologyRequests WHERE "
        "ISNULL(swfin, '') <> 'C' AND RevenueID = 'XR'%1 ORDER BY LastName, FirstName, TransDate DESC, "
        "RequestNum");
    for (const auto &[search, doctor, verified, match, shown] :
         {std::tuple{"", "D001", "0", " AND RadCode = 'D001'", "MF0007"},
          {"", "", "1", " AND Status = 'V'", "MF0007"},
          {"", "D001", "1", " AND RadCode = 'D001' AND Status = 'V'", "MF0004"},
          {"", "D999", "0", " AND RadCode = 'D999'", ""},
          {"ZMF", "D001", "0", " AND RadCode = 'D001' AND LastName LIKE 'ZMF%'", "MF0002"},
          {"ZMF", "", "0", " AND LastName LIKE 'ZMF%'", "MF0002"},
          {"HMF01", "", "1", " AND Status = 'V' AND HospNum = 'HMF01'", "MF0003"},
          {"", "", "0", "", "MF0005"}})
        list.push_back({QStringLiteral("requests master file '%1' '%2' '%3'")
                            .arg(QLatin1String(search), QLatin1String(doctor), QLatin1String(verified)),
                        QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New 'XR','%1','%2','%3',''")
                            .arg(QLatin1String(search), QLatin1String(doctor), QLatin1String(verified)),
                        masterFileBefore.arg(QLatin1String(match)), QStringLiteral("RequestNum"),
                        QLatin1String(shown)});
    // The patient lists of cash assessment by the start of a hospital number
    // (admissions, registrations of the last 30 days and of every date,
    // both), as the procedure read them before: tested and ordered by the
    // master's number.
    const QString master = QStringLiteral(
        "m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, "
        "Laboratory.dbo.fn_LabComputeAge(m.BirthDate, GETDATE()) AS Age, ISNULL(m.HouseStreet, '') + ' ' + "
        "ISNULL(m.Barangay, '') + ', ' + ISNULL(m.Town, '') AS Address, m.CivilStatus, ");
    const QString doctor = QStringLiteral(
        ", m.ZipCode, m.CivilStatus AS CivilStatusId, %1 AS ReqDocID, LTRIM(RTRIM(ISNULL(rd.Firstname, '') + "
        "' ' + ISNULL(rd.Lastname, ''))) AS ReqDocName FROM PATIENT_DATA..%2 JOIN PATIENT_DATA..tbMaster m "
        "ON "
        "m.HospNum = %3.HospNum LEFT JOIN BUILD_FILE..tbCoDoctor rd ON rd.DoctorID = %1 WHERE m.HospNum LIKE "
        "'HMF1%'%4 ORDER BY m.HospNum, %3.IDNum");
    const QString admissions =
        QStringLiteral("SELECT TOP 500 p.IDNum AS IdNum, ") + master +
        QStringLiteral("p.AttendingDR1 AS DoctorID, p.AccountNum, p.RoomID, p.AdmDate, p.DcrDate, "
                       "p.PatientClass, 'I' AS PatientType") +
        doctor.arg(QStringLiteral("p.AttendingDR1"), QStringLiteral("tbPatient p"), QStringLiteral("p"),
                   QString());
    const auto registrations = [&](const QString &since) {
        return QStringLiteral("SELECT TOP 500 o.IDNum AS IdNum, ") + master +
               QStringLiteral("o.DoctorID1 AS DoctorID, o.AccountNum, '' AS RoomID, o.RegDate AS AdmDate, "
                              "CAST(NULL AS datetime) AS DcrDate, o.PatientClass, 'O' AS PatientType") +
               doctor.arg(QStringLiteral("o.DoctorID1"), QStringLiteral("tbOutPatient o"),
                          QStringLiteral("o"), since);
    };
    for (const auto &[category, before, shown] :
         {std::tuple{"6", admissions, "AD0011"},
          {"4", registrations(QStringLiteral(" AND o.RegDate >= DATEADD(day, -30, GETDATE())")), "PN0103OPD"},
          {"5", registrations(QString()), "PN0102OPD"},
          {"7",
           QStringLiteral("SELECT TOP 500 * FROM (SELECT * FROM (%1) part0 UNION ALL SELECT * FROM (%2) "
                          "part1) x ORDER BY HospNum, IdNum")
               .arg(admissions, registrations(QString())),
           "AD0011"}})
        list.push_back({QStringLiteral("patient list, category %1, by the hospital number 'HMF1'")
                            .arg(QLatin1String(category)),
                        QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching '%1', '1', "
                                       "'HMF1'")
                            .arg(QLatin1String(category)),
                        before, QStringLiteral("IdNum"), QLatin1String(shown)});
    // The admissions and registrations by the start of a last name (of the
    // last 30 days and of every date, both; names alike but for letter case,
    // one with no first name, an admission and a registration of a number
    // the master lacks), as the procedures read them before: each admission
    // or registration and its patient joined by number, where now their name
    // tables hold what the lists show.
    const QString recently = QStringLiteral(" AND o.RegDate >= DATEADD(day, -30, GETDATE())");
    const QString byNameBefore =
        QStringLiteral(" FROM PATIENT_DATA..%1 %2 JOIN PATIENT_DATA..tbMaster m ON m.HospNum = %2.HospNum %3 "
                       "WHERE m.LastName LIKE '%4%'%5 ORDER BY m.LastName, m.FirstName, m.HospNum, %2.IDNum");
    const QString doctorName = QStringLiteral(
        ", m.ZipCode, m.CivilStatus AS CivilStatusId, %1 AS ReqDocID, LTRIM(RTRIM(ISNULL(rd.Firstname, '') + "
        "' ' + ISNULL(rd.Lastname, ''))) AS ReqDocName");
    const QString doctorJoin = QStringLiteral("LEFT JOIN BUILD_FILE..tbCoDoctor rd ON rd.DoctorID = %1");
    const QString cashRegistered =
        QStringLiteral("SELECT TOP 500 o.IDNum AS IdNum, ") + master +
        QStringLiteral("o.DoctorID1 AS DoctorID, o.AccountNum, '' AS RoomID, o.RegDate AS AdmDate, "
                       "CAST(NULL AS datetime) AS DcrDate, o.PatientClass, 'O' AS PatientType") +
        doctorName.arg(QStringLiteral("o.DoctorID1")) +
        byNameBefore.arg(QStringLiteral("tbOutPatient"), QStringLiteral("o"),
                         doctorJoin.arg(QStringLiteral("o.DoctorID1")));
    const QString cashAdmitted =
        QStringLiteral("SELECT TOP 500 p.IDNum AS IdNum, ") + master +
        QStringLiteral("p.AttendingDR1 AS DoctorID, p.AccountNum, p.RoomID, p.AdmDate, p.DcrDate, "
                       "p.PatientClass, 'I' AS PatientType") +
        doctorName.arg(QStringLiteral("p.AttendingDR1")) +
        byNameBefore.arg(QStringLiteral("tbPatient"), QStringLiteral("p"),
                         doctorJoin.arg(QStringLiteral("p.AttendingDR1")));
    const QString registeredOpd =
        QStringLiteral(
            "SELECT TOP 500 o.IDNum AS IdNum, m.LastName, m.FirstName, m.MiddleName, o.RegDate AS AdmDate, "
            "m.HospNum, o.AccountNum, c.Company AS company, NULL AS DcrDate, o.BillingDate AS BillingDate, "
            "m.Sex, m.BirthDate, Laboratory.dbo.fn_LabComputeAge(m.BirthDate, GETDATE()) AS Age, "
            "m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus") +
        byNameBefore.arg(
            QStringLiteral("tbOutPatient"), QStringLiteral("o"),
            QStringLiteral("LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = o.AccountNum"));
    const auto cash = [](const char *category, const char *name) {
        return QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching '%1', '3', '%2'")
            .arg(QLatin1String(category), QLatin1String(name));
    };
    for (const auto &[name, admissionShown, registrationShown] : {std::tuple{"SAN", "", ""},
                                                                  {"ZDLC", "", "RG0004OPD"},
                                                                  {"ZHN", "AD0011", "PN0102OPD"},
                                                                  {"", "", ""}}) {
        const auto named = [&](const char *what) {
            return QStringLiteral("%1 by the name '%2'").arg(QLatin1String(what), QLatin1String(name));
        };
        const QString admitted = cashAdmitted.arg(QLatin1String(name), QString());
        const QString registered = cashRegistered.arg(QLatin1String(name), QString());
        list.push_back({named("patient list, category 6,"), cash("6", name), admitted,
                        QStringLiteral("IdNum"), QLatin1String(admissionShown)});
        list.push_back({named("patient list, category 4,"), cash("4", name),
                        cashRegistered.arg(QLatin1String(name), recently), QStringLiteral("IdNum"),
                        QString()});
        list.push_back({named("patient list, category 5,"), cash("5", name), registered,
                        QStringLiteral("IdNum"), QLatin1String(registrationShown)});
        list.push_back(
            {named("patient list, category 7,"), cash("7", name),
             QStringLiteral("SELECT TOP 500 * FROM (SELECT * FROM (%1) part0 UNION ALL SELECT * FROM "
                            "(%2) part1) x ORDER BY LastName, FirstName, HospNum, IdNum")
                 .arg(admitted, registered),
             QStringLiteral("IdNum"), QLatin1String(registrationShown)});
        for (const bool current : {true, false})
            list.push_back({named(current ? "registered out-patients of 30 days" : "registered out-patients"),
                            QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD '%1','0','%2'")
                                .arg(current ? "1" : "0", QLatin1String(name)),
                            registeredOpd.arg(QLatin1String(name), current ? recently : QString()),
                            QStringLiteral("IdNum"), current ? QString() : QLatin1String(registrationShown)});
    }
    return list;
}

// Patients of hospital numbers starting alike besides the demo's: one
// admitted twice, once under his number in another letter case (the
// other admission discharged); one
// admitted under a number before theirs, registered lately and three
// months ago; one registered twice lately,
// once under his number in another letter case; an admission and a
// registration of a number the master lacks; a patient of a number that
// only starts like theirs, admitted and registered.
const char *const MorePatientNumbers =
    "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('HMF10', 'ZHN', 'ANA', NULL), ('HMF11', 'ZHN', 'BEN', 'C'), ('HMF12', 'ZHN', 'CARL', NULL), "
    "('HMF2', 'ZHN', 'DINA', NULL); "
    "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate) VALUES "
    "('AD0011', 'hmf10', '2026-10-01 08:00:00', NULL), "
    "('AD0010', 'HMF10', '2026-09-01 08:00:00', '2026-09-05 10:00:00'), "
    "('AD0009', 'HMF11', '2026-10-04 08:00:00', NULL), "
    "('AD0013', 'HMF19', '2026-10-02 08:00:00', NULL), ('AD0014', 'HMF2', '2026-10-03 08:00:00', NULL); "
    "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
    "('PN0101OPD', 'HMF11', DATEADD(day, -1, GETDATE())), ('PN0102OPD', 'HMF11', DATEADD(day, -90, "
    "GETDATE())), ('PN0100OPD', 'HMF12', DATEADD(day, -2, GETDATE())), ('PN0103OPD', 'hmf12', "
    "DATEADD(day, -1, GETDATE())), ('PN0104OPD', 'HMF19', DATEADD(day, -1, GETDATE())), "
    "('PN0105OPD', 'HMF2', DATEADD(day, -1, GETDATE()))";

// X-ray requests of patients late in name order besides the demo's, for the
// requests master file: a request with no last name; two patients alike in
// name but for letter case, with requests of one moment, of no date, and
// of another section's table (an X-ray request kept with the other
// sections'); a cancelled one. Their results: verified and drafted by D001,
// verified by D002, none.
const char *const MoreMasterFile =
    "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, LastName, FirstName, TransDate, "
    "swfin) VALUES ('MF0001', 'XR', 'HMF00', NULL, 'ANA', '2026-11-10 08:00:00', NULL), "
    "('MF0002', 'XR', 'HMF01', 'ZMF', NULL, '2026-11-10 08:00:00', NULL), "
    "('MF0003', 'XR', 'HMF01', 'ZMF', 'ANA', NULL, NULL), "
    "('MF0004', 'XR', 'HMF02', 'zmf', 'ana', '2026-11-12 09:00:00', ''), "
    "('MF0005', 'XR', 'HMF01', 'ZMF', 'ANA', '2026-11-12 09:00:00', NULL), "
    "('MF0006', 'XR', 'HMF01', 'ZMF', 'BEN', '2026-11-11 09:00:00', 'C'); "
    "INSERT INTO RADIOLOGY..tbRequestMaster (RequestNum, RevenueID, HospNum, LastName, FirstName, "
    "TransDate) VALUES ('MF0007', 'XR', 'HMF01', 'ZMF', 'ANA', '2026-11-11 07:00:00'); "
    "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RadCode, ResultDate, VerifyDate) VALUES "
    "('MF0001', 'D001', '2026-11-10 09:00:00', '2026-11-10 10:00:00'), "
    "('MF0002', 'D001', '2026-11-10 09:00:00', NULL), "
    "('MF0003', 'D002', '2026-11-10 09:00:00', '2026-11-10 10:00:00'), "
    "('MF0004', 'D001', '2026-11-12 10:00:00', '2026-11-12 11:00:00'), "
    "('MF0006', 'D001', '2026-11-11 10:00:00', '2026-11-11 11:00:00'); "
    "INSERT INTO RADIOLOGY..tbResultMaster (RequestNum, RadCode, ResultDate, VerifyDate) VALUES "
    "('MF0007', 'D001', '2026-11-11 08:00:00', '2026-11-11 09:00:00')";

// Lines charged beside the requests of MoreMasterFile's patients, with no
// result: a reader's fee charged with MF0005 in the X-ray table at its
// moment, and one in the CT table at that moment too; a mammography request
// cancelled by its own mark (swmrk), not by swfin.
const char *const MoreCharges =
    "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, LastName, FirstName, TransDate, "
    "swfin, issupply) VALUES ('MF0008', 'PF', 'HMF01', 'zmf', 'ANA', '2026-11-12 09:00:00', NULL, '1'); "
    "INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RevenueID, HospNum, LastName, FirstName, TransDate, "
    "swfin, issupply) VALUES ('MF0009', 'PF', 'HMF01', 'ZMF', 'ANA', '2026-11-12 09:00:00', NULL, '1'); "
    "INSERT INTO RADIOLOGY..tbMammoMaster (RequestNum, RevenueID, HospNum, LastName, FirstName, TransDate, "
    "swfin, swmrk) VALUES ('MF0010', 'MM', 'HMF01', 'ZMF', 'ANA', '2026-11-13 08:00:00', NULL, 'C')";

// Registrations besides the demo's: two patients alike in name (in two
// letter cases), one of them registered three times (one registration
// closed); a patient with no first name, registered open in the status's
// other letter case and with a trailing blank; a patient with an apostrophe
// in the name; a registration of no patient on file. Then statuses changed
// after the registration: one of the first patient's open registrations
// closed, another patient's closed one opened again (its status made
// NULL); and the first patient's middle name changed after all, his
// registrations' statuses (one closed from the start, one closed since)
// left as they stand.
const char *const MoreRegistrations =
    "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
    "('HRG01', 'ZDLCRUZ', 'ANA', 'B'), ('HRG02', 'zdlcruz', 'ana', NULL), ('HRG03', 'ZDLCRUZ', NULL, NULL), "
    "('HRG04', 'ZOLD', 'PEDRO', NULL), ('HRG05', 'ZDLCRUZ', 'BEN', NULL), "
    "('HRG06', 'ZO`BRIEN', 'ANA', NULL); "
    "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, OPDStatus) VALUES "
    "('RG0001OPD', 'HRG01', NULL), ('RG0002OPD', 'HRG01', 'C'), ('RG0003OPD', 'HRG02', 'A'), "
    "('RG0009OPD', 'HRG01', 'A'), ('RG0004OPD', 'HRG03', NULL), ('RG0005OPD', 'HRG04', NULL), "
    "('RG0006OPD', 'HRG05', 'C'), ('RG0007OPD', 'HRG99', NULL), ('RG0008OPD', 'HRG06', NULL), "
    "('RG0010OPD', 'HRG03', 'a'), ('RG0011OPD', 'HRG03', 'A '); "
    "UPDATE PATIENT_DATA..tbOutPatient SET OPDStatus = 'C' WHERE IDNum = 'RG0009OPD'; "
    "UPDATE PATIENT_DATA..tbOutPatient SET OPDStatus = NULL WHERE IDNum = 'RG0006OPD'; "
    "UPDATE PATIENT_DATA..tbMaster SET MiddleName = 'C' WHERE HospNum = 'HRG01'";

// Loans besides the demo's: of a request no section holds, of an X-ray
// request kept with the other sections' (MoreMasterFile), and two given
// back, lent on one moment (their order then the loans' own).
const char *const MoreLoans =
    "INSERT INTO RADIOLOGY..tbRadioFilmLoans (RevenueID, RequestNum, HospNum, BorrowedBy, Location, "
    "BorrowedDate, "
    "BorrowEncoder) VALUES ('XR', '9999901', 'H999901', 'Dr. Nobody', 'Ward 3', '2026-11-02 08:00:00', "
    "'2001'), ('XR', 'MF0007', 'HMF01', 'Dr. Santos', 'OPD', '2026-11-12 08:00:00', '2001'); "
    "INSERT INTO RADIOLOGY..tbRadioFilmLoans (RevenueID, RequestNum, HospNum, BorrowedBy, Location, "
    "BorrowedDate, "
    "BorrowEncoder, ReturnedDate) VALUES ('XR', '9000005', 'H000001', 'Dr. Antonio Reyes', 'OPD', "
    "'2026-11-03 09:00:00', '2001', '2026-11-04 09:00:00'); "
    "INSERT INTO RADIOLOGY..tbRadioFilmLoans (RevenueID, RequestNum, HospNum, BorrowedBy, Location, "
    "BorrowedDate, "
    "BorrowEncoder, ReturnedDate) VALUES ('XR', '9000007', 'H000001', 'Dr. Antonio Reyes', 'OPD', "
    "'2026-11-03 09:00:00', '2001', '2026-11-05 09:00:00')";

// Requests of one patient in three sections: dates alike in all three
// (2026-11-10 08:00), none in two, a mammography request marked by its
// own column (swmrk) and a cancelled one, a verified X-ray.
const char *const MoreRequests =
    "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, TransDate) VALUES "
    "('TP0001', 'XR', 'HTOPN1', '2026-11-10 08:00:00'), ('TP0002', 'XR', 'HTOPN1', '2026-11-10 08:00:00'), "
    "('TP0003', 'XR', 'HTOPN1', NULL), ('TP0004', 'XR', 'HTOPN1', '2026-11-12 09:00:00'); "
    "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, VerifyDate) VALUES ('TP0004', '2026-11-12 10:00:00'); "
    "INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RevenueID, HospNum, TransDate) VALUES "
    "('TP0005', 'CT', 'HTOPN1', '2026-11-10 08:00:00'), ('TP0006', 'CT', 'HTOPN1', NULL), "
    "('TP0007', 'CT', 'HTOPN1', '2026-11-11 07:00:00'); "
    "INSERT INTO RADIOLOGY..tbMammoMaster (RequestNum, RevenueID, HospNum, TransDate, swfin, swmrk) VALUES "
    "('TP0008', 'MM', 'HTOPN1', '2026-11-09 15:00:00', NULL, 'M'), "
    "('TP0009', 'MM', 'HTOPN1', '2026-11-10 08:00:00', 'C', '')";

using Rows = std::vector<QStringList>;

// Every row of the statement's last result, each value as text; `orderedBy`
// becomes the place of the column of that name.
Rows rowsOf(platform::Connection &db, const QString &sql, const QString &orderedBy, int &column)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(
        std::shared_ptr<platform::Connection>(&db, [](platform::Connection *) {}), QStringLiteral("2001")));
    Rows rows;
    std::vector<platform::Recordset> sets = db.ExecuteAll(sql);
    EXPECT_FALSE(sets.empty()) << "no rows were returned";
    if (sets.empty()) return rows;
    platform::Recordset &rs = sets.back();
    column = orderedBy.isEmpty() ? -1 : rs.FieldIndex(orderedBy);
    EXPECT_TRUE(orderedBy.isEmpty() || column >= 0) << "no column " << orderedBy.toStdString();
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << rs.Text(i).trimmed();
        rows.push_back(row);
    }
    return rows;
}

// The same rows, in the same order of the list's column (rows alike in it
// may come in either order).
void expectSameRows(const Rows &a, const Rows &b, int orderedBy)
{
    Rows sa = a, sb = b;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    EXPECT_EQ(sa, sb);
    if (orderedBy < 0) return;
    QStringList ka, kb;
    for (const QStringList &row : a)
        ka << row.value(orderedBy);
    for (const QStringList &row : b)
        kb << row.value(orderedBy);
    EXPECT_EQ(ka, kb);
}

// (The two servers' demo departments are made at other moments, and the
// requests of their day carry those moments: each server's rows are
// compared with its own.)
TEST(MendedListRows, AreTheRowsListedBeforeOnEitherServer)
{
    int listed = 0;
    for (const Server server : {Server::Embedded, Server::Department}) {
        SCOPED_TRACE(server == Server::Embedded ? "embedded server" : "department server");
        DemoOnServer place;
        const std::shared_ptr<platform::Connection> db = place.open(server);
        db->ExecuteAll(QString::fromLatin1(MoreLoans));
        db->ExecuteAll(QString::fromLatin1(MoreRequests));
        db->ExecuteAll(QString::fromLatin1(MoreRegistrations));
        db->ExecuteAll(QString::fromLatin1(MoreMasterFile));
        db->ExecuteAll(QString::fromLatin1(MoreCharges));
        db->ExecuteAll(QString::fromLatin1(MorePatientNumbers));
        for (const Case &c : cases()) {
            SCOPED_TRACE(c.name.toStdString());
            int column = -1, columnBefore = -1;
            const Rows now = rowsOf(*db, c.now, c.orderedBy, column);
            const Rows before = rowsOf(*db, c.before, c.orderedBy, columnBefore);
            EXPECT_EQ(column, columnBefore);
            expectSameRows(now, before, column);
            listed += int(now.size());
            if (!c.shown.isEmpty()) {
                EXPECT_TRUE(std::any_of(now.begin(), now.end(),
                                        [&](const QStringList &row) { return row.contains(c.shown); }))
                    << "no row shows " << c.shown.toStdString();
            }
        }
        common::SetUserSession({});
    }
    // Lists of rows, not only empty ones.
    EXPECT_GT(listed, 20);
}

} // namespace list_rows_test
