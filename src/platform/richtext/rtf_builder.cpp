// Pours the reader's model into a QTextDocument in one edit block, so that
// a long result is built with one frame scan and layout.
#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/rtf_model.h"
#include "platform/richtext/rtf_support.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace platform::rtf::detail {
namespace {

// One inch, 96 pixels at 15 twips each. It stands in for a cell whose right border is absent or
// does not lie to the right of its left edge, and for the single column of a table whose rows hold
// no cells.
constexpr int kDefaultCellWidth = 1440;

} // namespace

// Carries the writing position and formatting state from one item to the next, so items must be
// added in document order. fonts_, colors_ and pictures_ are references into the caller's model,
// which must therefore outlive this object and keep those containers in place.
class Builder {
public:
    // The cursor starts at the beginning of the document and nothing here clears old content, so
    // the document is expected to be empty: the first paragraph takes over the block found there.
    Builder(QTextDocument *doc, const std::map<int, FontDef> &fonts, const std::vector<QColor> &colors,
            int deff, const std::vector<Picture> &pictures)
        : doc_(doc), fonts_(fonts), colors_(colors), deff_(deff), pictures_(pictures), cursor_(doc)
    {
    }

    void add(const std::vector<Item> &items, size_t from, size_t to);

private:
    const QTextCharFormat &charFormat(const CharProps &chr);
    QTextBlockFormat blockFormat(const ParaProps &pp) const;
    const QTextBlockFormat &sharedBlockFormat(const ParaProps &pp);
    void writeRuns(QTextCursor &c, const Para &para);
    void writeParagraph(QTextCursor &c, const Para &para, bool fresh);
    void writeTable(QTextCursor &c, const std::vector<Row> &rows);

    QTextDocument *doc_;
    const std::map<int, FontDef> &fonts_;
    const std::vector<QColor> &colors_;
    int deff_;
    const std::vector<Picture> &pictures_;
    // Grows by one entry for each distinct set of character properties. References into a std::map
    // survive later insertions, which is what lets charFormat() hand them out.
    std::map<CharProps, QTextCharFormat> formats_;
    // Paragraphs mostly repeat the one before (a findings section, a table's
    // cells): one format object for them all lets the document find it by
    // the hash it keeps instead of hashing a new one.
    std::optional<std::pair<ParaProps, QTextBlockFormat>> lastBlock_;
    // The list that the next paragraph may join, owned by the document. Null means that the next
    // list paragraph starts a new one; plain paragraphs, tables and cell starts reset it.
    QTextList *list_ = nullptr;
    int listKind_ = 0;
    QTextCursor cursor_;
    bool fresh_ = true; // the cursor's block is still empty and takes the next paragraph
};

// Builds the format for a set of properties once and then answers from formats_. The reference
// stays valid for the life of the builder.
const QTextCharFormat &Builder::charFormat(const CharProps &chr)
{
    auto it = formats_.find(chr);
    if (it != formats_.end()) return it->second;
    QTextCharFormat f;
    // A negative font number means that none was chosen and selects the default font. A number
    // missing from the font table also falls back to it, and if that is missing too, no family is
    // set and the document's own font applies.
    auto font = fonts_.find(chr.font < 0 ? deff_ : chr.font);
    if (font == fonts_.end()) font = fonts_.find(deff_);
    if (font != fonts_.end() && !font->second.name.isEmpty()) f.setFontFamilies({font->second.name});
    // Sizes are in half points: an fs of 24 gives 12 points, 17 gives 8.5.
    f.setFontPointSize(chr.fs / 2.0);
    f.setFontWeight(chr.b ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chr.i);
    f.setFontUnderline(chr.ul);
    f.setFontStrikeOut(chr.strike);
    // Entry 0 is passed over, so the text keeps the default colour. The index comes from the file,
    // hence the check against the table's size, and an entry without a valid colour also leaves
    // the default.
    if (chr.cf > 0 && size_t(chr.cf) < colors_.size() && colors_[chr.cf].isValid())
        f.setForeground(colors_[chr.cf]);
    if (chr.cb > 0 && size_t(chr.cb) < colors_.size() && colors_[chr.cb].isValid())
        f.setBackground(colors_[chr.cb]);
    if (chr.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (chr.scaps)
        f.setFontCapitalization(QFont::SmallCaps);
    // 1 raises the text and 2 lowers it; other values leave it on the baseline.
    if (chr.vpos == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chr.vpos == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return formats_.emplace(chr, f).first->second;
}

// Converts paragraph lengths from twips to pixels, so a left indent of 720 becomes a margin of 48.
// Values equal to Qt's defaults are set as well, except for line height, tabs and page breaks,
// which are set only when asked for.
QTextBlockFormat Builder::blockFormat(const ParaProps &pp) const
{
    QTextBlockFormat f;
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                               Qt::AlignJustify};
    // Table order is the meaning of align: 0 left, 1 right, 2 centred, 3 justified. The clamp
    // keeps a stray value inside the array.
    f.setAlignment(kAlign[qBound(0, pp.align, 3)]);
    f.setLeftMargin(pp.li / kTwipsPerPixel);
    f.setRightMargin(pp.ri / kTwipsPerPixel);
    // May be negative: with li 360 and fi -360 the first line starts at the margin's edge and the
    // others hang 24 pixels in.
    f.setTextIndent(pp.fi / kTwipsPerPixel);
    f.setTopMargin(pp.sb / kTwipsPerPixel);
    f.setBottomMargin(pp.sa / kTwipsPerPixel);
    // A paragraph inside a table cell does not get the page break.
    if (pp.pagebb && !pp.intbl) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (pp.sl != 0) {
        // With slmult the value counts in 240ths of a single line, so 360 gives 150 percent.
        // Without it the value is a length in twips whose sign chooses the rule: 300 means at
        // least 20 pixels, -300 exactly 20. Zero leaves the normal line height.
        if (pp.slmult)
            f.setLineHeight(qAbs(pp.sl) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (pp.sl > 0)
            f.setLineHeight(pp.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(-pp.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
    if (!pp.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        // Sorts a copy because pp is const. The stable sort keeps tabs at equal positions in the
        // order in which they were read.
        std::vector<TabStop> stops = pp.tabs;
        std::stable_sort(stops.begin(), stops.end(),
                         [](const TabStop &a, const TabStop &b) { return a.pos < b.pos; });
        for (const TabStop &t : stops) {
            static constexpr QTextOption::TabType kType[] = {QTextOption::LeftTab, QTextOption::RightTab,
                                                             QTextOption::CenterTab,
                                                             QTextOption::DelimiterTab};
            // Kind 3 is the decimal tab, which aligns on a full stop; the other kinds need no
            // delimiter character.
            tabs.append(QTextOption::Tab(t.pos / kTwipsPerPixel, kType[qBound(0, t.kind, 3)],
                                         t.kind == 3 ? QChar('.') : QChar()));
        }
        f.setTabPositions(tabs);
    }
    return f;
}

// Remembers just the last paragraph's properties and rebuilds when they differ. A call with
// different properties replaces the stored format, so use the returned reference before making the
// next call.
const QTextBlockFormat &Builder::sharedBlockFormat(const ParaProps &pp)
{
    if (!lastBlock_ || !(lastBlock_->first == pp)) lastBlock_.emplace(pp, blockFormat(pp));
    return lastBlock_->second;
}

// Appends the paragraph's runs at the cursor in order. A run is either text or, when its picture
// index is not negative, one picture; the index is used unchecked and must lie within pictures_.
void Builder::writeRuns(QTextCursor &c, const Para &para)
{
    for (const Run &run : para.runs) {
        if (run.picture < 0) {
            c.insertText(run.text, charFormat(run.chr));
            continue;
        }
        const Picture &pic = pictures_[size_t(run.picture)];
        QImage image = detail::decodePicture(pic.kind, pic.data);
        // A Paint object whose result picture shows nothing we can draw: its
        // own bitmap stands in.
        if (image.isNull() && !pic.objData.isEmpty()) image = detail::bitmapOfOle1Object(pic.objData);
        // Metafiles give their natural size in hundredths of a millimetre, bitmaps in pixels. A
        // picw of 2540 is therefore 1440 twips for a metafile, while a picw of 100 is 1500 twips
        // for a bitmap. If picw is not positive, the decoded image's pixels count instead.
        const bool metafile = pic.kind == BlipWmf || pic.kind == BlipEmf;
        // Size in whole twips: the goal size, else the natural size.
        // Worked in double: the numbers come from the file and may be absurd.
        auto natural = [&](int picDim, int pixels) {
            if (picDim > 0) return metafile ? picDim * 1440.0 / 2540.0 : picDim * 15.0;
            return pixels * 15.0;
        };
        const double goalw = pic.goalw > 0 ? pic.goalw : natural(pic.picw, image.width());
        const double goalh = pic.goalh > 0 ? pic.goalh : natural(pic.pich, image.height());
        // Scale is a percentage, limited to 1 to 10000, and the result to between 1 twip and 100
        // inches. A goal of 3000 at 50 percent gives 1500 twips, which is 100 pixels. Bounding in
        // double before qRound keeps huge values from overflowing int.
        const int w =
            qRound(qBound(1.0, std::round(goalw) * qBound(1, pic.scalex, 10000) / 100.0, 1440.0 * 100));
        const int h =
            qRound(qBound(1.0, std::round(goalh) * qBound(1, pic.scaley, 10000) / 100.0, 1440.0 * 100));
        if (image.isNull()) {
            // A picture we cannot show keeps its place as a blank box.
            // (The image is one transparent pixel; the format gives its size.)
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        int kind = pic.kind;
        QByteArray data = pic.data;
        if (kind == BlipNone || data.isEmpty()) {
            // Nothing we can give back as read: keep the blank box as a PNG,
            // which is what the writer makes of it.
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            kind = BlipPng;
        }
        // The format refers to the image only by this name, so the resource must be registered
        // under the same one. A fresh name for each picture keeps it from replacing another.
        const QString name = newImageName();
        doc_->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        // Merged first, so that the picture takes on the run's character formatting before its own
        // name, size and stored data are set.
        f.merge(charFormat(run.chr));
        f.setName(name);
        f.setWidth(w / kTwipsPerPixel);
        f.setHeight(h / kTwipsPerPixel);
        f.setProperty(BlipKind, kind);
        f.setProperty(BlipData, data);
        if (pic.picw) f.setProperty(BlipPicW, pic.picw);
        if (pic.pich) f.setProperty(BlipPicH, pic.pich);
        // Either part alone is enough to mark the picture as an embedded object; both properties
        // are then stored, even if one is empty.
        if (!pic.objClass.isEmpty() || !pic.objData.isEmpty()) {
            f.setProperty(ObjectClass, pic.objClass);
            f.setProperty(ObjectData, pic.objData);
        }
        c.insertImage(f);
    }
}

// With fresh set, the paragraph reuses the empty block at the cursor; otherwise it opens a new
// one. Reusing the block avoids a blank line at the start of the document, at the start of a cell
// and after a table.
void Builder::writeParagraph(QTextCursor &c, const Para &para, bool fresh)
{
    const QTextBlockFormat &bf = sharedBlockFormat(para.props);
    // A paragraph without runs still needs a character format, as that decides the height of its
    // empty line; default properties serve here.
    const QTextCharFormat &first = charFormat(para.runs.empty() ? CharProps{} : para.runs.front().chr);
    if (fresh) {
        c.setBlockFormat(bf);
        c.setBlockCharFormat(first);
    } else {
        c.insertBlock(bf, first);
    }
    if (para.props.list) {
        // Neighbouring paragraphs of the same kind share one list, so numbering runs on: three
        // numbered paragraphs show 1, 2, 3. A change of kind, or a plain paragraph between them,
        // starts a new list that counts from 1 again.
        if (list_ && listKind_ == para.props.list) {
            list_->add(c.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(para.props.list == 1 ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
            // The paragraph's own margins already place the text, and a list indent would be added
            // on top of them.
            lf.setIndent(0);
            list_ = c.createList(lf);
            listKind_ = para.props.list;
        }
    } else {
        list_ = nullptr;
    }
    writeRuns(c, para);
}

// Columns are the union of the rows' cell borders, so rows of different cell
// counts and widths (and merged cells) keep their cells where they stood.
void Builder::writeTable(QTextCursor &c, const std::vector<Row> &rows)
{
    // A list does not run on through a table, so numbering after it starts afresh.
    list_ = nullptr;
    // A cell on its way into the grid: first its edges in twips, then the column and the spans
    // worked out from them. The pointers lead into the caller's rows, which must stay unchanged
    // until the table is written.
    struct Placed {
        std::vector<const Cell *> cells; // more than one when cells beyond the widest table join it
        int left, right;                 // twips
        int vmerge;
        int shade;
        int col = 0, span = 1, rowSpan = 1;
    };
    std::vector<std::vector<Placed>> placed(rows.size());
    std::vector<int> borders;
    // One left edge for the table (the first row's): a table has one.
    const int tableLeft = qMax(0, rows.front().def.left);
    for (size_t r = 0; r < rows.size(); ++r) {
        const RowDef &def = rows[r].def;
        // x is the left edge of the next cell. With the table at 0 and cellx of 1440, 1440, 4000,
        // the second border does not advance and is moved to 2880, so the cells end at 1440, 2880
        // and 4000.
        int x = tableLeft;
        for (size_t i = 0; i < rows[r].cells.size(); ++i) {
            int right = i < def.cellx.size() ? def.cellx[i] : 0;
            if (right <= x) right = x + kDefaultCellWidth;
            const int merge = i < def.cellMerge.size() ? def.cellMerge[i] : MergeNone;
            const int vmerge = i < def.cellVMerge.size() ? def.cellVMerge[i] : MergeNone;
            const int shade = i < def.cellShade.size() ? def.cellShade[i] : 0;
            if (right > kMaxTableTwips && !placed[r].empty()) {
                placed[r].back().cells.push_back(&rows[r].cells[i]); // no room: joins the cell to its left
                continue;
            }
            right = qMin(right, kMaxTableTwips);
            if (merge == MergeNext && !placed[r].empty()) {
                // Only the right edge moves: the paragraphs of the merged cell itself are not
                // written.
                placed[r].back().right = right; // joins the cell to its left
            } else {
                placed[r].push_back({{&rows[r].cells[i]}, x, right, vmerge, shade});
            }
            x = right;
        }
        for (const Placed &p : placed[r])
            borders.push_back(p.right);
    }
    // Each distinct right edge ends one grid column. Rows ending at 2000, 4000 and at 3000, 4000
    // give the borders 2000, 3000, 4000 and so three columns.
    std::sort(borders.begin(), borders.end());
    borders.erase(std::unique(borders.begin(), borders.end()), borders.end());
    const int columns = int(qMax<size_t>(1, borders.size()));
    for (auto &row : placed) {
        int next = 0;
        for (Placed &p : row) {
            // The cell reaches from the first free column to the one that ends at its right edge.
            // In a row with edges 2000 and 4000 over borders 2000, 3000, 4000, the first cell gets
            // column 0 and the second columns 1 and 2. The clamps keep column and span inside the
            // grid.
            const int end = int(std::lower_bound(borders.begin(), borders.end(), p.right) - borders.begin());
            p.col = qMin(next, columns - 1);
            p.span = qMax(1, qMin(end, columns - 1) - p.col + 1);
            next = p.col + p.span;
        }
    }
    // A cell continued from above (\clvmrg) lengthens the cell above it.
    for (size_t r = 0; r < placed.size(); ++r)
        for (Placed &p : placed[r]) {
            if (p.vmerge == MergeNext) continue;
            for (size_t below = r + 1; below < placed.size(); ++below) {
                auto it = std::find_if(placed[below].begin(), placed[below].end(),
                                       [&](const Placed &q) { return q.col == p.col; });
                // Qt merges rectangles only, so the run downwards ends at the first row whose cell
                // in this column is absent, is no continuation or spans a different number of
                // columns. A cell with two matching continuations below it gets a rowSpan of 3.
                if (it == placed[below].end() || it->vmerge != MergeNext || it->span != p.span) break;
                ++p.rowSpan;
            }
        }

    // The table has one cell padding and one alignment, both taken from the first row.
    const RowDef &def = rows.front().def;
    QTextTableFormat tf;
    int border = 0;
    for (const Row &row : rows) {
        // A Qt table has one border width, so the widest found on any row or cell is used for the
        // whole table.
        border = qMax(border, row.def.rowBorder);
        for (int b : row.def.cellBorder)
            border = qMax(border, b);
    }
    // Hairlines narrower than a pixel would not show at all; the width as read
    // is kept for writing.
    tf.setBorder(border ? qMax(1.0, border / kTwipsPerPixel) : 0);
    tf.setBorderStyle(border ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    tf.setBorderBrush(Qt::black);
    if (border) tf.setProperty(TableBorderTwips, border);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(def.gaph / kTwipsPerPixel);
    tf.setMargin(0);
    tf.setLeftMargin(qMax(0, tableLeft) / kTwipsPerPixel);
    tf.setAlignment(def.align == 2 ? Qt::AlignHCenter : def.align == 1 ? Qt::AlignRight : Qt::AlignLeft);
    QList<QTextLength> widths;
    // Each width is the distance from the border before it, at least one twip. A table starting at
    // 100 with borders 1540 and 2980 gets two columns of 1440 twips, 96 pixels each.
    int prev = tableLeft;
    for (int b : borders) {
        widths.append(QTextLength(QTextLength::FixedLength, qMax(1, b - prev) / kTwipsPerPixel));
        prev = qMax(prev + 1, b);
    }
    if (widths.isEmpty())
        widths.append(QTextLength(QTextLength::FixedLength, kDefaultCellWidth / kTwipsPerPixel));
    tf.setColumnWidthConstraints(widths);

    QTextTable *table = c.insertTable(int(rows.size()), columns, tf);
    // Marks grid cells already taken up by a merge, so that no later cell writes into them and
    // adds its text to the merged cell.
    std::vector<std::vector<bool>> covered(rows.size(), std::vector<bool>(size_t(columns), false));
    for (int r = 0; r < int(placed.size()); ++r) {
        for (const Placed &p : placed[size_t(r)]) {
            if (p.vmerge == MergeNext || covered[size_t(r)][size_t(p.col)]) continue;
            QTextCursor cc = table->cellAt(r, p.col).firstCursorPosition();
            // Set once for all the joined cells: the very first paragraph takes the cell's empty
            // block, and those of the cells joined to it follow in new blocks.
            bool fresh = true;
            list_ = nullptr;
            for (const Cell *cell : p.cells)
                for (const Para &para : cell->paras) {
                    writeParagraph(cc, para, fresh);
                    fresh = false;
                }
            if (p.shade > 0 && size_t(p.shade) < colors_.size() && colors_[size_t(p.shade)].isValid()) {
                QTextTableCell cell = table->cellAt(r, p.col);
                // Starts from the cell's present format so that setting the background leaves its
                // other properties as they are.
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setBackground(colors_[size_t(p.shade)]);
                cell.setFormat(cf);
            }
            if (p.span > 1 || p.rowSpan > 1) {
                // Merging comes after the text is written, while the cells to be absorbed are
                // still empty, so they bring no text along.
                table->mergeCells(r, p.col, p.rowSpan, p.span);
                for (int rr = r; rr < r + p.rowSpan; ++rr)
                    for (int cc2 = p.col; cc2 < p.col + p.span; ++cc2)
                        covered[size_t(rr)][size_t(cc2)] = true;
            }
        }
    }
    // insertTable() leaves the cursor inside the table. Qt keeps a block behind every table;
    // moving there makes the next item follow the table instead of landing in its first cell.
    c.setPosition(table->lastPosition() + 1);
    list_ = nullptr;
}

// Writes the items from `from` up to, but not including, `to`. Cursor, open list and fresh_
// persist between calls, so adding 0 to 10 and then 10 to 20 continues a list across the seam just
// as one call would.
void Builder::add(const std::vector<Item> &items, size_t from, size_t to)
{
    QTextCursor &c = cursor_;
    // One edit for all the items: Qt then rescans frames and lays out once
    // instead of after every insertion.
    c.beginEditBlock();
    for (size_t i = from; i < to; ++i) {
        const Item &item = items[i];
        if (item.isTable) {
            // writeTable() reads the first row without checking, so a table without rows must not
            // reach it.
            if (item.rows.empty()) continue;
            writeTable(c, item.rows);
            // The cursor now stands in the block behind the table, and the next paragraph fills
            // it.
            fresh_ = true;
        } else {
            writeParagraph(c, item.para, fresh_);
            fresh_ = false;
        }
    }
    c.endEditBlock();
}

// The builder keeps references to the model's fonts, colours and pictures but copies deff, so the
// default font must be known by now.
DocumentBuilder::DocumentBuilder(QTextDocument *doc, const Model &model)
    : model_(model),
      builder_(std::make_unique<Builder>(doc, model.fonts, model.colors, model.deff, model.pictures))
{
    // Changes the tab distance alone and keeps the document's other text options. A deftab of 720
    // twips gives a stop every 48 pixels.
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(model.deftab / kTwipsPerPixel);
    doc->setDefaultTextOption(option);
}

// Defined here, where Builder is a complete type, because the unique_ptr needs that to delete it.
DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::add(size_t from, size_t to)
{
    builder_->add(model_.items, from, to);
}

void build(const Model &model, QTextDocument *doc)
{
    DocumentBuilder(doc, model).add(0, model.items.size());
}

} // namespace platform::rtf::detail
