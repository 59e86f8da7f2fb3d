/*
 * Drives one window design for two consignment lists, each derived form supplying its list through
 * List(). Design takes captions and the column count from that list, and LoadList fills the grid
 * when the form loads and again after each successful add. Database errors are shown by the event
 * handlers, not by LoadList itself.
 */
#include "setup/consign_window.h"

#include "setup/consign_lists.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

const setup::ConsignList &frmInvConsign::List() const
{
    return setup::GeneralConsignList();
}

const setup::ConsignList &frmCathLabCon::List() const
{
    return setup::CathLabConsignList();
}

void frmConsignBase::Design()
{
    const setup::ConsignList &list = List();
    FixedDialog(*this, QString::fromLatin1(list.caption), 9600, 6400);
    Place({{lblCode, nullptr, 240, 280, 1300, 255, "Item Code:"},
           {Text1, nullptr, 1600, 240, 2400, 315},
           {lblSecond, nullptr, 240, 700, 1300, 255, list.secondCaption},
           {Text2, nullptr, 1600, 660, 5000, 315},
           {cmdSave, nullptr, 7400, 620, 1800, 435, "ADD ITEM"},
           {lblList, nullptr, 240, 1260, 4000, 255, "Inventory Consignment List:"},
           {grdDetails, nullptr, 240, 1560, 9000, 4300}});
    grdDetails->SetFixedRows(1);
    grdDetails->SetFixedCols(0);
    grdDetails->SetRows(1);
    grdDetails->SetCols(static_cast<int>(list.widths.size()));
    // Tab order follows the typing order: code, second box, add button.
    int tab = 0;
    for (ControlEvents *c : std::initializer_list<ControlEvents *>{Text1.get(), Text2.get(), cmdSave.get()})
        c->SetTabIndex(tab++);
    cmdSave->Click = [this] { cmdSave_Click(); };
}

void frmConsignBase::Form_Load()
{
    common::ApplyColorScheme({this, nullptr, nullptr});
    // A failed read is reported and the load carries on, so the window still opens.
    try {
        LoadList();
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The consignment list could not be read: ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
    }
}

// Lets DbError pass to its callers, Form_Load and cmdSave_Click, which show it in their own
// messages.
void frmConsignBase::LoadList()
{
    const setup::ConsignList &list = List();
    grdDetails->Clear();
    grdDetails->SetRows(1);
    Recordset rs = common::Open(list.grid());
    if (!rs.Eof()) grdDetails->SetDataSource(rs);
    rs.Close();
    // Widths are set after the data source, which may change the number of columns. The double
    // bound keeps the loop inside both the grid and the width list.
    for (int col = 0; col < grdDetails->Cols() && col < static_cast<int>(list.widths.size()); ++col)
        grdDetails->SetColWidth(col, list.widths[col]);
}

void frmConsignBase::cmdSave_Click()
{
    const setup::ConsignList &list = List();
    if (Text1->Text().trimmed().isEmpty()) return;
    try {
        const auto listedAlready = [] {
            MsgBox(QStringLiteral("Format Already Exist."), vbInformation, QStringLiteral("MESSAGE"));
        };
        // Checked before the authorization, so nobody is asked for an administrator over a code
        // that is already listed.
        if (setup::ConsignItemExists(list, Text1->Text())) return listedAlready();
        if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
        // The code may have been stored elsewhere since the check above, for instance while the
        // administrator prompt was open, so a false here gives the same message.
        if (!setup::AddConsignItem(list, Text1->Text(), Text2->Text(), common::UserEmployeeCode()))
            return listedAlready();
        MsgBox(QStringLiteral("Data Successfully Added."), vbInformation, QStringLiteral("Message"));
        LoadList();
        // The general list has this flag off: its boxes keep their text after an add, and pressing
        // the button again reports the code as existing.
        if (list.clearAfterAdd) {
            Text1->SetText(QString());
            Text2->SetText(QString());
        }
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbCritical, common::ProgramTitle);
    }
}
