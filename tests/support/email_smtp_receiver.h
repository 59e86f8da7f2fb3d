#pragma once
// A small SMTP receiver on the loopback address for tests: it speaks enough
// of the protocol for a client to deliver messages and keeps what arrived.
// It runs on a thread of its own, so a client blocking the test's thread
// can talk to it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

struct ReceivedMail {
    QString from;
    QStringList recipients;
    QByteArray data; // the message as sent, dot-stuffing removed
};

class SmtpReceiver : public QThread {
public:
    SmtpReceiver();
    ~SmtpReceiver() override;
    quint16 port() const { return port_; }
    std::vector<ReceivedMail> mails() const;

protected:
    void run() override;

private:
    std::promise<quint16> portPromise_;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> mails_;
};
