/*
 * Stands in for the program's dialogs during a test by installing itself as the platform's Dialogs
 * until it is destroyed. The Answer calls append entries to one queue, and the message, input,
 * file, colour and print dialogs the program opens go through take(), which hands out the front
 * entry only when kind and text fit. Modal windows and popup menus are looked up by name instead,
 * so their handlers stay registered and are not used up. Cancels of progress windows wait in a
 * queue of their own. What does not fit the script ends in unexpected().
 */
#include "support/dialog_script.h"

#include "support/ui.h"

#include "platform/printer/printer.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Takes an int because Kind is private to ScriptedDialogs and cannot be named here. The names
// stand in the order of Kind's enumerators, so a kind added there needs its name at the same place
// here.
const char *kindName(int kind)
{
    static const char *names[] = {"message box",      "input box",     "open-file dialog",
                                  "save-file dialog", "colour dialog", "print dialog"};
    return names[kind];
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(platform::InstallDialogs(this)) {}

// Scripts may nest, but each puts back the one it found, so they must be destroyed in the reverse
// order of their construction.
ScriptedDialogs::~ScriptedDialogs()
{
    platform::InstallDialogs(previous_);
    for (const Entry &e : queue_)
        ADD_FAILURE() << "Scripted " << kindName(static_cast<int>(e.kind)) << " never came: \""
                      << e.match.toStdString() << "\"";
    for (int at : cancelAt_)
        ADD_FAILURE() << "Scripted Cancel at step " << at << " of a progress window never came";
}

ScriptedDialogs &ScriptedDialogs::Answer(const QString &text, int answer, std::function<void()> meanwhile)
{
    // Entries are built by position: kind, match, answer, text, color, then proposedFile. Later
    // members keep their defaults here and are set by name, so reordering Entry's members breaks
    // these lists.
    Entry e{Kind::Message, text, answer, std::nullopt, std::nullopt};
    e.after = std::move(meanwhile);
    queue_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerInput(const QString &prompt, std::optional<QString> typed)
{
    queue_.push_back({Kind::Input, prompt, 0, std::move(typed), std::nullopt});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerOpenFile(std::optional<QString> path)
{
    // The empty match is contained in every title, so file dialogs are matched by kind and order
    // alone.
    queue_.push_back({Kind::OpenFile, QString(), 0, std::move(path), std::nullopt});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerSaveFile(std::optional<QString> path)
{
    queue_.push_back({Kind::SaveFile, QString(), 0, std::move(path), std::nullopt});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerSaveFile(const QString &path, const QString &type)
{
    queue_.push_back({Kind::SaveFile, QString(), 0, path, std::nullopt});
    queue_.back().fileType = type;
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerColor(std::optional<QColor> color)
{
    queue_.push_back({Kind::Color, QString(), 0, std::nullopt, color});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerPrintToFile(std::optional<QString> pdfFile)
{
    queue_.push_back({Kind::Printer, QString(), 0, std::move(pdfFile), std::nullopt});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerPrintToProposedFile()
{
    // The sixth value is proposedFile. With it set, ChoosePrinter uses its own proposal and does
    // not read the missing text as a cancel.
    queue_.push_back({Kind::Printer, QString(), 0, std::nullopt, std::nullopt, true});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerPrinter(const QString &name, std::function<void()> meanwhile)
{
    queue_.push_back({Kind::Printer, QString(), 0, std::nullopt, std::nullopt});
    queue_.back().printer = name;
    queue_.back().after = std::move(meanwhile);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::AnswerPrinter(const QString &name, const QPageSize &paper,
                                                QPageLayout::Orientation orientation)
{
    AnswerPrinter(name);
    // Completes the entry the call above has just queued, so nothing may be queued between the
    // two.
    queue_.back().sheet = std::pair(paper, orientation);
    return *this;
}

void ScriptedDialogs::OnShow(const QString &formName, std::function<void(platform::Form &)> user)
{
    // Lower-cased here and on lookup, so the case of a name does not matter. Registering a name
    // again replaces its handler.
    modalUsers_[formName.toLower()] = std::move(user);
}

void ScriptedDialogs::OnPopup(const QString &menuName, std::function<void(platform::Menu &)> user)
{
    popupUsers_[menuName.toLower()] = std::move(user);
}

QStringList ScriptedDialogs::MessageTexts() const
{
    QStringList out;
    for (const auto &m : messages_)
        out << m.text;
    return out;
}

void ScriptedDialogs::unexpected(const std::string &what)
{
    ADD_FAILURE() << what;
    // The count includes this call: with a limit of 50, the first 49 return to the caller and the
    // 50th ends the process.
    if (++unexpected_ < UnexpectedLimit) return;
    // The program asks again whatever it is answered: the test would never
    // end. Ended here, naming the box, as a hang would end only at CTest's
    // limit naming nothing.
    std::fprintf(stderr, "%d things the script did not expect, the last: %s\nThe test is ended here.\n",
                 unexpected_, what.c_str());
    // _Exit flushes no streams and runs no destructors, so without these two calls the failures
    // printed so far could be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

// An entry that does not fit stays at the front of the queue. If the script waits for a message
// and an input box comes, the input box is reported and cancelled, and the message entry still
// serves the message box when it follows, or is reported by the destructor when it does not.
std::optional<ScriptedDialogs::Entry> ScriptedDialogs::take(Kind kind, const QString &asked)
{
    const std::string said =
        std::string("Unexpected ") + kindName(static_cast<int>(kind)) + ": \"" + asked.toStdString() + "\"";
    if (queue_.empty()) {
        unexpected(said);
        return std::nullopt;
    }
    Entry e = queue_.front();
    if (e.kind != kind || !asked.contains(e.match)) {
        unexpected(said + "; the script waits for a " + kindName(static_cast<int>(e.kind)) + " \"" +
                   e.match.toStdString() + "\"");
        return std::nullopt;
    }
    queue_.pop_front();
    return e;
}

int ScriptedDialogs::MessageBox(const platform::Message &message)
{
    // Recorded before the script is asked, so Messages() also holds the boxes nobody expected.
    messages_.push_back(message);
    auto e = take(Kind::Message, message.text);
    // Not its default (Retry of a Retry/Cancel box would ask again for
    // ever): the answer that goes no further.
    if (!e) return message.escapeAnswer();
    const auto allowed = message.answers();
    // The entry is already used up at this point, so an answer the box has no button for fails the
    // test once and its `meanwhile` does not run.
    if (std::find(allowed.begin(), allowed.end(), e->answer) == allowed.end()) {
        ADD_FAILURE() << "Scripted answer " << e->answer << " is not a button of \""
                      << message.text.toStdString() << "\"";
        return message.escapeAnswer();
    }
    // Runs before the answer is returned, while the program still waits in this call. The entry is
    // a copy already off the queue, so the callback may script further answers or open dialogs
    // itself.
    if (e->after) e->after();
    return e->answer;
}

std::optional<QString> ScriptedDialogs::InputBox(const QString &prompt, const QString &title, const QString &)
{
    // Input prompts are kept among the messages, so MessageTexts() gives both kinds in the order
    // they came.
    platform::Message m;
    m.text = prompt;
    m.title = title;
    messages_.push_back(m);
    auto e = take(Kind::Input, prompt);
    // A scripted cancel and an unexpected box give the program the same nullopt; only the latter
    // fails the test.
    return e ? e->text : std::nullopt;
}

std::optional<QString> ScriptedDialogs::OpenFile(const platform::FileDialogRequest &request)
{
    fileRequests_.push_back(request);
    auto e = take(Kind::OpenFile, request.title);
    return e ? e->text : std::nullopt;
}

std::optional<platform::SaveFileChoice>
ScriptedDialogs::ChooseSaveFile(const platform::FileDialogRequest &request)
{
    fileRequests_.push_back(request);
    auto e = take(Kind::SaveFile, request.title);
    if (!e || !e->text) return std::nullopt;
    // Keeps the type the dialog opens on unless the entry names another below.
    platform::SaveFileChoice choice{*e->text, request.filterIndex};
    if (!e->fileType.isEmpty()) {
        // The types as the dialog lists them: captions at odd places.
        const QStringList parts = request.filter.split(QLatin1Char('|'));
        choice.filterIndex = 0;
        // Captions and patterns alternate, and types are numbered from 1.
        // "Text|*.txt|Excel|*.xlsx" splits into four parts; "Excel" is found at i = 2 and gives 2
        // / 2 + 1 = 2. Zero is left to mean that no caption was equal to the one scripted.
        for (int i = 0; i + 1 < parts.size(); i += 2)
            if (parts[i] == e->fileType) choice.filterIndex = i / 2 + 1;
        if (!choice.filterIndex) {
            unexpected("The save dialog offers no type \"" + e->fileType.toStdString() +
                       "\": " + request.filter.toStdString());
            return std::nullopt;
        }
    }
    return choice;
}

std::optional<QColor> ScriptedDialogs::ChooseColor(const QColor &)
{
    // The dialog has no text to compare, so the kind alone decides.
    auto e = take(Kind::Color, QString());
    return e ? e->color : std::nullopt;
}

bool ScriptedDialogs::ChoosePrinter(QPrinter &printer)
{
    // A file name already set on the printer wins over one made from the document's name. This is
    // read before the answer is applied, since the answer changes the printer.
    const QString proposed = !printer.outputFileName().isEmpty() ? printer.outputFileName()
                             : printer.docName().isEmpty()       ? QString()
                                                           : platform::ProposedPdfFile(printer.docName());
    printProposals_ << proposed;
    printSheets_ << printer.pageLayout().pageSize().name() +
                        (printer.pageLayout().orientation() == QPageLayout::Landscape
                             ? QStringLiteral(" Landscape")
                             : QStringLiteral(" Portrait"));
    auto e = take(Kind::Printer, QString());
    if (e && !e->printer.isEmpty()) {
        // As the dialog leaves the printer when one of the list is chosen.
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(e->printer);
        // As its page set-up leaves the printer once the user chose there.
        if (e->sheet) {
            printer.setPageSize(e->sheet->first);
            printer.setPageOrientation(e->sheet->second);
        }
        if (e->after) e->after();
        return true;
    }
    // Cancelled when nothing fitted, or when the entry names neither a printer nor a file and does
    // not ask for the proposed one.
    if (!e || (!e->text && !e->proposedFile)) return false;
    // As the dialog's "Print to File (PDF)" leaves the printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    // QPrinter turns to PDF by itself only for a name ending in .pdf; the format set above covers
    // other names.
    printer.setOutputFileName(e->proposedFile ? proposed : *e->text);
    return true;
}

// Plays the whole modal showing within this call: shows the form, runs its registered user, then
// checks that the form was closed. It returns only then, as the program expects of a modal window.
void ScriptedDialogs::ShowModal(platform::Form &form)
{
    const QString name = form.Name();
    shown_ << name;
    auto it = modalUsers_.find(name.toLower());
    // The user may unload and so destroy the form. The guard then turns null, where `form` would
    // be a dangling reference.
    QPointer<platform::Form> guard(&form);
    if (it == modalUsers_.end()) {
        unexpected("Unexpected modal window " + name.toStdString());
        form.Unload();
        return;
    }
    // Counts this showing for as long as the call lasts. The destructor takes it back even when
    // the user throws, and a window shown from within another raises the depth from 1 to 2.
    struct Depth {
        Depth() { ++ui::ModalDepth(); }
        ~Depth() { --ui::ModalDepth(); }
    } depth;
    form.show();
    ui::Activate(form);
    auto user = it->second; // the user may register other users
    user(form);
    ui::Flush();
    if (guard && guard->isVisible()) {
        ADD_FAILURE() << "Modal window " << name.toStdString() << " was left open";
        // Hidden after the failure is reported, so that the program can go on as after a closed
        // window.
        guard->Hide();
    }
}

void ScriptedDialogs::PopupMenu(platform::Form &, platform::Menu &menu)
{
    auto it = popupUsers_.find(menu.Name().toLower());
    if (it == popupUsers_.end()) {
        unexpected("Unexpected popup menu " + menu.Name().toStdString());
        return;
    }
    // Copied for the same reason as in ShowModal: the handler may register another under its own
    // name, which would replace the function while it runs.
    auto user = it->second;
    user(menu);
}

ScriptedDialogs &ScriptedDialogs::CancelProgressAt(int atStep)
{
    // Each progress window takes one entry as it opens, in order and whatever its text.
    cancelAt_.push_back(atStep);
    return *this;
}

std::unique_ptr<platform::ProgressShown> ScriptedDialogs::ShowProgress(const QString &text)
{
    class Shown : public platform::ProgressShown {
    public:
        Shown(ProgressSeen &seen, int cancelAt) : seen_(seen), cancelAt_(cancelAt) {}
        bool Step(int done, int total) override
        {
            // Once cancelled, it keeps answering false and records no further steps, so the last
            // step seen is the one at which Cancel was pressed.
            if (seen_.cancelled) return false;
            seen_.steps.emplace_back(done, total);
            // The step just recorded counts: with cancelAt 3, two calls return true and the third
            // is recorded and returns false. With 0 the window is never cancelled.
            seen_.cancelled = cancelAt_ > 0 && int(seen_.steps.size()) >= cancelAt_;
            return !seen_.cancelled;
        }

    private:
        ProgressSeen &seen_;
        int cancelAt_;
    };
    progress_.push_back({text, {}, false});
    int cancelAt = 0;
    if (!cancelAt_.empty()) {
        cancelAt = cancelAt_.front();
        cancelAt_.pop_front();
    }
    // The window writes into its record through a reference. progress_ is a deque because adding
    // at its end leaves such references valid, which a vector would not. The window must not
    // outlive this object.
    return std::make_unique<Shown>(progress_.back(), cancelAt);
}
