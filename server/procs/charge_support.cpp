/*
 * Gives the charge procedures their shared checks, look-ups and numbering. Texts from a caller are
 * turned into checked values or refused through the context's raise, which must not return, since
 * the code after it relies on the check having passed. Sections, stays and doctors are read
 * through the context's lookUp, so the helpers that need the same row ask with the same text and
 * bound value. Amounts are written and then compared with what the server kept. Request numbers
 * come from one counter and are checked against the eight request tables and the request details
 * before being handed out.
 */
#include "server/procs/charge_support.h"

#include "server/procs/proc_support.h"

#include "platform/vb/vb.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace server::procs {

namespace {

// The request tables of the section family; the name goes into SQL text.
const char *const RequestTables[] = {"tbXRRequest",   "tbCTRequest",   "tbULRequest", "tbMRIRequest",
                                     "tbMammoMaster", "tbOBULRequest", "tbNucMaster", "tbRequestMaster"};

} // namespace

// The LEFT JOIN keeps the section's row even when it has no exams; otherwise there is one row an
// exam, with the section's columns repeated. The first five columns stand in the order of the
// short query in findSection, which reads either result by position, so the two lists must change
// together.
ResultSet sectionWithPriceList(ProcedureContext &context, const QString &revenueId)
{
    return context.lookUp(
        QStringLiteral(
            "SELECT r.RevenueID, r.Gtype, r.Form, r.RefNumSuffix, r.RequestTableName, e.ItemID, "
            "ISNULL(e.Description, '') FROM RADIOLOGY..tbRadiologyRevenues r LEFT JOIN "
            "RADIOLOGY..tbBillExamListing e ON e.RevenueID = @revenue WHERE r.RevenueID = @revenue"),
        {{QStringLiteral("@revenue"), revenueId}});
}

// A blank code returns nothing without a read, and so does a code with no row. Callers for whom a
// missing section is an error use requireSection instead.
std::optional<SectionInfo> findSection(ProcedureContext &context, const QString &revenueId)
{
    const QString code = revenueId.trimmed();
    if (code.isEmpty()) return std::nullopt;
    // Where the server keeps a transaction's look-ups, the section's price
    // list comes with it: the exam charges of a request ask both, and one
    // read serves them.
    const ResultSet rs =
        context.keepsLookUps()
            ? sectionWithPriceList(context, code)
            : context.lookUp(
                  QStringLiteral("SELECT RevenueID, Gtype, Form, RefNumSuffix, RequestTableName "
                                 "FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = @revenueid"),
                  {{QStringLiteral("@revenueid"), code}});
    if (rs.rows.empty()) return std::nullopt;
    // With the price list joined in, every row carries the same section columns, so the first is
    // enough.
    const auto &row = rs.rows.front();
    SectionInfo section;
    section.revenueId = platform::valueText(row.at(0));
    section.gtype = platform::valueText(row.at(1));
    section.form = platform::valueText(row.at(2));
    section.suffix = platform::valueText(row.at(3));
    // The table name ends up in SQL text, so the stored name is never passed on as it is: it is
    // only compared, ignoring case, with the known names, and the list's own spelling is taken. A
    // blank or unlisted name leaves tbRequestMaster.
    section.requestTable = QStringLiteral("tbRequestMaster");
    const QString table = platform::valueText(row.at(4)).trimmed();
    for (const char *known : RequestTables)
        if (table.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            section.requestTable = QLatin1String(known);
    return section;
}

// The optional is dereferenced after the check, which holds only because raise leaves the
// function.
SectionInfo requireSection(ProcedureContext &context, const QString &procedure, const QString &revenueId)
{
    auto section = findSection(context, revenueId);
    if (!section)
        context.raise(QStringLiteral("%1: there is no section '%2'.").arg(procedure, revenueId.trimmed()));
    return *section;
}

// Returns the text trimmed, so a value of blanks alone counts as missing and callers needn't trim
// again.
QString requireText(ProcedureContext &context, const QString &procedure, const QString &what,
                    const QString &text)
{
    const QString value = text.trimmed();
    if (value.isEmpty()) context.raise(QStringLiteral("%1: %2 is missing.").arg(procedure, what));
    return value;
}

// With emptyIsZero a blank text gives zero before any parsing; without it the blank goes to the
// parser like any other text. A text that does not parse is raised under number 235, with the
// wording SQL Server uses for a failed conversion to money.
platform::Currency moneyValue(ProcedureContext &context, const QString &procedure, const QString &what,
                              const QString &text, bool emptyIsZero)
{
    if (emptyIsZero && text.trimmed().isEmpty()) return {};
    const auto value = platform::Currency::parse(text);
    if (!value)
        context.raise(
            QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax. "
                           "(%1: %2 '%3')")
                .arg(procedure, what, text),
            235);
    return *value;
}

QString moneyLiteral(platform::Currency value)
{
    return value.toString();
}

// Writes an amount with two decimals and no thousands separators. The raw value counts
// ten-thousandths: 12345 gives (12345 + 50) / 100 = 123 cents, "1.23", while 12350 gives 124,
// "1.24". Rounding works on the magnitude, so -12350 gives "-1.24".
QString moneyText(platform::Currency value)
{
    const std::int64_t raw = value.raw();
    const std::int64_t magnitude = raw < 0 ? -raw : raw;
    // Ten-thousandths to hundredths, halves away from zero.
    const std::int64_t cents = (magnitude + 50) / 100;
    const QString text = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    // The sign depends on the rounded cents: a raw -40 rounds to 0 cents and shows as "0.00", not
    // "-0.00".
    return raw < 0 && cents != 0 ? QLatin1Char('-') + text : text;
}

namespace {

// For messages to the user, with thousands separators: 1234.5 shows as "1,234.50".
QString shownAmount(platform::Currency value)
{
    return platform::vb::Format(value, QStringLiteral("#,##0.00"));
}

} // namespace

// The figure is the largest signed 64-bit count of ten-thousandths, 922,337,203,685,477.5807,
// shown to the cent.
QString beyondMoneyText(const QString &what)
{
    return QStringLiteral("%1 is beyond the largest amount the system can keep (922,337,203,685,477.58).")
        .arg(what);
}

// A blank amount is zero. The two refusals are told apart by order: a text that is not numeric at
// all is refused first, so one that passes and still does not parse is reported as too large.
platform::Currency typedAmount(ProcedureContext &context, const QString &what, const QString &text)
{
    if (text.trimmed().isEmpty()) return {};
    if (!platform::vb::IsNumeric(text.trimmed()))
        context.raise(QStringLiteral("%1 is not an amount: \"%2\".").arg(what, text.trimmed()));
    const auto value = platform::Currency::parse(text);
    if (!value) context.raise(beyondMoneyText(what));
    return *value;
}

// Runs the write and refuses it unless every given amount reads back exactly. The names and the
// amounts run in parallel, and write must return the values read back in that same order, as
// amountsOfRow does for its columns. The message says nothing was saved, so this belongs inside a
// transaction that the raise undoes.
void keepAmounts(ProcedureContext &context, const QStringList &names,
                 const std::vector<platform::Currency> &given,
                 const std::function<std::vector<std::optional<platform::Currency>>()> &write)
{
    const auto refuse = [&](int i, const QString &how) {
        context.raise(QStringLiteral("%1 (%2) is more than this server can keep to the cent%3. Nothing was "
                                     "saved.")
                          .arg(names.value(i), shownAmount(given[std::size_t(i)]), how));
    };
    // Past 900 billion a double holds no amount to the ten-thousandth: the
    // one refused first is the largest of them.
    int largest = -1;
    // In ten-thousandths the limit is 9,000,000,000,000,000, just under 2 to the 53rd
    // (9,007,199,254,740,992), up to which a double holds every whole number.
    constexpr std::int64_t kDoubleExact = 900'000'000'000LL * platform::Currency::Scale;
    for (std::size_t i = 0; i < given.size(); ++i)
        if (std::abs(given[i].raw()) >= kDoubleExact &&
            (largest < 0 || std::abs(given[i].raw()) > std::abs(given[std::size_t(largest)].raw())))
            largest = int(i);
    std::vector<std::optional<platform::Currency>> kept;
    try {
        // The write comes before any comparison, because only the stored value shows what was
        // lost. An overflow error is turned into a refusal only when one of the amounts is past
        // the limit; any other database error goes on to the caller unchanged.
        kept = write();
    } catch (const platform::DbError &e) {
        // 8115: the server's money overflowed on a figure within money's
        // range, as the embedded server's double carries it.
        if (e.Number() != 8115 || largest < 0) throw;
        refuse(largest, QString());
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        // An empty optional equals no amount, so a column that read back as null, or a list
        // shorter than the given one, counts as not kept. The first mismatch in the given order is
        // the one named.
        if (i < kept.size() && kept[i] == given[i]) continue;
        refuse(int(i), i < kept.size() && kept[i]
                           ? QStringLiteral(": it would read back as %1").arg(shownAmount(*kept[i]))
                           : QString());
    }
}

// The result has one entry a column in every case, empty where there was no row, the value was
// null or it could not be converted. The table, condition and columns go into the SQL text as they
// stand, so values inside the condition must already be quoted. Only the first row is read, so the
// condition should pick out one.
std::vector<std::optional<platform::Currency>> amountsOfRow(ProcedureContext &context, const QString &table,
                                                            const QString &condition,
                                                            const QStringList &columns)
{
    const std::vector<ResultSet> sets =
        context.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(columns.join(QStringLiteral(", ")), table, condition));
    std::vector<std::optional<platform::Currency>> amounts(std::size_t(columns.size()));
    if (sets.empty() || sets.front().rows.empty()) return amounts;
    const std::vector<QVariant> &row = sets.front().rows.front();
    for (std::size_t i = 0; i < amounts.size() && i < row.size(); ++i) {
        if (platform::valueIsNull(row[i])) continue;
        try {
            // A value too large or unreadable for Currency leaves its entry empty, which
            // keepAmounts then treats as not kept.
            amounts[i] = platform::vb::CCur(row[i]);
        } catch (const platform::VbError &) {
        }
    }
    return amounts;
}

double quantityValue(ProcedureContext &context, const QString &procedure, const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > 32767)
        context.raise(
            QStringLiteral("Error converting data type varchar to numeric. (%1: the quantity '%2' is not "
                           "a number from 0 to 32767)")
                .arg(procedure, text),
            8114);
    return value;
}

// Returns the trimmed flag, so " 1 " is taken as "1"; a blank is refused, not read as 0.
QString flagValue(ProcedureContext &context, const QString &procedure, const QString &what,
                  const QString &text)
{
    const QString value = text.trimmed();
    if (value != QLatin1String("0") && value != QLatin1String("1"))
        context.raise(QStringLiteral("%1: %2 must be 0 or 1, not '%3'.").arg(procedure, what, text));
    return value;
}

// Looks for the stay among both the in-patients and the out-patients. The columns are read by
// position: the stay's hospital number and account, then the master's hospital number, which is
// null when the LEFT JOIN finds no patient, then the five personal fields.
ResultSet stayWithPatient(ProcedureContext &context, const QString &idNum)
{
    return context.lookUp(
        QStringLiteral(
            "SELECT s.HospNum, s.AccountNum, m.HospNum, m.LastName, m.FirstName, m.MiddleName, "
            "m.BirthDate, m.Sex FROM (SELECT HospNum, AccountNum FROM PATIENT_DATA..tbPatient "
            "WHERE IDNum = @idnum UNION ALL SELECT HospNum, AccountNum FROM "
            "PATIENT_DATA..tbOutPatient WHERE IDNum = @idnum) s LEFT JOIN PATIENT_DATA..tbMaster m "
            "ON m.HospNum = s.HospNum"),
        {{QStringLiteral("@idnum"), idNum.trimmed()}});
}

// Finds the patient's details by the stay first and by the hospital number second. A stay
// belonging to another hospital number raises an error, so a charge can't join one patient's stay
// to another's name. An unknown stay is not an error: accountNum is then left unset, and known
// tells whether a master row was found.
PatientOfStay patientOfStay(ProcedureContext &context, const QString &procedure, const QString &hospNum,
                            const QString &idNum)
{
    PatientOfStay patient;
    // Expects last name, first name, middle name, birth date and sex in five neighbouring columns;
    // they start at 3 in the stay's read and at 0 in the master's.
    auto take = [&patient](const std::vector<QVariant> &row, qsizetype from) {
        patient.known = true;
        patient.lastName = row.at(from);
        patient.firstName = row.at(from + 1);
        patient.middleName = row.at(from + 2);
        patient.birthDate = row.at(from + 3);
        patient.sex = row.at(from + 4);
    };
    // The stay and its patient's names in one read.
    const ResultSet stay = stayWithPatient(context, idNum);
    if (!stay.rows.empty()) {
        const auto &row = stay.rows.front();
        const QString owner = platform::valueText(row.at(0)).trimmed();
        if (owner.compare(hospNum.trimmed(), Qt::CaseInsensitive) != 0)
            context.raise(QStringLiteral("%1: the stay %2 is not of the patient %3.")
                              .arg(procedure, idNum.trimmed(), hospNum.trimmed()));
        patient.accountNum = platform::valueText(row.at(1)).trimmed();
        if (!platform::valueIsNull(row.at(2))) {
            take(row, 3);
            return patient;
        }
    }
    // A stay not known (or its patient not found by the stay's number as
    // written): the patient by the number given.
    const ResultSet master = context.lookUp(
        QStringLiteral("SELECT LastName, FirstName, MiddleName, BirthDate, Sex FROM PATIENT_DATA..tbMaster "
                       "WHERE HospNum = @hospnum"),
        {{QStringLiteral("@hospnum"), hospNum.trimmed()}});
    if (!master.rows.empty()) take(master.rows.front(), 0);
    return patient;
}

// Judged by the last character alone: "12345" is an admission number, "12345B" and a blank are
// not.
bool isAdmissionNumber(const QString &idNum)
{
    const QString id = idNum.trimmed();
    return !id.isEmpty() && id.back().isDigit();
}

// Only an admission number has a room to look up; any other number gets class A without a read.
// The class is trimmed and put in upper case first, so " c" gives "C", while "P", "AB" or no room
// at all falls back to "A".
QString rateClassOf(ProcedureContext &context, const QString &idNum)
{
    if (!isAdmissionNumber(idNum)) return QStringLiteral("A");
    const QString roomClass =
        scalarText(context,
                   QStringLiteral("SELECT r.RoomClassID FROM PATIENT_DATA..tbPatient p "
                                  "JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE p.IDNum = %1")
                       .arg(lit(idNum.trimmed())))
            .trimmed()
            .toUpper();
    // The rate columns run from A to O; a room without a class is charged
    // the first.
    if (roomClass.size() == 1 && roomClass.at(0) >= QLatin1Char('A') && roomClass.at(0) <= QLatin1Char('O'))
        return roomClass;
    return QStringLiteral("A");
}

namespace {

// The doctor's row of the doctor master: read once a transaction for every
// use a charge makes of it (that it exists, its names).
std::optional<std::vector<QVariant>> doctorRow(ProcedureContext &context, const QString &doctorId)
{
    // The callers read columns up to index 3, hence the check for four columns below; a blank code
    // or an unknown doctor gives nothing.
    const QString code = doctorId.trimmed();
    if (code.isEmpty()) return std::nullopt;
    const ResultSet rs =
        context.lookUp(QStringLiteral("SELECT DoctorID, Lastname, Firstname, Middlename "
                                      "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = @doctor"),
                       {{QStringLiteral("@doctor"), code}});
    if (rs.rows.empty() || rs.rows.front().size() < 4) return std::nullopt;
    return rs.rows.front();
}

} // namespace

// Gives "Last, First Middle", or an empty text for an unknown doctor. The outer trim removes the
// space left at the end when there is no middle name.
QString doctorDisplayName(ProcedureContext &context, const QString &doctorId)
{
    const auto row = doctorRow(context, doctorId);
    if (!row) return {};
    return QStringLiteral("%1, %2 %3")
        .arg(platform::valueText(row->at(1)).trimmed(), platform::valueText(row->at(2)).trimmed(),
             platform::valueText(row->at(3)).trimmed())
        .trimmed();
}

// First name before last name, without the middle name. The parts are not trimmed one by one, so
// blanks stored between them stay; only the ends are cut.
QString doctorPlainName(ProcedureContext &context, const QString &doctorId)
{
    const auto row = doctorRow(context, doctorId);
    if (!row) return {};
    // LTRIM(RTRIM(...)): spaces only.
    return platform::vb::Trim(platform::valueText(row->at(2)) + QLatin1Char(' ') +
                              platform::valueText(row->at(1)));
}

bool doctorExists(ProcedureContext &context, const QString &doctorId)
{
    return doctorRow(context, doctorId).has_value();
}

// Builds a condition, not a query, with its values already quoted. Its column names carry no table
// prefix, so it fits a statement on the ward request table alone, and markWardRequests can take it
// as its condition.
QString pendingWardRequests(const QString &idNum, const QString &item, const QString &section)
{
    // A request whose form was printed ('P') is still to be charged.
    return QStringLiteral(
               "idnum = %1 AND ItemID = %2 AND Revenueid = %3 AND ISNULL(RecordStatus, '') IN ('', 'P')")
        .arg(lit(idNum), lit(item), lit(section));
}

// The condition may test RecordStatus, as that of pendingWardRequests does, so once the requests
// have their new status it no longer finds them; swapping the two updates would leave the log book
// untouched. In the log book only lines with a blank status change, even where the request itself
// was 'P'.
void markWardRequests(ProcedureContext &context, const QString &idNum, const QString &item,
                      const QString &condition, const QString &status)
{
    // The log book first: it finds its rows by the requests still matching.
    context.query(QStringLiteral(
                      "UPDATE STATION..tbNurseLogbook SET RecordStatus = %1 WHERE Idnum = %2 AND ItemID = %3 "
                      "AND ISNULL(RecordStatus, '') = '' AND RequestNum IN (SELECT RequestNum FROM "
                      "STATION..tbNurseCommunicationFile WHERE %4)")
                      .arg(lit(status), lit(idNum), lit(item), condition));
    execute(context, QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = %1, "
                                    "processdate = GETDATE() WHERE %2")
                         .arg(lit(status), condition));
}

// Built on the first call and kept, so the reference stays valid for callers.
const QStringList &sectionRequestTables()
{
    static const QStringList tables = [] {
        QStringList names;
        for (const char *table : RequestTables)
            names << QStringLiteral("RADIOLOGY..") + QLatin1String(table);
        return names;
    }();
    return tables;
}

// The result is a derived table in brackets, and the caller must give it an alias, as
// newRequestNumber does with q. The columns go in as written and must exist in each of the request
// tables.
QString allSectionRequests(const QString &columns)
{
    QStringList parts;
    for (const char *table : RequestTables)
        parts << QStringLiteral("SELECT %1 FROM RADIOLOGY..%2").arg(columns, QLatin1String(table));
    return QLatin1Char('(') + parts.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
}

// While late numbers are active, a provisional number is issued and listed among the late
// requests, and neither the counter nor the tables are read. Otherwise a number is drawn and
// returned only if no request table and no request detail has it; a taken one is dropped and the
// next drawn, up to 1000 times.
QString newRequestNumber(ProcedureContext &context)
{
    if (LateNumbers *late = context.lateNumbers(); late && late->active()) {
        late->requests << late->issue();
        return late->requests.constLast();
    }
    // Request numbers written before the counter existed (older rows, rows
    // brought in from elsewhere) are stepped over.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString number = QString::number(context.nextNumber(QStringLiteral("RequestNum"), 10000001));
        // The number as a value, not a literal: the same text on every call.
        if (context
                .queryOne(QStringLiteral("SELECT RequestNum FROM %1 q WHERE RequestNum = @number "
                                         "UNION ALL SELECT RequestNum FROM RADIOLOGY..tbRadioRequestDetails "
                                         "WHERE RequestNum = @number")
                              .arg(allSectionRequests(QStringLiteral("RequestNum"))),
                          {{QStringLiteral("@number"), number}})
                .rows.empty())
            return number;
    }
    context.raise(QStringLiteral("No free request number could be issued."));
    return {};
}

// Binds the values under names made from the prefix and returns the names for an IN list. The
// count is rounded up to a power of two and the last value repeated: five values give eight names,
// the last three bound to the fifth value. Lists of similar length so share one statement text,
// and the repeats don't change what IN matches. The list must hold at least one value.
QString boundList(const QString &prefix, const QStringList &values, QHash<QString, QVariant> &bound)
{
    qsizetype length = 1;
    while (length < values.size())
        length *= 2;
    QStringList names;
    for (qsizetype i = 0; i < length; ++i) {
        names << QStringLiteral("@%1%2").arg(prefix).arg(i + 1);
        bound.insert(names.constLast(), values.at(std::min(i, values.size() - 1)));
    }
    return names.join(QStringLiteral(", "));
}

namespace {

// The numbers `first` to `last` as ranges of texts, each of numbers of one
// length (as texts, a number of more digits sorts before a larger one of
// fewer), bound as @from1 AND @to1 ...: at least two ranges, the last
// repeated, so that the text is the same for every range drawn.
QString numberRanges(const QString &column, qlonglong first, qlonglong last, QHash<QString, QVariant> &bound)
{
    std::vector<std::pair<qlonglong, qlonglong>> ranges;
    for (qlonglong from = first; from <= last;) {
        qlonglong longer = 10; // the first number of more digits than `from`
        while (longer <= from)
            longer *= 10;
        const qlonglong to = std::min(last, longer - 1);
        ranges.push_back({from, to});
        from = to + 1;
    }
    while (ranges.size() < 2)
        ranges.push_back(ranges.back());
    QStringList any;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const QString from = QStringLiteral("@from%1").arg(i + 1), to = QStringLiteral("@to%1").arg(i + 1);
        bound.insert(from, QString::number(ranges[i].first));
        bound.insert(to, QString::number(ranges[i].second));
        any << QStringLiteral("%1 BETWEEN %2 AND %3").arg(column, from, to);
    }
    return QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace

// Draws the missing count as one block, drops the numbers already in use and draws again for the
// rest: with five wanted and two of the first block taken, the second block is of two. The result
// can therefore have gaps, and callers must not work out one number from another. A count of zero
// returns an empty list without drawing. These numbers come from the counter even while late
// numbers are active.
QStringList newRequestNumbers(ProcedureContext &context, int count)
{
    QStringList numbers;
    for (int attempt = 0; numbers.size() < count; ++attempt) {
        if (attempt >= 1000) context.raise(QStringLiteral("No free request number could be issued."));
        const qlonglong need = count - numbers.size();
        QHash<QString, QVariant> bound;
        const qlonglong first = context.nextNumbers(QStringLiteral("RequestNum"), need, 10000001);
        // Request numbers written before the counter existed (older rows,
        // rows brought in from elsewhere) are stepped over. The numbers
        // drawn follow each other: read as ranges of bound values, in a text
        // that stays the same whatever the numbers (a server that keeps its
        // plans plans it once).
        const QString drawnRange = numberRanges(QStringLiteral("RequestNum"), first, first + need - 1, bound);
        const ResultSet taken = context.queryOne(
            QStringLiteral("SELECT RequestNum FROM %1 q WHERE %2 UNION ALL SELECT RequestNum FROM "
                           "RADIOLOGY..tbRadioRequestDetails WHERE %2")
                .arg(allSectionRequests(QStringLiteral("RequestNum")), drawnRange),
            bound);
        // Stored numbers are trimmed before comparing, since padding from a fixed-width column
        // would make a taken number look free.
        QSet<QString> used;
        for (const auto &row : taken.rows)
            if (!row.empty()) used.insert(platform::valueText(row.front()).trimmed());
        for (qlonglong n = first; n < first + need; ++n)
            if (!used.contains(QString::number(n))) numbers << QString::number(n);
    }
    return numbers;
}

bool isProvisional(const QString &value)
{
    return LateNumbers::isProvisional(value);
}

// To be called for a value that was written to a table; an ordinary number passes through
// untouched. A provisional one is recorded with its table and column. If no late numbers are
// active there is nowhere to record it, so the call raises an error and doesn't let the
// provisional value stay in the row unnoticed.
void noteWritten(ProcedureContext &context, const QString &table, const QString &column, const QString &value)
{
    if (!isProvisional(value)) return;
    LateNumbers *late = context.lateNumbers();
    if (!late || !late->active())
        context.raise(QStringLiteral("The value %1 is a provisional number, and this transaction draws none.")
                          .arg(value));
    late->note(table, column, value);
}

} // namespace server::procs
