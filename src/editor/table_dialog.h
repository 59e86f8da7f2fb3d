#pragma once
// "Create Table": rows, columns, one width for every column and centring, for
// the Insert Table command of the result editor and the template editor. The
// answer is left in editor::TableAnswer for the caller to read after the
// modal showing (editor/table_insert.h does both steps).

#include "platform/forms/forms.h"

#include <array>

namespace editor {

// Counts accepted by the dialog; the width table has one entry per column.
inline constexpr int kMaxTableCount = 22;
// The width box is in tens of twips: 1 to 2000 (up to about 14 inches).
inline constexpr double kMaxTableWidth = 2000;

struct TableChoice {
    bool TableCancelled = true;
    int TableRows = 0;
    int TableColumns = 0;
    // Entry c (1 to 22) is column c's width in twips; entry 0 is unused.
    std::array<double, kMaxTableCount + 1> TableColumnWidths{};
    bool TableCentered = false;
};
// The last answer of the dialog, kept until its next showing.
inline TableChoice TableAnswer;

// The number at the start of a text, rounded halves to even (2.5 -> 2).
int RoundCount(double value);

} // namespace editor

class frmTables : public platform::Form {
    RAD_FORM(frmTables)
public:
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtRows);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(TextBox, txtCol);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(TextBox, txtWidth);
    RAD_CONTROL(CommandButton, cmdSetWidth);
    RAD_CONTROL(CheckBox, chkCenter);
    RAD_CONTROL(CommandButton, cmdCancel);
    RAD_CONTROL(CommandButton, cmdOkay);

protected:
    void Design() override;
    void Form_Load() override;

private:
    bool countIsValid(platform::TextBox *box);
    void fillWidths();
    void cmdOkay_Click();
    void cmdCancel_Click();
};
