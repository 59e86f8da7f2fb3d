/*
 * Shows a grid whose row and column numbers count the fixed ones, on a QTableView whose headers
 * draw the first fixed row and column. Cells, sizes and formats live in model_; setters change
 * them there, then bring the view in line through applyColumn, applyRow and applyAllGeometry for
 * sizes, syncView for the current cell and selection, and scheduleMerge for spans. row_, col_,
 * rowSel_ and colSel_ are the grid's own record of the selection, and syncing_ stops the view's
 * signals from feeding back while that record is written out. A model reset loses view state, so
 * sizes and selection are applied again afterwards.
 */
#include "platform/grid/flexgrid.h"

#include "platform/forms/errors.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid_delegate.h"
#include "platform/grid/flexgrid_model.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <numeric>

namespace platform {

namespace {

constexpr int kDefaultColWidth = 64;  // pixels (960 twips)
constexpr int kDefaultRowHeight = 17; // pixels (255 twips)

// A cell text as a number: optional sign, digits with optional thousands
// commas, optional decimals and exponent.
bool parseNumber(const QString &text, double *value)
{
    // Commas must split the digits into proper groups of three: "1,234.5" passes and becomes
    // 1234.5, "12,34" is refused.
    static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    if (t.contains(QLatin1Char(','))) {
        // A name ("Cruz, Juan") is no number: told before the pattern is tried.
        const QChar first = t.front();
        if (!first.isDigit() && first != QLatin1Char('-') && first != QLatin1Char('+')) return false;
        if (!grouped.match(t).hasMatch()) return false;
        t.remove(QLatin1Char(','));
    }
    bool ok = false;
    *value = t.toDouble(&ok);
    return ok;
}

// QString::toCaseFolded, with plain ASCII (most cells) folded here: a sort
// of a long list folds every row's key.
QString caseFolded(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *in = text.constData();
    // This loop only looks for a character outside ASCII; one is enough to hand the whole text to
    // Qt, since folding may then even change its length.
    for (qsizetype i = 0; i < n; ++i)
        if (in[i].unicode() >= 0x80) return text.toCaseFolded();
    QString folded(n, Qt::Uninitialized);
    QChar *out = folded.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return folded;
}

// Val-like: the leading number, 0 when there is none.
double leadingNumber(const QString &text)
{
    // "12.5 mg" gives 12.5 and ".5" gives 0.5; a comma ends the number, so "1,200" gives 1, unlike
    // in parseNumber.
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const auto m = lead.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// Enter and Esc in the grid's edit box.
class EditKeys : public QObject {
public:
    // Passes the key code of Enter or Esc to `onKey`, which EditBox ties to editorKey; the parent
    // is the edit box, so the filter goes when the box does.
    explicit EditKeys(std::function<void(int)> onKey, QObject *parent)
        : QObject(parent), onKey_(std::move(onKey))
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            onKey_(k->key());
            // Swallowed, so that neither the line edit nor anything above it acts on the same key;
            // other keys go on as usual.
            return true;
        }
        return false;
    }

private:
    std::function<void(int)> onKey_;
};

} // namespace

// Orders numbers before texts, numbers by value and texts without case: "9" comes before "10", and
// "10" before "abc". An empty text is no number and so falls among the texts. Sort applies the
// same order through keys of its own.
int CompareGeneric(const QString &a, const QString &b)
{
    double x = 0, y = 0;
    const bool nx = parseNumber(a, &x);
    const bool ny = parseNumber(b, &y);
    if (nx && ny) return x < y ? -1 : x > y ? 1 : 0;
    if (nx != ny) return nx ? -1 : 1;
    return QString::compare(a, b, Qt::CaseInsensitive);
}

FlexGrid::FlexGrid(QWidget *parent)
    : Control<QTableView>(parent), model_(std::make_unique<FlexGridModel>(this))
{
    // The grid starts as two rows by two columns with one fixed of each, which leaves cell (1, 1)
    // as the single scrollable one and the first current cell.
    model_->fixedRows = 1;
    model_->fixedCols = 1;
    model_->cols.resize(2);
    model_->rows.resize(2);
    for (FlexRow &r : model_->rows)
        r.cells.resize(2);
    // The model has to be in place before the connection below: setModel gives the view a new
    // selection model, and a connection to the old one would go silent.
    setModel(model_.get());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Sideways by whole columns, as the grid's left column is always a whole
    // one: scrolled by pixels, a heading is cut at the left edge.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    // Qt's own minimum would widen narrow columns, so the limit is lowered here, and for the rows
    // below.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setFixedHeight(kDefaultRowHeight);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setFixedWidth(kDefaultColWidth);
    // Clicks on the fixed column arrive at this viewport, and eventFilter turns them into a change
    // of row.
    verticalHeader()->viewport()->installEventFilter(this);
    row_ = rowSel_ = 1;
    col_ = colSel_ = 1;
    syncView();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selections that the grid itself writes to the view must not be read back as if the user
        // had made them.
        if (syncing_) return;
        const QItemSelection sel = selectionModel()->selection();
        if (sel.isEmpty()) return;
        int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
        for (const QItemSelectionRange &r : sel) {
            top = std::min(top, r.top());
            bottom = std::max(bottom, r.bottom());
            left = std::min(left, r.left());
            right = std::max(right, r.right());
        }
        top += ro(), bottom += ro(), left += co(), right += co();
        // Back in grid numbers, the far end is the edge opposite the current cell: with rows 3 to
        // 7 selected, rowSel_ becomes 7 when row_ is 3, and 3 when row_ is 7.
        rowSel_ = row_ == top ? bottom : top;
        colSel_ = col_ == left ? right : left;
        if (selectionMode_ == flexSelectionByRow) colSel_ = Cols() - 1;
        if (!designing() && SelChange) runEvent("SelChange", SelChange);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!designing() && Scroll) runEvent("Scroll", Scroll);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!designing() && Scroll) runEvent("Scroll", Scroll);
    });
    setItemDelegate(new FlexGridDelegate(this));
}

FlexGrid::~FlexGrid()
{
    // model_ is destroyed before the QTableView base, so the view lets go of it first.
    setModel(nullptr);
}

// Mouse events land on the viewport or on a header's viewport rather than on the grid itself, so
// these are listed too; mouseAt tells the targets apart.
std::vector<QObject *> FlexGrid::eventTargets()
{
    return {this, viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport()};
}

// The offset between the grid's row numbers and the view's: the header draws grid row 0 when a row
// is fixed, so grid row 5 is view row 4. It stays 1 with two or more fixed rows; those after the
// first are ordinary rows to the view. co() does the same for columns.
int FlexGrid::ro() const
{
    return model_->fixedRows > 0 ? 1 : 0;
}
int FlexGrid::co() const
{
    return model_->fixedCols > 0 ? 1 : 0;
}

int FlexGrid::Rows() const
{
    return static_cast<int>(model_->rows.size());
}
int FlexGrid::Cols() const
{
    return static_cast<int>(model_->cols.size());
}
int FlexGrid::FixedRows() const
{
    return model_->fixedRows;
}
int FlexGrid::FixedCols() const
{
    return model_->fixedCols;
}

void FlexGrid::SetRows(int rows)
{
    rows = std::max(rows, model_->fixedRows);
    if (rows == Rows()) return;
    model_->resizeRows(rows);
    const int lastRow = rows - 1;
    if (row_ > lastRow || rowSel_ > lastRow) {
        row_ = std::min(row_, lastRow);
        rowSel_ = std::min(rowSel_, lastRow);
    }
    // A current row left among the fixed ones returns to the first scrollable row once there is
    // one: a grid with one fixed row cut to 1 row has row_ at 0, and growing it to 5 sets row_ to
    // 1.
    if (row_ < model_->fixedRows && rows > model_->fixedRows) row_ = rowSel_ = model_->fixedRows;
    syncView();
    scheduleMerge();
}

void FlexGrid::SetCols(int cols)
{
    cols = std::max(cols, model_->fixedCols);
    if (cols == Cols()) return;
    const int old = Cols();
    model_->resizeCols(cols);
    for (int c = old; c < cols; ++c)
        applyColumn(c);
    const int last = cols - 1;
    col_ = std::min(col_, last);
    colSel_ = std::min(colSel_, last);
    if (col_ < model_->fixedCols && cols > model_->fixedCols) col_ = colSel_ = model_->fixedCols;
    syncView();
    scheduleMerge();
}

void FlexGrid::SetFixedRows(int rows)
{
    rows = std::clamp(rows, 0, Rows());
    if (rows == model_->fixedRows) return;
    // The offset between grid and view may change from 0 to 1 or back, which shifts what each view
    // row shows, so the model is reset as a whole and the sizes are applied again.
    model_->beginReset();
    model_->fixedRows = rows;
    model_->endReset();
    horizontalHeader()->setVisible(rows > 0);
    if (row_ < rows && Rows() > rows) row_ = rowSel_ = rows;
    applyAllGeometry();
    syncView();
}

void FlexGrid::SetFixedCols(int cols)
{
    cols = std::clamp(cols, 0, Cols());
    if (cols == model_->fixedCols) return;
    model_->beginReset();
    model_->fixedCols = cols;
    model_->endReset();
    if (col_ < cols && Cols() > cols) col_ = colSel_ = cols;
    applyAllGeometry();
    syncView();
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return QString();
    return model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text;
}

void FlexGrid::SetTextMatrix(int row, int col, const QString &text)
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return;
    FlexCell &cell = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
    // An equal text returns early, which spares the change notice and the merge pass when a window
    // rewrites the same values.
    if (cell.text == text) return;
    cell.text = text;
    model_->cellChanged(row, col);
    scheduleMerge();
}

void FlexGrid::SetText(const QString &text)
{
    forEachTarget([&](int r, int c) { SetTextMatrix(r, c, text); });
}

void FlexGrid::Clear()
{
    // The cells lose texts and formats alike, while row and column counts, sizes, RowData and
    // ColData stay.
    model_->beginReset();
    for (FlexRow &r : model_->rows)
        for (FlexCell &c : r.cells)
            c = FlexCell();
    model_->endReset();
    applyAllGeometry();
    syncView();
}

QString FlexGrid::Clip() const
{
    // The current cell may stand at either corner of the selection, so the corners are put in
    // order first. Cells are joined with tabs and rows with a carriage return, the form SetClip
    // reads.
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    QStringList rows;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c)
            cells << TextMatrix(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\r'));
}

void FlexGrid::SetClip(const QString &text)
{
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    const QStringList rows = text.split(QLatin1Char('\r'));
    // Rows and cells beyond the selection are ignored, and selected cells the text has no part for
    // keep what they hold.
    for (int i = 0; i < rows.size() && r1 + i <= r2; ++i) {
        const QStringList cells = rows[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && c1 + j <= c2; ++j)
            SetTextMatrix(r1 + i, c1 + j, cells[j]);
    }
}

QString FlexGrid::TextArray(int index) const
{
    if (index < 0 || Cols() == 0) return QString();
    // Cells are counted row by row: with 3 columns, index 7 is row 2, column 1.
    return TextMatrix(index / Cols(), index % Cols());
}

void FlexGrid::SetTextArray(int index, const QString &text)
{
    if (index < 0 || Cols() == 0) return;
    SetTextMatrix(index / Cols(), index % Cols(), text);
}

void FlexGrid::AddItem(const QString &text, int index)
{
    const int n = Rows();
    if (index < 0 || index > n) index = n;
    FlexRow row;
    row.cells.resize(static_cast<size_t>(Cols()));
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int c = 0; c < parts.size() && c < Cols(); ++c)
        row.cells[static_cast<size_t>(c)].text = parts[c];
    // A row put in at 0 above a fixed heading becomes the new heading itself, so the rows shift
    // against the view and the sizes are applied afresh.
    const bool reset = index < ro();
    model_->insertRow(index, std::move(row));
    if (reset) applyAllGeometry();
    syncView();
    scheduleMerge();
}

void FlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= Rows() || index < model_->fixedRows) return;
    model_->removeRow(index);
    const int last = Rows() - 1;
    // The current row keeps its number, so when it is the one removed the next row becomes
    // current; only at the end does it step back to the new last row.
    row_ = std::min(row_, last);
    rowSel_ = std::min(rowSel_, last);
    syncView();
    scheduleMerge();
}

// ---- sizes ------------------------------------------------------------------

double FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols()) return 0;
    const int w = model_->cols[static_cast<size_t>(col)].width;
    return PixelsToTwips(w < 0 ? kDefaultColWidth : w);
}

void FlexGrid::SetColWidth(int col, double twips)
{
    if (col < 0 || col >= Cols()) return;
    // Widths are kept in pixels with -1 for the default, so 1000 twips are stored as 67 pixels and
    // read back as 1005.
    model_->cols[static_cast<size_t>(col)].width = twips < 0 ? -1 : TwipsToPixels(twips);
    applyColumn(col);
}

double FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows()) return 0;
    const int h = model_->rows[static_cast<size_t>(row)].height;
    // Only rows without a height of their own follow the minimum; a set height is returned as it
    // stands, even when lower.
    return PixelsToTwips(h < 0 ? std::max(kDefaultRowHeight, TwipsToPixels(rowHeightMin_)) : h);
}

void FlexGrid::SetRowHeight(int row, double twips)
{
    if (row < 0 || row >= Rows()) return;
    model_->rows[static_cast<size_t>(row)].height = twips < 0 ? -1 : TwipsToPixels(twips);
    applyRow(row);
}

void FlexGrid::SetRowHeightMin(double twips)
{
    rowHeightMin_ = twips;
    verticalHeader()->setDefaultSectionSize(std::max(kDefaultRowHeight, TwipsToPixels(twips)));
}

void FlexGrid::applyColumn(int col)
{
    const int w = model_->cols[static_cast<size_t>(col)].width;
    // The first fixed column is the row header, so its width goes to that header; further fixed
    // columns are sized as body columns below.
    if (col < co()) {
        if (col == 0) {
            verticalHeader()->setVisible(w != 0);
            verticalHeader()->setFixedWidth(w < 0 ? kDefaultColWidth : w);
        }
        return;
    }
    const int body = col - co();
    // Width 0 means hidden; a hidden column is given no new width, and is shown again as soon as a
    // width other than 0 is applied.
    setColumnHidden(body, w == 0);
    if (w != 0) setColumnWidth(body, w < 0 ? kDefaultColWidth : w);
}

void FlexGrid::applyRow(int row)
{
    const int h = model_->rows[static_cast<size_t>(row)].height;
    if (row < ro()) {
        horizontalHeader()->setVisible(h != 0);
        horizontalHeader()->setFixedHeight(h < 0 ? kDefaultRowHeight : h);
        return;
    }
    const int body = row - ro();
    setRowHidden(body, h == 0);
    // Without a height of its own the row takes the header's default section size, which
    // SetRowHeightMin raises.
    if (h > 0)
        setRowHeight(body, h);
    else if (h < 0)
        setRowHeight(body, verticalHeader()->defaultSectionSize());
}

void FlexGrid::applyAllGeometry()
{
    horizontalHeader()->setVisible(model_->fixedRows > 0);
    verticalHeader()->setVisible(model_->fixedCols > 0);
    for (int c = 0; c < Cols(); ++c)
        applyColumn(c);
    // Rows at the default height are passed over: after a reset the header gives them its default
    // size anyway, and a long list would otherwise cost a call for each row.
    for (int r = 0; r < Rows(); ++r)
        if (model_->rows[static_cast<size_t>(r)].height >= 0 || r < ro()) applyRow(r);
}

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < Cols() ? model_->cols[static_cast<size_t>(col)].align : flexAlignGeneral;
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols()) return;
    model_->cols[static_cast<size_t>(col)].align = alignment;
    viewport()->update();
}

int FlexGrid::FixedAlignment(int col) const
{
    if (col < 0 || col >= Cols()) return -1;
    const int a = model_->cols[static_cast<size_t>(col)].fixedAlign;
    return a < 0 ? ColAlignment(col) : a;
}

void FlexGrid::SetFixedAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols()) return;
    model_->cols[static_cast<size_t>(col)].fixedAlign = alignment;
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

long FlexGrid::RowData(int row) const
{
    return row >= 0 && row < Rows() ? model_->rows[static_cast<size_t>(row)].data : 0;
}

void FlexGrid::SetRowData(int row, long value)
{
    if (row >= 0 && row < Rows()) model_->rows[static_cast<size_t>(row)].data = value;
}

long FlexGrid::ColData(int col) const
{
    return col >= 0 && col < Cols() ? model_->cols[static_cast<size_t>(col)].data : 0;
}

void FlexGrid::SetColData(int col, long value)
{
    if (col >= 0 && col < Cols()) model_->cols[static_cast<size_t>(col)].data = value;
}

// ---- cell formats -------------------------------------------------------------

namespace {
// The format setters below reach a cell through this: a position outside the grid is ignored, and
// the model is told after the change so that it can be shown.
template <class F> void withCell(FlexGridModel &m, int row, int col, F fn)
{
    if (row < 0 || col < 0 || row >= static_cast<int>(m.rows.size()) ||
        col >= static_cast<int>(m.cols.size()))
        return;
    fn(m.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)]);
    m.cellChanged(row, col);
}
} // namespace

long FlexGrid::CellBackColor(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return 0;
    const long c = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].back;
    // A negative colour means none of its own: the cell then takes the fixed colour in a fixed row
    // or column, else the grid's.
    if (c >= 0) return c;
    return row < model_->fixedRows || col < model_->fixedCols ? model_->backFixed : BackColor();
}

void FlexGrid::SetCellBackColor(int row, int col, long color)
{
    // The mask keeps a system colour given as a negative Long apart from the negative mark for no
    // colour: -2147483633 becomes 2147483663 where long has 64 bits.
    withCell(*model_, row, col, [&](FlexCell &c) { c.back = color & 0xFFFFFFFFL; });
}

long FlexGrid::CellForeColor(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return 0;
    const long c = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].fore;
    if (c >= 0) return c;
    return row < model_->fixedRows || col < model_->fixedCols ? model_->foreFixed : ForeColor();
}

void FlexGrid::SetCellForeColor(int row, int col, long color)
{
    withCell(*model_, row, col, [&](FlexCell &c) { c.fore = color & 0xFFFFFFFFL; });
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return false;
    const int b = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].bold;
    return b < 0 ? font().bold() : b == 1;
}

void FlexGrid::SetCellFontBold(int row, int col, bool on)
{
    withCell(*model_, row, col, [&](FlexCell &c) { c.bold = on ? 1 : 0; });
}

int FlexGrid::CellAlignment(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return flexAlignGeneral;
    const int a = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].align;
    // The cell's own alignment wins over the column's; a negative value means it has none.
    return a < 0 ? ColAlignment(col) : a;
}

void FlexGrid::SetCellAlignment(int row, int col, int alignment)
{
    withCell(*model_, row, col, [&](FlexCell &c) { c.align = static_cast<qint8>(alignment); });
}

QPixmap FlexGrid::CellPicture(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return QPixmap();
    const auto &p = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].picture;
    return p ? *p : QPixmap();
}

void FlexGrid::SetCellPicture(int row, int col, const QPixmap &picture)
{
    withCell(*model_, row, col, [&](FlexCell &c) {
        c.picture = picture.isNull() ? nullptr : std::make_shared<QPixmap>(picture);
    });
}

int FlexGrid::CellPictureAlignment(int row, int col) const
{
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return flexAlignLeftCenter;
    const int a = model_->rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].pictureAlign;
    return a < 0 ? flexAlignLeftCenter : a;
}

void FlexGrid::SetCellPictureAlignment(int row, int col, int alignment)
{
    withCell(*model_, row, col, [&](FlexCell &c) { c.pictureAlign = static_cast<qint8>(alignment); });
}

namespace {
const FlexCellFont *cellFont(const FlexGridModel &m, int row, int col)
{
    if (row < 0 || col < 0 || row >= static_cast<int>(m.rows.size()) ||
        col >= static_cast<int>(m.cols.size()))
        return nullptr;
    // The pointer belongs to the cell, is null while the cell has no font of its own, and stays
    // valid only until that font is replaced.
    return m.rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].font.get();
}

// Changes one part of a cell's own font; the other parts stay.
template <class F> void withCellFont(FlexGridModel &m, int row, int col, F change)
{
    withCell(m, row, col, [&](FlexCell &c) {
        // A new font object is made for each change, copied from the present one, so a cell that
        // shares the old object keeps its look.
        auto font = c.font ? std::make_shared<FlexCellFont>(*c.font) : std::make_shared<FlexCellFont>();
        change(*font);
        c.font = std::move(font);
    });
}
} // namespace

QString FlexGrid::CellFontName(int row, int col) const
{
    const FlexCellFont *f = cellFont(*model_, row, col);
    return f && !f->name.isEmpty() ? f->name : font().family();
}

void FlexGrid::SetCellFontName(int row, int col, const QString &family)
{
    withCellFont(*model_, row, col, [&](FlexCellFont &f) { f.name = family; });
}

double FlexGrid::CellFontSize(int row, int col) const
{
    const FlexCellFont *f = cellFont(*model_, row, col);
    return f && f->size > 0 ? f->size : font().pointSizeF();
}

void FlexGrid::SetCellFontSize(int row, int col, double points)
{
    withCellFont(*model_, row, col, [&](FlexCellFont &f) { f.size = points; });
}

bool FlexGrid::CellFontItalic(int row, int col) const
{
    const FlexCellFont *f = cellFont(*model_, row, col);
    return f && f->italic >= 0 ? f->italic == 1 : font().italic();
}

void FlexGrid::SetCellFontItalic(int row, int col, bool on)
{
    withCellFont(*model_, row, col, [&](FlexCellFont &f) { f.italic = on ? 1 : 0; });
}

bool FlexGrid::CellFontUnderline(int row, int col) const
{
    const FlexCellFont *f = cellFont(*model_, row, col);
    return f && f->underline >= 0 ? f->underline == 1 : font().underline();
}

void FlexGrid::SetCellFontUnderline(int row, int col, bool on)
{
    withCellFont(*model_, row, col, [&](FlexCellFont &f) { f.underline = on ? 1 : 0; });
}

void FlexGrid::SetCellPictureAlignment(int alignment)
{
    forEachTarget([&](int r, int c) { SetCellPictureAlignment(r, c, alignment); });
}

void FlexGrid::SetCellFontName(const QString &family)
{
    forEachTarget([&](int r, int c) { SetCellFontName(r, c, family); });
}

void FlexGrid::SetCellFontSize(double points)
{
    forEachTarget([&](int r, int c) { SetCellFontSize(r, c, points); });
}

void FlexGrid::SetCellFontItalic(bool on)
{
    forEachTarget([&](int r, int c) { SetCellFontItalic(r, c, on); });
}

void FlexGrid::SetCellFontUnderline(bool on)
{
    forEachTarget([&](int r, int c) { SetCellFontUnderline(r, c, on); });
}

void FlexGrid::forEachTarget(const std::function<void(int, int)> &fn)
{
    // Without flexFillRepeat a setter touches the current cell alone; with it the whole rectangle
    // between (row_, col_) and (rowSel_, colSel_) gets the value, fixed cells included when the
    // range covers them.
    if (fillStyle_ != flexFillRepeat) {
        fn(row_, col_);
        return;
    }
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            fn(r, c);
}

void FlexGrid::SetCellBackColor(long color)
{
    forEachTarget([&](int r, int c) { SetCellBackColor(r, c, color); });
}

void FlexGrid::SetCellForeColor(long color)
{
    forEachTarget([&](int r, int c) { SetCellForeColor(r, c, color); });
}

void FlexGrid::SetCellFontBold(bool on)
{
    forEachTarget([&](int r, int c) { SetCellFontBold(r, c, on); });
}

void FlexGrid::SetCellAlignment(int alignment)
{
    forEachTarget([&](int r, int c) { SetCellAlignment(r, c, alignment); });
}

void FlexGrid::SetCellPicture(const QPixmap &picture)
{
    forEachTarget([&](int r, int c) { SetCellPicture(r, c, picture); });
}

void FlexGrid::SetBackColorFixed(long color)
{
    model_->backFixed = color & 0xFFFFFFFFL;
    viewport()->update();
}

void FlexGrid::SetForeColorFixed(long color)
{
    model_->foreFixed = color & 0xFFFFFFFFL;
    viewport()->update();
}

void FlexGrid::SetBackColorBkg(long color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(color));
    setPalette(p);
}

void FlexGrid::SetBackColorSel(long color)
{
    QPalette p = palette();
    p.setColor(QPalette::Highlight, ToQColor(color));
    setPalette(p);
}

void FlexGrid::SetSelectionKeepsCellColors(bool on)
{
    // The cast relies on the delegate installed by the constructor; another delegate type set on
    // the grid would make it invalid.
    static_cast<FlexGridDelegate *>(itemDelegate())->keepCellColors = on;
    viewport()->update();
}

void FlexGrid::SetGridColor(long color)
{
    // This replaces the grid's whole style sheet, so other style rules have to go into the same
    // string.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(ToQColor(color).name()));
}

// ---- the current cell -------------------------------------------------------------

// Setting Row resets RowSel, setting Col resets ColSel.
void FlexGrid::resetSelection(bool rows, bool cols)
{
    // In row mode the selection reaches from the current column to the last one, whichever column
    // is set; otherwise it shrinks to the current cell.
    if (rows) rowSel_ = row_;
    if (cols) colSel_ = selectionMode_ == flexSelectionByRow ? Cols() - 1 : col_;
}

void FlexGrid::moveCurrent(int row, int col, bool fromView)
{
    if (row == row_ && col == col_) {
        if (!fromView) {
            resetSelection(row != -1, col != -1);
            syncView();
        }
        return;
    }
    const bool events = !designing();
    // LeaveCell runs while row_ and col_ still name the old cell; EnterCell and RowColChange run
    // once both hold the new one.
    if (events && LeaveCell) runEvent("LeaveCell", LeaveCell);
    const bool rowMoved = row != row_, colMoved = col != col_;
    row_ = row;
    col_ = col;
    // A move that came from the view brings a selection of its own, so only moves made by code
    // reset it and write it out.
    if (!fromView) {
        resetSelection(rowMoved, colMoved);
        syncView();
    }
    if (events && EnterCell) runEvent("EnterCell", EnterCell);
    if (events && RowColChange) runEvent("RowColChange", RowColChange);
}

void FlexGrid::SetRow(int row)
{
    if (row < 0 || row >= Rows()) return;
    // Setting the same row again still collapses the selection to it but raises no cell events.
    if (row == row_) {
        resetSelection(true, false);
        syncSelection();
        return;
    }
    moveCurrent(row, col_, false);
}

void FlexGrid::SetCol(int col)
{
    if (col < 0 || col >= Cols()) return;
    if (col == col_) {
        resetSelection(false, true);
        syncSelection();
        return;
    }
    moveCurrent(row_, col, false);
}

void FlexGrid::SetRowSel(int row)
{
    if (row < 0 || row >= Rows()) return;
    rowSel_ = row;
    syncSelection();
}

void FlexGrid::SetColSel(int col)
{
    if (col < 0 || col >= Cols()) return;
    colSel_ = col;
    syncSelection();
}

void FlexGrid::SetSelectionMode(int mode)
{
    selectionMode_ = mode;
    setSelectionBehavior(mode == flexSelectionByRow      ? QAbstractItemView::SelectRows
                         : mode == flexSelectionByColumn ? QAbstractItemView::SelectColumns
                                                         : QAbstractItemView::SelectItems);
    if (mode == flexSelectionByRow) colSel_ = Cols() - 1;
    syncSelection();
}

void FlexGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    moveCurrent(current.row() + ro(), current.column() + co(), true);
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // The view moves from its own current cell, which is not always the
    // grid's: the grid's current column may be hidden (width 0), where the
    // view will not move at all, or fixed (drawn by the row header), where
    // the view has no cell, and a redraw leaves the view with none, from
    // which it starts over at the first row. The view then moves from the
    // grid's current row, at the shown column nearest the current one.
    const int body = row_ - ro();
    const QModelIndex current = currentIndex();
    const bool placed = current.isValid() && current.row() == body && !isColumnHidden(current.column());
    if (!placed && body >= 0 && body < model_->rowCount() && !isRowHidden(body)) {
        const int from = std::clamp(col_ - co(), 0, std::max(0, model_->columnCount() - 1));
        int shown = -1;
        // Searches outwards from the current column, right before left: from column 2 of five it
        // tries 2, 3, 1, 4, 0 and takes the first that is shown.
        for (int step = 0; shown < 0 && step < model_->columnCount(); ++step) {
            for (const int c : {from + step, from - step})
                if (shown < 0 && c >= 0 && c < model_->columnCount() && !isColumnHidden(c)) shown = c;
        }
        if (shown >= 0) {
            // Only the view's starting point changes here, so the grid's own row and column stay
            // and no cell event runs.
            syncing_ = true;
            selectionModel()->setCurrentIndex(model_->index(body, shown), QItemSelectionModel::NoUpdate);
            syncing_ = false;
        }
    }
    return QTableView::moveCursor(action, modifiers);
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The fixed column is drawn by the row header, which takes no click of
    // its own: pressed, it makes its row current as a press on a cell does,
    // so that what the click acts on is the row the user pointed at.
    if (event->type() == QEvent::MouseButtonPress && watched == verticalHeader()->viewport()) {
        const auto *e = static_cast<QMouseEvent *>(event);
        const int r = verticalHeader()->logicalIndexAt(e->position().toPoint().y());
        // logicalIndexAt gives -1 below the last row, and that must stay -1: adding the offset
        // would make it row 0.
        const int row = r < 0 ? -1 : r + ro();
        if (e->button() == Qt::LeftButton && row >= model_->fixedRows && row < Rows()) {
            // The focus moves before the row does, so the control that loses it handles that while
            // the old row is still current.
            if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
            SetRow(row);
        }
    }
    return Control<QTableView>::eventFilter(watched, event);
}

void FlexGrid::syncView()
{
    if (model_->quiet) return;
    syncing_ = true;
    // A current cell in the header row or column has no index in the view, whose own current cell
    // is then left as it is.
    if (row_ >= ro() && col_ >= co() && row_ < Rows() && col_ < Cols()) {
        const QModelIndex i = model_->index(row_ - ro(), col_ - co());
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
    syncSelection();
}

void FlexGrid::syncSelection()
{
    if (model_->quiet) return;
    syncing_ = true;
    // The near corner is moved out of the fixed part before the offset is taken off: with one
    // fixed row, rows 2 to 5 are view rows 1 to 4, while row 0 alone gives 0 to -1, which selects
    // nothing.
    const int r1 = std::max(std::min(row_, rowSel_), model_->fixedRows) - ro();
    const int r2 = std::max(row_, rowSel_) - ro();
    int c1 = std::max(std::min(col_, colSel_), model_->fixedCols) - co();
    int c2 = std::max(col_, colSel_) - co();
    if (selectionMode_ == flexSelectionByRow) {
        c1 = 0;
        c2 = model_->columnCount() - 1;
    }
    QItemSelection sel;
    if (r1 <= r2 && c1 <= c2 && r1 >= 0 && c1 >= 0 && r2 < model_->rowCount() && c2 < model_->columnCount())
        sel.select(model_->index(r1, c1), model_->index(r2, c2));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

int FlexGrid::TopRow() const
{
    const int body = rowAt(0);
    return body < 0 ? model_->fixedRows : body + ro();
}

void FlexGrid::SetTopRow(int row)
{
    if (row < ro() || row >= Rows()) return;
    updateGeometries(); // rows added since the last layout count too
    // The column at the left edge is used as the target so that the scroll stays vertical.
    scrollTo(model_->index(row - ro(), std::max(0, columnAt(0))), QAbstractItemView::PositionAtTop);
}

int FlexGrid::LeftCol() const
{
    const int body = columnAt(0);
    return body < 0 ? model_->fixedCols : body + co();
}

bool FlexGrid::RowIsVisible(int row) const
{
    if (row < ro()) return horizontalHeader()->isVisible() || isHidden();
    const int y = rowViewportPosition(row - ro());
    return !isRowHidden(row - ro()) && y >= 0 && y + rowHeight(row - ro()) <= viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const
{
    if (col < co()) return true;
    const int x = columnViewportPosition(col - co());
    // A column counts as visible once its left edge is in view, whereas RowIsVisible wants the
    // whole height.
    return !isColumnHidden(col - co()) && x >= 0 && x < viewport()->width();
}

void FlexGrid::mouseAt(QObject *target, QPoint p)
{
    // `p` is in the grid's coordinates and is mapped to the part that was hit. A header hit fixes
    // one number at 0, and -1 stands for a place beyond the last row or column.
    if (target == horizontalHeader()->viewport()) {
        const QPoint h = horizontalHeader()->viewport()->mapFrom(this, p);
        mouseRow_ = 0;
        const int c = horizontalHeader()->logicalIndexAt(h.x());
        mouseCol_ = c < 0 ? -1 : c + co();
        return;
    }
    if (target == verticalHeader()->viewport()) {
        const QPoint v = verticalHeader()->viewport()->mapFrom(this, p);
        mouseCol_ = 0;
        const int r = verticalHeader()->logicalIndexAt(v.y());
        mouseRow_ = r < 0 ? -1 : r + ro();
        return;
    }
    const QPoint v = viewport()->mapFrom(this, p);
    const int r = rowAt(v.y());
    const int c = columnAt(v.x());
    mouseRow_ = r < 0 ? -1 : r + ro();
    mouseCol_ = c < 0 ? -1 : c + co();
}

double FlexGrid::ColPos(int col) const
{
    if (col < co()) return PixelsToTwips(frameWidth());
    // The viewport's own position is added so that the result counts from the grid's corner,
    // headers included.
    return PixelsToTwips(viewport()->x() + columnViewportPosition(col - co()));
}

double FlexGrid::RowPos(int row) const
{
    if (row < ro()) return PixelsToTwips(frameWidth());
    return PixelsToTwips(viewport()->y() + rowViewportPosition(row - ro()));
}

double FlexGrid::CellLeft() const
{
    if (col_ < co()) return PixelsToTwips(frameWidth());
    return PixelsToTwips(viewport()->x() + columnViewportPosition(col_ - co()));
}

double FlexGrid::CellTop() const
{
    if (row_ < ro()) return PixelsToTwips(frameWidth());
    return PixelsToTwips(viewport()->y() + rowViewportPosition(row_ - ro()));
}

double FlexGrid::CellWidth() const
{
    if (col_ < co()) return PixelsToTwips(verticalHeader()->width());
    return PixelsToTwips(columnWidth(col_ - co()));
}

double FlexGrid::CellHeight() const
{
    if (row_ < ro()) return PixelsToTwips(horizontalHeader()->height());
    return PixelsToTwips(rowHeight(row_ - ro()));
}

// ---- sorting and formats ------------------------------------------------------------

void FlexGrid::Sort(int order)
{
    if (order <= flexSortNone || order > flexSortStringDescending) return;
    const int fixed = model_->fixedRows;
    int r1 = std::max(std::min(row_, rowSel_), fixed);
    int r2 = std::max(row_, rowSel_);
    // A selection within one row means the whole scrollable part; a selection of several rows
    // sorts only those.
    if (r2 - r1 < 1) {
        r1 = fixed;
        r2 = Rows() - 1;
    }
    if (r2 <= r1) return;
    // The selected columns are the keys, leftmost first; in row mode that is the current column
    // and everything to its right.
    const int c1 = std::clamp(std::min(col_, colSel_), 0, Cols() - 1);
    const int c2 = std::clamp(std::max(col_, colSel_), 0, Cols() - 1);

    // Relies on the order constants being odd for ascending and even for descending.
    const bool descending = order % 2 == 0;
    // Each row's sort keys, worked out once.
    struct Key {
        bool numeric = false;
        double number = 0;
        QString text;
    };
    const bool generic = order == flexSortGenericAscending || order == flexSortGenericDescending;
    const bool numericOrder = order == flexSortNumericAscending || order == flexSortNumericDescending;
    const bool noCase =
        generic || order == flexSortStringNoCaseAscending || order == flexSortStringNoCaseDescending;
    const size_t n = static_cast<size_t>(r2 - r1 + 1);
    const size_t width = static_cast<size_t>(c2 - c1 + 1);
    // One flat table, row after row: the key of row i and key column j stands at i * width + j, so
    // with 2 key columns row 3, column 1 is entry 7.
    std::vector<Key> keys(n * width);
    for (size_t i = 0; i < n; ++i) {
        const FlexRow &row = model_->rows[static_cast<size_t>(r1) + i];
        for (size_t j = 0; j < width; ++j) {
            const QString &t = row.cells[static_cast<size_t>(c1) + j].text;
            Key &k = keys[i * width + j];
            if (numericOrder) {
                // Numeric order takes each text as a number, 0 when it starts with none, so
                // `compare` never meets mixed kinds here.
                k.numeric = true;
                k.number = leadingNumber(t);
            } else {
                if (generic) k.numeric = parseNumber(t, &k.number);
                if (!k.numeric) k.text = noCase ? caseFolded(t) : t;
            }
        }
    }
    auto compare = [](const Key &a, const Key &b) {
        if (a.numeric && b.numeric) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
        if (a.numeric != b.numeric) return a.numeric ? -1 : 1;
        return QString::compare(a.text, b.text, Qt::CaseSensitive);
    };
    std::vector<size_t> order_(n);
    std::iota(order_.begin(), order_.end(), size_t{0});
    // Row numbers are sorted, not the rows, and equal keys keep their earlier order. Descending
    // turns the comparison round, not the result, so that holds there too, and the generic order
    // then puts texts before numbers.
    std::stable_sort(order_.begin(), order_.end(), [&](size_t x, size_t y) {
        for (size_t j = 0; j < width; ++j) {
            int r = compare(keys[x * width + j], keys[y * width + j]);
            if (descending) r = -r;
            if (r != 0) return r < 0;
        }
        return false;
    });
    std::vector<FlexRow> sorted;
    sorted.reserve(n);
    // Whole rows are moved, so height, RowData, merge flag and cell formats travel with the texts.
    // row_ stays at its number and may name other content afterwards.
    for (size_t i : order_)
        sorted.push_back(std::move(model_->rows[static_cast<size_t>(r1) + i]));
    std::move(sorted.begin(), sorted.end(), model_->rows.begin() + r1);
    if (model_->quiet) return;
    // The rows were changed in place, so an empty reset tells the view to read them all again.
    model_->beginReset();
    model_->endReset();
    applyAllGeometry();
    syncView();
    scheduleMerge();
}

void FlexGrid::SetFormatString(const QString &format)
{
    // Columns stand before the semicolon and row headings after it: "<Name|>Total" gives a
    // left-aligned Name and a right-aligned Total.
    const int semi = format.indexOf(QLatin1Char(';'));
    const QString colPart = semi < 0 ? format : format.left(semi);
    const QString rowPart = semi < 0 ? QString() : format.mid(semi + 1);
    if (!colPart.isEmpty()) {
        const QStringList fields = colPart.split(QLatin1Char('|'));
        // Columns set or bound beyond the format's keep their place.
        SetCols(std::max({static_cast<int>(fields.size()), model_->fixedCols, Cols()}));
        const QFontMetrics fm(font());
        for (int c = 0; c < fields.size(); ++c) {
            QString text = fields[c];
            int align = -1;
            if (text.startsWith(QLatin1Char('<')))
                align = flexAlignLeftCenter;
            else if (text.startsWith(QLatin1Char('^')))
                align = flexAlignCenterCenter;
            else if (text.startsWith(QLatin1Char('>')))
                align = flexAlignRightCenter;
            // Without a mark the column keeps the alignment it has.
            if (align >= 0) {
                text = text.mid(1);
                SetColAlignment(c, align);
            }
            if (model_->fixedRows > 0) SetTextMatrix(0, c, text);
            // The width follows the font of the moment, with 12 pixels to spare; an empty field
            // therefore makes a column 12 pixels wide (180 twips).
            SetColWidth(c, PixelsToTwips(fm.horizontalAdvance(text) + 12));
        }
    }
    if (!rowPart.isEmpty()) {
        const QStringList fields = rowPart.split(QLatin1Char('|'));
        // Rows are added here when the format names more than there are, but not cut, and the
        // fields count from row 0.
        SetRows(std::max({static_cast<int>(fields.size()), model_->fixedRows, Rows()}));
        if (model_->fixedCols > 0)
            for (int r = 0; r < fields.size(); ++r)
                SetTextMatrix(r, 0, fields[r]);
    }
}

// ---- merging --------------------------------------------------------------------------

void FlexGrid::SetMergeCells(int mode)
{
    mergeCells_ = mode;
    // Called directly, as old spans must also go when merging is turned off, and scheduleMerge
    // would return early then.
    computeMerges();
}

bool FlexGrid::MergeRow(int row) const
{
    return row >= 0 && row < Rows() && model_->rows[static_cast<size_t>(row)].merge;
}

void FlexGrid::SetMergeRow(int row, bool on)
{
    if (row < 0 || row >= Rows()) return;
    model_->rows[static_cast<size_t>(row)].merge = on;
    scheduleMerge();
}

bool FlexGrid::MergeCol(int col) const
{
    return col >= 0 && col < Cols() && model_->cols[static_cast<size_t>(col)].merge;
}

void FlexGrid::SetMergeCol(int col, bool on)
{
    if (col < 0 || col >= Cols()) return;
    model_->cols[static_cast<size_t>(col)].merge = on;
    scheduleMerge();
}

void FlexGrid::scheduleMerge()
{
    // Many cell changes in a row lead to a single pass: the first queues it, and mergePending_
    // turns the others away until it has run.
    if (mergeCells_ == flexMergeNever || mergePending_ || model_->quiet) return;
    mergePending_ = true;
    QTimer::singleShot(0, this, [this] { computeMerges(); });
}

// Joins equal neighbouring texts, first down the columns marked with SetMergeCol, then along the
// rows marked with SetMergeRow. Empty cells are never joined, and a cell in a vertical span takes
// no part in a horizontal one, as overlapping spans would clash in the view.
void FlexGrid::computeMerges()
{
    mergePending_ = false;
    clearSpans();
    if (mergeCells_ == flexMergeNever) return;
    const int rows = Rows(), cols = Cols();
    const int r0 = ro(), c0 = co();
    const bool restrictCols = mergeCells_ == flexMergeRestrictColumns || mergeCells_ == flexMergeRestrictAll;
    const bool restrictRows = mergeCells_ == flexMergeRestrictRows || mergeCells_ == flexMergeRestrictAll;
    // runStart[r]: where the vertical run holding row r starts in the column
    // to the left (for merges restricted to what the left column merged).
    std::vector<int> leftRun(static_cast<size_t>(rows), -1);
    std::vector<char> covered(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0);
    bool leftMerged = false;
    for (int c = c0; c < cols; ++c) {
        std::vector<int> run(static_cast<size_t>(rows), -1);
        if (!MergeCol(c)) {
            // A column that is not merged lifts the restriction for the next one.
            leftMerged = false;
            continue;
        }
        int start = r0;
        // The loop runs one past the last row to close a run that reaches the end. Under one fixed
        // row, equal texts in grid rows 1 to 3 close at row 4 as a span of 3 from view row 0.
        for (int r = r0; r <= rows; ++r) {
            // With restrictCols a run also breaks where the merged column to the left starts a new
            // one: left runs 1-2 and 3-4 split equal texts in rows 1 to 4 into 1-2 and 3-4.
            const bool same = r < rows && r > start && TextMatrix(r, c) == TextMatrix(start, c) &&
                              !TextMatrix(r, c).isEmpty() &&
                              (!restrictCols || !leftMerged ||
                               leftRun[static_cast<size_t>(r)] == leftRun[static_cast<size_t>(start)]);
            if (r < rows && same) {
                run[static_cast<size_t>(r)] = start;
                continue;
            }
            if (r - start > 1) {
                setSpan(start - r0, c - c0, r - start, 1);
                for (int k = start; k < r; ++k)
                    covered[static_cast<size_t>(k) * cols + c] = 1;
            }
            if (r < rows) {
                start = r;
                run[static_cast<size_t>(r)] = r;
            }
        }
        leftRun = run;
        leftMerged = true;
    }
    for (int r = r0; r < rows; ++r) {
        if (!MergeRow(r)) continue;
        int start = c0;
        for (int c = c0; c <= cols; ++c) {
            const bool same = c < cols && c > start && TextMatrix(r, c) == TextMatrix(r, start) &&
                              !TextMatrix(r, c).isEmpty() && !covered[static_cast<size_t>(r) * cols + c] &&
                              !covered[static_cast<size_t>(r) * cols + start] &&
                              (!restrictRows || r == r0 || true);
            if (c < cols && same) continue;
            if (c - start > 1) setSpan(r - r0, start - c0, 1, c - start);
            start = c;
        }
    }
}

// ---- data source and redraw -------------------------------------------------------------

void FlexGrid::AddRows(std::vector<QStringList> rows)
{
    if (rows.empty()) return;
    // With Redraw off the model is being reset already: SetRedraw(true) ends it.
    const bool wasQuiet = model_->quiet;
    model_->quiet = true;
    if (!wasQuiet) model_->beginReset();
    const size_t cols = static_cast<size_t>(Cols());
    model_->rows.reserve(model_->rows.size() + rows.size());
    for (QStringList &texts : rows) {
        FlexRow row;
        row.cells.resize(cols);
        // Texts beyond the last column are dropped, and cells without a text stay empty.
        for (size_t c = 0; c < cols && c < static_cast<size_t>(texts.size()); ++c)
            row.cells[c].text = std::move(texts[static_cast<qsizetype>(c)]);
        model_->rows.push_back(std::move(row));
    }
    model_->quiet = wasQuiet;
    if (!wasQuiet) model_->endReset();
    applyAllGeometry();
    syncView();
    scheduleMerge();
}

// Estimates a text's width from its characters' advances, looked up once
// each: shaping the whole text (kerning, ligatures) changes it by a few
// pixels at most.
class WidthEstimate {
public:
    // -1 marks an advance not looked up yet. The metrics are held by reference and must outlive
    // the estimate.
    explicit WidthEstimate(const QFontMetrics &metrics) : metrics_(metrics) { latin_.fill(-1); }
    int operator()(const QString &text)
    {
        int width = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < latin_.size()) {
                int &advance = latin_[u];
                if (advance < 0) advance = metrics_.horizontalAdvance(ch);
                width += advance;
            } else {
                width += metrics_.horizontalAdvance(ch);
            }
        }
        return width;
    }

private:
    const QFontMetrics &metrics_;
    std::array<int, 256> latin_;
};

// The pixels the widest text of column `col` needs, each cell in its own
// weight (`boldHeadings`: the fixed rows in bold whatever their cells say).
// Of the scrollable rows only the texts estimated widest are shaped:
// shaping every cell of a long list took a third of the time it is filled in.
static int widestTextPixels(const FlexGridModel &model, int col, const QFont &font, bool boldHeadings,
                            bool trimmed)
{
    constexpr size_t kSample = 8;
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetrics plain(font), bold(boldFont);
    WidthEstimate estimate[2] = {WidthEstimate(plain), WidthEstimate(bold)};
    const auto text = [&](size_t r) {
        const QString &t = model.rows[r].cells[static_cast<size_t>(col)].text;
        return trimmed ? t.trimmed() : t;
    };
    const auto isBold = [&](size_t r) {
        const int b = model.rows[r].cells[static_cast<size_t>(col)].bold;
        return b < 0 ? font.bold() : b == 1;
    };
    int widest = 0;
    // Candidates of each weight: (estimated width, row).
    std::vector<std::pair<int, size_t>> byWeight[2];
    for (size_t r = 0; r < model.rows.size(); ++r) {
        const QString &t = model.rows[r].cells[static_cast<size_t>(col)].text;
        if (t.isEmpty()) continue;
        if (static_cast<int>(r) < model.fixedRows) {
            const QString shown = text(r);
            if (!shown.isEmpty())
                widest =
                    std::max(widest, ((boldHeadings || isBold(r)) ? bold : plain).horizontalAdvance(shown));
            continue;
        }
        const int w = isBold(r) ? 1 : 0;
        byWeight[w].emplace_back(estimate[w](t), r);
    }
    for (int w = 0; w < 2; ++w) {
        auto &candidates = byWeight[w];
        if (candidates.size() > kSample) {
            // Only the eight widest estimates of each weight move to the front, in no particular
            // order, so at most 16 scrollable texts are shaped for a column.
            std::nth_element(candidates.begin(), candidates.begin() + kSample - 1, candidates.end(),
                             [](const auto &a, const auto &b) { return a.first > b.first; });
            candidates.resize(kSample);
        }
        for (const auto &[estimated, r] : candidates)
            widest = std::max(widest, (w ? bold : plain).horizontalAdvance(text(r)));
    }
    return widest;
}

int FlexGrid::TextWidthNeeded(int col) const
{
    if (col < 0 || col >= Cols()) return 0;
    // The result is in pixels, without padding, while SetColWidth takes twips; headings count in
    // the weight their cells really have.
    return widestTextPixels(*model_, col, font(), false, true);
}

// A column bound from a recordset is as wide as its heading and its
// longest value (within a limit), so nothing the query gives is cut where
// the window sets no width of its own; a window sets its widths after
// binding, as it always has.
static void fitBoundColumns(FlexGridModel &model, const QFont &font, int firstCol)
{
    constexpr int kPadding = 8, kWidest = 400;
    for (int c = firstCol; c < static_cast<int>(model.cols.size()); ++c) {
        // Headings are often made bold once bound.
        const int needs = widestTextPixels(model, c, font, true, false);
        // With texts needing 50 pixels the column gets 64, with 200 it gets 208, and with 500 it
        // stops at 400.
        const int widest = std::max(kDefaultColWidth, needs > 0 ? needs + kPadding : 0);
        model.cols[static_cast<size_t>(c)].width = std::min(widest, kWidest);
    }
}

void FlexGrid::SetDataSource(const Recordset &recordset)
{
    const bool wasQuiet = model_->quiet;
    model_->quiet = true;
    model_->beginReset();
    const int fc = model_->fixedCols;
    const int fr = model_->fixedRows;
    if (!recordset.IsOpen()) {
        // A closed recordset leaves the columns and the fixed rows as they are and takes the data
        // rows away.
        model_->rows.resize(static_cast<size_t>(fr));
    } else {
        const int fields = recordset.FieldCount();
        const auto &data = recordset.Rows();
        const int cols = std::max(fc + fields, fc);
        // Columns and rows are made anew, so alignments, merge flags, RowData and widths set
        // before binding are lost and have to be set afterwards.
        model_->cols.assign(static_cast<size_t>(cols), FlexCol());
        model_->rows.assign(static_cast<size_t>(fr + static_cast<int>(data.size())), FlexRow());
        for (FlexRow &r : model_->rows)
            r.cells.resize(static_cast<size_t>(cols));
        // Field names go to the first fixed row only, and the fixed columns stay blank.
        if (fr > 0)
            for (int f = 0; f < fields; ++f)
                model_->rows[0].cells[static_cast<size_t>(fc + f)].text = recordset.Field(f).name;
        for (size_t i = 0; i < data.size(); ++i) {
            FlexRow &row = model_->rows[static_cast<size_t>(fr) + i];
            for (int f = 0; f < fields && f < static_cast<int>(data[i].size()); ++f)
                row.cells[static_cast<size_t>(fc + f)].text = valueText(data[i][static_cast<size_t>(f)]);
        }
        fitBoundColumns(*model_, font(), fc);
    }
    model_->quiet = wasQuiet;
    model_->endReset();
    // The current cell goes to the first data cell without LeaveCell, EnterCell or RowColChange,
    // and to row 0 when there are no data rows.
    row_ = rowSel_ = Rows() > fr ? fr : 0;
    col_ = colSel_ = Cols() > fc ? fc : 0;
    applyAllGeometry();
    syncView();
    scheduleMerge();
}

void FlexGrid::SetRedraw(bool on)
{
    // Returning on an equal value keeps each beginReset here paired with one endReset.
    if (on == redraw_) return;
    redraw_ = on;
    if (!on) {
        // The reset stays open until redraw is on again, so filling many cells reaches the view as
        // one change.
        model_->beginReset();
        model_->quiet = true;
        setUpdatesEnabled(false);
        return;
    }
    model_->quiet = false;
    model_->endReset();
    setUpdatesEnabled(true);
    // Calls made in between to syncView and scheduleMerge returned at once, so sizes, selection
    // and spans are caught up here.
    applyAllGeometry();
    syncView();
    scheduleMerge();
}

void FlexGrid::SetAllowUserResizing(int mode)
{
    // 1 stands for columns, 2 for rows, 3 for both; other modes fix both.
    const bool cols = mode == 1 || mode == 3;
    const bool rows = mode == 2 || mode == 3;
    horizontalHeader()->setSectionResizeMode(cols ? QHeaderView::Interactive : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(rows ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void FlexGrid::SetHighLight(int mode)
{
    // 0 never: no highlighted selection.
    QPalette p = palette();
    if (mode == 0) {
        p.setColor(QPalette::Highlight, p.color(QPalette::Base));
        p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    } else {
        // Any other mode restores the application's highlight, also over a colour from
        // SetBackColorSel, which therefore has to be called afterwards.
        p.setColor(QPalette::Highlight, QApplication::palette().color(QPalette::Highlight));
        p.setColor(QPalette::HighlightedText, QApplication::palette().color(QPalette::HighlightedText));
    }
    setPalette(p);
}

void FlexGrid::SetScrollBars(int mode)
{
    // 1 allows the horizontal bar, 2 the vertical, 3 both, and any other mode neither.
    setHorizontalScrollBarPolicy(mode == 1 || mode == 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(mode == 2 || mode == 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The edit box has no layout to move it, so it is placed again with the text typed so far; its
    // caret goes to the end.
    if (Editing()) StartEdit(editor_->Text());
}

// ---- the edit box -------------------------------------------------------------------

TextBox *FlexGrid::EditBox()
{
    if (!editor_) {
        // Made on first use as a child of the viewport, so that rectangles from visualRect fit it
        // as they are and the viewport deletes it.
        editor_ = new TextBox(viewport());
        editor_->hide();
        editor_->attach(ParentForm(), Name() + QStringLiteral("Edit"), -1, nullptr);
        auto *keys = new EditKeys([this](int key) { editorKey(key); }, editor_);
        editor_->lineEdit()->installEventFilter(keys);
    }
    return editor_;
}

void FlexGrid::StartEdit()
{
    StartEdit(Text());
}

void FlexGrid::StartEdit(const QString &text)
{
    // Cells drawn by a header have no place in the viewport, so no edit starts there.
    if (row_ < ro() || col_ < co()) return;
    TextBox *e = EditBox();
    const QModelIndex i = model_->index(row_ - ro(), col_ - co());
    // Scrolling comes first, as visualRect depends on the scroll position.
    scrollTo(i);
    e->setGeometry(visualRect(i));
    // The edited cell is remembered apart from row_ and col_, which may move on before EndEdit
    // writes the text.
    editRow_ = row_;
    editCol_ = col_;
    e->SetText(text);
    e->show();
    e->raise();
    e->SetFocus();
    e->SetSelStart(static_cast<int>(text.size()));
}

bool FlexGrid::Editing() const
{
    return editor_ && editor_->isVisible() && editRow_ >= 0;
}

void FlexGrid::EndEdit(bool commit)
{
    if (!editor_ || editRow_ < 0) return;
    const int r = editRow_, c = editCol_;
    if (commit) {
        bool cancel = false;
        if (ValidateEdit) runEvent("ValidateEdit", [&] { ValidateEdit(r, c, cancel); });
        // A handler that sets `cancel` keeps the box open with its text, and nothing is written.
        if (cancel) return;
        SetTextMatrix(r, c, editor_->Text());
    }
    // Cleared before the box is hidden and the focus moves, since handlers run by that may call
    // EndEdit again; it then returns at once.
    editRow_ = editCol_ = -1;
    editor_->hide();
    setFocus(Qt::OtherFocusReason);
    // Runs last, with the text stored and the box closed, so a handler may start the next edit.
    if (commit && AfterEdit) runEvent("AfterEdit", [&] { AfterEdit(r, c); });
}

void FlexGrid::editorKey(int key)
{
    EndEdit(key != Qt::Key_Escape);
}

} // namespace platform
