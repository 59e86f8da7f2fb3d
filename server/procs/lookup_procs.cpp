// Look-ups behind the shared procedures: patient classification, HMO and ER
// status, exam and request checks, doctors, accounts, file numbers.

#include "server/procs/all.h"
#include "server/procs/functions.h"
#include "server/procs/proc_support.h"

#include <QDate>

namespace server {

using namespace procs;

namespace {

// The result table of a section, only when it is one of the family's tables
// (the name goes into SQL text).
QString resultTableOf(ProcedureContext &ctx, const QString &revenue)
{
    // The name is pasted into SQL as an identifier, where lit() quoting cannot be used, so only
    // these fixed spellings may leave this function. A section that keeps its results in a new
    // table needs that table added here, or its look-ups go to the fallback.
    static const QStringList known = {QStringLiteral("tbXRResult"),    QStringLiteral("tbCTResult"),
                                      QStringLiteral("tbULResult"),    QStringLiteral("tbMRIResult"),
                                      QStringLiteral("tbMammoResult"), QStringLiteral("tbOBULResult"),
                                      QStringLiteral("tbNucLogBook"),  QStringLiteral("tbResultMaster")};
    const QString name =
        scalarText(ctx, QStringLiteral("SELECT resultTableName FROM RADIOLOGY..tbRadiologyRevenues "
                                       "WHERE RevenueID = %1")
                            .arg(lit(revenue)))
            .trimmed();
    // The match ignores case but returns the list's own spelling, not the database's text: a
    // stored "TBXRRESULT" comes back as "tbXRResult".
    for (const QString &k : known)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return k;
    // An unknown section, a blank name or a name outside the list ends here, so the caller gets a
    // usable table name and no error.
    return QStringLiteral("tbResultMaster");
}

// The account of an admission or a registration.
QString accountQuery(const QString &idNum)
{
    // The id may belong to either table and callers do not say which, so both are searched.
    // QString::arg replaces every occurrence of %1, so one argument fills both conditions.
    return QStringLiteral("SELECT AccountNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 "
                          "UNION ALL SELECT AccountNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1")
        .arg(lit(idNum));
}

// Works in two steps: the id gives the account, and the account gives the HMOClass of its company.
// checkIfHmo and isHmoByClass both read the class through here, so a change in the rule reaches
// the procedure and the function alike.
QString hmoClass(ProcedureContext &ctx, const QString &idNum)
{
    const QString account = scalarText(ctx, accountQuery(idNum)).trimmed();
    // Without this stop a blank account would go on to be matched against companies whose own
    // AccountNum is blank.
    if (account.isEmpty()) return {};
    return scalarText(
        ctx, QStringLiteral("SELECT ISNULL(HMOClass, '') FROM BUILD_FILE..tbCoCompany WHERE AccountNum = %1")
                 .arg(lit(account)));
}

// Tells an unknown id from one without a class. An id found in neither table gives the Class
// column with no rows; an id that is found but has a blank account gives one row whose Class is
// empty. That is why the account query is run here for its found flag before hmoClass runs it
// again for the value.
void checkIfHmo(ProcedureContext &ctx, const QVariantList &args)
{
    const QString idNum = argText(args, 0).trimmed();
    bool found = false;
    scalarText(ctx, accountQuery(idNum), &found);
    ResultSet rs = textResult({QStringLiteral("Class")});
    if (found) rs.rows.push_back({QVariant(hmoClass(ctx, idNum))});
    ctx.returnResult(std::move(rs));
}

// Arguments are the item, the section and the HMO. The HMO is an account number, as specialHmo
// compares the same column with an account.
void specialHmoRates(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx, QStringLiteral("SELECT Rate FROM RADIOLOGY..tbRadioSpecialHMORates "
                                    "WHERE ItemID = %1 AND RevenueID = %2 AND HMO = %3")
                         .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed()),
                              lit(argText(args, 2).trimmed())));
}

// Reads registrations only, so the number of an admission gives no row.
void opdClassification(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx, QStringLiteral("SELECT RateType FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1")
                         .arg(lit(argText(args, 0).trimmed())));
}

// Pay ("P") or service ("S") class of an admission, registration or hospital
// number.
void checkPatientClass(ProcedureContext &ctx, const QVariantList &args)
{
    const QString number = lit(argText(args, 0).trimmed());
    // The one number is tried as an admission, as a registration and as a hospital number. The
    // rows do not say which table they came from, and UNION ALL keeps one for each match, so a
    // number known in two tables gives two rows.
    returnQuery(
        ctx, QStringLiteral("SELECT PatientClass FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 "
                            "UNION ALL SELECT PatientClass FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1 "
                            "UNION ALL SELECT PatientClass FROM PATIENT_DATA..tbMaster WHERE HospNum = %1")
                 .arg(number));
}

// A missing or blank package gives no row at all rather than an empty value, so the presence of a
// row already answers whether there is a package. Only admissions are searched.
void executivePackage(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx, QStringLiteral("SELECT ExecutivePackage AS Package FROM PATIENT_DATA..tbPatient "
                                    "WHERE IDNum = %1 AND ISNULL(ExecutivePackage, '') <> ''")
                         .arg(lit(argText(args, 0).trimmed())));
}

// The unpaid balance of the patient's earlier admissions and registrations.
void oldAccounts(ProcedureContext &ctx, const QVariantList &args)
{
    // This is already a quoted SQL literal and goes into both queries below as it stands. hosp is
    // the raw value and is quoted only where it is used.
    const QString idNum = lit(argText(args, 0).trimmed());
    const QString hosp =
        scalarText(ctx, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 "
                                       "UNION ALL SELECT HospNum FROM PATIENT_DATA..tbOutPatient "
                                       "WHERE IDNum = %1")
                            .arg(idNum));
    // The default answer is the Amount column with no rows. It is replaced only when there is a
    // positive balance to report.
    ResultSet rs = textResult({QStringLiteral("Amount")});
    if (!hosp.isEmpty()) {
        // The hospital number ties the patient's stays together, and IDNum <> %2 leaves out the
        // current one. UNION ALL matters here: two earlier stays owing 500 each must add up to
        // 1000, while a plain UNION would merge equal rows and give 500.
        const ResultSet sum = ctx.queryOne(
            QStringLiteral(
                "SELECT SUM(OldBalance) AS Amount FROM (SELECT OldBalance FROM PATIENT_DATA..tbPatient "
                "WHERE HospNum = %1 AND IDNum <> %2 UNION ALL SELECT OldBalance FROM "
                "PATIENT_DATA..tbOutPatient WHERE HospNum = %1 AND IDNum <> %2) x")
                .arg(lit(hosp), idNum));
        // SUM over no rows still returns one row, holding NULL, so a patient without earlier stays
        // is recognised by the null test and not by an empty result.
        if (!sum.rows.empty() && !platform::valueIsNull(sum.rows.front().front())) {
            const QVariant amount = sum.rows.front().front();
            // The test is on the total, not on each stay: balances of 300 and -300 cancel out and
            // give no row. The double serves only for this comparison; the amount returned is the
            // query's own value.
            if (platform::valueText(amount).toDouble() > 0) {
                rs = sum;
            }
        }
    }
    ctx.returnResult(std::move(rs));
}

// Finds requests whose RecordStatus is still blank or NULL, oldest first. nurseCheckExamPosted
// covers the opposite case, those with a status set.
void nurseCheckExamStatus(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx, QStringLiteral("SELECT RequestDate, ReferenceNum FROM STATION..tbNurseCommunicationFile "
                                    "WHERE idnum = %1 AND ItemID = %2 AND RequestType = %3 "
                                    "AND ISNULL(RecordStatus, '') = '' ORDER BY RequestDate")
                         .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed()),
                              lit(argText(args, 2).trimmed())));
}

void nurseCheckExamPosted(ProcedureContext &ctx, const QVariantList &args)
{
    // The day is read once from the context's clock, so both bounds below belong to the same day.
    // The range runs from midnight today up to, but not including, midnight tomorrow, which takes
    // in a processdate at any time of the day; comparing for equality with the date would match
    // midnight only.
    const QDate today = ctx.now().date();
    returnQuery(
        ctx, QStringLiteral("SELECT processdate, ReferenceNum FROM STATION..tbNurseCommunicationFile "
                            "WHERE idnum = %1 AND ItemID = %2 AND RequestType = %3 "
                            "AND ISNULL(RecordStatus, '') <> '' AND processdate >= %4 AND processdate < %5 "
                            "ORDER BY processdate DESC")
                 .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed()),
                      lit(argText(args, 2).trimmed()), lit(today.toString(Qt::ISODate)),
                      lit(today.addDays(1).toString(Qt::ISODate))));
}

void pendingRequestPatient(ProcedureContext &ctx, const QVariantList &args)
{
    // ISNULL around swfin is needed because NULL <> 'C' is not true in SQL, and requests with no
    // mark would otherwise drop out of the list.
    returnQuery(ctx,
                QStringLiteral(
                    "SELECT RequestNum, ItemID, Description, TransDate FROM RADIOLOGY..tbRadiologyRequests "
                    "WHERE IdNum = %1 AND RevenueID = %2 AND Status = 'X' AND ISNULL(swfin, '') <> 'C'")
                    .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed())));
}

// Unlike pendingRequestPatient this does not look at Status, so requests in every state are
// returned unless swfin is 'C'. The newest comes first.
void checkCurrentCharges(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx, QStringLiteral("SELECT Amount, TransDate AS DateCharge, RefNum, RequestNum "
                                    "FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = %1 AND RevenueID = %2 "
                                    "AND ItemID = %3 AND ISNULL(swfin, '') <> 'C' ORDER BY TransDate DESC")
                         .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed()),
                              lit(argText(args, 2).trimmed())));
}

// A row when a result of the request exists (drafted or verified); its
// VerifyByID is empty until the result is verified.
void isResultVerified(ProcedureContext &ctx, const QVariantList &args)
{
    const QString request = argText(args, 0).trimmed();
    const QString table = resultTableOf(ctx, argText(args, 1).trimmed());
    // The table name goes in bare and the request number as a literal. Passing both to a single
    // arg() call fills them in one pass, so a percent sign and digit inside the request text is
    // not taken for a placeholder.
    returnQuery(ctx, QStringLiteral("SELECT RequestNum, ISNULL(VerifyByID, '') AS VerifyByID, VerifyDate "
                                    "FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                         .arg(table, lit(request)));
}

void checkSectionId(ProcedureContext &ctx, const QVariantList &args)
{
    // The item is looked up without its RevenueID, whereas loadExamEntry needs both to pick an
    // entry. TOP 1 keeps the answer to a single row when several entries share the ItemID.
    returnQuery(ctx,
                QStringLiteral("SELECT TOP 1 SectionID FROM RADIOLOGY..tbBillExamListing WHERE ItemID = %1")
                    .arg(lit(argText(args, 0).trimmed())));
}

void searchFileNum(ProcedureContext &ctx, const QVariantList &args)
{
    // The hospital number is the third argument; the second is accepted but not read, so callers
    // must still pass it to keep the positions.
    returnQuery(ctx,
                QStringLiteral(
                    "SELECT FileNum FROM RADIOLOGY..tbRadioFileNumbers WHERE RevenueID = %1 AND HospNum = %2")
                    .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 2).trimmed())));
}

void searchAccount(ProcedureContext &ctx, const QVariantList &args)
{
    const QString id = lit(argText(args, 0).trimmed());
    // The LEFT JOIN keeps an account that has no company record and gives it an empty company
    // name. A blank or NULL account is filtered out, so such a patient gives no row.
    returnQuery(
        ctx, QStringLiteral("SELECT x.AccountNum, ISNULL(c.Company, '') AS company FROM "
                            "(SELECT AccountNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 "
                            "UNION ALL SELECT AccountNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1) x "
                            "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = x.AccountNum "
                            "WHERE ISNULL(x.AccountNum, '') <> ''")
                 .arg(id));
}

void doctorSpecialization(ProcedureContext &ctx, const QVariantList &args)
{
    // NULLIF turns an empty Title into NULL so that both cases fall back to 'M.D.'. The
    // placeholders are filled by number, not by position: %1 is the DoctorID at the end and %2 the
    // name expression at the start.
    returnQuery(ctx,
                QStringLiteral("SELECT %2 + ', ' + ISNULL(NULLIF(Title, ''), 'M.D.') AS Doctor, "
                               "ISNULL(Position, ISNULL(Specialization, '')) AS Position "
                               "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = %1")
                    .arg(lit(argText(args, 0).trimmed()),
                         platform::SqlJoinedName({QStringLiteral("Firstname"), QStringLiteral("Lastname")})));
}

} // namespace

// The server functions of the look-ups (their entries are in functions.cpp).
namespace functions {

// Returns NULL for an unknown doctor but an empty string for a known one with no name recorded.
// The trimming removes the joining space when only one of the two names is present.
QVariant doctorsName(ProcedureContext &ctx, const QVariantList &args)
{
    bool found = false;
    const QString name =
        scalarText(ctx,
                   QStringLiteral("SELECT LTRIM(RTRIM(ISNULL(Firstname, '') + ' ' + ISNULL(Lastname, ''))) "
                                  "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = %1")
                       .arg(lit(argText(args, 0).trimmed())),
                   &found);
    return found ? QVariant(name) : QVariant();
}

// Follows the same rule as doctorsName, on the employee table: NULL means there is no such
// employee, and an empty string means one without a name.
QVariant employeeName(ProcedureContext &ctx, const QVariantList &args)
{
    bool found = false;
    const QString name =
        scalarText(ctx,
                   QStringLiteral("SELECT LTRIM(RTRIM(ISNULL(FirstName, '') + ' ' + ISNULL(LastName, ''))) "
                                  "FROM PASSWORD..tbPasswordMain WHERE EmployeeID = %1")
                       .arg(lit(argText(args, 0).trimmed())),
                   &found);
    return found ? QVariant(name) : QVariant();
}

// An unknown id and an account without a class both give an empty string here; only checkIfHmo
// keeps the two apart.
QVariant isHmoByClass(ProcedureContext &ctx, const QVariantList &args)
{
    return QVariant(hmoClass(ctx, argText(args, 0).trimmed()));
}

// The HMO whose special rates apply to a registration: its account, when
// that account has special rates.
QVariant specialHmo(ProcedureContext &ctx, const QVariantList &args)
{
    const QString account = scalarText(ctx, accountQuery(argText(args, 0).trimmed())).trimmed();
    if (account.isEmpty()) return QVariant(QString());
    // One rate row for the account is enough, whatever its item or section. A special account may
    // therefore still have no rate for a particular exam, which specialHmoRates answers with no
    // row.
    const bool special =
        hasRow(ctx, QStringLiteral("SELECT TOP 1 HMO FROM RADIOLOGY..tbRadioSpecialHMORates WHERE HMO = %1")
                        .arg(lit(account)));
    return QVariant(special ? account : QString());
}

// '1' for a patient who came through the emergency room, '0' otherwise.
QVariant isErPatient(ProcedureContext &ctx, const QVariantList &args)
{
    const QString id = lit(argText(args, 0).trimmed());
    // The inner parentheses are essential: AND binds tighter than OR, so without them every
    // admission of type 'ER' would match, whatever its id. A registration counts only by its
    // ERNum, while an admission counts by its ERNum or its type.
    const bool er = hasRow(
        ctx, QStringLiteral(
                 "SELECT IDNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1 AND ISNULL(ERNum, '') <> '' "
                 "UNION ALL SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 "
                 "AND (ISNULL(ERNum, '') <> '' OR AdmissionType = 'ER')")
                 .arg(id));
    return QVariant(er ? QStringLiteral("1") : QStringLiteral("0"));
}

// 'Y' when charges of the admission or registration may still be cancelled
// after billing: the patient is not discharged (registrations always may).
QVariant canCancelBilled(ProcedureContext &ctx, const QVariantList &args)
{
    const QString id = lit(argText(args, 0).trimmed());
    // Only admissions carry the discharge test, so any id that is not a discharged admission,
    // including one found in no table, gives 'Y'.
    const bool discharged = hasRow(
        ctx,
        QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 AND DcrDate IS NOT NULL")
            .arg(id));
    return QVariant(discharged ? QStringLiteral("N") : QStringLiteral("Y"));
}

} // namespace functions

namespace {

// One exam of a section's price list, as the exam loader reads it.
void loadExamEntry(ProcedureContext &ctx, const QVariantList &args)
{
    // The LEFT JOIN still returns the exam when its section has no record in tbRadiologyRevenues;
    // Section is then NULL.
    returnQuery(
        ctx, QStringLiteral(
                 "SELECT b.ItemID AS ExamID, b.Description AS Exam, b.SectionID, s.SectionName AS Section, "
                 "b.RateA, b.RateB, b.RateC, b.RateD, b.RateE, b.RateF, b.RateG, b.RateH, b.Status, "
                 "b.Classification, b.FixRate, b.ReportGroup, b.ReportGroupName, b.FormType AS FORMTYPE "
                 "FROM RADIOLOGY..tbBillExamListing b LEFT JOIN RADIOLOGY..tbRadiologyRevenues s "
                 "ON s.RevenueID = b.RevenueID WHERE b.RevenueID = %1 AND b.ItemID = %2")
                 .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed())));
}

} // namespace

// The handlers have internal linkage, so registering them here is what makes them reachable from
// other files. A new look-up needs a line here, and its handler must read its arguments by
// position, from 0, in the order callers send them.
void registerLookupProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), checkIfHmo);
    registry.addProcedure(QStringLiteral("Radiology..Radio_SpecialHMORates"), specialHmoRates);
    registry.addProcedure(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), opdClassification);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"), checkPatientClass);
    registry.addProcedure(QStringLiteral("Build_File..sp_Build_GetExecutivePackage"), executivePackage);
    registry.addProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts"), oldAccounts);
    registry.addProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"), nurseCheckExamStatus);
    registry.addProcedure(QStringLiteral("STATION..Nurse_CheckExam_Posted"), nurseCheckExamPosted);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient"), pendingRequestPatient);
    registry.addProcedure(QStringLiteral("Radiology..sp_Check_CurrentCharges"), checkCurrentCharges);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_IsResultVerified"), isResultVerified);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_CheckSectionID"), checkSectionId);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SearchFileNum"), searchFileNum);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SearchAccount"), searchAccount);
    registry.addProcedure(QStringLiteral("Radiology..spDoctor_Specialization"), doctorSpecialization);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadExamEntry"), loadExamEntry);
}

} // namespace server
