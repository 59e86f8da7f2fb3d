// The request and patient searches behind the pick lists, the batch of a
// request, radiographers, hospital numbers and the discount of a charge line.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "server/dialect/dialect.h"

#include "platform/database/name_search.h"
#include "platform/vb/currency.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace server {

using namespace procs;

namespace {

// Rows of a pick list are capped: a list longer than this is narrowed by
// typing, never read through.
constexpr int PickListCap = 500;

// The start of the last 30 days on the department's clock, written as a
// date, so that the range on the registration date is set once, not worked
// out again for each patient a list reads. A statement takes it once for
// all its conditions on it.
QString thirtyDaysAgo(ProcedureContext &ctx)
{
    return lit(dialect::storageText(ctx.now().addDays(-30)));
}

QString registeredSince(const QString &since, const QString &column)
{
    return QStringLiteral(" AND %1 >= %2").arg(column, since);
}

// The admissions or registrations in name order, narrowed by `conditions`,
// as `n`, with further joins after them: read from the visits' name table
// (tbPatientName, tbOutPatientName), which holds every column the lists
// show of the admission or registration and of its patient, through its
// name index, which holds them too, as far as a list goes. Walked through
// the master in name order, a list looked each patient of the name up among
// the admissions or registrations, most of them in vain (and a list of the
// last 30 days passed over every patient not registered lately); joined by
// number, each row listed was a look-up and a row of the visit and of the
// patient, each on a page of its own: at a million patients 1,200 to 2,000
// pages at the first search after a start, where the index gives some
// twenty.
QString visitsByName(const QString &table, const QString &conditions, const QString &joins)
{
    return QStringLiteral("FROM (SELECT TOP %1 * FROM PATIENT_DATA..%2 WHERE 1 = 1%3 "
                          "ORDER BY LastName, FirstName, HospNum, IDNum) n %4 WHERE 1 = 1")
        .arg(PickListCap)
        .arg(table, conditions, joins);
}

// The registrations in name order (since `since` where one is given,
// narrowed by `named`, a condition on the last name), as visitsByName.
QString registrationsByName(const QString &since, const QString &named, const QString &joins)
{
    return visitsByName(
        QStringLiteral("tbOutPatientName"),
        (since.isEmpty() ? QString() : registeredSince(since, QStringLiteral("RegDate"))) + named, joins);
}

// The columns every request search returns: the pick list shows the first
// nine in this order (request, slip, admission, names, code, exam, date).
// Read from the requests alone, each with the status it keeps: through the
// request view each request listed was joined to its result too.
const char *const RequestColumns =
    "RequestNum, RefNum, IdNum, LastName, FirstName, MiddleName, ItemID AS ExamID, "
    "Description AS Exam, TransDate, HospNum, RevenueID AS SectionID, RequestDoctorCode AS DoctorID, "
    "ResultStatus AS Status FROM RADIOLOGY..tbRadiologyRequestRows";

// Mode '0' a request (or OR) number, '1' the start of the last name, '2' a
// charge slip, '3' a film file number; any other mode finds nothing.
QString requestCondition(ProcedureContext &ctx, const QString &mode, const QString &section,
                         const QString &value)
{
    if (mode == QLatin1String("0")) return QStringLiteral(" AND RequestNum = %1").arg(lit(value));
    if (mode == QLatin1String("1"))
        return QStringLiteral(" AND ") + requestNameCondition(ctx, section, value);
    if (mode == QLatin1String("2")) return QStringLiteral(" AND RefNum LIKE %1").arg(prefixLike(value));
    if (mode == QLatin1String("3")) return QStringLiteral(" AND XrayNum = %1").arg(lit(value));
    return QStringLiteral(" AND 1 = 0");
}

// The requests a list picked (their numbers first in each row, in the
// list's order, and the form of the section table each came from in a
// column "SectionForm"), read whole by `read` (a query of the request view
// with its WHERE, the request number in column `numberAt`) and put in the
// order they were picked in, at most a list's worth. Each section's part
// of the request view is asked for its own requests' numbers alone: asked
// for every number the list picked, the department server guessed a
// section of a few of them held them all, and read its every result to
// hash them rather than look the few up.
ResultSet readPicked(ProcedureContext &ctx, const ResultSet &picked, const QString &read, size_t numberAt = 0)
{
    QHash<QString, qsizetype> place;
    size_t formAt = picked.fields.size();
    for (size_t f = 0; f < picked.fields.size(); ++f)
        if (picked.fields[f].name.compare(QLatin1String("SectionForm"), Qt::CaseInsensitive) == 0) formAt = f;
    // Each form's numbers, the forms in the order the list first names them.
    std::vector<std::pair<QString, QStringList>> numbersOf;
    for (const auto &row : picked.rows) {
        const QString number = platform::valueText(row.front());
        place.insert(number, place.value(number, place.size()));
        const QString form = formAt < row.size() ? lit(platform::valueText(row[formAt])) : QString();
        auto it =
            std::find_if(numbersOf.begin(), numbersOf.end(), [&](const auto &f) { return f.first == form; });
        if (it == numbersOf.end()) it = numbersOf.insert(numbersOf.end(), {form, {}});
        it->second << lit(number);
    }
    QStringList eachForm;
    for (const auto &[form, numbers] : numbersOf)
        eachForm << (form.isEmpty() ? QString() : QStringLiteral("SectionForm = %1 AND ").arg(form)) +
                        QStringLiteral("RequestNum IN (%1)").arg(numbers.join(QStringLiteral(", ")));
    const QString chosen = eachForm.isEmpty() ? QStringLiteral(" AND 1 = 0")
                           : eachForm.size() == 1
                               ? QStringLiteral(" AND ") + eachForm.front()
                               : QStringLiteral(" AND ((%1))").arg(eachForm.join(QStringLiteral(") OR (")));
    ResultSet requests = ctx.queryOne(read + chosen);
    // Each row's place is looked up once, not at every comparison of a sort.
    std::vector<std::pair<qsizetype, size_t>> order;
    order.reserve(requests.rows.size());
    for (size_t i = 0; i < requests.rows.size(); ++i)
        order.emplace_back(place.value(platform::valueText(requests.rows[i].at(numberAt)), place.size()), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    const size_t kept = std::min(order.size(), size_t(PickListCap));
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(kept);
    for (size_t i = 0; i < kept; ++i)
        rows.push_back(std::move(requests.rows[order[i].second]));
    requests.rows = std::move(rows);
    return requests;
}

// The form the request view names a section's table by.
QString formOfRequestTable(const QString &table)
{
    static const QHash<QString, QString> forms = {
        {QStringLiteral("tbXRRequest"), QStringLiteral("XRAY")},
        {QStringLiteral("tbCTRequest"), QStringLiteral("CTSCAN")},
        {QStringLiteral("tbULRequest"), QStringLiteral("ULTRA")},
        {QStringLiteral("tbMRIRequest"), QStringLiteral("MRI")},
        {QStringLiteral("tbMammoMaster"), QStringLiteral("MAMMO")},
        {QStringLiteral("tbOBULRequest"), QStringLiteral("OBULTRA")},
        {QStringLiteral("tbNucMaster"), QStringLiteral("NUCLEAR")}};
    return forms.value(table, QStringLiteral("OTHER"));
}

// Whose requests a search lists.
enum class Lines {
    Exams,      // the section's exams
    EveryCharge // and every line charged with them in the section's table
};

// The section's requests: its exams, and with Lines::EveryCharge the lines
// a save writes beside them in its request table that have no exam of their
// own (a reader's or doctor's fee, an item of another department), which
// only a cancellation of their own takes off. Each kind of line as a
// condition of its own (the second empty when the search lists exams
// alone): a request is the section's when it meets either.
std::pair<QString, QString> sectionLines(ProcedureContext &ctx, const QString &section, Lines lines)
{
    const QString exams = QStringLiteral("RevenueID = %1").arg(lit(section));
    const std::optional<SectionInfo> info =
        lines == Lines::EveryCharge ? findSection(ctx, section) : std::nullopt;
    if (!info) return {exams, QString()};
    return {exams, QStringLiteral("issupply = '1' AND SectionForm = %1")
                       .arg(lit(formOfRequestTable(info->requestTable)))};
}

// Every code the section tables' lines are charged under (their RevenueID,
// a NULL as an empty optional), each once under the column's collation, in
// its order: read as a walk from each code to the next through the indexes
// that lead with the code, a seek per code, not a read of every line. None
// when there are more than `most`.
std::optional<std::vector<std::optional<QString>>> requestCodes(ProcedureContext &ctx, size_t most)
{
    const QString keys =
        QStringLiteral("SELECT TOP 1 RevenueID FROM RADIOLOGY..tbRadiologyRequestKeys WHERE ");
    std::vector<std::optional<QString>> codes;
    if (!ctx.queryOne(keys + QStringLiteral("RevenueID IS NULL")).rows.empty()) codes.emplace_back();
    QString after;
    for (bool first = true;; first = false) {
        const ResultSet next = ctx.queryOne(keys +
                                            (first ? QStringLiteral("RevenueID IS NOT NULL")
                                                   : QStringLiteral("RevenueID > %1").arg(lit(after))) +
                                            QStringLiteral(" ORDER BY RevenueID"));
        if (next.rows.empty()) return codes;
        if (codes.size() == most) return std::nullopt;
        after = platform::valueText(next.rows.front().front());
        codes.emplace_back(after);
    }
}

void searchRequests(ProcedureContext &ctx, const QVariantList &args, const QString &extra,
                    const QString &fileModeOne, Lines lines = Lines::Exams)
{
    QString mode = argText(args, 0).trimmed();
    const QString section = argText(args, 1).trimmed();
    const QString value = argText(args, 2).trimmed();
    const bool byName = mode == QLatin1String("1") && fileModeOne.isEmpty() && !value.isEmpty();
    // What the search tests beside the section (`code`, empty for every
    // section): the text typed, and the requests' own test (`extra`); as
    // one condition, or as conditions no request meets two of, each read
    // apart in the list's order where the server reads it so (a name typed
    // with an apostrophe, each form it may be stored in).
    const auto searchedBy = [&](const QString &code, bool apart) {
        QStringList each;
        if (mode == QLatin1String("1") && !fileModeOne.isEmpty())
            each << fileModeOne.arg(lit(value));
        else if (byName && apart)
            for (const QString &name : requestNameConditions(ctx, code, value))
                each << QStringLiteral(" AND ") + name;
        else
            each << requestCondition(ctx, mode, code, value);
        for (QString &condition : each)
            condition += extra;
        return each;
    };
    const auto [exams, charges] =
        section.isEmpty() ? std::pair<QString, QString>() : sectionLines(ctx, section, lines);
    const QString ofSection = section.isEmpty()   ? QString()
                              : charges.isEmpty() ? QStringLiteral(" AND ") + exams
                                                  : QStringLiteral(" AND (%1 OR (%2))").arg(exams, charges);
    const QString notCancelled = QStringLiteral(" WHERE ISNULL(%1, '') <> 'C'");
    const QString order = QStringLiteral(" ORDER BY TransDate DESC, RequestNum");
    const QString columns =
        QStringLiteral("SELECT TOP %1 %2").arg(PickListCap).arg(QLatin1String(RequestColumns));
    // Every section's requests by a name, on the embedded server: each code's
    // lines read as that section's search reads them, in the list's order
    // through the index of the code and the name's first letters, their
    // rows merged as they are read, so that each code's walk stops once the
    // list holds its rows. Under the name alone the server read every
    // request of the name in every table and sorted them (at a million
    // requests "SAN" 150 ms for the request search, 138 ms for the
    // cancellation's).
    if (byName && section.isEmpty() && ctx.readsListsInIndexOrder()) {
        constexpr size_t MostCodes = 32;
        if (const auto codes = requestCodes(ctx, MostCodes); codes && !codes->empty()) {
            QStringList arms;
            for (const std::optional<QString> &code : *codes)
                for (const QString &searched : searchedBy(code.value_or(QString()), true))
                    arms << QStringLiteral("SELECT %1").arg(QLatin1String(RequestColumns)) +
                                notCancelled.arg(QStringLiteral("swfin")) +
                                (code ? QStringLiteral(" AND RevenueID = %1").arg(lit(*code))
                                      : QStringLiteral(" AND RevenueID IS NULL")) +
                                searched;
            returnQuery(ctx, mergedLists(PickListCap, arms, order, Overlap::None));
            return;
        }
    }
    // Read through the view at once where the search tests the status, and
    // where the server reads each section's part of the view in the list's
    // order and stops at the list's rows: the embedded server reads a
    // section's requests listed from its date index (or, for a name of few
    // requests, its name index), which hold their columns and their status,
    // so that a request listed costs an index entry, not its row, its key
    // and its result. The requests of every section have no index in the
    // list's order, and are picked first. The department server reads a
    // search of the requests with no result by a name's start at once too,
    // row by row, each request it passes over (most, of a common name) a
    // row read: such a search is picked first.
    if ((!extra.isEmpty() && (ctx.readsListsInIndexOrder() || !byName)) ||
        (ctx.readsListsInIndexOrder() && !section.isEmpty())) {
        const QString read = columns + notCancelled.arg(QStringLiteral("swfin"));
        if (!ctx.readsListsInIndexOrder()) {
            returnQuery(ctx, read + ofSection + searchedBy(section, false).front() + order);
            return;
        }
        // A section's exams and the lines charged beside them, and each form
        // of a name, each read through an index of its own in the list's
        // order (of a name's first letters, the exams' and the charged
        // lines' own), the first rows of each merged: under the one
        // condition of the two lines the embedded server read every request
        // of the section's tables of the name's start, of every code, and
        // sorted them (at a million patients "SAN" 36 ms), or before it had
        // that index, each request newest first until the list was full
        // (869 ms).
        const QStringList each = searchedBy(section, true);
        const QStringList ofLines = charges.isEmpty() ? QStringList{ofSection}
                                                      : QStringList{QStringLiteral(" AND ") + exams,
                                                                    QStringLiteral(" AND (%1)").arg(charges)};
        if (ofLines.size() == 1 && each.size() == 1) {
            returnQuery(ctx, read + ofSection + each.front() + order);
            return;
        }
        QStringList lists;
        for (const QString &ofLine : ofLines)
            for (const QString &searched : each)
                lists << read + ofLine + searched + order;
        returnQuery(ctx, mergedLists(PickListCap, lists, order, Overlap::Possible));
        return;
    }
    const QString searched = searchedBy(section, false).front();
    // Otherwise the requests are picked first, newest first, where the
    // search's index is read only as far as the list goes; then those are
    // read whole through the request view by their numbers and given the
    // order they were picked in. Read through the view at once, the
    // department server may join each section's requests to their results
    // before any is left out, every request of the name; asked for in order
    // there, it may read them in that order again rather than by number.
    // Picked from the section tables alone, unless the search tests the
    // status: then from the request view, of which the department server
    // reads no more than the tables' indexes of the newest requests with no
    // result (with the name and the marks). A section's exams and
    // its other lines are picked each through an index of their own (the
    // newest of the section's code, the newest charged lines), the first
    // rows of both merged: the one condition of the two made the server
    // read every request of the table newest first and test each.
    const QString pickFrom =
        QStringLiteral("SELECT TOP %1 RequestNum, TransDate, SectionForm FROM RADIOLOGY..%2")
            .arg(PickListCap)
            .arg(extra.isEmpty() ? QStringLiteral("tbRadiologyRequestKeys")
                                 : QStringLiteral("tbRadiologyRequestRows")) +
        notCancelled.arg(extra.isEmpty() ? QStringLiteral("COALESCE(NULLIF(Mark, ''), swfin)")
                                         : QStringLiteral("swfin"));
    const auto pick = [&](const QString &lineCondition) {
        return pickFrom + lineCondition + searched + order;
    };
    const ResultSet picked = ctx.queryOne(
        charges.isEmpty()
            ? pick(ofSection)
            : mergedLists(PickListCap,
                          {pick(QStringLiteral(" AND ") + exams), pick(QStringLiteral(" AND ") + charges)},
                          order, Overlap::Possible));
    ctx.returnResult(
        readPicked(ctx, picked, columns + notCancelled.arg(QStringLiteral("swfin")) + ofSection + searched));
}

void searchRequest(ProcedureContext &ctx, const QVariantList &args)
{
    searchRequests(ctx, args, {}, {});
}

// Cancellable requests: not cancelled and without a result yet; with the
// exams, every line charged with them (listed beside them, in the order they
// were charged), so that each can be taken off in either cancellation mode.
// "No result yet" is the status the server keeps on each request's own row
// ('X' exactly when the request has no result row): the lists read it from
// their indexes, and the department server from an index of the requests
// with no result alone, newest first, without looking any result up.
void searchRequestCancel(ProcedureContext &ctx, const QVariantList &args)
{
    searchRequests(ctx, args, QStringLiteral(" AND ResultStatus = 'X'"), {}, Lines::EveryCharge);
}

// Mode '1' of the file-number search looks the film file number up (the
// other modes as the request search).
void searchRequestFileNum(ProcedureContext &ctx, const QVariantList &args)
{
    searchRequests(ctx, args, {}, QStringLiteral(" AND XrayNum = %1"));
}

// The exams requested on the same charge slip as the given request, in the
// section; the last column is the initial tick (none).
//
// The request's slip and patient are read first, by its number, and the
// section's requests of that slip are then found through the patient's
// index: asked as one statement (the slip's requests being those for which
// a request of the number on the same slip exists), both servers read
// every request of the section in number order and tested each.
void patientExamsByBatch(ProcedureContext &ctx, const QVariantList &args)
{
    const ResultSet slips = ctx.queryOne(
        QStringLiteral(
            "SELECT DISTINCT RefNum, HospNum FROM RADIOLOGY..tbRadiologyRequestRows WHERE RequestNum = %1 "
            "AND RefNum IS NOT NULL AND HospNum IS NOT NULL")
            .arg(lit(argText(args, 0).trimmed())));
    QStringList sameSlip;
    for (const auto &row : slips.rows)
        sameSlip << QStringLiteral("(RefNum = %1 AND HospNum = %2)")
                        .arg(lit(platform::valueText(row.at(0))), lit(platform::valueText(row.at(1))));
    if (sameSlip.isEmpty()) sameSlip << QStringLiteral("1 = 0");
    returnQuery(ctx, QStringLiteral("SELECT RequestNum, ItemID AS Code, Description, TransDate, '' AS Tick "
                                    "FROM RADIOLOGY..tbRadiologyRequestRows WHERE RevenueID = %1 "
                                    "AND ISNULL(swfin, '') <> 'C' AND (%2) ORDER BY RequestNum")
                         .arg(lit(argText(args, 1).trimmed()), sameSlip.join(QStringLiteral(" OR "))));
}

// Active radiologic technologists whose code or last or first name starts
// with the text.
void selectRadTech(ProcedureContext &ctx, const QVariantList &args)
{
    const QString text = argText(args, 0).trimmed();
    returnQuery(ctx,
                QStringLiteral("SELECT EmployeeID AS Code, %2 AS Name "
                               "FROM PASSWORD..tbPasswordMain WHERE Position LIKE '%Technologist%' "
                               "AND ISNULL(Status, 'A') = 'A' AND (EmployeeID LIKE %1 OR %3 OR %4) "
                               "ORDER BY LastName, FirstName")
                    .arg(prefixLike(text),
                         platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName")),
                         platform::SqlNameStarts(QStringLiteral("LastName"), text),
                         platform::SqlNameStarts(QStringLiteral("FirstName"), text)));
}

// The hospital number of an admission, a registration or a hospital number.
void getHospitalNumber(ProcedureContext &ctx, const QVariantList &args)
{
    const QString value = lit(argText(args, 0).trimmed());
    returnQuery(ctx,
                QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 "
                               "UNION ALL SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1 "
                               "UNION ALL SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum = %1")
                    .arg(value));
}

// A patient list is read in the order of the index its search uses, so the
// first rows of a long list come without reading the rest: by name (a name
// search, or none), by hospital number, or by admission or registration
// number. In name order the admissions and registrations are read from
// their name tables (visitsByName); a number search (and the few
// admissions of now) starts from the admissions or registrations.
enum class PatientOrder { Name, HospitalNumber, IdNumber };

QString patientOrderBy(PatientOrder order)
{
    switch (order) {
    case PatientOrder::Name:
        return QStringLiteral("LastName, FirstName, HospNum, IdNum");
    case PatientOrder::HospitalNumber:
        return QStringLiteral("HospNum, IdNum");
    case PatientOrder::IdNumber:
        return QStringLiteral("IdNum");
    }
    return {};
}

// The admissions (p) or registrations (o) joined to the master, with
// further joins after both.
QString masterWith(const QString &table, const QString &alias, const QString &joins = {})
{
    const QString more = joins.isEmpty() ? QString() : QLatin1Char(' ') + joins;
    return QStringLiteral(
               "FROM PATIENT_DATA..%1 %2 JOIN PATIENT_DATA..tbMaster m ON m.HospNum = %2.HospNum%3 "
               "WHERE 1 = 1")
        .arg(table, alias, more);
}

// The patient lists of cash assessment. Category 1 walk-in (every patient,
// and the walk-in patients registered at the cash counter, ID "CASH"), 3
// admitted now, 6 every admission, 4 registered in the last 30 days, 5 every
// registration, 7 admissions and registrations; field 1 hospital number, 2
// admission or registration number (a walk-in's hospital number), 3 last
// name. The client turns apostrophes into backticks; a name is found
// whether its apostrophe is stored as typed or as a backtick. After the columns the lists show come the zip
// code, the civil status code and the requesting doctor's code and name, which the assessment window takes
// from a found patient.
void cashAssessmentInfo(ProcedureContext &ctx, const QVariantList &args)
{
    const QString category = argText(args, 0).trimmed();
    const QString field = argText(args, 1).trimmed();
    const QString text = argText(args, 2).trimmed().replace(QLatin1Char('`'), QLatin1Char('\''));
    const PatientOrder order = text.isEmpty() || (field != QLatin1String("1") && field != QLatin1String("2"))
                                   ? PatientOrder::Name
                               : field == QLatin1String("1") ? PatientOrder::HospitalNumber
                                                             : PatientOrder::IdNumber;
    const bool byName = order == PatientOrder::Name;

    // The patient's columns, of the master `m` (or of the admissions' or
    // registrations' name table, which holds them).
    auto master = [](const QString &m) {
        return QStringLiteral(
                   "%1.LastName, %1.FirstName, %1.MiddleName, %1.Sex, %1.BirthDate, "
                   "Laboratory.dbo.fn_LabComputeAge(%1.BirthDate, GETDATE()) "
                   "AS Age, "
                   "ISNULL(%1.HouseStreet, '') + ' ' + ISNULL(%1.Barangay, '') + ', ' + ISNULL(%1.Town, '') "
                   "AS Address, %1.CivilStatus, ")
            .arg(m);
    };
    // The zip code, the civil status code and the requesting doctor. The
    // doctor's name is joined (as the doctors' name function reads it, "" for
    // none) rather than asked of the function row by row: a call is a
    // statement of its own for each of up to a list's worth of rows.
    auto found = [](const QString &m, const QString &doctor) {
        return QStringLiteral(", %1.ZipCode, %1.CivilStatus AS CivilStatusId, %2 AS ReqDocID, "
                              "LTRIM(RTRIM(ISNULL(rd.Firstname, '') + ' ' + ISNULL(rd.Lastname, ''))) "
                              "AS ReqDocName ")
            .arg(m, doctor);
    };
    auto doctorOf = [](const QString &doctor) {
        return QStringLiteral("LEFT JOIN BUILD_FILE..tbCoDoctor rd ON rd.DoctorID = %1").arg(doctor);
    };
    // Walk-ins: the ages as text, since the cash counter's patients have the
    // age as typed.
    const QString walkInNames = QStringLiteral("m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, ");
    const QString walkIn =
        QStringLiteral("SELECT TOP %1 'CASH' AS IdNum, m.HospNum, ").arg(PickListCap) + walkInNames +
        QStringLiteral(
            "CAST(Laboratory.dbo.fn_LabComputeAge(m.BirthDate, GETDATE()) AS varchar(10)) AS Age, "
            "ISNULL(m.HouseStreet, '') + ' ' + ISNULL(m.Barangay, '') + ', ' + ISNULL(m.Town, '') "
            "AS Address, m.CivilStatus, '' AS DoctorID, m.AccountNum, '' AS RoomID, NULL AS AdmDate, "
            "NULL AS DcrDate, m.PatientClass, 'W' AS PatientType, m.ZipCode, m.CivilStatus AS "
            "CivilStatusId, '' AS ReqDocID, '' AS ReqDocName FROM PATIENT_DATA..tbMaster m WHERE 1 = 1");
    const QString cashCounter =
        QStringLiteral("SELECT TOP %1 'CASH' AS IdNum, m.HospNum, ").arg(PickListCap) + walkInNames +
        QStringLiteral(
            "ISNULL(m.Age, '') AS Age, LTRIM(ISNULL(m.Address1, '') + ' ' + ISNULL(m.Address2, '')) "
            "AS Address, m.CivilStatusId AS CivilStatus, '' AS DoctorID, '' AS AccountNum, '' AS "
            "RoomID, NULL AS AdmDate, NULL AS DcrDate, '' AS PatientClass, 'W' AS PatientType, "
            "m.ZipCode, m.CivilStatusId, '' AS ReqDocID, '' AS ReqDocName "
            "FROM PATIENT_DATA..tbCashPatient m WHERE 1 = 1");
    // A name table's rows of the start of the last name.
    const QString named =
        text.isEmpty() ? QString()
                       : QStringLiteral(" AND ") + platform::SqlNameStarts(QStringLiteral("LastName"), text);
    // An admission's columns, of the admission `p` and its patient `m`; in
    // name order (`fromNames`) both of the admissions' name table.
    auto admitted = [&](bool fromNames) {
        const QString p = fromNames ? QStringLiteral("n") : QStringLiteral("p");
        const QString m = fromNames ? QStringLiteral("n") : QStringLiteral("m");
        return QStringLiteral("SELECT TOP %1 %2.IDNum AS IdNum, %3.HospNum, ").arg(PickListCap).arg(p, m) +
               master(m) +
               QStringLiteral(
                   "%1.AttendingDR1 AS DoctorID, %1.AccountNum, %1.RoomID, %1.AdmDate, %1.DcrDate, "
                   "%1.PatientClass, 'I' AS PatientType")
                   .arg(p) +
               found(m, p + QStringLiteral(".AttendingDR1")) +
               (fromNames ? visitsByName(QStringLiteral("tbPatientName"), named,
                                         doctorOf(QStringLiteral("n.AttendingDR1")))
                          : masterWith(QStringLiteral("tbPatient"), QStringLiteral("p"),
                                       doctorOf(QStringLiteral("p.AttendingDR1"))));
    };
    // A registration's columns, of the registration `o` and its patient `m`
    // (in name order both of the registrations' name table).
    auto registrationColumns = [&](const QString &o, const QString &m) {
        return QStringLiteral("SELECT TOP %1 %2.IDNum AS IdNum, %3.HospNum, ").arg(PickListCap).arg(o, m) +
               master(m) +
               QStringLiteral("%1.DoctorID1 AS DoctorID, %1.AccountNum, '' AS RoomID, %1.RegDate AS AdmDate, "
                              "CAST(NULL AS datetime) AS DcrDate, %1.PatientClass, 'O' AS PatientType")
                   .arg(o) +
               found(m, o + QStringLiteral(".DoctorID1"));
    };

    // The registrations (since `since`, where one is given): in name order
    // from the registrations' name index, which holds what they list.
    auto registrations = [&](const QString &since) {
        if (!byName)
            return registrationColumns(QStringLiteral("o"), QStringLiteral("m")) +
                   masterWith(QStringLiteral("tbOutPatient"), QStringLiteral("o"),
                              doctorOf(QStringLiteral("o.DoctorID1")));
        return registrationColumns(QStringLiteral("n"), QStringLiteral("n")) +
               registrationsByName(since, named, doctorOf(QStringLiteral("n.DoctorID1")));
    };
    // A list's admission or registration number, and the hospital number it
    // is tested and ordered by: the admission's or registration's own, the
    // master's by the join, so that the department server reads the
    // admissions or registrations of the number's start through their own
    // index in the list's order and looks each patient up, where by the
    // master's it guessed a hundredth of the master began with the start
    // and hashed every admission or registration to join them.
    struct Visit {
        QString id, hosp, patient;
    };
    auto narrowed = [&](const QString &select, const Visit &visit) {
        QString sql = select;
        if (!text.isEmpty()) {
            if (field == QLatin1String("1"))
                sql += QStringLiteral(" AND %1 LIKE %2").arg(visit.hosp, prefixLike(text));
            else if (field == QLatin1String("2"))
                sql += QStringLiteral(" AND %1 LIKE %2").arg(visit.id, prefixLike(text));
            else
                sql += QStringLiteral(" AND ") +
                       platform::SqlNameStarts(visit.patient + QStringLiteral(".LastName"), text);
        }
        return sql;
    };
    auto ordered = [&](const QString &select, const Visit &visit) {
        switch (order) {
        case PatientOrder::Name:
            return select + QStringLiteral(" ORDER BY %1.LastName, %1.FirstName, %1.HospNum, %2")
                                .arg(visit.patient, visit.id);
        case PatientOrder::HospitalNumber:
            return select + QStringLiteral(" ORDER BY %1, %2").arg(visit.hosp, visit.id);
        case PatientOrder::IdNumber:
            return select + QStringLiteral(" ORDER BY %1").arg(visit.id);
        }
        return select;
    };

    QStringList parts;
    // By name, every admission's and registration's columns are their name
    // table's (`n`).
    const QString m = QStringLiteral("m");
    const Visit walkInId{QStringLiteral("m.HospNum"), QStringLiteral("m.HospNum"), m};
    const Visit admittedNowId{QStringLiteral("p.IDNum"), QStringLiteral("p.HospNum"), m};
    const QString p = byName ? QStringLiteral("n") : QStringLiteral("p");
    const Visit admissionId{p + QStringLiteral(".IDNum"), p + QStringLiteral(".HospNum"), byName ? p : m};
    const QString o = byName ? QStringLiteral("n") : QStringLiteral("o");
    const Visit registrationId{o + QStringLiteral(".IDNum"), o + QStringLiteral(".HospNum"), byName ? o : m};
    if (category == QLatin1String("1")) {
        parts << ordered(narrowed(walkIn, walkInId), walkInId);
        parts << ordered(narrowed(cashCounter, walkInId), walkInId);
    }
    if (category == QLatin1String("3"))
        parts << ordered(narrowed(admitted(false), admittedNowId) + QStringLiteral(" AND p.DcrDate IS NULL"),
                         admittedNowId);
    if (category == QLatin1String("6") || category == QLatin1String("7"))
        parts << ordered(narrowed(admitted(byName), admissionId), admissionId);
    if (category == QLatin1String("4")) {
        const QString since = thirtyDaysAgo(ctx);
        parts << ordered(narrowed(registrations(since), registrationId) +
                             registeredSince(since, o + QStringLiteral(".RegDate")),
                         registrationId);
    }
    if (category == QLatin1String("5") || category == QLatin1String("7"))
        parts << ordered(narrowed(registrations(QString()), registrationId), registrationId);
    if (parts.isEmpty()) {
        returnQuery(ctx, narrowed(walkIn, walkInId) + QStringLiteral(" AND 1 = 0"));
        return;
    }
    if (parts.size() == 1) {
        returnQuery(ctx, parts.front());
        return;
    }
    // Admissions and registrations together: the first rows of each, merged.
    returnQuery(ctx, mergedLists(PickListCap, parts, QStringLiteral(" ORDER BY ") + patientOrderBy(order),
                                 Overlap::None));
}

// The discount type of a patient: his own row, else a senior citizen ("SM")
// by age, else none.
void getDiscountType(ProcedureContext &ctx, const QVariantList &args)
{
    const QString hosp = lit(argText(args, 0).trimmed());
    returnQuery(
        ctx, QStringLiteral(
                 "SELECT ISNULL((SELECT DiscType FROM RADIOLOGY..tbRadioPatientDiscount "
                 "WHERE HospNum = %1), CASE WHEN Laboratory.dbo.fn_LabComputeAge(BirthDate, GETDATE()) >= 60 "
                 "THEN 'SM' ELSE '' END) AS DiscType FROM PATIENT_DATA..tbMaster "
                 "WHERE HospNum = %1")
                 .arg(hosp));
}

platform::Currency moneyOf(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<platform::Currency>()) return value.value<platform::Currency>();
    return platform::Currency::parse(value.toString()).value_or(platform::Currency());
}

// Rounds an amount in ten-thousandths to whole centavos, halves away from zero.
platform::Currency toCentavos(__int128 raw)
{
    const __int128 step = 100;
    const __int128 half = raw >= 0 ? step / 2 : -step / 2;
    return platform::Currency::fromRaw(static_cast<std::int64_t>((raw + half) / step * step));
}

// The price, discount and net amount of one exam for a discount type and
// social-service class; with the mark-up flag ("-1") the section's mark-up
// percent is added to the price first. An exam not in the price list gives
// no row.
void getDiscount(ProcedureContext &ctx, const QVariantList &args)
{
    const QString revenue = argText(args, 0).trimmed();
    const QString item = argText(args, 1).trimmed();
    const QString type = argText(args, 2).trimmed();
    const QString mss = argText(args, 3).trimmed();
    const bool withMarkUp = argText(args, 4).trimmed() == QLatin1String("-1");

    const ResultSet price = ctx.queryOne(QStringLiteral("SELECT RateA FROM RADIOLOGY..tbBillExamListing "
                                                        "WHERE RevenueID = %1 AND ItemID = %2")
                                             .arg(lit(revenue), lit(item)));
    ResultSet out;
    for (const char *name : {"NetAmount", "Discount", "Price"})
        out.fields.push_back({QString::fromLatin1(name), platform::FieldType::Currency, {}, {}, {}});
    if (price.rows.empty()) {
        ctx.returnResult(std::move(out));
        return;
    }
    platform::Currency amount = moneyOf(price.rows.front().front());
    if (withMarkUp) {
        const auto markUp = platform::Currency::parse(
            scalarText(ctx, QStringLiteral("SELECT Markup FROM RADIOLOGY..tbRadioSetup WHERE Department = %1")
                                .arg(lit(revenue))));
        if (markUp) amount = toCentavos(__int128(amount.raw()) * (1000000 + markUp->raw()) / 1000000);
    }
    platform::Currency percent;
    if (!type.isEmpty()) {
        const ResultSet rate = ctx.queryOne(
            QStringLiteral("SELECT DiscountPercent FROM RADIOLOGY..tbRadioDiscountRates WHERE DiscType = %1 "
                           "AND MSSClassification IN (%2, '') ORDER BY CASE WHEN MSSClassification = '' "
                           "THEN 1 ELSE 0 END")
                .arg(lit(type), lit(mss)));
        if (!rate.rows.empty()) percent = moneyOf(rate.rows.front().front());
    }
    // price (1/10000) x percent (1/10000) / 100 -> 1/10000 of a peso, exact
    // before the one rounding to centavos.
    const platform::Currency discount = toCentavos(__int128(amount.raw()) * percent.raw() / 1000000);
    out.rows.push_back(
        {QVariant::fromValue(amount - discount), QVariant::fromValue(discount), QVariant::fromValue(amount)});
    ctx.returnResult(std::move(out));
}

// Out-patient registrations: value 1 "1" the last 30 days only, "0" all;
// value 2 "0" by the start of the last name, "1" by the start of the
// registration number; value 3 the text. The first five columns are what the
// pick list shows. A name search lists in name order, a number search in
// number order (see masterWith).
void registeredOpd(ProcedureContext &ctx, const QVariantList &args)
{
    const bool current = argText(args, 0).trimmed() == QLatin1String("1");
    const bool byNumber = argText(args, 1).trimmed() == QLatin1String("1");
    const QString text = argText(args, 2).trimmed();
    const QString like = prefixLike(text);
    const QString since = thirtyDaysAgo(ctx);
    // By name, the registration's columns and its patient's are the
    // registrations' name table's (see registrationsByName).
    const QString o = byNumber ? QStringLiteral("o") : QStringLiteral("n");
    const QString m = byNumber ? QStringLiteral("m") : QStringLiteral("n");
    const QString company =
        QStringLiteral("LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = %1.AccountNum").arg(o);
    QString sql =
        QStringLiteral(
            "SELECT TOP %1 %2.IDNum AS IdNum, %3.LastName, %3.FirstName, %3.MiddleName, %2.RegDate AS "
            "AdmDate, "
            "%3.HospNum, "
            "%2.AccountNum, c.Company AS company, NULL AS DcrDate, %2.BillingDate AS BillingDate, %3.Sex, "
            "%3.BirthDate, "
            "Laboratory.dbo.fn_LabComputeAge(%3.BirthDate, GETDATE()) AS Age, %3.HouseStreet, %3.Barangay, "
            "%3.Town, %3.Province, "
            "%3.CivilStatus ")
            .arg(PickListCap)
            .arg(o, m) +
        (byNumber ? masterWith(QStringLiteral("tbOutPatient"), QStringLiteral("o"), company)
                  : registrationsByName(current ? since : QString(),
                                        QStringLiteral(" AND ") +
                                            platform::SqlNameStarts(QStringLiteral("LastName"), text),
                                        company)) +
        (byNumber ? QStringLiteral(" AND o.IDNum LIKE %1").arg(like)
                  : QStringLiteral(" AND ") + platform::SqlNameStarts(m + QStringLiteral(".LastName"), text));
    if (current) sql += registeredSince(since, o + QStringLiteral(".RegDate"));
    returnQuery(
        ctx,
        sql + (byNumber
                   ? QStringLiteral(" ORDER BY o.IDNum")
                   : QStringLiteral(" ORDER BY %1.LastName, %1.FirstName, %1.HospNum, %2.IDNum").arg(m, o)));
}

// The column a list tests a radiologist's results by. The embedded server
// finds a radiologist's requests through the index of the radiologist each
// request keeps of its result, every one of them, and sorts them for the
// list; a radiologist of many (at a million requests one of a quarter of
// them took 0.6 s) is found sooner walking the list's order and testing
// each request's, which stops at the list's last row: counted first in the
// results' index of their radiologist, such a one is tested as an
// expression, which no index serves. The department server's statistics
// tell it as much.
QString radiologistColumn(ProcedureContext &ctx, const QString &doctor)
{
    // More results of the radiologist than this are read in the list's order.
    constexpr int ManyOfARadiologist = 10000;
    if (!ctx.readsListsInIndexOrder()) return QStringLiteral("RadCode");
    return holdsAtLeast(ctx, ManyOfARadiologist, QStringLiteral("RadCode"),
                        QStringLiteral("RADIOLOGY..tbRadiologyResults"),
                        QStringLiteral("RadCode = %1").arg(lit(doctor)))
               ? QStringLiteral("RadCode + ''")
               : QStringLiteral("RadCode");
}

// Patients with requests in a section, one row per request, in name order
// (a patient's newest first, requests of one time in request number order):
// the hospital number, the names and the request number first. Narrowed by
// the search text (a hospital number or the start of the last name), the
// radiologist of the result, verified results only ("1") and the patient
// type ("1" admitted, "2" charged, "3" paid in cash, "" all).
void requestMaster(ProcedureContext &ctx, const QVariantList &args)
{
    const QString section = argText(args, 0).trimmed();
    const QString search = argText(args, 1).trimmed();
    const QString doctor = argText(args, 2).trimmed();
    const bool verified = argText(args, 3).trimmed() == QLatin1String("1");
    const QString type = argText(args, 4).trimmed();
    QString condition = QStringLiteral(" AND RevenueID = %1").arg(lit(section));
    if (type == QLatin1String("1"))
        condition += QStringLiteral(" AND RIGHT(ISNULL(IdNum, ''), 3) <> 'OPD' AND ISNULL(IdNum, '') <> ''");
    if (type == QLatin1String("2")) condition += QStringLiteral(" AND ISNULL(RefNum, '') NOT LIKE 'OR%'");
    if (type == QLatin1String("3")) condition += QStringLiteral(" AND RefNum LIKE 'OR%'");
    // The radiologist and the verification are the results'. A verified
    // result is told by its verification's date, which gives the status 'V'
    // exactly (the status is worked out from the result row): the department
    // server knows how many results have one, where it guessed the status
    // kept one request in two hundred and so joined every result of the
    // section to sort them rather than look each request's result up.
    QString ofResults;
    if (!doctor.isEmpty())
        ofResults += QStringLiteral(" AND %1 = %2").arg(radiologistColumn(ctx, doctor), lit(doctor));
    if (verified) ofResults += QStringLiteral(" AND VerifyDate IS NOT NULL");
    const QString notCancelled = QStringLiteral(" WHERE ISNULL(%1, '') <> 'C'");
    const QString order = QStringLiteral(" ORDER BY LastName, FirstName, TransDate DESC, RequestNum");
    // Through the view, the department server reads each section's requests
    // in the list's order through the section's index, looking each one's
    // result up as it goes, and stops at the list's rows
    // (server/dialect/top_of_parts.cpp), where it joined every result of the
    // radiologist, or every verified one, to the section to sort them all.
    // A list that tests nothing of the result reads the requests alone,
    // each with the status it keeps.
    const QString columns =
        QStringLiteral("SELECT TOP %1 HospNum AS Code, LastName, FirstName, MiddleName, RequestNum, "
                       "ItemID AS ExamID, Description AS Exam, TransDate, %2")
            .arg(PickListCap)
            .arg(ofResults.isEmpty()
                     ? QStringLiteral("ResultStatus AS Status FROM RADIOLOGY..tbRadiologyRequestRows")
                     : QStringLiteral("Status FROM RADIOLOGY..tbRadiologyRequests")) +
        notCancelled.arg(QStringLiteral("swfin")) + condition;
    // A hospital number or the start of a name: each searched through its own
    // index (one condition of the two would make the list read the section
    // in name order up to the name), the first rows of both merged. On the
    // embedded server a name typed with an apostrophe is searched in each
    // form it may be stored in apart, each read in the list's order: under
    // one condition of both the server sorted every request of the two
    // (at a million requests the verified of "O'B" 20.7 ms).
    const QStringList forms = platform::NameForms(search);
    const bool formsApart = forms.size() > 1 && ctx.readsListsInIndexOrder();
    const auto list = [&](const QString &first) {
        if (search.isEmpty()) return first + order;
        QStringList byName;
        if (formsApart)
            for (const QString &form : forms)
                byName << QStringLiteral(" AND LastName LIKE %1").arg(lit(form + QLatin1Char('%')));
        else
            byName << QStringLiteral(" AND ") + platform::SqlNameStarts(QStringLiteral("LastName"), search);
        QStringList lists;
        for (const QString &name : byName)
            lists << first + name + order;
        lists << first + QStringLiteral(" AND HospNum = %1").arg(lit(search)) + order;
        return mergedLists(PickListCap, lists, order, Overlap::Possible);
    };
    // The embedded server reads the section's name index, which holds every
    // column listed (the status among them), in the list's order, and stops
    // at the list's rows.
    if (!ofResults.isEmpty() || ctx.readsListsInIndexOrder()) {
        returnQuery(ctx, list(columns + ofResults));
        return;
    }
    // Otherwise the requests are picked first from the section tables alone,
    // in the list's order and only as far as it goes, and those read whole
    // through the request view afterwards: read there at once, the
    // department server would join every request of the section or the
    // name to its result before the list is cut.
    const ResultSet picked = ctx.queryOne(
        list(QStringLiteral("SELECT TOP %1 RequestNum, LastName, FirstName, TransDate, SectionForm "
                            "FROM RADIOLOGY..tbRadiologyRequestPatients")
                 .arg(PickListCap) +
             notCancelled.arg(QStringLiteral("COALESCE(NULLIF(Mark, ''), swfin)")) + condition));
    ctx.returnResult(readPicked(ctx, picked, columns, 4));
}

// A patient's earlier results (of one section, or of all with an empty
// section), newest first. Shown: 1 date, 2 exam, 3 radiologist, 4 result
// date, 5 status, 10 verified on, 17 verified by; 18 is the request number
// that fetches the text ("N" as the third value, the number as the fourth)
// and 20 the radiologist's code.
void listPreviousResults(ProcedureContext &ctx, const QVariantList &args)
{
    const QString section = argText(args, 0).trimmed();
    const QString hosp = lit(argText(args, 1).trimmed());
    if (args.size() >= 4) {
        static const char *const tables[] = {"tbXRResult",   "tbCTResult",    "tbULResult",
                                             "tbMRIResult",  "tbMammoResult", "tbOBULResult",
                                             "tbNucLogBook", "tbResultMaster"};
        QStringList parts;
        for (const char *table : tables)
            parts << QStringLiteral(
                         "SELECT Interpretation FROM RADIOLOGY..%1 WHERE RequestNum = %2 AND HospNum = %3")
                         .arg(QLatin1String(table), lit(argText(args, 3).trimmed()), hosp);
        returnQuery(ctx, parts.join(QStringLiteral(" UNION ALL ")));
        return;
    }
    QString sql =
        QStringLiteral(
            "SELECT r.TransDate AS [Date], r.Description AS Exam, ISNULL(%2, "
            "'') AS "
            "Radiologist, r.ResultDate AS [Result Date], CASE WHEN r.Status = 'V' THEN 'Verified' ELSE "
            "'Drafted' END "
            "AS Status, r.RevenueID, r.IdNum, r.RefNum, r.ItemID, r.VerifyDate AS [Verified On], r.HospNum, "
            "r.LastName, "
            "r.FirstName, r.MiddleName, r.RoomID, r.SectionForm, ISNULL(r.verifiedby, '') AS [Verified By], "
            "r.RequestNum, r.AccessNum, r.RadCode FROM RADIOLOGY..tbRadiologyRequests r LEFT JOIN "
            "BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.RadCode WHERE r.HospNum = %1 AND r.Status IN ('Y', "
            "'V') "
            "AND ISNULL(r.swfin, '') <> 'C'")
            .arg(hosp,
                 platform::SqlSurnameFirst(QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname")));
    if (!section.isEmpty()) sql += QStringLiteral(" AND r.RevenueID = %1").arg(lit(section));
    returnQuery(ctx, sql + QStringLiteral(" ORDER BY r.TransDate DESC"));
}

} // namespace

void registerLookup3bProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchRequest"), searchRequest);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_New"), searchRequestCancel);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchRequestFileNum"), searchRequestFileNum);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_GetPatientExamsbyBatch"), patientExamsByBatch);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SelectRadTech"), selectRadTech);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_GetHospitalNumber"), getHospitalNumber);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_withlastnamesearching"),
                          cashAssessmentInfo);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_GetDiscountType"), getDiscountType);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_GetDiscount"), getDiscount);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"), registeredOpd);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"), requestMaster);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_ListPreviousResults"), listPreviousResults);
}

} // namespace server
