/*
 * Wires the editor's helper objects to the controls of one form, so that tests can work them as a
 * user would. Design places the controls, then builds the tools, the template panel and the
 * dictation on top of them and routes clicks and mouse moves to them. The helpers read the request
 * through lambdas over the form's public fields, so a test can change those fields between
 * actions. Form_Unload releases the helpers before the window goes.
 */
#pragma once
// A small window that carries the editor's tools as the result window and the
// template editor do: the text, the toolbar, the page and line labels, Insert
// Table, the picture button, the File menu, the ruler, the template panel
// and Dictate.

#include "editor/dictation.h"
#include "editor/editor_tools.h"
#include "editor/ruler.h"
#include "editor/table_insert.h"
#include "editor/template_panel.h"
#include "platform/forms/forms.h"

#include <memory>

class frmEditorHost : public platform::Form {
    RAD_FORM(frmEditorHost)
public:
    RAD_CONTROL(Toolbar, tbrFormatting);
    RAD_CONTROL(RichTextBox, txtInterpretation);
    RAD_CONTROL(Label, Label38);
    RAD_CONTROL(Label, lblPageNum);
    RAD_CONTROL(Label, lblLineBreaks);
    RAD_CONTROL(CommandButton, cmdInsert);
    RAD_CONTROL(CommandButton, cmdInsertImage);
    RAD_CONTROL(CommandButton, cmdDictate);
    RAD_CONTROL(Menu, mnuFile);
    RAD_CONTROL(Menu, mnuSaveas);
    RAD_CONTROL(Menu, open);
    platform::Ctl<asRuler1> asRuler11{this, "asRuler11"};
    RAD_CONTROL(CommandButton, cmdNormalTemp);
    RAD_CONTROL(CommandButton, cmdCodedTemp);
    RAD_CONTROL(PictureBox, pctInterpretations);
    RAD_CONTROL(Label, Label33);
    RAD_CONTROL(TextBox, txtInterpretSearch);
    RAD_CONTROL(FlexGrid, grdInterpretations);
    RAD_CONTROL(RichTextBox, txtInterpretPreview);
    RAD_CONTROL(TextBox, txtInterpretationCode);
    RAD_CONTROL(TextBox, txtRadioID);
    platform::CtlArray<platform::OptionButton> optSex{this, "optSex"};

    // The request, as result entry's opening sets it.
    QString ReqRevenueID = QStringLiteral("XR");
    QString ReqExamCode;
    // Filled by the template panel's normalLoaded callback with the RTF that it reports.
    QString LoadedResultRTF;
    // The template editor's variant: 43 lines a page and no section.
    bool TemplateEditor = false;

    // All three are null until Design has run and again after Form_Unload. They are declared after
    // the controls they work on, so they are also destroyed before them.
    std::unique_ptr<editor::EditorTools> tools;
    std::unique_ptr<editor::TemplatePanel> templates;
    std::unique_ptr<editor::Dictation> dictation;

protected:
    void Design() override
    {
        SetCaption(QStringLiteral("Result Entry: SANTOS, ANA"));
        Move(0, 0, 14000, 9000);
        mnuFile->SetCaption(QStringLiteral("&File"));
        mnuSaveas->SetCaption(QStringLiteral("&Save As"));
        open->SetCaption(QStringLiteral("&Open"));
        mnuFile->Add(mnuSaveas);
        mnuFile->Add(open);
        AddMenu(mnuFile);
        tbrFormatting->Move(120, 0, 9000, 420);
        asRuler11->Move(120, 450, 11775, 255);
        asRuler11->SetRulerMode(1);
        txtInterpretation->Move(120, 720, 11775, 6000);
        Label38->SetCaption(QStringLiteral("Page"));
        Label38->Move(12000, 720, 600, 255);
        lblPageNum->Move(12600, 720, 600, 255);
        lblPageNum->SetCaption(QStringLiteral("1"));
        lblLineBreaks->Move(13200, 720, 600, 255);
        lblLineBreaks->SetCaption(QStringLiteral("1"));
        cmdInsert->SetCaption(QStringLiteral("&Insert Table"));
        cmdInsert->Move(120, 6800, 1500, 375);
        cmdInsertImage->SetCaption(QStringLiteral("Image"));
        cmdInsertImage->Move(1700, 6800, 1200, 375);
        cmdDictate->Move(3000, 6800, 1200, 375);
        cmdNormalTemp->Move(4300, 6800, 1400, 375);
        cmdCodedTemp->Move(5800, 6800, 1400, 375);
        txtInterpretationCode->Move(7300, 6800, 900, 315);
        txtRadioID->Move(8300, 6800, 900, 315);
        optSex(0)->SetCaption(QStringLiteral("Male"));
        optSex(0)->Move(9300, 6800, 900, 255);
        optSex(1)->SetCaption(QStringLiteral("Female"));
        optSex(1)->Move(10300, 6800, 900, 255);

        editor::EditorToolsOptions options;
        // The template editor gets its page length as a fixed default and has no image button;
        // result entry gives a section instead, asked for through a callback.
        if (TemplateEditor) {
            options.defaultLinesPerPage = 43;
            options.imageButton = false;
        } else {
            options.sectionCode = [this] { return ReqRevenueID; };
        }
        // Cuts the 13 characters of "Result Entry:" off the caption, so the suggested name follows
        // the patient shown there. A caption with a prefix of another length would be cut in the
        // wrong place.
        options.saveAsName = [this] { return Caption().mid(13); };
        // The options are handed over here, so they have to be complete by this line.
        tools = std::make_unique<editor::EditorTools>(txtInterpretation, options);
        // The buttons are built first, because AttachToolbar then connects this toolbar to the
        // tools.
        editor::EditorTools::BuildToolbar(tbrFormatting);
        tools->AttachToolbar(tbrFormatting);
        tools->AttachIndicator(lblPageNum, lblLineBreaks);
        editor::EditorTools::AttachIndicatorNotes(lblPageNum, Label38);
        mnuSaveas->Click = [this] { tools->SaveAs(); };
        open->Click = [this] { tools->Open(); };
        cmdInsertImage->Click = [this] { tools->InsertImage(); };
        cmdInsert->Click = [this] { editor::InsertTableCommand(*txtInterpretation); };
        // Only the horizontal position matters to the ruler, so the other three arguments are
        // ignored.
        txtInterpretation->MouseMove = [this](int, int, double X, double) { asRuler11->MouseMoved(X); };

        // Filled by position: the order here must follow the order of the struct's members, and
        // two controls of the same type could be swapped without a compile error.
        editor::TemplatePanelControls c{this,
                                        cmdNormalTemp,
                                        cmdCodedTemp,
                                        pctInterpretations,
                                        Label33,
                                        txtInterpretSearch,
                                        grdInterpretations,
                                        txtInterpretPreview,
                                        txtInterpretationCode,
                                        txtInterpretation};
        editor::TemplateRequest r;
        // The panel gets functions and not values, so it sees the section, exam, reader and sex as
        // they stand when it asks.
        r.section = [this] { return ReqRevenueID; };
        r.exam = [this] { return ReqExamCode; };
        r.reader = [this] { return txtRadioID->Text(); };
        // Only the "Male" button is read, so with neither button chosen the answer is the same as
        // for "Female".
        r.male = [this] { return optSex(0)->Value(); };
        r.normalLoaded = [this](const QString &rtf) { LoadedResultRTF = rtf; };
        templates = std::make_unique<editor::TemplatePanel>(c, r);
        dictation = std::make_unique<editor::Dictation>(cmdDictate, txtInterpretation);
    }
    // Releases the helpers in the reverse of the order in which Design built them, while the
    // controls they refer to still exist.
    void Form_Unload(int &) override
    {
        dictation.reset(); // dictation stops with the window
        templates.reset();
        tools.reset();
    }
};
