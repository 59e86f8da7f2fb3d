#pragma once
// Every message box, input box, common dialog, popup menu and modal showing
// of a window goes through one Dialogs object. On screen it is Qt's dialogs
// (ScreenDialogs); tests install a scripted one that records each message,
// answers from a queue and fails on anything unexpected.
//
//   if (platform::MsgBox("Save changes?", platform::vbYesNo + platform::vbQuestion) == platform::vbYes) ...
//   QString name = platform::InputBox("Name:", "Rename", oldName);   // "" when cancelled

#include <QColor>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QPrinter;

namespace platform {

class Form;
class Menu;

// Buttons, icon and default button, added together as one style number.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;

// Answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// The title of every message box that names none.
extern const QString kAppTitle;

enum class MsgButtons {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };

struct Message {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::OKOnly;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1; // 1, 2 or 3

    static Message fromStyle(const QString &text, int style, const QString &title);
    // The answers its buttons give, in order ({vbYes, vbNo} ...).
    std::vector<int> answers() const;
    // What the default button answers.
    int defaultAnswer() const;
    // What the box answers when it is left with Esc (or closed): Cancel,
    // Abort of Abort/Retry/Ignore, No of Yes/No, and the only button of OK.
    int escapeAnswer() const;
};

struct FileDialogRequest {
    QString title;
    QString filter;      // "Reports (*.rpt)|*.rpt|All files (*.*)|*.*"
    int filterIndex = 1; // 1-based
    QString initialDir;
    QString fileName;
    QString defaultExt; // "pdf" (".pdf" and "*.pdf" read the same)
};

// What the user did in a save dialog: the name as he typed or picked it,
// and the type he chose (1-based, of the request's filter).
struct SaveFileChoice {
    QString name;
    int filterIndex = 1;
};

// The file a save dialog's answer names, of the type the user chose. An
// extension the user typed wins when the dialog offers a type of it, or
// offers any file ("*.*"); otherwise the name gets the extension of the type
// chosen; with the type of any file chosen (or no types at all), a name
// without an extension gets the default extension.
//   "census2", "Excel workbook (*.xlsx)" chosen  -> "census2.xlsx"
//   "census2.pdf", the workbook chosen           -> "census2.pdf"
//   "Dr.Cruz", "PDF (*.pdf)" of PDF and workbook -> "Dr.Cruz.pdf"
//   "notes.doc", rich text of rich text, text and any file -> "notes.doc"
//   "notes", "All Files (*.*)", default "rtf"    -> "notes.rtf"
QString FileOfChosenType(const FileDialogRequest &request, const SaveFileChoice &choice);

// The progress of a long piece of work the user waits for (a report laid
// out, printed or exported), shown with a Cancel while it lasts; the rest of
// the program takes no input meanwhile. Shown only once the work has taken
// a moment.
class ProgressShown {
public:
    virtual ~ProgressShown() = default;
    // How far the work has come: `done` of `total` (0 when the total is
    // not known yet). False once the user pressed Cancel: the work stops.
    virtual bool Step(int done, int total) = 0;
};

// Shows a window modal: returns when it is hidden or unloaded.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual int MessageBox(const Message &message) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> InputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText) = 0;
    virtual std::optional<QString> OpenFile(const FileDialogRequest &request) = 0;
    // The save dialog: the file of the type the user chose
    // (FileOfChosenType of what ChooseSaveFile answers); nullopt when
    // cancelled. Every save dialog of the program is asked here.
    std::optional<QString> SaveFile(const FileDialogRequest &request);
    // The save dialog itself: what the user typed and the type he chose.
    virtual std::optional<SaveFileChoice> ChooseSaveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QColor> ChooseColor(const QColor &initial) = 0;
    // The print dialog: the user chooses a printer (or a file, "Print to
    // File (PDF)") and copies into `printer`; false when cancelled.
    virtual bool ChoosePrinter(QPrinter &printer) = 0;
    virtual void ShowModal(Form &form) = 0;
    // Shows a menu at the pointer; returns after the choice (or none) ran.
    virtual void PopupMenu(Form &form, Menu &menu) = 0;
    // Whether the save or print dialog that last chose `path` had the user
    // agree to replace the file there already (Qt's dialogs ask as the file
    // is chosen); MayReplaceFile asks only when none did.
    virtual bool ReplaceAgreed(const QString &path)
    {
        (void)path;
        return false;
    }
    // The progress of a long piece of work, `text` saying what it is
    // ("Printing Logbook Report..."). Unless a Dialogs shows it, nothing is
    // shown and nothing is cancelled.
    virtual std::unique_ptr<ProgressShown> ShowProgress(const QString &text);
};

// Qt's dialogs.
class ScreenDialogs : public Dialogs {
public:
    int MessageBox(const Message &message) override;
    std::optional<QString> InputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    std::optional<QString> OpenFile(const FileDialogRequest &request) override;
    std::optional<SaveFileChoice> ChooseSaveFile(const FileDialogRequest &request) override;
    std::optional<QColor> ChooseColor(const QColor &initial) override;
    bool ChoosePrinter(QPrinter &printer) override;
    void ShowModal(Form &form) override;
    void PopupMenu(Form &form, Menu &menu) override;
    bool ReplaceAgreed(const QString &path) override;
    std::unique_ptr<ProgressShown> ShowProgress(const QString &text) override;

private:
    // A file chosen that was there already: the dialog asked about it.
    void noteChosen(const QString &path);
    QString agreed_;
};

// The installed implementation (ScreenDialogs until another is installed).
Dialogs &CurrentDialogs();
// Installs `dialogs` (not owned; nullptr puts the screen back) and returns the
// one it replaces.
Dialogs *InstallDialogs(Dialogs *dialogs);

int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = QString());
// Whether a file may be written to `path`: nothing is there, the dialog
// that chose it had the user agree already, or the user answers Yes to
// "<path> already exists. Do you want to replace it?" (No is the default).
bool MayReplaceFile(const QString &path);
// The typed text; "" when cancelled.
QString InputBox(const QString &prompt, const QString &title = QString(),
                 const QString &defaultText = QString());

// "Cancel was selected." — raised by a common dialog whose CancelError is set.
class CancelError : public std::runtime_error {
public:
    CancelError() : std::runtime_error("Cancel was selected.") {}
    long Number() const { return 32755; }
};

// "Text (*.txt)|*.txt|All (*.*)|*.*" -> Qt's "Text (*.txt);;All (*.*)".
QString QtFileFilter(const QString &filter);

} // namespace platform
