// Every report file the launchers' catalogue names, opened on the demo
// department as the launchers open it (the shared loader, the row's
// database, the row's values from a launcher holding this month, the
// subreports the row prepares) and rendered; the files not written yet are
// named below, so that the list shrinks as they come and a file that comes
// is opened from then on.
#include "support/demo_suite.h"

#include "app/hooks.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "components/inhouse.h"
#include "platform/report/report_document.h"
#include "platform/services/services.h"
#include "reports/catalogue_rows.h"
#include "reports/dispatch_sequence.h"
#include "reports/frmdaterange.h"
#include "reports/frmdaterangeprocedure.h"
#include "reports/frmdaterangewithid.h"
#include "reports/statements.h"

#include "support/report_text.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>

using common::Prog;

namespace {

// The catalogue's files not written yet: none; a file named here that is
// written fails the walk, so the list only shrinks.
const QStringList kCatalogueFilesToWrite = {};

// The row's file in the program's report folder.
QString reportPath(const reports::CatalogueRow &row)
{
    return platform::ProgramFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(row.file);
}

// The file's own fields for the row's values: as given, or, for a file the
// report component opens, as the component fills them from its arguments.
QVariantList fieldsOf(const reports::CatalogueRow &row, const QVariantList &values)
{
    if (row.before != reports::Before::Component) return values;
    QVariantList fields;
    for (int at : KESTRAClasses::MainReportUseOf(reportPath(row)).fields)
        fields << (at < 0 || at >= values.size() ? QVariant(QString()) : values.at(at));
    return fields;
}

// "<code>: <file>: <value> | <value> …", what a failure of one run names.
std::string runLabel(const reports::CatalogueRow &row, const QVariantList &values)
{
    QStringList shown;
    for (const QVariant &v : values)
        shown << v.toString();
    return (QString::fromLatin1(row.code) + QStringLiteral(": ") + QString::fromLatin1(row.file) +
            QStringLiteral(": ") + shown.join(QStringLiteral(" | ")))
        .toStdString();
}

class CatalogueWalk : public DemoSuite {
protected:
    CatalogueWalk() : DemoSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        DemoSuite::SetUp();
        reporttext::UseDemoXRayReports();
    }

    // The row's file opened as its launcher opens it, with `values` in its
    // fields, and its text as it prints ("" and a failure when it fails).
    static QString printed(const reports::CatalogueRow &row, reports::ReportLauncher &launcher,
                           const QVariantList &given)
    {
        const QVariantList values = fieldsOf(row, given);
        ModFunc::LoadReport(reportPath(row),
                            row.database ? QString::fromLatin1(row.database) : QStringLiteral("RADIOLOGY"),
                            values);
        if (!Prog.ReportLoading) {
            ADD_FAILURE() << "not opened";
            return QString();
        }
        QString text;
        try {
            for (const reports::Subreport &sub : row.subreports)
                ModFunc::PrepareSubreport(QString::fromLatin1(sub.name), QStringLiteral("RADIOLOGY"),
                                          reports::ParameterValues(launcher, sub.values));
            text = reporttext::ReportText(*common::CurrentReport());
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        common::ReleaseCurrentReport();
        return text;
    }

    ScriptedDialogs dialogs;
};

// The launchers with their catalogues.
std::vector<std::pair<const reports::Catalogue *, reports::ReportLauncher *>> launchers()
{
    return {
        {&reports::DateRangeCatalogue(), &reports::frmDateRange::Default()},
        {&reports::ProcedureCatalogue(), &reports::frmDateRangeProcedure::Default()},
        {&reports::DoctorFeeCatalogue(), &reports::frmDateRangeWithID::Default()},
    };
}

// A file's parameters by the names its family gives them: where the file
// takes each (its position among the values it is given) and what it keeps
// when it is not given it, else what the family keeps.
class FamilyParameters {
public:
    explicit FamilyParameters(const QString &file)
    {
        const auto read = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const QString folder = platform::ProgramFolder() + QStringLiteral("/Reports/");
        source = read(folder + file);
        const QRegularExpressionMatch import = QRegularExpression(QStringLiteral("^import report\\s+(\\S+)"),
                                                                  QRegularExpression::MultilineOption)
                                                   .match(source);
        if (import.hasMatch()) family = import.captured(1);
        const QRegularExpression parameterLine(QStringLiteral("^parameter\\s+(\\S+)\\s+\\S+(.*)$"),
                                               QRegularExpression::MultilineOption);
        const QRegularExpression forName(QStringLiteral("\\bfor=(\\S+)")),
            defaultValue(QStringLiteral("\\bdefault=(\"([^\"]*)\"|\\S+)"));
        const auto defaultOf = [&](const QString &rest) {
            const QRegularExpressionMatch d = defaultValue.match(rest);
            return d.captured(2).isEmpty() ? d.captured(1).remove(QLatin1Char('"')) : d.captured(2);
        };
        int position = 0;
        for (auto it = parameterLine.globalMatch(source); it.hasNext(); ++position) {
            const QRegularExpressionMatch p = it.next();
            const QRegularExpressionMatch stands = forName.match(p.captured(2));
            const QStringList names =
                stands.hasMatch() ? stands.captured(1).split(QLatin1Char(',')) : QStringList{p.captured(1)};
            for (const QString &name : names)
                declared[name] = {position, defaultOf(p.captured(2))};
        }
        for (auto it = parameterLine.globalMatch(read(folder + family)); it.hasNext();) {
            const QRegularExpressionMatch p = it.next();
            familyDefaults[p.captured(1)] = defaultOf(p.captured(2));
        }
    }
    bool imports(const QString &familyFile) const { return family == familyFile; }
    // The value the file's family reads under `name` when the file is given `values`.
    QString valueOf(const QVariantList &values, const QString &name) const
    {
        if (const auto d = declared.find(name); d != declared.end())
            return d->second.first < values.size() ? values.at(d->second.first).toString() : d->second.second;
        const auto f = familyDefaults.find(name);
        return f == familyDefaults.end() ? QString() : f->second;
    }
    // The position of the file's parameter the family reads as `name` (-1: none).
    int positionOf(const QString &name) const
    {
        const auto d = declared.find(name);
        return d == declared.end() ? -1 : d->second.first;
    }

private:
    QString source, family;
    std::map<QString, std::pair<int, QString>> declared;
    std::map<QString, QString> familyDefaults;
};

// A day as the launchers give it ("12/13/2026", "2026-12-13", with or
// without its time).
QDate dayOf(const QString &text)
{
    for (const char *format : {"MM/dd/yyyy", "yyyy-MM-dd", "yyyy/MM/dd"})
        if (const QDate d = QDate::fromString(text.left(10), QString::fromLatin1(format)); d.isValid())
            return d;
    return QDate();
}

// "column lies on the days first..last".
QString onDays(const QString &column, const QDate &first, const QDate &last)
{
    return QStringLiteral("%1 >= '%2 00:00:00.000' AND %1 < '%3 00:00:00.000'")
        .arg(column, first.toString(Qt::ISODate), last.addDays(1).toString(Qt::ISODate));
}

// The numbers of a printed line, as numbers ("1,560.00" is 1560).
QList<double> numbersOf(const QString &line)
{
    QList<double> numbers;
    for (auto it = QRegularExpression(QStringLiteral("-?[\\d,]+(\\.\\d+)?")).globalMatch(line); it.hasNext();)
        numbers << it.next().captured(0).remove(QLatin1Char(',')).toDouble();
    return numbers;
}

// The sums of a report's total line, as many as expected: an empty report
// prints its sums empty, read as 0.
QList<double> printedSums(const QString &line, qsizetype expected, bool empty)
{
    QList<double> shown = numbersOf(line);
    while (empty && shown.size() < expected)
        shown << 0;
    return shown;
}

// A printed report's total line, found by `total`, holds the expected sums
// in its first group; a report whose sum at `emptyAt` is 0 may print its sums
// empty.
void expectTotals(const QString &text, const QRegularExpression &total, const QList<double> &expected,
                  qsizetype emptyAt)
{
    const QRegularExpressionMatch m = total.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_EQ(printedSums(m.captured(1), expected.size(), expected.at(emptyAt) == 0), expected)
        << m.captured(1).toStdString() << "\n"
        << text.toStdString();
}

} // namespace

TEST_F(CatalogueWalk, EveryFileOfTheCatalogueOpensAndRendersOrIsStillToBeWritten)
{
    const std::pair<const reports::Catalogue *, reports::ReportLauncher *> catalogues[] = {
        {&reports::DateRangeCatalogue(), &reports::frmDateRange::Default()},
        {&reports::ProcedureCatalogue(), &reports::frmDateRangeProcedure::Default()},
        {&reports::DoctorFeeCatalogue(), &reports::frmDateRangeWithID::Default()},
    };
    QSet<QString> opened, missing;
    for (const auto &[catalogue, launcher] : catalogues) {
        launcher->Load(); // its dates: the month so far, as the launcher opens
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file) continue;
            const QString file = QString::fromLatin1(row.file).replace(QLatin1Char('\\'), QLatin1Char('/'));
            SCOPED_TRACE((QString::fromLatin1(row.code) + QStringLiteral(": ") + file).toStdString());
            const QString path = reportPath(row);
            if (!ModFunc::FileExists(path)) {
                EXPECT_TRUE(kCatalogueFilesToWrite.contains(QFileInfo(file).fileName()))
                    << "missing and not on the list of files to write";
                missing.insert(QFileInfo(file).fileName());
                continue;
            }
            EXPECT_FALSE(kCatalogueFilesToWrite.contains(QFileInfo(file).fileName()))
                << "written now: take it off the list";
            const QVariantList values = fieldsOf(row, reports::ParameterValues(*launcher, row.values));
            ModFunc::LoadReport(
                path, row.database ? QString::fromLatin1(row.database) : QStringLiteral("RADIOLOGY"), values);
            ASSERT_TRUE(Prog.ReportLoading) << "the loader opened it";
            try {
                for (const reports::Subreport &sub : row.subreports)
                    ModFunc::PrepareSubreport(QString::fromLatin1(sub.name), QStringLiteral("RADIOLOGY"),
                                              reports::ParameterValues(*launcher, sub.values));
                common::CurrentReport()->Render();
                opened.insert(file);
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
            common::ReleaseCurrentReport();
        }
    }
    EXPECT_EQ(missing.size(), kCatalogueFilesToWrite.size())
        << "every file on the list is one the catalogue names";
    EXPECT_GE(opened.size(), 60);
}

// Each choice a user makes for a report (the command's sub-code, the patient
// type, the company, the exam or item, the doctor, the procedure group, the
// section grouping) changes what the report prints: the file's rows, opened
// over the last thirty days of the demo department with each value the
// commands and the launchers' boxes give, are never the same for two values.
TEST_F(CatalogueWalk, EveryChoiceGivenToAFileChangesWhatItPrints)
{
    using reports::Tok;
    // The sub-codes the report commands set, by code; "" is a launcher no
    // command gave a sub-code yet.
    const std::map<QString, QStringList> subCodes = {
        {QStringLiteral("STATISCALREPORTS"), {"", "1", "2", "3"}},
        {QStringLiteral("OTHERSTATISCALREPORTS"), {"", "1", "2", "3", "4"}},
    };
    // The files whose sub-code no command sets (the launcher hands on what an
    // earlier command left), so no value of it may change them.
    const QSet<QString> subCodeLeftOver = {QStringLiteral("EFFICIENCY")};
    const std::map<Tok, QStringList> choices = {
        {Tok::PatientType, {"I", "O", "A"}}, {Tok::CompanyCode, {"", "H0001"}},
        {Tok::ExamCode, {"", "XR001"}},      {Tok::ItemCode, {"XR001", "XR004"}},
        {Tok::Selected, {"D001", "D002"}},   {Tok::DoctorID, {"D001", "D002"}},
        {Tok::GroupBySection, {"0", "1"}},   {Tok::ProcedureGroup, {"All Procedures", "Daily Treatment"}},
        {Tok::RevID, {"XR", "CT"}},
    };
    const QDate today = QDate::currentDate();
    int compared = 0;
    for (const auto &[catalogue, launcher] : launchers()) {
        launcher->Load();
        launcher->mskRange1->SetText(today.addDays(-30).toString(QStringLiteral("MM/dd/yyyy")));
        launcher->mskRange2->SetText(today.toString(QStringLiteral("MM/dd/yyyy")));
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file) continue;
            const QString code = QString::fromLatin1(row.code);
            for (int at = 0; at < int(row.values.size()); ++at) {
                const Tok tok = row.values[at].tok;
                QStringList values;
                if (tok == Tok::SubCode) {
                    if (subCodeLeftOver.contains(code)) continue;
                    const auto found = subCodes.find(code);
                    ASSERT_NE(found, subCodes.end())
                        << code.toStdString() << ": which sub-codes do its commands set?";
                    values = found->second;
                } else if (const auto found = choices.find(tok); found != choices.end()) {
                    values = found->second;
                } else {
                    continue;
                }
                SCOPED_TRACE((code + QStringLiteral(": ") + QString::fromLatin1(row.file) +
                              QStringLiteral(", value %1").arg(at + 1))
                                 .toStdString());
                std::map<QString, QString> seen; // text -> value
                for (const QString &value : values) {
                    QVariantList given = reports::ParameterValues(*launcher, row.values);
                    given[at] = value;
                    const QString text = printed(row, *launcher, given);
                    const auto [where, fresh] = seen.emplace(text, value);
                    EXPECT_TRUE(fresh) << "\"" << value.toStdString() << "\" prints what \""
                                       << where->second.toStdString() << "\" prints";
                    ++compared;
                }
            }
        }
    }
    EXPECT_GE(compared, 20);
}

// Every parameter a file of the catalogue declares is read: by the file's
// own queries, formulas and sections, or by its family (under its own name
// or the family's name it stands for). The ones below are passed by the
// program but cannot change the rows, each for the reason given.
TEST_F(CatalogueWalk, EveryParameterAFileDeclaresIsRead)
{
    const QString user = QStringLiteral("the user who asks, which the report does not print");
    const QString again = QStringLiteral("a value the program passes again, which another parameter reads");
    const std::map<QString, QString> unread = {
        {"BorrowedFilms.rpt SortCode2", again},
        {"DailyCensusProfFee.rpt UserCode", user},
        {"DailyDischargePFMonitor.rpt UserCode", user},
        {"DailyProfessionalFeesRevenuePatient.rpt UserCode", user},
        {"DailyProfessionalFeesRevenuePatient.rpt Posted", "always \"0\""},
        {"DailyUnsettledProfFees.rpt UserCode", user},
        {"DiagnosticLog.rpt UserCode", user},
        {"DiagnosticLog.rpt Posted", "always \"0\""},
        {"DailyCensus_TAUN.rpt Remarks", "always empty"},
        {"OnCallReports.rpt Remarks", "always empty"},
        {"InventoryReport.rpt Section", again},
        {"InventoryReportNonConsignment.rpt Section", again},
        {"InventoryReportWithPName.rpt Section", again},
        {"TurnAroundTIme.rpt Section", again},
        {"PerConsultant.rpt ItemRevenueID", again},
        {"Report_Procedure_All.rpt ItemRevenueID", again},
        {"Report_Procedure_Detailed.rpt ItemRevenueID", again},
        {"LogbookReport.rpt UserName", user},
        {"LogbookReportBEX.rpt UserName", user},
        {"RadioCanceledRequests.rpt UserCode", user},
        {"RadioCanceledRequests.rpt UserName", user},
        {"RadioCanceledRequests.rpt AsOf", "the first day of the period again, as a heading"},
        {"RadioDailyChargesOPD.rpt UserName", user},
        {"RadioGrossIncomeZORP.rpt UserName", user},
        {"RadioStatMerovin.rpt UserName", user},
        {"RadioStatisticalGrouped.rpt UserName", user},
        {"RadioStatisticalGroupedExams.rpt UserName", user},
        {"Radiology_StatisticalReportPerModality.rpt UserCode", user},
        {"XRMonth.rpt UserCode", user},
        {"RadioDaily.rpt Encoder", user},
        {"RadioDailyDIPSReport.rpt PREPAREDBY", user},
        {"DailyReport.rpt Gtype", "the census procedure already took the section group's requests"},
        {"DailyReportUngroup.rpt Gtype", "the census procedure already took the section group's requests"},
        {"MonthlyCensusReport.rpt Gtype", "the census procedure already took the section group's requests"},
        {"MonthlyCensusUngroup.rpt Gtype", "the census procedure already took the section group's requests"},
        {"OutpatientList.rpt SectionName", "the name of the section the section code chooses"},
        {"RadioStatDocZORP.rpt SectionName", "the name of the section the section code chooses"},
        {"RadioStatZORP.rpt SectionName", "the name of the section the section code chooses"},
        {"Radiology_StatiscalReports.rpt SectionName", "the name of the section the section code chooses"},
        {"Radiology_OtherStatiscalReports.rpt SectionName",
         "the name of the section the section code chooses"},
        {"Radiology_efficiencyReport.rpt SectionName", "the name of the section the section code chooses"},
        {"Radiology_efficiencyReport.rpt ReportSubCode",
         "no command sets it: the launcher hands on what an earlier command left"},
    };
    const QRegularExpression parameterLine(QStringLiteral("^\\s*parameter\\s+(\\S+)\\s+\\S+(.*)$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpression forList(QStringLiteral("\\bfor=(\\S+)"));
    const QRegularExpression import(QStringLiteral("^import report\\s+(\\S+)"),
                                    QRegularExpression::MultilineOption);
    const auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString folder = QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/");
    QSet<QString> files, found;
    for (const auto &[catalogue, launcher] : launchers())
        for (const reports::CatalogueRow &row : *catalogue)
            if (row.file)
                files.insert(QString::fromLatin1(row.file).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // ... and every report of a family, whichever window opens it.
    for (const QString &dir : {QString(), QStringLiteral("customised/")})
        for (const QFileInfo &f :
             QDir(folder + dir).entryInfoList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}))
            if (read(f.filePath()).contains(QStringLiteral("\nimport report ")))
                files.insert(dir + f.fileName());
    for (const QString &file : files) {
        const QString text = read(folder + file);
        if (text.isEmpty()) continue; // the walk above names what is missing
        const QRegularExpressionMatch family = import.match(text);
        const QString familyText = family.hasMatch() ? read(folder + family.captured(1)) : QString();
        for (auto it = parameterLine.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch p = it.next();
            const QString name = p.captured(1);
            const QRegularExpressionMatch stands = forList.match(p.captured(2));
            const QStringList familyNames =
                stands.hasMatch() ? stands.captured(1).split(QLatin1Char(',')) : QStringList{name};
            bool isRead = text.contains(QStringLiteral("{?") + name + QLatin1Char('}'));
            for (const QString &f : familyNames)
                isRead = isRead || familyText.contains(QStringLiteral("{?") + f + QLatin1Char('}'));
            const QString key = QFileInfo(file).fileName() + QLatin1Char(' ') + name;
            if (isRead) {
                EXPECT_FALSE(unread.count(key)) << key.toStdString() << " is read now: take it off the list";
                continue;
            }
            found.insert(key);
            EXPECT_TRUE(unread.count(key)) << key.toStdString() << ": declared and never read";
        }
    }
    for (const auto &[key, why] : unread)
        EXPECT_TRUE(found.contains(key))
            << key.toStdString() << " is not a parameter of the catalogue's files";
}

// Every request list of the catalogue (the files of the request lists'
// family) printed over the last thirty days of the demo department, with
// each value the launchers give to its choices: the requests it lists and
// its "Total requests" are the ones the tables give for the requests the
// file is for and the choice, with the department's rules written out here.
TEST_F(CatalogueWalk, EveryRequestListListsTheRequestsTheTablesGiveForEachChoice)
{
    using reports::Tok;
    // An in-patient's request: the registration number ends in a digit (an
    // admission); an out-patient's ends in letters.
    const QString inPatient =
        QStringLiteral("RIGHT(ISNULL(r.IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')");
    // A cancelled request carries "C" in swfin.
    const QString cancelled = QStringLiteral("ISNULL(r.swfin, '') = 'C'");
    // The company the registration is charged to.
    const QString company = QStringLiteral(
        "ISNULL((SELECT MAX(p.AccountNum) FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = r.IdNum), "
        "(SELECT MAX(o.AccountNum) FROM PATIENT_DATA..tbOutPatient o WHERE o.IDNum = r.IdNum))");
    // Which requests each file lists. A list of the requests taken lists them
    // all, cancelled ones with their state; a census counts the requests
    // done and to do, so it leaves the cancelled ones out; the lists of
    // waiting work leave them out too.
    const QString every = QStringLiteral("1 = 1");
    const QString notCancelled = QStringLiteral("NOT (%1)").arg(cancelled);
    const std::map<QString, QString> listed = {
        {"LogbookReport.rpt", every},
        {"LogbookReportBEX.rpt", every},
        {"MonthlyReportCalbrenta.rpt", every},
        {"RadCardioLogbook.rpt", every},
        {"RadiologistPatientList.rpt", every},
        {"RadioDailyDIPSReport.rpt", every},
        {"OutpatientList.rpt", QStringLiteral("NOT (%1)").arg(inPatient)}, // its out-patients only
        {"CensusReportPerItem.rpt", notCancelled},
        {"CensusReport_ByRequestingPhysician.rpt", notCancelled},
        {"DailyCensus_TAUN.rpt", notCancelled},
        {"PatientCensus.rpt", notCancelled},
        {"RadioCensusV2.rpt", notCancelled},
        {"Radiology_CensusReport.rpt", notCancelled},
        // No result yet (the requests' state "X"), not cancelled.
        {"RadioCanceledRequests.rpt", QStringLiteral("r.Status = 'X' AND %1").arg(notCancelled)},
        // No verified result (no date of verification), not cancelled.
        {"PendingReaderReport.rpt", QStringLiteral("r.VerifyDate IS NULL AND %1").arg(notCancelled)},
        // Taken with the portable machine.
        {"PortableRequests.rpt", QStringLiteral("EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioRequestDetails x "
                                                "WHERE x.RequestNum = r.RequestNum AND x.Portable = '1')")},
        // Made before 8 in the morning or from 5 in the afternoon.
        {"OnCallReports.rpt",
         QStringLiteral("(DATEPART(hour, r.TransDate) < 8 OR DATEPART(hour, r.TransDate) >= 17)")},
    };
    // Each choice's values and the requests each value keeps.
    const auto choiceWhere = [&](Tok tok, const QString &value) -> QString {
        switch (tok) {
        case Tok::PatientType:
            return value == QLatin1String("I")   ? inPatient
                   : value == QLatin1String("O") ? QStringLiteral("NOT (%1)").arg(inPatient)
                                                 : every;
        case Tok::CompanyCode:
            return value.isEmpty() ? every : QStringLiteral("%1 = '%2'").arg(company, value);
        case Tok::ExamCode:
        case Tok::ItemCode:
            return value.isEmpty() ? every : QStringLiteral("r.ItemID = '%1'").arg(value);
        case Tok::Selected:
        case Tok::DoctorID: // the radiologist who read it
            return value.isEmpty() ? every : QStringLiteral("r.RadCode = '%1'").arg(value);
        default:
            return QString();
        }
    };
    const std::map<Tok, QStringList> choices = {
        {Tok::PatientType, {"I", "O", "A"}}, {Tok::CompanyCode, {"", "H0001"}},
        {Tok::ExamCode, {"", "XR001"}},      {Tok::ItemCode, {"XR001", "XR004"}},
        {Tok::Selected, {"D001", "D002"}},   {Tok::DoctorID, {"D001", "D002"}},
    };
    const QDate today = QDate::currentDate();
    const QString period =
        QStringLiteral("r.TransDate >= '%1 00:00:00.000' AND r.TransDate < '%2 00:00:00.000'")
            .arg(today.addDays(-30).toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate));
    const auto requests = [](const QString &sql) {
        QStringList numbers;
        for (platform::Recordset rs = common::Open(sql); !rs.Eof(); rs.MoveNext())
            numbers << rs.Text(0);
        return numbers;
    };
    const QRegularExpression total(QStringLiteral("Total requests: (\\d+)"));
    QSet<QString> walked;
    int compared = 0;
    for (const auto &[catalogue, launcher] : launchers()) {
        launcher->Load();
        launcher->mskRange1->SetText(today.addDays(-30).toString(QStringLiteral("MM/dd/yyyy")));
        launcher->mskRange2->SetText(today.toString(QStringLiteral("MM/dd/yyyy")));
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file) continue;
            const QString file = QString::fromLatin1(row.file);
            QFile f(platform::ProgramFolder() + QStringLiteral("/Reports/") + file);
            if (!f.open(QIODevice::ReadOnly) ||
                !QString::fromUtf8(f.readAll())
                     .contains(QStringLiteral("import report families/RequestLists.rpt")))
                continue;
            // The sites that give the logbook six values (the period, the
            // section, the heading lines) read them with their own copy of
            // the file under customised/ (Reports/sites/customised, which the
            // figures test installs); the standard file, which other sites
            // give their company and patient type in those places, cannot
            // serve both.
            const QString client = row.client ? QString::fromLatin1(row.client) : QString();
            if (client == QLatin1String("GELDAN") || client == QLatin1String("ROX")) continue;
            const auto rule = listed.find(file);
            ASSERT_NE(rule, listed.end()) << file.toStdString() << ": which requests does it list?";
            walked.insert(file);
            const QVariantList given = reports::ParameterValues(*launcher, row.values);
            // The section the row gives ("": every section).
            QString section;
            for (int at = 0; at < int(row.values.size()); ++at)
                if (row.values[at].tok == Tok::RevenueID) section = given.at(at).toString();
            const QString base =
                QStringLiteral("%1 AND %2 AND %3")
                    .arg(period, rule->second,
                         section.isEmpty() ? every : QStringLiteral("r.RevenueID = '%1'").arg(section));
            // The row as given, then each value of each of its choices.
            std::vector<std::pair<int, QString>> runs = {{-1, QString()}};
            for (int at = 0; at < int(row.values.size()); ++at)
                if (const auto found = choices.find(row.values[at].tok); found != choices.end())
                    for (const QString &value : found->second)
                        runs.emplace_back(at, value);
            for (const auto &[at, value] : runs) {
                SCOPED_TRACE(
                    (QString::fromLatin1(row.code) + QStringLiteral(": ") + file +
                     (at < 0 ? QString() : QStringLiteral(", value %1 \"%2\"").arg(at + 1).arg(value)))
                        .toStdString());
                QVariantList values = given;
                if (at >= 0) values[at] = value;
                QStringList shownValues;
                for (const QVariant &v : values)
                    shownValues << v.toString();
                SCOPED_TRACE(shownValues.join(QStringLiteral(" | ")).toStdString());
                QString where = base;
                for (int i = 0; i < int(row.values.size()); ++i)
                    if (const QString w = choiceWhere(row.values[i].tok, values.at(i).toString());
                        !w.isEmpty())
                        where += QStringLiteral(" AND ") + w;
                const QStringList expected = requests(
                    QStringLiteral("SELECT r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE %1")
                        .arg(where));
                const QStringList others = requests(
                    QStringLiteral(
                        "SELECT r.RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE %1 AND NOT (%2)")
                        .arg(period, where));
                const QString text = printed(row, *launcher, values);
                const QRegularExpressionMatch m = total.match(text);
                ASSERT_TRUE(m.hasMatch()) << text.toStdString();
                EXPECT_EQ(m.captured(1).toInt(), expected.size()) << text.toStdString();
                const auto shows = [&text](const QString &n) {
                    return text.contains(
                        QRegularExpression(QStringLiteral("(^|\\s)") + n + QStringLiteral("(\\s|$)")));
                };
                for (const QString &n : expected)
                    EXPECT_TRUE(shows(n)) << n.toStdString() << " is missing";
                for (const QString &n : others)
                    EXPECT_FALSE(shows(n)) << n.toStdString() << " is listed";
                ++compared;
            }
        }
    }
    EXPECT_GE(walked.size(), 10u);
    EXPECT_GE(compared, 20);
}

// Every count of requests the catalogue opens (the files of the counts'
// family, but the statistics whose sub-code or user group picks the grouping
// and the radiation-oncology counts, which their own tests read) printed
// over the last thirty days of the demo department: its totals of requests,
// verified, pending and cancelled are the tables' for the requests the file
// counts, the row's section and each patient type it is given.
TEST_F(CatalogueWalk, EveryCountOfRequestsTotalsWhatTheTablesGive)
{
    using reports::Tok;
    const QString inPatient =
        QStringLiteral("RIGHT(ISNULL(r.IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')");
    // A cancelled request carries "C" in swfin; verified and pending count
    // the others, by whether their result is verified.
    const QString cancelled = QStringLiteral("ISNULL(r.swfin, '') = 'C'");
    const QString every = QStringLiteral("1 = 1");
    const std::map<QString, QString> counted = {
        {"PerConsultant.rpt", every},
        {"ProcedureReportPet.rpt", every},
        {"RadioCensusV2Count.rpt", every},
        {"RadioProcedure.rpt", every},
        {"RadioStatDoc.rpt", every},
        {"RadioStatDocZORP.rpt", every},
        {"RadioStatMerovin.rpt", every},
        {"RadioStatZORP.rpt", every},
        {"RadioStatisticalGrouped.rpt", every},
        {"RadioStatisticalGroupedExams.rpt", every},
        {"RadioStatisticalNew.rpt", every},
        {"RadioWeeklyRadiologists.rpt", every},
        {"Radiology_StatisticalReportPerModality.rpt", every},
        {"Radiology_efficiencyReport.rpt", every},
        {"ReferralSummary.rpt", every},
        {"ReportStatistical.rpt", every},
        {"ReportStatistical_Mammo.rpt", every},
        {"Report_Procedure_All.rpt", every},
        {"Report_Procedure_Detailed.rpt", every},
        {"ResultType.rpt", every},
        {"StatisticalReport_perRoomClass.rpt", every},
        // The released results, by who verified them.
        {"PrintReleasedResultLogsByUser.rpt",
         QStringLiteral("r.isReleased = '1' AND ISNULL(r.verifiedby, ISNULL(r.VerifyByID, '')) <> ''")},
    };
    const QSet<QString> readElsewhere = {
        "Radiology_StatiscalReports.rpt", "Radiology_OtherStatiscalReports.rpt",
        "StatisticalSummaryPerUser.rpt", "RadOncoReport.rpt", "RadOncoReportStatistical.rpt"};
    const QDate today = QDate::currentDate();
    const QString period =
        QStringLiteral("r.TransDate >= '%1 00:00:00.000' AND r.TransDate < '%2 00:00:00.000'")
            .arg(today.addDays(-30).toString(Qt::ISODate), today.addDays(1).toString(Qt::ISODate));
    const QRegularExpression total(
        QStringLiteral("\\n\\s*Total\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*\\n"));
    QSet<QString> walked;
    int compared = 0;
    for (const auto &[catalogue, launcher] : launchers()) {
        launcher->Load();
        launcher->mskRange1->SetText(today.addDays(-30).toString(QStringLiteral("MM/dd/yyyy")));
        launcher->mskRange2->SetText(today.toString(QStringLiteral("MM/dd/yyyy")));
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file) continue;
            const QString file = QString::fromLatin1(row.file);
            QFile f(platform::ProgramFolder() + QStringLiteral("/Reports/") + file);
            if (!f.open(QIODevice::ReadOnly) ||
                !QString::fromUtf8(f.readAll())
                     .contains(QStringLiteral("import report families/Counts.rpt")) ||
                readElsewhere.contains(file))
                continue;
            const auto rule = counted.find(file);
            ASSERT_NE(rule, counted.end()) << file.toStdString() << ": which requests does it count?";
            walked.insert(file);
            const QVariantList given = reports::ParameterValues(*launcher, row.values);
            std::vector<std::pair<int, QString>> runs = {{-1, QString()}};
            for (int at = 0; at < int(row.values.size()); ++at)
                if (row.values[at].tok == Tok::PatientType)
                    for (const char *value : {"I", "O", "A"})
                        runs.emplace_back(at, QString::fromLatin1(value));
            for (const auto &[at, value] : runs) {
                QVariantList values = given;
                if (at >= 0) values[at] = value;
                SCOPED_TRACE(runLabel(row, values));
                QString where = QStringLiteral("%1 AND %2").arg(period, rule->second);
                for (int i = 0; i < int(row.values.size()); ++i) {
                    const QString v = values.at(i).toString();
                    if (row.values[i].tok == Tok::RevenueID && !v.isEmpty())
                        where += QStringLiteral(" AND r.RevenueID = '%1'").arg(v);
                    if (row.values[i].tok == Tok::SectionForm && !v.isEmpty())
                        where += QStringLiteral(" AND r.SectionForm = '%1'").arg(v);
                    if (row.values[i].tok == Tok::PatientType && v == QLatin1String("I"))
                        where += QStringLiteral(" AND ") + inPatient;
                    if (row.values[i].tok == Tok::PatientType && v == QLatin1String("O"))
                        where += QStringLiteral(" AND NOT (%1)").arg(inPatient);
                }
                platform::Recordset rs = common::Open(
                    QStringLiteral(
                        "SELECT COUNT(*), SUM(CASE WHEN r.Status = 'V' AND NOT (%1) THEN 1 ELSE 0 END), "
                        "SUM(CASE WHEN r.Status <> 'V' AND NOT (%1) THEN 1 ELSE 0 END), "
                        "SUM(CASE WHEN %1 THEN 1 ELSE 0 END) "
                        "FROM RADIOLOGY..tbRadiologyRequests r WHERE %2")
                        .arg(cancelled, where));
                QStringList expected;
                for (int i = 0; i < 4; ++i)
                    expected << QString::number(rs.Text(i).toInt());
                const QString text = printed(row, *launcher, values);
                const QRegularExpressionMatch m = total.match(text);
                ASSERT_TRUE(m.hasMatch()) << text.toStdString();
                EXPECT_EQ(m.capturedTexts().mid(1), expected) << text.toStdString();
                ++compared;
            }
        }
    }
    EXPECT_GE(walked.size(), 10u);
    EXPECT_GE(compared, 20);
}

// Every list of charges and income the catalogue opens (the files of the
// charges' family) printed over the last thirty days of the demo
// department: its total is the net of the lines the tables hold for the
// lines the file lists, the section and the exam it is given (a line that
// cancels a charge, credit "C", takes its amount off).
TEST_F(CatalogueWalk, EveryListOfChargesTotalsTheNetTheTablesGive)
{
    using reports::Tok;
    // The lines each file lists: both bills, one of them, the cancelling
    // lines of both, or the cashier's assessments.
    enum Lines { Both, InBill, OutBill, Cancelling, Assessments };
    const std::map<QString, Lines> listed = {
        {"BMDAudit.rpt", Both},
        {"CancellationReport.rpt", Cancelling},
        {"IncomeReport_BEX.rpt", Both},
        {"IncomeReport_Newer.rpt", Both},
        {"MammographyReport.rpt", Both},
        {"Rad-CardioAccountsRecivable.rpt", InBill},
        {"Rad-CardioRefferal.rpt", Both},
        {"RadCardio_IncomeReport.rpt", Both},
        {"RadRefFee.rpt", Both},
        {"RadioAudit.rpt", Both},
        {"RadioAuditZORP.rpt", Both},
        {"RadioAudit_MM.rpt", Both},
        {"RadioDailyChargesOPD.rpt", OutBill},
        {"RadioGrossIncomeZORP.rpt", Both},
        {"RadioIncomeReportZORP.rpt", Both},
        {"RadioProfessionalServicesZORP.rpt", Both},
        {"RebateReport.rpt", Cancelling},
        {"ReportAssessmentPaid.rpt", Assessments},
        {"ReportAssessmentUnPaid.rpt", Assessments},
        {"ReportIncome.rpt", Both},
        {"ReportIncome_Mammo.rpt", Both},
    };
    const QDate today = QDate::currentDate();
    const QRegularExpression parameterLine(QStringLiteral("^parameter\\s+(\\S+)\\s+\\S+(.*)$"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpression forName(QStringLiteral("\\bfor=(\\S+)")),
        defaultValue(QStringLiteral("\\bdefault=\"([^\"]*)\""));
    const QRegularExpression total(QStringLiteral("Total:\\s+(-?[\\d,]+\\.\\d\\d)"));
    QSet<QString> walked;
    int compared = 0;
    for (const auto &[catalogue, launcher] : launchers()) {
        launcher->Load();
        launcher->mskRange1->SetText(today.addDays(-30).toString(QStringLiteral("MM/dd/yyyy")));
        launcher->mskRange2->SetText(today.toString(QStringLiteral("MM/dd/yyyy")));
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file || row.before == reports::Before::Component) continue;
            const QString file = QString::fromLatin1(row.file);
            QFile f(platform::ProgramFolder() + QStringLiteral("/Reports/") + file);
            const QString source = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            if (!source.contains(QStringLiteral("import report families/Charges.rpt"))) continue;
            const auto rule = listed.find(file);
            ASSERT_NE(rule, listed.end()) << file.toStdString() << ": which lines does it list?";
            walked.insert(file);
            // Where the file takes its section, exam and paid switch, and
            // what it keeps when it is not given them.
            std::map<QString, std::pair<int, QString>> declared; // family name -> (position, default)
            int position = 0;
            for (auto it = parameterLine.globalMatch(source); it.hasNext(); ++position) {
                const QRegularExpressionMatch p = it.next();
                const QRegularExpressionMatch stands = forName.match(p.captured(2));
                const QString name = stands.hasMatch() ? stands.captured(1) : p.captured(1);
                declared[name] = {position, defaultValue.match(p.captured(2)).captured(1)};
            }
            const QVariantList given = reports::ParameterValues(*launcher, row.values);
            const auto valueOf = [&](const QVariantList &values, const QString &name) {
                const auto d = declared.find(name);
                if (d == declared.end()) return QString();
                return d->second.first < values.size() ? values.at(d->second.first).toString()
                                                       : d->second.second;
            };
            std::vector<std::pair<int, QString>> runs = {{-1, QString()}};
            for (int at = 0; at < int(row.values.size()); ++at)
                if (row.values[at].tok == Tok::ExamCode || row.values[at].tok == Tok::ItemCode)
                    for (const char *value : {"", "XR001"})
                        runs.emplace_back(at, QString::fromLatin1(value));
            for (const auto &[at, value] : runs) {
                QVariantList values = given;
                if (at >= 0) values[at] = value;
                SCOPED_TRACE(runLabel(row, values));
                // The days the row gives (a daily list gives the first one twice).
                const auto day = [](const QString &text) {
                    for (const char *format : {"MM/dd/yyyy", "yyyy-MM-dd", "yyyy/MM/dd"})
                        if (const QDate d = QDate::fromString(text.left(10), QString::fromLatin1(format));
                            d.isValid())
                            return d;
                    return QDate();
                };
                const QDate first = day(valueOf(values, QStringLiteral("FirstDay")));
                const QDate last = day(valueOf(values, QStringLiteral("LastDay")));
                ASSERT_TRUE(first.isValid() && last.isValid());
                QString where =
                    QStringLiteral("TransDate >= '%1 00:00:00.000' AND TransDate < '%2 00:00:00.000'")
                        .arg(first.toString(Qt::ISODate), last.addDays(1).toString(Qt::ISODate));
                const QString section = valueOf(values, QStringLiteral("RevenueID"));
                if (!section.isEmpty()) where += QStringLiteral(" AND RevenueID = '%1'").arg(section);
                if (const QString item = valueOf(values, QStringLiteral("Item")); !item.isEmpty())
                    where += QStringLiteral(" AND ItemID = '%1'").arg(item);
                // A section's assessment lines are its own and those filed
                // under it (its films, supplies and readers' fees).
                const QString assessed =
                    section.isEmpty()
                        ? where
                        : QString(where).replace(
                              QStringLiteral(" AND RevenueID = '%1'").arg(section),
                              QStringLiteral(" AND (RevenueID = '%1' OR DepartmentID = '%1')").arg(section));
                // A credit line with a positive amount is taken off.
                const QString net = QStringLiteral(
                    "SUM(CASE WHEN ISNULL(DrCr, 'D') = 'C' AND Amount > 0 THEN -Amount ELSE Amount END)");
                QString sql;
                const QString credit =
                    rule->second == Cancelling ? QStringLiteral(" AND DrCr = 'C'") : QString();
                const QString inBill = QStringLiteral("SELECT %1 FROM BILLING..tbBillDailyBill WHERE %2%3")
                                           .arg(net, where, credit);
                const QString outBill = QStringLiteral("SELECT %1 FROM BILLING..tbBillOPDailyOut WHERE %2%3")
                                            .arg(net, where, credit);
                double expected = 0;
                const auto sum = [](const QString &q) { return common::Open(q).Text(0).toDouble(); };
                switch (rule->second) {
                case Both:
                case Cancelling:
                    expected = sum(inBill) + sum(outBill);
                    break;
                case InBill:
                    expected = sum(inBill);
                    break;
                case OutBill:
                    expected = sum(outBill);
                    break;
                case Assessments:
                    // Paid: status "1"; unpaid: no status at all (revoked "R",
                    // cancelled "C" and expired "X" are neither).
                    expected = sum(
                        QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbCashAssessment WHERE %1 AND %2")
                            .arg(assessed, valueOf(values, QStringLiteral("Status")) == QLatin1String("1")
                                               ? QStringLiteral("RecordStatus = '1'")
                                               : QStringLiteral("ISNULL(RecordStatus, '') = ''")));
                    break;
                }
                const QString text = printed(row, *launcher, values);
                const QRegularExpressionMatch m = total.match(text);
                ASSERT_TRUE(m.hasMatch()) << text.toStdString();
                EXPECT_EQ(m.captured(1), QLocale(QLocale::English).toString(expected, 'f', 2))
                    << text.toStdString();
                ++compared;
            }
        }
    }
    EXPECT_GE(walked.size(), 10u);
    EXPECT_GE(compared, 15);
}

// Every doctors' fee and contribution report of the catalogue printed over
// the last thirty days of the demo department, for the row's section and
// the sections that hold fees, and each doctor the launcher may be given:
// its totals (fee lines, fees, paid, unpaid; or requests referred and their
// amount) are the tables'. A fee is paid when it carries an official
// receipt; a referral counts unless its request was cancelled ("C").
TEST_F(CatalogueWalk, EveryDoctorsFeeReportTotalsTheFeesTheTablesGive)
{
    using reports::Tok;
    const QString company = QStringLiteral(
        "ISNULL((SELECT MAX(p.AccountNum) FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = r.IdNum), "
        "(SELECT MAX(o.AccountNum) FROM PATIENT_DATA..tbOutPatient o WHERE o.IDNum = r.IdNum))");
    // What a registration is charged to: a company fund account (PDAF), else
    // its company's class.
    const QString accountType =
        QStringLiteral(
            "CASE WHEN EXISTS (SELECT 1 FROM BILLING..tbParsCompany pc JOIN BILLING..tbPDAFAccount "
            "fa ON fa.AccountNum = pc.AccountNum WHERE pc.IDNum = r.IdNum) THEN 'PDAF' "
            "ELSE CASE (SELECT c.HMOClass FROM BUILD_FILE..tbCoCompany c WHERE c.AccountNum = %1) "
            "WHEN 'P' THEN 'HMO' WHEN 'C' THEN 'Corporate' WHEN 'S' THEN 'Social service' "
            "ELSE 'Personal' END END")
            .arg(company);
    const QString doctorName = QStringLiteral(
        "ISNULL((SELECT d.Lastname + ', ' + d.Firstname FROM BUILD_FILE..tbCoDoctor d WHERE d.DoctorID = "
        "r.RequestDoctorCode), ISNULL(NULLIF(r.RequestDoctorCode, ''), 'No doctor given'))");
    const QDate today = QDate::currentDate();
    const QRegularExpression total(QStringLiteral("\\n\\s*Total:([^\\n]*)"));
    QSet<QString> walked;
    int compared = 0, withFees = 0;
    for (const auto &[catalogue, launcher] : launchers()) {
        launcher->Load();
        launcher->mskRange1->SetText(today.addDays(-30).toString(QStringLiteral("MM/dd/yyyy")));
        launcher->mskRange2->SetText(today.toString(QStringLiteral("MM/dd/yyyy")));
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file || row.before == reports::Before::Component) continue;
            const QString file = QString::fromLatin1(row.file);
            const FamilyParameters parameters(file);
            if (!parameters.imports(QStringLiteral("families/DoctorsFees.rpt"))) continue;
            walked.insert(file);
            const QVariantList given = reports::ParameterValues(*launcher, row.values);
            // The row as given, then each doctor and each section that holds fees.
            std::vector<std::pair<int, QString>> runs = {{-1, QString()}};
            for (int at = 0; at < int(row.values.size()); ++at) {
                const Tok tok = row.values[at].tok;
                if (tok == Tok::Selected || tok == Tok::DoctorID)
                    for (const char *doctor : {"D001", "D002", "D007"})
                        runs.emplace_back(at, QString::fromLatin1(doctor));
                if (tok == Tok::RevenueID && at == parameters.positionOf(QStringLiteral("RevenueID")))
                    for (const char *section : {"US", "MM"})
                        runs.emplace_back(at, QString::fromLatin1(section));
            }
            for (const auto &[at, value] : runs) {
                QVariantList values = given;
                if (at >= 0) values[at] = value;
                SCOPED_TRACE(runLabel(row, values));
                const QDate first = dayOf(parameters.valueOf(values, QStringLiteral("FirstDay")));
                const QDate last = dayOf(parameters.valueOf(values, QStringLiteral("LastDay")));
                ASSERT_TRUE(first.isValid() && last.isValid());
                const QString section = parameters.valueOf(values, QStringLiteral("RevenueID"));
                const QString doctor = parameters.valueOf(values, QStringLiteral("Doctor"));
                const QString rows = parameters.valueOf(values, QStringLiteral("Rows"));
                QList<double> expected;
                if (rows == QLatin1String("contribution")) {
                    // The requests each doctor referred, cancelled ones left out.
                    QString where = onDays(QStringLiteral("r.TransDate"), first, last) +
                                    QStringLiteral(" AND ISNULL(r.swfin, '') <> 'C'");
                    if (!section.isEmpty()) where += QStringLiteral(" AND r.RevenueID = '%1'").arg(section);
                    if (!doctor.isEmpty())
                        where += QStringLiteral(" AND r.RequestDoctorCode = '%1'").arg(doctor);
                    const QString by = parameters.valueOf(values, QStringLiteral("By"));
                    const int top = parameters.valueOf(values, QStringLiteral("Top")).toInt();
                    // The doctors of each group (the account type, the
                    // specialty) with their requests and amount; with a top,
                    // only that many of each group, the largest amounts first.
                    const QString grouping =
                        by == QLatin1String("hmo") ? accountType
                        : by == QLatin1String("specialty")
                            ? QStringLiteral(
                                  "ISNULL((SELECT NULLIF(d.Specialization, '') FROM "
                                  "BUILD_FILE..tbCoDoctor d WHERE d.DoctorID = r.RequestDoctorCode), "
                                  "'No specialty given')")
                            : QStringLiteral("''");
                    std::map<QString, std::vector<std::tuple<double, QString, int>>> groups;
                    for (platform::Recordset rs = common::Open(
                             QStringLiteral("SELECT %1, %2, COUNT(*), SUM(r.Amount) FROM "
                                            "RADIOLOGY..tbRadiologyRequests r WHERE %3 GROUP BY %1, %2")
                                 .arg(grouping, doctorName, where));
                         !rs.Eof(); rs.MoveNext())
                        groups[rs.Text(0)].emplace_back(-rs.Text(3).toDouble(), rs.Text(1),
                                                        rs.Text(2).toInt());
                    double requests = 0, amount = 0;
                    for (auto &[group, doctors] : groups) {
                        std::sort(doctors.begin(), doctors.end());
                        for (int i = 0; i < int(doctors.size()) && (top <= 0 || i < top); ++i) {
                            requests += std::get<2>(doctors[i]);
                            amount -= std::get<0>(doctors[i]);
                        }
                    }
                    expected = {requests, amount};
                } else {
                    // The fee lines charged in the period, or those of the
                    // in-patients discharged in it; paid: settled by an
                    // official receipt; settled only ("1"), unsettled only ("0").
                    QString where =
                        onDays(rows == QLatin1String("discharged")
                                   ? QStringLiteral("(SELECT p.DcrDate FROM PATIENT_DATA..tbPatient p "
                                                    "WHERE p.IDNum = c.IDNum)")
                                   : QStringLiteral("c.TransDate"),
                               first, last);
                    if (!section.isEmpty()) where += QStringLiteral(" AND c.RevenueID = '%1'").arg(section);
                    if (!doctor.isEmpty()) where += QStringLiteral(" AND c.DoctorID = '%1'").arg(doctor);
                    const QString status = parameters.valueOf(values, QStringLiteral("Status"));
                    if (status == QLatin1String("1"))
                        where += QStringLiteral(" AND ISNULL(c.ORNum, '') <> ''");
                    if (status == QLatin1String("0"))
                        where += QStringLiteral(" AND ISNULL(c.ORNum, '') = ''");
                    platform::Recordset rs = common::Open(
                        QStringLiteral("SELECT COUNT(*), ISNULL(SUM(c.ItemPrice), 0), ISNULL(SUM(CASE WHEN "
                                       "ISNULL(c.ORNum, '') <> '' THEN ISNULL(c.ProfFee, c.ItemPrice) ELSE 0 "
                                       "END), 0) FROM RADIOLOGY..tbRadDailyCensusPF c WHERE %1")
                            .arg(where));
                    const double fees = rs.Text(1).toDouble(), paid = rs.Text(2).toDouble();
                    expected = {rs.Text(0).toDouble(), fees, paid, fees - paid};
                }
                if (expected.at(0) > 0) ++withFees;
                expectTotals(printed(row, *launcher, values), total, expected, 0);
                ++compared;
            }
        }
    }
    EXPECT_GE(walked.size(), 15u);
    EXPECT_GE(withFees, 20) << "the demo holds fees and referrals the reports total";
}

// Every report of films and stock the catalogue opens, printed over the last
// thirty days of the demo department for the row's section and the sections
// that hold films and supplies: its totals for in-patients, out-patients, in
// all (and the amount, for stock) are the tables'. Films used are the
// requests' films of codes 1 to 8, cancelled requests ("C") left out; films
// spoilt count whatever became of their request; a registration number
// ending in a digit is an in-patient's.
TEST_F(CatalogueWalk, EveryReportOfFilmsAndStockTotalsWhatTheTablesGive)
{
    using reports::Tok;
    const auto inPatient = [](const QString &idNum) {
        return QStringLiteral("RIGHT(ISNULL(%1, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')")
            .arg(idNum);
    };
    QString films;
    for (int i = 1; i <= 8; ++i)
        films += QStringLiteral("%1CAST(ISNULL(NULLIF(d.Film%2, ''), '0') AS INTEGER)")
                     .arg(i > 1 ? QStringLiteral(" + ") : QString())
                     .arg(i);
    const QDate today = QDate::currentDate();
    const QRegularExpression total(QStringLiteral("\\n\\s*Total:([^\\n]*)"));
    QSet<QString> walked;
    int compared = 0, withRows = 0;
    for (const auto &[catalogue, launcher] : launchers()) {
        launcher->Load();
        launcher->mskRange1->SetText(today.addDays(-30).toString(QStringLiteral("MM/dd/yyyy")));
        launcher->mskRange2->SetText(today.toString(QStringLiteral("MM/dd/yyyy")));
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file) continue;
            const QString file = QString::fromLatin1(row.file);
            const FamilyParameters parameters(file);
            if (!parameters.imports(QStringLiteral("families/FilmsAndStock.rpt"))) continue;
            walked.insert(file);
            QVariantList given = reports::ParameterValues(*launcher, row.values);
            std::vector<std::pair<int, QString>> runs = {{-1, QString()}};
            for (int at = 0; at < int(row.values.size()); ++at)
                if (row.values[at].tok == Tok::RevenueID)
                    for (const char *section : {"XR", "CT"})
                        runs.emplace_back(at, QString::fromLatin1(section));
            for (const auto &[at, value] : runs) {
                QVariantList values = given;
                if (at >= 0) values[at] = value;
                SCOPED_TRACE(runLabel(row, values));
                const QVariantList fields = fieldsOf(row, values);
                const QString source = parameters.valueOf(fields, QStringLiteral("Source"));
                QDate first = dayOf(parameters.valueOf(fields, QStringLiteral("FirstDay")));
                QDate last = dayOf(parameters.valueOf(fields, QStringLiteral("LastDay")));
                QString section = parameters.valueOf(fields, QStringLiteral("RevenueID"));
                if (source == QLatin1String("work")) {
                    // The films the row's procedure prepares for the user: the
                    // films spoilt in the launcher's period, in every section.
                    ASSERT_EQ(row.before, reports::Before::WasteStatement);
                    first = today.addDays(-30);
                    last = today;
                    section.clear();
                    common::Run(reports::sql::FilmsWasted(first.toString(QStringLiteral("MM/dd/yyyy")),
                                                          common::UserEmployeeCode(),
                                                          last.toString(QStringLiteral("MM/dd/yyyy"))));
                }
                ASSERT_TRUE(first.isValid() && last.isValid());
                QList<double> expected = {0, 0, 0, 0};
                const auto add = [&](const QString &sql) {
                    platform::Recordset rs = common::Open(sql);
                    for (int i = 0; i < rs.FieldCount(); ++i)
                        expected[i] += rs.Text(i).toDouble();
                };
                if (source == QLatin1String("used") || source == QLatin1String("films"))
                    add(QStringLiteral("SELECT SUM(CASE WHEN %1 THEN %2 ELSE 0 END), SUM(CASE WHEN %1 THEN 0 "
                                       "ELSE %2 END), SUM(%2) FROM RADIOLOGY..tbRadiologyRequests q JOIN "
                                       "RADIOLOGY..tbRadioRequestDetails d ON d.RequestNum = q.RequestNum "
                                       "WHERE %3 AND ISNULL(q.swfin, '') <> 'C'%4")
                            .arg(inPatient(QStringLiteral("q.IdNum")), films,
                                 onDays(QStringLiteral("q.TransDate"), first, last),
                                 section.isEmpty() ? QString()
                                                   : QStringLiteral(" AND q.RevenueID = '%1'").arg(section)));
                if (source == QLatin1String("waste") || source == QLatin1String("films") ||
                    source == QLatin1String("work"))
                    add(QStringLiteral(
                            "SELECT SUM(CASE WHEN %1 THEN x.Quantity ELSE 0 END), SUM(CASE WHEN %1 "
                            "THEN 0 ELSE x.Quantity END), SUM(x.Quantity) FROM "
                            "RADIOLOGY..tbRadioFilmWaste x WHERE %2%3")
                            .arg(inPatient(
                                     QStringLiteral("(SELECT q.IdNum FROM RADIOLOGY..tbRadiologyRequests "
                                                    "q WHERE q.RequestNum = x.RequestNum)")),
                                 onDays(QStringLiteral("x.TransDate"), first, last),
                                 section.isEmpty() ? QString()
                                                   : QStringLiteral(" AND x.RevenueID = '%1'").arg(section)));
                if (source == QLatin1String("stock")) {
                    // The section's own postings, those of its supply
                    // revenue codes and those posted without a code on a
                    // slip of the section's for the patient; the stock room
                    // named; on the consignment list ("1") or not ("2").
                    QString where = onDays(QStringLiteral("k.PostedAt"), first, last);
                    if (!section.isEmpty())
                        where +=
                            QStringLiteral(
                                " AND (k.RevenueID = '%1' OR k.RevenueID IN (SELECT RevenueID "
                                "FROM BUILD_FILE..tbcoRevenueCode WHERE DepartmentCode = '%1') OR "
                                "(ISNULL(k.RevenueID, '') IN ('', '*') AND EXISTS (SELECT 1 FROM "
                                "RADIOLOGY..tbRadiologyRequests q WHERE q.RefNum = k.Reference AND "
                                "q.HospNum = k.HospNum AND (q.RevenueID = '%1' OR q.RevenueID IN (SELECT "
                                "RevenueID FROM BUILD_FILE..tbcoRevenueCode WHERE DepartmentCode = "
                                "'%1')))))")
                                .arg(section);
                    if (const QString room = parameters.valueOf(fields, QStringLiteral("StockRoom"));
                        !room.isEmpty())
                        where += QStringLiteral(" AND (SELECT l.Description FROM INVENTORY..tbInvLocation l "
                                                "WHERE l.LocationID = k.LocationID) LIKE '%%1%'")
                                     .arg(room);
                    const QString listed =
                        parameters.valueOf(fields, QStringLiteral("ConsignList")) == QLatin1String("cathlab")
                            ? QStringLiteral("EXISTS (SELECT 1 FROM RADIOLOGY..tbInvCathLabConsignList c "
                                             "WHERE c.ItemCode "
                                             "= k.ItemID)")
                            : QStringLiteral("EXISTS (SELECT 1 FROM RADIOLOGY..tbInvConsignList c WHERE "
                                             "c.ItemCode = k.ItemID)");
                    const QString consign = parameters.valueOf(fields, QStringLiteral("Consign"));
                    if (consign == QLatin1String("1")) where += QStringLiteral(" AND ") + listed;
                    if (consign == QLatin1String("2")) where += QStringLiteral(" AND NOT ") + listed;
                    add(QStringLiteral(
                            "SELECT SUM(CASE WHEN %1 THEN k.Quantity ELSE 0 END), SUM(CASE WHEN %1 "
                            "THEN 0 ELSE k.Quantity END), SUM(k.Quantity), SUM(k.Amount) FROM "
                            "INVENTORY..tbInvStockCard k WHERE %2")
                            .arg(inPatient(QStringLiteral("k.IdNum")), where));
                } else {
                    expected.removeLast();
                }
                if (expected.at(2) != 0) ++withRows;
                expectTotals(printed(row, *launcher, values), total, expected, 2);
                ++compared;
            }
        }
    }
    EXPECT_GE(walked.size(), 9u);
    EXPECT_GE(withRows, 12) << "the demo holds films and supplies the reports total";
}

// Every turnaround report of the catalogue printed over the last thirty days
// of the demo department for the row's section and the sections that hold
// targets: its results, on time and late, are the tables'. A result counts
// when its request has one and was not cancelled ("C") and its exam has an
// active target; it is late when the minutes from the request to the result
// pass the target (uncomplicated cases, or complicated ones for kind "2").
TEST_F(CatalogueWalk, EveryTurnaroundReportCountsTheResultsOnTimeAndLateTheTablesGive)
{
    using reports::Tok;
    const QDate today = QDate::currentDate();
    const QRegularExpression total(QStringLiteral("Total results: (\\d+), on time: (\\d+), late: (\\d+)")),
        late(QStringLiteral("Late results: (\\d+)")), onTime(QStringLiteral("Results on time: (\\d+)"));
    QSet<QString> walked;
    int compared = 0, withResults = 0;
    for (const auto &[catalogue, launcher] : launchers()) {
        launcher->Load();
        launcher->mskRange1->SetText(today.addDays(-30).toString(QStringLiteral("MM/dd/yyyy")));
        launcher->mskRange2->SetText(today.toString(QStringLiteral("MM/dd/yyyy")));
        for (const reports::CatalogueRow &row : *catalogue) {
            if (!row.file) continue;
            const QString file = QString::fromLatin1(row.file);
            const FamilyParameters parameters(file);
            if (!parameters.imports(QStringLiteral("families/Turnaround.rpt"))) continue;
            walked.insert(file);
            for (const char *section : {"XR", "CT", "US"}) {
                // The row's section (the subreports' too) is the current section.
                Prog.CurrentRevenueID = QString::fromLatin1(section);
                const QVariantList values = reports::ParameterValues(*launcher, row.values);
                SCOPED_TRACE((QString::fromLatin1(row.code) + QStringLiteral(": ") + file +
                              QStringLiteral(", section ") + QString::fromLatin1(section))
                                 .toStdString());
                const QDate first = dayOf(parameters.valueOf(values, QStringLiteral("FirstDay")));
                const QDate last = dayOf(parameters.valueOf(values, QStringLiteral("LastDay")));
                ASSERT_TRUE(first.isValid() && last.isValid());
                const bool complicated = parameters.valueOf(values, QStringLiteral("TargetKind")) == "2";
                int results = 0, lateOnes = 0;
                for (
                    platform::Recordset rs = common::Open(
                        QStringLiteral(
                            "SELECT DATEDIFF(minute, r.TransDate, r.ResultDate), r.ResultDate, t.InHours, "
                            "t.InMinutes, "
                            "t.OutHours, t.OutMinutes "
                            "FROM RADIOLOGY..tbRadiologyRequests r JOIN RADIOLOGY..tbBuildTAT t ON "
                            "t.revenueid = r.RevenueID AND t.itemid = r.ItemID WHERE ISNULL(t.Active, '1') = "
                            "'1' AND r.RevenueID = '%1' AND r.ResultDate IS NOT NULL AND ISNULL(r.swfin, '') "
                            "<> 'C' AND %2")
                            .arg(QString::fromLatin1(section),
                                 onDays(QStringLiteral("r.TransDate"), first, last)));
                    !rs.Eof(); rs.MoveNext()) {
                    const int minutes = rs.Text(0).toInt();
                    const int target = complicated ? rs.Text(2).toInt() * 60 + rs.Text(3).toInt()
                                                   : rs.Text(4).toInt() * 60 + rs.Text(5).toInt();
                    ++results;
                    if (minutes > target) ++lateOnes;
                }
                if (results > 0) ++withResults;
                const QString text = printed(row, *launcher, values);
                const QRegularExpressionMatch m = total.match(text);
                ASSERT_TRUE(m.hasMatch()) << text.toStdString();
                EXPECT_EQ(m.capturedTexts().mid(1),
                          (QStringList{QString::number(results), QString::number(results - lateOnes),
                                       QString::number(lateOnes)}))
                    << text.toStdString();
                if (!row.subreports.empty()) {
                    EXPECT_EQ(late.match(text).captured(1), QString::number(lateOnes)) << text.toStdString();
                    EXPECT_EQ(onTime.match(text).captured(1), QString::number(results - lateOnes))
                        << text.toStdString();
                }
                ++compared;
            }
        }
    }
    Prog.CurrentRevenueID = QStringLiteral("XR");
    EXPECT_EQ(walked.size(), 3u);
    EXPECT_GE(withResults, 3) << "the demo holds results with targets";
}

// The radiation-oncology counts printed over the last thirty days of the
// demo department for each procedure group the launcher offers: their totals
// of requests, verified, pending and cancelled are the tables' for the
// section named RADONCO, the group (the exam's report group name in the
// price list) and the patients the row is for.
TEST_F(CatalogueWalk, TheRadiationOncologyCountsTotalWhatTheTablesGiveForEachProcedureGroup)
{
    using reports::Tok;
    const QString inPatient =
        QStringLiteral("RIGHT(ISNULL(r.IdNum, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')");
    const QString cancelled = QStringLiteral("ISNULL(r.swfin, '') = 'C'");
    const QStringList groups = {"All Procedures",
                                "Daily Treatment",
                                "Treatment Planning",
                                "CT Simulation",
                                "2D Immobilization Devices",
                                "3D Immobilization Devices",
                                "IMRT Immobilization Devices"};
    const QDate today = QDate::currentDate();
    const QRegularExpression total(
        QStringLiteral("\\n\\s*Total\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*\\n"));
    auto &launcher = reports::frmDateRangeProcedure::Default();
    launcher.Load();
    launcher.mskRange1->SetText(today.addDays(-30).toString(QStringLiteral("MM/dd/yyyy")));
    launcher.mskRange2->SetText(today.toString(QStringLiteral("MM/dd/yyyy")));
    int compared = 0, withRequests = 0;
    for (const reports::CatalogueRow &row : reports::ProcedureCatalogue()) {
        const QString file = QString::fromLatin1(row.file);
        const QVariantList given = reports::ParameterValues(launcher, row.values);
        // The patients the row is for: its Boolean (True in-patients).
        QString patients = QStringLiteral("1 = 1");
        for (int at = 0; at < int(row.values.size()); ++at) {
            if (row.values[at].tok == Tok::True) patients = inPatient;
            if (row.values[at].tok == Tok::False) patients = QStringLiteral("NOT (%1)").arg(inPatient);
        }
        for (const QString &group : groups) {
            SCOPED_TRACE(
                (QString::fromLatin1(row.code) + QStringLiteral(": ") + file + QStringLiteral(", ") + group)
                    .toStdString());
            QVariantList values = given;
            for (int at = 0; at < int(row.values.size()); ++at)
                if (row.values[at].tok == Tok::ProcedureGroup) values[at] = group;
            QString where =
                QStringLiteral("r.RevenueID IN (SELECT v.RevenueID FROM RADIOLOGY..tbRadiologyRevenues "
                               "v WHERE v.SectionName = 'RADONCO') AND %1 AND %2")
                    .arg(onDays(QStringLiteral("r.TransDate"), today.addDays(-30), today), patients);
            if (group != QLatin1String("All Procedures"))
                where += QStringLiteral(" AND EXISTS (SELECT 1 FROM RADIOLOGY..tbBillExamListing b WHERE "
                                        "b.RevenueID = r.RevenueID AND b.ItemID = r.ItemID AND "
                                        "b.ReportGroupName = '%1')")
                             .arg(group);
            platform::Recordset rs = common::Open(
                QStringLiteral(
                    "SELECT COUNT(*), SUM(CASE WHEN r.Status = 'V' AND NOT (%1) THEN 1 ELSE 0 END), "
                    "SUM(CASE WHEN r.Status <> 'V' AND NOT (%1) THEN 1 ELSE 0 END), "
                    "SUM(CASE WHEN %1 THEN 1 ELSE 0 END) FROM RADIOLOGY..tbRadiologyRequests r "
                    "WHERE %2")
                    .arg(cancelled, where));
            QStringList expected;
            for (int i = 0; i < 4; ++i)
                expected << QString::number(rs.Text(i).toInt());
            const QString text = printed(row, launcher, values);
            const QRegularExpressionMatch m = total.match(text);
            if (expected.at(0) != QLatin1String("0")) ++withRequests;
            if (m.hasMatch() || expected.at(0) != QLatin1String("0")) {
                ASSERT_TRUE(m.hasMatch()) << text.toStdString();
                EXPECT_EQ(m.capturedTexts().mid(1), expected) << text.toStdString();
            }
            ++compared;
        }
    }
    EXPECT_EQ(compared, 21);
    EXPECT_GE(withRequests, 6) << "the demo holds radiation-oncology requests of several groups";
}
