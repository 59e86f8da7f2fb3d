/*
 * Finds texts too big for the room they have on a window, by comparing font metrics with the sizes
 * the widgets have at the call. TextsCut goes through the window one control class at a time,
 * works out what each spends on frame, margin or indicator, and hands text and width to a Finder,
 * which keeps one line per misfit. Hidden controls and those without any size are passed over, so
 * the window should be filled and laid out first.
 */
#include "support/text_fit.h"

#include "platform/forms/commoncontrols.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidgetItem>

namespace textfit {

namespace {

// The name held by ControlEvents wins over the object name, and an index of 0 or more is added in
// brackets: element 1 of optSex on a window named frmAsk reads frmAsk.optSex(1).
QString nameOf(QWidget &window, QObject *control)
{
    QString name = control->objectName();
    if (auto *events = dynamic_cast<platform::ControlEvents *>(control)) {
        name = events->Name();
        if (events->Index() >= 0) name += QStringLiteral("(%1)").arg(events->Index());
    }
    return window.objectName() + QLatin1Char('.') + name;
}

class Finder {
public:
    explicit Finder(QWidget &window) : window_(window) {}

    // `needs` and `has` are widths, but heights for a label that wraps. The text is shortened to
    // 60 characters for the report only, after it was measured whole.
    void cut(QObject *control, const QString &where, const QString &text, int needs, int has)
    {
        found << QStringLiteral("%1%2 \"%3\": %4 px in %5")
                     .arg(nameOf(window_, control), where, text.left(60))
                     .arg(needs)
                     .arg(has);
    }

    // A one-line text in a box of the given width, with what the control
    // takes besides the text.
    void fits(QObject *control, const QString &where, const QString &text, const QFont &font, int besides,
              int width)
    {
        // Blanks at either end can be cut unseen, so they do not count. A text that fills the
        // width exactly fits: 84 pixels with 12 besides pass in 96 and are reported in 95.
        const QString shown = text.trimmed();
        if (shown.isEmpty() || width <= 0) return;
        const int needs = QFontMetrics(font).horizontalAdvance(shown) + besides;
        if (needs > width) cut(control, where, shown, needs, width);
    }

    QStringList found;

private:
    QWidget &window_;
};

bool shown(QWidget &window, QWidget *w)
{
    // isVisibleTo asks whether the control would show if the window did, so the window need not be
    // on screen to be measured.
    return w->isVisibleTo(&window) && w->width() > 0 && w->height() > 0;
}

template <class C> std::vector<C *> controlsOf(QWidget &parent)
{
    std::vector<C *> found;
    // The cast tests the C++ type itself, where findChildren asked for C would need Q_OBJECT in
    // that class. The search goes down through nested containers too.
    for (QObject *o : parent.findChildren<QObject *>())
        if (auto *c = dynamic_cast<C *>(o)) found.push_back(c);
    return found;
}

} // namespace

QStringList TextsCut(QWidget &window)
{
    Finder f(window);
    for (auto *label : controlsOf<platform::Label>(window)) {
        if (!shown(window, label)) continue;
        const QString text =
            label->UseMnemonic ? platform::StripAccessKey(label->Caption()) : label->Caption();
        const QRect box = label->contentsRect();
        if (label->wordWrap()) {
            const QFontMetrics fm(label->font());
            const int needs =
                fm.boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text).height();
            // A line that is only a little cut at its foot still reads.
            if (needs > box.height() + fm.descent()) f.cut(label, QString(), text, needs, box.height());
            // A single word wider than the box is cut however it wraps.
            for (const QString &word :
                 text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                f.fits(label, QString(), word, label->font(), 0, box.width());
            // Measured as single lines below, a paragraph that wraps well would be reported as too
            // wide.
            continue;
        }
        for (const QString &line : text.split(QLatin1Char('\n')))
            f.fits(label, QString(), line, label->font(), 0, box.width());
    }
    for (auto *button : controlsOf<platform::CommandButton>(window)) {
        if (!shown(window, button)) continue;
        // Comes to the style's margin plus 4: a margin of 6 gives 10.
        int besides = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2 + 4;
        if (!button->icon().isNull()) besides += button->iconSize().width() + 4;
        // A caption broken into lines is measured line by line.
        for (const QString &line : platform::StripAccessKey(button->text()).split(QLatin1Char('\n')))
            f.fits(button, QString(), line, button->font(), besides, button->width());
    }
    auto indicated = [&](QAbstractButton *box, QStyle::PixelMetric indicator, QStyle::PixelMetric spacing) {
        const int besides = box->style()->pixelMetric(indicator, nullptr, box) +
                            box->style()->pixelMetric(spacing, nullptr, box);
        f.fits(box, QString(), platform::StripAccessKey(box->text()), box->font(), besides, box->width());
    };
    for (auto *box : controlsOf<platform::CheckBox>(window))
        if (shown(window, box)) indicated(box, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing);
    for (auto *option : controlsOf<platform::OptionButton>(window))
        if (shown(window, option))
            indicated(option, QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_RadioButtonLabelSpacing);
    for (auto *frame : controlsOf<platform::Frame>(window))
        if (shown(window, frame)) f.fits(frame, QString(), frame->title(), frame->font(), 12, frame->width());
    for (auto *box : controlsOf<platform::TextBox>(window)) {
        if (!shown(window, box) || box->MultiLine() || !box->lineEdit()) continue;
        // text() returns what was typed and not the mask on screen, so its width would mean
        // nothing and the password would land in the report.
        if (!box->PasswordChar().isEmpty()) continue;
        QLineEdit *line = box->lineEdit();
        // The frame and the line edit's own margin of two on each side.
        const int besides = 2 * line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line) + 4;
        f.fits(box, QString(), line->text(), line->font(), besides, line->width());
    }
    for (auto *picker : controlsOf<platform::DatePicker>(window)) {
        if (!shown(window, picker) || !picker->editor()) continue;
        // The text box inside the picker, beside its buttons.
        auto *line = picker->editor()->findChild<QLineEdit *>();
        if (!line) continue;
        f.fits(picker, QString(), line->text(), line->font(), 4, line->width());
    }
    for (auto *grid : controlsOf<platform::FlexGrid>(window)) {
        if (!shown(window, grid)) continue;
        const QFontMetrics fm(grid->font());
        for (int c = 0; c < grid->Cols(); ++c) {
            // Column widths are in twips and font metrics in pixels; at 96 dpi, 1200 twips make 80
            // pixels.
            const int width = platform::TwipsToPixels(grid->ColWidth(c));
            if (width <= 8) continue; // a column the window hides
            for (int r = 0; r < grid->Rows(); ++r) {
                const QString text = grid->TextMatrix(r, c);
                if (text.contains(QLatin1Char('\n'))) continue;
                QFont font = grid->font();
                // Bold usually runs wider, so each cell is measured in its own weight, on a fresh
                // copy of the font that keeps one cell's bold from the next.
                font.setBold(grid->CellFontBold(r, c));
                f.fits(grid,
                       r < grid->FixedRows() ? QStringLiteral("[heading %1]").arg(c)
                                             : QStringLiteral("[col %1]").arg(c),
                       text, font, 6, width);
            }
        }
    }
    for (auto *view : controlsOf<platform::ListView>(window)) {
        if (!shown(window, view)) continue;
        for (int c = 0; c < view->ColumnCount(); ++c) {
            const int width = view->columnWidth(c);
            if (width <= 8 || view->isColumnHidden(c)) continue;
            if (!view->isHeaderHidden())
                f.fits(view, QStringLiteral("[heading %1]").arg(c), view->headerItem()->text(c),
                       view->header()->font(), 12, width);
            // The first column also gives up the tree's indentation: with one of 20 it loses 28
            // pixels, the others 8.
            for (int i = 0; i < view->topLevelItemCount(); ++i)
                f.fits(view, QStringLiteral("[col %1]").arg(c), view->topLevelItem(i)->text(c), view->font(),
                       c == 0 ? 8 + view->indentation() : 8, width);
        }
    }
    return f.found;
}

} // namespace textfit
