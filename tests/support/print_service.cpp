/*
 * Runs a CUPS scheduler in a temporary folder and lets a test create queues on it, print to them
 * and read back the result. The constructor writes the configuration and printer files, starts the
 * scheduler, waits for its socket, then points the environment and libcups at it; installed_
 * records that this last step was reached. Queue changes go through admin(), which runs a CUPS
 * command to its end, while job questions go through libcups. Readers of printed output call
 * waitPrinted() first. The destructor ends the scheduler and then puts the environment back.
 */
#include "support/print_service.h"

#include "support/report_text.h"
#include "support/system_program.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A printer that passes the PDF Qt makes to its device as it is: the one
// filter copies it (gziptoany leaves an uncompressed file as it is). Its
// papers and their printable areas are the printer file's: `%1` the default
// paper, `%2` the page sizes, `%3` the imageable areas, `%4` the paper
// dimensions.
const char Ppd[] = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PDFFILE.PPD"
*Manufacturer: "Test"
*Product: "(PDF file)"
*ModelName: "PDF file"
*ShortNickName: "PDF file"
*NickName: "PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 gziptoany"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: %1
%2*CloseUI: *PageSize
*DefaultImageableArea: %1
%3*DefaultPaperDimension: %1
%4)PPD";

// A paper of a printer file: its name and size in points.
struct Paper {
    const char *name;
    int width, height;
};
const Paper Letter{"Letter", 612, 792}, A4{"A4", 595, 842}, A5{"A5", 420, 595};

// The printer file of `file`.
QByteArray ppdOf(PrinterFile file)
{
    // Widths measured inwards from each edge. A PPD gives corners instead, so right and top are
    // subtracted from the paper's size below.
    struct Bands {
        int left, bottom, right, top; // points
    };
    std::vector<Paper> papers{Letter, A4};
    Bands bands{0, 0, 0, 0};
    Paper feeds = Letter;
    // PdfFile keeps the defaults above: no bands, Letter fed. LaserLetter changes the bands alone.
    switch (file) {
    case PrinterFile::PdfFile:
        break;
    case PrinterFile::GenericA4:
        papers.push_back(A5);
        bands = {12, 12, 12, 12};
        feeds = A4;
        break;
    case PrinterFile::LaserA4:
        bands = {0, 36, 0, 36};
        feeds = A4;
        break;
    case PrinterFile::LaserLetter:
        bands = {0, 36, 0, 36};
        break;
    }
    QString sizes, areas, dimensions;
    for (const Paper &p : papers) {
        const QString name = QString::fromLatin1(p.name);
        sizes += QStringLiteral("*PageSize %1/%1: \"<</PageSize[%2 %3]>>setpagedevice\"\n")
                     .arg(name)
                     .arg(p.width)
                     .arg(p.height);
        // Lower left and upper right corner, counted from the bottom left of the sheet: GenericA4
        // on A4 gives "12 12 583 830", LaserLetter on Letter gives "0 36 612 756".
        areas += QStringLiteral("*ImageableArea %1: \"%2 %3 %4 %5\"\n")
                     .arg(name)
                     .arg(bands.left)
                     .arg(bands.bottom)
                     .arg(p.width - bands.right)
                     .arg(p.height - bands.top);
        dimensions += QStringLiteral("*PaperDimension %1: \"%2 %3\"\n").arg(name).arg(p.width).arg(p.height);
    }
    // The four texts go in with one call of arg(), which fills every place of a number at once (%1
    // stands in several) and does not look for places in the inserted text.
    return QString::fromLatin1(Ppd).arg(QString::fromLatin1(feeds.name), sizes, areas, dimensions).toLatin1();
}

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // A short write, as on a full disk, counts as a failure too; flush() brings out errors that
    // buffering would hide until the file closes.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.flush();
}

// A file name of a printer's name: its device file.
QString deviceName(const QString &printer)
{
    QString name = printer;
    for (QChar &c : name)
        if (!c.isLetterOrNumber()) c = QLatin1Char('-');
    return name + QStringLiteral(".pdf");
}

} // namespace

PrintService::PrintService()
    : folder_(QDir(QDir::tempPath()).filePath(QStringLiteral("print-service-XXXXXX")))
{
    // ADD_FAILURE marks the test as failed but does not leave it. Each early return here therefore
    // leaves a usable object with installed_ still false: Running() answers false and the
    // destructor does not touch the environment.
    if (!folder_.isValid()) {
        ADD_FAILURE() << "no folder for the print service";
        return;
    }
    const QString root = folder_.path();
    // The filters run as the scheduler's own user: they must reach the spool.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    // These must exist before the scheduler starts, since the configuration below names them;
    // "out" takes the files of the queues' devices.
    for (const char *sub : {"spool", "tmp", "cache", "state", "log", "out"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    socket_ = QDir(root).filePath(QStringLiteral("cups.sock"));
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "Printcap %1/printcap\n"
                                         "FileDevice Yes\n")
                              .arg(root);
    // The two Preserve lines keep finished jobs and their documents: Jobs() and JobDocuments()
    // would otherwise lose them once printed. With no authentication asked for, admin() can run
    // its commands without a password prompt.
    const QString daemon = QStringLiteral("Listen %1\n"
                                          "LogLevel info\n"
                                          "Browsing No\n"
                                          "WebInterface No\n"
                                          "DefaultAuthType None\n"
                                          "PreserveJobHistory Yes\n"
                                          "PreserveJobFiles Yes\n"
                                          "<Policy default>\n"
                                          "<Limit All>\n"
                                          "Order deny,allow\n"
                                          "Allow all\n"
                                          "</Limit>\n"
                                          "</Policy>\n")
                               .arg(socket_);
    if (!writeFile(QDir(root).filePath(QStringLiteral("cups-files.conf")), files.toUtf8()) ||
        !writeFile(QDir(root).filePath(QStringLiteral("cupsd.conf")), daemon.toUtf8()) ||
        !writeFile(QDir(root).filePath(QStringLiteral("pdf-file.ppd")), ppdOf(PrinterFile::PdfFile)) ||
        !writeFile(QDir(root).filePath(QStringLiteral("generic-a4.ppd")), ppdOf(PrinterFile::GenericA4)) ||
        !writeFile(QDir(root).filePath(QStringLiteral("laser-a4.ppd")), ppdOf(PrinterFile::LaserA4)) ||
        !writeFile(QDir(root).filePath(QStringLiteral("laser-letter.ppd")),
                   ppdOf(PrinterFile::LaserLetter))) {
        ADD_FAILURE() << "the print service's configuration could not be written in " << root.toStdString();
        return;
    }
    const QString cupsd = SystemProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        ADD_FAILURE() << "cupsd is not installed (scripts/setup installs it)";
        return;
    }
    // The scheduler's error output joins its standard output, so the one readAll() in the failure
    // message below shows both.
    scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground. Without it the started process would hand over to a
    // background one and end, and scheduler_ could neither watch nor stop the service.
    scheduler_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                             QDir(root).filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                             QDir(root).filePath(QStringLiteral("cups-files.conf"))});
    if (!scheduler_.waitForStarted()) {
        ADD_FAILURE() << "cupsd did not start: " << scheduler_.errorString().toStdString();
        return;
    }
    // The scheduler answers once its socket takes a connection; one that
    // ended meanwhile never will.
    const QDeadlineTimer deadline(60000);
    // Each round tries a fresh socket. waitForFinished(20) serves as the pause between tries and
    // also notices an exit; it returns false for a process that had already ended, so the state is
    // asked as well. The deadline is looked at after a failed try, so the last round may run
    // slightly past 60 s.
    for (;;) {
        QLocalSocket probe;
        probe.connectToServer(socket_);
        if (probe.waitForConnected(1000)) break;
        if (scheduler_.waitForFinished(20) || scheduler_.state() == QProcess::NotRunning ||
            deadline.hasExpired()) {
            ADD_FAILURE() << "cupsd did not answer on " << socket_.toStdString() << ":\n"
                          << scheduler_.readAll().toStdString() << Log().toStdString();
            scheduler_.kill();
            scheduler_.waitForFinished();
            return;
        }
    }
    // An unset variable is kept as nullopt, apart from one set to an empty value, so the
    // destructor can restore either. LPDEST and PRINTER are cleared because libcups would take a
    // default printer from them.
    for (const char *name : {"CUPS_SERVER", "LPDEST", "PRINTER"}) {
        previous_[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qunsetenv(name);
    }
    // The variable reaches child processes; libcups in this process may have read its server
    // earlier, so it is told directly as well. A name beginning with a slash is taken as a local
    // socket.
    qputenv("CUPS_SERVER", QFile::encodeName(socket_));
    cupsSetServer(QFile::encodeName(socket_).constData());
    installed_ = true;
}

PrintService::~PrintService()
{
    // The scheduler ends before the environment changes back, even when the start failed halfway;
    // Stop() does nothing if no process runs.
    Stop();
    if (!installed_) return;
    // The next question of libcups goes where it went before.
    for (const auto &[name, value] : previous_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    // Null drops the server set by the constructor, so libcups works out its default again; that
    // must come after CUPS_SERVER is restored.
    cupsSetServer(nullptr);
}

bool PrintService::Running() const
{
    // Both parts are needed: installed_ stays true after Stop(), and the process can run before
    // its socket answers.
    return installed_ && scheduler_.state() == QProcess::Running;
}

// Runs one CUPS command against this service and blocks until it ends, so the change is made when
// the caller goes on. Every failure is reported to the test with the command's text, and none is
// returned or thrown.
void PrintService::admin(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket_);
    p.setProcessEnvironment(env);
    // This joined form is for messages alone. The program gets its arguments as a list, so a name
    // like "Ward 3" stays one argument without quoting.
    const std::string command = (program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))).toStdString();
    const QString path = SystemProgram(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << command << ": " << program.toStdString()
                      << " is not installed in the PATH, /usr/sbin or /sbin (scripts/setup installs it)";
        return;
    }
    p.start(path, arguments);
    if (!p.waitForStarted()) {
        ADD_FAILURE() << command << ": " << path.toStdString()
                      << " did not start: " << p.errorString().toStdString();
        return;
    }
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << command << ": no answer after 60 s: " << p.readAll().toStdString();
        p.kill();
        p.waitForFinished();
        return;
    }
    // The exit status is asked first because the exit code means nothing after a crash.
    if (p.exitStatus() != QProcess::NormalExit)
        ADD_FAILURE() << command << ": " << path.toStdString() << " crashed: " << p.readAll().toStdString();
    else if (p.exitCode() != 0)
        ADD_FAILURE() << command << ": " << path.toStdString() << " ended with status " << p.exitCode()
                      << ": " << p.readAll().toStdString();
}

void PrintService::AddPrinter(const QString &name, bool makeDefault, PrinterFile file)
{
    // These names must match the files the constructor wrote.
    const char *ppd = file == PrinterFile::GenericA4     ? "generic-a4.ppd"
                      : file == PrinterFile::LaserA4     ? "laser-a4.ppd"
                      : file == PrinterFile::LaserLetter ? "laser-letter.ppd"
                                                         : "pdf-file.ppd";
    // -E has to follow -p: there it enables the queue and makes it accept jobs, whereas ahead of
    // it the option asks for encryption. PrintedFile() gives the path that both the device and the
    // readers use.
    admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                      QStringLiteral("file://") + PrintedFile(name), QStringLiteral("-P"),
                                      QDir(folder_.path()).filePath(QString::fromLatin1(ppd))});
    files_[name] = file;
    // Without makeDefault, the service's default and LPDEST stay as they were. With it, a later
    // call replaces an earlier default, and the destructor restores the LPDEST saved at the start.
    if (!makeDefault) return;
    admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
    // The user's own default (lpoptions) gives way to the one named here.
    qputenv("LPDEST", name.toUtf8());
}

PrinterFile PrintService::FileOf(const QString &name) const
{
    // An unknown name gets LaserLetter, the same choice AddPrinter makes when no file is given.
    const auto it = files_.find(name);
    return it == files_.end() ? PrinterFile::LaserLetter : it->second;
}

void PrintService::RefuseJobs(const QString &name, const QString &reason)
{
    admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, name});
}

void PrintService::AcceptJobs(const QString &name)
{
    admin(QStringLiteral("cupsaccept"), {name});
}

void PrintService::StopQueue(const QString &name)
{
    admin(QStringLiteral("cupsdisable"), {name});
}

void PrintService::StartQueue(const QString &name)
{
    admin(QStringLiteral("cupsenable"), {name});
}

void PrintService::RemovePrinter(const QString &name)
{
    // The entry in files_ stays, so FileOf() still answers for a removed queue.
    admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

void PrintService::Stop()
{
    // Makes a second call harmless, such as the destructor's after a test has stopped the service
    // itself.
    if (scheduler_.state() == QProcess::NotRunning) return;
    scheduler_.terminate();
    // The scheduler gets 60 s to end in order, then is killed. installed_ and CUPS_SERVER are left
    // alone, so later questions still go to the dead socket and not to the workstation's service.
    if (!scheduler_.waitForFinished(60000)) {
        scheduler_.kill();
        scheduler_.waitForFinished();
    }
    // Its socket is gone with it: libcups's next question finds nobody.
}

QStringList PrintService::jobTitles(const QString &name, int which) const
{
    QStringList titles;
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of all users. A failed question returns a negative count, which
    // skips the loop and gives an empty list, the same answer as a queue without jobs.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.toUtf8().constData(), 0, which);
    for (int i = 0; i < count; ++i)
        titles << QString::fromUtf8(jobs[i].title);
    // The array belongs to the caller; the titles were copied into QStrings before it is freed.
    if (count > 0) cupsFreeJobs(count, jobs);
    return titles;
}

QStringList PrintService::Jobs(const QString &name) const
{
    return jobTitles(name, CUPS_WHICHJOBS_ALL);
}

QStringList PrintService::HeldJobs(const QString &name) const
{
    // Active jobs are those waiting, held or being printed; finished ones are left out.
    return jobTitles(name, CUPS_WHICHJOBS_ACTIVE);
}

QString PrintService::PrintedFile(const QString &name) const
{
    return QDir(folder_.path()).filePath(QStringLiteral("out/") + deviceName(name));
}

void PrintService::waitPrinted(const QString &name) const
{
    // A started queue prints what it holds; a stopped one keeps it.
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
    // 5 is the IPP state "stopped". The option's text belongs to dest, so it is compared before
    // dest is freed. A queue that is not found counts as not stopped.
    const bool stopped =
        dest && QByteArray(cupsGetOption("printer-state", dest->num_options, dest->options)) == "5";
    if (dest) cupsFreeDests(1, dest);
    const QDeadlineTimer deadline(60000);
    // The state was read once above, so a queue stopped during the wait runs into the deadline if
    // it still holds jobs. When the scheduler no longer answers, HeldJobs() is empty and the wait
    // ends at once.
    while (!stopped && !HeldJobs(name).isEmpty()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the queue " << name.toStdString() << " did not print its jobs:\n"
                          << Log().toStdString();
            break;
        }
        QThread::msleep(5);
    }
}

QString PrintService::PrintedText(const QString &name) const
{
    waitPrinted(name);
    const QString file = PrintedFile(name);
    // The device file appears with the first printed job; asking first keeps a queue that printed
    // nothing from failing in the PDF reader.
    return QFileInfo::exists(file) ? reporttext::PdfText(file) : QString();
}

QList<QSizeF> PrintService::PrintedPages(const QString &name) const
{
    waitPrinted(name);
    const QString file = PrintedFile(name);
    return QFileInfo::exists(file) ? PagesOf(file) : QList<QSizeF>();
}

QStringList PrintService::JobDocuments(const QString &name) const
{
    waitPrinted(name);
    QStringList documents;
    cups_job_t *jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    // Job 7 gives "spool/d00007-001", the first document of that job. The path is built from the
    // id without looking whether the file is there.
    for (int i = 0; i < count; ++i)
        documents << QDir(folder_.path())
                         .filePath(QStringLiteral("spool/d%1-001").arg(jobs[i].id, 5, 10, QLatin1Char('0')));
    if (count > 0) cupsFreeJobs(count, jobs);
    // The service lists the newest first.
    std::sort(documents.begin(), documents.end());
    return documents;
}

QList<QSizeF> PrintService::PagesOf(const QString &file)
{
    QProcess pdfinfo;
    // With a page range pdfinfo prints a size and a rotation line for each page, the form matched
    // below; without one it prints a single summary line. The high last page stands for "to the
    // end".
    pdfinfo.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("100000"), file});
    // Also reached when pdfinfo is not installed, since waiting for a process that did not start
    // returns false.
    if (!pdfinfo.waitForFinished(60000) || pdfinfo.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo could not read " << file.toStdString();
        return {};
    }
    // "Page    1 size: 595.276 x 841.89 pts (A4)" and "Page    1 rot:  90".
    static const QRegularExpression size(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    static const QRegularExpression rot(QStringLiteral("^Page +\\d+ rot: +(\\d+)"));
    QList<QSizeF> pages;
    for (const QString &line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // A page's rotation line comes after its size line, so pages.last() is the page it speaks
        // of. A turn of 90 or 270 leaves a remainder of 90 and swaps the sides, 595.276 x 841.89
        // becoming 841.89 x 595.276; 0 and 180 change nothing.
        if (const auto m = size.match(line); m.hasMatch())
            pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        else if (const auto r = rot.match(line);
                 r.hasMatch() && !pages.isEmpty() && r.captured(1).toInt() % 180)
            pages.last().transpose();
    }
    return pages;
}

QString PrintService::Log() const
{
    QFile f(QDir(folder_.path()).filePath(QStringLiteral("log/error_log")));
    // A log that cannot be opened gives an empty text, so this can be used in any failure message.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
