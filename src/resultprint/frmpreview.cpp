/*
 * Holds the pages of a result as images and shows one at a time, scaled to the chosen zoom. A
 * caller sizes the pages, adds further ones and draws through their painters; activating the
 * window ends those painters and shows page 1. After that the slider holds the page position: the
 * buttons move it, its change selects the tab, and the tab's click handler shows the page. A new
 * zoom resizes the image control, and the scroll ranges, shadows and guides follow from that size.
 * Print passes the request on and closes the window only on success.
 */
#include "resultprint/frmpreview.h"

#include "resultprint/print_dispatch.h"

#include "common/messages.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace resultprint {

using namespace platform;

namespace {
// An inch is 1440 twips, so at 96 dots to the inch one dot is 15 twips.
constexpr double kTwipsPerDot = 15.0;
constexpr int kToolbarHeight = 480;
constexpr int kTabHeight = 360;
} // namespace

// Sets up containers, handlers and starting positions. What depends on the window's size is
// provisional here: Form_Resize, picParent_Resize and CenterPages work those places out again.
void frmPreview::Design()
{
    SetCaption(QStringLiteral("Print Result"));
    Move(0, 0, 12000, 9000);
    SetKeyPreview(true);

    picToolbar->Move(80, 40, 11800, kToolbarHeight);
    const struct {
        int index;
        const char *caption;
        int left;
    } buttons[] = {{0, "&Print", 60}, {1, "Zoom &In", 1080}, {2, "Zoom &Out", 2100}};
    for (const auto &b : buttons) {
        btnPreview(b.index)->SetContainer(picToolbar.get());
        btnPreview(b.index)->SetCaption(QString::fromLatin1(b.caption));
        btnPreview(b.index)->Move(b.left, 60, 960, 360);
    }
    btnPreview.Click = [this](int Index) { btnPreview_Click(Index); };
    cboPercent->SetContainer(picToolbar.get());
    cboPercent->SetStyle(2);
    cboPercent->Move(3120, 60, 1000, 360);
    cboPercent->Click = [this] { cboPercent_Click(); };
    Slider1->SetContainer(picToolbar.get());
    Slider1->Move(4240, 60, 2400, 360);
    Slider1->SetMin(1);
    // The range stays 1 to 1 until Form_Activate raises the maximum to the number of tabs.
    Slider1->SetMax(1);
    Slider1->SetValue(1);
    Slider1->Change = [this] { Slider1_Change(); };
    Slider1->Scroll = [this] { Slider1_Change(); };
    const struct {
        CommandButton *button;
        const char *caption;
        int left;
    } moves[] = {{cmdStart.get(), "|<", 6720},
                 {cmdPrevious.get(), "<", 7140},
                 {cmdNext.get(), ">", 7560},
                 {cmdEnd.get(), ">|", 7980}};
    for (const auto &m : moves) {
        m.button->SetContainer(picToolbar.get());
        m.button->SetCaption(QString::fromLatin1(m.caption));
        m.button->Move(m.left, 60, 400, 360);
    }
    // The four page buttons only move the slider, so the tab, the page label and the button states
    // are settled in one place, Slider1_Change. The checks in the middle two keep the value
    // between 1 and the maximum.
    cmdStart->Click = [this] { Slider1->SetValue(1); };
    cmdPrevious->Click = [this] {
        if (Slider1->Value() != 1) Slider1->SetValue(Slider1->Value() - 1);
    };
    cmdNext->Click = [this] {
        if (Slider1->Value() != Slider1->Max()) Slider1->SetValue(Slider1->Value() + 1);
    };
    cmdEnd->Click = [this] { Slider1->SetValue(Slider1->Max()); };
    cmdClose->SetContainer(picToolbar.get());
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->Move(10820, 60, 900, 360);
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { Unload(); };

    picParent->Move(80, kToolbarHeight + 100, 11800, 7600);
    picParent->SetBackColor(0x808080);
    for (Label *shadow : {picture1.get(), Label1.get()}) {
        shadow->SetContainer(picParent.get());
        shadow->SetBackColor(0x404040);
    }
    picChild->SetContainer(picParent.get());
    // Stretching lets a zoom resize the control alone; the page images stay as they were drawn.
    picChild->SetStretch(true);
    picPageNum->SetContainer(picParent.get());
    picPageNum->Move(0, 100, 1500, 300);
    Label2->SetContainer(picPageNum.get());
    Label2->Move(0, 0, 1500, 300);
    Label2->SetCaption(QStringLiteral("Page 1 Of 1"));
    Label2->SetAlignment(2);
    vscPreview->SetContainer(picParent.get());
    vscPreview->SetSmallChange(500);
    // The page moves up by the bar's value, and what lies on it must be moved along. At 200 % and
    // value 1000 the page's top is -1000, the right shadow's -1000 + 160 = -840 and the top
    // guide's -1000 + 880 = -120.
    vscPreview->Change = [this] {
        const double z = ZoomPercent / 100.0;
        picChild->SetTop(-vscPreview->Value());
        picture1->SetTop(picChild->Top() + z * 80);
        picH(0)->SetTop(picChild->Top() + z * TopGuideOffset);
        picH(1)->SetTop(picChild->Top() + picChild->Height() - z * BottomGuideOffset);
        picPageNum->SetTop(picChild->Top() + 100);
        picV1(0)->SetTop(picChild->Top());
        picV1(1)->SetTop(picChild->Top());
    };
    // A copy of the handler above, so it has to follow that assignment. It moves the page while
    // the thumb is still being dragged.
    vscPreview->Scroll = vscPreview->Change;
    hscPreview->SetContainer(picParent.get());
    hscPreview->SetSmallChange(500);
    // The right guide is measured back from the page's right edge: a page 12240 wide at 100 %,
    // scrolled by 500, puts it at -500 + 12240 - 560 = 11180 and the left guide at -500 + 320 =
    // -180.
    hscPreview->Change = [this] {
        const double z = ZoomPercent / 100.0;
        picChild->SetLeft(-hscPreview->Value());
        Label1->SetLeft(picChild->Left() + z * 80);
        picV1(1)->SetLeft(picChild->Left() + z * LeftGuideOffset);
        picV1(0)->SetLeft(picChild->Left() + picChild->Width() - z * RightGuideOffset);
        picH(0)->SetLeft(picChild->Left());
        picH(1)->SetLeft(picChild->Left());
        picPageNum->SetLeft(picChild->Left() + picChild->Width() / 2 - picPageNum->Width() / 2);
    };
    hscPreview->Scroll = hscPreview->Change;
    imgCorner->SetContainer(picParent.get());
    imgCorner->Move(0, 0, 240, 240);
    // Each guide is a strip one dot (15 twips) thick holding a line. The length of 1000 lasts
    // until placeGuides fits it to the page.
    for (int i = 0; i < 2; ++i) {
        picV1(i)->SetContainer(picParent.get());
        picV1(i)->Move(0, 0, 15, 1000);
        picV1(i)->SetBackColor(0xFFFFFF);
        Line1(i)->SetContainer(picV1(i));
        picH(i)->SetContainer(picParent.get());
        picH(i)->Move(0, 0, 1000, 15);
        picH(i)->SetBackColor(0xFFFFFF);
        Line2(i)->SetContainer(picH(i));
        for (Line *guide : {Line1(i), Line2(i)})
            guide->SetBorderColor(0xC0C0C0);
    }
    // The guides lie on the page, under its page number and the scroll bars.
    for (QWidget *above : std::initializer_list<QWidget *>{picPageNum, vscPreview, hscPreview, imgCorner})
        above->raise();

    picParent_Resize();

    tabPreview->Move(80, 8300, 11800, kTabHeight);
    tabPreview->SetTabs(1);
    tabPreview->SetTabCaption(0, QStringLiteral("Page 1"));
    tabPreview->Click = [this] { tabPreview_Click(); };

    for (TextBox *hidden : {txtReqNum.get(), txtHospNum.get(), txtRevID.get(), txtgtpe.get(),
                            txtReqStat.get(), txtUserid.get(), txtrevType.get()})
        hidden->SetVisible(false);
}

// Page 1 starts as a single white dot, so that pages_.front() exists for AddPage and PictureShow
// before SizePreview gives the real size.
void frmPreview::Form_Load()
{
    pages_.clear();
    painters_.clear();
    pages_.emplace_back(1, 1, QImage::Format_RGB32);
    pages_.back().fill(Qt::white);
    painters_.resize(1);
    current_ = 1;
    // Keeps cboPercent_Click from resetting the bars and redrawing while the list is filled and
    // its first entry chosen.
    fillingZoomList_ = true;
    for (int percent = 200; percent >= 30; percent -= 10)
        cboPercent->AddItem(QString::number(percent) + QLatin1Char('%'));
    // Entry i stands for 200 - 10 * i percent, so entry 10 is 100 %, matching ZoomPercent below.
    cboPercent->SetListIndex(10);
    ZoomPercent = 100;
    SetWindowState(vbMaximized);
    fillingZoomList_ = false;
    LeftGuideOffset = 320;
    RightGuideOffset = 560;
    TopGuideOffset = 440;
    BottomGuideOffset = 600;
}

void frmPreview::Form_Unload(int &Cancel)
{
    (void)Cancel;
    // Painters go before the images they paint on; Qt requires a painter to end before its device
    // is destroyed.
    painters_.clear();
    pages_.clear();
}

// Takes the page size at 100 % in twips; Letter, 12240 by 15840, gives 816 by 1056 dots. Every
// page present is replaced by a blank one, so call this before drawing. Painter pointers handed
// out earlier are no longer valid afterwards.
void frmPreview::SizePreview(long lWidth, long lHeight)
{
    const QSize dots(std::max(1, int(lWidth / kTwipsPerDot)), std::max(1, int(lHeight / kTwipsPerDot)));
    painters_.clear();
    painters_.resize(pages_.size());
    for (QImage &page : pages_) {
        page = QImage(dots, QImage::Format_RGB32);
        // 96 / 0.0254 is 3779.5, rounded up. Qt converts point sizes to dots by this figure, so
        // fonts keep to the same scale as the 15-twip dots.
        page.setDotsPerMeterX(3780); // 96 dots to the inch
        page.setDotsPerMeterY(3780);
        page.fill(Qt::white);
    }
    picChild->Move(0, 0, lWidth, lHeight);
    Form_Resize();
}

// Adds a blank page the size of page 1, so SizePreview has to come first. Numbers below 2 are
// ignored because page 1 already exists. Page 3 is kept at index 2, in the images as in the tabs.
void frmPreview::AddPage(int PageNumber)
{
    if (PageNumber < 2) return;
    QImage page(pages_.front().size(), QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    // Growing a deque at its end does not move the images already in it, which open painters still
    // point to; a vector could move them.
    if (pages_.size() < size_t(PageNumber)) pages_.resize(size_t(PageNumber));
    painters_.resize(pages_.size());
    pages_[size_t(PageNumber - 1)] = page;
    tabPreview->SetTabs(std::max(tabPreview->Tabs(), PageNumber));
    tabPreview->SetTabCaption(PageNumber - 1, QStringLiteral("Page ") + QString::number(PageNumber));
}

// Opens the painter at first use and returns the same one until FinishPages, so pen and font
// settings carry over between calls. The form owns it. An index without a page makes at() throw.
QPainter *frmPreview::PageSurface(int index)
{
    auto &painter = painters_.at(size_t(index));
    if (!painter) {
        painter = std::make_unique<QPainter>(&pages_.at(size_t(index)));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
    }
    return painter.get();
}

void frmPreview::FinishPages()
{
    for (auto &painter : painters_)
        if (painter) painter->end();
    // Leaves one empty slot per page, so a later PageSurface call opens a new painter on the
    // picture already drawn.
    painters_.clear();
    painters_.resize(pages_.size());
}

void frmPreview::Form_Activate()
{
    // Drawing must be over before ShowPage copies the image into a pixmap.
    FinishPages();
    ShowPage(1);
    Slider1->SetMax(std::max(1, tabPreview->Tabs()));
    if (tabPreview->Tabs() == 1)
        for (QWidget *w : std::initializer_list<QWidget *>{Slider1.get(), cmdNext.get(), cmdPrevious.get(),
                                                           cmdStart.get(), cmdEnd.get()})
            w->setEnabled(false);
    Slider1_Change();
}

void frmPreview::Form_Deactivate()
{
    // Its own message boxes leave it open; another window of the program
    // taking over closes it (once the activation has settled).
    if (printing_) return;
    // The zero delay lets pending events run first, so that activeWindow() names the new window.
    // Passing this as context drops the call if the form is destroyed meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (!IsLoaded() || printing_) return;
        // The result is null when no window of this program is active or the active one is not a
        // Form; the preview then stays open.
        auto *active = dynamic_cast<Form *>(QApplication::activeWindow());
        if (active && active != this) Unload();
    });
}

void frmPreview::ShowPage(int page)
{
    if (page < 1 || page > int(pages_.size())) return;
    current_ = page;
    picChild->SetPicture(QPixmap::fromImage(pages_[size_t(page - 1)]));
    PictureShow();
}

// Scales by page 1's size, which the other pages share: 816 dots at 50 % become 0.5 * 816 * 15 =
// 6120 twips. The order matters: the bars and the centring need the new size, and Form_Resize then
// lays the guides and page number on the page's final place.
void frmPreview::PictureShow()
{
    SetMousePointer(11);
    const double z = ZoomPercent / 100.0;
    const QImage &first = pages_.front();
    picChild->SetWidth(z * first.width() * kTwipsPerDot);
    picChild->SetHeight(z * first.height() * kTwipsPerDot);
    SetScrollBars();
    CenterPages();
    SetMousePointer(vbDefault);
    Form_Resize();
}

// A bar's range is what the page has beyond the view: 15840 in a view of 7600 gives 0 to 8240. The
// limit is that of a 16-bit number. The large step equals the whole range, and is at least 1
// because an excess below one twip truncates to 0.
void frmPreview::SetScrollBars()
{
    const double viewWidth = picParent->Width(), viewHeight = picParent->Height();
    const double imageWidth = picChild->Width(), imageHeight = picChild->Height();
    const auto clamp16 = [](double v) { return int(std::clamp(v, -32768.0, 32767.0)); };
    if (imageHeight > viewHeight) {
        vscPreview->SetVisible(true);
        vscPreview->SetMin(0);
        vscPreview->SetMax(clamp16(imageHeight - viewHeight));
        vscPreview->SetLargeChange(std::max(1, clamp16(imageHeight - viewHeight)));
    } else {
        vscPreview->SetVisible(false);
    }
    if (imageWidth > viewWidth) {
        hscPreview->SetVisible(true);
        hscPreview->SetMin(0);
        hscPreview->SetMax(clamp16(imageWidth - viewWidth));
        hscPreview->SetLargeChange(std::max(1, clamp16(imageWidth - viewWidth)));
    } else {
        hscPreview->SetVisible(false);
    }
    imgCorner->SetVisible(hscPreview->Visible());
}

// Centres the page against the whole form, not against picParent. A page 12240 wide in a form of
// 15000 starts at 7500 - 6120 = 1380; one too wide or too high starts at 0, where its scroll bar
// begins.
void frmPreview::CenterPages()
{
    const double w = Width(), h = Height();
    const double iw = picChild->Width(), ih = picChild->Height();
    const double z = ZoomPercent / 100.0;
    picChild->SetLeft(iw > w ? 0 : w / 2 - iw / 2);
    picChild->SetTop(h - 1000 >= ih ? h / 2 - ih / 2 - 910 : 0);
    // The shadows start z * 80 below the page's top and right of its left edge, so they scale with
    // the page: at 50 % that is 40 twips, and the right one is 60 wide.
    picture1->Move(picChild->Left() + iw - 20, picChild->Top() + z * 80, z * 120, ih);
    Label1->Move(picChild->Left() + z * 80, picChild->Top() + ih, iw, z * 90);
}

void frmPreview::Form_Resize()
{
    if (!IsLoaded() || WindowState() == vbMinimized) return;
    const double W = ScaleWidth(), H = ScaleHeight();
    picToolbar->SetWidth(std::max(1000.0, W - 100));
    cmdClose->SetLeft(picToolbar->Width() - 980);
    // With a height of 9000 the tabs start at 9000 - 360 - 450 = 8190. The view below starts at
    // 580 and is 9000 - 360 - 480 - 550 = 7610 high, so it ends just there; change these figures
    // together.
    tabPreview->Move(80, H - kTabHeight - 450, std::max(1000.0, W - 120), kTabHeight);
    picPageNum->SetLeft(picChild->Left() + picChild->Width() / 2 - picPageNum->Width() / 2);
    placeGuides();
    const double viewWidth = picParent->Width(), viewHeight = picParent->Height();
    picParent->Move(80, kToolbarHeight + 100, std::max(1000.0, W - 120),
                    std::max(1000.0, H - kTabHeight - kToolbarHeight - 550));
    // picParent_Resize may enlarge the form and so lead back here; calling it only after a real
    // change of size ends that chain.
    if (picParent->Width() != viewWidth || picParent->Height() != viewHeight) picParent_Resize();
}

void frmPreview::placeGuides()
{
    const double z = ZoomPercent / 100.0;
    const double left = picChild->Left(), top = picChild->Top();
    const double width = picChild->Width(), height = picChild->Height();
    // Offsets scale with the zoom and count from the nearer edge: at 50 % a page 6120 wide has its
    // right guide 6120 - 280 = 5840 from the left and its left guide at 160.
    picV1(0)->Move(left + width - z * RightGuideOffset, top, 15, height);
    picV1(1)->Move(left + z * LeftGuideOffset, top, 15, height);
    picH(0)->Move(left + 10, top + z * TopGuideOffset, std::max(15.0, width - 20), 15);
    picH(1)->Move(left + 10, top + height - z * BottomGuideOffset, std::max(15.0, width - 20), 15);
    for (int i = 0; i < 2; ++i) {
        Line1(i)->SetPoints(0, 0, 0, picV1(i)->Height());
        Line2(i)->SetPoints(0, 0, picH(i)->Width(), 0);
    }
}

void frmPreview::picParent_Resize()
{
    // The preview is not made smaller than a page can be looked at in.
    if (WindowState() == vbNormal) {
        if (Width() < 12000) SetWidth(12000);
        if (Height() < 8000) SetHeight(8000);
    }
    // The bars are 255 twips (17 dots) thick, and the corner box covers the square where they
    // meet. SetScrollBars comes last because the ranges depend on the view's size.
    vscPreview->Move(picParent->Width() - 255, 20, 255, picParent->Height() - 255);
    hscPreview->Move(20, picParent->Height() - 255, picParent->Width() - 255, 255);
    imgCorner->Move(picParent->Width() - 255, picParent->Height() - 255, 255, 255);
    SetScrollBars();
}

// Setting KeyCode to 0 marks a key as used. Page Up and Page Down go to the top and bottom of the
// current page; they do not change pages.
void frmPreview::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    switch (KeyCode) {
    case vbKeyEscape:
        KeyCode = 0;
        Unload();
        break;
    case vbKeyAdd:
        KeyCode = 0;
        ZoomIn();
        CenterPages();
        break;
    case vbKeySubtract:
        KeyCode = 0;
        ZoomOut();
        CenterPages();
        break;
    case vbKeyPageUp:
        KeyCode = 0;
        if (vscPreview->Visible()) vscPreview->SetValue(vscPreview->Min());
        break;
    case vbKeyPageDown:
        KeyCode = 0;
        if (vscPreview->Visible()) vscPreview->SetValue(vscPreview->Max());
        break;
    default:
        break;
    }
}

void frmPreview::btnPreview_Click(int Index)
{
    // The numbers are those of the button table in Design; a button added there needs its case
    // here.
    switch (Index) {
    case 0:
        Print();
        break;
    case 1:
        ZoomIn();
        break;
    case 2:
        ZoomOut();
        break;
    default:
        break;
    }
}

void frmPreview::cboPercent_Click()
{
    if (!fillingZoomList_) {
        // Goes back to the page's top left corner first, since the old scroll positions do not fit
        // the new size.
        vscPreview->SetValue(0);
        hscPreview->SetValue(0);
        QString text = cboPercent->Text();
        // Drops the percent sign, so that "90%" reads as 90.
        text.chop(1);
        ZoomPercent = text.toInt();
        PictureShow();
    }
    Form_Resize();
}

// The list runs from large to small, so zooming in goes up one entry: 100 % at entry 10 becomes
// 110 % at entry 9. At entry 0, 200 %, nothing happens. ZoomPercent moves by the same 10 as the
// list, and both must stay in step.
void frmPreview::ZoomIn()
{
    if (cboPercent->ListIndex() > 0) {
        ZoomPercent += 10;
        cboPercent->SetListIndex(cboPercent->ListIndex() - 1);
    }
}

void frmPreview::ZoomOut()
{
    if (cboPercent->ListIndex() + 1 < cboPercent->ListCount()) {
        ZoomPercent -= 10;
        cboPercent->SetListIndex(cboPercent->ListIndex() + 1);
    }
}

void frmPreview::Slider1_Change()
{
    const int n = Slider1->Value();
    // Slider pages count from 1, tabs from 0. Slider and tab set each other, and acting only on a
    // difference keeps them from calling back and forth.
    if (tabPreview->Tab() != n - 1) {
        tabPreview->SetTab(n - 1);
        CenterPages();
    }
    Label2->SetCaption(QStringLiteral("Page %1 of %2").arg(n).arg(Slider1->Max()));
    if (n == Slider1->Min()) {
        cmdPrevious->SetEnabled(false);
        cmdStart->SetEnabled(false);
        cmdNext->SetEnabled(true);
        cmdEnd->SetEnabled(true);
    } else if (n == Slider1->Max()) {
        cmdPrevious->SetEnabled(true);
        cmdStart->SetEnabled(true);
        cmdNext->SetEnabled(false);
        cmdEnd->SetEnabled(false);
    } else {
        for (CommandButton *b : {cmdPrevious.get(), cmdStart.get(), cmdNext.get(), cmdEnd.get()})
            b->SetEnabled(true);
    }
}

void frmPreview::tabPreview_Click()
{
    const int n = tabPreview->Tab() + 1;
    vscPreview->SetValue(0);
    hscPreview->SetValue(0);
    if (Slider1->Value() != n) Slider1->SetValue(n);
    ShowPage(n);
}

// Keeps a reading of the result for Print to compare with a fresh one. The number is trimmed
// before it is stored, so both readings use the same key; an empty one turns the comparison off.
void frmPreview::ShowsResultOf(const QString &requestNum, const QString &revenueId)
{
    shownRequest_ = requestNum.trimmed();
    shownRevenue_ = revenueId;
    shownResult_ = common::ReadResultOnFile(shownRequest_, shownRevenue_);
}

void frmPreview::Print()
{
    if (!shownRequest_.isEmpty() &&
        common::WithdrawnSince(shownResult_, common::ReadResultOnFile(shownRequest_, shownRevenue_))) {
        // Its own message leaves the preview open.
        printing_ = true;
        MsgBox(QStringLiteral("This result was cancelled at another workstation after this window opened it. "
                              "Nothing was printed or released.\n\nPlease close this window and open the "
                              "request again from the worklist."),
               vbExclamation, common::ProgramTitle);
        printing_ = false;
        return;
    }
    PreviewRequest request;
    request.requestNum = txtReqNum->Text();
    request.hospNum = txtHospNum->Text();
    request.revenueId = txtRevID->Text();
    request.gtype = txtgtpe->Text();
    request.requestStatus = txtReqStat->Text();
    request.userId = txtUserid->Text();
    request.revType = txtrevType->Text();
    // A second check for PrintFromPreview to make while it works, since the result can be
    // withdrawn after the test above. It captures this, so it must not be used once the form is
    // gone.
    if (!shownRequest_.isEmpty())
        request.withdrawnSinceShown = [this] {
            return common::WithdrawnSince(shownResult_,
                                          common::ReadResultOnFile(shownRequest_, shownRevenue_));
        };
    // Windows opened during printing would otherwise let Form_Deactivate close the preview in the
    // middle of the job.
    printing_ = true;
    const bool printed = PrintFromPreview(request);
    printing_ = false;
    // A print that did not happen leaves the preview open to try again.
    if (printed) Unload();
}

} // namespace resultprint
