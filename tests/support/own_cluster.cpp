/*
 * Drives a cluster's life through scripts/pg-cluster: start in the constructor, restart on
 * request, stop in the destructor, each passing through script(), which turns a failure into a
 * test failure and an exception. The connection string is read once, from the conninfo file in the
 * temporary folder after the start. The folder is a member, so it outlasts the destructor's body
 * and the stop still finds it.
 */
#include "support/own_cluster.h"

#include "support/pg_test.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>

namespace pgtest {

OwnCluster::OwnCluster(QList<QPair<QString, QString>> environment) : environment_(std::move(environment))
{
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder for the test's cluster");
    script({QStringLiteral("start"), folder_.path()});
    QFile conninfo(folder_.filePath(QStringLiteral("conninfo")));
    if (!conninfo.open(QIODevice::ReadOnly))
        throw std::runtime_error("the test's cluster wrote no connection string");
    settings_ = settingsOf(QString::fromUtf8(conninfo.readAll()).trimmed());
}

OwnCluster::~OwnCluster()
{
    // An exception leaving a destructor would end the whole test program.
    try {
        script({QStringLiteral("stop"), folder_.path()});
    } catch (const std::exception &) {
        // The stop's failure is the failed test's, reported already.
    }
}

void OwnCluster::restart(const QString &mode)
{
    script({QStringLiteral("restart"), folder_.path(), mode});
}

void OwnCluster::script(const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Laid over the system's environment at every call, replacing a name already set, so restart
    // and stop run with the same values as the start.
    for (const auto &[name, value] : environment_)
        environment.insert(name, value);
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(RAD_SOURCE_DIR "/scripts/pg-cluster"), arguments);
    // Waited for to its end, however long a loaded machine takes (the
    // test's own time limit ends a hang).
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Does nothing when the script has ended by itself or never started.
        p.kill();
        p.waitForFinished(-1);
        const std::string what = "scripts/pg-cluster " + arguments.join(QLatin1Char(' ')).toStdString() +
                                 " failed: " + QString::fromUtf8(p.readAll()).toStdString();
        ADD_FAILURE() << what;
        throw std::runtime_error(what);
    }
}

} // namespace pgtest
