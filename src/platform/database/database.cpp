/*
 * Holds query results in memory as a recordset with a cursor, and builds the SQL texts and error
 * messages that go with it. Edits collect in a buffer and reach the rows only after the
 * RecordsetWriter has stored them, so a failed write leaves the rows as they were. Transaction
 * ties a save to a scope: unless a commit succeeds, leaving the scope rolls it back. The SQL
 * helpers at the end only compose text, and the name builders take SQL expressions where the
 * literal builders take values.
 */
#include "platform/database/database.h"
#include "platform/database/disk_commit.h"

#include "platform/vb/vb.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace platform {

// The base class gets the description in UTF-8, which is how ErrorText reads what() back.
DbError::DbError(long number, const QString &description, const QString &sql)
    : std::runtime_error(description.toStdString()), number_(number), description_(description), sql_(sql)
{
}

bool valueIsNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

QString valueText(const QVariant &value)
{
    // Most values of a list are texts already.
    if (value.typeId() == QMetaType::QString) return *static_cast<const QString *>(value.constData());
    // Null and an empty text look alike from here on; a caller that must tell them apart asks
    // valueIsNull first.
    if (valueIsNull(value)) return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        // One general date form for the whole program; a time of day alone
        // (the zero day 12/30/1899) shows without its date.
        return vb::CStr(value);
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
        QString s = QString::number(value.toDouble(), 'g', 15);
        if (s.contains(QLatin1Char('e'))) {
            // Plain digits where the value allows, as the language prints them.
            const double d = value.toDouble();
            if (d > -1e15 && d < 1e15) {
                // Keeps about fifteen digits in all by giving the decimals what the whole part
                // leaves. 0.00001 first prints as 1e-05; here it gets 14 decimals and is then
                // trimmed to 0.00001.
                s = QString::number(d, 'f', 15 - int(std::log10(std::max(1.0, std::abs(d)))) - 1);
                // Without this test the zeros of a whole number would be cut too, turning 100 into
                // 1.
                if (s.contains(QLatin1Char('.'))) {
                    while (s.endsWith(QLatin1Char('0')))
                        s.chop(1);
                    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
                }
            }
        }
        return s;
    }
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    default:
        break;
    }
    // The type id of Currency is given at run time, so it cannot be a case label above.
    if (value.metaType() == QMetaType::fromType<Currency>()) return value.value<Currency>().toString();
    return value.toString();
}

struct Recordset::Data {
    bool open = false;
    std::vector<FieldInfo> fields;
    std::vector<std::vector<QVariant>> rows;
    std::shared_ptr<RecordsetWriter> writer;
    long pos = 0; // 0-based current row; -1 BOF; rows.size() EOF
    bool editing = false;
    bool adding = false;
    // A working copy of the current row while editing, or the new row while adding; it is empty
    // otherwise.
    std::vector<QVariant> edit;
};

// Starts closed: Eof and Bof are both true and RecordCount is -1.
Recordset::Recordset() : d_(std::make_shared<Data>()) {}

Recordset::Recordset(std::vector<FieldInfo> fields, std::vector<std::vector<QVariant>> rows,
                     std::shared_ptr<RecordsetWriter> writer)
    : d_(std::make_shared<Data>())
{
    d_->open = true;
    d_->fields = std::move(fields);
    d_->rows = std::move(rows);
    d_->writer = std::move(writer);
    d_->pos = 0;
}

bool Recordset::IsOpen() const
{
    return d_->open;
}

// The field list stays, so FieldNames still answers after closing.
void Recordset::Close()
{
    d_->open = false;
    d_->rows.clear();
    d_->pos = 0;
}

// An empty or closed set is at both ends at once, so a loop that runs until Eof does not start.
bool Recordset::Eof() const
{
    return !d_->open || d_->pos >= long(d_->rows.size()) || d_->rows.empty();
}
bool Recordset::Bof() const
{
    return !d_->open || d_->pos < 0 || d_->rows.empty();
}

void Recordset::MoveFirst()
{
    d_->pos = 0;
}
// Stepping off the last row is allowed and makes Eof true; only a further step raises.
void Recordset::MoveNext()
{
    if (Eof())
        throw DbError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                           "deleted. Requested operation requires a current record."));
    ++d_->pos;
}
// From Eof this goes back to the last row, and from the first row to Bof. Only a step from Bof
// raises.
void Recordset::MovePrevious()
{
    if (Bof())
        throw DbError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                           "deleted. Requested operation requires a current record."));
    --d_->pos;
}
void Recordset::MoveLast()
{
    d_->pos = d_->rows.empty() ? 0 : long(d_->rows.size()) - 1;
}
long Recordset::RecordCount() const
{
    return d_->open ? long(d_->rows.size()) : -1;
}
// Counts from 1, with 0 meaning no current row.
long Recordset::AbsolutePosition() const
{
    return (Eof() || Bof()) ? 0 : d_->pos + 1;
}
void Recordset::SetAbsolutePosition(long position)
{
    // The range is not checked: 0 leads to Bof, and RecordCount + 1 to Eof.
    d_->pos = position - 1;
}

int Recordset::FieldCount() const
{
    return int(d_->fields.size());
}
const FieldInfo &Recordset::Field(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw DbError(
            3265,
            QStringLiteral(
                "Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return d_->fields[size_t(index)];
}

QStringList Recordset::FieldNames() const
{
    QStringList names;
    for (const auto &f : d_->fields)
        names << f.name;
    return names;
}

// Takes the first match when two columns share a name; the later one can be reached by index only.
int Recordset::FieldIndex(const QString &name) const
{
    for (size_t i = 0; i < d_->fields.size(); ++i)
        if (d_->fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void Recordset::requireRow() const
{
    // A row being added has no position yet, so it counts as current wherever the cursor stands.
    if (!d_->adding && (Eof() || Bof()))
        throw DbError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                           "deleted. Requested operation requires a current record."));
}

QVariant Recordset::Value(const QString &name) const
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(
            3265,
            QStringLiteral(
                "Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return Value(i);
}

QVariant Recordset::Value(int index) const
{
    // Called only for its range check, which raises 3265 before the index is used.
    Field(index);
    requireRow();
    // A pending change is visible at once, before Update stores it.
    if (d_->editing || d_->adding) return d_->edit[size_t(index)];
    return d_->rows[size_t(d_->pos)][size_t(index)];
}

void Recordset::SetValue(const QString &name, const QVariant &value)
{
    const int i = FieldIndex(name);
    if (i < 0)
        throw DbError(
            3265,
            QStringLiteral(
                "Item cannot be found in the collection corresponding to the requested name or ordinal."));
    SetValue(i, value);
}

void Recordset::SetValue(int index, const QVariant &value)
{
    Field(index);
    requireRow();
    // The first change copies the whole row, so untouched fields keep their values when the buffer
    // is written. Moving neither stores nor drops the edit, and Update writes to the row at the
    // position it finds, so store or cancel before moving.
    if (!d_->editing && !d_->adding) {
        d_->edit = d_->rows[size_t(d_->pos)];
        d_->editing = true;
    }
    d_->edit[size_t(index)] = value;
}

void Recordset::AddNew()
{
    if (!d_->writer)
        throw DbError(3251, QStringLiteral("Current Recordset does not support updating. This may be a "
                                           "limitation of the provider, or of the selected locktype."));
    // A pending change is stored first. If that fails, the error leaves here before the new row is
    // begun, and the old edit is still pending.
    if (d_->editing || d_->adding) Update();
    d_->adding = true;
    // Every field starts as an invalid QVariant, which reads as Null.
    d_->edit.assign(d_->fields.size(), QVariant());
}

void Recordset::Update()
{
    if (!d_->editing && !d_->adding) return;
    if (!d_->writer)
        throw DbError(3251, QStringLiteral("Current Recordset does not support updating. This may be a "
                                           "limitation of the provider, or of the selected locktype."));
    if (d_->adding) {
        // The old row is passed empty because there is none. What the writer returns goes into the
        // rows, not the buffer, and the new row becomes the current one.
        auto stored = d_->writer->writeRow(d_->fields, {}, d_->edit);
        d_->rows.push_back(std::move(stored));
        d_->pos = long(d_->rows.size()) - 1;
    } else {
        // The writer gets the old values beside the new ones. If it raises, the flags and buffer
        // stay, so the caller can correct the edit or call CancelUpdate.
        auto stored = d_->writer->writeRow(d_->fields, d_->rows[size_t(d_->pos)], d_->edit);
        d_->rows[size_t(d_->pos)] = std::move(stored);
    }
    d_->adding = d_->editing = false;
    d_->edit.clear();
}

void Recordset::CancelUpdate()
{
    d_->adding = d_->editing = false;
    d_->edit.clear();
}

void Recordset::Delete()
{
    requireRow();
    if (!d_->writer)
        throw DbError(3251, QStringLiteral("Current Recordset does not support updating. This may be a "
                                           "limitation of the provider, or of the selected locktype."));
    // The writer goes first, so a failed delete leaves the row in memory. After the erase the same
    // position holds the following row, or Eof if it was the last; a MoveNext here would skip a
    // row.
    d_->writer->deleteRow(d_->fields, d_->rows[size_t(d_->pos)]);
    d_->rows.erase(d_->rows.begin() + d_->pos);
}

bool Recordset::EditPending() const
{
    return d_->editing || d_->adding;
}

const std::vector<std::vector<QVariant>> &Recordset::Rows() const
{
    return d_->rows;
}

// Numbers of the program's own refusals, each of one meaning.
static_assert(ErrCommitNotKeptOnDisk != ErrNewerRelease && ErrCommitNotKeptOnDisk != ErrHalfCharacter &&
              ErrCommitEndNotKnownOnDisk != ErrNewerRelease &&
              ErrCommitEndNotKnownOnDisk != ErrHalfCharacter &&
              ErrCommitNotKeptOnDisk != ErrCommitEndNotKnownOnDisk);

QString CommitEndNotKnownOnDiskText(const QString &what, const QString &diskWords)
{
    return QStringLiteral("There was a problem saving the %1 (committing: %2). Whether it was saved is not "
                          "known: do not save it again before looking it up once the disk works again. "
                          "Please contact IT Department.")
        .arg(what, diskWords);
}

QString DbErrorText(const DbError &error)
{
    // A change written outside a transaction whose commit the disk left
    // open (a save's own is told by its window): a restart may find it kept.
    if (error.Number() == ErrCommitEndNotKnownOnDisk)
        return CommitEndNotKnownOnDiskText(QStringLiteral("change"), error.Description());
    if (StoredOnceAlready(error))
        return QStringLiteral("Another workstation has stored the same entry at the same moment, and it is "
                              "kept only once: nothing of this save was kept. Please look it up again.");
    if (RolledBackByServer(error))
        return QStringLiteral("Another workstation was saving at the same moment, and the server could not "
                              "let both saves through: nothing of this save was kept. Please save it again.");
    return error.Description();
}

// SQL Server reports 2627 for a violated primary key or unique constraint and 2601 for a duplicate
// in a unique index.
bool StoredOnceAlready(const DbError &error)
{
    return error.Number() == 2627 || error.Number() == 2601;
}

// 1205 is SQL Server's deadlock number. The server has undone the whole transaction by then, so a
// repeat must start from its beginning.
bool RolledBackByServer(const DbError &error)
{
    return error.Number() == 1205;
}

QString ErrorText(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const DbError *>(&error)) return DbErrorText(*db);
    return QString::fromUtf8(error.what());
}

// Empty for other errors, so a caller can append it to its own message without a test; the leading
// line breaks set it apart.
QString NewerReleaseNote(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    if (!db || db->Number() != ErrNewerRelease) return {};
    return QStringLiteral("\n\n") + DbErrorText(*db);
}

// Appends the next rows and tells whether more remain. Five rows read by two give 2, 2 and 1 rows
// with true, true and false. The last rows arrive together with false, so the caller must use them
// before it stops. A count below 1 is taken as 1, so that each call moves on.
bool RowsInSlices::ReadMore(std::vector<std::vector<QVariant>> &rows, int count)
{
    const size_t end = std::min(rows_.size(), next_ + size_t(std::max(1, count)));
    for (; next_ < end; ++next_)
        rows.push_back(std::move(rows_[next_]));
    if (next_ < rows_.size()) return true;
    rows_.clear();
    return false;
}

// The statement runs to its end before the first slice is handed out, so the whole result is in
// memory. A statement without a result set gives a reader with no rows.
std::unique_ptr<RowReader> Connection::ReadForward(const QString &sql)
{
    const Recordset rs = Execute(sql);
    return std::make_unique<RowsInSlices>(rs.IsOpen() ? rs.Rows() : std::vector<std::vector<QVariant>>());
}

Transaction::Transaction(Connection &connection) : connection_(connection)
{
    connection_.BeginTrans();
}

Transaction::~Transaction()
{
    // Still false when a commit raised, so a rollback is tried then too. An exception must not
    // leave a destructor, as that would end the program.
    if (!done_) {
        try {
            connection_.RollbackTrans();
        } catch (const DbError &) {
            // A connection that was lost has nothing left to undo; the error
            // that ended the save is the one the caller sees.
        }
    }
}

void Transaction::Commit()
{
    connection_.CommitTrans();
    done_ = true;
}

// Hands the last statement and the commit to the connection in one call, so Commit must not
// follow. Only the first result set is returned, or a closed one when there is none.
Recordset Transaction::CommitWith(const QString &sql)
{
    std::vector<Recordset> sets = connection_.ExecuteAndCommit(sql);
    done_ = true;
    return sets.empty() ? Recordset() : sets.front();
}

// Gives the text without outer quotes: O'Brien becomes O''Brien.
QString SqlTextBody(const QString &value)
{
    QString escaped = value;
    escaped.remove(QChar(u'\0'));
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return escaped;
}

// A null QString gives '' and not the SQL word NULL.
QString SqlLiteral(const QString &value)
{
    return QLatin1Char('\'') + SqlTextBody(value) + QLatin1Char('\'');
}

// Positions count from 1: the values a, b, c with {3} give 'a','b', 'c'. Position 1 has no effect,
// and an empty list gives an empty text.
QString SqlLiterals(const QStringList &values, std::initializer_list<int> blankBefore)
{
    QString text;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char(',');
            for (int at : blankBefore)
                if (at == i + 1) text += QLatin1Char(' ');
        }
        text += SqlLiteral(values.at(i));
    }
    return text;
}

QString SqlNumber(double value)
{
    // SQL has no literal for infinity or NaN.
    if (!std::isfinite(value)) return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString SqlNumber(Currency value)
{
    return value.toString();
}

QString SqlDate(const QDateTime &value)
{
    // SQL Server reads this form with the T in the same way under every language and date order
    // setting.
    return SqlLiteral(value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
}

namespace {

// The part with one blank before it when it is there; nothing when it is
// Null or blank (Null <> '' is not true).
QString blankAndPart(const QString &part)
{
    return QStringLiteral("CASE WHEN RTRIM(%1) <> '' THEN ' ' + LTRIM(RTRIM(%1)) ELSE '' END").arg(part);
}

// The pieces joined, without the first piece's blank; Null when empty.
QString joinedOrNull(const QStringList &pieces)
{
    return QStringLiteral("NULLIF(LTRIM(%1), '')").arg(pieces.join(QStringLiteral(" + ")));
}

} // namespace

// The parts are SQL expressions such as column names and go in unquoted, so a plain value must be
// passed through SqlLiteral first. Ana, a blank part and Cruz join as ' Ana' + '' + ' Cruz', which
// is trimmed to 'Ana Cruz'.
QString SqlJoinedName(const QStringList &parts)
{
    QStringList pieces;
    for (const QString &part : parts)
        pieces << blankAndPart(part);
    return joinedOrNull(pieces);
}

// Cruz, Ana and B give 'Cruz, Ana B'. The comma appears only when there is a surname and at least
// one given name, so a missing surname gives 'Ana B'. An empty middle expression is left out of
// the SQL altogether.
QString SqlSurnameFirst(const QString &last, const QString &first, const QString &middle)
{
    QStringList given{first};
    if (!middle.isEmpty()) given << middle;
    QStringList givenText, pieces{blankAndPart(last)};
    for (const QString &part : given)
        givenText << QStringLiteral("ISNULL(%1, '')").arg(part);
    pieces << QStringLiteral("CASE WHEN RTRIM(%1) <> '' AND RTRIM(%2) <> '' THEN ',' ELSE '' END")
                  .arg(last, givenText.join(QStringLiteral(" + ")));
    for (const QString &part : given)
        pieces << blankAndPart(part);
    return joinedOrNull(pieces);
}

} // namespace platform
