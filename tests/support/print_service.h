#pragma once
// A print service of the test's own: a CUPS scheduler started in a folder
// of its own (its configuration, its socket, its spool, its logs), with
// printers whose device is a PDF file of the folder. While the object lives,
// libcups of this process, and Qt's print support through it, talk to this
// service alone (CUPS_SERVER names its socket); the workstation's own print
// service, if any, is never touched. The scheduler runs as the test does
// (root on CI) and listens on a socket of the folder only: no port to share.
//
//   PrintService cups;
//   cups.AddPrinter("Ward 3", /*makeDefault=*/true);
//   cups.RefuseJobs("Ward 3", "out of toner");          // cupsreject
//   ... the window prints ...
//   EXPECT_EQ(cups.Jobs("Ward 3"), QStringList());      // nothing queued
//   EXPECT_EQ(cups.PrintedText("Ward 3"), "");          // nothing came out
//
// Each step the test asks waits for the service's answer, never for time:
// the start waits for the socket to answer, a printed page for the queue to
// have no job left.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <optional>

class PrintService {
public:
    PrintService();
    ~PrintService();
    PrintService(const PrintService &) = delete;
    PrintService &operator=(const PrintService &) = delete;

    // Whether the scheduler started and answers (the constructor fails the
    // test when it did not).
    bool Running() const;
    // A queue named `name` printing to the file PrintedFile(name).
    void AddPrinter(const QString &name, bool makeDefault = false);
    // The queue refuses new jobs, with `reason` as its state message.
    void RefuseJobs(const QString &name, const QString &reason);
    void AcceptJobs(const QString &name);
    // The queue is stopped: it takes jobs and holds them (cupsdisable).
    void StopQueue(const QString &name);
    void StartQueue(const QString &name);
    void RemovePrinter(const QString &name);
    // The scheduler ends: nobody answers on its socket.
    void Stop();

    // The titles of the jobs the queue holds or held, oldest first.
    QStringList Jobs(const QString &name) const;
    // The titles of the jobs the queue holds now (not yet printed).
    QStringList HeldJobs(const QString &name) const;
    // The file the queue's device writes, and its words once the queue has
    // no job left ("" when nothing was printed).
    QString PrintedFile(const QString &name) const;
    QString PrintedText(const QString &name) const;
    // The scheduler's log, for a failure message.
    QString Log() const;

private:
    void admin(const QString &program, const QStringList &arguments);
    QStringList jobTitles(const QString &name, int which) const;
    QTemporaryDir folder_;
    QString socket_;
    // CUPS_SERVER, LPDEST and PRINTER before, put back after: a default
    // printer of the user's own (LPDEST, ~/.cups/lpoptions) never stands for
    // this service's.
    std::map<QByteArray, std::optional<QByteArray>> previous_;
    bool installed_ = false; // CUPS_SERVER names this service
    QProcess scheduler_;
};
