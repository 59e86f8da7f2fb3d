/*
 * Runs one press of a report launcher from start to finish. RunReport checks the dates, finds the
 * catalogue row for the launcher's code and the current client, and hands it to produceRow, which
 * does the row's preliminary step, tests the report file, collects the parameter values and opens
 * the report. The launcher object carries state between these stages: the preliminary step writes
 * its title, month or selected code, and the values read them afterwards, so that order must hold.
 * Exceptions from producing the report end in one message in RunReport.
 */
#include "reports/dispatch_sequence.h"

#include "common/messages.h"
#include "common/reports.h"
#include "common/session.h"
#include "common/state.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "lookups/clsradiologist.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/errors.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"
#include "reports/frmdaterange.h"
#include "reports/launcher_own_reports.h"
#include "reports/launcher_window.h"
#include "reports/statements.h"

namespace reports {

using common::Prog;

namespace {

QString dispatchUserName()
{
    const auto &user = components::Program.CurrentUser;
    return user ? user->employeename() : QString();
}

QString launcherDateText(ReportLauncher &w, Tok tok)
{
    // The three From tokens read the first date box; any other token falls to the second, so
    // callers pass date tokens only.
    return tok == Tok::From || tok == Tok::FromAs || tok == Tok::AsOfFrom ? w.mskRange1->Text()
                                                                          : w.mskRange2->Text();
}

QVariant launcherValue(ReportLauncher &w, const Value &v)
{
    // Text results stay strings, while False, True and Zero keep their Boolean and integer types
    // in the QVariant. With no default case, a compiler can warn when a new Tok is not handled.
    switch (v.tok) {
    case Tok::None:
        return QString();
    case Tok::From:
    case Tok::To:
        return launcherDateText(w, v.tok);
    case Tok::FromAs:
    case Tok::ToAs:
        return platform::vb::Format(launcherDateText(w, v.tok), QString::fromLatin1(v.text));
    case Tok::AsOfFrom:
        return QStringLiteral("As of ") +
               platform::vb::Format(launcherDateText(w, v.tok), QStringLiteral("mmmm dd, yyyy"));
    case Tok::HospitalName:
        return Prog.HospitalName;
    case Tok::HospitalAddress:
        return Prog.HospitalAddress;
    case Tok::RevenueID:
        return Prog.CurrentRevenueID;
    case Tok::SectionName:
        return Prog.CurrentSectionName;
    case Tok::SectionForm:
        return Prog.CurrentSectionForm;
    case Tok::DepartmentLabel:
        return QString(); // nothing names the department in titles
    case Tok::SubCode:
        return w.ReportSubCode;
    case Tok::RevID:
        return w.RevID;
    case Tok::PatientType:
        return w.PatientType;
    case Tok::Title:
        return w.ReportTitle;
    case Tok::Month:
        return w.ReportMonth;
    case Tok::Selected:
        return w.SelectedCode;
    case Tok::UserCode:
        return common::UserEmployeeCode();
    case Tok::UserName:
        return dispatchUserName();
    case Tok::Text:
        return QString::fromLatin1(v.text);
    case Tok::False:
        return false;
    case Tok::True:
        return true;
    case Tok::Zero:
        return 0;
    case Tok::CompanyCode:
    case Tok::ExamCode:
    case Tok::ItemCode:
    case Tok::GroupBySection:
    case Tok::ProcedureGroup:
    case Tok::DoctorID:
        return w.Input(v.tok);
    }
    return QString();
}

QString launcherReportPath(const char *file)
{
    return platform::ProgramFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(file);
}

// The steps before the file. False ends the press.
bool runStepsBefore(ReportLauncher &w, const CatalogueRow &row, const QString &code)
{
    // Returning false ends the press, either because the user must correct something or because
    // the step itself was the whole job. True lets produceRow go on to the file.
    switch (row.before) {
    case Before::None:
        return true;
    case Before::LogbookPatientType:
        // PatientType is set before the title is worked out, so a title built from that token sees
        // the new choice.
        w.PatientType = w.PatientTypeChosen();
        w.ReportTitle = launcherValue(w, row.title).toString() + QString::fromLatin1(row.titleText);
        return true;
    case Before::SetTitle:
        w.ReportTitle = launcherValue(w, row.title).toString() + QString::fromLatin1(row.titleText);
        return true;
    case Before::SetMonth:
        w.ReportMonth = platform::vb::Format(w.mskRange2->Text(), QStringLiteral("mmmm"));
        return true;
    case Before::WasteStatement:
        common::Run(
            sql::FilmsWasted(platform::vb::Format(w.mskRange1->Text(), QStringLiteral("mm/dd/yyyy")),
                             common::UserEmployeeCode(),
                             platform::vb::Format(w.mskRange2->Text(), QStringLiteral("mm/dd/yyyy"))));
        return true;
    case Before::DoctorPick: {
        Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
        // A refused list leaves SelectedCode as it was, since the press ends here; the radiologist
        // pick below clears it and goes on.
        if (!search.SearchListing(QString(), 1)) {
            platform::MsgBox(QStringLiteral("Invalid Doctor Code."), platform::vbInformation,
                             common::ProgramTitle);
            return false;
        }
        w.SelectedCode = search.DoctorRecord().ResultCode;
        return true;
    }
    case Before::RadiologistPick: {
        clsRadiologist doctor;
        w.SelectedCode = doctor.Validate(QString()) ? doctor.DoctorID : QString();
        return true;
    }
    case Before::RequireRadiologist: {
        // The cast is unchecked: rows with this step, UserGroups or Own belong only in a catalogue
        // run from a frmDateRange.
        auto &launcher = static_cast<frmDateRange &>(w);
        if (launcher.txtRadioID->Text().trimmed().isEmpty()) {
            platform::MsgBox(QStringLiteral("Provide criteria for Radiologist field."), platform::vbOKOnly,
                             common::ProgramTitle);
            launcher.txtRadioID->SetFocus();
            return false;
        }
        RunOwnReport(launcher, code);
        return false;
    }
    case Before::UserGroups:
        static_cast<frmDateRange &>(w).pctPatientType->SetVisible(true);
        return false;
    case Before::Own:
        RunOwnReport(static_cast<frmDateRange &>(w), code);
        return false;
    case Before::Component:
        return true;
    }
    return true;
}

// Offers the report to the user as a workbook when the workstation's
// reporting settings allow it. A failed export is told; the report is
// shown all the same.
void offerWorkbookExport()
{
    if (!platform::GetSettingBoolean(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("REPORTING"),
                                     QStringLiteral("EXPORTENABLE"), false))
        return;
    platform::Report *report = common::CurrentReport();
    if (!report || !Prog.ReportLoading) return;
    const QString file = platform::ProgramFolder() + QStringLiteral("\\RadiologisPatientList_") +
                         platform::vb::Format(platform::vb::Now(), QStringLiteral("yyyy.MM.dd.hh.mm.ss")) +
                         QStringLiteral(".xls");
    if (platform::MsgBox(QStringLiteral("Do you want to export the file?"),
                         platform::vbYesNo | platform::vbInformation,
                         common::ProgramTitle) != platform::vbYes)
        return;
    // Only ReportError is handled here, and the report still opens after it. Another exception
    // passes up to RunReport, and ShowReport is then skipped.
    try {
        report->ExportOptions().DestinationType = platform::ExportDestination::DiskFile;
        report->ExportOptions().FormatType = platform::ExportFormat::Excel;
        report->ExportOptions().DiskFileName = platform::NativePath(file);
        report->ExportOptions().ExcelTabHasColumnHeadings = true;
        report->Export(false);
    } catch (const platform::ReportError &e) {
        platform::MsgBox(QStringLiteral("The report was not exported to ") + file + QStringLiteral(". ") +
                             e.message(),
                         platform::vbExclamation, common::ProgramTitle);
        return;
    }
    platform::MsgBox(QStringLiteral("Report was successfully exported to ") + file, platform::vbInformation,
                     QStringLiteral("Information"));
}

void produceRow(ReportLauncher &w, const CatalogueRow &row, const QString &code)
{
    // The step runs even for a row without a file, so a row can consist of its step alone.
    if (!runStepsBefore(w, row, code) || !row.file) return;
    w.ReportPath = launcherReportPath(row.file);
    // SilentMissing is tested first, so it wins over NoFileTest when a row carries both.
    if (row.marks & SilentMissing) {
        if (!ModFunc::FileExists(w.ReportPath)) return;
    } else if (!(row.marks & NoFileTest) && !common::ReportFileThere(w.ReportPath)) {
        return;
    }
    // Read only now, after the step, so that Title, Month and Selected hold what it has just set.
    const QVariantList values = ParameterValues(w, row.values);
    if (row.before == Before::Component) {
        auto &kestra = components::Program.KestraClasses;
        if (!kestra)
            throw components::ComponentError(
                91, QStringLiteral("Object variable or With block variable not set"));
        kestra->UseDefaultDatabase = true;
        kestra->OpenMainReport(w.ReportPath, values);
        return;
    }
    const QString database = row.database ? QString::fromLatin1(row.database) : QStringLiteral("RADIOLOGY");
    const QString caption = QString::fromLatin1(row.caption);
    const bool viewerOn = (row.marks & ViewerOn) != 0;
    // This path returns early: subreports and an export offer on an AtOnce row would be ignored.
    if (row.marks & AtOnce) {
        ModFunc::OpenAndShowReport(database, w.ReportPath, caption, viewerOn, values);
        return;
    }
    ModFunc::LoadReport(w.ReportPath, database, values);
    // Subreports are prepared after the main report is loaded and before it is shown. They use
    // RADIOLOGY even when the row names another database for the main report.
    for (const Subreport &sub : row.subreports)
        ModFunc::PrepareSubreport(QString::fromLatin1(sub.name), QStringLiteral("RADIOLOGY"),
                                  ParameterValues(w, sub.values));
    if (row.marks & ExportOffer) offerWorkbookExport();
    ModFunc::ShowReport(viewerOn, caption, false, 1, QString(), QString(), QString(), QString(), QString());
}

} // namespace

// Report parameters are filled by position, so the list keeps the row's order and length. A
// Tok::None entry becomes an empty string and is not skipped, which keeps the later values in
// their places.
QVariantList ParameterValues(ReportLauncher &launcher, const std::vector<Value> &values)
{
    QVariantList list;
    for (const Value &v : values)
        list << launcherValue(launcher, v);
    return list;
}

void RunReport(ReportLauncher &launcher, const Catalogue &catalogue)
{
    // The dates are checked first because the comparison below parses their text. Equal dates
    // pass, so a one-day period such as 12/13/2026 to 12/13/2026 is allowed.
    if (!launcher.DatesAreValid()) return;
    if (platform::vb::DateValue(launcher.mskRange1->Text()) >
        platform::vb::DateValue(launcher.mskRange2->Text())) {
        platform::MsgBox(QStringLiteral("The ending date must be equal or greater than ending date."),
                         platform::vbExclamation | platform::vbOKOnly, common::ProgramTitle);
        return;
    }
    launcher.SetMousePointer(platform::vbHourglass);
    launcher.ReportGtype = short(platform::vb::Val(Prog.CurrentGtype));
    const QString code = launcher.ReportCode.toUpper();
    const CatalogueRow *row = FindRow(catalogue, code, Prog.ClientCode);
    try {
        if (row) produceRow(launcher, *row, code);
    } catch (...) {
        // CurrentError describes the exception being handled, so it is called inside the handler.
        // The message names the row's caption when there is one, else the code.
        const platform::ErrorInfo e = platform::CurrentError();
        QString what = row && row->caption ? QString::fromLatin1(row->caption) : code;
        platform::MsgBox(QStringLiteral("The report \"") + what +
                             QStringLiteral("\" could not be produced. ") + e.Description,
                         platform::vbOKOnly, common::ProgramTitle);
    }
    // The launcher may have closed itself (an own report does).
    if (launcher.IsLoaded()) launcher.SetMousePointer(platform::vbDefault);
}

const CatalogueRow *FindRow(const Catalogue &catalogue, const QString &code, const QString &client)
{
    const QString upper = code.toUpper();
    for (const CatalogueRow &row : catalogue) {
        // Only the asked code is upper-cased, so catalogue codes must be written in capitals:
        // "statdoc" is looked up as "STATDOC".
        if (upper != QLatin1String(row.code)) continue;
        // A row without a client accepts any client and ends the search. A client's own row must
        // therefore stand before the general row of the same code: placed after it, a row for
        // "VAD" would never be reached.
        if (!row.client || client == QLatin1String(row.client)) return &row;
    }
    return nullptr;
}

} // namespace reports
