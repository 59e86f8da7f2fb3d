#pragma once
// The rich-text box: the editor control of results, templates and composed
// report sections, on QTextEdit with the RTF codec (platform/rtf_codec.h). A
// form control like the others (platform/control.h): twips geometry, colours
// and fonts, tab order, focus with Validate, the key, mouse and Change hooks
// routed with the window's key preview, and SelChange of its own.
//
//   RAD_CONTROL(RichTextBox, txtInterpretation);               // in the window
//   txtInterpretation->Move(120, 600, 9000, 5000);             // Design()
//   txtInterpretation->SelChange = [this] { UpdateToolbar(); };
//   txtInterpretation->SetTextRTF(stored);
//
// Positions (SelStart, Find, GetLineFromChar, formatRange) are positions of
// the underlying QTextDocument: every character counts one, a paragraph mark
// counts one; a table adds one position before and after each cell. Text()
// keeps that count (paragraph marks, line breaks and table marks each read as
// "\n"), so Text().indexOf(x) is the position of x.
//
// Members:
//   whole document   TextRTF/SetTextRTF, Text/SetText, TextLength
//   selection        SelStart, SelLength, SelText, SelRTF/SetSelRTF (setting
//                    inserts RTF at the selection, replacing it)
//   formatting       SelBold, SelItalic, SelUnderline, SelStrikeThru,
//                    SelFontName, SelFontSize (points), SelColor,
//                    SelAlignment (0 left, 1 right, 2 centre, 3 justified),
//                    SelBullet, SelIndent, SelHangingIndent, SelRightIndent,
//                    SelTabCount, SelTabs(i) (all lengths in twips). A getter
//                    returns std::nullopt (Null) when the selection mixes
//                    values; with no selection it reads the caret's format.
//                    Setting applies to the selection, or with no selection
//                    to what is typed next (paragraph values: the caret's
//                    paragraph).
//   operations       Find, GetLineFromChar, Locked, LoadFile/SaveFile (RTF or
//                    text), insertPicture/insertPictureFromFile,
//                    insertObjectFromFile, pasteFromClipboard, formatRange
//                    (the page renderer on this box's document: what
//                    EM_FORMATRANGE did) and releaseFormatCache
//   events           Change (typing and text set by code), SelChange (the
//                    caret or the selection moved), and those of every
//                    control: Click, DblClick, KeyDown, KeyPress, KeyUp,
//                    MouseDown/MouseUp/MouseMove (twips), GotFocus,
//                    LostFocus, Validate. None is raised during Design().
// Enter is the box's own key (a new paragraph), not the default button's; Tab
// moves on to the next control and Ctrl+Tab types a tab.

#include "platform/forms/control.h"

#include <QColor>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class RichTextPageRenderer;

class RichTextBox : public Control<QTextEdit> {
public:
    enum FileType { RtfFile = 0, TextFile = 1 };
    enum FindOption { FindWholeWord = 2, FindMatchCase = 4, FindNoHighlight = 8 };
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustify = 3 };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // Whole document. Setting the RTF replaces the document and puts the caret
    // at the start; text that is not RTF is loaded as plain text.
    QString TextRTF() const;
    void SetTextRTF(const QString &rtf);
    QString Text() const;
    void SetText(const QString &text);
    int TextLength() const;

    // Selection.
    int SelStart() const;
    void SetSelStart(int position); // collapses the selection there
    int SelLength() const;
    void SetSelLength(int length); // from SelStart
    QString SelText() const;
    void SetSelText(const QString &text);
    QString SelRTF() const;
    void SetSelRTF(const QString &rtf);

    // Character formatting of the selection.
    std::optional<bool> SelBold() const;
    void SetSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void SetSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void SetSelUnderline(bool on);
    std::optional<bool> SelStrikeThru() const;
    void SetSelStrikeThru(bool on);
    std::optional<QString> SelFontName() const;
    void SetSelFontName(const QString &family);
    std::optional<double> SelFontSize() const;
    void SetSelFontSize(double points);
    std::optional<QColor> SelColor() const;
    void SetSelColor(const QColor &color);

    // Paragraph formatting of the paragraphs the selection touches.
    std::optional<int> SelAlignment() const;
    void SetSelAlignment(int alignment);
    std::optional<bool> SelBullet() const;
    void SetSelBullet(bool on);
    std::optional<int> SelIndent() const; // first line's left edge, twips
    void SetSelIndent(int twips);
    std::optional<int> SelHangingIndent() const; // further lines relative to the first
    void SetSelHangingIndent(int twips);
    std::optional<int> SelRightIndent() const;
    void SetSelRightIndent(int twips);
    std::optional<int> SelTabCount() const;
    void SetSelTabCount(int count);
    std::optional<int> SelTabs(int index) const;
    void SetSelTabs(int index, int twips);

    // Finds text in [start, end) (end -1: to the end); returns its position and
    // selects it (unless FindNoHighlight), or -1.
    int Find(const QString &text, int start = 0, int end = -1, int options = 0);
    // Index (from 0) of the displayed line that holds the position.
    int GetLineFromChar(int position) const;

    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool on);

    // Loading an RTF file that is not RTF loads its text; a text file is read
    // as UTF-8 when valid, else code page 1252. Saving text writes code page
    // 1252 with CR LF line ends, or UTF-8 with a byte-order mark when the text
    // holds characters 1252 lacks. Loading returns false when the file cannot
    // be read; saving writes the file whole or not at all (platform/files)
    // and raises platform::FileWriteError, naming the file and the cause,
    // when it cannot.
    bool LoadFile(const QString &path, FileType type = RtfFile);
    void SaveFile(const QString &path, FileType type = RtfFile) const;

    bool insertPicture(const QImage &image);
    // A picture file (any form Qt reads: BMP, PNG, JPEG, GIF, ICO, ...) or a
    // Windows or enhanced metafile, which is kept as the metafile and shows
    // the bitmap it holds (else a blank box of its size). False when the file
    // cannot be read or holds no picture.
    bool insertPictureFromFile(const QString &path);
    // There are no OLE servers here: an object file that is a picture goes in
    // as that picture; any other file is refused.
    bool insertObjectFromFile(const QString &path);
    void pasteFromClipboard() { paste(); }

    // The page renderer on this document (see platform/richtext_render.h).
    int formatRange(int from, int to, const QRect &rectTwips, QPainter *painter);
    void releaseFormatCache();

    // The caret or the selection moved (also when text set by code moved it).
    std::function<void()> SelChange;

    bool wantsReturn() const override { return true; }
    bool clicksFromMouse() const override { return true; }

protected:
    QPalette::ColorRole backRole() const override { return QPalette::Base; }
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    template <typename T, typename Get> std::optional<T> charValue(Get get) const;
    template <typename T, typename Get> std::optional<T> blockValue(Get get) const;
    void mergeChar(const QTextCharFormat &format);
    template <typename Edit> void editBlocks(Edit edit);
    void fireSelChange();
    void holdScrollBarForLongText();

    std::unique_ptr<RichTextPageRenderer> renderer_;
    int lastSelStart_ = -1;
    int lastSelLength_ = -1;
    bool scrollBarHeld_ = false; // shown until the box is, for a long text set while hidden
};

} // namespace platform
