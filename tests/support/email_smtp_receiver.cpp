#include "support/email_smtp_receiver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

// One line with its CRLF, or empty when the client went quiet or away.
QByteArray readLine(QTcpSocket &socket)
{
    while (!socket.canReadLine()) {
        if (socket.state() != QAbstractSocket::ConnectedState) return {};
        if (!socket.waitForReadyRead(10000)) return {};
    }
    return socket.readLine();
}

void reply(QTcpSocket &socket, const char *text)
{
    socket.write(text);
    socket.write("\r\n");
    socket.waitForBytesWritten(5000);
}

QString address(const QByteArray &line)
{
    const int open = line.indexOf('<'), close = line.indexOf('>');
    return open >= 0 && close > open ? QString::fromUtf8(line.mid(open + 1, close - open - 1)) : QString();
}

} // namespace

SmtpReceiver::SmtpReceiver()
{
    auto ready = portPromise_.get_future();
    start();
    port_ = ready.get();
}

SmtpReceiver::~SmtpReceiver()
{
    stop_ = true;
    wait();
}

std::vector<ReceivedMail> SmtpReceiver::mails() const
{
    std::lock_guard lock(mutex_);
    return mails_;
}

void SmtpReceiver::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    portPromise_.set_value(server.serverPort());
    while (!stop_) {
        if (!server.waitForNewConnection(50)) continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        if (!socket) continue;
        reply(*socket, "220 localhost ESMTP test receiver");
        ReceivedMail mail;
        for (;;) {
            const QByteArray line = readLine(*socket);
            if (line.isEmpty()) break;
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO" || verb == "HELO") {
                reply(*socket, "250 localhost");
            } else if (verb == "MAIL") {
                mail = ReceivedMail{};
                mail.from = address(line);
                reply(*socket, "250 OK");
            } else if (verb == "RCPT") {
                mail.recipients << address(line);
                reply(*socket, "250 OK");
            } else if (verb == "DATA") {
                reply(*socket, "354 End data with <CR><LF>.<CR><LF>");
                for (;;) {
                    QByteArray data = readLine(*socket);
                    if (data.isEmpty() || data == ".\r\n") break;
                    if (data.startsWith("..")) data.remove(0, 1);
                    mail.data += data;
                }
                {
                    std::lock_guard lock(mutex_);
                    mails_.push_back(mail);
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
