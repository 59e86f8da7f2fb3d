#pragma once
// The result windows that show a list of a patient's texts beside the one
// picked (earlier results, a result's kept history): a title band with the
// department buttons, the list in its frame on the left, the text in its
// frame on the right taking the rest of the window.
//
//   lookups::DesignResultPanes(*this, panes(), "Previous Results", 4000);    // Design
//   lookups::ShowResultPaneSections(panes());                                // Form_Load
//   lookups::ResizeResultPanes(*this, panes(), 1000);                        // Form_Resize

#include "platform/forms/forms.h"

#include <QString>

#include <initializer_list>
#include <utility>

namespace platform {
class RichTextBox;
}

namespace lookups {

struct ResultPanes {
    platform::Shape &header;
    platform::Label &title;
    platform::CtlArray<platform::OptionButton> &departments;
    platform::Shape &listFrame;
    platform::FlexGrid &list;
    platform::Shape &textFrame;
    platform::RichTextBox &text;
};

// Department buttons 1 to 11.
inline constexpr int LastResultPaneDepartment = 11;

// The designed window: caption, size, the title band with its title
// (`titleWidth` wide), the hidden department buttons, the list (one fixed
// row and column, picked by row) and the text.
void DesignResultPanes(platform::Form &window, const ResultPanes &panes, const QString &caption,
                       double titleWidth);
// With the sections unified: the colour scheme on the band, frames and
// buttons, and one button per section the user may open.
void ShowResultPaneSections(const ResultPanes &panes);
// The list keeps its width; the text takes the rest, `textInset` inside the
// window's edges.
void ResizeResultPanes(platform::Form &window, const ResultPanes &panes, double textInset);
// Shows only the listed columns of the list, at their widths (a column the
// list does not have is passed over); every other column is hidden.
void ShowOnlyColumns(platform::FlexGrid &list, std::initializer_list<std::pair<int, int>> widths);

} // namespace lookups
