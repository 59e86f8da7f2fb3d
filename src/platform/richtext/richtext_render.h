#pragma once
// Page rendering of rich text: lays a range of a document's characters into a
// rectangle given in twips and reports the first character that did not fit.
// The result pages, the preview and direct printing stand on this.
//
// The layout is made once per rectangle width on a fixed 96 dpi reference
// device (1 px = 15 twips) and only scaled to the painter's device, so a
// document breaks at the same characters on the screen, a printer and a PDF,
// and measuring (no painter) returns exactly what drawing returns.
//
// Pages are laid out on demand: a call lays out only as far as the page it
// asks for, so the first page of a long result is ready as soon as it is laid
// out. The rest then follows in the background, in slices of a few
// milliseconds between the event loop's other work (typing, the preview), so
// later pages are usually ready when they are asked for; asking for one
// before that lays it out at once. Where a page breaks never depends on how
// far the layout had gone when it was asked.
//
// Pages break between lines of a paragraph and between table rows, and before
// a paragraph that must start a page (\page, \pagebb in RTF); a row or a line
// taller than the rectangle is drawn clipped and counted as fitted, so every
// call makes progress.
//
// Character positions are those of the QTextDocument (each paragraph mark
// counts one; a table adds one position before and after each cell).

#include <QRect>

#include <map>
#include <memory>
#include <vector>

class QPainter;
class QObject;
class QTextDocument;
class QTimer;

namespace platform {

class RichTextPageRenderer {
public:
    // The source must outlive the renderer; an edit of it drops the layouts.
    explicit RichTextPageRenderer(const QTextDocument &source);
    ~RichTextPageRenderer();
    RichTextPageRenderer(const RichTextPageRenderer &) = delete;
    RichTextPageRenderer &operator=(const RichTextPageRenderer &) = delete;

    // Lays characters [from, to) out into rectTwips (a rectangle in twips from
    // the painter's current origin; the device's logical DPI converts twips to
    // device units) and draws them when painter is not null. to = -1 means to
    // the end. Returns the first character that did not fit, or textLength()
    // when everything from `from` fitted.
    int formatRange(int from, int to, const QRect &rectTwips, QPainter *painter);

    // Where formatRange with the same arguments puts ink: one rectangle in
    // twips (on rectTwips' origin) per line that shows anything (text, a
    // picture, a rule), as wide as what the line shows where its alignment
    // puts it and as tall as its font. Blank lines give none.
    std::vector<QRect> placedLines(int from, int to, const QRect &rectTwips);

    // The number of pages the whole document takes in rectangles of this
    // size, starting at the first character: exact, so it lays the rest out
    // first when the background has not finished yet. At least 1.
    int pageCount(const QRect &rectTwips);

    // Whether every layout asked for so far is complete (the background has
    // nothing left to do).
    bool isLaidOut() const;

    // The position after the last character (the document's end).
    int textLength() const;

    // Drops the cached layouts (done by itself when the source changes).
    void invalidate();

private:
    struct Layout;
    Layout &layoutFor(int widthTwips);
    int formatSubRange(int from, int to, const QRect &rectTwips, QPainter *painter);
    void continueInBackground();
    void layOutSlice();

    const QTextDocument &source_;
    std::map<int, std::unique_ptr<Layout>> layouts_;
    std::unique_ptr<QTimer> background_;
    std::unique_ptr<QObject> watch_; // ends the watch on the source's edits with the renderer
};

// One-off form of RichTextPageRenderer::formatRange (lays the document out on
// each call; keep a renderer for page after page).
int formatRange(const QTextDocument &doc, int from, int to, const QRect &rectTwips, QPainter *painter);

} // namespace platform
