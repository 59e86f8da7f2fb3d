#include "platform/richtext/richtextbox.h"

#include "platform/richtext/richtext_render.h"
#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/rtf_support.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace platform {
namespace {

constexpr double kTwipsPerPixel = rtf::kTwipsPerPixel;
const char *const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

int shiftMask(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

int buttonMask(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

QString normalizedLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString familyOf(const QTextCharFormat &f, const QTextDocument *doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    return doc->defaultFont().family();
}

int twips(qreal px)
{
    return qRound(px * kTwipsPerPixel);
}

qint32 littleEndian(const QByteArray &d, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(d[at + i]);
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
    if (file.size() >= 22 + 18 && quint32(littleEndian(file, 0, 4)) == 0x9AC6CDD7u) {
        // Placeable header: bounding box in logical units, then units per inch.
        const int inch = littleEndian(file, 14, 2);
        if (inch > 0) {
            hundredthsW = qAbs(littleEndian(file, 10, 2) - littleEndian(file, 6, 2)) * 2540 / inch;
            hundredthsH = qAbs(littleEndian(file, 12, 2) - littleEndian(file, 8, 2)) * 2540 / inch;
        }
        data = file.mid(22);
    }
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
    if (hundredthsW > 0 && hundredthsH > 0)
        rtf += "\\picw" + QByteArray::number(hundredthsW) + "\\pich" + QByteArray::number(hundredthsH);
    return rtf + ' ' + data.toHex() + "}}";
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    viewport()->setMouseTracking(true);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (renderer_) renderer_->invalidate();
        if (onChange) onChange();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::emitSelChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::emitSelChange);
}

RichTextBox::~RichTextBox() = default;

void RichTextBox::emitSelChange()
{
    const int start = selStart(), length = selLength();
    if (start == lastSelStart_ && length == lastSelLength_) return;
    lastSelStart_ = start;
    lastSelLength_ = length;
    if (onSelChange) onSelChange();
}

// ---- whole document ----------------------------------------------------------

QString RichTextBox::textRTF() const
{
    return QString::fromLatin1(rtf::write(*document()));
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    rtf::read(rtf::fromString(rtf), document());
    setTextCursor(QTextCursor(document()));
}

QString RichTextBox::text() const
{
    QString t = document()->toRawText();
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        if (u == 0x2029 || u == 0x2028 || u == 0xFDD0 || u == 0xFDD1) c = u'\n';
    }
    return t;
}

void RichTextBox::setText(const QString &text)
{
    setPlainText(normalizedLines(text));
    setTextCursor(QTextCursor(document()));
}

int RichTextBox::textLength() const
{
    return qMax(0, document()->characterCount() - 1);
}

// ---- selection ---------------------------------------------------------------

int RichTextBox::selStart() const
{
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(int position)
{
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, position, textLength()));
    setTextCursor(c);
}

int RichTextBox::selLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(qBound(0, start + length, textLength()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::selText() const
{
    QString t = textCursor().selectedText();
    for (QChar &c : t)
        if (c.unicode() == 0x2029 || c.unicode() == 0x2028) c = u'\n';
    return t;
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor c = textCursor();
    c.insertText(normalizedLines(text));
    setTextCursor(c);
}

QString RichTextBox::selRTF() const
{
    return QString::fromLatin1(rtf::writeSelection(textCursor()));
}

void RichTextBox::setSelRTF(const QString &rtf)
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
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return get(currentCharFormat());
    const int start = c.selectionStart(), end = c.selectionEnd();
    std::optional<T> value;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start || f.position() >= end) continue;
            const T v = get(f.charFormat());
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    return value ? value : std::optional<T>(get(c.charFormat()));
}

void RichTextBox::mergeChar(const QTextCharFormat &format)
{
    mergeCurrentCharFormat(format);
}

std::optional<bool> RichTextBox::selBold() const
{
    return charValue<bool>([](const QTextCharFormat &f) { return f.fontWeight() >= 600; });
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeChar(f);
}

std::optional<bool> RichTextBox::selItalic() const
{
    return charValue<bool>([](const QTextCharFormat &f) { return f.fontItalic(); });
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeChar(f);
}

std::optional<bool> RichTextBox::selUnderline() const
{
    return charValue<bool>([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeChar(f);
}

std::optional<bool> RichTextBox::selStrikeThru() const
{
    return charValue<bool>([](const QTextCharFormat &f) { return f.fontStrikeOut(); });
}

void RichTextBox::setSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeChar(f);
}

std::optional<QString> RichTextBox::selFontName() const
{
    const QTextDocument *doc = document();
    return charValue<QString>([doc](const QTextCharFormat &f) { return familyOf(f, doc); });
}

void RichTextBox::setSelFontName(const QString &family)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    mergeChar(f);
}

std::optional<double> RichTextBox::selFontSize() const
{
    const double fallback = document()->defaultFont().pointSizeF();
    return charValue<double>([fallback](const QTextCharFormat &f) {
        return f.fontPointSize() > 0 ? f.fontPointSize() : fallback;
    });
}

void RichTextBox::setSelFontSize(double points)
{
    if (points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeChar(f);
}

std::optional<QColor> RichTextBox::selColor() const
{
    return charValue<QColor>([](const QTextCharFormat &f) {
        return f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
    });
}

void RichTextBox::setSelColor(const QColor &color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeChar(f);
}

// ---- paragraph formatting ------------------------------------------------------

template <typename T, typename Get> std::optional<T> RichTextBox::blockValue(Get get) const
{
    const QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    std::optional<T> value;
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const T v = get(b);
        if (!value)
            value = v;
        else if (!(*value == v))
            return std::nullopt;
        if (b == last) break;
    }
    return value;
}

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

std::optional<int> RichTextBox::selAlignment() const
{
    return blockValue<int>([](const QTextBlock &b) {
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignRight) return int(AlignRight);
        if (a & Qt::AlignHCenter) return int(AlignCenter);
        if (a & Qt::AlignJustify) return int(AlignJustify);
        return int(AlignLeft);
    });
}

void RichTextBox::setSelAlignment(int alignment)
{
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                               Qt::AlignJustify};
    if (alignment < 0 || alignment > 3) return;
    editBlocks([&](QTextBlockFormat &f) { f.setAlignment(kAlign[alignment]); });
}

std::optional<bool> RichTextBox::selBullet() const
{
    return blockValue<bool>([](const QTextBlock &b) { return b.textList() != nullptr; });
}

void RichTextBox::setSelBullet(bool on)
{
    QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    c.beginEditBlock();
    if (on) {
        // The marker stands left of the first line: leave it room.
        editBlocks([](QTextBlockFormat &f) {
            if (f.leftMargin() + f.textIndent() < 360 / kTwipsPerPixel)
                f.setLeftMargin(360 / kTwipsPerPixel - f.textIndent());
        });
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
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

std::optional<int> RichTextBox::selIndent() const
{
    return blockValue<int>([](const QTextBlock &b) {
        return twips(b.blockFormat().leftMargin() + b.blockFormat().textIndent());
    });
}

void RichTextBox::setSelIndent(int value)
{
    editBlocks([&](QTextBlockFormat &f) {
        const qreal hanging = -f.textIndent();
        f.setLeftMargin(value / kTwipsPerPixel + hanging);
    });
}

std::optional<int> RichTextBox::selHangingIndent() const
{
    return blockValue<int>([](const QTextBlock &b) { return -twips(b.blockFormat().textIndent()); });
}

void RichTextBox::setSelHangingIndent(int value)
{
    editBlocks([&](QTextBlockFormat &f) {
        const qreal first = f.leftMargin() + f.textIndent();
        f.setTextIndent(-value / kTwipsPerPixel);
        f.setLeftMargin(first + value / kTwipsPerPixel);
    });
}

std::optional<int> RichTextBox::selRightIndent() const
{
    return blockValue<int>([](const QTextBlock &b) { return twips(b.blockFormat().rightMargin()); });
}

void RichTextBox::setSelRightIndent(int value)
{
    editBlocks([&](QTextBlockFormat &f) { f.setRightMargin(value / kTwipsPerPixel); });
}

std::optional<int> RichTextBox::selTabCount() const
{
    return blockValue<int>([](const QTextBlock &b) { return int(b.blockFormat().tabPositions().size()); });
}

void RichTextBox::setSelTabCount(int count)
{
    count = qBound(0, count, 32);
    editBlocks([&](QTextBlockFormat &f) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        while (tabs.size() > count)
            tabs.removeLast();
        while (tabs.size() < count)
            tabs.append(QTextOption::Tab((tabs.isEmpty() ? 0 : tabs.last().position) + 720 / kTwipsPerPixel,
                                         QTextOption::LeftTab));
        f.setTabPositions(tabs);
    });
}

std::optional<int> RichTextBox::selTabs(int index) const
{
    return blockValue<int>([index](const QTextBlock &b) {
        const auto tabs = b.blockFormat().tabPositions();
        return index >= 0 && index < tabs.size() ? twips(tabs[index].position) : -1;
    });
}

void RichTextBox::setSelTabs(int index, int value)
{
    if (index < 0 || index >= 32) return;
    editBlocks([&](QTextBlockFormat &f) {
        QList<QTextOption::Tab> tabs = f.tabPositions();
        while (tabs.size() <= index)
            tabs.append(QTextOption::Tab(0, QTextOption::LeftTab));
        tabs[index].position = value / kTwipsPerPixel;
        f.setTabPositions(tabs);
    });
}

// ---- operations --------------------------------------------------------------------

int RichTextBox::find(const QString &text, int start, int end, int options)
{
    if (text.isEmpty()) return -1;
    QTextDocument::FindFlags flags;
    if (options & FindMatchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options & FindWholeWord) flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = document()->find(text, qBound(0, start, textLength()), flags);
    if (found.isNull() || (end >= 0 && found.selectionEnd() > end)) return -1;
    if (!(options & FindNoHighlight)) setTextCursor(found);
    return found.selectionStart();
}

int RichTextBox::getLineFromChar(int position) const
{
    QTextDocument *doc = document();
    const QTextBlock target = doc->findBlock(qBound(0, position, textLength()));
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

void RichTextBox::setLocked(bool on)
{
    setReadOnly(on);
    if (on) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool RichTextBox::loadFile(const QString &path, FileType type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    if (type == RtfFile)
        rtf::read(data, document());
    else
        setPlainText(rtf::decodeText(data));
    setTextCursor(QTextCursor(document()));
    return true;
}

bool RichTextBox::saveFile(const QString &path, FileType type) const
{
    QByteArray data;
    if (type == RtfFile) {
        data = rtf::write(*document());
    } else {
        QString t = text();
        t.replace(u'\n', QStringLiteral("\r\n"));
        // Code page 1252 as the other programs of the department expect, unless
        // the text holds characters it cannot carry.
        bool ansi = true;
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(data);
    return file.commit();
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

int RichTextBox::formatRange(int from, int to, const QRect &rectTwips, QPainter *painter)
{
    if (!renderer_) renderer_ = std::make_unique<RichTextPageRenderer>(*document());
    return renderer_->formatRange(from, to, rectTwips, painter);
}

void RichTextBox::releaseFormatCache()
{
    renderer_.reset();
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

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    data->setData(QStringLiteral("text/rtf"), rtf::writeSelection(textCursor()));
    return data;
}

// ---- events ------------------------------------------------------------------------------

double RichTextBox::toTwipsX(double px) const
{
    return px * 1440.0 / qMax(1, logicalDpiX());
}
double RichTextBox::toTwipsY(double px) const
{
    return px * 1440.0 / qMax(1, logicalDpiY());
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    const int shift = shiftMask(event->modifiers());
    if (onKeyDown) {
        int code = virtualKey(event->key());
        if (code) {
            onKeyDown(code, shift);
            if (code == 0) {
                event->accept();
                return;
            }
        }
    }
    const QString typed = event->text();
    if (onKeyPress && typed.size() == 1) {
        const int before = typed[0].unicode();
        int ascii = before;
        onKeyPress(ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
        if (ascii != before) {
            event->accept();
            if (isReadOnly()) return;
            QTextCursor c = textCursor();
            if (ascii == 13)
                c.insertBlock();
            else if (ascii == 8)
                c.deletePreviousChar();
            else if (ascii >= 32 || ascii == 9)
                c.insertText(QString(QChar(char16_t(ascii))));
            setTextCursor(c);
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::keyReleaseEvent(QKeyEvent *event)
{
    if (onKeyUp) {
        int code = virtualKey(event->key());
        if (code) {
            onKeyUp(code, shiftMask(event->modifiers()));
            if (code == 0) {
                event->accept();
                return;
            }
        }
    }
    QTextEdit::keyReleaseEvent(event);
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    pressed_ = event->button() == Qt::LeftButton;
    if (onMouseDown)
        onMouseDown(buttonMask(event->button()), shiftMask(event->modifiers()),
                    toTwipsX(event->position().x()), toTwipsY(event->position().y()));
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (onMouseUp)
        onMouseUp(buttonMask(event->button()), shiftMask(event->modifiers()), toTwipsX(event->position().x()),
                  toTwipsY(event->position().y()));
    if (pressed_ && event->button() == Qt::LeftButton && onClick) onClick();
    pressed_ = false;
}

void RichTextBox::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    if (onMouseMove)
        onMouseMove(buttonMask(event->buttons()), shiftMask(event->modifiers()),
                    toTwipsX(event->position().x()), toTwipsY(event->position().y()));
}

int RichTextBox::virtualKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Semicolon:
        return 0xBA;
    case Qt::Key_Equal:
        return 0xBB;
    case Qt::Key_Comma:
        return 0xBC;
    case Qt::Key_Minus:
        return 0xBD;
    case Qt::Key_Period:
        return 0xBE;
    case Qt::Key_Slash:
        return 0xBF;
    default:
        return 0;
    }
}

} // namespace platform
