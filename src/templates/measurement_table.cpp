/*
 * Lays out and runs a floating grid of 41 text boxes that is loaded from and saved to one stored
 * row per template code and section. Design must come first, as it places the boxes and sets up
 * the Enter chain; after that the frame's visibility is the state that Toggle acts on. The boxes
 * themselves hold the data, with no copy kept beside them. Reading and writing both rely on one
 * fixed order: two headings, four subheadings, seven row labels, then the values row by row.
 */
#include "templates/measurement_table.h"

#include "templates/statements.h"

#include "common/session.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"

using namespace platform;

namespace templates {

namespace {
// The colours are in blue, green, red order: 0xC0FFFF is full red and green with less blue, a pale
// yellow.
constexpr long HeadingGrey = 0xC0C0C0;
constexpr long SubHeadingGrey = 0xE0E0E0;
constexpr long FrameYellow = 0xC0FFFF;
// The columns are 1410 apart and 1402 wide, which leaves a gap of 8 between boxes.
constexpr double ColumnLeft[] = {2400, 3810, 5220, 6630};
constexpr double ColumnWidth = 1402;
constexpr double BoxHeight = 285;

const char *const DefaultHeads[] = {"LEFT KIDNEY", "RIGHT KIDNEY"};
const char *const DefaultSubHeads[] = {"Patient (mm)", "Normal Value", "Patient (mm)", "Normal Value"};
// Seven entries, one per row box; the last three are blank for labels of the user's own.
const char *const DefaultRows[] = {"Length", "Width", "Thickness", "Cort. Thickness", "", "", ""};
} // namespace

TextBox *MeasurementTable::Value(int row, int column)
{
    // Turns the 1-based position into the 0-based index: row 2, column 3 is 4 * 1 + 2 = 6, and row
    // 7, column 4 is 27, the last. The arguments are not checked, so callers must keep within 7
    // and 4.
    return (*c_.values)(4 * (row - 1) + (column - 1));
}

void MeasurementTable::Design()
{
    Frame *frame = c_.frame;
    frame->Move(2010, 2310, 8145, 3735);
    frame->SetBackColor(FrameYellow);
    frame->SetVisible(false);
    auto place = [frame](TextBox *box, double left, double top, double width) {
        // The container is set before the move so that the position counts from the frame's
        // corner.
        box->SetContainer(frame);
        box->Move(left, top, width, BoxHeight);
    };
    c_.title->SetContainer(frame);
    c_.title->Move(90, 240, 4000, BoxHeight);
    c_.title->SetCaption(QStringLiteral("Examinations Without Result"));
    c_.update->SetContainer(frame);
    c_.update->Move(6300, 240, 700, BoxHeight);
    c_.update->SetCaption(QStringLiteral("Update"));
    c_.cancel->SetContainer(frame);
    c_.cancel->Move(7100, 240, 800, BoxHeight);
    c_.cancel->SetCaption(QStringLiteral("Cancel"));

    std::vector<TextBox *> order;
    for (int i = 0; i < 2; ++i) {
        // A heading spans two value columns: the first starts at 2400, the second at 5220, above
        // columns 1 and 3.
        place(c_.heads[i], ColumnLeft[2 * i], 690, 2805);
        c_.heads[i]->SetBackColor(HeadingGrey);
        c_.heads[i]->SetText(QString::fromLatin1(DefaultHeads[i]));
        order.push_back(c_.heads[i]);
    }
    for (int i = 0; i < 4; ++i) {
        place(c_.subHeads[i], ColumnLeft[i], 990, ColumnWidth);
        c_.subHeads[i]->SetBackColor(SubHeadingGrey);
        c_.subHeads[i]->SetText(QString::fromLatin1(DefaultSubHeads[i]));
        order.push_back(c_.subHeads[i]);
    }
    for (int r = 1; r <= 7; ++r) {
        // Row 1 stands at 1290 and row 7 at 3090, so its lower edge, 3375, is still inside the
        // frame's height of 3735.
        const double top = 1290 + 300 * (r - 1);
        TextBox *label = c_.rows[r - 1];
        place(label, 90, top, 2295);
        label->SetBackColor(HeadingGrey);
        label->SetText(QString::fromLatin1(DefaultRows[r - 1]));
        order.push_back(label);
        for (int col = 1; col <= 4; ++col) {
            TextBox *value = Value(r, col);
            place(value, ColumnLeft[col - 1], top, ColumnWidth);
            value->SetText(QString());
            order.push_back(value);
        }
    }
    // Enter moves on, as Tab does.
    for (size_t i = 0; i < order.size(); ++i) {
        // The modulo closes the ring: from box 40 the next is 41 % 41 = 0, the first heading. Each
        // handler keeps its own pointer, because the vector is gone once Design returns.
        TextBox *next = order[(i + 1) % order.size()];
        order[i]->SetTabIndex(static_cast<int>(i));
        order[i]->KeyPress = [next](int &KeyAscii) {
            if (KeyAscii != vbKeyReturn) return;
            KeyAscii = 0;
            next->SetFocus();
        };
    }
}

QStringList MeasurementTable::Boxes()
{
    // The order is a contract with the stored procedure, which takes the boxes by position; moving
    // a loop would store texts under the wrong columns.
    QStringList boxes;
    for (TextBox *box : c_.heads)
        boxes << box->Text();
    for (TextBox *box : c_.subHeads)
        boxes << box->Text();
    for (TextBox *box : c_.rows)
        boxes << box->Text();
    for (int k = 0; k < 28; ++k)
        boxes << (*c_.values)(k)->Text();
    return boxes;
}

void MeasurementTable::Clear()
{
    for (TextBox *box : c_.heads)
        box->SetText(QString());
    for (TextBox *box : c_.subHeads)
        box->SetText(QString());
    for (TextBox *box : c_.rows)
        box->SetText(QString());
    for (int k = 0; k < 28; ++k)
        (*c_.values)(k)->SetText(QString());
}

void MeasurementTable::Toggle(const QString &code)
{
    // Hiding this way drops unsaved typing, just as Cancel does.
    if (c_.frame->Visible()) {
        c_.frame->SetVisible(false);
        Clear();
        return;
    }
    if (!code.isEmpty()) {
        Recordset rs;
        try {
            rs = common::Open(sql::ReadMeasurementTable(code, common::Prog.CurrentRevenueID));
        } catch (const DbError &e) {
            MsgBox(DbErrorText(e), vbCritical, lookups::AppTitle);
            // A failed read leaves the frame hidden and the boxes untouched.
            return;
        }
        if (rs.IsOpen() && !rs.Eof()) {
            QStringList labels;
            for (int i = 1; i <= 13; ++i)
                labels << rs.Text(QStringLiteral("FieldName%1").arg(i));
            // One counter runs through the three groups: labels 0 and 1 are headings, 2 to 5
            // subheadings, 6 to 12 row labels, from FieldName1 to FieldName13.
            int i = 0;
            for (TextBox *box : c_.heads)
                box->SetText(labels.at(i++));
            for (TextBox *box : c_.subHeads)
                box->SetText(labels.at(i++));
            for (TextBox *box : c_.rows)
                box->SetText(labels.at(i++));
            // The values are read by position, fields 17 to 44, so the procedure's column order
            // matters here.
            for (int k = 0; k < 28; ++k)
                (*c_.values)(k)->SetText(rs.Text(k + 17));
        }
    }
    c_.frame->SetVisible(true);
}

void MeasurementTable::Update(const QString &code)
{
    if (!code.isEmpty()) {
        try {
            common::Run(sql::WriteMeasurementTable(code, common::Prog.CurrentRevenueID, Boxes()));
        } catch (const DbError &e) {
            MsgBox(DbErrorText(e) + QStringLiteral(" (append.Interpretation) "), vbOKOnly);
            // Leaving before the frame is hidden keeps the typed values on screen for another try.
            return;
        }
    }
    c_.frame->SetVisible(false);
}

void MeasurementTable::Cancel()
{
    c_.frame->SetVisible(false);
    Clear();
}

} // namespace templates
