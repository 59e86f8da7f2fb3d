// Pictures and embedded objects: each picture form shows its bitmap at its
// goal size and is written back in the form it was read.
#include "document_dump.h"
#include "metafile_bytes.h"
#include "platform/richtext/rtf_codec.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

using richtext_test::roundTrip;

namespace {

// Red rises with x and green with y, so no two pixels are alike and a flipped or mirrored image is
// noticed: (0,0) is 0,0,200 and (4,2) is 200,200,40. The odd width also tests row padding, as 5
// pixels of 24 bits take 15 bytes and are stored as 16.
QImage sample()
{
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(x * 50, y * 100, 200 - x * 40));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

QByteArray dib(const QImage &image)
{
    // A BMP file starts with a 14-byte file header; what follows, from the info header on, is the
    // bare bitmap that \dibitmap and the metafile records hold.
    return encoded(image, "BMP").mid(14);
}

using richtext_test::put16;
using richtext_test::put32;

// A metafile of one record (function and its parameter bytes) and the end record.
QByteArray metafile(int function, const QByteArray &params)
{
    QByteArray record;
    QByteArray p = params;
    // Metafile sizes count 16-bit words, so an odd number of parameter bytes is padded before the
    // size is taken.
    if (p.size() % 2) p.append('\0');
    // Three words are the record's own size and function. Four parameter bytes give 3 + 2 = 5.
    put32(record, quint32(3 + p.size() / 2));
    put16(record, function);
    record.append(p);
    QByteArray d;
    put16(d, 1);
    put16(d, 9);
    put16(d, 0x0300);
    // The whole length in words: 9 of header, the record, and 3 of end record, so 17 for a record
    // of 5.
    put32(d, quint32(9 + record.size() / 2 + 3));
    put16(d, 0);
    // The size of the largest record, which is the single one given as long as it is not shorter
    // than the end record.
    put32(d, quint32(record.size() / 2));
    put16(d, 0);
    d.append(record);
    put32(d, 3);
    put16(d, 0);
    return d;
}

QByteArray stretchDib(const QImage &image)
{
    QByteArray p;
    put32(p, 0x00CC0020);
    put16(p, 0); // colour usage
    // The parameters are stored last first, so height comes before width. Both rectangles have the
    // image's size, and nothing is scaled.
    for (int v : {image.height(), image.width(), 0, 0, image.height(), image.width(), 0, 0})
        put16(p, v);
    return metafile(0x0F43, p + dib(image));
}

// Differs from stretchDib in its function number and in having no colour usage word, so the bitmap
// starts after 20 parameter bytes instead of 22. A reader has to tell the two apart to find it.
QByteArray dibStretchBlt(const QImage &image)
{
    QByteArray p;
    put32(p, 0x00CC0020);
    for (int v : {image.height(), image.width(), 0, 0, image.height(), image.width(), 0, 0})
        put16(p, v);
    return metafile(0x0B41, p + dib(image));
}

QByteArray rtfWith(const QByteArray &picture)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard before " + picture + " after\\par}";
}

// The kind is given without its backslash. The line break after it ends the control word, so that
// the hex digits are not taken as part of it.
QByteArray pict(const char *kind, const QByteArray &data, const char *sizes = "\\picwgoal1500\\pichgoal900")
{
    return QByteArray("{\\pict") + sizes + "\\" + kind + "\r\n" + data.toHex() + "}";
}

QTextImageFormat onlyImage(const QTextDocument &doc)
{
    QTextImageFormat found;
    int count = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                found = it.fragment().charFormat().toImageFormat();
                // Equal images side by side can share one fragment, so the characters are counted
                // and not the fragments.
                count += int(it.fragment().length());
            }
    EXPECT_EQ(count, 1);
    return found;
}

QImage imageOf(const QTextDocument &doc, const QTextImageFormat &f)
{
    // Comparisons turn both images into RGB32, because QImage treats images of different formats
    // as unequal.
    return doc.resource(QTextDocument::ImageResource, QUrl(f.name()))
        .value<QImage>()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(RtfPictures, EachFormShowsItsBitmapAndSurvivesARoundTrip)
{
    const QImage image = sample();
    // The binary case encodes the image once for the count and once for the data, which relies on
    // the PNG encoder giving the same bytes both times.
    struct Case {
        const char *name;
        QByteArray rtf;
        int kind;
        bool exactPixels;
        const char *writtenAs;
    } cases[] = {
        {"png", rtfWith(pict("pngblip", encoded(image, "PNG"))), platform::rtf::BlipPng, true, "\\pngblip"},
        {"jpeg", rtfWith(pict("jpegblip", encoded(image, "JPEG"))), platform::rtf::BlipJpeg, false,
         "\\jpegblip"},
        {"dib", rtfWith(pict("dibitmap0", dib(image))), platform::rtf::BlipDib, true, "\\dibitmap0"},
        {"metafile stretchdib", rtfWith(pict("wmetafile8", stretchDib(image))), platform::rtf::BlipWmf, true,
         "\\wmetafile8"},
        {"metafile dibstretchblt", rtfWith(pict("wmetafile8", dibStretchBlt(image))), platform::rtf::BlipWmf,
         true, "\\wmetafile8"},
        {"binary data",
         rtfWith("{\\pict\\picwgoal1500\\pichgoal900\\pngblip\\bin" +
                 QByteArray::number(encoded(image, "PNG").size()) + " " + encoded(image, "PNG") + "}"),
         platform::rtf::BlipPng, true, "\\pngblip"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        platform::rtf::read(c.rtf, &doc);
        const QTextImageFormat f = onlyImage(doc);
        // A pixel is 15 twips at 96 to the inch, so the goal of 1500 by 900 becomes 100 by 60.
        EXPECT_DOUBLE_EQ(f.width(), 100.0); // 1500 twips
        EXPECT_DOUBLE_EQ(f.height(), 60.0);
        EXPECT_EQ(f.intProperty(platform::rtf::BlipKind), c.kind);
        const QImage shown = imageOf(doc, f);
        // The goal size changes only the format; the stored bitmap keeps its 5 by 3 pixels.
        ASSERT_EQ(shown.size(), image.size());
        // JPEG is lossy, so for it only the size of the bitmap is compared.
        if (c.exactPixels) {
            EXPECT_EQ(shown, image.convertToFormat(QImage::Format_RGB32));
        }
        // The newline at the end comes from the closing \par, which opens an empty paragraph.
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("before \ufffc after\n"));
        const auto trip = roundTrip(c.rtf);
        EXPECT_EQ(trip.first.toStdString(), trip.second.toStdString());
        // A picture has to keep its form; turning a metafile into a PNG would pass the pixel
        // checks but fail here.
        EXPECT_TRUE(trip.written.contains(c.writtenAs));
    }
}

TEST(RtfPictures, SizesFromScaleAndNaturalSize)
{
    const QByteArray png = encoded(sample(), "PNG");
    struct Case {
        const char *name;
        const char *sizes;
        // The expected size in pixels. The scaled goal gives 1000 * 0.5 = 500 twips, or 33.33
        // pixels, by 600 * 2 = 1200 twips, or 80 pixels. Without a goal \picw and \pich count
        // pixels for a PNG, and without those the bitmap's own size is used.
        double w, h;
    } cases[] = {
        {"scaled goal", "\\picwgoal1000\\pichgoal600\\picscalex50\\picscaley200", 1000 * 0.5 / 15,
         600 * 2.0 / 15},
        {"pixels without goal", "\\picw5\\pich3", 5, 3},
        {"nothing given", "", 5, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        platform::rtf::read(rtfWith(pict("pngblip", png, c.sizes)), &doc);
        const QTextImageFormat f = onlyImage(doc);
        EXPECT_NEAR(f.width(), c.w, 1e-9);
        EXPECT_NEAR(f.height(), c.h, 1e-9);
        const auto trip = roundTrip(rtfWith(pict("pngblip", png, c.sizes)));
        EXPECT_EQ(trip.first.toStdString(), trip.second.toStdString());
    }
}

TEST(RtfPictures, MetafileWithoutBitmapKeepsItsPlaceAndData)
{
    QByteArray line;
    put16(line, 10);
    put16(line, 20);
    const QByteArray wmf = metafile(0x0213, line); // META_LINETO only
    // For a metafile \picw and \pich are hundredths of a millimetre, not pixels as for a PNG, so
    // 1270 is half an inch and gives a height of 48 pixels.
    const QByteArray rtf = rtfWith(pict("wmetafile8", wmf, "\\picw2540\\pich1270"));
    QTextDocument doc;
    platform::rtf::read(rtf, &doc);
    const QTextImageFormat f = onlyImage(doc);
    EXPECT_DOUBLE_EQ(f.width(), 1440 / 15.0); // 2540 hundredths of a millimetre = one inch
    EXPECT_DOUBLE_EQ(f.height(), 720 / 15.0);
    const QByteArray written = platform::rtf::write(doc);
    // Forty hex digits are 20 bytes: the 18-byte metafile header and the start of the record.
    EXPECT_TRUE(written.contains(wmf.toHex().left(40)));
}

TEST(RtfPictures, ShapePictureIsReadOnce)
{
    const QByteArray png = encoded(sample(), "PNG");
    // The same picture in two forms, for readers that know \shppict and for those that do not.
    // Taking both would make onlyImage count two, and the PNG kind shows that the first form was
    // taken.
    const QByteArray rtf = rtfWith("{\\*\\shppict" + pict("pngblip", png) + "}{\\nonshppict" +
                                   pict("wmetafile8", stretchDib(sample())) + "}");
    QTextDocument doc;
    platform::rtf::read(rtf, &doc);
    EXPECT_EQ(onlyImage(doc).intProperty(platform::rtf::BlipKind), platform::rtf::BlipPng);
}

TEST(RtfPictures, EmbeddedObjectShowsItsResultAndKeepsItsData)
{
    const QByteArray png = encoded(sample(), "PNG");
    const QByteArray rtf = rtfWith("{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1500\\objh900"
                                   "{\\*\\objdata 0102abcdef}{\\result " +
                                   pict("pngblip", png) + "}}");
    QTextDocument doc;
    platform::rtf::read(rtf, &doc);
    const QTextImageFormat f = onlyImage(doc);
    EXPECT_EQ(f.stringProperty(platform::rtf::ObjectClass), "Paint.Picture");
    // The bytes are compared here because the dump used by the round trip below records only their
    // number.
    EXPECT_EQ(f.property(platform::rtf::ObjectData).toByteArray(), QByteArray::fromHex("0102abcdef"));
    EXPECT_EQ(imageOf(doc, f), sample().convertToFormat(QImage::Format_RGB32));
    const auto trip = roundTrip(rtf);
    EXPECT_EQ(trip.first.toStdString(), trip.second.toStdString());
    EXPECT_TRUE(trip.written.contains("\\object\\objemb{\\*\\objclass Paint.Picture}"));
}

TEST(RtfPictures, InsertedImageIsWrittenAsPng)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("x");
    ASSERT_TRUE(platform::rtf::insertImage(c, sample()));
    const QByteArray rtf = platform::rtf::write(doc);
    // An inserted image gets its natural size: 5 and 3 pixels times 15 are 75 and 45 twips.
    EXPECT_TRUE(rtf.contains("\\picw5\\pich3\\picwgoal75\\pichgoal45\\pngblip"));
    QTextDocument back;
    platform::rtf::read(rtf, &back);
    EXPECT_EQ(imageOf(back, onlyImage(back)), sample().convertToFormat(QImage::Format_RGB32));
}

TEST(RtfPictures, LogoFrames)
{
    // A bare metafile logo: one paragraph holding one picture at its goal size.
    const QByteArray bare =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang13321{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans "
        "Serif;}}\\viewkind4\\uc1\\pard\\f0\\fs17{\\pict\\wmetafile8\\picw2143\\pich2116"
        "\\picwgoal1215\\pichgoal1200 " +
        stretchDib(sample()).toHex() + "}\\par }";
    QTextDocument doc;
    platform::rtf::read(bare, &doc);
    const QTextImageFormat logo = onlyImage(doc);
    // Multiplying by 15 turns the width back into twips, to be compared with the goal in the text.
    EXPECT_EQ(qRound(logo.width() * 15), 1215);
    EXPECT_EQ(qRound(logo.height() * 15), 1200);
    EXPECT_EQ(doc.begin().text(), QString(QChar(0xFFFC)));

    // A Paint object whose result metafile draws no bitmap: the object's own
    // bitmap (an OLE 1.0 stream of class PBrush holding a bitmap file) shows.
    QByteArray ole;
    put32(ole, 0x0501);
    put32(ole, 2);
    put32(ole, 7);
    // The length of 7 written before the name includes its closing NUL, so the NUL is appended
    // too.
    ole.append("PBrush", 7);
    put32(ole, 0);
    put32(ole, 0);
    const QByteArray bmp = encoded(sample(), "BMP");
    // Here the length and the data cover the whole bitmap file with its 14-byte header, unlike the
    // bare bitmap from dib().
    put32(ole, quint32(bmp.size()));
    ole.append(bmp);
    put32(ole, 0x0501);
    put32(ole, 0);
    QByteArray line;
    put16(line, 1);
    put16(line, 1);
    const QByteArray object =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 MS Sans Serif;}}"
        "\\viewkind4\\uc1\\pard\\lang13321\\f0\\fs17{\\object\\objemb{\\*\\objclass Paint.Picture}"
        "\\objw1140\\objh1109{\\*\\objdata " +
        ole.toHex() + "}{\\result{\\pict\\wmetafile8\\picw2010\\pich1957\\picwgoal1140\\pichgoal1109 " +
        metafile(0x0213, line).toHex() + "}}}\\par }";
    // The document still holds the logo, so read() has to replace its content; otherwise onlyImage
    // would find two pictures.
    platform::rtf::read(object, &doc);
    const QTextImageFormat paint = onlyImage(doc);
    EXPECT_EQ(qRound(paint.width() * 15), 1140);
    // The result metafile holds just a line record, so these pixels can only have come from the
    // object's data.
    EXPECT_EQ(imageOf(doc, paint), sample().convertToFormat(QImage::Format_RGB32));
    const auto trip = roundTrip(object);
    EXPECT_EQ(trip.first.toStdString(), trip.second.toStdString());
}
