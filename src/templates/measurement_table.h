#pragma once
// A template's measurement table (left and right kidney, patient and normal
// values, seven rows), kept per template code and section: the floating
// frame of the template editor with its 13 heading and row-label boxes and
// its 28 value boxes, and what its commands do. The editor hands over its
// controls each time it loads (frmInterpretBuild::designResultTable) and
// its "Result Table", "Update" and "Cancel" call Toggle, Update and Cancel
// with the code box's text.

#include "platform/forms/forms.h"

#include <QString>
#include <QStringList>

#include <array>

namespace templates {

struct MeasurementControls {
    platform::Frame *frame;
    platform::Label *title;  // "Examinations Without Result"
    platform::Label *update; // "Update"
    platform::Label *cancel; // "Cancel"
    std::array<platform::TextBox *, 2> heads;
    std::array<platform::TextBox *, 4> subHeads;
    std::array<platform::TextBox *, 7> rows;
    platform::CtlArray<platform::TextBox> *values; // entries 0 to 27, row by row
};

class MeasurementTable {
public:
    explicit MeasurementTable(const MeasurementControls &controls) : c_(controls) {}

    // Lays the frame out over the editor (hidden), with the default
    // headings and row labels, and Enter moving to the next box.
    void Design();
    // The value box of row r (1 to 7) and column c (1 to 4).
    platform::TextBox *Value(int row, int column);
    // The 13 headings and labels, then the 28 values: what a write stores.
    QStringList Boxes();
    // Empties all 41 boxes.
    void Clear();
    // "Result Table": hides a shown frame (emptying it); shows a hidden one,
    // read first from the stored table of the code when there is one.
    void Toggle(const QString &code);
    // "Update": stores the boxes under the code (when there is one) and
    // hides the frame; a failure is shown and leaves the frame as it was.
    void Update(const QString &code);
    // "Cancel": hides the frame and empties it; nothing is written.
    void Cancel();

private:
    MeasurementControls c_;
};

} // namespace templates
