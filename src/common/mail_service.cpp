#include "common/mail_service.h"

#include "common/mail_headers.h"
#include "common/session.h"
#include "platform/settings/settings.h"
#include "platform/vb/characters.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace common {

namespace {

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime *m) const { curl_mime_free(m); }
};

// One list that frees itself; appending keeps the head.
class StringList {
public:
    void append(const QByteArray &text)
    {
        curl_slist *next = curl_slist_append(list_.get(), text.constData());
        if (!next) throw MailError(QStringLiteral("Out of memory building the message."));
        list_.release();
        list_.reset(next);
    }
    curl_slist *get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, ListDeleter> list_;
};

// Raises, naming the text and its first control character, when it holds
// one. `what`: "The sender's address"; `after`: what follows the
// character's name.
void refuseControlCharacter(const QString &what, const QString &text, const QString &after = {})
{
    const qsizetype at = mail::ControlCharacterAt(text);
    if (at < 0) return;
    throw MailError(QStringLiteral("%1 \"%2\" holds a control character (%3)%4: nothing was sent")
                        .arg(what, mail::Visible(text), mail::Visible(text.mid(at, 1)), after));
}

// An address goes into a command of its own (MAIL FROM, RCPT TO) and into a
// header line: a control character in it would end the one and begin
// another, which the mail server would obey. `whose`: "The sender's".
void checkAddress(const QString &whose, const QString &address)
{
    refuseControlCharacter(whose + QStringLiteral(" address"), address,
                           QStringLiteral(", which no e-mail address may hold"));
    // The longest a mail server takes (RFC 5321's path, less its brackets).
    if (address.toUtf8().size() > 254)
        throw MailError(QStringLiteral("%1 address \"%2...\" is longer than the 254 characters an e-mail "
                                       "address may have: nothing was sent")
                            .arg(whose, platform::LeftCharacters(address, 40)));
}

QString serverUrl(const QString &setting)
{
    const QString s = setting.trimmed();
    if (s.contains(QStringLiteral("://"))) return s;
    return QStringLiteral("smtp://") + s;
}

// What the server answered, as the transfer goes: whether it offered
// encryption, and whether it answered after taking the message's text.
struct Conversation {
    bool offeredTls = false;
    bool messageSent = false;     // "354" heard: the text followed
    bool answeredMessage = false; // an answer heard after it
    QString refusal;              // the last answer refusing something (4xx, 5xx)
};

int listen(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN) return 0;
    auto *heard = static_cast<Conversation *>(user);
    const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
    if (line.mid(4).startsWith(QLatin1String("STARTTLS"), Qt::CaseInsensitive)) heard->offeredTls = true;
    if (heard->messageSent) heard->answeredMessage = true;
    if (line.startsWith(QLatin1String("354"))) heard->messageSent = true;
    if (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5'))) heard->refusal = line;
    return 0;
}

// "mail.hospital.local:587", for messages.
QString serverName(const QString &url)
{
    const QUrl u(url);
    return u.port() > 0 ? u.host() + QLatin1Char(':') + QString::number(u.port()) : u.host();
}

// The library's words for a failed transfer: its error buffer, when it
// filled it, says more than the code's general text.
QString detailOf(CURLcode code, const char *errorBuffer)
{
    return errorBuffer && *errorBuffer ? QString::fromUtf8(errorBuffer)
                                       : QString::fromUtf8(curl_easy_strerror(code));
}

// The failure of a transfer in words saying what became of the message.
// No full stop: the caller's message ends it.
[[noreturn]] void fail(CURLcode code, const char *errorBuffer, const Conversation &heard, const QString &url,
                       int answerSeconds)
{
    const QString server = serverName(url);
    QString detail = detailOf(code, errorBuffer);
    while (detail.endsWith(QLatin1Char('.')))
        detail.chop(1);
    // The whole text went and no answer came: the server may have kept it.
    if (heard.messageSent && !heard.answeredMessage)
        throw MailError(
            QStringLiteral("The mail server %1 took the whole message but did not answer within %2 "
                           "seconds: it may have been delivered. The result is not marked sent; make "
                           "sure the patient has not received it before sending it again")
                .arg(server)
                .arg(answerSeconds));
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        if (!heard.offeredTls)
            throw MailError(
                QStringLiteral("The mail server %1 offers no encryption (STARTTLS): a result is sent "
                               "encrypted or not at all, and nothing was sent")
                    .arg(server));
        throw MailError(
            QStringLiteral("The mail server %1 refused to encrypt the connection (%2): nothing was "
                           "sent")
                .arg(server, heard.refusal));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        throw MailError(QStringLiteral("The certificate of the mail server %1 could not be verified (%2): "
                                       "nothing was sent")
                            .arg(server, detail));
    case CURLE_SSL_CONNECT_ERROR:
        throw MailError(
            QStringLiteral("The encrypted connection to the mail server %1 failed (%2): nothing was sent")
                .arg(server, detail));
    case CURLE_OPERATION_TIMEDOUT:
        throw MailError(
            QStringLiteral("The mail server %1 did not answer within %2 seconds: nothing was sent")
                .arg(server)
                .arg(answerSeconds));
    default:
        break;
    }
    // A refusal in the server's own words says more than the library's.
    if (!heard.refusal.isEmpty()) detail = QStringLiteral("it answered \"%1\"").arg(heard.refusal);
    throw MailError(QStringLiteral("The mail server did not take the message: ") + detail);
}

void check(CURLcode code, const char *errorBuffer)
{
    if (code == CURLE_OK) return;
    throw MailError(QStringLiteral("The mail server did not take the message: ") +
                    detailOf(code, errorBuffer));
}

} // namespace

SmtpSettings ReadSmtpSettings()
{
    const QString app = QStringLiteral("RIS"), section = QStringLiteral("Email");
    SmtpSettings settings{platform::GetSetting(app, section, QStringLiteral("SmtpServer")).trimmed(),
                          platform::GetSetting(app, section, QStringLiteral("SmtpUser")),
                          platform::GetSetting(app, section, QStringLiteral("SmtpPassword")),
                          platform::GetSetting(app, section, QStringLiteral("SmtpCAFile")).trimmed()};
    const double seconds = platform::GetSettingNumber(app, section, QStringLiteral("SmtpAnswerSeconds"), 60);
    settings.answerSeconds = seconds >= 1 && seconds <= 600 ? int(seconds) : 60;
    return settings;
}

QStringList SplitRecipients(const QString &list)
{
    QStringList out;
    for (const QString &part : list.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!part.trimmed().isEmpty()) out << part.trimmed();
    return out;
}

void MailService::EMAIL(const QString &sender, const QString &recipients, const QString &subject,
                        const QString &body)
{
    const QStringList to = SplitRecipients(recipients);
    if (sender.trimmed().isEmpty()) throw MailError(QStringLiteral("No sender address is set."));
    if (to.isEmpty()) throw MailError(QStringLiteral("No recipient address is given."));
    checkAddress(QStringLiteral("The sender's"), sender.trimmed());
    for (const QString &address : to)
        checkAddress(QStringLiteral("The recipient's"), address);
    const SmtpSettings settings = ReadSmtpSettings();
    if (settings.url.isEmpty())
        throw MailError(QStringLiteral("No mail server is set (RIS, Email, SmtpServer)."));
    // The server's address names the domain its greeting (EHLO) carries.
    refuseControlCharacter(QStringLiteral("The mail server's address (RIS, Email, SmtpServer)"),
                           settings.url);
    for (const QString &path : attachments_) {
        if (!QFileInfo(path).isFile()) throw MailError(QStringLiteral("Attachment not found: ") + path);
        // The name goes into the attachment's header line as it stands.
        refuseControlCharacter(QStringLiteral("The attachment's name"), QFileInfo(path).fileName(),
                               QStringLiteral(", which no name in a message may hold"));
    }

    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) throw MailError(QStringLiteral("The mail library could not start."));
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) throw MailError(QStringLiteral("The mail library could not start."));
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

    const QByteArray url = serverUrl(settings.url).toUtf8();
    const QByteArray from = (QLatin1Char('<') + sender.trimmed() + QLatin1Char('>')).toUtf8();
    const QByteArray user = settings.user.toUtf8(), password = settings.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    if (!settings.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // Encrypted or not at all: the log-in and the patient's result never
    // cross the network in clear, whatever the server (or a man in the
    // middle) offers. The certificate is verified as libcurl does unless
    // told otherwise; a department's own authority may be named.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray caFile = QFile::encodeName(settings.caFile);
    if (!settings.caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // The worklist waits while the mail goes: each answer of the server is
    // waited for this long, and the whole sending at most five minutes.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(settings.answerSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    Conversation heard;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &listen);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &heard);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    StringList rcpt;
    for (const QString &address : to)
        rcpt.append((QLatin1Char('<') + address + QLatin1Char('>')).toUtf8());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    // The message's own header lines, each folded and encoded as a mail
    // reader reads it; the library adds the parts' own (MIME).
    StringList headers;
    headers.append(mail::DateField(QStringLiteral("Date"), QDateTime::currentDateTime()));
    headers.append(mail::MessageIdField(QStringLiteral("Message-ID"), sender));
    headers.append(mail::AddressField(QStringLiteral("From"), {sender.trimmed()}));
    headers.append(mail::AddressField(QStringLiteral("To"), to));
    headers.append(mail::UnstructuredField(QStringLiteral("Subject"), subject));
    if (!Remarks.isEmpty()) headers.append(mail::UnstructuredField(QStringLiteral("X-RIS-Tag"), Remarks));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    const QByteArray bodyBytes = body.toUtf8();
    curl_mime_data(text, bodyBytes.constData(), size_t(bodyBytes.size()));
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString &path : attachments_) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        const QByteArray file = QFile::encodeName(path);
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        check(curl_mime_filedata(part, file.constData()), errorBuffer);
        curl_mime_filename(part, name.constData());
        curl_mime_type(part, path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                 ? "application/pdf"
                                 : "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode sent = curl_easy_perform(c);
    if (sent != CURLE_OK) fail(sent, errorBuffer, heard, QString::fromUtf8(url), settings.answerSeconds);

    if (!QueryAfterEmailSent.trimmed().isEmpty()) Run(QueryAfterEmailSent);
}

} // namespace common
