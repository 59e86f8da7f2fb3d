#pragma once
// A small SMTP receiver on the loopback address for tests: it speaks enough
// of the protocol for a client to deliver messages and keeps what arrived.
// It runs on a thread of its own, so a client blocking the test's thread
// can talk to it.
//
// As a mail server must, it offers encryption (STARTTLS) with a throw-away
// certificate made when the test runs, signed by a throw-away authority
// (caFile) that the program is told to trust; the program verifies the
// certificate as it would a real server's. Scripted, it misbehaves the ways
// a mail server or a man in the middle can: no encryption offered, the
// offer refused, a recipient refused, the message refused after it was
// sent, or taken and never answered.
//
//   SmtpReceiver receiver;                // offers encryption
//   receiver.UseAsMailServer();           // RIS, Email: its address and its authority
//   ... send ...
//   receiver.mails()[0].encrypted;        // true

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

struct ReceivedMail {
    QString from;
    QStringList recipients;
    QByteArray data; // the message as sent, dot-stuffing removed
    bool encrypted = false;
};

enum class SmtpBehaviour {
    Normal,              // encryption offered and taken, the message accepted
    NoEncryption,        // no STARTTLS in its answer to EHLO
    RefusesEncryption,   // STARTTLS offered, then answered "454"
    RefusesRecipient,    // "550" to every RCPT
    RefusesAfterMessage, // the whole message read, then "451"
    SilentAfterMessage,  // the whole message read and kept, then no answer at all
};

class SmtpReceiver : public QThread {
public:
    explicit SmtpReceiver(SmtpBehaviour behaviour = SmtpBehaviour::Normal);
    ~SmtpReceiver() override;
    quint16 port() const { return port_; }
    // "127.0.0.1:<port>"
    QString address() const;
    // The authority that signed the receiver's certificate, a PEM file.
    QString caFile() const { return caFile_; }
    // Names the receiver as the program's mail server in the settings store
    // (RIS, Email: SmtpServer and SmtpCAFile).
    void UseAsMailServer() const;
    std::vector<ReceivedMail> mails() const;
    // Every line the client sent before encryption began (commands, and
    // whatever a client sends in clear).
    QByteArray clearText() const;
    // Every line the client sent outside a message's text, encrypted or
    // not, each with its CRLF: "EHLO localhost\r\n", "RCPT TO:<a@b.org>\r\n".
    std::vector<QByteArray> commands() const;

protected:
    void run() override;

private:
    SmtpBehaviour behaviour_;
    QTemporaryDir folder_;
    QString caFile_;
    QByteArray certificate_, key_;
    std::promise<quint16> portPromise_;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> mails_;
    QByteArray clearText_;
    std::vector<QByteArray> commands_;
};
