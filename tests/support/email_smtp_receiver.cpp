/*
 * Plays the server's side of an SMTP conversation on its own thread, one client after another, and
 * records what it hears. The constructor prepares the certificate, starts the thread and blocks
 * until the port is known, so a finished receiver can be connected to at once. The thread reads a
 * line, records it, then answers by its verb and the scripted behaviour. The test's thread gets
 * copies of the records, taken under the mutex that the receiver's thread holds while writing
 * them. The destructor raises a flag that the reading loops look at, then joins the thread.
 */
#include "support/email_smtp_receiver.h"

#include "platform/settings/settings.h"
#include "support/test_authority.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <memory>
#include <stdexcept>

namespace {

// ---- the conversation ----------------------------------------------------------

// Hands out sockets that can start encryption.
class TlsServer : public QTcpServer {
protected:
    // QTcpServer would queue a plain QTcpSocket here. run() casts what it takes from the queue to
    // QSslSocket, which holds only because of this override.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

// One line with its CRLF, or empty when the client went quiet for ten
// seconds, went away, or the receiver is stopping.
QByteArray readLine(QSslSocket &socket, const std::atomic<bool> &stop)
{
    // The ten seconds bound the whole line, not the pause between two pieces of it.
    const QDeadlineTimer quiet(10000);
    while (!socket.canReadLine()) {
        if (stop || quiet.hasExpired() || socket.state() != QAbstractSocket::ConnectedState) return {};
        // Waits in slices of 100 ms so that a raised stop flag is noticed soon. The thread runs no
        // event loop, so this wait is also what takes bytes in from the network.
        socket.waitForReadyRead(100);
    }
    return socket.readLine();
}

void reply(QSslSocket &socket, const char *text)
{
    socket.write(text);
    socket.write("\r\n");
    // With no event loop on this thread, the written bytes go out during this wait.
    socket.waitForBytesWritten(5000);
}

QString addressIn(const QByteArray &line)
{
    const int open = line.indexOf('<'), close = line.indexOf('>');
    return open >= 0 && close > open ? QString::fromUtf8(line.mid(open + 1, close - open - 1)) : QString();
}

} // namespace

SmtpReceiver::SmtpReceiver(SmtpBehaviour behaviour) : behaviour_(behaviour)
{
    // Made once and shared by the receivers of the process; the authority's file below is written
    // for each receiver anew.
    static const testtls::Authority authority("Throw-away test mail authority");
    static const testtls::Issued issued =
        authority.issue("localhost", QStringLiteral("DNS:localhost,IP:127.0.0.1"));
    certificate_ = issued.certificate;
    key_ = issued.key;
    // Lies in the receiver's temporary folder, so the path is good only while the receiver lives.
    caFile_ = folder_.filePath(QStringLiteral("test-mail-authority.pem"));
    testtls::writeFile(caFile_, authority.pem());
    // run() reads the certificate, key and behaviour without the mutex, so they are set before
    // start(). get() then blocks until run() has published the port.
    auto ready = portPromise_.get_future();
    start();
    port_ = ready.get();
}

SmtpReceiver::~SmtpReceiver()
{
    // The thread uses the members, so it must have ended before they are destroyed. A handshake or
    // an answer under way does not look at the flag and first finishes or times out.
    stop_ = true;
    wait();
}

QString SmtpReceiver::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port_);
}

void SmtpReceiver::UseAsMailServer() const
{
    platform::SaveSettings(
        QStringLiteral("RIS"), QStringLiteral("Email"),
        {{QStringLiteral("SmtpServer"), address()}, {QStringLiteral("SmtpCAFile"), caFile_}});
}

std::vector<ReceivedMail> SmtpReceiver::mails() const
{
    std::lock_guard lock(mutex_);
    return mails_;
}

QByteArray SmtpReceiver::clearText() const
{
    std::lock_guard lock(mutex_);
    return clearText_;
}

std::vector<QByteArray> SmtpReceiver::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

void SmtpReceiver::run()
{
    TlsServer server;
    // Port 0 lets the system pick a free one, so receivers running side by side do not collide.
    server.listen(QHostAddress::LocalHost, 0);
    portPromise_.set_value(server.serverPort());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certificate_));
    tls.setPrivateKey(QSslKey(key_, QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    const bool offersTls = behaviour_ != SmtpBehaviour::NoEncryption;
    while (!stop_) {
        if (!server.waitForNewConnection(50)) continue;
        std::unique_ptr<QSslSocket> socket(static_cast<QSslSocket *>(server.nextPendingConnection()));
        if (!socket) continue;
        // Takes the socket from its parent, the server, leaving the unique_ptr as its one owner.
        socket->setParent(nullptr);
        socket->setSslConfiguration(tls);
        reply(*socket, "220 localhost ESMTP test receiver");
        ReceivedMail mail;
        for (;;) {
            const QByteArray line = readLine(*socket, stop_);
            if (line.isEmpty()) break;
            {
                std::lock_guard lock(mutex_);
                // The STARTTLS line itself still counts as clear text, since encryption begins
                // only after its answer.
                if (!socket->isEncrypted()) clearText_ += line;
                commands_.push_back(line);
            }
            // Four letters tell the verbs apart except STARTTLS, which is matched on the whole
            // line; without an offer it falls through to "502".
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO") {
                // "250-" announces a further line and "250 " ends the answer, so the offer has to
                // come before the last line. It is not repeated once the connection is encrypted.
                if (offersTls && !socket->isEncrypted()) reply(*socket, "250-STARTTLS");
                reply(*socket, "250-AUTH PLAIN");
                reply(*socket, "250 localhost");
            } else if (verb == "HELO") {
                reply(*socket, "250 localhost");
            } else if (line.toUpper().startsWith("STARTTLS") && offersTls) {
                if (behaviour_ == SmtpBehaviour::RefusesEncryption) {
                    reply(*socket, "454 4.7.0 TLS not available");
                    continue;
                }
                reply(*socket, "220 2.0.0 Ready to start TLS");
                socket->startServerEncryption();
                if (!socket->waitForEncrypted(10000)) break;
            } else if (verb == "AUTH") {
                // The credentials come with the command or after a "334".
                if (line.trimmed().split(' ').size() < 3) {
                    // "AUTH PLAIN" alone splits into two words and is asked for the rest; "AUTH
                    // PLAIN abc" has three and skips this.
                    reply(*socket, "334 ");
                    const QByteArray credentials = readLine(*socket, stop_);
                    // Locked only after the line has come, so mails() and the other readers are
                    // not held up while the client is slow.
                    std::lock_guard lock(mutex_);
                    if (!socket->isEncrypted()) clearText_ += credentials;
                    commands_.push_back(credentials);
                }
                reply(*socket, "235 2.7.0 Authentication successful");
            } else if (verb == "MAIL") {
                // Starts afresh, so recipients of an earlier message on the same connection do not
                // carry over.
                mail = ReceivedMail{};
                mail.from = addressIn(line);
                reply(*socket, "250 OK");
            } else if (verb == "RCPT") {
                if (behaviour_ == SmtpBehaviour::RefusesRecipient) {
                    reply(*socket, "550 5.1.1 Recipient address rejected: User unknown");
                    continue;
                }
                mail.recipients << addressIn(line);
                reply(*socket, "250 OK");
            } else if (verb == "DATA") {
                reply(*socket, "354 End data with <CR><LF>.<CR><LF>");
                mail.encrypted = socket->isEncrypted();
                // Tells a message ended by its lone dot from one cut off by a lost, silent or
                // stopped client; the latter is dropped. A blank line in the text is "\r\n" and so
                // not empty.
                bool whole = false;
                for (;;) {
                    QByteArray data = readLine(*socket, stop_);
                    if (data.isEmpty()) break;
                    if (!socket->isEncrypted()) {
                        std::lock_guard lock(mutex_);
                        clearText_ += data;
                    }
                    if (data == ".\r\n") {
                        whole = true;
                        break;
                    }
                    // Comes after the test for the end: a sent "..\r\n" becomes ".\r\n" and is
                    // kept as text instead of ending the message.
                    if (data.startsWith("..")) data.remove(0, 1);
                    mail.data += data;
                }
                if (!whole) break;
                if (behaviour_ == SmtpBehaviour::RefusesAfterMessage) {
                    reply(*socket, "451 4.3.0 Temporary failure, try again later");
                    // The message is not added to mails_, and the connection stays open for
                    // another try.
                    continue;
                }
                {
                    std::lock_guard lock(mutex_);
                    mails_.push_back(mail);
                }
                // Kept, as a server that took it may have delivered it;
                // the client hears nothing until it gives up.
                if (behaviour_ == SmtpBehaviour::SilentAfterMessage) {
                    // Reads on without recording or answering, until the client leaves, is quiet
                    // for ten seconds, or the receiver stops.
                    while (!readLine(*socket, stop_).isEmpty()) {
                    }
                    break;
                }
                reply(*socket, "250 OK queued");
            } else if (verb == "QUIT") {
                reply(*socket, "221 Bye");
                break;
            } else if (verb == "RSET" || verb == "NOOP") {
                reply(*socket, "250 OK");
            } else {
                reply(*socket, "502 Command not implemented");
            }
        }
        socket->disconnectFromHost();
    }
}
