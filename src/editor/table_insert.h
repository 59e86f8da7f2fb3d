#pragma once
// Insert Table, shared by the result editor and the template editor: the
// "Create Table" dialog, then the table built into the box at its caret.
//
//   cmdInsert->Click = [this] { editor::InsertTableCommand(*txtInterpretation); };
//
// The building is a seam: the program installs its RTF table builder at
// start-up (SetTableBuilder); until then a plain builder writes the same
// table RTF through the codec.

#include <QString>

#include <functional>
#include <vector>

namespace platform {
class RichTextBox;
}

namespace editor {

struct TableShape {
    int rows = 0;
    int columns = 0;
    bool centered = false;
    std::vector<int> widths; // twips, one per column
};

using TableBuilder = std::function<void(platform::RichTextBox &box, const TableShape &shape)>;
// Installs the builder Insert Table uses; an empty one restores the plain one.
void SetTableBuilder(TableBuilder builder);

// The table's RTF text: "\par \trowd[\trqc]\trgaph108\trleft<left>" with a
// \cellx border per column (running totals from the left indent), empty
// cells, "\pard" CR LF "\par" CR LF at the end.
QString TableRtf(const TableShape &shape, int left = 36);
// The plain builder: TableRtf inserted at the caret, replacing the selection.
void InsertTableRtf(platform::RichTextBox &box, const TableShape &shape);

// The command: shows the dialog modal; unless it was cancelled, builds the
// table, puts the caret two characters after its old place and gives the box
// the focus. True when a table went in.
bool InsertTableCommand(platform::RichTextBox &box);

} // namespace editor
