#pragma once
// The program started in a process of its own (programs/radiology_scripted
// .cpp: the real start routine and backend choice, a scripted user who logs
// in and leaves with Esc, every message printed on standard error).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace scripted {

// The environment of a program started on its own data folder, settings and
// runtime folder (so that its one-copy lock meets no other run's).
inline QProcessEnvironment OwnFolders(const QTemporaryDir &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("RADIOLOGY_DATA_DIR"), root.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("RADIOLOGY_SETTINGS_DIR"), root.filePath(QStringLiteral("settings")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("share")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

struct Run {
    bool ended = false; // by itself, in time
    int exitCode = -1;
    QString said; // its standard error
};

// A run of the program as clerk 2001 to its end.
inline Run Start(const QProcessEnvironment &env)
{
    Run run;
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(RAD_SCRIPTED_PROGRAM), {QStringLiteral("2001"), QStringLiteral("clerk")});
    if (!program.waitForStarted(-1)) {
        ADD_FAILURE() << "the program did not start";
        return run;
    }
    // The first start on a new data folder builds the demo department.
    run.ended = program.waitForFinished(-1);
    if (!run.ended) program.kill();
    run.ended = run.ended && program.exitStatus() == QProcess::NormalExit;
    run.exitCode = program.exitCode();
    run.said = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

} // namespace scripted
