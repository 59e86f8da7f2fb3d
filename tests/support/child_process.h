#pragma once
// A child test run in a process of its own: this test program started again
// on one DISABLED_ test, with a value for it in the environment. The child
// says how far it got on its standard output; the parent waits for that, and
// kills it when done with it (or to see what a kill leaves behind).
//
//   ChildTest holder("ChildProcess.DISABLED_HoldsAWriteOnEveryDatabase", "RAD_HOLD_WRITE_IN", folder);
//   ASSERT_TRUE(holder.waitFor("holding"));

#include "support/eventually.h"

#include <QProcess>
#include <QString>

#include <functional>

namespace platform {
class Connection;
}

namespace servertest {

class ChildTest {
public:
    ChildTest(const QString &test, const QString &variable, const QString &value);
    ~ChildTest();
    ChildTest(const ChildTest &) = delete;
    ChildTest &operator=(const ChildTest &) = delete;

    // True once the child printed the line (false when it ended or the time
    // ran out first).
    bool waitFor(const QString &line, int timeoutMs = testwait::HangGuardMs);
    void kill();
    // What the child printed so far.
    QString output() const { return output_; }
    QProcess &process() { return process_; }

private:
    QProcess process_;
    QString output_;
};

// The value a child test was started with (empty in a run of the suite,
// where the child tests do not run).
QString childValue(const char *variable);
// Says how far the child got (a line of its own on standard output).
void childSays(const char *line);

// Makes the child stop for good at the first statement `stop` answers true
// for, once it has said "halfway": the parent kills it there.
void haltAt(platform::Connection &db, std::function<bool(const QString &sql)> stop);
// The same at the connection's `statement`th statement (1 the first; 0
// never).
void haltAtStatement(platform::Connection &db, int statement);

} // namespace servertest
