#pragma once
// The print preview: the pages of a composed result, drawn once into page
// pictures, shown zoomed (30 % to 200 %) one at a time; Print prints the
// staged result again to the printer, releases a verified result and logs
// the print, then closes. It also closes on Close, Escape, and when another
// window of the program becomes active.

#include "common/checks.h"
#include "platform/forms/forms.h"

#include <QImage>
#include <QPainter>

#include <deque>
#include <vector>

namespace resultprint {

class frmPreview : public platform::Form {
    RAD_FORM(frmPreview)
public:
    RAD_CONTROL(PictureBox, picToolbar);
    platform::CtlArray<platform::CommandButton> btnPreview{this, "btnPreview"};
    RAD_CONTROL(ComboBox, cboPercent);
    RAD_CONTROL(Slider, Slider1);
    RAD_CONTROL(CommandButton, cmdStart);
    RAD_CONTROL(CommandButton, cmdPrevious);
    RAD_CONTROL(CommandButton, cmdNext);
    RAD_CONTROL(CommandButton, cmdEnd);
    RAD_CONTROL(CommandButton, cmdClose);
    RAD_CONTROL(PictureBox, picParent);
    RAD_CONTROL(Image, picChild);
    RAD_CONTROL(Label, picture1); // right shadow
    RAD_CONTROL(Label, Label1);   // bottom shadow
    RAD_CONTROL(PictureBox, picPageNum);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(VScrollBar, vscPreview);
    RAD_CONTROL(HScrollBar, hscPreview);
    RAD_CONTROL(PictureBox, imgCorner);
    // The margin guides over the page: picV1 0 right and 1 left, each with
    // its vertical Line1; picH 0 top and 1 bottom, each with its Line2.
    platform::CtlArray<platform::PictureBox> picV1{this, "picV1"};
    platform::CtlArray<platform::PictureBox> picH{this, "picH"};
    platform::CtlArray<platform::Line> Line1{this, "Line1"};
    platform::CtlArray<platform::Line> Line2{this, "Line2"};
    RAD_CONTROL(TabControl, tabPreview);
    // The request Print prints again (hidden).
    RAD_CONTROL(TextBox, txtReqNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(TextBox, txtRevID);
    RAD_CONTROL(TextBox, txtgtpe);
    RAD_CONTROL(TextBox, txtReqStat);
    RAD_CONTROL(TextBox, txtUserid);
    RAD_CONTROL(TextBox, txtrevType);

    // Page n's picture (n from 1); page 1 exists from the start.
    void AddPage(int PageNumber);
    void SizePreview(long lWidth, long lHeight);
    // The painter of a page picture (index from 0), 15 twips to the dot.
    QPainter *PageSurface(int index);
    // Ends drawing on every page picture.
    void FinishPages();
    int PageCount() const { return int(pages_.size()); }
    const QImage &PageImage(int index) const { return pages_.at(size_t(index)); }
    void PictureShow();

    int ZoomPercent = 100;
    // The guides' distances from the page's edges at 100 %, in twips.
    int LeftGuideOffset = 320;
    int RightGuideOffset = 560;
    int TopGuideOffset = 440;
    int BottomGuideOffset = 600;
    int CurrentPage() const { return current_; }

    // The request's result the pages show, as it stands when they are
    // drawn: once another workstation has withdrawn it, Print prints and
    // releases nothing.
    void ShowsResultOf(const QString &requestNum, const QString &revenueId);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_Unload(int &Cancel) override;

private:
    void btnPreview_Click(int Index);
    void cboPercent_Click();
    void ZoomIn();
    void ZoomOut();
    void SetScrollBars();
    void picParent_Resize();
    // The four guides where the page image now lies.
    void placeGuides();
    void CenterPages();
    void Slider1_Change();
    void tabPreview_Click();
    void ShowPage(int page);
    void Print();

    std::deque<QImage> pages_; // drawn on while pages are added: they must stay put
    std::vector<std::unique_ptr<QPainter>> painters_;
    bool fillingZoomList_ = false;
    bool printing_ = false;
    int current_ = 1;
    QString shownRequest_, shownRevenue_;
    common::ResultOnFile shownResult_;
};

} // namespace resultprint
