#pragma once
// A print service of the test's own: a CUPS scheduler started in a folder
// of its own (its configuration, its socket, its spool, its logs), with
// printers whose device is a PDF file of the folder. While the object lives,
// libcups of this process, and Qt's print support through it, talk to this
// service alone (CUPS_SERVER names its socket); the workstation's own print
// service, if any, is never touched. The scheduler runs as the test does
// (root on CI) and listens on a socket of the folder only: no port to share.
// Each queue is made from a printer file as a department's drivers make
// them (PrinterFile): the papers it lists, the one it feeds, and the bands
// of each sheet it cannot print; the service keeps each job's document.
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

#include <QList>
#include <QProcess>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <optional>

// The printer file a queue is made from: the papers it lists, the one it
// feeds unless told, and the bands of each sheet it cannot print, as the
// drivers a department uses declare them.
enum class PrinterFile {
    PdfFile,     // Letter and A4, printed to the edge (a file device's)
    GenericA4,   // a PostScript printer on A4: 12 pt on every side; A5 too
    LaserA4,     // a laser printer on A4: 0.5 in at the top and the bottom
    LaserLetter, // the same on Letter
};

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
    // Its printer file is a department's laser on Letter unless told.
    void AddPrinter(const QString &name, bool makeDefault = false,
                    PrinterFile file = PrinterFile::LaserLetter);
    // The printer file the queue was made from.
    PrinterFile FileOf(const QString &name) const;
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
    // The size of each page of the document the queue printed last, in
    // points as it is painted (width x height), once the queue has no job
    // left; none when nothing was printed.
    QList<QSizeF> PrintedPages(const QString &name) const;
    // The document the service spooled for each job of the queue, oldest
    // first, once the queue has no job left (the device's file holds the
    // last job's alone).
    QStringList JobDocuments(const QString &name) const;
    // The size of each page of a PDF file, as PrintedPages gives them.
    static QList<QSizeF> PagesOf(const QString &pdf);
    // The scheduler's log, for a failure message.
    QString Log() const;

private:
    void admin(const QString &program, const QStringList &arguments);
    QStringList jobTitles(const QString &name, int which) const;
    // Waits until the queue printed what it holds (a stopped queue keeps it).
    void waitPrinted(const QString &name) const;
    QTemporaryDir folder_;
    QString socket_;
    // CUPS_SERVER, LPDEST and PRINTER before, put back after: a default
    // printer of the user's own (LPDEST, ~/.cups/lpoptions) never stands for
    // this service's.
    std::map<QByteArray, std::optional<QByteArray>> previous_;
    bool installed_ = false; // CUPS_SERVER names this service
    std::map<QString, PrinterFile> files_;
    QProcess scheduler_;
};
