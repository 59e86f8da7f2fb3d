#pragma once
// Between the workstations and the server, so that each round trip takes
// what it takes over a department's network rather than loopback's tens of
// microseconds: every byte is held half the added round trip in each
// direction, and a new connection's first bytes a whole round trip more (the
// network's handshake before them). Bytes sent back to back keep their order
// and are not slowed by each other, so statements a workstation sends without
// waiting for their answers are delayed once, as on a real network.
//
// It counts the round trips as the network sees them, whatever the client
// library does: a connection made, and each time a workstation speaks after
// the server last spoke to it (or first) on a connection.
//
//   benchsupport::DelayingProxy proxy(host, port, std::chrono::milliseconds(20));
//   // connect to 127.0.0.1:proxy.port()
//   const qint64 before = proxy.roundTrips();

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>

namespace benchsupport {

// Milliseconds since the first call, for the round trips shown
// (RAD_BENCH_SHOW_TRIPS) and the actions beside them.
double SinceStartMs();

class DelayingProxy {
public:
    using Clock = std::chrono::steady_clock;

    // Listens on a free port of loopback for connections to the server at
    // `host` and `port` (a Unix-socket folder for `host`: the same server on
    // loopback). The program ends, saying why, when it cannot.
    DelayingProxy(const QString &host, int port, std::chrono::microseconds roundTrip);
    ~DelayingProxy();
    DelayingProxy(const DelayingProxy &) = delete;
    DelayingProxy &operator=(const DelayingProxy &) = delete;

    int port() const { return port_; }
    // Chunks passed on, and how late after their due time on average (the
    // proxy's own cost on a loaded machine, beyond the delay it adds).
    qint64 passed() const { return passed_; }
    double lateMs() const { return passed_ ? double(lateNs_) / double(passed_) / 1e6 : 0.0; }
    // Round trips so far, over every connection.
    qint64 roundTrips() const { return roundTrips_; }

private:
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
        size_t sent = 0;
    };
    struct Direction {
        int from = -1, to = -1;
        std::deque<Chunk> queue;
        bool ended = false; // nothing more will come from `from`
    };
    struct Pair {
        Direction up, down; // workstation to server, server to workstation
        bool closed = false;
        bool serverSpoke = true;  // since the workstation last did: its next word is a round trip
        Clock::time_point opened; // the handshake's round trip ends then
    };

    static void keepTime();
    static void nonBlocking(int fd);
    static void noDelay(int fd);
    static void closePair(Pair &p);
    void accept();
    void receive(Pair &p, Direction &d);
    bool send(Direction &d);
    void run();

    const std::chrono::microseconds roundTrip_, oneWay_;
    sockaddr_storage server_{};
    socklen_t serverLength_ = 0;
    int listener_ = -1, port_ = 0;
    std::vector<Pair> pairs_;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> passed_{0}, lateNs_{0}, roundTrips_{0};
    std::thread thread_;
};

} // namespace benchsupport
