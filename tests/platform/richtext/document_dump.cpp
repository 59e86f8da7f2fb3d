/*
 * Turns a rich text document into plain text that two tests' documents can be compared by.
 * dumpDocument walks the blocks in order and writes one line for each, with a header line before
 * the first block of a table and a cell prefix for a block inside one. Each line joins the block's
 * own values from blockFormat with its fragments, which go to image or to charFormat. roundTrip
 * makes one dump after reading the input and another after reading what was written from it. A
 * property that is not put into the dump can differ without a comparison noticing.
 */
#include "document_dump.h"

#include "platform/richtext/rtf_codec.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace richtext_test {
namespace {

QString num(qreal v)
{
    // Twelve significant digits drop the rounding noise of unit conversions: 33.33333333333333 and
    // 33.33333333333334 both give 33.3333333333.
    return QString::number(v, 'g', 12);
}

QString family(const QTextCharFormat &f, const QTextDocument &doc)
{
    // A format that names no family takes the document's default, so text that spells out the
    // default font dumps the same as text that leaves it unset.
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    return doc.defaultFont().family();
}

QString brush(const QBrush &b)
{
    // The dash keeps an unset colour apart from an explicit black, which dumps as #000000.
    return b.style() == Qt::NoBrush ? QStringLiteral("-") : b.color().name();
}

QString charFormat(const QTextCharFormat &f, const QTextDocument &doc)
{
    // An unset point size reads as 0 and is replaced by the default font's size.
    const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    return QStringLiteral("%1 %2%3%4%5%6 fg=%7 bg=%8 va=%9")
               .arg(family(f, doc), num(size), f.fontWeight() >= 600 ? "B" : "", f.fontItalic() ? "I" : "",
                    f.fontUnderline() ? "U" : "", f.fontStrikeOut() ? "S" : "", brush(f.foreground()),
                    brush(f.background()))
               .arg(int(f.verticalAlignment())) +
           QStringLiteral(" caps=%1").arg(int(f.fontCapitalization()));
}

QString image(const QTextImageFormat &f, const QTextDocument &doc)
{
    const QVariant res = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    // One pixel format for all images makes the hash depend on the decoded pixels and not on the
    // stored depth. A resource that gives no image leaves a null one, which dumps as px=0x0 with
    // the hash of no data.
    const QImage img = res.value<QImage>().convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (int y = 0; y < img.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(img.constScanLine(y)), img.width() * 4));
    return QStringLiteral("{img %1x%2 px=%3x%4 %5 kind=%6 obj=%7 objdata=%8}")
        .arg(num(f.width()), num(f.height()))
        .arg(img.width())
        .arg(img.height())
        .arg(QString::fromLatin1(hash.result().toHex().left(12)))
        .arg(f.intProperty(platform::rtf::BlipKind))
        .arg(f.stringProperty(platform::rtf::ObjectClass))
        .arg(f.property(platform::rtf::ObjectData).toByteArray().size());
}

QString blockFormat(const QTextBlock &b)
{
    const QTextBlockFormat f = b.blockFormat();
    QString tabs;
    for (const auto &t : f.tabPositions())
        tabs += QStringLiteral("%1:%2,").arg(num(t.position)).arg(int(t.type));
    QString list = QStringLiteral("-");
    // itemNumber counts from 0 within its list, so a list that was split in two shows up as a
    // second #0.
    if (b.textList())
        list =
            QStringLiteral("%1#%2").arg(int(b.textList()->format().style())).arg(b.textList()->itemNumber(b));
    // An alignment that was never set is 0 and is dumped as left, so it equals an explicit left.
    const int align = int(f.alignment() & Qt::AlignHorizontal_Mask);
    return QStringLiteral("align=%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6 lh=%7:%8 tabs=%9 list=%10 page=%11")
        .arg(align == 0 ? int(Qt::AlignLeft) : align)
        .arg(num(f.leftMargin()), num(f.rightMargin()), num(f.textIndent()), num(f.topMargin()),
             num(f.bottomMargin()))
        .arg(f.lineHeightType())
        .arg(num(f.lineHeightType() ? f.lineHeight() : 0), tabs, list)
        .arg(int(f.pageBreakPolicy()));
}

QString escaped(QString s)
{
    s.replace(u'\t', QStringLiteral("<TAB>"));
    s.replace(QChar(0x2028), QStringLiteral("<LINE>"));
    return s;
}

} // namespace

QString dumpDocument(const QTextDocument &doc)
{
    QString out;
    QList<QTextTable *> tables;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (QTextTable *t = c.currentTable()) {
            // A table is met once for each block in it; the list of tables already seen keeps its
            // header to one line.
            if (!tables.contains(t)) {
                tables.append(t);
                const QTextTableFormat tf = t->format();
                QString widths;
                for (const QTextLength &l : tf.columnWidthConstraints())
                    widths += QStringLiteral("%1:%2,").arg(int(l.type())).arg(num(l.rawValue()));
                out += QStringLiteral("TABLE %1x%2 border=%3 pad=%4 align=%5 left=%6 widths=%7\n")
                           .arg(t->rows())
                           .arg(t->columns())
                           .arg(num(tf.borderStyle() ? tf.border() : 0), num(tf.cellPadding()))
                           .arg(int(tf.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(num(tf.leftMargin()), widths);
            }
            // A cell of several paragraphs repeats this prefix on each of them, which shows where
            // every paragraph landed.
            const QTextTableCell cell = t->cellAt(b.position());
            out += QStringLiteral("  cell %1,%2 span %3x%4 bg=%5: ")
                       .arg(cell.row())
                       .arg(cell.column())
                       .arg(cell.rowSpan())
                       .arg(cell.columnSpan())
                       .arg(brush(cell.format().background()));
        }
        out += QStringLiteral("P[%1]").arg(blockFormat(b));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat())
                out += image(f.toImageFormat(), doc);
            else
                out += QStringLiteral(" \"%1\"(%2)").arg(escaped(frag.text()), charFormat(f, doc));
        }
        out += u'\n';
    }
    return out;
}

RoundTrip roundTrip(const QByteArray &rtf)
{
    // The bytes between the two reads are kept so that a test can also look for control words in
    // them.
    RoundTrip result;
    QTextDocument first;
    platform::rtf::read(rtf, &first);
    result.first = dumpDocument(first);
    result.written = platform::rtf::write(first);
    QTextDocument second;
    platform::rtf::read(result.written, &second);
    result.second = dumpDocument(second);
    return result;
}

} // namespace richtext_test
