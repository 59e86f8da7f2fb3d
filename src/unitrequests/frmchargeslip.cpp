/*
 * Takes one new charge slip number from the clerk and stores it for the current section. Design
 * lays out the controls, draws the picture button and connects the events, and Form_Load resets
 * the window's state. A save passes through a blank test, a look-up that the number is free, an
 * administrator's approval when Prog.SetupLoginID is set, and then the store. Each refusal goes
 * through refuse, which shows the message and returns the focus to the box, so the window stays
 * open for another try. The caller gets the result through Prog.ChargeSlipNumber, written after
 * the store has succeeded.
 */
#include "unitrequests/frmchargeslip.h"

#include "unitrequests/slip_rules.h"

#include "common/color_scheme.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

#include <QPainter>

using namespace platform;
using common::Prog;

namespace {

// The picture button's two looks: at rest and held down.
QPixmap closePicture(bool pressed)
{
    QPixmap picture(20, 20);
    picture.fill(pressed ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&picture);
    p.setPen(QPen(pressed ? Qt::white : Qt::black, 2));
    p.drawLine(5, 5, 15, 15);
    p.drawLine(15, 5, 5, 15);
    return picture;
}

} // namespace

void frmChargeSlip::Design()
{
    SetCaption(QString());
    SetBorderStyle(3);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(2);
    Move(0, 0, 4725, 1815);
    // Label4 and Label2 carry the same text 20 units apart, with Label4 in white, which gives the
    // shadow. Change the text or position of one and the other must follow.
    Place({{Frame2, nullptr, 60, 0, 4600, 900},
           {Shape2, Frame2, 0, 120, 4600, 330},
           {Label3, Frame2, 60, 160, 3800, 255, "  NEW CHARGESLIP NUMBER"},
           {imgControl, Frame2, 4280, 140, 300, 300},
           {Label1, Frame2, 120, 540, 1200, 255, "CHARGESLIP"},
           {txtNewCSlip, Frame2, 1380, 500, 3100, 330},
           {Label4, nullptr, 80, 960, 4500, 255,
            "Please use the number in your chargeslip  as your reference number"},
           {Label2, nullptr, 60, 940, 4500, 255,
            "Please use the number in your chargeslip  as your reference number"},
           {Image1, nullptr, 60, 1260, 300, 300},
           {Image2, nullptr, 400, 1260, 300, 300}});
    ButtonRow(4600, 1260, {{cmdSave, "&Save"}, {cmdClose, "&Close"}}, 1100);
    Label3->SetFontBold(true);
    Label4->SetForeColor(0xFFFFFF);
    txtNewCSlip->SetMaxLength(10);
    txtNewCSlip->SetForeColor(0x0000FF);
    txtNewCSlip->SetBackColor(0xE0E0E0);
    txtNewCSlip->SetFontBold(true);
    // The order matters: the list counts from 1, so picture 1 is the button at rest and picture 2
    // the button held down, as the mouse handlers and Form_Load expect.
    ImageList1->Add(closePicture(false));
    ImageList1->Add(closePicture(true));

    txtNewCSlip->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyReturn) cmdSave->SetFocus();
    };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    imgControl->MouseDown = [this](int, int, double, double) {
        imgControl->SetPicture(ImageList1->Picture(2));
    };
    imgControl->MouseUp = [this](int, int, double, double) {
        imgControl->SetPicture(ImageList1->Picture(1));
    };
    imgControl->Click = [this] { Unload(); };
}

void frmChargeSlip::Form_Load()
{
    saved_ = false;
    common::ApplyColorScheme({this, Shape2, nullptr});
    // Needs the list already filled, so Design has to run before this.
    imgControl->SetPicture(ImageList1->Picture(1));
}

void frmChargeSlip::refuse(const QString &message, int style, const QString &title)
{
    MsgBox(message, style, title);
    txtNewCSlip->SetFocus();
}

bool frmChargeSlip::CheckChargeSlip(const QString &number)
{
    return unitrequests::ChargeSlipIsFree(number);
}

void frmChargeSlip::cmdSave_Click()
{
    const QString entry = txtNewCSlip->Text();
    // A box of nothing but spaces counts as blank.
    if (entry.trimmed().isEmpty()) {
        refuse(QStringLiteral("Cannot save a blank chargelip number."), vbInformation,
               QStringLiteral("NOTICE"));
        return;
    }
    const QString used = QStringLiteral("Chargeslip number already used.");
    const int usedStyle = vbInformation | vbCritical;
    if (!CheckChargeSlip(entry)) {
        refuse(used, usedStyle, QStringLiteral("ERROR"));
        return;
    }
    // Asked after the checks, so an administrator is not called for a number that would be
    // refused. A declined approval ends the save without a message, and the entry stays in the
    // box.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    const QString employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        unitrequests::StoreChargeSlip(Prog.CurrentRevenueID, entry, employee);
    } catch (const DbError &e) {
        // Another workstation stored it since the check: the server keeps
        // each number once.
        refuse(DbErrorText(e), usedStyle, QStringLiteral("ERROR"));
        return;
    }
    MsgBox(QStringLiteral("New chargeslip number is saved."), vbInformation | vbExclamation,
           QStringLiteral("SUCCESS"));
    Prog.ChargeSlipNumber = entry;
    Unload();
}

void frmChargeSlip::cmdClose_Click()
{
    if (saved_) {
        Unload();
        return;
    }
    refuse(QStringLiteral("Unable to proceed if Chargeslip number is blank."), vbInformation,
           QStringLiteral("ERROR"));
}
