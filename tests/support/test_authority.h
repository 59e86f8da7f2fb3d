#pragma once
// A throw-away certificate authority made when a test runs, and the
// certificates it signs for the test's servers (a mail server, a department
// server), valid from an hour ago for a year: whatever the hour a test runs.
//
//   const testtls::Authority authority("Throw-away test authority");
//   const testtls::Issued server = authority.issue("db", "IP:192.0.2.2");
//   authority.pem();          // the file of authorities a client trusts

#include <QByteArray>
#include <QString>

#include <memory>

namespace testtls {

// A certificate and its private key, in PEM.
struct Issued {
    QByteArray certificate, key;
};

class Authority {
public:
    explicit Authority(const char *name);
    ~Authority();
    Authority(const Authority &) = delete;
    Authority &operator=(const Authority &) = delete;

    // The authority's own certificate.
    QByteArray pem() const;
    // A server's certificate named `commonName`, made out to `altNames`
    // ("DNS:localhost,IP:127.0.0.1"), with a key of its own.
    Issued issue(const char *commonName, const QString &altNames) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Writes `data` to `path`, or throws std::runtime_error naming it.
void writeFile(const QString &path, const QByteArray &data);

} // namespace testtls
