/*
 * Turns code-page bytes into text and embedded picture data into a QImage. Text enters through
 * decode, which tries a Qt codec and falls back to the 1252 table; encode1252 searches the same
 * table in the other direction. Pictures enter through decodePicture: PNG and JPEG go straight to
 * Qt, while bitmaps found inside metafiles end up in decodeDib, which wraps them as a BMP file.
 * Multi-byte numbers are read with bounds-checked helpers that return 0 past the end, and the
 * parsers count on that 0 to stop. The functions share no state apart from constant tables.
 */
#include "platform/richtext/rtf_support.h"

#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace platform::rtf::detail {
namespace {

// 0x80..0x9F of code page 1252; the five unassigned bytes map to themselves.
constexpr char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one UTF-16 unit per byte, so the output length equals the input length. Byte 0x93, for
// example, takes table entry 0x13 and becomes U+201C, while 0xE9 stays U+00E9.
QString decode1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? k1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

// A null result, as for 1252 itself, sends decode to the built-in table.
const char *codecName(int codePage)
{
    switch (codePage) {
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

// The cast to unsigned char stops bytes from 0x80 up being sign-extended into the other bytes of a
// wider value. The position is not checked here, so callers check it first.
quint32 byteAt(const QByteArray &d, qsizetype at)
{
    return static_cast<unsigned char>(d.at(at));
}

quint32 le32(const QByteArray &d, qsizetype at)
{
    if (at < 0 || at + 4 > d.size()) return 0;
    return byteAt(d, at) | byteAt(d, at + 1) << 8 | byteAt(d, at + 2) << 16 | byteAt(d, at + 3) << 24;
}

quint16 le16(const QByteArray &d, qsizetype at)
{
    if (at < 0 || at + 2 > d.size()) return 0;
    return quint16(byteAt(d, at) | byteAt(d, at + 1) << 8);
}

// A device-independent bitmap (header, colours, bits) as a picture.
QImage decodeDib(const QByteArray &dib)
{
    if (dib.size() < 12) return {};
    const quint32 headerSize = le32(dib, 0);
    // 12 bytes is the smallest header, and one longer than the data would put the palette outside
    // it.
    if (headerSize < 12 || headerSize > quint32(dib.size())) return {};
    qsizetype colours = 0;
    qsizetype colourSize = 4;
    // The 12-byte header keeps its bit count at offset 10 and uses 3-byte palette entries; the
    // longer ones keep it at 14 and use 4 bytes.
    if (headerSize == 12) {
        colourSize = 3;
        const int bits = le16(dib, 10);
        if (bits <= 8) colours = qsizetype(1) << bits;
    } else {
        const int bits = le16(dib, 14);
        const quint32 compression = le32(dib, 16);
        const quint32 used = le32(dib, 32);
        // A zero colour count means a full palette for depths up to 8 bits: 8 bits give 256
        // entries, 24 bits give none.
        colours = used ? qsizetype(qMin<quint32>(used, 256)) : (bits <= 8 ? qsizetype(1) << bits : 0);
        // After a 40-byte header the channel masks follow separately, 4 bytes each, so they count
        // as extra entries that push the pixels back.
        if (headerSize == 40 && (compression == 3 || compression == 6)) colours += compression == 3 ? 3 : 4;
        colourSize = 4;
    }
    // Counted from the start of the BMP file, hence the 14: a 40-byte header with 256 colours
    // gives 14 + 40 + 1024 = 1078.
    const qsizetype bitsOffset = 14 + headerSize + colours * colourSize;
    // Short data would leave pixels undefined: pad uncompressed bits with
    // zeros (black) to the size the header promises.
    QByteArray data = dib;
    if (headerSize >= 40 && le32(dib, 16) == 0) {
        // A negative height marks rows stored top-down, so only the magnitude matters. Widening to
        // 64 bits first keeps qAbs defined for the smallest 32-bit value.
        const qint64 width = qAbs(qint64(qint32(le32(dib, 4)))), height = qAbs(qint64(qint32(le32(dib, 8))));
        const qint64 bits = le16(dib, 14);
        if (width <= 0x8000 && height <= 0x8000 && bits <= 32) {
            // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, which round up to 32
            // bytes.
            const qint64 stride = ((width * bits + 31) / 32) * 4;
            const qint64 need = bitsOffset - 14 + stride * height;
            // The 64 MiB limit keeps a header with huge dimensions from forcing a large
            // allocation; such data is passed on unpadded.
            if (need > data.size() && need < (qint64(1) << 26))
                data.append(QByteArray(need - data.size(), '\0'));
        }
    }
    QByteArray file;
    file.reserve(14 + data.size());
    // Qt's BMP loader expects the 14-byte file header that a bare bitmap lacks: signature, file
    // size, a zero field and the offset of the pixels, all little-endian.
    file.append("BM", 2);
    const quint32 fileSize = qToLittleEndian(quint32(14 + data.size()));
    const quint32 zero = 0;
    const quint32 offset = qToLittleEndian(quint32(bitsOffset));
    file.append(reinterpret_cast<const char *>(&fileSize), 4);
    file.append(reinterpret_cast<const char *>(&zero), 4);
    file.append(reinterpret_cast<const char *>(&offset), 4);
    file.append(data);
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

// Walks the records until one yields a decodable bitmap. Sizes are in 16-bit words, so a header of
// 9 words is 18 bytes.
QImage bitmapOfWmf(const QByteArray &d)
{
    qsizetype at = 0;
    if (le32(d, 0) == 0x9AC6CDD7u) at = 22; // placeable header
    const quint16 headerWords = le16(d, at + 2);
    if (headerWords < 9) return {};
    at += qsizetype(headerWords) * 2;
    while (at + 6 <= d.size()) {
        const quint32 words = le32(d, at);
        const quint16 function = le16(d, at + 4);
        // A record needs at least 3 words for its own size and function; accepting 0 would leave
        // the loop in place forever.
        if (function == 0 || words < 3) break;
        const qsizetype size = qsizetype(words) * 2;
        // Clipped to the data, so a bitmap in a truncated last record is still tried before the
        // loop stops.
        const qsizetype end = qMin(at + size, d.size());
        qsizetype dibAt = -1;
        switch (function) {
        case 0x0F43:
            dibAt = at + 28;
            break; // META_STRETCHDIB
        case 0x0B41:
            dibAt = at + 26;
            break; // META_DIBSTRETCHBLT
        case 0x0940:
            dibAt = at + 22;
            break; // META_DIBBITBLT
        case 0x0D33:
            dibAt = at + 24;
            break; // META_SETDIBTODEV
        default:
            break;
        }
        if (dibAt > 0 && dibAt < end) {
            QImage image = decodeDib(d.mid(dibAt, end - dibAt));
            if (!image.isNull()) return image;
        }
        if (size > d.size() - at) break;
        at += size;
    }
    return {};
}

QImage bitmapOfEmf(const QByteArray &d)
{
    qsizetype at = 0;
    while (at + 8 <= d.size()) {
        const quint32 type = le32(d, at);
        const quint32 size = le32(d, at + 4);
        if (size < 8 || type == 14) break;                    // EMR_EOF
        if (type == 81 && qsizetype(size) <= d.size() - at) { // EMR_STRETCHDIBITS
            // Both offsets count from the start of the record. 64-bit sums cannot wrap, so the
            // range check below holds for large 32-bit values.
            const qint64 offBmi = le32(d, at + 48), cbBmi = le32(d, at + 52);
            const qint64 offBits = le32(d, at + 56), cbBits = le32(d, at + 60);
            if (cbBmi && offBmi + cbBmi <= size && offBits + cbBits <= size) {
                // Header and pixels may lie apart in the record, but decodeDib expects them back
                // to back.
                QImage image = decodeDib(d.mid(at + offBmi, cbBmi) + d.mid(at + offBits, cbBits));
                if (!image.isNull()) return image;
            }
        }
        if (qsizetype(size) > d.size() - at) break;
        at += size;
    }
    return {};
}

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

// Pure ASCII skips the codec lookup. The decoder lives for one call only, so a multi-byte
// character must not be split between two calls.
QString decode(QByteArrayView bytes, int codePage)
{
    if (bytes.isEmpty()) return {};
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return QString::fromLatin1(bytes);
    const char *name = codecName(codePage);
    if (name) {
        QStringDecoder decoder(name);
        // Which names Qt can convert depends on its build; an unsupported one falls through to the
        // 1252 table.
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    return decode1252(bytes);
}

int encode1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
    for (int i = 0; i < 32; ++i)
        if (k1252High[i] == ch) return 0x80 + i; // includes the five unassigned bytes, read as themselves
    return -1;
}

QImage bitmapOfOle1Object(const QByteArray &d)
{
    // version, format (2: embedded), then three length-prefixed names (class,
    // topic, item), then the native data with its length.
    if (le32(d, 4) != 2) return {};
    qsizetype at = 8;
    for (int name = 0; name < 3; ++name) {
        const quint32 length = le32(d, at);
        if (length > quint32(d.size())) return {};
        at += 4 + qsizetype(length);
    }
    const quint32 size = le32(d, at);
    at += 4;
    // Once the names have run past the end, qMin makes the remaining length 0 rather than a
    // negative number that would turn into a huge unsigned one.
    if (size < 2 || size > quint32(d.size() - qMin(at, d.size()))) return {};
    const QByteArray native = d.mid(at, size);
    QImage image;
    if (native.startsWith("BM")) image.loadFromData(native, "BMP");
    return image;
}

QImage decodePicture(int blipKind, const QByteArray &data)
{
    QImage image;
    switch (blipKind) {
    case 1:
        image.loadFromData(data, "PNG");
        break;
    case 2:
        image.loadFromData(data, "JPEG");
        break;
    case 3:
        image = decodeDib(data);
        break;
    case 4:
        image = bitmapOfWmf(data);
        break;
    case 5:
        image = bitmapOfEmf(data);
        break;
    default:
        break;
    }
    if (image.isNull() && (blipKind == 1 || blipKind == 2)) image.loadFromData(data); // mislabelled data
    return image;
}

} // namespace platform::rtf::detail
