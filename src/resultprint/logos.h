#pragma once
// The header logos of the composed result: the site's pictures, chosen by
// the client code once when a result window opens, each a whole RTF
// document (a metafile picture, or a Paint object showing a metafile).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace resultprint {

class ResultDocument;

// The first logo's document for the site ("" for a site without one; the
// demo hospital has its own).
QString HeaderLogo1(const QString &clientCode);
// The second logo's document: only ZORP has one.
QString HeaderLogo2(const QString &clientCode);
// Puts both logos into the document's logo boxes.
void ComposeLogos(ResultDocument &doc, const QString &clientCode);

// The pieces the logos are made of, for whoever needs a picture in the
// same forms (lower-case hexadecimal, two digits per byte).
QByteArray MetafileOf(const QImage &image);    // a Windows metafile showing the picture
QByteArray BitmapFileOf(const QImage &image);  // a 24-bit bitmap file ("BM")
QByteArray PaintObjectOf(const QImage &image); // an embedded Paint object stream
QString Hex(const QByteArray &data);

} // namespace resultprint
