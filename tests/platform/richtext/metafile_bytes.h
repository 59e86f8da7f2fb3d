#pragma once
// Little-endian byte writers and Windows metafile builders for the picture
// tests.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace richtext_test {

inline void put16(QByteArray &d, int v)
{
    const quint16 le = qToLittleEndian(quint16(v));
    d.append(reinterpret_cast<const char *>(&le), 2);
}

inline void put32(QByteArray &d, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    d.append(reinterpret_cast<const char *>(&le), 4);
}

// A placeable Windows metafile file of `width` x `height` logical units at
// 1440 a inch, holding the image as one META_STRETCHDIB record (or nothing).
inline QByteArray placeableMetafile(const QImage &image, int width, int height)
{
    QByteArray record;
    if (!image.isNull()) {
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        QByteArray p;
        put32(p, 0x00CC0020);
        put16(p, 0);
        for (int v : {image.height(), image.width(), 0, 0, height, width, 0, 0})
            put16(p, v);
        p += bmp.mid(14);
        if (p.size() % 2) p.append('\0');
        put32(record, quint32(3 + p.size() / 2));
        put16(record, 0x0F43);
        record += p;
    }
    QByteArray d;
    put32(d, 0x9AC6CDD7u);
    put16(d, 0);
    for (int v : {0, 0, width, height, 1440})
        put16(d, v);
    put32(d, 0);
    put16(d, 0); // checksum, not checked by readers
    put16(d, 1);
    put16(d, 9);
    put16(d, 0x0300);
    put32(d, quint32(9 + record.size() / 2 + 3));
    put16(d, 0);
    put32(d, quint32(qMax<qsizetype>(3, record.size() / 2)));
    put16(d, 0);
    d += record;
    put32(d, 3);
    put16(d, 0);
    return d;
}

} // namespace richtext_test
