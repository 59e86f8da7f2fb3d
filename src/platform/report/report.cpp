/*
 * Opens a report and holds what a caller may change before it is rendered. OpenReport parses the
 * file into a definition; the Report keeps that definition as const and builds its own tables,
 * parameter fields, formulas and nested subreports from it. A value set on a parameter field goes
 * through coerceParameter, so what is stored already has the field's kind or is null. Lookups by
 * position or name hand out references into the report, so those objects live only as long as it
 * does. Render then passes the whole report to a new ReportDocument.
 */
#include "platform/report/report.h"

#include "platform/database/database.h"
#include "platform/report/report_document.h"
#include "platform/report/report_model.h"
#include "platform/vb/currency.h"
#include "platform/vb/wall_clock.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

using namespace reporting;

ReportError::ReportError(const QString &message, const QString &file, int line)
    : std::runtime_error((file.isEmpty()
                              ? message
                              : (line > 0 ? QStringLiteral("%1, line %2: %3").arg(file).arg(line).arg(message)
                                          : QStringLiteral("%1: %2").arg(file, message)))
                             .toStdString()),
      file_(file), line_(line)
{
    // Read back from what(), so message() and what() carry the same composed text, place included.
    message_ = QString::fromStdString(what());
}

// Only stores the four values; nothing is connected or checked here.
void DatabaseTable::SetLogOnInfo(const QString &server, const QString &database, const QString &user,
                                 const QString &password)
{
    server_ = server;
    database_ = database;
    user_ = user;
    password_ = password;
}

namespace {

// Tries the patterns in order and returns the first valid reading. Slashed dates are month first,
// so "3/4/2024" is 4 March. Text that fits no pattern gives an invalid QDateTime, which the caller
// has to test for.
QDateTime readDateTime(const QString &text)
{
    const QString t = text.trimmed();
    static const char *patterns[] = {"M/d/yyyy h:mm:ss AP",
                                     "M/d/yyyy h:mm AP",
                                     "M/d/yyyy H:mm:ss",
                                     "M/d/yyyy H:mm",
                                     "M/d/yyyy",
                                     "yyyy-MM-ddTHH:mm:ss.zzz",
                                     "yyyy-MM-ddTHH:mm:ss",
                                     "yyyy-MM-dd HH:mm:ss",
                                     "yyyy-MM-ddTHH:mm",
                                     "yyyy-MM-dd HH:mm",
                                     "yyyy-MM-dd",
                                     "yyyy/M/d"};
    for (const char *p : patterns) {
        const QDateTime dt = platform::ReadWallClock(t, QString::fromLatin1(p));
        if (dt.isValid()) return dt;
    }
    return {};
}

} // namespace

namespace reporting {

// A null result does not mean failure: a null value is accepted for every kind and returns null
// with the error untouched. Only a non-empty error marks a refusal, so the caller must pass in an
// empty string and test it afterwards.
QVariant coerceParameter(ParameterValueType type, const QVariant &value, QString *error)
{
    if (valueIsNull(value)) return QVariant();
    const bool text = value.typeId() == QMetaType::QString;
    auto wrong = [&](const char *kind) {
        *error = QStringLiteral("\"%1\" is not %2").arg(valueText(value), QString::fromLatin1(kind));
        return QVariant();
    };
    switch (type) {
    case ParameterValueType::String:
        return valueText(value);
    case ParameterValueType::Number: {
        if (isCurrency(value)) return value.value<Currency>().toDouble();
        // True counts as -1, as in Visual Basic, not as 1.
        if (value.typeId() == QMetaType::Bool) return qlonglong(value.toBool() ? -1 : 0);
        if (isNumeric(value))
            return value.typeId() == QMetaType::Double ? value : QVariant(value.toLongLong());
        if (text) {
            bool ok = false;
            // Commas are dropped as thousands separators. The whole number is tried first, so
            // "1,250" becomes the integer 1250, while "1,250.5" fails that attempt and becomes the
            // double 1250.5.
            const QString t = value.toString().trimmed().remove(QLatin1Char(','));
            const qlonglong n = t.toLongLong(&ok);
            if (ok) return n;
            const double d = t.toDouble(&ok);
            if (ok) return d;
        }
        return wrong("a number");
    }
    case ParameterValueType::Currency: {
        if (isCurrency(value)) return value;
        // Doubles are handled ahead of the general numeric case, whose toLongLong would lose the
        // fraction.
        if (value.typeId() == QMetaType::Double)
            return QVariant::fromValue(Currency::fromDouble(value.toDouble()));
        if (isNumeric(value)) return QVariant::fromValue(Currency::fromUnits(value.toLongLong()));
        if (text) {
            if (auto c = Currency::parse(value.toString())) return QVariant::fromValue(*c);
        }
        return wrong("an amount");
    }
    case ParameterValueType::Boolean: {
        if (value.typeId() == QMetaType::Bool) return value;
        if (isNumeric(value)) return truthOf(value);
        // Case and surrounding spaces do not matter, but other words, "yes" for example, are
        // refused.
        const QString t = valueText(value).trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1")) return true;
        if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
        return wrong("True or False");
    }
    case ParameterValueType::Date:
    case ParameterValueType::DateTime:
    case ParameterValueType::Time: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            dt = platform::WallClock(value.toDate());
        else if (value.typeId() == QMetaType::QTime)
            dt = platform::WallClock(QDate(1899, 12, 30), value.toTime());
        else if (text) {
            dt = readDateTime(value.toString());
            // A bare time such as "2:30:00 PM" fits none of the date patterns, so it gets a
            // reading of its own, for Time fields only.
            if (!dt.isValid() && type == ParameterValueType::Time) {
                const QTime tm =
                    QLocale::c().toTime(value.toString().trimmed(), QStringLiteral("h:mm:ss AP"));
                if (tm.isValid()) dt = platform::WallClock(QDate(1899, 12, 30), tm);
            }
        }
        if (!dt.isValid()) return wrong(type == ParameterValueType::Time ? "a time" : "a date");
        // The parts a kind does not use are normalised last, whatever the input was. "3/4/2024
        // 2:30:00 PM" keeps only 4 March 2024 in a Date field and becomes 14:30 on 30 December
        // 1899, the zero day of OLE dates, in a Time field.
        if (type == ParameterValueType::Date) dt = platform::WallClock(dt.date());
        if (type == ParameterValueType::Time) dt = platform::WallClock(QDate(1899, 12, 30), dt.time());
        return dt;
    }
    }
    // Reached only by a type outside the enumerators, since each case above returns.
    return value;
}

} // namespace reporting

ParameterField::ParameterField(QString name, ParameterValueType type, QVariant defaultValue, QString prompt)
    : name_(std::move(name)), type_(type), default_(std::move(defaultValue)), prompt_(std::move(prompt))
{
}

// A refused value throws before current_ is touched, so the earlier value stays in force. An
// accepted null still counts as a current value: Value() then returns null, not the file's
// default.
void ParameterField::SetCurrentValue(const QVariant &value)
{
    QString error;
    QVariant v = coerceParameter(type_, value, &error);
    if (!error.isEmpty()) throw ReportError(QStringLiteral("parameter %1: %2").arg(name_, error));
    // A new object is allocated instead of writing through the pointer, because copies of the
    // field share it and would change too.
    current_ = std::make_shared<QVariant>(std::move(v));
}

FormulaField::FormulaField(QString name, QString text, QString file, int line)
    : name_(std::move(name)), text_(std::move(text)), file_(std::move(file)), line_(line)
{
}

// The parse is only a check and its result is dropped; the old text survives a failure. Positions
// count from 0, so the message adds 1 to give a column.
void FormulaField::SetText(const QString &text)
{
    try {
        parseExpression(text);
    } catch (const ExprError &e) {
        throw ReportError(
            QStringLiteral("formula %1: %2 at column %3").arg(name_, e.message()).arg(e.position() + 1),
            QFileInfo(file_).fileName());
    }
    text_ = text;
}

// The definition is shared and const, while tables, parameters and formulas become objects of this
// report, so changing them leaves the definition as parsed. Subreports are built the same way,
// recursively, on the same connection.
Report::Report(std::shared_ptr<const Definition> definition, HeldConnection connection)
    : definition_(std::move(definition)), connection_(connection)
{
    for (const TableDef &t : definition_->tables)
        tables_.emplace_back(t.alias, t.location);
    for (const ParamDef &p : definition_->parameters)
        parameters_.emplace_back(p.name, p.type, p.defaultValue, p.prompt);
    for (const FormulaDef &f : definition_->formulas) {
        const auto [file, line] = sourceLine(*definition_, f.line);
        formulas_.emplace_back(f.name, f.text, file, line);
    }
    // The constructor is private, which rules out make_unique.
    for (const auto &sub : definition_->subreports)
        subreports_.push_back(std::unique_ptr<Report>(new Report(sub, connection)));
}

Report::~Report() = default;

const QString &Report::FilePath() const
{
    return definition_->file;
}

QString Report::Name() const
{
    return definition_->name;
}

QString Report::ReportTitle() const
{
    return definition_->title;
}

QString Report::TitleOrName() const
{
    const QString title = ReportTitle().trimmed();
    return title.isEmpty() ? Name() : title;
}

// Positions run from 1 to TableCount(), so Tables(1) is tables_[0]; 0 or a position past the end
// throws.
DatabaseTable &Report::Tables(int index)
{
    if (index < 1 || index > TableCount())
        throw ReportError(QStringLiteral("table %1 of %2 does not exist").arg(index).arg(TableCount()),
                          Name());
    return tables_[size_t(index - 1)];
}

ParameterField &Report::ParameterFields(int index)
{
    if (index < 1 || index > ParameterFieldCount())
        throw ReportError(
            QStringLiteral("parameter field %1 of %2 does not exist").arg(index).arg(ParameterFieldCount()),
            Name());
    return parameters_[size_t(index - 1)];
}

// Case matters here, unlike for formula and subreport names; "id" does not find "ID".
ParameterField &Report::ParameterFields(const QString &name)
{
    if (ParameterField *p = FindParameterField(name)) return *p;
    throw ReportError(QStringLiteral("no parameter field named \"%1\"").arg(name), Name());
}

// Returns the first match, or nullptr where the lookup by name would throw.
ParameterField *Report::FindParameterField(const QString &name, Qt::CaseSensitivity cs)
{
    for (ParameterField &p : parameters_) {
        if (p.Name().compare(name, cs) == 0) return &p;
    }
    return nullptr;
}

FormulaField &Report::FormulaFields(int index)
{
    if (index < 1 || index > FormulaFieldCount())
        throw ReportError(
            QStringLiteral("formula field %1 of %2 does not exist").arg(index).arg(FormulaFieldCount()),
            Name());
    return formulas_[size_t(index - 1)];
}

FormulaField &Report::FormulaFields(const QString &name)
{
    for (FormulaField &f : formulas_) {
        if (f.Name().compare(name, Qt::CaseInsensitive) == 0) return f;
    }
    throw ReportError(QStringLiteral("no formula field named \"%1\"").arg(name), Name());
}

// Searches the direct subreports only. The returned report stays owned by this one.
Report &Report::OpenSubreport(const QString &name)
{
    for (auto &sub : subreports_) {
        if (sub->Name().compare(name, Qt::CaseInsensitive) == 0) return *sub;
    }
    throw ReportError(QStringLiteral("the report has no subreport named \"%1\"").arg(name),
                      QFileInfo(definition_->file).fileName());
}

QStringList Report::SubreportNames() const
{
    QStringList names;
    for (const auto &sub : subreports_)
        names << sub->Name();
    return names;
}

// Recurses, so subreports at every depth move to the new connection together.
void Report::SetConnection(Connection *connection)
{
    connection_ = HeldConnection::Of(connection);
    for (auto &sub : subreports_)
        sub->SetConnection(connection);
}

std::unique_ptr<ReportDocument> Report::Render()
{
    return std::unique_ptr<ReportDocument>(new ReportDocument(*this));
}

std::unique_ptr<Report> ReportEngine::OpenReport(const QString &path, int openMethod) const
{
    Q_UNUSED(openMethod);
    auto def = parseReportFile(path);
    // Made absolute so that the path still holds if the working directory changes. It is set
    // before the Report is built, which holds the definition as const.
    def->file = QFileInfo(path).absoluteFilePath();
    for (auto &sub : def->subreports)
        sub->file = def->file;
    return std::unique_ptr<Report>(new Report(def, connection_));
}

// A directory bearing the name does not count as a match. The result may be empty, so test it
// before passing it to OpenReport.
QString ReportEngine::LocateReport(const QString &reportsFolder, const QString &fileName)
{
    const QDir dir(reportsFolder);
    const QString customised = dir.filePath(QStringLiteral("customised/") + fileName);
    if (QFileInfo(customised).isFile()) return customised;
    const QString standard = dir.filePath(fileName);
    if (QFileInfo(standard).isFile()) return standard;
    return {};
}

} // namespace platform
