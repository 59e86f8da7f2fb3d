/*
 * Makes the header logos as RTF text. An emblem is painted into an image, turned into bitmap
 * bytes, wrapped as a Windows metafile or an embedded Paint object, and written in hexadecimal
 * between fixed pieces of RTF. The finished texts are kept after their first use. ComposeLogos
 * looks both up by client code and puts them into the result document; a code without a logo
 * yields an empty string.
 */
#include "resultprint/logos.h"

#include "resultprint/result_document.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

namespace resultprint {

namespace {

// Writes the low byte first on any machine, as the Windows formats require: 0x0F43 goes out as 43
// 0F.
void put16(QByteArray &out, quint16 value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&value), 2);
}

void put32(QByteArray &out, quint32 value)
{
    value = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&value), 4);
}

// The header and bottom-up rows of a 24-bit device-independent bitmap.
QByteArray dibOf(const QImage &source)
{
    // Fixes the layout at three bytes a pixel, red first, whatever the source format; the loop
    // below relies on it.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    // Bitmap rows are padded to a multiple of 4 bytes: 71 pixels take 213 bytes, so the stride is
    // 216.
    const int stride = ((image.width() * 3 + 3) / 4) * 4;
    QByteArray dib;
    // The 40-byte bitmap header: its own size, width, height, one plane, 24 bits, no compression,
    // the bytes of the rows, dots per metre both ways and no palette. A positive height means that
    // the bottom row comes first, as the loop writes them.
    put32(dib, 40);
    put32(dib, quint32(image.width()));
    put32(dib, quint32(image.height()));
    put16(dib, 1);
    put16(dib, 24);
    put32(dib, 0);
    put32(dib, quint32(stride * image.height()));
    put32(dib, 2835);
    put32(dib, 2835);
    put32(dib, 0);
    put32(dib, 0);
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar *line = image.constScanLine(y);
        // Starting from zeros gives the padding bytes a fixed value.
        QByteArray row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            row[x * 3] = char(line[x * 3 + 2]); // blue, green, red
            row[x * 3 + 1] = char(line[x * 3 + 1]);
            row[x * 3 + 2] = char(line[x * 3]);
        }
        dib.append(row);
    }
    return dib;
}

// A demo emblem: a coloured shield with the site's initial, drawn at the
// logo's size on the page (15 twips to the pixel).
QImage emblem(int widthTwips, int heightTwips, const QColor &colour, QChar initial)
{
    // Whole-number division drops a part dot: 1065 by 1230 twips give 71 by 82 dots, and 1109
    // twips give 73.
    QImage image(widthTwips / 15, heightTwips / 15, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(2, 2, -2, -2);
    QPainterPath shield;
    shield.moveTo(r.left(), r.top());
    shield.lineTo(r.right(), r.top());
    // The sides run straight for 55 % of the height, then two curves meet at the middle of the
    // bottom edge.
    shield.lineTo(r.right(), r.top() + r.height() * 0.55);
    shield.quadTo(r.right(), r.bottom(), r.center().x(), r.bottom());
    shield.quadTo(r.left(), r.bottom(), r.left(), r.top() + r.height() * 0.55);
    shield.closeSubpath();
    p.fillPath(shield, colour);
    p.setPen(QPen(Qt::white, 2));
    QFont font(QStringLiteral("Arial"));
    // Sized in pixels, so the letter follows the picture and not a screen resolution: 82 dots less
    // the 4 of the margins is 78, and half of that is 39.
    font.setPixelSize(int(r.height() * 0.5));
    font.setBold(true);
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, QString(initial));
    return image;
}

// The opening must leave the picture group open and end in a space; without it the first
// hexadecimal digits would be read as part of the number after \pichgoal. The closing ends the
// groups.
QString picture(const QString &opening, const QImage &image, const QString &closing)
{
    return opening + Hex(MetafileOf(image)) + closing;
}

} // namespace

QString Hex(const QByteArray &data)
{
    return QString::fromLatin1(data.toHex());
}

// Built from the inside out, because each header states the length of what follows, in 16-bit
// words. The size on paper is not stored here but comes from the RTF around it.
QByteArray MetafileOf(const QImage &image)
{
    const QByteArray dib = dibOf(image);
    QByteArray record;
    put32(record, 0x00CC0020); // SRCCOPY
    put16(record, 0);          // colours as RGB
    // The fields run in the reverse of the drawing call's order: source height, width, y and x,
    // then the same for the target. Equal sizes mean no scaling. Each field has 16 bits, which
    // limits the image's sides.
    put16(record, quint16(image.height()));
    put16(record, quint16(image.width()));
    put16(record, 0);
    put16(record, 0);
    put16(record, quint16(image.height()));
    put16(record, quint16(image.width()));
    put16(record, 0);
    put16(record, 0);
    record.append(dib);
    if (record.size() % 2) record.append('\0');
    // The 3 counts the size field (two words) and the function number (one). For 71 by 82 dots the
    // bitmap has 40 + 216 * 82 = 17752 bytes, the record 22 more, so 3 + 17774 / 2 = 8890 words.
    const quint32 recordWords = quint32(3 + record.size() / 2);
    QByteArray body;
    put32(body, recordWords);
    put16(body, 0x0F43); // META_STRETCHDIB
    body.append(record);
    put32(body, 3); // end of file
    put16(body, 0);
    QByteArray wmf;
    put16(wmf, 1);      // in memory
    put16(wmf, 9);      // header words
    put16(wmf, 0x0300); // version
    put32(wmf, quint32(9 + body.size() / 2));
    put16(wmf, 0);
    // The largest record's length; the only other record, the end mark, has 3 words.
    put32(wmf, recordWords);
    put16(wmf, 0);
    return wmf + body;
}

QByteArray BitmapFileOf(const QImage &image)
{
    const QByteArray dib = dibOf(image);
    QByteArray file("BM");
    put32(file, quint32(14 + dib.size()));
    put32(file, 0);
    // The pixels start after the 14-byte file header and the 40-byte bitmap header, at byte 54.
    put32(file, 14 + 40);
    return file + dib;
}

QByteArray PaintObjectOf(const QImage &image)
{
    const QByteArray native = BitmapFileOf(image);
    QByteArray out;
    put32(out, 0x0501); // version
    put32(out, 2);      // embedded
    // The length of the class name with its closing zero; it must agree with the count in the
    // append below.
    put32(out, 7);
    out.append("PBrush", 7); // with its terminating zero
    put32(out, 0);           // topic
    put32(out, 0);           // item
    put32(out, quint32(native.size()));
    out.append(native);
    put32(out, 0x0501); // presentation: none
    put32(out, 0);
    return out;
}

QString HeaderLogo1(const QString &clientCode)
{
    // The first call builds the pictures of every site, whichever code it brings, and later calls
    // reuse them. The sizes in the RTF must match those given to emblem: \picwgoal is in twips,
    // \picw in hundredths of a millimetre, so 1065 * 2540 / 1440 = 1878.5 is written 1879.
    static const QString zorp = picture(
        QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang13321{\\fonttbl{\\f0\\fnil\\fcharset0 "
            "Courier;}}{\\colortbl ;\\red102\\green102\\blue102;}{\\*\\generator Riched20 "
            "10.0.10240}\\viewkind4\\uc1 \\pard\\sa200\\sl240\\slmult1\\cf1\\f0\\fs24{\\pict{\\*\\picprop}"
            "\\wmetafile8\\picw1879\\pich2170\\picwgoal1065\\pichgoal1230 "),
        emblem(1065, 1230, QColor(0x1f, 0x4e, 0x8c), QLatin1Char('Z')), QStringLiteral("}\\par}"));
    static const QString nibel = picture(
        QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang13321{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans "
            "Serif;}}\\viewkind4\\uc1\\pard\\f0\\fs17{\\pict\\wmetafile8\\picw2143\\pich2116\\picwgoal1215"
            "\\pichgoal1200 "),
        emblem(1215, 1200, QColor(0x2e, 0x7d, 0x32), QLatin1Char('N')), QStringLiteral("}\\par }"));
    // Stores the same image twice: as Paint's own data, and as a metafile in the \result group for
    // readers that show the object without opening it. One width and height serve both, so the two
    // agree.
    auto paintObject = [](const QString &lang, int w, int h, int picw, int pich, const QColor &colour,
                          QChar c) {
        const QImage image = emblem(w, h, colour, c);
        return QStringLiteral(
                   "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans "
                   "Serif;}}\\viewkind4\\uc1\\pard\\lang%1\\f0\\fs17{\\object\\objemb{\\*\\objclass "
                   "Paint.Picture}\\objw%2\\objh%3{\\*\\objdata ")
                   .arg(lang)
                   .arg(w)
                   .arg(h) +
               Hex(PaintObjectOf(image)) +
               QStringLiteral("}{\\result{\\pict\\wmetafile8\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4 ")
                   .arg(picw)
                   .arg(pich)
                   .arg(w)
                   .arg(h) +
               Hex(MetafileOf(image)) + QStringLiteral("}}}\\par }");
    };
    static const QString lune = paintObject(QStringLiteral("13321"), 1140, 1109, 2010, 1957,
                                            QColor(0x6a, 0x1b, 0x9a), QLatin1Char('L'));
    static const QString juro = paintObject(QStringLiteral("1033"), 915, 1365, 1614, 2408,
                                            QColor(0xb7, 0x1c, 0x1c), QLatin1Char('J'));
    // The demo hospital prints its emblem where a site's logo stands, so
    // that the page a new user prints is the page a department prints.
    static const QString demo = picture(
        QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans "
            "Serif;}}\\viewkind4\\uc1\\pard\\f0\\fs17{\\pict\\wmetafile8\\picw1905\\pich1905\\picwgoal1080"
            "\\pichgoal1080 "),
        emblem(1080, 1080, QColor(0x0b, 0x5f, 0x8a), QLatin1Char('R')), QStringLiteral("}\\par }"));
    // Codes are compared exactly, upper and lower case included; an unknown one falls through to
    // the empty string.
    if (clientCode == QLatin1String("DEMO")) return demo;
    if (clientCode == QLatin1String("ZORP")) return zorp;
    if (clientCode == QLatin1String("NIBEL")) return nibel;
    if (clientCode == QLatin1String("LUNE")) return lune;
    if (clientCode == QLatin1String("JURO")) return juro;
    return QString();
}

QString HeaderLogo2(const QString &clientCode)
{
    // Returning before the static keeps other sites from building a picture they do not use.
    if (clientCode != QLatin1String("ZORP")) return QString();
    static const QString zorp2 = picture(
        QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang13321{\\fonttbl{\\f0\\fnil\\fcharset0 "
            "Courier;}}{\\colortbl ;\\red102\\green102\\blue102;}{\\*\\generator Riched20 "
            "10.0.10240}\\viewkind4\\uc1 \\pard\\sa200\\sl240\\slmult1\\cf1\\f0\\fs24{\\pict{\\*\\picprop}"
            "\\wmetafile8\\picw2540\\pich2011\\picwgoal1440\\pichgoal1140 "),
        emblem(1440, 1140, QColor(0x00, 0x69, 0x5c), QLatin1Char('+')), QStringLiteral("}\\par}"));
    return zorp2;
}

// Sets both boxes whatever the code, passing an empty string for a logo the site does not have.
void ComposeLogos(ResultDocument &doc, const QString &clientCode)
{
    doc.setRtf(Logo1, HeaderLogo1(clientCode));
    doc.setRtf(Logo2, HeaderLogo2(clientCode));
}

} // namespace resultprint
