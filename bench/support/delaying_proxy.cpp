#include "support/delaying_proxy.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace benchsupport {

namespace {

// RAD_BENCH_SHOW_TRIPS set: each round trip's first words written to the
// error output (the statement that waits for its answer) after the
// milliseconds since the process began, to see where the round trips and
// the time of an action go.
bool showTrips()
{
    static const bool show = qEnvironmentVariableIsSet("RAD_BENCH_SHOW_TRIPS");
    return show;
}

void showTrip(const char *bytes, ssize_t n)
{
    const double elapsedMs = SinceStartMs();
    std::string text;
    for (ssize_t i = 0; i < n && text.size() < 160; ++i) {
        const char c = bytes[i];
        if (c >= 32 && c < 127)
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    std::fprintf(stderr, "%9.1f trip: %s\n", elapsedMs, text.c_str());
}

} // namespace

double SinceStartMs()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

DelayingProxy::DelayingProxy(const QString &host, int port, std::chrono::microseconds roundTrip)
    : roundTrip_(roundTrip), oneWay_(roundTrip / 2)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // A Unix-socket folder: the same server listens on loopback.
    const QByteArray name =
        host.isEmpty() || host.startsWith(QLatin1Char('/')) ? QByteArrayLiteral("127.0.0.1") : host.toUtf8();
    addrinfo *found = nullptr;
    if (getaddrinfo(name.constData(), QByteArray::number(port).constData(), &hints, &found) != 0 || !found) {
        std::fprintf(stderr, "The delaying proxy cannot find the server %s.\n", name.constData());
        std::exit(2);
    }
    std::memcpy(&server_, found->ai_addr, found->ai_addrlen);
    serverLength_ = found->ai_addrlen;
    freeaddrinfo(found);

    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof any;
    if (::bind(listener_, reinterpret_cast<sockaddr *>(&any), sizeof any) != 0 ||
        ::listen(listener_, 128) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr *>(&any), &length) != 0) {
        std::fprintf(stderr, "The delaying proxy cannot listen on loopback.\n");
        std::exit(2);
    }
    port_ = ntohs(any.sin_port);
    nonBlocking(listener_);
    thread_ = std::thread([this] {
        keepTime();
        run();
    });
}

DelayingProxy::~DelayingProxy()
{
    stop_ = true;
    thread_.join();
    for (Pair &p : pairs_)
        closePair(p);
    ::close(listener_);
}

// The proxy stands for the network, which is not slowed by the
// machine's load: its thread runs ahead of the workstations and the
// server where the system lets it (as root), and wakes at the time asked
// rather than up to the kernel's default slack later.
void DelayingProxy::keepTime()
{
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param priority{};
    priority.sched_priority = 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
}
void DelayingProxy::nonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void DelayingProxy::noDelay(int fd)
{
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void DelayingProxy::closePair(Pair &p)
{
    if (p.closed) return;
    ::close(p.up.from);
    ::close(p.up.to);
    p.closed = true;
}

void DelayingProxy::accept()
{
    for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        const int server = ::socket(server_.ss_family, SOCK_STREAM, 0);
        if (::connect(server, reinterpret_cast<const sockaddr *>(&server_), serverLength_) != 0) {
            ::close(server);
            ::close(client);
            continue;
        }
        for (int fd : {client, server}) {
            nonBlocking(fd);
            noDelay(fd);
            const int on = 1;
            setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        }
        Pair p;
        p.opened = Clock::now() + roundTrip_;
        ++roundTrips_;
        p.up.from = p.down.to = client;
        p.up.to = p.down.from = server;
        pairs_.push_back(std::move(p));
    }
}

// Reads what has come, to be passed on when it is due: counted from
// when it reached this machine's socket, not from when this thread got
// round to reading it, so that a loaded machine does not add its own
// delay to the one asked for.
void DelayingProxy::receive(Pair &p, Direction &d)
{
    char buffer[65536];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    for (;;) {
        iovec io{buffer, sizeof buffer};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(d.from, &message, 0);
        if (n > 0) {
            Clock::time_point arrived = Clock::now();
            for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
                if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
                timespec at;
                std::memcpy(&at, CMSG_DATA(c), sizeof at);
                timespec wall;
                clock_gettime(CLOCK_REALTIME, &wall);
                const qint64 ago =
                    (qint64(wall.tv_sec) - qint64(at.tv_sec)) * 1'000'000'000 + (wall.tv_nsec - at.tv_nsec);
                if (ago > 0 && ago < 1'000'000'000) arrived -= std::chrono::nanoseconds(ago);
            }
            const bool up = &d == &p.up;
            if (up) {
                // The workstation speaks again after the server answered:
                // it waited for that answer, a round trip.
                if (p.serverSpoke) {
                    ++roundTrips_;
                    if (showTrips()) showTrip(buffer, n);
                }
                p.serverSpoke = false;
                arrived = std::max(arrived, p.opened);
            } else {
                p.serverSpoke = true;
            }
            d.queue.push_back({arrived + oneWay_, std::string(buffer, size_t(n))});
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) d.ended = true;
        return;
    }
}

// Passes on what is due; false when the other end is gone.
bool DelayingProxy::send(Direction &d)
{
    const Clock::time_point now = Clock::now();
    while (!d.queue.empty() && d.queue.front().due <= now) {
        Chunk &c = d.queue.front();
        const ssize_t n = ::send(d.to, c.bytes.data() + c.sent, c.bytes.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.sent += size_t(n);
        if (c.sent < c.bytes.size()) return true;
        ++passed_;
        lateNs_ += std::chrono::duration_cast<std::chrono::nanoseconds>(now - c.due).count();
        d.queue.pop_front();
    }
    return true;
}

void DelayingProxy::run()
{
    std::vector<pollfd> fds;
    while (!stop_) {
        std::erase_if(pairs_, [](const Pair &p) { return p.closed; });
        const Clock::time_point now = Clock::now();
        Clock::time_point wake = now + std::chrono::milliseconds(50);
        fds.assign(1, pollfd{listener_, POLLIN, 0});
        for (Pair &p : pairs_) {
            short client = 0, server = 0;
            for (Direction *d : {&p.up, &p.down}) {
                short &from = d == &p.up ? client : server;
                short &to = d == &p.up ? server : client;
                if (!d->ended) from |= POLLIN;
                if (d->queue.empty()) continue;
                if (d->queue.front().due <= now)
                    to |= POLLOUT;
                else
                    wake = std::min(wake, d->queue.front().due);
            }
            fds.push_back({p.up.from, client, 0});
            fds.push_back({p.up.to, server, 0});
        }
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
        const timespec timeout{time_t(wait.count() / 1'000'000'000), long(wait.count() % 1'000'000'000)};
        if (ppoll(fds.data(), fds.size(), &timeout, nullptr) < 0 && errno != EINTR) break;
        for (size_t k = 0; k < (fds.size() - 1) / 2; ++k) {
            Pair &p = pairs_[k];
            const short client = fds[1 + 2 * k].revents, server = fds[2 + 2 * k].revents;
            if (client & (POLLIN | POLLHUP | POLLERR)) receive(p, p.up);
            if (server & (POLLIN | POLLHUP | POLLERR)) receive(p, p.down);
            if (!send(p.up) || !send(p.down)) {
                closePair(p);
                continue;
            }
            // A side that has gone is closed once what it sent is passed on.
            if ((p.up.ended && p.up.queue.empty()) || (p.down.ended && p.down.queue.empty())) closePair(p);
        }
        if (fds[0].revents & POLLIN) accept();
    }
}

} // namespace benchsupport
