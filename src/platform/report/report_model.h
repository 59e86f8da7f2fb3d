#pragma once
// What a report file describes, as read by the parser (report_format.cpp).
// Lengths are millimetres, font sizes points.

#include "platform/report/report_expr.h"

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace platform {
enum class ParameterValueType;
}

namespace platform::reporting {

struct FontSpec {
    QString family;
    double size = 0;                            // 0: inherit
    int bold = -1, italic = -1, underline = -1; // -1: inherit
};

enum class SectionKind {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Details,
    GroupFooter,
    PageFooter,
    ReportFooter
};
enum class ObjectKind { Text, Field, Line, Box, Picture, RichText, Subreport };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    int line = 0;
    QRectF rect;
    QString text; // a text object's words; a subreport's name
    ExprPtr expr; // a field's, picture's or rich text's content
    QString exprText;
    ExprPtr suppress;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    ValueFormat format;
    bool grow = false; // grows downwards to fit its content
    double penWidth = 0.2;
    QColor color = Qt::black;
    QColor fill;                                    // invalid: no fill
    QString heading;                                // the column heading of a spreadsheet export
    std::vector<std::pair<QString, ExprPtr>> links; // subreport parameter <- expression
};

struct Section {
    SectionKind kind = SectionKind::Details;
    int group = -1; // group headers and footers: index into Definition::groups
    int line = 0;
    double height = 0;
    ExprPtr suppress;
    bool pageBreakBefore = false;
    bool pageBreakAfter = false;
    std::vector<ReportObject> objects;
};

struct GroupDef {
    QString name;
    ExprPtr key;
    QString keyText;
    bool descending = false;
    bool keepOrder = false; // group as the rows come, without sorting
};

struct SortDef {
    ExprPtr key;
    bool descending = false;
};

struct ParamDef {
    QString name;
    ParameterValueType type;
    QVariant defaultValue;
    QString prompt;
};

struct TableDef {
    QString alias;
    QString location;
};

struct QueryDef {
    QString name; // empty for the report's own rows
    QString sql;
    int line = 0;
};

struct FormulaDef {
    QString name;
    QString text;
    int line = 0;
};

struct RunningDef {
    QString name;
    AggregateKind kind = AggregateKind::Sum;
    ExprPtr expr;
    int resetGroup = -1; // -1: never reset
};

struct Definition {
    QString file;
    QString name; // the subreport name, or the file's base name
    QString title;
    QPageSize paper{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    FontSpec font{QStringLiteral("Arial"), 9, 0, 0, 0};
    std::vector<ParamDef> parameters;
    std::vector<TableDef> tables;
    std::vector<QueryDef> queries;
    std::vector<FormulaDef> formulas;
    std::vector<RunningDef> runnings;
    std::vector<GroupDef> groups;
    std::vector<SortDef> sorts;
    std::vector<Section> sections;
    std::vector<std::shared_ptr<Definition>> subreports;
    // A report that imports its family: the lines numbered from familyFrom on
    // are the family file's, its line (number - familyFrom + 1).
    QString familyFile;
    int familyFrom = 0;
};

// The file (its path) and line a definition's line number stands for.
inline std::pair<QString, int> sourceLine(const Definition &def, int line)
{
    if (def.familyFrom > 0 && line >= def.familyFrom) return {def.familyFile, line - def.familyFrom + 1};
    return {def.file, line};
}

// A parameter value in its field's type: text read as a number, money, a
// Boolean or a date (mm/dd/yyyy or ISO); a date drops its time of day.
// Sets *error (and returns null) for a value of the wrong kind.
QVariant coerceParameter(ParameterValueType type, const QVariant &value, QString *error);

// Reads a report file; raises platform::ReportError naming the file, line and cause.
std::shared_ptr<Definition> parseReportFile(const QString &path);
std::shared_ptr<Definition> parseReportText(const QString &text, const QString &fileName);

} // namespace platform::reporting
