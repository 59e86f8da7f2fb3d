/*
 * Works in two halves joined by files. In a test process, record() replaces each procedure in a
 * server's registry with a wrapper that notes the name under the running suite and then calls the
 * original; a name new to the suite has its file written again. Later read() merges the files of
 * all programs and suites into one sorted list, setting aside those older than their program.
 */
#include "support/pg_calls.h"

#include "server/connection/pg_connection.h"
#include "server/engine/registry.h"
#include "server/pg/pg_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pgcalls {

namespace {

// Guards both containers below, and is held while a note is written, so two threads cannot write
// one suite's file at once.
QMutex mutex;
// The servers whose procedures are noted already.
std::vector<std::weak_ptr<server::pg::DepartmentServer>> servers;
// Per test suite of this process: the procedures it ran.
QHash<QString, QSet<QString>> noted;

QString currentSuite()
{
    const ::testing::TestSuite *suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    return suite ? QString::fromUtf8(suite->name()) : QStringLiteral("outside-suites");
}

// The suite's note, written again whole when it learns a procedure: a
// process that ends early leaves what it ran until then.
void write(const QString &suite, const QSet<QString> &procedures)
{
    QDir().mkpath(folder());
    const QString program = QCoreApplication::applicationFilePath();
    // A parameterised suite has a slash in its name, which would read as a folder: suite All/Fees
    // of program forms_test gives forms_test.All_Fees.calls.
    const QString file = QDir(folder()).filePath(QFileInfo(program).fileName() + QLatin1Char('.') +
                                                 QString(suite).replace(QLatin1Char('/'), QLatin1Char('_')) +
                                                 QStringLiteral(".calls"));
    QStringList lines(procedures.cbegin(), procedures.cend());
    lines.sort(Qt::CaseInsensitive);
    lines.prepend(program);
    // The text goes to a temporary file that takes the note's name on commit, so a reader finds
    // the former note or the new one, whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0 ||
        !out.commit())
        ADD_FAILURE() << "cannot write the note of procedures called " << file.toStdString();
}

void note(const QString &procedure)
{
    const QString suite = currentSuite();
    QMutexLocker lock(&mutex);
    QSet<QString> &procedures = noted[suite];
    if (procedures.contains(procedure)) return;
    procedures.insert(procedure);
    write(suite, procedures);
}

} // namespace

QString folder()
{
    return QStringLiteral(RAD_BINARY_DIR "/tests/pg-procedure-calls");
}

void record(platform::Connection &connection)
{
    auto *pg = dynamic_cast<server::PgConnection *>(&connection);
    if (!pg || !pg->departmentServer()) return;
    // The connection's server, shared by every connection on its database.
    std::shared_ptr<server::pg::DepartmentServer> shared = server::sharedDepartmentServer(pg->settings());
    // The wrappers must go into the very registry this connection calls through, hence the
    // comparison of addresses.
    if (shared.get() != pg->departmentServer()) return;
    {
        QMutexLocker lock(&mutex);
        // A second round would wrap the wrappers. The weak pointers keep no server alive, and one
        // that has gone locks to null, which never equals the server in hand.
        for (const auto &known : servers)
            if (known.lock() == shared) return;
        servers.push_back(shared);
    }
    // Each procedure registered again as itself, noting its call first.
    const server::engine::Registry &registry = shared->registry();
    for (const QString &name : registry.procedureNames()) {
        const auto [database, object] = server::engine::Registry::splitName(name);
        std::shared_ptr<const server::Procedure> procedure = registry.findProcedure(database, object);
        if (!procedure) continue;
        // The wrapper owns the original procedure, which stays alive after its name is taken over.
        // Noting comes first, so a procedure that throws is noted too, and the suite is the one
        // running at the call, not at record().
        shared->procedures().addProcedure(
            name, [name, procedure](server::ProcedureContext &context, const QVariantList &args) {
                note(name);
                (*procedure)(context, args);
            });
    }
}

Notes read()
{
    Notes notes;
    QSet<QString> procedures;
    const QDir dir(folder());
    for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.calls")}, QDir::Files, QDir::Name)) {
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly)) continue;
        // The first line is the program's path and the rest are procedures; an empty file is
        // passed over without being listed as stale.
        QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.isEmpty()) continue;
        const QFileInfo program(lines.takeFirst());
        if (!program.exists() || program.lastModified() > file.lastModified()) {
            notes.stale << file.fileName();
            continue;
        }
        // Takes off the last suffix only, so forms_test.All_Fees.calls is listed as
        // forms_test.All_Fees.
        notes.suites << file.completeBaseName();
        for (const QString &line : lines)
            procedures.insert(line.trimmed());
    }
    notes.procedures = QStringList(procedures.cbegin(), procedures.cend());
    notes.procedures.sort(Qt::CaseInsensitive);
    return notes;
}

} // namespace pgcalls
