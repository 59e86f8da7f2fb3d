#pragma once
// A workstation's connection to the department server ended at the commit,
// as a network that fails at that moment ends it: the workstation connects
// to the server through this relay on the loopback, which passes every byte
// both ways until it is told to cut. Then, at the first COMMIT a connection
// sends after it sent `after` (a text its statements hold: the save's own
// rows), the relay either
//   - passes the COMMIT on, waits for the server's answer to it, drops the
//     answer and then closes the workstation's end (the server has kept
//     the transaction; the workstation never hears so), or
//   - passes the COMMIT on and closes the workstation's end once the
//     server is seen running it (a commit held up on the server), or
//   - drops the COMMIT with the connection and closes the workstation's
//     end (the server keeps nothing).
// So what the workstation finds after the cut is what the server made of the
// COMMIT by then, however the processes are scheduled. It can also refuse
// every new connection, as a server out of reach does.
//
//   CommitCutter relay(database.settings());
//   auto db = std::make_shared<server::PgConnection>(relay.settings());
//   relay.cutAtCommit(CommitCutter::Cut::AnswerLost, "tbradsavetokens");

#include "server/pg/link.h"

#include <QByteArray>

#include <atomic>
#include <memory>

class CommitCutter {
public:
    enum class Cut {
        // The server commits; its answer never reaches the workstation,
        // whose end goes once the answer came.
        AnswerLost,
        // The same, the workstation's end going while the server is seen
        // running the COMMIT (a commit the test holds up on the server, so
        // that it is still under way when the workstation learns of the
        // cut).
        AnswerLostMidCommit,
        CommitLost, // the COMMIT never reaches the server
    };
    // Relays to the server of `target` on its loopback port.
    explicit CommitCutter(const server::pg::Settings &target);
    ~CommitCutter();
    CommitCutter(const CommitCutter &) = delete;
    CommitCutter &operator=(const CommitCutter &) = delete;

    // `target` reached through the relay.
    server::pg::Settings settings() const;
    // Cuts the next COMMIT sent after `after` (matched without regard to
    // letter case) on any connection, once.
    void cutAtCommit(Cut cut, const QByteArray &after);
    // True once the cut was made as asked (the workstation's end closed).
    bool cut() const;
    // Every new connection closed at once while on.
    void refuseConnections(bool refuse);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};
