/*
 * Implements the editor control as a thin layer over one QTextDocument, which holds the text, the
 * formats and the pictures. Selection getters and setters work on a copy of the widget's text
 * cursor; a setter that moves the caret hands the copy back with setTextCursor, since changing the
 * copy alone moves nothing on screen. Character formats are read fragment by fragment and
 * paragraph formats block by block, and two shared templates reduce them to one value or to
 * "mixed". Lengths cross the interface in twips and are stored in pixels. RTF, whether loaded,
 * pasted or inserted, goes through the rtf codec, and page output through a renderer created on
 * first use.
 */
#include "platform/richtext/richtextbox.h"

#include "platform/files/checked_file.h"

#include "platform/richtext/richtext_render.h"
#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/rtf_support.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace platform {
namespace {

// Looked up in this order when pasting, and the first form present is the one used. The box offers
// its own copies as text/rtf, so copying between two boxes takes the first entry.
const char *const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// Brings CR LF and lone CR line ends to "\n", so that each line end becomes one paragraph mark and
// positions count it once.
QString normalizedLines(QString text)
{
    // The pairs must go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb", with an
    // empty paragraph between.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The first family named by the format, or the document's default family where the format names
// none, so text without a font of its own still reports one.
QString familyOf(const QTextCharFormat &f, const QTextDocument *doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    return doc->defaultFont().family();
}

// Rounds to the nearest twip instead of cutting off, so a length set in twips reads back unchanged
// after its trip through fractional pixels.
int twips(qreal px)
{
    return qRound(px * rtf::kTwipsPerPixel);
}

// Reads 2 or 4 bytes, lowest byte first, as a signed number. The caller must have checked that the
// bytes exist.
qint32 littleEndian(const QByteArray &d, qsizetype at, int bytes)
{
    // Starts at the highest byte and shifts it up: bytes 34 12 give 0x12, then 0x1234.
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(d[at + i]);
    // Two-byte values need their sign extended, as box coordinates may be negative: FF FF becomes
    // -1, not 65535.
    return bytes == 2 ? qint32(qint16(v)) : qint32(v);
}

// A metafile file (Windows or enhanced, which Qt's image readers do not
// know) as an RTF picture: the metafile data as the box keeps it, with its
// size in hundredths of a millimetre where the file gives one. Empty when
// the data is no metafile.
QByteArray metafilePicture(const QByteArray &file)
{
    QByteArray kind, data = file;
    int hundredthsW = 0, hundredthsH = 0;
    // The size is checked first so that the 22-byte header and the 18 bytes after it can be read.
    // The cast to unsigned is needed because littleEndian returns signed values and this constant
    // has its top bit set.
    if (file.size() >= 22 + 18 && quint32(littleEndian(file, 0, 4)) == 0x9AC6CDD7u) {
        // Placeable header: bounding box in logical units, then units per inch.
        const int inch = littleEndian(file, 14, 2);
        // A zero here would divide by zero; the size then stays 0 and is left out of the RTF.
        if (inch > 0) {
            // An inch is 2540 hundredths of a millimetre: a box 2880 units wide at 1440 units per
            // inch gives 2880 * 2540 / 1440 = 5080. The product fits an int, as the difference of
            // two 16-bit values is at most 65535.
            hundredthsW = qAbs(littleEndian(file, 10, 2) - littleEndian(file, 6, 2)) * 2540 / inch;
            hundredthsH = qAbs(littleEndian(file, 12, 2) - littleEndian(file, 8, 2)) * 2540 / inch;
        }
        // What follows the placeable header is an ordinary metafile, so the test below serves
        // files with and without that header.
        data = file.mid(22);
    }
    // An enhanced metafile also begins with the 16-bit value 1, but the upper half of its
    // four-byte 1 is zero, so the test for 9 keeps the two kinds apart.
    if (data.size() >= 18 && (littleEndian(data, 0, 2) == 1 || littleEndian(data, 0, 2) == 2) &&
        littleEndian(data, 2, 2) == 9) {
        kind = "\\wmetafile8";
    } else if (data.size() >= 88 && littleEndian(data, 0, 4) == 1 && data.mid(40, 4) == " EMF") {
        // The frame of the header record is in hundredths of a millimetre.
        hundredthsW = qAbs(littleEndian(data, 32, 4) - littleEndian(data, 24, 4));
        hundredthsH = qAbs(littleEndian(data, 36, 4) - littleEndian(data, 28, 4));
        kind = "\\emfblip";
    } else {
        return {};
    }
    QByteArray rtf = "{\\rtf1{\\pict" + kind;
    // A Windows metafile without a placeable header gives no size, so both keywords are left out
    // instead of being written as zero.
    if (hundredthsW > 0 && hundredthsH > 0)
        rtf += "\\picw" + QByteArray::number(hundredthsW) + "\\pich" + QByteArray::number(hundredthsH);
    // The space ends the last control word; without it the first hex digits could be read as part
    // of that word.
    return rtf + ' ' + data.toHex() + "}}";
}

} // namespace

// Wires the widget's signals to the form hooks. One user action can raise both the cursor and the
// selection signal, so both lead to fireSelChange, which drops the repeats.
RichTextBox::RichTextBox(QWidget *parent) : Control<QTextEdit>(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(true); // Ctrl+Tab types a tab (keyPressEvent)
    // Without tracking, Qt sends mouse moves only while a button is held down.
    viewport()->setMouseTracking(true);
    connect(this, &QTextEdit::textChanged, this, [this] { fireChange(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::fireSelChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::fireSelChange);
}

// Defined here because the header only declares RichTextPageRenderer, and its unique_ptr needs the
// full type to delete it. As a member, the renderer goes before the QTextEdit base and its
// document, which it refers to.
RichTextBox::~RichTextBox() = default;

// Raises SelChange once per real change of start or length. The last values begin at -1, which no
// selection has, so the first call always counts as a change.
void RichTextBox::fireSelChange()
{
    const int start = SelStart(), length = SelLength();
    if (start == lastSelStart_ && length == lastSelLength_) return;
    // Stored before the hook runs, so a hook that moves the selection itself is compared with the
    // new values and does not repeat this one. They are also stored during design, when the hook
    // stays silent.
    lastSelStart_ = start;
    lastSelLength_ = length;
    if (SelChange && !designing()) SelChange();
}

// ---- whole document ----------------------------------------------------------

QString RichTextBox::TextRTF() const
{
    return QString::fromLatin1(rtf::write(*document()));
}

// Refills the existing document, so a renderer made for it stays attached, and then puts the caret
// at the start.
void RichTextBox::SetTextRTF(const QString &rtf)
{
    rtf::read(rtf::fromString(rtf), document());
    setTextCursor(QTextCursor(document()));
    holdScrollBarForLongText();
}

// A box laid out without its scroll bar lays its first screen out again once
// the bar appears (its text narrower). A text set while the box is hidden
// that is clearly longer than the box (twice its height at a line of the
// default font a paragraph, table cells included) shows the bar from the
// start, so that the first screen is laid out once; once the box shows, the
// bar is left to the text again (and goes if the text fits after all).
void RichTextBox::holdScrollBarForLongText()
{
    // Once the box is visible the bar is left alone, and so is a policy other than "as needed",
    // whether set by a form or by an earlier call here.
    if (isVisible() || verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded) return;
    const int lineHeight = qMax(1, QFontMetrics(document()->defaultFont()).height());
    // With 100 paragraphs at 16 pixels and a viewport 300 high, 1600 exceeds 600 and the bar is
    // held. The product is taken in 64 bits so that a huge document cannot overflow it.
    if (qint64(document()->blockCount()) * lineHeight <= 2LL * viewport()->height()) return;
    scrollBarHeld_ = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Gives the bar back to the text after the base class has handled the show. The flag makes sure
// that only a policy set by holdScrollBarForLongText is undone.
void RichTextBox::showEvent(QShowEvent *event)
{
    Control<QTextEdit>::showEvent(event);
    if (!scrollBarHeld_) return;
    scrollBarHeld_ = false;
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Swaps paragraph, line and table-frame marks one for one and removes nothing, which is what keeps
// string indexes equal to document positions. The raw text is used because toPlainText also
// changes other characters, such as no-break spaces.
QString RichTextBox::Text() const
{
    QString t = document()->toRawText();
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        if (u == 0x2029 || u == 0x2028 || u == 0xFDD0 || u == 0xFDD1) c = u'\n';
    }
    return t;
}

void RichTextBox::SetText(const QString &text)
{
    setPlainText(normalizedLines(text));
    setTextCursor(QTextCursor(document()));
}

// Qt counts the final paragraph mark, which cannot be passed by the caret; an empty document has a
// count of 1 and so a length of 0.
int RichTextBox::TextLength() const
{
    return qMax(0, document()->characterCount() - 1);
}

// ---- selection ---------------------------------------------------------------

int RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

// Positions outside the text are pulled to its nearest end, because QTextCursor refuses a position
// out of range and would stay where it was.
void RichTextBox::SetSelStart(int position)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, position, TextLength()));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

// Anchors at the selection's start and moves the caret to its end, cut off at the end of the text:
// in a text of 10 characters, start 8 and length 5 select 2.
void RichTextBox::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(qBound(0, start + length, TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    QString t = textCursor().selectedText();
    for (QChar &c : t)
        if (c.unicode() == 0x2029 || c.unicode() == 0x2028) c = u'\n';
    return t;
}

// insertText replaces the selection, and the caret ends up after the new text with nothing
// selected.
void RichTextBox::SetSelText(const QString &text)
{
    QTextCursor c = textCursor();
    c.insertText(normalizedLines(text));
    setTextCursor(c);
}

QString RichTextBox::SelRTF() const
{
    return QString::fromLatin1(rtf::writeSelection(textCursor()));
}

// The edit block joins the removal of the selection and all insertions into a single undo step.
void RichTextBox::SetSelRTF(const QString &rtf)
{
    QTextCursor c = textCursor();
    c.beginEditBlock();
    rtf::insert(rtf::fromString(rtf), c);
    c.endEditBlock();
    setTextCursor(c);
}

// ---- character formatting ------------------------------------------------------

template <typename T, typename Get> std::optional<T> RichTextBox::charValue(Get get) const
{
    // The shared reader behind the character getters. Get turns a format into the value compared,
    // so formats that differ in other properties, or that give the same value, still count as
    // equal.
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return get(currentCharFormat());
    const int start = c.selectionStart(), end = c.selectionEnd();
    std::optional<T> value;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Blocks at the edges hold fragments outside the selection. For a selection from 5 to
            // 10, a fragment covering 0 to 5 ends at 5 and is skipped, as is one starting at 10.
            if (f.position() + f.length() <= start || f.position() >= end) continue;
            const T v = get(f.charFormat());
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    // No fragment was met when the selection covers only paragraph marks, for example across empty
    // paragraphs; the cursor's own format answers then.
    return value ? value : std::optional<T>(get(c.charFormat()));
}

// Merges instead of replacing: only the properties set in the given format change, so making a
// mixed selection bold keeps its fonts, sizes and colours. Each setter therefore fills in a single
// property.
void RichTextBox::mergeChar(const QTextCharFormat &format)
{
    mergeCurrentCharFormat(format);
}

std::optional<bool> RichTextBox::SelBold() const
{
    // Weights from 600 up count as bold, so a selection mixing 600 and 700 reads as bold and not
    // as mixed.
    return charValue<bool>([](const QTextCharFormat &f) { return f.fontWeight() >= 600; });
}

void RichTextBox::SetSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return charValue<bool>([](const QTextCharFormat &f) { return f.fontItalic(); });
}

void RichTextBox::SetSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return charValue<bool>([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

void RichTextBox::SetSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeChar(f);
}

std::optional<bool> RichTextBox::SelStrikeThru() const
{
    return charValue<bool>([](const QTextCharFormat &f) { return f.fontStrikeOut(); });
}

void RichTextBox::SetSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeChar(f);
}

std::optional<QString> RichTextBox::SelFontName() const
{
    const QTextDocument *doc = document();
    return charValue<QString>([doc](const QTextCharFormat &f) { return familyOf(f, doc); });
}

void RichTextBox::SetSelFontName(const QString &family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeChar(f);
}

std::optional<double> RichTextBox::SelFontSize() const
{
    const double fallback = document()->defaultFont().pointSizeF();
    return charValue<double>([fallback](const QTextCharFormat &f) {
        // A point size of 0 means the format sets none, and the text then shows in the default
        // font's size.
        return f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
    });
}

void RichTextBox::SetSelFontSize(double points)
{
    // Zero or less is no usable size, and 0 would be read back as "not set", so the call changes
    // nothing.
    if (points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeChar(f);
}

std::optional<QColor> RichTextBox::SelColor() const
{
    return charValue<QColor>([](const QTextCharFormat &f) {
        // Text without a foreground of its own reads as black and so compares equal to text
        // explicitly set to black.
        return f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
    });
}

void RichTextBox::SetSelColor(const QColor &color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeChar(f);
}

// ---- paragraph formatting ------------------------------------------------------

template <typename T, typename Get> std::optional<T> RichTextBox::blockValue(Get get) const
{
    const QTextCursor c = textCursor();
    // The block holding the selection's end counts as touched, even when the selection stops at
    // its very start. Without a selection, first and last are the same block.
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    std::optional<T> value;
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const T v = get(b);
        if (!value)
            value = v;
        else if (!(*value == v))
            return std::nullopt;
        // Tested after the value is compared, so the last block takes part too.
        if (b == last) break;
    }
    return value;
}

// The shared writer behind the paragraph setters, over the same blocks blockValue reads. Each
// block's format is copied, changed by edit and set back whole, so properties that edit leaves
// alone survive; all blocks form one undo step.
template <typename Edit> void RichTextBox::editBlocks(Edit edit)
{
    QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    c.beginEditBlock();
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        edit(f);
        QTextCursor(b).setBlockFormat(f);
        if (b == last) break;
    }
    c.endEditBlock();
}

std::optional<int> RichTextBox::SelAlignment() const
{
    return blockValue<int>([](const QTextBlock &b) {
        // The mask removes the vertical flags; whatever is not right, centred or justified,
        // including no alignment at all, reads as left.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignRight) return int(AlignRight);
        if (a & Qt::AlignHCenter) return int(AlignCenter);
        if (a & Qt::AlignJustify) return int(AlignJustify);
        return int(AlignLeft);
    });
}

void RichTextBox::SetSelAlignment(int alignment)
{
    // Indexed by the Alignment enum, whose order is left, right, centre, justified; reordering
    // either one would swap alignments.
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                               Qt::AlignJustify};
    if (alignment < 0 || alignment > 3) return;
    editBlocks([&](QTextBlockFormat &f) { f.setAlignment(kAlign[alignment]); });
}

std::optional<bool> RichTextBox::SelBullet() const
{
    return blockValue<bool>([](const QTextBlock &b) { return b.textList() != nullptr; });
}

// Puts the touched paragraphs into one new disc list, or takes each out of its list. The outer
// edit block encloses the one in editBlocks, so margins and list are undone together. Switching
// bullets off leaves the margins as they are.
void RichTextBox::SetSelBullet(bool on)
{
    QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    c.beginEditBlock();
    if (on) {
        // The marker stands left of the first line: leave it room.
        editBlocks([](QTextBlockFormat &f) {
            // Left margin plus text indent is the first line's left edge, raised to 360 twips when
            // it is smaller. With an indent of -10 pixels and 24 pixels as the minimum, the margin
            // becomes 34 and the edge 24.
            if (f.leftMargin() + f.textIndent() < 360 / rtf::kTwipsPerPixel)
                f.setLeftMargin(360 / rtf::kTwipsPerPixel - f.textIndent());
        });
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // The room comes from the paragraph margin set above, so the list must add no indent of
        // its own.
        lf.setIndent(0);
        c.createList(lf);
    } else {
        for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
            if (QTextList *list = b.textList()) list->remove(b);
            if (b == last) break;
        }
    }
    c.endEditBlock();
}

std::optional<int> RichTextBox::SelIndent() const
{
    return blockValue<int>([](const QTextBlock &b) {
        return twips(b.blockFormat().leftMargin() + b.blockFormat().textIndent());
    });
}

// Moves the whole paragraph and keeps its hanging indent. For 720 twips (48 pixels) and a text
// indent of -24, the margin becomes 72 and the first line starts at 72 - 24 = 48.
void RichTextBox::SetSelIndent(int value)
{
    editBlocks([&](QTextBlockFormat &f) {
        const qreal hanging = -f.textIndent();
        f.setLeftMargin(value / rtf::kTwipsPerPixel + hanging);
    });
}

std::optional<int> RichTextBox::SelHangingIndent() const
{
    // Qt stores the first line relative to the others and this value is the others relative to the
    // first, hence the changed sign.
    return blockValue<int>([](const QTextBlock &b) { return -twips(b.blockFormat().textIndent()); });
}

// Moves the further lines and keeps the first where it is. From margin 48 and indent 0, a value of
// 360 twips (24 pixels) gives indent -24 and margin 72, so the first line still starts at 48.
void RichTextBox::SetSelHangingIndent(int value)
{
    editBlocks([&](QTextBlockFormat &f) {
        // Must be read before the text indent is changed, as it is the edge to be kept.
        const qreal first = f.leftMargin() + f.textIndent();
        f.setTextIndent(-value / rtf::kTwipsPerPixel);
        f.setLeftMargin(first + value / rtf::kTwipsPerPixel);
    });
}

std::optional<int> RichTextBox::SelRightIndent() const
{
    return blockValue<int>([](const QTextBlock &b) { return twips(b.blockFormat().rightMargin()); });
}

void RichTextBox::SetSelRightIndent(int value)
{
    editBlocks([&](QTextBlockFormat &f) { f.setRightMargin(value / rtf::kTwipsPerPixel); });
}

std::optional<int> RichTextBox::SelTabCount() const
{
    return blockValue<int>([](const QTextBlock &b) { return int(b.blockFormat().tabPositions().size()); });
}

// Cuts surplus stops from the end, or adds left stops 720 twips apart after the last one: stops at
// 720 and 1440 raised to a count of 3 gain one at 2160. The count is held between 0 and 32.
void RichTextBox::SetSelTabCount(int count)
{
    count = qBound(0, count, 32);
    editBlocks([&](QTextBlockFormat &f) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        while (tabs.size() > count)
            tabs.removeLast();
        while (tabs.size() < count)
            tabs.append(
                QTextOption::Tab((tabs.isEmpty() ? 0 : tabs.last().position) + 720 / rtf::kTwipsPerPixel,
                                 QTextOption::LeftTab));
        f.setTabPositions(tabs);
    });
}

std::optional<int> RichTextBox::SelTabs(int index) const
{
    return blockValue<int>([index](const QTextBlock &b) {
        const auto tabs = b.blockFormat().tabPositions();
        // A paragraph without this stop gives -1, so a selection where no paragraph has it reads
        // -1, while one where only some have it usually reads as mixed.
        return index >= 0 && index < tabs.size() ? twips(tabs[index].position) : -1;
    });
}

void RichTextBox::SetSelTabs(int index, int value)
{
    if (index < 0 || index >= 32) return;
    editBlocks([&](QTextBlockFormat &f) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        // Missing stops before the index are filled in at position 0: index 2 in a paragraph
        // without stops makes three, and only the last gets the value.
        while (tabs.size() <= index)
            tabs.append(QTextOption::Tab(0, QTextOption::LeftTab));
        tabs[index].position = value / rtf::kTwipsPerPixel;
        f.setTabPositions(tabs);
    });
}

// ---- operations --------------------------------------------------------------------

int RichTextBox::Find(const QString &text, int start, int end, int options)
{
    if (text.isEmpty()) return -1;
    QTextDocument::FindFlags flags;
    if (options & FindMatchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options & FindWholeWord) flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = document()->find(text, qBound(0, start, TextLength()), flags);
    // Qt searches without an upper limit, so the limit is applied to the match: with end 10, a
    // three-letter match at 8 ends at 11 and is refused. A negative end means no limit.
    if (found.isNull() || (end >= 0 && found.selectionEnd() > end)) return -1;
    if (!(options & FindNoHighlight)) setTextCursor(found);
    return found.selectionStart();
}

// Adds up the displayed lines of all blocks before the target and the line's index within it:
// blocks of 3 and 1 lines before it and its second line give 3 + 1 + 1 = 5. The result depends on
// the box's width, since wrapped lines count.
int RichTextBox::GetLineFromChar(int position) const
{
    QTextDocument *doc = document();
    const QTextBlock target = doc->findBlock(qBound(0, position, TextLength()));
    if (!target.isValid()) return 0;
    doc->documentLayout()->blockBoundingRect(target); // lays out up to the block
    int line = 0;
    for (QTextBlock b = doc->begin(); b.isValid() && b != target; b = b.next())
        line += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    if (const QTextLayout *layout = target.layout()) {
        const QTextLine l = layout->lineForTextPosition(position - target.position());
        if (l.isValid()) line += l.lineNumber();
    }
    return line;
}

void RichTextBox::SetLocked(bool on)
{
    setReadOnly(on);
    // Read-only mode alone does not give keyboard selection, so it is added for a locked box.
    // Unlocking needs no counterpart, as setReadOnly(false) restores the editor's flags.
    if (on) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool RichTextBox::LoadFile(const QString &path, FileType type)
{
    QFile file(path);
    // Returns before the document is touched, so a file that cannot be opened leaves the present
    // text in place.
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    if (type == RtfFile)
        rtf::read(data, document());
    else
        setPlainText(rtf::decodeText(data));
    setTextCursor(QTextCursor(document()));
    return true;
}

void RichTextBox::SaveFile(const QString &path, FileType type) const
{
    QByteArray data;
    if (type == RtfFile) {
        data = rtf::write(*document());
    } else {
        QString t = Text();
        t.replace(u'\n', QStringLiteral("\r\n"));
        // Code page 1252 as the other programs of the department expect, unless
        // the text holds characters it cannot carry.
        bool ansi = true;
        // The whole text is tested before a byte is written, because a single character outside
        // the code page decides the encoding of the entire file.
        for (const QChar c : t)
            if (rtf::detail::encode1252(c.unicode()) < 0) {
                ansi = false;
                break;
            }
        if (ansi) {
            data.reserve(t.size());
            for (const QChar c : t)
                data.append(char(rtf::detail::encode1252(c.unicode())));
        } else {
            data = "\xEF\xBB\xBF" + t.toUtf8();
        }
    }
    WriteWholeFile(path, data);
}

bool RichTextBox::insertPicture(const QImage &image)
{
    // A program may insert into a locked box; only the user is kept out.
    QTextCursor c = textCursor();
    const bool done = rtf::insertImage(c, image);
    setTextCursor(c);
    return done;
}

bool RichTextBox::insertPictureFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    // Qt's readers recognise the format from the data, not from the file name; only what they
    // reject is tried as a metafile.
    const QImage image = QImage::fromData(data);
    if (!image.isNull()) return insertPicture(image);
    // A metafile goes in as read: it shows the bitmap it holds (else a blank
    // box of its size) and is written back as the same metafile.
    const QByteArray picture = metafilePicture(data);
    if (picture.isEmpty()) return false;
    QTextCursor c = textCursor();
    rtf::insert(picture, c);
    setTextCursor(c);
    return true;
}

bool RichTextBox::insertObjectFromFile(const QString &path)
{
    return insertPictureFromFile(path);
}

// The renderer is kept between calls so that printing page after page reuses its layouts. It stays
// bound to the document of the first call; if setDocument ever exchanges that, releaseFormatCache
// must come before.
int RichTextBox::formatRange(int from, int to, const QRect &rectTwips, QPainter *painter)
{
    if (!renderer_) renderer_ = std::make_unique<RichTextPageRenderer>(*document());
    return renderer_->formatRange(from, to, rectTwips, painter);
}

void RichTextBox::releaseFormatCache()
{
    renderer_.reset();
}

// ---- keys -----------------------------------------------------------------------------

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        // A locked box inserts nothing, yet the key still counts as handled and goes no further.
        if (!isReadOnly()) insertPlainText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    Control<QTextEdit>::keyPressEvent(event);
}

// ---- clipboard -----------------------------------------------------------------------

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    for (const char *type : kRtfMimeTypes)
        if (source->hasFormat(QString::fromLatin1(type))) return true;
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly()) return;
    // RTF is tried before pictures and the base class because programs often offer one copy in
    // several forms, and the others would lose formatting.
    for (const char *type : kRtfMimeTypes) {
        const QString name = QString::fromLatin1(type);
        if (!source->hasFormat(name)) continue;
        QTextCursor c = textCursor();
        rtf::insert(source->data(name), c);
        setTextCursor(c);
        return;
    }
    if (source->hasImage()) {
        insertPicture(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

// Adds RTF to the forms QTextEdit offers, so other programs can still take the plain text or HTML.
// The caller takes ownership of the returned object.
QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    data->setData(QStringLiteral("text/rtf"), rtf::writeSelection(textCursor()));
    return data;
}

} // namespace platform
