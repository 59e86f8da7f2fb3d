/*
 * Stands in for a request window so that the real entry engine can run over an in-memory grid. The
 * rig turns a click, typing or a key press into engine calls; the engine answers by placing
 * editors on the recording host, which logs each placement as a line of text. Stops() then reads
 * that log back from where the last call left off.
 */
#include "support/table_cells.h"

namespace gridcells {

common::TableCells Empty(common::RequestKind kind, int lines)
{
    // The extra row is the header, so lines = 1 gives two rows and the first exam line is row 1.
    return common::TableCells(lines + 1, common::ColumnsOf(kind).count);
}

void Fill(common::GridCells &grid, int row, std::initializer_list<std::pair<int, QString>> cells)
{
    for (const auto &[col, text] : cells)
        grid.SetText(row, col, text);
}

} // namespace gridcells

void RecordingHost::show(const QString &what)
{
    placed << what;
    showing_ = what;
}

void RecordingHost::PlaceEntryBox(int row, int col, const QString &text)
{
    entryText = text;
    show(QStringLiteral("box %1:%2").arg(row).arg(col));
}

void RecordingHost::PlaceTypeCombo(int row, int col, const QString &type)
{
    show(QStringLiteral("combo %1:%2 %3").arg(row).arg(col).arg(type));
}

void RecordingHost::PlaceFilmButton(int row, int col)
{
    show(QStringLiteral("film %1:%2").arg(row).arg(col));
}

void RecordingHost::HideEditors()
{
    ++hides;
    showing_.clear();
}

EntryRig::EntryRig(common::RequestKind kind_, const requests::LayoutSwitches &switches, int lines)
    : kind(kind_), grid(gridcells::Empty(kind_, lines)),
      layout(kind_ == common::RequestKind::InPatient ? requests::InPatientLayout(switches)
                                                     : requests::OutPatientLayout(switches)),
      session(kind_, grid, layout), rules(requests::EntryRulesOf(kind_)),
      engine(requests::EntryContext{session, host, rules, ports}), c(common::ColumnsOf(kind_))
{
    for (int col = 0; col < layout.Cols(); ++col)
        grid.SetText(0, col, layout.columns[size_t(col)].header);
    ports.reapplyMarkUps = [this] { ++reapplied; };
    ports.computeTotal = [this] { ++totalled; };
    ports.getMarkUps = [this] { ++markUpsLoaded; };
    // Returning false refuses every code, yet the code is still noted in `priced`; a test that
    // needs one accepted replaces this callback.
    ports.validateExams = [this](const QString &code) {
        priced << code;
        return false;
    };
}

void EntryRig::At(int row, int col)
{
    grid.SetRow(row);
    grid.SetCol(col);
    engine.EnterCell();
}

void EntryRig::Type(const QString &text)
{
    // The host is set first, so an engine that reads the box back during EntryChanged finds the
    // same text.
    host.entryText = text;
    engine.EntryChanged(text);
}

void EntryRig::Enter()
{
    int key = 13;
    engine.EntryKeyPress(key);
}

int EntryRig::Key(int keyAscii)
{
    engine.EntryKeyPress(keyAscii);
    return keyAscii;
}

QString EntryRig::Stops()
{
    QStringList stops;
    // Hiding the editors adds nothing to `placed`, so it never shows as a stop. A test that clears
    // `placed` itself leaves stopsSeen_ too high, and the next placements can be skipped.
    for (int i = stopsSeen_; i < host.placed.size(); ++i) {
        // "box 1:2" -> "1:2", "combo 1:40 Routine" -> "1:40", "film 1:8" -> "film 1:8"
        const QStringList parts = host.placed[i].split(QLatin1Char(' '));
        stops << (parts[0] == QLatin1String("film") ? host.placed[i] : parts[1]);
    }
    stopsSeen_ = int(host.placed.size());
    return stops.join(QLatin1Char(' '));
}
