#pragma once
// A normalized text form of a document for comparing round trips: text,
// effective character formats, block formats, tables and pictures.

#include <QString>

class QTextDocument;

namespace richtext_test {

QString dumpDocument(const QTextDocument &doc);

// Reads, writes, reads again; returns both dumps.
struct RoundTrip {
    QString first;
    QString second;
    QByteArray written;
};
RoundTrip roundTrip(const QByteArray &rtf);

} // namespace richtext_test
