// Stand-ins behind the request windows: the ward and scheduled requests a
// window takes over, laid out as its exam grid; the patient's brief history;
// revoking a ward request; discharge clearance; the supplies an exam uses;
// and whether a registration is charged to a company fund.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include <QStringList>

namespace server {

using namespace procs;

namespace {

// The exam-grid columns from column 1, named as the grid's headers (a column
// without a header by the name the windows give it). The binder makes these
// names the grid's header row.
const char *const InPatientColumns[] = {"Department",
                                        "Code",
                                        "Exam",
                                        "Price",
                                        "Quantity",
                                        "Amount",
                                        "Classification",
                                        "Enter Film",
                                        "Can Edit?",
                                        "Regular Price",
                                        "Portable Price",
                                        "Film1",
                                        "Film2",
                                        "Film3",
                                        "Film4",
                                        "Film5",
                                        "Film6",
                                        "Film7",
                                        "FixRate",
                                        "Location",
                                        "InventoryCode",
                                        "Highest Mark-up Limit",
                                        "Beyond Regular Hrs Mark-up",
                                        "Company Mark-up",
                                        "Stat Mark-up",
                                        "ER Patient",
                                        "Holiday",
                                        "StatFlag",
                                        "WardRequestNum",
                                        "Spare30",
                                        "Spare31",
                                        "Spare32",
                                        "Spare33",
                                        "Reader",
                                        "Reader Name",
                                        "ReaderFee",
                                        "PF",
                                        "PFName",
                                        "PFFee",
                                        "Routine",
                                        "Push",
                                        "Doctor's Name",
                                        "Per Push Amount"};
const char *const OutPatientColumns[] = {"Department",
                                         "Code",
                                         "Exam",
                                         "Price",
                                         "Quantity",
                                         "Amount",
                                         "Classifiction",
                                         "Film?",
                                         "Can Edit?",
                                         "Regular",
                                         "Portable",
                                         "Film1",
                                         "Film2",
                                         "Film3",
                                         "Film4",
                                         "Film5",
                                         "Film6",
                                         "Film7",
                                         "FixedRate",
                                         "LocationID",
                                         "InventoryCode",
                                         "SourceRequestRef",
                                         "Highest Mark-up Limit",
                                         "Beyond Regular Hrs Mark-up",
                                         "Company Mark-up",
                                         "Stat Mark-up",
                                         "ER Patient",
                                         "Holiday",
                                         "StatFlag",
                                         "Spare30",
                                         "Spare31",
                                         "Spare32",
                                         "Spare33",
                                         "Reader",
                                         "Reader Name",
                                         "ReaderFee",
                                         "PF",
                                         "PFName",
                                         "PFFee",
                                         "Routine",
                                         "DiscountAmount",
                                         "NetAmount"};
// Read by the windows from the first row, never shown.
const char *const TrailingColumns[] = {"RequestNum", "DoctorID", "DoctorName", "isportable", "Stat"};

// One requested exam of a ward or scheduled request.
struct RequestedExam {
    QString department, code, description, requestNum, doctorId, stat;
    QString wardAmount; // the ward's own price of the item, "" when none
    QString quantity;
    bool portable = false;
};

QString quantityText(const QString &stored)
{
    bool ok = false;
    const double q = stored.trimmed().toDouble(&ok);
    if (!ok || q <= 0) return QStringLiteral("1");
    return platform::valueText(QVariant(q));
}

// The exams of the request laid out in the grid of the window the stay
// number belongs to (an admission's: the in-patient grid).
ResultSet gridOf(ProcedureContext &ctx, const QString &idNum, const std::vector<RequestedExam> &exams)
{
    const bool inPatient = isAdmissionNumber(idNum);
    ResultSet rs;
    auto addField = [&rs](const char *name, platform::FieldType type) {
        platform::FieldInfo field;
        field.name = QString::fromUtf8(name);
        field.type = type;
        rs.fields.push_back(field);
    };
    if (inPatient)
        for (const char *name : InPatientColumns)
            addField(name, platform::FieldType::Text);
    else
        for (const char *name : OutPatientColumns)
            addField(name, platform::FieldType::Text);
    for (const char *name : TrailingColumns)
        addField(name, QLatin1String(name) == QLatin1String("isportable") ? platform::FieldType::Boolean
                                                                          : platform::FieldType::Text);
    const int gridColumns = inPatient ? int(std::size(InPatientColumns)) : int(std::size(OutPatientColumns));
    const QString rateClass = rateClassOf(ctx, idNum);
    const QString zero = QStringLiteral("0.00");
    for (const RequestedExam &exam : exams) {
        const ResultSet listing = ctx.queryOne(
            QStringLiteral(
                "SELECT Description, ISNULL(Classification, ''), Rate%1 FROM RADIOLOGY..tbBillExamListing "
                "WHERE RevenueID = %2 AND ItemID = %3")
                .arg(rateClass, lit(exam.department), lit(exam.code)));
        QString description = exam.description.isEmpty() ? exam.code : exam.description;
        QString classification;
        platform::Currency price;
        if (!listing.rows.empty()) {
            const auto &row = listing.rows.front();
            if (!platform::valueText(row.at(0)).isEmpty()) description = platform::valueText(row.at(0));
            classification = platform::valueText(row.at(1));
            price = platform::Currency::parse(platform::valueText(row.at(2))).value_or(platform::Currency());
        }
        // The ward's own price of the item, when it gave one, is the price.
        if (const auto ward = platform::Currency::parse(exam.wardAmount); ward && !ward->isZero())
            price = *ward;
        const QString quantity = quantityText(exam.quantity);
        const platform::Currency amount = price * quantity.toDouble();
        const bool stat = exam.stat.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;

        QStringList cells(gridColumns);
        cells[0] = exam.department;
        cells[1] = exam.code;
        cells[2] = description;
        cells[3] = moneyText(price);
        cells[4] = quantity;
        cells[5] = moneyText(amount);
        cells[6] = classification;
        cells[8] = QStringLiteral("Y");
        cells[9] = moneyText(price);
        cells[10] = zero;
        cells[18] = QStringLiteral("Y");
        const int firstMarkUp = inPatient ? 21 : 22;
        for (int i = 0; i < 6; ++i)
            cells[firstMarkUp + i] = zero;
        cells[inPatient ? 27 : 28] = stat ? QStringLiteral("Y") : QString();
        cells[inPatient ? 28 : 21] = exam.requestNum;
        cells[33] = QStringLiteral("0");
        cells[35] = QStringLiteral("0");
        cells[36] = QStringLiteral("0");
        cells[38] = QStringLiteral("0");
        cells[39] = stat ? QStringLiteral("Stat") : QStringLiteral("Routine");

        std::vector<QVariant> row;
        row.reserve(rs.fields.size());
        for (const QString &cell : cells)
            row.emplace_back(cell);
        row.emplace_back(exam.requestNum);
        row.emplace_back(exam.doctorId);
        row.emplace_back(doctorDisplayName(ctx, exam.doctorId));
        row.emplace_back(exam.portable);
        row.emplace_back(exam.stat);
        rs.rows.push_back(std::move(row));
    }
    return rs;
}

// The sections a request of `section` covers: every radiology section when
// the section's set-up unifies them, else the section alone.
QString sectionCondition(ProcedureContext &ctx, const QString &column, const QString &section)
{
    const QString unified = scalarText(
        ctx, QStringLiteral("SELECT UnifiedSections FROM RADIOLOGY..tbRadioSetup WHERE Department = %1")
                 .arg(lit(section)));
    if (unified.trimmed() == QLatin1String("1"))
        return QStringLiteral("%1 IN (SELECT RevenueID FROM RADIOLOGY..tbRadiologyRevenues)").arg(column);
    return QStringLiteral("%1 = %2").arg(column, lit(section));
}

void expectListMode(ProcedureContext &ctx, const QString &procedure, const QString &mode)
{
    if (mode.trimmed() != QLatin1String("0"))
        ctx.raise(QStringLiteral("%1: mode '%2' is not one this server keeps.").arg(procedure, mode));
}

// The stay number and section of a call listing a patient's requests
// ('<IdNum>', '0', '<section>'[, ...]).
std::pair<QString, QString> listedStay(ProcedureContext &ctx, const QVariantList &args,
                                       const QString &procedure, int count)
{
    expectArgs(ctx, args, procedure, {count});
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the stay number"), argText(args, 0));
    expectListMode(ctx, procedure, argText(args, 1));
    return {idNum, requireText(ctx, procedure, QStringLiteral("the section"), argText(args, 2))};
}

// The requested exams of a query giving, in order: department, code,
// description, quantity, the ward's price, request number, doctor, portable
// mark, STAT mark.
std::vector<RequestedExam> requestedExams(ProcedureContext &ctx, const QString &sql)
{
    std::vector<RequestedExam> exams;
    for (const auto &row : ctx.queryOne(sql).rows) {
        RequestedExam exam;
        exam.department = platform::valueText(row.at(0));
        exam.code = platform::valueText(row.at(1));
        exam.description = platform::valueText(row.at(2));
        exam.quantity = platform::valueText(row.at(3));
        exam.wardAmount = platform::valueText(row.at(4));
        exam.requestNum = platform::valueText(row.at(5));
        exam.doctorId = platform::valueText(row.at(6));
        const QString portable = platform::valueText(row.at(7));
        exam.portable = portable == QLatin1String("True") || portable == QLatin1String("1");
        exam.stat = platform::valueText(row.at(8));
        exams.push_back(exam);
    }
    return exams;
}

// spRadio_NurseRequestByIdNum_AllSecs '<IdNum>', '0', '<section>', '<item>':
// the patient's pending ward requests in the section (every section when
// unified), or the one item, oldest first, as exam-grid lines.
void nurseRequestByIdNum(ProcedureContext &ctx, const QVariantList &args)
{
    const auto [idNum, section] =
        listedStay(ctx, args, QStringLiteral("spRadio_NurseRequestByIdNum_AllSecs"), 4);
    const QString item = argText(args, 3).trimmed();
    QString sql = QStringLiteral("SELECT Revenueid, ItemID, ISNULL(ItemDescription, ''), Quantity, Amount, "
                                 "ISNULL(RequestNum, ''), ISNULL(DoctorID, ''), ISNULL(isportable, 0), "
                                 "ISNULL(Stat, 'N') FROM STATION..tbNurseCommunicationFile "
                                 "WHERE idnum = %1 AND ISNULL(RecordStatus, '') IN ('', 'P') AND %2")
                      .arg(lit(idNum), sectionCondition(ctx, QStringLiteral("Revenueid"), section));
    if (!item.isEmpty()) sql += QStringLiteral(" AND ItemID = %1").arg(lit(item));
    sql += QStringLiteral(" ORDER BY RequestDate, ID");
    ctx.returnResult(gridOf(ctx, idNum, requestedExams(ctx, sql)));
}

// spRadio_SchedRequestByIdNum_AllSecs '<IdNum>', '0', '<section>': the
// patient's booked schedules (neither charged nor cancelled) in the section
// (every section when unified), earliest first, as exam-grid lines. The
// schedule's sequence number is its request number.
void schedRequestByIdNum(ProcedureContext &ctx, const QVariantList &args)
{
    const auto [idNum, section] =
        listedStay(ctx, args, QStringLiteral("spRadio_SchedRequestByIdNum_AllSecs"), 3);
    const QString sql =
        QStringLiteral("SELECT RevenueID, ItemID, '', 1, NULL, SequenceNum, ISNULL(DoctorID, ''), "
                       "ISNULL(isportable, 0), 'N' FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = %1 "
                       "AND ISNULL(Status, '') NOT IN ('X', 'C') AND %2 ORDER BY ExamDate, SequenceNum")
            .arg(lit(idNum), sectionCondition(ctx, QStringLiteral("RevenueID"), section));
    ctx.returnResult(gridOf(ctx, idNum, requestedExams(ctx, sql)));
}

// Radio_BriefHistory '0', '<IdNum>', '<reason>', '<history>': the history the
// stay was received with, one row when there is one. Every column is text,
// never NULL. The reason and history the window holds are not kept.
void briefHistory(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Radio_BriefHistory");
    expectArgs(ctx, args, procedure, {4});
    expectListMode(ctx, procedure, argText(args, 0));
    returnQuery(ctx,
                QStringLiteral("SELECT ISNULL(ChiefComplaint, '') AS ChiefComplaint, "
                               "ISNULL(AdmDiagnosis, '') AS AdmDiagnosis, "
                               "ISNULL(ImagingReason, '') AS ImagingReason, "
                               "ISNULL(SurgicalReason, '') AS SurgicalReason, ISNULL(Reason, '') AS Reason "
                               "FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = %1")
                    .arg(lit(argText(args, 1).trimmed())));
}

// spRadio_RevokedStatusNurse '<section>', '<item>', '<IdNum>': the pending
// ward requests of the patient for that item of that section are revoked
// ('R'), in the communication and in the log book; rows affected: the
// requests revoked.
void revokedStatusNurse(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_RevokedStatusNurse");
    expectArgs(ctx, args, procedure, {3});
    const QString section = requireText(ctx, procedure, QStringLiteral("the section"), argText(args, 0));
    const QString item = requireText(ctx, procedure, QStringLiteral("the item"), argText(args, 1));
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the stay number"), argText(args, 2));
    markWardRequests(ctx, idNum, item, pendingWardRequests(idNum, item, section), QStringLiteral("R"));
}

// Radio_CheckClearance '<IdNum>', '<section>': RecordStatus (True when the
// admission is cleared for discharge in the department: no more charges);
// no row when no clearance was recorded.
void checkClearance(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radio_CheckClearance"), {2});
    returnQuery(ctx, QStringLiteral("SELECT RecordStatus FROM RADIOLOGY..tbRadioClearance "
                                    "WHERE IDNum = %1 AND RevenueID = %2")
                         .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed())));
}

// Billing..sp_Pars_CheckCompany '<registration>': a row when a company fund
// pays the registration's charges.
void parsCheckCompany(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("sp_Pars_CheckCompany"), {1});
    returnQuery(ctx, QStringLiteral("SELECT IDNum, AccountNum FROM BILLING..tbParsCompany WHERE IDNum = %1")
                         .arg(lit(argText(args, 0).trimmed())));
}

} // namespace

void registerRequestProcedures(ProcedureRegistry &registry)
{
    // Reading only.
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs"),
                          nurseRequestByIdNum);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs"),
                          schedRequestByIdNum);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_BriefHistory"), briefHistory);
    registry.addProcedure(QStringLiteral("Radiology..Radio_CheckClearance"), checkClearance);
    registry.addProcedure(QStringLiteral("Billing..sp_Pars_CheckCompany"), parsCheckCompany);
    // Writing.
    registry.addProcedure(QStringLiteral("Radiology..spRadio_RevokedStatusNurse"), revokedStatusNurse);
}

} // namespace server
