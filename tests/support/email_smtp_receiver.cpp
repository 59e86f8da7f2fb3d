#include "support/email_smtp_receiver.h"

#include "platform/settings/settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace {

// ---- the throw-away authority and certificate ---------------------------------

struct KeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509 *c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) throw std::runtime_error("certificate extension");
    X509_EXTENSION_free(ext);
}

// A certificate of `key` named `commonName`, signed by `issuerKey` (itself
// when no issuer is given), valid from an hour ago for a year: whatever the
// hour a test runs.
Cert makeCertificate(EVP_PKEY *key, const char *commonName, long serial, X509 *issuer, EVP_PKEY *issuerKey)
{
    Cert cert(X509_new());
    X509 *c = cert.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 365L * 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509 *signer = issuer ? issuer : c;
    addExtension(c, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(c, signer, NID_ext_key_usage, "serverAuth");
        addExtension(c, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    }
    if (!X509_sign(c, issuerKey, EVP_sha256())) throw std::runtime_error("certificate signature");
    return cert;
}

QByteArray pem(X509 *cert)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

QByteArray pem(EVP_PKEY *key)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

struct Credentials {
    QByteArray authority, certificate, key;
};

Credentials makeCredentials()
{
    Key caKey(EVP_EC_gen("P-256")), serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) throw std::runtime_error("key generation");
    const Cert ca = makeCertificate(caKey.get(), "Throw-away test mail authority", 1, nullptr, caKey.get());
    const Cert server = makeCertificate(serverKey.get(), "localhost", 2, ca.get(), caKey.get());
    return {pem(ca.get()), pem(server.get()), pem(serverKey.get())};
}

// ---- the conversation ----------------------------------------------------------

// Hands out sockets that can start encryption.
class TlsServer : public QTcpServer {
protected:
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
    const QDeadlineTimer quiet(10000);
    while (!socket.canReadLine()) {
        if (stop || quiet.hasExpired() || socket.state() != QAbstractSocket::ConnectedState) return {};
        socket.waitForReadyRead(100);
    }
    return socket.readLine();
}

void reply(QSslSocket &socket, const char *text)
{
    socket.write(text);
    socket.write("\r\n");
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
    static const Credentials credentials = makeCredentials();
    certificate_ = credentials.certificate;
    key_ = credentials.key;
    caFile_ = folder_.filePath(QStringLiteral("test-mail-authority.pem"));
    QFile ca(caFile_);
    if (!ca.open(QIODevice::WriteOnly) || ca.write(credentials.authority) != credentials.authority.size())
        throw std::runtime_error("the test mail authority could not be written");
    ca.close();
    auto ready = portPromise_.get_future();
    start();
    port_ = ready.get();
}

SmtpReceiver::~SmtpReceiver()
{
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

void SmtpReceiver::run()
{
    TlsServer server;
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
        socket->setParent(nullptr);
        socket->setSslConfiguration(tls);
        reply(*socket, "220 localhost ESMTP test receiver");
        ReceivedMail mail;
        for (;;) {
            const QByteArray line = readLine(*socket, stop_);
            if (line.isEmpty()) break;
            if (!socket->isEncrypted()) {
                std::lock_guard lock(mutex_);
                clearText_ += line;
            }
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO") {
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
                    reply(*socket, "334 ");
                    const QByteArray credentials = readLine(*socket, stop_);
                    if (!socket->isEncrypted()) {
                        std::lock_guard lock(mutex_);
                        clearText_ += credentials;
                    }
                }
                reply(*socket, "235 2.7.0 Authentication successful");
            } else if (verb == "MAIL") {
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
                    if (data.startsWith("..")) data.remove(0, 1);
                    mail.data += data;
                }
                if (!whole) break;
                if (behaviour_ == SmtpBehaviour::RefusesAfterMessage) {
                    reply(*socket, "451 4.3.0 Temporary failure, try again later");
                    continue;
                }
                {
                    std::lock_guard lock(mutex_);
                    mails_.push_back(mail);
                }
                // Kept, as a server that took it may have delivered it;
                // the client hears nothing until it gives up.
                if (behaviour_ == SmtpBehaviour::SilentAfterMessage) {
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
