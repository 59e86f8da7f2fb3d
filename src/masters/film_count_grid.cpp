/*
 * Lets a user edit film counts in a grid through one text box laid over the current cell, and
 * reads the column back as numbers. Attach wires the handlers; from then on the grid's current row
 * and column are the only record of which cell the box edits. Typed text goes straight into the
 * cell, so the readers need only the grid. They take row 0 as headings and rows 1 to 8 as counts,
 * the arrangement LayOutFilmGrid makes.
 */
#include "masters/film_count_grid.h"

#include "platform/forms/forms.h"

namespace masters {

namespace {

void enterCell(platform::FlexGrid &grid, platform::TextBox &entry)
{
    if (grid.Row() < grid.FixedRows() || grid.Col() < grid.FixedCols()) return;
    entry.SetText(grid.TextMatrix(grid.Row(), grid.Col()));
    // Cell positions are relative to the grid, so its own corner is added; a negative cell width
    // keeps the box's present width.
    entry.Move(grid.Left() + grid.CellLeft(), grid.Top() + grid.CellTop(),
               grid.CellWidth() < 0 ? entry.Width() : grid.CellWidth(), grid.CellHeight());
    entry.SetVisible(true);
    entry.raise();
    if (entry.Visible()) entry.SetFocus();
}

// Calls enterCell itself, so the box is refilled and placed whether or not setting the row raises
// EnterCell.
void moveTo(platform::FlexGrid &grid, platform::TextBox &entry, int row)
{
    entry.SetVisible(false);
    grid.SetRow(row);
    enterCell(grid, entry);
}

} // namespace

void FilmCountEditor::Attach(platform::FlexGrid &grid, platform::TextBox &entry)
{
    entry.SetVisible(false);
    platform::FlexGrid *g = &grid;
    platform::TextBox *e = &entry;
    grid.Click = [g, e] { enterCell(*g, *e); };
    grid.EnterCell = [g, e] { enterCell(*g, *e); };
    grid.LeaveCell = [e] { e->SetVisible(false); };
    // The cell holds exactly what is typed; it becomes a count on saving.
    entry.Change = [g, e] {
        if (g->Row() >= g->FixedRows() && g->Row() < g->Rows() && g->Col() >= g->FixedCols())
            g->SetTextMatrix(g->Row(), g->Col(), e->Text());
    };
    // Selects the whole text, so the first key typed replaces the old count.
    entry.GotFocus = [e] {
        e->SetSelStart(0);
        e->SetSelLength(static_cast<int>(e->Text().size()));
    };
    entry.KeyDown = [g, e](int &KeyCode, int) {
        // On the first count row the key is left as it is; zeroing it marks a move already made.
        if (KeyCode == platform::vbKeyUp && g->Row() > g->FixedRows()) {
            moveTo(*g, *e, g->Row() - 1);
            KeyCode = 0;
        } else if (KeyCode == platform::vbKeyDown && g->Row() < g->Rows() - 1) {
            moveTo(*g, *e, g->Row() + 1);
            KeyCode = 0;
        }
    };
    entry.KeyPress = [g, e](int &KeyAscii) {
        if (KeyAscii != 13) return;
        // Enter is swallowed on the last row too, where the box stays put.
        KeyAscii = 0;
        if (g->Row() < g->Rows() - 1) moveTo(*g, *e, g->Row() + 1);
    };
}

void LayOutFilmGrid(platform::FlexGrid &grid, const FilmGridLayout &layout, int columns)
{
    grid.Clear();
    grid.SetRows(static_cast<int>(layout.rows.size()) + 1);
    grid.SetCols(columns);
    grid.SetFixedRows(1);
    grid.SetFixedCols(2);
    for (int c = 0; c < columns && c < layout.headings.size(); ++c)
        grid.SetTextMatrix(0, c, layout.headings.at(c));
    for (int r = 0; r < static_cast<int>(layout.rows.size()); ++r) {
        grid.SetTextMatrix(r + 1, 0, layout.rows[static_cast<size_t>(r)].first);
        grid.SetTextMatrix(r + 1, 1, layout.rows[static_cast<size_t>(r)].second);
    }
    grid.SetColWidth(0, 1000);
    grid.SetColWidth(1, 1800);
    for (int c = 2; c < columns; ++c)
        grid.SetColWidth(c, 1100);
}

std::optional<FilmCounts8> ReadGridCounts(const platform::FlexGrid &grid, int column, QString &refusal)
{
    FilmCounts8 counts{};
    // Row 3 fills counts[2]; rows the grid lacks stay 0, and the first unreadable cell ends the
    // reading.
    for (int row = 1; row <= 8 && row < grid.Rows(); ++row) {
        const QString text = grid.TextMatrix(row, column);
        const std::optional<int> count = CellCount(text);
        if (!count) {
            refusal = QStringLiteral("The count \"%1\" on row %2 (%3) is not a number of films: "
                                     "enter a count from -32768 to 32767.")
                          .arg(text.trimmed(), QString::number(row), grid.TextMatrix(row, 1));
            return std::nullopt;
        }
        counts[static_cast<size_t>(row - 1)] = *count;
    }
    return counts;
}

bool AnyCountAboveZero(const platform::FlexGrid &grid, int column)
{
    for (int row = 1; row <= 8 && row < grid.Rows(); ++row)
        if (CellNumber(grid.TextMatrix(row, column)) > 0) return true;
    return false;
}

} // namespace masters
