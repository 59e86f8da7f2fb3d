#include "editor/table_insert.h"

#include "editor/table_dialog.h"
#include "platform/richtext/richtextbox.h"

#include <cmath>
#include <limits>

namespace editor {

namespace {

TableBuilder &installed()
{
    static TableBuilder builder;
    return builder;
}

} // namespace

void SetTableBuilder(TableBuilder builder)
{
    installed() = std::move(builder);
}

QString TableRtf(const TableSpec &spec, int left)
{
    if (spec.rows <= 0 || spec.columns <= 0) return QString();
    QString rtf = QStringLiteral("\\par \\trowd");
    if (spec.centered) rtf += QStringLiteral("\\trqc");
    rtf += QStringLiteral("\\trgaph108\\trleft") + QString::number(left);
    qint64 border = left;
    for (int c = 0; c < spec.columns; ++c) {
        border += c < static_cast<int>(spec.widths.size()) ? spec.widths[c] : 1600;
        rtf += QStringLiteral("\\cellx") + QString::number(border);
    }
    rtf += QStringLiteral("\\pard");
    QString row = QStringLiteral("\\intbl");
    for (int c = 0; c < spec.columns; ++c)
        row += QStringLiteral(" \\cell");
    for (int r = 0; r < spec.rows; ++r)
        rtf += row + QStringLiteral("\\row\r\n");
    rtf += QStringLiteral("\\pard\r\n\\par\r\n");
    return rtf;
}

void InsertTableRtf(platform::RichTextBox &box, const TableSpec &spec)
{
    const QString table = TableRtf(spec);
    if (table.isEmpty()) return;
    box.SetSelRTF(QStringLiteral("{\\rtf1\\ansi\\deff0 ") + table + QStringLiteral("}"));
}

bool InsertTableCommand(platform::RichTextBox &box)
{
    frmTables::Default().Show(platform::vbModal);
    if (TableAnswer.TableCancelled) return false;
    const int caret = box.SelStart();
    TableSpec spec;
    spec.columns = std::clamp(TableAnswer.TableColumns, 0, kMaxTableCount);
    spec.rows = TableAnswer.TableRows;
    spec.centered = TableAnswer.TableCentered;
    for (int c = 1; c <= spec.columns; ++c) {
        const double w = std::round(TableAnswer.TableColumnWidths[c]);
        spec.widths.push_back(static_cast<int>(std::clamp<double>(w, 0, std::numeric_limits<int>::max())));
    }
    box.setUpdatesEnabled(false);
    if (installed())
        installed()(box, spec);
    else
        InsertTableRtf(box, spec);
    box.SetSelStart(std::min(caret + 2, box.TextLength()));
    box.setFocus();
    box.setUpdatesEnabled(true);
    return true;
}

} // namespace editor
