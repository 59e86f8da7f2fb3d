#pragma once
// The rich-text box: the editor control of results, templates and composed
// report sections, on QTextEdit with the RTF codec (platform/rtf_codec.h).
//
// Positions (SelStart, Find, GetLineFromChar, formatRange) are positions of
// the underlying QTextDocument: every character counts one, a paragraph mark
// counts one; a table adds one position before and after each cell. text()
// keeps that count (paragraph marks, line breaks and table marks each read as
// "\n"), so text().indexOf(x) is the position of x.
//
// Members (the control's names in comments):
//   whole document   textRTF/setTextRTF (TextRTF), text/setText (Text),
//                    textLength
//   selection        selStart (SelStart), selLength (SelLength), selText
//                    (SelText), selRTF/setSelRTF (SelRTF: setting inserts RTF
//                    at the selection, replacing it)
//   formatting       selBold, selItalic, selUnderline, selStrikeThru,
//                    selFontName, selFontSize (points), selColor,
//                    selAlignment (0 left, 1 right, 2 centre, 3 justified),
//                    selBullet, selIndent, selHangingIndent, selRightIndent,
//                    selTabCount, selTabs(i) (all lengths in twips). A getter
//                    returns std::nullopt (Null) when the selection mixes
//                    values; with no selection it reads the caret's format.
//                    Setting applies to the selection, or with no selection
//                    to what is typed next (paragraph values: the caret's
//                    paragraph).
//   operations       find (Find), getLineFromChar (GetLineFromChar), locked
//                    (Locked), loadFile/saveFile (LoadFile/SaveFile, RTF or
//                    text), insertPicture/insertPictureFromFile,
//                    insertObjectFromFile, pasteFromClipboard, formatRange
//                    (the page renderer on this box's document) and
//                    releaseFormatCache
//   events           onChange (Change), onSelChange (SelChange), onClick
//                    (Click), onKeyDown (KeyDown: key code writable, 0 drops
//                    the key), onKeyPress (KeyPress: character code writable,
//                    0 drops it, another value types that character instead),
//                    onKeyUp, onMouseDown, onMouseUp, onMouseMove (MouseMove:
//                    button, shift, x and y in twips)
// Key codes are Windows virtual-key codes; shift is a mask (1 Shift, 2 Ctrl,
// 4 Alt); mouse buttons a mask (1 left, 2 right, 4 middle).

#include <QColor>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class RichTextPageRenderer;

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    enum FileType { RtfFile = 0, TextFile = 1 };
    enum FindOption { FindWholeWord = 2, FindMatchCase = 4, FindNoHighlight = 8 };
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignJustify = 3 };

    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // Whole document. Setting the RTF replaces the document and puts the caret
    // at the start; text that is not RTF is loaded as plain text.
    QString textRTF() const;
    void setTextRTF(const QString &rtf);
    QString text() const;
    void setText(const QString &text);
    int textLength() const;

    // Selection.
    int selStart() const;
    void setSelStart(int position); // collapses the selection there
    int selLength() const;
    void setSelLength(int length); // from SelStart
    QString selText() const;
    void setSelText(const QString &text);
    QString selRTF() const;
    void setSelRTF(const QString &rtf);

    // Character formatting of the selection.
    std::optional<bool> selBold() const;
    void setSelBold(bool on);
    std::optional<bool> selItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> selUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> selStrikeThru() const;
    void setSelStrikeThru(bool on);
    std::optional<QString> selFontName() const;
    void setSelFontName(const QString &family);
    std::optional<double> selFontSize() const;
    void setSelFontSize(double points);
    std::optional<QColor> selColor() const;
    void setSelColor(const QColor &color);

    // Paragraph formatting of the paragraphs the selection touches.
    std::optional<int> selAlignment() const;
    void setSelAlignment(int alignment);
    std::optional<bool> selBullet() const;
    void setSelBullet(bool on);
    std::optional<int> selIndent() const; // first line's left edge, twips
    void setSelIndent(int twips);
    std::optional<int> selHangingIndent() const; // further lines relative to the first
    void setSelHangingIndent(int twips);
    std::optional<int> selRightIndent() const;
    void setSelRightIndent(int twips);
    std::optional<int> selTabCount() const;
    void setSelTabCount(int count);
    std::optional<int> selTabs(int index) const;
    void setSelTabs(int index, int twips);

    // Finds text in [start, end) (end -1: to the end); returns its position and
    // selects it (unless FindNoHighlight), or -1.
    int find(const QString &text, int start = 0, int end = -1, int options = 0);
    // Index (from 0) of the displayed line that holds the position.
    int getLineFromChar(int position) const;

    bool locked() const { return isReadOnly(); }
    void setLocked(bool on);

    // Loading an RTF file that is not RTF loads its text; a text file is read
    // as UTF-8 when valid, else code page 1252. Saving text writes code page
    // 1252 with CR LF line ends, or UTF-8 with a byte-order mark when the text
    // holds characters 1252 lacks. Both return false when the file cannot be
    // read or written.
    bool loadFile(const QString &path, FileType type = RtfFile);
    bool saveFile(const QString &path, FileType type = RtfFile) const;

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

    std::function<void()> onChange;
    std::function<void()> onSelChange;
    std::function<void()> onClick;
    std::function<void(int &keyCode, int shift)> onKeyDown;
    std::function<void(int &keyCode, int shift)> onKeyUp;
    std::function<void(int &keyAscii)> onKeyPress;
    std::function<void(int button, int shift, double xTwips, double yTwips)> onMouseDown;
    std::function<void(int button, int shift, double xTwips, double yTwips)> onMouseUp;
    std::function<void(int button, int shift, double xTwips, double yTwips)> onMouseMove;

    // Windows virtual-key code of a Qt key (0 when there is none).
    static int virtualKey(int qtKey);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    template <typename T, typename Get> std::optional<T> charValue(Get get) const;
    template <typename T, typename Get> std::optional<T> blockValue(Get get) const;
    void mergeChar(const QTextCharFormat &format);
    template <typename Edit> void editBlocks(Edit edit);
    void emitSelChange();
    double toTwipsX(double px) const;
    double toTwipsY(double px) const;

    std::unique_ptr<RichTextPageRenderer> renderer_;
    int lastSelStart_ = -1;
    int lastSelLength_ = -1;
    bool pressed_ = false;
};

} // namespace platform
