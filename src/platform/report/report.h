#pragma once
// The report engine: opens a report file (our own text format, see
// REPORTS.md beside this header), lets the caller re-point and log on its
// tables, fill its parameter fields by position or by name and prepare its
// subreports, then renders it for the viewer, prints it without a dialog or
// exports it to a PDF or spreadsheet file.
//
// The names follow the object model the system's report procedures were
// written against: Tables(i).Location / SetLogOnInfo, ParameterFields(i)
// .SetCurrentValue, OpenSubreport, PrintOut, ExportOptions + Export.
// Collections are 1-based, as there.

#include "platform/session/session.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPrinter;

namespace platform {

class ReportDocument;
namespace reporting {
struct Definition;
struct FormulaDef;
} // namespace reporting

// Every failure of the engine: a malformed or missing file (naming the file
// and line), a parameter value of the wrong kind, an unknown subreport, a
// query, print or export failure.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message, const QString &file = {}, int line = 0);
    // "ChargeSlip.rpt, line 12: unknown section kind "detials"" or the bare cause.
    const QString &message() const { return message_; }
    const QString &file() const { return file_; }
    int line() const { return line_; }

private:
    QString message_;
    QString file_;
    int line_;
};

// A print or an export the user stopped with the Cancel of its progress:
// nothing of it was printed or written; the message says so.
class ReportStopped : public ReportError {
public:
    using ReportError::ReportError;
};

// A print the print service did not take (a queue refusing jobs, a printer
// gone, a service not running): the message names the printer; nothing was
// printed.
class ReportPrintRefused : public ReportError {
public:
    using ReportError::ReportError;
};

// The value kinds of parameter fields, numbered as the system's code reads
// them (10 date and 16 date-and-time are told apart by the openers).
enum class ParameterValueType {
    Number = 7,
    Currency = 8,
    Boolean = 9,
    Date = 10,
    Time = 11,
    String = 12,
    DateTime = 16
};

class DatabaseTable {
public:
    DatabaseTable(QString name, QString location) : name_(std::move(name)), location_(std::move(location)) {}
    // The name the report's queries use for the table ({tbXRRequest}).
    const QString &Name() const { return name_; }
    // "RADIOLOGY.dbo.tbXRRequest": what the queries read in its place.
    const QString &Location() const { return location_; }
    void SetLocation(const QString &location) { location_ = location; }
    void SetLogOnInfo(const QString &server, const QString &database, const QString &user,
                      const QString &password);
    const QString &LogOnServerName() const { return server_; }
    const QString &LogOnDatabaseName() const { return database_; }
    const QString &LogOnUserID() const { return user_; }
    const QString &LogOnPassword() const { return password_; }

private:
    QString name_, location_, server_, database_, user_, password_;
};

class ParameterField {
public:
    ParameterField(QString name, ParameterValueType type, QVariant defaultValue, QString prompt);
    const QString &Name() const { return name_; }
    ParameterValueType ValueType() const { return type_; }
    const QString &Prompt() const { return prompt_; }
    // Converts the value to the field's kind (a date drops its time, text is
    // read as a number or a date); raises ReportError when it cannot.
    void SetCurrentValue(const QVariant &value);
    void AddCurrentValue(const QVariant &value) { SetCurrentValue(value); }
    void ClearCurrentValueAndRange() { current_.reset(); }
    bool HasCurrentValue() const { return current_ != nullptr; }
    // The value the report uses: the current one, else the file's default.
    QVariant Value() const { return current_ ? *current_ : default_; }
    const QVariant &DefaultValue() const { return default_; }

private:
    QString name_;
    ParameterValueType type_;
    QVariant default_;
    QString prompt_;
    std::shared_ptr<QVariant> current_;
};

class FormulaField {
public:
    FormulaField(QString name, QString text, QString file, int line);
    const QString &Name() const { return name_; }
    const QString &Text() const { return text_; }
    // Replaces the formula; raises ReportError when it does not parse.
    void SetText(const QString &text);

private:
    friend class Report;
    QString name_, text_, file_;
    int line_;
};

enum class ExportFormat { Excel = 29, Pdf = 31 };
enum class ExportDestination { DiskFile = 1 };

struct ReportExportOptions {
    ExportFormat FormatType = ExportFormat::Pdf;
    ExportDestination DestinationType = ExportDestination::DiskFile;
    QString DiskFileName;
    // Spreadsheets: a first row of column headings.
    bool ExcelTabHasColumnHeadings = true;
};

class Report {
public:
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    const QString &FilePath() const;
    // The subreport's name, or the file's base name.
    QString Name() const;
    QString ReportTitle() const;
    // The title, trimmed, or the name when the title is blank: what the
    // rendered document and the viewer's print job are called.
    QString TitleOrName() const;

    int TableCount() const { return int(tables_.size()); }
    DatabaseTable &Tables(int index); // 1-based
    std::vector<DatabaseTable> &tables() { return tables_; }

    int ParameterFieldCount() const { return int(parameters_.size()); }
    ParameterField &ParameterFields(int index); // 1-based
    // By exact name; raises ReportError when the report has no such field.
    ParameterField &ParameterFields(const QString &name);
    ParameterField *FindParameterField(const QString &name, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    std::vector<ParameterField> &parameters() { return parameters_; }

    int FormulaFieldCount() const { return int(formulas_.size()); }
    FormulaField &FormulaFields(int index); // 1-based
    FormulaField &FormulaFields(const QString &name);

    // The report's two text properties: the first receives the hospital's
    // name, the second its address ({HospitalName}, {HospitalAddress}).
    void SetHospitalName(const QString &text) { hospitalName_ = text; }
    void SetHospitalAddress(const QString &text) { hospitalAddress_ = text; }
    const QString &HospitalName() const { return hospitalName_; }
    const QString &HospitalAddress() const { return hospitalAddress_; }

    // The Boolean option switched off before a direct print: while on,
    // printing and exporting show their progress with a Cancel
    // (Dialogs::ShowProgress; ReportProgress).
    bool DisplayProgressDialog = true;

    // Raises ReportError naming the report when it has no such subreport.
    Report &OpenSubreport(const QString &name);
    QStringList SubreportNames() const;

    // The report keeps no saved data; a new rendering always reads afresh.
    void DiscardSavedData() {}

    // Where the report's queries run. The logged-in session's connection
    // (Db()) is held as the session's (HeldConnection): a report kept open
    // across a log-off or the idle lock reads on the connection of the
    // session in force, never on the one given up.
    void SetConnection(Connection *connection);

    // Runs the queries and returns a document to lay out page by page.
    // Raises ReportError (a query failure carries the database's text).
    std::unique_ptr<ReportDocument> Render();

    // Prints on the printer the printer hook gives (the workstation's default
    // printer unless set), in `copies` copies; with promptUser the print
    // dialog is shown first. Raises ReportError on failure.
    void PrintOut(bool promptUser = true, int copies = 1);
    ReportExportOptions &ExportOptions() { return exportOptions_; }
    // Writes ExportOptions().DiskFileName; raises ReportError on failure.
    void Export(bool promptUser = true);
    void ExportToPdf(const QString &path);
    void ExportToSpreadsheet(const QString &path, bool headings = true);
    // The same of `document`, a rendering of this report made already (the
    // viewer's), laid out to its end where it is not yet rather than
    // rendered a second time beside it. The caller sees that it still shows
    // the report (ReportDocument::shows).
    void ExportToPdf(const QString &path, ReportDocument &document);
    void ExportToSpreadsheet(const QString &path, bool headings, ReportDocument &document);

    using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
    // Where direct prints go; tests point it at a PDF file. An empty
    // function restores the default printer.
    static void SetPrinterFactory(PrinterFactory factory);

    const reporting::Definition &definition() const { return *definition_; }

private:
    friend class ReportEngine;
    friend class ReportDocument;
    explicit Report(std::shared_ptr<const reporting::Definition> definition, HeldConnection connection);

    std::shared_ptr<const reporting::Definition> definition_;
    HeldConnection connection_;
    std::vector<DatabaseTable> tables_;
    std::vector<ParameterField> parameters_;
    std::vector<FormulaField> formulas_;
    std::vector<std::unique_ptr<Report>> subreports_;
    QString hospitalName_, hospitalAddress_;
    ReportExportOptions exportOptions_;
};

class ReportEngine {
public:
    // The reports it opens read on `connection` (as Report::SetConnection).
    explicit ReportEngine(Connection *connection = nullptr) : connection_(HeldConnection::Of(connection)) {}
    // Opens a report file by its full path (open method 1: a private copy; every
    // report object is independent of the file once opened). Raises
    // ReportError naming the file (and line) when it is missing or malformed.
    std::unique_ptr<Report> OpenReport(const QString &path, int openMethod = 1) const;
    // The file to open for a report name: reportsFolder/customised/<name> when
    // it exists, else reportsFolder/<name>; empty when neither exists.
    static QString LocateReport(const QString &reportsFolder, const QString &fileName);

private:
    HeldConnection connection_;
};

} // namespace platform
