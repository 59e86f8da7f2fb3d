#pragma once
// Code pages and picture decoding shared by the RTF reader and writer.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::rtf::detail {

// Windows code page of an RTF \fcharset value (0 for "use the document's").
int codePageOfCharset(int charset);

// Decodes bytes in a Windows code page; 1252 (and anything unknown) is
// decoded with our own table so it never depends on the platform's codecs.
QString decode(QByteArrayView bytes, int codePage);

// The 1252 byte of a character, or -1 when 1252 has none.
int encode1252(char16_t ch);

// Decodes picture data of a BlipType. Metafiles yield the first bitmap they
// hold, or a null image.
QImage decodePicture(int blipKind, const QByteArray &data);

// The picture inside an OLE 1.0 embedded-object stream whose native data is
// a bitmap file (Paint objects), or a null image.
QImage bitmapOfOle1Object(const QByteArray &data);

} // namespace platform::rtf::detail
