#pragma once
// The report and e-mail service: sends a message with attachments over SMTP
// to the mail server named in the settings store, then runs the statement
// that marks what was sent.
//
// Settings (application "RIS", section "Email"): "SmtpServer" (a URL such
// as smtp://mail.hospital.local:587 or smtps://..., or a bare host[:port]),
// and, when the server wants a log-in, "SmtpUser" and "SmtpPassword";
// "SmtpCAFile", a file of the certificate authorities the server's
// certificate is verified against when not the system's (a department's
// own authority); "SmtpAnswerSeconds", how long each answer of the server
// is waited for (60 unless set).
//
// The message is sent encrypted or not at all: over smtps://, or after
// STARTTLS on smtp://, with the server's certificate verified. A server
// that offers no encryption, refuses it, or shows a certificate that does
// not verify gets nothing, not even the log-in. A server that took the
// whole message and then did not answer may have delivered it: that is
// said, and what follows a sent message (QueryAfterEmailSent) does not run.
//
// What reaches the server is what the program wrote. The addresses (read
// from rows other programs of the hospital may write) go into the server's
// commands and the header lines as they stand: one holding a control
// character (CR, LF, TAB, NUL, ...) is refused in words naming it, and
// nothing is sent. The subject and the tag are written as header lines
// that no character of theirs can end (mail_headers.h); the message
// carries its date and an identifier of its own.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace common {

class MailError : public std::runtime_error {
public:
    explicit MailError(const QString &message) : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    const QString &Description() const { return message_; }

private:
    QString message_;
};

struct SmtpSettings {
    QString url;
    QString user;
    QString password;
    QString caFile;
    int answerSeconds = 60;
};
SmtpSettings ReadSmtpSettings();

// Addresses of a recipient list written "a@x.org;b@y.org;" (commas too).
QStringList SplitRecipients(const QString &list);

class MailService {
public:
    // Kept with the message (the X-RIS-Tag header).
    QString Remarks;
    // Run on the session's connection once the server accepted the message.
    QString QueryAfterEmailSent;

    void AddAttachement(const QString &path) { attachments_ << path; }
    // Raises MailError, naming what is missing or the transport's failure.
    void EMAIL(const QString &sender, const QString &recipients, const QString &subject, const QString &body);

private:
    QStringList attachments_;
};

} // namespace common
