// The keys a clerk works the windows with, driven by keys alone: every key
// after the first goes where the focus is, as on the keyboard. One test per
// cause, over the windows that show it:
// - an option chosen with an arrow key leaves the focus where its click
//   puts it (Assessment Entry's WALK-IN, Pending Requests' sections);
// - Up and Down move a list just filled, whose current column is hidden
//   (Pending Requests, the cancellation's request list);
// - an arrow after a click on a row moves on from that row (the request
//   list, whose click makes the tick column current);
// - a window's heading is not painted over by the band or frame it lies on.
#include "assessment/assess_entry_fixture.h"

#include "app/frmhelp.h"
#include "assessment/frmwalkin.h"
#include "lookups/clsrequestsearch.h"
#include "lookups/frmsearchrequest.h"
#include "unitrequests/frmnursingrequest.h"
#include "unitrequests/nursing_rules.h"
#include "worklist/result_entry_link.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

class ClerkKeys : public AssessEntryTest {
protected:
    // The key pressed where the focus is.
    static void key(int keyCode)
    {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ui::Press(focused, keyCode);
    }
    static void type(const QString &text)
    {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ui::Type(focused, text);
    }
    // Pending Requests as the worklist's button shows it.
    void openPending(const std::function<void(frmNursingRequest &)> &user)
    {
        dialogs.OnShow<frmNursingRequest>(user);
        ASSERT_TRUE(worklist::NursingRequestWindow());
        worklist::NursingRequestWindow()();
    }
    void loadAllPending(frmNursingRequest &w)
    {
        dialogs.Answer("You want to load all pending requests?", platform::vbYes);
        ui::Click(w.cmdFind);
    }
    // The cancellation's request list of the X-ray section, shown for `user`.
    void openRequestList(const std::function<void(frmSearchRequest &)> &user)
    {
        dialogs.OnShow<frmSearchRequest>(user);
        lookups::clsRequestSearch search;
        search.RevenueID = QStringLiteral("XR");
        search.CancelMode = true;
        search.Validate(QString());
    }
    // Four X-ray requests of one slip for a patient of the list's own, made
    // once for the suite; the list shows them newest first.
    static void keyRequests()
    {
        if (scalar(
                QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE LastName = 'TECLADO'")) !=
            QLatin1String("0"))
            return;
        for (int i = 1; i <= 4; ++i)
            common::Run(QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, "
                                       "HospNum, IdNum, Code, Description, TransDate, LastName, FirstName, "
                                       "RequestDoctorCode) VALUES ('KEY%1', 'XR', 'C9090X', 'HKEY1', "
                                       "'100001', 'XR001', 'Chest PA', '2026-12-10 0%1:30:00', 'TECLADO', "
                                       "'Ana', 'D001')")
                            .arg(i));
    }
    // The list of the requests of the patients named so: the name typed,
    // Enter.
    static void listByName(frmSearchRequest &w, const QString &lastName)
    {
        ui::Choose(w.cmbSearch, "Last Name");
        ui::Type(w.txtSearch, lastName);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
    }
    static QString request(frmSearchRequest &w, int row)
    {
        return w.grdTable->TextMatrix(row, frmSearchRequest::ColRequest);
    }
};

TEST_F(ClerkKeys, AnOptionChosenWithAnArrowLeavesTheFocusWhereItsClickPutsIt)
{
    // Assessment Entry: from "Out Patients", Left chooses WALK-IN, whose click
    // hands the surname box the focus.
    open([&](frmAssess &w) {
        ASSERT_TRUE(w.optWalkin->isVisibleTo(&w));
        ui::Click(w.optReg);
        ui::Press(w.optReg, platform::vbKeyLeft);
        EXPECT_TRUE(w.optWalkin->Value());
        EXPECT_EQ(w.Label6->Caption(), "Walk-in Entry");
        type("dela cruz");
        EXPECT_EQ(w.txtSname->Text(), "DELA CRUZ");
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    // Pending Requests: the section before chosen with Left, whose click
    // hands the name box the focus.
    openPending([&](frmNursingRequest &w) {
        int current = -1, before = -1;
        for (int i = 1; i <= 11; ++i) {
            if (!w.optDepartment(i)->isVisibleTo(&w)) continue;
            if (w.optDepartment(i)->Value()) current = i;
            if (current < 0) before = i;
        }
        ASSERT_GE(current, 0);
        ASSERT_GE(before, 1) << "the demo clerk works more than one section";
        ui::Press(w.optDepartment(current), platform::vbKeyLeft);
        const int next = before;
        EXPECT_TRUE(w.optDepartment(next)->Value());
        EXPECT_EQ(common::Prog.CurrentRevenueID, w.optDepartment(next)->Tag);
        type("santos");
        EXPECT_EQ(w.txtName->Text().toUpper(), "SANTOS");
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(ClerkKeys, UpAndDownMoveAListJustFilled)
{
    // Pending Requests: the list leaves its last row current; Up moves to
    // the row above, and the panel follows it.
    openPending([&](frmNursingRequest &w) {
        loadAllPending(w);
        platform::FlexGrid &g = *w.grdRequest;
        const int last = g.Rows() - 1;
        ASSERT_GE(last, 3);
        ASSERT_EQ(g.Row(), last);
        ui::Press(w.grdRequest, platform::vbKeyUp);
        EXPECT_EQ(g.Row(), last - 1);
        EXPECT_EQ(w.lblRequestNum->Caption(), g.TextMatrix(last - 1, unitrequests::ward::RequestNum));
        key(platform::vbKeyUp);
        EXPECT_EQ(g.Row(), last - 2);
        key(platform::vbKeyDown);
        EXPECT_EQ(g.Row(), last - 1);
        EXPECT_EQ(w.lblRequestNum->Caption(), g.TextMatrix(last - 1, unitrequests::ward::RequestNum));
        ui::Click(w.cmdClose);
    });
    // The request list: Down from the search box goes into the list, whose
    // last row is current; Up moves to the row above, and Enter picks it.
    QString picked;
    keyRequests();
    openRequestList([&](frmSearchRequest &w) {
        listByName(w, QStringLiteral("TECLADO"));
        const int last = w.grdTable->Rows() - 1;
        ASSERT_GE(last, 2);
        ASSERT_EQ(w.grdTable->Row(), last);
        key(platform::vbKeyDown);
        ASSERT_EQ(QApplication::focusWidget(), w.grdTable.get());
        key(platform::vbKeyUp);
        EXPECT_EQ(w.grdTable->Row(), last - 1);
        picked = request(w, last - 1);
        key(platform::vbKeyReturn);
    });
    EXPECT_EQ(frmSearchRequest::Default().RequestNumbers, picked);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(ClerkKeys, AnArrowAfterAClickMovesOnFromTheRowClicked)
{
    // The request list: a click on a row ticks it and makes the tick column
    // current; Down then goes to the row below it, not to the first row.
    keyRequests();
    openRequestList([&](frmSearchRequest &w) {
        listByName(w, QStringLiteral("TECLADO"));
        const int last = w.grdTable->Rows() - 1;
        ASSERT_GE(last, 3);
        ui::ClickCell(w.grdTable, 2, frmSearchRequest::ColSlip);
        EXPECT_EQ(w.txtAccession->Text(), request(w, 2));
        key(platform::vbKeyDown);
        EXPECT_EQ(w.grdTable->Row(), 3);
        key(platform::vbKeyUp);
        key(platform::vbKeyUp);
        EXPECT_EQ(w.grdTable->Row(), 1);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The pixels of a control as the window paints it, and whether any of them
// is not the colour given (the text of a label drawn on its band).
bool paintsOtherThan(platform::Form &window, QWidget *control, QColor background)
{
    const QImage shot = window.grab().toImage();
    const QRect area(control->mapTo(&window, QPoint(0, 0)), control->size());
    int other = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixelColor(x, y).rgb() != background.rgb()) ++other;
    return other > 20;
}

// The opaque shapes of a window that lie over a control beside them.
QStringList controlsUnderShapes(platform::Form &window)
{
    QStringList covered;
    // The controls have no meta-object of their own: findChildren<Shape *>
    // would hand every widget over as a shape.
    for (QWidget *child : window.findChildren<QWidget *>()) {
        auto *shape = dynamic_cast<platform::Shape *>(child);
        if (!shape || shape->BackStyle != 1 || !shape->isVisible()) continue;
        const QObjectList siblings = shape->parentWidget()->children();
        const qsizetype at = siblings.indexOf(shape);
        for (qsizetype i = 0; i < at; ++i) {
            auto *below = qobject_cast<QWidget *>(siblings.at(i));
            if (!below || !below->isVisible() || dynamic_cast<platform::Shape *>(below)) continue;
            if (below->geometry().intersects(shape->geometry()))
                covered << below->objectName() + QStringLiteral(" under ") + shape->objectName();
        }
    }
    return covered;
}

TEST_F(ClerkKeys, AWindowsHeadingIsNotPaintedOverByItsBand)
{
    // The shortcut keys: "Result Entry" over the frame of the window.
    dialogs.OnShow<frmHelp>([&](frmHelp &w) {
        EXPECT_EQ(w.Label6->Caption(), "Result Entry");
        EXPECT_TRUE(paintsOtherThan(w, w.Label6, platform::ToQColor(w.Shape2->BackColor())));
        EXPECT_EQ(controlsUnderShapes(w), QStringList{});
        // The design's place stays.
        EXPECT_EQ(w.Label6->Left(), 240);
        EXPECT_EQ(w.Label6->Top(), 240);
        key(platform::vbKeyEscape);
    });
    frmHelp::Default().Show(platform::vbModal);
    // The windows with a title band.
    open([&](frmAssess &w) {
        EXPECT_EQ(controlsUnderShapes(w), QStringList{});
        ui::Click(w.cmdClose);
    });
    openPending([&](frmNursingRequest &w) {
        EXPECT_EQ(controlsUnderShapes(w), QStringList{});
        ui::Click(w.cmdClose);
    });
    dialogs.OnShow<frmWalkIn>([&](frmWalkIn &w) {
        EXPECT_EQ(controlsUnderShapes(w), QStringList{});
        ui::Click(w.cmdClose);
    });
    frmWalkIn::Default().Show(platform::vbModal);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
