/*
 * Runs one test of this same binary in a second process, so that a parent can stop it partway
 * through its database work. The child prints "halfway" from a statement hook and sleeps; the
 * parent can wait for that line, then kill it.
 */
#include "support/child_process.h"

#include "platform/database/database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>

namespace servertest {

ChildTest::ChildTest(const QString &test, const QString &variable, const QString &value)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(variable, value);
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    process_.waitForStarted(-1);
}

ChildTest::~ChildTest()
{
    kill();
}

bool ChildTest::waitFor(const QString &line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Output gathers across calls, so a line read earlier matches again at once.
        output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
        if (output_.split(QLatin1Char('\n')).contains(line)) return true;
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) return false;
        process_.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
    }
}

void ChildTest::kill()
{
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(-1);
}

QString childValue(const char *variable)
{
    return qEnvironmentVariable(variable);
}

void childSays(const char *line)
{
    // The leading newline ends any unfinished output, since waitFor matches whole lines only; the
    // flush is needed because piped stdout is buffered.
    std::printf("\n%s\n", line);
    std::fflush(stdout);
}

void haltAt(platform::Connection &db, std::function<bool(const QString &sql)> stop)
{
    db.SetStatementHook([stop = std::move(stop)](const QString &sql) {
        if (!stop(sql)) return;
        childSays("halfway");
        // The hook never returns, so the child stays here until killed.
        for (;;)
            QThread::sleep(1);
    });
}

void haltAtStatement(platform::Connection &db, int statement)
{
    // Counts from 1: with 3, two statements pass and the third halts.
    haltAt(db, [statement, sent = 0](const QString &) mutable { return ++sent == statement; });
}

} // namespace servertest
