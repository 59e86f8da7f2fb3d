// Counts the polling asks for, and the lists behind the request and patient
// pickers (the results file is with the result periphery).

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/database.h"

#include <algorithm>

namespace server {

using namespace procs;

namespace {

// Ward requests not yet processed (no mark, or a blank one), counted as two
// index ranges: the waiting requests are few among all a section ever had.
QString pendingWardRequestCount(const QString &sections)
{
    const QString count =
        QStringLiteral("(SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE Revenueid %1 AND %2)");
    return QStringLiteral("SELECT %1 + %2 AS TotalPending")
        .arg(count.arg(sections, QStringLiteral("RecordStatus IS NULL")),
             count.arg(sections, QStringLiteral("RecordStatus = ''")));
}

// Ward requests of the section not yet processed.
void checkPending(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx, pendingWardRequestCount(QStringLiteral("= ") + lit(argText(args, 0).trimmed())));
}

void checkPendingAllSections(ProcedureContext &ctx, const QVariantList &)
{
    returnQuery(ctx, pendingWardRequestCount(QStringLiteral(
                         "IN (SELECT RevenueID FROM RADIOLOGY..tbRadiologyRevenues WHERE Active = '1')")));
}

// A patient's requests in a section, newest first; column 1 is the request
// number the picker returns.
void requestFile(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx,
                QStringLiteral("SELECT RequestNum, TransDate, ItemID, Description, RefNum, Status, IdNum "
                               "FROM RADIOLOGY..tbRadiologyRequests WHERE HospNum = %1 AND RevenueID = %2 "
                               "AND ISNULL(swfin, '') <> 'C' ORDER BY TransDate DESC")
                    .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed())));
}

// Previous patients of a section, from their requests, newest first (a date
// shared by several in request number order), at most 100. Option 2 (the
// exact look-up) finds a hospital, admission or registration number; any
// other option (the pick list) also the start of the last name. The pick
// list shows the first four columns and takes the ID number from the second.
void searchPreviousPatient(ProcedureContext &ctx, const QVariantList &args)
{
    constexpr int Cap = 100;
    const QString section = argText(args, 0).trimmed();
    const QString search = argText(args, 3).trimmed();
    const bool exact = argText(args, 2).trimmed() == QLatin1String("2");
    // On the embedded server each of the patient's numbers and the start of
    // the name is searched through its own index, newest first as far as
    // the list goes, the first rows of each merged: as one condition of the
    // three, it read the section's requests newest first and tested each
    // (or, where the name has an index of its first letters, read every
    // request of the name and of the numbers and sorted them).
    QStringList matches{QStringLiteral("HospNum = %1").arg(lit(search)),
                        QStringLiteral("IdNum = %1").arg(lit(search))};
    if (!exact) matches << requestNameConditions(ctx, section, search);
    // Every column listed is the request table's own: read from the section
    // tables alone, the list stops at its last request, where through the
    // request view each request of the patient or the name is joined to its
    // result first. The request number is read first and left out of the
    // list.
    const QString columns =
        QStringLiteral("SELECT TOP %1 RequestNum, HospNum, IdNum, ") +
        platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                  QStringLiteral("MiddleName")) +
        QStringLiteral(" AS FullName, "
                       "TransDate AS AdmDate, '' AS AccountNum, RoomID, LastName, FirstName, MiddleName, "
                       "RequestDoctorCode AS RequestDoctor, '' AS Age "
                       "FROM RADIOLOGY..tbRadiologyRequestPatients WHERE RevenueID = %2 AND %3 "
                       "ORDER BY TransDate DESC%4");
    // Ordered by the date alone, the section tables are read in their date
    // indexes' order, as far as the list goes (ordered by the number too,
    // the embedded server sorts each table's part on its own first). One
    // request past the list tells whether the cut parts requests of a date.
    const auto list = [&](int cap, bool byNumberToo) {
        const QString thenByNumber = byNumberToo ? QStringLiteral(", RequestNum") : QString();
        // The department server reads the three conditions as one (apart,
        // its list of a common name took a tenth longer at a million
        // patients).
        if (!ctx.readsListsInIndexOrder())
            return columns.arg(cap).arg(
                lit(section), QLatin1Char('(') + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
                thenByNumber);
        QStringList lists;
        for (const QString &match : matches)
            lists << columns.arg(cap).arg(lit(section), match, thenByNumber);
        return mergedLists(cap, lists, QStringLiteral(" ORDER BY AdmDate DESC") + thenByNumber,
                           Overlap::Possible);
    };
    const auto number = [](const std::vector<QVariant> &row) { return platform::valueText(row.at(0)); };
    const auto date = [](const std::vector<QVariant> &row) { return platform::valueText(row.at(4)); };
    ResultSet patients = ctx.queryOne(list(Cap + 1, false));
    auto &rows = patients.rows;
    if (rows.size() > size_t(Cap) && date(rows[Cap - 1]) == date(rows[Cap])) {
        // The server chooses the requests of that date by their numbers.
        patients = ctx.queryOne(list(Cap, true));
    } else {
        if (rows.size() > size_t(Cap)) rows.resize(size_t(Cap));
        // The requests of one date in the order of their numbers.
        for (auto first = rows.begin(); first != rows.end();) {
            auto last =
                std::find_if(first, rows.end(), [&](const auto &row) { return date(row) != date(*first); });
            std::stable_sort(first, last, [&](const auto &a, const auto &b) {
                return QString::compare(number(a), number(b), Qt::CaseInsensitive) < 0;
            });
            first = last;
        }
    }
    patients.fields.erase(patients.fields.begin());
    for (auto &row : patients.rows)
        row.erase(row.begin());
    ctx.returnResult(std::move(patients));
}

// The patient's particulars and his film file number in each section, by
// hospital number (the other three values narrow nothing here).
void patientInfo(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx, QStringLiteral(
                         "SELECT HospNum, LastName, FirstName, MiddleName, CivilStatus, Sex, BirthDate, "
                         "Laboratory.dbo.fn_LabComputeAge(BirthDate, GETDATE()) AS Age, TelNum, HouseStreet, "
                         "Barangay, ZipCode, "
                         "Town, Province, EmailAddress, "
                         "(SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = m.HospNum "
                         "AND f.RevenueID = 'XR') AS XRayNum, "
                         "(SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = m.HospNum "
                         "AND f.RevenueID = 'US') AS UltraNum, "
                         "(SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = m.HospNum "
                         "AND f.RevenueID = 'CT') AS CTNum, "
                         "(SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = m.HospNum "
                         "AND f.RevenueID = 'MR') AS MRINum, "
                         "(SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = m.HospNum "
                         "AND f.RevenueID = 'MM') AS MAMMONum, "
                         "(SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = m.HospNum "
                         "AND f.RevenueID = 'OB') AS OBNum, "
                         "(SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers f WHERE f.HospNum = m.HospNum "
                         "AND f.RevenueID = 'NU') AS NucNum "
                         "FROM PATIENT_DATA..tbMaster m WHERE HospNum = %1")
                         .arg(lit(argText(args, 0).trimmed())));
}

} // namespace

void registerPickerProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CheckPending"), checkPending);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CheckPending_AllSecs"), checkPendingAllSections);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_RequestFile"), requestFile);
    registry.addProcedure(QStringLiteral("Radiology..Radio_SearchPreviousPatient"), searchPreviousPatient);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), patientInfo);
}

} // namespace server
