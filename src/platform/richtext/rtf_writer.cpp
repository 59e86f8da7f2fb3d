// RTF writer: walks the document's frames and blocks once to collect fonts and
// colours, then writes paragraphs with differential character properties.
#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/rtf_support.h"

#include <QBuffer>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <vector>

namespace platform::rtf {
namespace {

// The character properties in force at a point in the output. The defaults are what a reader
// assumes before any character control word, so the first run writes only what differs from them.
struct State {
    // Sizes are in half-points, as \fs takes them: 24 is 12 pt.
    int font = 0, fs = 24;
    bool b = false, i = false, ul = false, strike = false;
    // cf and cb are colour table positions, with 0 for the automatic colour; vpos is 0 for the
    // baseline, 1 for superscript and 2 for subscript.
    int cf = 0, cb = 0, vpos = 0;
    int caps = 0; // 1 capitals, 2 small capitals
};

void appendInt(QByteArray &out, qint64 v)
{
    out.append(QByteArray::number(v));
}

int twips(qreal px)
{
    return qRound(px * kTwipsPerPixel);
}

// Names (fonts, object classes) take no special symbols: readers keep only
// their characters.
void appendEscaped(QByteArray &out, QStringView text, bool name = false)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (!name) {
            switch (c) {
            case '\\':
                out.append("\\\\");
                continue;
            case '{':
                out.append("\\{");
                continue;
            case '}':
                out.append("\\}");
                continue;
            case '\t':
                // The space ends the control word and is swallowed by the reader. Without it, a
                // following letter would become part of the word.
                out.append("\\tab ");
                continue;
            case 0x2028:
                out.append("\\line ");
                continue;
            case 0x00A0:
                out.append("\\~");
                continue;
            case 0x00AD:
                out.append("\\-");
                continue;
            case 0x2011:
                out.append("\\_");
                continue;
            case '\r':
                // CR LF is one line end, so the LF is skipped to avoid a second paragraph.
                if (k + 1 < text.size() && text[k + 1] == u'\n') ++k;
                out.append("\\par ");
                continue;
            case '\n':
            case 0x2029:
                out.append("\\par ");
                continue;
            default:
                break;
            }
        }
        // Drops the remaining control characters and U+FFFC, the placeholder Qt keeps in the text
        // where an object such as an image stands.
        if (c < 0x20 || c == 0xFFFC) continue;
        // Names skip the switch above, but these three characters are RTF syntax everywhere and
        // still need a backslash.
        if (name && (c == '\\' || c == '{' || c == '}')) {
            out.append('\\');
            out.append(char(c));
            continue;
        }
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        // Characters that 1252 has become a hex escape, read through the \ansicpg1252 of the
        // header: U+00E9 is written as \'e9.
        const int b = detail::encode1252(c);
        if (b >= 0) {
            static const char hex[] = "0123456789abcdef";
            const char esc[4] = {'\\', '\'', hex[b >> 4], hex[b & 15]};
            out.append(esc, 4);
        } else {
            out.append("\\u");
            appendInt(out, qint16(c));
            out.append('?');
        }
    }
}

// Writes two digits per byte and a line break after each 64 bytes, straight into the enlarged
// buffer.
void appendHex(QByteArray &out, const QByteArray &data)
{
    static const char hex[] = "0123456789abcdef";
    const qsizetype start = out.size();
    // This has to cover everything the loop writes, as the loop does no checks: 130 bytes need 260
    // digits and two breaks of 2, so 264. The pointer is taken afterwards because resizing may
    // move the buffer.
    out.resize(start + data.size() * 2 + data.size() / 64 * 2);
    char *d = out.data() + start;
    for (qsizetype k = 0; k < data.size(); ++k) {
        const auto b = static_cast<unsigned char>(data[k]);
        *d++ = hex[b >> 4];
        *d++ = hex[b & 15];
        if (k % 64 == 63) {
            *d++ = '\r';
            *d++ = '\n';
        }
    }
    out.resize(d - out.data());
}

// Both collect, when it decides whether to add the Symbol font, and writeParagraphProps, when it
// picks the marker, use this test. They must agree, or a bullet would refer to a font that was
// never registered.
bool isBullet(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

// The family list wins over the single-family property, and the document's default font is the
// last resort. collect and setState both resolve names here, so the name looked up while writing
// is the one that was collected.
QString familyOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    const QString family = f.property(QTextFormat::FontFamily).toString();
    if (!family.isEmpty()) return family;
    return doc.defaultFont().family();
}

// Serves one document, once: run calls collect to fill the font and colour tables, writes them in
// the header, then writes the body, which refers to them by number. The document is held by
// reference and must outlive the writer.
class Writer {
public:
    explicit Writer(const QTextDocument &doc) : doc_(doc) {}
    QByteArray run();

private:
    void collect();
    int fontIndex(const QString &family);
    int colorIndex(const QBrush &brush);
    void writeFrameContents(QTextFrame *frame);
    void writeBlocks(int from, int to, bool inTable, bool endsCell);
    void writeBlock(const QTextBlock &block, bool inTable);
    void writeParagraphProps(const QTextBlock &block, bool inTable);
    void writeTable(QTextTable *table);
    void setState(const QTextCharFormat &f);
    void writePicture(const QTextImageFormat &f);
    // The last block gets no \par, since readers would show a closing one as an extra empty
    // paragraph.
    bool isLast(const QTextBlock &b) const { return b.next() == doc_.end() || !b.next().isValid(); }

    const QTextDocument &doc_;
    QByteArray out_;
    // The position in this list is the \f number, counted from 0.
    QStringList fonts_;
    QHash<QString, int> fontIndex_;
    // Numbered from 1 in the file, because entry 0 of the colour table is the empty automatic one.
    QList<QColor> colors_;
    QHash<QRgb, int> colorIndex_;
    // Stays -1 when the document has no bulleted list.
    int symbolFont_ = -1;
    // What the output has set so far; setState compares against it, so it must change together
    // with the control words written.
    State state_;
    int defaultFs_ = 24;
};

// Adds unknown families at the end. Once run has written the font table, a new entry would get a
// number the file does not define, so collect has to see each family first.
int Writer::fontIndex(const QString &family)
{
    auto it = fontIndex_.constFind(family);
    if (it != fontIndex_.constEnd()) return *it;
    fonts_.append(family);
    fontIndex_.insert(family, int(fonts_.size() - 1));
    return int(fonts_.size() - 1);
}

// Returns 0, the automatic colour, for an absent brush. Opacity is dropped, so shades differing
// only in alpha share an entry. The list size after appending is the number itself: the first
// colour gets 1. As with fonts, additions must happen before the header is written.
int Writer::colorIndex(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush) return 0;
    const QRgb rgb = brush.color().rgb() | 0xFF000000u;
    auto it = colorIndex_.constFind(rgb);
    if (it != colorIndex_.constEnd()) return *it;
    colors_.append(QColor::fromRgb(rgb));
    colorIndex_.insert(rgb, int(colors_.size()));
    return int(colors_.size());
}

// Registers fonts and colours in order of first use. The block loop also reaches text inside
// tables, since a document's blocks form one sequence; cell backgrounds belong to the cells and
// need the second pass over the frames.
void Writer::collect()
{
    // A font sized in pixels reports no positive point size and leaves the default of 24. A 10.5
    // pt font gives 21.
    if (doc_.defaultFont().pointSizeF() > 0) defaultFs_ = qRound(doc_.defaultFont().pointSizeF() * 2);
    state_.fs = 24;
    bool bullets = false;
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
        if (b.textList() && isBullet(b.textList()->format().style())) bullets = true;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) continue; // pictures are written without character properties
            fontIndex(familyOf(f, doc_));
            colorIndex(f.foreground());
            colorIndex(f.background());
        }
    }
    // Cell shading, table by table (nested ones too).
    QList<QTextFrame *> frames = doc_.rootFrame()->childFrames();
    // Takes frames from the front and queues their children at the back, so nesting of any depth
    // is covered without recursion.
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeFirst();
        frames += frame->childFrames();
        if (auto *table = qobject_cast<QTextTable *>(frame))
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c)
                    colorIndex(table->cellAt(r, c).format().background());
    }
    if (fonts_.isEmpty()) fontIndex(doc_.defaultFont().family()); // \deff0 must name a text font
    // Runs after the fallback above, so in a list of empty items the default font takes number 0
    // and Symbol comes after it.
    if (bullets) symbolFont_ = fontIndex(QStringLiteral("Symbol"));
}

// Works out the full set of properties the format asks for, then writes only those that differ
// from state_. Going from bold to bold italic, for instance, writes just \i and a space.
void Writer::setState(const QTextCharFormat &f)
{
    State s;
    s.font = fontIndex(familyOf(f, doc_));
    s.fs = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0 ? qRound(f.fontPointSize() * 2)
                                                                              : defaultFs_;
    // Weights from 600 (demi-bold) up all become \b, as RTF knows only bold or not.
    s.b = f.fontWeight() >= 600;
    s.i = f.fontItalic();
    s.ul = f.fontUnderline();
    s.strike = f.fontStrikeOut();
    s.cf = colorIndex(f.foreground());
    s.cb = colorIndex(f.background());
    s.vpos = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
             : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                        : 0;
    s.caps = f.fontCapitalization() == QFont::AllUppercase ? 1
             : f.fontCapitalization() == QFont::SmallCaps  ? 2
                                                           : 0;
    // Remembered to tell whether any control word follows; only then is a delimiting space needed,
    // and otherwise it would be read as text.
    const qsizetype before = out_.size();
    auto word = [&](const char *w, int value, bool withValue = true) {
        out_.append(w);
        if (withValue) appendInt(out_, value);
    };
    if (s.font != state_.font) word("\\f", s.font);
    if (s.fs != state_.fs) word("\\fs", s.fs);
    if (s.b != state_.b) word(s.b ? "\\b" : "\\b0", 0, false);
    if (s.i != state_.i) word(s.i ? "\\i" : "\\i0", 0, false);
    if (s.ul != state_.ul) word(s.ul ? "\\ul" : "\\ulnone", 0, false);
    if (s.strike != state_.strike) word(s.strike ? "\\strike" : "\\strike0", 0, false);
    if (s.cf != state_.cf) word("\\cf", s.cf);
    if (s.cb != state_.cb) word("\\highlight", s.cb);
    if (s.vpos != state_.vpos)
        word(s.vpos == 1 ? "\\super" : s.vpos == 2 ? "\\sub" : "\\nosupersub", 0, false);
    if (s.caps != state_.caps) {
        // Capitals and small capitals are separate switches in RTF, so the old one is turned off
        // before the new one is turned on.
        if (state_.caps) word(state_.caps == 1 ? "\\caps0" : "\\scaps0", 0, false);
        if (s.caps) word(s.caps == 1 ? "\\caps" : "\\scaps", 0, false);
    }
    if (out_.size() != before) out_.append(' ');
    state_ = s;
}

// \pard resets the paragraph properties, so each paragraph states its own in full and zero
// measures can be left out. It does not touch character properties, which is why state_ carries
// over from one paragraph to the next.
void Writer::writeParagraphProps(const QTextBlock &block, bool inTable)
{
    const QTextBlockFormat f = block.blockFormat();
    out_.append("\\pard");
    // \pard also clears table membership, so \intbl has to be repeated for each paragraph of a
    // cell.
    if (inTable) out_.append("\\intbl");
    // The marker groups come first so that a control word, not a brace, ends
    // the properties and the delimiting space below is not read as text.
    if (QTextList *list = block.textList()) {
        const QTextListFormat::Style style = list->format().style();
        if (isBullet(style)) {
            const QByteArray sym = QByteArray::number(qMax(0, symbolFont_));
            // \pntext holds a ready-made marker for readers without list support, and the \pn
            // group describes the list to the others. The font change sits inside the braces and
            // ends with them, so state_ stays correct.
            out_.append("{\\pntext\\f" + sym + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + sym +
                        "\\pnindent0{\\pntxtb\\'b7}}");
        } else {
            out_.append("{\\pntext ");
            // Qt counts items from 0, so the third item is written as "3.". Every style that is
            // not a bullet is written with decimal numbers.
            appendInt(out_, list->itemNumber(block) + 1);
            out_.append(".\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0{\\pntxta.}}");
        }
    }
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        out_.append("\\qr");
    else if (a & Qt::AlignHCenter)
        out_.append("\\qc");
    else if (a & Qt::AlignJustify)
        out_.append("\\qj");
    else
        out_.append("\\ql");
    // Qt keeps indentation as a number of levels, which is added to the left margin: 2 levels of
    // 40 pixels add 80.
    const qreal indentLevels = f.indent() * doc_.indentWidth();
    auto measure = [&](const char *w, qreal px) {
        const int t = twips(px);
        if (t == 0) return;
        out_.append(w);
        appendInt(out_, t);
    };
    measure("\\li", f.leftMargin() + indentLevels);
    measure("\\ri", f.rightMargin());
    measure("\\fi", f.textIndent());
    measure("\\sb", f.topMargin());
    measure("\\sa", f.bottomMargin());
    if (!inTable && (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) out_.append("\\pagebb");
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        out_.append("\\sl");
        // The line height is a percentage and 240 stands for single spacing, so 150 percent
        // becomes 360.
        appendInt(out_, qRound(f.lineHeight() * 2.4));
        out_.append("\\slmult1");
        break;
    case QTextBlockFormat::MinimumHeight:
    case QTextBlockFormat::LineDistanceHeight:
        // A positive \sl is a minimum height that taller content can exceed.
        out_.append("\\sl");
        appendInt(out_, twips(f.lineHeight()));
        out_.append("\\slmult0");
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl fixes the height exactly, whatever the content needs.
        out_.append("\\sl-");
        appendInt(out_, twips(f.lineHeight()));
        out_.append("\\slmult0");
        break;
    default:
        break;
    }
    for (const QTextOption::Tab &t : f.tabPositions()) {
        // The alignment word applies to the next \tx, so it has to come before it. A left tab has
        // none.
        if (t.type == QTextOption::RightTab)
            out_.append("\\tqr");
        else if (t.type == QTextOption::CenterTab)
            out_.append("\\tqc");
        else if (t.type == QTextOption::DelimiterTab)
            out_.append("\\tqdec");
        out_.append("\\tx");
        appendInt(out_, twips(t.position));
    }
    // Ends the last control word and is swallowed by the reader; without it the paragraph's first
    // letters could join that word.
    out_.append(' ');
}

// Stored picture bytes are written back unchanged, which keeps their format; only without them is
// the image resource encoded as PNG. The resource is loaded in both cases because its pixel size
// fills in missing dimensions.
void Writer::writePicture(const QTextImageFormat &f)
{
    int kind = f.intProperty(BlipKind);
    QByteArray data = f.property(BlipData).toByteArray();
    // The resource may be an image, a pixmap or the raw bytes of an image file, so each form is
    // tried in turn.
    const QVariant resource = doc_.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QImage image = resource.value<QImage>();
    if (image.isNull() && resource.canConvert<QPixmap>()) image = resource.value<QPixmap>().toImage();
    if (image.isNull() && resource.typeId() == QMetaType::QByteArray)
        image.loadFromData(resource.toByteArray());
    if (kind == BlipNone || data.isEmpty()) {
        // With neither stored bytes nor a usable resource, nothing is written for the picture.
        if (image.isNull()) return;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        kind = BlipPng;
    }
    const qreal wpx = f.width() > 0 ? f.width() : image.width();
    const qreal hpx = f.height() > 0 ? f.height() : image.height();
    // The display size in twips, kept at 1 or more so that a picture of unknown size does not get
    // a zero extent.
    const int goalw = qMax(1, twips(wpx)), goalh = qMax(1, twips(hpx));
    int picw = f.intProperty(BlipPicW), pich = f.intProperty(BlipPicH);
    const bool metafile = kind == BlipWmf || kind == BlipEmf;
    // Metafile extents are in hundredths of a millimetre, 2540 to the inch against 1440 twips, so
    // a goal of 1440 gives 2540. Other kinds use pixels.
    if (picw <= 0) picw = metafile ? qRound(goalw * 2540.0 / 1440.0) : qMax(1, image.width());
    if (pich <= 0) pich = metafile ? qRound(goalh * 2540.0 / 1440.0) : qMax(1, image.height());

    const QString objClass = f.stringProperty(ObjectClass);
    const QByteArray objData = f.property(ObjectData).toByteArray();
    const bool object = !objClass.isEmpty() || !objData.isEmpty();
    // The object's class and data come first, then the picture goes inside \result as what readers
    // show in place of the object. Both groups stay open until the end of the function.
    if (object) {
        out_.append("{\\object\\objemb{\\*\\objclass ");
        appendEscaped(out_, objClass, true);
        out_.append("}\\objw");
        appendInt(out_, goalw);
        out_.append("\\objh");
        appendInt(out_, goalh);
        out_.append("{\\*\\objdata\r\n");
        appendHex(out_, objData);
        out_.append("}{\\result");
    }
    out_.append("{\\pict\\picw");
    appendInt(out_, picw);
    out_.append("\\pich");
    appendInt(out_, pich);
    out_.append("\\picwgoal");
    appendInt(out_, goalw);
    out_.append("\\pichgoal");
    appendInt(out_, goalh);
    // Indexed by picture kind, in the numbering decodePicture switches on: 2 is JPEG, 3 a bitmap,
    // 4 and 5 the metafiles. The index is clamped to the table.
    static const char *kBlip[] = {"\\pngblip",   "\\pngblip",    "\\jpegblip",
                                  "\\dibitmap0", "\\wmetafile8", "\\emfblip"};
    out_.append(kBlip[qBound(0, kind, 5)]);
    // The line break separates the control word from the data. Without it, hex digits after
    // \dibitmap0 would be read as part of its number.
    out_.append("\r\n");
    appendHex(out_, data);
    out_.append('}');
    // Closes \result and then \object.
    if (object) out_.append("}}");
}

// Writes the properties and contents but not the paragraph's end, because the caller knows whether
// that is \par, \cell or nothing.
void Writer::writeBlock(const QTextBlock &block, bool inTable)
{
    writeParagraphProps(block, inTable);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const QTextCharFormat f = frag.charFormat();
        if (f.isImageFormat()) {
            const QTextImageFormat img = f.toImageFormat();
            // Qt merges neighbouring images of equal format into one fragment with one character
            // for each, so the picture is written once per character.
            for (qsizetype k = 0; k < frag.length(); ++k)
                writePicture(img);
            continue;
        }
        setState(f);
        appendEscaped(out_, frag.text());
    }
}

// Blocks whose start lies in [from, to], flattened (a frame nested inside a
// cell is written as the cell's paragraphs).
void Writer::writeBlocks(int from, int to, bool inTable, bool endsCell)
{
    for (QTextBlock b = doc_.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        writeBlock(b, inTable);
        // In a cell, \cell itself ends the last paragraph; a \par before it would add an empty
        // one.
        const bool lastHere = !b.next().isValid() || b.next().position() > to;
        if (lastHere && endsCell)
            out_.append("\\cell ");
        else if (!isLast(b))
            out_.append("\\par\r\n");
    }
}

// RTF has no table object, only rows: each repeats \trowd and its cell definitions, then gives the
// contents and ends with \row. The two loops over the columns must skip the same cells, since each
// \cellx has to be matched by one \cell.
void Writer::writeTable(QTextTable *table)
{
    const QTextTableFormat tf = table->format();
    const int gaph = twips(tf.cellPadding());
    const int left = twips(tf.leftMargin());
    int border = tf.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : twips(tf.border());
    // This property holds a width in twips that whole pixels cannot express. It is used only when
    // converting it, with its minimum of 1 pixel, gives the current border, so a border changed
    // since then wins. At 15 twips per pixel, a stored 10 would match a border of 15 and be
    // written as 10.
    const int asRead = tf.intProperty(TableBorderTwips);
    if (border > 0 && asRead > 0 && twips(qMax(1.0, asRead / kTwipsPerPixel)) == border) border = asRead;
    const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    const int columns = table->columns();
    // \cellx takes the position of a cell's right edge, not its width, so the widths are summed
    // from the left margin.
    std::vector<int> edges(static_cast<size_t>(columns), 0);
    int x = left;
    for (int c = 0; c < columns; ++c) {
        int w = 0;
        if (c < constraints.size() && constraints[c].type() == QTextLength::FixedLength)
            w = twips(constraints[c].rawValue());
        // Columns without a fixed width share 9000 twips but get at least 360: three columns get
        // 3000 each, with edges at 3000, 6000 and 9000 for a zero margin, while thirty would get
        // 360 rather than 300.
        if (w <= 0) w = qMax(360, 9000 / qMax(1, columns));
        x += w;
        edges[size_t(c)] = x;
    }
    for (int r = 0; r < table->rows(); ++r) {
        out_.append("\\trowd\\trgaph");
        appendInt(out_, gaph);
        out_.append("\\trleft");
        appendInt(out_, left);
        if (align & Qt::AlignHCenter)
            out_.append("\\trqc");
        else if (align & Qt::AlignRight)
            out_.append("\\trqr");
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c) continue; // inside a cell spanning columns
            // The first row of a vertical span starts the merge, and each later row marks its cell
            // as a continuation.
            if (cell.rowSpan() > 1) out_.append(cell.row() == r ? "\\clvmgf" : "\\clvmrg");
            // Index 0 means no background, so no shading word is written. The colour was
            // registered by collect, so this finds an existing number.
            if (const int shade = colorIndex(cell.format().background())) {
                out_.append("\\clcbpat");
                appendInt(out_, shade);
            }
            if (border > 0) {
                for (const char *side : {"t", "l", "b", "r"}) {
                    out_.append("\\clbrdr");
                    out_.append(side);
                    out_.append("\\brdrs\\brdrw");
                    appendInt(out_, border);
                }
            }
            // \cellx closes the definition of one cell, so the merge, shading and border words
            // must all come before it.
            out_.append("\\cellx");
            // A spanning cell ends at the edge of its last column: one at column 1 spanning 2 uses
            // edges[2].
            appendInt(out_, edges[size_t(qMin(columns - 1, c + cell.columnSpan() - 1))]);
        }
        out_.append("\r\n");
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.column() != c) continue;
            // A row covered by a span from above still needs its own, empty cell to keep the count
            // in step with the definitions.
            if (cell.row() != r)
                out_.append("\\pard\\intbl\\cell "); // continued from above
            else
                writeBlocks(cell.firstPosition(), cell.lastPosition(), true, true);
        }
        out_.append("\\row\r\n");
    }
}

// Walks the top level of the frame in document order. Tables become rows; other child frames lose
// their frame and are written as ordinary paragraphs.
void Writer::writeFrameContents(QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                writeTable(table);
            else
                writeBlocks(child->firstPosition(), child->lastPosition(), false, false);
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (!b.isValid()) continue;
        writeBlock(b, false);
        if (!isLast(b)) out_.append("\\par\r\n");
    }
}

// The order matters: collect must finish before the header, as the font and colour tables come
// before the text that uses their numbers.
QByteArray Writer::run()
{
    collect();
    out_.reserve(doc_.characterCount() * 2 + 1024);
    out_.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab");
    const qreal tab = doc_.defaultTextOption().tabStopDistance();
    // 720 twips, half an inch, stands in when the document sets no tab distance.
    appendInt(out_, tab > 0 ? twips(tab) : 720);
    out_.append("{\\fonttbl");
    for (int k = 0; k < fonts_.size(); ++k) {
        out_.append("{\\f");
        appendInt(out_, k);
        // Charset 2 marks a symbol font, so \'b7 is looked up in that font as its bullet instead
        // of being read as a 1252 character.
        out_.append(k == symbolFont_ ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ");
        QString name = fonts_[k];
        // A semicolon ends the entry in the font table, so one inside the name would cut it short.
        name.remove(u';');
        appendEscaped(out_, name, true);
        out_.append(";}");
    }
    out_.append("}\r\n{\\colortbl ;");
    for (const QColor &c : colors_) {
        out_.append("\\red");
        appendInt(out_, c.red());
        out_.append("\\green");
        appendInt(out_, c.green());
        out_.append("\\blue");
        appendInt(out_, c.blue());
        out_.append(';');
    }
    out_.append("}\r\n\\viewkind4\\uc1");
    // Readers start at 24 half-points. Another default is written once here and recorded in
    // state_, so runs of that size need no \fs of their own.
    if (defaultFs_ != 24) {
        out_.append("\\fs");
        appendInt(out_, defaultFs_);
        state_.fs = defaultFs_;
    }
    out_.append("\r\n");
    writeFrameContents(doc_.rootFrame());
    out_.append("}\r\n");
    return out_;
}

} // namespace

QByteArray write(const QTextDocument &doc)
{
    return Writer(doc).run();
}

// Copies the selection into a temporary document and writes that, so the writer only has to handle
// whole documents.
QByteArray writeSelection(const QTextCursor &selection)
{
    const QTextDocument *source = selection.document();
    // A cursor without a document still gives a valid, empty RTF file.
    if (!source) return write(QTextDocument());
    QTextDocument doc;
    // The fragment carries neither the default font nor the tab distance, yet the writer falls
    // back on both, so they are copied first.
    doc.setDefaultFont(source->defaultFont());
    doc.setDefaultTextOption(source->defaultTextOption());
    QTextCursor c(&doc);
    c.insertFragment(selection.selection());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QUrl name(f.toImageFormat().name());
            // Inserting a fragment brings over the image's name but not its data. writePicture
            // looks images up by name in the document it writes, so the resources are copied under
            // the same names.
            doc.addResource(QTextDocument::ImageResource, name,
                            source->resource(QTextDocument::ImageResource, name));
        }
    return write(doc);
}

QString escape(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return QString::fromLatin1(out);
}

} // namespace platform::rtf
