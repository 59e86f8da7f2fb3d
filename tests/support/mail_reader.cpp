/*
 * Has a Python script parse raw mail messages and turns its JSON answer into ReadMail records.
 * Read writes each message to a numbered file, passes the paths in order and fills one record per
 * array element; values and field then look up headers in a record. Trouble is reported as a test
 * failure, not thrown.
 */
#include "support/mail_reader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mailreader {

QStringList ReadMail::values(const QString &name) const
{
    // Header names match in any case, and repeated headers are all kept in their order.
    QStringList found;
    for (const auto &f : fields)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) found << f.second;
    return found;
}

QString ReadMail::field(const QString &name) const
{
    const QStringList found = values(name);
    // A repeated header fails the test without stopping it, and the first value is returned; a
    // missing one gives an empty string.
    EXPECT_LE(found.size(), 1) << name.toStdString() << " appears " << found.size() << " times";
    return found.value(0);
}

std::vector<ReadMail> Read(const std::vector<QByteArray> &messages)
{
    // Removed with its files on return, so it must outlive the reader process.
    QTemporaryDir folder;
    QStringList arguments{QStringLiteral(RAD_SOURCE_DIR "/tests/support/read_mail.py")};
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("%1.eml").arg(i));
        QFile file(path);
        // The size comparison catches a short write; the file closes at the end of each turn, so
        // its data is flushed before the reader starts.
        if (!file.open(QIODevice::WriteOnly) || file.write(messages[i]) != messages[i].size()) {
            ADD_FAILURE() << "cannot write " << path.toStdString();
            return {};
        }
        arguments << path;
    }
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 is not installed (scripts/setup installs it)";
        return {};
    }
    QProcess reader;
    reader.start(python, arguments);
    // Also false when python could not be started or is still running after 60 seconds.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit ||
        reader.exitCode() != 0) {
        ADD_FAILURE() << "the mail reader failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    std::vector<ReadMail> read;
    // Output that is not a JSON array gives no turns here, so the count check at the end reports
    // it.
    for (const QJsonValue &m : QJsonDocument::fromJson(reader.readAllStandardOutput()).array()) {
        const QJsonObject o = m.toObject();
        ReadMail mail;
        for (const QJsonValue &f : o[QStringLiteral("fields")].toArray())
            mail.fields.append({f.toArray()[0].toString(), f.toArray()[1].toString()});
        for (const QJsonValue &l : o[QStringLiteral("headerLines")].toArray())
            mail.headerLines << l.toString();
        mail.longestLine = o[QStringLiteral("longestLine")].toInt();
        for (const QJsonValue &d : o[QStringLiteral("defects")].toArray())
            mail.defects << d.toString();
        mail.date = QDateTime::fromString(o[QStringLiteral("date")].toString(), Qt::ISODate);
        for (const QJsonValue &p : o[QStringLiteral("parts")].toArray()) {
            const QJsonObject part = p.toObject();
            // The content travels as base64 because JSON strings cannot carry arbitrary bytes.
            mail.parts.push_back(
                {part[QStringLiteral("type")].toString(), part[QStringLiteral("filename")].toString(),
                 QByteArray::fromBase64(part[QStringLiteral("content")].toString().toLatin1())});
        }
        read.push_back(std::move(mail));
    }
    // Does not stop the test, so a caller may still receive fewer records than messages.
    EXPECT_EQ(read.size(), messages.size()) << "the mail reader read another number of messages";
    return read;
}

} // namespace mailreader
