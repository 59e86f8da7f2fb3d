#include "support/layout_check.h"

#include "platform/forms/commoncontrols.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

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

} // namespace

QStringList LayoutFaults(QWidget &window)
{
    QStringList faults;
    const QString windowName = window.objectName();
    auto *form = qobject_cast<platform::Form *>(&window);
    if (form && form->BorderStyle() != 0 && form->Caption().trimmed().isEmpty())
        faults << QStringLiteral("%1: no title").arg(windowName);

    auto shown = [&](QWidget *w) { return w->isVisibleTo(&window) && w->width() > 0 && w->height() > 0; };

    std::vector<QWidget *> controls;
    // The window's own controls: a window it owns (a modeless list opened
    // over it) is looked at by itself.
    for (QWidget *w : window.findChildren<QWidget *>())
        if (isControl(w) && shown(w) && w->window() == &window) controls.push_back(w);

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
