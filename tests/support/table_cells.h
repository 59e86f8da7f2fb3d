#pragma once
// Exam grids in memory for the request-entry tests: empty grids of either
// window's layout, lines filled by column, a host that records where the
// engine placed its editors, and the engine wired to both.
//
//   EntryRig rig(common::RequestKind::InPatient);
//   rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.code, "XR001"}});
//   rig.At(1, rig.c.department);              // the clerk clicks the cell
//   rig.Enter();                              // ... and presses Enter
//   EXPECT_EQ(rig.host.Showing(), "box 1:2");

#include "common/request_grid.h"
#include "requests/entry_context.h"
#include "requests/entry_engine.h"
#include "requests/entry_host.h"
#include "requests/entry_rules.h"
#include "requests/grid_layout.h"
#include "requests/request_session.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace gridcells {

// A grid of the window's column count with `lines` empty lines below the
// header row.
common::TableCells Empty(common::RequestKind kind, int lines);

// Writes cells of one line.
void Fill(common::GridCells &grid, int row, std::initializer_list<std::pair<int, QString>> cells);

} // namespace gridcells

// A request window as the engine sees it: every placement recorded.
class RecordingHost : public requests::EntryHost {
public:
    // Each placement as "box r:c", "combo r:c Stat" or "film r:c".
    QStringList placed;
    int hides = 0;
    QString entryText;
    std::optional<bool> saveEnabled;
    bool gridEnabled = true;
    QString stayNumber, roomNumber;
    QString chargeCount;
    std::vector<int> removedLines;
    std::map<int, double> widths;

    // The editor showing now, as placed ("" when the editors are hidden).
    QString Showing() const { return showing_; }

    void PlaceEntryBox(int row, int col, const QString &text) override;
    void PlaceTypeCombo(int row, int col, const QString &type) override;
    void PlaceFilmButton(int row, int col) override;
    void HideEditors() override;
    QString EntryText() const override { return entryText; }
    void SetEntryText(const QString &text) override { entryText = text; }
    void SetColumnWidth(int col, double twips) override { widths[col] = twips; }
    void SetSaveCommandsEnabled(bool enabled) override { saveEnabled = enabled; }
    bool GridEnabled() const override { return gridEnabled; }
    QString StayNumber() const override { return stayNumber; }
    QString RoomNumber() const override { return roomNumber; }
    void ShowChargeCount(const QString &caption) override { chargeCount = caption; }
    void ProcessPendingEvents() override {}
    void LineRemoved(int row) override { removedLines.push_back(row); }

private:
    void show(const QString &what);
    QString showing_;
};

// The engine of one window over an in-memory grid, with a recording host and
// ports that count their calls (pricing accepts no code unless a test says
// otherwise).
struct EntryRig {
    explicit EntryRig(common::RequestKind kind, const requests::LayoutSwitches &switches = {}, int lines = 1);

    // Makes a cell current and enters it, as a click does.
    void At(int row, int col);
    // Types the whole text into the entry box.
    void Type(const QString &text);
    // Presses Enter in the entry box.
    void Enter();
    // Presses a key in the entry box; the key as the column lets it through.
    int Key(int keyAscii);
    void Fill(int row, std::initializer_list<std::pair<int, QString>> cells)
    {
        gridcells::Fill(grid, row, cells);
    }
    QString Cell(int row, int col) const { return grid.Text(row, col); }
    // The columns the editors were placed on, in order, since the last call.
    QString Stops();

    common::RequestKind kind;
    common::TableCells grid;
    requests::GridLayout layout;
    requests::RequestSession session;
    RecordingHost host;
    requests::EntryRules rules;
    requests::RequestPorts ports;
    requests::EntryEngine engine;
    const common::GridColumns &c;

    int reapplied = 0, totalled = 0, markUpsLoaded = 0;
    QStringList priced; // codes handed to pricing

private:
    int stopsSeen_ = 0;
};
