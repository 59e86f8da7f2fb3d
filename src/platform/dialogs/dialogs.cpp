/*
 * Puts the program's questions to the user through one replaceable Dialogs object and turns the
 * answers into plain values. The free functions MsgBox, InputBox and MayReplaceFile go through
 * CurrentDialogs(), which gives the installed object or else a shared ScreenDialogs built on Qt.
 * Saving runs in two steps: ChooseSaveFile gets the raw name and type, then FileOfChosenType
 * settles the extension. ScreenDialogs remembers an existing file picked in a save or print
 * dialog, and MayReplaceFile uses that to avoid asking twice. That memory is a single path, so the
 * check belongs right after the choice.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/forms/errors.h"
#include "platform/forms/forms.h"
#include "platform/forms/menus.h"
#include "platform/printer/printer.h"
#include "platform/session/session.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>

namespace platform {

const QString kAppTitle = QStringLiteral("Ruzivodaru Rozadev Azariz");

namespace {

// Not owned; null means the screen dialogs. Whoever installs an object must keep it alive until
// another replaces it.
Dialogs *installed = nullptr;

struct ButtonSpec {
    int answer;
    const char *caption;
};

} // namespace

// Splits the style number by bit fields. vbYesNo + vbExclamation + vbDefaultButton2 is 308: the
// low three bits give 4 (Yes/No), the bits of 0x70 give 48, and the bits of 0x300 give 256, which
// becomes button 2. Button values 6 and 7 fall back to OK only, and an icon value outside the four
// known ones, such as 80, to no icon. Other bits, vbSystemModal among them, are ignored.
Message Message::fromStyle(const QString &text, int style, const QString &title)
{
    Message m;
    m.text = text;
    m.title = title.isEmpty() ? kAppTitle : title;
    const int buttons = style & 0x7;
    m.buttons = buttons <= 5 ? static_cast<MsgButtons>(buttons) : MsgButtons::OKOnly;
    const int icon = style & 0x70;
    m.icon =
        (icon == 16 || icon == 32 || icon == 48 || icon == 64) ? static_cast<MsgIcon>(icon) : MsgIcon::None;
    m.defaultButton = ((style & 0x300) >> 8) + 1;
    return m;
}

std::vector<int> Message::answers() const
{
    switch (buttons) {
    case MsgButtons::OKCancel:
        return {vbOK, vbCancel};
    case MsgButtons::AbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case MsgButtons::YesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case MsgButtons::YesNo:
        return {vbYes, vbNo};
    case MsgButtons::RetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int Message::defaultAnswer() const
{
    const auto a = answers();
    // A default button beyond the last counts as the last: button 3 of Yes/No answers vbNo.
    const int i = std::clamp(defaultButton, 1, static_cast<int>(a.size())) - 1;
    return a[static_cast<size_t>(i)];
}

int Message::escapeAnswer() const
{
    const auto a = answers();
    // The order of the search decides; Yes/No/Cancel holds both vbCancel and vbNo and must give
    // vbCancel. Only a lone OK reaches the fallback below.
    for (int leaving : {vbCancel, vbAbort, vbNo})
        if (std::find(a.begin(), a.end(), leaving) != a.end()) return leaving;
    return a.front();
}

namespace {

// Nothing shown, nothing cancelled.
class UnshownProgress : public ProgressShown {
public:
    bool Step(int, int) override { return true; }
};

// Qt's progress window over the active one, application modal, with its
// Cancel; it shows itself once the work has taken half a second.
class ScreenProgress : public ProgressShown {
public:
    explicit ScreenProgress(const QString &text)
        : dialog_(text, QObject::tr("Cancel"), 0, 0, QApplication::activeWindow())
    {
        dialog_.setWindowTitle(kAppTitle);
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setMinimumDuration(500);
        // With either setting on, Qt would treat a value equal to the maximum as the end of the
        // work. A step of 0 of 0 would already meet that, while the total is still unknown.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    // Event handlers can run inside this call, so the caller's data must be in a consistent state
    // at each step. A total of 0 leaves the range 0 to 0, which Qt shows as a busy bar.
    bool Step(int done, int total) override
    {
        if (dialog_.maximum() != total) dialog_.setMaximum(std::max(0, total));
        dialog_.setValue(total > 0 ? std::clamp(done, 0, total) : 0);
        // The window paints and its Cancel is taken between the steps.
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
};

} // namespace

std::unique_ptr<ProgressShown> Dialogs::ShowProgress(const QString &)
{
    return std::make_unique<UnshownProgress>();
}

std::unique_ptr<ProgressShown> ScreenDialogs::ShowProgress(const QString &text)
{
    // Widgets need a QApplication. Without one, or with only a core or GUI application, the work
    // runs with nothing shown.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return Dialogs::ShowProgress(text);
    return std::make_unique<ScreenProgress>(text);
}

Dialogs &CurrentDialogs()
{
    static ScreenDialogs screen;
    return installed ? *installed : screen;
}

// The returned pointer may be null, meaning the screen was in use; passing it back later restores
// exactly the earlier state.
Dialogs *InstallDialogs(Dialogs *dialogs)
{
    Dialogs *previous = installed;
    installed = dialogs;
    return previous;
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    UserWaits();
    // Lives until the function returns, so it covers the whole time the box is open.
    const EventLoopBoundary nested;
    return CurrentDialogs().MessageBox(Message::fromStyle(prompt, style, title));
}

bool MayReplaceFile(const QString &path)
{
    // The tests run from left to right: ReplaceAgreed uses up the remembered agreement, so it is
    // asked only about a file that exists.
    if (path.isEmpty() || !QFileInfo::exists(path) || CurrentDialogs().ReplaceAgreed(path)) return true;
    return MsgBox(path + QStringLiteral(" already exists.\nDo you want to replace it?"),
                  vbYesNo + vbExclamation + vbDefaultButton2) == vbYes;
}

// Cancelling and confirming an empty text both give "", so a caller that must tell them apart has
// to use Dialogs::InputBox.
QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    UserWaits();
    const EventLoopBoundary nested;
    return CurrentDialogs()
        .InputBox(prompt, title.isEmpty() ? kAppTitle : title, defaultText)
        .value_or(QString());
}

QString QtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts go in pairs of label and patterns; a last label without patterns is dropped.
    // "Images|*.bmp;*.jpg" becomes "Images (*.bmp *.jpg)", while a label that has a parenthesis
    // already is kept as it is, since Qt reads the patterns from there.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        QString label = parts[i];
        if (!label.contains(QLatin1Char('('))) label += QStringLiteral(" (%1)").arg(patterns);
        out << label;
    }
    return out.join(QStringLiteral(";;"));
}

namespace {

// An extension as a request or a pattern gives it: "*.rtf", ".rtf" and
// "rtf" are "rtf"; "*.*" and "*" are none.
QString bareExtension(QString ext)
{
    ext = ext.trimmed();
    if (ext.startsWith(QLatin1String("*"))) ext.remove(0, 1);
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    return ext == QLatin1String("*") ? QString() : ext;
}

// The extensions of each type of a filter, in order ("*.bmp;*.jpg" gives
// bmp and jpg); a type of any file has none.
QList<QStringList> filterExtensions(const QString &filter)
{
    QList<QStringList> types;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps through the pairs just as QtFileFilter does, so a type has the same position in both
    // lists and one filterIndex fits both.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList extensions;
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (const QString ext = bareExtension(pattern); !ext.isEmpty()) extensions << ext;
        types << extensions;
    }
    return types;
}

} // namespace

// Tries the typed extension, then the chosen type's, then the default. With PDF and workbook on
// offer and PDF chosen, "Dr.Cruz" has the typed extension "Cruz", which no type offers, so it
// becomes "Dr.Cruz.pdf".
QString FileOfChosenType(const FileDialogRequest &request, const SaveFileChoice &choice)
{
    QString name = choice.name;
    // "census." names no extension.
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    // Only the last part of the path counts, so a dot in a folder name is not taken for an
    // extension.
    const QString fileName = name.section(QLatin1Char('/'), -1);
    const QString typed =
        fileName.contains(QLatin1Char('.')) ? fileName.section(QLatin1Char('.'), -1) : QString();
    const QList<QStringList> types = filterExtensions(request.filter);
    // A dialog that offers any file takes any extension typed; one that
    // offers only its types takes theirs.
    bool taken = types.isEmpty();
    for (const QStringList &extensions : types)
        taken = taken || extensions.isEmpty() || extensions.contains(typed, Qt::CaseInsensitive);
    if (!typed.isEmpty() && taken) return name;
    // value() gives an empty list for an index out of range, so an unknown type is handled like
    // the type of any file.
    const QStringList chosen = types.value(choice.filterIndex - 1);
    if (!chosen.isEmpty()) return name + QLatin1Char('.') + chosen.first();
    const QString fallback = bareExtension(request.defaultExt);
    // An extension the user typed is not followed by the default one; the default is only for
    // names without any.
    if (!typed.isEmpty() || fallback.isEmpty()) return name;
    return name + QLatin1Char('.') + fallback;
}

std::optional<QString> Dialogs::SaveFile(const FileDialogRequest &request)
{
    const std::optional<SaveFileChoice> choice = ChooseSaveFile(request);
    if (!choice) return std::nullopt;
    return FileOfChosenType(request, *choice);
}

// ---- on screen ----------------------------------------------------------------

int ScreenDialogs::MessageBox(const Message &message)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(message.title);
    box.setText(message.text);
    switch (message.icon) {
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
    }
    // The captions replace Qt's own, which could be translated or worded otherwise. The table must
    // hold each value answers() can return, because at() throws on a missing one.
    static const std::map<int, std::pair<QMessageBox::StandardButton, const char *>> kinds = {
        {vbOK, {QMessageBox::Ok, "OK"}},
        {vbCancel, {QMessageBox::Cancel, "Cancel"}},
        {vbAbort, {QMessageBox::Abort, "&Abort"}},
        {vbRetry, {QMessageBox::Retry, "&Retry"}},
        {vbIgnore, {QMessageBox::Ignore, "&Ignore"}},
        {vbYes, {QMessageBox::Yes, "&Yes"}},
        {vbNo, {QMessageBox::No, "&No"}}};
    std::map<QAbstractButton *, int> answers;
    const auto list = message.answers();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto &kind = kinds.at(list[i]);
        QPushButton *b = box.addButton(kind.first);
        b->setText(QString::fromLatin1(kind.second));
        answers[b] = list[i];
        if (static_cast<int>(i) + 1 == message.defaultButton) box.setDefaultButton(b);
    }
    // Esc and the window's close button are tied to the same answer that escapeAnswer() promises,
    // rather than left to Qt's own choice of button.
    const int leaving = message.escapeAnswer();
    for (auto &kv : answers)
        if (kv.second == leaving) box.setEscapeButton(kv.first);
    // Keeps a busy cursor set by the running work from showing over the box. Override cursors are
    // stacked, so the restore after exec() brings the earlier one back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QApplication::restoreOverrideCursor();
    auto it = answers.find(box.clickedButton());
    if (it != answers.end()) return it->second;
    return leaving;
}

std::optional<QString> ScreenDialogs::InputBox(const QString &prompt, const QString &title,
                                               const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                               defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QString> ScreenDialogs::OpenFile(const FileDialogRequest &r)
{
    // The folder and name are joined only when both are given; otherwise whichever is present is
    // the starting point.
    QString start = r.fileName.isEmpty()     ? r.initialDir
                    : r.initialDir.isEmpty() ? r.fileName
                                             : r.initialDir + "/" + r.fileName;
    const QString filter = QtFileFilter(r.filter);
    QString selected = filter.split(QStringLiteral(";;")).value(r.filterIndex - 1);
    const QString name =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, start, filter, &selected);
    if (name.isEmpty()) return std::nullopt;
    return name;
}

std::optional<SaveFileChoice> ScreenDialogs::ChooseSaveFile(const FileDialogRequest &r)
{
    QString start = r.fileName.isEmpty()     ? r.initialDir
                    : r.initialDir.isEmpty() ? r.fileName
                                             : r.initialDir + "/" + r.fileName;
    const QStringList filters = QtFileFilter(r.filter).split(QStringLiteral(";;"));
    QString selected = filters.value(r.filterIndex - 1);
    const QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), r.title, start,
                                                      filters.join(QStringLiteral(";;")), &selected);
    if (name.isEmpty()) return std::nullopt;
    // Qt's dialog asked about replacing the file as typed, not about one
    // the chosen type's extension names.
    noteChosen(name);
    // indexOf gives -1 for a filter not in the list, which makes the index 0; FileOfChosenType
    // then finds no chosen type and turns to the default extension.
    return SaveFileChoice{name, int(filters.indexOf(selected)) + 1};
}

std::optional<QColor> ScreenDialogs::ChooseColor(const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return c;
}

bool ScreenDialogs::ChoosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // Qt proposes "print.pdf" in the working folder whatever is printed; the
    // document's own name in the documents folder is proposed instead, so
    // that a second document printed to a file does not go over the first.
    if (printer.outputFileName().isEmpty() && !printer.docName().isEmpty())
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(ProposedPdfFile(printer.docName()));
    if (dialog.exec() != QDialog::Accepted) return false;
    // Only output to a PDF file can replace something on disk; a real printer leaves the
    // remembered path alone.
    if (printer.outputFormat() == QPrinter::PdfFormat) noteChosen(printer.outputFileName());
    return true;
}

void ScreenDialogs::noteChosen(const QString &path)
{
    // Called right after the dialog closes, before anything is written, so a file found here was
    // there when the user chose it. A new name clears any earlier agreement.
    agreed_ = !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

// An agreement serves once: it is cleared even when the path differs. If "census" was agreed and
// the type made it "census.xlsx", the paths differ and MayReplaceFile asks again.
bool ScreenDialogs::ReplaceAgreed(const QString &path)
{
    const bool agreed = !agreed_.isEmpty() && agreed_ == path;
    agreed_.clear();
    return agreed;
}

// Waits in a local event loop until the form is hidden, unloaded or destroyed. The signals are
// connected before show(), so nothing that happens from then on is missed.
void ScreenDialogs::ShowModal(Form &form)
{
    QEventLoop loop;
    QPointer<Form> guard(&form);
    QObject::connect(&form, &Form::hiddenOrUnloaded, &loop, &QEventLoop::quit);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) form.raise();
    form.activateWindow();
    // A form that hid itself while being shown has already sent its signal, and a quit before
    // exec() has no effect; entering the loop then would wait for a signal that has passed.
    if (form.isVisible()) loop.exec();
    // The form may have been deleted during the loop, so it is touched again only if the guard
    // still holds it.
    if (guard) form.setWindowModality(Qt::NonModal);
}

void ScreenDialogs::PopupMenu(Form &, Menu &menu)
{
    // exec() blocks until the menu closes, which gives callers the synchronous return they are
    // promised.
    menu.menu()->exec(QCursor::pos());
}

} // namespace platform
