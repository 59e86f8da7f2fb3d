#include "support/layout_check.h"

#include "platform/forms/commoncontrols.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QScrollBar>

#include <set>

namespace layoutcheck {

namespace {

// Controls a design lays over others on purpose: shapes and lines drawn as
// rules and backdrops, pictures under the texts written on them.
bool decoration(QWidget *w)
{
    return dynamic_cast<platform::Shape *>(w) || dynamic_cast<platform::Line *>(w) ||
           dynamic_cast<platform::Image *>(w);
}

// A control that draws nothing where it lies: a transparent label without
// a caption.
bool drawsNothing(QWidget *w)
{
    auto *label = dynamic_cast<platform::Label *>(w);
    return label && label->Caption().trimmed().isEmpty() && !label->autoFillBackground();
}

// An entry box laid over a grid's current cell, as the grid windows enter
// their cells.
bool cellEditor(QWidget *a, QWidget *b)
{
    auto editor = [](QWidget *w) {
        return dynamic_cast<platform::TextBox *>(w) || dynamic_cast<platform::ComboBox *>(w);
    };
    auto grid = [](QWidget *w) { return dynamic_cast<platform::FlexGrid *>(w) != nullptr; };
    return (editor(a) && grid(b)) || (editor(b) && grid(a));
}

// Where a control draws: a label its text, where its alignment puts it;
// every other control its whole box.
QRect inkOf(QWidget *w)
{
    auto *label = dynamic_cast<platform::Label *>(w);
    if (!label || label->autoFillBackground()) return w->geometry();
    const QRect box = label->contentsRect();
    const QRect text = label->fontMetrics().boundingRect(
        box, int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0), label->text());
    return text.intersected(box).translated(label->pos());
}

QString nameOf(QWidget *w);

struct DesignedPanel {
    const char *form, *panel;
    // Laid over whole controls or inside one (a grid's cells), never across
    // another control's edge.
    bool clean;
    // Raised over the panels opened before it while the user picks from it
    // or reads it, each shown whole on top: a panel that does not stack
    // must not lie over another one shown with it.
    bool stacks = false;
};

// Panels a window lays over its other controls while the user works in
// them, as its design has them.
const DesignedPanel *designedPanelOf(QWidget &window, QWidget *w)
{
    static const DesignedPanel panels[] = {
        // The e-mail addresses, over the exams until OK or Cancel.
        {"frmAssess", "fraEmail", true},
        {"frmInPatient", "fraEmail", true},
        {"frmOutPatient", "fraEmail", true},
        // An exam's supplies, over the patient's header where the window
        // opens them.
        {"frmInPatient", "fraSupplies", false},
        {"frmOutPatient", "fraSupplies", false},
        // The user pick list, over the rights until a user is picked.
        {"frmUserRights", "fmeUsers", true},
        {"frmVerifyRights", "fmeUsers", true},
        // The background picture, under the panels that open over it.
        {"frmMain", "Picture2", false},
        // The result window's panels, floating over its entry area where the
        // window places them: the options and the supplies stay open beside
        // each other while the user works...
        {"frmResultEntry", "pctOptions", false},
        {"frmResultEntry", "picSupplies", false},
        // ...the template list and the pick list are raised over them until
        // a row is taken or they are closed; the versions list is raised when
        // it opens and whenever it is clicked, and a version and its reason
        // over it (a click brings either to the front).
        {"frmResultEntry", "pctPrevious", false, true},
        {"frmResultEntry", "pctInterpretations", false, true},
        {"frmResultEntry", "pctDoctors", false, true},
        {"frmResultEntry", "pctResultVersion", false, true},
        {"frmResultEntry", "pctReasonEdit", false, true},
        // The whole of a long diagnosis or surgical history, under the mouse
        // (one closes the other).
        {"frmResultEntry", "pctDiagnosis", false, true},
        {"frmResultEntry", "pctToolTip", false, true},
    };
    for (const DesignedPanel &p : panels)
        if (window.objectName() == QLatin1String(p.form) && nameOf(w) == QLatin1String(p.panel)) return &p;
    return nullptr;
}

bool designedPanel(QWidget &window, QWidget *w)
{
    return designedPanelOf(window, w) != nullptr;
}

QString nameOf(QWidget *w)
{
    if (auto *c = dynamic_cast<platform::ControlEvents *>(w)) {
        QString name = c->Name();
        if (c->Index() >= 0) name += QStringLiteral("(%1)").arg(c->Index());
        return name;
    }
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString box(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool isControl(QWidget *w)
{
    return dynamic_cast<platform::ControlEvents *>(w) != nullptr;
}

// The widget whose area holds `w`'s children: a window's client area, a
// frame, a picture box, a tab page.
bool holdsControls(QWidget *parent)
{
    if (!parent) return false;
    // The contents of a scrolled area move under its viewport.
    if (qobject_cast<QAbstractScrollArea *>(parent->parentWidget())) return false;
    return true;
}

// The frame a workstation's window manager draws around a window with a
// border: a title bar over it and a thin border on its other three sides.
// The headless screen draws a thinner one, so the window is looked at with
// this frame wherever the program put its corner.
const QMargins workstationFrame(3, 22, 3, 3);

// A window as it lies on the workstation's screen: shown whole, its title
// bar within reach.
QString offTheScreen(QWidget &window)
{
    // The window system fits a maximised window to the screen itself.
    if (!window.isWindow() || window.isMaximized() || window.isFullScreen()) return QString();
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return QString();
    const QRect area = screen->availableGeometry();
    const bool framed = !window.windowFlags().testFlag(Qt::FramelessWindowHint);
    const QRect outer = framed
                            ? QRect(window.frameGeometry().topLeft(), window.size().grownBy(workstationFrame))
                            : window.geometry();
    if (area.contains(outer)) return QString();
    const bool larger = outer.width() > area.width() || outer.height() > area.height();
    return QStringLiteral("%1: %2 with its frame, %3 the screen %4")
        .arg(window.objectName(), box(outer),
             larger ? QStringLiteral("larger than") : QStringLiteral("placed off"), box(area));
}

// A box the user reads or types in: one line of text, a list to open, a
// date.
bool entryBox(QWidget *w)
{
    if (auto *text = dynamic_cast<platform::TextBox *>(w)) return !text->MultiLine();
    return dynamic_cast<platform::ComboBox *>(w) || dynamic_cast<platform::DatePicker *>(w) ||
           dynamic_cast<platform::MaskedEdit *>(w);
}

// What names a box: a label's words, a check or option box's caption, a
// frame's title.
struct Caption {
    QRect ink;  // where its words are drawn, in the window
    QRect area; // the whole control, in the window
};

// A box the user cannot tell from the others: no caption on its left on
// its line, nor above it with nothing between. A box over a grid enters its
// cells and needs none.
QStringList uncaptioned(QWidget &window, const std::vector<QWidget *> &controls)
{
    auto inWindow = [&](QWidget *w, const QRect &r) {
        return QRect(w->parentWidget()->mapTo(&window, r.topLeft()), r.size());
    };
    std::vector<Caption> captions;
    std::vector<std::pair<QWidget *, QRect>> boxes;
    for (QWidget *w : controls) {
        if (auto *label = dynamic_cast<platform::Label *>(w)) {
            if (!label->Caption().trimmed().isEmpty())
                captions.push_back({inWindow(w, inkOf(w)), inWindow(w, w->geometry())});
        } else if (dynamic_cast<platform::CheckBox *>(w) || dynamic_cast<platform::OptionButton *>(w)) {
            if (!static_cast<QAbstractButton *>(w)->text().trimmed().isEmpty())
                captions.push_back({inWindow(w, w->geometry()), inWindow(w, w->geometry())});
        } else if (auto *frame = dynamic_cast<platform::Frame *>(w)) {
            if (!frame->Caption().trimmed().isEmpty()) {
                // The title stands at the frame's top left, on its border.
                const QRect r = inWindow(w, w->geometry());
                const QFontMetrics metrics = frame->fontMetrics();
                const QRect title(
                    r.topLeft(),
                    QSize(metrics.horizontalAdvance(platform::StripAccessKey(frame->Caption())) + 12,
                          metrics.height()));
                captions.push_back({title, title});
            }
        } else if (entryBox(w) || dynamic_cast<platform::FlexGrid *>(w) ||
                   dynamic_cast<platform::ListBox *>(w)) {
            boxes.emplace_back(w, inWindow(w, w->geometry()));
        }
    }
    // A box of another container (a panel floating over this one) does not
    // part a box from its caption.
    auto between = [&](const QRect &gap, QWidget *self) {
        for (const auto &[w, b] : boxes)
            if (w != self && w->parentWidget() == self->parentWidget() && b.intersects(gap)) return true;
        return false;
    };
    std::vector<std::pair<QWidget *, QRect>> entries;
    for (QWidget *w : controls) {
        if (!entryBox(w)) continue;
        const QRect b = inWindow(w, w->geometry());
        // A box over a grid enters its cells.
        bool overGrid = false;
        for (QWidget *g : controls)
            if (dynamic_cast<platform::FlexGrid *>(g) && inWindow(g, g->geometry()).intersects(b))
                overGrid = true;
        if (!overGrid) entries.emplace_back(w, b);
    }
    std::set<QWidget *> named;
    for (const auto &[w, b] : entries) {
        for (const Caption &c : captions) {
            const int common = std::min(c.ink.bottom(), b.bottom()) - std::max(c.ink.top(), b.top());
            // On its left, on its line.
            if (common >= std::min(c.ink.height(), b.height()) / 2 && c.ink.right() <= b.left() + 2 &&
                b.left() - c.ink.right() <= 240 &&
                !between(QRect(QPoint(c.ink.right() + 1, b.top()), QPoint(b.left() - 1, b.bottom())), w))
                named.insert(w);
            // Above it, over its columns.
            const int across = std::min(c.area.right(), b.right()) - std::max(c.area.left(), b.left());
            if (across > 0 && c.ink.bottom() <= b.top() + 2 && b.top() - c.ink.bottom() <= 24 &&
                !between(QRect(QPoint(b.left(), c.ink.bottom() + 1), QPoint(b.right(), b.top() - 1)), w))
                named.insert(w);
        }
    }
    // A box that goes on from a named one on its line (a code, then its
    // name; a date range's second date) is named with it, and so is the
    // read-only name shown under the code that found it.
    auto readOnly = [](QWidget *w) {
        auto *text = dynamic_cast<platform::TextBox *>(w);
        return text && (text->Locked() || !text->isEnabled());
    };
    auto goesOn = [](const QRect &a, const QRect &b) {
        const int common = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        return common >= std::min(a.height(), b.height()) / 2 && a.right() < b.left() &&
               b.left() - a.right() <= 60;
    };
    auto nameUnder = [](const QRect &code, const QRect &name) {
        const int across = std::min(code.right(), name.right()) - std::max(code.left(), name.left());
        return across > 0 && name.width() > code.width() && name.top() > code.bottom() &&
               name.top() - code.bottom() <= 12;
    };
    for (bool more = true; more;) {
        more = false;
        for (const auto &[w, b] : entries) {
            if (named.count(w)) continue;
            for (const auto &[v, a] : entries) {
                if (named.count(v) && (goesOn(a, b) || (readOnly(w) && nameUnder(a, b)))) {
                    named.insert(w);
                    more = true;
                    break;
                }
            }
        }
    }
    QStringList faults;
    for (const auto &[w, b] : entries)
        if (!named.count(w))
            faults << QStringLiteral("%1: %2 %3 has no caption").arg(window.objectName(), nameOf(w), box(b));
    return faults;
}

} // namespace

QStringList LayoutFaults(QWidget &window)
{
    QStringList faults;
    const QString windowName = window.objectName();
    auto *form = qobject_cast<platform::Form *>(&window);
    if (form && form->BorderStyle() != 0 && form->Caption().trimmed().isEmpty())
        faults << QStringLiteral("%1: no title").arg(windowName);
    if (const QString off = offTheScreen(window); !off.isEmpty()) faults << off;

    auto shown = [&](QWidget *w) { return w->isVisibleTo(&window) && w->width() > 0 && w->height() > 0; };

    std::vector<QWidget *> controls;
    // The window's own controls: a window it owns (a modeless list opened
    // over it) is looked at by itself.
    for (QWidget *w : window.findChildren<QWidget *>())
        if (isControl(w) && shown(w) && w->window() == &window) controls.push_back(w);
    faults << uncaptioned(window, controls);

    for (QWidget *w : controls) {
        // A button the user can press but cannot tell from the others (one
        // the user may not use is emptied and disabled).
        if (auto *button = dynamic_cast<platform::CommandButton *>(w);
            button && button->isEnabled() && button->text().trimmed().isEmpty() && button->icon().isNull())
            faults << QStringLiteral("%1: %2 has no caption").arg(windowName, nameOf(w));
        // Past the frame, panel or window that holds it.
        QWidget *parent = w->parentWidget();
        if (holdsControls(parent)) {
            const QRect area = parent->rect().adjusted(-2, -2, 2, 2);
            // A panel inside the window shows only what lies within it: a
            // control wholly below or beside it is not drawn at all.
            const bool clipped = parent != w->window() && parent->parentWidget() != w->window() &&
                                 !area.intersects(w->geometry());
            if (!clipped && !area.contains(w->geometry()))
                faults << QStringLiteral("%1: %2 %3 runs past %4 %5")
                              .arg(windowName, nameOf(w), box(w->geometry()), nameOf(parent),
                                   box(parent->rect()));
        }
    }

    // A control laid partly on a band a design paints behind a group of
    // controls: it is drawn across the band's edge, into its neighbours.
    for (QWidget *band : controls) {
        auto *shape = dynamic_cast<platform::Shape *>(band);
        if (!shape || shape->BackStyle != 1) continue;
        const QRect area = band->geometry();
        for (QWidget *c : controls) {
            if (c->parentWidget() != band->parentWidget() || decoration(c) || drawsNothing(c)) continue;
            const QRect ink = inkOf(c), common = ink.intersected(area);
            if (common.width() <= 2 || common.height() <= 2) continue;
            if (area.adjusted(-2, -2, 2, 2).contains(ink) || ink.contains(area)) continue;
            faults << QStringLiteral("%1: %2 %3 across %4 %5")
                          .arg(windowName, nameOf(c), box(c->geometry()), nameOf(band), box(area));
        }
    }

    // A grid scrolled sideways shows its first column whole: a heading cut
    // at the grid's left edge ("rtment") tells the user nothing.
    for (QWidget *w : controls) {
        auto *grid = dynamic_cast<platform::FlexGrid *>(w);
        if (!grid) continue;
        const int first = grid->columnAt(0);
        if (first < 0 || grid->columnViewportPosition(first) >= 0) continue;
        faults << QStringLiteral("%1: %2 column \"%3\" cut at the grid's left edge")
                      .arg(windowName, nameOf(w), grid->TextMatrix(0, first + grid->FixedCols()));
    }

    // A panel laid over the window covers whole controls or lies inside one
    // (within a grid's cells, clear of its scroll bars).
    auto inWindow = [&](QWidget *w, const QRect &r) {
        return QRect(w->parentWidget()->mapTo(&window, r.topLeft()), r.size());
    };
    // Of two panels shown together, the one raised later lies on top.
    auto above = [](QWidget *a, QWidget *b) {
        const QObjectList &siblings = a->parentWidget()->children();
        return siblings.indexOf(a) > siblings.indexOf(b);
    };
    for (QWidget *panel : controls) {
        const DesignedPanel *design = designedPanelOf(window, panel);
        if (!design) continue;
        const QRect p = inWindow(panel, panel->geometry());
        for (QWidget *c : controls) {
            if (c == panel || panel->isAncestorOf(c) || c->isAncestorOf(panel) || decoration(c) ||
                drawsNothing(c))
                continue;
            // A panel laid over another one: a stacking panel raised over it
            // is shown whole; any other is drawn over what the user has open.
            if (designedPanelOf(window, c)) {
                if (c->parentWidget() != panel->parentWidget() || !above(panel, c)) continue;
                const QRect common = p.intersected(inWindow(c, c->geometry()));
                if (common.width() <= 2 || common.height() <= 2 || design->stacks) continue;
                faults << QStringLiteral("%1: %2 %3 over %4 %5")
                              .arg(windowName, nameOf(panel), box(panel->geometry()), nameOf(c),
                                   box(c->geometry()));
                continue;
            }
            if (!design->clean) continue;
            const QRect r = inWindow(c, inkOf(c)), common = p.intersected(r);
            if (common.width() <= 2 || common.height() <= 2 || p.contains(r)) continue;
            QRect inner = r;
            if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(c)) {
                if (QScrollBar *bar = scrolled->horizontalScrollBar(); bar && bar->isVisible())
                    inner.setBottom(inner.bottom() - bar->height());
                if (QScrollBar *bar = scrolled->verticalScrollBar(); bar && bar->isVisible())
                    inner.setRight(inner.right() - bar->width());
            }
            if (inner.contains(p)) continue;
            faults << QStringLiteral("%1: %2 %3 lies across %4 %5")
                          .arg(windowName, nameOf(panel), box(panel->geometry()), nameOf(c),
                               box(c->geometry()));
        }
    }

    // Two controls of one container over each other.
    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget *a = controls[i];
        if (decoration(a) || drawsNothing(a) || designedPanel(window, a)) continue;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            QWidget *b = controls[j];
            if (b->parentWidget() != a->parentWidget() || decoration(b) || drawsNothing(b) ||
                designedPanel(window, b))
                continue;
            if (cellEditor(a, b)) continue;
            const QRect common = inkOf(a).intersected(inkOf(b));
            // Borders that touch are no overlap.
            if (common.width() <= 2 || common.height() <= 2) continue;
            faults << QStringLiteral("%1: %2 %3 over %4 %5")
                          .arg(windowName, nameOf(a), box(a->geometry()), nameOf(b), box(b->geometry()));
        }
    }
    return faults;
}

QString AwayFromOwner(const QWidget &boxWindow, const QWidget &owner)
{
    const QRect b = boxWindow.frameGeometry(), o = owner.frameGeometry();
    // A box as large as its owner covers it wherever it opens.
    if (b.width() >= o.width() * 9 / 10 && b.height() >= o.height() * 9 / 10) return QString();
    // Otherwise its middle lies in the middle half of its owner.
    const QPoint d = b.center() - o.center();
    if (std::abs(d.x()) <= std::max(o.width() / 4, 20) && std::abs(d.y()) <= std::max(o.height() / 4, 20))
        return QString();
    return QStringLiteral("%1 opens at %2,%3 (%4x%5), away from %6 at %7,%8 (%9x%10)")
        .arg(boxWindow.objectName())
        .arg(b.x())
        .arg(b.y())
        .arg(b.width())
        .arg(b.height())
        .arg(owner.objectName())
        .arg(o.x())
        .arg(o.y())
        .arg(o.width())
        .arg(o.height());
}

} // namespace layoutcheck
