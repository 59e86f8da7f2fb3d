#pragma once
// The interpretation template editor: the current section's coded
// interpretation templates (a ready-made result text with its exam,
// radiologist, patient sex and normal/complicated classification), listed
// and searched on the "Listing" tab, created, edited, saved and deleted on
// the "Add / Edit" tab, and printed as the list of coded interpretations.
//
// The main window shows it modal; nothing passes in or back. Its rules live
// in template_rules.h, the template's exam links in template_exam_links.h
// and its measurement table in measurement_table.h, its statements in
// statements.h; the toolbar, page counter and file commands are the
// editor's tools.

#include "editor/editor_tools.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"
#include "templates/measurement_table.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class frmInterpretBuild : public platform::Form {
    RAD_FORM(frmInterpretBuild)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);

    RAD_CONTROL(Frame, Frame1); // "Commands"
    RAD_CONTROL(CommandButton, cmdNew);
    RAD_CONTROL(CommandButton, cmdEdit);
    RAD_CONTROL(CommandButton, cmdRefresh);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(CommandButton, cmdResultTable);
    RAD_CONTROL(CommandButton, Command1); // "ResultEntry"

    RAD_CONTROL(TabControl, tabBuild);
    // Tab 0 "Listing".
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(FlexGrid, grdTable);

    // Tab 1 "Add / Edit": the header fields.
    RAD_CONTROL(Frame, Frame3);
    RAD_CONTROL_ARRAY(Label, lblField);
    RAD_CONTROL(TextBox, txtExamID);
    RAD_CONTROL(TextBox, txtExamName);
    RAD_CONTROL(CommandButton, cmdExam);
    RAD_CONTROL(Frame, Frame10); // "Sex"
    RAD_CONTROL(OptionButton, optMale);
    RAD_CONTROL(OptionButton, optFemale);
    RAD_CONTROL(OptionButton, optNoData);
    RAD_CONTROL(TextBox, txtEquipment);
    RAD_CONTROL(Label, Label62); // " Radiologist : "
    RAD_CONTROL(TextBox, txtRadioID);
    RAD_CONTROL(CommandButton, cmdRadio);
    RAD_CONTROL(TextBox, txtRadio);
    RAD_CONTROL(TextBox, txtCode);
    RAD_CONTROL(TextBox, txtDescription);
    RAD_CONTROL(TextBox, txtSectionID);
    RAD_CONTROL(TextBox, txtSection);
    RAD_CONTROL(CommandButton, cmdSection);
    RAD_CONTROL(CommandButton, cmdSaveExam);
    RAD_CONTROL(CommandButton, cmdExamDel);
    RAD_CONTROL(Frame, Frame8);
    RAD_CONTROL(Label, Label13); // "Classification"
    RAD_CONTROL_ARRAY(OptionButton, optClassification);
    // The template text and its tools.
    RAD_CONTROL(Toolbar, tbrFormatting);
    RAD_CONTROL(Label, lblPageNum);
    RAD_CONTROL(Label, lblLineBreaks);
    RAD_CONTROL(RichTextBox, txtInterpretation);
    RAD_CONTROL(CommandButton, cmdInsert);
    RAD_CONTROL(Frame, Frame5);
    RAD_CONTROL(CommandButton, open);      // "Open File"
    RAD_CONTROL(CommandButton, mnuSaveas); // "Save File"
    RAD_CONTROL(CommandButton, cmdDelete); // "&Delete File"
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdCancel);

    // The template's measurement table, a frame over the editor.
    RAD_CONTROL(Frame, fraResultTable);
    RAD_CONTROL(Label, Label22);           // "Examinations Without Result"
    RAD_CONTROL(Label, lblUpdate);         // "Update"
    RAD_CONTROL(Label, lblCancelNoResult); // "Cancel"
    RAD_CONTROL(TextBox, txtHead1);
    RAD_CONTROL(TextBox, txtHead2);
    RAD_CONTROL(TextBox, txtSubHead1);
    RAD_CONTROL(TextBox, txtSubHead2);
    RAD_CONTROL(TextBox, txtSubHead3);
    RAD_CONTROL(TextBox, txtSubHead4);
    RAD_CONTROL(TextBox, txtFieldRow1);
    RAD_CONTROL(TextBox, txtFieldRow2);
    RAD_CONTROL(TextBox, txtFieldRow3);
    RAD_CONTROL(TextBox, txtFieldRow4);
    RAD_CONTROL(TextBox, txtFieldRow5);
    RAD_CONTROL(TextBox, txtFieldRow6);
    RAD_CONTROL(TextBox, txtFieldRow7);
    RAD_CONTROL_ARRAY(TextBox, txtResultGrid); // entries 0 to 27, row by row

    // The measurement table's rules over the frame's boxes; made with the
    // boxes each time the window loads.
    std::optional<templates::MeasurementTable> table;

    // "NEW" after New, "EDIT" after Edit, "" before either.
    QString EntryMode;
    // A key was typed in the search box since the list was last loaded
    // from it.
    bool SearchChanged = false;

    // The commands, as their buttons and keys run them.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void cmdRefresh_Click();
    void cmdExam_Click();
    void cmdRadio_Click();
    void cmdSection_Click();
    void cmdPrint_Click();
    void optDepartment_Click(int Index);
    void cmdSaveExam_Click();
    void cmdExamDel_Click();
    void cmdResultTable_Click();
    void lblUpdate_Click();
    void lblCancelNoResult_Click();
    void Command1_Click(); // "ResultEntry"

    // The list, one template into the fields, the fields emptied.
    void LoadInterpretationList();
    void LoadInterpretation(const QString &code);
    void ClearEntryFields();
    void ClearResultTable();
    // Opens the report file with the parameters by position (values past
    // 1,000 characters cut, in the caller's list too). False when it could
    // not be opened (the user was told).
    bool OpenMainReport1(const QString &strReportFileName, QVariantList &strParameters);

    // The toolbar's alignment tools.
    void SelectAlignLeft();
    void SelectAlignCenter();
    void SelectAlignRight();

    editor::EditorTools *Tools() const { return tools_.get(); }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Resize() override;

private:
    void designHeaderFields(QWidget *page);
    void designTextArea(QWidget *page);
    void designResultTable();
    void wireHandlers();
    void tabBuild_Click();
    void txtCode_LostFocus();
    void setTitle();
    void searchExam(int list);
    bool runSave(bool insert);

    std::unique_ptr<editor::EditorTools> tools_;
};

namespace templates {
// The main window's "Interpretation": the editor shown modal.
void OpenInterpretationEditor();
} // namespace templates
