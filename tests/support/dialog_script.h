#pragma once
// A scripted Dialogs for tests: every message box, input box, common dialog,
// popup menu and modal showing is recorded and answered from the script.
// Anything the script did not expect fails the test at once, naming what it
// said, and so does a scripted answer left unused when the script ends.
// What was not expected is left the way that goes no further: a message
// box as Esc leaves it (Cancel, Abort, No; OK of an OK box), an input or
// file dialog cancelled, a modal window closed. The window then gives up
// what it was doing rather than asking again (Retry) for ever; a program
// that still asks again and again is ended, naming the box, after
// UnexpectedLimit such boxes, as the test would never end.
//
//   ScriptedDialogs dialogs;                                   // installs itself
//   dialogs.Answer("Save changes?", platform::vbYes);          // the next message
//   dialogs.OnShow("frmSearch", [](platform::Form &f) {        // a modal window's user
//       auto &search = static_cast<frmSearch &>(f);
//       ui::Type(search.txtSearchStr, "SMITH");
//       ui::Click(search.cmdSelect);                           // it closes itself
//   });

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

class ScriptedDialogs : public platform::Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // The next message box: its text must contain `text` ("" matches any);
    // the box answers `answer`; `meanwhile`, when given, runs while the box
    // is up (what goes on elsewhere before the clerk answers).
    ScriptedDialogs &Answer(const QString &text, int answer = platform::vbOK,
                            std::function<void()> meanwhile = {});
    // The next input box: its prompt must contain `prompt`; nullopt cancels.
    ScriptedDialogs &AnswerInput(const QString &prompt, std::optional<QString> typed);
    ScriptedDialogs &AnswerOpenFile(std::optional<QString> path);
    // The next save dialog: `path` typed, the type the dialog opens on left
    // chosen; nullopt cancels. With `type`, the type of that caption
    // ("Excel workbook (*.xlsx)") is chosen from the dialog's list first.
    ScriptedDialogs &AnswerSaveFile(std::optional<QString> path);
    ScriptedDialogs &AnswerSaveFile(const QString &path, const QString &type);
    ScriptedDialogs &AnswerColor(std::optional<QColor> color);
    // The next print dialog: "Print to File (PDF)" with `pdfFile` and Print;
    // nullopt cancels.
    ScriptedDialogs &AnswerPrintToFile(std::optional<QString> pdfFile);
    // The next print dialog: "Print to File (PDF)" with the file the dialog
    // proposes, and Print.
    ScriptedDialogs &AnswerPrintToProposedFile();
    // The next print dialog: the printer `name` of the print service chosen,
    // and Print; `meanwhile` runs once the dialog is closed, before the job
    // is printed (the printer removed, its queue stopped...).
    ScriptedDialogs &AnswerPrinter(const QString &name, std::function<void()> meanwhile = {});
    // The same, the user choosing the paper `paper` and the orientation
    // `orientation` on the dialog's page set-up.
    ScriptedDialogs &AnswerPrinter(const QString &name, const QPageSize &paper,
                                   QPageLayout::Orientation orientation);

    // Acts as the user of a window shown modal (by window name); the window is
    // expected to be closed (hidden or unloaded) when the user returns.
    void OnShow(const QString &formName, std::function<void(platform::Form &)> user);
    template <class F> void OnShow(std::function<void(F &)> user)
    {
        OnShow(F::Default().Name(), [user](platform::Form &f) { user(static_cast<F &>(f)); });
    }
    // Chooses from a popup menu (by the menu's name).
    void OnPopup(const QString &menuName, std::function<void(platform::Menu &)> user);

    // What was asked, in order.
    const std::vector<platform::Message> &Messages() const { return messages_; }
    QStringList MessageTexts() const;
    const QStringList &ShownModal() const { return shown_; }
    const std::vector<platform::FileDialogRequest> &FileRequests() const { return fileRequests_; }
    // The file each print dialog proposed for "Print to File (PDF)", as the
    // screen's dialog proposes it ("" when the printer named no document).
    const QStringList &PrintProposals() const { return printProposals_; }
    // The paper and orientation each print dialog opened with ("A4
    // Landscape"), as the screen's dialog shows them.
    const QStringList &PrintDialogSheets() const { return printSheets_; }
    // Each progress window shown, with the steps it showed.
    struct ProgressSeen {
        QString text;
        std::vector<std::pair<int, int>> steps; // done, total
        bool cancelled = false;
    };
    const std::deque<ProgressSeen> &Progress() const { return progress_; }
    // Presses Cancel in the next progress window shown, at its step
    // `atStep` (1: the first).
    ScriptedDialogs &CancelProgressAt(int atStep);
    // Script entries not used yet.
    size_t Pending() const { return queue_.size(); }
    static constexpr int UnexpectedLimit = 50;

    int MessageBox(const platform::Message &message) override;
    std::optional<QString> InputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    std::optional<QString> OpenFile(const platform::FileDialogRequest &request) override;
    std::optional<platform::SaveFileChoice>
    ChooseSaveFile(const platform::FileDialogRequest &request) override;
    std::optional<QColor> ChooseColor(const QColor &initial) override;
    bool ChoosePrinter(QPrinter &printer) override;
    void ShowModal(platform::Form &form) override;
    void PopupMenu(platform::Form &form, platform::Menu &menu) override;
    std::unique_ptr<platform::ProgressShown> ShowProgress(const QString &text) override;

private:
    enum class Kind { Message, Input, OpenFile, SaveFile, Color, Printer };
    struct Entry {
        Kind kind;
        QString match;
        int answer = platform::vbOK;
        std::optional<QString> text;
        std::optional<QColor> color;
        bool proposedFile = false;
        QString printer;             // a printer of the print service chosen
        QString fileType;            // the caption of a save dialog's type chosen
        std::function<void()> after; // run once the print dialog closed, or while the box is up
        std::optional<std::pair<QPageSize, QPageLayout::Orientation>> sheet; // chosen on the page set-up
    };
    // The front entry when it is of `kind` and matches; fails the test otherwise.
    std::optional<Entry> take(Kind kind, const QString &asked);
    // Fails the test on something the script did not expect.
    void unexpected(const std::string &what);

    platform::Dialogs *previous_;
    int unexpected_ = 0;
    std::deque<ProgressSeen> progress_;
    std::deque<int> cancelAt_;
    std::deque<Entry> queue_;
    std::vector<platform::Message> messages_;
    QStringList shown_;
    std::vector<platform::FileDialogRequest> fileRequests_;
    QStringList printProposals_;
    QStringList printSheets_;
    std::map<QString, std::function<void(platform::Form &)>> modalUsers_;
    std::map<QString, std::function<void(platform::Menu &)>> popupUsers_;
};
