#pragma once
// A program of the system that the tests start by its name: found on the
// PATH, else where Debian installs the administrators' programs (/usr/sbin,
// /sbin: pgbouncer, cupsd, lpadmin...), which an ordinary user's PATH lacks;
// empty when none is found.
//
//   process.start(SystemProgram(QStringLiteral("pgbouncer")), {ini});

#include <QStandardPaths>
#include <QString>

inline QString SystemProgram(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty()) return onPath;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}
