/*
 * Runs Insert Table: shows the dialog, turns its answer into a TableShape and has the installed
 * builder, or the plain RTF one, put the table into the box. The dialog's widths count from 1, the
 * shape's from 0.
 */
#include "editor/table_insert.h"

#include "editor/table_dialog.h"
#include "platform/richtext/richtextbox.h"

#include <cmath>
#include <limits>

namespace editor {

namespace {

TableBuilder &installedTableBuilder()
{
    // Created at first use, so a builder can be installed at any point of the start-up.
    static TableBuilder builder;
    return builder;
}

} // namespace

void SetTableBuilder(TableBuilder builder)
{
    installedTableBuilder() = std::move(builder);
}

QString TableRtf(const TableShape &shape, int left)
{
    if (shape.rows <= 0 || shape.columns <= 0) return QString();
    QString rtf = QStringLiteral("\\par \\trowd");
    if (shape.centered) rtf += QStringLiteral("\\trqc");
    rtf += QStringLiteral("\\trgaph108\\trleft") + QString::number(left);
    // \cellx takes right edges, not widths: left 36 with two columns of 3500 gives 3536 and 7036.
    // The 64-bit sum leaves room for large widths, and a column without a width gets 1600.
    qint64 border = left;
    for (int c = 0; c < shape.columns; ++c) {
        border += c < static_cast<int>(shape.widths.size()) ? shape.widths[c] : 1600;
        rtf += QStringLiteral("\\cellx") + QString::number(border);
    }
    rtf += QStringLiteral("\\pard");
    QString row = QStringLiteral("\\intbl");
    for (int c = 0; c < shape.columns; ++c)
        row += QStringLiteral(" \\cell");
    for (int r = 0; r < shape.rows; ++r)
        rtf += row + QStringLiteral("\\row\r\n");
    rtf += QStringLiteral("\\pard\r\n\\par\r\n");
    return rtf;
}

void InsertTableRtf(platform::RichTextBox &box, const TableShape &shape)
{
    const QString table = TableRtf(shape);
    // An empty table must not reach SetSelRTF, which would replace the selection.
    if (table.isEmpty()) return;
    box.SetSelRTF(QStringLiteral("{\\rtf1\\ansi\\deff0 ") + table + QStringLiteral("}"));
}

bool InsertTableCommand(platform::RichTextBox &box)
{
    frmTables::Default().Show(platform::vbModal);
    if (TableAnswer.TableCancelled) return false;
    // Read before the insertion moves the caret.
    const int caret = box.SelStart();
    TableShape shape;
    shape.columns = std::clamp(TableAnswer.TableColumns, 0, kMaxTableCount);
    shape.rows = TableAnswer.TableRows;
    shape.centered = TableAnswer.TableCentered;
    for (int c = 1; c <= shape.columns; ++c) {
        const double w = std::round(TableAnswer.TableColumnWidths[c]);
        // Limited before the cast, since converting an out-of-range double to int is undefined.
        shape.widths.push_back(static_cast<int>(std::clamp<double>(w, 0, std::numeric_limits<int>::max())));
    }
    box.setUpdatesEnabled(false);
    if (installedTableBuilder())
        installedTableBuilder()(box, shape);
    else
        InsertTableRtf(box, shape);
    box.SetSelStart(std::min(caret + 2, box.TextLength()));
    box.setFocus();
    box.setUpdatesEnabled(true);
    return true;
}

} // namespace editor
