// Stand-ins that save a request: the request rows of the sections with their
// charges, doctors' fees, rows without a charge (supplies, doctor lines),
// ward requests marked as charged, e-mail addresses, paid cash lines and the
// cashier's record of an official receipt, film file numbers and their
// counter, and cash-assessment lines for requests sent to the cashier.
//
// Each procedure checks every value it was given before it writes anything,
// and runs atomically inside the caller's transaction: a refused or failing
// call leaves nothing behind. Money is read exactly, never through a double.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "server/dialect/dialect.h"

#include <QDate>
#include <QStringList>

#include <utility>
#include <vector>

namespace server {

using namespace procs;
using platform::Currency;

namespace {

// A column of a row written, and its value. The value travels beside the
// statement as a parameter, typed (text, exact money, a date, a number,
// NULL), so that a table's INSERT is the same text at every call and the
// server compiles it once: written into the text, every row of a save was
// a statement the server had never seen, and compiling it (with the
// table's triggers and indexes) cost more than writing the row. Only what
// the server works out as the row is written (GETDATE()) stands in the text.
struct Column {
    QString name;
    QVariant value; // a null QVariant writes NULL
    QString expression = {};
};
using Columns = std::vector<Column>;

// A text as a literal of it stored it: empty is an empty text, not NULL,
// and a NUL, which a literal leaves out, is left out here too.
QVariant text(const QString &value)
{
    QString stored = value.isNull() ? QStringLiteral("") : value;
    stored.remove(QChar(u'\0'));
    return stored;
}

QVariant nullOr(const QString &value)
{
    return value.isEmpty() ? QVariant() : text(value);
}

QVariant money(Currency value)
{
    return QVariant::fromValue(value);
}

// A date-time the server reads as one (a date or date-time value, else a
// date written as text); NULL for none. A text that is no date goes as it
// is, for the server to refuse as it refused it in the statement's text.
QVariant dateOrNull(const QVariant &value)
{
    if (platform::valueIsNull(value)) return {};
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) return value;
    const QString written = platform::valueText(value);
    if (const auto moment = dialect::parseDateTime(written)) return *moment;
    return text(written);
}

// The patient's middle name on a request row: a missing one is empty, as the
// hospital's patient records hold it, never Null (a name joined from its
// parts with + is Null when one part is); Null only for a patient without
// a record.
QVariant middleNameOf(const PatientOfStay &patient)
{
    return patient.known ? text(platform::valueText(patient.middleName)) : QVariant();
}

void insertRow(ProcedureContext &ctx, const QString &table, const Columns &columns)
{
    QStringList names, values;
    QHash<QString, QVariant> bound;
    for (const Column &column : columns) {
        names << column.name;
        if (!column.expression.isEmpty()) {
            values << column.expression;
            continue;
        }
        const QString parameter = QLatin1Char('@') + column.name.toLower();
        values << parameter;
        bound.insert(parameter, column.value);
    }
    ctx.query(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
              bound);
}

bool isDoctorDepartment(const QString &department)
{
    static const QStringList doctors = {QStringLiteral("MD"), QStringLiteral("RD"), QStringLiteral("SN"),
                                        QStringLiteral("RS")};
    return doctors.contains(department.trimmed().toUpper());
}

// A charge slip (or official receipt) names the requests of one patient.
void expectSlipOfPatient(ProcedureContext &ctx, const QString &procedure, const QString &slip,
                         const QString &hospNum)
{
    // A provisional slip is this transaction's alone: the real one is
    // checked as it is stamped.
    if (isProvisional(slip)) return;
    const ResultSet rs = ctx.queryOne(
        QStringLiteral("SELECT TOP 1 HospNum FROM %1 q WHERE RefNum = @slip AND HospNum <> @hospnum")
            .arg(allSectionRequests(QStringLiteral("RefNum, HospNum"))),
        {{QStringLiteral("@slip"), slip}, {QStringLiteral("@hospnum"), hospNum}});
    const QString other =
        rs.rows.empty() || rs.rows.front().empty() ? QString() : platform::valueText(rs.rows.front().front());
    if (!other.isEmpty())
        ctx.raise(QStringLiteral("%1: the charge slip %2 is already another patient's (%3).")
                      .arg(procedure, slip, other));
}

// The exam's description in the section's price list, or of the section's
// other revenue; a code that is neither refuses the call.
QString examDescription(ProcedureContext &ctx, const QString &procedure, const SectionInfo &section,
                        const QString &code)
{
    // Where the server keeps a transaction's look-ups, the section's price
    // list is read once, whole, with the section itself: a request's lines
    // name several of its exams, and one read serves them all rather than
    // one read each. Where it does not, each call reads its own exam's row.
    if (ctx.keepsLookUps()) {
        const ResultSet listing = sectionWithPriceList(ctx, section.revenueId);
        for (const auto &row : listing.rows)
            if (row.size() >= 7 && !platform::valueIsNull(row.at(5)) &&
                dialect::sameText(platform::valueText(row.at(5)), code))
                return platform::valueText(row.at(6));
    } else {
        const ResultSet exam =
            ctx.queryOne(QStringLiteral("SELECT ISNULL(Description, '') FROM RADIOLOGY..tbBillExamListing "
                                        "WHERE RevenueID = @revenue AND ItemID = @code"),
                         {{QStringLiteral("@revenue"), section.revenueId}, {QStringLiteral("@code"), code}});
        if (!exam.rows.empty() && !exam.rows.front().empty())
            return platform::valueText(exam.rows.front().front());
    }
    const ResultSet other =
        ctx.lookUp(QStringLiteral("SELECT TOP 1 ISNULL(Description, '') FROM BUILD_FILE..tbCoOtherRevenue "
                                  "WHERE OtherRevenueID = @code"),
                   {{QStringLiteral("@code"), code}});
    if (other.rows.empty() || other.rows.front().empty())
        ctx.raise(
            QStringLiteral("%1: %2 is no exam of the section %3.").arg(procedure, code, section.revenueId));
    return platform::valueText(other.rows.front().front());
}

QString requireDoctor(ProcedureContext &ctx, const QString &procedure, const QString &doctorId)
{
    const QString code = doctorId.trimmed();
    if (!doctorExists(ctx, code))
        ctx.raise(QStringLiteral("%1: '%2' is no doctor of the doctor master.").arg(procedure, code));
    return code;
}

// One exam line of a request, as the charge procedures receive it.
struct ExamCharge {
    QString procedure;
    bool inPatient = true;
    SectionInfo section;
    QString idNum, hospNum, code, description, doctorId, doctorName, roomId, user, slip;
    double quantity = 0;
    Currency amount;
    QString films[7];
    QString classification, portable, nurseRequestNum;
    QString media, creatinine, ekg, oximeter, particular, relevant, precaution, reason, history;
    QString stat, reader, radTech, pReason, emailResult = QStringLiteral("0"), queueNum, accountNum;
    QString push, pushDoctor;
    QVariant perPush; // money, or NULL
};

// The request row of the exam in its section's request table (with what it
// was entered with) and its charge in the daily bill of its kind of stay.
// Returns the request number issued.
QString writeExamCharge(ProcedureContext &ctx, const ExamCharge &c, const PatientOfStay &patient)
{
    const QString requestNum = newRequestNumber(ctx);
    insertRow(ctx, QStringLiteral("RADIOLOGY..") + c.section.requestTable,
              {{QStringLiteral("RequestNum"), text(requestNum)},
               {QStringLiteral("RevenueID"), text(c.section.revenueId)},
               {QStringLiteral("RefNum"), text(c.slip)},
               {QStringLiteral("HospNum"), text(c.hospNum)},
               {QStringLiteral("IdNum"), text(c.idNum)},
               {QStringLiteral("Code"), text(c.code)},
               {QStringLiteral("Description"), text(c.description)},
               {QStringLiteral("TransDate"), {}, QStringLiteral("GETDATE()")},
               {QStringLiteral("RoomID"), nullOr(c.roomId)},
               {QStringLiteral("RequestDoctorCode"), nullOr(c.doctorId)},
               {QStringLiteral("LastName"), nullOr(platform::valueText(patient.lastName))},
               {QStringLiteral("FirstName"), nullOr(platform::valueText(patient.firstName))},
               {QStringLiteral("MiddleName"), middleNameOf(patient)},
               {QStringLiteral("Birthdate"), dateOrNull(patient.birthDate)},
               {QStringLiteral("Sex"), nullOr(platform::valueText(patient.sex))},
               {QStringLiteral("Quantity"), c.quantity},
               {QStringLiteral("Amount"), money(c.amount)},
               {QStringLiteral("UserID"), nullOr(c.user)},
               // Charged: the status board lists it as processed.
               {QStringLiteral("swfin"), text(QStringLiteral("X"))},
               {QStringLiteral("ImagingReason"), nullOr(c.reason)},
               {QStringLiteral("isStat"), text(c.stat)},
               {QStringLiteral("EmailResult"), text(c.emailResult)},
               {QStringLiteral("issupply"), text(QStringLiteral("0"))},
               {QStringLiteral("NurseRequestNum"), nullOr(c.nurseRequestNum)},
               {QStringLiteral("RadTech"), nullOr(c.radTech)}});
    Columns details = {{QStringLiteral("RequestNum"), text(requestNum)},
                       {QStringLiteral("RevenueID"), text(c.section.revenueId)},
                       {QStringLiteral("Classification"), nullOr(c.classification)},
                       {QStringLiteral("Portable"), text(c.portable)},
                       {QStringLiteral("DoctorName"), nullOr(c.doctorName)},
                       {QStringLiteral("BriefHistory"), nullOr(c.history)},
                       {QStringLiteral("Media"), nullOr(c.media)},
                       {QStringLiteral("Creatinine"), nullOr(c.creatinine)},
                       {QStringLiteral("EKG"), nullOr(c.ekg)},
                       {QStringLiteral("Oximeter"), nullOr(c.oximeter)},
                       {QStringLiteral("Particular"), nullOr(c.particular)},
                       {QStringLiteral("Relevant"), nullOr(c.relevant)},
                       {QStringLiteral("Precaution"), nullOr(c.precaution)},
                       {QStringLiteral("PReason"), nullOr(c.pReason)},
                       {QStringLiteral("ReaderID"), nullOr(c.reader)},
                       {QStringLiteral("Push"), nullOr(c.push)},
                       {QStringLiteral("PushDoctor"), nullOr(c.pushDoctor)},
                       {QStringLiteral("PerPushAmount"), c.perPush},
                       {QStringLiteral("QueueNum"), nullOr(c.queueNum)},
                       {QStringLiteral("AccountNum"), nullOr(c.accountNum)}};
    for (int i = 0; i < 7; ++i)
        details.push_back({QStringLiteral("Film%1").arg(i + 1), nullOr(c.films[i])});
    insertRow(ctx, QStringLiteral("RADIOLOGY..tbRadioRequestDetails"), details);
    insertRow(ctx,
              c.inPatient ? QStringLiteral("BILLING..tbBillDailyBill")
                          : QStringLiteral("BILLING..tbBillOPDailyOut"),
              {{QStringLiteral("IDNum"), text(c.idNum)},
               {QStringLiteral("HospNum"), text(c.hospNum)},
               {QStringLiteral("RefNum"), text(c.slip)},
               {QStringLiteral("RevenueID"), text(c.section.revenueId)},
               {QStringLiteral("ItemID"), text(c.code)},
               {QStringLiteral("Description"), text(c.description)},
               {QStringLiteral("Quantity"), c.quantity},
               {QStringLiteral("Amount"), money(c.amount)},
               {QStringLiteral("TransDate"), {}, QStringLiteral("GETDATE()")},
               {QStringLiteral("UserID"), nullOr(c.user)},
               {QStringLiteral("DrCr"), text(QStringLiteral("D"))},
               {QStringLiteral("AccountNum"), nullOr(c.accountNum)},
               {QStringLiteral("RequestNum"), text(requestNum)}});
    const QString requestTable = QStringLiteral("RADIOLOGY..") + c.section.requestTable;
    const QString billTable = c.inPatient ? QStringLiteral("BILLING..tbBillDailyBill")
                                          : QStringLiteral("BILLING..tbBillOPDailyOut");
    for (const QString &table : {requestTable, billTable}) {
        noteWritten(ctx, table, QStringLiteral("RequestNum"), requestNum);
        noteWritten(ctx, table, QStringLiteral("RefNum"), c.slip);
    }
    noteWritten(ctx, QStringLiteral("RADIOLOGY..tbRadioRequestDetails"), QStringLiteral("RequestNum"),
                requestNum);
    // The patient's queue number of the slip, once per slip.
    if (!c.queueNum.isEmpty() &&
        ctx.queryOne(QStringLiteral("SELECT RefNum FROM RADIOLOGY..tbRISPatientQueueNo WHERE RefNum = @slip "
                                    "AND HospNum = @hospnum"),
                     {{QStringLiteral("@slip"), text(c.slip)}, {QStringLiteral("@hospnum"), text(c.hospNum)}})
            .rows.empty())
        insertRow(ctx, QStringLiteral("RADIOLOGY..tbRISPatientQueueNo"),
                  {{QStringLiteral("RefNum"), text(c.slip)},
                   {QStringLiteral("HospNum"), text(c.hospNum)},
                   {QStringLiteral("QueueNo"), text(c.queueNum)},
                   {QStringLiteral("TransDate"), {}, QStringLiteral("GETDATE()")}});
    if (!c.queueNum.isEmpty())
        noteWritten(ctx, QStringLiteral("RADIOLOGY..tbRISPatientQueueNo"), QStringLiteral("RefNum"), c.slip);
    ctx.addRowsAffected(1);
    return requestNum;
}

// Values common to every exam charge, checked; the stay and its patient.
PatientOfStay checkExamCharge(ProcedureContext &ctx, ExamCharge &c, const QString &gtype,
                              const QString &quantity, const QString &amount, const QString &stat,
                              const QString &statAgain)
{
    c.hospNum = requireText(ctx, c.procedure, QStringLiteral("the hospital number"), c.hospNum);
    c.idNum = requireText(ctx, c.procedure, QStringLiteral("the stay number"), c.idNum);
    c.code = requireText(ctx, c.procedure, QStringLiteral("the exam code"), c.code);
    c.slip = requireText(ctx, c.procedure, QStringLiteral("the charge slip"), c.slip);
    if (!gtype.trimmed().isEmpty() && gtype.trimmed() != c.section.gtype)
        ctx.raise(QStringLiteral("%1: the group type %2 is not that of the section %3.")
                      .arg(c.procedure, gtype.trimmed(), c.section.revenueId));
    c.quantity = quantityValue(ctx, c.procedure, quantity);
    c.amount = moneyValue(ctx, c.procedure, QStringLiteral("the amount"), amount);
    c.portable = flagValue(ctx, c.procedure, QStringLiteral("the portable mark"), c.portable);
    // Either STAT value marks the request STAT.
    const QString first = flagValue(ctx, c.procedure, QStringLiteral("the STAT mark"), stat);
    const QString second = flagValue(ctx, c.procedure, QStringLiteral("the STAT mark"), statAgain);
    c.stat = first == QLatin1String("1") || second == QLatin1String("1") ? QStringLiteral("1")
                                                                         : QStringLiteral("0");
    const PatientOfStay patient = patientOfStay(ctx, c.procedure, c.hospNum, c.idNum);
    c.accountNum = patient.accountNum;
    expectSlipOfPatient(ctx, c.procedure, c.slip, c.hospNum);
    return patient;
}

// RADIOLOGY..spRadio_SaveInCharge (36 values; 38 at client VX, 39 at BEX)
// and spRadio_SaveInCharge_PushContrast (41; 43, 44): one exam line of an
// admission, a request row and its in-patient charge.
void saveInChargeWith(ProcedureContext &ctx, const QVariantList &args, bool push)
{
    ExamCharge c;
    c.procedure =
        push ? QStringLiteral("spRadio_SaveInCharge_PushContrast") : QStringLiteral("spRadio_SaveInCharge");
    expectArgs(ctx, args, c.procedure,
               push ? std::initializer_list<int>{41, 43, 44} : std::initializer_list<int>{36, 38, 39});
    auto v = [&args](int number) { return argText(args, number - 1); };
    const QString department = v(21).trimmed();
    if (department.compare(v(23).trimmed(), Qt::CaseInsensitive) != 0)
        ctx.raise(QStringLiteral("%1: the line names two departments, %2 and %3.")
                      .arg(c.procedure, department, v(23).trimmed()));
    c.section = requireSection(ctx, c.procedure, department);
    c.idNum = v(2);
    c.code = v(3);
    c.description = v(4);
    c.hospNum = v(7);
    c.doctorId = v(8).trimmed();
    c.roomId = v(9).trimmed();
    c.user = v(10).trimmed();
    c.slip = v(11);
    for (int i = 0; i < 7; ++i)
        c.films[i] = v(12 + i).trimmed();
    c.classification = v(19).trimmed();
    c.doctorName = v(20).trimmed();
    c.portable = v(22);
    c.nurseRequestNum = v(24).trimmed();
    c.media = v(25);
    c.creatinine = v(26);
    c.ekg = v(27);
    c.oximeter = v(28);
    c.particular = v(29);
    c.relevant = v(30);
    c.precaution = v(31);
    c.reason = v(32);
    c.history = v(33);
    c.reader = v(36).trimmed();
    const int base = push ? 41 : 36;
    if (push) {
        c.push = v(39).trimmed();
        c.pushDoctor = v(40).trimmed();
        if (!v(41).trimmed().isEmpty())
            c.perPush = money(moneyValue(ctx, c.procedure, QStringLiteral("the amount per push"), v(41)));
    }
    if (args.size() > base) {
        c.radTech = v(base + 2).trimmed();
        c.pReason = v(base + 3).trimmed();
    }
    if (!isAdmissionNumber(c.idNum))
        ctx.raise(QStringLiteral("%1: %2 is no admission number.").arg(c.procedure, c.idNum.trimmed()));
    const PatientOfStay patient = checkExamCharge(ctx, c, v(1), v(5), v(6), v(34), v(35));
    const QString listed = examDescription(ctx, c.procedure, c.section, c.code);
    if (c.description.trimmed().isEmpty()) c.description = listed;
    writeExamCharge(ctx, c, patient);
}

void saveInCharge(ProcedureContext &ctx, const QVariantList &args)
{
    saveInChargeWith(ctx, args, false);
}

void saveInChargePushContrast(ProcedureContext &ctx, const QVariantList &args)
{
    saveInChargeWith(ctx, args, true);
}

// RADIOLOGY..spRadio_SaveOutCharge (37 values; 41 at clients VX and BEX): one
// exam line of an out-patient, a request row and its out-patient charge.
void saveOutCharge(ProcedureContext &ctx, const QVariantList &args)
{
    ExamCharge c;
    c.procedure = QStringLiteral("spRadio_SaveOutCharge");
    c.inPatient = false;
    expectArgs(ctx, args, c.procedure, {37, 41});
    auto v = [&args](int number) { return argText(args, number - 1); };
    c.section = requireSection(ctx, c.procedure, v(21));
    c.idNum = v(2);
    c.code = v(3);
    c.hospNum = v(6);
    c.doctorId = v(7).trimmed();
    c.user = v(8).trimmed();
    c.slip = v(9);
    c.roomId = v(10).trimmed();
    for (int i = 0; i < 7; ++i)
        c.films[i] = v(11 + i).trimmed();
    c.classification = v(18).trimmed();
    c.doctorName = v(19).trimmed();
    c.portable = v(20);
    c.nurseRequestNum = v(22).trimmed();
    c.media = v(23);
    c.creatinine = v(24);
    c.ekg = v(25);
    c.oximeter = v(26);
    c.particular = v(27);
    c.relevant = v(28);
    c.precaution = v(29);
    c.reason = v(30);
    c.history = v(31);
    c.reader = v(34).trimmed();
    c.emailResult = flagValue(ctx, c.procedure, QStringLiteral("the e-mail mark"), v(36));
    c.queueNum = v(37).trimmed();
    if (args.size() == 41) {
        // VX sends three empty values and the technologist; BEX two empty
        // values, the technologist and the remarks.
        if (v(40).trimmed().isEmpty()) {
            c.radTech = v(41).trimmed();
        } else {
            c.radTech = v(40).trimmed();
            c.pReason = v(41).trimmed();
        }
    }
    const PatientOfStay patient = checkExamCharge(ctx, c, v(1), v(4), v(5), v(32), v(33));
    c.description = examDescription(ctx, c.procedure, c.section, c.code);
    writeExamCharge(ctx, c, patient);
}

// A doctor's fee in the daily bill of the stay's kind: RevenueID is the
// doctor line's department or "MD", ItemID and DoctorID the doctor.
void writeDoctorFee(ProcedureContext &ctx, bool inPatient, const QString &idNum, const QString &hospNum,
                    const QString &slip, const QString &department, const QString &doctorId, Currency fee,
                    const QString &user, const QString &accountNum)
{
    insertRow(ctx,
              inPatient ? QStringLiteral("BILLING..tbBillDailyBill")
                        : QStringLiteral("BILLING..tbBillOPDailyOut"),
              {{QStringLiteral("IDNum"), text(idNum)},
               {QStringLiteral("HospNum"), nullOr(hospNum)},
               {QStringLiteral("RefNum"), text(slip)},
               {QStringLiteral("RevenueID"), text(department)},
               {QStringLiteral("ItemID"), text(doctorId)},
               {QStringLiteral("DoctorID"), text(doctorId)},
               {QStringLiteral("Description"),
                text(QStringLiteral("PROFESSIONAL FEE - ") + doctorPlainName(ctx, doctorId))},
               {QStringLiteral("Quantity"), 1.0},
               {QStringLiteral("Amount"), money(fee)},
               {QStringLiteral("TransDate"), {}, QStringLiteral("GETDATE()")},
               {QStringLiteral("UserID"), nullOr(user)},
               {QStringLiteral("DrCr"), text(QStringLiteral("D"))},
               {QStringLiteral("AccountNum"), nullOr(accountNum)}});
    noteWritten(ctx,
                inPatient ? QStringLiteral("BILLING..tbBillDailyBill")
                          : QStringLiteral("BILLING..tbBillOPDailyOut"),
                QStringLiteral("RefNum"), slip);
    addFeeCensusRow(ctx,
                    inPatient ? QStringLiteral("BILLING..tbBillDailyBill")
                              : QStringLiteral("BILLING..tbBillOPDailyOut"),
                    idNum, hospNum, slip, doctorId, fee);
    ctx.addRowsAffected(1);
}

// The hospital number and account of a stay; "" for an unknown one.
std::pair<QString, QString> stayOwner(ProcedureContext &ctx, const QString &idNum)
{
    const ResultSet rs = stayWithPatient(ctx, idNum);
    if (rs.rows.empty()) return {};
    return {platform::valueText(rs.rows.front().at(0)).trimmed(),
            platform::valueText(rs.rows.front().at(1)).trimmed()};
}

// RADIOLOGY..spRadio_DoctorCharge 'I'|'O', slip, stay, doctor, amount, user
// [, department]: a doctor's fee (6 values: a reader's or PF doctor's fee,
// under "MD"; 7: a doctor line of the grid, under its department).
void doctorCharge(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_DoctorCharge");
    expectArgs(ctx, args, procedure, {6, 7});
    const QString source = argText(args, 0).trimmed().toUpper();
    if (source != QLatin1String("I") && source != QLatin1String("O"))
        ctx.raise(
            QStringLiteral("%1: the source must be I or O, not '%2'.").arg(procedure, argText(args, 0)));
    const QString slip = requireText(ctx, procedure, QStringLiteral("the charge slip"), argText(args, 1));
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the stay number"), argText(args, 2));
    const bool inPatient = source == QLatin1String("I");
    if (inPatient != isAdmissionNumber(idNum))
        ctx.raise(
            QStringLiteral("%1: %2 is no %3.")
                .arg(procedure, idNum,
                     inPatient ? QStringLiteral("admission number") : QStringLiteral("registration number")));
    const QString doctor = requireDoctor(ctx, procedure, argText(args, 3));
    const Currency fee = moneyValue(ctx, procedure, QStringLiteral("the fee"), argText(args, 4));
    QString department = QStringLiteral("MD");
    if (args.size() == 7) {
        department = argText(args, 6).trimmed().toUpper();
        if (!isDoctorDepartment(department))
            ctx.raise(QStringLiteral("%1: %2 is no doctors' department.").arg(procedure, department));
    }
    const auto [hospNum, accountNum] = stayOwner(ctx, idNum);
    writeDoctorFee(ctx, inPatient, idNum, hospNum, slip, department, doctor, fee, argText(args, 5).trimmed(),
                   accountNum);
}

// RADIOLOGY..spRadio_DoctorCharge1 'O', slip, registration, doctor, fee,
// employee, hospital number, account: an out-patient's reader or PF fee;
// with a negative fee (source 'I' or 'O') the cancellation of the fee.
void doctorCharge1(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_DoctorCharge1");
    expectArgs(ctx, args, procedure, {8});
    const QString source = argText(args, 0).trimmed().toUpper();
    const QString slip = requireText(ctx, procedure, QStringLiteral("the charge slip"), argText(args, 1));
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the stay number"), argText(args, 2));
    const QString doctor = requireDoctor(ctx, procedure, argText(args, 3));
    const Currency fee = moneyValue(ctx, procedure, QStringLiteral("the fee"), argText(args, 4));
    // A negative fee is a cancellation: of an admission's fee ('I') or a
    // registration's ('O').
    if (fee < Currency() && (source == QLatin1String("I") || source == QLatin1String("O"))) {
        reverseDoctorFee(ctx, procedure, source == QLatin1String("I"), idNum, slip, doctor, fee,
                         argText(args, 5).trimmed());
        return;
    }
    if (source != QLatin1String("O"))
        ctx.raise(QStringLiteral("%1: the source must be O, not '%2'.").arg(procedure, argText(args, 0)));
    const QString hospNum =
        requireText(ctx, procedure, QStringLiteral("the hospital number"), argText(args, 6));
    patientOfStay(ctx, procedure, hospNum, idNum);
    writeDoctorFee(ctx, false, idNum, hospNum, slip, QStringLiteral("MD"), doctor, fee,
                   argText(args, 5).trimmed(), argText(args, 7).trimmed());
}

// RADIOLOGY..spRadio_SaveRequestOnly: a request row without a charge of its
// own (a doctor line, an item of another department, a reader's or PF
// doctor's line), in the request table of the section of value 1, under the
// department of value 10, marked as no exam to result (issupply '1'). Four
// forms by the number of values: 22 (doctor line; out-patient doctor lines
// and items), 20 (in-patient item), 14 (in-patient reader), 13 (PF; every
// out-patient fee line).
void saveRequestOnly(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_SaveRequestOnly");
    expectArgs(ctx, args, procedure, {13, 14, 20, 22});
    auto v = [&args](int number) { return argText(args, number - 1); };
    const SectionInfo section = requireSection(ctx, procedure, v(1));
    const QString hospNum = requireText(ctx, procedure, QStringLiteral("the hospital number"), v(2));
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the stay number"), v(3));
    const QString code = requireText(ctx, procedure, QStringLiteral("the code"), v(4));
    const double quantity = quantityValue(ctx, procedure, v(6));
    const Currency amount = moneyValue(ctx, procedure, QStringLiteral("the amount"), v(7));
    const QString slip = requireText(ctx, procedure, QStringLiteral("the charge slip"), v(9));
    const QString department = requireText(ctx, procedure, QStringLiteral("the department"), v(10)).toUpper();
    const int n = int(args.size());
    const int statAt = n == 22 ? 21 : n == 20 ? 19 : 12;
    const QString stat = flagValue(ctx, procedure, QStringLiteral("the STAT mark"), v(statAt));
    const QString type = v(statAt + 1).trimmed();
    QString description;
    if (isDoctorDepartment(department)) {
        const QString doctor = requireDoctor(ctx, procedure, code);
        description = QStringLiteral("DR. ") + doctorDisplayName(ctx, doctor);
    } else {
        description = scalarText(
            ctx,
            QStringLiteral("SELECT ItemName FROM INVENTORY..tbinvmaster WHERE ItemID = %1").arg(lit(code)));
        if (description.isEmpty()) description = code;
    }
    const PatientOfStay patient = patientOfStay(ctx, procedure, hospNum, idNum);
    expectSlipOfPatient(ctx, procedure, slip, hospNum);
    const QString requestNum = newRequestNumber(ctx);
    Columns row = {{QStringLiteral("RequestNum"), text(requestNum)},
                   {QStringLiteral("RevenueID"), text(department)},
                   {QStringLiteral("RefNum"), text(slip)},
                   {QStringLiteral("HospNum"), text(hospNum)},
                   {QStringLiteral("IdNum"), text(idNum)},
                   {QStringLiteral("Code"), text(code)},
                   {QStringLiteral("Description"), text(description)},
                   {QStringLiteral("TransDate"), {}, QStringLiteral("GETDATE()")},
                   {QStringLiteral("RoomID"), nullOr(v(8).trimmed())},
                   {QStringLiteral("RequestDoctorCode"), nullOr(v(5).trimmed())},
                   {QStringLiteral("LastName"), nullOr(platform::valueText(patient.lastName))},
                   {QStringLiteral("FirstName"), nullOr(platform::valueText(patient.firstName))},
                   {QStringLiteral("MiddleName"), middleNameOf(patient)},
                   {QStringLiteral("Sex"), nullOr(platform::valueText(patient.sex))},
                   {QStringLiteral("Quantity"), quantity},
                   {QStringLiteral("Amount"), money(amount)},
                   {QStringLiteral("UserID"), nullOr(v(11).trimmed())},
                   {QStringLiteral("isStat"), text(stat)},
                   {QStringLiteral("issupply"), text(QStringLiteral("1"))}};
    if (n == 22) row.push_back({QStringLiteral("ImagingReason"), nullOr(v(19))});
    insertRow(ctx, QStringLiteral("RADIOLOGY..") + section.requestTable, row);
    Columns details = {{QStringLiteral("RequestNum"), text(requestNum)},
                       {QStringLiteral("RevenueID"), text(department)},
                       {QStringLiteral("StatType"), nullOr(type)}};
    if (n >= 20) {
        const char *const info[] = {"Media",      "Creatinine", "EKG",       "Oximeter",
                                    "Particular", "Relevant",   "Precaution"};
        for (int i = 0; i < 7; ++i)
            details.push_back({QLatin1String(info[i]), nullOr(v(12 + i))});
    }
    if (n == 22) details.push_back({QStringLiteral("BriefHistory"), nullOr(v(20))});
    if (n == 14) details.push_back({QStringLiteral("Transplant"), nullOr(v(14).trimmed())});
    insertRow(ctx, QStringLiteral("RADIOLOGY..tbRadioRequestDetails"), details);
    const QString requestTable = QStringLiteral("RADIOLOGY..") + section.requestTable;
    noteWritten(ctx, requestTable, QStringLiteral("RequestNum"), requestNum);
    noteWritten(ctx, requestTable, QStringLiteral("RefNum"), slip);
    noteWritten(ctx, QStringLiteral("RADIOLOGY..tbRadioRequestDetails"), QStringLiteral("RequestNum"),
                requestNum);
    // A fee charged on a slip of its own found no exam there to give its
    // census row a section: the section of its request is that.
    if (isDoctorDepartment(department)) placeFeeCensusRows(ctx, idNum, slip, code, section.revenueId);
    ctx.addRowsAffected(1);
}

// RADIOLOGY..spRadio_InNurseUpdate '<hospital number>', '<stay>', '<item>',
// '<section>', '<reference>': one charged line answers one ward request, which
// is charged ('X'): the pending request of the item in the section that the
// reference names (both windows send the line's own ward request), else the
// first of the patient's pending requests of the item. Other pending
// requests of the same item stay pending.
void inNurseUpdate(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_InNurseUpdate");
    expectArgs(ctx, args, procedure, {5});
    const QString hospNum =
        requireText(ctx, procedure, QStringLiteral("the hospital number"), argText(args, 0));
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the stay number"), argText(args, 1));
    const QString item = requireText(ctx, procedure, QStringLiteral("the item"), argText(args, 2));
    const QString section = requireText(ctx, procedure, QStringLiteral("the section"), argText(args, 3));
    const QString reference = argText(args, 4).trimmed();
    patientOfStay(ctx, procedure, hospNum, idNum);
    QString pending = pendingWardRequests(idNum, item, section);
    if (!reference.isEmpty() &&
        hasRow(ctx,
               QStringLiteral("SELECT ID FROM STATION..tbNurseCommunicationFile WHERE %1 AND RequestNum = %2")
                   .arg(pending, lit(reference))))
        pending += QStringLiteral(" AND RequestNum = %1").arg(lit(reference));
    else
        pending +=
            QStringLiteral(" AND ID = (SELECT MIN(ID) FROM STATION..tbNurseCommunicationFile WHERE %1)")
                .arg(pending);
    markWardRequests(ctx, idNum, item, pending, QStringLiteral("X"));
}

// spRadio_SaveEmailAddresses '<hospital number>', '<slip>', '<address>',
// '<box index>': the patient's address of that place (0 the first, 1 and 2
// the alternates), replacing the one held there.
void saveEmailAddresses(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_SaveEmailAddresses");
    expectArgs(ctx, args, procedure, {4});
    const QString hospNum =
        requireText(ctx, procedure, QStringLiteral("the hospital number"), argText(args, 0));
    const QString address =
        requireText(ctx, procedure, QStringLiteral("the e-mail address"), argText(args, 2));
    const int at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == address.size() - 1 || address.contains(QLatin1Char(' ')))
        ctx.raise(QStringLiteral("%1: '%2' is no e-mail address.").arg(procedure, address));
    const QString index = argText(args, 3).trimmed();
    bool whole = false;
    const qlonglong place = isDigits(index) ? index.toLongLong(&whole) : 0;
    if (!whole) ctx.raise(QStringLiteral("%1: the box index '%2' is no number.").arg(procedure, index));
    // One address a box: two saves at once replace it in turn.
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRISPatientEmailAddresses"), {hospNum, index});
    ctx.query(QStringLiteral("DELETE FROM RADIOLOGY..tbRISPatientEmailAddresses WHERE HospNum = @hospnum AND "
                             "SortOrder = @place"),
              {{QStringLiteral("@hospnum"), text(hospNum)}, {QStringLiteral("@place"), place}});
    insertRow(ctx, QStringLiteral("RADIOLOGY..tbRISPatientEmailAddresses"),
              {{QStringLiteral("HospNum"), text(hospNum)},
               {QStringLiteral("RefNum"), nullOr(argText(args, 1).trimmed())},
               {QStringLiteral("EmailAddress"), text(address)},
               {QStringLiteral("SortOrder"), place}});
    noteWritten(ctx, QStringLiteral("RADIOLOGY..tbRISPatientEmailAddresses"), QStringLiteral("RefNum"),
                argText(args, 1).trimmed());
    ctx.addRowsAffected(1);
}

// RADIOLOGY..spRadio_CashUpdate '<OR number>', '<item>', '<section>': the
// paid cash-assessment lines of the receipt for the item are posted.
void cashUpdate(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_CashUpdate");
    expectArgs(ctx, args, procedure, {3});
    const QString receipt =
        requireText(ctx, procedure, QStringLiteral("the official receipt"), argText(args, 0));
    const QString item = requireText(ctx, procedure, QStringLiteral("the item"), argText(args, 1));
    execute(ctx, QStringLiteral("UPDATE BILLING..tbCashAssessment SET Posted = '1', PostedDate = GETDATE() "
                                "WHERE ORNumber = %1 AND ItemID = %2 AND RevenueID = %3")
                     .arg(lit(receipt), lit(item), lit(argText(args, 2).trimmed())));
}

// RADIOLOGY..Radio_UpdateCashCommunicationFile '<OR number>', '<section>':
// the cashier's record of the receipt for the department is charged ('X').
void updateCashCommunication(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Radio_UpdateCashCommunicationFile");
    expectArgs(ctx, args, procedure, {2});
    const QString receipt =
        requireText(ctx, procedure, QStringLiteral("the official receipt"), argText(args, 0));
    execute(ctx,
            QStringLiteral("UPDATE BILLING..tbCashCommunication SET Status = 'X', ChargedDate = GETDATE() "
                           "WHERE ORNumber = %1 AND RevenueID = %2")
                .arg(lit(receipt), lit(argText(args, 1).trimmed())));
}

// Radiology..Sp_RadioFileNoSetup '<section>' [, '1' [, '<number>']]: the
// section's file-number counter. One value: FileNumber (the last number
// issued) and FileNoPrefix, no row for a section without a set-up row. Two
// ('1'): the counter moves on by one. Three ('1', a number made from it):
// the counter moves on to that number only while it is still the next one
// (its prefix, after the HMO prefix, the foundation prefix, the foundation
// and HMO prefixes or the cash prefix, then the first value past the
// counter whose number no patient of the section holds); one row, Advanced
// 1 when it moved, 0 when another number was issued or stored meanwhile.
// The counter is a wide integer.
void fileNoSetup(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Sp_RadioFileNoSetup");
    expectArgs(ctx, args, procedure, {1, 2, 3});
    const QString section = requireText(ctx, procedure, QStringLiteral("the section"), argText(args, 0));
    const QString where = QStringLiteral("Department = %1").arg(lit(section));
    if (args.size() == 1) {
        returnQuery(ctx,
                    QStringLiteral("SELECT CAST(ISNULL(NULLIF(FileNumber, ''), '0') AS INT) AS FileNumber, "
                                   "FileNoPrefix FROM RADIOLOGY..tbRadioSetup WHERE %1")
                        .arg(where));
        return;
    }
    if (argText(args, 1).trimmed() != QLatin1String("1"))
        ctx.raise(
            QStringLiteral("%1: mode '%2' is not one this server keeps.").arg(procedure, argText(args, 1)));
    // The section's numbers' turn before its counter's row: a typed number
    // is stored (taking the turn) before its counter moves, a drawn one
    // moves the counter before it is stored, and both saves then take the
    // two in one order.
    takeFileNumbersTurn(ctx, section);
    if (args.size() == 2) {
        if (drawCounter(ctx, QStringLiteral("RADIOLOGY..tbRadioSetup"), QStringLiteral("FileNumber"), where,
                        0))
            ctx.addRowsAffected(1);
        return;
    }
    const QString proposed = requireText(ctx, procedure, QStringLiteral("the file number"), argText(args, 2));
    const ResultSet setup = ctx.queryOne(
        QStringLiteral(
            "SELECT ISNULL(FileNumber, ''), ISNULL(FileNoPrefix, ''), ISNULL(HMOFileNum, ''), "
            "ISNULL(MerovinFileNum, ''), ISNULL(CashFileNum, '') FROM RADIOLOGY..tbRadioSetup WHERE %1")
            .arg(where));
    bool advanced = false;
    if (!setup.rows.empty()) {
        const auto &row = setup.rows.front();
        bool ok = false;
        const qlonglong counter = platform::valueText(row.at(0)).trimmed().toLongLong(&ok);
        const QString prefix = platform::valueText(row.at(1));
        const QString hmo = platform::valueText(row.at(2));
        const QString foundation = platform::valueText(row.at(3));
        const QString cash = platform::valueText(row.at(4));
        const auto held = [&](const QString &number) {
            return hasRow(ctx, QStringLiteral("SELECT HospNum FROM RADIOLOGY..tbRadioFileNumbers WHERE "
                                              "RevenueID = %1 AND FileNum = %2")
                                   .arg(lit(section), lit(number)));
        };
        for (const QString &before : {QString(), hmo, foundation, foundation + hmo, cash}) {
            const QString base = before + prefix;
            qlonglong next = ok ? counter + 1 : 1;
            while (held(base + QString::number(next)))
                ++next;
            if (proposed != base + QString::number(next)) continue;
            long changed = 0;
            ctx.query(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET FileNumber = %1 WHERE %2 AND "
                                     "ISNULL(FileNumber, '') = %3")
                          .arg(next)
                          .arg(where, lit(platform::valueText(row.at(0)))),
                      &changed);
            advanced = changed > 0;
            break;
        }
    }
    ctx.returnResult(
        textResult({QStringLiteral("Advanced")}, {{advanced ? QStringLiteral("1") : QStringLiteral("0")}}));
}

// RADIOLOGY..spRadio_FileNumUpdate '<section>', '<file number>', '<hospital
// number>', '<last>', '<first>', '<middle>': the patient's film file number in
// the section. A number the section already gave another patient is refused;
// an empty number is kept as empty (the patient has no folder number).
void fileNumUpdate(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_FileNumUpdate");
    expectArgs(ctx, args, procedure, {6});
    const QString section = requireText(ctx, procedure, QStringLiteral("the section"), argText(args, 0));
    const QString number = argText(args, 1).trimmed();
    const QString hospNum =
        requireText(ctx, procedure, QStringLiteral("the hospital number"), argText(args, 2));
    refuseFileNumberOfAnother(ctx, procedure, section, number, hospNum);
    // The control number is the number's own running count, its last digits.
    int digits = 0;
    while (digits < number.size() && number.at(number.size() - 1 - digits).isDigit())
        ++digits;
    const QVariant control =
        digits > 0 && digits <= 18 ? QVariant(number.right(digits).toLongLong()) : QVariant();
    ctx.query(
        QStringLiteral(
            "DELETE FROM RADIOLOGY..tbRadioFileNumbers WHERE HospNum = @hospnum AND RevenueID = @section"),
        {{QStringLiteral("@hospnum"), text(hospNum)}, {QStringLiteral("@section"), text(section)}});
    insertRow(ctx, QStringLiteral("RADIOLOGY..tbRadioFileNumbers"),
              {{QStringLiteral("HospNum"), text(hospNum)},
               {QStringLiteral("RevenueID"), text(section)},
               {QStringLiteral("FileNum"), text(number)},
               {QStringLiteral("LastName"), nullOr(argText(args, 3))},
               {QStringLiteral("FirstName"), nullOr(argText(args, 4))},
               {QStringLiteral("MiddleName"), nullOr(argText(args, 5))},
               {QStringLiteral("ControlNum"), control}});
    ctx.addRowsAffected(1);
}

// An assessment number names the lines of one patient.
void expectAssessmentOfPatient(ProcedureContext &ctx, const QString &procedure, const QString &number,
                               const QString &hospNum)
{
    const QString other =
        scalarText(ctx, QStringLiteral("SELECT TOP 1 HospNum FROM BILLING..tbCashAssessment "
                                       "WHERE RefNum = %1 AND HospNum <> %2")
                            .arg(lit(number), lit(hospNum)));
    if (!other.isEmpty())
        ctx.raise(QStringLiteral("%1: the assessment %2 is already another patient's (%3).")
                      .arg(procedure, number, other));
}

QDate assessmentDate(ProcedureContext &ctx, const QString &procedure, const QString &written)
{
    QDate date = QDate::fromString(written.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!date.isValid()) date = QDate::fromString(written.trimmed(), QStringLiteral("M/d/yyyy"));
    if (!date.isValid())
        ctx.raise(QStringLiteral("Conversion failed when converting date and/or time from character string. "
                                 "(%1: '%2')")
                      .arg(procedure, written),
                  241);
    return date;
}

// RADIOLOGY..spRadio_AssessmentEntry (30 values; 31 and 32 from the
// cash-assessment window at clients BEX and VX): one unpaid line of a cash
// assessment.
void assessmentEntry(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_AssessmentEntry");
    expectArgs(ctx, args, procedure, {30, 31, 32});
    auto v = [&args](int number) { return argText(args, number - 1); };
    const QDate date = assessmentDate(ctx, procedure, v(3));
    const QString department = requireText(ctx, procedure, QStringLiteral("the department"), v(4));
    const QString code = requireText(ctx, procedure, QStringLiteral("the item"), v(5));
    const double quantity = quantityValue(ctx, procedure, v(6));
    const Currency amount = moneyValue(ctx, procedure, QStringLiteral("the amount"), v(7));
    const QString number = requireText(ctx, procedure, QStringLiteral("the assessment number"), v(9));
    const QString idNum = v(10).trimmed();
    const QString hospNum = requireText(ctx, procedure, QStringLiteral("the hospital number"), v(11));
    if (!idNum.isEmpty()) patientOfStay(ctx, procedure, hospNum, idNum);
    expectAssessmentOfPatient(ctx, procedure, number, hospNum);
    const QString radTech = args.size() == 32   ? v(32).trimmed()
                            : args.size() == 31 ? v(31).trimmed()
                                                : QString();
    Columns row = {{QStringLiteral("RefNum"), text(number)},
                   {QStringLiteral("AssessNum"), text(number)},
                   {QStringLiteral("Gtype"), nullOr(v(1).trimmed())},
                   {QStringLiteral("Name"), nullOr(v(2).trimmed())},
                   {QStringLiteral("TransDate"), date},
                   {QStringLiteral("RevenueID"), text(department)},
                   {QStringLiteral("ItemID"), text(code)},
                   {QStringLiteral("Quantity"), quantity},
                   {QStringLiteral("Amount"), money(amount)},
                   {QStringLiteral("UserID"), nullOr(v(8).trimmed())},
                   {QStringLiteral("IDNum"), nullOr(idNum)},
                   {QStringLiteral("HospNum"), text(hospNum)},
                   {QStringLiteral("DoctorID"), nullOr(v(12).trimmed())},
                   {QStringLiteral("DoctorName"), nullOr(v(13).trimmed())},
                   {QStringLiteral("DepartmentID"), nullOr(v(14).trimmed())},
                   {QStringLiteral("Reason"), nullOr(v(22).trimmed())},
                   {QStringLiteral("BriefHistory"), nullOr(v(23).trimmed())},
                   {QStringLiteral("Remarks"), nullOr(v(26).trimmed())},
                   {QStringLiteral("ReaderID"), nullOr(v(27).trimmed())},
                   {QStringLiteral("EmailResult"),
                    text(v(29).trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"))},
                   {QStringLiteral("QueueNum"), nullOr(v(30).trimmed())},
                   {QStringLiteral("RadTech"), nullOr(radTech)},
                   {QStringLiteral("RecordStatus"), text(QStringLiteral(""))},
                   {QStringLiteral("DateEntered"), {}, QStringLiteral("GETDATE()")}};
    for (int i = 0; i < 7; ++i)
        row.push_back({QStringLiteral("Film%1").arg(i + 1), nullOr(v(15 + i).trimmed())});
    insertRow(ctx, QStringLiteral("BILLING..tbCashAssessment"), row);
    ctx.addRowsAffected(1);
}

// The section an assessment's reader's fee is filed under (its DepartmentID,
// as the section's exam line has it from value 14): that of the latest exam
// line of the assessment this reader reads, else of its latest line that is
// no doctor's fee; NULL when it has none. The same rule files the fees an
// earlier release saved with none (BILLING/740_assessment_fee_sections.sql).
QString feeSectionOf(ProcedureContext &ctx, const QString &number, const QString &reader)
{
    return scalarText(
        ctx, QStringLiteral("SELECT TOP 1 DepartmentID FROM BILLING..tbCashAssessment WHERE RefNum = %1 "
                            "AND ISNULL(isDoctorFee, '0') <> '1' AND DepartmentID IS NOT NULL "
                            "ORDER BY CASE WHEN ReaderID = %2 THEN 0 ELSE 1 END, AssessID DESC")
                 .arg(lit(number), lit(reader)));
}

// RADIOLOGY..spRadio_AssessmentEntryDoctor (15 values): the reader's fee as
// an unpaid line of the same assessment, under "MD", filed under the
// section of the exam it reads so that the section's lists count it.
void assessmentEntryDoctor(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_AssessmentEntryDoctor");
    expectArgs(ctx, args, procedure, {15});
    auto v = [&args](int number) { return argText(args, number - 1); };
    const QDate date = assessmentDate(ctx, procedure, v(3));
    const QString department = requireText(ctx, procedure, QStringLiteral("the department"), v(4)).toUpper();
    if (!isDoctorDepartment(department))
        ctx.raise(QStringLiteral("%1: %2 is no doctors' department.").arg(procedure, department));
    const QString reader = requireDoctor(ctx, procedure, v(5));
    const double quantity = quantityValue(ctx, procedure, v(6));
    const Currency fee = moneyValue(ctx, procedure, QStringLiteral("the reader's fee"), v(7));
    const QString number = requireText(ctx, procedure, QStringLiteral("the assessment number"), v(9));
    const QString hospNum = requireText(ctx, procedure, QStringLiteral("the hospital number"), v(10));
    const QString idNum = v(11).trimmed();
    if (!idNum.isEmpty()) patientOfStay(ctx, procedure, hospNum, idNum);
    expectAssessmentOfPatient(ctx, procedure, number, hospNum);
    insertRow(ctx, QStringLiteral("BILLING..tbCashAssessment"),
              {{QStringLiteral("RefNum"), text(number)},
               {QStringLiteral("AssessNum"), text(number)},
               {QStringLiteral("Gtype"), nullOr(v(1).trimmed())},
               {QStringLiteral("Name"), nullOr(v(2).trimmed())},
               {QStringLiteral("TransDate"), date},
               {QStringLiteral("RevenueID"), text(department)},
               {QStringLiteral("ItemID"), text(reader)},
               {QStringLiteral("Quantity"), quantity},
               {QStringLiteral("Amount"), money(fee)},
               {QStringLiteral("UserID"), nullOr(v(8).trimmed())},
               {QStringLiteral("IDNum"), nullOr(idNum)},
               {QStringLiteral("HospNum"), text(hospNum)},
               {QStringLiteral("DoctorID"), nullOr(v(12).trimmed())},
               {QStringLiteral("DoctorName"), nullOr(v(13).trimmed())},
               {QStringLiteral("DepartmentID"), nullOr(feeSectionOf(ctx, number, reader))},
               {QStringLiteral("ReaderID"), text(reader)},
               {QStringLiteral("isDoctorFee"), text(QStringLiteral("1"))},
               {QStringLiteral("RecordStatus"), text(QStringLiteral(""))},
               {QStringLiteral("DateEntered"), {}, QStringLiteral("GETDATE()")}});
    ctx.addRowsAffected(1);
}

} // namespace

void registerChargeProcedures(ProcedureRegistry &registry)
{
    // Reading only (with one value), or advancing a counter.
    registry.addProcedure(QStringLiteral("Radiology..Sp_RadioFileNoSetup"), fileNoSetup);
    // Writing.
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), saveInCharge);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge_PushContrast"),
                          saveInChargePushContrast);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"), saveOutCharge);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge"), doctorCharge);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge1"), doctorCharge1);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), saveRequestOnly);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate"), inNurseUpdate);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveEmailAddresses"), saveEmailAddresses);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CashUpdate"), cashUpdate);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_UpdateCashCommunicationFile"),
                          updateCashCommunication);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate"), fileNumUpdate);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry"), assessmentEntry);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntryDoctor"), assessmentEntryDoctor);
}

} // namespace server
