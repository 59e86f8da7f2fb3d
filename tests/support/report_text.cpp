/*
 * Turns reports into text and word boxes that tests can compare, by exporting them to PDF and
 * running pdftotext on the result. ReportPdf yields the bytes; PdfFile puts bytes back on disk for
 * as long as the tool needs them; PdfText and PdfWords read the tool's two output forms, both with
 * ligatures spelled out. ReadReports ties this to the dialog script, reading each report window
 * before closing it. The last two functions prepare the report files and program state such
 * windows need.
 */
#include "support/report_text.h"

#include "app/hooks.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/services/services.h"
#include "reports/frmreport.h"

#include "support/ui.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace reporttext {

QString PdfText(const QString &pdf)
{
    // A tool is waited for to its end, with no bound of its own: a loaded
    // machine makes it slow, never wrong (the test's time limit ends a hang).
    QProcess p;
    // The final "-" sends the text to standard output. If the tool cannot be started, the result
    // is an empty string.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(-1);
    return ReadLetters(QString::fromUtf8(p.readAllStandardOutput()));
}

QString ReadLetters(QString text)
{
    static const std::pair<QChar, const char *> ligatures[] = {
        {QChar(0xFB00), "ff"},  {QChar(0xFB01), "fi"}, {QChar(0xFB02), "fl"}, {QChar(0xFB03), "ffi"},
        {QChar(0xFB04), "ffl"}, {QChar(0xFB05), "st"}, {QChar(0xFB06), "st"}};
    // One character may become several: "o", U+FB03, "ce" reads as "office". The replacements are
    // plain letters, so the order of the table does not matter.
    for (const auto &[glyph, letters] : ligatures)
        text.replace(glyph, QLatin1String(letters));
    return text;
}

namespace {

// The PDF's bytes written to a file of their own, for pdftotext.
class PdfFile {
public:
    explicit PdfFile(const QByteArray &bytes)
    {
        // The file closes at the end of the constructor, so its bytes are written out before
        // anyone uses path(). It is deleted with dir_, together with this object.
        QFile f(path());
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    QString path() const { return dir_.filePath(QStringLiteral("report.pdf")); }

private:
    QTemporaryDir dir_;
};

} // namespace

QByteArray ReportPdf(platform::Report &report)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    report.ExportToPdf(pdf);
    QFile f(pdf);
    // The bytes are read before `dir` removes the file. An export that left no readable file gives
    // an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString ReportText(platform::Report &report)
{
    // The temporary PdfFile lives to the end of the full expression, so the file is there while
    // pdftotext reads it; storing only its path() would lose it.
    return PdfText(PdfFile(ReportPdf(report)).path());
}

std::vector<PdfWord> PdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(-1);
    const QString html = ReadLetters(QString::fromUtf8(p.readAllStandardOutput()));
    // One pattern finds both page starts and words, in document order, so each word belongs to the
    // page tag last met. Only words fill the captures.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    // The first page tag raises this to 0.
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // &amp; comes last: a printed "&lt;" arrives as "&amp;lt;" and becomes "&lt;" again.
        // Replaced first, it would end up as "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({page,
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         text});
    }
    return words;
}

QRectF WordBox(const std::vector<PdfWord> &words, const QString &text, bool last)
{
    const PdfWord *found = nullptr;
    for (const PdfWord &w : words) {
        // Compares whole words with case, so a label of two words has to be looked up word by
        // word.
        if (w.text != text) continue;
        found = &w;
        if (!last) break;
    }
    if (!found) {
        // ADD_FAILURE does not stop the test, so the caller goes on with the empty box.
        ADD_FAILURE() << qPrintable(text) << " is not printed";
        return QRectF();
    }
    return found->box;
}

std::vector<PdfWord> PdfWordsOf(const QByteArray &pdf)
{
    return PdfWords(PdfFile(pdf).path());
}

QStringList WordsOverWords(const std::vector<PdfWord> &words)
{
    // A font's box reaches a little above and below its letters: lines of
    // one paragraph may touch, letters drawn over letters overlap far more.
    constexpr double Hair = 1.0;
    std::vector<const PdfWord *> down;
    for (const PdfWord &w : words)
        down.push_back(&w);
    // Sorted by page and then by top edge, so the inner loop below can stop at the first word that
    // starts too low: all later ones on the page start at least as low.
    std::sort(down.begin(), down.end(), [](const PdfWord *a, const PdfWord *b) {
        return a->page != b->page ? a->page < b->page : a->box.top() < b->box.top();
    });
    QStringList over;
    for (size_t a = 0; a < down.size(); ++a) {
        // With a word from 100 to 112, one starting at 110.5 is still compared (below 111), and
        // one at 111.4 ends the search.
        for (size_t b = a + 1; b < down.size() && down[b]->page == down[a]->page &&
                               down[b]->box.top() < down[a]->box.bottom() - Hair;
             ++b) {
            const QRectF both = down[a]->box.intersected(down[b]->box);
            // Neighbours on one line share their height but not their width, so both must exceed
            // the hair.
            if (both.width() > Hair && both.height() > Hair)
                over << QStringLiteral("over: %1 (page %2) and %3")
                            .arg(down[a]->text)
                            .arg(down[a]->page + 1)
                            .arg(down[b]->text);
        }
    }
    return over;
}

void ReadReports(ScriptedDialogs &dialogs, std::function<void(const ShownReport &)> seen)
{
    dialogs.OnShow<reports::frmReport>([seen = std::move(seen)](reports::frmReport &viewer) {
        ShownReport shown;
        shown.caption = viewer.Caption();
        // The report is taken from the viewer, so it is read in full before the Close click.
        platform::Report *report = viewer.crvReport->reportSource();
        for (platform::ParameterField &p : report->parameters())
            shown.parameters << platform::valueText(p.Value());
        shown.pdf = ReportPdf(*report);
        // Read from the bytes just kept, so text and PDF come from one export.
        shown.text = PdfText(PdfFile(shown.pdf).path());
        ui::Click(viewer.cmdClose);
        // Called after the window is closed, with values only, so `seen` does not depend on the
        // viewer.
        seen(shown);
    });
}

void ReadReports(ScriptedDialogs &dialogs, ShownReport &last)
{
    // `last` is held by reference and must outlive the dialog script's use of it. Each window
    // replaces the whole of it.
    ReadReports(dialogs, [&last](const ShownReport &shown) { last = shown; });
}

void CopyDepartmentReports(const QString &programFolder)
{
    const QString from = QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cutting off `from` keeps the subfolders: Reports/a/b.rpt lands in
        // <programFolder>/Reports/a/b.rpt.
        const QString target = programFolder + QStringLiteral("/Reports") + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so a file already at the target stays.
        QFile::copy(path, target);
    }
}

void UseDemoXRayReports()
{
    // Hooks and program folder are program-wide; ResetProgram, which ProgramTest runs around each
    // test, clears them. No rows are added here.
    app::InstallProgramHooks();
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    common::Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
    common::Prog.HospitalAddress = QStringLiteral("12 River Road");
    common::Prog.ClientCode = QStringLiteral("DEMO");
    common::Prog.CurrentRevenueID = QStringLiteral("XR");
    common::Prog.CurrentGtype = QStringLiteral("2");
    common::Prog.CurrentSectionName = QStringLiteral("X-Ray");
    common::Prog.CurrentSectionForm = QStringLiteral("XRAY");
}

} // namespace reporttext
