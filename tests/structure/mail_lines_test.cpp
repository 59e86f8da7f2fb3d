// Every place the program puts a text into a command to the mail server or
// into a header line of a message has its row in mail_lines.txt beside
// this file: how the text stays within its command or its line, and the
// tests that send an odd value (a line break, a NUL, a header of its own)
// through it. The places are found by reading the sources, so a new one
// without its row fails here, as does a row left behind or naming a test
// that does not exist, and a header line written as it stands instead of
// through the header writer (common/mail_headers.h).
//
// How the places are found, in every source file that talks to the mail
// library or writes header lines (it includes <curl/curl.h> or calls the
// header writer):
// - an option of the library that carries a text into the conversation
//   (CURLOPT_URL, CURLOPT_MAIL_FROM, CURLOPT_MAIL_RCPT, the log-in's, the
//   header lines, the parts), "<file> CURLOPT_MAIL_RCPT";
// - a call naming or typing a part (curl_mime_filename, ...),
//   "<file> curl_mime_filename";
// - a header field, written through the header writer or as a literal
//   "Name: ", "<file> Subject:".
// No other source file may name the mail server's commands or its URLs.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace mail_lines {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

struct Place {
    bool raw = false; // a header line written as it stands
};

QMap<QString, Place> placesInSources(QStringList &others)
{
    static const QRegularExpression options(QStringLiteral(
        "\\bCURLOPT_(URL|MAIL_FROM|MAIL_RCPT|MAIL_AUTH|USERNAME|PASSWORD|USERPWD|LOGIN_OPTIONS|"
        "SASL_AUTHZID|XOAUTH2_BEARER|HTTPHEADER|CUSTOMREQUEST|MIMEPOST|POSTFIELDS)\\b"));
    static const QRegularExpression parts(
        QStringLiteral("\\bcurl_mime_(filename|filedata|type|name|headers|encoder)\\s*\\("));
    static const QRegularExpression written(
        QStringLiteral("\\b\\w+Field\\s*\\(\\s*QStringLiteral\\s*\\(\\s*\"([^\"]+)\""));
    static const QRegularExpression literal(QStringLiteral("\"([A-Z][A-Za-z0-9]*(?:-[A-Za-z0-9]+)*): "));
    static const QRegularExpression mailWords(QStringLiteral("\\b(smtps?://|RCPT TO|MAIL FROM|EHLO)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QMap<QString, Place> found;
    QStringList files;
    for (const char *folder : {"src", "server", "components", "tools"})
        files << sourcetree::Files(QString::fromLatin1(folder),
                                   {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    for (const QString &path : files) {
        const QString relative = path.mid(SourceRoot.size() + 1);
        const QString text = sourcetree::Text(path);
        const QString code = sourcetree::CodeOf(text, sourcetree::Literal::Keep);
        const bool mail = text.contains(QLatin1String("<curl/curl.h>")) || written.match(code).hasMatch();
        if (!mail) {
            if (mailWords.match(code).hasMatch()) others << relative;
            continue;
        }
        // The writer itself writes no field of its own.
        if (relative.startsWith(QLatin1String("src/common/mail_headers."))) continue;
        for (auto m = options.globalMatch(code); m.hasNext();)
            found[relative + QLatin1Char(' ') + m.next().captured(0)];
        for (auto m = parts.globalMatch(code); m.hasNext();)
            found[relative + QStringLiteral(" curl_mime_") + m.next().captured(1)];
        for (auto m = written.globalMatch(code); m.hasNext();)
            found[relative + QLatin1Char(' ') + m.next().captured(1) + QLatin1Char(':')];
        for (auto m = literal.globalMatch(code); m.hasNext();)
            found[relative + QLatin1Char(' ') + m.next().captured(1) + QLatin1Char(':')].raw = true;
    }
    return found;
}

TEST(MailLines, EveryTextPutIntoAMailCommandOrHeaderLineIsKeptThereAndTested)
{
    QStringList others;
    const QMap<QString, Place> found = placesInSources(others);
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/mail_lines.txt"));
    ASSERT_GE(found.size(), 8) << "the mail's places were not found in the sources";
    static const QHash<QString, QString> texts = sourcetree::TestTexts();
    static const QRegularExpression oddValue(QStringLiteral("\\\\[rnt]|\\\\x1b|QChar\\(0\\)"));
    EXPECT_TRUE(others.isEmpty()) << "files naming the mail server's commands without the mail library: "
                                  << others.join(QStringLiteral(", ")).toStdString();
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        EXPECT_FALSE(it->raw)
            << it.key().toStdString()
            << " is a header line written as it stands: write it through common/mail_headers.h";
        if (!rows.contains(it.key())) {
            missing << it.key() + (it.key().endsWith(QLatin1Char(':')) ? QStringLiteral(" | written: | ")
                                                                       : QStringLiteral(" | refused: | "));
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        const bool ok = row.how.startsWith(QLatin1String("refused: ")) ||
                        row.how.startsWith(QLatin1String("written: ")) ||
                        row.how.startsWith(QLatin1String("encoded: ")) ||
                        row.how.startsWith(QLatin1String("constant: "));
        EXPECT_TRUE(ok) << it.key().toStdString()
                        << ": \"refused: ...\", \"written: ...\", \"encoded: ...\" or \"constant: ...\", not "
                        << row.how.toStdString();
        // A header field is the header writer's.
        if (it.key().endsWith(QLatin1Char(':'))) {
            EXPECT_TRUE(row.how.startsWith(QLatin1String("written: "))) << it.key().toStdString();
        }
        sourcetree::ExpectNamedTests(it.key(), row.tests, "sends an odd value through it");
        // The program's own words need no odd value; every other place has
        // a test that sends a control character through it.
        if (row.how.startsWith(QLatin1String("constant: "))) continue;
        bool odd = false;
        for (const QString &test : row.tests.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            odd = odd || oddValue.match(texts.value(test)).hasMatch();
        EXPECT_TRUE(odd) << it.key().toStdString() << ": none of " << row.tests.toStdString()
                         << " sends a control character";
    }
    EXPECT_TRUE(missing.isEmpty()) << "places without their row in tests/structure/mail_lines.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no place: " << it.key().toStdString();
}

} // namespace mail_lines
