#pragma once
// Mail messages read back as a mail reader reads them: the standard
// library's email package of Python (tests/support/read_mail.py, its strict
// policy), run by the test. A test fails, saying why, when python3 cannot
// be run (scripts/setup installs it).
//
//   const auto read = mailreader::Read({receiver.mails()[0].data});
//   read[0].field("Subject");    // decoded
//   read[0].defects;             // what the parser found wrong

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

namespace mailreader {

struct Part {
    QString type;     // "application/pdf"
    QString filename; // empty without one
    QByteArray content;
};

struct ReadMail {
    QList<QPair<QString, QString>> fields; // in order, decoded and unfolded
    QStringList headerLines;               // as they came, one per line
    int longestLine = 0;                   // of the whole message, in octets
    QStringList defects;
    QDateTime date; // invalid when the Date field could not be read
    std::vector<Part> parts;

    // The decoded values of the fields of that name (case ignored).
    QStringList values(const QString &name) const;
    // The only value of a field; empty when absent (and a failure when
    // there are more).
    QString field(const QString &name) const;
};

// Each message read; an empty list (and a failure) when the reader could
// not run.
std::vector<ReadMail> Read(const std::vector<QByteArray> &messages);

} // namespace mailreader
