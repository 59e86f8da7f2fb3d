// The message the mail service sends, as the mail server hears it and as a
// mail reader reads it: every header decodes to what was sent, no line
// passes what a line may hold, nothing given becomes a command or a header
// line of its own.
#include "support/email_smtp_receiver.h"
#include "support/mail_reader.h"

#include "common/mail_service.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a mail server of its own to listen, a temporary settings folder and one
// attachment on disk. Tests send through send() and then compare what the receiver heard with what
// they gave, so a check covers both the service's answer and the bytes on the wire.
class MailMessage : public ::testing::Test {
protected:
    MailMessage()
    {
        // The root moves first, so that settings written from here on land in this test's
        // temporary folder.
        platform::SetSettingsRoot(store.path());
        receiver.UseAsMailServer();
        // The file object closes when the constructor ends, which puts the bytes on disk before a
        // test body attaches the file.
        QFile file(attachment());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    // The body of a destructor runs before the members go, so the settings root has left the
    // temporary folder by the time that folder is deleted.
    ~MailMessage() override { platform::SetSettingsRoot({}); }
    QString attachment() const { return folder.filePath(QStringLiteral("H1_XRR1.pdf")); }
    // Sends one message; the service's refusal, or nothing when it went.
    QString send(const QString &sender, const QString &recipients, const QString &subject,
                 const QString &tag = QString(), const QString &file = QString())
    {
        // A new service for each message keeps attachments and tags from adding up between
        // sendings. The tag travels in Remarks and is read back as the X-RIS-Tag header; an empty
        // file name means the fixture's own PDF.
        common::MailService service;
        service.Remarks = tag;
        service.AddAttachement(file.isEmpty() ? attachment() : file);
        try {
            service.EMAIL(sender, recipients, subject, QStringLiteral("Patient Name: CRUZ, ANA B\r\n"));
        } catch (const common::MailError &e) {
            // The refusal's text is handed back whole, so a test can compare its exact wording. An
            // empty string therefore means that EMAIL returned without throwing MailError.
            return e.Description();
        }
        return {};
    }

    // Members are built in this order and destroyed in reverse: the receiver stops before the
    // folders vanish, and the PDF's bytes exist before the constructor's body writes them.
    QTemporaryDir store, folder;
    SmtpReceiver receiver;
    // A file of every byte value, in a PDF's clothes.
    const QByteArray pdf = [] {
        QByteArray bytes("%PDF-1.4\n");
        // The counter is an int because an eight-bit one would never reach 256. The values include
        // NUL, CR and LF, so a line ending changed or text cut short on the way shows when the
        // content is compared.
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
        return bytes + "\n%%EOF\n";
    }();
};

// Subjects and tags as the result's rows may make them (a procedure named
// by another program, a name with accents), each sent and read back.
TEST_F(MailMessage, EveryHeaderReadsBackAsSentAndEveryLineFits)
{
    // One word of 1,000 characters offers no blank to fold at, so the subject can meet the line
    // limits only as a run of encoded words.
    const QString thousand = QString(1000, QLatin1Char('X'));
    // Nine characters 111 times make 999, and trimming the last blank leaves 998. With the 31
    // characters before it and the bracket after it the subject has 1,030, too long for one line,
    // yet it can be folded at its blanks without encoding.
    const QString spelled = QStringLiteral("CHEST PA ").repeated(111).trimmed();
    // The rows are sent in this order and matched to the received messages by index, so a row's
    // place is its link to its message. The expected texts are written out instead of computed,
    // since a computed one could repeat the service's own mistake. They also fix the clean-up: a
    // line break, tab or NUL becomes one blank, and a blank at the end is dropped.
    const struct {
        const char *what;
        QString sender, subject, tag;
        QString subjectRead, tagRead; // as a reader decodes them, written out
        // A floor, not an exact count, so the service may cut the text in other places. Zero is
        // stricter: it means no encoded word at all.
        int encodedWords;             // in the subject, at least
    } cases[] = {
        {"plain", QStringLiteral("results@hospital.test"),
         QStringLiteral("Email Result of CRUZ, ANA B - [CHEST PA] "),
         QStringLiteral("|REQ,ID,HN,DE,UID|R1|100234|H1|XR"),
         QStringLiteral("Email Result of CRUZ, ANA B - [CHEST PA]"),
         QStringLiteral("|REQ,ID,HN,DE,UID|R1|100234|H1|XR"), 0},
        {"accented, long", QStringLiteral("results@hospital.test"),
         QStringLiteral("Email Result of PEÑA NIÑO, JOSÉ MARÍA ÁLVAREZ - [RADIOGRAFÍA DE TÓRAX PA Y LATERAL, "
                        "ABDOMEN SUPINO Y DE PIE, COLUMNA LUMBOSACRA AP Y LATERAL] "),
         QString(),
         QStringLiteral("Email Result of PEÑA NIÑO, JOSÉ MARÍA ÁLVAREZ - [RADIOGRAFÍA DE TÓRAX PA Y LATERAL, "
                        "ABDOMEN SUPINO Y DE PIE, COLUMNA LUMBOSACRA AP Y LATERAL]"),
         QString(), 3},
        {"a 1,000-character procedure name of one word", QStringLiteral("results@hospital.test"),
         QStringLiteral("Email Result of CRUZ, ANA B - [") + thousand + QStringLiteral("] "), QString(),
         QStringLiteral("Email Result of CRUZ, ANA B - [") + thousand + QStringLiteral("]"), QString(), 20},
        {"a 1,000-character procedure name of words", QStringLiteral("results@hospital.test"),
         QStringLiteral("Email Result of CRUZ, ANA B - [") + spelled + QStringLiteral("] "), QString(),
         QStringLiteral("Email Result of CRUZ, ANA B - [") + spelled + QStringLiteral("]"), QString(), 0},
        {"characters of four bytes, never split", QStringLiteral("results@hospital.test"),
         QStringLiteral("Email Result of 陈美玲 - [") + QStringLiteral("胸部🩻").repeated(30) +
             QStringLiteral("]"),
         QString(),
         QStringLiteral("Email Result of 陈美玲 - [") + QStringLiteral("胸部🩻").repeated(30) +
             QStringLiteral("]"),
         QString(), 4},
        {"a long word beyond the Latin page first", QStringLiteral("results@hospital.test"),
         QStringLiteral("胸部🩻").repeated(12) + QStringLiteral(" - CRUZ, ANA B"), QString(),
         QStringLiteral("胸部🩻").repeated(12) + QStringLiteral(" - CRUZ, ANA B"), QString(), 2},
        {"line breaks and a header in the name and the tag", QStringLiteral("results@hospital.test"),
         QStringLiteral("Email Result of CRUZ\r\nBcc: spy@example.net - [CHEST PA]"),
         QStringLiteral("|REQ,ID,HN,DE,UID|R1\r\nBcc: spy@example.net|100234|H1|XR"),
         QStringLiteral("Email Result of CRUZ Bcc: spy@example.net - [CHEST PA]"),
         QStringLiteral("|REQ,ID,HN,DE,UID|R1 Bcc: spy@example.net|100234|H1|XR"), 0},
        {"a bare line feed, a tab, a NUL", QStringLiteral("results@hospital.test"),
         QStringLiteral("Email Result of CRUZ\nTo: spy@example.net\tA") + QChar(0) + QStringLiteral("B"),
         QString(), QStringLiteral("Email Result of CRUZ To: spy@example.net A B"), QString(), 0},
        {"what looks like an encoded word, and two blanks", QStringLiteral("results@[10.0.0.5]"),
         QStringLiteral("Email Result of =?UTF-8?B?U1BZ?= -  [CHEST PA]"), QString(),
         QStringLiteral("Email Result of =?UTF-8?B?U1BZ?= -  [CHEST PA]"), QString(), 1},
    };
    // The recipients mix a semicolon, a blank and a comma at the end; the checks below expect
    // exactly two addresses and no empty third one.
    for (const auto &c : cases)
        EXPECT_EQ(send(c.sender, QStringLiteral("a@mail.test; b@mail.test,"), c.subject, c.tag), QString())
            << c.what;
    const auto mails = receiver.mails();
    // Had one message been refused, the later ones would be compared with the wrong rows, so the
    // test stops here when the counts differ.
    ASSERT_EQ(mails.size(), std::size(cases));
    std::vector<QByteArray> messages;
    for (const ReceivedMail &m : mails)
        messages.push_back(m.data);
    const auto read = mailreader::Read(messages);
    ASSERT_EQ(read.size(), std::size(cases));

    // Capture 1 is the Base64 payload. Only UTF-8 words in Base64 match, so words in another form
    // would leave the count below a row's floor.
    static const QRegularExpression encodedWord(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    static const QRegularExpression messageId(
        QStringLiteral("^<[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@([A-Za-z0-9.-]+)>$"));
    // A set keeps one copy of equal identifiers, so a repeated one makes it smaller than the
    // number of messages when the loop is done.
    QSet<QString> ids;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const auto &c = cases[i];
        const mailreader::ReadMail &m = read[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(m.defects, QStringList());
        EXPECT_EQ(m.field(QStringLiteral("Subject")), c.subjectRead);
        EXPECT_EQ(m.field(QStringLiteral("X-RIS-Tag")), c.tagRead);
        EXPECT_EQ(m.field(QStringLiteral("From")), c.sender);
        EXPECT_EQ(m.field(QStringLiteral("To")), QStringLiteral("a@mail.test, b@mail.test"));
        // Two of the rows try to smuggle a header in after a line break. The words may survive as
        // text within the Subject or the tag, but no field named Bcc may exist.
        EXPECT_EQ(m.values(QStringLiteral("Bcc")), QStringList());
        // These are the recipients given to the server in its commands, apart from the To header
        // checked above; the two could differ without either being malformed.
        EXPECT_EQ(mails[i].recipients, QStringList({"a@mail.test", "b@mail.test"}));
        // Dated now (a minute either side), with an identifier of its own.
        ASSERT_TRUE(m.date.isValid()) << m.field(QStringLiteral("Date")).toStdString();
        // secsTo gives 0 for an invalid date, which would pass this check; the assertion above
        // rules that out.
        EXPECT_LE(std::abs(m.date.secsTo(QDateTime::currentDateTimeUtc())), 60);
        const QRegularExpressionMatch id = messageId.match(m.field(QStringLiteral("Message-ID")));
        ASSERT_TRUE(id.hasMatch()) << m.field(QStringLiteral("Message-ID")).toStdString();
        EXPECT_EQ(id.captured(1), c.sender.endsWith(QLatin1Char(']')) ? QStringLiteral("localhost")
                                                                      : QStringLiteral("hospital.test"));
        ids.insert(id.captured(0));
        // Lines as a line may be: a header's 78 characters, the message's 998.
        EXPECT_LE(m.longestLine, 998);
        // (The library's own Content-Type line, its boundary long, may pass 78.)
        static const QStringList ours = {"Date", "Message-ID", "From", "To", "Subject", "X-RIS-Tag"};
        int words = 0;
        QString field;
        for (const QString &line : m.headerLines) {
            // A line that begins with a blank continues the header before it, so the field's name
            // is kept. After "Subject: Email", a line " =?UTF-8?B?..." still counts as Subject.
            if (!line.startsWith(QLatin1Char(' '))) field = line.section(QLatin1Char(':'), 0, 0);
            if (ours.contains(field)) {
                EXPECT_LE(line.size(), 78) << line.toStdString();
            }
            // A line holding an encoded word, 76 (RFC 2047 section 2).
            if (ours.contains(field) && encodedWord.match(line).hasMatch()) {
                EXPECT_LE(line.size(), 76) << line.toStdString();
            }
            const bool inSubject = field == QLatin1String("Subject");
            for (auto w = encodedWord.globalMatch(line); w.hasNext();) {
                const QRegularExpressionMatch word = w.next();
                // The 75 include the frame. "=?UTF-8?B?" and "?=" take 12, leaving 63, and Base64
                // comes in fours, so 60 characters or 45 bytes fit. The word of 1,000 letters thus
                // needs at least 23 words, above its row's floor of 20.
                EXPECT_LE(word.capturedLength(), 75) << line.toStdString();
                // Each word holds whole characters.
                QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                // Each word is decoded alone by a fresh stateless decoder, which reports an
                // unfinished character instead of waiting for more bytes. A four-byte character
                // cut in two would fail here, though joining the words first would hide it.
                const QString alone = utf8(QByteArray::fromBase64(word.captured(1).toLatin1()));
                EXPECT_FALSE(utf8.hasError() || alone.contains(QChar::ReplacementCharacter))
                    << line.toStdString();
                if (inSubject) ++words;
            }
        }
        EXPECT_GE(words, c.encodedWords);
        // The floor above cannot fail when it is 0, so plain subjects need this check of their
        // own.
        if (c.encodedWords == 0) {
            EXPECT_EQ(words, 0) << "a plain subject is written as it stands";
        }
        // The attachment is the file, whole.
        ASSERT_EQ(m.parts.size(), 2u);
        EXPECT_EQ(m.parts[1].type, QStringLiteral("application/pdf"));
        EXPECT_EQ(m.parts[1].filename, QStringLiteral("H1_XRR1.pdf"));
        EXPECT_EQ(m.parts[1].content, pdf);
    }
    EXPECT_EQ(ids.size(), read.size()) << "two messages share an identifier";
}

// A control character in an address or in the attachment's name would end
// the command or the header line it goes into and begin another: the
// sending is refused in words naming it, and the server hears nothing.
TEST_F(MailMessage, AControlCharacterInAnAddressOrTheFileNameSendsNothing)
{
    // The file really exists under the odd name, so the refusal is about the name and not about a
    // missing file. Where the file system takes no line break in a name, the copy fails and the
    // test stops.
    const QString odd = folder.filePath(QStringLiteral("H1\r\nBcc: spy@example.net.pdf"));
    ASSERT_TRUE(QFile::copy(attachment(), odd));
    // The expected wording writes control characters out as [CR], [NUL] or [U+001B], and the
    // brackets after it name only the first one found. One bad recipient stops the whole message,
    // even after a good one. The long address has 250 + 10 = 260 characters, over the limit of
    // 254, and is quoted by its first 40.
    const struct {
        const char *what;
        QString sender, recipients, file, told;
    } cases[] = {
        {"the sender's, a line break", QStringLiteral("results@hospital.test\r\nRCPT TO:<spy@example.net>"),
         QStringLiteral("a@mail.test"), QString(),
         QStringLiteral(
             "The sender's address \"results@hospital.test[CR][LF]RCPT TO:<spy@example.net>\" holds a "
             "control character ([CR]), which no e-mail address may hold: nothing was sent")},
        {"a recipient's, a NUL", QStringLiteral("results@hospital.test"),
         QStringLiteral("a@mail.test;b@mail.test") + QChar(0) + QStringLiteral("spy@example.net;"), QString(),
         QStringLiteral(
             "The recipient's address \"b@mail.test[NUL]spy@example.net\" holds a control character "
             "([NUL]), which no e-mail address may hold: nothing was sent")},
        {"a recipient's, an escape", QStringLiteral("results@hospital.test"),
         QStringLiteral("a@mail.test\x1b[2J"), QString(),
         QStringLiteral(
             "The recipient's address \"a@mail.test[U+001B][2J\" holds a control character ([U+001B]), "
             "which no e-mail address may hold: nothing was sent")},
        {"a recipient's, past 254 characters", QStringLiteral("results@hospital.test"),
         QString(250, QLatin1Char('a')) + QStringLiteral("@mail.test"), QString(),
         QStringLiteral("The recipient's address \"") + QString(40, QLatin1Char('a')) +
             QStringLiteral(
                 "...\" is longer than the 254 characters an e-mail address may have: nothing was sent")},
        {"the attachment's name", QStringLiteral("results@hospital.test"), QStringLiteral("a@mail.test"), odd,
         QStringLiteral(
             "The attachment's name \"H1[CR][LF]Bcc: spy@example.net.pdf\" holds a control character "
             "([CR]), which no name in a message may hold: nothing was sent")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(send(c.sender, c.recipients, QStringLiteral("Email Result"), QString(), c.file), c.told)
            << c.what;
    // The server's address, whose path is the greeting's domain.
    platform::SaveSettings("RIS", "Email", {{"SmtpServer", receiver.address() + "/x\r\nRSET"}});
    EXPECT_EQ(
        send(QStringLiteral("results@hospital.test"), QStringLiteral("a@mail.test"),
             QStringLiteral("Result")),
        QStringLiteral("The mail server's address (RIS, Email, SmtpServer) \"%1/x[CR][LF]RSET\" holds a "
                       "control character ([CR]): nothing was sent")
            .arg(receiver.address()));
    // Checked once at the end, this covers all six attempts: the refusal has to come before the
    // first command, not merely before the message.
    EXPECT_EQ(receiver.commands(), std::vector<QByteArray>());
    EXPECT_TRUE(receiver.mails().empty());
}

// The log-in's user name and password reach the server Base64-encoded
// whatever they hold: a line break in them begins no command.
TEST_F(MailMessage, TheLogInBeginsNoCommandWhateverItHolds)
{
    // Each value carries a line break followed by a real command, which would show as a second
    // RCPT or as an RSET if it were sent unencoded.
    platform::SaveSettings(
        "RIS", "Email",
        {{"SmtpUser", "results\r\nRCPT TO:<spy@example.net>"}, {"SmtpPassword", "pass\r\nRSET"}});
    EXPECT_EQ(send(QStringLiteral("results@hospital.test"), QStringLiteral("a@mail.test"),
                   QStringLiteral("Result")),
              QString());
    ASSERT_EQ(receiver.mails().size(), 1u);
    EXPECT_EQ(receiver.mails()[0].recipients, QStringList({"a@mail.test"}));
    QStringList verbs;
    // Four letters are enough to tell the commands apart. One recipient means one RCPT; a second
    // could only have come out of the user name.
    for (const QByteArray &line : receiver.commands())
        verbs << QString::fromLatin1(line.left(4));
    EXPECT_FALSE(verbs.contains(QStringLiteral("RSET")));
    EXPECT_EQ(verbs.count(QStringLiteral("RCPT")), 1) << verbs.join(QLatin1Char(' ')).toStdString();
}

} // namespace
