/*
 * Asks for a password and, on Enter, compares it with the one in the database, leaving the answer
 * in canAccess_ for the caller.
 */
#include "app/frmaccess.h"

#include "app/statements.h"
#include "common/session.h"

using namespace platform;

void frmAccess::Design()
{
    SetCaption(QStringLiteral("ENTER PASSWORD :"));
    SetBorderStyle(3);
    Move(0, 0, 3800, 1000);
    txtPassword->Move(120, 120, 3400, 315);
    txtPassword->SetPasswordChar(QStringLiteral("*"));
    txtPassword->KeyPress = [this](int &k) { txtPassword_KeyPress(k); };
}

void frmAccess::txtPassword_KeyPress(int &KeyAscii)
{
    // Each key first withdraws the answer, so only an Enter that matches leaves it true.
    canAccess_ = false;
    if (KeyAscii != vbKeyReturn) return;
    KeyAscii = 0;
    platform::Recordset rs = common::Open(app::statements::InstitutionPassword());
    // Exact comparison: case and blanks count, and Null matches nothing.
    if (!rs.Eof() && !rs.IsNull(QStringLiteral("OPDPassword")))
        canAccess_ = rs.Text(QStringLiteral("OPDPassword")) == txtPassword->Text();
    rs.Close();
    // Closes on a mismatch too: one showing allows one try.
    Unload();
}
