/*
 * Checks the words of a printed PDF against the laid-out page and against the area the printer can
 * reach. The word checks return one text per finding, so an empty list means the check passed and
 * a failing test shows what was wrong. The Outside() that takes a queue fetches its documents,
 * page sizes and printer file from PrintService and hands each job to the other Outside(). Page
 * indexes count from 0 in the data and from 1 in the messages.
 */
#include "support/printed_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace printedsheet {

QRectF PrintableArea(PrinterFile file, QSizeF paper)
{
    double left = 0, top = 0, right = 0, bottom = 0; // of the sheet as fed
    switch (file) {
    case PrinterFile::PdfFile:
        break;
    case PrinterFile::GenericA4:
        left = top = right = bottom = 12;
        break;
    case PrinterFile::LaserA4:
    case PrinterFile::LaserLetter:
        top = bottom = 36;
        break;
    }
    // Which way the sheet turns is not known here, so both sides get the larger band. LaserA4 on
    // 841.89 x 595.276 gives (36, 0)-(805.89, 595.276); upright it gives (0, 36)-(595.276,
    // 805.89).
    if (paper.width() > paper.height()) {
        const double across = std::max(top, bottom), down = std::max(left, right);
        left = right = across;
        top = bottom = down;
    }
    return QRectF(QPointF(left, top), QPointF(paper.width() - right, paper.height() - bottom));
}

namespace {

QString named(const reporttext::PdfWord &w)
{
    return QStringLiteral("%1 (page %2)").arg(w.text).arg(w.page + 1);
}

QString boxText(const QRectF &r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)")
        .arg(r.left(), 0, 'f', 2)
        .arg(r.top(), 0, 'f', 2)
        .arg(r.right(), 0, 'f', 2)
        .arg(r.bottom(), 0, 'f', 2);
}

} // namespace

QStringList Missing(const std::vector<reporttext::PdfWord> &expected,
                    const std::vector<reporttext::PdfWord> &printed)
{
    // Counts the printed copies of each word per page, and every expected word uses one up.
    // "Total" expected twice but printed once goes 1, 0, -1 and is reported once. Surplus printed
    // words are not reported.
    std::map<std::pair<int, QString>, int> left;
    for (const reporttext::PdfWord &w : printed)
        ++left[{w.page, w.text}];
    QStringList missing;
    for (const reporttext::PdfWord &w : expected)
        if (--left[{w.page, w.text}] < 0) missing << named(w);
    return missing;
}

QStringList Outside(const std::vector<reporttext::PdfWord> &printed, const QList<QSizeF> &pages,
                    PrinterFile file)
{
    QStringList outside;
    for (const reporttext::PdfWord &w : printed) {
        // Guards the index into pages below.
        if (w.page >= pages.size()) {
            outside << named(w) + QStringLiteral(" on no page");
            continue;
        }
        // The hundredth of a point on each side absorbs rounding in the PDF's coordinates.
        const QRectF area = PrintableArea(file, pages[w.page]).adjusted(-0.01, -0.01, 0.01, 0.01);
        if (!area.contains(w.box)) outside << named(w) + QStringLiteral(" at ") + boxText(w.box);
    }
    return outside;
}

QStringList Moved(const std::vector<reporttext::PdfWord> &expected,
                  const std::vector<reporttext::PdfWord> &printed, QPointF by)
{
    // A word's width is measured at the device's resolution, which rounds
    // it a little otherwise at 1200 dpi than the export's 600: a right-aligned
    // word may start a few hundredths of a point apart, well within a dot of
    // a 300-dpi printer.
    constexpr double Dot = 72.0 / 300;
    QStringList moved;
    // Words are paired by their position in the lists, so with unequal counts a comparison would
    // only report shifted pairs.
    if (expected.size() != printed.size()) {
        moved << QStringLiteral("%1 words printed, %2 laid out").arg(printed.size()).arg(expected.size());
        return moved;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        const reporttext::PdfWord &e = expected[i], &p = printed[i];
        // What is left after the intended move: laid out at (100, 50), moved by (0, 36) and
        // printed at (100.1, 86) leaves (0.1, 0), within the 0.24 pt of Dot.
        const QPointF d = p.box.topLeft() - e.box.topLeft() - by;
        if (e.text != p.text || e.page != p.page || std::abs(d.x()) > Dot || std::abs(d.y()) > Dot ||
            std::abs(p.box.width() - e.box.width()) > Dot)
            moved << QStringLiteral("%1 printed as %2 at %3, laid out at %4")
                         .arg(named(e), named(p), boxText(p.box), boxText(e.box));
    }
    return moved;
}

QStringList Outside(const PrintService &cups, const QString &queue)
{
    const QStringList jobs = cups.JobDocuments(queue);
    // Keeps an empty result from also meaning that no job was there to check.
    if (jobs.isEmpty()) return {QStringLiteral("nothing printed")};
    QStringList outside;
    for (int i = 0; i < jobs.size(); ++i)
        for (const QString &word :
             Outside(reporttext::PdfWords(jobs[i]), PrintService::PagesOf(jobs[i]), cups.FileOf(queue)))
            outside << QStringLiteral("job %1: %2").arg(i + 1).arg(word);
    return outside;
}

bool SamePaper(QSizeF a, QSizeF b)
{
    // 595 x 842 and 595.276 x 841.89 are the same paper; a portrait and a landscape A4 are not.
    return std::abs(a.width() - b.width()) < 1 && std::abs(a.height() - b.height()) < 1;
}

} // namespace printedsheet
