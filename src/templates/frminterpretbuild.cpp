// The template editor's commands: the list and its search, one template
// loaded, New, Edit, Save, Delete, Cancel, the look-ups of the header
// fields, the section buttons and the printed list.
#include "templates/frminterpretbuild.h"

#include "templates/frmnucbuildresult.h"
#include "templates/frmresulttables.h"
#include "templates/statements.h"
#include "templates/template_exam_links.h"
#include "templates/template_rules.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/rights.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "editor/editor_tools.h"
#include "lookups/clsradiologist.h"
#include "lookups/codesearch_component.h"
#include "lookups/radiosearch_component.h"
#include "platform/services/services.h"
#include "platform/vb/characters.h"

#include <QApplication>

using common::Prog;
using namespace platform;

namespace {

} // namespace

// --- Loading -------------------------------------------------------------------------

void frmInterpretBuild::Form_Load()
{
    // The section buttons are painted only when the colour scheme returns colours; otherwise they
    // keep their own.
    if (const auto colors = common::ApplyColorScheme({this, Shape2, Label6}))
        for (int i = 1; i <= 11; ++i)
            optDepartment(i)->SetBackColor(colors->band);
    EntryMode.clear();
    if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, 11);
    grdTable->SetColWidth(0, 200);
    grdTable->SetColWidth(1, 1000);
    grdTable->SetColWidth(2, 5500);
    LoadInterpretationList();
    SearchChanged = false;
    tabBuild->SetTab(0);
    // Called directly so that the result table button and Frame3 match the list tab from the
    // start.
    tabBuild_Click();
    Frame3->SetVisible(false);
    setTitle();
}

void frmInterpretBuild::setTitle()
{
    Label6->SetCaption(Prog.CurrentSectionName + QStringLiteral(" Interpretation Maintenance"));
}

void frmInterpretBuild::optDepartment_Click(int Index)
{
    // The section must be selected first: the steps below read it from Prog, including the setup,
    // the shared search object and the list.
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    Dunmer::ProgramRadioSearch().RevenueID = Prog.CurrentRevenueID;
    // runSave takes the section from Prog at the time of saving. Emptying the fields keeps a
    // template loaded under the former section from being saved under the new one.
    ClearEntryFields();
    tabBuild->SetTab(0);
    LoadInterpretationList();
    // After a section change the button shows for NU only, where Command1_Click opens
    // frmNucBuildResult.
    Command1->SetVisible(Prog.CurrentRevenueID == QLatin1String("NU"));
    setTitle();
}

void frmInterpretBuild::tabBuild_Click()
{
    // Tab 1 is the entry page and tab 0 the list; the result table button and Frame3 are for the
    // entry page only.
    const bool entry = tabBuild->Tab() == 1;
    cmdResultTable->SetEnabled(entry);
    Frame3->SetVisible(entry);
}

// --- The list --------------------------------------------------------------------------

void frmInterpretBuild::LoadInterpretationList()
{
    // Redrawing is off while the rows are replaced, so each way out has to turn it on again, the
    // failing one included.
    grdTable->SetRedraw(false);
    try {
        Recordset rows = common::Open(templates::sql::ViewInterpretation(
            Prog.CurrentRevenueID, txtSearch->Text(), Prog.CurrentDoctorID));
        // A search that matches nothing shows an empty list: keeping the
        // last one would offer templates the search does not name.
        grdTable->SetDataSource(rows);
        // The widths are set again after the new rows are bound. The column count is tested first,
        // since it depends on what the query returned.
        grdTable->SetColWidth(0, 200);
        if (grdTable->Cols() > 1) grdTable->SetColWidth(1, 1000);
        if (grdTable->Cols() > 2) grdTable->SetColWidth(2, 5500);
    } catch (const std::exception &e) {
        grdTable->SetRedraw(true);
        MsgBox(QStringLiteral("The list of templates could not be read: ") + ErrorText(e), vbExclamation,
               common::ProgramTitle);
        return;
    }
    grdTable->SetRedraw(true);
    if (Prog.CurrentRevenueID == QLatin1String("WC")) Label62->SetCaption(QStringLiteral("Sonologist"));
}

void frmInterpretBuild::LoadInterpretation(const QString &code)
{
    Dunmer::clsRadioSearch &search = Dunmer::ProgramRadioSearch();
    // The search object is shared by the whole program, so a section filter left by an earlier
    // search is cleared before this one.
    search.SectionID.clear();
    search.RevenueID = Prog.CurrentRevenueID;
    bool found = false;
    try {
        found = search.SearchListing(code, 201, true);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The template could not be read: ") + ErrorText(e), vbExclamation,
               common::ProgramTitle);
        return;
    }
    if (!found) {
        MsgBox(QStringLiteral("Sorry, the interpretation you selected cannot be found."), vbExclamation,
               common::ProgramTitle);
        // The code came from the grid, so a template that can't be found means the list may be out
        // of date; it is read again.
        LoadInterpretationList();
        return;
    }
    // This is a reference into the shared search object, and t.Normal is still read further down.
    // Don't start another search on that object before then, or the values may belong to a
    // different record.
    const Galvet::clsInterpretation &t = search.Interpretation();
    txtCode->SetText(t.Code);
    txtDescription->SetText(t.Description);
    txtSectionID->SetText(t.SectionID);
    txtSection->SetText(t.SectionName);
    txtInterpretation->SetTextRTF(templates::WithoutStoredBreaks(t.Interpretation));
    tabBuild->SetTab(1);
    txtCode->SetFocus();
    txtExamID->SetText(t.ExamCode);
    // The search has already filled the code, description, section and text. This second read adds
    // the names, sex, classification and equipment, so if it fails the window stays partly filled,
    // with a message.
    try {
        Recordset row =
            common::Open(templates::sql::TemplateExamAndDoctor(txtCode->Text(), Prog.CurrentRevenueID));
        if (!row.Eof()) {
            txtExamName->SetText(row.Text(QStringLiteral("ExamName")));
            txtRadio->SetText(row.Text(QStringLiteral("RadName")));
            txtRadioID->SetText(row.Text(QStringLiteral("RadCode")));
            const QString gender = row.Text(QStringLiteral("Gender"));
            // Anything other than exactly M or F, an empty value included, selects the no-data
            // button.
            if (gender == QLatin1String("M"))
                optMale->SetValue(true);
            else if (gender == QLatin1String("F"))
                optFemale->SetValue(true);
            else
                optNoData->SetValue(true);
        } else {
            txtExamName->SetText(QString());
        }
        // Button 0 stands for normal and button 1 for not normal. runSave reads only button 0, so
        // the two places must agree on this.
        optClassification(templates::IsNormal(t.Normal) ? 0 : 1)->SetValue(true);
        Recordset own = common::Open(templates::sql::TemplateRow(code, Prog.CurrentRevenueID));
        // Equipment is taken only when the code gives exactly one row in this section; with none
        // or several the box is left alone.
        if (own.RecordCount() == 1) txtEquipment->SetText(own.Text(QStringLiteral("Equipment")));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The template could not be read: ") + ErrorText(e), vbExclamation,
               common::ProgramTitle);
    }
}

void frmInterpretBuild::ClearEntryFields()
{
    for (TextBox *box : {txtCode.get(), txtDescription.get(), txtSectionID.get(), txtSection.get(),
                         txtExamID.get(), txtExamName.get(), txtRadio.get(), txtRadioID.get()})
        box->SetText(QString());
    txtInterpretation->SetText(QString());
    // With all three buttons off, GenderValue receives false for both sexes, just as when the
    // no-data button is chosen, so both cases are stored alike. EntryMode is not touched here; New
    // and Edit set it.
    for (OptionButton *sex : {optFemale.get(), optMale.get(), optNoData.get()})
        sex->SetValue(false);
    txtEquipment->SetText(QString());
}

// --- Commands ----------------------------------------------------------------------------

void frmInterpretBuild::cmdNew_Click()
{
    ClearEntryFields();
    common::LogRemark(QStringLiteral("Click Add; "));
    tabBuild->SetTab(1);
    // The mode makes cmdSave_Click insert instead of update, and it switches on the code check in
    // txtCode_LostFocus.
    EntryMode = QStringLiteral("NEW");
    txtCode->SetText(QStringLiteral("NEW"));
    txtDescription->SetFocus();
}

void frmInterpretBuild::cmdEdit_Click()
{
    EntryMode = QStringLiteral("EDIT");
    // Row 0 is the heading, so more than one row means there is a template to load. Column 1 of
    // the selected row holds its code.
    if (grdTable->Rows() > 1) LoadInterpretation(grdTable->TextMatrix(grdTable->Row(), 1));
    common::LogRemark(QStringLiteral("Click Edit; "));
}

void frmInterpretBuild::cmdSave_Click()
{
    if (txtCode->Text().isEmpty()) {
        MsgBox(QStringLiteral("Please select an interpretation first."), vbInformation, common::ProgramTitle);
        return;
    }
    // Authorization comes before runSave, which under a setup login records the authorized
    // employee as the user.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    // Only the mode NEW inserts; an empty mode or EDIT updates. On failure runSave has already
    // shown the reason, and the return keeps the entry in the window, with no remark logged.
    if (!runSave(EntryMode == QLatin1String("NEW"))) return;
    // The remark needs the code, so it is logged before ClearEntryFields empties the box.
    common::LogRemark(QStringLiteral("Click Save ") + txtCode->Text().trimmed() + QStringLiteral("; "));
    MsgBox(QStringLiteral("The entry has been saved."), vbInformation, common::ProgramTitle);
    ClearEntryFields();
    tabBuild->SetTab(0);
    LoadInterpretationList();
}

bool frmInterpretBuild::runSave(bool insert)
{
    templates::TemplateFields fields;
    fields.revenueId = Prog.CurrentRevenueID;
    fields.code = txtCode->Text();
    fields.description = txtDescription->Text();
    fields.sectionId = txtSectionID->Text();
    // The text is taken as RTF, so its formatting is stored with it.
    fields.rtf = txtInterpretation->TextRTF();
    fields.normal = templates::NormalValue(optClassification(0)->Value());
    fields.examCode = txtExamID->Text();
    fields.radCode = txtRadioID->Text();
    fields.gender = templates::GenderValue(optMale->Value(), optFemale->Value());
    // Under a setup login the change is recorded for the administrator who authorized it,
    // otherwise for the employee who is logged in.
    const QString user = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        templates::SaveTemplate(fields, insert, user, Prog.CurrentSectionForm);
    } catch (const std::exception &e) {
        // The template and its audit row went together or not at all: the
        // typed text stays in the window to be saved again.
        MsgBox(QStringLiteral("The entry was not saved: ") + ErrorText(e) +
                   QStringLiteral("\n\nThe template stays in the window; nothing of it was stored."),
               vbCritical, common::ProgramTitle);
        return false;
    }
    return true;
}

void frmInterpretBuild::cmdDelete_Click()
{
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    if (MsgBox(QStringLiteral("Are you sure to Delete the Coded Result? "), vbYesNo | vbQuestion,
               common::ProgramTitle) != vbYes)
        return;
    try {
        // The code comes from the entry box, not from the selected grid row, so a template has to
        // be loaded with Edit to be the one deleted.
        common::Run(templates::sql::DeleteInterpret(Prog.CurrentRevenueID, txtCode->Text()));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The template was not deleted: ") + ErrorText(e), vbCritical,
               common::ProgramTitle);
        return;
    }
    MsgBox(QStringLiteral("Record Successfully Deleted!"), vbInformation, common::ProgramTitle);
    common::LogRemark(QStringLiteral("Click Delete Code") + txtCode->Text().trimmed() + QStringLiteral("; "));
    tabBuild->SetTab(0);
    LoadInterpretationList();
    // The list has just been read, so no search change is pending.
    SearchChanged = false;
}

void frmInterpretBuild::cmdCancel_Click()
{
    // The question is asked only when the code box holds something. With an empty code the other
    // fields are dropped without asking.
    if (!txtCode->Text().isEmpty() &&
        MsgBox(QStringLiteral("Current entry will not be saved! Do you want to continue?"),
               vbYesNo | vbQuestion, common::ProgramTitle) != vbYes)
        return;
    ClearEntryFields();
    tabBuild->SetTab(0);
    LoadInterpretationList();
}

void frmInterpretBuild::cmdRefresh_Click()
{
    common::LogRemark(QStringLiteral("Click Refresh; "));
    LoadInterpretationList();
}

void frmInterpretBuild::txtCode_LostFocus()
{
    if (EntryMode != QLatin1String("NEW")) return;
    // Leaving for Close or Cancel, or the window going, is no entry of a
    // code: the user is not held in the box on the way out.
    const QWidget *next = QApplication::focusWidget();
    // focusWidget gives null when no widget of the program has the focus, for example after the
    // user switches to another program; no message should pull them back then.
    if (!next || next == cmdClose.get() || next == cmdCancel.get() || !isVisible()) return;
    if (txtCode->Text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter a valid code."), vbInformation, common::ProgramTitle);
        txtCode->SetFocus();
        return;
    }
    try {
        // Any row means the section already holds the code: the user is told and put back in the
        // box. The typed code is not changed.
        if (!common::Open(templates::sql::CheckExistInterpretation(Prog.CurrentRevenueID, txtCode->Text()))
                 .Eof()) {
            MsgBox(QStringLiteral("Code already existed..."), vbInformation, QStringLiteral("Message"));
            txtCode->SetFocus();
        }
    } catch (const std::exception &) {
        // The check is a help only: the insert refuses a code the section holds.
    }
}

void frmInterpretBuild::Command1_Click()
{
    if (Prog.CurrentRevenueID != QLatin1String("NU"))
        frmResultTables::Default().Show(vbModal);
    else
        frmNucBuildResult::Default().Show(vbModal);
}

// --- The exam links and the measurement table -------------------------------------------

void frmInterpretBuild::cmdSaveExam_Click()
{
    // After a successful link the focus returns to the exam box, ready for the next exam;
    // otherwise it stays where it is.
    if (templates::SaveTemplateExamLink(txtExamID->Text(), txtExamName->Text(), txtCode->Text()))
        txtExamID->SetFocus();
}

void frmInterpretBuild::cmdExamDel_Click()
{
    templates::DeleteTemplateExamLink(txtExamID->Text(), txtExamName->Text(), txtCode->Text());
}

void frmInterpretBuild::cmdResultTable_Click()
{
    // The code is read from the box at each click, so the table follows the template now in the
    // window.
    table->Toggle(txtCode->Text());
}

void frmInterpretBuild::lblUpdate_Click()
{
    table->Update(txtCode->Text());
}

void frmInterpretBuild::lblCancelNoResult_Click()
{
    table->Cancel();
}

void frmInterpretBuild::ClearResultTable()
{
    table->Clear();
}

// --- Look-ups ---------------------------------------------------------------------------

void frmInterpretBuild::cmdExam_Click()
{
    const QString form = Prog.CurrentSectionForm;
    // The list numbers match those in frmBuildFormFormats, except that NUCLEAR has no case here
    // and so uses list 21.
    int list = 21;
    if (form == QLatin1String("XRAY"))
        list = 29;
    else if (form == QLatin1String("CTSCAN"))
        list = 14;
    else if (form == QLatin1String("ULTRA"))
        list = 27;
    searchExam(list);
}

void frmInterpretBuild::searchExam(int list)
{
    try {
        Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
        // The current section is passed only for list 21, the one cmdExam_Click uses for section
        // forms without a case of their own.
        if (list == 21) search.OtherSectionID = Prog.CurrentRevenueID;
        // A failed search or a missing record leaves both exam boxes as they were; they change
        // together or not at all.
        if (!search.SearchListing(txtExamID->Text().trimmed(), list)) return;
        const Sollen::ExamFound *exam = search.ExamRecordOfList(list);
        if (!exam) return;
        txtExamID->SetText(exam->ResultCode);
        txtExamName->SetText(exam->Name);
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly, common::ProgramTitle);
    }
}

void frmInterpretBuild::cmdRadio_Click()
{
    try {
        clsRadiologist doctor;
        if (!doctor.Validate(txtRadioID->Text())) return;
        // The code found replaces what was typed, so text such as a name ends up as the doctor's
        // code, which runSave stores.
        txtRadioID->SetText(doctor.DoctorID);
        txtRadio->SetText(doctor.FirstName + QLatin1Char(' ') + doctor.LastName);
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly, common::ProgramTitle);
    }
}

void frmInterpretBuild::cmdSection_Click()
{
    try {
        // This is the same shared object that LoadInterpretation uses, here with list 202 instead
        // of 201.
        Dunmer::clsRadioSearch &search = Dunmer::ProgramRadioSearch();
        if (!search.SearchListing(txtSectionID->Text(), 202, true)) return;
        txtSectionID->SetText(search.Section().FoundSectionID);
        txtSection->SetText(search.Section().SectionName);
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly, common::ProgramTitle);
    }
}

// --- The toolbar's alignment tools --------------------------------------------------

void frmInterpretBuild::SelectAlignLeft()
{
    // The tools may not exist yet; the alignment commands then do nothing.
    if (tools_) tools_->SelectAlignLeft();
}
void frmInterpretBuild::SelectAlignCenter()
{
    if (tools_) tools_->SelectAlignCenter();
}
void frmInterpretBuild::SelectAlignRight()
{
    if (tools_) tools_->SelectAlignRight();
}

// --- The printed list ------------------------------------------------------------------

bool frmInterpretBuild::OpenMainReport1(const QString &strReportFileName, QVariantList &strParameters)
{
    // Parameters are cut in the caller's own list, since it is passed by reference. A text of 1200
    // characters keeps its first 1000, and one of exactly 1000 is unchanged.
    for (QVariant &value : strParameters)
        if (platform::CharacterCount(value.toString()) > 1000)
            value = platform::LeftCharacters(value.toString(), 1000);
    ModFunc::LoadReport(strReportFileName, QStringLiteral("RADIOLOGY"), strParameters);
    platform::Report *report = common::CurrentReport();
    // Both are tested because the report is used just below. On false the caller skips ShowReport.
    if (!Prog.ReportLoading || !report) return false;
    report->SetHospitalName(Prog.HospitalName);
    report->SetHospitalAddress(Prog.HospitalAddress);
    return true;
}

void frmInterpretBuild::cmdPrint_Click()
{
    SetMousePointer(vbHourglass);
    // The report takes its parameters by position, so this order must match the report file. The
    // last one is the code in the entry box, which may be empty.
    QVariantList parameters{Prog.HospitalName, Prog.HospitalAddress, Prog.CurrentRevenueID,
                            txtCode->Text().trimmed()};
    const QString file = ProgramFolder() + QStringLiteral("\\Reports\\CodedInterpretation.rpt");
    if (OpenMainReport1(file, parameters)) {
        try {
            ModFunc::ShowReport(true, QStringLiteral("List of Coded Interpratation"), false, 1, QString(),
                                QString(), QString(), QString(), QString());
        } catch (const std::exception &e) {
            // The report was loaded but could not be shown, so it is released before the message
            // and does not remain the current one.
            common::ReleaseCurrentReport();
            MsgBox(QStringLiteral("The list of coded interpretations could not be shown: ") + ErrorText(e),
                   vbCritical, common::ProgramTitle);
        }
    }
    // An error from ShowReport is caught above, so the hourglass is removed after a failed display
    // too.
    SetMousePointer(vbDefault);
}

namespace templates {

void OpenInterpretationEditor()
{
    // The window is modal, so this call returns only once the editor has been closed.
    frmInterpretBuild::Default().Show(vbModal);
}

} // namespace templates
