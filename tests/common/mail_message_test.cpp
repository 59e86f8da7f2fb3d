// The message the mail service sends, as the mail server hears it: nothing
// given becomes a command or a header line of its own.
#include "support/email_smtp_receiver.h"

#include "common/mail_service.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MailMessage : public ::testing::Test {
protected:
    MailMessage()
    {
        platform::SetSettingsRoot(store.path());
        receiver.UseAsMailServer();
        QFile file(attachment());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    ~MailMessage() override { platform::SetSettingsRoot({}); }
    QString attachment() const { return folder.filePath(QStringLiteral("H1_XRR1.pdf")); }
    // Sends one message; the service's refusal, or nothing when it went.
    QString send(const QString &sender, const QString &recipients, const QString &subject,
                 const QString &tag = QString(), const QString &file = QString())
    {
        common::MailService service;
        service.Remarks = tag;
        service.AddAttachement(file.isEmpty() ? attachment() : file);
        try {
            service.EMAIL(sender, recipients, subject, QStringLiteral("Patient Name: CRUZ, ANA B\r\n"));
        } catch (const common::MailError &e) {
            return e.Description();
        }
        return {};
    }

    QTemporaryDir store, folder;
    SmtpReceiver receiver;
    // A file of every byte value, in a PDF's clothes.
    const QByteArray pdf = [] {
        QByteArray bytes("%PDF-1.4\n");
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
        return bytes + "\n%%EOF\n";
    }();
};

// A control character in an address or in the attachment's name would end
// the command or the header line it goes into and begin another: the
// sending is refused in words naming it, and the server hears nothing.
TEST_F(MailMessage, AControlCharacterInAnAddressOrTheFileNameSendsNothing)
{
    const QString odd = folder.filePath(QStringLiteral("H1\r\nBcc: spy@example.net.pdf"));
    ASSERT_TRUE(QFile::copy(attachment(), odd));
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
        QStringLiteral("The mail server's address \"%1/x[CR][LF]RSET\" (RIS, Email, SmtpServer) holds a "
                       "control character ([CR]): nothing was sent")
            .arg(receiver.address()));
    EXPECT_EQ(receiver.commands(), std::vector<QByteArray>());
    EXPECT_TRUE(receiver.mails().empty());
}

// The log-in's user name and password reach the server Base64-encoded
// whatever they hold: a line break in them begins no command.
TEST_F(MailMessage, TheLogInBeginsNoCommandWhateverItHolds)
{
    platform::SaveSettings(
        "RIS", "Email",
        {{"SmtpUser", "results\r\nRCPT TO:<spy@example.net>"}, {"SmtpPassword", "pass\r\nRSET"}});
    EXPECT_EQ(send(QStringLiteral("results@hospital.test"), QStringLiteral("a@mail.test"),
                   QStringLiteral("Result")),
              QString());
    ASSERT_EQ(receiver.mails().size(), 1u);
    EXPECT_EQ(receiver.mails()[0].recipients, QStringList({"a@mail.test"}));
    QStringList verbs;
    for (const QByteArray &line : receiver.commands())
        verbs << QString::fromLatin1(line.left(4));
    EXPECT_FALSE(verbs.contains(QStringLiteral("RSET")));
    EXPECT_EQ(verbs.count(QStringLiteral("RCPT")), 1) << verbs.join(QLatin1Char(' ')).toStdString();
}

} // namespace
