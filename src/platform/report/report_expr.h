#pragma once
// The small expression language of report files: formula fields, field
// contents, suppression conditions, group keys and subreport links.
//
//   {Field}  a column of the report's data      {?Param}  a parameter field
//   {@Name}  a formula field                     {#Name}   a running total
//   {query.Field}  a column of another query's first row
//   PageNumber, TotalPages, RecordNumber, PrintDate, HospitalName, HospitalAddress,
//   ReportTitle
//   + - * / & = <> < > <= >= And Or Not, IIf(c, a, b), ToText, Trim, UpperCase, ...
//
// Values are the database layer's QVariants (null, bool, qlonglong, double,
// platform::Currency, QString, QDateTime, QByteArray). Money stays exact:
// Currency plus or minus Currency is Currency.

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace platform::reporting {

class ExprError : public std::runtime_error {
public:
    ExprError(int position, const QString &message)
        : std::runtime_error(message.toStdString()), position_(position), message_(message)
    {
    }
    int position() const { return position_; }
    const QString &message() const { return message_; }

private:
    int position_;
    QString message_;
};

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

enum class RefKind { Field, Parameter, Formula, Running, QueryField, Special };
enum class AggregateKind { Sum, Count, Average, Minimum, Maximum };

// What an expression reads while it is evaluated: supplied by the renderer
// for one row, section and page.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual QVariant reference(RefKind kind, const QString &name) const = 0;
    // Aggregates over the scope of the section being evaluated, or over the
    // named group's current instance.
    virtual QVariant aggregate(AggregateKind kind, const Expr &argument, const QString &group) const = 0;
    // The expression of the formula field {@name} (null when there is none),
    // for a reader that looks into it rather than at its value.
    virtual const Expr *formula(const QString &name) const
    {
        Q_UNUSED(name);
        return nullptr;
    }
};

// Parses an expression; raises ExprError with the 0-based position of the fault.
ExprPtr parseExpression(const QString &text);
QVariant evaluate(const Expr &expr, const EvalContext &context);
// Every reference an expression makes, for checking a file when it is opened.
void collectReferences(const Expr &expr, std::vector<std::pair<RefKind, QString>> &out);

// Value helpers shared by the renderer and the exporters.
bool isCurrency(const QVariant &v);
bool isNumeric(const QVariant &v);
bool truthOf(const QVariant &v);
// Arithmetic with the language's rules (exact for money); op is one of + - * /.
QVariant arithmetic(QChar op, const QVariant &a, const QVariant &b);
int compareValues(const QVariant &a, const QVariant &b);

// A display format of a field: "currency", "number", a numeric picture such
// as "#,##0.00" or "0", "date", "datetime", "time", "date:<Qt date pattern>",
// "bool:<true text>/<false text>". Empty means the default form of the value.
struct ValueFormat {
    enum Kind { Default, Numeric, DateTime, Boolean } kind = Default;
    int decimals = 2;
    // Of those decimals, how many are a picture's "#" after the point: shown
    // only where the value holds them ("#,##0.##": 1.5 as "1.5", 2 as "2").
    int optionalDecimals = 0;
    bool thousands = true;
    QString prefix, suffix;
    QString datePattern;
    QString trueText, falseText;
};
// Raises ExprError(0, cause) for a format it cannot read.
ValueFormat parseFormat(const QString &text);
QString formatValue(const QVariant &value, const ValueFormat &format);
// A value in the language's ToText form: money and doubles with two decimals
// and thousands separators, whole numbers plain, dates MM/dd/yyyy.
QString toText(const QVariant &value);

// A field's value as a workbook cell holds it. Where the field turns a
// number, an amount or a date into text with ToText (its whole expression,
// the branch an IIf takes, or a formula it names), the cell holds that value
// itself, with `form` the form ToText gave it on the page; any other value
// is the field's value as the page prints it, `form` empty. Decided by what
// the expression is, never by what its text looks like: a code of digits
// stays text.
struct CellValue {
    QVariant value;
    std::optional<ValueFormat> form;
};
CellValue evaluateCell(const Expr &expr, const EvalContext &context);

} // namespace platform::reporting
