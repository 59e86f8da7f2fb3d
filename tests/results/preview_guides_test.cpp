// The print preview opened from result entry: the four margin guides lie on
// the page at their distances from its edges (320 twips from the left, 560
// from the right, 440 from the top and 600 from the bottom at 100 %), grow
// with the zoom, follow both scroll bars and a resize, and the window is not
// made smaller than 12,000 by 8,000 twips.

#include "result_entry_fixture.h"

#include "common/state.h"
#include "platform/forms/units.h"
#include "resultprint/frmpreview.h"
#include "support/ui.h"

using namespace platform;
using common::Prog;
using resultprint::frmPreview;

namespace {

// A control of the preview found by its name, as "picV1(0)".
QWidget *named(frmPreview &p, const char *name)
{
    return p.findChild<QWidget *>(QString::fromLatin1(name));
}

struct Rect {
    double left, top, width, height;
};

// A control's place in its container, in twips.
Rect placeOf(QWidget *w)
{
    const QRect g = w->geometry();
    return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()), PixelsToTwips(g.height())};
}

// Where the four guides must lie for the page image at zoom z: the offsets
// 320 (left), 560 (right), 440 (top) and 600 (bottom) times z.
void expectGuides(frmPreview &p, double z)
{
    const Rect image = placeOf(p.picChild);
    QWidget *right = named(p, "picV1(0)"), *left = named(p, "picV1(1)");
    QWidget *top = named(p, "picH(0)"), *bottom = named(p, "picH(1)");
    ASSERT_TRUE(right && left && top && bottom) << "the guides";
    constexpr double pixel = 15; // one screen dot
    struct Expect {
        const char *name;
        QWidget *guide;
        Rect at;
    } expects[] = {
        {"right", right, {image.left + image.width - z * 560, image.top, 15, image.height}},
        {"left", left, {image.left + z * 320, image.top, 15, image.height}},
        {"top", top, {image.left + 10, image.top + z * 440, image.width - 20, 15}},
        {"bottom", bottom, {image.left + 10, image.top + image.height - z * 600, image.width - 20, 15}},
    };
    for (const Expect &e : expects) {
        SCOPED_TRACE(e.name);
        const Rect got = placeOf(e.guide);
        EXPECT_NEAR(got.left, e.at.left, pixel);
        EXPECT_NEAR(got.top, e.at.top, pixel);
        EXPECT_NEAR(got.width, e.at.width, pixel);
        EXPECT_NEAR(got.height, e.at.height, pixel);
        EXPECT_TRUE(e.guide->isVisibleTo(&p));
    }
    // Each guide holds its line, from end to end.
    for (const char *line : {"Line1(0)", "Line1(1)"}) {
        QWidget *l = named(p, line);
        ASSERT_NE(l, nullptr) << line;
        EXPECT_NEAR(l->height(), right->height(), 2) << line;
    }
    for (const char *line : {"Line2(0)", "Line2(1)"}) {
        QWidget *l = named(p, line);
        ASSERT_NE(l, nullptr) << line;
        EXPECT_NEAR(l->width(), top->width(), 2) << line;
    }
}

} // namespace

TEST_F(ResultEntryTest, ThePreviewsMarginGuidesFollowThePageAndTheWindowKeepsItsSmallestSize)
{
    Prog.RisSetting38 = 3; // the composed pages, previewed
    frmResultEntry *w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdPrint1);
    frmPreview &p = frmPreview::Default();
    ASSERT_TRUE(p.Visible());
    ui::Activate(p);
    for (const char *guide : {"picV1(0)", "picV1(1)", "picH(0)", "picH(1)"})
        ASSERT_NE(named(p, guide), nullptr) << guide;
    {
        SCOPED_TRACE("100 %");
        expectGuides(p, 1.0);
    }

    ui::Choose(p.cboPercent, "150%");
    ASSERT_EQ(p.ZoomPercent, 150);
    {
        SCOPED_TRACE("150 %");
        expectGuides(p, 1.5);
    }

    // Scrolled down 1,000 and right 500 twips: the page and its guides move.
    ASSERT_TRUE(p.vscPreview->Visible());
    p.vscPreview->SetValue(1000);
    EXPECT_NEAR(p.picChild->Top(), -1000, 15);
    {
        SCOPED_TRACE("scrolled down");
        expectGuides(p, 1.5);
    }
    if (p.hscPreview->Visible()) {
        p.hscPreview->SetValue(500);
        EXPECT_NEAR(p.picChild->Left(), -500, 15);
        // Sideways the top and bottom guides start at the page's edge.
        EXPECT_NEAR(placeOf(named(p, "picH(0)")).left, -500, 15);
        EXPECT_NEAR(placeOf(named(p, "picV1(1)")).left, -500 + 1.5 * 320, 15);
        EXPECT_NEAR(placeOf(named(p, "picV1(0)")).left, -500 + p.picChild->Width() - 1.5 * 560, 15);
    }

    // Made smaller than 12,000 by 8,000 twips, it takes that size back.
    p.SetWindowState(vbNormal);
    p.Move(0, 0, 6000, 4000);
    ui::Flush();
    EXPECT_GE(p.Width(), 12000 - 15);
    EXPECT_GE(p.Height(), 8000 - 15);
    {
        SCOPED_TRACE("resized");
        expectGuides(p, 1.5);
    }
    p.Unload();
}
