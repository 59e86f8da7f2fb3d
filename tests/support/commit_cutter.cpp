#include "support/commit_cutter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// One workstation's connection: its end and the server's.
struct Pair {
    int client = -1;
    int server = -1;
    int markedFor = -1; // the cut whose mark this connection sent
    QByteArray tail;    // the last bytes the workstation sent, lower case (a text split between reads)
};

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(quint16(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

void closeFd(int &fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

struct CommitCutter::Impl {
    server::pg::Settings target;
    int listener = -1;
    int port = 0;
    int wake[2] = {-1, -1};
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<bool> refusing{false};
    std::atomic<bool> done{false};
    std::mutex mutex; // guards the cut asked for
    std::optional<Cut> armed;
    int serial = 0; // of the cut asked for
    QByteArray mark;
    std::vector<Pair> pairs;

    void run()
    {
        for (;;) {
            std::vector<pollfd> fds;
            fds.push_back({listener, POLLIN, 0});
            fds.push_back({wake[0], POLLIN, 0});
            for (const Pair &p : pairs) {
                fds.push_back({p.client, short(p.client >= 0 ? POLLIN : 0), 0});
                fds.push_back({p.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 200) < 0) continue;
            if (stopping) return;
            // A pair accepted now was not polled: its turn comes next round.
            const size_t polled = pairs.size();
            if (fds[0].revents & POLLIN) accept();
            for (size_t i = 0; i < polled; ++i) {
                Pair &p = pairs[i];
                const pollfd &c = fds[2 + 2 * i], &s = fds[3 + 2 * i];
                if (p.client >= 0 && (c.revents & (POLLIN | POLLHUP | POLLERR))) fromClient(p);
                if (p.server >= 0 && (s.revents & (POLLIN | POLLHUP | POLLERR))) fromServer(p);
            }
            std::erase_if(pairs, [](const Pair &p) { return p.client < 0 && p.server < 0; });
        }
    }

    void accept()
    {
        int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) return;
        if (refusing) {
            ::close(client);
            return;
        }
        const int server = connectTo(target.port);
        if (server < 0) {
            ::close(client);
            return;
        }
        pairs.push_back({client, server, -1, {}});
    }

    void fromClient(Pair &p)
    {
        char buffer[65536];
        const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closeFd(p.client);
            closeFd(p.server);
            return;
        }
        const QByteArray chunk(buffer, n);
        const QByteArray lower = chunk.toLower();
        // A text split between two reads is found with the bytes before it.
        const QByteArray seen = p.tail + lower, sent = p.tail.right(6) + lower;
        p.tail = seen.right(64);
        std::optional<Cut> cut;
        {
            std::lock_guard lock(mutex);
            if (armed && seen.contains(mark)) p.markedFor = serial;
            if (armed && p.markedFor == serial && sent.contains(QByteArray("commit\0", 7))) {
                cut = armed;
                armed.reset();
            }
        }
        if (!cut) {
            if (!sendAll(p.server, chunk.constData(), chunk.size())) {
                closeFd(p.client);
                closeFd(p.server);
            }
            return;
        }
        // The server takes the COMMIT (its answer is read and dropped until
        // it closes), or never sees it; the workstation's end goes either way.
        if (*cut == Cut::AnswerLost)
            sendAll(p.server, chunk.constData(), chunk.size());
        else
            closeFd(p.server);
        closeFd(p.client);
        done = true;
    }

    void fromServer(Pair &p)
    {
        char buffer[65536];
        const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closeFd(p.server);
            closeFd(p.client);
            return;
        }
        if (p.client >= 0 && !sendAll(p.client, buffer, n)) closeFd(p.client);
        // With the workstation's end gone, the server's answer is dropped;
        // its connection ends when the relay does, after the commit.
    }
};

CommitCutter::CommitCutter(const server::pg::Settings &target) : d_(std::make_unique<Impl>())
{
    d_->target = target;
    d_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = 0;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (d_->listener < 0 || ::bind(d_->listener, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 ||
        ::listen(d_->listener, 16) != 0 ||
        ::getsockname(d_->listener, reinterpret_cast<sockaddr *>(&at), &size) != 0 || ::pipe(d_->wake) != 0)
        throw std::runtime_error("the relay to the department server cannot listen");
    d_->port = ntohs(at.sin_port);
    d_->thread = std::thread([this] { d_->run(); });
}

CommitCutter::~CommitCutter()
{
    d_->stopping = true;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(d_->wake[1], &byte, 1);
    d_->thread.join();
    for (Pair &p : d_->pairs) {
        closeFd(p.client);
        closeFd(p.server);
    }
    ::close(d_->listener);
    ::close(d_->wake[0]);
    ::close(d_->wake[1]);
}

server::pg::Settings CommitCutter::settings() const
{
    server::pg::Settings s = d_->target;
    s.service.clear();
    s.host = QStringLiteral("127.0.0.1");
    s.port = d_->port;
    s.sslmode = QStringLiteral("disable");
    return s;
}

void CommitCutter::cutAtCommit(Cut cut, const QByteArray &after)
{
    std::lock_guard lock(d_->mutex);
    d_->armed = cut;
    d_->mark = after.toLower();
    ++d_->serial;
    d_->done = false;
}

bool CommitCutter::cut() const
{
    return d_->done;
}

void CommitCutter::refuseConnections(bool refuse)
{
    d_->refusing = refuse;
}
