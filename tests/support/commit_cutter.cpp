#include "support/commit_cutter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <libpq-fe.h>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The server's side of a connection read as the protocol's messages (a
// type byte, a length counting itself, the body), so that the end of its
// answer to a COMMIT is known however the bytes were split between reads.
struct ServerMessages {
    QByteArray header; // the type and length read so far of the next message
    qint64 bodyLeft = 0;
    QByteArray keyData; // the body of BackendKeyData, read so far
    int pid = 0;        // the server process, from its BackendKeyData

    // Reads `bytes` on; true when a ReadyForQuery (the last message of any
    // answer) ended among them.
    bool readyIn(const char *bytes, qsizetype size)
    {
        bool ready = false;
        while (size > 0) {
            if (bodyLeft == 0) {
                const qsizetype take = std::min<qsizetype>(5 - header.size(), size);
                header.append(bytes, take);
                bytes += take;
                size -= take;
                if (header.size() < 5) break;
                const auto *h = reinterpret_cast<const uchar *>(header.constData());
                bodyLeft = ((qint64(h[1]) << 24) | (h[2] << 16) | (h[3] << 8) | h[4]) - 4;
            }
            const qint64 take = std::min<qint64>(bodyLeft, size);
            if (header.front() == 'K' && keyData.size() < 4) keyData.append(bytes, qsizetype(take));
            bytes += take;
            size -= take;
            bodyLeft -= take;
            if (bodyLeft == 0) {
                ready = ready || header.front() == 'Z';
                if (header.front() == 'K' && keyData.size() >= 4) {
                    const auto *k = reinterpret_cast<const uchar *>(keyData.constData());
                    pid = int((quint32(k[0]) << 24) | (k[1] << 16) | (k[2] << 8) | k[3]);
                }
                header.clear();
            }
        }
        return ready;
    }
};

// One workstation's connection: its end and the server's.
struct Pair {
    int client = -1;
    int server = -1;
    int markedFor = -1;   // the cut whose mark this connection sent
    QByteArray tail;      // the last bytes the workstation sent, lower case (a text split between reads)
    bool started = false; // the workstation's first message (its start-up) was read
    // A COMMIT passed on: the workstation's end goes once the server has
    // answered it, or once it is seen running it.
    enum class Awaits { Nothing, Answer, Running } awaits = Awaits::Nothing;
    ServerMessages messages;
};

// A workstation's first message asking for an encrypted session (TLS or
// GSSAPI): the server would answer it with a single byte outside the
// protocol's messages.
bool asksForEncryption(const QByteArray &first)
{
    if (first.size() < 8) return false;
    const auto *b = reinterpret_cast<const uchar *>(first.constData());
    const quint32 length = (quint32(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    const quint32 code = (quint32(b[4]) << 24) | (b[5] << 16) | (b[6] << 8) | b[7];
    return length == 8 && (code == 80877103 || code == 80877104);
}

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

    // The relay's own connection to the server, to see what a server
    // process is running (made when first needed).
    PGconn *watcher = nullptr;

    ~Impl()
    {
        if (watcher) PQfinish(watcher);
    }

    void run()
    {
        for (;;) {
            std::vector<pollfd> fds;
            fds.push_back({listener, POLLIN, 0});
            fds.push_back({wake[0], POLLIN, 0});
            bool watching = false;
            for (const Pair &p : pairs) {
                fds.push_back({p.client, short(p.client >= 0 ? POLLIN : 0), 0});
                fds.push_back({p.server, POLLIN, 0});
                watching = watching || p.awaits == Pair::Awaits::Running;
            }
            // A COMMIT awaited on the server is looked for every few
            // milliseconds; else the relay sleeps until a byte comes.
            if (::poll(fds.data(), fds.size(), watching ? 5 : 200) < 0) continue;
            if (stopping) return;
            // A pair accepted now was not polled: its turn comes next round.
            const size_t polled = pairs.size();
            if (fds[0].revents & POLLIN) accept();
            for (size_t i = 0; i < polled; ++i) {
                Pair &p = pairs[i];
                const pollfd &c = fds[2 + 2 * i], &s = fds[3 + 2 * i];
                if (p.client >= 0 && (c.revents & (POLLIN | POLLHUP | POLLERR))) fromClient(p);
                if (p.server >= 0 && (s.revents & (POLLIN | POLLHUP | POLLERR))) fromServer(p);
                if (p.awaits == Pair::Awaits::Running && runningCommit(p.messages.pid)) cutOff(p);
            }
            std::erase_if(pairs, [](const Pair &p) { return p.client < 0 && p.server < 0; });
        }
    }

    // True while server process `pid` runs a COMMIT (a commit held up on
    // the server shows so for as long as it is held).
    bool runningCommit(int pid)
    {
        if (!watcher) watcher = PQconnectdb(target.conninfo().toUtf8().constData());
        if (PQstatus(watcher) != CONNECTION_OK) {
            PQfinish(watcher);
            watcher = nullptr;
            return false;
        }
        const QByteArray number = QByteArray::number(pid);
        const char *values[] = {number.constData()};
        PGresult *r = PQexecParams(watcher,
                                   "SELECT 1 FROM pg_stat_activity WHERE pid = $1::int4 AND state = 'active' "
                                   "AND query ~* '(^|;)\\s*commit\\s*;?\\s*$'",
                                   1, nullptr, values, nullptr, nullptr, 0);
        const bool running = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
        PQclear(r);
        return running;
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
        Pair p;
        p.client = client;
        p.server = server;
        pairs.push_back(std::move(p));
    }

    // The workstation's end of `p` closed as the cut asked. (The server's
    // connection ends when the relay does, or when the workstation's next
    // connection ends its process.)
    void cutOff(Pair &p)
    {
        p.awaits = Pair::Awaits::Nothing;
        // Said before it is done: the workstation may look the moment its
        // end goes.
        done = true;
        closeFd(p.client);
    }

    void fromClient(Pair &p)
    {
        char buffer[65536];
        const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closeFd(p.client);
            // A COMMIT passed on is left to end on the server as it will.
            if (p.awaits == Pair::Awaits::Nothing) closeFd(p.server);
            return;
        }
        QByteArray chunk(buffer, n);
        // The relay speaks plainly: it refuses encryption itself, so that
        // everything the server sends is the protocol's messages.
        if (!p.started && asksForEncryption(chunk)) {
            sendAll(p.client, "N", 1);
            chunk.remove(0, 8);
            if (chunk.isEmpty()) return;
        }
        p.started = true;
        if (p.awaits != Pair::Awaits::Nothing) {
            // The rest of what carried the COMMIT (its pipeline's end).
            sendAll(p.server, chunk.constData(), chunk.size());
            return;
        }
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
        // The server takes the COMMIT, and the workstation's end goes once
        // the server has answered it or is seen running it, never before:
        // what the workstation learns after the cut is what the server made
        // of the COMMIT. Or the server never sees the COMMIT, and both ends
        // go at once.
        if (*cut != Cut::CommitLost) {
            p.awaits = *cut == Cut::AnswerLost ? Pair::Awaits::Answer : Pair::Awaits::Running;
            if (sendAll(p.server, chunk.constData(), chunk.size())) return;
            p.awaits = Pair::Awaits::Nothing;
        }
        done = true;
        closeFd(p.server);
        closeFd(p.client);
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
        const bool ready = p.messages.readyIn(buffer, n);
        switch (p.awaits) {
        case Pair::Awaits::Nothing:
            if (p.client >= 0 && !sendAll(p.client, buffer, n)) closeFd(p.client);
            return;
        case Pair::Awaits::Answer:
            // The answer to the COMMIT is dropped; once it has come whole,
            // the workstation's end goes.
            if (ready) cutOff(p);
            return;
        case Pair::Awaits::Running:
            // The COMMIT ended before it was seen running: the cut asked
            // for was not made (cut() says so), and the workstation's end
            // goes all the same, its answer dropped.
            if (ready) {
                p.awaits = Pair::Awaits::Nothing;
                closeFd(p.client);
            }
            return;
        }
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
