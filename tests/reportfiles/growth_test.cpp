// Every report file of the department, printed with values that make each
// growing object grow (long texts in its fields, several lines in each
// subreport): no word may be printed over another. The files are found in
// the source's report folder, so that a file added later is printed too.
#include "platform/database/database.h"
#include "platform/report/report.h"

#include "support/report_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

const QString kReports = QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports");

// A text long enough to take several lines in any growing box of the files.
QString longText()
{
    QStringList words;
    for (int i = 1; i <= 45; ++i)
        words << QStringLiteral("lengthy%1").arg(i);
    return words.join(QLatin1Char(' '));
}

// The report files: every file of the folder and of its customised folders
// but the families (read through the files that import them), the
// signature pictures and the folders' notes.
std::vector<std::string> reportFiles()
{
    std::vector<std::string> files;
    QDirIterator it(kReports, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(kReports.size() + 1);
        if (relative.startsWith(QLatin1String("families/")) ||
            relative.startsWith(QLatin1String("signatures/")) || relative.endsWith(QLatin1String(".md")))
            continue;
        files.push_back(relative.toStdString());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// What a file's objects read: the columns its expressions name, which of
// them it reads as dates, and, for the report and each of its subreports
// (its part of the file), the pattern of each of its queries and the
// columns its growing objects show; the parameters growing objects show.
// Read from the file's text and the files it imports.
struct FilePart {
    std::vector<QRegularExpression> queries;
    QSet<QString> growingColumns;
};
struct FileNames {
    QSet<QString> columns;
    QSet<QString> dateColumns; // read as dates: a date format, Year(), ...
    // Compared in a condition that leaves an object out: 0, so that of two
    // objects standing for each other (a draft's mark and the signature)
    // one prints.
    QSet<QString> conditionColumns;
    QSet<QString> growingParameters;
    std::vector<FilePart> parts{1}; // the report first
};

// A query's text as the engine sends it: its names and values in braces
// replaced, any blanks.
QRegularExpression queryPattern(const QString &text)
{
    QStringList pieces;
    for (const QString &piece : text.simplified().split(QRegularExpression(QStringLiteral(R"(\{[^}]*\})"))))
        pieces << QRegularExpression::escape(piece).replace(QLatin1String("\\ "), QLatin1String("\\s*"));
    return QRegularExpression(
        QStringLiteral("^\\s*") + pieces.join(QStringLiteral(".*?")) + QStringLiteral("\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

void readNames(const QString &path, FileNames &names, size_t part = 0, int depth = 0)
{
    QFile f(path);
    if (depth > 4 || !f.open(QIODevice::ReadOnly)) return;
    static const QRegularExpression column(QStringLiteral(R"(\{(?:[A-Za-z_]\w*\.)?([A-Za-z_][\w ]*)\})")),
        parameter(QStringLiteral(R"(\{\?([^}]+)\})")), grows(QStringLiteral(R"(\bgrow\b|^\s*richtext\b)")),
        imports(QStringLiteral(R"(^\s*import (report|subreport)\s+(\S+))")),
        dated(QStringLiteral(
            R"((?:ToText\(\s*\{([\w ]+)\}\s*,\s*"[^"#0]*[yMdhH])|(?:(?:Year|Month|Day)\(\s*\{([\w ]+)\}))")),
        dateFormat(QStringLiteral(R"(\bformat="?(?:date|datetime|time)\b)"));
    std::vector<size_t> open{part};
    QString query;
    bool inQuery = false;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString word = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (inQuery) {
            if (line.trimmed() != QLatin1String("end")) {
                query += line + QLatin1Char('\n');
                continue;
            }
            names.parts[open.back()].queries.push_back(queryPattern(query));
            inQuery = false;
            continue;
        }
        if (word == QLatin1String("query")) {
            inQuery = true;
            query.clear();
            continue;
        }
        if (word == QLatin1String("begin")) {
            names.parts.emplace_back();
            open.push_back(names.parts.size() - 1);
        } else if (word == QLatin1String("end") && open.size() > 1) {
            open.pop_back();
        }
        const bool growing = grows.match(line).hasMatch(), dateField = dateFormat.match(line).hasMatch(),
                   condition = word == QLatin1String("suppress");
        for (auto it = column.globalMatch(line); it.hasNext();) {
            const QString name = it.next().captured(1);
            names.columns << name;
            if (growing) names.parts[open.back()].growingColumns << name;
            if (dateField) names.dateColumns << name;
            if (condition) names.conditionColumns << name;
        }
        for (auto it = dated.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            names.dateColumns << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
        if (growing)
            for (auto it = parameter.globalMatch(line); it.hasNext();)
                names.growingParameters << it.next().captured(1);
        // An import is read beside the file, else in the standard folder
        // (a customised file's family); a subreport's file is a part of its own.
        const QRegularExpressionMatch imported = imports.match(line);
        if (!imported.hasMatch()) continue;
        size_t into = open.back();
        if (imported.captured(1) == QLatin1String("subreport")) {
            names.parts.emplace_back();
            into = names.parts.size() - 1;
        }
        const QString beside = QFileInfo(path).dir().filePath(imported.captured(2));
        readNames(QFileInfo::exists(beside) ? beside : kReports + QLatin1Char('/') + imported.captured(2),
                  names, into, depth + 1);
    }
}

// Answers each query of the report with three rows holding every column the
// file names: a long text in a column a growing object of the query's own
// part of the file shows (elsewhere a field's text is cut at its box), a
// date where the file reads one, 0 where a condition compares it, a short
// word elsewhere.
class GrowingRows : public platform::Connection {
public:
    explicit GrowingRows(const FileNames &names) : names_(names)
    {
        for (const QString &name : names.columns)
            fields_.push_back({name});
    }
    void Open() override {}
    void Close() override {}
    int State() const override { return 1; }
    platform::Recordset Execute(const QString &sql, long * = nullptr) override
    {
        NoteStatement(sql);
        // The first rows of a long list are asked for on their own.
        const QString whole = QString(sql).remove(QRegularExpression(QStringLiteral(R"(\s+TOP 200\b)")));
        QSet<QString> growing;
        for (const FilePart &part : names_.parts)
            for (const QRegularExpression &query : part.queries)
                if (query.match(whole).hasMatch()) growing = part.growingColumns;
        std::vector<QVariant> row;
        for (const platform::FieldInfo &field : fields_) {
            if (growing.contains(field.name))
                row.emplace_back(longText());
            else if (names_.dateColumns.contains(field.name))
                row.emplace_back(QDateTime(QDate(2026, 12, 1), QTime(14, 5)));
            else if (names_.conditionColumns.contains(field.name))
                row.emplace_back(qlonglong(0));
            else
                row.emplace_back(QStringLiteral("x"));
        }
        return platform::Recordset(fields_, std::vector<std::vector<QVariant>>(3, row));
    }
    std::vector<platform::Recordset> ExecuteAll(const QString &sql, long *rows = nullptr) override
    {
        return {Execute(sql, rows)};
    }
    platform::Recordset OpenUpdatable(const QString &sql) override { return Execute(sql); }
    void BeginTrans() override {}
    void CommitTrans() override {}
    void RollbackTrans() override {}
    bool InTransaction() const override { return false; }

private:
    const FileNames &names_;
    std::vector<platform::FieldInfo> fields_;
};

class EveryReportFile : public ::testing::TestWithParam<std::string> {};

// The program's report folder, where a site's file goes into customised/
// beside the standard files.
QString programReports()
{
    static QTemporaryDir program;
    static const bool copied = [] {
        reporttext::CopyDepartmentReports(program.path());
        return true;
    }();
    (void)copied;
    return program.filePath(QStringLiteral("Reports"));
}

// A value of the parameter's kind, for a parameter the file's objects show.
QVariant valueFor(platform::ParameterValueType type)
{
    using T = platform::ParameterValueType;
    switch (type) {
    case T::Date:
    case T::DateTime:
    case T::Time:
        return QDateTime(QDate(2026, 12, 1), QTime(14, 5));
    case T::Number:
    case T::Currency:
        return 1;
    case T::Boolean:
        return false;
    case T::String:
        break;
    }
    return QStringLiteral("x");
}

TEST_P(EveryReportFile, PrintsNoWordOverAnotherWhenItsObjectsGrow)
{
    QString relative = QString::fromStdString(GetParam());
    const QString site = QStringLiteral("sites/customised/");
    if (relative.startsWith(site)) {
        const QString customised = QStringLiteral("customised/") + relative.mid(site.size());
        QFile::remove(programReports() + QLatin1Char('/') + customised);
        QFile::copy(programReports() + QLatin1Char('/') + relative,
                    programReports() + QLatin1Char('/') + customised);
        relative = customised;
    }
    const QString path = programReports() + QLatin1Char('/') + relative;
    FileNames names;
    readNames(path, names);
    GrowingRows rows(names);
    std::unique_ptr<platform::Report> report = platform::ReportEngine(&rows).OpenReport(path);
    report->SetHospitalName(QStringLiteral("Quillmere Medical Center"));
    report->SetHospitalAddress(QStringLiteral("12 River Road"));
    for (platform::ParameterField &p : report->parameters())
        p.SetCurrentValue(p.ValueType() == platform::ParameterValueType::String &&
                                  names.growingParameters.contains(p.Name())
                              ? QVariant(longText())
                              : valueFor(p.ValueType()));
    const QByteArray pdf = reporttext::ReportPdf(*report);
    const std::vector<reporttext::PdfWord> words = reporttext::PdfWordsOf(pdf);
    // A file whose growing objects printed nothing would pass unseen.
    const bool grows = !names.growingParameters.isEmpty() ||
                       std::any_of(names.parts.begin(), names.parts.end(),
                                   [](const FilePart &p) { return !p.growingColumns.isEmpty(); });
    if (grows) {
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const reporttext::PdfWord &w) {
            return w.text == QLatin1String("lengthy45");
        })) << "no growing text printed";
    }
    const QStringList over = reporttext::WordsOverWords(words);
    EXPECT_TRUE(over.isEmpty()) << over.size() << " words printed over others:\n"
                                << qPrintable(over.mid(0, 12).join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Department, EveryReportFile, ::testing::ValuesIn(reportFiles()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
