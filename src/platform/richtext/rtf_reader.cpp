// Reading entry points of the RTF codec: plain text, strings, insertion.
#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/rtf_model.h"
#include "platform/richtext/rtf_support.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <atomic>

namespace platform::rtf {

QString decodeText(QByteArrayView data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    // One invalid sequence makes the whole data read as code page 1252: a lone byte 0xE9 is no
    // UTF-8 and becomes "é".
    if (utf8.hasError()) text = detail::decode(data, 1252);
    // Line ends become paragraph breaks; other control characters are not
    // text (RTF cannot carry them either).
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Comes after the pairs are replaced, or each "\r\n" would give two breaks.
    text.replace(u'\r', u'\n');
    text.removeIf(
        [](QChar c) { return (c.unicode() < 0x20 && c != u'\n' && c != u'\t') || c.unicode() == 0xFFFC; });
    return text;
}

QByteArray fromString(QStringView rtf)
{
    // The ASCII start (mostly the whole: RTF escapes the rest) byte for byte.
    QByteArray out(rtf.size(), Qt::Uninitialized);
    char *ascii = out.data();
    qsizetype i = 0;
    for (; i < rtf.size() && rtf[i].unicode() < 0x80; ++i)
        ascii[i] = char(rtf[i].unicode());
    if (i == rtf.size()) return out;
    out.truncate(i);
    for (const QChar ch : rtf.sliced(i)) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        const int b = detail::encode1252(c);
        if (b >= 0) {
            out.append(char(b));
        } else {
            out.append("\\u");
            out.append(QByteArray::number(qint16(c)));
            out.append('?');
        }
    }
    return out;
}

QString newImageName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("rtfimage:%1").arg(++counter);
}

bool looksLikeRtf(QByteArrayView data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    // Data of nothing but whitespace leaves an empty view here, and the answer is false.
    return data.sliced(i).startsWith("{\\rtf");
}

bool read(QByteArrayView data, QTextDocument *doc)
{
    // Undo is off while loading, so that the load is not recorded as an edit, and is then put back
    // as it was.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    const bool rtf = looksLikeRtf(data);
    if (rtf) {
        detail::build(detail::parse(data), doc);
    } else {
        doc->setPlainText(decodeText(data));
    }
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    return rtf;
}

namespace {

// Empties the document; its default font (what text the RTF leaves
// unformatted shows in) stays.
void clearText(QTextDocument *doc)
{
    const QFont font = doc->defaultFont();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    doc->setUndoRedoEnabled(undo);
    if (doc->defaultFont() != font) doc->setDefaultFont(font);
}

} // namespace

// The parser reads from data, and the builder refers to the parser's model. Members are destroyed
// in reverse order, so this order lets each go before what it depends on.
struct PartReader::State {
    QByteArray data;
    QTextDocument *doc;
    std::unique_ptr<detail::PartParser> parser; // none for plain text
    std::unique_ptr<detail::DocumentBuilder> builder;
    // Items before this index are in the document already; the next add() starts here.
    size_t built = 0;
    // The tables the built items were made with.
    std::map<int, detail::FontDef> fonts;
    std::vector<QColor> colors;
    int deff = 0, deftab = 0;

    // Text already built took its fonts and colours from the earlier tables, so a difference means
    // it has to be built again.
    bool tablesChanged(const detail::Model &m) const
    {
        return m.fonts != fonts || m.colors != colors || m.deff != deff || m.deftab != deftab;
    }
};

PartReader::PartReader(QByteArray data, QTextDocument *doc) : d_(std::make_unique<State>())
{
    // The data is moved into its final place first, because the parser keeps a view of it.
    d_->data = std::move(data);
    d_->doc = doc;
    if (looksLikeRtf(d_->data)) {
        clearText(doc);
        d_->parser = std::make_unique<detail::PartParser>(d_->data);
    } else {
        // Plain text is read whole at once. No parser is made, so atEnd() is true from the start.
        read(d_->data, doc);
    }
}

PartReader::~PartReader() = default;

bool PartReader::atEnd() const
{
    return !d_->parser || (d_->parser->atEnd() && d_->built == d_->parser->model().items.size());
}

PartReader::Step PartReader::readMore(int items)
{
    if (atEnd()) return Step::Appended;
    detail::PartParser &parser = *d_->parser;
    // Asks for at least one new item: with 10 built and 5 wanted, it reads until 15 are finished
    // or the data ends.
    parser.parseTo(d_->built + size_t(qMax(1, items)));
    const detail::Model &model = parser.model();
    QTextDocument *doc = d_->doc;
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    Step step = Step::Appended;
    // Tables can change after text was built, for instance by a font table that comes late. The
    // document is then emptied and filled again from item 0, and the caller learns of it by
    // Restarted.
    if (d_->builder && d_->tablesChanged(model)) {
        clearText(doc);
        d_->builder.reset();
        d_->built = 0;
        step = Step::Restarted;
    }
    if (!d_->builder) {
        d_->builder = std::make_unique<detail::DocumentBuilder>(doc, model);
        d_->fonts = model.fonts;
        d_->colors = model.colors;
        d_->deff = model.deff;
        d_->deftab = model.deftab;
    }
    // A table at the end of what was read is not counted yet, as it may get more rows; it is added
    // by a later call.
    const size_t to = parser.finishedItems();
    d_->builder->add(d_->built, to);
    d_->built = to;
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    return step;
}

bool insert(QByteArrayView data, QTextCursor &cursor)
{
    QTextDocument *target = cursor.document();
    if (!target) return false;
    if (!looksLikeRtf(data)) {
        cursor.insertText(decodeText(data));
        // False says that the data was not RTF, not that nothing was inserted.
        return false;
    }
    QTextDocument source;
    read(data, &source);
    // Pictures travel as resources; their names are unique in the process.
    for (QTextBlock b = source.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QString name = f.toImageFormat().name();
            // The fragment refers to pictures by name, so the target document needs the image
            // under the same name.
            target->addResource(QTextDocument::ImageResource, QUrl(name),
                                source.resource(QTextDocument::ImageResource, QUrl(name)));
        }
    }
    cursor.insertFragment(QTextDocumentFragment(&source));
    return true;
}

bool insertImage(QTextCursor &cursor, const QImage &image)
{
    if (image.isNull() || !cursor.document()) return false;
    const QString name = newImageName();
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(image.width());
    f.setHeight(image.height());
    cursor.insertImage(f);
    return true;
}

} // namespace platform::rtf
