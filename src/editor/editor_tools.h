#pragma once
// The editor's tools on a rich-text box, one implementation for the result
// editor and the template editor: the formatting toolbar (font, bold, italic,
// underline, picture, colour, case, alignment group, bullets), pictures, Save
// As and Open, and the page and line indicator. A window creates one in its
// Design() (its controls are new at every load) and attaches its controls:
//
//   editor::EditorToolsOptions options;            // result entry: 34 lines,
//   options.sectionCode = [this] { return ReqRevenueID; };  // 36 for RI, P4
//   options.saveAsName = [this] { return Caption().mid(13); };
//   tools_ = std::make_unique<editor::EditorTools>(txtInterpretation, options);
//   editor::EditorTools::BuildToolbar(tbrFormatting);
//   tools_->AttachToolbar(tbrFormatting);
//   tools_->AttachIndicator(lblPageNum, lblLineBreaks);
//   mnuSaveas->Click = [this] { tools_->SaveAs(); };
//   open->Click = [this] { tools_->Open(); };
//   cmdInsertImage->Click = [this] { tools_->InsertImage(); };
//
// The template editor passes defaultLinesPerPage 43, no section and
// imageButton false.

#include <QFont>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class RichTextBox;
class Toolbar;
class Label;
} // namespace platform

namespace editor {

// The page of a line index (from 0) with `linesPerPage` lines a page: lines 0
// to L are page 1, each further L lines one page more. linesPerPage > 0.
int PageOfLine(int line, int linesPerPage);

// The lines per page setting (KESTRARADIOLOGY\RESULTENTRY\TOTALLINEBREAKSPERPAGE)
// with its default: a whole number above 0, else nullopt with `error` set
// to the message the indicator shows.
std::optional<int> LinesPerPageSetting(int defaultLines, QString *error);

struct EditorToolsOptions {
    int defaultLinesPerPage = 34;
    // The window's section; "RI" and "P4" default to 36 lines a page.
    std::function<QString()> sectionCode;
    // The file name Save As proposes.
    std::function<QString()> saveAsName;
    // The toolbar's Image button inserts a picture; the template editor's
    // does nothing.
    bool imageButton = true;
};

class EditorTools {
public:
    EditorTools(platform::RichTextBox *text, EditorToolsOptions options);
    ~EditorTools();

    // The sixteen buttons, separators included, with their keys and tips.
    static void BuildToolbar(platform::Toolbar *toolbar);
    void AttachToolbar(platform::Toolbar *toolbar);
    void AttachIndicator(platform::Label *pageNumber, platform::Label *lineBreaks);
    // Result entry's double-clicks on the page number and on its caption
    // ("Page"): a note to ask IT for the template and page settings.
    static void AttachIndicatorNotes(platform::Label *pageNumber, platform::Label *caption);

    // A toolbar button by its key; an error stops the tool quietly.
    void ButtonClick(const QString &key);
    void SelectFont();
    void SelectBold();
    void SelectItalic();
    void SelectUnderline();
    void SelectImage();
    void SelectColor();
    void SelectLowercase();
    void SelectUppercase();
    void SelectAlignLeft();
    void SelectAlignCenter();
    void SelectAlignRight();
    void SelectBullets();
    // The separate picture button.
    void InsertImage();
    void SaveAs();
    void Open();
    void UpdateIndicator();

    // The font dialog (a test answers it); nullopt when cancelled.
    std::function<std::optional<QFont>(const QFont &initial)> chooseFont;

private:
    void toggle(const QString &key, std::optional<bool> (platform::RichTextBox::*get)() const,
                void (platform::RichTextBox::*set)(bool));
    void align(int alignment, const QString &key);
    void setPressed(const QString &key, bool pressed);
    void changeCase(bool upper);
    bool pictureFrom(const QString &title, const QString &filter, QString *fileName);

    QPointer<platform::RichTextBox> text_;
    QPointer<platform::Toolbar> toolbar_;
    QPointer<platform::Label> page_;
    QPointer<platform::Label> line_;
    EditorToolsOptions options_;
    QString imageFileName_; // the picture button's dialog keeps its last file
};

} // namespace editor
