/*
 * Builds X.509 certificates in memory with OpenSSL. An authority makes a key and signs its own
 * certificate with it; each issue() makes a fresh key and has the authority's key sign a server
 * certificate for it. Both paths share makeCertificate, where a null issuer selects the
 * self-signed form, and results leave as PEM text. OpenSSL failures that are checked, and failed
 * file writes, throw std::runtime_error.
 */
#include "support/test_authority.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace testtls {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509 *c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

Key newKey()
{
    Key key(EVP_EC_gen("P-256"));
    if (!key) throw std::runtime_error("key generation");
    return key;
}

void addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context gives the extension parser both certificates: "hash" reads the subject's public
    // key, and "keyid:always" reads the issuer's key identifier.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) throw std::runtime_error("certificate extension");
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
}

// A certificate of `key` named `commonName`, signed by `issuerKey` (itself
// when no issuer is given): an authority's, or a server's made out to
// `altNames`.
Cert makeCertificate(EVP_PKEY *key, const char *commonName, long serial, X509 *issuer, EVP_PKEY *issuerKey,
                     const QByteArray &altNames = {})
{
    Cert cert(X509_new());
    X509 *c = cert.get();
    // The field counts from zero: 2 means version 3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 365L * 24 * 3600);
    // The key must be in place before the extensions, because the subject key identifier is a hash
    // of it.
    X509_set_pubkey(c, key);
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509 *signer = issuer ? issuer : c;
    // Authorities get this identifier too, since "keyid:always" on the certificates they issue
    // copies it and fails when the issuer has none.
    addExtension(c, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(c, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(c, signer, NID_ext_key_usage, "serverAuth");
        addExtension(c, signer, NID_subject_alt_name, altNames.constData());
    }
    // Signing comes last because the signature covers every field and extension set above; a later
    // change would invalidate it.
    if (!X509_sign(c, issuerKey, EVP_sha256())) throw std::runtime_error("certificate signature");
    return cert;
}

template <typename Write> QByteArray pemOf(Write write)
{
    BIO *bio = BIO_new(BIO_s_mem());
    write(bio);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own buffer, so the bytes are copied out before BIO_free
    // releases it.
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

} // namespace

struct Authority::Impl {
    Key key;
    Cert cert;
    // Mutable because issue() is const yet advances it: the authority's own certificate has serial
    // 1, the first one issued 2, the next 3.
    mutable long serial = 1;
};

Authority::Authority(const char *name) : d_(std::make_unique<Impl>())
{
    d_->key = newKey();
    d_->cert = makeCertificate(d_->key.get(), name, d_->serial, nullptr, d_->key.get());
}

// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
Authority::~Authority() = default;

QByteArray Authority::pem() const
{
    return pemOf([&](BIO *bio) { PEM_write_bio_X509(bio, d_->cert.get()); });
}

Issued Authority::issue(const char *commonName, const QString &altNames) const
{
    const Key key = newKey();
    const Cert cert = makeCertificate(key.get(), commonName, ++d_->serial, d_->cert.get(), d_->key.get(),
                                      altNames.toLatin1());
    // The null cipher and password arguments leave the private key unencrypted, so a server can
    // load it without a passphrase.
    return {pemOf([&](BIO *bio) { PEM_write_bio_X509(bio, cert.get()); }), pemOf([&](BIO *bio) {
                PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            })};
}

// Replaces what the file held. The flush pushes buffered bytes out while an error can still be
// reported, which the destructor's close could not do.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush())
        throw std::runtime_error(("the test's file " + path + " could not be written").toStdString());
}

} // namespace testtls
