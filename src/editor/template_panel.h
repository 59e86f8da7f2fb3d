#pragma once
// Templates in the result editor: "Normal Temp." loads the one normal-findings
// template that fits the request at once, or lists them when several fit;
// "Coded Temp." lists the templates the server offers for the request. The
// floating panel holds a search box, the list and a preview; a double-click
// or Enter on a row replaces the result text by that template.
//
// The window declares the controls and hands them over in its Design():
//
//   editor::TemplatePanelControls c{this, cmdNormalTemp, cmdCodedTemp, pctInterpretations, Label33,
//                                   txtInterpretSearch, grdInterpretations, txtInterpretPreview,
//                                   txtInterpretationCode, txtInterpretation};
//   editor::TemplateRequest r;
//   r.section = [this] { return ReqRevenueID; };
//   r.exam = [this] { return ReqExamCode; };
//   r.reader = [this] { return txtRadioID->Text(); };
//   r.male = [this] { return optSex(0)->Value(); };
//   r.normalLoaded = [this](const QString &rtf) { LoadedResultRTF = rtf; };
//   templates_ = std::make_unique<editor::TemplatePanel>(c, r);

#include <QPointer>
#include <QString>

#include <functional>

namespace platform {
class Form;
class CommandButton;
class PictureBox;
class Label;
class TextBox;
class FlexGrid;
class RichTextBox;
} // namespace platform

namespace editor {

struct TemplatePanelControls {
    platform::Form *window;
    platform::CommandButton *cmdNormalTemp;
    platform::CommandButton *cmdCodedTemp;
    platform::PictureBox *pctInterpretations;
    platform::Label *Label33;
    platform::TextBox *txtInterpretSearch;
    platform::FlexGrid *grdInterpretations;
    platform::RichTextBox *txtInterpretPreview;
    platform::TextBox *txtInterpretationCode;
    platform::RichTextBox *txtInterpretation;
};

struct TemplateRequest {
    std::function<QString()> section;
    std::function<QString()> exam;
    std::function<QString()> reader;
    std::function<bool()> male; // the sex letter is "M" for Male, else "F"
    // The normal search's single match became the result as loaded.
    std::function<void(const QString &rtf)> normalLoaded;
};

class TemplatePanel {
public:
    TemplatePanel(const TemplatePanelControls &controls, TemplateRequest request);

    void ShowNormalTemplates();
    void ShowCodedTemplates();
    // Replaces the result text by the highlighted row's template.
    void ApplyHighlighted();
    void PreviewTemplate();
    void Hide();

private:
    QString sexLetter() const;
    void formatGrid();
    void centre();
    void liveSearch();

    TemplatePanelControls c_;
    TemplateRequest r_;
};

} // namespace editor
