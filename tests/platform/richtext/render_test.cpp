// Page rendering: a long result splits into pages at the same characters
// every time, on any device, and measuring agrees with drawing; pages are
// laid out as they are asked for, the rest in the background.
#include "platform/richtext/richtext_render.h"
#include "platform/richtext/rtf_codec.h"
#include "support/report_text.h"
#include "support/ui.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A result of some pages: paragraphs of varied length and size, a table of
// many rows and a picture.
QByteArray longResult()
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\\fs20 ";
    for (int i = 0; i < 120; ++i) {
        rtf += "\\pard\\sa120\\f" + QByteArray::number(i % 2) + "\\fs" +
               QByteArray::number(18 + (i % 4) * 2) + " Finding " + QByteArray::number(i) + ":";
        for (int w = 0; w < (i * 7) % 60; ++w)
            rtf += " word";
        rtf += "\\par\r\n";
        if (i == 40) {
            for (int r = 0; r < 50; ++r)
                rtf += "\\trowd\\trgaph108\\trleft36\\clbrdrt\\brdrs\\brdrw10\\cellx3000\\clbrdrt\\brdrs\\brd"
                       "rw10"
                       "\\cellx9000\\pard\\intbl Row " +
                       QByteArray::number(r) + "\\cell value " + QByteArray::number(r * r) +
                       "\\cell\\row\r\n";
            rtf += "\\pard ";
        }
    }
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    rtf += "{\\pict\\picwgoal2400\\pichgoal1200\\pngblip ";
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    rtf += png.toHex() + "}\\par the end}";
    return rtf;
}

const QRect kBody(0, 0, 9106, 6000); // a body block of an A4 page, in twips

std::vector<int> pages(platform::RichTextPageRenderer &renderer,
                       const std::function<QPainter *(int)> &painterFor)
{
    std::vector<int> starts{0};
    int guard = 0;
    while (starts.back() < renderer.textLength() && ++guard < 1000) {
        const int next = renderer.formatRange(starts.back(), -1, kBody, painterFor(int(starts.size())));
        EXPECT_GT(next, starts.back()) << "no progress";
        if (next <= starts.back()) break;
        starts.push_back(next);
    }
    return starts;
}

// Runs the event loop until the renderer's background layout is done.
bool laidOutInTheBackground(platform::RichTextPageRenderer &renderer)
{
    return ui::WaitUntil([&] { return renderer.isLaidOut(); });
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(-1));
    return reporttext::ReadLetters(QString::fromUtf8(p.readAllStandardOutput()));
}

bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

} // namespace

TEST(RichTextRender, PagesBreakAtTheSameCharactersWhetherMeasuredOrDrawn)
{
    QTextDocument doc;
    platform::rtf::read(longResult(), &doc);
    platform::RichTextPageRenderer renderer(doc);
    const std::vector<int> measured = pages(renderer, [](int) { return nullptr; });
    ASSERT_GE(measured.size(), 5u) << "expected several pages";
    EXPECT_EQ(measured.back(), renderer.textLength());

    // A fresh renderer measures the same breaks.
    platform::RichTextPageRenderer again(doc);
    EXPECT_EQ(pages(again, [](int) { return nullptr; }), measured);

    // Drawing on a 150 dpi image page by page gives the same breaks and ink.
    QImage page(1300, 700, QImage::Format_RGB32);
    page.setDotsPerMeterX(5906);
    page.setDotsPerMeterY(5906);
    std::unique_ptr<QPainter> painter;
    int inkless = 0;
    const std::vector<int> drawn = pages(renderer, [&](int) {
        if (painter) {
            painter->end();
            if (!hasInk(page)) ++inkless;
        }
        page.fill(Qt::white);
        painter = std::make_unique<QPainter>(&page);
        return painter.get();
    });
    painter->end();
    EXPECT_EQ(drawn, measured);
    EXPECT_EQ(inkless, 0);

    // A PDF at 1200 dpi breaks at the same characters too.
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("result.pdf"));
    pdf.setResolution(1200);
    QPainter pdfPainter(&pdf);
    const std::vector<int> printed = pages(renderer, [&](int n) {
        if (n > 1) pdf.newPage();
        return &pdfPainter;
    });
    pdfPainter.end();
    EXPECT_EQ(printed, measured);
}

TEST(RichTextRender, EdgeRanges)
{
    QTextDocument doc;
    platform::rtf::read(QByteArray("{\\rtf1 first line\\par second line\\par third}"), &doc);
    platform::RichTextPageRenderer renderer(doc);
    const int end = renderer.textLength();
    EXPECT_EQ(renderer.formatRange(0, -1, QRect(0, 0, 9000, 9000), nullptr), end) << "all fits";
    // A rectangle too low for one line still takes one line.
    const int one = renderer.formatRange(0, -1, QRect(0, 0, 9000, 1), nullptr);
    EXPECT_EQ(one, doc.findBlockByNumber(1).position());
    EXPECT_EQ(renderer.formatRange(end, -1, QRect(0, 0, 9000, 9000), nullptr), end) << "nothing left";
    // A range ending early stops there.
    EXPECT_EQ(renderer.formatRange(0, one, QRect(0, 0, 9000, 9000), nullptr), one);
    // A start inside a line lays out the rest from there.
    EXPECT_EQ(renderer.formatRange(3, -1, QRect(0, 0, 9000, 9000), nullptr), end);
    // A paragraph that must start a page ends the page before it.
    QTextDocument broken;
    platform::rtf::read(QByteArray("{\\rtf1 one\\par two\\page three\\par four}"), &broken);
    platform::RichTextPageRenderer pager(broken);
    const int three = broken.findBlockByNumber(2).position();
    EXPECT_EQ(pager.formatRange(0, -1, QRect(0, 0, 9000, 9000), nullptr), three);
    EXPECT_EQ(pager.formatRange(three, -1, QRect(0, 0, 9000, 9000), nullptr), pager.textLength());
    // The one-off form agrees.
    EXPECT_EQ(platform::formatRange(doc, 0, -1, QRect(0, 0, 9000, 1), nullptr), one);
}

TEST(RichTextRender, TheFirstPageIsLaidOutAloneAndTheRestFollowsInTheBackground)
{
    // A numbered list longer than a page among paragraphs and table rows:
    // the layout takes the document a few pages at a time, never cutting a
    // list or a table.
    QByteArray rtf = longResult();
    rtf.chop(1); // the closing brace
    rtf += "\\par\r\n";
    for (int i = 1; i <= 150; ++i)
        rtf += "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li720 Item " +
               QByteArray::number(i) + "\\par\r\n";
    rtf += "\\pard the last line}";
    QTextDocument doc;
    platform::rtf::read(rtf, &doc);

    platform::RichTextPageRenderer lazy(doc);
    const int first = lazy.formatRange(0, -1, kBody, nullptr);
    EXPECT_GT(first, 0);
    EXPECT_FALSE(lazy.isLaidOut()) << "the first page did not wait for the rest";
    ASSERT_TRUE(laidOutInTheBackground(lazy));
    const std::vector<int> afterBackground = pages(lazy, [](int) { return nullptr; });
    EXPECT_EQ(afterBackground[1], first);
    EXPECT_EQ(lazy.pageCount(kBody), int(afterBackground.size()) - 1);

    // Asked for page by page, with no event loop between, the pages break at
    // the same characters: breaks never depend on how far the layout had gone.
    platform::RichTextPageRenderer eager(doc);
    EXPECT_EQ(pages(eager, [](int) { return nullptr; }), afterBackground);
    // A page count asked for first is exact too.
    platform::RichTextPageRenderer counted(doc);
    EXPECT_EQ(counted.pageCount(kBody), int(afterBackground.size()) - 1);

    // Printed, every line is on exactly one page and the list counts on.
    QTemporaryDir dir;
    const QString file = dir.filePath("result.pdf");
    {
        QPdfWriter pdf(file);
        pdf.setResolution(600);
        QPainter painter(&pdf);
        platform::RichTextPageRenderer printer(doc);
        pages(printer, [&](int n) {
            if (n > 1) pdf.newPage();
            return &painter;
        });
    }
    const QString text = pdfText(file);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(text.count(QStringLiteral("Finding %1:").arg(i)), 1) << i;
    for (int r = 0; r < 50; ++r)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bRow %1\\b").arg(r))), 1) << r;
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\b%1\\.\\s*Item %1\\b").arg(i))), 1) << i;
    EXPECT_EQ(text.count(QLatin1String("the last line")), 1);

    // An edit of the result, even while the rest is being laid out, starts
    // the layout again from the edited text.
    platform::RichTextPageRenderer editing(doc);
    editing.formatRange(0, -1, kBody, nullptr);
    QTextCursor(&doc).insertText(QString("word ").repeated(400));
    EXPECT_TRUE(editing.isLaidOut()) << "nothing is left of the old layout";
    platform::RichTextPageRenderer fresh(doc);
    EXPECT_EQ(pages(editing, [](int) { return nullptr; }), pages(fresh, [](int) { return nullptr; }));
}

// Where a range puts ink: one rectangle a line that shows anything, where
// its alignment puts it, only for the lines that fit the rectangle.
TEST(RichTextRender, PlacedLinesAreTheInkOfTheLinesThatFit)
{
    QTextDocument doc;
    platform::rtf::read(
        QStringLiteral(
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\sl-300\\slmult0\\f0\\fs20 Centred"
            "\\par \\par \\pard\\ql\\sl-300\\slmult0 Left\\par \\pard\\qr\\sl-300\\slmult0 Right\\par}"),
        &doc);
    platform::RichTextPageRenderer renderer(doc);
    const QRect rect(1000, 2000, 6000, 5000);
    const std::vector<QRect> lines = renderer.placedLines(0, -1, rect);
    ASSERT_EQ(lines.size(), 3u) << "the blank line shows nothing";
    const QRect centred = lines[0], left = lines[1], right = lines[2];
    EXPECT_NEAR(centred.center().x(), rect.center().x(), 30);
    EXPECT_EQ(centred.top(), 2000);
    EXPECT_NEAR(left.left(), 1000, 15);
    EXPECT_NEAR(left.top(), 2600, 15); // under the blank line: 300 twips a line
    EXPECT_NEAR(right.right(), rect.right(), 30);
    for (const QRect &ink : lines) {
        EXPECT_GT(ink.width(), 0);
        EXPECT_GT(ink.height(), 100);
        EXPECT_TRUE(rect.contains(ink)) << ink.x() << "," << ink.y();
    }
    // A rectangle of two lines' height places the first two lines only.
    EXPECT_EQ(renderer.placedLines(0, -1, QRect(1000, 2000, 6000, 620)).size(), 1u);
    const int next = renderer.formatRange(0, -1, QRect(1000, 2000, 6000, 620), nullptr);
    EXPECT_EQ(renderer.placedLines(next, -1, rect).size(), 2u);
}

// Seven lines of exact 200-twip spacing and the empty paragraph RTF's last
// \par opens (in the block's font, or in a larger one after \plain): a box
// 1400 twips tall holds and draws all seven lines, one of 1380 the first six.
TEST(RichTextRender, TheClosingEmptyParagraphTakesNoRoomFromTheLastLine)
{
    struct Case {
        const char *what, *closing;
    } cases[] = {{"closed in the block's font", "\\par }"}, {"closed in a larger font", "\\plain\\par }"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString rtf =
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\ql\\sl-200\\slmult0\\tx2100 "
            "\\plain\\fs16 LINE 1\\tab : one";
        for (int i = 2; i <= 7; ++i)
            rtf += QString("\\par LINE %1\\tab : line").arg(i);
        rtf += c.closing;
        QTextDocument doc;
        platform::rtf::read(rtf, &doc);
        platform::RichTextPageRenderer renderer(doc);
        EXPECT_EQ(renderer.placedLines(0, -1, QRect(0, 0, 4000, 1400)).size(), 7u);
        EXPECT_EQ(renderer.placedLines(0, -1, QRect(0, 0, 4000, 1380)).size(), 6u);

        QTemporaryDir dir;
        const QString file = dir.filePath("box.pdf");
        {
            QPdfWriter pdf(file);
            pdf.setResolution(1200);
            QPainter painter(&pdf);
            EXPECT_EQ(renderer.formatRange(0, -1, QRect(1000, 1000, 4000, 1400), &painter),
                      renderer.textLength());
        }
        const QString text = pdfText(file);
        for (int i = 1; i <= 7; ++i)
            EXPECT_TRUE(text.contains(QString("LINE %1").arg(i))) << i << "\n" << text.toStdString();
    }
}
